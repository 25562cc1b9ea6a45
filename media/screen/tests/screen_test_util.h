// The media screen tests' setup: small PDF files written from their
// objects, a stand-in handler that makes the Screen and Sound objects (the
// real handlers come with playing), and a document of such a file in an
// application with the router, two views and page views of its pages.
#ifndef MEDIA_SCREEN_TESTS_SCREEN_TEST_UTIL_H_
#define MEDIA_SCREEN_TESTS_SCREEN_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "annot/tests/annot_router_fakes.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"

class CPDF_Dictionary;
class CReader_ScreenAnnot;
class CReader_SoundAnnot;

namespace screentest {

// A file of the objects 1..n (bodies without "obj"/"endobj"), object 1 the
// catalogue.
std::string MakePdf(const std::vector<std::string>& objects);

// Pages (objects 3 ...) with their extra page entries ("/Rotate 90"), a
// page tree with pages_extra (objects 1 catalogue, 2 tree); the first page
// holds the annotations that follow the pages; extra objects after them.
struct FileSpec {
  std::vector<std::string> pages = {""};
  std::string pages_extra;
  std::vector<std::string> annots;
  std::vector<std::string> extra;
};
std::string MakeFile(const FileSpec& spec);
// One page with the annotations, then the extra objects.
FileSpec WithAnnots(std::vector<std::string> annots, std::vector<std::string> extra = {});

// Makes CReader_ScreenAnnot or CReader_SoundAnnot by its type.
class MediaTestHandler : public router_test::TestHandler {
 public:
  explicit MediaTestHandler(const char* type) : TestHandler(type, nullptr), type_(type) {}
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override;
  // How many objects this handler made.
  int made = 0;

 private:
  std::string type_;
};

// A document owner that answers a file path.
class PathOwner : public view_test::Owner {
 public:
  CKL_WideString GetPath(int32_t) override { return CKL_WideString::FromUTF8(path.c_str()); }
  std::string path;
};

// The file in a document of an application whose router handles "Screen"
// and "Sound"; every page laid out in both views at one pixel per point,
// pages one below the other (page i's top at 1000 * i).
struct ScreenSetup : app_test::AppFixture {
  explicit ScreenSetup(const FileSpec& spec);
  ~ScreenSetup();
  CReader_Page* Page(int index);
  // The object of the page's first annotation of the subtype.
  CReader_ScreenAnnot* Screen(int page = 0);
  CReader_SoundAnnot* Sound(int page = 0);
  // Saves the document; qpdf --check must pass.
  std::string Save(const std::string& name);
  // The media pack's text of the id.
  CKL_WideString Caption(uint32_t id);
  // qpdf --json's object of the dictionary (its "value"), compact.
  std::string Json(const std::string& path, const CPDF_Dictionary* dict);

  pdftest::TempDir dir;
  CReader_AnnotCapture router{&app, nullptr};
  MediaTestHandler screen_handler{"Screen"};
  MediaTestHandler sound_handler{"Sound"};
  std::unique_ptr<CPDF_Parser> parser;
  PathOwner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> first;
  std::unique_ptr<router_test::TestView> second;
};

}  // namespace screentest

#endif  // MEDIA_SCREEN_TESTS_SCREEN_TEST_UTIL_H_
