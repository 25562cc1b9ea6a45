#include "markup/base/tests/markup_test_handler.h"

#include "markup/base/tests/markup_fakes.h"

namespace markup_test {

CReader_Annot* BaseTestHandler::NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
  return core ? new TestMarkupAnnot(core, page) : nullptr;
}

void BaseTestHandler::ReleaseAnnot(CReader_Annot* annot) { delete annot; }

}  // namespace markup_test
