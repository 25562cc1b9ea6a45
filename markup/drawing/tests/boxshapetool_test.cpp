// The Oval and Rectangle tools: the short release, Shift squaring and the
// clip at the page border, the Ctrl marquee, the right-button release, the
// defaults of a new oval and rectangle with their undo captions, the styles
// that show no preview, the cloudy preview against the created cloud, and
// the availability test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "annot/undo/creader_undomanager.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/creader_markupannot.h"
#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/feedback/reader_boxshapepreview.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "markup/drawing/tools/creader_boxshapetool.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"

namespace boxshapetool_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

CReader_BoxShapeTool* ToolOf(InkSetup& s, bool ellipse) {
  return s.module ? static_cast<CReader_BoxShapeTool*>(s.module->GetTool(ellipse ? 4 : 3))
                  : nullptr;
}

std::vector<CReader_MarkupAnnot*> Shapes(InkSetup& s, const char* subtype) {
  std::vector<CReader_MarkupAnnot*> out;
  for (CReader_Annot* annot : s.document->GetPage(0)->GetAnnotObjects())
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
        markup && markup->GetSubtype() == subtype)
      out.push_back(markup);
  return out;
}

// A press, moves in steps of at most 10 pixels, and the release, with the
// key flags at every step.
void DragWith(CReader_Tool* tool, CReader_PageView* view, POINT from, POINT to, uint32_t flags,
              bool right = false) {
  tool->OnLButtonDown(view, flags | MK_LBUTTON, &from);
  const int steps = std::max(1L, std::max(std::labs(to.x - from.x), std::labs(to.y - from.y)) / 10);
  for (int i = 1; i <= steps; ++i) {
    const POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    tool->OnMouseMove(view, flags | MK_LBUTTON, &p);
  }
  if (right)
    tool->OnRButtonUp(view, flags, &to);
  else
    tool->OnLButtonUp(view, flags, &to);
}

void Store(InkSetup& s, const char16_t* section, const char16_t* key, const char16_t* value) {
  s.f.app.GetSettingsStore()->WriteString(section, key, value);
}

TEST(BoxShapeTool, TheModuleMakesAndNamesBothTools) {
  InkSetup s;
  CReader_BoxShapeTool* oval = ToolOf(s, true);
  CReader_BoxShapeTool* rectangle = ToolOf(s, false);
  ASSERT_TRUE(oval && rectangle);
  EXPECT_EQ(std::string(oval->GetName()), "Ellipse");
  EXPECT_EQ(std::string(rectangle->GetName()), "Rectangle");
  EXPECT_NE(dynamic_cast<CReader_EllipseTool*>(oval), nullptr);
  EXPECT_NE(dynamic_cast<CReader_RectangleTool*>(rectangle), nullptr);
  EXPECT_NE(s.module->GetOvalHandler(), nullptr);
  EXPECT_NE(s.module->GetRectangleHandler(), nullptr);
  // Kept on a document switch only where annotations may be changed.
  EXPECT_EQ(oval->KeepOnDocumentSwitch(), 1);
  s.owner.modify = false;
  EXPECT_EQ(oval->KeepOnDocumentSwitch(), 0);
  s.owner.modify = true;
  s.owner.xfa_kind = 1;
  EXPECT_EQ(rectangle->KeepOnDocumentSwitch(), 0);
  s.owner.xfa_kind = 0;
  s.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(rectangle->KeepOnDocumentSwitch(), 1);
}

