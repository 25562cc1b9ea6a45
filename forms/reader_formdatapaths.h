// Path helpers of the form-data files: the relative "F" of an exported FDF,
// the document's file name, and the check that keeps a document's
// ImportData action inside the document's own folder.
#ifndef FORMS_READER_FORMDATAPATHS_H_
#define FORMS_READER_FORMDATAPATHS_H_

#include <vector>

#include "base/ckl_widestring.h"

class IReader_Document;

// The document path as seen from the folder of the FDF file: the document's
// bare file name when both lie in one folder, else "../" for every folder of
// the FDF path not shared and the document's remaining folders. "\" and "/"
// both separate; folder names compare without regard to ASCII case. Paths
// whose first characters differ (another drive) give the document path.
CKL_WideString Reader_MakeRelativePath(const CKL_WideString& fdf_path,
                                       const CKL_WideString& document_path);
// The index of the last "\" or "/", 0 when there is none.
int Reader_FindLastSlash(const CKL_WideString& path);
// Appends the non-empty parts of the "/"-separated path to folders.
void Reader_SplitPathFolders(const CKL_WideString& path, std::vector<CKL_WideString>& folders);
// The file-name part of the document's full path; the document path itself
// when it cannot be made full. Empty for a null document.
CKL_WideString Reader_GetDocumentFileName(IReader_Document* document);

// The path an ImportData action names, opened only inside the document's
// folder: a relative path joins the folder of document_path, the result is
// made canonical (".", "..", symbolic links) and must lie below that folder.
// Empty when the file does not exist, lies elsewhere, or the document has no
// folder on disk.
CKL_WideString Reader_ResolvePathInDocumentFolder(const CKL_WideString& path,
                                                  const CKL_WideString& document_path);

#endif  // FORMS_READER_FORMDATAPATHS_H_
