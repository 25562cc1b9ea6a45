// Shared fixture of the free text tests: a file of pages (each with its
// "Rotate" and annotation dictionaries) opened as a document, and the free
// text objects of its annotations.
#ifndef MARKUP_TYPES_TESTS_FREETEXT_TEST_SUPPORT_H_
#define MARKUP_TYPES_TESTS_FREETEXT_TEST_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "markup/types/freetext/creader_freetextannot.h"

class CPDF_Parser;

namespace freetexttest {

struct PageSpec {
  int rotate = 0;
  // Annotation dictionaries without "Type" and "P". Objects are numbered
  // from 3 + page count on, in the order of the pages and their lists.
  std::vector<std::string> annots;
  // Extra page dictionary entries, e.g. "/MediaBox [0 0 200 300]".
  std::string extra = "/MediaBox [0 0 612 792]";
};

// Writes the file: catalog_extra goes into the catalog, and the objects of
// extra_objects (whole object texts, streams too) follow the annotations.
void WriteFreeTextPdf(const std::string& path, const std::vector<PageSpec>& pages,
                      const std::string& catalog_extra = "",
                      const std::vector<std::string>& extra_objects = {});

// A file made elsewhere (by a peer tool), opened as it is.
struct ExistingFile {
  std::string path;
};

struct FreeTextSetup : app_test::AppFixture {
  explicit FreeTextSetup(const std::vector<PageSpec>& pages, const std::string& catalog_extra = "",
                         const std::vector<std::string>& extra_objects = {});
  explicit FreeTextSetup(const ExistingFile& file);
  ~FreeTextSetup();
  // Borrowed: annotation index of page page_index, or null.
  CPDF_Dictionary* Dict(int index, int page_index = 0);
  // An object over annotation index of the page (not owned by the page).
  std::unique_ptr<CReader_FreeTextAnnot> Make(int index, int page_index = 0);
  CReader_Page* Page(int page_index);

  pdftest::TempDir dir;
  std::string path = dir.Path("in.pdf");
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  CReader_Page* page = nullptr;

 private:
  void OpenAt(const std::string& file);
};

std::string Str(const CKL_ByteString& s);
// The bytes of the annotation's "AP"/"N" stream; empty without one.
std::string NormalStream(CPDF_Dictionary* annot_dict);
// Whether the command is found on the search path.
bool HaveCommand(const std::string& name);

}  // namespace freetexttest

#endif  // MARKUP_TYPES_TESTS_FREETEXT_TEST_SUPPORT_H_
