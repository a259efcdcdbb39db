# The Debian package, made with CPack's DEB generator (scripts/build-deb.sh, `make deb`).
# The package holds what `cmake --install` installs under /usr, with the manual pages
# compressed and the program stripped as Debian policy asks (cmake/DebianPolicy.cmake).
# Its dependencies come from dpkg-shlibdeps, run on the packed program.
if(WIN32)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Install.cmake)

set(KARTOLIN_DEB_MAINTAINER "The Kartolin developers <kartolin@example.org>" CACHE STRING
  "Maintainer field of the Debian package (name <address>)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kartolin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kartolin developers")
set(CPACK_PACKAGE_CONTACT ${KARTOLIN_DEB_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianPolicy.cmake)
set(CPACK_KARTOLIN_STRIP ${CMAKE_STRIP})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # kartolin_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KARTOLIN_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-open shows listings and the manual; a text viewer or browser does the rest.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The synopsis, then the extended description (CPack indents its lines).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "directory tree lister for printers, screens and files
Kartolin lists directory trees directory by directory with the chosen
columns (name, size, date and time, attributes), as a tree, as a directory
view with file counts and subtree totals, or as a full-path list. Entries
are filtered by name patterns, size, date and attributes and sorted by
name, size, date or extension.
.
A listing goes to the printer (or a PDF file), to the screen, or to a
text, tab-delimited, CSV, HTML or XML file. Besides its main window the
program runs unattended from scripts and terminals.")

include(CPack)