TEST(BoxShapeTool, TheirButtonsAreEnabledAndMakeThemCurrent) {
  InkSetup s;
  CReader_Toolbar* bar = s.f.app.GetUIManager()->FindToolbar(CKL_ByteString("Drawing"), nullptr);
  ASSERT_NE(bar, nullptr);
  struct Case {
    const char* button;
    const char* tool;
  };
  for (const Case& c : {Case{"Oval Tool", "Ellipse"}, Case{"Rectangle Tool", "Rectangle"}}) {
    CReader_ToolButton* button = bar->FindButtonByName(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    EXPECT_EQ(button->ComputeEnabled(), 1) << c.button;
    EXPECT_EQ(button->RunExecuteProc(), 1) << c.button;
    s.host.RunPosted();
    CReader_Tool* current = s.f.app.GetCurrentTool();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(std::string(current->GetName()), c.tool);
    EXPECT_EQ(button->ComputeMarked(), 1) << c.button;
    EXPECT_EQ(s.f.app.FindRegisteredTool(c.tool), current);
  }
}

TEST(BoxShapeTool, ANewOvalAndRectangleTakeTheDefaults) {
  struct Case {
    bool ellipse;
    const char* subtype;
    const char* subject;
  };
  for (const Case& c : {Case{true, "Circle", "Oval"}, Case{false, "Square", "Rectangle"}}) {
    InkSetup s;
    CReader_BoxShapeTool* tool = ToolOf(s, c.ellipse);
    ASSERT_NE(tool, nullptr);
    s.MakeCurrent(tool);
    const POINT from = s.At(100, 500), to = s.At(300, 400);
    DragWith(tool, s.page_view, from, to, 0);
    EXPECT_FALSE(tool->IsDragging());
    const auto shapes = Shapes(s, c.subtype);
    ASSERT_EQ(shapes.size(), 1u) << c.subtype;
    CReader_MarkupAnnot* annot = shapes[0];
    EXPECT_EQ(annot->GetFlags(), 4);
    uint32_t color = 0;
    EXPECT_TRUE(annot->GetColor(color));
    EXPECT_EQ(color, 0x0000FFu);
    uint32_t interior = 0;
    int32_t none = 0;
    annot->GetInteriorColor(interior, none);
    EXPECT_NE(none, 0);
    int32_t width = 0, style = 0;
    annot->GetBorderWidth(width);
    annot->GetBorderStyle(style);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(style, 1);
    CKL_WideString subject;
    annot->GetSubject(subject);
    EXPECT_EQ(Utf8(subject), c.subject);
    CPDF_Dictionary* dict = annot->GetAnnotDict();
    EXPECT_TRUE(dict->HasKey("CreationDate"));
    EXPECT_FALSE(dict->HasKey("CA") && dict->GetNumber("CA") != 1.0f);
    // The inner rectangle is the drag's page rectangle; a plain shape has
    // no margins.
    CKL_FloatRect rect = annot->GetRect();
    EXPECT_NEAR(rect.left, 100, 1);
    EXPECT_NEAR(rect.right, 300, 1);
    EXPECT_NEAR(rect.bottom, 400, 1);
    EXPECT_NEAR(rect.top, 500, 1);
    const CPDF_Array* rd = dict->GetArray("RD");
    ASSERT_NE(rd, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rd->GetNumber(i), 0.0f);
    EXPECT_FALSE(drawing_test::Content(annot).empty());
    // Selected and the focus.
    ASSERT_EQ(s.document->GetSelectedAnnotCount(), 1);
    EXPECT_EQ(s.document->GetSelectedAnnot(0), annot);
    EXPECT_EQ(s.document->GetFocusAnnot(), annot);
    EXPECT_EQ(Utf8(s.Undo()->GetUndoMenuText(s.document.get())),
              std::string("&Undo Create '") + c.subject + "'");
    s.Undo()->Undo(s.document.get());
    EXPECT_TRUE(Shapes(s, c.subtype).empty());
  }
}

TEST(BoxShapeTool, AShortReleaseMakesNothing) {
  InkSetup s;
  CReader_BoxShapeTool* tool = ToolOf(s, false);
  s.MakeCurrent(tool);
  struct Case {
    POINT from, to;
  };
  // Less than 2 page units across or down at 100 %.
  const Case cases[] = {{s.At(100, 500), s.At(100, 500)},
                        {s.At(100, 500), s.At(101, 400)},
                        {s.At(100, 500), s.At(300, 499)}};
  for (const Case& c : cases) {
    DragWith(tool, s.page_view, c.from, c.to, 0);
    EXPECT_FALSE(tool->IsDragging());
  }
  EXPECT_TRUE(Shapes(s, "Square").empty());
  EXPECT_EQ(s.document->GetSelectedAnnotCount(), 0);
  EXPECT_FALSE(s.Undo()->CanUndo(s.document.get()));
  // A press outside the page area is not the tool's.
  const POINT outside{2, 2};
  EXPECT_EQ(tool->OnLButtonDown(s.page_view, MK_LBUTTON, &outside), 0);
  EXPECT_FALSE(tool->IsDragging());
}

TEST(BoxShapeTool, ShiftSquaresInTheDragsDirectionAndTheClipKeepsItSquare) {
  InkSetup s;
  CReader_BoxShapeTool* tool = ToolOf(s, true);
  s.MakeCurrent(tool);
  KL_RECT area;
  s.page_view->GetPageRect(&area);
  struct Case {
    POINT from, to;
    KL_RECT expected;
  };
  const Case cases[] = {
      // Down and right: the smaller extent, 60.
      {{200, 200}, {300, 260}, {200, 200, 260, 260}},
      // Up and left.
      {{300, 300}, {260, 200}, {260, 260, 300, 300}},
      // Right and up.
      {{300, 300}, {390, 230}, {300, 230, 370, 300}},
  };
  for (const Case& c : cases) {
    tool->OnLButtonDown(s.page_view, MK_LBUTTON | MK_SHIFT, &c.from);
    tool->OnMouseMove(s.page_view, MK_LBUTTON | MK_SHIFT, &c.to);
    const KL_RECT& r = tool->GetDragRect();
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    tool->OnLButtonUp(s.page_view, 0, &c.to);
  }
  // Out of the page past its right border: the corner slides back along
  // the diagonal, so the shape stays square and inside.
  const POINT from{area.right - 50, 300}, to{area.right + 100, 500};
  tool->OnLButtonDown(s.page_view, MK_LBUTTON | MK_SHIFT, &from);
  tool->OnMouseMove(s.page_view, MK_LBUTTON | MK_SHIFT, &to);
  const KL_RECT r = tool->GetDragRect();
  EXPECT_LE(r.right, area.right);
  EXPECT_NEAR(r.right - r.left, 50, 1);
  EXPECT_NEAR(r.bottom - r.top, r.right - r.left, 1);
  tool->OnLButtonUp(s.page_view, 0, &to);
  // Without Shift the corner moves along the line from the start.
  const POINT plain_from{area.right - 100, 300}, plain_to{area.right + 100, 500};
  tool->OnLButtonDown(s.page_view, MK_LBUTTON, &plain_from);
  tool->OnMouseMove(s.page_view, MK_LBUTTON, &plain_to);
  EXPECT_EQ(tool->GetEnd().x, area.right);
  EXPECT_NEAR(tool->GetEnd().y, 400, 1);
  tool->OnLButtonUp(s.page_view, 0, &plain_to);
}

TEST(BoxShapeTool, TheRightButtonReleaseEndsTheGestureToo) {
  InkSetup s;
  CReader_BoxShapeTool* tool = ToolOf(s, false);
  s.MakeCurrent(tool);
  const POINT idle{200, 200};
  EXPECT_EQ(tool->OnRButtonUp(s.page_view, 0, &idle), 0);
  DragWith(tool, s.page_view, s.At(100, 500), s.At(200, 400), 0, true);
  EXPECT_FALSE(tool->IsDragging());
  EXPECT_EQ(Shapes(s, "Square").size(), 1u);
}

TEST(BoxShapeTool, CtrlSelectsTheShapesOfItsSubtypeAndMakesNothing) {
  InkSetup s;
  CReader_BoxShapeTool* rectangle = ToolOf(s, false);
  CReader_BoxShapeTool* oval = ToolOf(s, true);
  s.MakeCurrent(rectangle);
  DragWith(rectangle, s.page_view, s.At(100, 500), s.At(150, 450), 0);
  DragWith(rectangle, s.page_view, s.At(200, 500), s.At(250, 450), 0);
  s.MakeCurrent(oval);
  DragWith(oval, s.page_view, s.At(300, 500), s.At(350, 450), 0);
  s.MakeCurrent(rectangle);
  ASSERT_EQ(Shapes(s, "Square").size(), 2u);
  DragWith(rectangle, s.page_view, s.At(50, 550), s.At(400, 420), MK_CONTROL);
  EXPECT_EQ(Shapes(s, "Square").size(), 2u);
  EXPECT_EQ(Shapes(s, "Circle").size(), 1u);
  ASSERT_EQ(s.document->GetSelectedAnnotCount(), 2);
  EXPECT_EQ(s.document->GetFocusAnnot(), Shapes(s, "Square")[0]);
}

TEST(BoxShapeTool, StylesThreeToFiveShowNoPreviewButReachTheShape) {
  InkSetup s;
  CReader_BoxShapeTool* tool = ToolOf(s, false);
  s.MakeCurrent(tool);
  Store(s, kReaderSquareSection, u"BorderType", u"Beveled");
  EXPECT_EQ(Reader_ReadBoxShapePreviewStyle(s.f.app.GetSettingsStore(),
                                            CKL_WideString(kReaderSquareSection))
                .border_type,
            3);
  const POINT from = s.At(100, 500), to = s.At(300, 400);
  // The preview through a memory DC: nothing for the beveled style, the
  // outline for the solid one.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 700, 900);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, 700, 900};
  auto painted = [&]() {
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &all, white);
    DeleteObject(white);
    EXPECT_EQ(tool->OnDraw(s.page_view->GetDocView(), dc, nullptr, 0), 1);
    return GetPixel(dc, from.x, (from.y + to.y) / 2) != 0xFFFFFF;
  };
  tool->OnLButtonDown(s.page_view, MK_LBUTTON, &from);
  tool->OnMouseMove(s.page_view, MK_LBUTTON, &to);
  EXPECT_FALSE(painted());
  Store(s, kReaderSquareSection, u"BorderType", u"Solid");
  EXPECT_TRUE(painted());
  // Another view's paint does not show the drag.
  EXPECT_EQ(tool->OnDraw(&s.other_view->view, dc, nullptr, 0), 1);
  Store(s, kReaderSquareSection, u"BorderType", u"Inset");
  tool->OnLButtonUp(s.page_view, 0, &to);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  const auto shapes = Shapes(s, "Square");
  ASSERT_EQ(shapes.size(), 1u);
  int32_t style = 0;
  shapes[0]->GetBorderStyle(style);
  EXPECT_EQ(style, 4);
}

