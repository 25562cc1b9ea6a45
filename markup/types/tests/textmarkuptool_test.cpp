// The text markup tools over a real text selection: markups per page in one
// undo step, the stored quad order, the drag released outside, the enabled
// state, carets with their orientation rules and replace marks.
#include <gtest/gtest.h>

#include <cmath>

#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/types/tests/textmarkup_test_support.h"
#include "pdf/document/cpdf_dictionary.h"

namespace textmarkuptool_test {
namespace {

using textmarkup_test::Numbers;
using textmarkup_test::Reader;
using textmarkup_test::Utf8;

TEST(TextMarkupTool, SelectionOverThreePagesIsOneStepOfThreeMarkups) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Highlight");
  // Pages 3 to 5 (0-based 2 to 4), two lines on page 3.
  r.Select(2, {CKL_FloatRect(100, 300, 700, 712), CKL_FloatRect(72, 200, 680, 692)});
  r.Select(3, {CKL_FloatRect(72, 300, 700, 712)});
  r.Select(4, {CKL_FloatRect(72, 150, 700, 712)});
  ASSERT_EQ(r.markup_tool("Highlight")->ApplyToSelection(nullptr), 1);
  EXPECT_EQ(r.markup_tool("Highlight")->GetLastPageCount(), 3);
  for (int page = 2; page <= 4; ++page) ASSERT_EQ(r.Markups(page, "Highlight").size(), 1u) << page;
  // Each line of page 3 is one quad of the same annotation.
  EXPECT_EQ(Numbers(r.Markups(2, "Highlight")[0]->GetAnnotDict(), "QuadPoints").size(), 16u);
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Create 'Highlight'");
  r.undo()->Undo(&r.document);
  for (int page = 2; page <= 4; ++page) EXPECT_TRUE(r.Markups(page, "Highlight").empty()) << page;
  r.undo()->Redo(&r.document);
  for (int page = 2; page <= 4; ++page) EXPECT_EQ(r.Markups(page, "Highlight").size(), 1u) << page;
}

// A page of the selection that no view shows (scrolled away, or all pages
// selected) gets its markup all the same.
TEST(TextMarkupTool, PageWithoutAViewGetsItsMarkupToo) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Replace");
  for (int page = 2; page <= 4; ++page) r.Select(page, {CKL_FloatRect(72, 300, 700, 712)});
  r.doc_view.RemovePageView(r.view(3));
  ASSERT_EQ(r.markup_tool("Replace")->ApplyToSelection(nullptr), 1);
  r.doc_view.AddPageView(r.view(3));
  for (int page = 2; page <= 4; ++page) {
    EXPECT_EQ(r.Markups(page, "StrikeOut").size(), 1u) << page;
    EXPECT_EQ(r.Markups(page, "Caret").size(), 1u) << page;
  }
}

TEST(TextMarkupTool, BackwardSelectionIsWalkedTowardItsEnd) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Underline");
  // Anchored on page 5, the caret on page 3.
  for (int page = 2; page <= 4; ++page) r.Select(page, {CKL_FloatRect(72, 300, 700, 712)});
  r.selection()->caret_page = 2;
  ASSERT_EQ(r.markup_tool("Underline")->ApplyToSelection(nullptr), 1);
  uint32_t numbers[3] = {};
  for (int page = 2; page <= 4; ++page) {
    ASSERT_EQ(r.Markups(page, "Underline").size(), 1u);
    numbers[page - 2] = r.Markups(page, "Underline")[0]->GetAnnotDict()->GetObjNum();
  }
  EXPECT_GT(numbers[0], numbers[1]);  // page 3 made after page 4
  EXPECT_GT(numbers[1], numbers[2]);  // page 4 made after page 5
}

TEST(TextMarkupTool, OneQuadGivesUpperLeftFirstQuadPointsAndItsRect) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Highlight");
  CReader_Annot* made = nullptr;
  const CReader_TextMarkupQuad quad{{10, 100, 60, 100, 60, 112, 10, 112}};
  ASSERT_EQ(r.markup_tool("Highlight")->CreateMarkup(r.view(0), &made, {quad}), 1);
  auto* annot = dynamic_cast<CReader_TextMarkupAnnot*>(made);
  ASSERT_NE(annot, nullptr);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  EXPECT_EQ(Numbers(dict, "QuadPoints"), (std::vector<float>{10, 112, 60, 112, 10, 100, 60, 100}));
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{10, 100, 60, 112}));
  EXPECT_EQ(Numbers(dict, "C"), (std::vector<float>{1, 1, 0}));
  EXPECT_EQ(Numbers(dict, "Border"), (std::vector<float>{0, 0, 1}));
  EXPECT_EQ(dict->GetInteger("F"), 4);
  EXPECT_EQ(Utf8(dict->GetWideText("Subj")), "Highlight");
  EXPECT_TRUE(dict->HasKey("AP"));
  EXPECT_EQ(r.markup_tool("Highlight")->CreateMarkup(r.view(0), &made, {}), 0);
}

