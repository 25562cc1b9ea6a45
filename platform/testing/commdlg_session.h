// The test session's answers to the common dialogs: each registers a
// one-shot responder that drives the real dialog when it turns modal.
#pragma once

#include <string>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/folder_dialog_session.h"  // AnswerFolderDialog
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

// The next colour dialog (any dialog with the red, green and blue edits):
// opens the full part when it is closed and may open ("Define Custom
// Colors"), types the colour's red, green and blue into their edits and
// presses OK. When the full part may not open it clicks the basic colour
// swatch of that colour instead, and fails the test (cancelling the
// dialog) when there is none.
void AnswerColorDialog(UiSession& ui, COLORREF color);
// The same answer as a dialog action, for Steps after checks of one's own.
UiSession::ModalAction ColorDialogAnswer(COLORREF color);

}  // namespace plat::test
