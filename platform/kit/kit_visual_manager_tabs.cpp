// The plain look of tab windows, caption bars, scroll bars, the MDI client
// and the full-screen toolbar: flat faces in the system colours with
// one-pixel outlines.
#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace kit_visual_manager_tabs {

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A small filled triangle pointing left, right, up or down in rect.
void Arrow(HDC dc, const RECT& rect, int direction, COLORREF color) {
  const LONG cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  HBRUSH brush = CreateSolidBrush(color);
  for (int i = 0; i < 4; ++i) {
    RECT line{};
    switch (direction) {
      case 0:
        line = RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1};
        break;  // left
      case 1:
        line = RECT{cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1};
        break;  // right
      case 2:
        line = RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i};
        break;  // up
      default:
        line = RECT{cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i};
        break;  // down
    }
    FillRect(dc, &line, brush);
  }
  DeleteObject(brush);
}

}  // namespace kit_visual_manager_tabs

namespace vmt = kit_visual_manager_tabs;

KitVisualManager::TabFrameColors KitVisualManager::GetTabFrameColors(const KitTabWnd*) {
  return TabFrameColors{GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW),
                        GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNTEXT),
                        GetSysColor(COLOR_WINDOWTEXT)};
}

void KitVisualManager::OnEraseTabsArea(HDC dc, const RECT& area, const KitTabWnd* tabs) {
  vmt::FillSolid(dc, area, GetTabFrameColors(tabs).face);
}

void KitVisualManager::OnFillTab(HDC dc, const RECT& rect, int tab, BOOL active,
                                 const KitTabWnd* tabs) {
  const TabFrameColors colors = GetTabFrameColors(tabs);
  const COLORREF own = tabs ? tabs->GetTabBkColor(tab) : COLORREF(-1);
  vmt::FillSolid(dc, rect, own != COLORREF(-1) ? own : active ? colors.active_face : colors.face);
}

void KitVisualManager::OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active,
                                 const KitTabWnd* tabs) {
  OnFillTab(dc, rect, tab, active, tabs);
  const TabFrameColors colors = GetTabFrameColors(tabs);
  // The outline is open on the side that touches the window area, so the
  // active tab runs into it.
  const bool top = tabs && tabs->GetLocation() == KitTabWnd::LOCATION_TOP;
  HBRUSH border = CreateSolidBrush(colors.border);
  const RECT sides[3] = {
      RECT{rect.left, rect.top, rect.left + 1, rect.bottom},
      RECT{rect.right - 1, rect.top, rect.right, rect.bottom},
      top ? RECT{rect.left, rect.top, rect.right, rect.top + 1}
          : RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom},
  };
  for (const RECT& side : sides) FillRect(dc, &side, border);
  if (!active) {
    const RECT edge = top ? RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}
                          : RECT{rect.left, rect.top, rect.right, rect.top + 1};
    FillRect(dc, &edge, border);
  }
  DeleteObject(border);
}

