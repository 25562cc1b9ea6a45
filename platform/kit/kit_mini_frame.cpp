#include "platform/kit/kit_mini_frame.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/kit/kit_smart_dock_marker.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitMiniFrame::kClass = FwRuntimeClassOf<KitMiniFrame, FwWnd>("KitMiniFrame");
const FwRuntimeClass KitMultiMiniFrame::kClass =
    FwRuntimeClassOf<KitMultiMiniFrame, KitMiniFrame>("KitMultiMiniFrame");

namespace kit_mini_frame {

std::vector<KitControlBar*>& FloatingBarList() {
  static std::vector<KitControlBar*> bars;
  return bars;
}

std::vector<KitMiniFrame*>& FrameList() {
  static std::vector<KitMiniFrame*> frames;
  return frames;
}

// The owner frame each mini frame docks into, kept beside the window.
FwFrameWnd* OwnerFrame(HWND hwnd) {
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  return owner ? FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandlePermanent(owner)) : nullptr;
}

}  // namespace kit_mini_frame

KitMiniFrame::KitMiniFrame() = default;

KitMiniFrame::~KitMiniFrame() {
  auto& frames = kit_mini_frame::FrameList();
  frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

UINT KitMiniFrame::CheckEmptyMessage() {
  static const UINT message = RegisterWindowMessageW(u"KitMiniFrame.CheckEmpty");
  return message;
}

const std::vector<KitControlBar*>& KitMiniFrame::FloatingBars() {
  return kit_mini_frame::FloatingBarList();
}

void KitMiniFrame::DestroyFramesDockingInto(const FwFrameWnd* site) {
  std::vector<HWND> doomed;
  for (KitMiniFrame* frame : kit_mini_frame::FrameList()) {
    for (KitControlBar* bar : frame->Bars()) {
      const auto* pane = FwDynamicDowncast<KitDockingPane>(bar);
      if (pane && pane->m_pDockSite == site) {
        doomed.push_back(frame->m_hWnd);
        break;
      }
    }
  }
  for (HWND hwnd : doomed)
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

BOOL KitMiniFrame::Create(LPCWSTR title, FwWnd* frame, const RECT& rect) {
  if (!frame || !frame->m_hWnd || m_hWnd) return FALSE;
  if (!CreateEx(WS_EX_TOOLWINDOW, FwDefaultWindowClass(), title,
                WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, frame->m_hWnd, 0))
    return FALSE;
  m_rectRecentFloat = rect;
  kit_mini_frame::FrameList().push_back(this);
  return TRUE;
}

FwFrameWnd* KitMiniFrame::GetDockSiteFrame() const {
  return m_hWnd ? kit_mini_frame::OwnerFrame(m_hWnd) : nullptr;
}

KitDockManager* KitMiniFrame::GetDockManager() const {
  FwFrameWnd* frame = GetDockSiteFrame();
  return frame && frame->m_hWnd ? KitDockManager::FromFrame(frame->m_hWnd) : nullptr;
}

void KitMiniFrame::AddBar(KitControlBar* bar) {
  if (!bar || !bar->m_hWnd || !m_hWnd) return;
  if (std::find(bars_.begin(), bars_.end(), bar) != bars_.end()) return;
  if (!multi_ && !bars_.empty()) {
    KitControlBar* old = bars_.front();
    RemoveBar(old);
    if (FwFrameWnd* frame = GetDockSiteFrame()) ::SetParent(old->m_hWnd, frame->m_hWnd);
  }
  bars_.push_back(bar);
  auto& floating = kit_mini_frame::FloatingBarList();
  if (std::find(floating.begin(), floating.end(), bar) == floating.end()) floating.push_back(bar);
  ::SetParent(bar->m_hWnd, m_hWnd);
  bar->SetWindowPos(nullptr, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (bars_.size() == 1) {
    std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(bar->m_hWnd)) + 1, u'\0');
    ::GetWindowTextW(bar->m_hWnd, text.data(), static_cast<int>(text.size()));
    ::SetWindowTextW(m_hWnd, text.c_str());
  }
  SetCaptionButtons();
  ArrangeBars();
}

void KitMiniFrame::RemoveBar(KitControlBar* bar) {
  auto at = std::find(bars_.begin(), bars_.end(), bar);
  if (at == bars_.end()) return;
  bars_.erase(at);
  auto& floating = kit_mini_frame::FloatingBarList();
  floating.erase(std::remove(floating.begin(), floating.end(), bar), floating.end());
  if (m_hWnd) ArrangeBars();
}

void KitMiniFrame::ArrangeBars() {
  if (!m_hWnd || bars_.empty()) return;
  RECT client{};
  GetClientRect(&client);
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

// Caption.

int KitMiniFrame::GetCaptionHeight() const {
  return KitVisualManager::GetInstance()->GetCaptionHeight();
}

RECT KitMiniFrame::GetCaptionRect() const {
  RECT window{};
  GetWindowRect(&window);
  return RECT{kBorder, kBorder, window.right - window.left - kBorder, kBorder + GetCaptionHeight()};
}

void KitMiniFrame::SetCaptionButtons() {
  buttons_.clear();
  pressed_button_ = nullptr;
  auto* pane = FwDynamicDowncast<KitDockingPane>(GetFirstBar());
  if (!pane || pane->CanBeClosed()) MakeCaptionButton(kKitHitFrameClose);
  LayoutCaptionButtons();
}

KitCaptionButton* KitMiniFrame::MakeCaptionButton(UINT hit) {
  if (KitCaptionButton* button = FindCaptionButton(hit)) return button;
  buttons_.push_back(std::make_unique<KitCaptionButton>(hit, FALSE));
  return buttons_.back().get();
}

KitCaptionButton* KitMiniFrame::FindCaptionButton(UINT hit) const {
  for (const auto& button : buttons_)
    if (button->m_nHit == hit) return button.get();
  return nullptr;
}

void KitMiniFrame::LayoutCaptionButtons() {
  if (!m_hWnd) return;
  const RECT caption = GetCaptionRect();
  const SIZE size = KitCaptionButton::GetSize(caption.bottom - caption.top);
  LONG left = caption.left + 2, right = caption.right - 2;
  const LONG top = caption.top + (caption.bottom - caption.top - size.cy) / 2;
  for (const auto& button : buttons_) {
    if (button->m_bHidden) continue;
    if (button->m_bLeftAlign) {
      button->m_rect = RECT{left, top, left + size.cx, top + size.cy};
      left += size.cx;
    } else {
      button->m_rect = RECT{right - size.cx, top, right, top + size.cy};
      right -= size.cx;
    }
  }
}

void KitMiniFrame::OnPressButtons(UINT hit) {
  if (hit != kKitHitFrameClose && hit != kKitHitPaneClose) return;
  const std::vector<KitControlBar*> bars = bars_;
  for (KitControlBar* bar : bars) bar->ShowControlBar(FALSE, FALSE, FALSE);
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void KitMiniFrame::OnNcPaint() {
  RECT window{};
  GetWindowRect(&window);
  HDC dc = GetWindowDC(m_hWnd);
  if (!dc) return;
  const RECT whole{0, 0, window.right - window.left, window.bottom - window.top};
  const RECT caption = GetCaptionRect();
  {
    KitMemDC buffer(dc, RECT{0, 0, whole.right, caption.bottom}, &paint_buffer_);
    HDC mem = buffer.GetDC();
    KitVisualManager* look = KitVisualManager::GetInstance();
    const BOOL active = GetActiveWindow() == m_hWnd;
    const COLORREF text_color = look->OnFillMiniFrameCaption(mem, caption, this, active);
    LayoutCaptionButtons();
    // The text sits between the left- and the right-aligned buttons.
    LONG left = caption.left, right = caption.right;
    for (const auto& button : buttons_) {
      if (button->m_bHidden) continue;
      if (button->m_bLeftAlign) {
        left = std::max(left, button->m_rect.right);
      } else {
        right = std::min(right, button->m_rect.left);
      }
    }
    std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(m_hWnd)) + 1, u'\0');
    ::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    RECT text_rect{left + 2, caption.top, right - 2, caption.bottom};
    HGDIOBJ old_font = SelectObject(mem, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, text_color);
    DrawTextW(mem, text.c_str(), static_cast<int>(text.size()), &text_rect,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(mem, old_font);
    // The caption is dark in both states: the glyphs take the light ink.
    for (const auto& button : buttons_) {
      if (button->m_bHidden) continue;
      const RECT& face = button->m_rect;
      const BOOL disabled = !button->m_bEnabled;
      if (!disabled && button->m_bPushed)
        look->OnDrawMiniFrameButtonPressed(mem, face, kButtonInset, kButtonInset);
      else if (!disabled && button->m_bFocused)
        look->OnDrawMiniFrameButtonHighlighted(mem, face, kButtonInset, kButtonInset);
      look->OnDrawCaptionButtonIcon(mem, button.get(), button->GetGlyph(), TRUE, disabled, face);
    }
  }
  // The border all round, over the buffered caption strip's edge.
  // A frame that floats a toolbar has the look's toolbar border.
  KitVisualManager* look = KitVisualManager::GetInstance();
  if (auto* toolbar = FwDynamicDowncast<KitToolbar>(GetFirstBar()))
    look->OnDrawFloatingToolbarBorder(dc, toolbar, whole, kBorder);
  else
    look->OnDrawMiniFrameBorder(dc, this, whole, kBorder);
  ReleaseDC(m_hWnd, dc);
}

LRESULT KitMiniFrame::OnNcHitTest(POINT screen) {
  RECT window{};
  GetWindowRect(&window);
  if (!PtInRect(&window, screen)) return HTNOWHERE;
  const POINT local{screen.x - window.left, screen.y - window.top};
  const RECT caption = GetCaptionRect();
  if (PtInRect(&caption, local)) {
    LayoutCaptionButtons();
    for (const auto& button : buttons_)
      if (!button->m_bHidden && PtInRect(&button->m_rect, local)) return button->m_nHit;
    return kKitHitCaption;
  }
  RECT client{};
  GetClientRect(&client);
  MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return PtInRect(&client, screen) ? HTCLIENT : HTBORDER;
}

void KitMiniFrame::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  ArrangeBars();
}

BOOL KitMiniFrame::OnEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}

