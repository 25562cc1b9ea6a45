// uiprobe's recent-file commands:
//
//   recent count N        the application's new list size: "recent count: 1"
//                         when a list was made, else 0
//   recent menu           each entry of the menu item "RecentFile":
//                         "recent: ID TEXT on|off"
//   recent remove PATH    removal from the list: "recent remove: R"
//   recent preview [N]    sets the print-preview page count, or prints it
//   recent log            what the recent-file module (--recent-module)
//                         logged since the last "log", one line each
//
// Exit code 4 without a main window or a "RecentFile" item, 2 for bad
// arguments.
#ifndef BENCH_UIPROBE_RECENT_H_
#define BENCH_UIPROBE_RECENT_H_

#include <string>
#include <vector>

class CReaderWinApp;

bool UiProbe_IsRecentCommand(const std::string& word);
// False when cmd is not "recent"; *rc gets the exit code.
bool UiProbe_RecentCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                           CReaderWinApp* app, int* rc);

#endif  // BENCH_UIPROBE_RECENT_H_
