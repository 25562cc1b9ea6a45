// The measuring tools on a laid-out page: the live values and the final
// ones, the annotations they create with their Measure dictionaries and
// undo, the figure kept when the markup option is off, the Area tool's
// refusals, Esc and the right button, and availability.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markupannot.h"
#include "markup/drawing/measure/creader_measuredlg.h"
#include "markup/drawing/measure/creader_measuretools.h"
#include "markup/drawing/tests/drawing_fakes.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"

namespace measuretools_test {
namespace {

using ink_test::InkSetup;
using Dlg = CReader_MeasureDlg;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::u16string Field(CReader_MeasureTool* tool, int id) {
  char16_t text[128] = {};
  GetDlgItemTextW(tool->GetWindow()->m_hWnd, id, text, 128);
  return text;
}

// Sets the window's ratio row: a page_unit = b real_unit (list indexes).
void SetRatio(CReader_MeasureTool* tool, const char16_t* a, int page_unit, const char16_t* b,
              int real_unit, bool markup = true) {
  HWND hwnd = tool->GetWindow()->m_hWnd;
  SetDlgItemTextW(hwnd, Dlg::kIdRatioA, a);
  SetDlgItemTextW(hwnd, Dlg::kIdRatioB, b);
  SendDlgItemMessageW(hwnd, Dlg::kIdPageUnits, CB_SETCURSEL, page_unit, 0);
  SendDlgItemMessageW(hwnd, Dlg::kIdRealUnits, CB_SETCURSEL, real_unit, 0);
  if (tool->GetWindow()->IsMarkupOn() != markup)
    SendMessageW(GetDlgItem(hwnd, Dlg::kIdMarkup), BM_CLICK, 0, 0);
}

std::vector<CReader_MarkupAnnot*> Annots(InkSetup& s, const char* subtype) {
  std::vector<CReader_MarkupAnnot*> out;
  for (CReader_Annot* annot : s.document->GetPage(0)->GetAnnotObjects()) {
    auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
    if (markup && markup->GetSubtype() == subtype) out.push_back(markup);
  }
  return out;
}

std::string Name(CPDF_Dictionary* dict, const char* key) {
  return static_cast<const char*>(dict->GetString(key));
}

void Move(InkSetup& s, CReader_Tool* tool, POINT at, uint32_t flags = 0) {
  tool->OnMouseMove(s.page_view, flags, &at);
}

// The mouse goes there first, as it does before a real click.
void MoveClick(InkSetup& s, CReader_Tool* tool, POINT at) {
  Move(s, tool, at);
  s.Click(tool, at);
}

// The shape objects come from the drawing handlers of the tests; the
// handler manager keeps them to the end of the process.
void RegisterShapeHandlers(InkSetup& s) {
  static drawing_test::DrawingHandler line("Line"), polyline("PolyLine"), polygon("Polygon");
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&s.f.app)) {
    for (drawing_test::DrawingHandler* handler : {&line, &polyline, &polygon})
      manager->RegisterHandler(handler);
  }
}

struct Tools {
  explicit Tools(InkSetup& s_in)
      : s(s_in), distance(&s.f.app), perimeter(&s.f.app), area(&s.f.app) {
    RegisterShapeHandlers(s);
  }
  // No tool of the test stays current after it.
  ~Tools() { s.f.app.SetCurrentTool(nullptr, 0, 0); }
  InkSetup& s;
  CReader_DistanceTool distance;
  CReader_PerimeterTool perimeter;
  CReader_AreaTool area;
};

