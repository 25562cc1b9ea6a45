// The Ink object on the headless screen at 96 dpi, over annotations made by
// pikepdf (inkshapes.pdf): the smoothing walk of the appearance as exact
// text, "Rect" from the cached box, the resize by grips, the hit test, the
// strokes read, written and appended, and the appearance kept when a
// number cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace inkannot_test {
namespace {

using drawing_test::Content;
using drawing_test::DrawingSetup;
using drawing_test::RectText;

const char kBlack1[] = "0.000 0.000 0.000 RG\n1 w\n1 J\n1 j\n2.000 M\n";

Reader_InkStroke Stroke(std::vector<CKL_PointF> points) {
  Reader_InkStroke stroke;
  for (const CKL_PointF& p : points) stroke.Add(p);
  return stroke;
}

// "x y; x y | x y" of the strokes of GetInkList.
std::string InkText(CReader_InkAnnot* ink) {
  Reader_InkList* list = ink->GetInkList();
  if (!list) return "none";
  std::string text;
  char number[64];
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    if (s) text += " | ";
    const Reader_InkStroke& stroke = *(*list)[s];
    for (KL_INT32 i = 0; i < stroke.GetSize(); ++i) {
      std::snprintf(number, sizeof number, "%s%g %g", i ? "; " : "", stroke[i].x, stroke[i].y);
      text += number;
    }
  }
  ink->FreeInkList(&list);
  EXPECT_EQ(list, nullptr);
  return text;
}

TEST(InkAnnot, SmoothingWalk) {
  DrawingSetup setup("inkshapes.pdf");
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"dot", "10.000 10.000 m\n10.000 10.000 l\nS\n"},
      {"two", "0.000 0.000 m\n1.000 2.000 2.000 4.000 3.000 6.000 c\nS\n"},
      {"rising", "0.000 0.000 m\n1.000 1.000 2.000 2.000 3.000 3.000 c\nS\n"},
      {"zigzag",
       "0.000 0.000 m\n0.333 0.333 0.667 0.667 1.000 1.000 c\n"
       "1.333 0.667 1.667 0.333 2.000 0.000 c\n3.000 1.000 4.000 0.000 v\nS\n"},
      // 0° then 90°: two straight pieces; 0° then 27°: one "v".
      {"turn",
       "0.000 0.000 m\n3.333 0.000 6.667 0.000 10.000 0.000 c\n"
       "10.000 3.333 10.000 6.667 10.000 10.000 c\nS\n"},
      {"bend", "0.000 0.000 m\n10.000 0.000 20.000 5.000 v\nS\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* ink = setup.Get<CReader_InkAnnot>(c.name);
    ASSERT_NE(ink, nullptr);
    ink->ResetAppearance();
    EXPECT_EQ(Content(ink), kBlack1 + c.path);
  }
  // The dot's box grown by 1 + 3 pixels, then widened to 16 pixels.
  EXPECT_EQ(RectText(setup.Get<CReader_InkAnnot>("dot")), "4.000 16.000 4.000 16.000");
}

TEST(InkAnnot, WidthMiterAndOpacity) {
  DrawingSetup setup("inkshapes.pdf");
  auto* ink = setup.Get<CReader_InkAnnot>("width3");
  ASSERT_NE(ink, nullptr);
  ink->ResetAppearance();
  EXPECT_EQ(Content(ink),
            "1.000 0.000 0.000 RG\n3 w\n1 J\n1 j\n6.000 M\n/KELST gs\n100.000 100.000 m\n"
            "106.667 100.000 113.333 100.000 120.000 100.000 c\nS\n");
  // Grown by 3 + 3 pixels (4.5 units), then 16 pixels high.
  EXPECT_EQ(RectText(ink), "95.500 124.500 94.000 106.000");
  CPDF_Dictionary* resources = drawing_test::NormalStream(ink)->GetDict()->GetDict("Resources");
  ASSERT_NE(resources, nullptr);
  CPDF_Dictionary* state = resources->GetDict("ExtGState")->GetDict("KELST");
  ASSERT_NE(state, nullptr);
  EXPECT_FLOAT_EQ(state->GetNumber("CA"), 0.5f);
  EXPECT_EQ(ink->GetPropertyMask(), 0x0881);
  EXPECT_EQ(ink->GetPropertyMask2(), 0x63);
  EXPECT_EQ(ink->IsCommentType(), 1);
  EXPECT_EQ(ink->GetSubtype(), "Ink");
}

TEST(InkAnnot, NothingWrittenWithoutStrokesOrWithNumbersTooLarge) {
  DrawingSetup setup("inkshapes.pdf");
  for (const char* name : {"empty", "no-list"}) {
    SCOPED_TRACE(name);
    auto* ink = setup.Get<CReader_InkAnnot>(name);
    ASSERT_NE(ink, nullptr);
    ink->ResetAppearance();
    EXPECT_EQ(Content(ink), "");
    EXPECT_EQ(RectText(ink), "5.000 9.000 5.000 9.000");
  }
  // The control points of these overflow the float: no "inf" is written.
  auto* ink = setup.Get<CReader_InkAnnot>("no-list");
  ink->AddStroke(Stroke({{3e38f, 0}, {3.2e38f, 10}}));
  const std::string rect = RectText(ink);
  ink->ResetAppearance();
  EXPECT_EQ(Content(ink), "");
  EXPECT_EQ(RectText(ink), rect);
}

