// The skinned look's drawing of the kit's bars, menus, tabs, captions and
// frames from the skin's pictures and colours.
#include <algorithm>
#include <cstring>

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
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_popup_menu_bar.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_ribbon_panel_menu.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace skinned_draw {

using plain_look::Fill;
using plain_look::Frame;
using plain_look::HLine;
using plain_look::IsA;
using plain_look::Solid;
using plain_look::VLine;

// The program's bar and button classes are told apart by their run-time
// class names, so the look needs none of their headers.
bool IsNamed(const FwObject* object, const char* name) {
  if (!object) return false;
  for (const FwRuntimeClass* cls = object->GetRuntimeClass(); cls; cls = cls->base)
    if (cls->class_name && std::strcmp(cls->class_name, name) == 0) return true;
  return false;
}

bool IsBottom(const KitTabWnd* tabs) {
  return tabs && tabs->GetLocation() == KitTabWnd::LOCATION_BOTTOM;
}

bool IsHot(const KitTabWnd* tabs, int tab) { return tabs && tabs->GetHighlightedTab() == tab; }

// The kit's special tab styles, which keep the base look.
bool IsSpecialTabStyle(const KitTabWnd* tabs) {
  return tabs && tabs->GetStyle() != kKitTabStyleBasic && tabs->GetStyle() != kKitTabStyleFlat &&
         tabs->GetStyle() != kKitTabStyleDocument;
}

bool IsFlatTabs(const KitTabWnd* tabs) { return tabs && tabs->GetStyle() == kKitTabStyleFlat; }

// A tab window whose parent is a property sheet (a dialog).
bool InPropertySheet(const KitTabWnd* tabs) {
  if (!tabs) return false;
  FwWnd* parent = const_cast<KitTabWnd*>(tabs)->GetParent();
  return parent && IsNamed(parent, "FwPropertySheet");
}

bool InTabbedToolbar(const KitTabWnd* tabs) {
  if (!tabs) return false;
  return IsA<KitTabbedToolbar>(const_cast<KitTabWnd*>(tabs)->GetParent());
}

constexpr int kPanelStripLocation = 2;

COLORREF Gray(int v) { return RGB(v, v, v); }

}  // namespace skinned_draw

using CKey = CReader_SkinKey;

// ---- Bars --------------------------------------------------------------------

void CReaderStyle::OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client) {
  using namespace skinned_draw;
  WaitLoaded();
  if (FallbackFill(dc, client)) return;
  const CReader_SkinSettings& s = *settings_;
  FwWnd* parent = bar ? bar->GetParent() : nullptr;
  if (IsA<KitStatusBar>(bar)) {
    RECT back = client;
    InflateRect(&back, GetSystemMetrics(SM_CYFRAME), 0);
    back.bottom += GetSystemMetrics(SM_CXFRAME);
    DrawStateCell(dc, kStatusBarBack, back, 0);
    auto* status = static_cast<KitStatusBar*>(bar);
    if (status->GetExCount() > 0) {
      RECT area = status->GetExElement(0)->GetRect();
      for (int i = 1; i < status->GetExCount(); ++i) {
        RECT r = status->GetExElement(i)->GetRect();
        UnionRect(&area, &area, &r);
      }
      area.top = back.top;
      area.bottom = back.bottom;
      area.right = back.right;
      area.left -= GetStateImage(kStatusBarBackEX).GetParams().corners.left;
      DrawStateCell(dc, kStatusBarBackEX, area, 0);
    }
    HLine(dc, client.left, client.right, client.top + 1, s.Color(CKey::PanelTabBorder));
    return;
  }
  if (IsA<KitPopupMenuBar>(bar) && IsA<KitRibbonPanelMenu>(parent)) {
    DrawStateCell(dc, kStatusBarBackEX, client, 0);
    return;
  }
  if (IsNamed(bar, "CAutoHideToolBar")) {
    KeptFill(dc, client, s.Color(CKey::TabTool1), s.Color(CKey::TabTool2),
             s.Int(CKey::TabToolHorz) != 0);
    return;
  }
  if (IsA<KitPopupMenuBar>(bar)) {
    KitDrawManager(dc).FillGradient2(client, s.Color(CKey::MenuBkColor1),
                                     s.Color(CKey::MenuBkColor2), s.Int(CKey::MenuBkDegree));
    return;
  }
  if (IsA<KitCaptionBar>(bar)) {
    // Under an opaque picture covering the bar the gradient never shows.
    constexpr const char16_t* kPicture = u"CaptionBar\\BkGround.png";
    if (!ScaledImageHides(client, kPicture))
      KitDrawManager(dc).FillGradient2(client, s.Color(CKey::CaptionBarColor1),
                                       s.Color(CKey::CaptionBarColor2),
                                       s.Int(CKey::CaptionBarHorz));
    DrawScaledImage(dc, client, kPicture);
    return;
  }
  const bool toolbar = IsA<KitToolbar>(bar);
  if (toolbar && IsA<KitDockingPane>(parent)) {
    Fill(dc, client, s.Color(CKey::PanelToolbar), s.Color(CKey::PanelToolbar),
         s.Bool(CKey::PanelToolbarHorz));
    return;
  }
  if (toolbar && IsA<KitTabWnd>(parent) && parent->GetParent()) {
    KeptFill(dc, client, s.Color(CKey::TabTool1), s.Color(CKey::TabTool2),
             s.Int(CKey::TabToolHorz) != 0);
    HLine(dc, 0, client.right, client.bottom - 2, s.Color(CKey::TabFrameColorBottonDark));
    HLine(dc, 0, client.right, client.bottom - 3, s.Color(CKey::TabFrameColorBottonLight));
    return;
  }
  if (IsNamed(bar, "CReaderCaptionTitle")) {
    RECT tile{client.left, client.top - 1, client.right, client.bottom};
    FwWnd* frame = bar ? bar->GetParent() : nullptr;
    if (frame && frame->GetSafeHwnd() && IsZoomed(frame->GetSafeHwnd()))
      tile.top += GetSystemMetrics(SM_CYFRAME) - 1;
    DrawTiledImage(dc, tile, u"AppCaption\\CaptionTitle.png");
    return;
  }
  if (IsA<KitDropDownToolbar>(bar)) {
    Fill(dc, client, Gray(222), Gray(240), true);
    return;
  }
  // Dock sites and their bars share one gradient over the whole site: a
  // docked bar's gradient starts where its site's does (docked bars are
  // the frame's children, placed over the site), so the rows join.
  RECT spread = client;
  KitDockBar* site = bar ? bar->m_pDockBar : nullptr;
  if (site && site->GetSafeHwnd() && bar->GetSafeHwnd()) {
    RECT area{};
    GetClientRect(site->GetSafeHwnd(), &area);
    POINT origin{0, 0};
    MapWindowPoints(site->GetSafeHwnd(), bar->GetSafeHwnd(), &origin, 1);
    spread.top = origin.y;
    spread.bottom = spread.top + (area.bottom - area.top) + 10;
    spread.right = spread.left + (client.right - client.left) + 8;
  } else {
    spread.right += 10;
    spread.bottom += 10;
  }
  FillDockGradient(dc, client, spread);
}

void CReaderStyle::OnFillDockBarBackground(HDC dc, KitDockBar*, const RECT& client) {
  WaitLoaded();
  if (FallbackFill(dc, client)) return;
  RECT spread = client;
  spread.right += 10;
  spread.bottom += 10;
  FillDockGradient(dc, client, spread);
}

