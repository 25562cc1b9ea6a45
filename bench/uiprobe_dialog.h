// uiprobe's "dialog MATCH STEP ... end": a script of steps for a dialog
// (modal or modeless, child pages included) whose caption, text or
// template id MATCH names, as "answer" matches it. Armed for the next such
// dialog, or run at once on an open one.
//
// Steps, in order, once the dialog has settled (ID: a control id among the
// dialog's descendants, visible ones first, then the nearest the dialog; a
// word that is no number names a button by its text; "dump ID" lists the
// control's own children after it):
//   click ID | rclick ID | dblclick ID   at the control's centre
//   clickat X Y [right] | move X Y       at a dialog client point
//   key SPEC | type TEXT                 as the main commands
//   text ID TEXT                         focus, select all, type
//   pick ID ITEM                         a list box, combo box, list view,
//                                        tab or tree item by "#N" or text
//                                        (tree items by a path "a/b/c")
//   check ID [ITEM]                      a check box or radio button, or
//                                        the check box of an item (a
//                                        tree's as a click on its box)
//   dump [ID]                            one line per control, with items
//   rect [ID [ITEM]]                     "rect ID: L T R B" in dialog client
//                                        coordinates, of the control or of
//                                        its tree item's text; without ID
//                                        the dialog's window on the screen
//   clickitem ID ITEM                    a click on a tree item ("a/b/c")
//   pixel ID X Y                         "pixel ID X Y: R G B"
//   shot FILE.png                        the dialog's window
//   advance MS
// and last "close ID" (presses that button) or "end" (leaves the dialog).
// A modal dialog still open once its loop would wait, after either, ends
// the run with exit 6: a modal loop has nothing else to end it.
#ifndef BENCH_UIPROBE_DIALOG_H_
#define BENCH_UIPROBE_DIALOG_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat::test {
class UiSession;
}

struct UiProbe_DialogScript {
  std::string match;
  // Each step's words, the verb first; the last is "close ID" or "end".
  std::vector<std::vector<std::string>> steps;
};

// Reads "MATCH STEP ... end|close ID" from words[i] on; false (and a
// message) for an unknown step, a missing argument or a missing end.
bool UiProbe_ParseDialogScript(const std::vector<std::string>& words, size_t& i,
                               UiProbe_DialogScript* script);

// The open dialog (a visible top-level window or one of its child pages)
// that MATCH names; null when none.
HWND UiProbe_FindOpenDialog(const std::string& match);
// Whether MATCH names the window or one of its child dialogs; *target gets
// the window the script acts on.
bool UiProbe_DialogMatches(const std::string& match, HWND window, HWND* target);

using UiProbe_DialogKeyParser = std::function<bool(const std::string&, UINT*, UINT*)>;
// Runs the steps on the dialog: 0, or 4 after naming the step whose control
// or item is missing, 5 for a picture that could not be written.
int UiProbe_RunDialogScript(plat::test::UiSession& ui, HWND dialog,
                            const UiProbe_DialogScript& script,
                            const UiProbe_DialogKeyParser& parse_key);

#endif  // BENCH_UIPROBE_DIALOG_H_
