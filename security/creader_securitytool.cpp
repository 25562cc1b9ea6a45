#include "security/creader_securitytool.h"

#include <memory>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "security/creader_certificatedialog.h"
#include "security/creader_passwordsecuritydialog.h"
#include "security/creader_policystore.h"
#include "security/creader_recipientset.h"
#include "security/creader_securitymethods.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securityprompts.h"
#include "security/creader_securitysettings.h"
#include "security/security_resources.h"

namespace security_tool {

constexpr char16_t ToolkSection[] = u"Security";
constexpr char16_t ToolkNoSaveWarning[] = u"NoSaveWarning";
constexpr int32_t ToolkDynamicXFA = 1;
constexpr int ToolkPromptTries = 3;
constexpr uint32_t ToolkOkCancel = 1;
constexpr uint32_t ToolkExclamation = 0x30;

FwWnd* ToolWindowOf(HWND window) { return window ? FwWnd::FromHandle(window) : nullptr; }

bool ToolIsAES256(const CReader_SecuritySettings* record) {
  return record->cipher == 2 && record->key_length == 32;
}

// The document's record, once a command has found the module's map.
CReader_SecuritySettings* ToolRecordOf(CReader_SecurityModule* module, IReader_Document* document) {
  CReader_SecuritySettingsMap* map = module ? module->GetSettingsMap() : nullptr;
  return map && document ? map->Lookup(document) : nullptr;
}

}  // namespace security_tool

using namespace security_tool;

void Security_ShowEncryptError(CReader_App* app, DWORD code) {
  CKL_WideString text = Security_LoadString(app, kSecTextEncryptError);
  const int at = text.Find(u"%d");
  if (at >= 0) {
    CKL_WideString out = text.Left(at);
    if (code != 0) {
      CKL_WideString number;
      number.Format(u"%d", static_cast<int>(code));
      out += number;
    }
    out += text.Mid(at + 2);
    text = out;
  }
  Security_ShowText(app, text, 0, CKL_WideString());
}

bool Security_KeepsAttachmentSecurity(CReader_App* app, IReader_Document* document) {
  CPDF_Parser* parser = document ? document->GetParser() : nullptr;
  if (!parser || !PDF_HasOwnAttachmentFilter(parser->GetEncryptDict())) return false;
  Security_ShowText(app, Security_LoadString(app, kSecTextAttachmentsApart), ToolkExclamation,
                    Security_LoadString(app, kSecTextTitle));
  return true;
}

void CReader_SecurityTool::Activate(intptr_t /*arg*/) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return;
  HWND main_frame = app_->GetFrameWindowHandle();
  if (EnsureOwnerAccess(document, main_frame)) PasswordEncrypt(main_frame, document);
  app_->SetCurrentTool(nullptr, 0, 0);
}

int32_t CReader_SecurityTool::IsAvailable() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  return document && document->GetXFAKind() != ToolkDynamicXFA ? 1 : 0;
}

int32_t CReader_SecurityTool::EnsureOwnerAccess(IReader_Document* document, HWND owner) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  if (!module || !module->GetSettingsMap()) return 0;
  CReader_SecuritySettings* record = ToolRecordOf(module, document);
  if (!record || record->HasOwnerAccess(document)) return 1;
  if (record->IsCertificate()) return 0;
  auto* password_record = static_cast<CReader_PasswordSettings*>(record);
  for (int attempt = 1; attempt <= ToolkPromptTries; ++attempt) {
    CReader_PermissionPasswordPrompt prompt(app_, ToolWindowOf(owner));
    if (prompt.DoModal() != IDOK) break;
    const CKL_WideString typed = prompt.GetPassword();
    if (CReader_SecurityEngine::CheckPermissionsPassword(
            document, CReader_SecurityEngine::PasswordBytes(typed))) {
      password_record->SetPermissionsPassword(typed);
      password_record->owner_access = 1;
      break;
    }
    Security_ShowText(app_, Security_LoadString(app_, kSecTextWrongOwnerPassword), ToolkExclamation,
                      Security_LoadString(app_, kSecTextTitle));
  }
  return record->HasOwnerAccess(document);
}

