// The "Link" script class: one link annotation of a page, its border colour
// and width, highlighting mode, rectangle and action. Every change is
// written into the annotation's dictionary at once and marks the document
// changed. Objects are made by the Document methods addLink and getLinks
// through JSApi_NewLinkObject.
#ifndef SCRIPTING_ANNOTATION_CJS_LINK_H_
#define SCRIPTING_ANNOTATION_CJS_LINK_H_

#include <cstdint>
#include <span>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_documentbinding.h"
#include "js/api/cjs_objectholder.h"

class CPDF_Dictionary;
class CReader_Annot;
class CReader_Document;
class CJS_TypedValue;

class CJS_Link : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

class CJS_LinkImpl : public CJS_EmbedObj,
                     public CJS_DocumentBinding,
                     public CJS_ImplClassSteps<CJS_Link, CJS_LinkImpl> {
 public:
  static constexpr char16_t kClassName[] = u"Link";
  explicit CJS_LinkImpl(CJS_ObjectHolder* holder) : CJS_EmbedObj(holder) {}

  // Points the object at a link annotation (borrowed; the page owns it) and
  // at the document of its page.
  void SetAnnot(CReader_Annot* annot);
  // Borrowed: the annotation while it is still one of its open document's,
  // else null (the members then refuse).
  CReader_Annot* GetLiveAnnot() const;

  // CJS_DocumentBinding.
  CReader_Document* GetBoundDocument() const override { return document_; }
  void DropDocumentBinding() override;

  bool borderColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool borderWidth(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool highlightMode(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool rect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool setAction(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                 CKL_WideString& error);

  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();

 private:
  // Borrowed: the live annotation's dictionary, or null.
  CPDF_Dictionary* LiveDict() const;
  // The live annotation's "BS" dictionary, or null.
  CPDF_Dictionary* BorderStyle() const;
  // Whether the document lets annotations or the document be changed.
  bool MayChange() const;
  // Appearance rebuilt, every view of the page repaints, document changed.
  void Refresh();

  CReader_Document* document_ = nullptr;
  CReader_Annot* annot_ = nullptr;
  uint64_t annot_serial_ = 0;
};

// Makes a Link object of the context's runtime pointed at the annotation
// and puts it into result; false when no object can be made.
bool JSApi_NewLinkObject(CJS_ContextKey* context_key, CReader_Annot* annot, CJS_TypedValue& result);

#endif  // SCRIPTING_ANNOTATION_CJS_LINK_H_
