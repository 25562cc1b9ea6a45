// pdfprobe's form commands (see pdfprobe.cpp): "fields", "fill",
// "appearances", "export-fdf" and "import-fdf".
#ifndef BENCH_PDFPROBE_FORMS_H_
#define BENCH_PDFPROBE_FORMS_H_

#include <string>
#include <vector>

class CPDF_Document;

// One block per terminal field in tree order (see pdfprobe.cpp).
int PDFProbe_Fields(CPDF_Document* document);
// Sets each NAME=VALUE in order and saves a full copy to out: exit 6 for an
// unknown name, 8 for a refused value (nothing saved), 7 when out cannot be
// written.
int PDFProbe_Fill(CPDF_Document* document, const std::vector<std::string>& assignments,
                  const std::string& out, bool keep_appearances);

// Builds every widget's appearance in tree order, saves a full copy to out
// and prints "widgets: N" and "built: M"; 7 when out cannot be written.
int PDFProbe_Appearances(CPDF_Document* document, const std::string& out);

// Writes the form's FDF export to out (the path as given, full file
// specification); the named file-select fields count as picked. 7 when out
// cannot be written.
int PDFProbe_ExportFdf(CPDF_Document* document, const std::string& path,
                       const std::vector<std::string>& approved, const std::string& out);
// Imports the FDF file and saves a full copy to out: 6 when the FDF cannot
// be read or the import answers false, 7 when out cannot be written.
int PDFProbe_ImportFdf(CPDF_Document* document, const std::string& fdf_path, const std::string& out,
                       bool keep_appearances);

#endif  // BENCH_PDFPROBE_FORMS_H_
