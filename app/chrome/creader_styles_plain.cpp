// The plain look's drawing operations.
#include <algorithm>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/creader_styles_imp.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_popup_menu_bar.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/win/win_system.h"

void CDefaultStyle::OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client) {
  using namespace plain_look;
  if (IsA<KitStatusBar>(bar)) {
    Solid(dc, client, RGB(214, 214, 214));
    HLine(dc, client.left, client.right, client.top + 1, RGB(255, 255, 255));
    return;
  }
  if (IsA<KitCaptionBar>(bar)) {
    Fill(dc, client, RGB(255, 255, 179), RGB(255, 255, 214), true);
    return;
  }
  if (IsA<KitPopupMenuBar>(bar)) {
    Solid(dc, client, RGB(247, 247, 247));
    return;
  }
  const bool toolbar = IsA<KitToolbar>(bar) && !IsA<KitMenuBar>(bar);
  FwWnd* parent = bar ? bar->GetParent() : nullptr;
  if (toolbar && IsA<KitDockingPane>(parent)) {
    Solid(dc, client, RGB(237, 237, 237));
    return;
  }
  if (toolbar && IsA<KitTabWnd>(parent) && parent->GetParent()) {
    Fill(dc, client, RGB(197, 197, 197), RGB(246, 246, 246), true, 30);
    HLine(dc, 0, client.right, client.bottom - 1, RGB(240, 240, 240));
    HLine(dc, 0, client.right, client.bottom - 2, RGB(102, 102, 102));
    return;
  }
  if (!toolbar) {
    if (IsA<KitMenuBar>(bar)) {
      Solid(dc, client, TabbedMode() ? RGB(218, 218, 218) : RGB(222, 222, 222));
      return;
    }
    KitVisualManager::OnFillBarBackground(dc, bar, client);
    return;
  }
  if (!TabbedMode())
    Fill(dc, client, RGB(197, 197, 197), RGB(237, 237, 237), true);
  else if (IsA<KitTabbedToolbar>(parent))
    Fill(dc, client, RGB(242, 242, 242), RGB(220, 220, 220), true);
  else
    Solid(dc, client, RGB(218, 218, 218));
}

void CDefaultStyle::OnDrawMenuBorder(HDC dc, KitPopupMenu*, const RECT& rect) {
  const COLORREF border = RGB(161, 161, 161);
  plain_look::Frame(dc, rect, border, border);
  const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  plain_look::Frame(dc, inner, border, border);
}

void CDefaultStyle::OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect, BOOL horizontal) {
  RECT band;
  if (plain_look::IsA<KitPopupMenuBar>(bar)) {
    const LONG y = rect.top + (rect.bottom - rect.top) / 3;
    band = RECT{rect.left + 3, y, rect.right - 5, y + 2};
  } else if (horizontal) {
    const LONG x = (rect.left + rect.right) / 2 - 1;
    band = RECT{x, rect.top + 3, x + 2, rect.bottom - 5};
  } else {
    const LONG y = (rect.top + rect.bottom) / 2 - 1;
    band = RECT{rect.left + 3, y, rect.right - 5, y + 2};
  }
  plain_look::Frame(dc, band, RGB(144, 144, 144), RGB(248, 248, 248));
}

COLORREF CDefaultStyle::OnDrawPaneCaption(HDC dc, KitDockingPane* pane, BOOL active,
                                          const RECT& caption, const RECT&) {
  using namespace plain_look;
  const DWORD alignment = pane ? pane->GetCurrentAlignment() : 0;
  if (alignment & 0xAA00) {
    Solid(dc, RECT{caption.left, caption.top, caption.right, caption.bottom + 2},
          RGB(200, 200, 200));
    HLine(dc, caption.left + 26, caption.right, caption.bottom + 1, RGB(0, 0, 0));
    VLine(dc, caption.left + 26, caption.top, caption.bottom, RGB(0, 0, 0));
  } else {
    HLine(dc, caption.left, caption.right, caption.bottom, RGB(160, 160, 160));
    HLine(dc, caption.left, caption.right, caption.bottom + 1, RGB(210, 210, 210));
    Fill(dc, caption, RGB(195, 195, 195), RGB(242, 242, 242), true);
    HLine(dc, caption.left, caption.right, caption.top, RGB(160, 160, 160));
    HLine(dc, caption.left, caption.right, caption.top + 1, RGB(213, 213, 213));
  }
  return active ? RGB(0, 0, 0) : RGB(80, 80, 80);
}

