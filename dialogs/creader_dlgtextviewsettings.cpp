#include "dialogs/creader_dlgtextviewsettings.h"

#include <cstdlib>

#include "app/core/config/reader_language.h"
#include "base/ckl_widestring.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

namespace creader_dlgtextviewsettings {

// The edit's number when it holds one (digits only, optionally signed),
// within the width range.
bool ReadWidth(HWND dialog, int id, int32_t* value) {
  char16_t buffer[32] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 32);
  const CKL_ByteString text = CKL_WideString(buffer).UTF8Encode();
  const char* start = static_cast<const char*>(text);
  if (!*start) return false;
  char* end = nullptr;
  const long long number = std::strtoll(start, &end, 10);
  if (*end) return false;
  if (number < 0 || number > CReader_DlgTextViewSettings::kMaxWidth) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

}  // namespace creader_dlgtextviewsettings

CReader_DlgTextViewSettings::CReader_DlgTextViewSettings(CReader_TextViewWidthRecord* page,
                                                         CReader_TextViewWidthRecord* document,
                                                         CReader_TextViewWidthRecord* defaults,
                                                         FwWnd* parent)
    : FwDialog(kTemplateId, parent), page_(page), document_(document), defaults_(defaults) {}

void CReader_DlgTextViewSettings::FillRow(int row, const CReader_TextViewWidthRecord& values,
                                          bool enabled) {
  const int* ids = kRowControls[row];
  CKL_WideString width;
  width.Format(u"%d", values.min_width);
  SetDlgItemText(ids[0], width);
  ::CheckDlgButton(m_hWnd, ids[1], values.auto_width ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, ids[2], values.auto_rotate ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, ids[3], values.keep_column ? BST_CHECKED : BST_UNCHECKED);
  if (!enabled)
    for (int i = 0; i < 4; ++i) ::EnableWindow(::GetDlgItem(m_hWnd, ids[i]), FALSE);
}

CReader_TextViewWidthRecord CReader_DlgTextViewSettings::ReadRow(int row) const {
  const int* ids = kRowControls[row];
  CReader_TextViewWidthRecord values;
  creader_dlgtextviewsettings::ReadWidth(m_hWnd, ids[0], &values.min_width);
  values.auto_width = ::IsDlgButtonChecked(m_hWnd, ids[1]) == BST_CHECKED ? 1 : 0;
  values.auto_rotate = ::IsDlgButtonChecked(m_hWnd, ids[2]) == BST_CHECKED ? 1 : 0;
  values.keep_column = ::IsDlgButtonChecked(m_hWnd, ids[3]) == BST_CHECKED ? 1 : 0;
  return values;
}

BOOL CReader_DlgTextViewSettings::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  FillRow(0, page_ ? *page_ : CReader_TextViewWidthRecord(), page_ != nullptr);
  FillRow(1, document_ ? *document_ : CReader_TextViewWidthRecord(), document_ != nullptr);
  FillRow(2, defaults_ ? *defaults_ : CReader_TextViewWidthRecord(), true);
  return TRUE;
}

void CReader_DlgTextViewSettings::OnOK() {
  for (int row = 0; row < 3; ++row) {
    int32_t width = 0;
    if (!creader_dlgtextviewsettings::ReadWidth(m_hWnd, kRowControls[row][0], &width)) {
      CKL_WideString format;
      Reader_LoadString(format, kRangeMessage);
      CKL_WideString message;
      message.Format(static_cast<const char16_t*>(format), kMaxWidth);
      Reader_DialogMessage(m_hWnd, message, MB_OK);
      return;
    }
  }
  if (defaults_) *defaults_ = ReadRow(2);
  const auto store = [](CReader_TextViewWidthRecord* record, const CReader_TextViewWidthRecord& now,
                        bool& changed) {
    if (!record) return;
    changed = !(*record == now);
    *record = now;
  };
  store(document_, ReadRow(1), document_changed_);
  store(page_, ReadRow(0), page_changed_);
  EndDialog(IDOK);
}
