# Shared build settings: warnings, sanitizers, and the helper that makes one test executable per
# folder of tests/.

add_library(undercut_options INTERFACE)
target_compile_options(undercut_options INTERFACE -Wall -Wextra -Wpedantic)
if(UNDERCUT_WERROR)
  target_compile_options(undercut_options INTERFACE -Werror)
endif()
if(UNDERCUT_SANITIZE)
  target_compile_options(undercut_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
  target_link_options(undercut_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(undercut_options INTERFACE ${CMAKE_SOURCE_DIR})

find_package(glm CONFIG QUIET)
find_package(nlohmann_json 3 CONFIG QUIET)

# Header-only libraries from the system, found whether or not CMake config files are there.
add_library(undercut_thirdparty INTERFACE)
if(TARGET glm::glm)
  target_link_libraries(undercut_thirdparty INTERFACE glm::glm)
endif()
if(TARGET nlohmann_json::nlohmann_json)
  target_link_libraries(undercut_thirdparty INTERFACE nlohmann_json::nlohmann_json)
endif()

# undercut_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
function(undercut_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    # Nothing written yet: an empty library keeps the dependants linking.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC undercut_options undercut_thirdparty ${ARG_DEPS})
endfunction()
