// uiprobe's toolbar commands:
//   bars                    one line a toolbar of the main frame,
//                           "toolbar NAME id=ID shown=0|1 floating=0|1
//                           rect=L T R B" (main-window points), then one
//                           line a button: "  button NAME|- ID shown=0|1"
//                           or "  separator shown=0|1"; then the status bar,
//                           "statusbar id=ID shown=0|1 rect=L T R B", one
//                           line an element, "  element ID rect=L T R B
//                           shown=0|1 text=\"...\"" (with pos=N for the
//                           slider), and its page-number box, "  pagebox
//                           ID rect=L T R B shown=0|1 focus=0|1 items=N
//                           sel=N text=\"...\"" (a click in the rectangle
//                           types into it)
//   buttonstates            one line a shown button of a shown toolbar, as
//                           the bar draws it: "buttonstate BAR NAME ID
//                           enabled=0|1 checked=0|1"
//   barshot NAME FILE.png   the pixels of the named toolbar's window
//                           (exit 4: no such toolbar, 5: not written)
//   menushot FILE.png       arms the next menu: the pixels of its popup
//                           when it opens, then it is dismissed
//   menutips                the menu bar's items that have a tool tip,
//                           depth first: "NAME [ID] TIP", two blanks of
//                           indent a level
#ifndef BENCH_UIPROBE_BARS_H_
#define BENCH_UIPROBE_BARS_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat::test {
class UiSession;
}
class CReader_App;

bool UiProbe_IsBarsCommand(const std::string& word);
// True when cmd is one of the commands above; *rc gets 2 for bad
// arguments, 4 when the toolbar is missing, 5 when the file is not written.
bool UiProbe_BarsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         plat::test::UiSession& ui, CReader_App* app, HWND main, int* rc);
// menushot: the next menu loop writes its open kit popup's pixels to path
// (a loop without one writes nothing) and is dismissed; the caller counts
// the menu as armed.
void UiProbe_ArmMenuShot(plat::test::UiSession& ui, const std::string& path);

#endif  // BENCH_UIPROBE_BARS_H_