TEST(TextMarkupTool, ReleaseOutsideEndsTheDragAtTheNextMoveAndMakesNothing) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Highlight");
  CReader_TextMarkupTool* tool = r.markup_tool("Highlight");
  r.Select(0, {CKL_FloatRect(72, 300, 700, 712)});
  POINT start{}, later{};
  r.view(0)->PageToDevice(100, 706, &start.x, &start.y);
  r.view(0)->PageToDevice(200, 706, &later.x, &later.y);
  ASSERT_EQ(tool->OnLButtonDown(r.view(0), MK_LBUTTON, &start), 1);
  EXPECT_EQ(tool->IsCapturing(), 1);
  // No button is down any more.
  EXPECT_EQ(tool->OnMouseMove(r.view(0), 0, &later), 1);
  EXPECT_EQ(tool->IsCapturing(), 0);
  EXPECT_EQ(tool->OnLButtonUp(r.view(0), 0, &later), 1);
  EXPECT_TRUE(r.Markups(0, "Highlight").empty());
  EXPECT_EQ(r.undo()->CanUndo(&r.document), 0);
  CKL_ByteString name;
  EXPECT_EQ(r.document.GetSelectionName(name), "Annotation");
  EXPECT_EQ(r.selection()->calls, (std::vector<std::string>{"down " + std::to_string(start.x) +
                                                                " " + std::to_string(start.y),
                                                            "up", "deselect", "move", "deselect"}));
}

TEST(TextMarkupTool, EnabledOnlyWithPermissionAndOutsideDynamicForms) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_TextMarkupTool* tool = r.markup_tool("Squiggly");
  EXPECT_EQ(tool->IsEnabled(), 1);
  r.owner.bits = ~0x20u;
  EXPECT_EQ(tool->IsEnabled(), 0);
  r.owner.bits = 0xFFFFFFFF;
  r.owner.xfa_kind = 1;
  EXPECT_EQ(tool->IsEnabled(), 0);
  r.owner.xfa_kind = 0;
  r.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(tool->IsEnabled(), 0);
}

// Caret placement for a box on page 1 with the page's "Rotate" and the
// view's rotation step.
struct CaretCase {
  int rotate;
  int view_step;
  bool upside_down;
};

TEST(TextMarkupTool, CaretsAreUpsideDownExactlyWhenTheTurnsMakeHalfACircle) {
  const CaretCase cases[] = {
      {0, 0, false}, {180, 0, true}, {90, 1, true}, {540, 0, false}, {270, 1, false}};
  for (const CaretCase& c : cases) {
    Reader r;
    ASSERT_TRUE(r.ok());
    r.Use("Caret");
    r.window->rotation = c.view_step;
    r.document.GetPage(0)->GetPageDict()->PutInteger("Rotate", c.rotate);
    const CKL_FloatRect box(100, 100, 700, 712);  // zero width, 12 high
    uint32_t objnum = 0;
    ASSERT_EQ(
        r.markup_tool("Caret")->CreateCaret(r.view(0), box, 0xFF00FF, 100, CKL_Matrix(), &objnum),
        1);
    ASSERT_EQ(r.Markups(0, "Caret").size(), 1u);
    CReader_TextMarkupAnnot* caret = r.Markups(0, "Caret")[0];
    CPDF_Dictionary* dict = caret->GetAnnotDict();
    EXPECT_EQ(dict->GetObjNum(), objnum);
    const std::vector<float> rect = Numbers(dict, "Rect");
    ASSERT_EQ(rect.size(), 4u);
    if (c.upside_down) {
      EXPECT_NEAR(rect[1], 700 + 0.625 * 12, 1e-3) << c.rotate << " " << c.view_step;
    } else {
      EXPECT_NEAR(rect[3], 712 - 0.625 * 12, 1e-3) << c.rotate << " " << c.view_step;
    }
    // Four equal margins of floor(1000 x width) x 0.0002.
    const std::vector<float> rd = Numbers(dict, "RD");
    ASSERT_EQ(rd.size(), 4u);
    const float s = static_cast<float>(std::floor(1000.0 * (rect[2] - rect[0])) * 0.0002);
    for (float v : rd) EXPECT_NEAR(v, s, 1e-4);
    EXPECT_EQ(dict->GetString("IT"), "Insert Text");
    EXPECT_EQ(Utf8(dict->GetWideText("Subj")), "Insert Text");
    CKL_ByteString name;
    EXPECT_EQ(r.document.GetSelectionName(name), "Annotation");
    // The caret's popup is open.
    ASSERT_NE(caret->GetPopup(false), nullptr);
    EXPECT_TRUE(caret->GetPopup(false)->GetOpen());
  }
}

