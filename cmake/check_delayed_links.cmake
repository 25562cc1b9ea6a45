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

foreach(file ${FILES})
  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${file}: readelf failed")
  endif()
  # A file needing the library takes something other than functions from it
  # (nm -D -u shows what).
  note_named("${dynamic}" "(NEEDED)             Shared library: [" "${file} needs at start")
endforeach()
if(PROBE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${PROBE} start -- quit
                  OUTPUT_QUIET ERROR_VARIABLE loads RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROBE} start -- quit failed: ${status}")
  endif()
  note_named("${loads}" "/" "a start and quit opens")
endif()
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
