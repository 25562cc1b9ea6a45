#include "dialogs/creader_dlginputtext.h"

#include "dialogs/reader_dialogsetup.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"

namespace dlginputtext {

// The entry field's margins, in pixels: from the dialog's edges, from the
// label, and above and below the label's line.
constexpr int kSideMargin = 20;
constexpr int kLabelGap = 1;
constexpr int kAboveLabel = 3;
constexpr int kBelowLabel = 2;

}  // namespace dlginputtext

CReader_DlgInputText::CReader_DlgInputText(FwWnd* parent) : FwDialog(kTemplateId, parent) {}

CReader_DlgInputText::~CReader_DlgInputText() {
  if (label_brush_) ::DeleteObject(label_brush_);
}

BOOL CReader_DlgInputText::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  // The labels take the dialog's own background, whatever the theme paints.
  label_brush_ = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  ::SetWindowTextW(m_hWnd, title_);
  SetDlgItemText(kQuestionText, question_);
  PlaceEntryField();
  return TRUE;
}

void CReader_DlgInputText::PlaceEntryField() {
  using namespace dlginputtext;
  HWND label = ::GetDlgItem(m_hWnd, kLabelText);
  RECT line = {};
  if (label) {
    ::GetWindowRect(label, &line);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&line), 2);
  }
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  int left = kSideMargin;
  if (label_.IsEmpty()) {
    if (label) ::ShowWindow(label, SW_HIDE);
  } else {
    SetDlgItemText(kLabelText, label_);
    left = line.right + kLabelGap;
  }
  const int top = line.top - kAboveLabel;
  const int bottom = line.bottom + kBelowLabel;
  const int right = client.right - kSideMargin;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  if (password_) style |= ES_PASSWORD;
  entry_ = ::CreateWindowExW(0, reinterpret_cast<LPCWSTR>(u"Edit"), default_text_, style, left, top,
                             right - left, bottom - top, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEntryField)), nullptr,
                             nullptr);
  if (entry_) {
    ::SendMessageW(entry_, WM_SETFONT, ::SendMessageW(m_hWnd, WM_GETFONT, 0, 0), TRUE);
    ::ShowWindow(entry_, SW_SHOW);
  }
}

void CReader_DlgInputText::DestroyEntryField() {
  if (entry_ && ::IsWindow(entry_)) ::DestroyWindow(entry_);
  entry_ = nullptr;
}

void CReader_DlgInputText::OnOK() {
  char16_t text[kMaxAnswer + 1] = {};
  if (entry_) ::GetWindowTextW(entry_, reinterpret_cast<LPWSTR>(text), kMaxAnswer + 1);
  result_ = CKL_WideString(text);
  DestroyEntryField();
  EndDialog(IDOK);
}

void CReader_DlgInputText::OnCancel() {
  DestroyEntryField();
  EndDialog(IDCANCEL);
}

BOOL CReader_DlgInputText::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kOkButton:
        OnOK();
        return TRUE;
      case kCancelButton:
        OnCancel();
        return TRUE;
      default:
        break;
    }
  }
  return FwDialog::OnCommand(wParam, lParam);
}

HBRUSH CReader_DlgInputText::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  const int id = control ? ::GetDlgCtrlID(control->m_hWnd) : 0;
  if (label_brush_ && (id == kQuestionText || id == kLabelText)) {
    ::SetBkMode(dc, TRANSPARENT);
    return label_brush_;
  }
  return FwDialog::OnCtlColor(dc, control, ctl_type);
}
