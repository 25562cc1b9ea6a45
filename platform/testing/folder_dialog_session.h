// The test session's answer to the folder browser.
#ifndef PLATFORM_TESTING_FOLDER_DIALOG_SESSION_H_
#define PLATFORM_TESTING_FOLDER_DIALOG_SESSION_H_

#include <string>

#include "platform/testing/ui_session.h"

namespace plat::test {

// Registers a one-shot responder for the next folder browser: it selects
// the folder in the tree (the callback sees the change as from a user),
// types it into the edit box when the tree cannot reach it and the box is
// shown, and clicks OK. An empty path clicks Cancel. A dialog still open
// after OK fails the test (no responder is left for it).
void AnswerFolderDialog(UiSession& ui, const std::u16string& path);

// The match of the folder browser, for responders of one's own.
WindowMatch FolderDialogMatch();

}  // namespace plat::test

#endif  // PLATFORM_TESTING_FOLDER_DIALOG_SESSION_H_
