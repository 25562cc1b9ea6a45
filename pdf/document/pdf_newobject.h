// The allocating constructors of the object kinds that the interactive
// layer and the plug-in host make without a value to copy from: each
// returns an owned direct object (object number 0, no parent; release with
// CPDF_Object::Release), or null when memory runs out.
#ifndef PDF_DOCUMENT_PDF_NEWOBJECT_H_
#define PDF_DOCUMENT_PDF_NEWOBJECT_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

[[nodiscard]] CPDF_Number* PDF_NewInteger(KL_INT32 value);
[[nodiscard]] CPDF_Number* PDF_NewFloat(KL_FLOAT value);
// An integer when the text has no ".", else a real (KL_atonum).
[[nodiscard]] CPDF_Number* PDF_NewNumberFromString(const CKL_ByteStringView& text);
// The flag and the four value bytes as given: a signed integer when
// is_integer, else a float's bits.
[[nodiscard]] CPDF_Number* PDF_NewNumberFromValue(bool is_integer, KL_UINT32 bits);
[[nodiscard]] CPDF_Name* PDF_NewName(const CKL_ByteStringView& name);
[[nodiscard]] CPDF_Null* PDF_NewNull();
[[nodiscard]] CPDF_Dictionary* PDF_NewDictionary();
// A memory stream with no body and no dictionary.
[[nodiscard]] CPDF_Stream* PDF_NewStream();

#endif  // PDF_DOCUMENT_PDF_NEWOBJECT_H_
