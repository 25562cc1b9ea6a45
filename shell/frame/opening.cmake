# The main frame's opening of files from outside a document: the routing,
# the FDF route, drops, the hand-over of a second start and the deferred
# opening. Included by shell's list: the files join shell and the
# shell_tests suite.
target_sources(shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_handover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_open.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_handover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_shortcut.cpp
)
target_link_libraries(shell PUBLIC plat_com)
target_sources(shell_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tests/handover_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/open_route_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/uiprobe_open_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/uiprobe_session_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/handover_fuzzer.cpp
)
target_compile_definitions(shell_tests PRIVATE PAGORY_FUZZ_REPLAY)
# The fuzz target takes only the reading and the switch parser.
kl_add_fuzzer(handover_fuzzer ${CMAKE_CURRENT_LIST_DIR}/fuzz/handover_fuzzer.cpp klbase)
if(PAGORY_FUZZ)
  target_sources(handover_fuzzer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/reader_handover.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../startup/creader_switchparser.cpp)
endif()
target_compile_definitions(shell_tests PRIVATE
  PAGORY_FRAME_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/tests/data")
# Sends the hand-over blocks a second start never sends.
add_executable(shell_handover_sender ${CMAKE_CURRENT_LIST_DIR}/tests/handover_sender.cpp)
target_link_libraries(shell_handover_sender PRIVATE plat_win)
add_dependencies(shell_tests shell_handover_sender)
# A plug-in that says it was loaded, for the runs of the program with
# plug-ins.
add_library(shell_trace_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/tests/plugins/trace_plugin.c)
target_include_directories(shell_trace_plugin PRIVATE ${PROJECT_SOURCE_DIR})
hft_use_plugin_abi(shell_trace_plugin)
set_target_properties(shell_trace_plugin PROPERTIES
  PREFIX "" SUFFIX ".ypi" OUTPUT_NAME "trace"
  C_VISIBILITY_PRESET hidden
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/frame_test_plugins)
add_dependencies(shell_tests shell_trace_plugin)
target_sources(shell_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/plugin_run_test.cpp)
target_compile_definitions(shell_tests PRIVATE
  PAGORY_FRAME_TEST_PLUGIN="${CMAKE_CURRENT_BINARY_DIR}/frame_test_plugins/trace.ypi")
