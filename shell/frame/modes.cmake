# The main frame's presentation modes: full screen, read mode with its
# toolbar, the menu-bar toggle and the bars a document asks to hide; and
# the in-place frame that borrows the bars while embedded.
# Included by shell's list.
target_sources(shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_fullscreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmainframe_readmode.cpp
)
target_sources(shell_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tests/frame_modes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/inplaceframe_test.cpp
)
target_sources(shell_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tests/uiprobe_modes_test.cpp
  # Bars repainted after a tab switch and the menu-bar toggle.
  ${CMAKE_CURRENT_LIST_DIR}/tests/uiprobe_repaint_test.cpp
)
