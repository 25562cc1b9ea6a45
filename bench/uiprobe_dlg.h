// uiprobe's dialog scripts: "dlg MATCH ACTIONS" arms a script for the next
// modal dialog MATCH names (as "answer" matches it); its actions, separated
// by ";", act on the dialog through the input path once it is up.
#ifndef BENCH_UIPROBE_DLG_H_
#define BENCH_UIPROBE_DLG_H_

#include <functional>
#include <string>

#include "platform/system/win_types.h"

namespace plat::test {
class UiSession;
}

// Parses a key SPEC of the "key" command into a virtual key and modifiers.
using UiProbe_KeyParser = std::function<bool(const std::string&, UINT*, UINT*)>;

// Runs the actions on the dialog: select ID TEXT, check ID, click ID,
// text ID TEXT, key SPEC, read ID (prints "ctrl ID: TEXT"), shot FILE,
// settle, advance MS, until ID PREFIX and untilnot ID PREFIX (the control's
// text begins, or no longer begins, so; at most 30 s of real time),
// press ID (clicks the button and ends the script). Answers 0, or 6 after
// naming the action whose control is missing or disabled, or that failed.
// (A dialog its actions leave open ends the run with 6 once its loop would
// wait: uiprobe.cpp.)
int UiProbe_RunDlgScript(plat::test::UiSession& ui, HWND dialog, const std::string& actions,
                         const UiProbe_KeyParser& parse_key);

#endif  // BENCH_UIPROBE_DLG_H_