TEST(TextMarkupTool, ClickWithoutACharacterMakesNoCaret) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Caret");
  // The selection reports no character at the insertion point.
  r.selection()->caret_page = 0;
  const POINT point{5, 5};
  EXPECT_EQ(r.markup_tool("Caret")->CaretAtClick(r.view(0), 0, point), 0);
  EXPECT_TRUE(r.Markups(0, "Caret").empty());
}

TEST(TextMarkupTool, ClickIntoTextMakesACaretAtTheCharacter) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Caret");
  CReader_TextMarkupTool* tool = r.markup_tool("Caret");
  r.selection()->caret_page = 0;
  r.selection()->caret.box = CKL_FloatRect(150, 150, 700, 712);
  r.selection()->caret.char_index = 3;
  POINT point{};
  r.view(0)->PageToDevice(150, 706, &point.x, &point.y);
  ASSERT_EQ(tool->OnLButtonDown(r.view(0), MK_LBUTTON, &point), 1);
  ASSERT_EQ(tool->OnLButtonUp(r.view(0), 0, &point), 1);
  ASSERT_EQ(r.Markups(0, "Caret").size(), 1u);
  const std::vector<float> rect = Numbers(r.Markups(0, "Caret")[0]->GetAnnotDict(), "Rect");
  // Centred on the insertion point, reaching 0.45 H below the box.
  EXPECT_NEAR((rect[0] + rect[2]) / 2, 150, 1e-3);
  EXPECT_NEAR(rect[1], 700 - 0.45 * 12, 1e-3);
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Create 'Insert Text'");
}

TEST(TextMarkupTool, ReplaceOverTwoPagesMakesGroupedMarksInOneStep) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Replace");
  r.Select(0, {CKL_FloatRect(100, 300, 700, 712), CKL_FloatRect(72, 200, 680, 692)});
  r.Select(1, {CKL_FloatRect(72, 150, 700, 712)});
  ASSERT_EQ(r.markup_tool("Replace")->ApplyToSelection(nullptr), 1);
  for (int page = 0; page <= 1; ++page) {
    ASSERT_EQ(r.Markups(page, "StrikeOut").size(), 1u) << page;
    ASSERT_EQ(r.Markups(page, "Caret").size(), 1u) << page;
    CPDF_Dictionary* strike = r.Markups(page, "StrikeOut")[0]->GetAnnotDict();
    CPDF_Dictionary* caret = r.Markups(page, "Caret")[0]->GetAnnotDict();
    EXPECT_EQ(strike->GetString("IT"), "StrikeOutTextEdit");
    EXPECT_EQ(strike->GetString("RT"), "Group");
    EXPECT_EQ(strike->GetDict("IRT"), caret);
    EXPECT_EQ(caret->GetString("IT"), "Replace");
    // The caret stands at the start of the page's first quad.
    const std::vector<float> quads = Numbers(strike, "QuadPoints");
    const std::vector<float> rect = Numbers(caret, "Rect");
    EXPECT_NEAR((rect[0] + rect[2]) / 2, quads[0], 1e-3) << page;
  }
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Create 'Replace'");
  r.undo()->Undo(&r.document);
  for (int page = 0; page <= 1; ++page) {
    EXPECT_TRUE(r.Markups(page, "StrikeOut").empty());
    EXPECT_TRUE(r.Markups(page, "Caret").empty());
  }
  r.undo()->Redo(&r.document);
  ASSERT_EQ(r.Markups(0, "StrikeOut").size(), 1u);
  EXPECT_EQ(r.Markups(0, "StrikeOut")[0]->GetAnnotDict()->GetString("RT"), "Group");
}

TEST(TextMarkupTool, UndoneHighlightComesBackWithItsPopupOpen) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Highlight");
  r.Select(0, {CKL_FloatRect(100, 300, 700, 712)});
  r.markup_tool("Highlight")->ApplyToSelection(nullptr);
  ASSERT_EQ(r.Markups(0, "Highlight").size(), 1u);
  r.Markups(0, "Highlight")[0]->ShowPopup(true, nullptr, false);
  CPDF_Dictionary* dict = r.Markups(0, "Highlight")[0]->GetAnnotDict();
  ASSERT_TRUE(dict->GetDict("Popup"));
  r.undo()->Undo(&r.document);
  EXPECT_TRUE(r.Markups(0, "Highlight").empty());
  r.undo()->Redo(&r.document);
  ASSERT_EQ(r.Markups(0, "Highlight").size(), 1u);
  CReader_MarkupPopup* popup = r.Markups(0, "Highlight")[0]->GetPopup(false);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->GetOpen());
}

}  // namespace
}  // namespace textmarkuptool_test