void CReaderStyle::FillDockGradient(HDC dc, const RECT& client, const RECT& spread) {
  const CReader_SkinSettings& s = *settings_;
  const bool horizontal = s.Int(CKey::IsDockBarHorz) != 0;
  // The colours change only along one axis of spread: across the other
  // only the part client shows is filled (the same pixels, fewer of them).
  RECT fill = spread;
  if (horizontal) {
    fill.top = std::max(spread.top, client.top);
    fill.bottom = std::min(spread.bottom, client.bottom);
  } else {
    fill.left = std::max(spread.left, client.left);
    fill.right = std::min(spread.right, client.right);
  }
  if (fill.top >= fill.bottom || fill.left >= fill.right) return;
  const COLORREF start = s.Color(CKey::DockBar1), end = s.Color(CKey::DockBar2);
  const LONG width = fill.right - fill.left, height = fill.bottom - fill.top;
  HBITMAP band = nullptr;
  // A horizontal gradient is the same band of rows copied down the fill
  // (the kit's own way of drawing it), so the band is made once; a solid
  // colour or a vertical gradient is solid fills, kept as they are.
  if (horizontal && (start & 0x00FFFFFF) != (end & 0x00FFFFFF))
    band = DockBand(dc, width, std::min(height, plain_look::kGradientBandHeight), start, end);
  // Where logical units are pixels the band's part inside client is copied
  // straight, without a clip set for it and taken off again (each of which
  // works out the DC's clip afresh): the band's rows are all alike, so any
  // of them gives the row client shows.
  RECT shown{};
  if (band && GetMapMode(dc) == MM_TEXT && GetGraphicsMode(dc) != GM_ADVANCED) {
    if (!IntersectRect(&shown, &fill, &client)) return;
    const LONG band_height = std::min(height, plain_look::kGradientBandHeight);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, band);
    for (LONG y = shown.top; y < shown.bottom; y += band_height)
      BitBlt(dc, shown.left, y, shown.right - shown.left, std::min(band_height, shown.bottom - y),
             source, shown.left - fill.left, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return;
  }
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  if (band) {
    const LONG band_height = std::min(height, plain_look::kGradientBandHeight);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, band);
    for (LONG y = fill.top; y < fill.bottom; y += band_height)
      BitBlt(dc, fill.left, y, width, std::min(band_height, fill.bottom - y), source, 0, 0,
             SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  } else {
    skinned_draw::Fill(dc, fill, start, end, horizontal);
  }
  RestoreDC(dc, saved);
}

void CReaderStyle::KeptFill(HDC dc, const RECT& rect, COLORREF start, COLORREF end,
                            bool horizontal) {
  const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  const LONG band_height = std::min(height, plain_look::kGradientBandHeight);
  HBITMAP band = nullptr;
  if (horizontal && width > 0 && height > 0 && (start & 0x00FFFFFF) != (end & 0x00FFFFFF))
    band = DockBand(dc, width, band_height, start, end);
  if (!band) {
    plain_look::Fill(dc, rect, start, end, horizontal);
    return;
  }
  // The kit's own fill copies a band of the same rows down the rectangle.
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, band);
  for (LONG y = rect.top; y < rect.bottom; y += band_height)
    BitBlt(dc, rect.left, y, width, std::min(band_height, rect.bottom - y), source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void CReaderStyle::OnDrawMenuBorder(HDC dc, KitPopupMenu* menu, const RECT& rect) {
  using namespace skinned_draw;
  WaitLoaded();
  if (IsNamed(menu, "CAutoHideBar")) return;
  if (IsNamed(menu, "CAutoHideToolMenu")) {
    const COLORREF dark = settings_->Color(CKey::TabFrameColorTopDark);
    const COLORREF light = settings_->Color(CKey::TabFrameColorTopLight);
    Frame(dc, rect, dark, dark);
    Frame(dc, RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, light, light);
    return;
  }
  GetStateImage(kMenuBorder).DrawFrame(dc, rect, 0, 255);
}

void CReaderStyle::OnDrawBarGripper(HDC dc, const RECT& gripper, BOOL horizontal,
                                    KitControlBar* bar) {
  using namespace skinned_draw;
  WaitLoaded();
  if (IsRectEmpty(&gripper)) return;
  if (!no_skin_ && !IsA<KitPopupMenuBar>(bar)) {
    RECT at = gripper;
    if (DrawTiledImage(dc, RECT{at.left, at.top, at.left + 1, at.top + 1},
                       horizontal ? u"Toolbar\\Gripper_V.png" : u"Toolbar\\Gripper_H.png"))
      return;
  }
  const COLORREF dot = Gray(153);
  const LONG width = gripper.right - gripper.left, height = gripper.bottom - gripper.top;
  if (horizontal) {
    if (height < 6 || width < 3) return;
    const LONG half = height / 2;
    const LONG margin = half >= 15 ? 8 : half - 6;
    const LONG x = (gripper.left + gripper.right) / 2;
    for (LONG y = gripper.top + margin; y < gripper.bottom - margin; y += 2) {
      SetPixel(dc, x - 1, y, dot);
      SetPixel(dc, x + 1, y, dot);
    }
  } else {
    if (width < 6 || height < 3) return;
    const LONG half = width / 2;
    const LONG margin = half >= 15 ? 8 : half - 6;
    const LONG y = (gripper.top + gripper.bottom) / 2;
    for (LONG x = gripper.left + margin; x < gripper.right - margin; x += 2) {
      SetPixel(dc, x, y - 1, dot);
      SetPixel(dc, x, y + 1, dot);
    }
  }
}

void CReaderStyle::OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect, BOOL horizontal) {
  using namespace skinned_draw;
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  RECT band;
  const bool popup = IsA<KitPopupMenuBar>(bar);
  if (horizontal && !popup) {
    const LONG x = (rect.left + rect.right) / 2 - 1;
    band = RECT{x, rect.top + 3, x + 2, rect.bottom - 5};
  } else {
    const LONG y =
        popup ? rect.top + (rect.bottom - rect.top) / 3 - 1 : (rect.top + rect.bottom) / 2 - 1;
    band = RECT{rect.left + 3, y, rect.right - 5, y + 2};
  }
  Frame(dc, band, settings_->Color(CKey::SeparatorBorder), settings_->Color(CKey::SeparatorShadow));
}

COLORREF CReaderStyle::OnDrawPaneCaption(HDC dc, KitDockingPane* pane, BOOL active,
                                         const RECT& caption, const RECT&) {
  using namespace skinned_draw;
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  const DWORD alignment = pane ? pane->GetCurrentAlignment() : 0;
  if (alignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
    const RECT area{caption.left, caption.top, caption.right, caption.bottom + 2};
    KeptFill(dc, area, s.Color(CKey::PanelTabsArea1), s.Color(CKey::PanelTabsArea2),
             s.Bool(CKey::PanelTabsAreaHorz));
    HLine(dc, caption.left + 26, caption.right, area.bottom - 1, s.Color(CKey::PanelTabBorder));
    VLine(dc, caption.left + 26, area.top, area.bottom, s.Color(CKey::PanelTabBorder));
  } else {
    HLine(dc, caption.left, caption.right, caption.bottom, s.Color(CKey::ControlBarCaptionBorder1));
    HLine(dc, caption.left, caption.right, caption.bottom + 1,
          s.Color(CKey::ControlBarCaptionShadow1));
    KeptFill(dc, caption, s.Color(CKey::ControlBarCaption1), s.Color(CKey::ControlBarCaption2),
             s.Bool(CKey::PanelCaptionHorz));
    HLine(dc, caption.left, caption.right, caption.top, s.Color(CKey::ControlBarCaptionBorder));
    HLine(dc, caption.left, caption.right, caption.top + 1, s.Color(CKey::ControlBarCaptionShadow));
  }
  return active ? s.Color(CKey::PanelActiveText) : s.Color(CKey::PanelText);
}

