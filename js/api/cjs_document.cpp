#include "js/api/cjs_document.h"

#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"

int32_t CJS_Document::InitInstance(CJS_ContextKey* context_key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(context_key);
  auto* impl = static_cast<CJS_DocumentImpl*>(GetEmbedObject());
  if (context && impl) impl->SetDocument(context->GetCurrentDocument());
  return 1;
}

int CJS_Document::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, CJS_DocumentImpl::kClassName, object_type,
                           JSApi_ConstructObject<CJS_Document, CJS_DocumentImpl>,
                           JSApi_DestructObject, GetConstantTable(), GetPropertyTable(),
                           GetMethodTable());
}

namespace cjs_document_queue {
CJS_ApplyAnnotChangeFn g_apply_annot_change = nullptr;
}  // namespace cjs_document_queue

void JSApi_SetAnnotChangeApplier(CJS_ApplyAnnotChangeFn apply) {
  cjs_document_queue::g_apply_annot_change = apply;
}

void CJS_DocumentImpl::AddPendingAnnotChange(CJS_PendingAnnotChange* record) {
  if (record) annot_queue_.emplace_back(record);
}

void CJS_DocumentImpl::ApplyPendingAnnotChanges(const CKL_WideString& nm) {
  std::vector<std::unique_ptr<CJS_PendingAnnotChange>> taken;
  std::vector<std::unique_ptr<CJS_PendingAnnotChange>> kept;
  for (auto& record : annot_queue_) {
    if (record && record->GetAnnotName() == nm)
      taken.push_back(std::move(record));
    else
      kept.push_back(std::move(record));
  }
  annot_queue_ = std::move(kept);
  // Only the taken records, owned here, are walked: an applied change may
  // run scripts that queue or apply again.
  const CJS_ApplyAnnotChangeFn apply = cjs_document_queue::g_apply_annot_change;
  if (!apply) return;
  for (auto& record : taken) apply(this, *record);
}

void CJS_DocumentImpl::AddNamedIcon(const CKL_WideString& name, CPDF_Stream* stream) {
  if (!named_icons_) named_icons_ = std::make_unique<std::vector<CJS_NamedIcon>>();
  named_icons_->push_back({name, stream});
}

void CJS_DocumentImpl::DropDocumentBinding() {
  document_ = nullptr;
  delay_queue_.clear();
  annot_queue_.clear();
}