TEST(MeasureTools, DistanceInInchesToFeet) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.distance);
  ASSERT_NE(t.distance.GetWindow(), nullptr);
  SetRatio(&t.distance, u"1", 1, u"1", 5);
  EXPECT_TRUE(t.distance.GetWindow()->IsMarkupOn());
  s.Click(&t.distance, s.At(100, 600));
  EXPECT_TRUE(t.distance.IsDrawing());
  EXPECT_EQ(t.distance.IsCapturing(), 1);
  Move(s, &t.distance, s.At(244, 600));
  EXPECT_EQ(Field(&t.distance, Dlg::kIdDistance), u"2.00 ft");
  EXPECT_EQ(Field(&t.distance, Dlg::kIdAngle), u"0");
  EXPECT_EQ(Field(&t.distance, Dlg::kIdExtentX), u"2.00 ft");
  EXPECT_EQ(Field(&t.distance, Dlg::kIdExtentY), u"0.00 ft");
  s.Click(&t.distance, s.At(244, 600));
  EXPECT_FALSE(t.distance.IsDrawing());
  EXPECT_FALSE(t.distance.IsShown());
  EXPECT_EQ(Field(&t.distance, Dlg::kIdDistance), u"2.00 ft");

  const auto lines = Annots(s, "Line");
  ASSERT_EQ(lines.size(), 1u);
  CPDF_Dictionary* dict = lines[0]->GetAnnotDict();
  EXPECT_EQ(Name(dict, "IT"), "LineDimension");
  EXPECT_EQ(Utf8(dict->GetWideText("Contents")), "Distance:\n2.00 ft");
  EXPECT_EQ(Utf8(dict->GetWideText("Subj")), "Distance Measurement");
  EXPECT_EQ(dict->GetInteger("F"), 4);
  CPDF_Array* ends = dict->GetArray("LE");
  ASSERT_NE(ends, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(ends->GetString(0))), "ClosedArrow");
  CPDF_Dictionary* measure = dict->GetDict("Measure");
  ASSERT_NE(measure, nullptr);
  EXPECT_EQ(Utf8(measure->GetWideText("R")), "1 inch = 1 ft");
  EXPECT_NEAR(measure->GetArray("X")->GetDict(0)->GetNumber("C"), 1.0 / 72, 1e-6);
  EXPECT_EQ(Utf8(s.Undo()->GetUndoMenuText(s.document.get())), "&Undo Create 'Distance'");
  s.Undo()->Undo(s.document.get());
  EXPECT_TRUE(Annots(s, "Line").empty());

  // A short line gets the reversed arrows; a line under 2 units nothing.
  MoveClick(s, &t.distance, s.At(100, 500));
  MoveClick(s, &t.distance, s.At(120, 500));
  ASSERT_EQ(Annots(s, "Line").size(), 1u);
  EXPECT_EQ(std::string(static_cast<const char*>(
                Annots(s, "Line")[0]->GetAnnotDict()->GetArray("LE")->GetString(1))),
            "RClosedArrow");
  MoveClick(s, &t.distance, s.At(100, 400));
  MoveClick(s, &t.distance, s.At(101, 400));
  EXPECT_EQ(Annots(s, "Line").size(), 1u);
}

TEST(MeasureTools, DistanceAnglesAndAZeroRatio) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.distance);
  SetRatio(&t.distance, u"0", 1, u"1", 5);
  s.Click(&t.distance, s.At(300, 600));
  Move(s, &t.distance, s.At(200, 600));
  EXPECT_EQ(Field(&t.distance, Dlg::kIdAngle), u"180.00");
  EXPECT_EQ(Field(&t.distance, Dlg::kIdDistance), u"0.00 ft");
  EXPECT_EQ(Field(&t.distance, Dlg::kIdExtentX), u"");
  EXPECT_EQ(Field(&t.distance, Dlg::kIdExtentY), u"");
  // Esc ends the figure without a result.
  EXPECT_EQ(t.distance.OnKeyDown(27, 0), 0);
  EXPECT_FALSE(t.distance.IsDrawing());
  EXPECT_TRUE(Annots(s, "Line").empty());
}

TEST(MeasureTools, AreaOfASquareInCentimetresToMetres) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.area);
  SetRatio(&t.area, u"1", 3, u"1", 7);
  for (POINT p : {s.At(100, 500), s.At(172, 500), s.At(172, 572), s.At(100, 572)})
    MoveClick(s, &t.area, p);
  EXPECT_TRUE(t.area.IsDrawing());
  MoveClick(s, &t.area, s.At(100, 500));
  EXPECT_FALSE(t.area.IsDrawing());
  EXPECT_EQ(Field(&t.area, Dlg::kIdResult), u"6.45 sq m");
  const auto polygons = Annots(s, "Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  CPDF_Dictionary* dict = polygons[0]->GetAnnotDict();
  EXPECT_EQ(Name(dict, "IT"), "PolygonDimension");
  EXPECT_EQ(Utf8(dict->GetWideText("Contents")), "Area:\n6.45 sq m");
  ASSERT_NE(dict->GetArray("Vertices"), nullptr);
  EXPECT_EQ(dict->GetArray("Vertices")->GetCount(), 8);
}