void CDefaultStyle::OnDrawCaptionButton(HDC dc, KitCaptionButton* button, BOOL active,
                                        BOOL disabled) {
  using namespace plain_look;
  if (!button) return;
  RECT rect = button->m_rect;
  // A tab group's collapse button sits one pixel lower; the others lose
  // their bottom row.
  if (button->m_nHit == kKitHitCollapse)
    OffsetRect(&rect, 0, 1);
  else
    rect.bottom -= 1;
  const COLORREF frame = RGB(160, 160, 160);
  const bool pushed = button->m_bPushed != FALSE, hot = button->m_bFocused != FALSE;
  if (pushed && hot && !disabled) {
    Solid(dc, rect, RGB(242, 242, 242));
    Frame(dc, rect, frame, frame);
  } else if (pushed || hot) {
    if (!disabled) Solid(dc, rect, RGB(255, 255, 255));
    Frame(dc, rect, frame, frame);
  }
  const int glyph = button->GetGlyph();
  if (glyph == kKitGlyphNone && button->m_nHit != kKitHitPin) return;
  OnDrawCaptionButtonIcon(dc, button, glyph, active, disabled, rect);
}

void CDefaultStyle::OnDrawPaneCaptionButton(HDC dc, KitCaptionButton* button, KitDockingPane* pane,
                                            BOOL active, BOOL disabled) {
  OnDrawCaptionButton(dc, button, active, disabled);
  if (!button || button->m_nHit != kKitHitCollapse) return;
  auto* group = FwDynamicDowncast<KitTabbedPane>(pane);
  if (!group) return;
  RECT rect = button->m_rect;
  OffsetRect(&rect, 0, 1);
  const int glyph =
      group->GetTabGroupState() ? KitMenuImages::kExpanded : KitMenuImages::kCollapsed;
  plain_look::Glyph(dc, glyph, rect, KitMenuImages::kBlack);
}

void CDefaultStyle::OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                                     KitToolbarEditBoxButton* button) {
  if (!KitGlobalData::Get().bFlatEditBoxes) {
    KitVisualManager::OnDrawEditBorder(dc, rect, disabled, highlighted, button);
    return;
  }
  const COLORREF colour = highlighted ? RGB(0, 0, 0) : RGB(171, 171, 171);
  plain_look::Frame(dc, rect, colour, colour);
}

void CDefaultStyle::OnDrawMenuScrollButton(HDC dc, const RECT& rect, BOOL up, BOOL, BOOL, BOOL) {
  plain_look::Solid(dc, rect, RGB(135, 135, 135));
  plain_look::Glyph(dc, up ? 13 : 24, rect, KitMenuImages::kBlack);
}

