#include "dialogs/creader_dlgbookmarknote.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace bookmark_note {

constexpr int kMaxLines = 7;
constexpr int kMaxLength = 500;

}  // namespace bookmark_note

CReader_DlgBookmarkNote::CReader_DlgBookmarkNote(int32_t page, const CKL_WideString& note,
                                                 FwWnd* owner)
    : CReader_StoreDialog(kTemplateId, owner), page_(page), text_(note) {}

CReader_DlgBookmarkNote::~CReader_DlgBookmarkNote() {
  if (brush_) ::DeleteObject(brush_);
}

CKL_WideString CReader_DlgBookmarkNote::GetHint() const {
  CKL_WideString hint;
  hint.Format(u"第%d页书签", page_ + 1);
  return hint;
}

int32_t CReader_DlgBookmarkNote::Edit(CKL_WideString& text) {
  text_ = text;
  if (DoModal() != IDOK) return 0;
  text = text_;
  return 1;
}

BOOL CReader_DlgBookmarkNote::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!brush_) brush_ = ::CreateSolidBrush(kEditBackground);
  if (!font_) font_ = MakeFont(20, FW_NORMAL);
  ResizeWithoutMoving(460, 300);
  AttachButton(ok_, IDOK, 68, 232, 153, 48, u"LoginDlg\\tv_about_ok.png",
               u"LoginDlg\\tv_about_ok_hot.png");
  AttachButton(cancel_, IDCANCEL, 241, 232, 153, 48, u"LoginDlg\\tv_feedback_cancel.png",
               u"LoginDlg\\tv_feedback_cancel_hot.png");
  AttachCloseButton(close_);
  if (note_.SubclassDlgItem(kNoteEdit, this)) {
    PlaceControl(kNoteEdit, 68, 82, 326, 140);
    note_.SetColors(kTypedColor, kHintColor, text_.IsEmpty() ? 0 : 1);
    ::SendMessageW(note_.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    note_.m_nMaxLines = bookmark_note::kMaxLines;
    note_.m_nMaxLength = bookmark_note::kMaxLength;
    note_.SetHint(GetHint());
    if (!text_.IsEmpty()) ::SetWindowTextW(note_.m_hWnd, static_cast<const char16_t*>(text_));
    if (note_.GetLineCount() > bookmark_note::kMaxLines)
      ::ShowScrollBar(note_.m_hWnd, SB_VERT, TRUE);
  }
  // The focus starts on OK, so an empty note shows its hint until the
  // user clicks into the box.
  if (ok_.m_hWnd) {
    ::SetFocus(ok_.m_hWnd);
    return FALSE;
  }
  return TRUE;
}

HBRUSH CReader_DlgBookmarkNote::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  if (control && note_.m_hWnd && control->m_hWnd == note_.m_hWnd) {
    ::SetBkColor(dc, kEditBackground);
    ::SetTextColor(dc, note_.GetTextColor());
    return brush_;
  }
  return CReader_StoreDialog::OnCtlColor(dc, control, ctl_type);
}

BOOL CReader_DlgBookmarkNote::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == bookstore::kStoreCloseButton && HIWORD(wParam) == BN_CLICKED) {
    OnCancel();
    return TRUE;
  }
  return CReader_StoreDialog::OnCommand(wParam, lParam);
}

void CReader_DlgBookmarkNote::OnOK() {
  text_ = note_.m_hWnd ? note_.GetText() : CKL_WideString();
  CReader_StoreDialog::OnOK();
}
