// The text of a small PDF file made from its objects' texts, for tests and
// fuzz targets on every floor: inline, so a fuzz target needs no test
// library.
#ifndef PDF_DOCUMENT_TESTS_PDF_OBJECTS_FILE_H_
#define PDF_DOCUMENT_TESTS_PDF_OBJECTS_FILE_H_

#include <cstdio>
#include <string>
#include <vector>

namespace pdf_test {

// Objects numbered 1, 2, ... in order, object 1 the catalog the trailer
// names, with a correct cross-reference table; the header line gives the
// version ("%PDF-1.7" unless asked otherwise).
inline std::string PdfOfObjects(const std::vector<std::string>& objects,
                                const char* version = "1.7") {
  std::string out = std::string("%PDF-") + version + "\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// Writes the bytes to the file at path; false when it cannot be written.
inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace pdf_test

#endif  // PDF_DOCUMENT_TESTS_PDF_OBJECTS_FILE_H_
