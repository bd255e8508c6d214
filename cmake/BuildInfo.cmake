# Writes OUT, the version and the build id that `tetherblade --version` prints: VERSION (from the
# project() line) and the commit the build was made from (git describe, "-dirty" with local changes;
# $TB_BUILD_ID when set, "unknown" outside a checkout). Rewrites OUT only when that text changes.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P cmake/BuildInfo.cmake
if(DEFINED ENV{TB_BUILD_ID} AND NOT "$ENV{TB_BUILD_ID}" STREQUAL "")
    set(id "$ENV{TB_BUILD_ID}")
else()
    execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
        OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR id STREQUAL "")
        set(id "unknown")
    endif()
endif()
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" id "${id}")
set(text "// Made by the build (cmake/BuildInfo.cmake): the version and the build this program is.
#include \"app/cli/Version.h\"

const char* const kTetherbladeVersion = \"${VERSION}\";
const char* const kTetherbladeBuildId = \"${id}\";
")
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
