# What makes the native build a game people can install and move: the assets beside the programs
# in the build tree (the same rule then finds them in the build tree, installed, and in a moved
# folder: app/session/AssetRoot.h), the version and build id that --version prints, the install
# rules, and the Debian package (./dev package).
include(GNUInstallDirs)

# --- The build tree's copy of the assets, with the window's baked font in it --------------------
file(GLOB_RECURSE TB_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set(TB_BUILD_ASSETS "${CMAKE_BINARY_DIR}/assets")
set(TB_ASSETS_STAMP "${CMAKE_BINARY_DIR}/assets.stamp")
set(TB_ASSET_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${TB_BUILD_ASSETS}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets" "${TB_BUILD_ASSETS}")
set(TB_ASSET_DEPENDS ${TB_ASSET_FILES})
# The shipped glyphs and the languages' glyph packs (CMakeLists.txt, tb_bake_glyphs) are baked there
# too, beside the TrueType file.
if(TARGET tb_font_bake)
    list(APPEND TB_ASSET_COMMANDS COMMAND tb_font_bake --strings "${CMAKE_SOURCE_DIR}/assets/strings"
        --font "${TB_FONT_TTF}" --cjk "${TB_CJK_FONT}" --out "${TB_BUILD_ASSETS}/fonts")
    list(APPEND TB_ASSET_DEPENDS tb_font_bake "${TB_CJK_FONT}")
endif()
add_custom_command(OUTPUT "${TB_ASSETS_STAMP}" ${TB_ASSET_COMMANDS}
    COMMAND ${CMAKE_COMMAND} -E touch "${TB_ASSETS_STAMP}"
    DEPENDS ${TB_ASSET_DEPENDS} COMMENT "Copying the assets beside the programs" VERBATIM)
add_custom_target(tb_assets ALL DEPENDS "${TB_ASSETS_STAMP}")
add_dependencies(tetherblade tb_assets)
add_dependencies(tetherblade_headless tb_assets)

# --- Version and build id -------------------------------------------------------------------
# Written at every build, changed (and recompiled) only when the commit or the version changes.
set(TB_BUILD_INFO "${CMAKE_BINARY_DIR}/generated/BuildInfo.cpp")
set(TB_BUILD_INFO_ARGS -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${TB_BUILD_INFO} -DVERSION=${PROJECT_VERSION}
    -P "${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake")
execute_process(COMMAND ${CMAKE_COMMAND} ${TB_BUILD_INFO_ARGS})
add_custom_target(tb_build_info COMMAND ${CMAKE_COMMAND} ${TB_BUILD_INFO_ARGS} BYPRODUCTS "${TB_BUILD_INFO}"
    VERBATIM)
target_sources(app_cli PRIVATE "${TB_BUILD_INFO}")
add_dependencies(app_cli tb_build_info)

# --- Install rules --------------------------------------------------------------------------
# bin/tetherblade finds its data in ../share/tetherblade (AssetRoot.cpp keeps the same layout).
set(TB_DATA_DIR "share/tetherblade")
set(TB_DOC_DIR "share/doc/tetherblade")
install(TARGETS tetherblade RUNTIME DESTINATION bin)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets" DESTINATION "${TB_DATA_DIR}")
if(TARGET tb_font_bake)
    set(TB_INSTALLED_GLYPHS "${TB_BUILD_ASSETS}/fonts/DejaVuSans-Bold.glyphs")
    foreach(pack ${TB_GLYPH_PACKS})
        list(APPEND TB_INSTALLED_GLYPHS "${TB_BUILD_ASSETS}/fonts/glyphs-${pack}.glyphs")
    endforeach()
    install(FILES ${TB_INSTALLED_GLYPHS} DESTINATION "${TB_DATA_DIR}/assets/fonts")
endif()
install(FILES "${CMAKE_SOURCE_DIR}/packaging/tetherblade.desktop" DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256 512)
    install(FILES "${CMAKE_SOURCE_DIR}/packaging/icons/tetherblade-${size}.png"
        DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME tetherblade.png)
endforeach()
# Our licence and the notices of what the game links and ships, also as the package's copyright file.
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" TB_LICENSE_TEXT)
file(READ "${CMAKE_SOURCE_DIR}/NOTICES.txt" TB_NOTICES_TEXT)
file(WRITE "${CMAKE_BINARY_DIR}/generated/copyright" "${TB_LICENSE_TEXT}\n${TB_NOTICES_TEXT}")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/NOTICES.txt"
    "${CMAKE_BINARY_DIR}/generated/copyright" DESTINATION "${TB_DOC_DIR}")

# --- Debian package (cpack -G DEB in the build folder; ./dev package) ----------------------------
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TB_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
if(NOT TB_DEB_ARCH)
    set(TB_DEB_ARCH amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tetherblade)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tetherblade developers")
set(CPACK_PACKAGE_CONTACT "The Tetherblade developers <tetherblade@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "runner game: throw a spinning blade tied to your hand by a rope")
set(CPACK_PACKAGE_DESCRIPTION "A stick figure runs down a straight path and throws a spinning blade, tied to its hand
by a rope, at the enemies that block its lanes. Boost gates add damage, range, income
or extra blades; diamonds pay for permanent upgrades between runs; every level ends in
a gauntlet of ever tougher enemies.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "tetherblade_${PROJECT_VERSION}_${TB_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${TB_DEB_ARCH}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links (SDL2, OpenAL, SQLite, GL, the C library), as dpkg-shlibdeps
# reads them off the binary; the Mesa drivers are what draws on most desktops.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GL library itself (not linked, so not read off the binary).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
