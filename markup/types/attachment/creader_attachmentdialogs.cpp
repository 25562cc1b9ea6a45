#include "markup/types/attachment/creader_attachmentdialogs.h"

#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_attachmentprompts.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace attachment_dialogs_detail {

CKL_WideString WithoutAmpersands(const CKL_WideString& text) {
  std::u16string out;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != u'&') out += text[i];
  return CKL_WideString(out.c_str(), static_cast<int>(out.size()));
}

CKL_WideString Lowered(const CKL_WideString& text) {
  std::u16string out(static_cast<const char16_t*>(text), text.GetLength());
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return CKL_WideString(out.c_str(), static_cast<int>(out.size()));
}

}  // namespace attachment_dialogs_detail

// -- Description -------------------------------------------------------------

CReader_AttachmentDescriptionDlg::CReader_AttachmentDescriptionDlg(CReader_App* app, FwWnd* parent)
    : app_(app) {
  Reader_BindAttachmentDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CReader_AttachmentDescriptionDlg::DoModal() {
  return template_.empty() ? IDCANCEL : FwDialog::DoModal();
}

BOOL CReader_AttachmentDescriptionDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_TranslateAttachmentDialog(app_, m_hWnd, kTemplateId);
  return TRUE;
}

void CReader_AttachmentDescriptionDlg::DoDataExchange(FwDataExchange* dx) {
  DDX_Text(dx, kEditId, description_);
}

BOOL CReader_AttachmentDescriptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kOkId:
      OnOK();
      return TRUE;
    case kCancelId:
      OnCancel();
      return TRUE;
    default:
      return FwDialog::OnCommand(wParam, lParam);
  }
}

// -- Security settings -------------------------------------------------------

