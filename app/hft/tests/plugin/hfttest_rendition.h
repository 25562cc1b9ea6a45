/* The rendition settings that take one value best effort and another must
 * honour, each as X(name, setter, getter, best effort, must honour) with
 * the entries' names in the rendition category. The host's tests write
 * every one into a new rendition; the test plug-in writes them into the
 * rendition it saves, whose values a peer then reads back. A new setting of
 * this kind is one row here, and both test it. */
#ifndef APP_HFT_TESTS_PLUGIN_HFTTEST_RENDITION_H_
#define APP_HFT_TESTS_PLUGIN_HFTTEST_RENDITION_H_

/* Numbers: the play, screen and floating window parameters. */
#define HFTTEST_RENDITION_NUMBERS(X)                                                \
  X("volume", SetVolume, GetVolume, 30, 70)                                         \
  X("fit", SetFitStyle, GetFitStyle, 1, 3)                                          \
  X("repeat", SetRepeatCount, GetRepeatCount, 2, 4)                                 \
  X("duration", SetDuration, GetDuration, 10, 25)                                   \
  X("window", SetWindowType, GetWindowType, 1, 0)                                   \
  X("monitor", SetMonitor, GetMonitor, 1, 2)                                        \
  X("relative", SetFloatingWindowRelativeType, GetFloatingWindowRelativeType, 1, 2) \
  X("position", SetFloatingWindowPosition, GetFloatingWindowPosition, 2, 6)         \
  X("offscreen", SetFloatingWindowOffscreen, GetFloatingWindowOffscreen, 0, 2)      \
  X("resize", SetFloatingWindowResizeType, GetFloatingWindowResizeType, 1, 2)

/* Flags: the player's controls and start, the floating window's title bar
 * and close button. */
#define HFTTEST_RENDITION_FLAGS(X)                                          \
  X("controls", SetControlBarVisible, IsControlBarVisible, 1, 0)            \
  X("autoplay", SetAutoPlay, IsAutoPlay, 0, 1)                              \
  X("titlebar", SetFloatingWindowTitleBar, HasFloatingWindowTitleBar, 1, 0) \
  X("close", SetFloatingWindowCloseButton, HasFloatingWindowCloseButton, 0, 1)

#endif /* APP_HFT_TESTS_PLUGIN_HFTTEST_RENDITION_H_ */
