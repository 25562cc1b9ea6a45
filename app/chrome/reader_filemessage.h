// The modal notice that shows a file name (or another text) in a read-only
// field under an explanation, with an OK button: what the reader shows when
// a document asks to launch a file while safe reading mode forbids it.
#ifndef APP_CHROME_READER_FILEMESSAGE_H_
#define APP_CHROME_READER_FILEMESSAGE_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

// The read-only field's control id.
inline constexpr int kReaderFileMessageField = 1425;

// Runs the notice owned by owner (may be null) with text in its field;
// answers the dialog's result (IDOK when closed).
int Reader_ShowFileMessage(HWND owner, const CKL_WideString& text);

#endif  // APP_CHROME_READER_FILEMESSAGE_H_
