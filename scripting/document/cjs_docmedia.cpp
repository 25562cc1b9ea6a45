#include "scripting/document/cjs_docmedia.h"

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_mediaprovider.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "scripting/annotation/jsannot_writers.h"

namespace cjs_docmedia_detail {

constexpr CJS_MethodSpec kDocMediaMethods[] = {
    JSAPI_METHOD(CJS_DocMediaImpl, getAnnot, 0),
    JSAPI_METHOD(CJS_DocMediaImpl, getOpenPlayers, 0),
    JSAPI_METHOD(CJS_DocMediaImpl, getRendition, 0),
};
constexpr CJS_PropertySpec kScreenAnnotProperties[] = {
    JSAPI_PROPERTY(CJS_ScreenAnnotImpl, page),
};
constexpr CJS_PropertySpec kRenditionProperties[] = {
    JSAPI_PROPERTY(CJS_RenditionImpl, uiName),
};

CJS_TypedValue DocMediaKey(Dobject* object, const char16_t* key) {
  JSValue* value = object ? JSEngine_GetProperty(object, key) : nullptr;
  if (!value) return CJS_TypedValue();
  CJS_TypedValue typed = JSApi_TypedValueFromEngine(value);
  if (typed.GetType() == kJSApiTypeUndefined) return CJS_TypedValue();
  return typed;
}

bool DocMediaIsScreen(CReader_Annot* annot, CPDF_Dictionary* dict) {
  if (annot->GetSubtype() == "Screen") return true;
  return dict && dict->GetString("Subtype") == "Screen";
}

}  // namespace cjs_docmedia_detail

using namespace cjs_docmedia_detail;

// ---- doc_media ----------------------------------------------------

std::span<const CJS_MethodSpec> CJS_DocMediaImpl::GetMethodTable() { return kDocMediaMethods; }

CJS_DocMediaImpl::~CJS_DocMediaImpl() {
  if (provider_) provider_->Release();
}

bool CJS_DocMediaImpl::SetDocument(IJS_ScriptHost* host, CReader_Document* document) {
  document_ = document;
  if (provider_) provider_->Release();
  provider_ = JSApi_CreateMediaProvider(host);
  return provider_ != nullptr;
}

bool CJS_DocMediaImpl::getAnnot(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                CJS_TypedValue& result, CKL_WideString&) {
  int32_t page_index = -1;
  CKL_WideString name;
  CKL_WideString title;
  const uint32_t count = arguments.GetSize();
  if (count == 1) {
    // Only a plain object is read: an Array or another object reads nothing.
    const CJS_TypedValue& argument = arguments.GetAt(0);
    if (Dobject* object =
            argument.GetType() == kJSApiTypeObject ? argument.ToPlainObject() : nullptr) {
      const CJS_TypedValue page = DocMediaKey(object, u"nPage");
      if (page.GetType() != kJSApiTypeNone) page_index = page.ToInteger();
      const CJS_TypedValue annot_name = DocMediaKey(object, u"cAnnotName");
      if (annot_name.GetType() != kJSApiTypeNone) name = annot_name.ToWideString();
      const CJS_TypedValue annot_title = DocMediaKey(object, u"cAnnotTitle");
      if (annot_title.GetType() != kJSApiTypeNone) title = annot_title.ToWideString();
    }
  } else if (count == 2 || count == 3) {
    page_index = arguments.GetAt(0).ToInteger();
    name = arguments.GetAt(1).ToWideString();
    if (count == 3) title = arguments.GetAt(2).ToWideString();
  }
  if (!document_) return false;
  auto* screen = JSApi_ImplOf<CJS_ScreenAnnotImpl>(
      JSApi_NewObjectOfClass(key, CJS_ScreenAnnotImpl::kClassName));
  if (!screen) return false;
  // The name only decides whether to search; the title is what matches.
  if (page_index >= 0 && (!name.IsEmpty() || !title.IsEmpty())) {
    if (CReader_Page* page = document_->GetPage(page_index)) {
      for (int32_t i = 0; i < page->CountAnnots(); ++i) {
        CReader_Annot* annot = page->GetAnnot(i);
        CPDF_Dictionary* dict = annot ? JSAnnot_GetDict(annot) : nullptr;
        if (!dict || !DocMediaIsScreen(annot, dict) || !dict->HasKey("T")) continue;
        if (dict->GetWideText("T") == title) {
          screen->SetAnnot(document_, annot);
          break;
        }
      }
    }
  }
  result.SetHolder(screen->GetHolder());
  return true;
}

