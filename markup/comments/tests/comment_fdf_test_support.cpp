#include "markup/comments/tests/comment_fdf_test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace comment_fdf_test {

namespace {

constexpr const char* kHandledSubtypes[] = {
    "Text",      "FreeText",  "Line",     "Square",    "Circle", "Polygon", "PolyLine",
    "Highlight", "Underline", "Squiggly", "StrikeOut", "Caret",  "Ink",     "FileAttachment",
};

std::string MakeFixtures() {
  int status = -1;
  pdftest::Shell(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null", &status);
  if (status != 0) return {};
  static pdftest::TempDir folder;
  const std::string path = folder.Path("");
  pdftest::Shell(PAGORY_PYTHON " " +
                     pdftest::Quote(std::string(PAGORY_TEST_DATA) + "/make_fdf_fixtures.py") + " " +
                     pdftest::Quote(path),
                 &status);
  return status == 0 ? path : std::string();
}

}  // namespace

const std::string& Fixtures() {
  static const std::string folder = MakeFixtures();
  return folder;
}

std::string Fixture(const std::string& name) { return Fixtures() + "/" + name; }

std::string PdfFromObjects(const std::vector<std::string>& objects) {
  return pdf_fuzz::PdfFromObjects(objects);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

FdfCoreModules::FdfCoreModules() {
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  made = true;
}

FdfCoreModules::~FdfCoreModules() {
  if (made) CPDF_ModuleRegistry::DestroyInstance();
}

FdfDocSetup::FdfDocSetup(const std::string& path) : parser(pdftest::Open(path)) {
  markup_test::Log().clear();
  app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  for (const char* subtype : kHandledSubtypes)
    handlers.push_back(std::make_unique<markup_test::MarkupHandler>(subtype, true));
  handlers.push_back(std::make_unique<markup_test::MarkupHandler>("Popup", false));
  for (auto& handler : handlers) router.RegisterHandler(handler.get());
  EXPECT_TRUE(parser) << path;
  if (!parser) return;
  owner.path = CKL_WideString::FromUTF8(path.c_str());
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  for (int32_t i = 0; i < document->GetPageCount(); ++i) {
    CReader_Page* page = document->GetPage(i);
    if (page && page->GetCorePage()) page->LoadAnnots();
  }
}

FdfDocSetup::~FdfDocSetup() {
  document.reset();
  app.SetAnnotEventRouter(nullptr);
}

CPDF_Dictionary* FdfDocSetup::ByName(const std::string& name, int32_t page_index) {
  CReader_Page* page = document ? document->GetPage(page_index) : nullptr;
  CPDF_Dictionary* page_dict = page ? page->GetPageDict() : nullptr;
  CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    CPDF_Dictionary* annot = annots->GetDict(i);
    if (annot && std::string(static_cast<const char*>(annot->GetString("NM"))) == name)
      return annot;
  }
  return nullptr;
}

std::string FdfDocSetup::Subtypes(int32_t page_index) {
  CReader_Page* page = document ? document->GetPage(page_index) : nullptr;
  CPDF_Dictionary* page_dict = page ? page->GetPageDict() : nullptr;
  CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
  std::string out;
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    CPDF_Dictionary* annot = annots->GetDict(i);
    if (!out.empty()) out += " ";
    out += annot ? static_cast<const char*>(annot->GetString("Subtype")) : "?";
  }
  return out;
}

bool FdfDocSetup::Save(const std::string& path) {
  return document && pdftest::Save(document->GetPDFDocument(), path);
}

}  // namespace comment_fdf_test
