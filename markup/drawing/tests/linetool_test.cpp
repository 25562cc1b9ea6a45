// The Line and Arrow tools: the 45-degree snap, the short release, the
// defaults of a new line and arrow with their undo captions, Cloudy made
// solid, Shift snapping, clipping at the page border (also along the top
// row), the Ctrl marquee, the right-button release, the swallowed keys
// and the availability answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/handlers/creader_lineannothandler.h"
#include "markup/drawing/tests/line_test_support.h"
#include "markup/drawing/tools/creader_linetool.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"

namespace linetool_test {
namespace {

using ink_test::InkSetup;
using line_test::Lines;
using line_test::Points;
using line_test::UndoText;
using line_test::Utf8;

TEST(LineSnap, VectorsTurnToTheNearest45DegreeStep) {
  struct Case {
    POINT to;
    POINT expected;
  };
  const POINT from{100, 100};
  const Case cases[] = {
      {{200, 110}, {200, 100}},  // 5.7 degrees: horizontal
      {{200, 16}, {192, 8}},     // 40 degrees up: 45 (length 130.6 * 0.7071)
      {{110, 200}, {100, 200}},  // 84 degrees down: vertical
      {{50, 97}, {50, 100}},     // almost 180 degrees
      {{101, 100}, {101, 100}},  // 1 pixel: not snapped
      {{100, 101}, {100, 101}}, {{100, 100}, {100, 100}},
  };
  for (const Case& c : cases) {
    const POINT p = Reader_SnapTo45Degrees(from, c.to);
    EXPECT_EQ(p.x, c.expected.x) << c.to.x << "," << c.to.y;
    EXPECT_EQ(p.y, c.expected.y) << c.to.x << "," << c.to.y;
  }
}

struct LineFixture {
  InkSetup s;
  CReader_LineTool* line = line_test::LineTool(s);
  CReader_LineTool* arrow = line_test::ArrowTool(s);
};

TEST(LineTool, AShortReleaseMakesNothing) {
  LineFixture t;
  ASSERT_NE(t.line, nullptr);
  t.s.MakeCurrent(t.line);
  const std::string before = UndoText(t.s);
  t.s.Drag(t.line, t.s.At(100, 600), t.s.At(101, 600));
  EXPECT_TRUE(Lines(t.s).empty());
  EXPECT_EQ(UndoText(t.s), before);
  EXPECT_EQ(t.s.document->GetSelectedAnnotCount(), 0);
  EXPECT_FALSE(t.line->IsDragging());
  EXPECT_EQ(t.line->GetPageView(), nullptr);
}

TEST(LineTool, NewLinesAndArrowsTakeTheDefaults) {
  struct Case {
    bool arrow;
    const char* subject;
    const char* intent;
    const char* ending;
  };
  for (const Case c :
       {Case{false, "Line", "", "None"}, Case{true, "Arrow", "LineArrow", "OpenArrow"}}) {
    LineFixture t;
    CReader_LineTool* tool = c.arrow ? t.arrow : t.line;
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(tool->GetName())), c.subject);
    t.s.MakeCurrent(tool);
    t.s.Drag(tool, t.s.At(100, 600), t.s.At(300, 500));
    ASSERT_EQ(Lines(t.s).size(), 1u) << c.subject;
    CReader_LineAnnot* made = Lines(t.s)[0];
    EXPECT_EQ(c.arrow, dynamic_cast<CReader_ArrowAnnot*>(made) != nullptr);
    const std::vector<float> l = Points(made);
    EXPECT_NEAR(l[0], 100, 1.0f);
    EXPECT_NEAR(l[1], 600, 1.0f);
    EXPECT_NEAR(l[2], 300, 1.0f);
    EXPECT_NEAR(l[3], 500, 1.0f);
    CPDF_Dictionary* dict = made->GetAnnotDict();
    EXPECT_EQ(made->GetFlags(), 4);
    uint32_t color = 0;
    EXPECT_TRUE(made->GetColor(color));
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_FALSE(dict->HasKey("IC"));
    int32_t width = 0, style = 0, opacity = 100;
    made->GetBorderWidth(width);
    made->GetBorderStyle(style);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(style, 1);
    if (made->GetOpacity(opacity)) {
      EXPECT_EQ(opacity, 100);
    }
    EXPECT_EQ(std::string(static_cast<const char*>(made->GetIntent())), c.intent);
    CPDF_Array* ends = dict->GetArray("LE");
    ASSERT_NE(ends, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(ends->GetString(0))), "None");
    EXPECT_EQ(std::string(static_cast<const char*>(ends->GetString(1))), c.ending);
    CKL_WideString subject;
    made->GetSubject(subject);
    EXPECT_EQ(Utf8(subject), c.subject);
    EXPECT_TRUE(dict->HasKey("CreationDate"));
    EXPECT_TRUE(made->HasAppearance());
    EXPECT_NE(UndoText(t.s).find(std::string("Create '") + c.subject + "'"), std::string::npos)
        << UndoText(t.s);
    EXPECT_TRUE(made->IsSelected());
    EXPECT_EQ(t.s.document->GetFocusAnnot(), made);
    // Undo takes it away again.
    t.s.Undo()->Undo(t.s.document.get());
    EXPECT_TRUE(Lines(t.s).empty());
  }
}