void CReaderStyle::OnDrawCaptionButton(HDC dc, KitCaptionButton* button, BOOL active,
                                       BOOL disabled) {
  using namespace skinned_draw;
  WaitLoaded();
  if (!button) return;
  const CReader_SkinSettings& s = *settings_;
  const RECT rect = button->m_rect;
  const bool pushed = button->m_bPushed != FALSE, focused = button->m_bFocused != FALSE;
  KitGlobalData& global = KitGlobalData::Get();
  if (pushed && focused && !disabled) {
    const COLORREF fill = s.Color(CKey::CaptionBtnPressedColor);
    if (KitDrawManager::IsColor(fill))
      Solid(dc, rect, fill);
    else if (global.brHighlight)
      FillRect(dc, &rect, global.brHighlight);
    const COLORREF border = s.Color(CKey::CaptionBtnPressedColorBorder);
    Frame(dc, rect, border, border);
  } else if (pushed || focused) {
    const COLORREF fill = s.Color(CKey::CaptionBtnHighlightColor);
    if (!disabled) {
      if (KitDrawManager::IsColor(fill))
        Solid(dc, rect, fill);
      else if (global.brHighlight)
        FillRect(dc, &rect, global.brHighlight);
    }
    const COLORREF border = s.Color(CKey::CaptionBtnHighlightColorBorder);
    Frame(dc, rect, border, border);
  }
  const int glyph = button->GetGlyph();
  if (glyph == kKitGlyphNone) return;
  OnDrawCaptionButtonIcon(dc, button, glyph, active, disabled, rect);
}

void CReaderStyle::OnDrawPaneCaptionButton(HDC dc, KitCaptionButton* button, KitDockingPane* pane,
                                           BOOL active, BOOL disabled) {
  OnDrawCaptionButton(dc, button, active, disabled);
  if (!button || button->m_nHit != kKitHitCollapse ||
      !skinned_draw::IsNamed(pane, "CKL_TabbedControlBar"))
    return;
  auto* group = FwDynamicDowncast<KitTabbedPane>(pane);
  const int glyph = group && group->GetTabGroupState() ? 14 : 17;
  plain_look::Glyph(dc, glyph, button->m_rect, KitMenuImages::kBlack);
}

void CReaderStyle::OnDrawMenuSystemButton(HDC dc, BOOL, const RECT& rect, UINT command, BOOL,
                                          BOOL disabled) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  PlainImage image;
  switch (command) {
    case SC_MINIMIZE:
      image = kGlyphMinimize;
      break;
    case SC_CLOSE:
      image = kGlyphClose;
      break;
    case SC_RESTORE:
      image = kGlyphRestore;
      break;
    default:
      return;
  }
  GetPlainImage(image).DrawEx(dc, rect, disabled ? 3 : 0, KitImageList::kAlignCenter,
                              KitImageList::kAlignCenter, 255);
}

void CReaderStyle::OnDrawStatusBarPaneBorder(HDC, KitStatusBar*, const RECT&, UINT, UINT) {}

void CReaderStyle::OnDrawComboDropButton(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                                         BOOL highlighted, KitToolbarComboBoxButton* button) {
  WaitLoaded();
  if (no_skin_ || !plain_look::RichDisplay()) {
    KitVisualManager::OnDrawComboDropButton(dc, rect, disabled, dropped, highlighted, button);
    return;
  }
  const RECT area{rect.left - 3, rect.top, rect.right, rect.bottom};
  const int cell = disabled ? 0 : dropped ? 1 : highlighted ? 2 : 0;
  GetStateImage(kStatusComboxButton)
      .GetImages()
      .DrawEx(dc, area, cell, KitImageList::kAlignCenter, KitImageList::kAlignCenter, 255);
}

void CReaderStyle::OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                                    KitToolbarEditBoxButton* button) {
  WaitLoaded();
  if (!KitGlobalData::Get().bFlatEditBoxes) {
    KitVisualManager::OnDrawEditBorder(dc, rect, disabled, highlighted, button);
    return;
  }
  const CReader_SkinSettings& s = *settings_;
  if (highlighted)
    plain_look::Frame(dc, rect, s.Color(CKey::EditActiveBorder), s.Color(CKey::EditActiveShadow));
  else
    plain_look::Frame(dc, rect, s.Color(CKey::EditBorder), s.Color(CKey::EditShadow));
}

void CReaderStyle::OnFillPopupMenuStrip(HDC dc, KitPopupMenu*, const RECT& rect) {
  WaitLoaded();
  plain_look::Solid(dc, rect, KitGlobalData::Get().clrMenu);
  plain_look::Solid(dc, RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1},
                    settings_->Color(CKey::SliderFill));
}

void CReaderStyle::OnDrawMenuScrollButton(HDC dc, const RECT& rect, BOOL up, BOOL, BOOL, BOOL) {
  WaitLoaded();
  plain_look::Solid(dc, rect, settings_->Color(CKey::MiniCaption2));
  plain_look::Glyph(dc, up ? 13 : 24, rect, KitMenuImages::kBlack);
}

// ---- Buttons -------------------------------------------------------------------

void CReaderStyle::OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                                        ButtonState state) {
  using namespace skinned_draw;
  WaitLoaded();
  if (state != ButtonsIsPressed && state != ButtonsIsHighlighted) return;
  if (FallbackFill(dc, rect)) return;
  const UINT style = button ? button->m_nStyle : 0;
  const bool disabled = (style & KitButtonStyle::kDisabled) != 0;
  const bool checked = (style & KitButtonStyle::kChecked) != 0;
  const bool highlighted = state == ButtonsIsHighlighted;
  FwWnd* parent = button ? button->m_pWndParent : nullptr;
  auto* menu_button = FwDynamicDowncast<KitToolbarMenuButton>(button);
  if (menu_button && IsA<KitMenuBar>(parent)) {
    DrawStateCell(dc, kMenuBarBtn, rect, menu_button->IsDroppedDown() ? 1 : 0);
    return;
  }
  if (menu_button && IsA<KitPopupMenuBar>(parent)) {
    if (!checked) {
      DrawStateCell(dc, disabled ? kMenuHighlightDisabled : kMenuHighlight, rect, 0);
    } else {
      const RECT back{rect.left, rect.top, rect.right, rect.bottom + 1};
      DrawStateCell(dc, kMenuItemBack, back, disabled ? 1 : 0);
    }
    return;
  }
  if (IsNamed(parent, "KitColorBar")) {
    if (checked)
      DrawStateCell(dc, kMenuItemBack, rect, disabled ? 1 : 0);
    else if (!disabled && highlighted)
      DrawStateCell(dc, kMenuHighlight, rect, 0);
    return;
  }
  if (IsNamed(parent, "KitOutlookBar")) return;
  int cell = -1;
  const bool pressed_style = (style & KitButtonStyle::kPressed) != 0;
  if (checked && !disabled)
    cell = pressed_style ? 2 : highlighted ? 4 : 3;
  else if (checked)
    cell = 0;
  else if (!disabled)
    cell = pressed_style ? 2 : highlighted ? 1 : -1;
  if (cell < 0) return;
  RECT target = rect;
  if (plain_look::TabbedMode() && IsA<KitToolbar>(parent)) target.bottom -= 2;
  DrawStateCell(dc, kToolbarBtn, target, cell);
}

