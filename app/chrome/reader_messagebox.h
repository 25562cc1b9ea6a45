// The two message boxes the UI manager shows: the kit's, which takes any
// button set, a caption and a check box, and the program's own, which shows
// the program's name as caption.
#ifndef APP_CHROME_READER_MESSAGEBOX_H_
#define APP_CHROME_READER_MESSAGEBOX_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

// The check box of a message box: its text, its button style flags and its
// state, which holds the final state once the box closes.
struct Reader_MessageBoxCheck {
  CKL_WideString text;
  uint32_t flags = 0;
  int32_t state = 0;
};

// A modal box over owner with the text, the buttons and default button of
// style, under caption, and the check box when given. Answers the id of the
// button pressed (IDCANCEL for Esc or closing).
int32_t Reader_KitMessageBox(HWND owner, const CKL_WideString& text, const CKL_WideString& caption,
                             uint32_t style, Reader_MessageBoxCheck* check);
// The program's own box: the text and style, the program's name as caption.
int32_t Reader_OwnMessageBox(HWND owner, const CKL_WideString& text, uint32_t style);
// The owner of a box given none: the active window, unless that is one of
// the kit's popup menus, which closes with the box: then main_frame.
HWND Reader_MessageBoxOwnerFromActive(HWND main_frame);

#endif  // APP_CHROME_READER_MESSAGEBOX_H_