TEST(LineTool, StoredStylesApplyAndCloudyDrawsSolid) {
  LineFixture t;
  CReader_SettingsStore* store = t.s.f.app.GetSettingsStore();
  store->WriteString(kReaderLineSection, u"BorderType", u"Cloudy");
  store->WriteString(kReaderLineSection, u"LineStarting", u"Circle");
  store->WriteInt(kReaderLineSection, u"Thickness", 5);
  store->WriteInt(kReaderLineSection, u"Color", 0x00FF00);
  store->WriteInt(kReaderLineSection, u"HasSetting", 1);
  store->WriteInt(kReaderLineSection, u"FillColor", 0x123456);
  t.s.MakeCurrent(t.line);
  t.s.Drag(t.line, t.s.At(100, 600), t.s.At(300, 600));
  ASSERT_EQ(Lines(t.s).size(), 1u);
  CReader_LineAnnot* made = Lines(t.s)[0];
  int32_t style = 0, width = 0;
  made->GetBorderStyle(style);
  made->GetBorderWidth(width);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(width, 5);
  EXPECT_FALSE(made->GetAnnotDict()->HasKey("BE"));
  uint32_t color = 0, fill = 0;
  int32_t none = 0;
  made->GetColor(color);
  EXPECT_EQ(color, 0x00FF00u);
  EXPECT_TRUE(made->GetInteriorColor(fill, none));
  EXPECT_EQ(fill, 0x123456u);
  int32_t start = 0, end = 0;
  made->GetLineEndings(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 0);
}

TEST(LineTool, ShiftSnapsAndTheEndStaysOnThePage) {
  LineFixture t;
  t.s.MakeCurrent(t.line);
  // 40 degrees up and to the right: written at 45.
  const POINT from = t.s.At(100, 400);
  const POINT to{from.x + 153, from.y - 128};
  t.s.Drag(t.line, from, to, MK_SHIFT);
  ASSERT_EQ(Lines(t.s).size(), 1u);
  std::vector<float> l = Points(Lines(t.s)[0]);
  EXPECT_NEAR(std::atan2(l[3] - l[1], l[2] - l[0]) * 180 / 3.14159265, 45.0, 0.6);

  // Past the right border: the end lies on it, on the line from the start.
  t.s.Drag(t.line, t.s.At(500, 300), t.s.At(700, 400));
  ASSERT_EQ(Lines(t.s).size(), 2u);
  l = Points(Lines(t.s)[1]);
  EXPECT_NEAR(l[2], 612, 1.0f);
  EXPECT_NEAR(l[3], 300 + 100 * 112.0f / 200, 1.5f);
}