void KitVisualManager::OnDrawTabLabel(HDC dc, const RECT& rect, const std::u16string& label,
                                      BOOL active, const KitTabWnd* tabs) {
  const TabFrameColors colors = GetTabFrameColors(tabs);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, active ? colors.active_text : colors.text);
  RECT r = rect;
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(label.c_str()), static_cast<int>(label.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void KitVisualManager::OnDrawTabCloseButton(HDC dc, const RECT& rect, const KitTabWnd*,
                                            BOOL highlighted, BOOL pressed) {
  if (highlighted || pressed) {
    vmt::FillSolid(dc, rect, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    vmt::Frame(dc, rect, GetSysColor(COLOR_BTNSHADOW));
  }
  // An "x" of two diagonals.
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
  const int size = std::min(rect.right - rect.left, rect.bottom - rect.top) - 6;
  const LONG x = rect.left + (rect.right - rect.left - size) / 2;
  const LONG y = rect.top + (rect.bottom - rect.top - size) / 2;
  for (int i = 0; i < size; ++i) {
    const RECT a{x + i, y + i, x + i + 1, y + i + 1};
    const RECT b{x + size - 1 - i, y + i, x + size - i, y + i + 1};
    FillRect(dc, &a, brush);
    FillRect(dc, &b, brush);
  }
  DeleteObject(brush);
}

void KitVisualManager::OnDrawTabButtonBorder(HDC, const RECT&, KitButton*, UINT, const KitTabWnd*) {
}

void KitVisualManager::OnEraseTabsFrame(HDC dc, const RECT& area, const KitTabWnd*) {
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
}

int KitVisualManager::GetTabExtraWidth(const KitTabWnd*) { return 0; }

int KitVisualManager::GetTabSpacing(const KitTabWnd*) { return 0; }

void KitVisualManager::OnDrawTabsMenuButton(HDC dc, const RECT& rect, BOOL highlighted,
                                            BOOL pressed, const KitTabWnd*) {
  // A scroll-bar arrow button pointing down: the list opens below.
  OnScrollBarDrawButton(dc, nullptr, rect, FALSE, highlighted, pressed, FALSE, FALSE);
}

void KitVisualManager::OnFillTabToolArea(HDC dc, const RECT& rect, const KitTabWnd* tabs) {
  vmt::FillSolid(dc, rect, GetTabFrameColors(tabs).face);
}

BOOL KitVisualManager::IsOwnerDrawScrollBar() { return TRUE; }

BOOL KitVisualManager::OnEraseMDIClientArea(HDC dc, const RECT& client) {
  vmt::FillSolid(dc, client, GetSysColor(COLOR_APPWORKSPACE));
  return TRUE;
}

void KitVisualManager::OnFillCaptionBarBackground(HDC dc, KitCaptionBar*, const RECT& rect) {
  vmt::FillSolid(dc, rect, GetSysColor(COLOR_INFOBK));
}

void KitVisualManager::OnDrawCaptionBarBorder(HDC dc, KitCaptionBar*, const RECT& rect, BOOL flat) {
  // A line under the bar; the raised look adds one over it.
  const RECT bottom{rect.left, rect.bottom - 1, rect.right, rect.bottom};
  vmt::FillSolid(dc, bottom, GetSysColor(COLOR_BTNSHADOW));
  if (!flat) {
    const RECT top{rect.left, rect.top, rect.right, rect.top + 1};
    vmt::FillSolid(dc, top, GetSysColor(COLOR_BTNHIGHLIGHT));
  }
}

COLORREF KitVisualManager::OnFillCaptionBarButton(HDC dc, KitCaptionBar*, const RECT& rect,
                                                  BOOL pressed, BOOL highlighted, BOOL disabled,
                                                  BOOL, BOOL) {
  if (!disabled && (pressed || highlighted))
    vmt::FillSolid(dc, RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1},
                   GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  return COLORREF(-1);
}

void KitVisualManager::OnDrawCaptionBarButtonBorder(HDC dc, KitCaptionBar*, const RECT& rect, BOOL,
                                                    BOOL, BOOL disabled) {
  vmt::Frame(dc, rect, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNSHADOW));
}

BOOL KitVisualManager::IsCaptionBarDrawnWhole(KitCaptionBar*) { return FALSE; }

void KitVisualManager::OnDrawCaptionBarInfoArea(HDC, KitCaptionBar*, const RECT&) {}

COLORREF KitVisualManager::GetCaptionBarTextColor(KitCaptionBar*) {
  return GetSysColor(COLOR_INFOTEXT);
}

void KitVisualManager::OnScrollBarFillBackground(HDC dc, KitScrollBar*, const RECT& rect, BOOL,
                                                 BOOL pressed, BOOL) {
  vmt::FillSolid(dc, rect, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_SCROLLBAR));
}

void KitVisualManager::OnScrollBarDrawButton(HDC dc, KitScrollBar*, const RECT& rect,
                                             BOOL horizontal, BOOL highlighted, BOOL pressed,
                                             BOOL first, BOOL disabled) {
  vmt::FillSolid(dc, rect,
                 GetSysColor(pressed       ? COLOR_BTNSHADOW
                             : highlighted ? COLOR_BTNHIGHLIGHT
                                           : COLOR_BTNFACE));
  vmt::Frame(dc, rect, GetSysColor(COLOR_BTNSHADOW));
  const int direction = horizontal ? (first ? 0 : 1) : (first ? 2 : 3);
  vmt::Arrow(dc, rect, direction, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
}

void KitVisualManager::OnDrawScrollButtons(HDC dc, const RECT& rect, BOOL horizontal, BOOL first,
                                           BOOL second, UINT state) {
  const BOOL pressed = (state & ODS_SELECTED) != 0, disabled = (state & ODS_DISABLED) != 0;
  RECT first_part = rect, second_part = rect;
  if (first && second) {
    if (horizontal)
      first_part.right = second_part.left = (rect.left + rect.right) / 2;
    else
      first_part.bottom = second_part.top = (rect.top + rect.bottom) / 2;
  }
  if (first)
    OnScrollBarDrawButton(dc, nullptr, first_part, horizontal, FALSE, pressed, TRUE, disabled);
  if (second)
    OnScrollBarDrawButton(dc, nullptr, second_part, horizontal, FALSE, pressed, FALSE, disabled);
}

void KitVisualManager::OnScrollBarDrawThumb(HDC dc, KitScrollBar*, const RECT& rect, BOOL,
                                            BOOL highlighted, BOOL pressed, BOOL disabled) {
  if (disabled) return;
  vmt::FillSolid(dc, rect,
                 GetSysColor(pressed       ? COLOR_BTNSHADOW
                             : highlighted ? COLOR_BTNHIGHLIGHT
                                           : COLOR_BTNFACE));
  vmt::Frame(dc, rect, GetSysColor(COLOR_BTNSHADOW));
}

void KitVisualManager::OnFillFullScreenToolbar(HDC dc, KitToolbar*, const RECT& client) {
  vmt::FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
  vmt::Frame(dc, client, GetSysColor(COLOR_BTNSHADOW));
}
