// The owner-draw records that menus and controls send with WM_MEASUREITEM
// and WM_DRAWITEM, in their natural 64-bit layouts.
#ifndef PLATFORM_WIN_WIN_OWNER_DRAW_H_
#define PLATFORM_WIN_WIN_OWNER_DRAW_H_

#include <cstddef>

#include "platform/system/win_types.h"

struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;
static_assert(sizeof(MEASUREITEMSTRUCT) == 32);
static_assert(offsetof(MEASUREITEMSTRUCT, itemData) == 24);

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
static_assert(sizeof(DRAWITEMSTRUCT) == 64);
static_assert(offsetof(DRAWITEMSTRUCT, hwndItem) == 24);
static_assert(offsetof(DRAWITEMSTRUCT, rcItem) == 40);
static_assert(offsetof(DRAWITEMSTRUCT, itemData) == 56);

// WM_COMPAREITEM and WM_DELETEITEM of owner-drawn list and combo boxes.
struct DELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  ULONG_PTR itemData;
};
typedef DELETEITEMSTRUCT* LPDELETEITEMSTRUCT;
static_assert(sizeof(DELETEITEMSTRUCT) == 32);

struct COMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  ULONG_PTR itemData1;
  UINT itemID2;
  ULONG_PTR itemData2;
  DWORD dwLocaleId;
};
typedef COMPAREITEMSTRUCT* LPCOMPAREITEMSTRUCT;
static_assert(sizeof(COMPAREITEMSTRUCT) == 56);

#endif  // PLATFORM_WIN_WIN_OWNER_DRAW_H_
