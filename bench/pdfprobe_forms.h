// pdfprobe's form commands (see pdfprobe.cpp): "fields", "fill" and
// "appearances".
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

#endif  // BENCH_PDFPROBE_FORMS_H_
