// Process-wide drawing data of the kit: system colours, the bar font and
// the screen's dots per inch (the layer's fixed 96).
#ifndef PLATFORM_KIT_KIT_GLOBAL_DATA_H_
#define PLATFORM_KIT_KIT_GLOBAL_DATA_H_

#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

struct LOGFONTW;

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
  static constexpr int kDefaultFontHeight = -12;
  static constexpr const char16_t* kDefaultFontFace = u"Segoe UI";
  int font_height = kDefaultFontHeight;
  const char16_t* font_face = kDefaultFontFace;
  // The splitters' resize cursors (null: the system's west-east and
  // north-south cursors). Borrowed. Read them through StretchCursor, which
  // first loads what LoadResizeCursors asked for.
  HCURSOR m_hcurStretch = nullptr, m_hcurStretchVert = nullptr;
  // The up-and-down cursor, or the across one; null: the system's. Loads
  // the cursors of the modules LoadResizeCursors named, in its order, the
  // first time it is asked. Borrowed.
  HCURSOR StretchCursor(bool up_down);

  // Set by the looks.
  //
  // The regular and bold bar fonts made from font (the bold one keeps
  // font's weight when it is already bold or heavier, else FW_BOLD; a
  // look that wants both alike passes the weight it wants and calls
  // SetBoldFont too). Also sets font_height and font_face.
  void SetMenuFont(const LOGFONTW& font);
  void SetBoldFont(const LOGFONTW& font);
  // Back to the kit's default font (deletes the two; the height and face
  // are the kit's again).
  void ResetFonts();
  // Owned; null until a look set them (the kit's default font).
  HFONT fontRegular = nullptr, fontBold = nullptr;
  // The colours a skinned look fixes; every brush below is rebuilt from
  // them. A colour of -1 keeps the system's.
  struct BarColors {
    COLORREF face = COLORREF(-1), shadow = COLORREF(-1), dark_shadow = COLORREF(-1),
             light = COLORREF(-1), highlight = COLORREF(-1), text = COLORREF(-1),
             toolbar_face = COLORREF(-1), toolbar_face2 = COLORREF(-1);
  };
  void SetBarColors(const BarColors& colors);
  COLORREF clrBarDkShadow = 0, clrBarLight = 0, clrToolbarFace = 0, clrToolbarFace2 = 0;
  // Brushes of the colours above while a look fixed any (owned, rebuilt by
  // UpdateSysColors and SetBarColors); null otherwise: the system's
  // brushes stand.
  HBRUSH brBtnFace = nullptr, brBtnShadow = nullptr, brBtnHilite = nullptr, brHighlight = nullptr,
         brToolbarFace = nullptr;
  // The two resize cursors (resources 871: across, 872: up and down) come
  // from module; a cursor that does not load keeps the one before. They
  // load when StretchCursor first asks (a splitter's first cursor), so
  // module must stay loaded until then.
  void LoadResizeCursors(HINSTANCE module);
  // The bar text colour shared by every kit window (-1: none, each window
  // uses its own).
  COLORREF clrBarText = COLORREF(-1);
  void SetBarTextColor(COLORREF color) { clrBarText = color; }

  // Process-wide display facts the looks ask for.
  //
  // Low colour: a screen of 8 bits per pixel or less.
  BOOL IsLowColor() const { return bits_per_pixel <= 8; }
  // The layer has no high-contrast scheme.
  BOOL IsHighContrast() const { return FALSE; }
  // The theme option (on unless a program turns it off).
  BOOL bIsThemed = TRUE;
  // Toolbar edit boxes drawn flat (one-pixel frames).
  BOOL bFlatEditBoxes = FALSE;
  // Right-to-left layout of the kit's windows; the setter also mirrors
  // the skin renderer's images.
  BOOL bIsRTL = FALSE;
  void SetRightToLeft(BOOL rtl);
  // Image scaling with the DPI: off, the layer stays at 96 dots per inch.
  BOOL IsImageScalingOn() const { return FALSE; }
  int bits_per_pixel = 32;

 private:
  KitGlobalData() { UpdateSysColors(); }
  void RebuildBrushes();

  BarColors fixed_;
  std::u16string face_storage_;
  // The modules whose resize cursors StretchCursor has still to load.
  std::vector<HINSTANCE> cursor_modules_;
};

#endif  // PLATFORM_KIT_KIT_GLOBAL_DATA_H_
