// Categories 61 to 65, 71 and 72: PDF objects of every kind, booleans,
// numbers, strings, names, null and references. A handle is the core's own
// object record; New entries give direct objects the plug-in owns until it
// stores them or releases them with 61/7.
#include <bit>
#include <cstring>

#include "app/hft/hft_table_pdfobjects.h"
#include "app/hft/internal/hft_pdf.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/pdf_newobject.h"

using hft_objects::BytesOut;
using hft_objects::WideOut;
using hft_pdf::Obj;
using hft_pdf::ObjOut;

namespace hft_pdfobjects {

CPDF_Number* Num(HFT_PDFObject object) { return static_cast<CPDF_Number*>(Obj(object)); }
CPDF_String* Str(HFT_PDFObject object) { return static_cast<CPDF_String*>(Obj(object)); }
CPDF_Name* NameOf(HFT_PDFObject object) { return static_cast<CPDF_Name*>(Obj(object)); }
CPDF_Reference* Ref(HFT_PDFObject object) { return static_cast<CPDF_Reference*>(Obj(object)); }

// The number's flag and its four value bytes, as stored.
KL_UINT32 NumberBits(const CPDF_Number* number) {
  return number->IsInteger() ? static_cast<KL_UINT32>(number->GetIntegerValue())
                             : std::bit_cast<KL_UINT32>(number->GetFloatValue());
}

}  // namespace hft_pdfobjects

namespace hpo = hft_pdfobjects;

// Category 61.
int32_t HFT_PDFObject_GetType(HFT_PDFObject object) { return Obj(object)->GetType(); }
uint32_t HFT_PDFObject_GetObjNum(HFT_PDFObject object) { return Obj(object)->GetObjNum(); }
KL_BOOL HFT_PDFObject_IsEqual(HFT_PDFObject object, HFT_PDFObject other) {
  return Obj(object)->Equals(Obj(other)) ? 1 : 0;
}
HFT_PDFObject HFT_PDFObject_Clone(HFT_PDFObject object, KL_BOOL direct) {
  return ObjOut(Obj(object)->Clone(direct != 0));
}
HFT_PDFObject HFT_PDFObject_CloneRef(HFT_PDFObject object, HFT_PDFDocument document) {
  return ObjOut(Obj(object)->CloneRef(hft_pdf::TableOf(document)));
}
HFT_PDFObject HFT_PDFObject_CloneRefInTable(HFT_PDFObject object, HFT_PDFObjectTable table) {
  return ObjOut(Obj(object)->CloneRef(hft_pdf::Table(table)));
}
HFT_PDFObject HFT_PDFObject_GetDirect(HFT_PDFObject object) {
  if (!object || Obj(object)->IsNull()) return nullptr;
  return ObjOut(Obj(object)->Resolve());
}
void HFT_PDFObject_Release(HFT_PDFObject object) {
  if (object) Obj(object)->Release();
}
void HFT_PDFObject_GetString(HFT_PDFObject object, HFT_ByteString* out) {
  BytesOut(out) = Obj(object)->GetString();
}
void HFT_PDFObject_GetUnicodeText(HFT_PDFObject object, HFT_WideString* out) {
  WideOut(out) = Obj(object)->GetWideText(nullptr);
}
float HFT_PDFObject_GetNumber(HFT_PDFObject object) { return Obj(object)->GetNumber(); }
int32_t HFT_PDFObject_GetInteger(HFT_PDFObject object) { return Obj(object)->GetInteger(); }
HFT_PDFDictionary HFT_PDFObject_GetDict(HFT_PDFObject object) {
  return hft_pdf::DictOut(Obj(object)->GetDict());
}
HFT_PDFArray HFT_PDFObject_GetArray(HFT_PDFObject object) {
  return object ? hft_pdf::ArrOut(Obj(object)->AsArray()) : nullptr;
}
void HFT_PDFObject_SetString(HFT_PDFObject object, const char* text) {
  Obj(object)->SetString(hft_pdf::Key(text));
}
void HFT_PDFObject_SetUnicodeText(HFT_PDFObject object, const char16_t* text, int32_t length) {
  if (!object) return;
  CPDF_Object* target = Obj(object);
  if (!target->IsString() && !target->IsStream()) return;
  target->SetWideText(text ? CKL_WideStringView(text, length) : CKL_WideStringView());
}
int32_t HFT_PDFObject_GetDirectType(HFT_PDFObject object) { return Obj(object)->GetDirectType(); }
int32_t HFT_PDFObject_IsModified(HFT_PDFObject object) { return Obj(object)->IsModified() ? 1 : 0; }
void HFT_PDFObject_SetModified(HFT_PDFObject object, int32_t flag) {
  Obj(object)->SetModified((flag & 0xFF) != 0);
}
HFT_PDFObject HFT_PDFObject_GetContainer(HFT_PDFObject object) {
  return ObjOut(Obj(object)->GetParent());
}
void HFT_PDFObject_SetContainer(HFT_PDFObject object, HFT_PDFObject container) {
  Obj(object)->SetParent(Obj(container));
}
HFT_PDFObject HFT_PDFObject_ParseFromString(const char* text) {
  return ObjOut(PDF_ParseObjectFromString(hft_pdf::Key(text)));
}

// Category 62.
HFT_PDFObject HFT_PDFBoolean_New(KL_BOOL value) { return ObjOut(CPDF_Boolean::Create(value != 0)); }
KL_BOOL HFT_PDFBoolean_IsEqual(HFT_PDFObject boolean, HFT_PDFObject other) {
  return static_cast<CPDF_Boolean*>(Obj(boolean))->GetValue() ==
                 static_cast<CPDF_Boolean*>(Obj(other))->GetValue()
             ? 1
             : 0;
}