TEST(InkAnnot, ReadingAndWritingStrokes) {
  DrawingSetup setup("inkshapes.pdf");
  auto* none = setup.Get<CReader_InkAnnot>("no-list");
  auto* empty = setup.Get<CReader_InkAnnot>("empty");
  auto* bad = setup.Get<CReader_InkAnnot>("bad-point");
  auto* line = setup.Get<CReader_InkAnnot>("hline");
  ASSERT_TRUE(none && empty && bad && line);
  EXPECT_EQ(InkText(none), "none");
  EXPECT_EQ(none->RemoveInkList(), 0);
  EXPECT_EQ(none->TransformInkList(7, 0, 1, 0, 1), 0);
  EXPECT_EQ(none->HitTest(7, 7), 0);
  EXPECT_EQ(InkText(empty), "");
  EXPECT_EQ(InkText(bad), "1 2");

  // A loaded annotation keeps a zero box: the first stroke alone sets
  // "Rect", grown by one pixel and made 16 pixels wide and high.
  EXPECT_EQ(line->AddStroke(Stroke({{10, 10}, {20, 10}})), 1);
  EXPECT_EQ(InkText(line), "100 100; 200 100 | 10 10; 20 10");
  EXPECT_EQ(RectText(line), "9.000 21.000 4.000 16.000");

  Reader_InkList list;
  EXPECT_EQ(line->SetInkList(list), 0);
  EXPECT_EQ(InkText(line), "100 100; 200 100 | 10 10; 20 10");
  Reader_InkStroke a = Stroke({{0, 0}, {40, 20}}), b = Stroke({{60, 10}});
  list.Add(&a);
  list.Add(nullptr);
  list.Add(&b);
  EXPECT_EQ(line->SetInkList(list), 1);
  EXPECT_EQ(InkText(line), "0 0; 40 20 | 60 10");
  EXPECT_EQ(RectText(line), "-0.750 60.750 -0.750 20.750");
  EXPECT_EQ(line->CachedBox().right, 60);

  Reader_InkList more;
  Reader_InkStroke c = Stroke({{80, 30}});
  more.Add(&c);
  EXPECT_EQ(line->AppendStrokes(more), 1);
  EXPECT_EQ(InkText(line), "0 0; 40 20 | 60 10 | 80 30");
  EXPECT_EQ(RectText(line), "-0.750 80.750 -0.750 30.750");
  const CKL_PointF anchor = line->GetAnchorPoint();
  EXPECT_FLOAT_EQ(anchor.x, 80);
  EXPECT_FLOAT_EQ(anchor.y, 15);

  // The array stored whole: the box follows, "Rect" stays.
  CPDF_Array* array = CPDF_Array::Create();
  CPDF_Array* stroke = CPDF_Array::Create();
  for (float v : {5.f, 6.f, 7.f, 9.f}) stroke->AppendNumber(v);
  array->Append(stroke);
  line->SetInkListArray(array);
  EXPECT_EQ(line->GetInkListArray(), array);
  EXPECT_EQ(RectText(line), "-0.750 80.750 -0.750 30.750");
  EXPECT_EQ(line->CachedBox().left, 5);
  EXPECT_EQ(line->CachedBox().top, 9);

  EXPECT_EQ(line->RemoveInkList(), 1);
  EXPECT_EQ(InkText(line), "none");
  EXPECT_EQ(line->CachedBox().right, 0);
}

