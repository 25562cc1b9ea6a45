// The polygon, polyline and cloud tools: sequences of clicks and what they
// leave (vertices, an open shape, a discarded one), the page-border clip,
// the Shift snap, the context menu and Escape, the Ctrl marquee, the keys
// of the made annotations read back from a saved file, and the pixels of
// the rubber band and of the cloud preview.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tests/pdf_test_util.h"
#include "markup/base/creader_markupannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "markup/drawing/tools/creader_vertextool.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace vertextool_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

CReader_VertexTool* ToolAt(InkSetup& s, int32_t index) {
  return s.module ? dynamic_cast<CReader_VertexTool*>(s.module->GetTool(index)) : nullptr;
}
CReader_VertexTool* Cloud(InkSetup& s) { return ToolAt(s, 0); }
CReader_VertexTool* Polygon(InkSetup& s) { return ToolAt(s, 5); }
CReader_VertexTool* PolyLine(InkSetup& s) { return ToolAt(s, 6); }

std::vector<CReader_MarkupAnnot*> Annots(InkSetup& s, const std::string& subtype,
                                         int32_t page_index = 0) {
  std::vector<CReader_MarkupAnnot*> out;
  CReader_Page* page = s.document ? s.document->GetPage(page_index) : nullptr;
  if (!page) return out;
  for (CReader_Annot* annot : page->GetAnnotObjects())
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
        markup && markup->GetSubtype() == subtype.c_str())
      out.push_back(markup);
  return out;
}

std::vector<CKL_PointF> Vertices(CReader_MarkupAnnot* annot) {
  CKL_ArrayTemplate<CKL_PointF> points;
  Reader_ReadVertices(annot->GetAnnotDict(), points);
  return std::vector<CKL_PointF>(points.GetData(), points.GetData() + points.GetSize());
}

// One input as the page window delivers it.
enum class Input { kClick, kDouble, kMove };
struct Step {
  Input input;
  float x, y;  // page point
  uint32_t flags;
};

void Feed(InkSetup& s, CReader_VertexTool* tool, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    const POINT p = s.At(step.x, step.y);
    switch (step.input) {
      case Input::kMove:
        tool->OnMouseMove(s.page_view, step.flags, &p);
        break;
      case Input::kClick:
        tool->OnMouseMove(s.page_view, step.flags, &p);
        tool->OnLButtonDown(s.page_view, step.flags | MK_LBUTTON, &p);
        tool->OnLButtonUp(s.page_view, step.flags, &p);
        break;
      case Input::kDouble:
        tool->OnMouseMove(s.page_view, step.flags, &p);
        tool->OnLButtonDown(s.page_view, step.flags | MK_LBUTTON, &p);
        tool->OnLButtonUp(s.page_view, step.flags, &p);
        tool->OnLButtonDblClk(s.page_view, step.flags | MK_LBUTTON, &p);
        tool->OnLButtonUp(s.page_view, step.flags, &p);
        break;
    }
  }
}

constexpr Input C = Input::kClick;
constexpr Input D = Input::kDouble;

TEST(VertexTool, SequencesOfClicksAndWhatTheyLeave) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool drawing;  // still drawing afterwards
    int fixed;     // fixed vertices while drawing
    int made;      // polygons made
    int vertices;  // vertices of the one made
  };
  const Case cases[] = {
      {"same pixel twice", {{C, 100, 400, 0}, {C, 100, 400, 0}, {C, 200, 400, 0}}, true, 2, 0, 0},
      {"double click at the last vertex",
       {{C, 100, 400, 0}, {C, 200, 400, 0}, {C, 200, 500, 0}, {D, 200, 500, 0}},
       false,
       0,
       1,
       3},
      {"three clicks and a double click",
       {{C, 100, 400, 0}, {C, 200, 400, 0}, {C, 200, 500, 0}, {D, 100, 500, 0}},
       false,
       0,
       1,
       4},
      {"one click and a double click", {{C, 100, 400, 0}, {D, 200, 400, 0}}, true, 2, 0, 0},
      {"a shape within 6 pixels but its last vertex",
       {{C, 100, 400, 0}, {C, 104, 400, 0}, {C, 104, 404, 0}, {D, 300, 300, 0}},
       false,
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    InkSetup s;
    CReader_VertexTool* tool = Polygon(s);
    ASSERT_NE(tool, nullptr);
    s.MakeCurrent(tool);
    Feed(s, tool, c.steps);
    EXPECT_EQ(tool->IsDrawing(), c.drawing) << c.name;
    if (c.drawing) {
      EXPECT_EQ(tool->GetPoints().GetSize(), c.fixed + 1) << c.name;
    }
    const auto made = Annots(s, "Polygon");
    ASSERT_EQ(static_cast<int>(made.size()), c.made) << c.name;
    if (c.made) {
      EXPECT_EQ(static_cast<int>(Vertices(made[0]).size()), c.vertices) << c.name;
    }
  }
}