void CDefaultStyle::OnDrawScrollButtons(HDC dc, const RECT& rect, BOOL horizontal, BOOL first,
                                        BOOL second, UINT) {
  using namespace plain_look;
  // A box with its top-right corner cut off.
  constexpr LONG kBevel = 3;
  const POINT outline[6] = {{rect.left, rect.top},           {rect.right - kBevel, rect.top},
                            {rect.right, rect.top + kBevel}, {rect.right, rect.bottom},
                            {rect.left, rect.bottom},        {rect.left, rect.top}};
  HRGN clip = CreatePolygonRgn(outline, 6, WINDING);
  const int saved = SaveDC(dc);
  if (clip) SelectClipRgn(dc, clip);
  Fill(dc, rect, RGB(242, 242, 242), RGB(220, 220, 220), true);
  RECT first_part = rect, second_part = rect;
  if (first && second) {
    if (horizontal)
      first_part.right = second_part.left = (rect.left + rect.right) / 2;
    else
      first_part.bottom = second_part.top = (rect.top + rect.bottom) / 2;
  }
  auto arrow = [dc](int glyph, RECT part) {
    RECT shadow = part;
    OffsetRect(&shadow, 1, 1);
    Glyph(dc, glyph, shadow, KitMenuImages::kWhite);
    Glyph(dc, glyph, part, KitMenuImages::kBlack);
  };
  if (first)
    arrow(horizontal ? KitMenuImages::kArrowLeftLarge : KitMenuImages::kArrowUpLarge, first_part);
  if (second)
    arrow(horizontal ? KitMenuImages::kArrowRightLarge : KitMenuImages::kArrowDownLarge,
          second_part);
  RestoreDC(dc, saved);
  if (clip) DeleteObject(clip);
}

void CDefaultStyle::OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                                         ButtonState state) {
  if (state != ButtonsIsPressed && state != ButtonsIsHighlighted) return;
  // An open menu button of a toolbar keeps the kit's highlight under its
  // frame.
  auto* menu_button = FwDynamicDowncast<KitToolbarMenuButton>(button);
  if (menu_button && menu_button->m_pPopupMenu &&
      plain_look::IsA<KitToolbar>(button->m_pWndParent) &&
      !plain_look::IsA<KitMenuBar>(button->m_pWndParent))
    KitVisualManager::OnFillButtonInterior(dc, button, rect, state);
  const UINT style = button ? button->m_nStyle : 0;
  const bool disabled = (style & KitButtonStyle::kDisabled) != 0;
  const bool checked = (style & KitButtonStyle::kChecked) != 0;
  int frame = -1;
  if (!disabled && (style & KitButtonStyle::kPressed))
    frame = 2;
  else if (!disabled && checked)
    frame = state == ButtonsIsPressed ? 3 : 4;
  else if (!disabled)
    frame = state == ButtonsIsPressed ? -1 : 1;
  else if (checked)
    frame = 0;
  if (frame < 0) return;
  RECT target = rect;
  if (plain_look::TabbedMode() && button && plain_look::IsA<KitToolbar>(button->m_pWndParent))
    target.bottom -= 2;
  MakeRenderers();
  tool_button_.Draw(dc, target, frame, 255);
}

void CDefaultStyle::OnDrawButtonBorder(HDC, KitToolbarButton*, const RECT&, ButtonState) {}

void CDefaultStyle::OnDrawMenuSplitLine(HDC dc, KitToolbarMenuButton*, POINT from, POINT to,
                                        BOOL vertical) {
  HGDIOBJ old = SelectObject(dc, line_pen_);
  if (vertical) {
    const LONG end = plain_look::TabbedMode() ? to.y - 2 : to.y;
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, from.x, end);
  } else {
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, from.y);
  }
  SelectObject(dc, old);
}

void CDefaultStyle::OnDrawMenuArrow(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                    BOOL side) {
  const bool disabled = button && (button->m_nStyle & KitButtonStyle::kDisabled);
  plain_look::Glyph(dc, side ? 12 : 2, rect,
                    disabled ? KitMenuImages::kGray : KitMenuImages::kBlack);
}

BOOL CDefaultStyle::IsToolbarHotTracking(KitToolbar*) { return TRUE; }

BOOL CDefaultStyle::IsCaptionBarDrawnWhole(KitCaptionBar*) { return FALSE; }

void CDefaultStyle::OnFillCaptionBarBackground(HDC, KitCaptionBar*, const RECT&) {}

void CDefaultStyle::OnDrawCaptionBarInfoArea(HDC dc, KitCaptionBar*, const RECT& rect) {
  plain_look::Solid(dc, rect, RGB(255, 255, 0));
}

