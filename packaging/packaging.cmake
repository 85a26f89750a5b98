# Installing the game and packing it as a Debian package.
#
# `cmake --install build --prefix P` puts the program in P/bin, the
# generated Material folder in P/share/quillane (where the program looks
# for it, ../share/quillane beside itself), and the files the desktop reads:
# menu entry, icons, AppStream metadata, manual page and licence.
# `cpack` (the `package` target) packs the same files for prefix /usr.

include(GNUInstallDirs)

set(QUILLANE_APP_ID io.github.quillane.Quillane)
set(QUILLANE_HOMEPAGE https://github.com/quillane/quillane)
# Software centres fetch screenshots over the network: the repository's own
# pictures, as the release's tag serves them.
set(QUILLANE_SCREENSHOTS
  https://raw.githubusercontent.com/quillane/quillane/v${PROJECT_VERSION}/docs/screenshots)
set(QUILLANE_RELEASE_DATE 2026-12-13)

set(PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PACKAGING_DIR}/${QUILLANE_APP_ID}.desktop.in
  ${PACKAGING_OUT}/${QUILLANE_APP_ID}.desktop @ONLY)
configure_file(${PACKAGING_DIR}/${QUILLANE_APP_ID}.metainfo.xml.in
  ${PACKAGING_OUT}/${QUILLANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_DIR}/quillane.6.in ${PACKAGING_OUT}/quillane.6 @ONLY)

# The icons, drawn from the window's own icon at every theme size.
set(QUILLANE_ICON_ROOT ${PACKAGING_OUT}/icons)
set(QUILLANE_ICON_STAMP ${PACKAGING_OUT}/icons.stamp)
add_custom_command(
  OUTPUT ${QUILLANE_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUILLANE_ICON_ROOT}
  COMMAND quillane-icons ${QUILLANE_ICON_ROOT} ${QUILLANE_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${QUILLANE_ICON_STAMP}
  DEPENDS quillane-icons
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(quillane_icon_files ALL DEPENDS ${QUILLANE_ICON_STAMP})

install(TARGETS quillane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QUILLANE_MATERIAL_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillane)
install(FILES ${PACKAGING_OUT}/${QUILLANE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_OUT}/${QUILLANE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QUILLANE_ICON_ROOT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PACKAGING_OUT}/quillane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillane RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillane developers")
set(CPACK_PACKAGE_CONTACT "The Quillane developers <quillane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D side-scrolling runner with a snowman")
set(CPACK_PACKAGE_DESCRIPTION
  "A snowman runs to the right on its own over a course of ground blocks that is built as it goes; jump the gaps and the steps up. The distance run is the score, and the best distance is kept between games. Four themes: spring meadow, red earth, sand and sea, ice and snow.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLANE_HOMEPAGE})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# dpkg-shlibdeps names the libraries the program links (SDL2, assimp,
# epoxy, stb); OpenGL itself is opened at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri")
include(CPack)
