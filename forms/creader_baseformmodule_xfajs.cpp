// The forms module's JavaScript runtimes of XFA forms: one made for every
// opened document with an XFA form document, handed to that document
// through the XFA document handler, emptied when the document closes and
// deleted with the module.
#include <new>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "forms/creader_baseformmodule.h"
#include "forms/cxfa_jsruntime.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_formdocument.h"

CXFA_JSRuntime* CReader_BaseFormModule::GetXFARuntime(IReader_Document* document) const {
  auto it = xfa_runtimes_.find(document);
  return it == xfa_runtimes_.end() ? nullptr : it->second.get();
}

void CReader_BaseFormModule::MakeXFARuntime(IReader_Document* document) {
  auto* reader_document = dynamic_cast<CReader_Document*>(document);
  auto* xfa_app = app_ ? static_cast<CXFA_App*>(app_->GetXFAApp()) : nullptr;
  CXFA_DocHandler* handler = xfa_app ? xfa_app->GetDocHandler() : nullptr;
  CXFA_FormDocument* form = reader_document ? reader_document->GetXFAFormDocument() : nullptr;
  if (!handler || !form) return;
  auto runtime =
      std::unique_ptr<CXFA_JSRuntime>(new (std::nothrow) CXFA_JSRuntime(reader_document));
  if (!runtime) return;
  handler->SetJavaScriptRuntime(form, runtime.get());
  std::unique_ptr<CXFA_JSRuntime>& slot = xfa_runtimes_[document];
  if (slot) retired_xfa_runtimes_.push_back(std::move(slot));
  slot = std::move(runtime);
}

void CReader_BaseFormModule::ClearXFARuntime(IReader_Document* document) {
  if (CXFA_JSRuntime* runtime = GetXFARuntime(document)) runtime->ClearRegistries();
}

void CReader_BaseFormModule::DeleteXFARuntimes() {
  xfa_runtimes_.clear();
  retired_xfa_runtimes_.clear();
}
