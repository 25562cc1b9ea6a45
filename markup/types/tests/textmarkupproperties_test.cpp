// The property toolbar's colour and opacity over the selected text
// markups, the tools' stored defaults, the bar shown for the markup tools,
// and the handler's inverted selection mark.
#include <gtest/gtest.h>

#include "app/core/config/creader_settingsstore.h"
#include "markup/base/toolbar/creader_textformatstate.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/types/tests/textmarkup_test_support.h"
#include "markup/types/textmarkup/creader_textmarkuphandler.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"

namespace textmarkupproperties_test {
namespace {

using textmarkup_test::Reader;
using textmarkup_test::Utf8;

CReader_TextMarkupAnnot* MakeHighlight(Reader& r, float left) {
  CReader_Annot* made = nullptr;
  const CReader_TextMarkupQuad quad{{left, 700, left + 40, 700, left + 40, 712, left, 712}};
  r.markup_tool("Highlight")->CreateMarkup(r.view(0), &made, {quad});
  return dynamic_cast<CReader_TextMarkupAnnot*>(made);
}

CReader_CommentPropertySink* Sink(Reader& r) {
  CReader_CommentPropertyState* state = Reader_GetCommentPropertyState(&r.f.app);
  return state ? state->GetSink() : nullptr;
}

TEST(TextMarkupProperties, ColourOverThreeSelectedIsOneStepThatUndoesColoursAndDates) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Highlight");
  std::vector<CReader_TextMarkupAnnot*> annots;
  for (float left : {72.f, 150.f, 230.f}) annots.push_back(MakeHighlight(r, left));
  annots[1]->GetAnnotDict()->Remove("M");
  annots[0]->GetAnnotDict()->PutString("M", "D:20200101000000+00'00'");
  const CKL_ByteString kept_date = annots[0]->GetAnnotDict()->GetString("M");
  for (CReader_TextMarkupAnnot* annot : annots) r.document.AddToSelection(annot);
  ASSERT_NE(Sink(r), nullptr);
  Sink(r)->Color(0x0000FF);
  for (CReader_TextMarkupAnnot* annot : annots) {
    uint32_t color = 0;
    ASSERT_TRUE(annot->GetColor(color));
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_TRUE(annot->GetAnnotDict()->HasKey("M"));
  }
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Change 'Annotions' Color");
  r.undo()->Undo(&r.document);
  for (CReader_TextMarkupAnnot* annot : r.Markups(0, "Highlight")) {
    uint32_t color = 0;
    ASSERT_TRUE(annot->GetColor(color));
    EXPECT_EQ(color, 0x00FFFFu);
  }
  EXPECT_EQ(annots[0]->GetAnnotDict()->GetString("M"), kept_date);
  EXPECT_FALSE(annots[1]->GetAnnotDict()->HasKey("M"));
  // The tool's default did not change.
  EXPECT_EQ(r.module()->ReadToolColor("Highlight"), 0x00FFFFu);
}

TEST(TextMarkupProperties, ColourWithNothingSelectedBecomesTheCurrentToolsDefault) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Squiggly");
  ASSERT_NE(Sink(r), nullptr);
  Sink(r)->Color(0x00AA00);
  EXPECT_EQ(r.module()->ReadToolColor("Squiggly"), 0x00AA00u);
  EXPECT_EQ(r.f.app.GetSettingsStore()->ReadInt(u"Comments", u"Squiggly_Color", 0), 0x00AA00);
  EXPECT_EQ(Reader_GetCommentPropertyState(&r.f.app)->GetColor(), 0x00AA00u);
  EXPECT_EQ(r.module()->GetCurrentColor(), 0x00AA00u);
  EXPECT_EQ(r.undo()->CanUndo(&r.document), 0);
}

TEST(TextMarkupProperties, OpacityDragRecordsOneItemAtItsEndAndNoneWhenUnchanged) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Highlight");
  CReader_TextMarkupAnnot* annot = MakeHighlight(r, 72);
  r.document.AddToSelection(annot);
  CReader_CommentPropertySink* sink = Sink(r);
  ASSERT_NE(sink, nullptr);
  // Nothing changes: no item.
  sink->OpacityEditBegin();
  sink->OpacityEditEnd();
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Create 'Highlight'");
  sink->OpacityEditBegin();
  sink->Opacity(60);
  sink->Opacity(40);
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Create 'Highlight'");
  sink->OpacityEditEnd();
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Change 'Highlight' Opacity");
  int32_t opacity = 0;
  ASSERT_TRUE(annot->GetOpacity(opacity));
  EXPECT_EQ(opacity, 40);
  r.undo()->Undo(&r.document);
  ASSERT_TRUE(r.Markups(0, "Highlight")[0]->GetOpacity(opacity));
  EXPECT_EQ(opacity, 100);
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Create 'Highlight'");
}

