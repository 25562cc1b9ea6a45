#include "markup/drawing/dialogs/creader_inksettingsdlgs.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"

namespace ink_dialogs_detail {

enum : uint32_t {
  kStringInfinite = 24016,
  kStringEmptyTimeOut = 24065,
  kStringTrue = 24090,
  kStringFalse = 24091,
};

// Binds the dialog to a copy of its template from the drawing package;
// false when the package or the template is missing.
bool BindTemplate(FwDialog& dialog, std::vector<uint8_t>& bytes, uint32_t id, FwWnd* parent) {
  CReader_ResourcePack* pack = Reader_CreateDrawingPack();
  if (!pack) return false;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(id), RT_DIALOG);
  HGLOBAL loaded = found ? pack->LoadResource(found) : nullptr;
  const auto* data = static_cast<const uint8_t*>(pack->LockResource(loaded));
  DWORD size = found ? pack->SizeofResource(found) : 0;
  if (data && size) bytes.assign(data, data + size);
  // Each load hands out a buffer of its own, kept until freed.
  if (loaded) pack->FreeResource(loaded);
  pack->Release();
  if (bytes.empty()) return false;
  if (!dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent)) {
    return false;
  }
  dialog.SetTemplateSource(GetModuleHandleW(nullptr), id);
  return true;
}

void Translate(IReader_App* app, HWND dialog, uint32_t id) {
  if (!app) return;
  if (CReader_ResourcePack* pack = Reader_CreateDrawingPack()) {
    app->TranslateWindow(pack, dialog, id);
    pack->Release();
  }
}

void Theme(IReader_App* app, HWND dialog) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(dialog);
}

CKL_WideString ReadSetting(IReader_App* app, const char16_t* name, const char16_t* fallback) {
  CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
  return store ? store->ReadString(kReaderInkSection, name, fallback) : CKL_WideString(fallback);
}

void WriteSetting(IReader_App* app, const char16_t* name, const CKL_WideString& value) {
  if (CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr) {
    store->WriteString(kReaderInkSection, name, value);
  }
}

LRESULT AddEntry(HWND combo, const CKL_WideString& text) {
  return SendMessageW(combo, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
}

}  // namespace ink_dialogs_detail

using namespace ink_dialogs_detail;

CReader_InkTimeOutDlg::CReader_InkTimeOutDlg(IReader_App* app, FwWnd* parent)
    : app_(app), parent_(parent) {}

INT_PTR CReader_InkTimeOutDlg::DoModal() {
  if (!BindTemplate(*this, template_, kTemplateId, parent_)) return 0;
  return FwDialog::DoModal();
}

BOOL CReader_InkTimeOutDlg::OnInitDialog() {
  Translate(app_, m_hWnd, kTemplateId);
  CKL_WideString infinite = Reader_LoadPackString(app_, kStringInfinite);
  FwDialog::OnInitDialog();
  HWND combo = ::GetDlgItem(m_hWnd, kComboId);
  if (combo) {
    // Only digits can be typed; the list's word for infinite can still be
    // picked.
    if (HWND edit = FindWindowExW(combo, nullptr, u"Edit", nullptr)) {
      SetWindowLongW(edit, GWL_STYLE, GetWindowLongW(edit, GWL_STYLE) | ES_NUMBER);
    }
    SendMessageW(combo, CB_LIMITTEXT, 6, 0);
    for (const char16_t* entry : {u"2", u"5", u"10", u"15", u"20", u"25"}) AddEntry(combo, entry);
    AddEntry(combo, infinite);
    CKL_WideString stored = ReadSetting(app_, u"TimeOut", u"2");
    LRESULT index = SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(stored)));
    if (index == CB_ERR) index = AddEntry(combo, stored);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  Theme(app_, m_hWnd);
  return TRUE;
}

void CReader_InkTimeOutDlg::OnOK() {
  CKL_WideString text;
  GetDlgItemText(kComboId, text);
  if (text.IsEmpty()) {
    CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
    if (ui) {
      ui->MessageBox(Reader_LoadPackString(app_, kStringEmptyTimeOut), MB_ICONERROR,
                     CKL_WideString(), nullptr, 0, m_hWnd);
    }
    return;
  }
  FwDialog::OnOK();
  text_ = text;
  WriteSetting(app_, u"TimeOut", text_);
}

CReader_InkAllowCreateDlg::CReader_InkAllowCreateDlg(IReader_App* app, FwWnd* parent)
    : app_(app), parent_(parent) {}

INT_PTR CReader_InkAllowCreateDlg::DoModal() {
  if (!BindTemplate(*this, template_, kTemplateId, parent_)) return 0;
  return FwDialog::DoModal();
}

BOOL CReader_InkAllowCreateDlg::OnInitDialog() {
  Translate(app_, m_hWnd, kTemplateId);
  CKL_WideString yes = Reader_LoadPackString(app_, kStringTrue);
  CKL_WideString no = Reader_LoadPackString(app_, kStringFalse);
  FwDialog::OnInitDialog();
  if (HWND list = ::GetDlgItem(m_hWnd, kListId)) {
    AddEntry(list, yes);
    AddEntry(list, no);
    CKL_WideString stored = ReadSetting(app_, u"AllowCreate", u"Yes");
    SendMessageW(list, CB_SETCURSEL, stored == CKL_WideString(u"Yes") ? 0 : 1, 0);
  }
  Theme(app_, m_hWnd);
  return TRUE;
}

void CReader_InkAllowCreateDlg::OnOK() {
  HWND list = ::GetDlgItem(m_hWnd, kListId);
  LRESULT selected = list ? SendMessageW(list, CB_GETCURSEL, 0, 0) : CB_ERR;
  FwDialog::OnOK();
  text_ = selected == 0 ? u"Yes" : u"No";
  WriteSetting(app_, u"AllowCreate", text_);
}
