// Categories 123, 124 and 126: the Base64 encoder and decoder and the XML
// element tree. An element made here belongs to the plug-in until it is
// added to a parent, which owns it from then on.
#include "app/hft/hft_table_xml.h"
#include "app/hft/internal/hft_objects.h"
#include "base/ckl_base64decoder.h"
#include "base/ckl_base64encoder.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_stream.h"

using hft_objects::Bytes;
using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_objects::Wide;
using hft_objects::WideOut;

namespace hft_xml {

CKL_Base64Encoder* Encoder(HFT_Base64Encoder encoder) { return Host<CKL_Base64Encoder>(encoder); }
CKL_Base64Decoder* Decoder(HFT_Base64Decoder decoder) { return Host<CKL_Base64Decoder>(decoder); }
CKL_XMLElement* Element(HFT_XMLElement element) { return Host<CKL_XMLElement>(element); }
HFT_XMLElement Handle(CKL_XMLElement* element) { return ToHandle<HFT_XMLElement>(element); }
CKL_ByteStringView View(const char* text) { return CKL_ByteStringView(text); }

HFT_XMLElement Parsed(CKL_XMLElement* root, size_t parsed, uint32_t* parsed_size) {
  if (parsed_size) *parsed_size = static_cast<uint32_t>(parsed);
  return Handle(root);
}

// A child may join a parent only while it has none, and never one of its
// own descendants (the tree would hold itself).
bool MayAdopt(const CKL_XMLElement* parent, const CKL_XMLElement* child) {
  if (!child || child->GetParent()) return false;
  for (const CKL_XMLElement* e = parent; e; e = e->GetParent())
    if (e == child) return false;
  return true;
}

}  // namespace hft_xml

namespace hx = hft_xml;

// Category 123.
HFT_Base64Encoder HFT_Base64Encoder_New(char16_t padding) {
  return ToHandle<HFT_Base64Encoder>(new CKL_Base64Encoder(padding));
}
void HFT_Base64Encoder_Release(HFT_Base64Encoder encoder) { delete hx::Encoder(encoder); }
void HFT_Base64Encoder_SetMapFunction(HFT_Base64Encoder encoder,
                                      const HFT_Base64EncodeMapProc* map) {
  // The pointer is read from the address the plug-in gives.
  if (map && *map) hx::Encoder(encoder)->SetMapFunction(*map);
}
int32_t HFT_Base64Encoder_Encode(HFT_Base64Encoder encoder, const uint8_t* data, int32_t length,
                                 char16_t* dest) {
  return data ? hx::Encoder(encoder)->Encode(data, length, dest) : 0;
}
int32_t HFT_Base64Encoder_EncodeToWide(HFT_Base64Encoder encoder, HFT_ByteString source,
                                       HFT_WideString* out) {
  return hx::Encoder(encoder)->Encode(Bytes(source), WideOut(out));
}
int32_t HFT_Base64Encoder_EncodeToBytes(HFT_Base64Encoder encoder, HFT_ByteString source,
                                        HFT_ByteString* out) {
  // A copy: the source may be the string written.
  const CKL_ByteString bytes = Bytes(source);
  return hx::Encoder(encoder)->Encode(bytes, BytesOut(out));
}

// Category 124.
HFT_Base64Decoder HFT_Base64Decoder_New(char16_t padding) {
  return ToHandle<HFT_Base64Decoder>(new CKL_Base64Decoder(padding));
}
void HFT_Base64Decoder_Release(HFT_Base64Decoder decoder) { delete hx::Decoder(decoder); }
void HFT_Base64Decoder_SetMapFunction(HFT_Base64Decoder decoder, HFT_Base64DecodeMapProc map) {
  if (map) hx::Decoder(decoder)->SetMapFunction(map);
}
int32_t HFT_Base64Decoder_Decode(HFT_Base64Decoder decoder, const char16_t* text, int32_t length,
                                 uint8_t* dest) {
  if (!text) return 0;
  // A negative length reads up to the terminating zero.
  const CKL_WideStringView chars(text, length);
  return hx::Decoder(decoder)->Decode(chars.GetPtr(), chars.GetLength(), dest);
}
int32_t HFT_Base64Decoder_DecodeWide(HFT_Base64Decoder decoder, HFT_WideString source,
                                     HFT_ByteString* out) {
  return hx::Decoder(decoder)->Decode(static_cast<CKL_WideStringView>(Wide(source)), BytesOut(out));
}
int32_t HFT_Base64Decoder_DecodeBytes(HFT_Base64Decoder decoder, HFT_ByteString source,
                                      HFT_ByteString* out) {
  const CKL_ByteString text = Bytes(source);
  return hx::Decoder(decoder)->Decode(static_cast<CKL_ByteStringView>(text), BytesOut(out));
}