TEST(BoxShapeTool, ACloudyPreviewShowsEightBumpsWhileTheShapeGetsSixteen) {
  InkSetup s;
  CReader_BoxShapeTool* tool = ToolOf(s, false);
  s.MakeCurrent(tool);
  Store(s, kReaderSquareSection, u"BorderType", u"Cloudy");
  const Reader_BoxShapePreviewStyle style = Reader_ReadBoxShapePreviewStyle(
      s.f.app.GetSettingsStore(), CKL_WideString(kReaderSquareSection));
  EXPECT_EQ(style.border_type, 6);
  EXPECT_EQ(style.intensity, 2);
  const POINT from = s.At(100, 500), to = s.At(300, 400);
  const KL_RECT rect{from.x, from.y, to.x, to.y};
  CKL_PathData path;
  ASSERT_TRUE(Reader_AppendCloudyBoxPath(path, false, s.page_view, rect, style.intensity));
  int figures = 0;
  for (KL_INT32 i = 0; i < path.GetPointCount(); ++i)
    if ((path.GetFlag(i) & KL_PT_TYPE) == KL_PT_MOVETO) ++figures;
  EXPECT_EQ(figures, 8);

  DragWith(tool, s.page_view, from, to, 0);
  const auto shapes = Shapes(s, "Square");
  ASSERT_EQ(shapes.size(), 1u);
  auto* square = dynamic_cast<CReader_SquareAnnot*>(shapes[0]);
  ASSERT_NE(square, nullptr);
  CPDF_Dictionary* be = square->GetAnnotDict()->GetDict("BE");
  ASSERT_NE(be, nullptr);
  EXPECT_EQ(std::string(be->GetStringDefault("S", "")), "C");
  EXPECT_EQ(be->GetIntegerDefault("I", -1), 0);
  // "RD" gives the drag's rectangle back as the inner rectangle, around
  // which sixteen bumps are drawn.
  CKL_FloatRect inner;
  square->GetInnerRect(inner);
  EXPECT_NEAR(inner.left, 100, 1);
  EXPECT_NEAR(inner.top, 500, 1);
  CKL_ByteString cloud;
  int count = 16;
  Reader_WriteCloudyRect(cloud, inner, count, 0);
  EXPECT_EQ(count, 16);
  EXPECT_NE(drawing_test::Content(square).find(static_cast<const char*>(cloud)), std::string::npos);
}