TEST(VertexTool, ACompletedPolygonHasTheClickedVerticesAndIsSelected) {
  InkSetup s;
  CReader_VertexTool* tool = Polygon(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {C, 200, 400, 0}, {C, 200, 500, 0}, {D, 100, 500, 0}});
  const auto made = Annots(s, "Polygon");
  ASSERT_EQ(made.size(), 1u);
  const std::vector<CKL_PointF> v = Vertices(made[0]);
  const float expected[4][2] = {{100, 400}, {200, 400}, {200, 500}, {100, 500}};
  ASSERT_EQ(v.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].x, expected[i][0], 1.0);
    EXPECT_NEAR(v[i].y, expected[i][1], 1.0);
  }
  EXPECT_EQ(s.document->GetFocusAnnot(), made[0]);
  EXPECT_EQ(made[0]->IsSelected(), 1);
  EXPECT_EQ(Utf8(s.Undo()->GetUndoMenuText(s.document.get())), "&Undo Create 'Polygon'");
  s.Undo()->Undo(s.document.get());
  EXPECT_TRUE(Annots(s, "Polygon").empty());
  s.Undo()->Redo(s.document.get());
  EXPECT_EQ(Annots(s, "Polygon").size(), 1u);
}

TEST(VertexTool, AClickOutsideThePageLandsOnTheBorderTowardsIt) {
  InkSetup s;
  CReader_VertexTool* tool = Polygon(s);
  s.MakeCurrent(tool);
  // From (100, 400) towards (-100, 300): the left edge at y 350.
  Feed(s, tool, {{C, 100, 400, 0}, {C, -100, 300, 0}});
  ASSERT_EQ(tool->GetPoints().GetSize(), 3);
  EXPECT_NEAR(tool->GetPoints()[1].x, 0, 1.0);
  EXPECT_NEAR(tool->GetPoints()[1].y, 350, 1.0);

  // A crossing with a window coordinate of 0 keeps the click as it is.
  const POINT inner{100, 100}, outer{-50, 100};
  const POINT kept = Reader_ClipVertexToPage(inner, outer, RECT{0, 0, 200, 200});
  EXPECT_EQ(kept.x, -50);
  const POINT clipped = Reader_ClipVertexToPage(inner, POINT{300, 100}, RECT{0, 0, 200, 200});
  EXPECT_EQ(clipped.x, 200);
  EXPECT_EQ(clipped.y, 100);
}

TEST(VertexTool, ShiftTurnsASegmentToTheNearest45DegreesKeepingItsLength) {
  struct Case {
    POINT to;
    POINT expected;
  };
  // From (100, 100): 40 degrees upwards on the screen becomes 45; 10
  // degrees becomes 0; one pixel is left alone.
  const double r = 100;
  const POINT forty{100 + static_cast<LONG>(r * std::cos(0.6981317)),
                    100 - static_cast<LONG>(r * std::sin(0.6981317))};
  const double length = std::hypot(forty.x - 100.0, forty.y - 100.0);
  const LONG d = static_cast<LONG>(std::trunc(length * std::cos(3.14159265358979 / 4)));
  const Case cases[] = {
      {forty, {100 + d, 100 - d}},
      {{198, 117}, {199, 100}},
      {{101, 100}, {101, 100}},
      {{100, 40}, {100, 40}},
  };
  for (const Case& c : cases) {
    const POINT q = Reader_SnapVertex45(POINT{100, 100}, POINT{100, 100}, c.to);
    EXPECT_EQ(q.x, c.expected.x) << c.to.x << "," << c.to.y;
    EXPECT_EQ(q.y, c.expected.y) << c.to.x << "," << c.to.y;
  }
  // Through the tool: the second vertex at 45 degrees from the first.
  InkSetup s;
  CReader_VertexTool* tool = PolyLine(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {C, 176.6f, 464.3f, MK_SHIFT}});
  ASSERT_EQ(tool->GetPoints().GetSize(), 3);
  const CKL_PointF a = tool->GetPoints()[0], b = tool->GetPoints()[1];
  EXPECT_NEAR(b.x - a.x, b.y - a.y, 1.0);
  EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 100, 1.5);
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

