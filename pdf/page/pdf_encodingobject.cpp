#include "pdf/page/pdf_encodingobject.h"

#include <cstring>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

bool PDF_GetEncodingUnicodes(KL_INT32 encoding, KL_UINT16* buffer) {
  const KL_UINT16* table = PDF_EncodingUnicodes(encoding);
  if (!table || !buffer) return false;
  memcpy(buffer, table, 256 * sizeof(KL_UINT16));
  return true;
}

bool PDF_IsSameEncodingTable(const KL_UINT16* table, const KL_UINT16* encoding_table) {
  if (!table || !encoding_table) return false;
  return memcmp(table, encoding_table, 256 * sizeof(KL_UINT16)) == 0;
}

CPDF_Object* PDF_CreateEncodingObject(const KL_UINT16* table) {
  if (!table) return nullptr;
  static constexpr const char* kNames[] = {"WinAnsiEncoding", "MacRomanEncoding",
                                           "MacExpertEncoding"};
  for (KL_INT32 encoding = PDF_ENCODING_WINANSI; encoding <= PDF_ENCODING_SYMBOL; ++encoding) {
    if (!PDF_IsSameEncodingTable(table, PDF_EncodingUnicodes(encoding))) continue;
    if (encoding <= PDF_ENCODING_MACEXPERT) return CPDF_Name::Create(kNames[encoding - 1]);
    return nullptr;
  }
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  dict->PutName("BaseEncoding", "WinAnsiEncoding");
  CPDF_Array* differences = CPDF_Array::Create();
  if (!differences) {
    dict->Release();
    return nullptr;
  }
  const KL_UINT16* winansi = PDF_EncodingUnicodes(PDF_ENCODING_WINANSI);
  for (KL_INT32 code = 0; code < 256; ++code) {
    if (table[code] == winansi[code]) continue;
    differences->AppendInteger(code);
    differences->AppendName(PDF_GlyphNameFromUnicode(table[code]));
  }
  dict->Put("Differences", differences);
  return dict;
}

KL_INT32 PDF_FindCodeInEncodingTable(const KL_UINT16* table, KL_UINT32 unicode) {
  if (!table) return -1;
  const KL_UINT16 wanted = static_cast<KL_UINT16>(unicode & 0xFFFF);
  for (KL_INT32 code = 0; code < 256; ++code) {
    if (table[code] == wanted) return code;
  }
  return -1;
}
