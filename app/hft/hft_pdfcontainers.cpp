// Categories 66 and 67: PDF arrays and dictionaries. Containers own what is
// stored in them; Set, Insert and Add pass no object table, so an indirect
// object stored that way becomes a reference that resolves to nothing (the
// reference entries take the document or table).
#include "app/hft/hft_table_pdfcontainers.h"
#include "app/hft/internal/hft_pdf.h"
#include "pdf/document/pdf_newobject.h"

using hft_objects::BytesOut;
using hft_objects::WideOut;
using hft_pdf::Arr;
using hft_pdf::Dict;
using hft_pdf::Key;
using hft_pdf::Obj;
using hft_pdf::ObjOut;

namespace hft_pdfcontainers {

KL_POSITION PositionIn(HFT_Position position) { return reinterpret_cast<KL_POSITION>(position); }
HFT_Position PositionOut(KL_POSITION position) { return reinterpret_cast<HFT_Position>(position); }

}  // namespace hft_pdfcontainers

namespace hpc = hft_pdfcontainers;

// Category 66.
HFT_PDFArray HFT_PDFArray_New(void) { return hft_pdf::ArrOut(CPDF_Array::Create()); }
int32_t HFT_PDFArray_GetCount(HFT_PDFArray array) { return Arr(array)->GetCount(); }
HFT_PDFObject HFT_PDFArray_GetElement(HFT_PDFArray array, int32_t index) {
  return ObjOut(Arr(array)->GetRawValue(index));
}
HFT_PDFObject HFT_PDFArray_GetDirectElement(HFT_PDFArray array, int32_t index) {
  return ObjOut(Arr(array)->GetValue(index));
}
HFT_Matrix HFT_PDFArray_GetMatrix(HFT_PDFArray array) {
  return hft_pdf::MatrixOut(Arr(array)->GetMatrix());
}
HFT_FloatRect HFT_PDFArray_GetRect(HFT_PDFArray array) {
  return hft_pdf::RectOut(Arr(array)->GetRect());
}
void HFT_PDFArray_GetString(HFT_PDFArray array, int32_t index, HFT_ByteString* out) {
  BytesOut(out) = Arr(array)->GetString(index);
}
int32_t HFT_PDFArray_GetInteger(HFT_PDFArray array, int32_t index) {
  return Arr(array)->GetInteger(index);
}
float HFT_PDFArray_GetNumber(HFT_PDFArray array, int32_t index) {
  return Arr(array)->GetNumber(index);
}
HFT_PDFDictionary HFT_PDFArray_GetDict(HFT_PDFArray array, int32_t index) {
  return hft_pdf::DictOut(Arr(array)->GetDict(index));
}
HFT_PDFStream HFT_PDFArray_GetStream(HFT_PDFArray array, int32_t index) {
  return hft_pdf::StrmOut(Arr(array)->GetStream(index));
}
HFT_PDFArray HFT_PDFArray_GetArray(HFT_PDFArray array, int32_t index) {
  return hft_pdf::ArrOut(Arr(array)->GetArray(index));
}
float HFT_PDFArray_GetFloat(HFT_PDFArray array, int32_t index) {
  return Arr(array)->GetNumber(index);
}
void HFT_PDFArray_SetAt(HFT_PDFArray array, int32_t index, HFT_PDFObject object) {
  (void)Arr(array)->ReplaceAt(index, Obj(object), nullptr);
}
void HFT_PDFArray_InsertAt(HFT_PDFArray array, int32_t index, HFT_PDFObject object) {
  (void)Arr(array)->InsertAt(index, Obj(object), nullptr);
}
void HFT_PDFArray_RemoveAt(HFT_PDFArray array, int32_t index) { Arr(array)->RemoveAt(index); }
void HFT_PDFArray_Add(HFT_PDFArray array, HFT_PDFObject object) {
  (void)Arr(array)->Append(Obj(object), nullptr);
}
void HFT_PDFArray_AddNumber(HFT_PDFArray array, float value) {
  (void)Arr(array)->AppendNumber(value);
}
void HFT_PDFArray_AddInteger(HFT_PDFArray array, int32_t value) {
  (void)Arr(array)->AppendInteger(value);
}
void HFT_PDFArray_AddString(HFT_PDFArray array, const char* bytes, int32_t length) {
  (void)Arr(array)->AppendString(CKL_ByteString(CKL_ByteStringView(bytes, bytes ? length : 0)));
}
void HFT_PDFArray_AddName(HFT_PDFArray array, const char* name) {
  (void)Arr(array)->AppendName(CKL_ByteString(Key(name)));
}
void HFT_PDFArray_AddReference(HFT_PDFArray array, HFT_PDFDocument document, uint32_t objNum) {
  (void)Arr(array)->AppendReference(hft_pdf::TableOf(document), objNum);
}
void HFT_PDFArray_AddReferenceInTable(HFT_PDFArray array, HFT_PDFObjectTable table,
                                      uint32_t objNum) {
  (void)Arr(array)->AppendReference(hft_pdf::Table(table), objNum);
}
void HFT_PDFArray_AddReferenceToObject(HFT_PDFArray array, HFT_PDFDocument document,
                                       HFT_PDFObject object) {
  (void)Arr(array)->AppendReference(hft_pdf::TableOf(document), Obj(object)->GetObjNum());
}
void HFT_PDFArray_AddReferenceToObjectInTable(HFT_PDFArray array, HFT_PDFObjectTable table,
                                              HFT_PDFObject object) {
  (void)Arr(array)->AppendReference(hft_pdf::Table(table), Obj(object)->GetObjNum());
}
KL_BOOL HFT_PDFArray_IsEqual(HFT_PDFArray array, HFT_PDFArray other) {
  return Arr(array)->Equals(static_cast<const CPDF_Object*>(Arr(other))) ? 1 : 0;
}

