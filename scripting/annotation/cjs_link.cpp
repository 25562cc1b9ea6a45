#include "scripting/annotation/cjs_link.h"

#include <cmath>
#include <iterator>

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
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"

namespace cjs_link_detail {

// Refused reads give undefined and raise nothing; assignments raise.
template <bool (CJS_LinkImpl::*Member)(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&)>
int32_t LinkQuietGetter(void* host, Dobject* object, JSValue* result, JSValue* /*exception*/,
                        const char16_t* name) {
  CJS_PropertyValue value(CJS_TypedValue::Wrap(result, 0));
  value.BeginGet();
  return JSApi_CallProperty<CJS_LinkImpl, Member>(host, object, value, nullptr, name);
}

#define JSAPI_LINK_PROPERTY(name)                               \
  CJS_PropertySpec {                                            \
    u## #name, LinkQuietGetter<&CJS_LinkImpl::name>,            \
        JSApi_PropertySetter<CJS_LinkImpl, &CJS_LinkImpl::name> \
  }
constexpr CJS_PropertySpec kLinkProperties[] = {
    JSAPI_LINK_PROPERTY(borderColor),
    JSAPI_LINK_PROPERTY(borderWidth),
    JSAPI_LINK_PROPERTY(highlightMode),
    JSAPI_LINK_PROPERTY(rect),
};
#undef JSAPI_LINK_PROPERTY

constexpr CJS_MethodSpec kLinkMethods[] = {
    JSAPI_METHOD(CJS_LinkImpl, setAction, 0),
};

// Highlighting modes: the script's name and the "H" name.
struct LinkHighlightRow {
  const char* script;
  const char* name;
};
constexpr LinkHighlightRow kLinkHighlights[] = {
    {"None", "N"},
    {"Invert", "I"},
    {"Outline", "O"},
    {"Push", "P"},
};

// Numbers that reach the file must be finite.
float LinkNumber(const CJS_TypedValue& value) {
  const double number = value.ToNumber();
  return std::isfinite(number) ? static_cast<float>(number) : 0.0f;
}

}  // namespace cjs_link_detail

using namespace cjs_link_detail;

std::span<const CJS_PropertySpec> CJS_LinkImpl::GetPropertyTable() { return kLinkProperties; }
std::span<const CJS_MethodSpec> CJS_LinkImpl::GetMethodTable() { return kLinkMethods; }

bool JSApi_NewLinkObject(CJS_ContextKey* context_key, CReader_Annot* annot,
                         CJS_TypedValue& result) {
  if (!annot) return false;
  Dobject* object = JSApi_NewObjectOfClass(context_key, CJS_LinkImpl::kClassName);
  auto* impl = JSApi_ImplOf<CJS_LinkImpl>(object);
  if (!impl) return false;
  impl->SetAnnot(annot);
  result.SetHolder(impl->GetHolder());
  return true;
}

void CJS_LinkImpl::SetAnnot(CReader_Annot* annot) {
  annot_ = annot;
  annot_serial_ = annot ? annot->GetSerial() : 0;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  document_ = page ? page->GetDocument() : nullptr;
}

void CJS_LinkImpl::DropDocumentBinding() {
  document_ = nullptr;
  annot_ = nullptr;
}

CReader_Annot* CJS_LinkImpl::GetLiveAnnot() const {
  return document_ && annot_ && document_->IsLiveAnnot(annot_, annot_serial_) ? annot_ : nullptr;
}

CPDF_Dictionary* CJS_LinkImpl::LiveDict() const {
  auto* base = dynamic_cast<CReader_BaseAnnot*>(GetLiveAnnot());
  return base ? base->GetAnnotDict() : nullptr;
}

CPDF_Dictionary* CJS_LinkImpl::BorderStyle() const {
  CPDF_Dictionary* dict = LiveDict();
  return dict ? dict->GetDict("BS") : nullptr;
}

bool CJS_LinkImpl::MayChange() const {
  return document_ && (document_->CheckPermission(32) != 0 || document_->CheckPermission(8) != 0);
}

void CJS_LinkImpl::Refresh() {
  auto* base = dynamic_cast<CReader_BaseAnnot*>(GetLiveAnnot());
  if (!base) return;
  base->ResetAppearance();
  // The rebuild may have run into the viewer; look again before repainting.
  CReader_Annot* annot = GetLiveAnnot();
  if (CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr)
    page->InvalidateAnnot(nullptr, annot);
  if (document_) document_->SetChangeMark();
}