TEST(VertexTool, TheContextMenuGreysCompleteAndADismissTakesTheVertexBack) {
  InkSetup s;
  CReader_VertexTool* tool = Polygon(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {Input::kMove, 200, 400, 0}});
  ASSERT_EQ(tool->GetPoints().GetSize(), 2);
  const POINT at = s.At(200, 400);
  s.ui.AnswerMenuCancel();
  EXPECT_EQ(tool->OnRButtonUp(s.page_view, 0, &at), 1);
  const std::string complete = MenuLine(s, "Complete Drawing Markup");
  ASSERT_NE(complete, "");
  EXPECT_NE(complete.find("gray"), std::string::npos) << complete;
  EXPECT_EQ(MenuLine(s, "Cancel Drawing Markup").find("gray"), std::string::npos);
  EXPECT_TRUE(tool->IsDrawing());
  EXPECT_EQ(tool->GetPoints().GetSize(), 2);

  // Two more vertices: "Complete" is offered and makes the polygon.
  Feed(s, tool, {{C, 200, 400, 0}, {Input::kMove, 200, 500, 0}});
  const POINT third = s.At(200, 500);
  s.ui.AnswerMenu(24013);
  EXPECT_EQ(tool->OnRButtonUp(s.page_view, 0, &third), 1);
  EXPECT_FALSE(tool->IsDrawing());
  ASSERT_EQ(Annots(s, "Polygon").size(), 1u);
  EXPECT_EQ(Vertices(Annots(s, "Polygon")[0]).size(), 3u);

  // "Cancel" drops the shape.
  Feed(s, tool, {{C, 300, 300, 0}, {C, 350, 300, 0}, {Input::kMove, 350, 350, 0}});
  const POINT last = s.At(350, 350);
  s.ui.AnswerMenu(24014);
  EXPECT_EQ(tool->OnRButtonUp(s.page_view, 0, &last), 1);
  EXPECT_FALSE(tool->IsDrawing());
  EXPECT_EQ(Annots(s, "Polygon").size(), 1u);
  EXPECT_EQ(tool->OnRButtonUp(s.page_view, 0, &last), 0);
}

TEST(VertexTool, EscapeWithTheMenuOpenClosesOnlyTheMenu) {
  InkSetup s;
  CReader_VertexTool* tool = PolyLine(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {C, 200, 400, 0}, {Input::kMove, 250, 450, 0}});
  int32_t during = -1;
  bool menu_was_open = false;
  plat::test::WindowMatch match;
  match.class_name = plat::kMenuClassName;
  s.ui.OnModal(match, [&](plat::test::UiSession& ui, HWND) {
    menu_was_open = tool->GetOpenMenu() != nullptr;
    during = tool->OnKeyDown(27, 0);
    // The menu takes the key itself and closes.
    ui.InjectKey(VK_ESCAPE, true);
    ui.InjectKey(VK_ESCAPE, false);
  });
  const POINT at = s.At(250, 450);
  tool->OnRButtonUp(s.page_view, 0, &at);
  EXPECT_TRUE(menu_was_open);
  EXPECT_EQ(during, 1);
  EXPECT_TRUE(tool->IsDrawing());
  EXPECT_EQ(tool->GetOpenMenu(), nullptr);
  // Without the menu Escape drops the shape and leaves the key to the page
  // window; the child-window clipping stays.
  HWND window = s.page_view->GetWindowHandle();
  EXPECT_EQ(tool->OnKeyDown(27, 0), 0);
  EXPECT_FALSE(tool->IsDrawing());
  EXPECT_NE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CLIPCHILDREN, 0);
  EXPECT_EQ(tool->OnKeyDown(27, 0), 0);
}

