#include "app/chrome/creader_multiminiframewnd.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/controls/reader_windowtext.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "app/chrome/docking/cpaneltabwnd.h"
#include "app/core/config/reader_language.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_smart_dock_marker.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CReader_MiniFrameWnd, KitMiniFrame);
READER_RUNTIME_CLASS(CReader_MultiMiniFrameWnd, KitMultiMiniFrame);

namespace creader_miniframe {

// Displays of 8 bits or less cannot blend: the frame stays opaque there.
// The display's own DC tells its depth; the screen's window DC would
// compose every window's pixels first, at each press and release.
bool CanBlend() {
  HDC screen = ::CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  if (!screen) return false;
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ::DeleteDC(screen);
  return bits > 8;
}

// The caption text's flags: one line, centred vertically, ellipsis.
constexpr UINT kCaptionTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
static_assert(kCaptionTextFlags == 0x8024);

// The dock-site edge under a point by distance alone (the markers, while
// up, answer for the dock manager's own query).
DWORD SiteEdgeAt(KitDockManager* manager, POINT screen) {
  const RECT site = manager->GetDockSiteRect();
  if (!PtInRect(&site, screen)) return 0;
  const LONG s = kKitDockSensitivity;
  if (screen.x < site.left + s) return CBRS_ALIGN_LEFT;
  if (screen.x >= site.right - s) return CBRS_ALIGN_RIGHT;
  if (screen.y < site.top + s) return CBRS_ALIGN_TOP;
  if (screen.y >= site.bottom - s) return CBRS_ALIGN_BOTTOM;
  return 0;
}

// Whether a splitter on that side already holds a program group with tabs.
bool SideHoldsGroup(KitDockManager* manager, DWORD alignment) {
  for (KitSlider* slider : manager->Sliders()) {
    if ((slider->GetAlignment() & CBRS_ALIGN_ANY) != alignment) continue;
    for (KitDockingPane* bar : slider->Bars()) {
      auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(bar);
      if (group && group->GetTabsNum() > 0) return true;
    }
  }
  return false;
}

}  // namespace creader_miniframe

namespace crmf = creader_miniframe;

BOOL CReader_CloseCaptionButton::GetTooltip(std::u16string& text) const {
  CKL_WideString close;
  Reader_LoadString(close, kReaderStringClose);
  text = static_cast<const char16_t*>(close);
  return TRUE;
}

// --- Both frames -----------------------------------------------------------

template <class Base>
KitCaptionButton* CReader_MiniFrameLook<Base>::MakeCaptionButton(UINT hit) {
  if (hit != kKitHitFrameClose || this->FindCaptionButton(hit)) return Base::MakeCaptionButton(hit);
  auto button = std::make_unique<CReader_CloseCaptionButton>(kKitHitFrameClose);
  button->m_bLeftAlign = FALSE;
  button->m_bEnabled = TRUE;
  KitCaptionButton* made = button.get();
  this->buttons_.insert(this->buttons_.begin(), std::move(button));
  return made;
}

template <class Base>
void CReader_MiniFrameLook<Base>::OnCapture(BOOL on) {
  const HWND hwnd = this->m_hWnd;
  if (hwnd && crmf::CanBlend()) {
    const LONG_PTR ex = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (on) {
      ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
      ::SetLayeredWindowAttributes(hwnd, 0, kReaderDragAlpha, LWA_ALPHA);
    } else {
      ::SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
      ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    }
  }
  Base::OnCapture(on);
}

