// Opening, saving and checking PDFs in the document tests: files are
// opened with the core parser, written with the file writer and compared
// with what Debian's peer tools (qpdf, Poppler's utilities, pikepdf) make
// of them.
#ifndef APP_OBJECTS_TESTS_PDF_TEST_UTIL_H_
#define APP_OBJECTS_TESTS_PDF_TEST_UTIL_H_

#include <filesystem>
#include <memory>
#include <string>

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

// Sets an environment variable for the object's life and gives back what
// it was (or unsets it), also when a test leaves early on a failed ASSERT.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool was_set_ = false;
  std::string previous_;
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

}  // namespace pdftest

#endif  // APP_OBJECTS_TESTS_PDF_TEST_UTIL_H_