// The hit test walks "InkList" where it is stored; it must answer as the
// strokes GetInkList reads do, also for strokes it stops reading early.
TEST(InkAnnot, HitTestAnswersAsTheReadStrokesDo) {
  DrawingSetup setup("inkshapes.pdf");
  auto* ink = setup.Get<CReader_InkAnnot>("hline");
  ASSERT_TRUE(ink);
  ink->SetBorderWidth(1);
  CPDF_Array* strokes = CPDF_Array::Create();
  auto stroke = [strokes](std::initializer_list<float> values) {
    CPDF_Array* array = CPDF_Array::Create();
    for (float v : values) array->AppendNumber(v);
    strokes->Append(array);
    return array;
  };
  stroke({});
  stroke({20, 20});                           // a dot
  stroke({40, 40, 60, 40})->AppendName("X");  // read up to the name
  strokes->GetArray(2)->AppendNumber(80);
  strokes->GetArray(2)->AppendNumber(80);
  strokes->AppendInteger(5);                  // not a stroke
  stroke({100, 20, 100, 60, 7});              // a lone last number
  CPDF_Array* unread = CPDF_Array::Create();  // no pair of numbers first
  unread->AppendName("X");
  for (float v : {1.f, 2.f, 3.f}) unread->AppendNumber(v);
  strokes->Append(unread);
  stroke({10, 80, 50, 95, 90, 80});
  ink->SetInkListArray(strokes);
  ink->SetRect(CKL_FloatRect(0, 120, 0, 100));

  Reader_InkList* list = ink->GetInkList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetSize(), 4);
  CKL_FloatRect box;
  ink->GetHitBox(box);
  // Width 1: half of 6 pixels.
  const float t = 2.25f;
  auto reference = [&](float x, float y) {
    if (x < box.left || x > box.right || y < box.bottom || y > box.top) return 0;
    for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
      const Reader_InkStroke& p = *(*list)[s];
      if (p.GetSize() == 1 && std::fabs(x - p[0].x) <= t && std::fabs(y - p[0].y) <= t) return 1;
      for (KL_INT32 i = 1; i < p.GetSize(); ++i) {
        const CKL_PointF a = p[i - 1], b = p[i];
        if (x < std::min(a.x, b.x) - t || x > std::max(a.x, b.x) + t ||
            y < std::min(a.y, b.y) - t || y > std::max(a.y, b.y) + t)
          continue;
        if (Reader_DistanceToLine(x, y, a.x, a.y, b.x, b.y) <= t) return 1;
      }
    }
    return 0;
  };
  EXPECT_EQ(ink->HitTest(20, 22), 1);
  EXPECT_EQ(ink->HitTest(70, 70), 0);
  EXPECT_EQ(ink->HitTest(100, 40), 1);
  int hits = 0, mismatches = 0;
  for (float x = -20; x <= 140; x += 0.25f)
    for (float y = -20; y <= 120; y += 0.25f) {
      const int32_t hit = ink->HitTest(x, y);
      hits += hit;
      if (hit != reference(x, y) && ++mismatches <= 5) ADD_FAILURE() << x << " " << y;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(hits, 1000);
  ink->FreeInkList(&list);
}

TEST(InkAnnot, TransformByGrips) {
  struct Case {
    int grip;
    float left, right, bottom, top;
    const char* points;
  } cases[] = {
      // From Rect (0, 100, 0, 50): the corner opposite the grip stays.
      {7, 0, 200, 0, 50, "100 25; 0 0"},
      {1, 0, 200, 0, 50, "100 25; 0 0"},
      {1, 0, 300, 0, 50, "150 25; 0 0"},
      {3, 0, 100, 0, 100, "50 50; 0 0"},
      {3, 0, 100, 25, 50, "50 37.5; 0 25"},
      {5, -50, 100, 0, 50, "25 25; -50 0"},
      {0, 0, 200, 0, 50, "50 25; 0 0"},
      // A rectangle dragged past its side is taken the right way round.
      {7, 200, 0, 50, 0, "100 25; 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grip);
    DrawingSetup setup("inkshapes.pdf");
    auto* ink = setup.Get<CReader_InkAnnot>("box");
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->TransformInkList(c.grip, c.left, c.right, c.bottom, c.top), 1);
    EXPECT_EQ(InkText(ink), c.points);
  }
}

TEST(InkAnnot, HitTest) {
  DrawingSetup setup("inkshapes.pdf");
  auto* line = setup.Get<CReader_InkAnnot>("hline");
  auto* dot = setup.Get<CReader_InkAnnot>("dot");
  ASSERT_TRUE(line && dot);
  line->ResetAppearance();
  dot->ResetAppearance();
  // Width 1: half of 6 pixels, 2.25 units.
  EXPECT_EQ(line->HitTest(150, 101), 1);
  EXPECT_EQ(line->HitTest(150, 97.8f), 1);
  EXPECT_EQ(line->HitTest(150, 103), 0);
  EXPECT_EQ(line->HitTest(202, 100), 1);
  EXPECT_EQ(line->HitTest(203, 100), 0);
  EXPECT_EQ(dot->HitTest(12, 12), 1);
  EXPECT_EQ(dot->HitTest(12.5f, 10), 0);
  CKL_FloatRect box;
  line->GetHitBox(box);
  EXPECT_FLOAT_EQ(box.left, line->GetRect().left - 12);
}

TEST(InkAnnot, ToolDefaults) {
  DrawingSetup setup("inkshapes.pdf");
  auto* ink = setup.Get<CReader_InkAnnot>("width3");
  ASSERT_NE(ink, nullptr);
  drawing_test::MemoryStore store;
  EXPECT_EQ(ink->SaveDefaults(&store, u"Annotation\\Line"), 1);
  EXPECT_EQ(store.keys,
            (std::vector<std::string>{"Annotation\\Ink/Thickness", "Annotation\\Ink/Color",
                                      "Annotation\\Ink/Opacity", "Annotation\\Ink/Author"}));
}

}  // namespace
}  // namespace inkannot_test
