// The media things of one document for scripts: doc_media (what the
// Document's media property hands out) finds screen annotations, named
// renditions and the players open on the document; ScreenAnnot and
// Rendition objects carry what it found to openPlayer.
#ifndef SCRIPTING_DOCUMENT_CJS_DOCMEDIA_H_
#define SCRIPTING_DOCUMENT_CJS_DOCMEDIA_H_

#include <cstdint>
#include <span>
#include <vector>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_documentbinding.h"
#include "js/api/cjs_media.h"
#include "js/api/cjs_objectholder.h"

class CJS_MediaProviderHolder;
class CPDF_Dictionary;
class CReader_Annot;
class CReader_Document;
class IJS_ScriptHost;

class CJS_DocMedia : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};
class CJS_ScreenAnnot : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};
class CJS_Rendition : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

class CJS_DocMediaImpl : public CJS_EmbedObj,
                         public CJS_DocumentBinding,
                         public CJS_ImplClassSteps<CJS_DocMedia, CJS_DocMediaImpl> {
 public:
  static constexpr char16_t kClassName[] = u"doc_media";
  using CJS_EmbedObj::CJS_EmbedObj;
  ~CJS_DocMediaImpl() override;

  // Points the object at the document and takes a player provider from the
  // host; false when no provider can be made.
  bool SetDocument(IJS_ScriptHost* host, CReader_Document* document);

  CReader_Document* GetBoundDocument() const override { return document_; }
  void DropDocumentBinding() override { document_ = nullptr; }

  bool getAnnot(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                CKL_WideString& error);
  bool getOpenPlayers(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                      CKL_WideString& error);
  bool getRendition(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);

  static std::span<const CJS_MethodSpec> GetMethodTable();

 private:
  CReader_Document* document_ = nullptr;
  std::vector<CReader_MediaPlayer*> open_players_;
  CJS_MediaProviderHolder* provider_ = nullptr;
};

class CJS_ScreenAnnotImpl : public CJS_EmbedObj,
                            public CJS_DocumentBinding,
                            public CJS_MediaSource,
                            public CJS_ImplClassSteps<CJS_ScreenAnnot, CJS_ScreenAnnotImpl> {
 public:
  static constexpr char16_t kClassName[] = u"ScreenAnnot";
  using CJS_EmbedObj::CJS_EmbedObj;

  void SetAnnot(CReader_Document* document, CReader_Annot* annot);

  CReader_Document* GetBoundDocument() const override { return document_; }
  void DropDocumentBinding() override;
  const char16_t* GetMediaClassName() const override { return kClassName; }
  // The annotation while it is still one of its open document's.
  CReader_Annot* GetScreenAnnot() const override;

  bool page(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);

  static std::span<const CJS_PropertySpec> GetPropertyTable();

 private:
  CReader_Document* document_ = nullptr;
  CReader_Annot* annot_ = nullptr;
  uint64_t annot_serial_ = 0;
};

class CJS_RenditionImpl : public CJS_EmbedObj,
                          public CJS_DocumentBinding,
                          public CJS_MediaSource,
                          public CJS_ImplClassSteps<CJS_Rendition, CJS_RenditionImpl> {
 public:
  static constexpr char16_t kClassName[] = u"Rendition";
  using CJS_EmbedObj::CJS_EmbedObj;

  void SetRendition(CReader_Document* document, CPDF_Dictionary* rendition);

  CReader_Document* GetBoundDocument() const override { return document_; }
  void DropDocumentBinding() override;
  const char16_t* GetMediaClassName() const override { return kClassName; }
  // The dictionary while its document is open.
  CPDF_Dictionary* GetRenditionDict() const override;

  bool uiName(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);

  static std::span<const CJS_PropertySpec> GetPropertyTable();

 private:
  CReader_Document* document_ = nullptr;
  CPDF_Dictionary* rendition_ = nullptr;
};

#endif  // SCRIPTING_DOCUMENT_CJS_DOCMEDIA_H_
