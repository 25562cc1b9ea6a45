#include "media/links/tests/link_test_util.h"

#include <cstdio>
#include <fstream>

#include "media/links/creader_linkannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/fuzz/pdf_from_objects.h"

namespace linktest {

std::string MakePdf(const std::vector<std::string>& objects) {
  return pdf_fuzz::PdfFromObjects(objects);
}

std::string MakeLinkPdf(const std::vector<std::string>& annots, int pages,
                        const std::string& catalogue_extra, const std::vector<std::string>& extra) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalogue_extra + " >>");
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  const int first_annot = 3 + pages;
  std::string refs;
  for (size_t i = 0; i < annots.size(); ++i)
    refs += std::to_string(first_annot + static_cast<int>(i)) + " 0 R ";
  for (int i = 0; i < pages; ++i) {
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]";
    if (i == 0 && !annots.empty()) page += " /Annots [" + refs + "]";
    objects.push_back(page + " >>");
  }
  for (const std::string& annot : annots) objects.push_back(annot);
  for (const std::string& object : extra) objects.push_back(object);
  return MakePdf(objects);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

LinkFile::LinkFile(const std::string& path) : parser(pdftest::Open(path)) {
  if (!parser) return;
  document = std::make_unique<CReader_Document>(nullptr);
  document->Initialize(parser->GetDocument());
  page = std::make_unique<CReader_Page>(document.get(), 0);
  CPDF_Array* annots = parser->GetDocument()->PageDictAt(0)->GetArray("Annots");
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    cores.push_back(std::make_unique<CPDF_Annotation>(annots->GetDict(i)));
    links.push_back(std::make_unique<CReader_LinkAnnot>(cores.back().get(), page.get()));
  }
}

LinkFile::~LinkFile() {
  links.clear();
  cores.clear();
  page.reset();
  document.reset();
}

}  // namespace linktest
