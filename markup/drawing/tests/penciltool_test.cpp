// The pencil: strokes joined within the time-out, the "infinite" and zero
// time-outs, the dot of a click, undo of joined strokes, the Ctrl marquee,
// and the live stroke's width at two zooms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "annot/undo/creader_undomanager.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_document.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "markup/drawing/tools/creader_penciltool.h"

namespace penciltool_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

void Store(InkSetup& s, const char16_t* name, const char16_t* value) {
  s.f.app.GetSettingsStore()->WriteString(kReaderInkSection, name, value);
}

// Every point of the path lies on the horizontal line y, between x0 and
// x1, within one unit.
void ExpectOnLine(const std::vector<CKL_PointF>& path, float x0, float x1, float y) {
  ASSERT_FALSE(path.empty());
  for (const CKL_PointF& p : path) {
    EXPECT_NEAR(p.y, y, 1.0f);
    EXPECT_GE(p.x, x0 - 1.0f);
    EXPECT_LE(p.x, x1 + 1.0f);
  }
}

TEST(PencilTool, StrokesWithinTheTimeOutJoinOneAnnotation) {
  InkSetup s;
  Store(s, u"TimeOut", u"2");
  CReader_PencilTool* pencil = s.Pencil();
  ASSERT_NE(pencil, nullptr);
  s.MakeCurrent(pencil);
  s.Drag(pencil, s.At(100, 600), s.At(200, 600));
  s.Advance(1);
  s.Drag(pencil, s.At(100, 550), s.At(200, 550));
  ASSERT_EQ(s.Inks().size(), 1u);
  CReader_InkAnnot* first = s.Inks()[0];
  const auto paths = InkSetup::Paths(first);
  ASSERT_EQ(paths.size(), 2u);
  ExpectOnLine(paths[0], 100, 200, 600);
  ExpectOnLine(paths[1], 100, 200, 550);
  EXPECT_EQ(first->GetFlags(), 4);
  uint32_t color = 0;
  EXPECT_TRUE(first->GetColor(color));
  EXPECT_EQ(color, 0x0000FFu);
  CKL_WideString subject;
  first->GetSubject(subject);
  EXPECT_EQ(Utf8(subject), "Pencil");
  EXPECT_NE(Utf8(s.Undo()->GetUndoMenuText(s.document.get())).find("Create 'Pencil'"),
            std::string::npos);

  s.Advance(3);
  s.Drag(pencil, s.At(100, 500), s.At(200, 500));
  ASSERT_EQ(s.Inks().size(), 2u);
  EXPECT_EQ(InkSetup::Paths(s.Inks()[1]).size(), 1u);
  // While the series runs the pencil takes all input; it gives it back
  // once the time-out has passed and the mouse moves.
  EXPECT_EQ(pencil->IsCapturing(), 1);
  s.Advance(5);
  const POINT away = s.At(50, 50);
  pencil->OnMouseMove(s.page_view, 0, &away);
  EXPECT_EQ(pencil->IsCapturing(), 0);
}

TEST(PencilTool, InfiniteTimeOutJoinsUntilAnotherPageViewIsUsed) {
  InkSetup s;
  Store(s, u"TimeOut", u"infinite");
  CReader_PencilTool* pencil = s.Pencil();
  s.MakeCurrent(pencil);
  for (int i = 0; i < 3; ++i) {
    s.Drag(pencil, s.At(100, 600 - 20 * i), s.At(200, 600 - 20 * i));
    s.Advance(30);
  }
  ASSERT_EQ(s.Inks().size(), 1u);
  EXPECT_EQ(InkSetup::Paths(s.Inks()[0]).size(), 3u);
  // The same page shown by the other view's page view starts a new one.
  s.Drag(pencil, s.At(100, 400), s.At(200, 400), 0, s.other_page_view);
  EXPECT_EQ(s.Inks().size(), 2u);
}

TEST(PencilTool, ZeroTimeOutMakesAnAnnotationPerStroke) {
  InkSetup s;
  Store(s, u"TimeOut", u"0");
  CReader_PencilTool* pencil = s.Pencil();
  s.MakeCurrent(pencil);
  for (int i = 0; i < 3; ++i) s.Drag(pencil, s.At(100, 600 - 20 * i), s.At(200, 600 - 20 * i));
  ASSERT_EQ(s.Inks().size(), 3u);
  for (CReader_InkAnnot* ink : s.Inks()) EXPECT_EQ(InkSetup::Paths(ink).size(), 1u);
}

TEST(PencilTool, AClickMakesADotOnlyWhenAllowed) {
  InkSetup s;
  CReader_PencilTool* pencil = s.Pencil();
  s.MakeCurrent(pencil);
  s.Click(pencil, s.At(300, 300));
  EXPECT_TRUE(s.Inks().empty());

  Store(s, u"AllowCreate", u"Yes");
  s.Click(pencil, s.At(300, 300));
  ASSERT_EQ(s.Inks().size(), 1u);
  const auto paths = InkSetup::Paths(s.Inks()[0]);
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].size(), 16u);
  float x = 0, y = 0;
  const POINT at = s.At(300, 300);
  s.page_view->DeviceToPage(at.x, at.y, &x, &y);
  // Ring 1 then ring 2, each starting at (x - d, y).
  EXPECT_NEAR(paths[0][0].x, x - 0.4477152f, 1e-4);
  EXPECT_NEAR(paths[0][0].y, y, 1e-4);
  EXPECT_NEAR(paths[0][3].x, x + 0.4477152f, 1e-4);
  EXPECT_NEAR(paths[0][3].y, y + 0.4477152f, 1e-4);
  EXPECT_NEAR(paths[0][8].x, x - 1.4477152f, 1e-4);
  EXPECT_NEAR(paths[0][15].y, y - 1.4477152f, 1e-4);
}

