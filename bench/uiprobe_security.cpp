#include "bench/uiprobe_security.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "security/creader_policystore.h"
#include "security/creader_recipientset.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"
#include "security/creader_securitytool.h"

namespace uiprobe_security {

constexpr int kNoDocument = 4;

void PrintRecipients(CReader_CertificateSettings* record);

void PrintRecord(CReader_SecuritySettings* record, IReader_Document* document) {
  if (!record) {
    std::printf("record: none\n");
    return;
  }
  if (record->IsCertificate()) {
    std::printf("record: certificate\ncipher: %d\nkey: %d\nmetadata: %s\nowner-access: %d\n",
                record->cipher, record->key_length,
                record->dont_encrypt_metadata ? "clear" : "encrypted",
                record->HasOwnerAccess(document));
    PrintRecipients(static_cast<CReader_CertificateSettings*>(record));
    return;
  }
  auto* password = static_cast<CReader_PasswordSettings*>(record);
  std::printf("record: password\ncipher: %d\nkey: %d\nmetadata: %s\nP: %d\n", password->cipher,
              password->key_length, password->dont_encrypt_metadata ? "clear" : "encrypted",
              password->permissions);
  std::printf("open-flag: %d\npermissions-flag: %d\nowner-access: %d\nmade-here: %d\n",
              password->open_password_flag, password->permissions_password_flag,
              password->owner_access, password->made_here);
  std::printf("open-password: %s\npermissions-password: %s\n",
              password->GetOpenPassword().IsEmpty() ? "empty" : "set",
              password->GetPermissionsPassword().IsEmpty() ? "empty" : "set");
}

// "recipient: NAME P" for each certificate of the record, with the
// summary of its printing permission.
void PrintRecipients(CReader_CertificateSettings* record) {
  CReader_RecipientSet* set = record->GetRecipients();
  std::vector<PCCERT_CONTEXT> certificates;
  if (set) set->GetCertificates(&certificates);
  std::printf("recipients: %zu\n", certificates.size());
  for (PCCERT_CONTEXT certificate : certificates) {
    char name[256] = {};
    CertGetNameStringA(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof(name));
    const int32_t permission = set->GetPermission(certificate);
    std::printf("recipient: %s %d printing:%s\n", name, permission,
                (permission & 4) ? "yes" : "no");
    set->FreeCertificate(certificate);
  }
}

}  // namespace uiprobe_security

bool UiProbe_IsSecurityCommand(const std::string& word) {
  return word == "security" || word == "security-policies";
}

bool UiProbe_SecurityCommand(const std::string& cmd, CReader_App* app, int* rc) {
  if (cmd != "security") return false;
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app);
  if (!document || !module) {
    std::fprintf(stderr, "uiprobe: security needs an open document\n");
    *rc = uiprobe_security::kNoDocument;
    return true;
  }
  CReader_SecuritySettingsMap* map = module->GetSettingsMap();
  uiprobe_security::PrintRecord(map ? map->Lookup(document) : nullptr, document);
  std::printf("secured: %d\nhas-permission-password: %d\n", document->IsSecured(),
              module->HasPermissionPassword(document));
  static const struct {
    int32_t id;
    const char* name;
  } kCommands[] = {
      {kSecCommandPasswordEncrypt, "Password encrypt"},
      {kSecCommandCertificateEncrypt, "Certificate encrypt"},
      {kSecCommandManagePolicies, "Manage security policies"},
      {kSecCommandShowProperties, "Show Security Properties"},
      {kSecCommandRemoveSecurity, "Remove Security"},
  };
  CReader_SecurityTool* tool = module->GetTool();
  for (const auto& command : kCommands)
    std::printf("enabled %s: %d\n", command.name,
                tool && tool->IsCommandEnabled(command.id) ? 1 : 0);
  *rc = 0;
  return true;
}

namespace uiprobe_security {

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

void PrintPolicy(CReader_SecuritySettings* record) {
  std::printf("policy: %s\nkind: %s\ndate: %s\ncipher: %d\nkey: %d\nmetadata: %s\n",
              Utf8(record->name).c_str(), record->IsCertificate() ? "certificate" : "password",
              Utf8(record->modification_date).c_str(), record->cipher, record->key_length,
              record->dont_encrypt_metadata ? "clear" : "encrypted");
  if (!record->IsCertificate()) {
    auto* password = static_cast<CReader_PasswordSettings*>(record);
    std::printf("P: %d\nopen-password: %s\npermissions-password: %s\n", password->permissions,
                password->GetOpenPassword().IsEmpty() ? "empty" : "set",
                password->GetPermissionsPassword().IsEmpty() ? "empty" : "set");
    return;
  }
  PrintRecipients(static_cast<CReader_CertificateSettings*>(record));
}

}  // namespace uiprobe_security

bool UiProbe_SecurityPoliciesCommand(const std::string& cmd, const std::vector<std::string>& words,
                                     size_t& i, CReader_App* app, int* rc) {
  if (cmd != "security-policies") return false;
  if (i >= words.size()) {
    std::fprintf(stderr, "uiprobe: security-policies needs a file\n");
    *rc = 2;
    return true;
  }
  const std::string path = words[i++];
  CReader_PolicyList list;
  if (!CReader_SecurityModule::FromApp(app) ||
      !CReader_PolicyStore(app, nullptr).LoadFile(path, &list)) {
    std::fprintf(stderr, "uiprobe: %s does not load as a policy file\n", path.c_str());
    *rc = uiprobe_security::kNoDocument;
    return true;
  }
  std::printf("policies: %d\n", list.Count());
  for (int32_t n = 0; n < list.Count(); ++n) uiprobe_security::PrintPolicy(list.At(n));
  *rc = 0;
  return true;
}