TEST(VertexTool, CtrlDragSelectsPolygonsAndMakesNothing) {
  InkSetup s;
  CReader_VertexTool* tool = Polygon(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {C, 150, 400, 0}, {D, 150, 450, 0}});
  Feed(s, tool, {{C, 300, 400, 0}, {C, 350, 400, 0}, {D, 350, 450, 0}});
  ASSERT_EQ(Annots(s, "Polygon").size(), 2u);
  s.document->ClearAnnotSelection();
  s.Drag(tool, s.At(80, 480), s.At(380, 380), MK_CONTROL);
  EXPECT_FALSE(tool->IsDrawing());
  EXPECT_EQ(Annots(s, "Polygon").size(), 2u);
  EXPECT_EQ(s.document->GetSelectedAnnotCount(), 2);
  EXPECT_EQ(s.document->GetFocusAnnot(), Annots(s, "Polygon")[0]);
}

TEST(VertexTool, APolylineWithCloudyBorderTypeIsSolidAndKeepsItsEndings) {
  InkSetup s;
  CReader_SettingsStore* store = s.f.app.GetSettingsStore();
  store->WriteString(kReaderPolylineSection, u"BorderType", u"Cloudy");
  store->WriteString(kReaderPolylineSection, u"LineStarting", u"ClosedArrow");
  store->WriteString(kReaderPolylineSection, u"LineEnding", u"Circle");
  store->WriteInt(kReaderPolylineSection, u"HasSetting", 1);
  store->WriteInt(kReaderPolylineSection, u"FillColor", 0x00FF00);
  store->WriteString(kReaderPolylineSection, u"Author", u"Tess");
  CReader_VertexTool* tool = PolyLine(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {C, 200, 450, 0}, {C, 300, 400, 0}, {D, 400, 450, 0}});
  ASSERT_EQ(Annots(s, "PolyLine").size(), 1u);
  const std::string path = s.temp.Path("saved.pdf");
  ASSERT_TRUE(pdftest::Save(s.parser->GetDocument(), path));
  if (!drawing_test::HavePython("pikepdf")) GTEST_SKIP() << "pikepdf is not installed";
  const std::string keys =
      pdftest::Shell(PAGORY_PYTHON
                     " -c '\n"
                     "import sys, pikepdf\n"
                     "pdf = pikepdf.open(sys.argv[1])\n"
                     "a = [x for x in pdf.pages[0].Annots if x.Subtype == \"/PolyLine\"][0]\n"
                     "print(\"V\", \" \".join(\"%.0f\" % float(v) for v in a.Vertices))\n"
                     "print(\"IC\", \" \".join(\"%g\" % float(v) for v in a.IC))\n"
                     "print(\"BS\", a.BS.get(\"/S\"), float(a.BS.W))\n"
                     "print(\"BE\", a.get(\"/BE\"))\n"
                     "print(\"LE\", \" \".join(str(v) for v in a.LE))\n"
                     "print(\"Subj\", str(a.Subj), \"T\", str(a.T), \"F\", int(a.F))\n"
                     "print(\"D\", str(a.CreationDate)[:2])\n"
                     "' " +
                     pdftest::Quote(path));
  EXPECT_NE(keys.find("V 100 400 200 450 300 400 400 450"), std::string::npos) << keys;
  EXPECT_NE(keys.find("IC 0 1 0"), std::string::npos) << keys;
  EXPECT_NE(keys.find("BS /S 2"), std::string::npos) << keys;
  EXPECT_NE(keys.find("BE None"), std::string::npos) << keys;
  EXPECT_NE(keys.find("LE /ClosedArrow /Circle"), std::string::npos) << keys;
  EXPECT_NE(keys.find("Subj PolyLine T Tess F 4"), std::string::npos) << keys;
  EXPECT_NE(keys.find("D D:"), std::string::npos) << keys;
}

