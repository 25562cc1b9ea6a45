// The bytes of the form-data formats and their readers, over the core form
// alone; CReader_InterForm's members add the document, the files and the
// XFA routes.
#ifndef FORMS_INTERNAL_FORMDATA_FORMATS_H_
#define FORMS_INTERNAL_FORMDATA_FORMATS_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CFDF_Document;
class CPDF_Field;
class CPDF_InteractiveForm;

namespace formdata {

// Tab-separated text: the names, "\r\n", the values, in the system code
// page, no line end after the values.
CKL_ByteString BuildText(const std::vector<CPDF_Field*>& fields, bool for_submission);
// Sets the named fields with notification. 0 for bytes without a line
// break; 1 otherwise (empty bytes included).
int ImportText(CPDF_InteractiveForm& form, const CKL_ByteString& bytes);

// The flat XML form-data file; fields as SelectFields chooses them.
CKL_ByteString BuildXML(const CPDF_InteractiveForm& form, const std::vector<CPDF_Field*>& list,
                        bool include, bool for_submission);
// 1 when the root is "fields" (any ASCII case); its elements set the
// fields with notification.
int ImportXML(CPDF_InteractiveForm& form, const CKL_ByteString& bytes);

// XFDF with the document's file name and ID strings.
CKL_ByteString BuildXFDF(const CPDF_InteractiveForm& form, const std::vector<CPDF_Field*>& list,
                         bool include, const CKL_WideString& file_name, const CKL_ByteString& id1,
                         const CKL_ByteString& id2, bool for_submission);
// 1 once a "fields" element under an "xfdf" root (any ASCII case) was read.
int ImportXFDF(CPDF_InteractiveForm& form, const CKL_ByteString& bytes);

// The multipart parts of the fields, without a closing boundary.
CKL_ByteString BuildMultipart(const CPDF_InteractiveForm& form,
                              const std::vector<CPDF_Field*>& list, bool include,
                              const CKL_ByteString& id1, bool for_submission);
// "name=value&..." of the FDF's top-level "Fields", every byte other than
// A-Z a-z 0-9 * - . _ percent-encoded (a space as "+").
CKL_ByteString URLEncodeFDFFields(const CFDF_Document& fdf);
CKL_ByteString PercentEncode(const CKL_ByteString& bytes);

// Removes "V" from the entries of the FDF's "Fields" that name a password
// field of the form (nested "Kids" too).
void DropPasswordValues(CFDF_Document& fdf, const CPDF_InteractiveForm& form);

// Each byte as two upper-case hexadecimal digits.
CKL_ByteString HexUpper(const CKL_ByteString& bytes);

}  // namespace formdata

#endif  // FORMS_INTERNAL_FORMDATA_FORMATS_H_