// Category 67.
HFT_PDFDictionary HFT_PDFDictionary_New(void) { return hft_pdf::DictOut(PDF_NewDictionary()); }
HFT_PDFObject HFT_PDFDictionary_GetElement(HFT_PDFDictionary dict, const char* key) {
  return ObjOut(Dict(dict)->GetRawValue(Key(key)));
}
HFT_PDFObject HFT_PDFDictionary_GetDirectElement(HFT_PDFDictionary dict, const char* key) {
  return ObjOut(Dict(dict)->GetValue(Key(key)));
}
void HFT_PDFDictionary_GetString(HFT_PDFDictionary dict, const char* key, HFT_ByteString* out) {
  BytesOut(out) = Dict(dict)->GetString(Key(key));
}
void HFT_PDFDictionary_GetUnicodeText(HFT_PDFDictionary dict, const char* key,
                                      HFT_WideString* out) {
  WideOut(out) = Dict(dict)->GetWideText(Key(key), nullptr);
}
int32_t HFT_PDFDictionary_GetInteger(HFT_PDFDictionary dict, const char* key) {
  return Dict(dict)->GetInteger(Key(key));
}
int32_t HFT_PDFDictionary_GetIntegerDefault(HFT_PDFDictionary dict, const char* key,
                                            int32_t defaultValue) {
  return Dict(dict)->GetIntegerDefault(Key(key), defaultValue);
}
KL_BOOL HFT_PDFDictionary_GetBoolean(HFT_PDFDictionary dict, const char* key) {
  return Dict(dict)->GetBoolean(Key(key), 0);
}
float HFT_PDFDictionary_GetNumber(HFT_PDFDictionary dict, const char* key) {
  return Dict(dict)->GetNumber(Key(key));
}
HFT_PDFDictionary HFT_PDFDictionary_GetDict(HFT_PDFDictionary dict, const char* key) {
  return hft_pdf::DictOut(Dict(dict)->GetDict(Key(key)));
}
HFT_PDFStream HFT_PDFDictionary_GetStream(HFT_PDFDictionary dict, const char* key) {
  return hft_pdf::StrmOut(Dict(dict)->GetStream(Key(key)));
}
HFT_PDFArray HFT_PDFDictionary_GetArray(HFT_PDFDictionary dict, const char* key) {
  return hft_pdf::ArrOut(Dict(dict)->GetArray(Key(key)));
}
HFT_FloatRect HFT_PDFDictionary_GetRect(HFT_PDFDictionary dict, const char* key) {
  return hft_pdf::RectOut(Dict(dict)->GetRect(Key(key)));
}
HFT_Matrix HFT_PDFDictionary_GetMatrix(HFT_PDFDictionary dict, const char* key) {
  return hft_pdf::MatrixOut(Dict(dict)->GetMatrix(Key(key)));
}
float HFT_PDFDictionary_GetFloat(HFT_PDFDictionary dict, const char* key) {
  return Dict(dict)->GetNumber(Key(key));
}
KL_BOOL HFT_PDFDictionary_HasKey(HFT_PDFDictionary dict, const char* key) {
  return Dict(dict)->HasKey(Key(key)) ? 1 : 0;
}
HFT_Position HFT_PDFDictionary_GetStartPosition(HFT_PDFDictionary dict) {
  return hpc::PositionOut(Dict(dict)->FirstPosition());
}
HFT_PDFObject HFT_PDFDictionary_GetNextElement(HFT_PDFDictionary dict, HFT_Position* position,
                                               HFT_ByteString* key) {
  if (!position || !*position) return nullptr;
  KL_POSITION at = hpc::PositionIn(*position);
  CKL_ByteString name;
  CPDF_Object* value = Dict(dict)->NextEntry(at, name);
  *position = hpc::PositionOut(at);
  if (key) BytesOut(key) = name;
  return ObjOut(value);
}
void HFT_PDFDictionary_SetAt(HFT_PDFDictionary dict, const char* key, HFT_PDFObject object) {
  Dict(dict)->Put(Key(key), Obj(object), nullptr);
}
void HFT_PDFDictionary_SetName(HFT_PDFDictionary dict, const char* key, const char* name) {
  Dict(dict)->PutName(Key(key), CKL_ByteString(Key(name)));
}
void HFT_PDFDictionary_SetString(HFT_PDFDictionary dict, const char* key, HFT_ByteString value) {
  Dict(dict)->PutString(Key(key), hft_objects::Bytes(value));
}
void HFT_PDFDictionary_SetInteger(HFT_PDFDictionary dict, const char* key, int32_t value) {
  Dict(dict)->PutInteger(Key(key), value);
}
void HFT_PDFDictionary_SetNumber(HFT_PDFDictionary dict, const char* key, float value) {
  Dict(dict)->PutNumber(Key(key), value);
}
void HFT_PDFDictionary_SetReference(HFT_PDFDictionary dict, const char* key,
                                    HFT_PDFDocument document, uint32_t objNum) {
  Dict(dict)->PutReference(Key(key), hft_pdf::TableOf(document), objNum);
}
void HFT_PDFDictionary_SetReferenceInTable(HFT_PDFDictionary dict, const char* key,
                                           HFT_PDFObjectTable table, uint32_t objNum) {
  Dict(dict)->PutReference(Key(key), hft_pdf::Table(table), objNum);
}
void HFT_PDFDictionary_SetReferenceToObject(HFT_PDFDictionary dict, const char* key,
                                            HFT_PDFDocument document, HFT_PDFObject object) {
  Dict(dict)->PutReference(Key(key), hft_pdf::TableOf(document), Obj(object)->GetObjNum());
}
void HFT_PDFDictionary_SetReferenceToObjectInTable(HFT_PDFDictionary dict, const char* key,
                                                   HFT_PDFObjectTable table, HFT_PDFObject object) {
  Dict(dict)->PutReference(Key(key), hft_pdf::Table(table), Obj(object)->GetObjNum());
}
void HFT_PDFDictionary_SetRect(HFT_PDFDictionary dict, const char* key, HFT_FloatRect rect) {
  Dict(dict)->PutRect(Key(key), hft_pdf::RectIn(rect));
}
void HFT_PDFDictionary_SetMatrix(HFT_PDFDictionary dict, const char* key, HFT_Matrix matrix) {
  Dict(dict)->PutMatrix(Key(key), hft_pdf::MatrixIn(matrix));
}
void HFT_PDFDictionary_SetBoolean(HFT_PDFDictionary dict, const char* key, KL_BOOL value) {
  Dict(dict)->PutBoolean(Key(key), value != 0);
}
void HFT_PDFDictionary_RemoveAt(HFT_PDFDictionary dict, const char* key) {
  Dict(dict)->Remove(Key(key));
}
void HFT_PDFDictionary_ReplaceKey(HFT_PDFDictionary dict, const char* oldKey, const char* newKey) {
  Dict(dict)->RenameKey(Key(oldKey), Key(newKey));
}
KL_BOOL HFT_PDFDictionary_IsEqual(HFT_PDFDictionary dict, HFT_PDFDictionary other) {
  return Dict(dict)->Equals(static_cast<const CPDF_Object*>(Dict(other))) ? 1 : 0;
}
int32_t HFT_PDFDictionary_GetCount(HFT_PDFDictionary dict) { return Dict(dict)->GetCount(); }
void HFT_PDFDictionary_AddValue(HFT_PDFDictionary dict, const char* key, HFT_PDFObject object) {
  Dict(dict)->PutNoRelease(Key(key), Obj(object));
}
