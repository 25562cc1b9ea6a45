// uiprobe's reading history commands (with --session-module MODE):
//
//   history remember PATH PAGE SCALE PANELS
//                         the test module remembers PATH at PAGE and SCALE
//                         through the application object, with the main
//                         frame's docking state of PANELS panels (-1: none
//                         kept); "remember: R"
//   history query PATH    "query: R page P scale S x X y Y" (R 0: nothing
//                         more)
//
// Exit code 4 without the module, 2 for bad arguments.
#ifndef BENCH_UIPROBE_HISTORY_H_
#define BENCH_UIPROBE_HISTORY_H_

#include <string>
#include <vector>

#include "platform/system/win_fwd.h"

// False when cmd is not "history"; *rc gets the exit code.
bool UiProbe_HistoryCommand(const std::string& cmd, const std::vector<std::string>& words,
                            size_t& i, HWND main, int* rc);

#endif  // BENCH_UIPROBE_HISTORY_H_