// The drag.

void KitMiniFrame::StartDrag(POINT screen, BOOL started) {
  drag_ = started ? DragState::kMoving : DragState::kPending;
  drag_start_ = drag_last_ = screen;
  ::SetCapture(m_hWnd);
  OnCapture(TRUE);
}

void KitMiniFrame::EndDrag() {
  const bool had = drag_ != DragState::kNone;
  drag_ = DragState::kNone;
  pressed_button_ = nullptr;
  if (KitDockManager* manager = GetDockManager()) manager->GetSmartDockMarkers()->Hide();
  if (m_hWnd && GetCapture() == m_hWnd) {
    ReleaseCapture();
  } else if (had && m_hWnd) {
    OnCapture(FALSE);
  }
  if (m_hWnd) GetWindowRect(&m_rectRecentFloat);
}

int KitMiniFrame::FindDockTarget(POINT screen, KitControlBar** target) const {
  *target = nullptr;
  KitDockManager* manager = GetDockManager();
  if (!manager) return kKitPreDockNothing;
  BOOL on_caption = FALSE;
  KitDockingPane* pane = manager->PaneAt(screen, &on_caption);
  auto* own = FwDynamicDowncast<KitDockingPane>(GetFirstBar());
  if (pane && own) {
    *target = pane;
    return on_caption ? kKitPreDockInto : kKitPreDockNothing;
  }
  return manager->EdgeAt(screen) ? kKitPreDockBeside : kKitPreDockNothing;
}

