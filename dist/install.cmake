# Where `cmake --install` puts the game in a prefix: the program, its pictures under
# share/crosstown, the desktop entry, the icon, the AppStream metadata and the manual page.
# The program finds its pictures relative to itself, so any prefix works; the Debian
# package (scripts/package) puts the program in games/ as Debian does.
include(GNUInstallDirs)

set(CROSSTOWN_APP_ID org.crosstown.Crosstown)  # names the desktop entry, icon and metadata
set(CROSSTOWN_RELEASE_DATE 2026-12-23)         # the day this version was released
set(CROSSTOWN_MAINTAINER "Crosstown developers <developers@crosstown.org>")
set(dist ${CMAKE_CURRENT_LIST_DIR})

if(TARGET crosstown)
  file(RELATIVE_PATH from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/crosstown)
  # The prefix it was built for, for a program that cannot tell where it is.
  target_compile_definitions(crosstown PRIVATE CROSSTOWN_DATA_FROM_PROGRAM="${from_program}"
                             CROSSTOWN_INSTALLED_DATA="${CMAKE_INSTALL_FULL_DATADIR}/crosstown")
  # The program a build makes reads the source tree's pictures; this note says where.
  # It is never installed.
  file(GENERATE OUTPUT $<TARGET_FILE_DIR:crosstown>/crosstown-pictures CONTENT "${CMAKE_SOURCE_DIR}/assets\n")

  install(TARGETS crosstown RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/crosstown
          FILES_MATCHING PATTERN "*.svg")
  install(FILES ${dist}/crosstown.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          RENAME ${CROSSTOWN_APP_ID}.desktop)
  install(FILES ${dist}/crosstown.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${CROSSTOWN_APP_ID}.svg)
  configure_file(${dist}/crosstown.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${CROSSTOWN_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/dist/${CROSSTOWN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # Manual pages and changelogs go in compressed, without a time stamp, as Debian has them.
  find_program(GZIP gzip REQUIRED)
  function(crosstown_gzip source output)
    add_custom_command(OUTPUT ${output} COMMAND ${GZIP} -9nc ${source} > ${output} DEPENDS ${source} VERBATIM)
  endfunction()
  configure_file(${dist}/crosstown.6.in ${CMAKE_BINARY_DIR}/dist/crosstown.6 @ONLY)
  crosstown_gzip(${CMAKE_BINARY_DIR}/dist/crosstown.6 ${CMAKE_BINARY_DIR}/dist/crosstown.6.gz)
  configure_file(${dist}/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
  crosstown_gzip(${CMAKE_BINARY_DIR}/dist/changelog ${CMAKE_BINARY_DIR}/dist/changelog.gz)
  add_custom_target(crosstown_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/crosstown.6.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/dist/crosstown.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz ${dist}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

  include(${dist}/package.cmake)
endif()
