// The "Bookmark" script class: one item of the document outline, or the
// outline's root, as scripts walk it from the Document's bookmarkRoot. The
// class only reads the outline; color and style keep nothing.
#ifndef SCRIPTING_DOCUMENT_CJS_BOOKMARK_H_
#define SCRIPTING_DOCUMENT_CJS_BOOKMARK_H_

#include <span>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_global.h"
#include "js/api/cjs_objectholder.h"

class CJS_DocumentImpl;
class CPDF_Dictionary;
class CPDF_Document;

class CJS_Bookmark : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

class CJS_BookmarkImpl : public CJS_EmbedObj,
                         public CJS_ImplClassSteps<CJS_Bookmark, CJS_BookmarkImpl> {
 public:
  static constexpr char16_t kClassName[] = u"Bookmark";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Borrowed: the Document implementation the outline was reached through
  // (its script object is kept alive as long as this one) and the item's
  // dictionary, null for the root.
  void Bind(CJS_DocumentImpl* document, CPDF_Dictionary* item);
  CJS_DocumentImpl* GetDocumentImpl() const { return document_; }
  CPDF_Dictionary* GetItem() const { return item_; }

  bool children(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool color(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool doc(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool parent(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool style(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);

  static std::span<const CJS_PropertySpec> GetPropertyTable();

 private:
  // The core document while the Document object is still bound to an open
  // document; null once it closed (the item pointer is then stale).
  CPDF_Document* LiveCoreDocument() const;

  CJS_DocumentImpl* document_ = nullptr;
  CJS_RootedObject documentObject_;
  CPDF_Dictionary* item_ = nullptr;
};

// Makes a Bookmark object in the context's runtime for `item` (null: the
// outline's root) reached through `document`; null when none can be made.
CJS_BookmarkImpl* JSApi_NewBookmarkObject(CJS_ContextKey* context_key, CJS_DocumentImpl* document,
                                          CPDF_Dictionary* item);

#endif  // SCRIPTING_DOCUMENT_CJS_BOOKMARK_H_
