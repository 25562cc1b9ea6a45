// Small PDF files for the link tests, written from their objects with the
// cross-reference table computed, and a document with its first page over
// such a file.
#ifndef MEDIA_LINKS_TESTS_LINK_TEST_UTIL_H_
#define MEDIA_LINKS_TESTS_LINK_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_annotation.h"

class CPDF_Dictionary;
class CReader_LinkAnnot;

namespace linktest {

// A file of the objects 1..n (bodies without "obj"/"endobj"), object 1 the
// catalogue.
std::string MakePdf(const std::vector<std::string>& objects);
// A file of `pages` pages (objects 1 catalogue, 2 page tree, 3.. pages);
// the first page carries the annotation dictionaries (bodies of the
// objects after the pages) in its "Annots". catalogue_extra goes into the
// catalogue's dictionary, extra objects follow the annotations.
std::string MakeLinkPdf(const std::vector<std::string>& annots, int pages = 1,
                        const std::string& catalogue_extra = "",
                        const std::vector<std::string>& extra = {});
bool WriteFile(const std::string& path, const std::string& bytes);

// A document over a file and link objects over the annotations of its
// first page.
struct LinkFile {
  explicit LinkFile(const std::string& path);
  ~LinkFile();
  CReader_LinkAnnot* link(size_t i) const { return links[i].get(); }

  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<CReader_Page> page;
  std::vector<std::unique_ptr<CPDF_Annotation>> cores;
  std::vector<std::unique_ptr<CReader_LinkAnnot>> links;
};

}  // namespace linktest

#endif  // MEDIA_LINKS_TESTS_LINK_TEST_UTIL_H_