TEST(LineTool, ADragAlongTheTopRowEndsAtTheTopRightCorner) {
  LineFixture t;
  t.s.MakeCurrent(t.line);
  KL_RECT page{0, 0, 0, 0};
  t.s.page_view->GetPageRect(&page);
  const POINT from{page.left + 50, page.top};
  t.line->OnLButtonDown(t.s.page_view, MK_LBUTTON, &from);
  const POINT out{page.right + 80, page.top};
  t.line->OnMouseMove(t.s.page_view, MK_LBUTTON, &out);
  EXPECT_EQ(t.line->GetEnd().x, page.right);
  EXPECT_EQ(t.line->GetEnd().y, page.top);
  t.line->OnLButtonUp(t.s.page_view, 0, &out);
  ASSERT_EQ(Lines(t.s).size(), 1u);
  const std::vector<float> l = Points(Lines(t.s)[0]);
  EXPECT_NEAR(l[2], 612, 1.0f);
  EXPECT_NEAR(l[3], 792, 1.0f);
}

TEST(LineTool, CtrlSelectsLinesAndArrowsUnderTheMarquee) {
  LineFixture t;
  t.s.MakeCurrent(t.line);
  t.s.Drag(t.line, t.s.At(100, 600), t.s.At(200, 600));
  t.s.Drag(t.line, t.s.At(100, 550), t.s.At(200, 550));
  t.s.MakeCurrent(t.arrow);
  t.s.Drag(t.arrow, t.s.At(100, 500), t.s.At(200, 500));
  t.s.Drag(t.arrow, t.s.At(400, 200), t.s.At(500, 200));
  ASSERT_EQ(Lines(t.s).size(), 4u);
  t.s.Drag(t.arrow, t.s.At(80, 620), t.s.At(250, 480), MK_CONTROL);
  EXPECT_EQ(Lines(t.s).size(), 4u);
  ASSERT_EQ(t.s.document->GetSelectedAnnotCount(), 3);
  EXPECT_EQ(t.s.document->GetFocusAnnot(), Lines(t.s)[0]);
  EXPECT_FALSE(Lines(t.s)[3]->IsSelected());
}

TEST(LineTool, TheRightButtonEndsTheGestureAndKeysWaitForIt) {
  LineFixture t;
  t.s.MakeCurrent(t.line);
  EXPECT_EQ(t.line->OnKeyDown('A', 0), 0);
  const POINT a = t.s.At(100, 600), b = t.s.At(250, 600);
  EXPECT_EQ(t.line->OnLButtonDown(t.s.page_view, MK_LBUTTON, &a), 1);
  t.line->OnMouseMove(t.s.page_view, MK_LBUTTON, &b);
  EXPECT_EQ(t.line->OnKeyDown('A', 0), 1);
  EXPECT_EQ(t.line->OnMouseWheel(t.s.page_view, 0, 120, &b), 1);
  EXPECT_EQ(t.line->IsCapturing(), 1);
  EXPECT_EQ(t.line->OnRButtonUp(t.s.page_view, 0, &b), 1);
  EXPECT_EQ(Lines(t.s).size(), 1u);
  EXPECT_EQ(t.line->OnRButtonUp(t.s.page_view, 0, &b), 0);
  EXPECT_EQ(t.line->IsCapturing(), 0);
  // A press outside the page area is not the tool's.
  const POINT outside{2, 2};
  EXPECT_EQ(t.line->OnLButtonDown(t.s.page_view, MK_LBUTTON, &outside), 0);
}

// The red pixels the tool's paint call draws on a white bitmap of the
// window's size.
int RedPixelsPainted(InkSetup& s, CReader_LineTool* tool) {
  KL_RECT page{0, 0, 0, 0};
  s.page_view->GetPageRect(&page);
  HDC window = GetDC(s.hwnd);
  HDC dc = CreateCompatibleDC(window);
  HBITMAP bitmap = CreateCompatibleBitmap(window, page.right + 10, page.bottom + 10);
  ReleaseDC(s.hwnd, window);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, page.right + 10, page.bottom + 10};
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  FillRect(dc, &all, white);
  DeleteObject(white);
  tool->OnDraw(s.page_view->GetDocView(), dc, nullptr, 0);
  int red = 0;
  for (int x = page.left; x < page.right; x += 2)
    for (int y = page.top; y < page.bottom; y += 2) {
      const COLORREF c = GetPixel(dc, x, y);
      red += (c & 0xFF) > 180 && ((c >> 8) & 0xFF) < 90 && ((c >> 16) & 0xFF) < 90;
    }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return red;
}

