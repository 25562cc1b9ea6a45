// Shared helpers of the printing tests: the PDF core with its render and
// device modules, small PDF files written from page descriptions, the
// messages printing showed, and a print source over a borrowed document.
#ifndef PRINT_TESTS_PRINT_TEST_UTIL_H_
#define PRINT_TESTS_PRINT_TEST_UTIL_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/ui/creader_printsource.h"
#include "base/ckl_widestring.h"

class CKL_CodecModules;
class CPDF_Document;
class CReader_App;

namespace print_test {

// The process-wide registry with page data, render and codec modules, the
// graphics engine and the Windows devices, for one test's life (nested
// cores share the outermost one's).
class PrintCore {
 public:
  PrintCore();
  ~PrintCore();
  PrintCore(const PrintCore&) = delete;
  PrintCore& operator=(const PrintCore&) = delete;

 private:
  CKL_CodecModules* modules_ = nullptr;
  bool created_registry_ = false;
};

// A page of a generated file: its dictionary entries ("/MediaBox [0 0 595
// 842] /Rotate 90"), and content (a stream; empty for none).
struct PageSpec {
  std::string entries;
  std::string content;
};

// Writes a PDF of the pages (one shared Helvetica font as F1) to path.
void WritePdf(const std::string& path, const std::vector<PageSpec>& pages,
              const std::string& catalog_extra = "");

// A fresh folder removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// Records the texts of every message printing shows while it lives.
class MessageLog {
 public:
  MessageLog();
  ~MessageLog();
  std::vector<std::u16string> Texts() const;
  void Clear();
};

// Runs a shell command; its standard output. status: the exit status.
std::string Shell(const std::string& command, int* status = nullptr);
bool HaveTool(const std::string& tool);

std::u16string U16(const std::string& text);

// An application object with the French interface language active (one
// of the two that write decimal commas), for its life; the built-in
// language and no application afterwards.
class CommaLanguage {
 public:
  CommaLanguage();
  ~CommaLanguage();
  CommaLanguage(const CommaLanguage&) = delete;
  CommaLanguage& operator=(const CommaLanguage&) = delete;

 private:
  std::unique_ptr<CReader_App> app_;
  std::filesystem::path dir_;
};

// A print source over a document the test owns.
class FakePrintSource : public CReader_PrintSource {
 public:
  explicit FakePrintSource(CPDF_Document* document) : document_(document) {}
  CReader_DocumentRef* OpenDocumentRef() override;
  void GetPrinterName(CKL_WideString& name) override { name = printer; }
  int32_t GetCurrentPageIndex() override { return current_page; }
  void GetPageRect(CKL_FloatRect* rect, int32_t) override { *rect = visible; }
  void GetDocumentPath(CKL_WideString& out) override { out = path; }
  int32_t GetOwnedObjectCount() override { return static_cast<int32_t>(objects.size()); }
  CReader_Object* GetOwnedObject(int32_t index) override {
    return index >= 0 && index < GetOwnedObjectCount() ? objects[static_cast<size_t>(index)]
                                                       : nullptr;
  }

  CKL_WideString printer;
  CKL_WideString path = u"/tmp/source.pdf";
  int32_t current_page = 0;
  CKL_FloatRect visible;
  std::vector<CReader_Object*> objects;

 private:
  CPDF_Document* document_;
};

}  // namespace print_test

#endif  // PRINT_TESTS_PRINT_TEST_UTIL_H_
