# embed_files(TARGET name FILES f1 f2 ...)
# Builds a static library that carries the files' bytes and looks them up by
# file name through kavrel::EmbeddedFile(name) (see src/common/EmbeddedFiles.h).
function(embed_files)
  cmake_parse_arguments(EMBED "" "TARGET" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${EMBED_TARGET}_data.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${EMBED_FILES}"
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteEmbeddedFiles.cmake
    DEPENDS ${EMBED_FILES} ${PROJECT_SOURCE_DIR}/cmake/WriteEmbeddedFiles.cmake
    COMMENT "Embedding ${EMBED_TARGET}"
    VERBATIM)
  add_library(${EMBED_TARGET} STATIC ${out})
endfunction()
