#include "dialogs/creader_dlgurledit.h"

#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace dlgurledit {

std::u16string Lower(const char16_t* text, int length) {
  std::u16string lowered(text, static_cast<size_t>(length));
  for (char16_t& c : lowered) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lowered;
}

CKL_WideString ValueName(int index) {
  const std::string name = "L" + std::to_string(index);
  return CKL_WideString(std::u16string(name.begin(), name.end()).c_str());
}

}  // namespace dlgurledit

CReader_DlgURLEdit::CReader_DlgURLEdit(CReader_App* app, FwWnd* parent,
                                       const CKL_WideString& address)
    : CReader_GlobalWndDialog(app, kGlobalWndURLDialog, parent), address_(address) {}

CKL_WideString CReader_DlgURLEdit::TrimSpaces(const CKL_WideString& text) {
  const char16_t* chars = static_cast<const char16_t*>(text);
  int begin = 0, end = text.GetLength();
  while (begin < end && chars[begin] == u' ') ++begin;
  while (end > begin && chars[end - 1] == u' ') --end;
  return CKL_WideString(chars + begin, end - begin);
}

std::vector<CKL_WideString> CReader_DlgURLEdit::LoadList(CReader_SettingsStore* store) {
  std::vector<CKL_WideString> list;
  if (!store) return list;
  const int count = store->CountValues(kGlobalWndURLSection);
  for (int i = 0; i < count; ++i) {
    const CKL_WideString name = store->ValueNameAt(kGlobalWndURLSection, i);
    const CKL_WideString text = store->ReadString(kGlobalWndURLSection, name, u"");
    if (!text.IsEmpty()) list.push_back(text);
  }
  return list;
}

void CReader_DlgURLEdit::SaveList(CReader_SettingsStore* store, const CKL_WideString& text,
                                  const std::vector<CKL_WideString>& list) {
  if (!store) return;
  for (int i = store->CountValues(kGlobalWndURLSection) - 1; i >= 0; --i)
    store->DeleteValue(kGlobalWndURLSection, store->ValueNameAt(kGlobalWndURLSection, i));
  const std::u16string wanted =
      dlgurledit::Lower(static_cast<const char16_t*>(text), text.GetLength());
  bool begun = false;
  for (const CKL_WideString& entry : list) {
    const std::u16string lowered =
        dlgurledit::Lower(static_cast<const char16_t*>(entry), entry.GetLength());
    if (lowered.compare(0, wanted.size(), wanted) == 0) {
      begun = true;
      break;
    }
  }
  int next = 0;
  if (!begun) store->WriteString(kGlobalWndURLSection, dlgurledit::ValueName(next++), text);
  for (const CKL_WideString& entry : list)
    store->WriteString(kGlobalWndURLSection, dlgurledit::ValueName(next++), entry);
}

CReader_SettingsStore* CReader_DlgURLEdit::Store() const {
  return app_ ? app_->GetSettingsStore() : nullptr;
}

CKL_WideString CReader_DlgURLEdit::ComboText() const {
  HWND combo = ::GetDlgItem(m_hWnd, kGlobalWndURLCombo);
  const int length = combo ? ::GetWindowTextLengthW(combo) : 0;
  if (length <= 0) return CKL_WideString();
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  ::GetWindowTextW(combo, buffer.data(), length + 1);
  return CKL_WideString(buffer.c_str());
}

BOOL CReader_DlgURLEdit::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  for (const CKL_WideString& entry : LoadList(Store())) {
    SendDlgItemMessage(kGlobalWndURLCombo, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(entry)));
  }
  ::SetDlgItemTextW(m_hWnd, kGlobalWndURLCombo, address_);
  return TRUE;
}

void CReader_DlgURLEdit::OnOK() {
  const CKL_WideString text = ComboText();
  const CKL_WideString trimmed = TrimSpaces(text);
  if (trimmed.IsEmpty()) return;
  address_ = trimmed;
  // The list as the combo holds it: the stored entries (the user cannot
  // add to the drop-down list itself).
  std::vector<CKL_WideString> list;
  const LRESULT count = SendDlgItemMessage(kGlobalWndURLCombo, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length =
        SendDlgItemMessage(kGlobalWndURLCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
    if (length < 0) continue;
    std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
    SendDlgItemMessage(kGlobalWndURLCombo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(buffer.data()));
    list.emplace_back(buffer.c_str());
  }
  SaveList(Store(), text, list);
  EndDialog(IDOK);
}
