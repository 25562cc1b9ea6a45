// New free text annotations: what the creation writes for each intent, and
// the typewriter, text box and callout tools driving it with the common
// steps that follow.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_dragoutline.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/reader_docstamps.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/types/freetext/creader_freetextformat.h"
#include "markup/types/freetext/creader_freetextselecthandler.h"
#include "markup/types/freetext/creader_freetexttools.h"
#include "markup/types/freetext/reader_freetextcreate.h"
#include "markup/types/freetext/reader_freetextfonts.h"
#include "markup/types/tests/freetexttool_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_pathdata.h"

namespace freetexttools_test {
namespace {

using freetexttool_test::Numbers;
using freetexttool_test::Options;
using freetexttool_test::Reader;
using freetexttool_test::Utf8;
using markup_test::Log;

std::string Text(CPDF_Dictionary* dict, const char* key) { return Utf8(dict->GetWideText(key)); }

// The line height of Helvetica 12 as the creation resolves it.
float HelveticaHeight(Reader& r) {
  CKL_ByteString name;
  CPDF_Font* font = Reader_ResolveFreeTextFont(r.document.get(), "Helvetica", name);
  return Reader_GetFontLineHeight(font, 12);
}

void ExpectRect(const std::vector<float>& rect, float left, float bottom, float right, float top) {
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_NEAR(rect[0], left, 0.01);
  EXPECT_NEAR(rect[1], bottom, 0.01);
  EXPECT_NEAR(rect[2], right, 0.01);
  EXPECT_NEAR(rect[3], top, 0.01);
}

TEST(FreeTextCreate, TypewriterSitsOnTheClickPointWithTheFormatsFont) {
  Reader r;
  ASSERT_TRUE(r.ok());
  const float h = HelveticaHeight(r);
  ASSERT_GT(h, 10);
  CReader_FreeTextFormat format;
  CReader_FreeTextAnnot* annot = Reader_CreateFreeTextAnnot(r.view(0), r.At(0, 200, 300),
                                                            kFreeTextTypewriter, format, KL_RECT{});
  ASSERT_TRUE(annot);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  ExpectRect(Numbers(dict, "Rect"), 199, 300 - h / 2, 201, 300 + h / 2);
  EXPECT_EQ(dict->GetString("IT"), "FreeTextTypewriter");
  EXPECT_EQ(dict->GetInteger("F"), 4);
  EXPECT_EQ(dict->GetInteger("Rotate"), 0);
  EXPECT_EQ(Text(dict, "Subj"), "Typewriter");
  EXPECT_EQ(Text(dict, "T"), Utf8(Reader_LoginName()));
  EXPECT_TRUE(dict->HasKey("Contents"));
  EXPECT_EQ(Text(dict, "Contents"), "");
  EXPECT_TRUE(dict->HasKey("CreationDate"));
  EXPECT_FALSE(dict->HasKey("RD"));
  EXPECT_FALSE(dict->HasKey("C"));
  EXPECT_FALSE(dict->HasKey("BS"));
  CKL_ByteString resource;
  Reader_ResolveFreeTextFont(r.document.get(), "Helvetica", resource);
  EXPECT_EQ(annot->GetFontName(), resource);
  EXPECT_FLOAT_EQ(annot->GetFontSize(), 12);
  EXPECT_EQ(annot->GetTextColor(), 0xFF0000u);
  EXPECT_NE(freetexttest::NormalStream(dict), "");
}

TEST(FreeTextCreate, ClickedTextBoxOnATurnedPageRunsAlongTheTurn) {
  Options options;
  options.pages[0].rotate = 90;
  Reader r(options);
  ASSERT_TRUE(r.ok());
  const float h = HelveticaHeight(r);
  CReader_FreeTextFormat format;
  CReader_FreeTextAnnot* annot =
      Reader_CreateFreeTextAnnot(r.view(0), r.At(0, 300, 400), kFreeTextBox, format, KL_RECT{});
  ASSERT_TRUE(annot);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  EXPECT_EQ(dict->GetInteger("Rotate"), 90);
  EXPECT_FALSE(dict->HasKey("IT"));
  // The box is 102 long and one line wide; "Rect" holds its frame too.
  const std::vector<float> rect = Numbers(dict, "Rect");
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_NEAR(rect[3] - rect[1], 102 + 2, 0.01);
  EXPECT_NEAR(rect[2] - rect[0], h + 2, 0.01);
  EXPECT_NEAR(rect[1], 399 - 1, 0.01);
  EXPECT_EQ(Text(dict, "Subj"), "Textbox");
  EXPECT_EQ(annot->GetBorderColor(), 0x0000FFu);
  uint32_t fill = 0;
  EXPECT_TRUE(annot->GetFillColor(fill));
  EXPECT_EQ(fill, 0xFFFFFFu);
}

TEST(FreeTextCreate, TheNoBackgroundFlagLeavesOutTheFillAndItsPaint) {
  for (int32_t no_background : {0, 1}) {
    Reader r;
    ASSERT_TRUE(r.ok());
    CReader_FreeTextFormat format;
    format.no_background = no_background;
    format.background_color = 0x00FFFF;  // yellow
    const POINT a = r.At(0, 100, 500), b = r.At(0, 250, 440);
    CReader_FreeTextAnnot* annot =
        Reader_CreateFreeTextAnnot(r.view(0), a, kFreeTextBox, format, KL_RECT{a.x, a.y, b.x, b.y});
    ASSERT_TRUE(annot);
    CPDF_Dictionary* dict = annot->GetAnnotDict();
    EXPECT_EQ(dict->HasKey("C"), no_background == 0);
    const std::string stream = freetexttest::NormalStream(dict);
    EXPECT_EQ(stream.find("1 1 0 rg") == std::string::npos, no_background == 1) << stream;
    // The dragged box and its frame of width 1.
    ExpectRect(Numbers(dict, "Rect"), 99, 439, 251, 501);
  }
}

TEST(FreeTextCreate, CalloutFromOutsideThePageStartsOneUnitInside) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FreeTextFormat format;
  const POINT box_a = r.At(0, 100, 500), box_b = r.At(0, 200, 480);
  CReader_FreeTextAnnot* annot =
      Reader_CreateFreeTextAnnot(r.view(0), POINT{-40, r.At(0, 0, 300).y}, kFreeTextCallout, format,
                                 KL_RECT{box_a.x, box_a.y, box_b.x, box_b.y});
  ASSERT_TRUE(annot);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  EXPECT_EQ(dict->GetString("IT"), "FreeTextCallout");
  EXPECT_EQ(dict->GetString("LE"), "OpenArrow");
  const std::vector<float> cl = Numbers(dict, "CL");
  ASSERT_EQ(cl.size(), 6u);
  // Inside the page; the appearance may move the whole callout a little
  // further in so that the arrow head fits.
  EXPECT_GE(cl[0], 1);
  EXPECT_LT(cl[0], 2);
  EXPECT_FLOAT_EQ(cl[1], 300);
  // "RD" lies between "Rect" and the framed box, which the leader's end
  // touches.
  const std::vector<float> rect = Numbers(dict, "Rect");
  const std::vector<float> rd = Numbers(dict, "RD");
  ASSERT_EQ(rd.size(), 4u);
  const float frame_left = rect[0] + rd[0], frame_right = rect[2] - rd[2];
  EXPECT_NEAR(frame_right - frame_left, 100, 0.01);
  EXPECT_NEAR(annot->GetTextBoxRect().left, frame_left + 1, 0.01);
  EXPECT_GE(rect[0], 0);
  EXPECT_NEAR(cl[4], frame_left, 0.01);
  EXPECT_EQ(Text(dict, "Subj"), "Callout");
}

TEST(FreeTextCreate, FontNamesComposeBoldAndItalic) {
  app_test::AppFixture f;
  struct Case {
    const char* name;
    int32_t bold, italic;
    const char* composed;
  };
  const Case cases[] = {
      {"Arial", 1, 0, "Arial-Bold"},       {"Helvetica", 1, 1, "Helvetica-BoldOblique"},
      {"Times-Roman", 1, 0, "Times-Bold"}, {"Courier-Bold", 0, 1, "Courier-Oblique"},
      {"Tahoma", 0, 0, "Tahoma"},
  };
  for (const Case& c : cases) {
    CReader_FreeTextFormat format;
    format.font_name = c.name;
    format.bold = c.bold;
    format.italic = c.italic;
    EXPECT_EQ(std::string(static_cast<const char*>(Reader_GetFreeTextFormatFont(&f.app, format))),
              c.composed);
  }
}

// -- The tools ---------------------------------------------------------------

const CReader_DragOutline& Outline(Reader& r) {
  auto* base = Reader_FindModuleAs<CReader_BaseAnnotModule>(&r.f.app, "BaseAnnot");
  return base->GetRouter()->GetDragOutline();
}

// The index of the first log line starting with prefix, -1 without one.
int Find(const std::string& prefix) {
  for (size_t i = 0; i < Log().size(); ++i)
    if (Log()[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  return -1;
}

// Logs the document's selection changes among the fakes' lines.
class SelectionListener : public CReader_DocEventHandler {
 public:
  void OnAnnotSelectionChanged() override { Log().push_back("doc:selection"); }
};

TEST(FreeTextTools, TypewriterClickRunsTheCommonStepsInOrder) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Typewriter");
  CReader_Tool* tool = r.module()->FindTool("Typewriter");
  SelectionListener listener;
  r.f.app.RegisterDocEventHandler(&listener);
  Log().clear();
  r.window->log.clear();
  const POINT p = r.At(0, 200, 300);
  EXPECT_EQ(tool->OnLButtonDown(r.view(0), 1, &p), 1);
  const std::vector<CReader_FreeTextAnnot*> made = r.FreeTexts(0);
  ASSERT_EQ(made.size(), 1u);
  CReader_FreeTextAnnot* annot = made[0];
  const std::string name = markup_test::NameOf(annot);
  EXPECT_TRUE(annot->IsSelected());
  // Editing began last: the typewriter's editor holds the document's
  // selection (ending the annotation selection took the focus).
  CKL_ByteString selection_name;
  r.document->GetSelectionName(selection_name);
  EXPECT_EQ(selection_name, kFreeTextSelectTypewriter);
  r.f.app.UnregisterDocEventHandler(&listener);
  const int selection = Find("doc:selection");
  const int focus = Find("panel:select " + name);
  const int add = Find("panel:add " + name + " 11");
  const int notice = Find("comments:new " + name);
  EXPECT_GE(selection, 0);
  EXPECT_GT(focus, selection);
  EXPECT_GT(add, focus);
  EXPECT_GT(notice, add);
  // Repainted where it stands.
  KL_RECT box{};
  r.view(0)->PageRectToDevice(annot->GetRect(), &box);
  box.Normalize();
  bool repainted = false;
  for (const std::string& line : r.window->log)
    if (line.rfind("invalidate ", 0) == 0) {
      int left = 0, top = 0, right = 0, bottom = 0;
      if (std::sscanf(line.c_str(), "invalidate %d,%d,%d,%d", &left, &top, &right, &bottom) == 4)
        repainted |=
            left <= box.left && top <= box.top && right >= box.right && bottom >= box.bottom;
    }
  EXPECT_TRUE(repainted);
  EXPECT_EQ(r.UndoCaption(), "&Undo Create 'Typewriter'");
  EXPECT_EQ(tool->IsCapturing(), 0);
  // A click on the new annotation makes nothing and is handled.
  EXPECT_EQ(tool->OnLButtonDown(r.view(0), 1, &p), 1);
  EXPECT_EQ(r.FreeTexts(0).size(), 1u);
  // Outside the page the click is not the tool's.
  const POINT outside{700, 100};
  EXPECT_EQ(tool->OnLButtonDown(r.view(0), 1, &outside), 0);
  // Undo takes it away with its panel entry.
  Log().clear();
  r.undo()->Undo(r.document.get());
  EXPECT_TRUE(r.FreeTexts(0).empty());
}

TEST(FreeTextTools, TextboxDragShowsTheClippedOutlineAndMakesTheBoxFromIt) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Textbox");
  auto* tool = static_cast<CReader_TextboxTool*>(r.module()->FindTool("Textbox"));
  const POINT down = r.At(0, 500, 100), moved = r.At(0, 580, 60);
  // The release on the page's last row of pixels.
  const POINT up{600, r.At(0, 0, 0).y - 1};
  EXPECT_EQ(tool->OnLButtonDown(r.view(0), 1, &down), 1);
  EXPECT_TRUE(tool->IsDragging());
  EXPECT_EQ(tool->OnMouseMove(r.view(0), 1, &moved), 1);
  const CKL_FloatRect shown = Outline(r).GetBorderPath().GetBoundingBox();
  EXPECT_FLOAT_EQ(shown.left, static_cast<float>(down.x));
  EXPECT_FLOAT_EQ(shown.right, static_cast<float>(moved.x));
  EXPECT_FALSE(Outline(r).IsEmpty());
  const POINT far_right{900, moved.y};
  tool->OnMouseMove(r.view(0), 1, &far_right);
  EXPECT_LE(Outline(r).GetBorderPath().GetBoundingBox().right, 612.0f);
  EXPECT_EQ(tool->OnLButtonUp(r.view(0), 1, &up), 0);
  EXPECT_TRUE(Outline(r).IsEmpty());
  EXPECT_FALSE(tool->IsDragging());
  const std::vector<CReader_FreeTextAnnot*> made = r.FreeTexts(0);
  ASSERT_EQ(made.size(), 1u);
  ExpectRect(Numbers(made[0]->GetAnnotDict(), "Rect"), 499, 0, 601, 101);
  EXPECT_EQ(r.UndoCaption(), "&Undo Create 'Textbox'");
  // A press on a free text annotation is not the tool's.
  const POINT on = r.At(0, 550, 50);
  EXPECT_EQ(tool->OnLButtonDown(r.view(0), 1, &on), 0);
  // Deactivation forgets a drag.
  const POINT free = r.At(0, 100, 700);
  EXPECT_EQ(tool->OnLButtonDown(r.view(0), 1, &free), 1);
  tool->Deactivate();
  EXPECT_FALSE(tool->IsDragging());
}

TEST(FreeTextTools, ClickedTextboxGetsItsDefaultLength) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Textbox");
  CReader_Tool* tool = r.module()->FindTool("Textbox");
  const POINT p = r.At(0, 100, 600);
  tool->OnLButtonDown(r.view(0), 1, &p);
  EXPECT_EQ(tool->OnLButtonUp(r.view(0), 1, &p), 0);
  ASSERT_EQ(r.FreeTexts(0).size(), 1u);
  const std::vector<float> rect = Numbers(r.FreeTexts(0)[0]->GetAnnotDict(), "Rect");
  // 1 + 100 + 1 along the line, and the frame.
  EXPECT_NEAR(rect[0], 98, 0.01);
  EXPECT_NEAR(rect[2], 202, 0.01);
}