void CReaderStyle::OnDrawButtonBorder(HDC, KitToolbarButton*, const RECT&, ButtonState) {}

void CReaderStyle::OnDrawButtonSeparator(HDC dc, KitToolbarButton*, const RECT& rect, ButtonState,
                                         BOOL horizontal) {
  WaitLoaded();
  if (!menu_separator_pen_) return;
  HGDIOBJ old = SelectObject(dc, menu_separator_pen_);
  if (horizontal) {
    MoveToEx(dc, rect.left, rect.top, nullptr);
    LineTo(dc, rect.left, plain_look::TabbedMode() ? rect.bottom - 2 : rect.bottom);
  } else {
    MoveToEx(dc, rect.left, rect.top, nullptr);
    LineTo(dc, rect.right, rect.top);
  }
  SelectObject(dc, old);
}

void CReaderStyle::OnHighlightMenuItem(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                       COLORREF& text_color) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  const bool disabled = button && (button->m_nStyle & KitButtonStyle::kDisabled);
  DrawStateCell(dc, disabled ? kMenuHighlightDisabled : kMenuHighlight, rect, 0);
  if (disabled) text_color = settings_->Color(CKey::PopupDisabledText);
}

COLORREF CReaderStyle::GetMenuItemTextColor(KitToolbarMenuButton*, BOOL highlighted,
                                            BOOL disabled) {
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  if (highlighted)
    return s.Color(disabled ? CKey::PopupHighlightDisabledText : CKey::PopupHighlightText);
  return s.Color(disabled ? CKey::PopupDisabledText : CKey::PopupMenuText);
}

void CReaderStyle::OnFillMenuImageRect(HDC dc, KitToolbarButton* button, const RECT& rect,
                                       ButtonState state) {
  OnFillButtonInterior(dc, button, rect, state);
}

void CReaderStyle::OnDrawMenuCheck(HDC dc, KitToolbarMenuButton* button, const RECT& rect, BOOL,
                                   BOOL radio) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  const bool disabled = button && (button->m_nStyle & KitButtonStyle::kDisabled);
  GetPlainImage(radio ? kMarkerR : kMarkerC)
      .DrawEx(dc, rect, disabled ? 1 : 0, KitImageList::kAlignCenter, KitImageList::kAlignCenter,
              255);
}

COLORREF CReaderStyle::GetToolbarButtonTextColor(KitToolbarButton* button, ButtonState state) {
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  if (KitGlobalData::Get().IsHighContrast()) return s.Color(CKey::MenuText);
  if (button && skinned_draw::IsNamed(button->m_pWndParent, "KitOutlookBar"))
    return KitVisualManager::GetToolbarButtonTextColor(button, state);
  const UINT style = button ? button->m_nStyle : 0;
  auto* menu_button = FwDynamicDowncast<KitToolbarMenuButton>(button);
  const bool open = menu_button && menu_button->IsDroppedDown();
  if ((style & KitButtonStyle::kChecked) || state == ButtonsIsPressed || open)
    return s.Color(CKey::MenuPressedText);
  if (style & KitButtonStyle::kDisabled) return s.Color(CKey::MenuDisabledText);
  if (state == ButtonsIsHighlighted) return s.Color(CKey::MenuHighlightText);
  return s.Color(CKey::MenuText);
}

BOOL CReaderStyle::IsToolbarHotTracking(KitToolbar*) { return FALSE; }

// ---- Caption (message) bars ------------------------------------------------------

BOOL CReaderStyle::IsCaptionBarDrawnWhole(KitCaptionBar*) { return FALSE; }

COLORREF CReaderStyle::GetCaptionBarTextColor(KitCaptionBar*) {
  return SkinColor(CKey::CaptionBarTextColor);
}

void CReaderStyle::OnDrawCaptionBarInfoArea(HDC, KitCaptionBar*, const RECT&) {}

void CReaderStyle::OnDrawCaptionBarBorder(HDC dc, KitCaptionBar* bar, const RECT& rect, BOOL flat) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  KitGlobalData& global = KitGlobalData::Get();
  const COLORREF border = settings_->Color(CKey::CaptionBarBorder);
  if (!KitDrawManager::IsColor(border)) {
    if (global.brBtnFace)
      FillRect(dc, &rect, global.brBtnFace);
    else
      plain_look::Solid(dc, rect, global.clrBtnFace);
  } else {
    plain_look::Solid(dc, rect, border);
  }
  if (!flat) plain_look::Frame(dc, rect, global.clrBtnHilite, global.clrBtnShadow);
  (void)bar;
  DrawTiledImage(dc, rect, u"CaptionBar\\Border.png");
}

COLORREF CReaderStyle::OnFillCaptionBarButton(HDC dc, KitCaptionBar*, const RECT& rect,
                                              BOOL pressed, BOOL highlighted, BOOL disabled, BOOL,
                                              BOOL system) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return kReaderNoColor;
  const CReader_SkinRenderer& button = GetStateImage(kCaptionBarButton);
  if (button.IsValid()) {
    const int cell = pressed && highlighted ? 1 : pressed ? 0 : highlighted ? 2 : 3;
    button.Draw(dc, rect, cell, system && !highlighted ? 0 : 255);
  } else {
    HRGN round = CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 3, 3);
    const int saved = SaveDC(dc);
    SelectClipRgn(dc, round);
    plain_look::Fill(dc, rect, settings_->Color(CKey::CaptionBarBtnColor1),
                     settings_->Color(CKey::CaptionBarBtnColor2), false);
    RestoreDC(dc, saved);
    DeleteObject(round);
    HBRUSH frame = CreateSolidBrush(settings_->Color(CKey::CaptionBarBtnBorder));
    HRGN outline = CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 5, 5);
    FrameRgn(dc, outline, frame, 1, 1);
    DeleteObject(outline);
    DeleteObject(frame);
  }
  if (system && !pressed) return RGB(0, 0, 0);
  if (disabled) return KitGlobalData::Get().clrGrayedText;
  return kReaderNoColor;
}

void CReaderStyle::OnDrawCaptionBarButtonBorder(HDC, KitCaptionBar*, const RECT&, BOOL, BOOL,
                                                BOOL) {}

// ---- Tabs ----------------------------------------------------------------------------

