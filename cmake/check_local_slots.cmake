# Checks that no virtual-table slot of FILES (programs, plug-ins) names a
# member function of one of the CLASSES defined in a library: those bases
# define their virtuals in the class, so each module's tables point at its
# own copies. A base virtual defined out of line again would bring back one
# symbol lookup per derived class at every start, and nothing else would
# tell.
#
#   cmake -DREADELF=<readelf> -DFILES=<file;...> -DCLASSES=<name;...>
#         -P check_local_slots.cmake

set(failed "")
foreach(file ${FILES})
  execute_process(COMMAND ${READELF} -rW ${file} OUTPUT_VARIABLE relocations
                  ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${file}: readelf failed: ${status} ${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${relocations}")
  foreach(class ${CLASSES})
    string(LENGTH "${class}" length)
    set(named "")
    foreach(line ${lines})
      # A member function's name goes on with its parameters after the E
      # that ends the qualified name; a static member's ends there.
      if(line MATCHES "R_X86_64_64 +[0-9a-f]+ +(_ZNK?${length}${class}[0-9]+[A-Za-z_][A-Za-z0-9_]*E[A-Za-z0-9_]+)")
        list(APPEND named "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES named)
    list(LENGTH named count)
    if(count GREATER 0)
      list(JOIN named " " text)
      list(APPEND failed "${file}: slots bound to ${class}'s library: ${text}")
    endif()
  endforeach()
endforeach()
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