TEST(MeasureTools, AreaRefusesCrossingAndInLineVertices) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.area);
  // In line with the first two vertices: refused; beside them: taken.
  s.Click(&t.area, s.At(10, 10));
  s.Click(&t.area, s.At(10, 50));
  const int32_t before = t.area.GetPointCount();
  s.Click(&t.area, s.At(10, 80));
  EXPECT_EQ(t.area.GetPointCount(), before);
  s.Click(&t.area, s.At(20, 80));
  EXPECT_EQ(t.area.GetPointCount(), before + 1);
  EXPECT_EQ(t.area.OnKeyDown(27, 0), 0);

  // A press whose segment crosses the figure adds no vertex.
  for (POINT p : {s.At(100, 500), s.At(200, 500), s.At(200, 600)}) s.Click(&t.area, p);
  const int32_t count = t.area.GetPointCount();
  const POINT across = s.At(150, 450);
  EXPECT_EQ(t.area.OnLButtonDown(s.page_view, MK_LBUTTON, &across), 0);
  EXPECT_EQ(t.area.GetPointCount(), count);
  EXPECT_TRUE(Annots(s, "Polygon").empty());
}

TEST(MeasureTools, AreaClosesNearTheFirstVertexOnlyAfterTwoVertices) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.area);
  s.Click(&t.area, s.At(100, 500));
  s.Click(&t.area, s.At(104, 504));  // one vertex placed: this adds one
  EXPECT_TRUE(t.area.IsDrawing());
  EXPECT_EQ(t.area.GetPointCount(), 3);
  s.Click(&t.area, s.At(200, 600));
  s.Click(&t.area, s.At(104, 498));  // within 6 units of the first
  EXPECT_FALSE(t.area.IsDrawing());
  EXPECT_EQ(Annots(s, "Polygon").size(), 1u);
}

TEST(MeasureTools, PerimeterSumsTheClickedSegments) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.perimeter);
  SetRatio(&t.perimeter, u"1", 1, u"1", 1);
  s.Click(&t.perimeter, s.At(100, 500));
  s.Click(&t.perimeter, s.At(172, 500));
  const POINT third = s.At(172, 644);
  s.Click(&t.perimeter, third);
  EXPECT_EQ(Field(&t.perimeter, Dlg::kIdResult), u"3.00 inch");
  t.perimeter.OnLButtonDblClk(s.page_view, 0, &third);
  EXPECT_FALSE(t.perimeter.IsDrawing());
  const auto chains = Annots(s, "PolyLine");
  ASSERT_EQ(chains.size(), 1u);
  CPDF_Dictionary* dict = chains[0]->GetAnnotDict();
  EXPECT_EQ(Name(dict, "IT"), "PolyLineDimension");
  EXPECT_EQ(Utf8(dict->GetWideText("Contents")), "Perimeter:\n3.00 inch");
  EXPECT_EQ(Utf8(s.Undo()->GetUndoMenuText(s.document.get())), "&Undo Create 'Perimeter'");
}

TEST(MeasureTools, MarkupOffKeepsTheFigureAndCreatesNothing) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.area);
  SetRatio(&t.area, u"1", 1, u"1", 1, false);
  const CKL_WideString undo_before = s.Undo()->GetUndoMenuText(s.document.get());
  for (POINT p : {s.At(100, 500), s.At(172, 500), s.At(172, 572), s.At(100, 500)})
    MoveClick(s, &t.area, p);
  EXPECT_FALSE(t.area.IsDrawing());
  EXPECT_TRUE(t.area.IsShown());
  // Closed for drawing: the first vertex again at the end.
  ASSERT_EQ(t.area.GetPointCount(), 4);
  EXPECT_FLOAT_EQ(t.area.GetPoints()[3].y, t.area.GetPoints()[0].y);
  EXPECT_FLOAT_EQ(t.area.GetPoints()[3].x, t.area.GetPoints()[0].x);
  EXPECT_TRUE(Annots(s, "Polygon").empty());
  EXPECT_EQ(Utf8(s.Undo()->GetUndoMenuText(s.document.get())), Utf8(undo_before));
  s.Click(&t.area, s.At(300, 300));
  EXPECT_FALSE(t.area.IsShown());
}

