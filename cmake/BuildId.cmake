# Writes OUT, a header with TB_BUILD_ID: the build id that recordings carry, the same id
# `tetherblade --version` prints (cmake/BuildIdLookup.cmake). This header is also made for the
# web build, which has no --version. Rewrites OUT only when the id changes.
include("${CMAKE_CURRENT_LIST_DIR}/BuildIdLookup.cmake")
tb_build_id(id "${SRC}")
tb_write_if_changed("${OUT}" "#define TB_BUILD_ID \"${id}\"\n")
