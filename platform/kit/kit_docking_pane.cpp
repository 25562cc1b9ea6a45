#include "platform/kit/kit_docking_pane.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_auto_hide_bar.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitDockingPane::kClass =
    FwRuntimeClassOf<KitDockingPane, KitControlBar>("KitDockingPane");

namespace kit_docking_pane {

// Timers of a pinned pane: the slide steps and the check after the
// pointer left it.
constexpr UINT_PTR kSlideTimer = 0xE7F0, kLeaveTimer = 0xE7F1;
constexpr int kSlideSteps = 4;
constexpr UINT kSlideStepMs = 10, kLeaveCheckMs = 100;

LONG Across(const RECT& r, DWORD alignment) {
  return (alignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? r.bottom - r.top : r.right - r.left;
}

// Marks a pane as placed by the kit for the length of a docking step, and
// its frame's dock manager as in a docking step (the other panes the
// step's layout resizes); nested steps keep the outer mark. The manager is
// looked up again at the end in case the frame went meanwhile.
class ResizingByKitScope {
 public:
  explicit ResizingByKitScope(KitDockingPane* pane) : pane_(pane), was_(pane->IsResizingByKit()) {
    pane_->SetResizingByKit(TRUE);
    if (KitDockManager* manager = pane_->GetDockManager()) {
      frame_ = manager->GetFrame()->m_hWnd;
      manager->BeginDockingStep();
    }
  }
  ~ResizingByKitScope() {
    pane_->SetResizingByKit(was_);
    if (KitDockManager* manager = frame_ ? KitDockManager::FromFrame(frame_) : nullptr)
      manager->EndDockingStep();
  }
  ResizingByKitScope(const ResizingByKitScope&) = delete;
  ResizingByKitScope& operator=(const ResizingByKitScope&) = delete;

 private:
  KitDockingPane* pane_;
  BOOL was_;
  HWND frame_ = nullptr;
};

}  // namespace kit_docking_pane

KitDockingPane::KitDockingPane() { m_bAutoDelete = TRUE; }

KitDockingPane::~KitDockingPane() = default;

BOOL KitDockingPane::Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, BOOL gripper,
                            UINT id, DWORD style, DWORD tabbed_style, DWORD bar_style) {
  if (!parent || !parent->m_hWnd || m_hWnd) return FALSE;
  m_sizeDefaultPane = default_size;
  m_bHasGripper = gripper;
  m_dwTabbedStyle = tabbed_style;
  m_dwControlBarStyle = bar_style;
  m_dwStyle = style & CBRS_ALL;
  m_dwDockAlignment = CBRS_ALIGN_ANY;
  m_pDockSite = FwDynamicDowncast<FwFrameWnd>(parent);
  if (!m_pDockSite) m_pDockSite = FwGetParentFrame(parent->m_hWnd);
  const DWORD window_style = (style & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!FwRegisterControlBarClass() ||
      !CreateEx(0, kFwControlBarClass, caption, window_style,
                RECT{0, 0, default_size.cx, default_size.cy}, parent->m_hWnd, id))
    return FALSE;
  SetCaptionButtons();
  if (KitDockManager* manager = GetDockManager()) manager->AddPane(this);
  return TRUE;
}

FwFrameWnd* KitDockingPane::GetDockSiteFrame() const { return m_pDockSite; }

KitDockManager* KitDockingPane::GetDockManager() const {
  return m_pDockSite && m_pDockSite->m_hWnd ? KitDockManager::FromFrame(m_pDockSite->m_hWnd)
                                            : nullptr;
}

BOOL KitDockingPane::IsPlacedByKit() const {
  if (m_bResizingByKit) return TRUE;
  const KitDockManager* manager = GetDockManager();
  return manager && manager->IsInDockingStep();
}

