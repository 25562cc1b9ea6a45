// The plain look of popup menus, menu buttons and the menu bar.
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace kit_visual_manager_menus {

// The highlight colour mixed with white: 1 part in `weight`.
COLORREF Tint(int weight) {
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  auto mix = [weight](int c) { return (c + 255 * (weight - 1)) / weight; };
  return RGB(mix(GetRValue(highlight)), mix(GetGValue(highlight)), mix(GetBValue(highlight)));
}

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// Darkens rect by a black wash of alpha (0-255).
void Darken(HDC dc, const RECT& rect, BYTE alpha) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const uint32_t black = 0;
  HBITMAP dot = CreateBitmap(1, 1, 1, 32, &black);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, dot);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
  AlphaBlend(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, mem, 0, 0, 1,
             1, blend);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dot);
}

}  // namespace kit_visual_manager_menus

void KitVisualManager::OnDrawMenuBorder(HDC dc, KitPopupMenu*, const RECT& rect) {
  FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  FrameRect(dc, &inner, GetSysColorBrush(COLOR_MENU));
}

void KitVisualManager::OnDrawMenuShadow(HDC dc, const RECT& menu_rect, int depth) {
  using kit_visual_manager_menus::Darken;
  // Softer towards the outside: one wash per pixel of depth.
  for (int i = 0; i < depth; ++i) {
    const BYTE alpha = static_cast<BYTE>(90 - 70 * i / (depth > 1 ? depth - 1 : 1));
    Darken(dc,
           RECT{menu_rect.right + i, menu_rect.top + depth, menu_rect.right + i + 1,
                menu_rect.bottom + i + 1},
           alpha);
    Darken(dc,
           RECT{menu_rect.left + depth, menu_rect.bottom + i, menu_rect.right + i,
                menu_rect.bottom + i + 1},
           alpha);
  }
}

void KitVisualManager::OnHighlightMenuItem(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                           COLORREF& text_color) {
  OnHighlightArea(dc, rect, HighlightMenuItem, button);
  FrameRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
  text_color = GetMenuItemTextColor(button, TRUE, button && button->IsDisabled());
}

COLORREF KitVisualManager::GetMenuItemTextColor(KitToolbarMenuButton*, BOOL, BOOL disabled) {
  return GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
}

void KitVisualManager::OnDrawMenuCheck(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                       BOOL highlighted, BOOL radio) {
  const BOOL disabled = button && button->IsDisabled();
  KitMenuImages::DrawColored(dc, radio ? KitMenuImages::kRadio : KitMenuImages::kCheck, rect,
                             GetMenuItemTextColor(button, highlighted, disabled));
}

void KitVisualManager::OnDrawMenuScrollButton(HDC dc, const RECT& rect, BOOL up, BOOL highlighted,
                                              BOOL pressed, BOOL disabled) {
  using namespace kit_visual_manager_menus;
  Fill(dc, rect, pressed ? Tint(3) : highlighted ? Tint(6) : GetSysColor(COLOR_MENU));
  KitMenuImages::Draw(dc, up ? KitMenuImages::kScrollUp : KitMenuImages::kScrollDown, rect,
                      disabled ? KitMenuImages::kGray : KitMenuImages::kBlack);
}

void KitVisualManager::OnDrawMenuSplitLine(HDC dc, KitToolbarMenuButton*, POINT from, POINT to,
                                           BOOL vertical) {
  const RECT line =
      vertical ? RECT{from.x, from.y, from.x + 1, to.y} : RECT{from.x, from.y, to.x, from.y + 1};
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
}

void KitVisualManager::OnDrawMenuArrow(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                       BOOL side) {
  const bool disabled = button && (button->m_nStyle & KitButtonStyle::kDisabled);
  // Sub-menus of a right-to-left popup open to the left.
  const int glyph = !side                                 ? KitMenuImages::kArrowDown
                    : (button && button->IsRightToLeft()) ? KitMenuImages::kArrowLeft
                                                          : KitMenuImages::kSubMenuArrow;
  KitMenuImages::Draw(dc, glyph, rect, disabled ? KitMenuImages::kGray : KitMenuImages::kBlack);
}

void KitVisualManager::OnDrawMenuSystemButton(HDC dc, BOOL highlighted, const RECT& rect,
                                              UINT command, BOOL pressed, BOOL disabled) {
  using namespace kit_visual_manager_menus;
  if (highlighted || pressed) {
    Fill(dc, rect, pressed ? Tint(3) : Tint(6));
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  const int glyph = command == SC_CLOSE      ? KitMenuImages::kClose
                    : command == SC_MINIMIZE ? KitMenuImages::kMinimize
                                             : KitMenuImages::kRestore;
  KitMenuImages::Draw(dc, glyph, rect, disabled ? KitMenuImages::kGray : KitMenuImages::kBlack);
}
