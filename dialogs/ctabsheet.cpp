#include "dialogs/ctabsheet.h"

#include <array>

#include "platform/framework/fw_module_state.h"
#include "platform/win/win.h"

const FwRuntimeClass CTabSheet::kClass = FwRuntimeClassOf<CTabSheet, FwTabCtrl>("CTabSheet");

void Reader_RegisterTabSheetClass() {
  static const std::array<const FwRuntimeClass*, 1> kClasses = {&CTabSheet::kClass};
  static const bool registered = [] {
    FwModuleState::ForProgram()->RegisterClasses(kClasses);
    return true;
  }();
  (void)registered;
}

CTabSheet::CTabSheet() { Reader_RegisterTabSheetClass(); }

void CTabSheet::PreSubclassWindow() {
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  if (!(style & WS_CLIPSIBLINGS)) ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style | WS_CLIPSIBLINGS);
}

int32_t CTabSheet::AddPage(const CKL_WideString& name, HWND page, uint32_t order) {
  if (count_ >= kMaxPages) return 0;
  int32_t position = 0;
  for (int32_t i = 0; i < count_; ++i)
    if (keys_[i] < order) position = i;
  for (int32_t i = count_; i > position; --i) {
    names_[i] = names_[i - 1];
    keys_[i] = keys_[i - 1];
    pages_[i] = pages_[i - 1];
  }
  names_[position] = name;
  keys_[position] = order;
  pages_[position] = page;
  ++count_;
  return 1;
}

HWND CTabSheet::GetPage(int32_t index) const {
  return index >= 0 && index < count_ ? pages_[index] : nullptr;
}

CKL_WideString CTabSheet::GetPageName(int32_t index) const {
  return index >= 0 && index < count_ ? names_[index] : CKL_WideString();
}

void CTabSheet::ShowPages(const CKL_WideString& name) {
  int32_t selected = 0;
  for (int32_t i = 0; i < count_; ++i) {
    InsertItem(i, static_cast<const char16_t*>(names_[i]));
    if (names_[i] == name) selected = i;
  }
  LayoutPages(selected);
  SetCurrentPage(selected);
}

RECT CTabSheet::GetPageArea() {
  RECT client{}, tab{};
  ::GetClientRect(m_hWnd, &client);
  GetItemRect(0, &tab);
  client.left += 1;
  client.top += (tab.bottom - tab.top) + 3;
  client.right -= 3;
  client.bottom -= 3;
  return client;
}

void CTabSheet::LayoutPages(int32_t index) {
  if (count_ == 0) return;
  const RECT area = GetPageArea();
  for (int32_t i = 0; i < count_; ++i) {
    HWND page = pages_[i];
    if (!page) continue;
    // The pages are children of the dialog that holds the control, and lie
    // above it, so that the user's clicks reach them.
    RECT placed = area;
    ::MapWindowPoints(m_hWnd, ::GetParent(page), reinterpret_cast<POINT*>(&placed), 2);
    ::SetWindowPos(page, HWND_TOP, placed.left, placed.top, placed.right - placed.left,
                   placed.bottom - placed.top, SWP_NOACTIVATE);
    ::ShowWindow(page, i == index ? SW_SHOW : SW_HIDE);
  }
}

int32_t CTabSheet::SetCurrentPage(int32_t index) {
  if (index < 0 || index >= count_) return -1;
  const int32_t previous = current_;
  if (index != current_) {
    if (HWND old = GetPage(current_)) ::ShowWindow(old, SW_HIDE);
    current_ = index;
    if (pages_[index]) ::ShowWindow(pages_[index], SW_SHOW);
    SetCurSel(index);
  }
  return previous;
}

LRESULT CTabSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = FwTabCtrl::WindowProc(message, wParam, lParam);
  // Setting the selection tells nobody, so the sheet follows the press
  // itself.
  if (message == WM_LBUTTONDOWN && m_hWnd) {
    const int32_t focused = GetCurFocus();
    if (focused >= 0 && focused < count_ && focused != current_) {
      if (HWND old = GetPage(current_)) ::ShowWindow(old, SW_HIDE);
      current_ = focused;
      if (pages_[focused]) ::ShowWindow(pages_[focused], SW_SHOW);
    }
  }
  return result;
}
