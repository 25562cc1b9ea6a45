// The status bar's document elements of the main frame: shown while a
// document tab is open, with a one-shot refresh of the zoom controls after
// the last tab has gone.
#include <algorithm>
#include <array>
#include <string>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creader_readmodebar.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/win/win.h"
#include "shell/frame/cmainframe.h"

namespace {

constexpr std::array<UINT, 4> kDocumentElements = {kStatusPageDisplayGroup, kStatusZoomPane,
                                                   kStatusZoomSlider, kStatusNavigationGroup};
// What a page-number box needs beside its text: the drop button and the
// field's margins; and the widest it grows for long page labels.
constexpr int kPageBoxChrome = 28;
constexpr int kPageBoxMaxWidth = 3 * kStatusPageNumberBoxWidth;

}  // namespace

int CMainFrame::CountDocumentTabs() const {
  int count = 0;
  if (!m_hWndMDIClient) return 0;
  for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (FwDynamicDowncast<FwMDIChildWnd>(FwWnd::FromHandlePermanent(child))) ++count;
  return count;
}

void CMainFrame::UpdateStatusBarElements(int start_timer) {
  const int shown = CountDocumentTabs() > 0 ? 1 : 0;
  if (shown == document_elements_shown_) return;
  document_elements_shown_ = shown;
  if (!shown && start_timer && m_hWnd)
    ::SetTimer(m_hWnd, kStatusRefreshTimer, kStatusRefreshDelay, nullptr);
  if (!status_bar_.m_hWnd) return;
  for (UINT id : kDocumentElements)
    if (KitRibbonElement* element = status_bar_.FindElement(id)) element->SetVisible(shown);
  status_bar_.RecalcLayout();
  // The document elements are taller than the bar's own: a bar that
  // changes height gives the frame's other windows a new place at once,
  // not at the next layout of the frame.
  RECT bar{};
  ::GetWindowRect(status_bar_.m_hWnd, &bar);
  if (::IsWindowVisible(status_bar_.m_hWnd) &&
      status_bar_.CalcFixedLayout(TRUE, TRUE).cy != bar.bottom - bar.top)
    RecalcLayout();
  // Painted with the frame's next paint, like the windows the layout moved,
  // rather than once now and again then.
  ::RedrawWindow(status_bar_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  OnAutoHideTimer(id);
  if (id == kStatusRefreshTimer) {
    ::KillTimer(m_hWnd, kStatusRefreshTimer);
    // The zoom controls show what the bar holds now that no view drives
    // them.
    if (status_bar_.m_hWnd) status_bar_.UpdateZoomDisplay(status_bar_.GetPendingZoom(), TRUE);
  }
  KitMDIFrameWnd::OnTimer(id);
}

HWND CMainFrame::GetPageComboBox() {
  // In read mode the box the user sees and types into is the read-mode
  // bar's; leaving the mode refreshes the status bar's.
  KitRibbonElement* element = nullptr;
  if (read_mode_ && read_mode_bar_)
    if (CAutoHideBar* bar = read_mode_bar_->GetBar())
      element = bar->FindElement(kStatusPageNumberBox);
  if (!element) element = FindStatusBarElement(kStatusPageNumberBox);
  auto* box = FwDynamicDowncast<KitRibbonComboBox>(element);
  return box ? box->GetHwnd() : nullptr;
}

void CMainFrame::FitPageComboBox(HWND filled, const CKL_WideString* entries, size_t count) {
  auto* element = FwDynamicDowncast<KitRibbonComboBox>(FindStatusBarElement(kStatusPageNumberBox));
  HWND box = element ? element->GetHwnd() : nullptr;
  if (!box || !status_bar_.m_hWnd) return;
  HDC dc = ::GetDC(box);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(box, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  auto measure = [&](const char16_t* text, int length) {
    SIZE size{};
    if (length > 0 && GetTextExtentPoint32W(dc, text, length, &size))
      widest = std::max(widest, size.cx);
  };
  if (entries && filled == box) {
    // The box keeps an entry up to its first NUL, as it was given a C
    // string.
    for (size_t i = 0; i < count; ++i) {
      const char16_t* text = static_cast<const char16_t*>(entries[i]);
      measure(text, static_cast<int>(std::char_traits<char16_t>::length(text)));
    }
  } else {
    const auto listed = static_cast<int>(::SendMessageW(box, CB_GETCOUNT, 0, 0));
    std::u16string text;
    for (int i = 0; i < listed; ++i) {
      const auto length = ::SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
      if (length <= 0) continue;
      text.assign(static_cast<size_t>(length) + 1, u'\0');
      ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
      measure(text.c_str(), static_cast<int>(length));
    }
  }
  SelectObject(dc, old);
  ::ReleaseDC(box, dc);
  const int width = std::clamp(static_cast<int>(widest) + kPageBoxChrome, kStatusPageNumberBoxWidth,
                               kPageBoxMaxWidth);
  if (width == element->GetWidth()) return;
  element->SetWidth(width);
  status_bar_.RecalcLayout();
  ::RedrawWindow(status_bar_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
