# CPack pre-build script: what Debian policy asks of the files in the staging tree and
# `cmake --install` does not do.
# - The programs, already stripped, lose the .comment and .note sections too.
# - The manual pages are compressed (gzip -9, without name and time stamp, so that builds
#   repeat).
file(GLOB _programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
foreach(_program IN LISTS _programs)
  execute_process(COMMAND "${CPACK_KARTOLIN_STRIP}" --remove-section=.comment --remove-section=.note
                          "${_program}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "strip failed on ${_program}")
  endif()
endforeach()

file(GLOB_RECURSE _pages "${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*")
foreach(_page IN LISTS _pages)
  if(_page MATCHES "\\.gz$")
    continue()
  endif()
  execute_process(COMMAND gzip -9 -n "${_page}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${_page}")
  endif()
endforeach()
