# The project's two build helpers.

# Every target is a unity build by default (the root's PAGORY_UNITY):
# sources are compiled in batches, so file-local helpers must live in named
# namespaces or have distinct names. A source that cannot share a batch
# gets SKIP_UNITY_BUILD_INCLUSION with the reason beside it.

# CMake links a target's unity batches in reverse order, which would change
# the order static objects are made in and GoogleTest runs its suites. At the
# end of the configuration every unity target's sources are therefore put
# into numbered groups of CMAKE_UNITY_BUILD_BATCH_SIZE in their listed order,
# which are linked in that order. Sources that stay out of the batches
# (SKIP_UNITY_BUILD_INCLUSION) are compiled alone and linked after them.
# Sources that clash with the rest but not with each other take the source
# property KL_UNITY_APART with a label: those of one label share batches of
# their own, linked after the others (a header that only they include
# defines a name their neighbours define too, say). Sources with the
# property KL_UNITY_LAST share the others' batches but come after all of
# them, whatever their place in the list (KL_UNITY_APART wins over it).
# Sets VAR to every target the tree's folders define.
function(kl_tree_targets var)
  set(all)
  set(directories ${PROJECT_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND all ${targets})
  endwhile()
  set(${var} ${all} PARENT_SCOPE)
endfunction()

function(kl_order_unity_batches)
  kl_tree_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
    if(NOT batch)
      set(batch ${CMAKE_UNITY_BUILD_BATCH_SIZE})
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    # Relative names are the target's folder's; the calls below would read
    # them as this folder's. A source listed twice keeps its first place.
    set(paths)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(c|cc|cpp|cxx)$" AND NOT source MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
        list(APPEND paths ${source})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES paths)
    set(count 0)
    set(apart_labels)
    set(last)
    foreach(source IN LISTS paths)
      get_source_file_property(skip ${source} TARGET_DIRECTORY ${target}
                               SKIP_UNITY_BUILD_INCLUSION)
      if(skip)
        continue()
      endif()
      get_source_file_property(apart ${source} TARGET_DIRECTORY ${target} KL_UNITY_APART)
      get_source_file_property(at_end ${source} TARGET_DIRECTORY ${target} KL_UNITY_LAST)
      if(at_end AND NOT apart)
        list(APPEND last ${source})
        continue()
      endif()
      if(apart)
        if(NOT apart IN_LIST apart_labels)
          list(APPEND apart_labels ${apart})
          set(apart_count_${apart} 0)
        endif()
        list(FIND apart_labels ${apart} label_index)
        math(EXPR group "20000 + 100 * ${label_index} + ${apart_count_${apart}} / ${batch}")
        math(EXPR apart_count_${apart} "${apart_count_${apart}} + 1")
      else()
        math(EXPR group "10000 + ${count} / ${batch}")
        math(EXPR count "${count} + 1")
      endif()
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP ${target}_${group})
    endforeach()
    foreach(source IN LISTS last)
      math(EXPR group "10000 + ${count} / ${batch}")
      math(EXPR count "${count} + 1")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP ${target}_${group})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kl_order_unity_batches)

