// Small PDF files of RichMedia annotations, written from their objects
// with the cross-reference table computed, and annotation objects over the
// first page of such a file.
#ifndef MEDIA_RICHMEDIA_TESTS_RICHMEDIA_TEST_UTIL_H_
#define MEDIA_RICHMEDIA_TESTS_RICHMEDIA_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_annotation.h"

class CReader_RichMediaAnnot;

namespace richmediatest {

// A one-page file whose page carries the annotations (objects 4..) in its
// "Annots"; extra objects follow them, numbered on. Streams may be written
// with "stream\n...\nendstream" in their bodies.
std::string MakePdf(const std::vector<std::string>& annots,
                    const std::vector<std::string>& extra = {});
// An embedded-file stream body holding bytes.
std::string EmbeddedFile(const std::string& bytes);

struct RichMediaFile {
  explicit RichMediaFile(const std::string& bytes);
  ~RichMediaFile();
  CReader_RichMediaAnnot* annot(size_t i) const { return annots[i].get(); }

  pdftest::TempDir dir;
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<CReader_Page> page;
  std::vector<std::unique_ptr<CPDF_Annotation>> cores;
  std::vector<std::unique_ptr<CReader_RichMediaAnnot>> annots;
};

}  // namespace richmediatest

#endif  // MEDIA_RICHMEDIA_TESTS_RICHMEDIA_TEST_UTIL_H_
