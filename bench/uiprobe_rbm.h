// uiprobe's reading-bookmark commands:
//   rbm       one line per bookmark of the active document's list,
//             `row N: page P "TIME" "TEXT"` with ` selected` when it is
//   rbmrects  the shown list's delete button, `delete: L T R B
//             enabled|disabled`, and its rows, `rowrect N: L T R B`, in
//             main-window coordinates (no shown list: exit 4)
//   markers   one line per visible page view of the active view,
//             `marker P: L T R B marked|unmarked` in main-window coordinates
//   signin NAME [TOKEN] | signout
//             sets or clears the main frame's signed-in account (with the
//             sign-in token when one follows the name), then sends it 0x42C
//             with wParam 0 as the sign-in does (the lists reload) and posts
//             10000 (0, 1), or (0, 0) on a sign-out, to the store view window
//             as the caption bar does
//   waitwin ID SECONDS
//             runs the session until a visible window of that control id
//             exists (exit 4 when the seconds pass first)
#ifndef BENCH_UIPROBE_RBM_H_
#define BENCH_UIPROBE_RBM_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

class CReader_App;
namespace plat::test {
class UiSession;
}

bool UiProbe_IsReadingBookmarkCommand(const std::string& word);
// True when `cmd` is one of the commands above; *rc gets 2 for bad
// arguments, 4 when what it needs is not there.
// is_command tells a command word from an argument.
bool UiProbe_ReadingBookmarkCommand(const std::string& cmd, const std::vector<std::string>& words,
                                    size_t& i, CReader_App* app, HWND main,
                                    plat::test::UiSession& ui,
                                    bool (*is_command)(const std::string&), int* rc);

#endif  // BENCH_UIPROBE_RBM_H_