void CReader_SecurityTool::PasswordEncrypt(HWND owner, IReader_Document* document) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  CReader_SecuritySettingsMap* map = module ? module->GetSettingsMap() : nullptr;
  if (!map || !document) return;
  if (Security_KeepsAttachmentSecurity(app_, document)) return;
  const CKL_WideString title = Security_LoadString(app_, kSecTextTitle);
  CReader_PasswordSecurityDialog dialog(app_, ToolWindowOf(owner));
  CReader_SecuritySettings* present = map->Lookup(document);
  if (present && present->IsCertificate()) {
    if (Security_ShowText(app_, Security_LoadString(app_, kSecTextAlreadySecured), ToolkOkCancel,
                          title) != IDOK)
      return;
  }
  CReader_PasswordSettings* present_password = present && !present->IsCertificate()
                                                   ? static_cast<CReader_PasswordSettings*>(present)
                                                   : nullptr;
  if (present_password) {
    dialog.dont_encrypt_metadata = present_password->dont_encrypt_metadata;
    dialog.cipher = present_password->cipher;
    dialog.key_length = present_password->key_length;
    const CKL_WideString open = present_password->GetOpenPassword();
    const CKL_WideString restriction = present_password->GetPermissionsPassword();
    if (ToolIsAES256(present_password)) {
      dialog.require_open_password = present_password->open_password_flag == 1 ? 1 : 0;
      dialog.add_restriction = present_password->permissions_password_flag == 1 ? 1 : 0;
      dialog.permissions = present_password->permissions;
      if (!open.IsEmpty()) dialog.SetOpenPassword(open);
      if (!restriction.IsEmpty()) dialog.SetPermissionsPassword(restriction);
      dialog.SetShowSaveAsPolicy(0);
    } else {
      if (!open.IsEmpty()) {
        dialog.require_open_password = 1;
        dialog.SetOpenPassword(open);
      }
      if (!restriction.IsEmpty()) {
        dialog.add_restriction = 1;
        dialog.SetPermissionsPassword(restriction);
        dialog.permissions = present_password->permissions;
      }
    }
  }
  if (dialog.DoModal() != IDOK) return;

  // The choice goes into a record of its own; it replaces the document's
  // record only once the writer took it, so a refusal leaves the present
  // security (and a certificate record's cipher, which the writer may
  // still borrow) as it was.
  std::unique_ptr<CReader_PasswordSettings> record(
      present_password ? static_cast<CReader_PasswordSettings*>(present_password->Clone())
                       : new CReader_PasswordSettings(app_));
  record->dont_encrypt_metadata = dialog.dont_encrypt_metadata;
  record->cipher = dialog.cipher;
  record->key_length = dialog.key_length;
  record->open_password_flag = dialog.require_open_password;
  record->permissions_password_flag = dialog.add_restriction;
  record->change_open_password = dialog.open_password_changed;
  record->change_permissions_password = dialog.permissions_password_changed;
  record->SetOpenPassword(dialog.require_open_password ? dialog.GetOpenPassword()
                                                       : CKL_WideString());
  if (dialog.add_restriction) {
    record->SetPermissionsPassword(dialog.GetPermissionsPassword());
    record->permissions = dialog.permissions;
  } else {
    record->SetPermissionsPassword(CKL_WideString());
    record->permissions = -4;
  }
  ::SetLastError(0);
  if (!module->GetEngine()->ApplySettings(app_, document, record.get())) {
    Security_ShowEncryptError(app_, ::GetLastError());
    return;
  }
  CReader_PasswordSettings* applied = record.release();
  map->SetAt(document, applied);
  if (dialog.save_as_new_policy) SaveAsNewPolicy(applied, owner);
  ShowSaveReminder(owner);
}

int32_t CReader_SecurityTool::RemoveSecurity(HWND /*owner*/, IReader_Document* document) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  CReader_SecuritySettingsMap* map = module ? module->GetSettingsMap() : nullptr;
  if (!map || !document) return 1;
  if (Security_KeepsAttachmentSecurity(app_, document)) return 1;
  if (CPDF_FileWriter* writer = document->GetFileWriter()) {
    writer->DropEncryption();
    document->SetPermissions(static_cast<uint32_t>(-4));
    document->SetChangeMark();
  }
  map->SetAt(document, nullptr);
  document->SetSecured(0);
  return 1;
}

void CReader_SecurityTool::ShowSaveReminder(HWND owner) {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (store && store->ReadInt(ToolkSection, ToolkNoSaveWarning, 0)) return;
  CReader_SaveReminderDialog reminder(app_, ToolWindowOf(owner));
  if (reminder.DoModal() == IDOK && reminder.GetDontShowAgain() && store)
    store->WriteInt(ToolkSection, ToolkNoSaveWarning, 1);
}

