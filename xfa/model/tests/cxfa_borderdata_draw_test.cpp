// Box drawing of borders, rectangles and arcs, read back from the pixels of
// a bitmap device.
#include "xfa/model/widgetdata/cxfa_contentdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/pagewidgets/xfa_drawbox.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/tests/xfa_textlayout_test_util.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace cxfa_borderdata_draw_test {

namespace {

constexpr KL_UINT32 kBorder = 45;
constexpr KL_UINT32 kValue = 163;

KL_UINT32 Enum(const char16_t* name) { return XFA_GetEnumByName(name)->value; }

// A draw at (0, 0) of the box size whose box is markup: a border when it
// starts with "<border", else the draw's value.
std::string BoxDraw(const std::string& name, const std::string& box) {
  const bool border = box.rfind("<border", 0) == 0;
  return "<draw name=\"" + name + "\" x=\"0pt\" y=\"0pt\" w=\"60pt\" h=\"40pt\">" +
         (border ? box : "<value>" + box + "</value>") + "</draw>";
}

class BoxDrawTest : public xfa_textlayout_test::TextLayoutTest {
 protected:
  // Borrowed: the box node of the named draw in the template.
  CXFA_Node* Box(const std::u16string& name) {
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    CXFA_Node* form = processor ? processor->GetFormRoot() : nullptr;
    CXFA_Node* tmpl = form ? form->GetDocument()->GetPacket(u"template") : nullptr;
    CXFA_Node* draw = xfa_textlayout_test::FindNamed(tmpl, name);
    if (!draw) return nullptr;
    if (CXFA_Node* border = draw->GetChildByElement(0, kBorder, false)) return border;
    CXFA_Node* value = draw->GetChildByElement(0, kValue, false);
    return value ? value->GetFirstChild() : nullptr;
  }
  // Draws the named box into (20, 20, 60, 40) of a white 100 x 80 bitmap.
  void Paint(const std::u16string& name, bool round = false, CKL_RectF rect = {20, 20, 60, 40},
             const CKL_Matrix& matrix = CKL_Matrix()) {
    ASSERT_TRUE(bitmap.Create(100, 80, KL_DIB_Argb));
    bitmap.Clear(0xFFFFFFFF);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(&bitmap, 0, false, nullptr, false));
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(&device, true), CKL_Graphics::kOk);
    CXFA_BorderData box(Box(name));
    ASSERT_NE(box.GetNode(), nullptr);
    if (round)
      box.Draw(&graphics, rect, &matrix, true);
    else
      XFA_DrawBox(&graphics, box, rect, &matrix);
  }
  KL_UINT32 At(int x, int y) const { return bitmap.GetPixel(x, y) | 0xFF000000; }
  bool Ink(int x, int y) const { return At(x, y) != 0xFFFFFFFF; }
  static int Red(KL_UINT32 argb) { return (argb >> 16) & 0xFF; }
  static int Green(KL_UINT32 argb) { return (argb >> 8) & 0xFF; }
  static int Blue(KL_UINT32 argb) { return argb & 0xFF; }
  int InkCount() const {
    int count = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) count += Ink(x, y);
    return count;
  }
  CKL_Bitmap bitmap;
};

TEST_F(BoxDrawTest, HandPlacesTheOutlineInsideOnOrOutsideTheRectangle) {
  Run(xfa_textlayout_test::Package(
      BoxDraw("even", "<border><edge thickness=\"4pt\"/></border>") +
      BoxDraw("left", "<border hand=\"left\"><edge thickness=\"4pt\"/></border>") +
      BoxDraw("right", "<border hand=\"right\"><edge thickness=\"4pt\"/></border>")));
  // Columns on the left edge's middle row (y = 40): the stroke covers
  // 18..22 centred, 16..20 outside, 20..24 inside.
  const struct {
    const char16_t* name;
    int first_ink;
    int last_ink;
  } kCases[] = {{u"even", 18, 21}, {u"left", 16, 19}, {u"right", 20, 23}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::u16string(c.name).size());
    Paint(c.name);
    EXPECT_FALSE(Ink(c.first_ink - 1, 40));
    EXPECT_EQ(At(c.first_ink, 40), 0xFF000000u);
    EXPECT_EQ(At(c.last_ink, 40), 0xFF000000u);
    EXPECT_FALSE(Ink(c.last_ink + 1, 40));
    EXPECT_FALSE(Ink(50, 40));  // no fill element, no fill
  }
}