TEST(VertexTool, ACloudIsACloudyPolygonOrADashedOneAndUndoes) {
  InkSetup s;
  CReader_VertexTool* tool = Cloud(s);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetName(), "Cloudy");
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {C, 200, 400, 0}, {C, 200, 500, 0}, {D, 100, 500, 0}});
  ASSERT_EQ(Annots(s, "Polygon").size(), 1u);
  CReader_MarkupAnnot* cloud = Annots(s, "Polygon")[0];
  EXPECT_NE(dynamic_cast<CReader_CloudAnnot*>(cloud), nullptr);
  EXPECT_EQ(cloud->GetIntent(), "PolygonCloud");
  CPDF_Dictionary* dict = cloud->GetAnnotDict();
  CPDF_Dictionary* be = dict->GetDict("BE");
  ASSERT_NE(be, nullptr);
  EXPECT_EQ(be->GetString("S"), "C");
  EXPECT_EQ(be->GetInteger("I"), 2);
  CPDF_Dictionary* bs = dict->GetDict("BS");
  EXPECT_TRUE(!bs || !bs->HasKey("S"));
  CKL_WideString subject;
  cloud->GetSubject(subject);
  EXPECT_EQ(Utf8(subject), "Cloudy");
  EXPECT_EQ(Utf8(s.Undo()->GetUndoMenuText(s.document.get())), "&Undo Create 'Cloudy'");
  s.Undo()->Undo(s.document.get());
  EXPECT_TRUE(Annots(s, "Polygon").empty());

  s.f.app.GetSettingsStore()->WriteString(kReaderCloudySection, u"BorderType", u"Dashed");
  Feed(s, tool, {{C, 100, 400, 0}, {C, 200, 400, 0}, {C, 200, 500, 0}, {D, 100, 500, 0}});
  ASSERT_EQ(Annots(s, "Polygon").size(), 1u);
  CReader_MarkupAnnot* dashed = Annots(s, "Polygon")[0];
  EXPECT_EQ(dashed->GetIntent(), "PolygonCloud");
  int32_t style = 0;
  EXPECT_TRUE(dashed->GetBorderStyle(style));
  EXPECT_EQ(style, 2);
  EXPECT_EQ(dashed->GetAnnotDict()->GetDict("BE"), nullptr);
}

TEST(VertexTool, AnotherDocumentWindowOrTheAppGoingAwayDropsTheShape) {
  InkSetup s;
  CReader_VertexTool* tool = Cloud(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {C, 200, 400, 0}});
  ASSERT_TRUE(tool->IsDrawing());
  s.view->window.log.clear();
  s.f.app.FireDocumentDeactivated(s.document.get());
  EXPECT_FALSE(tool->IsDrawing());
  EXPECT_EQ(tool->GetPoints().GetSize(), 0);
  // The cloud repaints what its shape covered.
  ASSERT_FALSE(s.view->window.log.empty());
  EXPECT_EQ(s.view->window.log.back().rfind("invalidate ", 0), 0u);

  Feed(s, tool, {{C, 100, 400, 0}, {C, 200, 400, 0}});
  ASSERT_TRUE(tool->IsDrawing());
  s.f.app.FireActivateApp(1);
  EXPECT_TRUE(tool->IsDrawing());
  s.f.app.FireActivateApp(0);
  EXPECT_FALSE(tool->IsDrawing());
}

TEST(VertexTool, AShapeOnAClosingDocumentIsForgotten) {
  InkSetup s;
  CReader_VertexTool* tool = Polygon(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}, {C, 200, 400, 0}});
  ASSERT_TRUE(tool->IsDrawing());
  s.f.app.FireDocumentWillClose(nullptr);
  EXPECT_TRUE(tool->IsDrawing());
  s.f.app.FireDocumentWillClose(s.document.get());
  EXPECT_FALSE(tool->IsDrawing());
  EXPECT_EQ(tool->GetPageView(), nullptr);
}

// Red pixels of the image within the rectangle.
int RedPixels(const plat::Image& image, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y)
    for (int x = std::max(0, left); x < std::min(image.width, right); ++x) {
      // BGRA.
      const uint32_t c = image.At(x, y);
      const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (r > 180 && g < 90 && b < 90) ++count;
    }
  return count;
}