# kl_hide_inlines(TARGET...) keeps the inline member functions TARGET
# compiles (those of class templates among them) out of the dynamic symbol
# table of the library or program they end up in: each module that calls
# one has its own copy, so nothing outside needs to find it by name, and
# every export is a symbol the loader hashes and the lookups of every
# object that comes after walk past at each start. Their local statics,
# and the classes' virtual tables and type information, stay shared. Such
# a function's address is then the same only within one module, so a
# function whose address other modules compare (a window procedure) is
# defined out of line.
function(kl_hide_inlines)
  set_target_properties(${ARGN} PROPERTIES VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# kl_add_library(NAME [SHARED|STATIC] [NO_UNITY] SOURCES ... [LIBS ...])
# Sources are listed explicitly. NO_UNITY compiles each source alone (UNITY
# is still accepted and is the default).
function(kl_add_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC;UNITY;NO_UNITY" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
    # Calls and virtual-table entries of a library's own functions bind
    # within it when it is linked: the loader would otherwise look each one
    # up by name at every start. Data (statics of inline functions among
    # them) is still shared with the program and the other libraries.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
    set_property(GLOBAL APPEND PROPERTY KL_SHARED_LIBRARIES ${name})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  kl_hide_inlines(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
endfunction()

# The headers nearly every test source includes (GoogleTest, the standard
# containers and streams, the base strings), precompiled once by kl_test_pch
# and reused by every test executable. GCC takes a precompiled header only
# with the flags it was made with, so the carrier is an executable built with
# the project's options like the tests (PAGORY_TEST_OPT included). At -O2,
# g++ 12 reports false -Warray-bounds in std::string copies inlined from a
# precompiled header; the tests' level runs no pass that reports them.
#
# The tests' own sources build at PAGORY_TEST_OPT in a Release build; the
# code under test keeps -O2 from its libraries. GoogleTest's macro-heavy
# sources are half of a clean build: at -O0 their large batches compile in
# a fifth to a quarter less time than at -Og, and most tests spend their
# time in the libraries and the peer tools. A suite whose own code walks
# generated programs, large tables or pixel models (10% to three times
# slower at -O0) takes OPTIMIZED and builds at -Og. -Og also builds the
# tests with the warnings that need data flow (-Wmaybe-uninitialized and
# its kin). (A header precompiled for the -O2 libraries took a twelfth off
# their batches but brought back the false -Warray-bounds above.)
set(PAGORY_TEST_OPT "-O0" CACHE STRING "Optimisation of the tests' own sources (Release builds)")
option(PAGORY_PCH "Precompile the headers the tests share" ON)

# At -O0 clang compiles the test sources in about 30% less time than GCC
# (the 239 objects of the -O0 suites 879 against 615 s, the shell tests'
# first batch 29.5 against 17.1 s, each with its precompiled header), and
# those sources are some 15 of a clean build's 35 compiler minutes; at -Og
# it takes twice GCC's time, so OPTIMIZED suites stay with GCC. Only the
# tests' own sources change compiler: the libraries they test keep the
# project's compiler and -O2. Clang reads the C++ library headers
# of the GCC that builds the rest (--gcc-install-dir), so both sides see the
# same library. It needs clang 16 (C++20 aggregates made with parentheses);
# without it, and under the sanitisers (whose run-time libraries differ
# between the two compilers), the tests build with GCC as before.
option(PAGORY_TEST_CLANG "Compile the tests' -O0 sources with clang 16 or newer where installed" ON)
set(PAGORY_TEST_CLANG_LAUNCHER "")
if(PAGORY_TEST_CLANG AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Release"
   AND PAGORY_TEST_OPT STREQUAL "-O0" AND NOT PAGORY_SANITIZE AND NOT PAGORY_FUZZ)
  find_program(PAGORY_TEST_CLANGXX NAMES clang++-19 clang++-18 clang++-17 clang++-16 clang++)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
  cmake_path(GET libgcc PARENT_PATH gcc_install_dir)
  set(test_clang_ok FALSE)
  if(PAGORY_TEST_CLANGXX AND IS_DIRECTORY "${gcc_install_dir}")
    # A check of what the tests need of it: C++20 with parenthesised
    # aggregates, over GCC's library.
    set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/test_clang_probe.cpp)
    file(WRITE ${probe} "#include <string>\n#include <vector>\nstruct P { int a; std::string b; };\n"
                        "int main() { std::vector<P> v; v.emplace_back(1, \"x\"); P p(2, \"y\"); "
                        "return v.size() + p.a == 3 ? 0 : 1; }\n")
    execute_process(COMMAND ${PAGORY_TEST_CLANGXX} --gcc-install-dir=${gcc_install_dir} -std=c++20
                            -fsyntax-only ${probe}
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(test_clang_ok TRUE)
    endif()
  endif()
  if(test_clang_ok)
    # The warnings that only clang gives, and only on the library headers the
    # tests include (overloads of a window class's virtual handlers, which
    # the window classes hide on purpose, and the like), stay off: the tree
    # is kept clean of GCC's.
    set(PAGORY_TEST_CLANG_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/test_cxx.sh ${CCACHE_PROGRAM}
        ${PAGORY_TEST_CLANGXX} -- --gcc-install-dir=${gcc_install_dir} -Wno-overloaded-virtual
        -Wno-inconsistent-missing-override -Wno-delete-non-abstract-non-virtual-dtor
        -Wno-mismatched-tags --)
    message(STATUS "Test sources at -O0: ${PAGORY_TEST_CLANGXX}")
  else()
    message(STATUS "Test sources at -O0: ${CMAKE_CXX_COMPILER} (no clang 16 or newer that builds them)")
  endif()
endif()
# kl_test_compiler(TARGET LEVEL) gives a test program or carrier built at
# LEVEL its compiler.
function(kl_test_compiler target level)
  if(PAGORY_TEST_CLANG_LAUNCHER AND level STREQUAL "-O0")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${PAGORY_TEST_CLANG_LAUNCHER}")
  endif()
endfunction()

# kl_test_support(TARGET...) builds a library that only test programs link
# (fakes, stand-in classes, certificate and data-source makers), or a build
# tool whose output does not depend on it (the resource compiler), as the
# tests' own sources are built: at PAGORY_TEST_OPT with its compiler. The scripting
# stand-in classes take 15.5 s of processor time at -O2 and 3 at clang's -O0;
# the fakes of the object layer and the drawing tools, the certificate maker
# and the data sources some 3 s less together. Their tests take the same
# time either way. Kept at -O2: support that a benchmark or a timed harness
# links (the test sessions, the fake printers and media, the devices' test
# sinks, the local servers) and what clang compiles no faster; the codecs'
# stream and image makers, whose -O0 build cost the codec and document tests
# 1.5 s each, are built at -O1 by kl_untimed_support. A fuzz build leaves all
# of it alone.
function(kl_test_support)
  if(PAGORY_FUZZ)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:${PAGORY_TEST_OPT}>)
    kl_test_compiler(${target} ${PAGORY_TEST_OPT})
  endforeach()
endfunction()

# kl_untimed_support(TARGET...) builds at -O1 (with the project's compiler)
# a library that only test programs link, that no benchmark or timed
# harness runs and that -O0 would slow: the codecs' stream and image
# makers, some 2% of their tests' processor time, compile at -O1 in three
# quarters of the time of -O2 (5.5 against 7.2 s). A fuzz build leaves it
# alone.
function(kl_untimed_support)
  if(PAGORY_FUZZ)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  endforeach()
endfunction()

# kl_fuzz_untraced_compares(TARGET...) leaves a library out of the fuzz
# build's compare tracing: for the system layers under the program (windows,
# drawing, system services), whose comparisons follow pixels, regions,
# message ids and window tables. Each of them called into the fuzzer (about
# a seventh of the Comments list target's time, most of it in the
# rasteriser's row loops), and none holds a value of the input a mutation
# could use. Their edges are still counted, so runs and replays find and
# report the same coverage. Libraries that read the input keep the tracing.
function(kl_fuzz_untraced_compares)
  if(PAGORY_FUZZ)
    foreach(target IN LISTS ARGN)
      target_compile_options(${target} PRIVATE -fno-sanitize-coverage=trace-cmp)
    endforeach()
  endif()
endfunction()

# kl_fuzz_untraced_compare_sources(SOURCE...) does the same for sources of
# the calling folder: a library's containers, strings and memory manager,
# whose comparisons follow sizes, capacities, hash buckets and pointers, or
# compare bytes one at a time. The fuzzer keeps no value of a one- or
# two-byte comparison without value profiling (which the targets do not
# use), and byte strings compared as blocks reach it through the memcmp
# hook whatever the caller's instrumentation. They are compiled alone (a
# unity batch has one set of options); none has statics made at start-up,
# so the order they are linked in changes nothing. A folder whose sources go
# into a library made in another folder names it: TARGET pdfcore.
function(kl_fuzz_untraced_compare_sources)
  cmake_parse_arguments(arg "" "TARGET" "" ${ARGN})
  if(PAGORY_FUZZ)
    set(scope "")
    if(arg_TARGET)
      set(scope TARGET_DIRECTORY ${arg_TARGET})
    endif()
    set_source_files_properties(${arg_UNPARSED_ARGUMENTS} ${scope} PROPERTIES
                                COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp
                                SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# kl_test_pch_carrier(TARGET LEVEL) makes the carrier of the precompiled
# header for test sources built at LEVEL.
function(kl_test_pch_carrier target level)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/cmake/test_pch.cpp)
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${target} PRIVATE GTest::gtest)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:${level}>)
  kl_test_compiler(${target} ${level})
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <sstream> <string> <vector>
    ${PROJECT_SOURCE_DIR}/base/kl_types.h ${PROJECT_SOURCE_DIR}/base/ckl_bytestring.h
    ${PROJECT_SOURCE_DIR}/base/ckl_widestring.h)
