# The main frame's bar, status-bar, language and editing-program commands
# and the application's own commands with the system utilities. Included
# by shell's list: the files join shell and the shell_tests suite.
target_sources(shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_barcommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_statusmodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_toolbars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_editor.cpp
)
target_sources(shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../startup/creaderwinapp_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../startup/reader_sysutils.cpp
)
target_sources(shell_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_bars_test.cpp
)
if(TARGET plat_testing_print)
  target_link_libraries(shell_tests PRIVATE plat_testing_print)
endif()