// The outline's last three border points: arrow point, knee, end.
std::vector<POINT> Leader(Reader& r) {
  const CKL_PathData& path = Outline(r).GetBorderPath();
  std::vector<POINT> out;
  for (int32_t i = path.GetPointCount() - 3; i >= 0 && i < path.GetPointCount(); ++i)
    out.push_back(
        POINT{static_cast<int32_t>(path.GetPointX(i)), static_cast<int32_t>(path.GetPointY(i))});
  return out;
}

TEST(FreeTextTools, CalloutPreviewFollowsTheMouseAndCancels) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Callout");
  auto* tool = static_cast<CReader_CalloutTool*>(r.module()->FindTool("Callout"));
  const POINT a = r.At(0, 300, 300);
  EXPECT_EQ(tool->OnLButtonDown(r.view(0), 1, &a), 1);
  EXPECT_TRUE(tool->IsPressed());
  for (const POINT b : {r.At(0, 400, 500), r.At(0, 100, 200)}) {
    EXPECT_EQ(tool->OnMouseMove(r.view(0), 1, &b), 1);
    const CReader_CalloutGeometry g = tool->ComputeGeometry(r.view(0), a, b);
    const std::vector<POINT> leader = Leader(r);
    ASSERT_EQ(leader.size(), 3u);
    EXPECT_EQ(leader[0].x, a.x);
    EXPECT_EQ(leader[0].y, a.y);
    EXPECT_EQ(leader[1].x, g.knee.x);
    EXPECT_EQ(leader[2].x, g.end.x);
    EXPECT_EQ(leader[2].y, g.end.y);
    // The box is 100 by 20 from the text box point.
    EXPECT_EQ(g.box.right - g.box.left, 100);
    EXPECT_EQ(g.box.bottom - g.box.top, 20);
    EXPECT_EQ(g.box.left, b.x);
  }
  EXPECT_EQ(tool->OnKeyDown(27, 0), 1);
  EXPECT_FALSE(tool->IsPressed());
  EXPECT_TRUE(Outline(r).IsEmpty());
  EXPECT_EQ(tool->OnKeyDown(27, 0), 0);

  tool->OnLButtonDown(r.view(0), 1, &a);
  EXPECT_EQ(tool->OnRButtonUp(r.view(0), 2, &a), 1);
  EXPECT_FALSE(tool->IsPressed());
  EXPECT_EQ(tool->OnRButtonUp(r.view(0), 2, &a), 0);

  tool->OnLButtonDown(r.view(0), 1, &a);
  tool->Deactivate();
  EXPECT_FALSE(tool->IsPressed());
  tool->OnLButtonDown(r.view(0), 1, &a);
  tool->OnDocumentDeactivated(r.document.get());
  EXPECT_FALSE(tool->IsPressed());
  EXPECT_TRUE(r.FreeTexts(0).empty());
}

