// uiprobe's "popups N": one line per popup window of page N's comments in
// the active document view, from the comments module's popup list:
//   popup NM: L T R B WxH visible|hidden active|inactive transparency T
//             connector 0|1
// followed by "  item: L T R B", the header rectangle of each note item
// (the comment's own first, then its replies in order). Rectangles are
// main-window points, as "shot" saves the window. Nothing when the page
// has none.
#ifndef BENCH_UIPROBE_POPUPS_H_
#define BENCH_UIPROBE_POPUPS_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

bool UiProbe_IsPopupsCommand(const std::string& word);
// True when `cmd` is "popups"; *rc: 2 for a bad page number, 4 without a
// document view or such a page.
bool UiProbe_PopupsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                           HWND main, int* rc);

#endif  // BENCH_UIPROBE_POPUPS_H_