COLORREF CDefaultStyle::OnFillCaptionBarButton(HDC dc, KitCaptionBar* bar, const RECT& rect,
                                               BOOL pressed, BOOL highlighted, BOOL disabled,
                                               BOOL drop_down, BOOL system) {
  if (!bar || !bar->IsMessageBarMode())
    return KitVisualManager::OnFillCaptionBarButton(dc, bar, rect, pressed, highlighted, disabled,
                                                    drop_down, system);
  if (disabled) return kReaderNoColor;
  if (pressed) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    plain_look::Solid(dc, rect, highlight);
    const bool dark =
        GetRValue(highlight) < 129 || GetGValue(highlight) < 129 || GetBValue(highlight) < 129;
    return dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
  }
  plain_look::Solid(dc, rect, highlighted ? RGB(255, 255, 112) : RGB(255, 253, 238));
  return KitGlobalData::Get().clrBtnText;
}

void CDefaultStyle::OnDrawCaptionBarButtonBorder(HDC dc, KitCaptionBar* bar, const RECT& rect,
                                                 BOOL pressed, BOOL highlighted, BOOL disabled) {
  if (!bar || !bar->IsMessageBarMode()) {
    KitVisualManager::OnDrawCaptionBarButtonBorder(dc, bar, rect, pressed, highlighted, disabled);
    return;
  }
  if (!highlighted && disabled) return;
  plain_look::Frame(dc, rect, RGB(46, 46, 46), RGB(46, 46, 46));
}

void CDefaultStyle::OnDrawTabCloseButton(HDC dc, const RECT& rect, const KitTabWnd* tabs,
                                         BOOL highlighted, BOOL pressed) {
  // A tab window's button is the kit's in a 14 x 14 square centred in the
  // place given; the message bar's (no tab window) stays the kit's.
  if (!tabs) {
    KitVisualManager::OnDrawTabCloseButton(dc, rect, tabs, highlighted, pressed);
    return;
  }
  constexpr LONG kSide = 14;
  const LONG left = rect.left + (rect.right - rect.left - kSide) / 2;
  const LONG top = rect.top + (rect.bottom - rect.top - kSide) / 2;
  KitVisualManager::OnDrawTabCloseButton(dc, RECT{left, top, left + kSide, top + kSide}, tabs,
                                         highlighted, pressed);
}

void CDefaultStyle::OnDrawPushButtonBorder(HDC dc, const RECT& rect, KitButton*, UINT state) {
  if (state & (ODS_SELECTED | ODS_HOTLIGHT)) plain_look::Frame(dc, rect, 0, 0);
}

COLORREF CDefaultStyle::OnFillMiniFrameCaption(HDC dc, const RECT& caption, KitMiniFrame*, BOOL) {
  const COLORREF grey = RGB(135, 135, 135);
  plain_look::Solid(dc, RECT{caption.left, caption.top, caption.right, caption.bottom - 2}, grey);
  plain_look::Frame(dc, RECT{caption.left, caption.bottom - 2, caption.right, caption.bottom}, grey,
                    grey);
  return RGB(255, 255, 255);
}

void CDefaultStyle::OnDrawMiniFrameButtonPressed(HDC dc, const RECT& rect, int inset_y,
                                                 int inset_x) {
  const COLORREF grey = RGB(135, 135, 135);
  plain_look::Solid(dc, rect, grey);
  RECT inner = rect;
  InflateRect(&inner, 1 - inset_x, 1 - inset_y);
  plain_look::Solid(dc, inner, grey);
}

void CDefaultStyle::OnDrawMiniFrameButtonHighlighted(HDC dc, const RECT& rect, int inset_y,
                                                     int inset_x) {
  plain_look::Solid(dc, rect, RGB(135, 135, 135));
  RECT inner = rect;
  InflateRect(&inner, 1 - inset_x, 1 - inset_y);
  plain_look::Solid(dc, inner, RGB(255, 255, 255));
}

