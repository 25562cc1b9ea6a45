#include "markup/types/tests/freetext_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "annot/annots/creader_annothandler.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/tests/markup_write_file.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace freetexttest {

void WriteFreeTextPdf(const std::string& path, const std::vector<PageSpec>& pages,
                      const std::string& catalog_extra,
                      const std::vector<std::string>& extra_objects) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>");
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                    " >>");
  size_t next = 3 + pages.size();
  std::vector<std::string> annot_objects;
  for (const PageSpec& spec : pages) {
    std::string refs;
    for (const std::string& a : spec.annots) {
      refs += std::to_string(next++) + " 0 R ";
      annot_objects.push_back("<< /Type /Annot " + a + " >>");
    }
    objects.push_back("<< /Type /Page /Parent 2 0 R " + spec.extra + " /Rotate " +
                      std::to_string(spec.rotate) + " /Annots [" + refs + "] >>");
  }
  objects.insert(objects.end(), annot_objects.begin(), annot_objects.end());
  objects.insert(objects.end(), extra_objects.begin(), extra_objects.end());
  ASSERT_TRUE(markup_test::WriteBytes(path, pdf_fuzz::PdfFromObjects(objects)));
}

FreeTextSetup::FreeTextSetup(const std::vector<PageSpec>& pages, const std::string& catalog_extra,
                             const std::vector<std::string>& extra_objects) {
  WriteFreeTextPdf(path, pages, catalog_extra, extra_objects);
  OpenAt(path);
}

FreeTextSetup::FreeTextSetup(const ExistingFile& file) { OpenAt(file.path); }

void FreeTextSetup::OpenAt(const std::string& file) {
  // Fonts are made and cached through the page-data module; it stays for
  // the rest of the process.
  if (!CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (registry && !dynamic_cast<CPDF_PageDataModule*>(registry->GetPageModule()))
    registry->InitPageModule(new CPDF_PageDataModule);
  // Glyphs of the standard fonts come from the graphics engine's font
  // manager.
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
  parser = pdftest::Open(file);
  EXPECT_TRUE(parser);
  if (!parser) return;
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  page = Page(0);
}

FreeTextSetup::~FreeTextSetup() = default;

CReader_Page* FreeTextSetup::Page(int page_index) {
  CReader_Page* result = document ? document->GetPage(page_index) : nullptr;
  if (result) result->GetCorePage();
  return result;
}

CPDF_Dictionary* FreeTextSetup::Dict(int index, int page_index) {
  CReader_Page* p = Page(page_index);
  CPDF_Dictionary* page_dict = p ? p->GetPageDict() : nullptr;
  CPDF_Array* list = page_dict ? page_dict->GetArray("Annots") : nullptr;
  return list ? list->GetDict(index) : nullptr;
}

std::unique_ptr<CReader_FreeTextAnnot> FreeTextSetup::Make(int index, int page_index) {
  CReader_Page* p = Page(page_index);
  CPDF_Annotation* core = Reader_FindCoreAnnot(p, Dict(index, page_index));
  EXPECT_TRUE(core) << index;
  return core ? std::make_unique<CReader_FreeTextAnnot>(core, p) : nullptr;
}

std::string Str(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), s.GetLength());
}

std::string NormalStream(CPDF_Dictionary* annot_dict) {
  CPDF_Dictionary* ap = annot_dict ? annot_dict->GetDict("AP") : nullptr;
  CPDF_Stream* stream = ap ? ap->GetStream("N") : nullptr;
  CPDF_StreamAccessor accessor;
  if (!stream || !accessor.Load(stream) || !accessor.GetData()) return "";
  return std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
}

bool HaveCommand(const std::string& name) {
  int status = -1;
  pdftest::Shell("command -v " + name + " >/dev/null 2>&1", &status);
  return status == 0;
}

}  // namespace freetexttest
