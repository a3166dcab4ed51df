# Included right after project() in the web build (the "web" preset names it). It gives the
# emscripten build what the native one finds on the system: the header-only libraries through a
# folder of links (never /usr/include itself, which would mix the host's C library into the wasm),
# GoogleTest built from Debian's sources, and node as the runner of the test programs.
# Every project() runs it, GoogleTest's own included: only the game's top project acts on it.
if(NOT EMSCRIPTEN OR NOT PROJECT_NAME STREQUAL "Undercut")
  return()
endif()

set(undercut_web_includes ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${undercut_web_includes})
foreach(lib glm nlohmann stb)
  if(EXISTS /usr/include/${lib} AND NOT EXISTS ${undercut_web_includes}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${undercut_web_includes}/${lib} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${undercut_web_includes})

# What the web build's C++ library still lacks, for every C++ source.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat/StdCompat.h>")

# The game reads its content with exceptions for malformed files; wasm needs them switched on. They
# are WebAssembly's own (every phone browser of the last years has them): emscripten's older kind
# routes every call that may throw through JavaScript, which costs the whole game its speed.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# The optimised build is optimised at the link too (binaryen's passes, the page's script minified).
add_link_options("$<$<CONFIG:Release>:-O3>")

# GoogleTest from source, as the tests' find_package(GTest) expects it.
if(EXISTS /usr/src/googletest/CMakeLists.txt AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
  set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/gtest CACHE PATH "GoogleTest built in this tree" FORCE)
endif()

# Test programs run under node with the real file system (content files, temporary folders). The
# engine's own tests link the engine alone, so they build and run whatever state the game is in.
#
# The web build builds only what it runs: the pages and the engine's tests (the 32-bit build is where
# a size_t fault shows). The game's and the apps' tests, and the simulator, run natively; here they
# are left out of the build (the web test preset runs only test_engine_* and browser_*).
function(undercut_web_test_options)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    if((t MATCHES "^test_" AND NOT t MATCHES "^test_engine_") OR t STREQUAL "undercut_test_support")
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()
  if(EXISTS ${CMAKE_SOURCE_DIR}/app/sim/CMakeLists.txt)
    get_property(sim DIRECTORY ${CMAKE_SOURCE_DIR}/app/sim PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${sim})
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endforeach()
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
    add_library(undercut_web_engine_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(undercut_web_engine_test_main PUBLIC undercut_engine GTest::gtest GTest::gmock)
    target_include_directories(undercut_web_engine_test_main PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  endif()
  foreach(t ${targets})
    if(t MATCHES "^test_")
      target_link_options(${t} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
    endif()
    if(t MATCHES "^test_engine_" AND TARGET undercut_web_engine_test_main)
      set_property(TARGET ${t} PROPERTY LINK_LIBRARIES undercut_web_engine_test_main)
    endif()
  endforeach()
endfunction()
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/CMakeLists.txt)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL undercut_web_test_options)
endif()
