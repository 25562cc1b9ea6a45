// uiprobe's input helper command:
//
//   clientpoint X Y     "clientpoint: X Y", the main-window client point
//                       of a main-window point (the points of shot, rect,
//                       pagepoint, click, drag and wheel), for the rare
//                       check that needs client points
#ifndef BENCH_UIPROBE_INPUT_H_
#define BENCH_UIPROBE_INPUT_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

// True when `cmd` is this command; its arguments are taken from words at i
// (advanced past them) and *rc gets 2 for bad arguments.
bool UiProbe_InputHelperCommand(const std::string& cmd, const std::vector<std::string>& words,
                                size_t& i, HWND main, int* rc);

#endif  // BENCH_UIPROBE_INPUT_H_