TEST(TextMarkupProperties, MarkupToolsShowAndEnableThePropertyBarAndGiveItBack) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_CommentPropertyState* state = Reader_GetCommentPropertyState(&r.f.app);
  ASSERT_NE(state, nullptr);
  r.Use("Hand");
  state->SetActive(0);
  r.Use("Highlight");
  EXPECT_EQ(state->IsActive(), 1);
  // The tool's colour is shown.
  EXPECT_EQ(state->GetColor(), 0x00FFFFu);
  r.Use("Underline");  // between two markup tools nothing is saved again
  EXPECT_EQ(state->IsActive(), 1);
  EXPECT_EQ(state->GetColor(), 0x0000FFu);
  r.Use("Hand");
  EXPECT_EQ(state->IsActive(), 0);
}

// A white 300 x 300 memory DC in the screen's colours.
class Canvas {
 public:
  Canvas() : dc_(CreateCompatibleDC(nullptr)) {
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, 300, 300);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, 300, 300, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(TextMarkupHandler, SelectionMarkInvertsInsideTheQuadsAndOutlinesTheFocusedOneInRed) {
  Reader r;
  ASSERT_TRUE(r.ok());
  // Page 1 lies at device y = 792 - page y.
  CPDF_Array* quads = CPDF_Array::Create();
  for (float v : {20.f, 772.f, 120.f, 772.f, 20.f, 742.f, 120.f, 742.f}) quads->AppendNumber(v);
  for (bool focused : {false, true}) {
    Canvas canvas;
    // A black dot inside turns white; white around it turns black.
    SetPixel(canvas.dc(), 60, 35, RGB(0, 0, 0));
    CReader_TextMarkupHandler::DrawSelectionMark(r.view(0), canvas.dc(), quads, CKL_FloatRect(),
                                                 0x00FFFF ^ 0x5A5A5A, focused);
    EXPECT_EQ(GetPixel(canvas.dc(), 60, 35), RGB(255, 255, 255)) << focused;
    EXPECT_EQ(GetPixel(canvas.dc(), 70, 30), RGB(0, 0, 0)) << focused;
    EXPECT_EQ(GetPixel(canvas.dc(), 150, 30), RGB(255, 255, 255)) << focused;  // outside
    EXPECT_EQ(GetPixel(canvas.dc(), 70, 20) == RGB(255, 0, 0), focused) << focused;
  }
  quads->Release();
}

// Quads far larger than the device, or reaching past its edges, invert
// exactly what they cover of it (they are cut to what the device shows
// before their region is made).
TEST(TextMarkupHandler, SelectionMarkOfQuadsPastTheDeviceCoversWhatItShows) {
  Reader r;
  ASSERT_TRUE(r.ok());
  struct Case {
    std::vector<float> quad;  // page points; page 1 lies at device y = 792 - page y
    std::vector<POINT> inverted;
    std::vector<POINT> kept;
  };
  const Case cases[] = {
      // Huge: every pixel of the canvas.
      {{-1e9f, 1e9f, 1e9f, 1e9f, -1e9f, -1e9f, 1e9f, -1e9f}, {{0, 0}, {150, 150}, {299, 299}}, {}},
      // Saturated at the device's limits.
      {{-1e30f, 1e30f, 1e30f, 1e30f, -1e30f, -1e30f, 1e30f, -1e30f}, {{0, 0}, {299, 299}}, {}},
      // From far left of the canvas to x = 100, rows 742-772 of the page.
      {{-5e6f, 772.f, 100.f, 772.f, -5e6f, 742.f, 100.f, 742.f},
       {{0, 25}, {99, 45}},
       {{101, 35}, {50, 10}, {50, 60}}},
      // A band from far above the canvas to far below it, x = 20-120.
      {{20.f, 1e7f, 120.f, 1e7f, 20.f, -1e7f, 120.f, -1e7f},
       {{70, 0}, {70, 150}, {21, 299}},
       {{10, 150}, {130, 150}}},
  };
  for (const Case& c : cases) {
    CPDF_Array* quads = CPDF_Array::Create();
    for (float v : c.quad) quads->AppendNumber(v);
    Canvas canvas;
    CReader_TextMarkupHandler::DrawSelectionMark(r.view(0), canvas.dc(), quads, CKL_FloatRect(),
                                                 0xFFFFFF, true);
    for (const POINT& p : c.inverted)
      EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), RGB(0, 0, 0))
          << c.quad[0] << " " << p.x << "," << p.y;
    for (const POINT& p : c.kept)
      EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), RGB(255, 255, 255))
          << c.quad[0] << " " << p.x << "," << p.y;
    quads->Release();
  }
}

}  // namespace
}  // namespace textmarkupproperties_test