TEST(MeasureTools, ARightPressHoldsBackTheNextVertex) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.perimeter);
  s.Click(&t.perimeter, s.At(100, 500));
  const POINT at = s.At(200, 500);
  t.perimeter.OnRButtonDown(s.page_view, MK_RBUTTON, &at);
  const int32_t count = t.perimeter.GetPointCount();
  s.Click(&t.perimeter, at);
  EXPECT_EQ(t.perimeter.GetPointCount(), count);
  // Esc waits for the right button's release too.
  EXPECT_EQ(t.perimeter.OnKeyDown(27, 0), 1);
  EXPECT_TRUE(t.perimeter.IsDrawing());
}

TEST(MeasureTools, AvailabilityFollowsTheDocumentsPermission) {
  InkSetup s;
  Tools t(s);
  EXPECT_EQ(t.distance.IsAvailable(), 1);
  s.owner.modify = false;
  EXPECT_EQ(t.distance.IsAvailable(), 0);
  s.owner.modify = true;
  s.owner.xfa_kind = 1;
  EXPECT_EQ(t.area.IsAvailable(), 0);
  s.owner.xfa_kind = 0;
  // Only the Area tool has the no-entry cursor, loaded when it is attached.
  t.area.Attach(&s.f.app);
  t.distance.Attach(&s.f.app);
  EXPECT_NE(t.area.GetNoEntryCursor(), nullptr);
  EXPECT_EQ(t.distance.GetNoEntryCursor(), nullptr);
  EXPECT_EQ(t.distance.GetName(), CKL_ByteString("Distance"));
  EXPECT_EQ(t.perimeter.GetName(), CKL_ByteString("Perimeter"));
  EXPECT_EQ(t.area.GetName(), CKL_ByteString("Area"));
  EXPECT_TRUE(Reader_IsMeasurePageViewShown(s.page_view, &s.f.app));
  EXPECT_FALSE(Reader_IsMeasurePageViewShown(nullptr, &s.f.app));
}

// The line of the last menu shown that holds text, "" without one.
std::string MenuLine(InkSetup& s, const std::string& text) {
  const auto menus = s.ui.Menus();
  if (menus.empty()) return "";
  std::istringstream lines(plat::test::UiSession::MenuText(menus.back()));
  for (std::string line; std::getline(lines, line);)
    if (line.find(text) != std::string::npos) return line;
  return "";
}

TEST(MeasureTools, TheContextMenuCompletesOrCancels) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.perimeter);
  MoveClick(s, &t.perimeter, s.At(100, 500));
  MoveClick(s, &t.perimeter, s.At(200, 500));
  const POINT at = s.At(200, 600);
  // Two vertices: "Complete" is greyed.
  t.perimeter.OnRButtonDown(s.page_view, MK_RBUTTON, &at);
  s.ui.AnswerMenuCancel();
  EXPECT_EQ(t.perimeter.OnRButtonUp(s.page_view, 0, &at), 1);
  const std::string greyed = MenuLine(s, "Complete Measurement");
  ASSERT_NE(greyed, "");
  EXPECT_NE(greyed.find("gray"), std::string::npos) << greyed;
  EXPECT_TRUE(t.perimeter.IsDrawing());
  // A third vertex: enabled at the next opening, and it finishes.
  MoveClick(s, &t.perimeter, at);
  t.perimeter.OnRButtonDown(s.page_view, MK_RBUTTON, &at);
  s.ui.AnswerMenu(25025);
  EXPECT_EQ(t.perimeter.OnRButtonUp(s.page_view, 0, &at), 1);
  EXPECT_EQ(MenuLine(s, "Complete Measurement").find("gray"), std::string::npos);
  EXPECT_FALSE(t.perimeter.IsDrawing());
  EXPECT_EQ(Annots(s, "PolyLine").size(), 1u);

  // Cancel ends a distance without a result.
  s.MakeCurrent(&t.distance);
  MoveClick(s, &t.distance, s.At(100, 300));
  Move(s, &t.distance, s.At(200, 300));
  s.ui.AnswerMenu(25026);
  EXPECT_EQ(t.distance.OnRButtonUp(s.page_view, 0, &at), 1);
  EXPECT_FALSE(t.distance.IsDrawing());
  EXPECT_TRUE(Annots(s, "Line").empty());
  // Not drawing: the release is not handled.
  EXPECT_EQ(t.distance.OnRButtonUp(s.page_view, 0, &at), 0);
}

