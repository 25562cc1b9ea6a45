// A setup for the comment FDF tests: the fixtures that
// data/make_fdf_fixtures.py makes with pikepdf (once per run), and a
// document over one of them in an application whose router makes markup
// objects for the fourteen comment kinds and base objects for popups.
#ifndef MARKUP_COMMENTS_TESTS_COMMENT_FDF_TEST_SUPPORT_H_
#define MARKUP_COMMENTS_TESTS_COMMENT_FDF_TEST_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "pdf/document/cpdf_parser.h"

namespace comment_fdf_test {

// The folder with the generated fixtures; empty (after a message) when
// python3-pikepdf is missing.
const std::string& Fixtures();
// Fixtures() + "/" + name.
std::string Fixture(const std::string& name);
// A PDF file whose objects 1, 2 ... are the texts given (1 the catalog).
std::string PdfFromObjects(const std::vector<std::string>& objects);
bool WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// The graphics engine and the page module that fonts come from, as the
// program starts them; taken down again when this made them.
struct FdfCoreModules {
  FdfCoreModules();
  ~FdfCoreModules();
  bool made = false;
};

// An owner whose documents have a file path.
class PathOwner : public view_test::Owner {
 public:
  CKL_WideString GetPath(int32_t) override { return path; }
  CKL_WideString path;
};

// The file opened into a document of the application, every page's
// annotation objects made.
struct FdfDocSetup : FdfCoreModules, app_test::AppFixture {
  explicit FdfDocSetup(const std::string& path);
  ~FdfDocSetup();
  // The page's annotation dictionary with that "NM", or null.
  CPDF_Dictionary* ByName(const std::string& name, int32_t page_index = 0);
  // The subtypes of the page's "Annots" in order, blank-separated.
  std::string Subtypes(int32_t page_index = 0);
  // Saves the document; false on failure.
  bool Save(const std::string& path);

  CReader_AnnotCapture router{&app, nullptr};
  std::vector<std::unique_ptr<markup_test::MarkupHandler>> handlers;
  std::unique_ptr<CPDF_Parser> parser;
  PathOwner owner;
  std::unique_ptr<CReader_Document> document;
  CReader_CommentFdf fdf{&app};
};

}  // namespace comment_fdf_test

#endif  // MARKUP_COMMENTS_TESTS_COMMENT_FDF_TEST_SUPPORT_H_
