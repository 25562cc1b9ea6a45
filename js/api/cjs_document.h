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
#include "js/api/cjs_objectholder.h"

class CReader_Document;
class CJS_DelayData;

// One queued change of a Field object's property; the records themselves
// belong to the field classes above this layer.
class CJS_QueuedChange {
 public:
  virtual ~CJS_QueuedChange() = default;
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

class CJS_DocumentImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Document";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Borrowed handle of the host's document; null for none.
  void SetDocument(CReader_Document* document) { document_ = document; }
  CReader_Document* GetReaderDocument() const { return document_; }

  // Field changes queued while a Field object is delayed, in order, owned.
  // The operations on them are the field classes' (js/api/fields).
  void AddDelayData(CJS_DelayData* record);
  void DoFieldDelay(const CKL_WideString& field_name, int32_t widget_index);
  std::vector<std::unique_ptr<CJS_QueuedChange>>& GetDelayQueue() { return delay_queue_; }

 private:
  CReader_Document* document_ = nullptr;
  std::vector<std::unique_ptr<CJS_QueuedChange>> delay_queue_;
};

#endif  // JS_API_CJS_DOCUMENT_H_