template <class Base>
void CReader_MiniFrameLook<Base>::OnNcPaint() {
  const HWND hwnd = this->m_hWnd;
  RECT window{};
  this->GetWindowRect(&window);
  HDC dc = ::GetWindowDC(hwnd);
  if (!dc) return;
  const RECT whole{0, 0, window.right - window.left, window.bottom - window.top};
  const RECT caption = this->GetCaptionRect();
  KitVisualManager* look = KitVisualManager::GetInstance();
  {
    // The buffer and everything selected into it go with this scope,
    // whichever way it ends.
    KitMemDC buffer(dc, RECT{0, 0, whole.right, caption.bottom});
    HDC mem = buffer.GetDC();
    const BOOL active = ::GetActiveWindow() == hwnd;
    const COLORREF text_color = look->OnFillMiniFrameCaption(mem, caption, this, active);
    this->LayoutCaptionButtons();
    LONG left = caption.left, right = caption.right;
    for (const auto& button : this->buttons_) {
      if (button->m_bHidden) continue;
      if (button->m_bLeftAlign)
        left = std::max(left, button->m_rect.right);
      else
        right = std::min(right, button->m_rect.left);
    }
    const std::u16string text = Reader_WindowText(hwnd);
    RECT text_rect{left + 2, caption.top - 3, right - 2, caption.bottom};
    HGDIOBJ old_font = SelectObject(mem, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, text_color);
    if (text_rect.right > text_rect.left)
      DrawTextW(mem, text.c_str(), static_cast<int>(text.size()), &text_rect,
                crmf::kCaptionTextFlags);
    SelectObject(mem, old_font);
    for (const auto& button : this->buttons_) {
      if (button->m_bHidden) continue;
      const RECT& face = button->m_rect;
      const BOOL disabled = !button->m_bEnabled;
      if (!disabled && button->m_bPushed)
        look->OnDrawMiniFrameButtonPressed(mem, face, KitMiniFrame::kButtonInset,
                                           KitMiniFrame::kButtonInset);
      else if (!disabled && button->m_bFocused)
        look->OnDrawMiniFrameButtonHighlighted(mem, face, KitMiniFrame::kButtonInset,
                                               KitMiniFrame::kButtonInset);
      look->OnDrawCaptionButtonIcon(mem, button.get(), button->GetGlyph(), TRUE, disabled, face);
    }
  }
  if (auto* toolbar = FwDynamicDowncast<KitToolbar>(this->GetFirstBar()))
    look->OnDrawFloatingToolbarBorder(dc, toolbar, whole, KitMiniFrame::kBorder);
  else
    look->OnDrawMiniFrameBorder(dc, this, whole, KitMiniFrame::kBorder);
  ::ReleaseDC(hwnd, dc);
}

template class CReader_MiniFrameLook<KitMiniFrame>;
template class CReader_MiniFrameLook<KitMultiMiniFrame>;

// --- The multi-pane frame ---------------------------------------------------

CReader_DockLayout* CReader_MultiMiniFrameWnd::DocumentLayout() {
  IReader_ChromeHost* host = Reader_GetChromeHost();
  return host ? host->GetActiveDockLayout() : nullptr;
}

int CReader_MultiMiniFrameWnd::GetHighlightedMarker(POINT screen, int under) {
  KitDockManager* manager = GetDockManager();
  if (!manager) return -1;
  const DWORD edge = crmf::SiteEdgeAt(manager, screen);
  if (!edge) return under;
  CReader_DockLayout* layout = DocumentLayout();
  if ((edge & CBRS_ALIGN_LEFT) && (!layout || !layout->FindDockedGroup(CBRS_ALIGN_LEFT)))
    return KitSmartDockMarker::kLeft;
  if ((edge & CBRS_ALIGN_RIGHT) && (!layout || !layout->FindDockedGroup(CBRS_ALIGN_RIGHT)))
    return KitSmartDockMarker::kRight;
  return under;
}

int CReader_MultiMiniFrameWnd::PreDock(int state, KitControlBar* target, int method) {
  // The group docked into keeps the tab it showed.
  auto* target_group = FwDynamicDowncast<KitTabbedPane>(target);
  KitTabWnd* target_tabs = target_group ? target_group->GetUnderlyingWindow() : nullptr;
  const HWND target_hwnd = target_tabs ? target_tabs->m_hWnd : nullptr;
  const int active = target_tabs ? target_tabs->GetActiveTab() : -1;
  const int result = DockBars(state, target, method);
  if (target_hwnd && ::IsWindow(target_hwnd) && active >= 0 &&
      FwWnd::FromHandlePermanent(target_hwnd) == target_tabs)
    target_tabs->SetActiveTab(active);
  return result;
}

