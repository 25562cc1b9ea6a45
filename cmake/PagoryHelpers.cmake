# The project's two build helpers.

# kl_add_library(NAME [SHARED|STATIC] [UNITY] SOURCES ... [LIBS ...])
# Sources are listed explicitly. UNITY turns on the unity build for large
# libraries: file-local helpers must then live in named namespaces or have
# distinct names.
function(kl_add_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC;UNITY" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# kl_add_test_suite(NAME SOURCES ... [LIBS ...])
# One GoogleTest executable per subsystem folder, registered with CTest. The
# test runs in its source folder's tests/ directory so fixtures resolve by
# relative path; PAGORY_TEST_DATA points there too.
function(kl_add_test_suite name)
  cmake_parse_arguments(ARG "UNITY" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a folder whose tests are not written yet
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(PAGORY_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    PAGORY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    PAGORY_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(ARG_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
endfunction()

# kl_add_resource_pack(TARGET PACK [FOLDER] [INCLUDE FOLDER...])
# Compiles resources/<PACK>.rcs of the calling folder (or FOLDER/<PACK>.rcs) with rescomp into
# <PACK>_pack.cpp (added to TARGET) and <PACK>_ids.h (its folder joins
# TARGET's include path). A depfile lists every file the script names; files
# not beside the script are looked up in the INCLUDE folders (files made at
# configure time).
# Version numbers come from PAGORY_RESOURCE_VERSION (a.b.c.d), which defaults
# to the project's version.
set(PAGORY_RESOURCE_VERSION "${PROJECT_VERSION}" CACHE STRING "Version numbers written into version resources")
function(kl_add_resource_pack target pack)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "INCLUDE")
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/resources/${pack}.rcs)
  if(ARG_UNPARSED_ARGUMENTS)
    list(GET ARG_UNPARSED_ARGUMENTS 0 folder)
    set(script ${folder}/${pack}.rcs)
  endif()
  set(includes)
  foreach(dir IN LISTS ARG_INCLUDE)
    list(APPEND includes --include ${dir})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/resources_generated/${target})
  file(MAKE_DIRECTORY ${out})
  add_custom_command(
    OUTPUT ${out}/${pack}_pack.cpp ${out}/${pack}_ids.h
    COMMAND rescomp ${script} --out ${out} --version ${PAGORY_RESOURCE_VERSION}
            --depfile ${out}/${pack}.d ${includes}
    DEPENDS rescomp ${script}
    DEPFILE ${out}/${pack}.d
    COMMENT "Compiling resources ${pack}.rcs"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}/${pack}_pack.cpp)
  target_include_directories(${target} PUBLIC ${out})
endfunction()
