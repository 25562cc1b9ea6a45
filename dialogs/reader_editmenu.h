// What the program's edit controls share: their text and selection, and
// the context menu they build in place of the system's (Copy, Cut, Delete,
// Paste titled from the main menu's "Edit" menu).
#ifndef DIALOGS_READER_EDITMENU_H_
#define DIALOGS_READER_EDITMENU_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_App;

// The command ids of the edit context menus (the system edit's own).
inline constexpr UINT kReaderEditCut = 768;
inline constexpr UINT kReaderEditCopy = 769;
inline constexpr UINT kReaderEditPaste = 770;
inline constexpr UINT kReaderEditDelete = 771;
inline constexpr UINT kReaderEditUndo = 199;

struct Reader_EditMenuItem {
  const char* name;  // the item of the main "Edit" menu that titles it
  UINT command;
  bool enabled;
};

CKL_WideString Reader_GetEditWindowText(HWND edit);
// The selected part of the text; empty for an empty selection.
CKL_WideString Reader_GetEditSelection(HWND edit);
// The clipboard offers ANSI or Unicode text.
bool Reader_ClipboardHasText();
// The title of the named item of the main menu's top-level "Edit" menu,
// with a tab and its shortcut text when one is bound; empty when app is
// null or any step of the way is missing.
CKL_WideString Reader_GetEditMenuText(CReader_App* app, const CKL_ByteString& name);
// Gives the edit the focus and tracks a popup of the items at the screen
// point of a WM_CONTEXTMENU's lParam (the window's top-left for a menu
// asked from the keyboard); answers the chosen command, 0 when none.
UINT Reader_TrackEditMenu(HWND edit, CReader_App* app, LPARAM screen_point,
                          const Reader_EditMenuItem* items, int count);
// Whether the Control key is down now.
bool Reader_IsControlDown();

#endif  // DIALOGS_READER_EDITMENU_H_
