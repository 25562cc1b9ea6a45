# The main frame's application-wide commands: document tabs, the tray icon,
# printing of tabs, help addresses, the task pane, module commands and the
# frame's private and system messages. Included by shell's list.
target_sources(shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_printall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_routing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_tabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_taskpane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_tabsheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/creader_chromehost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_tray.cpp
)
target_sources(shell_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_messages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_storeview_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/uiprobe_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_tabsheet_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_preferences_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/uiprobe_preferences_test.cpp
)
