#include "platform/kit/kit_global_data.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

KitGlobalData& KitGlobalData::Get() {
  static KitGlobalData data;
  return data;
}

void KitGlobalData::UpdateSysColors() {
  clrBtnFace = GetSysColor(COLOR_BTNFACE);
  clrBtnShadow = GetSysColor(COLOR_BTNSHADOW);
  clrBtnHilite = GetSysColor(COLOR_BTNHIGHLIGHT);
  clrBtnText = GetSysColor(COLOR_BTNTEXT);
  clrGrayedText = GetSysColor(COLOR_GRAYTEXT);
  clrHighlight = GetSysColor(COLOR_HIGHLIGHT);
  clrHighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  clrWindow = GetSysColor(COLOR_WINDOW);
  clrWindowText = GetSysColor(COLOR_WINDOWTEXT);
  clrMenu = GetSysColor(COLOR_MENU);
  clrMenuText = GetSysColor(COLOR_MENUTEXT);
  clrInfoBk = GetSysColor(COLOR_INFOBK);
  clrInfoText = GetSysColor(COLOR_INFOTEXT);
}

void KitGlobalData::OnDpiChanged() {
  if (HDC dc = GetDC(nullptr)) {
    const int value = GetDeviceCaps(dc, LOGPIXELSY);
    if (value > 0) dpi = value;
    ReleaseDC(nullptr, dc);
  }
  UpdateSysColors();
}
