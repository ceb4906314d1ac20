# cpq_module(<name> [DEPS <targets...>])
#
# Builds src/<name>/*.cpp into the static library cpq_<name> and, when tests/<name>
# holds sources, tests/<name>/*.cpp into the test program test_<name>, registered with
# CTest to run headless (offscreen Qt, dummy audio).
function(cpq_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  add_library(cpq_${name} STATIC ${srcs})
  target_include_directories(cpq_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(cpq_${name} PUBLIC ${ARG_DEPS})
  target_compile_options(cpq_${name} PRIVATE -Wall -Wextra)

  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${name}/*.h)
  if(tsrcs)
    add_executable(test_${name} ${tsrcs})
    target_link_libraries(test_${name} PRIVATE cpq_${name} cpq_testsupport ${ARG_TEST_DEPS})
    target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND test_${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;CPQ_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      TIMEOUT 600)
  endif()
endfunction()
