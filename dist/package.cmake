# The Debian package, made by `cpack -G DEB` after a build configured for /usr (see
# scripts/package). Its dependencies are read from the libraries the program links
# (dpkg-shlibdeps), plus the font the labels are drawn in, SDL_mixer, SDL_image and SDL_ttf.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crosstown)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CROSSTOWN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view street shooter: hold the street as long as you can")
# CPack puts the summary on the first line itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pick a man or a woman and hold a city street: policemen and hooligans walk in
from both sides, stop and attack, some shooting, some striking. Walk, fire and
reload, keep going with painkillers, adrenaline and first-aid kits, and spend
what you earn in the shop on guns, healing items and helmets.
.
Plays with a mouse, a touch screen, the keyboard or a gamepad.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL_mixer is loaded when the sound opens, SDL_image when a picture is first rasterised
# and SDL_ttf when a label is first rendered, not linked, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, libsdl2-mixer-2.0-0 (>= 2.6.2), libsdl2-image-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0 (>= 2.20.0)")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# A finding of lintian's that is no fault, with the reason beside it: in the package only.
if(CROSSTOWN_DEBIAN_PACKAGE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME crosstown)
endif()
include(CPack)