void CReaderStyle::OnEraseTabsArea(HDC dc, const RECT& area, const KitTabWnd* tabs) {
  using namespace skinned_draw;
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  RECT active{};
  const bool has_active =
      tabs && tabs->GetActiveTab() >= 0 && tabs->GetTabRect(tabs->GetActiveTab(), active);
  if (IsFlatTabs(tabs)) {
    if (!skin_folder_.empty()) DrawTiledImage(dc, area, u"Tabbar\\Tab_Area.png");
    const RECT band{area.left, area.bottom - 4, area.right, area.bottom};
    KeptFill(dc, band, s.Color(CKey::TabBarTabsArea1), s.Color(CKey::TabBarTabsArea2),
             s.Bool(CKey::TabBarDockBarHorz));
    const COLORREF line = s.Color(CKey::TabsBorder2);
    if (has_active) {
      HLine(dc, band.left, active.left - 1, band.top, line);
      HLine(dc, active.right + 1, band.right, band.top, line);
    } else {
      HLine(dc, band.left, band.right, band.top, line);
    }
    return;
  }
  if (IsNamed(tabs, "CPanelTabWnd")) {
    KeptFill(dc, area, s.Color(CKey::PanelTabsArea1), s.Color(CKey::PanelTabsArea2),
             s.Bool(CKey::PanelTabsAreaHorz));
    // A collapsed group (the pane answers no tab list) closes its row on
    // the right.
    auto* group = FwDynamicDowncast<KitTabbedPane>(const_cast<KitTabWnd*>(tabs)->GetParent());
    if (group && !group->GetTabGroupState()) {
      VLine(dc, area.right - 1, area.top, area.bottom, s.Color(CKey::PanelTabShadow));
      VLine(dc, area.right - 2, area.top, area.bottom, s.Color(CKey::PanelTabBorder));
    }
    return;
  }
  if (InPropertySheet(tabs)) {
    Fill(dc, RECT{area.left, area.top, area.right, area.bottom - 1},
         s.Color(CKey::TabPropertyAreaLight), s.Color(CKey::TabPropertyAreaDark), false);
    HLine(dc, area.left, area.right, area.bottom - 1, s.Color(CKey::TabPropertyAreaBottom));
    return;
  }
  if (InTabbedToolbar(tabs)) {
    Fill(dc, area, s.Color(CKey::TabToolAreaLight), s.Color(CKey::TabToolAreaDark), false);
    const COLORREF dark = s.Color(CKey::TabFrameColorTopDark);
    const COLORREF light = s.Color(CKey::TabFrameColorTopLight);
    if (!has_active) {
      HLine(dc, area.left, area.right, area.bottom - 2, dark);
      HLine(dc, area.left, area.right, area.bottom - 1, light);
    } else {
      HLine(dc, area.left, active.left, area.bottom - 2, dark);
      HLine(dc, active.right, area.right, area.bottom - 2, dark);
      HLine(dc, area.left, active.left, area.bottom - 1, light);
      HLine(dc, active.right, area.right, area.bottom - 1, light);
      HLine(dc, active.left, active.right, area.bottom - 1, s.Color(CKey::TabFrameColorBottonMid));
    }
    return;
  }
  KitVisualManager::OnEraseTabsArea(dc, area, tabs);
}

// The face only: the tab window draws the label through OnDrawTabLabel.
void CReaderStyle::OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active,
                             const KitTabWnd* tabs) {
  using namespace skinned_draw;
  WaitLoaded();
  const int hot = IsHot(tabs, tab) ? 1 : 0;
  const bool bottom = IsBottom(tabs);
  if (IsSpecialTabStyle(tabs)) {
    if (FallbackFill(dc, rect)) return;
    if (InPropertySheet(tabs)) {
      const RECT up{rect.left, rect.top - 2, rect.right, rect.bottom};
      DrawStateCell(dc, kTabPropertySheet, up, (active ? 3 : 0) + hot, bottom);
      SetTextColor(dc, RGB(0, 0, 0));
      return;
    }
    KitVisualManager::OnDrawTab(dc, rect, tab, active, tabs);
    return;
  }
  if (FallbackFill(dc, rect)) return;
  if (InTabbedToolbar(tabs)) {
    DrawStateCell(dc, kTabTabToolbar, rect, (active ? 3 : 0) + hot, bottom);
  } else if (IsNamed(tabs, "CPanelTabWnd") && tabs->GetLocation() == kPanelStripLocation) {
    const CReader_SkinSettings& s = *settings_;
    if (active) {
      const RECT wide{rect.left - 1, rect.top, rect.right + 1, rect.bottom};
      Fill(dc, wide, s.Color(CKey::PanelTabsRect1), s.Color(CKey::PanelTabsRect2),
           s.Bool(CKey::PanelTabsHorz));
      HLine(dc, wide.left, wide.right, rect.top - 2, s.Color(CKey::PanelTabBorder));
      HLine(dc, wide.left, wide.right, rect.top - 1, s.Color(CKey::PanelTabShadow));
      VLine(dc, wide.left, rect.top, rect.bottom, s.Color(CKey::PanelTabBorder));
      HLine(dc, wide.left, wide.right, rect.bottom - 1, s.Color(CKey::PanelTabBorder));
    }
  } else {
    const RECT face{rect.left, rect.top, rect.right, rect.bottom - 4};
    DrawStateCell(dc, kTabHeaders, face, (active ? 0 : 2) + hot, bottom);
  }
}

void CReaderStyle::DrawToolbarTab(HDC dc, const RECT& rect, int tab, BOOL active,
                                  const KitTabWnd* tabs) {
  WaitLoaded();
  std::u16string label;
  if (tabs) tabs->GetTabLabel(tab, label);
  if (skinned_draw::IsSpecialTabStyle(tabs)) {
    if (FallbackFill(dc, rect))
      OnDrawTabLabel(dc, rect, label, active, tabs);
    else
      KitVisualManager::OnDrawTab(dc, rect, tab, active, tabs);
    return;
  }
  if (FallbackFill(dc, rect)) {
    OnDrawTabLabel(dc, rect, label, active, tabs);
    return;
  }
  const int hot = skinned_draw::IsHot(tabs, tab) ? 1 : 0;
  DrawStateCell(dc, kTabDiffTabToolbar, rect, (active ? 3 : 0) + hot, skinned_draw::IsBottom(tabs));
  OnDrawTabLabel(dc, rect, label, active, tabs);
}

void CReaderStyle::OnFillTab(HDC dc, const RECT& rect, int tab, BOOL active,
                             const KitTabWnd* tabs) {
  WaitLoaded();
  if (skinned_draw::IsSpecialTabStyle(tabs)) {
    KitVisualManager::OnFillTab(dc, rect, tab, active, tabs);
    return;
  }
  if (FallbackFill(dc, rect)) return;
  const int hot = skinned_draw::IsHot(tabs, tab) ? 1 : 0;
  DrawStateCell(dc, kTabTabToolbar, rect, (active ? 3 : 0) + hot, skinned_draw::IsBottom(tabs));
}

void CReaderStyle::OnDrawTabLabel(HDC dc, const RECT& rect, const std::u16string& label,
                                  BOOL active, const KitTabWnd* tabs) {
  using namespace skinned_draw;
  WaitLoaded();
  if (IsNamed(tabs, "CPanelTabWnd") && tabs->GetLocation() == kPanelStripLocation) return;
  const CReader_SkinSettings& s = *settings_;
  COLORREF color;
  if (InPropertySheet(tabs))
    color = s.Color(active ? CKey::TabCtrlTextLight : CKey::TabCtrlTextDark);
  else
    color = s.Color(active ? CKey::TabActiveText : CKey::TabText);
  const COLORREF shared = KitGlobalData::Get().clrBarText;
  if (KitDrawManager::IsColor(shared) && tabs && tabs->IsAutoColor()) color = shared;
  RECT text = rect;
  if (IsNamed(tabs, "CToolbarTabWnd"))
    text.right -= 2;
  else if (IsFlatTabs(tabs)) {
    text.left += 6;
    text.right -= 4;
  }
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CReaderStyle::OnDrawTabCloseButton(HDC dc, const RECT& rect, const KitTabWnd*,
                                        BOOL highlighted, BOOL pressed) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  const int cell = highlighted || pressed ? 1 : 0;
  GetStateImage(kTabCloseBtn)
      .GetImages()
      .DrawEx(dc, rect, cell, KitImageList::kAlignCenter, KitImageList::kAlignCenter, 255);
}