TEST(BoxShapeTool, ActivationClearsEveryDocumentsSelection) {
  InkSetup s;
  CReader_BoxShapeTool* tool = ToolOf(s, true);
  s.MakeCurrent(tool);
  DragWith(tool, s.page_view, s.At(100, 500), s.At(200, 400), 0);
  ASSERT_EQ(s.document->GetSelectedAnnotCount(), 1);
  tool->Deactivate();
  EXPECT_EQ(s.document->GetSelectedAnnotCount(), 0);
  EXPECT_EQ(s.document->GetFocusAnnot(), nullptr);
  // Keys and the wheel are the tool's only while it drags.
  EXPECT_EQ(tool->OnKeyDown(VK_DELETE, 0), 0);
  const POINT from = s.At(100, 500);
  tool->OnLButtonDown(s.page_view, MK_LBUTTON, &from);
  EXPECT_EQ(tool->OnKeyDown(VK_DELETE, 0), 1);
  EXPECT_EQ(tool->IsCapturing(), 1);
  EXPECT_EQ(tool->OnMouseWheel(s.page_view, 0, 120, &from), 1);
  tool->OnLButtonUp(s.page_view, 0, &from);
  EXPECT_EQ(tool->IsCapturing(), 0);
}

}  // namespace
}  // namespace boxshapetool_test