// Category 126.
HFT_XMLElement HFT_XMLElement_Parse(const void* data, uint32_t size, KL_BOOL keepWhitespace,
                                    uint32_t* parsedSize) {
  if (!data) return nullptr;
  size_t parsed = 0;
  CKL_XMLElement* root = CKL_XMLElement::Parse(data, size, keepWhitespace != 0, &parsed);
  return hx::Parsed(root, parsed, parsedSize);
}
HFT_XMLElement HFT_XMLElement_ParseFile(HFT_FileRead file, KL_BOOL keepWhitespace,
                                        uint32_t* parsedSize) {
  if (!file) return nullptr;
  size_t parsed = 0;
  CKL_XMLElement* root =
      CKL_XMLElement::Parse(Host<IKL_FileRead>(file), keepWhitespace != 0, &parsed);
  return hx::Parsed(root, parsed, parsedSize);
}
HFT_XMLElement HFT_XMLElement_NewNS(const char* prefix, const char* tag) {
  return hx::Handle(new CKL_XMLElement(hx::View(prefix), hx::View(tag)));
}
HFT_XMLElement HFT_XMLElement_NewQualified(const char* qualifiedTag) {
  return hx::Handle(new CKL_XMLElement(hx::View(qualifiedTag)));
}
HFT_XMLElement HFT_XMLElement_New(void) { return hx::Handle(new CKL_XMLElement()); }
void HFT_XMLElement_Release(HFT_XMLElement element) {
  CKL_XMLElement* e = hx::Element(element);
  if (!e) return;
  // An element still held by a parent leaves it first, so the parent never
  // keeps a freed child.
  if (CKL_XMLElement* parent = e->GetParent()) {
    parent->RemoveChild(parent->FindElement(e));
    return;
  }
  delete e;
}
void HFT_XMLElement_GetTagName(HFT_XMLElement element, KL_BOOL qualified, HFT_ByteString* out) {
  BytesOut(out) = hx::Element(element)->GetTagName(qualified != 0);
}
void HFT_XMLElement_GetNamespace(HFT_XMLElement element, KL_BOOL qualified, HFT_ByteString* out) {
  BytesOut(out) = hx::Element(element)->GetNamespace(qualified != 0);
}
void HFT_XMLElement_GetNamespaceURI(HFT_XMLElement element, const char* prefix,
                                    HFT_ByteString* out) {
  BytesOut(out) = hx::Element(element)->GetNamespaceURI(hx::View(prefix));
}
HFT_XMLElement HFT_XMLElement_GetParent(HFT_XMLElement element) {
  return hx::Handle(hx::Element(element)->GetParent());
}
int32_t HFT_XMLElement_CountAttrs(HFT_XMLElement element) {
  return hx::Element(element)->CountAttrs();
}
void HFT_XMLElement_GetAttrByIndex(HFT_XMLElement element, int32_t index, HFT_ByteString* space,
                                   HFT_ByteString* name, HFT_WideString* value) {
  CKL_ByteString s, n;
  CKL_WideString v;
  hx::Element(element)->GetAttrByIndex(index, s, n, v);
  if (space) BytesOut(space) = s;
  if (name) BytesOut(name) = n;
  if (value) WideOut(value) = v;
}
KL_BOOL HFT_XMLElement_HasAttr(HFT_XMLElement element, const char* qualifiedName) {
  return hx::Element(element)->HasAttr(hx::View(qualifiedName));
}
KL_BOOL HFT_XMLElement_GetAttrValue(HFT_XMLElement element, const char* qualifiedName,
                                    HFT_WideString* out) {
  CKL_WideString value;
  if (!hx::Element(element)->GetAttrValue(hx::View(qualifiedName), value)) return 0;
  WideOut(out) = value;
  return 1;
}
KL_BOOL HFT_XMLElement_GetAttrValueNS(HFT_XMLElement element, const char* space, const char* name,
                                      HFT_WideString* out) {
  CKL_WideString value;
  if (!hx::Element(element)->GetAttrValue(hx::View(space), hx::View(name), value)) return 0;
  WideOut(out) = value;
  return 1;
}
KL_BOOL HFT_XMLElement_GetAttrInteger(HFT_XMLElement element, const char* qualifiedName,
                                      int32_t* value) {
  int read = 0;
  if (!hx::Element(element)->GetAttrInteger(hx::View(qualifiedName), read)) return 0;
  if (value) *value = read;
  return 1;
}
KL_BOOL HFT_XMLElement_GetAttrIntegerNS(HFT_XMLElement element, const char* space, const char* name,
                                        int32_t* value) {
  int read = 0;
  if (!hx::Element(element)->GetAttrInteger(hx::View(space), hx::View(name), read)) return 0;
  if (value) *value = read;
  return 1;
}
KL_BOOL HFT_XMLElement_GetAttrFloat(HFT_XMLElement element, const char* qualifiedName,
                                    float* value) {
  KL_FLOAT read = 0;
  if (!hx::Element(element)->GetAttrFloat(hx::View(qualifiedName), read)) return 0;
  if (value) *value = read;
  return 1;
}
KL_BOOL HFT_XMLElement_GetAttrFloatNS(HFT_XMLElement element, const char* space, const char* name,
                                      float* value) {
  KL_FLOAT read = 0;
  if (!hx::Element(element)->GetAttrFloat(hx::View(space), hx::View(name), read)) return 0;
  if (value) *value = read;
  return 1;
}
int32_t HFT_XMLElement_CountChildren(HFT_XMLElement element) {
  return hx::Element(element)->CountChildren();
}
int32_t HFT_XMLElement_GetChildType(HFT_XMLElement element, int32_t index) {
  return hx::Element(element)->GetChildType(index);
}
void HFT_XMLElement_GetContent(HFT_XMLElement element, int32_t index, HFT_WideString* out) {
  WideOut(out) = hx::Element(element)->GetContent(index);
}
HFT_XMLElement HFT_XMLElement_GetElement(HFT_XMLElement element, int32_t index) {
  return hx::Handle(hx::Element(element)->GetElement(index));
}
HFT_XMLElement HFT_XMLElement_GetElementByTag(HFT_XMLElement element, const char* space,
                                              const char* tag) {
  return hx::Handle(hx::Element(element)->GetElement(hx::View(space), hx::View(tag), 0));
}
HFT_XMLElement HFT_XMLElement_GetElementByTagIndex(HFT_XMLElement element, const char* space,
                                                   const char* tag, int32_t index) {
  return hx::Handle(hx::Element(element)->GetElement(hx::View(space), hx::View(tag), index));
}
int32_t HFT_XMLElement_CountElements(HFT_XMLElement element, const char* space, const char* tag) {
  return hx::Element(element)->CountElements(hx::View(space), hx::View(tag));
}
int32_t HFT_XMLElement_FindElement(HFT_XMLElement element, HFT_XMLElement child) {
  return hx::Element(element)->FindElement(hx::Element(child));
}
void HFT_XMLElement_SetTagNS(HFT_XMLElement element, const char* prefix, const char* tag) {
  const CKL_ByteStringView space = hx::View(prefix);
  hx::Element(element)->SetTag(space.IsEmpty() ? CKL_ByteString(hx::View(tag))
                                               : CKL_ByteString(space) + ":" + hx::View(tag));
}
void HFT_XMLElement_SetTag(HFT_XMLElement element, const char* qualifiedTag) {
  hx::Element(element)->SetTag(hx::View(qualifiedTag));
}
void HFT_XMLElement_SetAttrValue(HFT_XMLElement element, const char* qualifiedName,
                                 HFT_WideString value) {
  hx::Element(element)->SetAttrValue(hx::View(qualifiedName), Wide(value));
}
void HFT_XMLElement_SetAttrInteger(HFT_XMLElement element, const char* qualifiedName,
                                   int32_t value) {
  hx::Element(element)->SetAttrValue(hx::View(qualifiedName), static_cast<int>(value));
}
void HFT_XMLElement_SetAttrFloat(HFT_XMLElement element, const char* qualifiedName, float value) {
  hx::Element(element)->SetAttrValue(hx::View(qualifiedName), static_cast<KL_FLOAT>(value));
}
void HFT_XMLElement_RemoveAttr(HFT_XMLElement element, const char* qualifiedName) {
  hx::Element(element)->RemoveAttr(hx::View(qualifiedName));
}
void HFT_XMLElement_AddChildElement(HFT_XMLElement element, HFT_XMLElement child) {
  CKL_XMLElement* parent = hx::Element(element);
  if (hx::MayAdopt(parent, hx::Element(child))) parent->AddChildElement(hx::Element(child));
}
void HFT_XMLElement_AddChildContent(HFT_XMLElement element, HFT_WideString text, KL_BOOL cdata) {
  hx::Element(element)->AddChildContent(Wide(text), cdata != 0);
}
void HFT_XMLElement_InsertChildElement(HFT_XMLElement element, int32_t index,
                                       HFT_XMLElement child) {
  CKL_XMLElement* parent = hx::Element(element);
  if (hx::MayAdopt(parent, hx::Element(child)))
    parent->InsertChildElement(index, hx::Element(child));
}
void HFT_XMLElement_InsertChildContent(HFT_XMLElement element, int32_t index, HFT_WideString text,
                                       KL_BOOL cdata) {
  hx::Element(element)->InsertChildContent(index, Wide(text), cdata != 0);
}
void HFT_XMLElement_Empty(HFT_XMLElement element) { hx::Element(element)->Empty(); }
void HFT_XMLElement_RemoveChild(HFT_XMLElement element, int32_t index) {
  hx::Element(element)->RemoveChild(index);
}
void HFT_XMLElement_OutputStream(HFT_XMLElement element, HFT_ByteString* out) {
  BytesOut(out) = hx::Element(element)->OutputStream();
}
void HFT_XMLElement_OutputStreamToFile(HFT_XMLElement element, HFT_FileWrite file) {
  hx::Element(element)->OutputStream(Host<IKL_FileWrite>(file));
}