endfunction()
if(PAGORY_PCH)
  kl_test_pch_carrier(kl_test_pch ${PAGORY_TEST_OPT})
endif()

# Linked into every test program, compiled once: the run the crash report
# starts after a fault prints the report and ends (cmake/test_crash_run.cpp).
add_library(kl_test_crash_run OBJECT ${PROJECT_SOURCE_DIR}/cmake/test_crash_run.cpp)
set_target_properties(kl_test_crash_run PROPERTIES UNITY_BUILD OFF)

# kl_add_test_suite(NAME [NO_UNITY] [OPTIMIZED] [GROUPS N] SOURCES ... [LIBS ...])
# One GoogleTest executable per subsystem folder, registered with CTest. The
# test runs in its source folder's tests/ directory so fixtures resolve by
# relative path; PAGORY_TEST_DATA points there too.
# GROUPS N runs a long suite as N CTest entries, so that `ctest -j` spreads
# it over the cores: see kl_split_test_suite. OPTIMIZED builds the suite's
# own sources at -Og instead of PAGORY_TEST_OPT (see kl_test_pch).
# kl_test_tmpdir(TEST)
# Gives the test entry a temporary folder of its own in the build tree: many
# tests write fixed names under GoogleTest's TempDir() or $TMPDIR, and two
# programs (or two build trees on one machine) running at once would
# otherwise overwrite each other's files.
# The entry also gets a home of its own there: HOME, the XDG base folders
# and the runtime folder (mode 0700) point below the entry's folder, so that
# a run neither reads nor overwrites the settings, logs, e-books and named
# objects of the user who runs it (or of a reader the user has open), nor
# what a run of another build tree left. The base folders are the ones the
# XDG rules derive from that HOME: a test that unsets one still lands in
# the same place. A variable the entry's ENVIRONMENT already sets is left to
# it (one appended later wins anyway). fontconfig still reads the system's
# caches in /var/cache/fontconfig and writes none of its own while they are
# current.
# The runtime folder holds the window layer's sockets, whose addresses take
# at most 107 bytes ("<folder>/kelstreader-<display>/win-<pid>.sock"): in a
# build tree whose path leaves too little room for them the entry runs
# without XDG_RUNTIME_DIR, and the reader's objects go to
# /tmp/kelstreader-<uid>.
# The entry also finds Debian's python3 first on its PATH (see below).
set(PAGORY_TEST_RUNTIME_DIR_MAX 70)
function(kl_test_tmpdir test)
  set(dir ${CMAKE_BINARY_DIR}/testtmp/${test}/)
  set(home ${dir}home)
  set(runtime ${dir}run)
  file(MAKE_DIRECTORY ${dir} ${home}/.config ${home}/.local/share ${home}/.local/state ${home}/.cache)
  set(private "TEST_TMPDIR=${dir}" "TMPDIR=${dir}" "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config"
      "XDG_DATA_HOME=${home}/.local/share" "XDG_STATE_HOME=${home}/.local/state"
      "XDG_CACHE_HOME=${home}/.cache")
  string(LENGTH "${runtime}" runtime_length)
  if(runtime_length LESS_EQUAL PAGORY_TEST_RUNTIME_DIR_MAX)
    file(MAKE_DIRECTORY ${runtime})
    file(CHMOD ${runtime} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    list(APPEND private "XDG_RUNTIME_DIR=${runtime}")
  else()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=unset:")
  endif()
  get_test_property(${test} ENVIRONMENT own)
  if(NOT own)
    set(own "")
  endif()
  set(added)
  foreach(entry IN LISTS private)
    string(REGEX MATCH "^[A-Z_]+=" name "${entry}")
    set(same ${own})
    list(FILTER same INCLUDE REGEX "^${name}")
    if(NOT same)
      list(APPEND added "${entry}")
    endif()
  endforeach()
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${added})
  # What kl_split_test_suite leaves out when it copies the entry's
  # environment to the groups, which get folders of their own.
  set_property(TEST ${test} PROPERTY KL_TEST_PRIVATE_ENVIRONMENT ${added})
  if(PAGORY_TEST_BIN)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 "PATH=path_list_prepend:${PAGORY_TEST_BIN}")
  endif()