KitMiniFrame* KitDockingPane::GetParentMiniFrame() const {
  if (!m_hWnd) return nullptr;
  return FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

KitTabbedPane* KitDockingPane::GetParentTabbedPane() const { return m_pParentGroup; }

BOOL KitDockingPane::IsFloating() const { return GetParentMiniFrame() != nullptr; }

DWORD KitDockingPane::GetCurrentAlignment() const {
  if (m_pDefaultSlider) return m_pDefaultSlider->GetAlignment();
  if (m_pParentGroup) return m_pParentGroup->GetCurrentAlignment();
  if (m_bAutoHide) return m_dwAutoHideAlignment;
  return m_dwRecentAlignment;
}

DWORD KitDockingPane::GetDockingMode() const {
  return m_dwDockingMode != kKitDockModeUndefined ? m_dwDockingMode
                                                  : KitDockManager::GetDockingMode();
}

void KitDockingPane::Undock(BOOL reparent) {
  KitDockManager* manager = GetDockManager();
  if (KitSlider* slider = m_pDefaultSlider) {
    m_pDefaultSlider = nullptr;
    slider->RemoveBar(this);
    if (slider->Bars().empty()) {
      if (manager) manager->RemoveSlider(slider);
      if (slider->m_hWnd) slider->DestroyWindow();
    }
  }
  if (KitTabbedPane* group = m_pParentGroup) group->RemovePane(this);
  if (KitMiniFrame* frame = GetParentMiniFrame()) frame->RemoveBar(this);
  if (m_bAutoHide) {
    if (manager)
      if (KitAutoHideBar* strip = manager->GetAutoHideBar(m_dwAutoHideAlignment, FALSE))
        strip->RemovePane(this);
    if (m_hWnd) {
      ::KillTimer(m_hWnd, kit_docking_pane::kSlideTimer);
      ::KillTimer(m_hWnd, kit_docking_pane::kLeaveTimer);
    }
    m_bAutoHide = FALSE;
    m_bSlidOut = FALSE;
    m_nPinState = 0;
    if (KitCaptionButton* pin = FindCaptionButton(kKitHitPin)) pin->m_bPinned = FALSE;
  }
  if (reparent && m_hWnd && m_pDockSite && m_pDockSite->m_hWnd &&
      ::GetParent(m_hWnd) != m_pDockSite->m_hWnd)
    ::SetParent(m_hWnd, m_pDockSite->m_hWnd);
}

void KitDockingPane::StoreRecentDockInfo() {
  if (!m_hWnd) return;
  if (KitMiniFrame* frame = GetParentMiniFrame()) {
    frame->GetWindowRect(&m_rectRecentFloat);
    m_bRecentFloating = TRUE;
    return;
  }
  if (m_bAutoHide) {
    m_dwRecentAlignment = m_dwAutoHideAlignment;
    m_nMRUWidth = m_nAutoHideSize;
    m_bRecentFloating = FALSE;
    return;
  }
  if (m_pParentGroup) return;  // the group keeps the place
  if (m_pDefaultSlider) {
    RECT r{};
    GetWindowRect(&r);
    if (m_pDockSite && m_pDockSite->m_hWnd)
      MapWindowPoints(nullptr, m_pDockSite->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    m_rectRecentDocked = r;
    m_dwRecentAlignment = m_pDefaultSlider->GetAlignment();
    m_nMRUWidth = m_pDefaultSlider->GetSize();
    m_bRecentFloating = FALSE;
  }
}

BOOL KitDockingPane::DockToFrameWindow(DWORD alignment, const RECT* rect, DWORD flags) {
  alignment &= CBRS_ALIGN_ANY;
  KitDockManager* manager = GetDockManager();
  if (!m_hWnd || !manager || !alignment || (alignment & (alignment - 1)) ||
      !manager->IsAlignmentEnabled(alignment) || !(m_dwDockAlignment & alignment))
    return FALSE;
  const kit_docking_pane::ResizingByKitScope placing(this);
  // Remember the floating place before leaving the frame.
  if (KitMiniFrame* old = GetParentMiniFrame()) old->GetWindowRect(&m_rectRecentFloat);
  KitMiniFrame* old_frame = GetParentMiniFrame();
  HWND old_frame_hwnd = old_frame ? old_frame->m_hWnd : nullptr;
  Undock();
  KitSlider* slider = manager->CreateDefaultSlider(alignment, m_pSliderRTC);
  if (!slider) {
    ShowWindow(SW_SHOWNOACTIVATE);
    return FALSE;
  }
  SIZE min{};
  GetMinSize(min);
  LONG size = 0;
  if (rect) {
    size = kit_docking_pane::Across(*rect, alignment);
  } else if (m_nMRUWidth > 0 && m_dwRecentAlignment == alignment) {
    size = m_nMRUWidth;
  } else {
    size = (alignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? m_sizeDefaultPane.cy
                                                              : m_sizeDefaultPane.cx;
  }
  slider->SetSize(
      std::max(size, (alignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? min.cy : min.cx));
  slider->AddBar(this);
  m_pDefaultSlider = slider;
  manager->AddSlider(slider, (flags & kKitDockOuterEdge) != 0);
  m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | alignment;
  m_dwRecentAlignment = alignment;
  m_bRecentFloating = FALSE;
  m_bPlaced = TRUE;
  SetWindowPos(nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ShowWindow(SW_SHOWNOACTIVATE);
  m_bRecentVisible = TRUE;
  if (old_frame_hwnd && IsWindow(old_frame_hwnd))
    SendMessageW(old_frame_hwnd, KitMiniFrame::CheckEmptyMessage(), 0, 0);
  manager->RecalcLayout();
  return TRUE;
}

BOOL KitDockingPane::DockBeside(KitDockingPane* target, BOOL after) {
  if (!target || target == this || !target->m_pDefaultSlider) return FALSE;
  KitDockManager* manager = GetDockManager();
  if (!manager) return FALSE;
  const kit_docking_pane::ResizingByKitScope placing(this);
  KitMiniFrame* old_frame = GetParentMiniFrame();
  HWND old_frame_hwnd = old_frame ? old_frame->m_hWnd : nullptr;
  if (old_frame) old_frame->GetWindowRect(&m_rectRecentFloat);
  Undock();
  KitSlider* slider = target->m_pDefaultSlider;
  const int at = slider->IndexOf(target);
  slider->AddBar(this, after ? at + 1 : at);
  m_pDefaultSlider = slider;
  m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | slider->GetAlignment();
  m_dwRecentAlignment = slider->GetAlignment();
  m_bRecentFloating = FALSE;
  m_bPlaced = TRUE;
  SetWindowPos(nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ShowWindow(SW_SHOWNOACTIVATE);
  if (old_frame_hwnd && IsWindow(old_frame_hwnd))
    SendMessageW(old_frame_hwnd, KitMiniFrame::CheckEmptyMessage(), 0, 0);
  manager->RecalcLayout();
  return TRUE;
}

KitTabbedPane* KitDockingPane::CreateTabbedControlBar() {
  const FwRuntimeClass* rtc =
      m_pTabbedControlBarRTC ? m_pTabbedControlBarRTC : &KitTabbedPane::kClass;
  FwObject* object = rtc->CreateObject();
  auto* group = FwDynamicDowncast<KitTabbedPane>(object);
  if (!group) {
    delete object;
    return nullptr;
  }
  RECT r{};
  GetWindowRect(&r);
  const DWORD style = (static_cast<DWORD>(GetStyle()) & ~(WS_VISIBLE | CBRS_ALL)) | m_dwStyle;
  if (!m_pDockSite ||
      !group->Create(u"", m_pDockSite, SIZE{r.right - r.left, r.bottom - r.top}, TRUE,
                     KitTabbedPane::NextGroupId(), style, m_dwTabbedStyle, m_dwControlBarStyle)) {
    if (!group->m_hWnd) delete group;
    return nullptr;
  }
  group->m_rectRecentDocked = m_rectRecentDocked;
  group->m_rectRecentFloat = m_rectRecentFloat;
  group->m_dwRecentAlignment = m_dwRecentAlignment;
  group->m_nRecentRowIndex = m_nRecentRowIndex;
  group->m_nMRUWidth = m_nMRUWidth;
  group->m_pMiniFrameRTC = m_pMiniFrameRTC;
  group->m_pSliderRTC = m_pSliderRTC;
  return group;
}

KitTabbedPane* KitDockingPane::AttachToTabWnd(KitDockingPane* target, int, BOOL activate) {
  if (!target || target == this || !target->m_hWnd || !m_hWnd) return nullptr;
  KitTabbedPane* group = FwDynamicDowncast<KitTabbedPane>(target);
  if (!group) group = target->m_pParentGroup;
  if (group == this) return nullptr;
  if (group && !group->CanAcceptTabs()) return nullptr;
  KitMiniFrame* old_frame = GetParentMiniFrame();
  HWND old_frame_hwnd = old_frame ? old_frame->m_hWnd : nullptr;
  if (old_frame) old_frame->GetWindowRect(&m_rectRecentFloat);
  if (!group) {
    group = target->CreateTabbedControlBar();
    if (!group) return nullptr;
    group->TakePlaceOf(target);
    group->AddTab(target, TRUE, FALSE, TRUE);
  }
  Undock();
  const BOOL was_placed = m_bPlaced;
  group->AddTab(this, TRUE, activate, TRUE);
  if (!activate) {
    // The pane takes the size its tab shows it at, as an activation would
    // give it, while it does not count as placed yet: a size given unseen
    // is no state of the pane's to save.
    if (KitTabWnd* tabs = group->GetUnderlyingWindow()) {
      m_bPlaced = was_placed;
      tabs->PlaceInactiveWindow(tabs->GetTabFromHwnd(m_hWnd));
    }
  }
  m_bPlaced = TRUE;
  if (old_frame_hwnd && IsWindow(old_frame_hwnd))
    SendMessageW(old_frame_hwnd, KitMiniFrame::CheckEmptyMessage(), 0, 0);
  if (KitDockManager* manager = GetDockManager()) manager->RecalcLayout();
  return group;
}

KitMiniFrame* KitDockingPane::CreateDefaultMiniFrame(const RECT& rect) {
  const FwRuntimeClass* rtc = m_pMiniFrameRTC;
  if (!rtc)
    rtc = (m_dwStyle & CBRS_FLOAT_MULTI) ? &KitMultiMiniFrame::kClass : &KitMiniFrame::kClass;
  FwObject* object = rtc->CreateObject();
  auto* frame = FwDynamicDowncast<KitMiniFrame>(object);
  if (!frame) {
    delete object;
    return nullptr;
  }
  std::u16string title(static_cast<size_t>(::GetWindowTextLengthW(m_hWnd)) + 1, u'\0');
  ::GetWindowTextW(m_hWnd, title.data(), static_cast<int>(title.size()));
  if (!frame->Create(title.c_str(), m_pDockSite, rect)) {
    if (!frame->m_hWnd) delete frame;
    return nullptr;
  }
  return frame;
}

BOOL KitDockingPane::FloatControlBar(const RECT& rect, int, BOOL show) {
  if (!m_hWnd || !CanFloat()) return FALSE;
  KitMiniFrame* old = GetParentMiniFrame();
  if (old && old->Bars().size() == 1) {
    old->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      SWP_NOZORDER | SWP_NOACTIVATE);
    m_rectRecentFloat = rect;
    return TRUE;
  }
  StoreRecentDockInfo();
  HWND old_hwnd = old ? old->m_hWnd : nullptr;
  KitMiniFrame* frame = CreateDefaultMiniFrame(rect);
  if (!frame) return FALSE;
  Undock();
  frame->AddBar(this);
  m_bRecentFloating = TRUE;
  m_bPlaced = TRUE;
  frame->GetWindowRect(&m_rectRecentFloat);
  if (show) {
    ShowWindow(SW_SHOWNOACTIVATE);
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    m_bRecentVisible = TRUE;
  }
  if (old_hwnd && IsWindow(old_hwnd))
    SendMessageW(old_hwnd, KitMiniFrame::CheckEmptyMessage(), 0, 0);
  if (KitDockManager* manager = GetDockManager()) manager->RecalcLayout();
  return TRUE;
}

void KitDockingPane::ShowControlBar(BOOL show, BOOL delay, BOOL activate) {
  (void)activate;
  if (!m_hWnd) return;
  m_bRecentVisible = show ? TRUE : FALSE;
  if (KitMiniFrame* frame = GetParentMiniFrame()) {
    ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (show) {
      frame->ShowWindow(SW_SHOWNOACTIVATE);
    } else {
      frame->SendMessage(KitMiniFrame::CheckEmptyMessage(), 0, 0);
    }
    return;
  }
  if (m_pParentGroup) {
    m_pParentGroup->ShowPaneTab(this, show);
    return;
  }
  if (m_bAutoHide) {
    if (!show) Slide(FALSE, FALSE);
    return;
  }
  // A pane hidden while its frame holds its layout keeps the place its
  // show gave it.
  if (!show && m_pDockSite) m_pDockSite->PlaceHeldBar(m_hWnd);
  ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
  if (m_pDockSite) {
    if (delay) {
      m_pDockSite->DelayRecalcLayout();
    } else {
      m_pDockSite->RecalcLayout();
    }
  }
}

// Caption buttons.

void KitDockingPane::SetCaptionButtons() {
  RemoveCaptionButtons();
  if (CanBeClosed()) AddCaptionButton(new KitCaptionButton(kKitHitPaneClose));
  if (CanAutoHide()) AddCaptionButton(new KitCaptionButton(kKitHitPin));
}

void KitDockingPane::RemoveCaptionButtons() {
  pressed_button_ = nullptr;
  buttons_.clear();
}

void KitDockingPane::AddCaptionButton(KitCaptionButton* button) {
  if (button) buttons_.emplace_back(button);
}

KitCaptionButton* KitDockingPane::FindCaptionButton(UINT hit) const {
  for (const auto& button : buttons_)
    if (button->m_nHit == hit) return button.get();
  return nullptr;
}

void KitDockingPane::OnPressCloseButton() {
  if (m_bAutoHide) {
    Slide(FALSE, FALSE);
    return;
  }
  ShowControlBar(FALSE, FALSE, FALSE);
}

int KitDockingPane::GetCaptionHeight() const {
  if (!m_bHasGripper || m_pParentGroup || IsFloating()) return 0;
  return KitVisualManager::GetInstance()->GetCaptionHeight();
}

void KitDockingPane::LayoutCaptionButtons() {
  RECT window{};
  GetWindowRect(&window);
  const int height = GetCaptionHeight();
  const SIZE size = KitCaptionButton::GetSize(height);
  LONG right = window.right - window.left - 2, left = 2;
  const LONG top = (height - size.cy) / 2;
  for (const auto& button : buttons_) {
    if (button->m_bHidden || height == 0) {
      button->m_rect = RECT{0, 0, 0, 0};
      continue;
    }
    if (button->m_bLeftAlign) {
      button->m_rect = RECT{left, top, left + size.cx, top + size.cy};
      left += size.cx;
    } else {
      button->m_rect = RECT{right - size.cx, top, right, top + size.cy};
      right -= size.cx;
    }
  }
}

void KitDockingPane::DrawCaption(HDC dc, const RECT& caption) {
  LayoutCaptionButtons();
  RECT buttons = caption;
  buttons.left = caption.right;
  for (const auto& button : buttons_)
    if (!button->m_bHidden && !button->m_bLeftAlign)
      buttons.left = std::min(buttons.left, button->m_rect.left);
  KitVisualManager* look = KitVisualManager::GetInstance();
  const COLORREF text_color = look->OnDrawPaneCaption(dc, this, m_bActive, caption, buttons);
  std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(m_hWnd)) + 1, u'\0');
  ::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  RECT text_rect{caption.left + 4, caption.top, buttons.left - 2, caption.bottom};
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text_color);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  SelectObject(dc, old_font);
  for (const auto& button : buttons_)
    if (!button->m_bHidden)
      look->OnDrawPaneCaptionButton(dc, button.get(), this, m_bActive, !button->m_bEnabled);
}

void KitDockingPane::RedrawCaption() {
  // A hidden pane draws its caption with the rest of its frame when shown.
  if (m_hWnd && ::IsWindowVisible(m_hWnd) && GetCaptionHeight() > 0) SendMessage(WM_NCPAINT, 1, 0);
}

void KitDockingPane::SetActiveCaption(BOOL active) {
  if (!m_bActive == !active) return;
  m_bActive = active ? TRUE : FALSE;
  RedrawCaption();
}

void KitDockingPane::OnNcPaint() {
  const int height = GetCaptionHeight();
  if (height <= 0) return;
  RECT window{};
  GetWindowRect(&window);
  HDC dc = GetWindowDC(m_hWnd);
  if (!dc) return;
  const RECT caption{0, 0, window.right - window.left, height};
  {
    KitMemDC buffer(dc, caption, &paint_buffer_);
    DrawCaption(buffer.GetDC(), caption);
  }
  ReleaseDC(m_hWnd, dc);
}

LRESULT KitDockingPane::OnNcHitTest(POINT screen) {
  RECT window{};
  GetWindowRect(&window);
  if (!PtInRect(&window, screen)) return HTNOWHERE;
  const int height = GetCaptionHeight();
  if (screen.y >= window.top + height) return HTCLIENT;
  LayoutCaptionButtons();
  const POINT local{screen.x - window.left, screen.y - window.top};
  for (const auto& button : buttons_)
    if (!button->m_bHidden && PtInRect(&button->m_rect, local)) return button->m_nHit;
  return kKitHitCaption;
}

void KitDockingPane::StartCaptionDrag(POINT screen) {
  drag_pending_ = true;
  drag_start_ = screen;
  ::SetCapture(m_hWnd);
}

void KitDockingPane::OnNcButtonDown(UINT hit, POINT screen) {
  if (hit == static_cast<UINT>(kKitHitCaption)) {
    if (KitDockManager* manager = GetDockManager())
      for (KitDockingPane* pane : manager->Panes())
        if (pane != this) pane->SetActiveCaption(FALSE);
    SetActiveCaption(TRUE);
    if (CanFloat() && !m_bAutoHide) StartCaptionDrag(screen);
    return;
  }
  if (KitCaptionButton* button = FindCaptionButton(hit)) {
    if (!button->m_bEnabled) return;
    pressed_button_ = button;
    button->m_bPushed = TRUE;
    RedrawCaption();
    ::SetCapture(m_hWnd);
  }
}

void KitDockingPane::OnNcButtonUp(POINT screen) {
  KitCaptionButton* button = pressed_button_;
  pressed_button_ = nullptr;
  if (!button) return;
  button->m_bPushed = FALSE;
  if (GetCapture() == m_hWnd) ReleaseCapture();
  const UINT hit = button->m_nHit;
  const bool over = static_cast<UINT>(OnNcHitTest(screen)) == hit;
  RedrawCaption();
  if (!over) return;
  OnPressButtons(hit);
  if (!m_hWnd) return;
  if (hit == kKitHitPaneClose || hit == kKitHitFrameClose) {
    OnPressCloseButton();
  } else if (hit == kKitHitPin) {
    SetAutoHideMode(!m_bAutoHide);
  }
}

void KitDockingPane::OnMouseMove(UINT flags, POINT point) {
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  if (pressed_button_) {
    const BOOL over = static_cast<UINT>(OnNcHitTest(screen)) == pressed_button_->m_nHit;
    if (over != pressed_button_->m_bPushed) {
      pressed_button_->m_bPushed = over;
      RedrawCaption();
    }
    return;
  }
  if (!drag_pending_) {
    KitControlBar::OnMouseMove(flags, point);
    return;
  }
  if (std::abs(screen.x - drag_start_.x) <= GetSystemMetrics(SM_CXDRAG) &&
      std::abs(screen.y - drag_start_.y) <= GetSystemMetrics(SM_CYDRAG))
    return;
  drag_pending_ = false;
  ReleaseCapture();
  // The frame appears where the pane was, moved with the pointer, so the
  // pointer holds its caption.
  RECT window{};
  GetWindowRect(&window);
  SIZE size{window.right - window.left, window.bottom - window.top};
  if (m_rectRecentFloat.right > m_rectRecentFloat.left &&
      m_rectRecentFloat.bottom > m_rectRecentFloat.top)
    size = SIZE{m_rectRecentFloat.right - m_rectRecentFloat.left,
                m_rectRecentFloat.bottom - m_rectRecentFloat.top};
  const LONG left = window.left + screen.x - drag_start_.x;
  const LONG top = window.top + screen.y - drag_start_.y;
  const RECT rect{left, top, left + size.cx, top + size.cy};
  if (!FloatControlBar(rect, kKitDockMethodMouse)) return;
  if (KitMiniFrame* frame = GetParentMiniFrame()) frame->StartDrag(screen, TRUE);
}

void KitDockingPane::OnLButtonUp(UINT flags, POINT point) {
  if (pressed_button_) {
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    OnNcButtonUp(screen);
    return;
  }
  if (drag_pending_) {
    drag_pending_ = false;
    ReleaseCapture();
    return;
  }
  KitControlBar::OnLButtonUp(flags, point);
}

void KitDockingPane::OnCaptureChanged(FwWnd* wnd) {
  drag_pending_ = false;
  if (pressed_button_) {
    pressed_button_->m_bPushed = FALSE;
    pressed_button_ = nullptr;
    RedrawCaption();
  }
  KitControlBar::OnCaptureChanged(wnd);
}

void KitDockingPane::ShowControlBarMenu(POINT screen) {
  if (!m_hWnd || !OnShowControlBarMenu(screen)) return;
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  const bool floating = IsFloating() != FALSE;
  auto item = [menu](UINT id, bool enabled, bool checked, const char16_t* text) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED) | (checked ? MF_CHECKED : 0),
                id, text);
  };
  item(kKitPaneMenuFloat, CanFloat() && !floating && !m_bAutoHide, floating, u"&Floating");
  item(kKitPaneMenuDock, floating || m_bAutoHide, !floating && !m_bAutoHide, u"&Docking");
  item(kKitPaneMenuAutoHide, CanAutoHide() && (IsDocked() || m_bAutoHide), m_bAutoHide != FALSE,
       u"&Auto Hide");
  item(kKitPaneMenuHide, CanBeClosed(), false, u"&Hide");
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, screen.x, screen.y, 0,
                     m_pDockSite && m_pDockSite->m_hWnd ? m_pDockSite->m_hWnd : m_hWnd, nullptr));
  DestroyMenu(menu);
  switch (command) {
    case kKitPaneMenuFloat: {
      RECT r = m_rectRecentFloat;
      if (r.right <= r.left || r.bottom <= r.top) {
        GetWindowRect(&r);
        OffsetRect(&r, 20, 20);
      }
      FloatControlBar(r, kKitDockMethodStandard);
      break;
    }
    case kKitPaneMenuDock:
      if (m_bAutoHide) {
        SetAutoHideMode(FALSE);
      } else {
        DockToFrameWindow(m_dwRecentAlignment);
      }
      break;
    case kKitPaneMenuAutoHide:
      SetAutoHideMode(!m_bAutoHide);
      break;
    case kKitPaneMenuHide:
      OnPressCloseButton();
      break;
    default:
      break;
  }
}

