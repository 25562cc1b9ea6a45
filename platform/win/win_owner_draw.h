// The owner-draw records: a control or menu that its owner draws sends
// WM_MEASUREITEM and WM_DRAWITEM with these.
#ifndef PLATFORM_WIN_WIN_OWNER_DRAW_H_
#define PLATFORM_WIN_WIN_OWNER_DRAW_H_

#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

struct DRAWITEMSTRUCT {
  UINT CtlType;     // ODT_*
  UINT CtlID;       // the control's id (0 for a menu)
  UINT itemID;      // the item, or the menu command
  UINT itemAction;  // ODA_*
  UINT itemState;   // ODS_*
  HWND hwndItem;    // the control, or the HMENU for a menu
  HDC hDC;          // clipped to the item; borrowed for the message
  RECT rcItem;
  ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;   // filled in by the owner
  UINT itemHeight;  // filled in by the owner
  ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

#endif  // PLATFORM_WIN_WIN_OWNER_DRAW_H_