int CReader_MultiMiniFrameWnd::DockBars(int state, KitControlBar* target, int method) {
  KitDockManager* manager = GetDockManager();
  auto* target_pane = FwDynamicDowncast<KitDockingPane>(target);
  if (state == kKitPreDockNothing || !manager) return 1;
  if (state == kKitPreDockInto && (!target_pane || !target_pane->CanAcceptTabs())) return 1;
  const std::vector<KitControlBar*> bars = bars_;
  std::vector<HWND> groups;
  for (KitControlBar* bar : bars) {
    auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(bar);
    if (!group) return KitMultiMiniFrame::PreDock(state, target, method);
    group->StoreRecentDockInfo();
    groups.push_back(group->m_hWnd);
  }
  if (bars.empty()) return 1;
  auto* first = static_cast<CKL_TabbedControlBar*>(bars.front());
  POINT cursor{};
  ::GetCursorPos(&cursor);
  const HWND self = m_hWnd;

  if (auto* target_group = FwDynamicDowncast<CKL_TabbedControlBar>(target)) {
    if (!first->CanAcceptTabs() || !target_group->CanAcceptTabs()) return 1;
    if (!first->IsWindowVisible() && bars.size() == 1 &&
        (first->GetDockingMode() & kKitDockModeStandard))
      first->ShowWindow(SW_SHOWNOACTIVATE);
    if (state == kKitPreDockBeside) {
      if (!target_group->IsDocked()) return 1;
      RECT r{};
      target_group->GetWindowRect(&r);
      const DWORD side = manager->SideForTarget(r, cursor) & 0xF000;
      if (!side) return 1;
      const BOOL after = side == CBRS_ALIGN_RIGHT || side == CBRS_ALIGN_BOTTOM;
      KitDockingPane* previous = target_group;
      for (KitControlBar* bar : bars) {
        auto* group = static_cast<CKL_TabbedControlBar*>(bar);
        if (!group->DockBeside(previous, after)) break;
        previous = group;
      }
    } else if (state == kKitPreDockInto) {
      const bool docked_vertical = target_group->IsDocked() && !target_group->IsHorizontalGroup();
      for (KitControlBar* bar : bars) {
        auto* group = static_cast<CKL_TabbedControlBar*>(bar);
        // A bottom-group bar stays listed in this frame.
        if (docked_vertical && group->IsBottomGroup()) return 1;
        RemoveBar(group);
        target_group->AddTab(group);
      }
      if (::IsWindow(self)) {
        ShowWindow(SW_HIDE);
        SetWindowPos(nullptr, m_rectRecentFloat.left, m_rectRecentFloat.top,
                     m_rectRecentFloat.right - m_rectRecentFloat.left,
                     m_rectRecentFloat.bottom - m_rectRecentFloat.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        EndDrag();
        SendMessageW(self, CheckEmptyMessage(), 0, 0);
      }
    } else {
      return 1;
    }
  } else if (!DockToSide(cursor)) {
    return 1;
  }
  if (::IsWindow(self) && FwWnd::FromHandlePermanent(self) == this) FinishDocking(target);
  for (HWND hwnd : groups) {
    auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(FwWnd::FromHandlePermanent(hwnd));
    if (group && ::IsWindow(hwnd))
      if (KitTabWnd* tabs = group->GetUnderlyingWindow()) tabs->RecalcLayout();
  }
  manager->RecalcLayout();
  return 0;
}

void CReader_MultiMiniFrameWnd::FinishDocking(KitControlBar* target) {
  const HWND self = m_hWnd;
  SendMessageW(self, CheckEmptyMessage(), 0, 0);
  if (!::IsWindow(self) || FwWnd::FromHandlePermanent(self) != this) return;
  SetWindowPos(nullptr, m_rectRecentFloat.left, m_rectRecentFloat.top,
               m_rectRecentFloat.right - m_rectRecentFloat.left,
               m_rectRecentFloat.bottom - m_rectRecentFloat.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (auto* pane = FwDynamicDowncast<KitDockingPane>(target)) pane->AdjustLayout();
  SendMessage(WM_NCPAINT, 1, 0);
}

int CReader_MultiMiniFrameWnd::DockToSide(POINT cursor) {
  KitDockManager* manager = GetDockManager();
  if (!manager) return 0;
  const DWORD alignment = manager->EdgeAt(cursor) & CBRS_ALIGN_ANY;
  if (!alignment || !manager->IsAlignmentEnabled(alignment)) return 0;
  if (crmf::SideHoldsGroup(manager, alignment)) return 0;
  if (alignment == CBRS_ALIGN_BOTTOM) return 0;
  const std::vector<KitControlBar*> bars = bars_;
  auto* first = FwDynamicDowncast<CKL_TabbedControlBar>(GetFirstBar());
  if (!first) return 0;
  if (alignment == CBRS_ALIGN_LEFT) {
    CReader_DockLayout* layout = DocumentLayout();
    KitTabbedPane* horizontal = layout ? layout->FindHorizontalDockedGroup() : nullptr;
    if (!horizontal) {
      // Without a layout to ask, a docked horizontal program group of the
      // same frame takes the bottom-group panes all the same.
      for (KitTabbedPane* each : KitTabbedPane::Groups()) {
        auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(each);
        if (group && group != first && group->IsDocked() && group->IsHorizontalGroup() &&
            group->GetDockManager() == manager) {
          horizontal = group;
          break;
        }
      }
    }
    if (horizontal && horizontal != first) {
      std::vector<KitDockingPane*> bottom;
      first->TakeTabs(bottom, 1);
      for (KitDockingPane* pane : bottom) horizontal->AddTab(pane, TRUE, FALSE, TRUE);
      horizontal->AdjustLayout();
      if (first->GetTabsNum() == 0) {
        // Nothing of the top group was dragged: the group goes with its
        // frame and nothing docks.
        RemoveBar(first);
        first->DestroyWindow();
        const HWND self = m_hWnd;
        if (::IsWindow(self)) SendMessageW(self, CheckEmptyMessage(), 0, 0);
        manager->RecalcLayout();
        return 0;
      }
    }
  }
  const DWORD flags = alignment == CBRS_ALIGN_LEFT ? 0 : kKitDockOuterEdge;
  KitDockingPane* previous = nullptr;
  for (KitControlBar* bar : bars) {
    auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(bar);
    if (!group || !group->m_hWnd) continue;
    if (previous) {
      group->DockBeside(previous, TRUE);
    } else if (!group->DockToFrameWindow(alignment, nullptr, flags)) {
      return 0;
    }
    previous = group;
  }
  return previous ? 1 : 0;
}

BOOL CReader_MultiMiniFrameWnd::DockFrame(KitMiniFrame* other, int method) {
  if (!other || other == this ||
      (method != kKitDockMethodMouse && method != kKitDockMethodStandard))
    return FALSE;
  auto* own = FwDynamicDowncast<KitDockingPane>(GetFirstBar());
  if (!own || !own->GetEnabledAlignment()) return FALSE;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  RECT window{};
  GetWindowRect(&window);
  RECT caption = GetCaptionRect();
  OffsetRect(&caption, window.left, window.top);
  // The bar under the pointer: the frame's caption stands for the first
  // bar; a group's tab strip for that group.
  KitDockingPane* into = PtInRect(&caption, cursor) ? own : nullptr;
  for (KitControlBar* bar : bars_) {
    auto* group = FwDynamicDowncast<KitTabbedPane>(bar);
    KitTabWnd* tabs = group ? group->GetUnderlyingWindow() : nullptr;
    if (into || !tabs || !tabs->m_hWnd) continue;
    RECT strip{};
    tabs->GetTabsRect(strip);
    ::MapWindowPoints(tabs->m_hWnd, nullptr, reinterpret_cast<POINT*>(&strip), 2);
    if (PtInRect(&strip, cursor)) into = group;
  }
  if (!into) return FALSE;
  const std::vector<KitControlBar*> bars = other->Bars();
  bool docked = false;
  for (KitControlBar* bar : bars) {
    auto* pane = FwDynamicDowncast<KitDockingPane>(bar);
    if (!pane) continue;
    if (auto* group = FwDynamicDowncast<KitTabbedPane>(into)) {
      other->RemoveBar(pane);
      docked = group->AddTab(pane, TRUE, FALSE, TRUE) || docked;
    } else {
      docked = pane->AttachToTabWnd(into, method) != nullptr || docked;
    }
  }
  if (!docked) return FALSE;
  const HWND other_hwnd = other->m_hWnd;
  if (other_hwnd && ::IsWindow(other_hwnd)) {
    ::SendMessageW(other_hwnd, CheckEmptyMessage(), 0, 0);
    if (::IsWindow(other_hwnd) && FwWnd::FromHandlePermanent(other_hwnd) == other) {
      const RECT& r = other->m_rectRecentFloat;
      other->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  ArrangeBars();
  SendMessage(WM_NCPAINT, 1, 0);
  return TRUE;
}

void CReader_MultiMiniFrameWnd::ArrangeBars() {
  if (!m_hWnd || bars_.empty()) return;
  RECT client{};
  GetClientRect(&client);
  client.right += 2;
  std::vector<KitControlBar*> shown;
  for (KitControlBar* bar : bars_)
    if (bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE)) shown.push_back(bar);
  if (shown.empty()) shown = bars_;
  HDWP batch = BeginDeferWindowPos(static_cast<int>(shown.size()));
  const LONG each = client.bottom / static_cast<LONG>(shown.size());
  LONG top = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    const LONG bottom = i + 1 == shown.size() ? client.bottom : top + each;
    if (batch)
      batch = DeferWindowPos(batch, shown[i]->m_hWnd, nullptr, 0, top, client.right, bottom - top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    top = bottom;
  }
  if (batch) EndDeferWindowPos(batch);
}

void CReader_MultiMiniFrameWnd::OnLButtonDblClk(UINT flags, POINT point) {
  CReader_DockLayout* layout = DocumentLayout();
  if (layout && layout->AreAllHidden()) {
    KitMultiMiniFrame::OnLButtonDblClk(flags, point);
    return;
  }
  KitControlBar* first = GetFirstBar();
  if (auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(first)) {
    if (!layout) layout = group->GetLayout();
    if (layout) layout->OnMiniFrameDoubleClick(group);
    return;
  }
  if (auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(first))
    pane->DockToFrameWindow(CBRS_ALIGN_RIGHT, nullptr, 0);
}
