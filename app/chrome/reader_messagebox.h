// The two message boxes the UI manager shows: the extended one (the
// program's CReader_MessageBox), which takes any button set, a caption and
// a check box, and the simple one, which shows the program's name as
// caption.
#ifndef APP_CHROME_READER_MESSAGEBOX_H_
#define APP_CHROME_READER_MESSAGEBOX_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

// The check box of a message box: its text, button style flags (kept for
// callers; the box's check box is always an automatic one) and its state,
// which holds the final state once the box closes.
struct Reader_MessageBoxCheck {
  CKL_WideString text;
  uint32_t flags = 0;
  int32_t state = 0;
};

// A modal box over owner with the text, the buttons, icon and default
// button of style, under caption, and the check box when given. Answers the
// id of the button that ended it (Esc and the Close box only where the
// button set has Cancel, or is a lone OK).
int32_t Reader_KitMessageBox(HWND owner, const CKL_WideString& text, const CKL_WideString& caption,
                             uint32_t style, Reader_MessageBoxCheck* check);
// The program's own box: the text and style, the program's name as caption.
// Once the bookstore client is installed, the button sets 0-5 show in the
// store's skinned message box instead.
int32_t Reader_OwnMessageBox(HWND owner, const CKL_WideString& text, uint32_t style);
// 1: Reader_OwnMessageBox shows the store's box (the bookstore client's
// installation sets it); 0: the system's box.
void Reader_SetStoreMessageBoxes(int on);
int Reader_GetStoreMessageBoxes();
// The owner of a box given none: the active window, unless that is one of
// the kit's popup menus, which closes with the box: then main_frame.
HWND Reader_MessageBoxOwnerFromActive(HWND main_frame);

#endif  // APP_CHROME_READER_MESSAGEBOX_H_