CReader_AttachmentSecurityDlg::CReader_AttachmentSecurityDlg(CReader_App* app, FwWnd* parent)
    : app_(app) {
  Reader_BindAttachmentDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CReader_AttachmentSecurityDlg::DoModal() {
  return template_.empty() ? IDCANCEL : FwDialog::DoModal();
}

CKL_WideString CReader_AttachmentSecurityDlg::GetCaption(int32_t value) const {
  return value >= 0 && value < 3 ? captions_[value] : CKL_WideString();
}

BOOL CReader_AttachmentSecurityDlg::OnInitDialog() {
  namespace d = attachment_dialogs_detail;
  FwDialog::OnInitDialog();
  Reader_TranslateAttachmentDialog(app_, m_hWnd, kTemplateId);
  for (int i = 0; i < 3; ++i) {
    CKL_WideString text;
    GetDlgItemText(kFirstRadio + i, text);
    captions_[i] = d::WithoutAmpersands(text);
  }
  list_.SubclassDlgItem(kListId, this);
  RECT client{};
  ::GetClientRect(list_.m_hWnd, &client);
  const int width = client.right - client.left;
  CKL_WideString extension = Reader_LoadAttachmentString(app_, kColumnExtension);
  CKL_WideString strategy = Reader_LoadAttachmentString(app_, kColumnStrategy);
  list_.InsertColumn(0,
                     extension.IsEmpty() ? u"Extension" : static_cast<const char16_t*>(extension),
                     LVCFMT_LEFT, width / 5);
  list_.InsertColumn(1, strategy.IsEmpty() ? u"Strategy" : static_cast<const char16_t*>(strategy),
                     LVCFMT_LEFT, width * 4 / 5);
  list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  Fill();
  EnableChoices(false);
  return TRUE;
}

void CReader_AttachmentSecurityDlg::Fill() {
  list_.DeleteAllItems();
  extensions_.clear();
  values_.clear();
  CKL_WideStringArray names;
  CKL_ArrayTemplate<int> values;
  CReader_AttachmentFile(app_, nullptr).ListPolicies(&names, &values);
  for (KL_INT32 i = 0; i < names.GetSize() && i < values.GetSize(); ++i) {
    extensions_.push_back(names[i]);
    values_.push_back(values[i]);
    const int row = list_.InsertItem(static_cast<int>(extensions_.size()) - 1, names[i]);
    list_.SetItemText(row, 1, GetCaption(values[i]));
  }
}

void CReader_AttachmentSecurityDlg::EnableChoices(bool enable) {
  for (int i = 0; i < 3; ++i)
    if (HWND radio = ::GetDlgItem(m_hWnd, kFirstRadio + i)) ::EnableWindow(radio, enable);
  if (HWND button = ::GetDlgItem(m_hWnd, kDeleteId)) ::EnableWindow(button, enable);
}

void CReader_AttachmentSecurityDlg::SelectRow(int32_t row) {
  const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
  list_.SetItemState(row, both, both);
  list_.SetSelectionMark(row);
  list_.EnsureVisible(row, FALSE);
}

int32_t CReader_AttachmentSecurityDlg::SelectedRow() const {
  return list_.m_hWnd ? list_.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CReader_AttachmentSecurityDlg::OnAdd() {
  CReader_ExtensionInputDlg input(app_, this);
  if (input.DoModal() == IDOK) {
    const CKL_WideString entered = attachment_dialogs_detail::Lowered(input.GetText());
    int32_t found = -1;
    for (size_t i = 0; i < extensions_.size(); ++i) {
      extensions_[i] = attachment_dialogs_detail::Lowered(extensions_[i]);
      if (found < 0 && extensions_[i] == entered) found = static_cast<int32_t>(i);
    }
    if (found >= 0) {
      SelectRow(found);
      Reader_ShowAttachmentMessage(app_, kMessageExists);
    } else if (!entered.IsEmpty()) {
      extensions_.push_back(entered);
      values_.push_back(0);
      const int row = list_.InsertItem(list_.GetItemCount(), entered);
      list_.SetItemText(row, 1, GetCaption(0));
      SelectRow(row);
      CReader_AttachmentFile(app_, nullptr).SetPolicy(entered, 0);
    }
  }
  ::SetFocus(list_.m_hWnd);
}

void CReader_AttachmentSecurityDlg::OnDelete() {
  const int32_t row = list_.GetSelectionMark();
  if (row < 0 || row >= GetRowCount()) return;
  CReader_AttachmentFile(app_, nullptr).DeletePolicy(extensions_[row]);
  extensions_.erase(extensions_.begin() + row);
  values_.erase(values_.begin() + row);
  list_.DeleteItem(row);
  if (extensions_.empty()) {
    list_.SetSelectionMark(-1);
    EnableChoices(false);
    return;
  }
  ::SetFocus(list_.m_hWnd);
  SelectRow(row < GetRowCount() ? row : GetRowCount() - 1);
}

void CReader_AttachmentSecurityDlg::OnListClick() {
  POINT point{};
  ::GetCursorPos(&point);
  ::ScreenToClient(list_.m_hWnd, &point);
  if (list_.HitTest(point) < 0) {
    list_.SetSelectionMark(-1);
    EnableChoices(false);
  } else {
    EnableChoices(true);
  }
}

void CReader_AttachmentSecurityDlg::OnSelectionChanged() {
  const int32_t row = SelectedRow();
  if (row < 0 || row >= GetRowCount()) {
    EnableChoices(false);
    list_.SetSelectionMark(-1);
    return;
  }
  EnableChoices(true);
  radio_ = values_[row];
  if (radio_ >= 0 && radio_ < 3)
    CheckRadioButton(kFirstRadio, kFirstRadio + 2, kFirstRadio + radio_);
  else
    CheckRadioButton(kFirstRadio, kFirstRadio + 2, 0);
}

void CReader_AttachmentSecurityDlg::OnRadio(int32_t value) {
  if (value < 0 || value > 2) return;
  CheckRadioButton(kFirstRadio, kFirstRadio + 2, kFirstRadio + value);
  radio_ = value;
  const int32_t row = SelectedRow();
  if (row < 0 || row >= GetRowCount()) return;
  CReader_AttachmentFile(app_, nullptr).SetPolicy(extensions_[row], value);
  list_.SetItemText(row, 1, GetCaption(value));
  ::SetFocus(list_.m_hWnd);
  values_[row] = value;
}

BOOL CReader_AttachmentSecurityDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case kAddId:
      OnAdd();
      return TRUE;
    case kDeleteId:
      OnDelete();
      return TRUE;
    case kFirstRadio:
    case kFirstRadio + 1:
    case kFirstRadio + 2:
      if (HIWORD(wParam) == BN_CLICKED) OnRadio(static_cast<int32_t>(id - kFirstRadio));
      return TRUE;
    default:
      return FwDialog::OnCommand(wParam, lParam);
  }
}

BOOL CReader_AttachmentSecurityDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kListId) {
    if (header->code == NM_CLICK) {
      OnListClick();
      return TRUE;
    }
    if (header->code == LVN_ITEMCHANGED) {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
      if ((change->uChanged & LVIF_STATE) &&
          ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
        OnSelectionChanged();
      return TRUE;
    }
  }
  return FwDialog::OnNotify(wParam, lParam, result);
}
