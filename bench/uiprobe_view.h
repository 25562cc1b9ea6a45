// uiprobe's document-view commands: page, zoom, scroll, rect, state,
// pagepoint, pageat and annots, run on the active document view. Their
// points are main-window points as `shot` saves the window (from its
// top-left corner), so a point can be looked up in a shot.
#ifndef BENCH_UIPROBE_VIEW_H_
#define BENCH_UIPROBE_VIEW_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat::test {
class UiSession;
}

// True when `cmd` is one of these commands; its arguments are taken from
// words at i (advanced past them) and *rc gets its exit code: 2 for bad
// arguments, 4 when there is no document view or no such page.
bool UiProbe_ViewCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         plat::test::UiSession& ui, HWND main, int* rc);
bool UiProbe_IsViewCommand(const std::string& word);

#endif  // BENCH_UIPROBE_VIEW_H_