TEST(PencilTool, ADotOfAThicknessBeyondAnyBorderHasTheRingsOfTheWidestBorder) {
  // A stored thickness of a million would ask for eight million points;
  // the border an annotation keeps is at most 12 wide, so are the rings.
  InkSetup s;
  Store(s, u"AllowCreate", u"Yes");
  s.f.app.GetSettingsStore()->WriteInt(kReaderInkSection, u"Thickness", 1000000);
  CReader_PencilTool* pencil = s.Pencil();
  s.MakeCurrent(pencil);
  s.Click(pencil, s.At(300, 300));
  ASSERT_EQ(s.Inks().size(), 1u);
  const auto paths = InkSetup::Paths(s.Inks()[0]);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].size(), 8u * 12);
  int32_t width = 0;
  s.Inks()[0]->GetBorderWidth(width);
  EXPECT_EQ(width, 12);
}

TEST(PencilTool, UndoOfJoinedStrokesAndOfTheFirstOne) {
  InkSetup s;
  CReader_PencilTool* pencil = s.Pencil();
  s.MakeCurrent(pencil);
  s.Drag(pencil, s.At(100, 600), s.At(200, 600));
  s.Drag(pencil, s.At(100, 550), s.At(200, 550));
  ASSERT_EQ(s.Inks().size(), 1u);
  s.Undo()->Undo(s.document.get());
  ASSERT_EQ(s.Inks().size(), 1u);
  const auto paths = InkSetup::Paths(s.Inks()[0]);
  ASSERT_EQ(paths.size(), 1u);
  ExpectOnLine(paths[0], 100, 200, 600);
  s.Undo()->Undo(s.document.get());
  EXPECT_TRUE(s.Inks().empty());
  // The removed annotation is not extended by the next stroke, still
  // within the time-out.
  s.Drag(pencil, s.At(100, 500), s.At(200, 500));
  ASSERT_EQ(s.Inks().size(), 1u);
  EXPECT_EQ(InkSetup::Paths(s.Inks()[0]).size(), 1u);
  s.Undo()->Redo(s.document.get());
}

TEST(PencilTool, CtrlDragSelectsInkAnnotationsAndDrawsNothing) {
  InkSetup s;
  CReader_InkAnnot* a = s.AddInk({{{100, 600}, {150, 600}}});
  CReader_InkAnnot* b = s.AddInk({{{100, 500}, {150, 520}}});
  ASSERT_TRUE(a && b);
  CReader_PencilTool* pencil = s.Pencil();
  s.MakeCurrent(pencil);
  s.Drag(pencil, s.At(50, 650), s.At(250, 450), MK_CONTROL);
  EXPECT_EQ(s.Inks().size(), 2u);
  EXPECT_EQ(s.document->GetSelectedAnnotCount(), 2);
  EXPECT_EQ(s.document->GetFocusAnnot(), a);
  EXPECT_EQ(InkSetup::Paths(a).size(), 1u);
}

// The red rows of the live stroke in one column, between two moves of a
// horizontal drag that has not ended.
int LiveStrokeRows(double zoom) {
  InkSetup s(zoom);
  CReader_PencilTool* pencil = s.Pencil();
  s.MakeCurrent(pencil);
  const POINT from = s.At(100, 400), to = s.At(300, 400);
  pencil->OnLButtonDown(s.page_view, MK_LBUTTON, &from);
  pencil->OnMouseMove(s.page_view, MK_LBUTTON, &to);
  const int x = (from.x + to.x) / 2;
  int rows = 0;
  for (int y = from.y - 10; y <= from.y + 10; ++y)
    rows += s.ui.Pixel(s.hwnd, POINT{x, y}) == 0x0000FFu;
  pencil->OnLButtonUp(s.page_view, 0, &to);
  return rows;
}

TEST(PencilTool, LiveStrokeIsAsWideAsTheFinalOneAtEveryZoom) {
  EXPECT_EQ(LiveStrokeRows(1.0), static_cast<int>(std::sqrt(2.0) * 1.0 * 2));
  EXPECT_EQ(LiveStrokeRows(0.5), static_cast<int>(std::sqrt(2.0) * 0.5 * 2));
  EXPECT_EQ(Reader_PencilPixelWidth(1e300, 12), 32767);
  EXPECT_EQ(Reader_PencilPixelWidth(std::nan(""), 2), 0);
  EXPECT_EQ(Reader_PencilPixelWidth(1.0, -4), 0);
}

TEST(PencilTool, ForgettingADocumentDropsItsContinuedAnnotation) {
  InkSetup s;
  CReader_PencilTool* pencil = s.Pencil();
  s.MakeCurrent(pencil);
  s.Drag(pencil, s.At(100, 600), s.At(200, 600));
  ASSERT_EQ(Reader_GetPencilSeries().continued.size(), 1u);
  pencil->ForgetDocument(s.document.get());
  EXPECT_TRUE(Reader_GetPencilSeries().continued.empty());
  s.Drag(pencil, s.At(100, 550), s.At(200, 550));
  EXPECT_EQ(s.Inks().size(), 2u);
}

}  // namespace
}  // namespace penciltool_test