TEST(VertexTool, TheRubberBandAndTheCloudPreviewArePainted) {
  InkSetup s;
  CReader_VertexTool* tool = Polygon(s);
  s.MakeCurrent(tool);
  Feed(s, tool, {{C, 100, 400, 0}});
  for (int x = 110; x <= 300; x += 10)
    Feed(s, tool, {{Input::kMove, static_cast<float>(x), 400, 0}});
  HWND window = s.page_view->GetWindowHandle();
  HDC dc = GetDC(window);
  EXPECT_EQ(tool->OnDraw(s.page_view->GetDocView(), dc, nullptr, 0), 1);
  ReleaseDC(window, dc);
  plat::Image shot = s.ui.Capture(window);
  const POINT a = s.At(100, 400), b = s.At(300, 400);
  // A line of about 2.7 pixels from the last vertex to the pointer, and
  // nothing beyond the pointer.
  EXPECT_GT(RedPixels(shot, a.x + 5, a.y - 4, b.x - 5, a.y + 4), 2 * (b.x - a.x - 10));
  EXPECT_EQ(RedPixels(shot, b.x + 10, a.y - 4, b.x + 100, a.y + 4), 0);
  tool->OnKeyDown(27, 0);

  // The cloud tool previews bumps: red outside the straight edge too.
  CReader_VertexTool* cloud = Cloud(s);
  s.MakeCurrent(cloud);
  s.ui.RunUntilIdle();
  Feed(s, cloud, {{C, 100, 300, 0}, {C, 300, 300, 0}, {Input::kMove, 300, 200, 0}});
  dc = GetDC(window);
  EXPECT_EQ(cloud->OnDraw(s.page_view->GetDocView(), dc, nullptr, 0), 1);
  ReleaseDC(window, dc);
  shot = s.ui.Capture(window);
  const POINT c = s.At(100, 300), d = s.At(300, 300);
  EXPECT_GT(RedPixels(shot, c.x + 10, c.y - 40, d.x - 10, c.y - 3), 20);
  EXPECT_EQ(RedPixels(shot, c.x + 10, c.y - 2, d.x - 10, c.y + 2) > (d.x - c.x - 20) * 3, false);
}

TEST(VertexTool, ThePolylinePreviewShowsItsLineStartAtTheFirstVertex) {
  // The red pixels beside the first vertex, off the line itself, with and
  // without a starting ending.
  auto beside_start = [](const char16_t* start) {
    InkSetup s;
    s.f.app.GetSettingsStore()->WriteString(kReaderPolylineSection, u"LineStarting", start);
    CReader_VertexTool* tool = PolyLine(s);
    s.MakeCurrent(tool);
    Feed(s, tool, {{C, 100, 400, 0}, {Input::kMove, 200, 400, 0}});
    HWND window = s.page_view->GetWindowHandle();
    HDC dc = GetDC(window);
    tool->OnDraw(s.page_view->GetDocView(), dc, nullptr, 0);
    ReleaseDC(window, dc);
    const plat::Image shot = s.ui.Capture(window);
    const POINT p = s.At(100, 400);
    return RedPixels(shot, p.x - 30, p.y - 30, p.x + 30, p.y - 3) +
           RedPixels(shot, p.x - 30, p.y + 3, p.x + 30, p.y + 30);
  };
  EXPECT_EQ(beside_start(u"None"), 0);
  EXPECT_GT(beside_start(u"ClosedArrow"), 20);
  EXPECT_GT(beside_start(u"Circle"), 20);
}

TEST(VertexTool, IsEnabledFollowsTheDocumentsPermissions) {
  InkSetup s;
  CReader_VertexTool* tool = Polygon(s);
  EXPECT_EQ(tool->IsEnabled(), 1);
  s.owner.modify = false;
  EXPECT_EQ(tool->IsEnabled(), 0);
  s.owner.modify = true;
  s.owner.xfa_kind = 1;
  EXPECT_EQ(tool->IsEnabled(), 0);
  s.owner.xfa_kind = 0;
  s.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(tool->IsEnabled(), 1);
}

}  // namespace
}  // namespace vertextool_test
