# Checks that every CTest entry of a build tree runs in a home of its own
# (kl_test_tmpdir in PagoryHelpers.cmake): HOME, the XDG base folders,
# TMPDIR and TEST_TMPDIR below the entry's folder in testtmp/, and the
# runtime folder there or unset. An entry registered without it would read
# and write the settings, logs and data of the user who runs the tests.
#
#   cmake -DBUILD=<tree> -DCTEST=<ctest> -P check_test_homes.cmake
#   cmake -DPLANTED=ON -P check_test_homes.cmake
#
# PLANTED checks the check against made-up entries with known faults.

set(kl_home_variables HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME TMPDIR
                      TEST_TMPDIR)

# Sets OUT to "<entry>: <variable>" for every variable of an entry of the
# tests JSON (ctest --show-only=json-v1) that is missing or lies outside
# TESTTMP/<entry>/, as the entry's environment leaves it: the last
# assignment of ENVIRONMENT, then ENVIRONMENT_MODIFICATION's set, reset and
# unset. The runtime folder may also be unset.
function(kl_check_test_homes json testtmp out)
  set(faults)
  string(JSON count LENGTH "${json}" tests)
  if(count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    # Each call parses the text it is given: take the entry out once.
    string(JSON test GET "${json}" tests ${i})
    string(JSON name GET "${test}" name)
    foreach(variable IN LISTS kl_home_variables ITEMS XDG_RUNTIME_DIR)
      unset(value_${variable})
      unset(environment_${variable})
      set(removed_${variable} FALSE)
    endforeach()
    string(JSON property_count ERROR_VARIABLE no_properties LENGTH "${test}" properties)
    if(no_properties)
      set(property_count 0)
    endif()
    foreach(kind ENVIRONMENT ENVIRONMENT_MODIFICATION)
      foreach(p RANGE ${property_count})
        if(p EQUAL property_count)
          break()
        endif()
        string(JSON property GET "${test}" properties ${p})
        string(JSON property_name GET "${property}" name)
        if(NOT property_name STREQUAL kind)
          continue()
        endif()
        string(JSON entries GET "${property}" value)
        string(JSON entry_count LENGTH "${entries}")
        foreach(e RANGE ${entry_count})
          if(e EQUAL entry_count)
            break()
          endif()
          string(JSON entry GET "${entries}" ${e})
          if(NOT entry MATCHES "^([A-Z_]+)=(.*)$")
            continue()
          endif()
          set(variable ${CMAKE_MATCH_1})
          set(value "${CMAKE_MATCH_2}")
          if(kind STREQUAL "ENVIRONMENT")
            set(value_${variable} "${value}")
            set(environment_${variable} "${value}")
          elseif(value MATCHES "^unset:")
            unset(value_${variable})
            set(removed_${variable} TRUE)
          elseif(value MATCHES "^set:(.*)$")
            set(value_${variable} "${CMAKE_MATCH_1}")
            set(removed_${variable} FALSE)
          elseif(value MATCHES "^reset:")
            # Back to what ENVIRONMENT set, else to what the run inherits.
            set(removed_${variable} FALSE)
            if(DEFINED environment_${variable})
              set(value_${variable} "${environment_${variable}}")
            else()
              unset(value_${variable})
            endif()
          endif()
        endforeach()
      endforeach()
    endforeach()
    set(folder "${testtmp}/${name}/")
    foreach(variable IN LISTS kl_home_variables ITEMS XDG_RUNTIME_DIR)
      if(DEFINED value_${variable})
        string(FIND "${value_${variable}}" "${folder}" at)
        if(NOT at EQUAL 0)
          list(APPEND faults "${name}: ${variable}")
        endif()
      elseif(NOT (variable STREQUAL "XDG_RUNTIME_DIR" AND removed_${variable}))
        # Inherited from the run, or (but for the runtime folder) unset.
        list(APPEND faults "${name}: ${variable}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

if(PLANTED)
  set(t /b/testtmp)
  set(good "\"TEST_TMPDIR=${t}/good/\", \"TMPDIR=${t}/good/\", \"HOME=${t}/good/home\",
            \"XDG_CONFIG_HOME=${t}/good/home/.config\", \"XDG_DATA_HOME=${t}/good/home/.local/share\",
            \"XDG_STATE_HOME=${t}/good/home/.local/state\", \"XDG_CACHE_HOME=${t}/good/home/.cache\"")
  set(json "{\"tests\": [
    {\"name\": \"good\", \"properties\": [
      {\"name\": \"ENVIRONMENT\", \"value\": [${good}, \"XDG_RUNTIME_DIR=${t}/good/run\"]}]},
    {\"name\": \"unset_runtime\", \"properties\": [
      {\"name\": \"ENVIRONMENT\", \"value\": [\"TEST_TMPDIR=${t}/unset_runtime/\",
        \"TMPDIR=${t}/unset_runtime/\", \"HOME=${t}/unset_runtime/h\",
        \"XDG_CONFIG_HOME=${t}/unset_runtime/c\", \"XDG_DATA_HOME=${t}/unset_runtime/d\",
        \"XDG_STATE_HOME=${t}/unset_runtime/s\", \"XDG_CACHE_HOME=${t}/unset_runtime/k\"]},
      {\"name\": \"ENVIRONMENT_MODIFICATION\", \"value\": [\"XDG_RUNTIME_DIR=unset:\"]}]},
    {\"name\": \"outside\", \"command\": [\"x\"]},
    {\"name\": \"borrowed\", \"properties\": [
      {\"name\": \"ENVIRONMENT\", \"value\": [${good}, \"XDG_RUNTIME_DIR=${t}/good/run\"]}]},
    {\"name\": \"overridden\", \"properties\": [
      {\"name\": \"ENVIRONMENT\", \"value\": [\"TEST_TMPDIR=${t}/overridden/\",
        \"TMPDIR=${t}/overridden/\", \"HOME=${t}/overridden/h\",
        \"XDG_CONFIG_HOME=${t}/overridden/c\", \"XDG_DATA_HOME=${t}/overridden/d\",
        \"XDG_STATE_HOME=${t}/overridden/s\", \"XDG_CACHE_HOME=${t}/overridden/k\",
        \"XDG_RUNTIME_DIR=${t}/overridden/r\", \"XDG_CONFIG_HOME=/home/u/.config\"]},
      {\"name\": \"ENVIRONMENT_MODIFICATION\", \"value\": [\"HOME=unset:\",
        \"XDG_CACHE_HOME=set:/home/u/.cache\", \"XDG_STATE_HOME=set:/home/u/.local/state\",
        \"XDG_STATE_HOME=reset:\", \"PATH=path_list_prepend:/b/test-bin\"]}]}
  ]}")
  kl_check_test_homes("${json}" ${t} faults)
  set(expected "outside: HOME" "outside: XDG_CONFIG_HOME" "outside: XDG_DATA_HOME"
      "outside: XDG_STATE_HOME" "outside: XDG_CACHE_HOME" "outside: TMPDIR" "outside: TEST_TMPDIR"
      "outside: XDG_RUNTIME_DIR")
  foreach(variable IN LISTS kl_home_variables ITEMS XDG_RUNTIME_DIR)
    list(APPEND expected "borrowed: ${variable}")
  endforeach()
  list(APPEND expected "overridden: HOME" "overridden: XDG_CONFIG_HOME" "overridden: XDG_CACHE_HOME")
  if(NOT faults STREQUAL expected)
    string(REPLACE ";" "\n  " faults "${faults}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "The check found\n  ${faults}\nwhere it should find\n  ${expected}")
  endif()
  return()
endif()

execute_process(COMMAND ${CTEST} --test-dir ${BUILD} --show-only=json-v1
                OUTPUT_VARIABLE json RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest --show-only=json-v1 failed (${result})")
endif()
kl_check_test_homes("${json}" ${BUILD}/testtmp faults)
if(faults)
  string(REPLACE ";" "\n  " faults "${faults}")
  message(FATAL_ERROR "Entries whose folders are not their own (kl_test_tmpdir):\n  ${faults}")
endif()
string(JSON count LENGTH "${json}" tests)
message(STATUS "${count} entries, each with its own home")
