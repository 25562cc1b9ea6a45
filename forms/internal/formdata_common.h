// What the form-data writers and readers share: which fields an export
// writes, the password rule, whole-file reading and writing, and XML text
// escaping.
#ifndef FORMS_INTERNAL_FORMDATA_COMMON_H_
#define FORMS_INTERNAL_FORMDATA_COMMON_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CPDF_Field;
class CPDF_InteractiveForm;

namespace formdata {

// Field flag bits of the "Ff" entry.
inline constexpr int kFieldFlagRequired = 0x2;
inline constexpr int kFieldFlagNoExport = 0x4;
inline constexpr int kFieldFlagPassword = 0x2000;
inline constexpr int kFieldFlagFileSelect = 0x100000;

// The fields an export writes, in the core form's order: membership in list
// matching include, and neither push buttons, NoExport fields, required
// fields without a value nor file-select fields. Borrowed from the form.
std::vector<CPDF_Field*> SelectFields(const CPDF_InteractiveForm& form,
                                      const std::vector<CPDF_Field*>& list, bool include);
// Whether the selection rule writes the field (membership aside).
bool IsExported(const CPDF_Field& field);

// A text field flagged Password: its value leaves only with a submission.
bool IsPassword(const CPDF_Field& field);
// The value a writer puts out: empty for a password field unless the data
// goes to the form's server.
CKL_WideString ValueToWrite(const CPDF_Field& field, bool for_submission);

// Creates or truncates the file and writes all bytes; false when it cannot
// be created or not every byte was written.
bool WriteWholeFile(const CKL_WideString& path, const CKL_ByteString& bytes);
// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const CKL_WideString& path, CKL_ByteString& bytes);
// Whether a file (not a folder) exists at the path.
bool FileExists(const CKL_WideString& path);

// UTF-8 with "&" and "<" (and '"' when quote) as entity references.
CKL_ByteString EscapeXML(const CKL_WideString& text, bool quote);
// The same for bytes already encoded.
CKL_ByteString EscapeXMLBytes(const CKL_ByteString& bytes, bool quote);

// The first field of the full name (GetField with index 0), or null.
CPDF_Field* FirstFieldNamed(const CPDF_InteractiveForm& form, const CKL_WideString& name);

}  // namespace formdata

#endif  // FORMS_INTERNAL_FORMDATA_COMMON_H_
