#include "media/richmedia/tests/richmedia_test_util.h"

#include <cstdio>
#include <fstream>

#include "media/richmedia/creader_richmediaannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/fuzz/pdf_from_objects.h"

namespace richmediatest {

std::string MakePdf(const std::vector<std::string>& annots, const std::vector<std::string>& extra) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  std::string refs;
  for (size_t i = 0; i < annots.size(); ++i) refs += std::to_string(4 + i) + " 0 R ";
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + refs +
                    "] >>");
  objects.insert(objects.end(), annots.begin(), annots.end());
  objects.insert(objects.end(), extra.begin(), extra.end());

  return pdf_fuzz::PdfFromObjects(objects);
}

std::string EmbeddedFile(const std::string& bytes) {
  return "<< /Type /EmbeddedFile /Length " + std::to_string(bytes.size()) + " >>\nstream\n" +
         bytes + "\nendstream";
}

RichMediaFile::RichMediaFile(const std::string& bytes) {
  const std::string path = dir.Path("richmedia.pdf");
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  parser = pdftest::Open(path);
  if (!parser) return;
  document = std::make_unique<CReader_Document>(nullptr);
  document->Initialize(parser->GetDocument());
  page = std::make_unique<CReader_Page>(document.get(), 0);
  CPDF_Array* list = parser->GetDocument()->PageDictAt(0)->GetArray("Annots");
  for (KL_INT32 i = 0; list && i < list->GetCount(); ++i) {
    cores.push_back(std::make_unique<CPDF_Annotation>(list->GetDict(i)));
    annots.push_back(std::make_unique<CReader_RichMediaAnnot>(cores.back().get(), page.get()));
  }
}

RichMediaFile::~RichMediaFile() {
  annots.clear();
  cores.clear();
  page.reset();
  document.reset();
}

}  // namespace richmediatest
