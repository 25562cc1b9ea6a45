// The test session's answers for the controls library: message boxes
// pressed by button id, dialog actions, matches by template and a check of
// a module's dialog templates. Linked only by tests.
#ifndef PLATFORM_TESTING_CONTROLS_SESSION_H_
#define PLATFORM_TESTING_CONTROLS_SESSION_H_

#include <string>
#include <vector>

#include "platform/controls/win_dialog.h"
#include "platform/testing/ui_session.h"

namespace plat::test {

// Registers a one-shot responder for the next message box that matches
// (its class is always "#32770"; text matches the message): it presses the
// button with that id through the input path. Asking for a button the box
// lacks fails the test, printing the box, and ends the box as Esc would (or
// with its first button). IDCANCEL on a box that takes Esc is answered with
// Esc.
void AnswerMessageBox(UiSession& ui, const WindowMatch& match, int id);

// Every box shown since the session began (its answer once it ended).
std::vector<MessageBoxRecord> MessageBoxes(UiSession& ui);
// One box as text: caption, message, labels, answer.
std::string MessageBoxText(const MessageBoxRecord& box);

// Whether a window is a message box: the system's, or one of the program's
// own that reports itself as one (plat::ShowOwnMessageBox).
bool IsAnyMessageBox(HWND box);
// A message box's message as the program gave it.
std::u16string MessageBoxMessage(HWND box);
// The answers its buttons give, left to right (the system box's button ids).
std::vector<int> MessageBoxAnswers(HWND box);

// Dialog actions for OnModal. On the program's own message box, PressButton
// and EndWith take the answer (IDOK, IDYES ...) and press the control that
// gives it.
UiSession::ModalAction PressButton(int id);  // a click at its centre
UiSession::ModalAction SetItemText(int id, const std::u16string& text);
UiSession::ModalAction CheckButton(int id, UINT state = BST_CHECKED);
UiSession::ModalAction EndWith(INT_PTR result);
UiSession::ModalAction Steps(std::vector<UiSession::ModalAction> actions);

// A match on where a dialog's template came from.
WindowMatch FromTemplate(uint32_t id, HMODULE module = nullptr);

// Creates every dialog template of a module's packs hidden, under a
// procedure that does nothing, and reports one line per finding, in
// template order: "<dialog>: <finding>", where a finding is a class that
// does not exist, a control outside the client area, a control id used
// twice (statics of id -1 excepted), a text wider than its control at the
// pinned fonts, or a mnemonic used twice in one dialog. Empty when all is
// well; a module without dialogs gives an empty report too.
std::string CheckDialogTemplates(HMODULE module);

}  // namespace plat::test

#endif  // PLATFORM_TESTING_CONTROLS_SESSION_H_
