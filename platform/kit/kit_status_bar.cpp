#include "platform/kit/kit_status_bar.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/internal/kit_measure_dc.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitStatusBar::kClass =
    FwRuntimeClassOf<KitStatusBar, KitControlBar>("KitStatusBar");

namespace kit_status_bar {

// Space between the extended area and the main one.
constexpr LONG kAreaGap = 10;
// The bar is at least this high, and this much higher than its tallest
// element.
constexpr LONG kMinHeight = 22, kPadding = 4;

KitContextMenuManager& Menus() {
  static KitContextMenuManager fallback;
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  return workspace && workspace->GetContextMenuManager() ? *workspace->GetContextMenuManager()
                                                         : fallback;
}

// A DC of the bar with its font selected, released on scope exit.
class BarDC {
 public:
  BarDC(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
    if (dc_ && font) old_ = SelectObject(dc_, font);
  }
  ~BarDC() {
    if (old_) SelectObject(dc_, old_);
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace kit_status_bar

namespace ksb = kit_status_bar;

KitStatusBar::KitStatusBar() { m_dwRecentAlignment = CBRS_ALIGN_BOTTOM; }
KitStatusBar::~KitStatusBar() = default;

BOOL KitStatusBar::Create(FwWnd* parent, DWORD style, UINT id) {
  if (!parent || !parent->m_hWnd || !FwRegisterControlBarClass()) return FALSE;
  m_dwStyle = style & CBRS_ALL & ~SBARS_SIZEGRIP;
  DWORD window_style = (style & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
  if ((style & SBARS_SIZEGRIP) || (parent->GetStyle() & WS_THICKFRAME))
    window_style |= SBARS_SIZEGRIP;
  return KitControlBar::CreateEx(0, kFwControlBarClass, nullptr, window_style, RECT{0, 0, 0, 0},
                                 parent->m_hWnd, id);
}

void KitStatusBar::AddElement(KitRibbonElement* element, const char16_t* label, BOOL visible) {
  if (!element) return;
  element->SetParentWnd(this);
  element->SetVisible(visible);
  main_.push_back(Entry{std::unique_ptr<KitRibbonElement>(element), label ? label : u""});
}

void KitStatusBar::AddExtendedElement(KitRibbonElement* element, const char16_t* label,
                                      BOOL visible) {
  if (!element) return;
  element->SetParentWnd(this);
  element->SetVisible(visible);
  extended_.push_back(Entry{std::unique_ptr<KitRibbonElement>(element), label ? label : u""});
}

void KitStatusBar::AddSeparator() { AddElement(new KitRibbonSeparator, nullptr); }

KitRibbonElement* KitStatusBar::FindElement(UINT id) const {
  for (const auto* area : {&main_, &extended_})
    for (const Entry& e : *area)
      if (KitRibbonElement* found = e.element->FindByID(id)) return found;
  return nullptr;
}

void KitStatusBar::RemoveAll() {
  if (m_pPressed && ::GetCapture() == m_hWnd) ReleaseCapture();
  m_pPressed = m_pHot = nullptr;
  main_.clear();
  extended_.clear();
}

KitRibbonElement* KitStatusBar::GetElement(int index) const {
  return index >= 0 && index < GetCount() ? main_[index].element.get() : nullptr;
}

KitRibbonElement* KitStatusBar::GetExElement(int index) const {
  return index >= 0 && index < GetExCount() ? extended_[index].element.get() : nullptr;
}

const std::u16string& KitStatusBar::GetLabel(const KitRibbonElement* element) const {
  static const std::u16string none;
  for (const auto* area : {&main_, &extended_})
    for (const Entry& e : *area)
      if (e.element.get() == element) return e.label;
  return none;
}

void KitStatusBar::SetLabel(const KitRibbonElement* element, const char16_t* label) {
  for (auto* area : {&main_, &extended_})
    for (Entry& e : *area)
      if (e.element.get() == element) e.label = label ? label : u"";
}

HFONT KitStatusBar::GetBarFont() const {
  if (m_hWnd)
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0))) return font;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int KitStatusBar::GetSizeBoxWidth() const {
  if (!m_hWnd || !(GetStyle() & SBARS_SIZEGRIP)) return 0;
  // A maximised frame cannot be sized from its corner.
  if (HWND root = GetAncestor(m_hWnd, GA_ROOT); root && IsZoomed(root)) return 0;
  RECT client{};
  GetClientRect(&client);
  const int height = client.bottom - client.top;
  return std::min(GetSystemMetrics(SM_CXVSCROLL) + 1, height);
}

void KitStatusBar::RecalcLayout() {
  if (!m_hWnd) return;
  LayoutElements();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitStatusBar::LayoutElements() {
  RECT client{};
  GetClientRect(&client);
  ksb::BarDC bar_dc(m_hWnd, GetBarFont());
  HDC dc = bar_dc.get();
  const LONG height = client.bottom - client.top;
  auto place = [&](KitRibbonElement& e, LONG x, SIZE size) {
    const LONG h = e.IsFullHeight() ? height : std::min(size.cy, height);
    const LONG top = client.top + std::max<LONG>(0, (height - h) / 2);
    e.SetRect(RECT{x, top, x + size.cx, top + h});
  };

  const int box = GetSizeBoxWidth();
  m_rectSizeBox =
      box ? RECT{client.right - box, client.top, client.right, client.bottom} : RECT{0, 0, 0, 0};
  LONG right = client.right - box;
  for (auto it = extended_.rbegin(); it != extended_.rend(); ++it) {
    KitRibbonElement& e = *it->element;
    e.OnCalcTextSize(dc);
    const SIZE size = e.GetRegularSize(dc);
    const LONG x = right - size.cx;
    if (e.IsVisible() && x >= client.left) {
      place(e, x, size);
      right = x;
    } else {
      e.SetRect(RECT{0, 0, 0, 0});
    }
    e.OnAfterChangeRect(dc);
  }
  if (!extended_.empty()) right = std::max(client.left, right - ksb::kAreaGap);

  LONG x = client.left;
  if (IsInformationMode()) {
    m_rectInfo = RECT{client.left + kKitRibbonTextMarginX, client.top, right, client.bottom};
    for (Entry& entry : main_) {
      entry.element->SetRect(RECT{0, 0, 0, 0});
      entry.element->OnAfterChangeRect(dc);
    }
  } else {
    m_rectInfo = RECT{0, 0, 0, 0};
    // Separators never lead, follow one another or end the area.
    bool after_separator = true;
    KitRibbonElement* last_placed = nullptr;
    for (Entry& entry : main_) {
      KitRibbonElement& e = *entry.element;
      if (e.IsSeparator() && after_separator) {
        e.SetRect(RECT{0, 0, 0, 0});
        continue;
      }
      e.OnCalcTextSize(dc);
      const SIZE size = e.GetRegularSize(dc);
      if (!e.IsVisible() || x + size.cx > right) {
        e.SetRect(RECT{0, 0, 0, 0});
      } else {
        place(e, x, size);
        x += size.cx;
        after_separator = e.IsSeparator();
        last_placed = &e;
      }
      e.OnAfterChangeRect(dc);
    }
    if (last_placed && last_placed->IsSeparator()) {
      last_placed->SetRect(RECT{0, 0, 0, 0});
      last_placed->OnAfterChangeRect(dc);
      x -= kKitRibbonSeparatorWidth;
    }
  }
  m_cxFree = static_cast<int>(std::max<LONG>(0, right - x));
}

void KitStatusBar::SetInformation(const char16_t* text) {
  const std::u16string next = text ? text : u"";
  if (next == m_strInfo) return;
  m_strInfo = next;
  RecalcLayout();
}

SIZE KitStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  LONG tallest = 0;
  if (m_hWnd) {
    // Every layout of the frame asks, held ones too: measured off screen.
    const KitMeasureDc bar_dc(m_hWnd, GetBarFont());
    for (const auto* area : {&main_, &extended_})
      for (const Entry& e : *area) {
        if (!e.element->IsVisible()) continue;
        e.element->OnCalcTextSize(bar_dc.get());
        tallest = std::max(tallest, e.element->GetRegularSize(bar_dc.get()).cy);
      }
  }
  const LONG thickness = std::max(ksb::kMinHeight, tallest + ksb::kPadding);
  const LONG length = stretch ? 32767 : 0;
  return horizontal ? SIZE{length, thickness} : SIZE{thickness, length};
}

void KitStatusBar::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  for (const auto* area : {&main_, &extended_})
    for (const Entry& e : *area) e.element->OnUpdateCmdUI(target, disable_if_no_handler);
}

BOOL KitStatusBar::OnEraseBkgnd(HDC) { return TRUE; }

void KitStatusBar::OnPaint() {
  PAINTSTRUCT ps{};
  HDC target = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  {
    KitMemDC buffer(target, client, &paint_buffer_);
    HDC dc = buffer.GetDC();
    KitVisualManager* look = KitVisualManager::GetInstance();
    look->OnFillBarBackground(dc, this, client);
    if (!IsRectEmpty(&m_rectSizeBox)) look->OnDrawStatusBarSizeBox(dc, this, m_rectSizeBox);
    HGDIOBJ old_font = SelectObject(dc, GetBarFont());
    SetBkMode(dc, TRANSPARENT);
    if (IsInformationMode()) {
      SetTextColor(dc, look->GetStatusBarTextColor(this));
      RECT r = m_rectInfo;
      DrawTextW(dc, m_strInfo.c_str(), static_cast<int>(m_strInfo.size()), &r,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    for (const auto* area : {&main_, &extended_})
      for (const Entry& e : *area)
        if (e.element->IsVisible() && !IsRectEmpty(&e.element->GetRect())) e.element->OnDraw(dc);
    SelectObject(dc, old_font);
  }
  EndPaint(m_hWnd, &ps);
}

void KitStatusBar::OnSize(UINT type, int cx, int cy) {
  KitControlBar::OnSize(type, cx, cy);
  RecalcLayout();
}

KitRibbonElement* KitStatusBar::HitTestElement(POINT point) const {
  for (const auto* area : {&main_, &extended_})
    for (const Entry& e : *area)
      if (!IsRectEmpty(&e.element->GetRect()))
        if (KitRibbonElement* hit = e.element->HitTest(point)) return hit;
  return nullptr;
}

void KitStatusBar::OnLButtonDown(UINT, POINT point) {
  KitRibbonElement* hit = HitTestElement(point);
  if (!hit || !hit->IsClickable() || hit->IsDisabled()) return;
  m_pPressed = hit;
  ::SetCapture(m_hWnd);
  hit->SetPressed(TRUE);
  hit->OnLButtonDown(point);
}

void KitStatusBar::OnMouseMove(UINT, POINT point) {
  KitRibbonElement* hit = HitTestElement(point);
  if (hit && (!hit->IsClickable() || hit->IsDisabled())) hit = nullptr;
  if (hit != m_pHot) {
    if (m_pHot) m_pHot->SetHighlighted(FALSE);
    m_pHot = hit;
    if (m_pHot) {
      m_pHot->SetHighlighted(TRUE);
      TRACKMOUSEEVENT track{};
      track.cbSize = sizeof track;
      track.dwFlags = TME_LEAVE;
      track.hwndTrack = m_hWnd;
      TrackMouseEvent(&track);
    }
  }
  if (m_pPressed) {
    m_pPressed->OnMouseMove(point);
    // Pressed only while the pointer stays over it.
    m_pPressed->SetPressed(hit == m_pPressed);
  }
}

void KitStatusBar::OnLButtonUp(UINT, POINT point) {
  KitRibbonElement* pressed = m_pPressed;
  m_pPressed = nullptr;
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  if (!pressed) return;
  pressed->SetPressed(FALSE);
  pressed->OnLButtonUp(point);
  if (HitTestElement(point) == pressed) pressed->OnClick(point);
}

void KitStatusBar::OnCaptureChanged(FwWnd* wnd) {
  // Capture taken away mid-press (a menu, another window): the press ends
  // without a click.
  if (m_pPressed && (!wnd || wnd->m_hWnd != m_hWnd)) {
    KitRibbonElement* pressed = m_pPressed;
    m_pPressed = nullptr;
    pressed->SetPressed(FALSE);
  }
  KitControlBar::OnCaptureChanged(wnd);
}

void KitStatusBar::OnRButtonUp(UINT flags, POINT point) {
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  OnShowCustomizeMenu(screen);
  (void)flags;
}

void KitStatusBar::OnShowCustomizeMenu(POINT screen) {
  std::vector<KitRibbonElement*> listed;
  HMENU menu = CreatePopupMenu();
  for (const auto* area : {&main_, &extended_})
    for (const Entry& e : *area) {
      if (e.label.empty()) continue;
      listed.push_back(e.element.get());
      AppendMenuW(menu, MF_STRING | (e.element->IsVisible() ? MF_CHECKED : 0),
                  static_cast<UINT_PTR>(listed.size()), e.label.c_str());
    }
  const HWND self = m_hWnd;
  const UINT chosen =
      listed.empty() ? 0 : ksb::Menus().TrackPopupMenu(menu, screen.x, screen.y, self);
  DestroyMenu(menu);
  if (!chosen || chosen > listed.size() || !IsWindow(self)) return;
  KitRibbonElement* element = listed[chosen - 1];
  element->SetVisible(!element->IsVisible());
  RecalcLayout();
}

void KitStatusBar::AddAuxiliaryWindow(HWND popup) {
  // Forget the ones already gone so the list stays short.
  std::erase_if(auxiliary_, [](HWND w) { return !IsWindow(w); });
  if (popup && IsWindow(popup)) auxiliary_.push_back(popup);
}

void KitStatusBar::DestroyAuxiliaryWindows() {
  std::vector<HWND> popups;
  popups.swap(auxiliary_);
  for (HWND w : popups)
    if (IsWindow(w)) ::DestroyWindow(w);
}

BOOL KitStatusBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) RecalcLayout();
      *result = 0;
      return TRUE;
    case WM_GETFONT:
      *result = reinterpret_cast<LRESULT>(font_);
      return TRUE;
    case WM_MOUSELEAVE:
      if (m_pHot) m_pHot->SetHighlighted(FALSE);
      m_pHot = nullptr;
      *result = 0;
      return TRUE;
    default:
      return KitControlBar::OnMessage(message, wParam, lParam, result);
  }
}
