# Writes OUT, the version and the build id that `tetherblade --version` prints: VERSION (from the
# project() line) and the commit the build was made from (cmake/BuildIdLookup.cmake). Rewrites OUT
# only when that text changes.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P cmake/BuildInfo.cmake
include("${CMAKE_CURRENT_LIST_DIR}/BuildIdLookup.cmake")
tb_build_id(id "${SOURCE_DIR}")
tb_write_if_changed("${OUT}" "// Made by the build (cmake/BuildInfo.cmake): the version and the build this program is.
#include \"app/cli/Version.h\"

const char* const kTetherbladeVersion = \"${VERSION}\";
const char* const kTetherbladeBuildId = \"${id}\";
")