int32_t CReader_SecurityTool::CertificateEncrypt(HWND owner, IReader_Document* document) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  CReader_SecuritySettingsMap* map = module ? module->GetSettingsMap() : nullptr;
  if (!map || !module->GetEngine() || !document) return 0;
  if (Security_KeepsAttachmentSecurity(app_, document)) return 0;
  const CKL_WideString title = Security_LoadString(app_, kSecTextTitle);
  CReader_CertificateDialog dialog(app_, ToolWindowOf(owner));
  CReader_SecuritySettings* present = map->Lookup(document);
  auto* present_certificate = present && present->IsCertificate()
                                  ? static_cast<CReader_CertificateSettings*>(present)
                                  : nullptr;
  if (present_certificate) {
    dialog.SetRecipients(present_certificate->GetRecipients());
    dialog.dont_encrypt_metadata = present_certificate->dont_encrypt_metadata;
    dialog.cipher = present_certificate->cipher;
    dialog.key_length = present_certificate->key_length;
  } else if (present) {
    if (Security_ShowText(app_, Security_LoadString(app_, kSecTextAlreadySecured), ToolkOkCancel,
                          title) != IDOK)
      return 0;
  }
  if (dialog.DoModal() != IDOK) return 0;

  // A record of its own, which replaces the document's only once applied:
  // a failure leaves the present security, and the cipher and dictionary
  // the writer may still borrow from the present record, as they were.
  auto record = std::make_unique<CReader_CertificateSettings>(app_);
  if (present_certificate) record->CopyFrom(*present_certificate);
  record->GetRecipients()->CopyFrom(dialog.GetRecipients());
  record->dont_encrypt_metadata = dialog.dont_encrypt_metadata;
  record->cipher = dialog.cipher;
  record->key_length = dialog.key_length;
  ::SetLastError(0);
  if (!module->GetEngine()->ApplySettings(app_, document, record.get())) {
    Security_ShowEncryptError(app_, ::GetLastError());
    return 0;
  }
  CReader_CertificateSettings* applied = record.release();
  map->SetAt(document, applied);
  if (dialog.save_as_new_policy) SaveAsNewPolicy(applied, owner);
  ShowSaveReminder(owner);
  return 1;
}

void CReader_SecurityTool::SaveAsNewPolicy(CReader_SecuritySettings* record, HWND owner) {
  if (!record) return;
  CReader_PolicyList list;
  CReader_PolicyStore store(app_, owner);
  store.Load(&list);
  record->name = list.MakeUniqueName(Security_LoadString(app_, kSecTextUntitledPolicy));
  record->StampDate(app_);
  list.Append(record->Clone());
  store.Save(list);
}

bool CReader_SecurityTool::IsCommandEnabled(int32_t command_id) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  if (!module) return false;
  IReader_Document* document = app_->GetActiveDocument();
  if (!document) return command_id == kSecCommandManagePolicies;
  if (document->GetXFAKind() == ToolkDynamicXFA) return false;
  if (command_id == kSecCommandShowProperties) return true;
  if (!Security_SignaturesAllowChange(document)) return false;
  switch (command_id) {
    case kSecCommandPasswordEncrypt:
    case kSecCommandCertificateEncrypt:
    case kSecCommandManagePolicies:
    case kSecCommandRemoveSecurity:
      break;
    default:
      return true;
  }
  CReader_SecurityMethod* method = module->FindMethod(document);
  if (!method) return true;
  if (method != module->GetPasswordMethod() && method != module->GetCertificateMethod())
    return method->EnsureOwnerAccess() != 0;
  CReader_SecuritySettings* record = ToolRecordOf(module, document);
  if (!record) return command_id != kSecCommandRemoveSecurity;
  if (record->IsCertificate()) return record->HasOwnerAccess(document) != 0;
  return true;
}

CKL_WideString Security_ChoosePolicyFolder(CReader_App* app, HWND owner) {
  CKL_WideString folder = app ? app->GetAppDataFolder() : CKL_WideString();
  if (!folder.IsEmpty()) return folder;
  const CKL_WideString title = Security_LoadString(app, kSecTextChoosePolicyFolder);
  char16_t display[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = display;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return CKL_WideString();
  char16_t path[MAX_PATH] = {};
  const BOOL found = SHGetPathFromIDListW(chosen, path);
  ILFree(chosen);
  return found ? CKL_WideString(path) : CKL_WideString();
}
