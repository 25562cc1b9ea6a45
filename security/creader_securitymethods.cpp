#include "security/creader_securitymethods.h"

#include "app/objects/application/creader_app.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"
#include "security/creader_securitytool.h"
#include "security/security_resources.h"

namespace security_methods {

CReader_SecuritySettings* MethodRecordOf(CReader_App* app, IReader_Document* document) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app);
  CReader_SecuritySettingsMap* map = module ? module->GetSettingsMap() : nullptr;
  return map && document ? map->Lookup(document) : nullptr;
}

CReader_SecurityTool* MethodToolOf(CReader_App* app) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app);
  return module ? module->GetTool() : nullptr;
}

HWND MethodMainFrame(CReader_App* app) { return app->GetFrameWindowHandle(); }

int32_t MethodOwnerAccess(CReader_App* app) {
  CReader_SecurityTool* tool = MethodToolOf(app);
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  return tool && tool->EnsureOwnerAccess(document, MethodMainFrame(app)) ? 1 : 0;
}

int32_t MethodRemoveFromActive(CReader_App* app) {
  CReader_SecurityTool* tool = MethodToolOf(app);
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (tool) tool->RemoveSecurity(MethodMainFrame(app), document);
  return 1;
}

}  // namespace security_methods

using namespace security_methods;

const char16_t CReader_PasswordMethod::kName[] = u"Password Encryption";
const char16_t CReader_CertificateMethod::kName[] = u"Certificate Encryption";

CKL_WideString CReader_PasswordMethod::GetTitle() {
  return Security_LoadString(app_, kSecTextPasswordMethod);
}

int32_t CReader_PasswordMethod::EnsureOwnerAccess() { return MethodOwnerAccess(app_); }

int32_t CReader_PasswordMethod::AppliesTo(IReader_Document* document) {
  CReader_SecuritySettings* record = MethodRecordOf(app_, document);
  return record && !record->IsCertificate() ? 1 : 0;
}

int32_t CReader_PasswordMethod::Apply() {
  if (CReader_SecurityTool* tool = MethodToolOf(app_))
    tool->PasswordEncrypt(MethodMainFrame(app_), app_->GetActiveDocument());
  return 1;
}

int32_t CReader_PasswordMethod::Remove() { return MethodRemoveFromActive(app_); }

CKL_WideString CReader_CertificateMethod::GetTitle() {
  return Security_LoadString(app_, kSecTextCertificateMethod);
}

int32_t CReader_CertificateMethod::EnsureOwnerAccess() { return MethodOwnerAccess(app_); }

int32_t CReader_CertificateMethod::AppliesTo(IReader_Document* document) {
  CReader_SecuritySettings* record = MethodRecordOf(app_, document);
  return record && record->IsCertificate() ? 1 : 0;
}

int32_t CReader_CertificateMethod::Apply() {
  CReader_SecurityTool* tool = MethodToolOf(app_);
  return tool ? tool->CertificateEncrypt(MethodMainFrame(app_), app_->GetActiveDocument()) : 0;
}

int32_t CReader_CertificateMethod::Remove() {
  if (!EnsureOwnerAccess()) return 0;
  return MethodRemoveFromActive(app_);
}
