include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
include(GoogleTest)

# cpq_module(<name> [DEPS <targets...>] [TEST_DEPS <targets...>])
#
# Builds src/<name>/*.cpp into the static library cpq_<name>, linked with the folders its
# layer line allows (cmake/Layers.cmake) and the outside libraries named in DEPS. When
# tests/<name> holds sources, tests/<name>/*.cpp become the test program test_<name>,
# whose cases are registered with CTest one by one.
function(cpq_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$") # a program's entry is not part of its library
  set(layer_libs "")
  foreach(d IN LISTS CPQ_LAYER_${name})
    list(APPEND layer_libs cpq_${d})
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # A folder with nothing to compile yet is an interface library of its headers.
    add_library(cpq_${name} INTERFACE)
    target_include_directories(cpq_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(cpq_${name} INTERFACE ${layer_libs} ${ARG_DEPS})
    return()
  endif()
  add_library(cpq_${name} STATIC ${srcs})
  target_include_directories(cpq_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(cpq_${name} PUBLIC ${layer_libs} ${ARG_DEPS})
  target_compile_options(cpq_${name} PRIVATE -Wall -Wextra)

  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${name}/*.h)
  if(tsrcs)
    add_executable(test_${name} ${tsrcs})
    target_link_libraries(test_${name} PRIVATE cpq_${name} cpq_testsupport ${ARG_TEST_DEPS})
    target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # Each test case is a test of its own for CTest, found when the program is built, so
    # `ctest -j` spreads them over the cores and one slow case holds nothing else up. The
    # program runs headless by itself (tests/support/main.cpp); cases of `OnScreen…` suites
    # get a private X server there.
    gtest_discover_tests(test_${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 600)
  endif()
endfunction()
