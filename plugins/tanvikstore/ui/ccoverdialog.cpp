#include "plugins/tanvikstore/ui/ccoverdialog.h"

#include "platform/controls/win_dialog.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"

namespace ccoverdialog {
constexpr int kName = 1001, kCheck = 1012, kCheckLabel = 1013, kQuestion = 1015;
constexpr UINT kYes = 5100, kNo = 5101, kClose = 5102;

void Place(HWND dialog, int id, int x, int y, int width, int height, bool font) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return;
  MoveWindow(item, x, y, width, height, TRUE);
  if (font)
    SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(Store_GetFont(20, false, false)), 1);
}
}  // namespace ccoverdialog

CCoverDialog::CCoverDialog(FwWnd* parent) : CStoreSkinDialog(kTemplate, parent) {}

void CCoverDialog::SetApplyAllText(const std::u16string& text) {
  apply_all_text_ = text;
  show_apply_all_ = true;
}

BOOL CCoverDialog::OnInitDialog() {
  using namespace ccoverdialog;
  CStoreSkinDialog::OnInitDialog();
  if (show_apply_all_) {
    if (!apply_all_text_.empty()) SetDlgItemTextW(m_hWnd, kCheckLabel, apply_all_text_.c_str());
  } else {
    ::ShowWindow(::GetDlgItem(m_hWnd, kCheckLabel), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, kCheck), SW_HIDE);
  }
  SetDlgItemTextW(m_hWnd, kName, book_name_.c_str());
  SizeToFace();
  AddPushButton(kYes, store_text::kYes, 88, WS_CHILD | WS_VISIBLE);
  AddPushButton(kNo, store_text::kNo, 255, WS_CHILD | WS_VISIBLE);
  AddCloseButton(kClose);
  Place(m_hWnd, kQuestion, 50, 80, 270, 20, true);
  Place(m_hWnd, kName, 80, 105, 310, 65, true);
  Place(m_hWnd, kCheckLabel, 70, 177, 340, 20, true);
  Place(m_hWnd, kCheck, 50, 182, 12, 12, false);
  return TRUE;
}

void CCoverDialog::Finish(int result) {
  apply_all_ = 0;
  HWND check = ::GetDlgItem(m_hWnd, ccoverdialog::kCheck);
  if (show_apply_all_ && check && ::IsWindowVisible(check))
    apply_all_ = SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  EndDialog(result);
}

BOOL CCoverDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ccoverdialog::kYes:
      Finish(1);
      return TRUE;
    case ccoverdialog::kNo:
      Finish(7);
      return TRUE;
    case ccoverdialog::kClose:
      Finish(2);
      return TRUE;
    default:
      return CStoreSkinDialog::OnCommand(wParam, lParam);
  }
}

void CCoverDialog::OnCancel() { Finish(2); }
