// The tools' Ctrl-drag marquee: annotations of one subtype whose window
// rectangle meets it join the document's selection, the first as focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "markup/drawing/reader_drawingselection.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace drawingselection_test {
namespace {

// An annotation object over a core annotation of the page.
class CoreAnnot : public CReader_Annot {
 public:
  explicit CoreAnnot(CPDF_Dictionary* dict) : core_(dict) {}
  CPDF_Annotation* GetCoreAnnot() override { return &core_; }
  void* GetFormObject() override { return nullptr; }
  CReader_Page* GetOwnerPage() override { return page_; }
  void SetOwnerPage(CReader_Page* page) override { page_ = page; }
  int32_t GetFlags() override { return 0; }
  int32_t IsSelected() override { return selected_; }
  void SetSelected(int32_t selected) override { selected_ = selected; }
  int32_t GetOrderIndex() override { return 0; }
  void SetOrderIndex(int32_t) override {}
  CKL_ByteString GetSubtype() override { return core_.GetSubtype(); }
  CKL_ByteString GetToolName() override { return CKL_ByteString(); }
  int32_t Query(int32_t) override { return 0; }
  void ScrollIntoView(CReader_PageView*) override {}

 private:
  CPDF_Annotation core_;
  CReader_Page* page_ = nullptr;
  int32_t selected_ = 0;
};

TEST(DrawingSelection, TheMarqueeSelectsAnnotationsOfTheSubtypeItMeets) {
  if (std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") != 0)
    GTEST_SKIP() << "pikepdf missing";
  pdftest::TempDir dir;
  const std::string path = dir.Path("shapes.pdf");
  int status = -1;
  // A 200 x 200 page: squares at (10, 150), (60, 150) and (150, 10), a
  // circle at (30, 150), each 20 x 20 (page space, y up).
  pdftest::Shell(
      PAGORY_PYTHON
          " -c '\n"
          "import pikepdf, sys\n"
          "p = pikepdf.new()\n"
          "p.add_blank_page(page_size=(200, 200))\n"
          "def annot(kind, x, y):\n"
          "    return p.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Annot,\n"
          "        Subtype=pikepdf.Name(\"/\" + kind), Rect=[x, y, x + 20, y + 20]))\n"
          "p.pages[0].Annots = p.make_indirect([annot(\"Square\", 10, 150), annot(\"Circle\", 30, "
          "150),\n"
          "    annot(\"Square\", 60, 150), annot(\"Square\", 150, 10)])\n"
          "p.save(sys.argv[1], static_id=True)\n"
          "' " +
          pdftest::Quote(path),
      &status);
  ASSERT_EQ(status, 0);
  auto parser = pdftest::Open(path);
  ASSERT_TRUE(parser);
  // The annotation objects outlive the document whose page lists them.
  std::vector<std::unique_ptr<CoreAnnot>> objects;
  app_test::AppFixture f;
  view_test::Owner owner;
  CReader_Document document(&owner);
  document.Initialize(parser->GetDocument());
  view_test::FakePageWindow window(&document);
  CReader_PageView* page_view = window.Place(0, 0, 0, 1.0);
  ASSERT_NE(page_view, nullptr);
  CReader_Page* page = document.GetPage(0);
  CPDF_Array* annots = parser->GetDocument()->PageDictAt(0)->GetArray("Annots");
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    objects.push_back(std::make_unique<CoreAnnot>(annots->GetDict(i)));
    page->InsertAnnotObject(objects.back().get(), -1);
  }
  // Window space (y down): the marquee covers the top row from x 0 to 75,
  // the first square, the circle and the second square.
  EXPECT_EQ(Reader_SelectAnnotsInRect(page_view, "Square", KL_RECT{75, 55, 0, 25}), 2);
  ASSERT_EQ(document.GetSelectedAnnotCount(), 2);
  EXPECT_EQ(document.GetSelectedAnnot(0), objects[0].get());
  EXPECT_EQ(document.GetSelectedAnnot(1), objects[2].get());
  EXPECT_EQ(document.GetFocusAnnot(), objects[0].get());
  // A marquee that only touches an edge selects nothing more.
  document.ClearAnnotSelection();
  EXPECT_EQ(Reader_SelectAnnotsInRect(page_view, "Square", KL_RECT{30, 0, 60, 200}), 0);
  EXPECT_EQ(Reader_SelectAnnotsInRect(page_view, "Circle", KL_RECT{0, 0, 200, 200}), 1);
  EXPECT_EQ(Reader_SelectAnnotsInRect(nullptr, "Square", KL_RECT{0, 0, 200, 200}), 0);
  document.ClearAnnotSelection();
}

}  // namespace
}  // namespace drawingselection_test
