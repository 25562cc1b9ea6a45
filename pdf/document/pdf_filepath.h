// File specifications (ISO 32000-1, 7.11): the path a specification names,
// and writing a path into one. Specifications hold paths in the PDF form
// ("/" separators, "/D/x.pdf" for a drive); on this system that form is the
// POSIX path itself.
#ifndef PDF_DOCUMENT_PDF_FILEPATH_H_
#define PDF_DOCUMENT_PDF_FILEPATH_H_

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "pdf/document/fwd.h"

// The path of a file specification: a dictionary's UF (a PDF text string),
// else its F, else its DOS (bytes in the system code page); for FS URL the
// text unchanged; any other object's string bytes in the system code page.
// The PDF form is kept as a POSIX path ("/D/x/y.pdf" stays as it is, a
// relative name stays relative); backslashes become "/" (except in URLs).
// Empty for null or a specification without a name.
CKL_WideString PDF_FileSpecToPath(const CPDF_Object* file_spec);

// Writes path into the file specification: a string gets the path in the system
// code page; a dictionary gets F (system code page) and UF (a PDF text
// string) and loses FS. A Windows-form path (a drive letter followed by
// ":\\" or ":/", or a path starting "\\\\") is converted with
// PDF_WindowsPathToFileSpec, "/" counting as a separator like "\\"; every
// other path is POSIX text and written as it is. Nothing for null or another kind of object.
void PDF_SetFileSpecPath(CPDF_Object* file_spec, const CKL_WideStringView& path);

// The Windows forms. "/D/data/form.pdf" gives "D:\data\form.pdf",
// "/server/share/a.pdf" gives "\\server\share\a.pdf"; "/" and "\" are
// swapped in the rest.
CKL_WideString PDF_FileSpecToWindowsPath(const CKL_WideStringView& spec);
// "D:\data\form.pdf" gives "/D/data/form.pdf" ("D:form.pdf" gives
// "/D/form.pdf"), "\\server\share" gives "/server/share"; "/" and "\" are
// swapped in the rest.
CKL_WideString PDF_WindowsPathToFileSpec(const CKL_WideStringView& path);

// The platform step every reader of specification paths shares: the text
// of a specification as a path of this system (backslashes become "/").
CKL_WideString PDF_FileSpecTextToPath(const CKL_WideStringView& text);
// Whether a path handed in is in Windows form: a drive letter followed by
// ":\\" or ":/", or a start of "\\\\". Every other path is POSIX text.
bool PDF_IsWindowsFormPath(const CKL_WideStringView& path);

#endif  // PDF_DOCUMENT_PDF_FILEPATH_H_