// A thick edge with no corner element still makes one closed outline: the
// outer corner pixels are inked, not notched by butt caps, and the corner
// made for the list takes the edge's thickness.
TEST_F(BoxDrawTest, ThickEdgeWithoutCornerMakesClosedOutline) {
  Run(xfa_textlayout_test::Package(
      BoxDraw("two", "<border><edge thickness=\"2pt\"/></border>") +
      BoxDraw("four", "<border><edge thickness=\"4pt\"/></border>") +
      BoxDraw("left", "<border hand=\"left\"><edge thickness=\"4pt\"/></border>") +
      BoxDraw("six", "<border><edge thickness=\"6pt\"/><edge thickness=\"6pt\"/></border>") +
      BoxDraw("own", "<border><edge thickness=\"4pt\"/><corner thickness=\"1pt\"/></border>")));
  // The first column and row of ink: the rectangle (20, 20, 60, 40) grown
  // by the outline's outer half.
  const struct {
    const char16_t* name;
    int grow;
    KL_FLOAT thickness;
  } kCases[] = {{u"two", 1, 2}, {u"four", 2, 4}, {u"left", 4, 4}, {u"six", 3, 6}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.grow << " " << c.thickness);
    Paint(c.name);
    const int left = 20 - c.grow, top = 20 - c.grow;
    const int right = 79 + c.grow, bottom = 59 + c.grow;
    for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, top},
                               std::pair{right, bottom}, std::pair{left, bottom}}) {
      EXPECT_EQ(At(x, y), 0xFF000000u) << x << "," << y;
      EXPECT_FALSE(Ink(x + (x == left ? -1 : 1), y));
      EXPECT_FALSE(Ink(x, y + (y == top ? -1 : 1)));
    }
    CXFA_BorderData border(Box(c.name));
    std::vector<CXFA_StrokeData> strokes;
    border.GetStrokes(strokes, false);
    EXPECT_NEAR(strokes[0].GetThickness(), c.thickness, 0.001);
    EXPECT_TRUE(strokes[0].SameStyles(strokes[1], 0));
  }

  // A corner present in the markup keeps its own thickness.
  CXFA_BorderData own(Box(u"own"));
  std::vector<CXFA_StrokeData> strokes;
  own.GetStrokes(strokes, false);
  EXPECT_NEAR(strokes[0].GetThickness(), 1, 0.001);
}