endfunction()

# The peers the tests call through Python (fontTools, pikepdf, Pillow,
# lxml ...) are Debian's packages, installed for /usr/bin/python3. Where
# another python3 comes first on the PATH (a version manager's shim: some
# 140 ms a start against 15, and without those modules, so that peer
# checks would skip), the tests' bare "python3" and "#!/usr/bin/env
# python3" still reach Debian's: test-bin's python3 is the client of the
# test programs' Python server (platform/testing/pyserve), which runs
# /usr/bin/python3 for what the server does not take. The tests' commands
# name it as PAGORY_PYTHON.
if(EXISTS /usr/bin/python3)
  set(PAGORY_TEST_BIN ${CMAKE_BINARY_DIR}/test-bin)
  file(MAKE_DIRECTORY ${PAGORY_TEST_BIN})
  # A tree configured before the client kept a link to the interpreter
  # there; building the client through it would overwrite the interpreter.
  if(IS_SYMLINK ${PAGORY_TEST_BIN}/python3)
    file(REMOVE ${PAGORY_TEST_BIN}/python3)
  endif()
  set(PAGORY_PYTHON ${PAGORY_TEST_BIN}/python3)
else()
  set(PAGORY_PYTHON /usr/bin/python3)
endif()

# kl_test_python(TARGET...) lets a target's test sources name the tests'
# python3 as PAGORY_PYTHON (a string literal).
function(kl_test_python)
  foreach(target IN LISTS ARGN)
    target_compile_definitions(${target} PRIVATE PAGORY_PYTHON="${PAGORY_PYTHON}")
    if(PAGORY_TEST_BIN)
      add_dependencies(${target} pyserve_client)
    endif()
  endforeach()
