#include "plugins/tanvikstore/ui/clistctrlbookcwnd.h"

#include <algorithm>
#include <string>

#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

constexpr UINT kRenameEditId = 8000;
constexpr WPARAM kCommandRename = 4035;

}  // namespace

int CListCtrlBookCWnd::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreBookItemWnd::OnCreate(cs) == -1) return -1;
  rename_.Create(WS_CHILD | ES_AUTOHSCROLL, RECT{10, 10, 160, 40}, this, kRenameEditId);
  rename_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Store_GetFont(20, false, false)), 0);
  rename_.SetOwner(this);
  return 0;
}

void CListCtrlBookCWnd::OnSize(UINT type, int cx, int cy) {
  CStoreBookItemWnd::OnSize(type, cx, cy);
  // Exactly over the title column.
  const int column = cx / 6;
  if (rename_.m_hWnd) rename_.MoveWindow(std::max(column - 10, 120), 50, column + 5, 30);
}

BOOL CListCtrlBookCWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCommandRename) {
    BeginRename();
    return TRUE;
  }
  return CStoreBookItemWnd::OnCommand(wParam, lParam);
}

void CListCtrlBookCWnd::BeginRename() {
  if (!book_ || !rename_.m_hWnd) return;
  renaming_ = true;
  rename_.SetWindowText(book_->GetDisplayName().c_str());
  rename_.ShowWindow(SW_SHOW);
  rename_.SetFocus();
  rename_.SetCapture();
  Invalidate(FALSE);
}

int CListCtrlBookCWnd::EndRename() {
  if (!book_) return 0;
  renaming_ = false;
  const int length = GetWindowTextLengthW(rename_.m_hWnd);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  const int got = GetWindowTextW(rename_.m_hWnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  rename_.ShowWindow(SW_HIDE);
  if (text.empty()) return 0;
  book_->SetDisplayName(text);
  Invalidate(FALSE);
  CLocalBookShelf::Instance()->UpdateBook(*book_);
  return 1;
}

void CListCtrlBookCWnd::OnLButtonDown(UINT, POINT) {
  selected_ = !selected_;
  if (owner_) SendMessageW(owner_, kStoreContentMessage, kCodeClearCurrentRow, 0);
  current_ = true;
  Invalidate(FALSE);
}
