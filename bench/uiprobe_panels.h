// uiprobe's navigation-panel commands:
//   panel NAME      shows the pane page of that command name in the active
//                   frame (the panel's command), then settles
//   panels          the registered panels in order, "panel ID NAME "TITLE"
//                   "MENU TEXT"", then the active frame's pane pages,
//                   "page NAME shown|hidden"
//   panes           the active document frame's panes in layout order, "pane
//                   NAME id=ID group=GROUP index=I shown=0|1 floating=0|1
//                   collapsed=0|1 rect=L T R B" (main-window points; group
//                   0 and index 0 outside a tab group), then "left-width=N
//                   bottom-height=N", then "taskpane shown=0|1 page=NAME"
//                   when the main frame has its task pane (no active
//                   document frame: exit 4)
//   rows NAME       the list panel view of the panel NAME in the active
//                   frame: the column titles separated by tabs, then one
//                   line per row with its five cells and a trailing "*"
//                   on the selected row (no such list panel: exit 4)
//   thumbs          the active frame's thumbnail window: "thumbs zoom Z
//                   focus F current C selection I,J,...", then "thumb N: L T
//                   R B "LABEL" STATE" for each item in view (STATE 0
//                   normal, 1 selected, 2 focus) and "box: L T R B"; pages
//                   are 0-based indices, rectangles main-window points
//   thumbsrender STEP
//                   renders every thumbnail of the active frame's window to
//                   completion: brings the first page not yet wholly shown
//                   into view and advances the clock by STEP ms until the
//                   render steps stop, down to the last page; prints
//                   "thumbsrender pages N rendered M advances A" (not every
//                   page rendered: exit 4)
//   control MATCH ID ACTION [ARG]
//                   acts on the control of that id in the first visible
//                   top-level window whose caption or template id matches,
//                   through the input path: click, check, select TEXT, text
//                   TEXT, or read ("ctrl ID: TEXT", with " checked" for a
//                   checked button)
//   menuitems       (arms, in uiprobe.cpp) the next popup menu's items are
//                   printed, "item ID "TEXT"" with " disabled" or " checked",
//                   separators as "---", and the menu is dismissed
#ifndef BENCH_UIPROBE_PANELS_H_
#define BENCH_UIPROBE_PANELS_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat::test {
class UiSession;
}
class CReader_App;

bool UiProbe_IsPanelCommand(const std::string& word);
// True when `cmd` is one of the commands above; *rc gets 2 for
// bad arguments, 4 when what it needs is not there.
bool UiProbe_PanelCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                          plat::test::UiSession& ui, CReader_App* app, HWND main, int* rc);
// Arms the print of the next popup menu's items (the "menuitems" command).
void UiProbe_ArmMenuItems(plat::test::UiSession& ui);

#endif  // BENCH_UIPROBE_PANELS_H_
