#include "pdf/document/pdf_newobject.h"

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"

CPDF_Number* PDF_NewInteger(KL_INT32 value) { return CPDF_Number::Create(value); }

CPDF_Number* PDF_NewFloat(KL_FLOAT value) { return CPDF_Number::CreateFloat(value); }

CPDF_Number* PDF_NewNumberFromString(const CKL_ByteStringView& text) {
  return CPDF_Number::CreateFromString(text);
}

CPDF_Number* PDF_NewNumberFromValue(bool is_integer, KL_UINT32 bits) {
  CPDF_Number* number = CPDF_Number::Create(0);
  if (number) number->InitFromValue(is_integer, bits);
  return number;
}

CPDF_Name* PDF_NewName(const CKL_ByteStringView& name) {
  return CPDF_Name::Create(CKL_ByteString(name));
}

CPDF_Null* PDF_NewNull() { return CPDF_Null::Create(); }

CPDF_Dictionary* PDF_NewDictionary() { return CPDF_Dictionary::Create(); }

CPDF_Stream* PDF_NewStream() { return CPDF_Stream::Create(nullptr, 0, nullptr); }