TEST_F(BoxDrawTest, FillKindsColourTheInside) {
  Run(xfa_textlayout_test::Package(
      BoxDraw("solid",
              "<rectangle><edge presence=\"hidden\"/><fill><color value=\"0,128,0\"/></fill>"
              "</rectangle>") +
      BoxDraw("stipple",
              "<rectangle><edge presence=\"hidden\"/><fill><stipple rate=\"50\">"
              "<color value=\"255,0,0\"/></stipple></fill></rectangle>") +
      BoxDraw("toTop",
              "<rectangle><edge presence=\"hidden\"/><fill><color value=\"0,0,255\"/>"
              "<linear type=\"toTop\"><color value=\"255,0,0\"/></linear></fill></rectangle>") +
      BoxDraw("toRight",
              "<rectangle><edge presence=\"hidden\"/><fill><color value=\"0,0,255\"/>"
              "<linear><color value=\"255,0,0\"/></linear></fill></rectangle>") +
      BoxDraw("radial",
              "<rectangle><edge presence=\"hidden\"/><fill><color value=\"0,0,255\"/>"
              "<radial><color value=\"255,0,0\"/></radial></fill></rectangle>") +
      BoxDraw("hatch",
              "<rectangle><edge presence=\"hidden\"/><fill><pattern type=\"horizontal\"/>"
              "</fill></rectangle>")));
  Paint(u"solid");
  EXPECT_EQ(At(50, 40), 0xFF008000u);
  EXPECT_EQ(At(21, 21), 0xFF008000u);
  EXPECT_FALSE(Ink(18, 40));

  // Alpha 127 of red over white.
  Paint(u"stipple");
  EXPECT_EQ(Red(At(50, 40)), 255);
  EXPECT_NEAR(Green(At(50, 40)), 128, 2);

  // toTop: the fill colour at the bottom, the linear colour at the top.
  Paint(u"toTop");
  EXPECT_GT(Red(At(50, 21)), 230);
  EXPECT_GT(Blue(At(50, 58)), 230);
  Paint(u"toRight");
  EXPECT_GT(Blue(At(21, 40)), 230);
  EXPECT_GT(Red(At(78, 40)), 230);
  // Under a uniform scale the gradient is mapped to the device; under an
  // uneven one it goes through the general route: the same colours at the
  // same places of the box either way.
  const struct {
    CKL_Matrix m;
    CKL_RectF box;
  } kMapped[] = {{CKL_Matrix(0.5f, 0, 0, 0.5f, 0, 0), {40, 40, 120, 80}},
                 {CKL_Matrix(0, 0.5f, -0.5f, 0, 60, 0), {40, 40, 120, 80}},
                 {CKL_Matrix(1.5f, 0, 0, 1, 0, 0), {20, 20, 40, 40}}};
  for (const auto& c : kMapped) {
    SCOPED_TRACE(testing::Message() << c.m.a << " " << c.m.b << " " << c.m.d);
    Paint(u"toRight", false, c.box, c.m);
    float left_x = c.box.left + 2, left_y = c.box.top + c.box.height / 2;
    float right_x = c.box.left + c.box.width - 2, right_y = left_y;
    c.m.TransformPoint(left_x, left_y);
    c.m.TransformPoint(right_x, right_y);
    EXPECT_GT(Blue(At(static_cast<int>(left_x), static_cast<int>(left_y))), 220);
    EXPECT_GT(Red(At(static_cast<int>(right_x), static_cast<int>(right_y))), 220);
  }
  // toEdge: the fill colour at the centre.
  Paint(u"radial");
  EXPECT_GT(Blue(At(50, 40)), 230);
  EXPECT_GT(Red(At(21, 21)), Red(At(50, 40)));

  // Horizontal hatching: black rows between white ones, the same in every
  // column.
  Paint(u"hatch");
  int black_rows = 0, white_rows = 0;
  for (int y = 22; y < 58; ++y) {
    EXPECT_EQ(At(30, y), At(60, y)) << y;
    black_rows += At(30, y) == 0xFF000000u;
    white_rows += At(30, y) == 0xFFFFFFFFu;
  }
  EXPECT_GT(black_rows, 2);
  EXPECT_GT(white_rows, 2);
}

TEST_F(BoxDrawTest, HiddenEmptyAndForeignBoxesDrawNothing) {
  Run(xfa_textlayout_test::Package(
      BoxDraw("hidden", "<border presence=\"hidden\"><edge thickness=\"4pt\"/></border>") +
      BoxDraw("invisible", "<border presence=\"invisible\"><edge thickness=\"4pt\"/></border>") +
      BoxDraw("shown", "<border><edge thickness=\"4pt\"/></border>") +
      BoxDraw("line", "<line><edge thickness=\"4pt\"/></line>")));
  Paint(u"hidden");
  EXPECT_EQ(InkCount(), 0);
  Paint(u"invisible");
  EXPECT_EQ(InkCount(), 0);
  Paint(u"line");
  EXPECT_EQ(InkCount(), 0);
  Paint(u"shown", false, CKL_RectF{20, 20, 0, 40});
  EXPECT_EQ(InkCount(), 0);
  Paint(u"shown", false, CKL_RectF{20, 20, 60, 0});
  EXPECT_EQ(InkCount(), 0);
  CXFA_BorderData none(nullptr);
  CKL_Graphics graphics;
  none.Draw(&graphics, CKL_RectF{0, 0, 10, 10}, nullptr, false);  // no node: nothing, no crash
}

