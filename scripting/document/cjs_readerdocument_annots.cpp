// The Document members that hand out the things living on the pages and in
// the catalog: Annotation objects (addAnnot, getAnnot and the placeholders),
// Link objects (addLink, getLinks), OCG objects (getOCGs) and the object's
// list of named icons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_ocproperties.h"
#include "scripting/annotation/cjs_annotation.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"
#include "scripting/annotation/cjs_link.h"
#include "scripting/annotation/cjs_ocg.h"
#include "scripting/annotation/jsannot_builders.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/fields/cjs_icon.h"

namespace cjs_readerdocument_annots {

bool AnnotsDynamicXFA(CReader_Document* document) { return document->GetXFAKind() == 1; }

bool AnnotsMayModify(CReader_Document* document) {
  return document->CheckPermission(0x08) != 0 || document->CheckPermission(0x20) != 0;
}

// Exactly (page number, second argument of the type).
bool AnnotsPageAndArgument(const CJS_ArgumentList& arguments, int32_t second_type) {
  return arguments.GetSize() == 2 && arguments.GetAt(0).GetType() == kJSApiTypeNumber &&
         arguments.GetAt(1).GetType() == second_type;
}

float AnnotsNumber(const CJS_TypedValue& value) {
  const double number = value.ToNumber();
  return std::isfinite(number) ? static_cast<float>(number) : 0.0f;
}

// The script rectangle [left, top, right, bottom]; false unless the value
// is an Array of exactly four elements.
bool AnnotsScriptRect(const CJS_TypedValue& value, float edges[4]) {
  CJS_ArrayValue array;
  if (!value.ConvertToArray(array) || array.GetLength() != 4) return false;
  for (uint32_t i = 0; i < 4; ++i) {
    CJS_TypedValue element;
    array.GetElement(i, element);
    edges[i] = AnnotsNumber(element);
  }
  return true;
}

}  // namespace cjs_readerdocument_annots

using namespace cjs_readerdocument_annots;

bool CJS_ReaderDocumentImpl::addAnnot(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                      CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || AnnotsDynamicXFA(document) || !AnnotsMayModify(document)) return false;
  if (arguments.GetSize() != 1) return false;
  const CJS_TypedValue properties = arguments.GetAt(0);
  if (properties.GetType() != kJSApiTypeObject) return false;
  // An Array, a Date or a wrapper object has no keys to read.
  Dobject* object = properties.ToPlainObject();
  if (!object) return false;
  CJS_AnnotPropertyRecord record;
  if (!JSAnnot_ImportAnnotProperties(document, object, record)) return false;
  CReader_Annot* annot = JSAnnot_CreateFromRecord(document, record);
  if (!annot) return false;
  // A new annotation must not be lost when the document closes unsaved.
  document->SetChangeMark();
  return JSApi_NewAnnotationObject(key, this, annot, result);
}

bool CJS_ReaderDocumentImpl::getAnnot(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                      CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || !AnnotsPageAndArgument(arguments, kJSApiTypeString)) return false;
  CReader_Page* page = document->GetPage(arguments.GetAt(0).ToInteger());
  if (!page) return false;
  const CKL_WideString name = arguments.GetAt(1).ToWideString();
  for (int32_t i = 0; i < page->CountAnnots(); ++i) {
    CReader_Annot* annot = page->GetAnnot(i);
    // XFA widgets have no core annotation and so no name.
    CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
    CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
    if (!dict || dict->GetWideText("NM") != name) continue;
    return JSApi_NewAnnotationObject(key, this, annot, result);
  }
  result.SetNull();
  return true;
}

bool CJS_ReaderDocumentImpl::getAnnots(CJS_ContextKey*, const CJS_ArgumentList&,
                                       CJS_TypedValue& result, CKL_WideString&) {
  result.SetNull();
  return true;
}

bool CJS_ReaderDocumentImpl::getAnnot3D(CJS_ContextKey*, const CJS_ArgumentList&,
                                        CJS_TypedValue& result, CKL_WideString&) {
  result.SetNull();
  return true;
}

bool CJS_ReaderDocumentImpl::getAnnots3D(CJS_ContextKey*, const CJS_ArgumentList&,
                                         CJS_TypedValue& result, CKL_WideString&) {
  result.SetInt(8);
  return true;
}

bool CJS_ReaderDocumentImpl::addLink(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || AnnotsDynamicXFA(document) || !AnnotsMayModify(document)) return false;
  float edges[4];
  if (!AnnotsPageAndArgument(arguments, kJSApiTypeObject) ||
      !AnnotsScriptRect(arguments.GetAt(1), edges))
    return false;
  CReader_Page* page = document->GetPage(arguments.GetAt(0).ToInteger());
  if (!page) return false;
  const CKL_FloatRect rect(edges[0], edges[2], edges[3], edges[1]);
  CReader_Annot* annot = page->CreateAnnot("Link", rect);
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  CPDF_Dictionary* dict = base ? base->GetAnnotDict() : nullptr;
  if (!dict) return false;
  if (dict->HasKey("BS")) {
    CPDF_Dictionary* style = dict->GetDict("BS");
    if (!style) return false;
    style->PutInteger("W", 0);
  } else if (CPDF_Dictionary* style = CPDF_Dictionary::Create()) {
    style->PutInteger("W", 0);
    style->PutName("S", "S");
    style->PutName("Type", "Border");
    dict->Put("BS", style);
  }
  if (CPDF_Array* color = CPDF_Array::Create()) {
    for (int i = 0; i < 3; ++i) color->AppendNumber(0);
    dict->Put("C", color);
  }
  base->ResetAppearance();
  page->InvalidateAnnot(nullptr, annot);
  document->SetChangeMark();
  return JSApi_NewLinkObject(key, annot, result);
}

