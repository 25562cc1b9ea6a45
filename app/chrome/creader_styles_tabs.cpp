// The plain look's tab windows: the tab row, the tabs, their labels and
// colours, and the contextual tab of the tabbed toolbar.
#include <algorithm>

#include "app/chrome/creader_styles.h"
#include "app/chrome/creader_styles_imp.h"
#include "app/chrome/docking/cpaneltabwnd.h"
#include "platform/controls/image_list.h"
#include "platform/framework/fw_property_sheet.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_toolbar.h"

namespace plain_look_tabs {

using namespace plain_look;

// The flat and document styles, or any tab with a colour of its own.
bool IsSpecialStyle(const KitTabWnd* tabs) {
  if (!tabs) return false;
  switch (tabs->GetStyle()) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
      return true;
    default:
      break;
  }
  for (int i = 0; i < tabs->GetTabsNum(); ++i)
    if (tabs->GetTabInfo(i) && tabs->GetTabInfo(i)->color != COLORREF(-1)) return true;
  return false;
}

bool IsShaped(const KitTabWnd* tabs) { return tabs && tabs->IsShapedTabs(); }

bool OnTabbedToolbar(const KitTabWnd* tabs) {
  return tabs && IsA<KitTabbedToolbar>(tabs->GetParent());
}

bool InPropertySheet(const KitTabWnd* tabs) {
  return tabs && IsA<FwPropertySheet>(tabs->GetParent());
}

bool AtTop(const KitTabWnd* tabs) { return tabs && tabs->GetLocation() == KitTabWnd::LOCATION_TOP; }

// The active tab's rectangle, or false without one.
bool ActiveRect(const KitTabWnd* tabs, RECT& rect) {
  return tabs && tabs->GetActiveTab() >= 0 && tabs->GetTabRect(tabs->GetActiveTab(), rect) &&
         !IsRectEmpty(&rect);
}

void Line(HDC dc, POINT from, POINT to, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The trapezoid of a shaped tab: its sides step one pixel sideways every
// two pixels of height, narrowing away from the window area.
int Trapezoid(const RECT& rect, bool top, POINT (&points)[4]) {
  const LONG slant = (rect.bottom - rect.top) / 2;
  const LONG base_y = top ? rect.bottom : rect.top, far_y = top ? rect.top : rect.bottom - 1;
  points[0] = POINT{rect.left, base_y};
  points[1] = POINT{rect.left + slant, far_y};
  points[2] = POINT{rect.right - 1 - slant, far_y};
  points[3] = POINT{rect.right - 1, base_y};
  return 4;
}

}  // namespace plain_look_tabs

