// The "Document" script class as far as the runtime needs it: objects made
// on demand (the this object of document scripts, event.target), each
// pointing at an application document. The document's members come with
// the document object issue's classes.
#ifndef JS_API_CJS_DOCUMENT_H_
#define JS_API_CJS_DOCUMENT_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_documentbinding.h"
#include "js/api/cjs_objectholder.h"

class CReader_Document;
class CJS_DelayData;
class CJS_DocumentImpl;
class CPDF_Stream;

// One queued change of a Field object's property; the records themselves
// belong to the field classes above this layer.
class CJS_QueuedChange {
 public:
  virtual ~CJS_QueuedChange() = default;
};

// One queued change of an annotation's property, keyed by the annotation's
// "NM" text as it was when the change was queued (empty for none). The
// annotation classes derive their records from it.
class CJS_PendingAnnotChange : public CJS_QueuedChange {
 public:
  explicit CJS_PendingAnnotChange(const CKL_WideString& nm) : nm_(nm) {}
  const CKL_WideString& GetAnnotName() const { return nm_; }

 private:
  CKL_WideString nm_;
};

// Applies one queued annotation change; installed by the annotation
// classes. Until then queued annotation changes are dropped unapplied.
using CJS_ApplyAnnotChangeFn = void (*)(CJS_DocumentImpl* document, CJS_PendingAnnotChange& record);
void JSApi_SetAnnotChangeApplier(CJS_ApplyAnnotChangeFn apply);

// An icon added to a Document object by name.
struct CJS_NamedIcon {
  CKL_WideString name;
  CPDF_Stream* stream = nullptr;  // borrowed from the document
};

class CJS_Document : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
  // Points a new object at the runtime's current document.
  int32_t InitInstance(CJS_ContextKey* context_key) override;

  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_ConstantSpec> GetConstantTable() { return {}; }
  static std::span<const CJS_PropertySpec> GetPropertyTable() { return {}; }
  static std::span<const CJS_MethodSpec> GetMethodTable() { return {}; }
  static CJS_ClassDefinition Definition() {
    return {DefineClass, GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
  }
};

class CJS_DocumentImpl : public CJS_EmbedObj, public CJS_DocumentBinding {
 public:
  static constexpr char16_t kClassName[] = u"Document";
  using CJS_EmbedObj::CJS_EmbedObj;

  // A closing document: the object forgets it and drops both queues
  // unapplied.
  CReader_Document* GetBoundDocument() const override { return document_; }
  void DropDocumentBinding() override;

  // Borrowed handle of the host's document; null for none.
  void SetDocument(CReader_Document* document) { document_ = document; }
  CReader_Document* GetReaderDocument() const { return document_; }

  // Field changes queued while a Field object is delayed, in order, owned.
  // The operations on them are the field classes' (scripting/fields).
  void AddDelayData(CJS_DelayData* record);
  void DoFieldDelay(const CKL_WideString& field_name, int32_t widget_index);
  std::vector<std::unique_ptr<CJS_QueuedChange>>& GetDelayQueue() { return delay_queue_; }

  // Annotation changes queued while an Annotation object is delayed, in
  // order, owned. Applying takes the records of one "NM" text out first,
  // then applies them in queue order: a change may run scripts that queue
  // or apply again, and what they queue stays for the next replay. The
  // field queue is not touched.
  void AddPendingAnnotChange(CJS_PendingAnnotChange* record);
  void ApplyPendingAnnotChanges(const CKL_WideString& nm);
  std::vector<std::unique_ptr<CJS_PendingAnnotChange>>& GetAnnotQueue() { return annot_queue_; }

  // The icons added by name; null until the first is added.
  std::vector<CJS_NamedIcon>* GetNamedIcons() const { return named_icons_.get(); }
  void AddNamedIcon(const CKL_WideString& name, CPDF_Stream* stream);

  const CKL_WideString& GetBaseURL() const { return base_url_; }
  void SetBaseURL(const CKL_WideString& url) { base_url_ = url; }

 private:
  std::unique_ptr<std::vector<CJS_NamedIcon>> named_icons_;
  CReader_Document* document_ = nullptr;
  CKL_WideString base_url_;
  std::vector<std::unique_ptr<CJS_QueuedChange>> delay_queue_;
  std::vector<std::unique_ptr<CJS_PendingAnnotChange>> annot_queue_;
};

#endif  // JS_API_CJS_DOCUMENT_H_
