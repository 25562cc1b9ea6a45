# Checks that none of the FILES (programs, plug-ins) names one of the
# LIBRARIES it links delayed (kl_link_delayed) as a dependency the loader
# maps at start. A file that takes data, a virtual table or type
# information from such a library keeps it linked the ordinary way and
# still works, so nothing else would tell the start has grown by a library.
#
# With PROBE (uiprobe), also that a start and quit of the reader with no
# document opens none of them: nothing there needs what they do.
#
#   cmake -DREADELF=<readelf> -DFILES=<file;...> -DLIBRARIES=<soname;...>
#         [-DPROBE=<uiprobe>] -P check_delayed_links.cmake

set(failed "")

# Adds "<what> <library>" to `failed` for each of LIBRARIES whose name,
# after `before`, stands in `text`.
function(note_named text before what)
  foreach(library ${LIBRARIES})
    string(FIND "${text}" "${before}${library}" found)
    if(NOT found EQUAL -1)
      list(APPEND failed "${what} ${library}")
    endif()
  endforeach()
  set(failed "${failed}" PARENT_SCOPE)
endfunction()

# Runs the command and puts what it printed, both streams, into `out`;
# stops the check when it fails.
function(run_checked out what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed: ${status}")
  endif()
  set(${out} "${stdout}${stderr}" PARENT_SCOPE)
endfunction()

foreach(file ${FILES})
  run_checked(dynamic "${file}: readelf" ${READELF} -d ${file})
  # A file needing the library takes something other than functions from it
  # (nm -D -u shows what).
  note_named("${dynamic}" "(NEEDED)             Shared library: [" "${file} needs at start")
endforeach()
if(PROBE)
  run_checked(loads "${PROBE} start -- quit" ${CMAKE_COMMAND} -E env LD_DEBUG=files ${PROBE}
              start -- quit)
  note_named("${loads}" "/" "a start and quit opens")
endif()
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
