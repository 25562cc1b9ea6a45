// pdfprobe's name-tree and attachment commands (see pdfprobe.cpp):
// "names", "attachments" and "attach".
#ifndef BENCH_PDFPROBE_NAMES_H_
#define BENCH_PDFPROBE_NAMES_H_

#include <string>

class CPDF_Document;
class IKL_FileRead;

// One line per entry of the category's tree, or the line of key when
// has_key; exit status 6 when the key is not there.
int PDFProbe_Names(CPDF_Document* document, const std::string& category, bool has_key,
                   const std::string& key);
// One line per entry of the "EmbeddedFiles" tree; with a non-empty
// save_dir each file's data is written there (exit status 7 when a file
// cannot be written).
int PDFProbe_Attachments(CPDF_Document* document, const std::string& save_dir);
// Embeds the file at path under its base name and saves the document to
// out: exit status 6 when path cannot be read, 7 when out cannot be
// written. reader receives the file's reader (null when it cannot be
// read), which the document's new stream reads from: the caller releases
// it after the document.
int PDFProbe_Attach(CPDF_Document* document, const std::string& path, const std::string& out,
                    IKL_FileRead*& reader);

#endif  // BENCH_PDFPROBE_NAMES_H_
