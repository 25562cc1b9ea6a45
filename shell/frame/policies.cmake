# The main frame's default-reader question and the deployment's menu
# policies. Included by shell's list.
target_sources(shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mainframe_policies.cpp
)
target_sources(shell_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_policies_test.cpp
)