void CDefaultStyle::OnDrawSlider(HDC dc, KitSlider* slider, const RECT& rect, BOOL) {
  using namespace plain_look;
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  if (!slider) return;
  if (!slider->IsHorizontal()) {
    Solid(dc, rect, RGB(208, 208, 208));
    const COLORREF edge = RGB(124, 124, 124);
    VLine(dc, rect.left, rect.top, rect.bottom, edge);
    VLine(dc, rect.right - 1, rect.top, rect.bottom, edge);
    HLine(dc, rect.left, rect.right, rect.top, edge);
    return;
  }
  // Under a tab group the splitter marks the group's tab row.
  auto* group =
      slider->Bars().empty() ? nullptr : FwDynamicDowncast<KitTabbedPane>(slider->Bars().front());
  KitTabWnd* tabs = group ? group->GetUnderlyingWindow() : nullptr;
  if (!tabs || !tabs->GetSafeHwnd()) return;
  RECT tabs_rect{};
  GetWindowRect(tabs->GetSafeHwnd(), &tabs_rect);
  const RECT fill{rect.left, rect.top, rect.left + (tabs_rect.right - tabs_rect.left), rect.bottom};
  Fill(dc, fill, RGB(255, 0, 0), RGB(0, 255, 0), false);
  VLine(dc, rect.left + 26, rect.top, rect.bottom, RGB(0, 0, 255));
  HLine(dc, rect.left + 26, rect.right, rect.top, RGB(255, 255, 255));
}

void CDefaultStyle::OnDrawSplitterBorder(HDC, KitSplitterWnd*, const RECT&) {}

void CDefaultStyle::OnDrawSplitterBox(HDC dc, KitSplitterWnd*, const RECT& rect) {
  plain_look::Solid(dc, rect, RGB(102, 102, 102));
}

void CDefaultStyle::OnDrawSplitterExtra(HDC dc, KitSplitterWnd*, const RECT& rect) {
  plain_look::Frame(dc, rect, RGB(102, 102, 102), RGB(102, 102, 102));
}

BOOL CDefaultStyle::IsFrameNonClientDrawn(FwWnd*) { return FALSE; }

BOOL CDefaultStyle::OnNcPaint(FwWnd*, HDC, const RECT&, BOOL) { return FALSE; }

HBRUSH CDefaultStyle::GetDialogBackgroundBrush() {
  // Made anew on every call; the kit's face brush becomes it.
  KitGlobalData& global = KitGlobalData::Get();
  HBRUSH brush = CreateSolidBrush(RGB(240, 240, 240));
  if (global.brBtnFace) DeleteObject(global.brBtnFace);
  global.brBtnFace = brush;
  return brush;
}

COLORREF CDefaultStyle::GetRibbonButtonsGroupColor(KitRibbonButtonsGroup*) {
  return kReaderNoColor;
}

BOOL CDefaultStyle::OnEraseMDIClientArea(HDC dc, const RECT& client) {
  plain_look::Solid(dc, client, RGB(192, 192, 192));
  return TRUE;
}

BOOL CDefaultStyle::GetToolTipParams(KitTooltipParams& params, UINT kind) {
  if (!plain_look::RichDisplay()) return KitVisualManager::GetToolTipParams(params, kind);
  params.draw_icon = TRUE;
  params.draw_description = TRUE;
  params.rounded_corners = TRUE;
  params.bold_label = TRUE;
  params.fill = RGB(255, 255, 255);
  params.fill_gradient = RGB(255, 255, 255);
  params.text = 0;
  params.border = 0;
  return TRUE;
}

BOOL CDefaultStyle::OnDrawPressedButtonBackground(HDC dc, const RECT& rect, KitToolbarButton*,
                                                  COLORREF&) {
  plain_look::Solid(dc, rect, RGB(197, 197, 197));
  return TRUE;
}

void CDefaultStyle::OnFillWindowBackground(FwWnd* window, HDC dc) {
  if (!window || !window->GetSafeHwnd() || !dc) return;
  RECT client{};
  GetClientRect(window->GetSafeHwnd(), &client);
  plain_look::Solid(dc, client, RGB(237, 237, 237));
}

