# One static library per layer folder. A layer sees its own folder and the folders of the
# layers it links, nothing else: each library gets an include root of its own, in the build
# tree, that holds a link to its folder only; linking a lower layer brings that layer's root
# along. An #include of a higher layer's header is therefore not found and fails to compile.

set(KARTOLIN_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# kartolin_target_defaults(<target>): the standard and the warnings of every target of ours.
function(kartolin_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KARTOLIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KARTOLIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# kartolin_layer(<name> [FOLDER <folder>] SOURCES <file>... [LINKS <target>...])
# Makes the library kartolin_<name> of the sources (paths relative to the source tree).
function(kartolin_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FOLDER" "SOURCES;LINKS")
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  set(root ${KARTOLIN_LAYER_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${ARG_FOLDER})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${ARG_FOLDER} ${root}/${ARG_FOLDER} SYMBOLIC)
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  add_library(kartolin_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kartolin_${name} PUBLIC ${root})
  target_link_libraries(kartolin_${name} PUBLIC ${ARG_LINKS})
  kartolin_target_defaults(kartolin_${name})
endfunction()