void CReaderStyle::OnDrawTabButtonBorder(HDC dc, const RECT& rect, KitButton*, UINT state,
                                         const KitTabWnd*) {
  WaitLoaded();
  if (!(state & (ODS_SELECTED | ODS_HOTLIGHT))) return;
  const COLORREF border = settings_->Color(CKey::TabBtnBorder);
  plain_look::Frame(dc, rect, border, border);
}

KitVisualManager::TabFrameColors CReaderStyle::GetTabFrameColors(const KitTabWnd* tabs) {
  WaitLoaded();
  TabFrameColors colors = KitVisualManager::GetTabFrameColors(tabs);
  colors.border = settings_->Color(CKey::TabsBorder1);
  KitGlobalData& global = KitGlobalData::Get();
  if (global.IsLowColor() || global.IsHighContrast() || no_skin_ ||
      skinned_draw::IsFlatTabs(tabs) || !global.bIsThemed) {
    colors.face = settings_->Color(CKey::TabBarTabsArea1);
    return colors;
  }
  const int active = tabs ? tabs->GetActiveTab() : -1;
  if (!tabs || active < 0 || tabs->GetTabBkColor(active) == COLORREF(-1))
    colors.active_face = global.clrWindow;
  // The kit's face brush follows the skin's dialog colour, as the dialog
  // brush does; the area and the inactive tabs take the tab-area colour.
  HBRUSH face = CreateSolidBrush(settings_->Color(CKey::DialogBackGround));
  if (global.brBtnFace) DeleteObject(global.brBtnFace);
  global.brBtnFace = face;
  colors.face = settings_->Color(CKey::TabFrameColorTopLight);
  return colors;
}

int CReaderStyle::GetTabExtraWidth(const KitTabWnd* tabs) {
  WaitLoaded();
  const CReader_SkinRenderer& toolbar_tab = GetStateImage(kTabTabToolbar);
  if (no_skin_ || skinned_draw::IsSpecialTabStyle(tabs) || !toolbar_tab.IsValid()) return 0;
  return toolbar_tab.GetParams().sides.right / 2;
}

int CReaderStyle::GetTabSpacing(const KitTabWnd* tabs) {
  if (skinned_draw::InPropertySheet(tabs)) return 6;
  if (skinned_draw::InTabbedToolbar(tabs)) return 8;
  return 0;
}

void CReaderStyle::OnDrawTabsMenuButton(HDC dc, const RECT& rect, BOOL highlighted, BOOL pressed,
                                        const KitTabWnd*) {
  WaitLoaded();
  DrawStateCell(dc, kMenuTabMenuBtn, rect, pressed ? 0 : highlighted ? 1 : 2);
}

void CReaderStyle::OnFillTabToolArea(HDC dc, const RECT& rect, const KitTabWnd*) {
  WaitLoaded();
  plain_look::Fill(dc, rect, settings_->Color(CKey::TabToolAreaLight),
                   settings_->Color(CKey::TabToolAreaDark), false);
}

// ---- Floating frames, splitters and frames ---------------------------------------------

COLORREF CReaderStyle::OnFillMiniFrameCaption(HDC dc, const RECT& caption, KitMiniFrame*, BOOL) {
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  const RECT face{caption.left, caption.top, caption.right, caption.bottom - 2};
  KeptFill(dc, face, s.Color(CKey::MiniCaption1), s.Color(CKey::MiniCaption2),
           s.Bool(CKey::MiniCaptionHorz));
  plain_look::Frame(dc, face, s.Color(CKey::MiniTitleBorder), s.Color(CKey::MiniTitleShadow));
  return s.Color(CKey::MiniText);
}

void CReaderStyle::DrawTwoBorders(HDC dc, const RECT& window, int border, COLORREF out1,
                                  COLORREF out2, bool out_horz, COLORREF in1, COLORREF in2,
                                  bool in_horz) {
  KeptFill(dc, window, out1, out2, out_horz);
  RECT inner = window;
  InflateRect(&inner, -(border - 1), -(border - 1));
  KeptFill(dc, inner, in2, in1, in_horz);
}

void CReaderStyle::OnDrawMiniFrameBorder(HDC dc, KitMiniFrame*, const RECT& window, int border) {
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  DrawTwoBorders(dc, window, border, s.Color(CKey::MiniBorderOut1), s.Color(CKey::MiniBorderOut2),
                 s.Bool(CKey::MiniBorderOutHorz), s.Color(CKey::MiniBorderIn1),
                 s.Color(CKey::MiniBorderIn2), s.Bool(CKey::MiniBorderInHorz));
}

void CReaderStyle::OnDrawFloatingToolbarBorder(HDC dc, KitToolbar*, const RECT& window,
                                               int border) {
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  DrawTwoBorders(dc, window, border, s.Color(CKey::FloatBorderOut1), s.Color(CKey::FloatBorderOut2),
                 s.Bool(CKey::FloatBorderOutHorz), s.Color(CKey::FloatBorderIn1),
                 s.Color(CKey::FloatBorderIn2), s.Bool(CKey::FloatBorderInHorz));
}

void CReaderStyle::OnDrawSlider(HDC dc, KitSlider* slider, const RECT& rect, BOOL) {
  using namespace skinned_draw;
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  KitGlobalData& global = KitGlobalData::Get();
  if (global.brBtnFace)
    FillRect(dc, &rect, global.brBtnFace);
  else
    Solid(dc, rect, global.clrBtnFace);
  KitTabbedPane* group = nullptr;
  if (slider && !slider->Bars().empty())
    group = FwDynamicDowncast<KitTabbedPane>(slider->Bars().front());
  if (!group) {
    Solid(dc, rect, s.Color(CKey::SliderFill));
    VLine(dc, rect.left, rect.top, rect.bottom, s.Color(CKey::SliderBorder));
    VLine(dc, rect.right - 1, rect.top, rect.bottom, s.Color(CKey::SliderBorder));
    HLine(dc, rect.left, rect.right, rect.top, s.Color(CKey::SliderBorder));
    return;
  }
  if (!IsNamed(group, "CKL_TabbedControlBar")) return;
  KitTabWnd* tabs = group->GetUnderlyingWindow();
  LONG width = rect.right - rect.left;
  if (tabs && tabs->GetSafeHwnd()) {
    RECT tabs_rect{};
    GetWindowRect(tabs->GetSafeHwnd(), &tabs_rect);
    width = tabs_rect.right - tabs_rect.left;
  }
  Fill(dc, RECT{rect.left, rect.top, rect.left + width, rect.bottom}, s.Color(CKey::PanelTabsArea1),
       s.Color(CKey::PanelTabsArea2), s.Bool(CKey::PanelTabsAreaHorz));
  VLine(dc, rect.left + 26, rect.top, rect.bottom, s.Color(CKey::PanelTabBorder));
  HLine(dc, rect.left + 26, rect.right, rect.top, s.Color(CKey::PanelTabBorder));
}

void CReaderStyle::OnDrawSplitterBorder(HDC, KitSplitterWnd*, const RECT&) {}

void CReaderStyle::OnDrawSplitterBox(HDC dc, KitSplitterWnd*, const RECT& rect) {
  const COLORREF face = KitGlobalData::Get().clrBtnFace;
  plain_look::Frame(dc, rect, face, face);
}

void CReaderStyle::OnFillSplitterBackground(HDC dc, KitSplitterWnd*, const RECT& rect) {
  WaitLoaded();
  if (!no_skin_ && DrawTiledImage(dc, rect, u"Splitter\\BackGround.png")) return;
  plain_look::Solid(dc, rect, settings_->Color(CKey::SplitterBackGround));
}

