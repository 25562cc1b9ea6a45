// uiprobe's reading-bookmark commands:
//   rbm       one line per bookmark of the active document's list,
//             `row N: page P "TIME" "TEXT"` with ` selected` when it is
//   rbmrects  the shown list's delete button, `delete: L T R B
//             enabled|disabled`, and its rows, `rowrect N: L T R B`, in
//             main-window coordinates (no shown list: exit 4)
//   markers   one line per visible page view of the active view,
//             `marker P: L T R B marked|unmarked` in main-window coordinates
//   signin NAME | signout
//             sets or clears the main frame's signed-in account, then sends
//             it 0x42C with wParam 0 as the sign-in does (the lists reload)
#ifndef BENCH_UIPROBE_RBM_H_
#define BENCH_UIPROBE_RBM_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

class CReader_App;

bool UiProbe_IsReadingBookmarkCommand(const std::string& word);
// True when `cmd` is one of the commands above; *rc gets 2 for bad
// arguments, 4 when what it needs is not there.
bool UiProbe_ReadingBookmarkCommand(const std::string& cmd, const std::vector<std::string>& words,
                                    size_t& i, CReader_App* app, HWND main, int* rc);

#endif  // BENCH_UIPROBE_RBM_H_
