// The test session's answers to the common dialogs: each registers a
// one-shot responder that drives the real dialog when it turns modal.
#pragma once

#include <string>
#include <vector>

#include "platform/testing/ui_session.h"

namespace plat::test {

// Answers the next open or save dialog as a user would: it opens the folder
// of the first path (typed in the name box, then OK), selects the named
// items in the list (Ctrl held for the others) or, for a name the list
// lacks, types it into the name box, and presses OK. Yes/No questions on
// the way are answered Yes; a message that refuses a name fails the test
// with its text, and a dialog that stays open is cancelled. An empty list
// presses Cancel.
void AnswerFileDialog(UiSession& ui, const std::vector<std::u16string>& paths);

// Whether a window is an open or save dialog of the layer.
bool IsFileDialog(HWND hwnd);

}  // namespace plat::test
