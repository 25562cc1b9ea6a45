#include "platform/kit/kit_global_data.h"

#include <cstring>
#include <iterator>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_control_renderer.h"
#include "platform/win/win_input.h"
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
  clrBarDkShadow = GetSysColor(COLOR_3DDKSHADOW);
  clrBarLight = GetSysColor(COLOR_3DLIGHT);
  clrToolbarFace = clrToolbarFace2 = clrBtnFace;
  // The colours a look fixed outlive a system colour change.
  auto keep = [](COLORREF& slot, COLORREF fixed) {
    if (fixed != COLORREF(-1)) slot = fixed;
  };
  keep(clrBtnFace, fixed_.face);
  keep(clrBtnShadow, fixed_.shadow);
  keep(clrBarDkShadow, fixed_.dark_shadow);
  keep(clrBarLight, fixed_.light);
  keep(clrBtnHilite, fixed_.highlight);
  keep(clrBtnText, fixed_.text);
  keep(clrToolbarFace, fixed_.toolbar_face);
  keep(clrToolbarFace2, fixed_.toolbar_face2);
  // The display's own DC answers its capabilities; the screen's window DC
  // would compose every window's pixels first.
  if (HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr)) {
    const int bits = GetDeviceCaps(dc, BITSPIXEL);
    if (bits > 0) bits_per_pixel = bits;
    DeleteDC(dc);
  }
  RebuildBrushes();
}

void KitGlobalData::RebuildBrushes() {
  HBRUSH* slots[] = {&brBtnFace, &brBtnShadow, &brBtnHilite, &brHighlight, &brToolbarFace};
  const COLORREF colors[] = {clrBtnFace, clrBtnShadow, clrBtnHilite, clrHighlight, clrToolbarFace};
  const BarColors none;
  const bool fixed = std::memcmp(&fixed_, &none, sizeof(none)) != 0;
  for (size_t i = 0; i < std::size(slots); ++i) {
    if (*slots[i]) DeleteObject(*slots[i]);
    *slots[i] = fixed ? CreateSolidBrush(colors[i]) : nullptr;
  }
}

void KitGlobalData::SetBarColors(const BarColors& colors) {
  fixed_ = colors;
  UpdateSysColors();
}

void KitGlobalData::SetMenuFont(const LOGFONTW& font) {
  if (HFONT made = CreateFontIndirectW(&font)) {
    if (fontRegular) DeleteObject(fontRegular);
    fontRegular = made;
  }
  font_height = font.lfHeight;
  face_storage_.assign(font.lfFaceName);
  if (!face_storage_.empty()) font_face = face_storage_.c_str();
  LOGFONTW bold = font;
  if (bold.lfWeight < FW_BOLD) bold.lfWeight = FW_BOLD;
  SetBoldFont(bold);
}

void KitGlobalData::SetBoldFont(const LOGFONTW& font) {
  if (HFONT made = CreateFontIndirectW(&font)) {
    if (fontBold) DeleteObject(fontBold);
    fontBold = made;
  }
}

void KitGlobalData::SetRightToLeft(BOOL rtl) {
  bIsRTL = rtl;
  KitControlRenderer::SetRightToLeft(rtl != FALSE);
}

void KitGlobalData::ResetFonts() {
  for (HFONT* slot : {&fontRegular, &fontBold}) {
    if (*slot) DeleteObject(*slot);
    *slot = nullptr;
  }
  font_height = kDefaultFontHeight;
  font_face = kDefaultFontFace;
  face_storage_.clear();
}

void KitGlobalData::LoadResizeCursors(HINSTANCE module) {
  // Decoding the two pictures took a tenth of a millisecond of every start,
  // for a cursor shown only over a splitter. Each change of look names its
  // module again; the same module twice in a row loads the same cursors.
  if (cursor_modules_.empty() || cursor_modules_.back() != module)
    cursor_modules_.push_back(module);
}

HCURSOR KitGlobalData::StretchCursor(bool up_down) {
  for (HINSTANCE module : cursor_modules_) {
    if (HCURSOR across = LoadCursorW(module, MAKEINTRESOURCEW(871))) m_hcurStretch = across;
    if (HCURSOR vertical = LoadCursorW(module, MAKEINTRESOURCEW(872))) m_hcurStretchVert = vertical;
  }
  cursor_modules_.clear();
  return up_down ? m_hcurStretchVert : m_hcurStretch;
}

void KitGlobalData::OnDpiChanged() {
  if (HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr)) {
    const int value = GetDeviceCaps(dc, LOGPIXELSY);
    if (value > 0) dpi = value;
    DeleteDC(dc);
  }
  UpdateSysColors();
}