// Category 63.
HFT_PDFObject HFT_PDFNumber_NewInteger(int32_t value) { return ObjOut(PDF_NewInteger(value)); }
HFT_PDFObject HFT_PDFNumber_NewFloat(float value) { return ObjOut(PDF_NewFloat(value)); }
HFT_PDFObject HFT_PDFNumber_NewFromString(const char* text) {
  return ObjOut(PDF_NewNumberFromString(hft_pdf::Key(text)));
}
HFT_PDFObject HFT_PDFNumber_NewFromValue(KL_BOOL isInteger, const void* value) {
  KL_UINT32 bits = 0;
  if (value) std::memcpy(&bits, value, sizeof(bits));
  return ObjOut(PDF_NewNumberFromValue(isInteger != 0, bits));
}
KL_BOOL HFT_PDFNumber_IsEqual(HFT_PDFObject number, HFT_PDFObject other) {
  const CPDF_Number* a = hpo::Num(number);
  const CPDF_Number* b = hpo::Num(other);
  return a->IsInteger() == b->IsInteger() && hpo::NumberBits(a) == hpo::NumberBits(b) ? 1 : 0;
}
void HFT_PDFNumber_GetString(HFT_PDFObject number, HFT_ByteString* out) {
  BytesOut(out) = hpo::Num(number)->GetString();
}
void HFT_PDFNumber_SetString(HFT_PDFObject number, const char* text) {
  hpo::Num(number)->SetString(hft_pdf::Key(text));
}
KL_BOOL HFT_PDFNumber_IsInteger(HFT_PDFObject number) {
  return hpo::Num(number)->IsInteger() ? 1 : 0;
}
int32_t HFT_PDFNumber_GetInteger(HFT_PDFObject number) { return hpo::Num(number)->GetInteger(); }
float HFT_PDFNumber_GetNumber(HFT_PDFObject number) { return hpo::Num(number)->GetNumber(); }
void HFT_PDFNumber_SetNumber(HFT_PDFObject number, float value) {
  hpo::Num(number)->SetNumber(value);
}
float HFT_PDFNumber_GetFloat(HFT_PDFObject number) { return hpo::Num(number)->GetNumber(); }

// Category 64.
HFT_PDFObject HFT_PDFString_New(const char* bytes, KL_BOOL hex) {
  return ObjOut(CPDF_String::Create(CKL_ByteString(hft_pdf::Key(bytes)), hex != 0));
}
HFT_PDFObject HFT_PDFString_NewFromUnicode(const char16_t* text) {
  return ObjOut(CPDF_String::CreateFromWide(CKL_WideStringView(text)));
}
void HFT_PDFString_GetString(HFT_PDFObject string, HFT_ByteString* out) {
  BytesOut(out) = hpo::Str(string)->GetBytes();
}
KL_BOOL HFT_PDFString_IsEqual(HFT_PDFObject string, HFT_PDFObject other) {
  return hpo::Str(string)->GetBytes() == hpo::Str(other)->GetBytes() ? 1 : 0;
}
void HFT_PDFString_SetHex(HFT_PDFObject string, KL_BOOL hex) { hpo::Str(string)->SetHex(hex != 0); }
KL_BOOL HFT_PDFString_IsHex(HFT_PDFObject string) { return hpo::Str(string)->IsHex() ? 1 : 0; }

// Category 65.
HFT_PDFObject HFT_PDFName_New(const char* name) { return ObjOut(PDF_NewName(hft_pdf::Key(name))); }
void HFT_PDFName_GetString(HFT_PDFObject name, HFT_ByteString* out) {
  BytesOut(out) = hpo::NameOf(name)->GetName();
}
KL_BOOL HFT_PDFName_IsEqual(HFT_PDFObject name, HFT_PDFObject other) {
  return hpo::NameOf(name)->GetName() == hpo::NameOf(other)->GetName() ? 1 : 0;
}

// Category 71.
HFT_PDFObject HFT_PDFNull_New(void) { return ObjOut(PDF_NewNull()); }

// Category 72.
HFT_PDFObject HFT_PDFReference_New(HFT_PDFDocument document, uint32_t objNum) {
  return ObjOut(CPDF_Reference::Create(hft_pdf::TableOf(document), objNum));
}
HFT_PDFObject HFT_PDFReference_NewInTable(HFT_PDFObjectTable table, uint32_t objNum) {
  return ObjOut(CPDF_Reference::Create(hft_pdf::Table(table), objNum));
}
uint32_t HFT_PDFReference_GetObjNum(HFT_PDFObject reference) {
  return hpo::Ref(reference)->GetRefObjNum();
}
void HFT_PDFReference_SetRef(HFT_PDFObject reference, HFT_PDFDocument document, uint32_t objNum) {
  hpo::Ref(reference)->SetRef(hft_pdf::TableOf(document), objNum);
}
void HFT_PDFReference_SetRefInTable(HFT_PDFObject reference, HFT_PDFObjectTable table,
                                    uint32_t objNum) {
  hpo::Ref(reference)->SetRef(hft_pdf::Table(table), objNum);
}
KL_BOOL HFT_PDFReference_IsEqual(HFT_PDFObject reference, HFT_PDFObject other) {
  return hpo::Ref(reference)->GetRefObjNum() == hpo::Ref(other)->GetRefObjNum() ? 1 : 0;
}
