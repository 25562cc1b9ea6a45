#include "tools/text/snapshot/creader_snapshotcopieddlg.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"

namespace snapshotcopieddlg {

// The application's display name.
constexpr UINT kDisplayNameString = 62021;

}  // namespace snapshotcopieddlg

CReader_SnapshotCopiedDlg::CReader_SnapshotCopiedDlg(IReader_App* app, CReader_ResourcePack* pack,
                                                     FwWnd* parent)
    : app_(app), pack_(pack), parent_(parent) {}

CReader_SnapshotCopiedDlg::~CReader_SnapshotCopiedDlg() {
  if (icon_) DestroyIcon(icon_);
}

INT_PTR CReader_SnapshotCopiedDlg::DoModal() {
  if (!pack_) return 0;
  HRSRC found = pack_->FindResource(MAKEINTRESOURCEW(kTemplateId), RT_DIALOG);
  HGLOBAL loaded = found ? pack_->LoadResource(found) : nullptr;
  const auto* data = static_cast<const uint8_t*>(pack_->LockResource(loaded));
  const DWORD size = found ? pack_->SizeofResource(found) : 0;
  if (data && size) template_.assign(data, data + size);
  if (loaded) pack_->FreeResource(loaded);
  if (template_.empty()) return 0;
  if (!InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), parent_)) return 0;
  SetTemplateSource(GetModuleHandleW(nullptr), kTemplateId);
  return FwDialog::DoModal();
}

BOOL CReader_SnapshotCopiedDlg::OnInitDialog() {
  if (app_) app_->TranslateWindow(pack_, m_hWnd, kTemplateId);
  FwDialog::OnInitDialog();
  icon_ = pack_->LoadIcon(static_cast<UINT>(kIconId));
  if (HWND control = ::GetDlgItem(m_hWnd, kIconControl); control && icon_)
    SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
  CKL_WideString name;
  Reader_LoadString(name, snapshotcopieddlg::kDisplayNameString);
  if (!name.IsEmpty()) ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(name));
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  return TRUE;
}

void CReader_SnapshotCopiedDlg::OnOK() {
  show_message_ = ::IsDlgButtonChecked(m_hWnd, kCheckId) == BST_CHECKED ? 0 : 1;
  FwDialog::OnOK();
}