endfunction()

function(kl_add_test_suite name)
  cmake_parse_arguments(ARG "UNITY;NO_UNITY;OPTIMIZED" "GROUPS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a folder whose tests are not written yet
  endif()
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:kl_test_crash_run>)
  # The program's Python server (platform/testing/pyserve/pyserve_launch.cpp).
  if(PAGORY_TEST_BIN)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:pyserve_launch>)
  endif()
  kl_test_python(${name})
  # A fuzz target's source that the tests replay is written to be compiled
  # alone, as its fuzzer is (`make fuzz` builds it so), and its file-local
  # helpers are kept in named namespaces. In the tests the program's fuzz
  # sources share the tests' batches after all the tests (KL_UNITY_LAST),
  # so the tests register and run in the order they are listed: each
  # compiled alone parsed the same headers again, some 170 objects and a
  # tenth of the tests' compile time, and batches of their own parsed
  # them once more per program. A source that clashes with the tests is
  # given KL_UNITY_APART beside it (batches of its label after the
  # others), one that clashes with the other fuzz sources of its program
  # SKIP_UNITY_BUILD_INCLUSION.
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "(^|/)fuzz/")
      get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT skip)
        set_source_files_properties(${source} PROPERTIES KL_UNITY_LAST ON)
      endif()
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The tests' own sources build at PAGORY_TEST_OPT (see kl_test_pch).
  set(level ${PAGORY_TEST_OPT})
  set(carrier kl_test_pch)
  if(ARG_OPTIMIZED)
    set(level -Og)
    set(carrier kl_test_pch_optimized)
  endif()
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:${level}>)
  kl_test_compiler(${name} ${level})
  if(PAGORY_PCH)
    if(NOT TARGET ${carrier})
      kl_test_pch_carrier(${carrier} ${level})
    endif()
    # (CMake adds -Winvalid-pch: a header the compiler cannot take is reported.)
    target_precompile_headers(${name} REUSE_FROM ${carrier})
  endif()
  target_compile_definitions(${name} PRIVATE
    PAGORY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    PAGORY_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  # CJK fonts read their CMaps from the data package beside the programs:
  # building one suite alone must still write it.
  if(TARGET cjk_data_package)
    add_dependencies(${name} cjk_data_package)
  endif()
  if(ARG_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  else()
    set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${PAGORY_TEST_UNITY_BATCH})
  endif()
  if(ARG_GROUPS GREATER 1)
    # The filter is known once the folder has added all the suite's sources.
    add_test(NAME ${name} COMMAND ${name} "$<TARGET_PROPERTY:${name},KL_TEST_FILTER>")
    # (A deferred call expands its arguments when it runs: pass the values.)
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL kl_split_test_suite [[${name}]] [[${ARG_GROUPS}]])")
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
  kl_test_tmpdir(${name})