void KitMiniFrame::OnDragStep(POINT screen) {
  RECT window{};
  GetWindowRect(&window);
  SetWindowPos(nullptr, window.left + screen.x - drag_last_.x, window.top + screen.y - drag_last_.y,
               0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  drag_last_ = screen;
  KitDockManager* manager = GetDockManager();
  if (!manager) return;
  auto* pane = FwDynamicDowncast<KitDockingPane>(GetFirstBar());
  const DWORD mode = pane ? pane->GetDockingMode() : KitDockManager::GetDockingMode();
  if (mode & kKitDockModeSmart) {
    KitSmartDockMarkers* markers = manager->GetSmartDockMarkers();
    BOOL on_caption = FALSE;
    KitDockingPane* target = pane ? manager->PaneAt(screen, &on_caption) : nullptr;
    // The central group stands over the pane under the pointer, else over
    // the client area when the pointer is there.
    RECT target_rect{0, 0, 0, 0};
    if (target) {
      target->GetWindowRect(&target_rect);
    } else if (pane) {
      const RECT rest = manager->GetClientAreaRect();
      if (PtInRect(&rest, screen)) target_rect = rest;
    }
    markers->Show(manager->GetDockSiteRect(), target_rect);
    markers->Highlight(GetHighlightedMarker(screen, markers->MarkerAt(screen)));
    return;
  }
  // Another floating frame's caption under the pointer takes this one's
  // panes as tabs.
  for (KitMiniFrame* other : kit_mini_frame::FrameList()) {
    if (other == this || !other->m_hWnd || !other->IsWindowVisible() ||
        other->GetDockManager() != manager)
      continue;
    RECT caption = other->GetCaptionRect(), window{};
    other->GetWindowRect(&window);
    OffsetRect(&caption, window.left, window.top);
    if (!PtInRect(&caption, screen)) continue;
    HWND self = m_hWnd;
    EndDrag();
    if (other->DockFrame(this, kKitDockMethodMouse) || !IsWindow(self)) return;
    StartDrag(screen, TRUE);
    return;
  }
  KitControlBar* target = nullptr;
  const int state = FindDockTarget(screen, &target);
  if (state == kKitPreDockNothing) return;
  EndDrag();
  PreDock(state, target, kKitDockMethodMouse);
}

void KitMiniFrame::OnDrop(POINT screen) {
  KitDockManager* manager = GetDockManager();
  auto* pane = FwDynamicDowncast<KitDockingPane>(GetFirstBar());
  const DWORD mode = pane ? pane->GetDockingMode() : KitDockManager::GetDockingMode();
  if (!manager || !(mode & kKitDockModeSmart)) {
    EndDrag();
    return;
  }
  KitSmartDockMarkers* markers = manager->GetSmartDockMarkers();
  const int marker = markers->GetHighlighted();
  KitDockingPane* target = manager->PaneAt(screen);
  // The markers decide while they are up; they go with the drag.
  drag_ = DragState::kNone;
  if (GetCapture() == m_hWnd) ReleaseCapture();
  HWND self = m_hWnd;
  if (marker == KitSmartDockMarker::kCentreTab && target) {
    PreDock(kKitPreDockInto, target, kKitDockMethodMouse);
  } else if (KitSmartDockMarker::IsCentral(marker) && target) {
    PreDock(kKitPreDockBeside, target, kKitDockMethodMouse);
  } else if (marker >= 0 && marker != KitSmartDockMarker::kCentreTab) {
    // A side marker, or a central arrow over the client area.
    PreDock(kKitPreDockBeside, nullptr, kKitDockMethodMouse);
  }
  markers->Hide();
  if (IsWindow(self)) GetWindowRect(&m_rectRecentFloat);
}

int KitMiniFrame::PreDock(int state, KitControlBar* target, int method) {
  (void)method;
  KitDockManager* manager = GetDockManager();
  KitControlBar* bar = GetFirstBar();
  if (!manager || !bar || state == kKitPreDockNothing) return 1;
  POINT cursor{};
  GetCursorPos(&cursor);
  auto* pane = FwDynamicDowncast<KitDockingPane>(bar);
  auto* target_pane = FwDynamicDowncast<KitDockingPane>(target);
  const std::vector<KitControlBar*> bars = bars_;
  HWND self = m_hWnd;
  if (state == kKitPreDockInto) {
    if (!pane || !target_pane || !target_pane->CanAcceptTabs()) return 1;
    for (KitControlBar* each : bars)
      if (auto* p = FwDynamicDowncast<KitDockingPane>(each)) p->AttachToTabWnd(target_pane, method);
  } else if (state == kKitPreDockBeside) {
    if (target_pane && target_pane->IsDocked()) {
      if (!pane) return 1;
      RECT r{};
      target_pane->GetWindowRect(&r);
      const DWORD side = manager->SideForTarget(r, cursor);
      const BOOL after = side == CBRS_ALIGN_RIGHT || side == CBRS_ALIGN_BOTTOM;
      KitDockingPane* previous = target_pane;
      for (KitControlBar* each : bars)
        if (auto* p = FwDynamicDowncast<KitDockingPane>(each)) {
          p->DockBeside(previous, after);
          previous = p;
        }
    } else {
      const DWORD alignment = manager->EdgeAt(cursor);
      if (!alignment || !manager->IsAlignmentEnabled(alignment)) return 1;
      if (!pane) {
        RemoveBar(bar);
        if (!manager->DockToolbar(bar, alignment)) {
          AddBar(bar);
          return 1;
        }
      } else {
        KitDockingPane* previous = nullptr;
        for (KitControlBar* each : bars) {
          auto* p = FwDynamicDowncast<KitDockingPane>(each);
          if (!p) continue;
          if (previous) {
            p->DockBeside(previous, TRUE);
          } else if (!p->DockToFrameWindow(alignment, nullptr,
                                           manager->IsOuterEdgeDrop() ? kKitDockOuterEdge : 0)) {
            return 1;
          }
          previous = p;
        }
      }
    }
  } else {
    return 1;
  }
  if (IsWindow(self)) SendMessageW(self, CheckEmptyMessage(), 0, 0);
  return 0;
}

BOOL KitMiniFrame::DockFrame(KitMiniFrame* other, int method) {
  if (!other || other == this || !multi_) return FALSE;
  auto* own = FwDynamicDowncast<KitDockingPane>(GetFirstBar());
  if (!own || !own->GetEnabledAlignment()) return FALSE;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT caption = GetCaptionRect(), window{};
  GetWindowRect(&window);
  OffsetRect(&caption, window.left, window.top);
  if (!PtInRect(&caption, cursor)) return FALSE;
  const std::vector<KitControlBar*> bars = other->Bars();
  bool docked = false;
  for (KitControlBar* bar : bars)
    if (auto* pane = FwDynamicDowncast<KitDockingPane>(bar))
      docked = pane->AttachToTabWnd(own, method) != nullptr || docked;
  if (!docked) return FALSE;
  if (other->m_hWnd) other->SendMessage(CheckEmptyMessage(), 0, 0);
  ArrangeBars();
  SendMessage(WM_NCPAINT, 1, 0);
  return TRUE;
}

BOOL KitMiniFrame::DockBack() {
  KitDockManager* manager = GetDockManager();
  if (!manager) return FALSE;
  const std::vector<KitControlBar*> bars = bars_;
  HWND self = m_hWnd;
  GetWindowRect(&m_rectRecentFloat);
  BOOL docked = FALSE;
  KitDockingPane* previous = nullptr;
  for (KitControlBar* bar : bars) {
    auto* pane = FwDynamicDowncast<KitDockingPane>(bar);
    if (!pane) {
      RemoveBar(bar);
      if (manager->DockToolbar(bar, bar->m_dwRecentAlignment)) {
        docked = TRUE;
      } else {
        AddBar(bar);
      }
      continue;
    }
    pane->m_rectRecentFloat = m_rectRecentFloat;
    if (previous ? pane->DockBeside(previous, TRUE)
                 : pane->DockToFrameWindow(pane->m_dwRecentAlignment)) {
      docked = TRUE;
      previous = pane;
    }
  }
  if (IsWindow(self)) SendMessageW(self, CheckEmptyMessage(), 0, 0);
  return docked;
}

// Mouse.

void KitMiniFrame::OnMouseMove(UINT flags, POINT point) {
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  switch (drag_) {
    case DragState::kButton:
      if (pressed_button_) {
        const BOOL over = static_cast<UINT>(OnNcHitTest(screen)) == pressed_button_->m_nHit;
        if (over != pressed_button_->m_bPushed) {
          pressed_button_->m_bPushed = over;
          SendMessage(WM_NCPAINT, 1, 0);
        }
      }
      return;
    case DragState::kPending:
      if (std::abs(screen.x - drag_start_.x) <= GetSystemMetrics(SM_CXDRAG) &&
          std::abs(screen.y - drag_start_.y) <= GetSystemMetrics(SM_CYDRAG))
        return;
      drag_ = DragState::kMoving;
      [[fallthrough]];
    case DragState::kMoving:
      OnDragStep(screen);
      return;
    default:
      FwWnd::OnMouseMove(flags, point);
  }
}

void KitMiniFrame::OnLButtonUp(UINT flags, POINT point) {
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  switch (drag_) {
    case DragState::kButton: {
      KitCaptionButton* button = pressed_button_;
      drag_ = DragState::kNone;
      pressed_button_ = nullptr;
      if (GetCapture() == m_hWnd) ReleaseCapture();
      if (!button) return;
      button->m_bPushed = FALSE;
      SendMessage(WM_NCPAINT, 1, 0);
      if (static_cast<UINT>(OnNcHitTest(screen)) == button->m_nHit) OnPressButtons(button->m_nHit);
      return;
    }
    case DragState::kPending:
      EndDrag();
      return;
    case DragState::kMoving:
      OnDrop(screen);
      return;
    default:
      FwWnd::OnLButtonUp(flags, point);
  }
}

void KitMiniFrame::OnLButtonDblClk(UINT, POINT) { DockBack(); }

void KitMiniFrame::OnCaptureChanged(FwWnd* wnd) {
  if (drag_ == DragState::kButton && pressed_button_) {
    pressed_button_->m_bPushed = FALSE;
    pressed_button_ = nullptr;
    drag_ = DragState::kNone;
    SendMessage(WM_NCPAINT, 1, 0);
  } else {
    // A drop clears the drag state first: its markers still decide.
    if (drag_ != DragState::kNone)
      if (KitDockManager* manager = GetDockManager()) manager->GetSmartDockMarkers()->Hide();
    drag_ = DragState::kNone;
    OnCapture(FALSE);
  }
  FwWnd::OnCaptureChanged(wnd);
}

BOOL KitMiniFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (message == CheckEmptyMessage()) {
    if (bars_.empty()) {
      DestroyWindow();
    } else {
      bool visible = false;
      for (KitControlBar* bar : bars_) visible = visible || (bar->GetStyle() & WS_VISIBLE);
      if (!visible) ShowWindow(SW_HIDE);
    }
    *result = 0;
    return TRUE;
  }
  switch (message) {
    case WM_NCCALCSIZE: {
      RECT& r = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                       : *reinterpret_cast<RECT*>(lParam);
      r.left = std::min(r.right, r.left + kBorder);
      r.right = std::max(r.left, r.right - kBorder);
      r.top = std::min(r.bottom, r.top + kBorder + GetCaptionHeight());
      r.bottom = std::max(r.top, r.bottom - kBorder);
      *result = 0;
      return TRUE;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam == static_cast<WPARAM>(kKitHitCaption)) {
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        StartDrag(screen, FALSE);
      } else if (KitCaptionButton* button = FindCaptionButton(static_cast<UINT>(wParam))) {
        if (button->m_bEnabled) {
          drag_ = DragState::kButton;
          pressed_button_ = button;
          button->m_bPushed = TRUE;
          ::SetCapture(m_hWnd);
          SendMessage(WM_NCPAINT, 1, 0);
        }
      }
      *result = 0;
      return TRUE;
    case WM_NCLBUTTONDBLCLK:
      // A double click on a caption button is the button's; on the caption
      // it is the frame's double click.
      if (wParam == static_cast<WPARAM>(kKitHitCaption)) {
        POINT client = screen;
        ::ScreenToClient(m_hWnd, &client);
        OnLButtonDblClk(0, client);
      }
      *result = 0;
      return TRUE;
    case WM_NCACTIVATE:
      SendMessage(WM_NCPAINT, 1, 0);
      *result = TRUE;
      return TRUE;
    case WM_MOUSEACTIVATE:
      *result = MA_NOACTIVATE;
      return TRUE;
    default:
      break;
  }
  return FwWnd::OnMessage(message, wParam, lParam, result);
}

void KitMiniFrame::OnClose() { OnPressButtons(kKitHitFrameClose); }

void KitMiniFrame::OnDestroy() {
  if (GetCapture() == m_hWnd) ReleaseCapture();
  auto& floating = kit_mini_frame::FloatingBarList();
  for (KitControlBar* bar : bars_)
    floating.erase(std::remove(floating.begin(), floating.end(), bar), floating.end());
  bars_.clear();
  auto& frames = kit_mini_frame::FrameList();
  frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
  FwWnd::OnDestroy();
}

void KitMiniFrame::PostNcDestroy() { delete this; }
