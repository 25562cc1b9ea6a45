# Checks that kl_link_start_order orders a link with the script GNU ld
# itself would take for that link, whatever options the build and the
# program add: a script made for other options links, but lays the program
# out for another kind of file. Where GNU ld links but the order cannot be
# applied, the program links as before and is still to be checked, so that
# its check fails. Each case configures and builds tests/start_order_flags
# and runs the program.
#
#   cmake -DSOURCE=TREE -DWORK=DIR -DCXX=COMPILER -DGENERATOR=GEN -P check_start_order_flags.cmake
cmake_minimum_required(VERSION 3.25)

# case|CMAKE_EXE_LINKER_FLAGS|the program's own link options|list|outcome
# (yes: ordered; no: linked as before; checked: linked as before, and to be
# checked)
set(cases
    "plain||||yes"
    # Its PLT's GOT is read-only after the start only in the -z now script.
    "bound at start|-Wl,-z,now|||yes"
    # The position-independent script puts the program at address 0.
    "not position-independent||-no-pie||yes"
    "both|-Wl,-z,now|-no-pie||yes"
    # gold prints no script of its own and reads none of GNU ld's.
    "another linker|-fuse-ld=gold|||no"
    "a list that is not there|||missing.ld|checked")
find_program(gold ld.gold)

set(failures "")
set(number 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 flags)
  list(GET fields 2 options)
  list(GET fields 3 list)
  list(GET fields 4 expected_outcome)
  if(flags MATCHES "gold" AND NOT gold)
    message(STATUS "${name}: skipped, ld.gold is not installed")
    continue()
  endif()
  math(EXPR number "${number} + 1")
  set(build ${WORK}/case${number})
  file(REMOVE_RECURSE ${build})
  if(list)
    set(list ${build}/${list})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/cmake/tests/start_order_flags -B ${build}
                          -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DPAGORY_SOURCE=${SOURCE}
                          -DCMAKE_BUILD_TYPE=Release "-DCMAKE_EXE_LINKER_FLAGS=${flags}"
                          "-DOPTIONS=${options}" "-DLIST=${list}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
  if(NOT status EQUAL 0)
    list(APPEND failures "${name}: does not build:\n${output}")
    continue()
  endif()
  execute_process(COMMAND ${build}/ordered RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND failures "${name}: the program ends with ${status}")
  endif()
  file(READ ${build}/outcome.txt outcome)
  if(NOT outcome STREQUAL expected_outcome)
    list(APPEND failures "${name}: the outcome is '${outcome}', not '${expected_outcome}'")
    continue()
  endif()
  if(NOT outcome STREQUAL "yes")
    continue()
  endif()
  # What ld itself takes for the same link.
  separate_arguments(words UNIX_COMMAND "${flags} ${options}")
  execute_process(COMMAND ${CXX} ${words} -Wl,--verbose
                          ${SOURCE}/cmake/tests/start_order_flags/main.cpp -o ${build}/default
                  OUTPUT_VARIABLE verbose ERROR_QUIET)
  string(REGEX MATCH "\n=+\n(.*)\n=+\n" ignored "${verbose}")
  string(STRIP "${CMAKE_MATCH_1}" expected)
  file(READ ${build}/CMakeFiles/ordered_start_order/ordered.ld written)
  string(REGEX REPLACE "\n    INCLUDE \"[^\n]*\"\n" "\n" written "${written}")
  string(STRIP "${written}" written)
  if(NOT written STREQUAL expected)
    string(REGEX MATCH "/\\* Script for [^\n]*" want "${expected}")
    string(REGEX MATCH "/\\* Script for [^\n]*" got "${written}")
    list(APPEND failures "${name}: ordered with the script '${got}', ld takes '${want}'")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${number} cases: each ordered with ld's own script, or left as it was")