bool CJS_ReaderDocumentImpl::getLinks(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                      CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || AnnotsDynamicXFA(document)) return false;
  float edges[4];
  if (!AnnotsPageAndArgument(arguments, kJSApiTypeObject) ||
      !AnnotsScriptRect(arguments.GetAt(1), edges))
    return false;
  const int32_t index = arguments.GetAt(0).ToInteger();
  if (index < 0 || index >= document->GetPageCount()) return false;
  CReader_Page* page = document->GetPage(index);
  if (!page) return false;
  const float left = edges[0], top = edges[1], right = edges[2], bottom = edges[3];
  std::vector<CReader_Annot*> links;
  for (int32_t i = 0; i < page->CountAnnots(); ++i) {
    auto* annot = dynamic_cast<CReader_BaseAnnot*>(page->GetAnnot(i));
    if (!annot || annot->GetSubtype() != "Link") continue;
    const CKL_FloatRect box = annot->GetRect();
    if (left <= box.left && right >= box.right && top <= box.top && bottom >= box.bottom)
      links.push_back(annot);
  }
  CJS_ArrayValue out;
  uint32_t count = 0;
  for (CReader_Annot* annot : links) {
    CJS_TypedValue link;
    if (!JSApi_NewLinkObject(key, annot, link)) return false;
    out.SetElement(count++, link);
  }
  out.GetArray();
  result.SetArray(out);
  return true;
}

bool CJS_ReaderDocumentImpl::getOCGs(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  const int32_t number =
      arguments.GetSize() == 1 && arguments.GetAt(0).GetType() == kJSApiTypeNumber
          ? arguments.GetAt(0).ToInteger()
          : -1;
  if (!document || !document->GetPDFDocument()) return false;
  // The objects use the view the user sees; the number only picks the
  // page whose groups are listed.
  CReader_DocView* view = document->GetCurrentView();
  const int32_t page = number >= 0 && number < document->GetPageCount() ? number : -1;
  std::vector<CPDF_Dictionary*> groups;
  if (CPDF_OCProperties* properties = document->GetOCProperties())
    properties->GetOCGroups(groups, page);
  if (!view) return false;
  CJS_ArrayValue out;
  uint32_t count = 0;
  for (CPDF_Dictionary* group : groups) {
    CJS_TypedValue ocg;
    if (!JSApi_NewOCGObject(key, document, view, group, ocg)) return false;
    out.SetElement(count++, ocg);
  }
  out.GetArray();
  result.SetArray(out);
  return true;
}

bool CJS_ReaderDocumentImpl::addIcon(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue&, CKL_WideString&) {
  if (arguments.GetSize() != 2) return false;
  auto* icon = JSApi_ImplOf<CJS_IconImpl>(arguments.GetAt(1).ToHostObject());
  if (!icon) return false;
  AddNamedIcon(arguments.GetAt(0).ToWideString(), icon->GetStream());
  return true;
}

bool CJS_ReaderDocumentImpl::getIcon(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  std::vector<CJS_NamedIcon>* icons = GetNamedIcons();
  if (arguments.GetSize() != 1 || !icons) return false;
  const CKL_WideString name = arguments.GetAt(0).ToWideString();
  auto found = std::find_if(icons->begin(), icons->end(),
                            [&](const CJS_NamedIcon& entry) { return entry.name == name; });
  if (found == icons->end()) return false;
  Dobject* object = JSApi_NewObjectOfClass(key, CJS_IconImpl::kClassName);
  auto* icon = JSApi_ImplOf<CJS_IconImpl>(object);
  if (!icon) return false;
  icon->SetStream(found->stream);
  icon->SetName(name);
  result.SetHolder(icon->GetHolder());
  return true;
}

bool CJS_ReaderDocumentImpl::removeIcon(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                        CJS_TypedValue&, CKL_WideString&) {
  std::vector<CJS_NamedIcon>* icons = GetNamedIcons();
  if (arguments.GetSize() != 1 || !icons) return false;
  const CKL_WideString name = arguments.GetAt(0).ToWideString();
  std::erase_if(*icons, [&](const CJS_NamedIcon& entry) { return entry.name == name; });
  return true;
}

bool CJS_ReaderDocumentImpl::createIcon(CJS_ContextKey* key, const CJS_ArgumentList&,
                                        CJS_TypedValue& result, CKL_WideString&) {
  if (JSApi_InSecureReadingMode(key)) return true;
  result.SetNull();
  return true;
}
