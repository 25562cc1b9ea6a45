// uiprobe's command for the items modules put on the tabbed toolbar's tabs:
//
//   tabitem TAB NAME  the tab TAB (the UI manager's tab lookup) in the tab
//                     row, "tab: TAB rect=L T R B" (empty before the
//                     tabbed toolbar's window exists), then its button
//                     NAME: "tabitem: NAME rect=L T R B label="TEXT"
//                     tooltip="TEXT" dropdown=0|1 enabled=0|1" (the
//                     kit button's state; the rectangle in main-window
//                     points, where a click goes while the tab is the
//                     active one), then one line an entry of its drop-down,
//                     "  entry NAME "TITLE" tooltip="TEXT"", "  -" for a
//                     separator
//
// Exit code 4 when there is no such tab or button.
#ifndef BENCH_UIPROBE_TABITEMS_H_
#define BENCH_UIPROBE_TABITEMS_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

class CReader_App;

bool UiProbe_IsTabItemCommand(const std::string& word);
// False when cmd is not the command above; *rc gets the exit code (2 for
// missing arguments).
bool UiProbe_TabItemCommand(const std::string& cmd, const std::vector<std::string>& words,
                            size_t& i, CReader_App* app, HWND main, int* rc);

#endif  // BENCH_UIPROBE_TABITEMS_H_