TEST(LineTool, ThePaintCallDrawsTheRubberBandOfALineDragOnly) {
  LineFixture t;
  t.s.MakeCurrent(t.line);
  EXPECT_EQ(RedPixelsPainted(t.s, t.line), 0);
  const POINT a = t.s.At(100, 600), b = t.s.At(300, 600);
  t.line->OnLButtonDown(t.s.page_view, MK_LBUTTON, &a);
  t.line->OnMouseMove(t.s.page_view, MK_LBUTTON, &b);
  EXPECT_GT(RedPixelsPainted(t.s, t.line), 50);
  t.line->OnLButtonUp(t.s.page_view, 0, &b);
  EXPECT_EQ(RedPixelsPainted(t.s, t.line), 0);
  t.line->OnLButtonDown(t.s.page_view, MK_LBUTTON | MK_CONTROL, &a);
  const POINT c = t.s.At(300, 500);
  t.line->OnMouseMove(t.s.page_view, MK_LBUTTON | MK_CONTROL, &c);
  EXPECT_TRUE(t.line->IsMarquee());
  EXPECT_EQ(RedPixelsPainted(t.s, t.line), 0);
  t.line->OnLButtonUp(t.s.page_view, MK_CONTROL, &c);
}

std::string Invalidated(const KL_RECT& r) {
  return "invalidate " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + " erase";
}

bool Logged(InkSetup& s, const std::string& line) {
  const std::vector<std::string>& log = s.view->window.log;
  return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(LineTool, ALineDragRepaintsThePageAreaAndAMarqueeOnlyItsRectangles) {
  LineFixture t;
  t.s.MakeCurrent(t.line);
  KL_RECT page{0, 0, 0, 0};
  t.s.page_view->GetPageRect(&page);
  const POINT a = t.s.At(100, 600), b = t.s.At(300, 500), c = t.s.At(350, 450);
  t.line->OnLButtonDown(t.s.page_view, MK_LBUTTON, &a);
  t.s.view->window.log.clear();
  t.line->OnMouseMove(t.s.page_view, MK_LBUTTON, &b);
  EXPECT_TRUE(Logged(t.s, Invalidated(page)));
  t.line->OnLButtonUp(t.s.page_view, 0, &b);

  const POINT d = t.s.At(100, 300);
  t.line->OnLButtonDown(t.s.page_view, MK_LBUTTON | MK_CONTROL, &d);
  t.line->OnMouseMove(t.s.page_view, MK_LBUTTON | MK_CONTROL, &b);
  t.s.view->window.log.clear();
  t.line->OnMouseMove(t.s.page_view, MK_LBUTTON | MK_CONTROL, &c);
  // The old marquee (d, b) joined with the new one (d, c), grown by 5.
  EXPECT_TRUE(Logged(t.s, Invalidated(KL_RECT{d.x - 5, b.y - 5, c.x + 5, d.y + 5})))
      << (t.s.view->window.log.empty() ? "" : t.s.view->window.log.back());
  EXPECT_FALSE(Logged(t.s, Invalidated(page)));
  t.line->OnLButtonUp(t.s.page_view, MK_CONTROL, &c);
}

TEST(LineTool, AvailabilityFollowsTheDocument) {
  LineFixture t;
  EXPECT_EQ(t.line->KeepOnDocumentSwitch(), 1);
  t.s.owner.modify = false;
  EXPECT_EQ(t.line->KeepOnDocumentSwitch(), 0);
  t.s.owner.modify = true;
  t.s.owner.xfa_kind = 1;
  EXPECT_EQ(t.arrow->KeepOnDocumentSwitch(), 0);
  t.s.owner.xfa_kind = 0;
  t.s.f.app.SetActiveDocument(nullptr);
  t.s.owner.modify = false;
  EXPECT_EQ(t.line->KeepOnDocumentSwitch(), 1);
  t.s.f.app.SetActiveDocument(t.s.document.get());
}

}  // namespace
}  // namespace linetool_test
