#include "markup/comments/pages/creader_generalproppage.h"

#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_datetime.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/comments/set/creader_statehistory.h"
#include "platform/controls/win_dialog.h"
#include "platform/win/win.h"

namespace general_proppage_detail {

struct Row {
  int32_t bit;
  int label;
  int control;
};

constexpr Row kRows[] = {
    {0x01, CReader_GeneralPropPage::kAuthorLabel, CReader_GeneralPropPage::kAuthorEdit},
    {0x02, CReader_GeneralPropPage::kSubjectLabel, CReader_GeneralPropPage::kSubjectEdit},
    {0x04, CReader_GeneralPropPage::kDescriptionLabel, CReader_GeneralPropPage::kDescriptionEdit},
    {0x10, CReader_GeneralPropPage::kNameLabel, CReader_GeneralPropPage::kNameText},
    {0x20, CReader_GeneralPropPage::kCreatedLabel, CReader_GeneralPropPage::kCreatedText},
    {0x40, CReader_GeneralPropPage::kModifiedLabel, CReader_GeneralPropPage::kModifiedText},
};

constexpr char16_t kNotIdentical[] = u"(not identical)";

CKL_WideString EditText(HWND edit) {
  const int length = edit ? ::GetWindowTextLengthW(edit) : 0;
  if (length <= 0) return CKL_WideString();
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1);
  const int copied = ::GetWindowTextW(edit, buffer.data(), length + 1);
  return CKL_WideString(buffer.data(), copied);
}

}  // namespace general_proppage_detail

CReader_GeneralPropPage::CReader_GeneralPropPage(CReader_App* app, IReader_ResourceData* res_data)
    : CReader_CommentPropPage(app, res_data, kDialogId, 22606, u"General", u"General", 1, true) {}

void CReader_GeneralPropPage::SetUpControls() {
  CReader_ContextEdit* edits[] = {&author_, &subject_, &description_};
  const int ids[] = {kAuthorEdit, kSubjectEdit, kDescriptionEdit};
  for (int i = 0; i < 3; ++i) {
    edits[i]->app = app_;
    if (HWND edit = ::GetDlgItem(m_hWnd, ids[i])) edits[i]->SubclassWindow(edit);
  }
}

CKL_WideString CReader_GeneralPropPage::DateText(bool ok, const CKL_DateTime& date) const {
  if (!ok) return CKL_WideString(general_proppage_detail::kNotIdentical);
  return Reader_FormatDateTime(app_, date, true);
}

void CReader_GeneralPropPage::Update() {
  namespace d = general_proppage_detail;
  CReader_Document* document = ActiveDocument();
  if (!m_hWnd || !document) return;
  CReader_StateHistory set(document);
  field_mask_ = kAllRows & ~set.GetUnsupportedMask2();
  if (field_mask_ == 0) {
    DisableAll();
    return;
  }
  updating_ = 1;
  for (const d::Row& row : d::kRows) {
    const bool shown = (field_mask_ & row.bit) != 0;
    ShowItem(row.label, shown);
    ShowItem(row.control, shown);
  }
  CKL_WideString text;
  author_identical_ = set.GetCommonAuthor(text) ? 1 : 0;
  ::SetDlgItemTextW(m_hWnd, kAuthorEdit,
                    author_identical_ ? static_cast<const char16_t*>(text) : u"");
  text = CKL_WideString();
  subject_identical_ = set.GetCommonSubject(text) ? 1 : 0;
  ::SetDlgItemTextW(m_hWnd, kSubjectEdit,
                    subject_identical_ ? static_cast<const char16_t*>(text) : u"");
  // Comments hold no description and no name of their own.
  description_identical_ = 1;
  ::SetDlgItemTextW(m_hWnd, kDescriptionEdit, u"");
  CKL_DateTime date;
  const bool created = set.GetCommonCreationDate(date);
  ::SetDlgItemTextW(m_hWnd, kCreatedText, DateText(created, date));
  ::SetDlgItemTextW(m_hWnd, kNameText, u"");
  RefreshModified();
  updating_ = 0;
}

void CReader_GeneralPropPage::RefreshModified() {
  CReader_Document* document = ActiveDocument();
  if (!m_hWnd || !document) return;
  CReader_StateHistory set(document);
  CKL_DateTime date;
  const bool ok = set.GetCommonModifiedDate(date);
  ::SetDlgItemTextW(m_hWnd, kModifiedText, DateText(ok, date));
}

void CReader_GeneralPropPage::LeaveAuthor() {
  CReader_Document* document = ActiveDocument();
  if (updating_ || !document) return;
  CReader_StateHistory probe(document);
  if (probe.Count() == 0) return;
  const CKL_WideString text = general_proppage_detail::EditText(author_.m_hWnd);
  if (!author_identical_ && text.IsEmpty()) return;
  CKL_WideString shared;
  if (!probe.GetCommonAuthor(shared) || shared != text)
    ApplyChange([&text](CReader_StateHistory& set) { set.SetAuthor(text); });
  author_identical_ = 1;
  RefreshModified();
}

void CReader_GeneralPropPage::LeaveSubject() {
  CReader_Document* document = ActiveDocument();
  if (updating_ || !document) return;
  CReader_StateHistory probe(document);
  if (probe.Count() == 0) return;
  const CKL_WideString text = general_proppage_detail::EditText(subject_.m_hWnd);
  if (!subject_identical_ && text.IsEmpty()) return;
  CKL_WideString shared;
  if (!probe.GetCommonSubject(shared) || shared != text)
    ApplyChange([&text](CReader_StateHistory& set) { set.SetSubject(text); });
  subject_identical_ = 1;
  RefreshModified();
}

void CReader_GeneralPropPage::LeaveDescription() {
  CReader_Document* document = ActiveDocument();
  if (updating_ || !document) return;
  CReader_StateHistory probe(document);
  if (probe.Count() == 0) return;
  const CKL_WideString text = general_proppage_detail::EditText(description_.m_hWnd);
  if (!description_identical_ && text.IsEmpty()) return;
  CKL_WideString shared;
  if (!probe.GetCommonDescription(shared) || shared != text)
    ApplyChange([&text](CReader_StateHistory& set) { set.SetDescription(text); });
  RefreshModified();
}

BOOL CReader_GeneralPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == EN_KILLFOCUS && ::IsWindowVisible(m_hWnd)) {
    switch (LOWORD(wParam)) {
      case kAuthorEdit:
        LeaveAuthor();
        return TRUE;
      case kSubjectEdit:
        LeaveSubject();
        return TRUE;
      case kDescriptionEdit:
        LeaveDescription();
        return TRUE;
      default:
        break;
    }
  }
  return CReader_CommentPropPage::OnCommand(wParam, lParam);
}