TEST_F(BoxDrawTest, StrokeListBorrowsMissingEntries) {
  Run(xfa_textlayout_test::Package(
      BoxDraw("none", "<border/>") + BoxDraw("one", "<border><edge/></border>") +
      BoxDraw("two", "<border><edge/><edge/><corner/><corner/></border>") +
      BoxDraw("three", "<border><edge/><edge/><edge/></border>") +
      BoxDraw("four",
              "<border><edge/><edge/><edge/><edge/><corner/><corner/><corner/><corner/>"
              "</border>")));
  // Which entry each of the eight names: for an edge or corner present in
  // the markup, its own index; borrowed ones name the lender's.
  const struct {
    const char16_t* name;
    int lender[8];
  } kCases[] = {
      {u"none", {0, 1, 0, 1, 0, 1, 0, 1}},  // the first edge and corner are made
      {u"one", {0, 1, 0, 1, 0, 1, 0, 1}},   {u"two", {0, 1, 2, 3, 0, 1, 2, 3}},
      {u"three", {0, 1, 0, 3, 0, 5, 0, 3}}, {u"four", {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : kCases) {
    CXFA_BorderData border(Box(c.name));
    ASSERT_NE(border.GetNode(), nullptr);
    std::vector<CXFA_StrokeData> filled, kept;
    border.GetStrokes(filled, false);
    border.GetStrokes(kept, true);
    ASSERT_EQ(filled.size(), 8u);
    ASSERT_EQ(kept.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_NE(filled[i].GetNode(), nullptr);
      EXPECT_EQ(filled[i].GetNode(), kept[c.lender[i]].GetNode()) << i;
      EXPECT_EQ(kept[i].GetNode() != nullptr, c.lender[i] == i) << i;
    }
    EXPECT_EQ(border.CountEdges() >= 1 && border.CountCorners() >= 1, true);
  }
}

TEST_F(BoxDrawTest, ThreeDimensionalStyleAndUniformStrokes) {
  Run(xfa_textlayout_test::Package(
      BoxDraw("lowered",
              "<border><edge stroke=\"lowered\" thickness=\"4pt\"/>"
              "<corner stroke=\"lowered\" thickness=\"4pt\"/></border>") +
      BoxDraw("mixed",
              "<border><edge stroke=\"lowered\" thickness=\"4pt\"/>"
              "<corner thickness=\"4pt\"/></border>") +
      BoxDraw("dashedTop",
              "<border><edge stroke=\"dashed\" thickness=\"2pt\"/><edge thickness=\"2pt\"/>"
              "<edge thickness=\"2pt\"/><edge thickness=\"2pt\"/></border>") +
      BoxDraw("arc", "<arc><edge stroke=\"raised\"/></arc>")));
  bool visible = false;
  KL_FLOAT thickness = 0;
  EXPECT_EQ(CXFA_BorderData(Box(u"lowered")).Get3DStyle(visible, thickness), Enum(u"lowered"));
  EXPECT_TRUE(visible);
  EXPECT_NEAR(thickness, 4, 0.002);
  EXPECT_EQ(CXFA_BorderData(Box(u"mixed")).Get3DStyle(visible, thickness), 0u);
  EXPECT_EQ(CXFA_BorderData(Box(u"arc")).Get3DStyle(visible, thickness), 0u);
  EXPECT_EQ(CXFA_BorderData(Box(u"lowered")).HasUniformStrokes(), 1);
  EXPECT_EQ(CXFA_BorderData(Box(u"dashedTop")).HasUniformStrokes(), 0);
  EXPECT_EQ(CXFA_BorderData(Box(u"arc")).HasUniformStrokes(), 1);

  // Lowered: a black ring of T/2 outside, then the grey bevel inside it.
  Paint(u"lowered");
  EXPECT_EQ(At(50, 20), 0xFF000000u);
  EXPECT_EQ(At(50, 23), 0xFF808080u);  // upper band
  EXPECT_EQ(At(50, 56), 0xFFC0C0C0u);  // lower band
  EXPECT_FALSE(Ink(50, 40));
  // A solid corner: plain black lines instead.
  Paint(u"mixed");
  EXPECT_EQ(At(50, 20), 0xFF000000u);
  EXPECT_FALSE(Ink(50, 23));

  // Only the top edge is dashed (3 on, 1 off, times its width 2): gaps
  // along the top, none along the bottom.
  Paint(u"dashedTop");
  int top_gaps = 0, bottom_gaps = 0;
  for (int x = 24; x < 76; ++x) {
    top_gaps += !Ink(x, 20);
    bottom_gaps += !Ink(x, 60);
  }
  EXPECT_GE(top_gaps, 6);
  EXPECT_EQ(bottom_gaps, 0);
}

TEST_F(BoxDrawTest, CornersArcsAndRoundBoxes) {
  Run(xfa_textlayout_test::Package(
      BoxDraw("round",
              "<rectangle><edge thickness=\"1pt\"/><corner join=\"round\" radius=\"10pt\" "
              "thickness=\"1pt\"/><fill><color value=\"0,0,0\"/></fill></rectangle>") +
      BoxDraw("inverted",
              "<rectangle><edge thickness=\"1pt\"/><corner join=\"round\" radius=\"10pt\" "
              "inverted=\"1\" thickness=\"1pt\"/><fill><color value=\"0,0,0\"/></fill>"
              "</rectangle>") +
      BoxDraw("circle", "<arc circular=\"1\"><edge thickness=\"1pt\"/></arc>") +
      BoxDraw("quarter",
              "<arc startAngle=\"0\" sweepAngle=\"90\"><edge thickness=\"1pt\"/>"
              "</arc>") +
      BoxDraw("sunken",
              "<border><edge stroke=\"lowered\" thickness=\"2pt\"/>"
              "<corner stroke=\"lowered\" thickness=\"2pt\"/></border>")));
  // Convex rounding leaves the corner pixel white; the concave one leaves
  // white around (20, 20) as well but fills the middle of each side.
  Paint(u"round");
  EXPECT_FALSE(Ink(21, 21));
  EXPECT_TRUE(Ink(50, 40));
  EXPECT_TRUE(Ink(24, 40));
  Paint(u"inverted");
  EXPECT_FALSE(Ink(22, 22));
  EXPECT_TRUE(Ink(30, 40));
  EXPECT_TRUE(Ink(50, 40));

  // A circular arc in 60 x 40 is a circle of radius 20 about (50, 40).
  Paint(u"circle");
  EXPECT_TRUE(Ink(70, 40) || Ink(69, 40));
  EXPECT_TRUE(Ink(50, 20) || Ink(50, 21));
  EXPECT_FALSE(Ink(78, 40));
  EXPECT_FALSE(Ink(50, 40));
  // Angles turn counter-clockwise with y up: 0 to 90 is the upper right.
  Paint(u"quarter");
  int upper_right = 0, elsewhere = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x)
      if (Ink(x, y)) (x >= 49 && y <= 41 ? upper_right : elsewhere)++;
  EXPECT_GT(upper_right, 20);
  EXPECT_EQ(elsewhere, 0);

  // Round with a common 3-D kind: the sunken circle's grey and white arcs.
  Paint(u"sunken", true);
  EXPECT_NE(At(50, 21), 0xFFFFFFFFu);
  EXPECT_NE(At(50, 21), 0xFF000000u);
  EXPECT_FALSE(Ink(50, 40));
}

// The room a ui border's edges leave: twice the thickness (four times for
// a visible 3-D frame), 2.5 more at the top; a hidden edge leaves 2.5 at
// the top and nothing elsewhere.
TEST_F(BoxDrawTest, EdgeInsetsOfTheStrokeList) {
  Run(xfa_textlayout_test::Package(
      BoxDraw("plain", "<border><edge thickness=\"2pt\"/><edge presence=\"hidden\"/></border>") +
      BoxDraw("sunk",
              "<border><edge stroke=\"lowered\" thickness=\"2pt\"/>"
              "<corner stroke=\"lowered\" thickness=\"2pt\"/></border>")));
  std::vector<CXFA_StrokeData> plain, sunk;
  CXFA_BorderData(Box(u"plain")).GetStrokes(plain, false);
  CXFA_BorderData(Box(u"sunk")).GetStrokes(sunk, false);
  const struct {
    const std::vector<CXFA_StrokeData>* strokes;
    bool visible_3d;
    float inset[4];
  } kCases[] = {{&plain, false, {6.5f, 0, 4, 0}},
                {&sunk, true, {10.5f, 8, 8, 8}},
                {&sunk, false, {6.5f, 4, 4, 4}}};
  for (const auto& c : kCases)
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(XFA_GetEdgeInset(*c.strokes, c.visible_3d, k), c.inset[k], 0.01) << k;
}

}  // namespace

}  // namespace cxfa_borderdata_draw_test