// Auto-hide.

BOOL KitDockingPane::SetAutoHideMode(BOOL on) {
  KitDockManager* manager = GetDockManager();
  if (!manager || !m_hWnd) return FALSE;
  if (!on == !m_bAutoHide) return TRUE;
  if (on) {
    if (!CanAutoHide() || !m_pDefaultSlider) return FALSE;
    StoreRecentDockInfo();
    const DWORD alignment = m_pDefaultSlider->GetAlignment();
    const LONG size = m_pDefaultSlider->GetSize();
    KitAutoHideBar* strip = manager->GetAutoHideBar(alignment, TRUE);
    if (!strip) return FALSE;
    ShowWindow(SW_HIDE);
    Undock();
    m_bAutoHide = TRUE;
    m_bSlidOut = FALSE;
    m_nPinState = 1;
    m_dwAutoHideAlignment = alignment;
    m_nAutoHideSize = size;
    if (KitCaptionButton* pin = FindCaptionButton(kKitHitPin)) pin->m_bPinned = TRUE;
    strip->AddPane(this);
    manager->RecalcLayout();
    return TRUE;
  }
  const DWORD alignment = m_dwAutoHideAlignment;
  const LONG size = m_nAutoHideSize;
  Undock();
  m_nMRUWidth = size;
  m_dwRecentAlignment = alignment;
  return DockToFrameWindow(alignment);
}

