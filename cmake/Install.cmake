# Installed files beyond the program's own: the AppStream metadata that software centres
# read, and the copyright and change log in the documentation directory.
find_program(KARTOLIN_GZIP gzip REQUIRED)
set(_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND sh -c "\"$1\" -9 -n -c \"$2\" > \"$3\"" sh
          ${KARTOLIN_GZIP} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog ${_changelog}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(kartolin_changelog ALL DEPENDS ${_changelog})

install(FILES packaging/org.kartolin.Kartolin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright ${_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
