#include "markup/types/appearance/reader_formstream.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"

void Reader_PutFormHeader(CPDF_Dictionary* dict, const CKL_FloatRect& bbox, int32_t use_matrix,
                          const CKL_Matrix& matrix) {
  Reader_PutFormHeader(dict, bbox, use_matrix, matrix, Reader_FormHeaderNames());
}

void Reader_PutFormHeader(CPDF_Dictionary* dict, const CKL_FloatRect& bbox, int32_t use_matrix,
                          const CKL_Matrix& matrix, const Reader_FormHeaderNames& names) {
  if (!dict) return;
  dict->PutName("Type", names.xobject);
  dict->PutName("Subtype", names.form);
  dict->PutInteger("FormType", 1);
  dict->PutRect("BBox", bbox);
  if (use_matrix)
    dict->PutMatrix("Matrix", matrix);
  else
    dict->PutMatrix("Matrix", CKL_Matrix(1, 0, 0, 1, -bbox.left, -bbox.bottom));
}

CPDF_Stream* Reader_MakeFormStream(const char* content, int length,
                                   const std::function<void(CPDF_Dictionary*)>& fill) {
  if (length < 0 || (!content && length)) return nullptr;
  KL_BYTE* bytes = reinterpret_cast<KL_BYTE*>(const_cast<char*>(content ? content : ""));
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  if (fill) fill(dict);
  // A stream that cannot be made has already released the dictionary.
  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, dict);
  if (!stream) return nullptr;
  if (!stream->ReplaceData(bytes, static_cast<KL_UINT32>(length), false, false)) {
    stream->Release();
    return nullptr;
  }
  return stream;
}

int32_t Reader_WriteFormStream(CPDF_Document* document, CPDF_Stream* existing, const char* content,
                               int length, const std::function<void(CPDF_Dictionary*)>& fill,
                               uint32_t* new_objnum) {
  if (new_objnum) *new_objnum = 0;
  if (!document || length < 0 || (!content && length)) return 0;
  KL_BYTE* bytes = reinterpret_cast<KL_BYTE*>(const_cast<char*>(content ? content : ""));
  if (existing) {
    if (!existing->GetDict()) {
      CPDF_Dictionary* dict = CPDF_Dictionary::Create();
      if (!dict) return 0;
      existing->ResetDict(dict);
    }
    if (fill) fill(existing->GetDict());
    return existing->ReplaceData(bytes, static_cast<KL_UINT32>(length), false, false) ? 1 : 0;
  }
  CPDF_Stream* stream = Reader_MakeFormStream(content, length, fill);
  if (!stream) return 0;
  const KL_UINT32 objnum = document->GetObjectTable()->AddObject(stream);
  if (!objnum) {
    stream->Release();
    return 0;
  }
  if (new_objnum) *new_objnum = objnum;
  return 1;
}
