#include "markup/drawing/measure/reader_measuredict.h"

#include <utility>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/pdf_textstring.h"

namespace reader_measuredict_detail {

CKL_ByteString TextString(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, static_cast<const char16_t*>(text), text.GetLength());
  return bytes;
}

// An array holding one number-format dictionary with the conversion factor
// and the unit, a point as the decimal separator and no thousands
// separator.
CPDF_Array* NumberFormatArray(float conversion, const CKL_ByteString& unit) {
  CPDF_Dictionary* format = CPDF_Dictionary::Create();
  if (!format) return nullptr;
  format->PutNumber("C", conversion);
  format->PutString("U", unit);
  format->PutString("RD", ".");
  format->PutString("RT", "");
  format->PutString("SS", "");
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) {
    format->Release();
    return nullptr;
  }
  if (!array->Append(format)) {
    array->Release();
    return nullptr;
  }
  return array;
}

}  // namespace reader_measuredict_detail

CKL_WideString Reader_MeasureRatioText(const CReader_MeasureRatioTexts& texts) {
  CKL_WideString ratio = texts.page_number;
  ratio += u" ";
  ratio += texts.page_unit;
  ratio += u" = ";
  ratio += texts.real_number;
  ratio += u" ";
  ratio += texts.real_unit;
  return ratio;
}

bool Reader_WriteMeasureDict(CPDF_Dictionary* annot, const CReader_MeasureRatioTexts& texts,
                             const CReader_MeasureScale& scale) {
  using reader_measuredict_detail::NumberFormatArray;
  using reader_measuredict_detail::TextString;
  if (!annot) return false;
  CPDF_Dictionary* measure = annot->GetDict("Measure");
  if (!measure) {
    measure = CPDF_Dictionary::Create();
    if (!measure) return false;
    annot->Put("Measure", measure);
    measure = annot->GetDict("Measure");
    if (!measure) return false;
  }
  // Every entry is taken out and the others put back behind the six, so
  // that a reused dictionary lists them in the fixed order too (removed
  // slots are refilled first).
  static constexpr const char* kKeys[] = {"A", "D", "R", "X", "Type", "SubType"};
  for (const char* key : kKeys) measure->Remove(key);
  std::vector<std::pair<CKL_ByteString, CPDF_Object*>> others;
  for (KL_POSITION position = measure->FirstPosition(); position;) {
    CKL_ByteString key;
    CPDF_Object* value = measure->NextEntry(position, key);
    CPDF_Object* copy = value ? value->Clone() : nullptr;
    if (copy) others.emplace_back(key, copy);
  }
  for (const auto& [key, value] : others) measure->Remove(key);

  const CKL_ByteString unit = TextString(texts.real_unit);
  CPDF_Array* area = NumberFormatArray(1.0f, unit);
  CPDF_Array* distance = NumberFormatArray(1.0f, unit);
  CPDF_Array* conversion = NumberFormatArray(Reader_MeasureConversionFactor(scale), unit);
  const bool made = area && distance && conversion;
  if (made) {
    measure->Put("A", area);
    measure->Put("D", distance);
    measure->PutString("R", TextString(Reader_MeasureRatioText(texts)));
    measure->Put("X", conversion);
    measure->PutName("Type", "Measure");
    measure->PutName("SubType", "RL");
  } else {
    for (CPDF_Array* array : {area, distance, conversion})
      if (array) array->Release();
  }
  for (const auto& [key, value] : others) measure->Put(key, value);
  return made && measure->GetCount() >= 6;
}
