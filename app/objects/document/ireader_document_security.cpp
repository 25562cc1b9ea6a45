#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_securityservice.h"
#include "app/objects/document/ireader_document.h"

namespace ireader_document_security {

CReader_SecurityService* ServiceOf(IReader_Document* document) {
  auto* app = dynamic_cast<CReader_App*>(document->GetApp());
  return app ? app->GetSecurityService() : nullptr;
}

}  // namespace ireader_document_security

using ireader_document_security::ServiceOf;

CReader_SecurityMethod* IReader_Document::FindSecurityMethod() {
  CReader_SecurityService* service = ServiceOf(this);
  return service ? service->FindMethod(this) : nullptr;
}

int32_t IReader_Document::EnsureOwnerAccess() {
  CReader_SecurityService* service = ServiceOf(this);
  return service ? service->EnsureOwnerAccess(this) : 0;
}

int32_t IReader_Document::ConfirmSecurityChange() {
  CReader_SecurityService* service = ServiceOf(this);
  return service ? service->ConfirmChange(this) : 0;
}

int32_t IReader_Document::IsSecured() {
  CReader_SecurityService* service = ServiceOf(this);
  return service ? service->IsSecured(this) : 0;
}

int32_t CReader_App::RegisterSecurityMethod(CReader_SecurityMethod* method) {
  return security_service_ ? security_service_->RegisterMethod(method) : 0;
}