TEST(MeasureTools, TheRubberBandAndTheMarksOfAKeptFigure) {
  InkSetup s;
  Tools t(s);
  s.MakeCurrent(&t.area);
  SetRatio(&t.area, u"1", 1, u"1", 1, false);
  for (POINT p : {s.At(100, 500), s.At(172, 500), s.At(172, 572), s.At(100, 500)})
    MoveClick(s, &t.area, p);
  ASSERT_TRUE(t.area.IsShown());
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 700, 900);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 700, 900};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Another view's paint draws nothing.
  t.area.OnDraw(&s.other_view->view, dc, nullptr, 0);
  const POINT a = s.At(100, 500), b = s.At(172, 500), c = s.At(172, 572);
  const POINT middle{(a.x + b.x) / 2, a.y};
  EXPECT_EQ(GetPixel(dc, middle.x, middle.y), RGB(255, 255, 255));
  t.area.OnDraw(&s.view->view, dc, nullptr, 0);
  EXPECT_EQ(GetPixel(dc, middle.x, middle.y), RGB(255, 0, 0));
  // The closing edge and a square mark beside a vertex.
  const POINT closing{(a.x + c.x) / 2, (a.y + c.y) / 2};
  EXPECT_EQ(GetPixel(dc, closing.x, closing.y), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, b.x + 3, b.y - 1), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
TEST(MeasureTools, DistanceStartsAgainOnAnotherPageView) {
  InkSetup s;
  Tools t(s);
  ASSERT_NE(s.next_page_view, nullptr);
  s.MakeCurrent(&t.distance);
  MoveClick(s, &t.distance, s.At(100, 600));
  ASSERT_TRUE(t.distance.IsDrawing());
  EXPECT_EQ(t.distance.GetPageView(), s.page_view);
  const int32_t started = t.distance.GetPointCount();
  // The second press lands on the next page: the figure begins there
  // instead of ending across two pages.
  POINT there = s.At(200, 600, 1);
  t.distance.OnMouseMove(s.next_page_view, 0, &there);
  t.distance.OnLButtonDown(s.next_page_view, MK_LBUTTON, &there);
  t.distance.OnLButtonUp(s.next_page_view, 0, &there);
  EXPECT_TRUE(t.distance.IsDrawing());
  EXPECT_EQ(t.distance.GetPageView(), s.next_page_view);
  // The same figure as a first click makes, from the new page's point.
  ASSERT_EQ(t.distance.GetPointCount(), started);
  EXPECT_NEAR(t.distance.GetPoints()[0].x, 200, 1);
  EXPECT_NEAR(t.distance.GetPoints()[0].y, 600, 1);
  EXPECT_TRUE(Annots(s, "Line").empty());
  EXPECT_TRUE(s.document->GetPage(1)->GetAnnotObjects().empty());
}

TEST(MeasureTools, TheWindowsCloseBoxMakesHandCurrent) {
  InkSetup s;
  Tools t(s);
  for (CReader_MeasureTool* tool : {static_cast<CReader_MeasureTool*>(&t.distance),
                                    static_cast<CReader_MeasureTool*>(&t.perimeter),
                                    static_cast<CReader_MeasureTool*>(&t.area)}) {
    s.MakeCurrent(tool);
    ASSERT_NE(tool->GetWindow(), nullptr);
    HWND hwnd = tool->GetWindow()->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    CReader_Tool* current = s.f.app.GetCurrentTool();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetName(), "Hand") << static_cast<const char*>(tool->GetName());
    // The window is gone from the screen.
    EXPECT_FALSE(IsWindow(hwnd) && IsWindowVisible(hwnd));
  }
}

}  // namespace measuretools_test