bool CJS_DocMediaImpl::getOpenPlayers(CJS_ContextKey* key, const CJS_ArgumentList&,
                                      CJS_TypedValue& result, CKL_WideString&) {
  open_players_.clear();
  CJS_MediaPlayerProvider* provider = provider_ ? provider_->GetProvider() : nullptr;
  std::vector<CReader_MediaPlayer*> all;
  if (provider && document_) provider->GetPlayers(all);
  for (CReader_MediaPlayer* player : all)
    if (player && player->GetDocument() == document_) open_players_.push_back(player);
  CJS_ArrayValue out;
  uint32_t index = 0;
  for (CReader_MediaPlayer* player : open_players_) {
    CJS_TypedValue object;
    if (!JSApi_NewMediaPlayerObject(key, player, provider->GetModule(), object)) {
      open_players_.clear();
      return false;
    }
    out.SetElement(index++, object);
  }
  open_players_.clear();
  if (!out.GetArray()) return false;
  result.SetArray(out);
  return true;
}

bool CJS_DocMediaImpl::getRendition(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                    CJS_TypedValue& result, CKL_WideString&) {
  if (!document_ || arguments.GetSize() != 1 || arguments.GetAt(0).GetType() != kJSApiTypeString)
    return false;
  CPDF_Document* core = document_->GetPDFDocument();
  CPDF_Dictionary* root = core ? core->GetRoot() : nullptr;
  CPDF_Dictionary* names = root ? root->GetDict("Names") : nullptr;
  CPDF_Dictionary* renditions = names ? names->GetDict("Renditions") : nullptr;
  if (!renditions) return false;
  CPDF_Object* found = CPDF_NameTree(renditions).LookupValue(arguments.GetAt(0).ToWideString());
  CPDF_Dictionary* rendition = found ? found->GetDict() : nullptr;
  if (!rendition) return false;
  auto* impl =
      JSApi_ImplOf<CJS_RenditionImpl>(JSApi_NewObjectOfClass(key, CJS_RenditionImpl::kClassName));
  if (!impl) return false;
  impl->SetRendition(document_, rendition);
  result.SetHolder(impl->GetHolder());
  return true;
}

// ---- ScreenAnnot --------------------------------------------------

std::span<const CJS_PropertySpec> CJS_ScreenAnnotImpl::GetPropertyTable() {
  return kScreenAnnotProperties;
}

void CJS_ScreenAnnotImpl::SetAnnot(CReader_Document* document, CReader_Annot* annot) {
  document_ = document;
  annot_ = annot;
  annot_serial_ = annot ? annot->GetSerial() : 0;
}

void CJS_ScreenAnnotImpl::DropDocumentBinding() {
  document_ = nullptr;
  annot_ = nullptr;
}

CReader_Annot* CJS_ScreenAnnotImpl::GetScreenAnnot() const {
  return document_ && annot_ && document_->IsLiveAnnot(annot_, annot_serial_) ? annot_ : nullptr;
}

bool CJS_ScreenAnnotImpl::page(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  CReader_Annot* annot = GetScreenAnnot();
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!page) return false;
  value.PutInt(page->GetIndex());
  return true;
}

// ---- Rendition ----------------------------------------------------

std::span<const CJS_PropertySpec> CJS_RenditionImpl::GetPropertyTable() {
  return kRenditionProperties;
}

void CJS_RenditionImpl::SetRendition(CReader_Document* document, CPDF_Dictionary* rendition) {
  document_ = document;
  rendition_ = rendition;
}

void CJS_RenditionImpl::DropDocumentBinding() {
  document_ = nullptr;
  rendition_ = nullptr;
}

CPDF_Dictionary* CJS_RenditionImpl::GetRenditionDict() const {
  return document_ ? rendition_ : nullptr;
}

bool CJS_RenditionImpl::uiName(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  // An assignment is accepted and changes nothing.
  if (value.IsSetting()) return true;
  CPDF_Dictionary* rendition = GetRenditionDict();
  if (!rendition) return false;
  value.PutWideStringObject(rendition->GetWideText("N"));
  return true;
}
