// What the document-layer families share: the casts between the plug-ins'
// object, document and table handles and the core's records (no copy and no
// wrapper: a handle is the record itself), and the object table a document
// handle stands for.
#ifndef APP_HFT_INTERNAL_HFT_PDF_H_
#define APP_HFT_INTERNAL_HFT_PDF_H_

#include <cstring>

#include "app/hft/internal/hft_objects.h"
#include "base/ckl_stringview.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"

namespace hft_pdf {

inline CPDF_Object* Obj(HFT_PDFObject object) { return reinterpret_cast<CPDF_Object*>(object); }
inline CPDF_Array* Arr(HFT_PDFArray array) { return reinterpret_cast<CPDF_Array*>(array); }
inline CPDF_Dictionary* Dict(HFT_PDFDictionary dict) {
  return reinterpret_cast<CPDF_Dictionary*>(dict);
}
inline CPDF_Stream* Strm(HFT_PDFStream stream) { return reinterpret_cast<CPDF_Stream*>(stream); }
inline CPDF_Document* Doc(HFT_PDFDocument document) {
  return reinterpret_cast<CPDF_Document*>(document);
}
inline CPDF_IndirectObjectTable* Table(HFT_PDFObjectTable table) {
  return reinterpret_cast<CPDF_IndirectObjectTable*>(table);
}
// A document's object table; none for a null document.
inline CPDF_IndirectObjectTable* TableOf(HFT_PDFDocument document) {
  return document ? Doc(document)->GetObjectTable() : nullptr;
}

inline HFT_PDFObject ObjOut(const CPDF_Object* object) {
  return reinterpret_cast<HFT_PDFObject>(const_cast<CPDF_Object*>(object));
}
inline HFT_PDFArray ArrOut(const CPDF_Array* array) {
  return reinterpret_cast<HFT_PDFArray>(const_cast<CPDF_Array*>(array));
}
inline HFT_PDFDictionary DictOut(const CPDF_Dictionary* dict) {
  return reinterpret_cast<HFT_PDFDictionary>(const_cast<CPDF_Dictionary*>(dict));
}
inline HFT_PDFStream StrmOut(const CPDF_Stream* stream) {
  return reinterpret_cast<HFT_PDFStream>(const_cast<CPDF_Stream*>(stream));
}

// A zero-terminated key or text as a view measured to its zero; null is
// the empty text. No copy is made.
// A plug-in's text as the host's string; an empty one for a null text.
inline CKL_WideString WideText(const char16_t* text) {
  return text ? CKL_WideString(text) : CKL_WideString();
}

inline CKL_ByteStringView Key(const char* text) {
  return text ? CKL_ByteStringView(text, static_cast<KL_INT32>(std::strlen(text)))
              : CKL_ByteStringView();
}
inline CKL_ByteString ByteText(const char* text) { return CKL_ByteString(Key(text)); }

// Rectangles cross as left, bottom, right, top; the core keeps left, right,
// bottom, top.
inline HFT_FloatRect RectOut(const CKL_FloatRect& r) {
  return HFT_FloatRect{r.left, r.bottom, r.right, r.top};
}
inline CKL_FloatRect RectIn(const HFT_FloatRect& r) {
  return CKL_FloatRect(r.left, r.right, r.bottom, r.top);
}
inline HFT_Matrix MatrixOut(const CKL_Matrix& m) {
  return HFT_Matrix{m.a, m.b, m.c, m.d, m.e, m.f};
}
inline CKL_Matrix MatrixIn(const HFT_Matrix& m) { return CKL_Matrix(m.a, m.b, m.c, m.d, m.e, m.f); }

}  // namespace hft_pdf

#endif  // APP_HFT_INTERNAL_HFT_PDF_H_