endfunction()

# kl_split_test_suite(NAME GROUPS)
# Deals the GoogleTest suites found in NAME's sources (TEST and TEST_F) out to
# GROUPS entries of about the same number of cases: NAME_2 ... NAME_<GROUPS>
# run their suites by a positive filter, and NAME runs everything else, so
# every case runs exactly once, also those of suites the scan does not see
# (parameterised and typed tests, or a suite added since configuring).
function(kl_split_test_suite name groups)
  get_target_property(sources ${name} SOURCES)
  get_target_property(source_dir ${name} SOURCE_DIR)
  set(suites)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    if(NOT path MATCHES "\\.cpp$" OR NOT EXISTS ${path})
      continue()
    endif()
    file(STRINGS ${path} lines REGEX "^[ \t]*TEST(_F)?\\([ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*,")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*TEST(_F)?\\([ \t]*([A-Za-z_][A-Za-z0-9_]*).*" "\\2" suite "${line}")
      if(NOT DEFINED cases_${suite})
        list(APPEND suites ${suite})
        set(cases_${suite} 0)
      endif()
      math(EXPR cases_${suite} "${cases_${suite}} + 1")
    endforeach()
  endforeach()
  # Each suite goes to the group with the fewest cases so far.
  foreach(group RANGE 1 ${groups})
    set(size_${group} 0)
    set(filter_${group})
  endforeach()
  foreach(suite IN LISTS suites)
    set(best 1)
    foreach(group RANGE 2 ${groups})
      if(size_${group} LESS size_${best})
        set(best ${group})
      endif()
    endforeach()
    math(EXPR size_${best} "${size_${best}} + ${cases_${suite}}")
    list(APPEND filter_${best} "${suite}.*")
  endforeach()
  get_test_property(${name} ENVIRONMENT environment)
  get_test_property(${name} KL_TEST_PRIVATE_ENVIRONMENT private)
  if(environment AND private)
    list(REMOVE_ITEM environment ${private})
  endif()
  get_test_property(${name} TIMEOUT timeout)
  set(others)
  foreach(group RANGE 2 ${groups})
    if(NOT filter_${group})
      continue()
    endif()
    list(JOIN filter_${group} ":" filter)
    list(APPEND others ${filter})
    add_test(NAME ${name}_${group} COMMAND ${name} --gtest_filter=${filter})
    set_tests_properties(${name}_${group} PROPERTIES TIMEOUT ${timeout})
    if(environment)
      set_tests_properties(${name}_${group} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    kl_test_tmpdir(${name}_${group})
  endforeach()
  if(others)
    list(JOIN others ":" filter)
    set_target_properties(${name} PROPERTIES KL_TEST_FILTER --gtest_filter=-${filter})
  endif()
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

# Adds the sanitisers' defaults and suppressions (cmake/lsan_suppressions.cpp)
# to every program of the tree; called once the whole tree is read.
function(kl_add_sanitizer_defaults)
  set(defaults ${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.cpp)
  kl_tree_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${defaults})
      # Compiled alone, so that the programs' unity batches stay as they are.
      set_source_files_properties(${defaults} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      if(PAGORY_FUZZ)
        set_source_files_properties(${defaults} TARGET_DIRECTORY ${target}
                                    PROPERTIES COMPILE_DEFINITIONS PAGORY_FUZZ_DEFAULTS)
      endif()
    endif()
  endforeach()
endfunction()

# Gives every target of the tree that links with mold the linker named by
# option (-fuse-ld=lld or -fuse-ld=bfd) instead; called once the whole tree
# is read.
function(kl_link_without_mold option)
  kl_tree_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(options ${target} LINK_OPTIONS)
    if(NOT options OR NOT "-fuse-ld=mold" IN_LIST options)
      continue()
    endif()
    list(REMOVE_ITEM options -fuse-ld=mold -Wl,--no-fork)
    list(APPEND options ${option})
    set_target_properties(${target} PROPERTIES LINK_OPTIONS "${options}")
  endforeach()
endfunction()

# kl_add_delayed_stubs(LIBRARY), in the library's folder, makes the stubs
# through which a program may link our shared LIBRARY delayed
# (base/kl_delayedlibrary.h): the object library LIBRARY_delayed, made from
# the functions the built library exports.
# kl_link_delayed(TARGET LIBRARY...) links each LIBRARY to TARGET delayed:
# TARGET's calls go to the stubs, and the library opens on the first of
# them. The library stays on the link line, marked as needed only if TARGET
# still takes something from it that a stub cannot give (data, a virtual
# table, type information): then the loader maps it at start, as before.
# The library's other users keep linking it the ordinary way.
set(CMAKE_LINK_LIBRARY_USING_DELAYED "LINKER:--push-state,--as-needed" "<LINK_ITEM>"
                                     "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_DELAYED_SUPPORTED TRUE)
function(kl_add_delayed_stubs library)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${library}_delayed.cpp)
  set(script ${PROJECT_SOURCE_DIR}/scripts/gen-delayed-library.py)
  add_custom_command(
    OUTPUT ${source}
    COMMAND Python3::Interpreter ${script} ${CMAKE_NM} $<TARGET_FILE:${library}>
            $<TARGET_SONAME_FILE_NAME:${library}> ${library} ${source}
    DEPENDS ${library} ${script}
    COMMENT "Stubs of ${library}'s functions")
  add_library(${library}_delayed OBJECT ${source})
  target_include_directories(${library}_delayed PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${library}_delayed PROPERTIES UNITY_BUILD OFF POSITION_INDEPENDENT_CODE ON)
endfunction()
# kl_add_delayed_system_stubs(NAME IMPORTED), where the imported target
# IMPORTED (pkg-config's) is seen, makes the same for a library of the
# system: NAME_delayed, from the library file IMPORTED links, opened by its
# soname; kl_link_delayed(TARGET NAME) then links it delayed.
function(kl_add_delayed_system_stubs name imported)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_target_property(files ${imported} INTERFACE_LINK_LIBRARIES)
  list(GET files 0 file)
  execute_process(COMMAND ${CMAKE_READELF} -d ${file} OUTPUT_VARIABLE dynamic
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT dynamic MATCHES "Library soname: \\[([^]]+)\\]")
    message(FATAL_ERROR "${file}: no soname to open it by")
  endif()
  set(soname ${CMAKE_MATCH_1})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_delayed.cpp)
  set(script ${PROJECT_SOURCE_DIR}/scripts/gen-delayed-library.py)
  add_custom_command(
    OUTPUT ${source}
    COMMAND Python3::Interpreter ${script} ${CMAKE_NM} ${file} ${soname} ${name} ${source}
    DEPENDS ${file} ${script}
    COMMENT "Stubs of ${soname}'s functions")
  add_library(${name}_delayed OBJECT ${source})
  target_include_directories(${name}_delayed PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name}_delayed PROPERTIES UNITY_BUILD OFF POSITION_INDEPENDENT_CODE ON)
  # Link lines name the library by its file.
  set_property(GLOBAL PROPERTY KL_DELAYED_ITEM_${name} ${file})
  set_property(GLOBAL PROPERTY KL_DELAYED_SONAME_${name} ${soname})
endfunction()
function(kl_link_delayed target)
  target_link_libraries(${target} PRIVATE klbase)
  foreach(library ${ARGN})
    target_link_libraries(${target} PRIVATE ${library}_delayed)
    get_property(item GLOBAL PROPERTY KL_DELAYED_ITEM_${library})
    if(NOT item)
      set(item ${library})
    endif()
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${item} DELAYED)
  endforeach()
endfunction()

