// uiprobe's plug-in tab commands (with --plugin-tab-module):
//
//   plugtab record TITLE SIZE ANSWER   a tab with a close record of SIZE bytes
//                                      (negative: none) whose callback answers
//                                      ANSWER
//   plugtab handler TITLE PATH         a tab with a window handler; PATH "-"
//                                      for none
//   plugtab titles none|empty|text     the main frame's title lookup: none,
//                                      one that leaves the buffer empty, or one
//                                      that writes "Shelf of NAME"
//   plugtab tabs                       "tab N: LABEL KIND [active]", KIND plugin,
//                                      pdf or other
//   plugtab log                        the module's logged calls, then cleared
//   plugtab activate N | close N | closedoc N
//                                      activates tab N, sends it WM_CLOSE, or
//                                      closes its document
//   plugtab closeall FLAG              the main frame's close-all with the
//                                      close-first-tab flag; "closeall: R"
//   plugtab update                     the update pass of Save, Print and the
//                                      zoom and page commands: "update ID on|off"
//   plugtab update ID                  the update pass of one command, with the
//                                      text it was given: "update ID on|off "TEXT""
//   plugtab restore | focus            restores the main window; focuses the
//                                      active tab's view
//   plugtab pref closetabs|close V     bPromptCloseTabs or bPromptClose
//
// Exit code 4 when the tab or the module is not there, 2 for bad arguments.
#ifndef BENCH_UIPROBE_PLUGTAB_H_
#define BENCH_UIPROBE_PLUGTAB_H_

#include <string>
#include <vector>

class CReaderWinApp;
namespace plat::test {
class UiSession;
}

bool UiProbe_IsPlugTabCommand(const std::string& word);
// False when cmd is not "plugtab"; *rc gets the exit code.
bool UiProbe_PlugTabCommand(const std::string& cmd, const std::vector<std::string>& words,
                            size_t& i, plat::test::UiSession& ui, CReaderWinApp* app, int* rc);

#endif  // BENCH_UIPROBE_PLUGTAB_H_
