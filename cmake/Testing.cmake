# GoogleTest: the system package natively; built from Debian's sources for Windows.
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(TUNRA_GTEST GTest::gtest GTest::gmock)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gmock ALIAS gmock)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
  set(TUNRA_GTEST GTest::gtest GTest::gmock)
endif()
include(GoogleTest)

# tunra_add_unit_test(name SOURCES...): one GoogleTest program. Natively CTest lists its
# tests one by one, each in a process of its own. Under Wine the program is one CTest
# test (unit.NAME) that runs all its cases in one process: a Wine start costs about half
# a second and a case milliseconds, so 352 cases took 200 s of test time one by one and
# 7 s as 15 programs; the program's output names each case and each failure. The
# time-out ends a hang.
function(tunra_add_unit_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE tunra_core ${TUNRA_GTEST} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  tunra_set_warnings(${name})
  tunra_test_build_options(${name})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME unit.${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(unit.${name} PROPERTIES LABELS unit TIMEOUT 300)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES LABELS unit TIMEOUT 60)
  endif()
endfunction()

# tunra_test_build_options(target): test sources are built for a short build, not for
# fast code. GoogleTest's headers are precompiled once per program (they are half of
# each test source's parse), and in optimised trees the test sources themselves are
# compiled without optimisation or debug information (-O2 -g costs 2.3 times -O0 on a
# typical test source): the layers under test keep the tree's build type.
function(tunra_test_build_options target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${target} PRIVATE -O0 -g0)
  endif()
endfunction()