void CDefaultStyle::OnEraseTabsArea(HDC dc, const RECT& area, const KitTabWnd* tabs) {
  using namespace plain_look_tabs;
  if (IsShaped(tabs)) {
    Fill(dc, area, RGB(155, 155, 155), RGB(138, 138, 138), true);
    HLine(dc, area.left, area.right, area.top - 1, RGB(123, 123, 123));
    return;
  }
  if (IsA<CPanelTabWnd>(tabs)) {
    Solid(dc, area, RGB(209, 209, 209));
    const auto* group = FwDynamicDowncast<KitTabbedPane>(tabs->GetParent());
    if (!group || group->GetTabGroupState() == 0) {
      VLine(dc, area.right - 1, area.top - 2, area.bottom, RGB(194, 194, 194));
      VLine(dc, area.right - 2, area.top - 2, area.bottom, RGB(209, 209, 209));
    }
    return;
  }
  RECT active{};
  const bool has_active = ActiveRect(tabs, active);
  if (InPropertySheet(tabs)) {
    RECT fill = area;
    fill.bottom -= 1;
    Solid(dc, fill, RGB(240, 240, 240));
    if (has_active) {
      HLine(dc, fill.left, active.left, fill.bottom - 1, RGB(0, 0, 0));
      HLine(dc, active.right - 2, fill.right, fill.bottom - 1, RGB(0, 0, 0));
      Solid(dc, RECT{fill.left, fill.bottom, fill.left + 1, fill.bottom + 1}, RGB(0, 0, 0));
      Solid(dc, RECT{fill.right - 1, fill.bottom, fill.right, fill.bottom + 1}, RGB(0, 0, 0));
    }
    HLine(dc, fill.left + 1, fill.right - 1, fill.bottom, RGB(255, 255, 255));
    return;
  }
  if (OnTabbedToolbar(tabs)) {
    Fill(dc, area, RGB(238, 238, 238), RGB(194, 194, 194), true);
    const LONG dark_y = area.bottom - 2, light_y = area.bottom - 1;
    if (!has_active) {
      HLine(dc, area.left, area.right, dark_y, RGB(144, 144, 144));
      HLine(dc, area.left, area.right, light_y, RGB(255, 255, 255));
      return;
    }
    for (const auto& [from, to] : {std::pair{area.left, active.left}, {active.right, area.right}}) {
      HLine(dc, from, to, dark_y, RGB(144, 144, 144));
      HLine(dc, from, to, light_y, RGB(255, 255, 255));
    }
    Solid(dc, RECT{active.left, dark_y, active.right, area.bottom}, RGB(242, 242, 242));
    return;
  }
  KitVisualManager::OnEraseTabsArea(dc, area, tabs);
}

void CDefaultStyle::OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active,
                              const KitTabWnd* tabs) {
  using namespace plain_look_tabs;
  if (IsSpecialStyle(tabs)) {
    if (!IsShaped(tabs)) {
      KitVisualManager::OnDrawTab(dc, rect, tab, active, tabs);
      return;
    }
    POINT points[4];
    Trapezoid(rect, AtTop(tabs), points);
    HRGN shape = CreatePolygonRgn(points, 4, WINDING);
    const int saved = SaveDC(dc);
    if (shape) SelectClipRgn(dc, shape);
    OnFillTab(dc, rect, tab, active, tabs);
    RestoreDC(dc, saved);
    if (shape) DeleteObject(shape);
    Line(dc, points[0], points[1], RGB(123, 123, 123));
    Line(dc, points[2], points[3], RGB(123, 123, 123));
    Line(dc, points[1], points[2], RGB(0, 0, 0));
    return;
  }
  GetTabFrameColors(tabs);
  OnFillTab(dc, rect, tab, active, tabs);
  if (!active || OnTabbedToolbar(tabs)) return;
  const COLORREF edge = RGB(240, 240, 240);
  VLine(dc, rect.right - 1, rect.top, rect.bottom, edge);
  if (AtTop(tabs))
    HLine(dc, rect.left, rect.right, rect.top, edge);
  else
    HLine(dc, rect.left, rect.right, rect.bottom - 1, edge);
  VLine(dc, rect.left, rect.top, rect.bottom, edge);
}

void CDefaultStyle::OnFillTab(HDC dc, const RECT& rect, int tab, BOOL active,
                              const KitTabWnd* tabs) {
  using namespace plain_look_tabs;
  if (IsSpecialStyle(tabs)) {
    if (!IsShaped(tabs)) {
      KitVisualManager::OnFillTab(dc, rect, tab, active, tabs);
      return;
    }
    if (active)
      Fill(dc, rect, RGB(221, 221, 221), RGB(235, 235, 235), true, 40);
    else
      Fill(dc, rect, RGB(161, 161, 161), RGB(177, 177, 177), true, 40);
    return;
  }
  if (OnTabbedToolbar(tabs)) {
    const bool hot = tabs->GetHighlightedTab() == tab;
    if (!active && !hot) return;
    if (active)
      Fill(dc, rect, RGB(255, 255, 255), RGB(242, 242, 242), true);
    else
      Solid(dc, rect, RGB(242, 242, 242));
    const COLORREF line = RGB(144, 144, 144);
    VLine(dc, rect.right - 1, rect.top - 1, rect.bottom - 2, line);
    HLine(dc, rect.left, rect.right, rect.top, line);
    return;
  }
  if (!active) {
    KitVisualManager::OnFillTab(dc, rect, tab, active, tabs);
    return;
  }
  Solid(dc, rect, RGB(247, 247, 247));
  VLine(dc, rect.right - 1, rect.top, rect.bottom, RGB(247, 247, 247));
}