void CReaderStyle::OnDrawSplitterExtra(HDC, KitSplitterWnd*, const RECT&) {}

BOOL CReaderStyle::IsFrameNonClientDrawn(FwWnd*) { return FALSE; }

void CReaderStyle::OnSetWindowRegion(FwWnd* window, SIZE size) {
  WaitLoaded();
  if (!window || !window->GetSafeHwnd()) return;
  HWND hwnd = window->GetSafeHwnd();
  if (!settings_->Bool(CKey::CaptionWindowRegion)) {
    SetWindowRgn(hwnd, nullptr, TRUE);
    return;
  }
  if (IsZoomed(hwnd) && !skinned_draw::IsNamed(window, "KitPopupMenu")) {
    SetWindowRgn(hwnd, nullptr, TRUE);
    return;
  }
  // Only the top corners are rounded.
  HRGN region = CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 9, 9);
  HRGN lower = CreateRectRgn(0, 9, size.cx, size.cy);
  CombineRgn(region, region, lower, RGN_OR);
  DeleteObject(lower);
  SetWindowRgn(hwnd, region, TRUE);
}

HBRUSH CReaderStyle::GetDialogBackgroundBrush() {
  WaitLoaded();
  KitGlobalData& global = KitGlobalData::Get();
  HBRUSH brush = CreateSolidBrush(settings_->Color(CKey::DialogBackGround));
  if (global.brBtnFace) DeleteObject(global.brBtnFace);
  global.brBtnFace = brush;
  return brush;
}

// ---- Status bar elements ------------------------------------------------------------------

COLORREF CReaderStyle::OnFillRibbonButton(HDC dc, KitRibbonButton* button) {
  WaitLoaded();
  if (!button) return kReaderNoColor;
  const RECT rect = button->GetRect();
  if (FallbackFill(dc, rect)) return kReaderNoColor;
  const bool pressed = button->IsPressed(), checked = button->IsChecked(),
             highlighted = button->IsHighlighted();
  if (!pressed && !checked && !highlighted) return kReaderNoColor;
  if (skinned_draw::IsNamed(button, "KitRibbonComboBox")) {
    if (pressed) DrawStateCell(dc, kStatusCombox, rect, 0);
    return kReaderNoColor;
  }
  const int cell = checked ? (highlighted ? 4 : 3) : pressed ? 2 : 1;
  DrawStateCell(dc, kToolbarBtn, rect, cell);
  return kReaderNoColor;
}

// Of the ribbon bar's elements only combo boxes get a border from the
// skin; the status bar's buttons have none.
void CReaderStyle::OnDrawRibbonButtonBorder(HDC, KitRibbonButton*) { WaitLoaded(); }

void CReaderStyle::OnDrawRibbonEditBorder(HDC dc, KitRibbonEdit* edit) {
  WaitLoaded();
  if (!edit) return;
  if (!FwDynamicDowncast<KitRibbonComboBox>(edit)) {
    KitVisualManager::OnDrawRibbonEditBorder(dc, edit);
    return;
  }
  const RECT rect = edit->GetRect();
  if (FallbackFill(dc, rect)) return;
  if (edit->IsHighlighted() || edit->HasFocus()) {
    const COLORREF outline = settings_->Color(CKey::HighlightButtonBorder1);
    KitDrawManager(dc).Draw3dRect(rect, outline, outline);
    return;
  }
  DrawStateCell(dc, kStatusCombox, rect, 1);
}

COLORREF CReaderStyle::GetRibbonButtonsGroupColor(KitRibbonButtonsGroup*) { return kReaderNoColor; }

COLORREF CReaderStyle::OnDrawRibbonElementFrame(HDC dc, KitRibbonElement*, const RECT& rect) {
  WaitLoaded();
  const KitGlobalData& global = KitGlobalData::Get();
  if (global.IsLowColor() || global.IsHighContrast() || !global.bIsThemed)
    plain_look::Frame(dc, rect, global.clrBtnShadow, global.clrBtnShadow);
  else
    plain_look::Frame(dc, rect, settings_->Color(CKey::ButtonPressTopLeft),
                      settings_->Color(CKey::ButtonPressBottomRight));
  return global.IsHighContrast() ? global.clrBarText : kReaderNoColor;
}

void CReaderStyle::OnDrawRibbonSliderZoomButton(HDC dc, KitRibbonSlider*, const RECT& rect,
                                                BOOL zoom_in, BOOL highlighted, BOOL pressed,
                                                BOOL disabled) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  const int cell = disabled ? 3 : !highlighted ? 0 : pressed ? 2 : 1;
  GetStateImage(zoom_in ? kStatusPlus : kStatusMinus)
      .GetImages()
      .DrawEx(dc, rect, cell, KitImageList::kAlignCenter, KitImageList::kAlignCenter, 255);
}

void CReaderStyle::OnDrawRibbonSliderThumb(HDC dc, KitRibbonSlider*, const RECT& rect,
                                           BOOL highlighted, BOOL pressed, BOOL disabled) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  const int cell = disabled ? 3 : pressed ? 2 : highlighted ? 1 : 0;
  GetStateImage(kStatusThumb)
      .GetImages()
      .DrawEx(dc, rect, cell, KitImageList::kAlignCenter, KitImageList::kAlignCenter, 255);
}

void CReaderStyle::OnDrawRibbonSliderChannel(HDC dc, KitRibbonSlider* slider, const RECT& rect) {
  WaitLoaded();
  const KitImageList& channel = GetPlainImage(kSliderChannel);
  if (channel.IsEmpty()) {
    KitVisualManager::OnDrawRibbonSliderChannel(dc, slider, rect);
    return;
  }
  RECT area = rect;
  if (area.bottom - area.top < 3) area.bottom = area.top + 3;
  InflateRect(&area, 0, 1);
  channel.DrawEx(dc, area, 0, KitImageList::kAlignEnd, KitImageList::kAlignEnd, 255);
}

// ---- Areas, tooltips, windows ------------------------------------------------------------

BOOL CReaderStyle::OnEraseMDIClientArea(HDC dc, const RECT& client) {
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  const bool horizontal = s.Bool(CKey::HorzMDIClientArea);
  const int percent = s.Int(CKey::MDIClientAreaDegree);
  RECT first = client, second = client;
  if (horizontal)
    first.right = second.left = client.left + (client.right - client.left) * percent / 100;
  else
    first.bottom = second.top = client.top + (client.bottom - client.top) * percent / 100;
  if (!IsRectEmpty(&first))
    KeptFill(dc, first, s.Color(CKey::MDIClientArea1), s.Color(CKey::MDIClientArea2), horizontal);
  if (!IsRectEmpty(&second))
    KeptFill(dc, second, s.Color(CKey::MDIClientArea3), s.Color(CKey::MDIClientArea4), horizontal);
  return TRUE;
}

BOOL CReaderStyle::GetToolTipParams(KitTooltipParams& params, UINT kind) {
  WaitLoaded();
  if (!plain_look::RichDisplay()) return KitVisualManager::GetToolTipParams(params, kind);
  const CReader_SkinSettings& s = *settings_;
  params.draw_icon = TRUE;
  params.draw_description = TRUE;
  params.rounded_corners = TRUE;
  params.bold_label = TRUE;
  params.fill = s.Color(CKey::TooltipFill);
  params.fill_gradient = s.Color(CKey::TooltipFillGradient);
  params.text = s.Color(CKey::TooltipText);
  params.border = s.Color(CKey::TooltipBorder);
  return TRUE;
}