void CDefaultStyle::OnDrawTabControlPageFrame(DRAWITEMSTRUCT* page) {
  if (page && page->hDC) plain_look::Frame(page->hDC, page->rcItem, 0, 0);
}

void CDefaultStyle::OnDrawTabControlItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  COLORREF face = 0, colour = 0;
  GetTabControlColors(selected ? TRUE : FALSE, face, colour);
  plain_look::DrawTabItemContent(item, plain_look::TabItemRect(item, selected), selected, colour);
}

void CDefaultStyle::OnPaintTabControl(HWND tab_control) {
  plain_look::PaintTabControl(this, tab_control, KitGlobalData::Get().fontBold);
}

BOOL CDefaultStyle::OnFillTabControlBackground(HDC dc, HWND, const RECT& client) {
  plain_look::Solid(dc, RECT{client.left, client.top, client.right, client.bottom - 1},
                    RGB(255, 255, 255));
  return TRUE;
}

void CDefaultStyle::OnDrawDocMessageBar(HDC dc, FwWnd* bar, const RECT& client,
                                        const std::u16string& text) {
  plain_look::DrawDocMessage(dc, bar, client, text, RGB(255, 255, 255),
                             [&] { plain_look::Solid(dc, client, RGB(171, 171, 171)); });
}

void CDefaultStyle::OnDrawStartButtonBackground(HDC dc, const RECT& rect, BOOL pressed,
                                                BOOL highlighted) {
  const int frame = pressed ? 0 : highlighted ? 1 : 2;
  MakeRenderers();
  button_back_.Draw(dc, RECT{rect.left, rect.top + 1, rect.right, rect.bottom}, frame, 255);
}

void CDefaultStyle::OnFillStartButton(HDC dc, const RECT& rect) {
  plain_look::Fill(dc, rect, RGB(238, 238, 238), RGB(194, 194, 194), true);
}

BOOL CDefaultStyle::IsDroppedButtonPressed(KitDropDownToolbarButton*) { return FALSE; }

void CDefaultStyle::OnHighlightArea(HDC dc, const RECT& rect, HighlightKind kind,
                                    KitToolbarButton* button) {
  using namespace plain_look;
  if (!RichDisplay()) {
    KitVisualManager::OnHighlightArea(dc, rect, kind, button);
    return;
  }
  // The kit's highlight fills are single tints, so only a menu button whose
  // popup is open has the two colours of a gradient: the kit's two toolbar
  // base colours lightened.
  auto* menu_button = FwDynamicDowncast<KitToolbarMenuButton>(button);
  if (!menu_button || !menu_button->m_pPopupMenu) {
    KitVisualManager::OnHighlightArea(dc, rect, kind, button);
    return;
  }
  const KitGlobalData& global = KitGlobalData::Get();
  const bool on_menu_bar = IsA<KitMenuBar>(menu_button->m_pWndParent);
  const COLORREF first = Lighten(global.clrToolbarFace, on_menu_bar ? 101 : 120);
  const COLORREF second = Lighten(global.clrToolbarFace2, 110);
  auto* bar = FwDynamicDowncast<KitControlBar>(menu_button->m_pWndParent);
  Fill(dc, rect, first, second, !bar || bar->IsHorizontal());
}

void CDefaultStyle::OnDrawHintWindow(HDC dc, FwWnd* window, const std::u16string& text) {
  RECT client{};
  ::GetClientRect(window->m_hWnd, &client);
  const int saved = SaveDC(dc);
  HRGN round = CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, 6, 6);
  SelectClipRgn(dc, round);
  DeleteObject(round);
  HBRUSH face = CreateSolidBrush(RGB(171, 171, 171));
  FillRect(dc, &client, face);
  DeleteObject(face);
  if (HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(window->m_hWnd, WM_GETFONT, 0, 0)))
    SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RestoreDC(dc, saved);
}
