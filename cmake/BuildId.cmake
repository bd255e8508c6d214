# Writes OUT with the build's id: the source revision, "+" when the checkout has changes, or
# "unknown" outside a git checkout. The file is rewritten only when the id changes, so a build
# recompiles nothing when the revision stayed.
execute_process(COMMAND git -C "${SRC}" rev-parse --short=12 HEAD OUTPUT_VARIABLE rev
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR rev STREQUAL "")
    set(rev "unknown")
else()
    execute_process(COMMAND git -C "${SRC}" status --porcelain --untracked-files=no OUTPUT_VARIABLE changes
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT changes STREQUAL "")
        set(rev "${rev}+")
    endif()
endif()
set(text "#define TB_BUILD_ID \"${rev}\"\n")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
