// uiprobe's frame commands: "frame" prints the main frame's full-screen
// state and the active view's, so runs that press keys can see which the
// frame was asked for; "focus" prints which tab holds the keyboard focus;
// "away" and "back" put another program's window in front and take it
// away again.
#ifndef BENCH_UIPROBE_FRAME_H_
#define BENCH_UIPROBE_FRAME_H_

#include <string>

namespace plat::test {
class UiSession;
}

// True when `cmd` is one of the frame commands, after running it:
//   frame   "fullscreen: <0|1>" for the main frame and "view fullscreen:
//           <0|1>" for the active document view
//   focus   "main active: <0|1>" (the main window is the active one), then
//           "focus tab: N", "active tab: N" and "view tab: N": the index of
//           the document tab holding the focus, the MDI-active tab and the
//           tab of the active view (-1: none)
//   away    a window of another program becomes the active one
//   back    that window closes and the main window is active again
bool UiProbe_FrameCommand(const std::string& cmd, plat::test::UiSession& ui);

#endif  // BENCH_UIPROBE_FRAME_H_