void KitDockingPane::Slide(BOOL out, BOOL animate) {
  KitDockManager* manager = GetDockManager();
  if (!m_bAutoHide || !manager || !m_hWnd) return;
  KitAutoHideBar* strip = manager->GetAutoHideBar(m_dwAutoHideAlignment, FALSE);
  if (!strip) return;
  if (!out == !m_bSlidOut && !animate) return;
  m_bSlidOut = out ? TRUE : FALSE;
  ::KillTimer(m_hWnd, kit_docking_pane::kLeaveTimer);
  if (animate) {
    m_nSlideStep = 0;
    ::SetTimer(m_hWnd, kit_docking_pane::kSlideTimer, kit_docking_pane::kSlideStepMs, nullptr);
  } else {
    m_nSlideStep = kit_docking_pane::kSlideSteps;
  }
  OnTimer(0);  // places the pane for the current step
  if (out) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
  }
}

void KitDockingPane::OnTimer(UINT_PTR id) {
  using namespace kit_docking_pane;
  if (id == kLeaveTimer) {
    // Still out while the pointer is over the pane (or one of its
    // children) or over its button in the strip.
    POINT pointer{};
    GetCursorPos(&pointer);
    RECT window{};
    GetWindowRect(&window);
    bool inside = PtInRect(&window, pointer);
    if (KitDockManager* manager = GetDockManager())
      if (KitAutoHideBar* strip = manager->GetAutoHideBar(m_dwAutoHideAlignment, FALSE))
        if (const KitAutoHideButton* button = strip->ButtonOf(this)) {
          RECT r = button->rect;
          MapWindowPoints(strip->m_hWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
          inside = inside || PtInRect(&r, pointer);
        }
    if (!inside) Slide(FALSE);
    return;
  }
  if (id != 0 && id != kSlideTimer) {
    KitControlBar::OnTimer(id);
    return;
  }
  KitDockManager* manager = GetDockManager();
  KitAutoHideBar* strip = manager ? manager->GetAutoHideBar(m_dwAutoHideAlignment, FALSE) : nullptr;
  if (!strip || !m_pDockSite) {
    ::KillTimer(m_hWnd, kSlideTimer);
    return;
  }
  if (id == kSlideTimer && m_nSlideStep < kSlideSteps) ++m_nSlideStep;
  const LONG full = m_nAutoHideSize;
  const LONG extent = m_bSlidOut ? full * m_nSlideStep / kSlideSteps
                                 : full * (kSlideSteps - m_nSlideStep) / kSlideSteps;
  RECT s{};
  strip->GetWindowRect(&s);
  MapWindowPoints(nullptr, m_pDockSite->m_hWnd, reinterpret_cast<POINT*>(&s), 2);
  RECT r{};
  switch (m_dwAutoHideAlignment) {
    case CBRS_ALIGN_LEFT:
      r = {s.right, s.top, s.right + extent, s.bottom};
      break;
    case CBRS_ALIGN_RIGHT:
      r = {s.left - extent, s.top, s.left, s.bottom};
      break;
    case CBRS_ALIGN_TOP:
      r = {s.left, s.bottom, s.right, s.bottom + extent};
      break;
    default:
      r = {s.left, s.top - extent, s.right, s.top};
      break;
  }
  const bool done = m_nSlideStep >= kSlideSteps;
  if (done) ::KillTimer(m_hWnd, kSlideTimer);
  if (extent <= 0) {
    ShowWindow(SW_HIDE);
    return;
  }
  SetWindowPos(HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Layout and painting.

LRESULT KitDockingPane::OnSizeParent(WPARAM, LPARAM) {
  // Splitters, groups and mini frames place panes; a pane takes no strip
  // of its own.
  return 0;
}

void KitDockingPane::AdjustLayout() {
  if (!m_hWnd) return;
  HWND child = ::GetWindow(m_hWnd, GW_CHILD);
  if (!child) return;
  RECT client{};
  GetClientRect(&client);
  ::SetWindowPos(child, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void KitDockingPane::OnSize(UINT type, int cx, int cy) {
  KitControlBar::OnSize(type, cx, cy);
  AdjustLayout();
}

BOOL KitDockingPane::OnEraseBkgnd(HDC) { return TRUE; }

void KitDockingPane::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager::GetInstance()->OnFillBarBackground(dc, this, client);
  EndPaint(m_hWnd, &ps);
}

BOOL KitDockingPane::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_NCCALCSIZE: {
      RECT& r = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                       : *reinterpret_cast<RECT*>(lParam);
      r.top = std::min(r.bottom, r.top + GetCaptionHeight());
      *result = 0;
      return TRUE;
    }
    case WM_NCLBUTTONDOWN:
      OnNcButtonDown(static_cast<UINT>(wParam),
                     POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      *result = 0;
      return TRUE;
    case WM_NCLBUTTONDBLCLK:
      // A double click on a docked pane's caption floats it where it
      // floated last.
      if (wParam == static_cast<WPARAM>(kKitHitCaption) && CanFloat() && !m_bAutoHide) {
        RECT r = m_rectRecentFloat;
        if (r.right <= r.left || r.bottom <= r.top) {
          GetWindowRect(&r);
          OffsetRect(&r, 20, 20);
        }
        FloatControlBar(r, kKitDockMethodStandard);
      }
      *result = 0;
      return TRUE;
    case WM_NCRBUTTONUP:
      if (wParam == static_cast<WPARAM>(kKitHitCaption))
        ShowControlBarMenu(
            POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      *result = 0;
      return TRUE;
    case WM_MOUSELEAVE:
      if (m_bAutoHide && m_bSlidOut) {
        OnTimer(kit_docking_pane::kLeaveTimer);
        if (m_bSlidOut)
          ::SetTimer(m_hWnd, kit_docking_pane::kLeaveTimer, kit_docking_pane::kLeaveCheckMs,
                     nullptr);
      }
      *result = 0;
      return TRUE;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == kKitHitCaption || FindCaptionButton(LOWORD(lParam))) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        *result = TRUE;
        return TRUE;
      }
      break;
    default:
      break;
  }
  return KitControlBar::OnMessage(message, wParam, lParam, result);
}

// State.

BOOL KitDockingPane::LoadState(const char16_t* prefix, int index, UINT id) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (workspace && !workspace->IsUsingRegistry()) return FALSE;
  KitRegistry reg(true);
  if (!reg.Open(StatePath(prefix, index, id).c_str())) return FALSE;
  // The dock manager places the pane afterwards; nothing moves here.
  ReadStateValues(reg);
  SanitizeState();
  m_bStateLoaded = TRUE;
  return TRUE;
}

BOOL KitDockingPane::SaveState(const char16_t* prefix, int index, UINT id) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (workspace && !workspace->IsUsingRegistry()) return FALSE;
  KitRegistry reg(false);
  if (!reg.Open(StatePath(prefix, index, id).c_str())) return FALSE;
  StoreRecentDockInfo();
  if (m_hWnd) {
    if (KitMiniFrame* frame = GetParentMiniFrame()) {
      m_bRecentVisible = frame->IsWindowVisible() && (GetStyle() & WS_VISIBLE);
    } else if (m_pParentGroup) {
      m_bRecentVisible = m_pParentGroup->IsPaneTabVisible(this);
    } else if (!m_bAutoHide) {
      m_bRecentVisible = (GetStyle() & WS_VISIBLE) != 0;
    }
  }
  WriteStateValues(reg);
  return TRUE;
}

// Accessibility.

BOOL KitDockingPane::OnAccGetName(std::u16string& name) const {
  name.assign(static_cast<size_t>(::GetWindowTextLengthW(m_hWnd)) + 1, u'\0');
  const int n = ::GetWindowTextW(m_hWnd, name.data(), static_cast<int>(name.size()));
  name.resize(static_cast<size_t>(std::max(n, 0)));
  return TRUE;
}

LONG KitDockingPane::OnAccGetRole() const { return 9; }  // a window

BOOL KitDockingPane::OnAccGetLocation(RECT& screen) const {
  if (!m_hWnd) return FALSE;
  GetWindowRect(&screen);
  return TRUE;
}

BOOL KitDockingPane::OnAccDoDefaultAction() {
  if (!m_hWnd) return FALSE;
  ShowControlBar(TRUE, FALSE, TRUE);
  return TRUE;
}

void KitDockingPane::OnDestroy() {
  if (GetCapture() == m_hWnd) ReleaseCapture();
  Undock(FALSE);
  if (KitDockManager* manager = GetDockManager()) manager->RemovePane(this);
  KitControlBar::OnDestroy();
}
