# Installing VELMORA as a desktop program, and its Debian package.
#   cmake --install <build> [--prefix <dir>]      the program, its menu entry, metainfo, icons,
#                                                 MIME type, manual page, copyright and changelog
#   cpack --config <build>/CPackConfig.cmake      velmora_<version>_<arch>.deb
include(GNUInstallDirs)

# One name ties the menu entry, the metainfo, the icon and the Wayland app id
# (main.cpp) together; on X11 the window class is the executable's name,
# which the menu entry names as its StartupWMClass.
set(VELMORA_APP_ID org.velmora.Velmora)
# The package's maintainer, also named in its changelog and copyright file,
# and the home page that the metainfo gives.
set(VELMORA_MAINTAINER "VELMORA maintainers <maintainers@users.noreply.c-seed-643494bf.example>")
set(VELMORA_HOMEPAGE "https://velmora.org/")

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VELMORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VELMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The set-up files' type, application/x-velmora, which the menu entry opens.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VELMORA_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${VELMORA_APP_ID}.xml)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/${VELMORA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The drawing that the PNGs are rendered from is the scalable icon itself.
install(FILES ${PROJECT_SOURCE_DIR}/resources/velmora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VELMORA_APP_ID}.svg)
include(${CMAKE_CURRENT_LIST_DIR}/PackageDocs.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VELMORA")
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fourier synthesis of a sine wave and its harmonics")
# One line of the control file a line here: Debian wants them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "VELMORA draws one cycle of a sine fundamental, its harmonics 2 to 7 and
their sum on a fixed plot with a grid; the amplitude and phase of each
harmonic and the scale of the sum are set in spin boxes, and every change
redraws the sum at once. The interface is in Spanish.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMORA_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps. What it cannot see: the faces that
# the stored layout asks for as "Arial" are Liberation Sans here, Qt's own
# words in Spanish (the dialogs, the boxes' menu) are read from Qt's
# translations, and the Wayland platform plugin and PulseAudio's client
# library (for the sound) are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libpulse0")
include(CPack)
