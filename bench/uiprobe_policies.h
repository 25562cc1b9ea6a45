// uiprobe's commands for the deployment's menu policies (with
// --policy-items, which adds the items the policies act on):
//
//   buttons NAME     "button: NAME shown|hidden" for each button of the UI
//                    manager's toolbar NAME, in order
//   menuitem NAME    "item: NAME shown|hidden", then "title: TEXT" and
//                    "tooltip: TEXT" of the menu bar object's item NAME
//
// Exit code 4 when the toolbar or the item is not there.
#ifndef BENCH_UIPROBE_POLICIES_H_
#define BENCH_UIPROBE_POLICIES_H_

#include <string>
#include <vector>

class CReaderWinApp;

// True when w is the option --policy-items (the module is then added).
bool UiProbe_PolicyOption(const std::string& w);
bool UiProbe_IsPolicyCommand(const std::string& word);
// False when cmd is none of the commands above; *rc gets the exit code.
bool UiProbe_PolicyCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                           CReaderWinApp* app, int* rc);

#endif  // BENCH_UIPROBE_POLICIES_H_
