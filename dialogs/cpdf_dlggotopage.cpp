#include "dialogs/cpdf_dlggotopage.h"

#include <cstdlib>

#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "dialogs/reader_dialogsetup.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_pagelabel.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

CPDF_DlgGotoPage::CPDF_DlgGotoPage(int32_t current_page, int32_t page_count,
                                   CPDF_Document* document, FwWnd* parent)
    : FwDialog(kTemplateId, parent),
      current_page_(current_page),
      page_count_(page_count),
      document_(document) {}

bool CPDF_DlgGotoPage::UsesLabels() const {
  return document_ && Reader_GetPreferences().bLogicalPage && document_->GetRoot() &&
         document_->GetRoot()->GetDict("PageLabels");
}

int32_t CPDF_DlgGotoPage::FindLabel(const CKL_WideString& text) const {
  const CPDF_PageLabel labels(document_);
  for (int32_t i = 0; i < page_count_; ++i) {
    if (labels.GetLabel(i) == text) return i + 1;
  }
  return 0;
}

BOOL CPDF_DlgGotoPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  if (UsesLabels()) {
    HWND edit = ::GetDlgItem(m_hWnd, kPageEdit);
    SetWindowLongW(edit, GWL_STYLE, GetWindowLongW(edit, GWL_STYLE) & ~ES_NUMBER);
    const CPDF_PageLabel labels(document_);
    count_text_.Format(u"(%s ) %d", static_cast<const char16_t*>(labels.GetLabel(page_count_ - 1)),
                       page_count_);
    page_text_ = labels.GetLabel(current_page_);
  } else if (document_) {
    count_text_.Format(u"%d", page_count_);
    page_text_.Format(u"%d", current_page_ + 1);
  }
  SetDlgItemText(kCountText, count_text_);
  SetDlgItemText(kPageEdit, page_text_);
  return TRUE;
}

void CPDF_DlgGotoPage::OnOK() {
  GetDlgItemText(kPageEdit, page_text_);
  int32_t number = 0;
  if (UsesLabels()) {
    number = FindLabel(page_text_);
  } else {
    const CKL_ByteString digits =
        CReader_ViewComboHelper::ParseZoomText(page_text_, 1).UTF8Encode();
    // Past the largest page count anything is simply out of range.
    const long long value = std::strtoll(static_cast<const char*>(digits), nullptr, 10);
    number = value > page_count_ ? page_count_ + 1 : static_cast<int32_t>(value);
  }
  if (!page_text_.IsEmpty() && number >= 1 && number <= page_count_) {
    page_number_ = number;
    EndDialog(IDOK);
    return;
  }
  CKL_WideString format;
  Reader_LoadString(format, kPageNotFound);
  CKL_WideString message;
  message.Format(static_cast<const char16_t*>(format), static_cast<const char16_t*>(page_text_));
  Reader_DialogMessage(m_hWnd, message, MB_ICONWARNING);
}
