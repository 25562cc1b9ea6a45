# The main frame's default-reader question and the deployment's menu
# policies. Included by app/core's list.
target_sources(appcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mainframe_policies.cpp
)
target_sources(app_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_policies_test.cpp
)
