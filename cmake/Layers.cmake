# kavrel_layer(NAME SOURCES file... [LINKS target...])
#
# One layer of the program as a static library built from the files listed,
# headers included, each path relative to the calling folder. The layer's
# headers are reachable only through an include root of its own,
# <build>/layers/NAME/, which holds a link to each listed header at its path
# under src/ ("toolkit/Form.h", "game/frmGame.h"). A library sees the roots of
# the layers it links and no others, so a layer that includes a header from a
# layer above it, or one it does not link, fails to build; LINKS may name
# only layers below. A header left out of the list cannot be included at all.
function(kavrel_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;LINKS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  # Built afresh on every configure, so a header dropped from the list is
  # gone from the root too.
  file(REMOVE_RECURSE ${root})
  foreach(file IN LISTS LAYER_SOURCES)
    if(file MATCHES "\\.h$")
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
      if(NOT EXISTS ${path})
        message(FATAL_ERROR "${name} lists ${file}, which is not in ${CMAKE_CURRENT_SOURCE_DIR}")
      endif()
      file(RELATIVE_PATH under_src ${PROJECT_SOURCE_DIR}/src ${path})
      get_filename_component(folder ${root}/${under_src} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${path} ${root}/${under_src} SYMBOLIC)
    endif()
  endforeach()
  add_library(${name} STATIC ${LAYER_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
endfunction()
