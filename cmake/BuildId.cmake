# Writes OUT, a header with TB_BUILD_ID: the build id that recordings carry, the same id
# `tetherblade --version` prints (cmake/BuildInfo.cmake: $TB_BUILD_ID when set, else git describe
# with "-dirty" for local changes, "unknown" outside a checkout). This header is also made for the
# web build, which has no --version. Rewrites OUT only when the id changes.
if(DEFINED ENV{TB_BUILD_ID} AND NOT "$ENV{TB_BUILD_ID}" STREQUAL "")
    set(id "$ENV{TB_BUILD_ID}")
else()
    execute_process(COMMAND git -C "${SRC}" describe --always --dirty --abbrev=12
        OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR id STREQUAL "")
        set(id "unknown")
    endif()
endif()
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" id "${id}")
set(text "#define TB_BUILD_ID \"${id}\"\n")
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
