// A setup for the markup annotation tests: a document over a fixture of
// this folder with two views of page 0, the markup handler of the fakes, and
// optionally the fake comments and panel modules and the undo module.
#ifndef MARKUP_BASE_TESTS_MARKUP_TEST_SUPPORT_H_
#define MARKUP_BASE_TESTS_MARKUP_TEST_SUPPORT_H_

#include <memory>
#include <string>

#include "annot/tests/annot_router_fakes.h"
#include "markup/base/tests/markup_fakes.h"

namespace markup_test {

// An owner whose documents may lack the modify-annotations permission.
class PermissionOwner : public view_test::Owner {
 public:
  uint32_t CheckPermission(uint32_t mask) override { return modify ? mask : mask & ~0x20u; }
  CKL_WideString GetPath(int32_t) override { return path; }
  bool modify = true;
  CKL_WideString path;
};

// A fixture of this folder's data opened into a document of an application
// whose router makes markup objects for "Text", "FreeText", "Line",
// "Square", "Circle" (and base objects for "Popup"). Page 0 is laid out at
// (0, 0) in two views at the zooms given (pixels per point); the first view
// is current. With `modules`, the fake comments and panel modules and the
// undo module are loaded.
struct MarkupSetup : app_test::AppFixture {
  explicit MarkupSetup(const char* file, bool modules = false, double zoom = 1.0,
                       double other_zoom = 1.0);
  ~MarkupSetup();
  // The page's markup object named `name` (page 0 unless said).
  TestMarkupAnnot* Annot(const std::string& name, int32_t page_index = 0);
  FakeController* Window(CReader_PageView* page_view);

  CReader_AnnotCapture router{&app, nullptr};
  MarkupHandler text{"Text", true};
  MarkupHandler free_text{"FreeText", true};
  MarkupHandler line{"Line", true};
  MarkupHandler square{"Square", true};
  MarkupHandler circle{"Circle", true};
  MarkupHandler popup{"Popup", false};
  std::unique_ptr<CPDF_Parser> parser;
  PermissionOwner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> first;
  std::unique_ptr<router_test::TestView> second;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
  CReader_PageView* other_page_view = nullptr;
  bool modules_loaded = false;
};

// Whether the tool is on the path; tests that need it skip
// with a message otherwise.
bool HaveTool(const std::string& tool);
// The keys of the annotation named `name` in the file as qpdf --json shows
// them: "key json" lines, sorted by key.
std::string QpdfAnnotKeys(const std::string& path, const std::string& name);
// One line of QpdfAnnotKeys: the json of the key, empty when absent.
std::string KeyOf(const std::string& keys, const std::string& key);

}  // namespace markup_test

#endif  // MARKUP_BASE_TESTS_MARKUP_TEST_SUPPORT_H_
