#include "scripting/module/cjs_completionpopup.h"

#include "platform/win/win.h"

namespace completion_popup_detail {

constexpr FwCmdEntry kPopupCommands[] = {
    FwOnControl<&CJS_CompletionPopup::OnListSelChange>(LBN_SELCHANGE, CJS_CompletionPopup::kListId),
};

}  // namespace completion_popup_detail

const FwCmdMap CJS_CompletionPopup::kCommandMap{&FwWnd::kCommandMap,
                                                completion_popup_detail::kPopupCommands};

CJS_CompletionPopup::~CJS_CompletionPopup() {
  if (m_hWnd) DestroyWindow();
}

bool CJS_CompletionPopup::Create(FwWnd* parent) {
  owner_ = parent ? parent->m_hWnd : nullptr;
  const RECT rect{0, 0, kWidth, kHeight};
  if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, u"", WS_POPUP | WS_BORDER, rect, owner_, 0))
    return false;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  return list_.Create(WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS |
                          LBS_NOINTEGRALHEIGHT,
                      client, this, kListId) != FALSE;
}

void CJS_CompletionPopup::Show(int show_command) {
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (list_.m_hWnd) {
    ::MoveWindow(list_.m_hWnd, 0, 0, client.right, client.bottom, TRUE);
    ::ShowWindow(list_.m_hWnd, show_command);
  }
  ::ShowWindow(m_hWnd, show_command);
  if (list_.m_hWnd && list_.GetCount() > 0) list_.SetCurSel(0);
}

bool CJS_CompletionPopup::SelectNext() {
  if (!IsShown()) return false;
  const int count = list_.GetCount();
  const int current = list_.GetCurSel();
  if (current < 0)
    list_.SetCurSel(0);
  else if (current + 1 < count)
    list_.SetCurSel(current + 1);
  return true;
}

bool CJS_CompletionPopup::SelectPrevious() {
  if (!IsShown()) return false;
  const int current = list_.GetCurSel();
  if (current <= 0) {
    if (list_.GetCount() == 0) return false;
    list_.SetCurSel(0);
  } else {
    list_.SetCurSel(current - 1);
  }
  return true;
}

bool CJS_CompletionPopup::SelectFirst() {
  if (!IsShown() || list_.GetCount() == 0) return false;
  list_.SetCurSel(0);
  return true;
}

bool CJS_CompletionPopup::SelectLast() {
  if (!IsShown() || list_.GetCount() == 0) return false;
  list_.SetCurSel(list_.GetCount() - 1);
  return true;
}

bool CJS_CompletionPopup::Page(UINT key) {
  if (!IsShown()) return false;
  // The list reports the change it makes for the key; that is no click.
  paging_ = true;
  ::SendMessageW(list_.m_hWnd, WM_KEYDOWN, key, 1);
  paging_ = false;
  return true;
}

bool CJS_CompletionPopup::PageUp() { return Page(VK_PRIOR); }
bool CJS_CompletionPopup::PageDown() { return Page(VK_NEXT); }

int CJS_CompletionPopup::GetItemsHeight() const {
  const int count = list_.m_hWnd ? list_.GetCount() : 0;
  if (count <= 0) return 0;
  RECT first{};
  RECT last{};
  if (list_.GetItemRect(0, &first) == LB_ERR || list_.GetItemRect(count - 1, &last) == LB_ERR)
    return count * CJS_CompletionList::kItemHeight;
  return last.bottom - first.top;
}

bool CJS_CompletionPopup::GetSelectedText(CKL_WideString& text) const {
  const int current = list_.m_hWnd ? list_.GetCurSel() : -1;
  int32_t kind = 0;
  return current >= 0 && list_.GetItem(current, text, kind);
}

void CJS_CompletionPopup::OnListSelChange() {
  if (paging_ || suppressed_ || !owner_ || list_.GetCurSel() < 0) return;
  if (HWND input = ::GetDlgItem(owner_, static_cast<int>(kOwnerInputId)))
    ::PostMessageW(input, WM_KEYDOWN, VK_RETURN, 1);
}

void CJS_CompletionPopup::OnActivate(UINT state, FwWnd* other, BOOL minimized) {
  FwWnd::OnActivate(state, other, minimized);
  // The console stays the window the user works in.
  if (state != WA_INACTIVE && owner_) ::SendMessageW(owner_, WM_NCACTIVATE, TRUE, 0);
}

int CJS_CompletionPopup::OnMouseActivate(FwWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CJS_CompletionPopup::OnPaint() {
  FwWnd::OnPaint();
  if (list_.m_hWnd) ::InvalidateRect(list_.m_hWnd, nullptr, TRUE);
}

void CJS_CompletionPopup::OnDestroy() {
  list_.ResetContent();
  FwWnd::OnDestroy();
}
