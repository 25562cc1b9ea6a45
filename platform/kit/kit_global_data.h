// Process-wide drawing data of the kit: system colours, the bar font and
// the screen's dots per inch (the layer's fixed 96).
#ifndef PLATFORM_KIT_KIT_GLOBAL_DATA_H_
#define PLATFORM_KIT_KIT_GLOBAL_DATA_H_

#include "platform/gdi/gdi_types.h"

class KitGlobalData {
 public:
  static KitGlobalData& Get();

  // Reads the system colours again (after WM_SYSCOLORCHANGE or a DPI step).
  void UpdateSysColors();
  // Reads the DPI again and refreshes everything derived from it.
  void OnDpiChanged();

  COLORREF clrBtnFace = 0, clrBtnShadow = 0, clrBtnHilite = 0, clrBtnText = 0, clrGrayedText = 0,
           clrHighlight = 0, clrHighlightText = 0, clrWindow = 0, clrWindowText = 0, clrMenu = 0,
           clrMenuText = 0, clrInfoBk = 0, clrInfoText = 0;
  int dpi = 96;
  // The bar and menu font's LOGFONTW height (pixels, negative: character
  // height) and face.
  int font_height = -12;
  const char16_t* font_face = u"Segoe UI";
  // The splitters' resize cursors (null: the system's west-east and
  // north-south cursors). Borrowed.
  HCURSOR m_hcurStretch = nullptr, m_hcurStretchVert = nullptr;

 private:
  KitGlobalData() { UpdateSysColors(); }
};

#endif  // PLATFORM_KIT_KIT_GLOBAL_DATA_H_
