// Small readings and fillings of dialog controls that the media dialogs
// share: a window's text, a drop-down list's selected text, the lines of
// a pack text added to a list, and whether a path names a file.
#ifndef MEDIA_SCREEN_MEDIA_DIALOGTEXT_H_
#define MEDIA_SCREEN_MEDIA_DIALOGTEXT_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

// The whole text of the window; empty for a null window.
CKL_WideString Media_GetWindowText(HWND window);
// The text of the list's selected item; empty when none is selected.
CKL_WideString Media_GetSelectedListText(HWND list);
// Adds each "\n"-separated line of the text; with skip_present a line for
// which CB_FINDSTRING finds an item beginning with it is left out. Empty
// lines are left out.
void Media_AddListLines(HWND list, const CKL_WideString& lines, bool skip_present);
// Splits a text at "\n".
std::vector<CKL_WideString> Media_SplitLines(const CKL_WideString& text);
// Moves the dialog's focus to the control the way the dialog manager
// does, so that it is the one given back when a dialog opened from it
// ends (not the first tab stop, which for an automatic radio button would
// also choose it).
void Media_KeepFocusOn(HWND dialog, int id);
// Whether the path names an existing regular file (not a folder).
bool Media_FileExists(const CKL_WideString& path);
// The size of the file in bytes, -1 when it cannot be read.
int64_t Media_FileSize(const CKL_WideString& path);

#endif  // MEDIA_SCREEN_MEDIA_DIALOGTEXT_H_
