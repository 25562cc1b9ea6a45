# kl_link_start_order(TARGET LIST) puts the input sections LIST names (a
# file of input section descriptions) first in the text of TARGET, which
# links with GNU ld: TARGET links with the linker's own script for its link,
# written here with LIST included at the head of its text section. The text
# stays one output section, the only one valgrind reads a program's function
# symbols from. Call it once TARGET's link options are final. A linker that
# prints no script of its own, or a script that does not link cleanly,
# leaves TARGET linked as before. TARGET's property PAGORY_START_ORDER names
# LIST wherever TARGET links with GNU ld, so that a check of the linked
# TARGET fails where the order could not be applied there.
function(kl_link_start_order target list)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_start_order)
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/probe.cpp "int main() { return 0; }\n")
  # The linker picks its script by the options of the link (-pie or not,
  # -z now ...) and takes one given with -T as it is: the script of a link
  # with other options would lay the program out for another kind of file
  # (at address 0 without -pie, its PLT's GOT left writable with -z now).
  # So the probe links with every option TARGET's own link takes.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  string(APPEND flags " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")
  separate_arguments(options UNIX_COMMAND "${flags}")
  get_target_property(target_options ${target} LINK_OPTIONS)
  if(target_options)
    list(APPEND options ${target_options})
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${options} -Wl,--verbose probe.cpp -o probe
                  WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE verbose ERROR_QUIET
                  RESULT_VARIABLE status)
  string(FIND "${verbose}" "==================================================" head)
  string(FIND "${verbose}" "==================================================" tail REVERSE)
  if(NOT status EQUAL 0 OR head EQUAL -1 OR tail LESS_EQUAL head)
    message(STATUS "${target}: the linker gives no script of its own; its start is not ordered")
    return()
  endif()
  set_property(TARGET ${target} PROPERTY PAGORY_START_ORDER "${list}")
  math(EXPR head "${head} + 50")
  math(EXPR length "${tail} - ${head}")
  string(SUBSTRING "${verbose}" ${head} ${length} script)
  string(REGEX REPLACE "(\n  \\.text[ ]+:[ ]*\n  {\n)" "\\1    INCLUDE \"${list}\"\n" ordered
                       "${script}")
  if(ordered STREQUAL script)
    message(STATUS "${target}: the linker's script has no text section; its start is not ordered")
    return()
  endif()
  file(WRITE ${dir}/${target}.ld "${ordered}")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${options} -Wl,-T,${target}.ld probe.cpp -o probe
                  WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE output ERROR_VARIABLE output
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT output STREQUAL "")
    message(STATUS "${target}: the ordered script does not link cleanly; its start is not ordered")
    return()
  endif()
  target_link_options(${target} PRIVATE "-Wl,-T,${dir}/${target}.ld")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${list}" "${dir}/${target}.ld")
endfunction()