bool CJS_LinkImpl::borderColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    CPDF_Array* color = dict->GetArray("C");
    if (!color || color->GetCount() != 3) {
      value.PutWideStringObject(CKL_WideString());
      return true;
    }
    CJS_ArrayValue out;
    out.SetElement(0, CJS_TypedValue::FromWideString(u"RGB"));
    for (int32_t i = 0; i < 3; ++i)
      out.SetElement(i + 1, CJS_TypedValue::FromDouble(color->GetNumber(i)));
    out.GetArray();
    value.PutArray(out);
    return true;
  }
  if (!MayChange()) return false;
  CJS_ArrayValue array;
  value.GetArray(array);
  if (array.GetLength() == 0) return false;
  CJS_TypedValue element;
  array.GetElement(0, element);
  const CKL_WideString space = element.ToWideString();
  const bool rgb = space == u"RGB";
  if (!rgb && space != u"gray" && space != u"CMYK" && space != u"Transparent") return false;
  CPDF_Array* color = CPDF_Array::Create();
  if (!color) return false;
  for (uint32_t i = 1; i <= 3; ++i) {
    float number = 0;
    if (rgb && i < array.GetLength()) {
      array.GetElement(i, element);
      number = LinkNumber(element);
    }
    color->AppendNumber(number);
  }
  dict->Put("C", color);
  Refresh();
  return true;
}

bool CJS_LinkImpl::borderWidth(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* style = BorderStyle();
  if (!style) return false;
  if (value.IsGetting()) {
    value.PutInt(style->GetInteger("W"));
    return true;
  }
  if (!MayChange()) return false;
  int32_t width = 0;
  value.GetInteger(width);
  if (auto* base = dynamic_cast<CReader_BaseAnnot*>(GetLiveAnnot())) base->SetBorderWidth(width);
  Refresh();
  return true;
}

bool CJS_LinkImpl::highlightMode(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!BorderStyle()) return false;
  CPDF_Dictionary* dict = LiveDict();
  if (value.IsGetting()) {
    const CKL_ByteString mode = dict->HasKey("H") ? dict->GetString("H") : CKL_ByteString("I");
    const char16_t* text = u"Push";
    if (mode == "O")
      text = u"Outline";
    else if (mode == "I")
      text = u"Invert";
    else if (mode == "N")
      text = u"None";
    value.PutWideString(text);
    return true;
  }
  if (!MayChange()) return false;
  CKL_ByteString text;
  value.GetByteString(text);
  const char* name = "I";
  for (const LinkHighlightRow& row : kLinkHighlights) {
    if (text == row.script) name = row.name;
  }
  dict->PutName("H", CKL_ByteString(name));
  Refresh();
  return true;
}

bool CJS_LinkImpl::rect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!BorderStyle()) return false;
  CPDF_Dictionary* dict = LiveDict();
  if (value.IsGetting()) {
    float edges[4] = {0, 0, 0, 0};
    CPDF_Array* box = dict->GetArray("Rect");
    bool numbers = box && box->GetCount() == 4;
    for (int32_t i = 0; numbers && i < 4; ++i) {
      CPDF_Object* number = box->GetValue(i);
      numbers = number && number->IsNumber();
    }
    if (numbers) {
      // [left bottom right top] reads as left, top, right, bottom.
      edges[0] = box->GetNumber(0);
      edges[1] = box->GetNumber(3);
      edges[2] = box->GetNumber(2);
      edges[3] = box->GetNumber(1);
    }
    CJS_ArrayValue out;
    for (uint32_t i = 0; i < 4; ++i) out.SetElement(i, CJS_TypedValue::FromDouble(edges[i]));
    out.GetArray();
    value.PutArray(out);
    return true;
  }
  if (!MayChange()) return false;
  CJS_ArrayValue array;
  if (!value.GetArray(array) || array.GetLength() != 4) return false;
  float edges[4];
  for (uint32_t i = 0; i < 4; ++i) {
    CJS_TypedValue element;
    array.GetElement(i, element);
    edges[i] = LinkNumber(element);
  }
  CPDF_Array* box = CPDF_Array::Create();
  if (!box) return false;
  for (float number : {edges[0], edges[3], edges[2], edges[1]}) box->AppendNumber(number);
  dict->Put("Rect", box);
  Refresh();
  return true;
}

bool CJS_LinkImpl::setAction(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue&,
                             CKL_WideString&) {
  auto* base = dynamic_cast<CReader_BaseAnnot*>(GetLiveAnnot());
  if (!base || !MayChange() || arguments.GetSize() != 1) return false;
  CPDF_Document* core = document_->GetPDFDocument();
  if (!core) return false;
  CPDF_Dictionary* action = CPDF_Action::Create(core, CPDF_Action::kJavaScript);
  if (!action) return false;
  CPDF_Action(action).SetJavaScript(core, arguments.GetAt(0).ToWideString());
  base->SetAction(action);
  document_->SetChangeMark();
  return true;
}
