#include "scripting/document/cjs_bookmark.h"

#include <unordered_set>

#include "app/objects/document/creader_document.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "pdf/interactive/cpdf_bookmarktree.h"

namespace cjs_bookmark_detail {

constexpr CJS_PropertySpec kBookmarkProperties[] = {
    JSAPI_PROPERTY(CJS_BookmarkImpl, children), JSAPI_PROPERTY(CJS_BookmarkImpl, color),
    JSAPI_PROPERTY(CJS_BookmarkImpl, doc),      JSAPI_PROPERTY(CJS_BookmarkImpl, name),
    JSAPI_PROPERTY(CJS_BookmarkImpl, parent),   JSAPI_PROPERTY(CJS_BookmarkImpl, style),
};

// An outline longer than this is not walked further: a script cannot use
// more children than that, and a damaged file must not exhaust memory.
constexpr uint32_t kBookmarkMaxChildren = 1u << 20;

}  // namespace cjs_bookmark_detail

std::span<const CJS_PropertySpec> CJS_BookmarkImpl::GetPropertyTable() {
  return cjs_bookmark_detail::kBookmarkProperties;
}

void CJS_BookmarkImpl::Bind(CJS_DocumentImpl* document, CPDF_Dictionary* item) {
  document_ = document;
  CJS_ObjectHolder* holder = document ? document->GetHolder() : nullptr;
  documentObject_.Reset(holder ? holder->GetScriptObject() : nullptr);
  item_ = item;
}

CPDF_Document* CJS_BookmarkImpl::LiveCoreDocument() const {
  CReader_Document* reader = document_ ? document_->GetReaderDocument() : nullptr;
  return reader ? reader->GetPDFDocument() : nullptr;
}

CJS_BookmarkImpl* JSApi_NewBookmarkObject(CJS_ContextKey* context_key, CJS_DocumentImpl* document,
                                          CPDF_Dictionary* item) {
  Dobject* object = JSApi_NewObjectOfClass(context_key, CJS_BookmarkImpl::kClassName);
  auto* impl = JSApi_ImplOf<CJS_BookmarkImpl>(object);
  if (!impl) return nullptr;
  impl->Bind(document, item);
  return impl;
}

bool CJS_BookmarkImpl::children(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  CPDF_Document* core = LiveCoreDocument();
  if (!core) return false;
  CPDF_BookmarkTree tree(core);
  CJS_ArrayValue out;
  // A "Next" chain may lead back to an item met before; the walk ends there.
  std::unordered_set<const CPDF_Dictionary*> met;
  uint32_t count = 0;
  for (CPDF_Bookmark child = tree.GetFirstChild(CPDF_Bookmark(item_));
       child.GetDict() && count < cjs_bookmark_detail::kBookmarkMaxChildren;
       child = tree.GetNextSibling(child)) {
    if (!met.insert(child.GetDict()).second) break;
    CJS_BookmarkImpl* made = JSApi_NewBookmarkObject(key, document_, child.GetDict());
    if (!made) return false;
    out.SetElement(count++, CJS_TypedValue::FromHolder(made->GetHolder()));
  }
  if (!out.GetArray()) return false;
  value.PutArray(out);
  return true;
}

bool CJS_BookmarkImpl::color(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) { return true; }

bool CJS_BookmarkImpl::style(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) { return true; }

bool CJS_BookmarkImpl::doc(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting() || !document_) return false;
  CJS_ObjectHolder* holder = document_->GetHolder();
  if (!holder) return false;
  value.PutHolder(holder);
  return true;
}

bool CJS_BookmarkImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  if (!item_) {
    value.PutWideString(u"Root");
    return true;
  }
  if (!LiveCoreDocument()) return false;
  value.PutWideStringObject(CPDF_Bookmark(item_).GetTitle());
  return true;
}

bool CJS_BookmarkImpl::parent(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  if (!item_) {
    value.SetNull();
    return true;
  }
  if (!LiveCoreDocument()) return false;
  CPDF_Dictionary* parent_item = item_->GetDict("Parent");
  if (!parent_item) {
    value.SetNull();
    return true;
  }
  CJS_BookmarkImpl* made = JSApi_NewBookmarkObject(key, document_, parent_item);
  if (!made) return false;
  value.PutHolder(made->GetHolder());
  return true;
}
