// uiprobe's bookmark panel commands:
//   outline     one line per item of the active bookmark tree, in tree order:
//               `item DEPTH "TITLE" open|closed|leaf` with ` current`,
//               ` selected`, ` cut`, ` bold`, ` italic`, ` colour RRGGBB`
//               when they apply, then ` L T R B`, the item's text
//               rectangle in main-window coordinates
//   bmcommand ID
//               WM_COMMAND ID to the active bookmark window, then settle
//   modified    `modified 0|1`, whether the active document is modified
//   docundo | docredo | canundo
//               the active document's undo manager: one step back, one
//               step forward, or `canundo 0|1 canredo 0|1`
//   undotext    `undo: TEXT`, the Edit menu's text of the next undo step
//   bmlink N    `link attached|detached`, whether the active document's
//               bookmark link reaches a tree, then its SelectOrdered (N)
#ifndef BENCH_UIPROBE_OUTLINE_H_
#define BENCH_UIPROBE_OUTLINE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

class CReader_App;
namespace plat::test {
class UiSession;
}

bool UiProbe_IsOutlineCommand(const std::string& word);
// True when `cmd` is one of the commands above; *rc gets 2 for bad
// arguments, 4 when there is no active bookmark window.
bool UiProbe_OutlineCommand(const std::string& cmd, const std::vector<std::string>& words,
                            size_t& i, plat::test::UiSession& ui, CReader_App* app, HWND main,
                            int* rc);

#endif  // BENCH_UIPROBE_OUTLINE_H_
