# Helpers shared by every component's CMakeLists.txt.

# Warnings are errors in the project's own code.
function(app_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# app_library(NAME SOURCES... [DEPS targets...])
# A library of the project's own code; the repository root is on the include path,
# so headers are included as "platform/foundation/RunLoop.h".
function(app_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  app_warnings(${name})
endfunction()

# app_test(NAME SOURCES... [DEPS targets...])
# One GoogleTest binary under CTest; each test case is its own CTest test.
function(app_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a folder whose tests are not written yet
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} app_testing_support GTest::gmock GTest::gtest GTest::gtest_main)
  app_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# Sources of a folder, picked up as files are added.
function(app_glob out)
  file(GLOB result CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# app_add_subdirs()
# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# in name order. Targets may link to targets of folders added later.
function(app_add_subdirs)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