BOOL CReaderStyle::OnDrawPressedButtonBackground(HDC dc, const RECT& rect, KitToolbarButton* button,
                                                 COLORREF& text_color) {
  // Asked while pressed and highlighted; drawn at once, with no fallback.
  if (skinned_draw::IsNamed(button, "CReadModeButton") ||
      skinned_draw::IsNamed(button, "CTabbedToolBarButton")) {
    DrawStateCell(dc, kToolbarBtn, rect, 3);
    return TRUE;
  }
  return KitVisualManager::OnDrawPressedButtonBackground(dc, rect, button, text_color);
}

void CReaderStyle::OnFillWindowBackground(FwWnd* window, HDC dc) {
  WaitLoaded();
  if (!window || !window->GetSafeHwnd() || !dc) return;
  RECT client{};
  GetClientRect(window->GetSafeHwnd(), &client);
  plain_look::Solid(dc, client, settings_->Color(CKey::PanelToolbar));
}

COLORREF CReaderStyle::GetWindowBackColor() { return SkinColor(CKey::PanelToolbar); }

COLORREF CReaderStyle::GetToolbarFaceColor() { return SkinColor(CKey::PanelToolbar); }

COLORREF CReaderStyle::GetDialogBackColor() { return SkinColor(CKey::DialogBackGround); }

void CReaderStyle::GetTabControlColors(BOOL selected, COLORREF& face, COLORREF& text) {
  WaitLoaded();
  face = settings_->Color(selected ? CKey::TabCtrlLight : CKey::TabCtrlDark);
  text = settings_->Color(selected ? CKey::TabCtrlTextLight : CKey::TabCtrlTextDark);
}

void CReaderStyle::OnDrawTabControlPageFrame(DRAWITEMSTRUCT* page) {
  WaitLoaded();
  if (!page || !page->hDC) return;
  const COLORREF border = settings_->Color(CKey::TabPropertyAreaBorder);
  plain_look::Frame(page->hDC, page->rcItem, border, border);
}

BOOL CReaderStyle::OnFillTabControlBackground(HDC dc, HWND, const RECT& client) {
  WaitLoaded();
  plain_look::Fill(dc, RECT{client.left, client.top, client.right, client.bottom - 1},
                   settings_->Color(CKey::TabPropertyAreaLight),
                   settings_->Color(CKey::TabPropertyAreaDark), false);
  return TRUE;
}

void CReaderStyle::OnDrawTabControlItem(DRAWITEMSTRUCT* item) {
  WaitLoaded();
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const RECT rect = plain_look::TabItemRect(item, selected);
  POINT mouse{};
  GetCursorPos(&mouse);
  ScreenToClient(item->hwndItem, &mouse);
  const int hot = PtInRect(&item->rcItem, mouse) ? 1 : 0;
  DrawStateCell(dc, kTabPropertySheet, rect, (selected ? 3 : 1) + hot);
  plain_look::DrawTabItemContent(
      item, rect, selected,
      settings_->Color(selected ? CKey::TabCtrlTextLight : CKey::TabCtrlTextDark));
}

void CReaderStyle::OnPaintTabControl(HWND tab_control) {
  plain_look::PaintTabControl(this, tab_control, nullptr);
}

void CReaderStyle::OnDrawDocMessageBar(HDC dc, FwWnd* bar, const RECT& client,
                                       const std::u16string& text) {
  WaitLoaded();
  const CReader_SkinSettings& s = *settings_;
  plain_look::DrawDocMessage(dc, bar, client, text, s.Color(CKey::DocMessageFontColor), [&] {
    plain_look::Fill(dc, client, s.Color(CKey::DocMessageColor1), s.Color(CKey::DocMessageColor2),
                     s.Bool(CKey::HorzDocMessageColor));
  });
}

COLORREF CReaderStyle::GetDropDownArrowColor() { return SkinColor(CKey::ButtonTriang); }

void CReaderStyle::OnDrawCaptionButtonIcon(HDC dc, KitCaptionButton* button, int glyph, BOOL active,
                                           BOOL disabled, const RECT& rect) {
  WaitLoaded();
  if (disabled) {
    plain_look::Glyph(dc, glyph, rect, KitMenuImages::kGray);
    return;
  }
  const CReader_SkinSettings& s = *settings_;
  auto dark = [](COLORREF c) {
    return GetRValue(c) <= 192 && GetGValue(c) <= 192 && GetBValue(c) <= 192;
  };
  bool white;
  if (button && (button->m_bFocused || button->m_bPushed)) {
    const COLORREF face = button->m_bPushed ? s.Color(CKey::CaptionBtnPressedColor)
                                            : s.Color(CKey::CaptionBtnHighlightColor);
    white = dark(face);
  } else {
    white = active != FALSE;
  }
  plain_look::Glyph(dc, glyph, rect, white ? KitMenuImages::kWhite : KitMenuImages::kBlack);
}

void CReaderStyle::OnHighlightArea(HDC dc, const RECT& rect, HighlightKind kind,
                                   KitToolbarButton* button) {
  WaitLoaded();
  const KitGlobalData& global = KitGlobalData::Get();
  if (!plain_look::RichDisplay() || !global.bIsThemed) {
    KitVisualManager::OnHighlightArea(dc, rect, kind, button);
    return;
  }
  const CReader_SkinSettings& s = *settings_;
  auto* bar = button ? FwDynamicDowncast<KitControlBar>(button->m_pWndParent) : nullptr;
  const bool horizontal = !bar || bar->IsHorizontal();
  // An open menu button keeps shades of the kit's own toolbar colours.
  auto* menu_button = FwDynamicDowncast<KitToolbarMenuButton>(button);
  auto* popup_bar = FwDynamicDowncast<KitPopupMenuBar>(bar);
  if (menu_button && menu_button->IsDroppedDown() && !popup_bar) {
    plain_look::Fill(dc, rect, plain_look::Lighten(global.clrToolbarFace, 110),
                     plain_look::Lighten(global.clrToolbarFace2, 110), horizontal);
    return;
  }
  // A popup menu bar with a highlight colour of its own keeps it.
  if (popup_bar && KitDrawManager::IsColor(popup_bar->GetHighlightColor())) {
    plain_look::Solid(dc, rect, popup_bar->GetHighlightColor());
    return;
  }
  switch (kind) {
    case HighlightHot:
      plain_look::Fill(dc, rect, s.Color(CKey::ButtonInteriorHightlight1),
                       s.Color(CKey::ButtonInteriorHightlight2), horizontal);
      plain_look::Frame(dc, rect, s.Color(CKey::HighlightButtonBorder1),
                        s.Color(CKey::HighlightButtonBorder2));
      break;
    case HighlightPressed:
      plain_look::Fill(dc, rect, s.Color(CKey::ButtonInteriorPress1),
                       s.Color(CKey::ButtonInteriorPress2), horizontal);
      plain_look::Frame(dc, rect, s.Color(CKey::ButtonPressTopLeft),
                        s.Color(CKey::ButtonPressBottomRight));
      break;
    case HighlightChecked:
      plain_look::Solid(dc, rect, s.Color(CKey::ButtonInteriorCheck));
      break;
    default:
      KitVisualManager::OnHighlightArea(dc, rect, kind, button);
      break;
  }
}

int CReaderStyle::GetCaptionHeight() const { return KitVisualManager::GetCaptionHeight(); }
