# The WebAssembly build (configured through emcmake by scripts/build-web):
# the game's core with Emscripten's own C++ library, for the browser face and
# the headless driver run under node.

# nlohmann-json is a header-only Debian package: its folder alone is put on
# the include path, never the rest of the system's headers.
find_path(KAVREL_NLOHMANN_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KAVREL_NLOHMANN_INCLUDE_DIR)
  message(FATAL_ERROR "The WebAssembly build needs nlohmann-json (nlohmann-json3-dev)")
endif()
set(KAVREL_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(REMOVE_RECURSE ${KAVREL_WEB_INCLUDE})
file(MAKE_DIRECTORY ${KAVREL_WEB_INCLUDE})
file(CREATE_LINK ${KAVREL_NLOHMANN_INCLUDE_DIR}/nlohmann ${KAVREL_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KAVREL_WEB_INCLUDE})

# The game throws and catches its run-time errors and script errors; memory
# grows as a long game's trace does.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
