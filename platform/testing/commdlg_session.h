// The test session's answers to the common dialogs: each registers a
// one-shot responder that drives the real dialog when it turns modal.
#pragma once

#include "platform/commdlg/commdlg_api.h"
#include "platform/testing/controls_session.h"

namespace plat::test {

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
