// uiprobe's "frame" command: prints the main frame's full-screen state and
// the active view's, so runs that press keys can see which the frame was
// asked for.
#ifndef BENCH_UIPROBE_FRAME_H_
#define BENCH_UIPROBE_FRAME_H_

#include <string>

// True when `cmd` is "frame" (printed: "fullscreen: <0|1>" for the main
// frame and "view fullscreen: <0|1>" for the active document view).
bool UiProbe_FrameCommand(const std::string& cmd);

#endif  // BENCH_UIPROBE_FRAME_H_
