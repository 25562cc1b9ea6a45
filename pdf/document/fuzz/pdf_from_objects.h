// A whole PDF file made from the texts of its objects, for fuzz targets
// and tests that build their documents in memory.
#ifndef PDF_DOCUMENT_FUZZ_PDF_FROM_OBJECTS_H_
#define PDF_DOCUMENT_FUZZ_PDF_FROM_OBJECTS_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pdf_fuzz {

// Objects 1, 2, ... are the texts given and object 1 is the catalog the
// trailer names; the cross-reference table's offsets are exact. header is
// what the file starts with (its version line, and a line of binary bytes
// where a caller wants one).
inline std::string PdfFromObjects(const std::vector<std::string>& objects,
                                  std::string_view header = "%PDF-1.7\n") {
  std::string file(header);
  std::vector<size_t> offsets;
  offsets.reserve(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = file.size();
  file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return file;
}

}  // namespace pdf_fuzz

#endif  // PDF_DOCUMENT_FUZZ_PDF_FROM_OBJECTS_H_