TEST(FreeTextTools, CalloutClickedTwiceOrDoubleClickedPointsAtTheFirstPoint) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Callout");
  CReader_Tool* tool = r.module()->FindTool("Callout");
  // A click without movement waits; the next click elsewhere finishes.
  const POINT a = r.At(0, 300, 300), b = r.At(0, 400, 500);
  tool->OnLButtonDown(r.view(0), 1, &a);
  EXPECT_EQ(tool->OnLButtonUp(r.view(0), 1, &a), 0);
  EXPECT_TRUE(r.FreeTexts(0).empty());
  EXPECT_EQ(tool->OnLButtonDown(r.view(0), 1, &b), 1);
  EXPECT_EQ(tool->OnLButtonUp(r.view(0), 1, &b), 1);
  ASSERT_EQ(r.FreeTexts(0).size(), 1u);
  std::vector<float> cl = Numbers(r.FreeTexts(0)[0]->GetAnnotDict(), "CL");
  ASSERT_EQ(cl.size(), 6u);
  EXPECT_FLOAT_EQ(cl[0], 300);
  EXPECT_FLOAT_EQ(cl[1], 300);
  EXPECT_EQ(r.UndoCaption(), "&Undo Create 'Callout'");
  EXPECT_TRUE(r.FreeTexts(0)[0]->IsSelected());

  // A double click at (x, y): the box from x - 140 to x - 40 and y to y + 20.
  const POINT c = r.At(0, 300, 650);
  tool->OnLButtonDown(r.view(0), 1, &c);
  tool->OnLButtonUp(r.view(0), 1, &c);
  EXPECT_EQ(tool->OnLButtonDblClk(r.view(0), 1, &c), 1);
  EXPECT_EQ(tool->OnLButtonUp(r.view(0), 1, &c), 1);
  ASSERT_EQ(r.FreeTexts(0).size(), 2u);
  CReader_FreeTextAnnot* callout = r.FreeTexts(0)[1];
  // The framed box; the text box is inside its frame.
  const CKL_FloatRect box = callout->GetTextBoxRect();
  EXPECT_NEAR(box.left - 1, 160, 0.01);
  EXPECT_NEAR(box.right + 1, 260, 0.01);
  EXPECT_NEAR(box.bottom - 1, 650, 0.01);
  EXPECT_NEAR(box.top + 1, 670, 0.01);
  cl = Numbers(callout->GetAnnotDict(), "CL");
  ASSERT_EQ(cl.size(), 6u);
  EXPECT_FLOAT_EQ(cl[0], 300);
  EXPECT_FLOAT_EQ(cl[1], 650);
}

}  // namespace
}  // namespace freetexttools_test
