// Opening, saving and checking PDFs in the document tests: files are
// opened with the core parser, written with the file writer and compared
// with what Debian's peer tools (qpdf, Poppler's utilities, pikepdf) make
// of them.
#ifndef APP_OBJECTS_TESTS_PDF_TEST_UTIL_H_
#define APP_OBJECTS_TESTS_PDF_TEST_UTIL_H_

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_parser.h"

class CPDF_Document;

namespace pdftest {

// The organizer fixtures' folder.
std::string Fixture(const std::string& name);

// A fresh folder below the system's temporary folder, removed with the
// object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// Null when the file does not open.
std::unique_ptr<CPDF_Parser> Open(const std::string& path);
// Writes the whole document to the path; false on failure.
bool Save(CPDF_Document* document, const std::string& path);
// Runs the shell command; its standard output (standard error dropped).
// status receives the exit status.
std::string Shell(const std::string& command, int* status = nullptr);
// Quotes a path for the shell.
std::string Quote(const std::string& text);
// pdftotext of one page (1-based), spaces and line ends trimmed.
std::string PageText(const std::string& path, int page);
// pdfinfo's page count.
int PageCount(const std::string& path);
// The lines of `pdfinfo -box -f 1 -l N` that give sizes, rotations and
// boxes, in order, runs of blanks squeezed to one.
std::string Boxes(const std::string& path);
// Whether `qpdf --check` passes (exit 0, or 3 for warnings only).
bool QpdfCheck(const std::string& path);

// Writes a one-page file whose Resources lead through `links` dictionaries,
// each referring to the next (objects 4 on).
void WriteChain(const std::string& path, int links);

// The text of a small PDF file made from its objects' texts: numbered 1,
// 2, ... in order, object 1 the catalog the trailer names, with a correct
// cross-reference table. Inline, so fuzz targets use it without the rest.
inline std::string PdfOfObjects(const std::vector<std::string>& objects) {
  std::string out = "%PDF-1.7\n";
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

}  // namespace pdftest

#endif  // APP_OBJECTS_TESTS_PDF_TEST_UTIL_H_
