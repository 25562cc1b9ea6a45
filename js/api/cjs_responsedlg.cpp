#include "js/api/cjs_responsedlg.h"

#include "js/api/cjs_scriptdialog.h"
#include "js/api/ijs_scripthost.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"

namespace {

constexpr FwCmdEntry kResponseCommands[] = {
    FwOnCommand<&CJS_ResponseDlg::OnButtonOK>(kJSResponseOK),
    FwOnCommand<&CJS_ResponseDlg::OnButtonCancel>(kJSResponseCancel),
};

constexpr int kAnswerBoxMargin = 20;

}  // namespace

const FwCmdMap CJS_ResponseDlg::kCommandMap{&FwDialog::kCommandMap, kResponseCommands};

CJS_ResponseDlg::CJS_ResponseDlg(IJS_ScriptHost* host, CReader_PageView* page_view)
    : CJS_ScriptDialog(host, page_view, kJSResponseDialog) {}

CJS_ResponseDlg::~CJS_ResponseDlg() = default;

INT_PTR CJS_ResponseDlg::Run(HWND owner) { return RunOver(owner); }

BOOL CJS_ResponseDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  StartDialog();
  SetDlgItemText(kJSResponseQuestion, question_);
  MakeAnswerBox();
  return TRUE;
}

void CJS_ResponseDlg::MakeAnswerBox() {
  HWND label = ::GetDlgItem(m_hWnd, kJSResponseLabel);
  RECT dialog_rect;
  GetWindowRect(&dialog_rect);
  RECT label_rect{dialog_rect.left, dialog_rect.top, dialog_rect.left, dialog_rect.top};
  if (label) ::GetWindowRect(label, &label_rect);
  RECT box;
  if (label_.IsEmpty()) {
    box.left = dialog_rect.left + kAnswerBoxMargin;
    if (label) ::ShowWindow(label, SW_HIDE);
  } else {
    box.left = label_rect.right + 1;
    if (label) ::SetWindowTextW(label, label_);
  }
  box.top = label_rect.top - 3;
  box.right = dialog_rect.right - kAnswerBoxMargin;
  box.bottom = label_rect.bottom + 2;
  ScreenToClient(&box);
  // Without automatic horizontal scrolling the answer is limited to what
  // fits in the box; not a tab stop, as the dialog has always been.
  const DWORD style = WS_CHILD | WS_BORDER | ES_AUTOVSCROLL | ES_NOHIDESEL |
                      (password_ ? static_cast<DWORD>(ES_PASSWORD) : 0);
  answer_box_ = CreateWindowExW(
      0, u"Edit", default_, style, box.left, box.top, box.right - box.left, box.bottom - box.top,
      m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kJSResponseAnswer)), nullptr, nullptr);
  if (answer_box_) ::ShowWindow(answer_box_, SW_SHOW);
}

void CJS_ResponseDlg::OnButtonOK() {
  if (answer_box_ && IsWindow(answer_box_)) {
    char16_t text[kAnswerRoom] = {};
    const int length = GetWindowTextW(answer_box_, text, kAnswerRoom);
    answer_ = CKL_WideString(text, length > 0 ? length : 0);
    ::DestroyWindow(answer_box_);
  }
  answer_box_ = nullptr;
  EndDialog(IDOK);
}

void CJS_ResponseDlg::OnButtonCancel() {
  if (answer_box_ && IsWindow(answer_box_)) ::DestroyWindow(answer_box_);
  answer_box_ = nullptr;
  EndDialog(IDCANCEL);
}

HBRUSH CJS_ResponseDlg::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  HBRUSH brush = FwDialog::OnCtlColor(dc, control, ctl_type);
  if (!brush_ || !control) return brush;
  if (control->m_hWnd == ::GetDlgItem(m_hWnd, kJSResponseQuestion) ||
      control->m_hWnd == ::GetDlgItem(m_hWnd, kJSResponseLabel)) {
    return brush_;
  }
  return brush;
}
