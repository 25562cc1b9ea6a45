// The page view of a media annotation: found by the annotation's page
// entry, else by the page whose annotation objects hold it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/document_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "media/core/media_document.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace media_pageview_test {
namespace {

// Makes an annotation object over each core annotation a page loads.
class MakingRouter : public view_test::FakeRouter {
 public:
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page*) override {
    cores.push_back(std::make_unique<CPDF_Annotation>(dict));
    annots.push_back(std::make_unique<document_fakes::FakeAnnot>("screen", kReaderAnnotKindOther,
                                                                 cores.back().get(), "Screen"));
    return annots.back().get();
  }
  std::vector<std::unique_ptr<CPDF_Annotation>> cores;
  std::vector<std::unique_ptr<document_fakes::FakeAnnot>> annots;
};

TEST(MediaPageView, FoundByThePageEntryOrThePagesAnnotations) {
  app_test::AppFixture f;
  MakingRouter router;
  f.app.SetAnnotEventRouter(&router);
  std::unique_ptr<CPDF_Parser> parser =
      pdftest::Open(std::string(PAGORY_TEST_DATA) + "/screens/screens.pdf");
  ASSERT_TRUE(parser);
  view_test::Owner owner;
  {
    CReader_Document document{&owner};
    document.Initialize(parser->GetDocument());
    view_test::FakeViewHost host;
    CReader_DocView view;
    view_test::FakePageWindow window{&document};
    host.window = &window;
    view.SetViewHost(&host);
    document.AddView(&view);
    window.doc_view = &view;
    std::vector<CReader_PageView*> page_views;
    for (int32_t i = 0; i < 3; ++i) page_views.push_back(window.Place(i, 0, 250 * i, 1.0, &view));

    CPDF_Document* core = parser->GetDocument();
    auto dict = [&](KL_UINT32 number) {
      return core->GetObjectTable()->GetObject(number)
                 ? core->GetObjectTable()->GetObject(number)->GetDict()
                 : nullptr;
    };
    // "P" names page 2.
    EXPECT_EQ(Media_FindPageView(&view, dict(7)), page_views[1]);
    // No "P": page 3 holds it.
    EXPECT_EQ(Media_FindPageView(&view, dict(8)), page_views[2]);
    // "P" names no page and no page holds it.
    EXPECT_EQ(Media_FindPageView(&view, dict(9)), nullptr);
    EXPECT_EQ(Media_FindPageView(&view, nullptr), nullptr);
    EXPECT_EQ(Media_FindPageView(nullptr, dict(7)), nullptr);
    document.RemoveView(&view);
  }
  f.app.SetAnnotEventRouter(nullptr);
}

}  // namespace
}  // namespace media_pageview_test