void CDefaultStyle::OnDrawTabLabel(HDC dc, const RECT& rect, const std::u16string& label,
                                   BOOL active, const KitTabWnd* tabs) {
  using namespace plain_look_tabs;
  const int style = tabs ? tabs->GetStyle() : 0;
  RECT text = rect;
  UINT align = (style == 1 || style == 4 || style == 5) ? DT_CENTER : DT_LEFT;
  if (OnTabbedToolbar(tabs)) {
    text.right -= 2;
    align = DT_CENTER;
  }
  if (IsShaped(tabs)) {
    text.left += 6;
    text.right -= 4;
  }
  int icon_width = 0, icon_height = 0;
  if (tabs && tabs->GetImageList())
    ImageList_GetIconSize(tabs->GetImageList(), &icon_width, &icon_height);
  if (text.right - text.left < 2 * icon_width && style != 6 && style != 7) text.right -= 3;
  const TabFrameColors colors = GetTabFrameColors(tabs);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, active ? colors.active_text : colors.text);
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(label.c_str()), static_cast<int>(label.size()), &text,
            align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

KitVisualManager::TabFrameColors CDefaultStyle::GetTabFrameColors(const KitTabWnd* tabs) {
  TabFrameColors colors = KitVisualManager::GetTabFrameColors(tabs);
  KitGlobalData& global = KitGlobalData::Get();
  colors.border = RGB(123, 123, 123);
  const int active = tabs ? tabs->GetActiveTab() : -1;
  if (!tabs || active < 0 || tabs->GetTabBkColor(active) == COLORREF(-1))
    colors.active_face = global.clrWindow;
  // The face is the style's own, made anew each time; it becomes the kit's
  // face brush as the dialog brush does.
  colors.face = RGB(240, 240, 240);
  HBRUSH face = CreateSolidBrush(colors.face);
  if (global.brBtnFace) DeleteObject(global.brBtnFace);
  global.brBtnFace = face;
  return colors;
}

int CDefaultStyle::GetTabExtraWidth(const KitTabWnd* tabs) {
  return plain_look_tabs::OnTabbedToolbar(tabs) ? 8 : 0;
}

void CDefaultStyle::DrawContextualTab(HDC dc, const RECT& rect, int tab, BOOL active,
                                      const KitTabWnd* tabs) {
  using namespace plain_look;
  if (plain_look_tabs::IsSpecialStyle(tabs)) {
    OnDrawTab(dc, rect, tab, active, tabs);
    return;
  }
  const COLORREF blue = RGB(182, 204, 254), light = RGB(241, 241, 241);
  if (active)
    Fill(dc, rect, blue, light, true);
  else
    Fill(dc, rect, light, blue, true);
  HPEN pen = active ? CreatePen(PS_SOLID, 1, RGB(123, 123, 123)) : nullptr;
  HGDIOBJ old = pen ? SelectObject(dc, pen) : nullptr;
  MoveToEx(dc, rect.right - 1, rect.bottom - 2, nullptr);
  LineTo(dc, rect.right - 1, rect.top);
  LineTo(dc, rect.left, rect.top);
  LineTo(dc, rect.left, rect.bottom - 2);
  if (pen) {
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  std::u16string label;
  if (tabs && tabs->GetTabLabel(tab, label)) OnDrawTabLabel(dc, rect, label, active, tabs);
}
