// Plain text laid out by the text layout of draws opened through a form
// document (so that the faces the forms name are found): line heights,
// empty texts, unlimited widths, alignment and blocks.
#include "xfa/model/text/cxfa_textlayout.h"

#include <gtest/gtest.h>

#include "xfa/model/tests/xfa_textlayout_test_util.h"

namespace cxfa_textlayout_test {

using xfa_textlayout_test::Draw;
using xfa_textlayout_test::Package;
using xfa_textlayout_test::TextLayoutTest;

TEST_F(TextLayoutTest, LineHeightsEmptyTextsAndUnlimitedWidths) {
  Run(Package(Draw("plain", "a&#10;b&#10;c") +
              Draw("tall", "a&#10;b&#10;c", "<para lineHeight=\"15pt\"/>") +
              Draw("tight", "a&#10;b&#10;c", "<para lineHeight=\"8pt\"/>") + Draw("empty", "") +
              Draw("hello", "Hello") +
              Draw("spaced", "Hello",
                   "<para spaceAbove=\"3pt\" "
                   "spaceBelow=\"2pt\"/>")));
  const struct {
    const char16_t* name;
    float height;
  } heights[] = {
      // The first line is one font size high; later lines 1.2 times it, or
      // the lineHeight; a lineHeight below the size also sets the first.
      {u"plain", 10 + 12 + 12}, {u"tall", 10 + 15 + 15}, {u"tight", 8 + 8 + 8},
      {u"empty", 10},           {u"spaced", 3 + 10 + 2},
  };
  for (const auto& c : heights) {
    ASSERT_NE(Layout(c.name), nullptr);
    EXPECT_NEAR(Measure(c.name, 200).height, c.height, 0.01) << static_cast<int>(c.name[0]);
  }
  // Liberation Sans advances of "Hello" at 10 points: H 7.222, e 5.562,
  // l 2.222, l 2.222, o 5.562. A width of 0 is unlimited.
  EXPECT_NEAR(Measure(u"hello", 0).width, 22.79, 0.02);
  EXPECT_NEAR(Measure(u"hello", 0).height, 10, 0.01);
}

TEST_F(TextLayoutTest, AlignmentAndVerticalAlignmentPlacePieces) {
  Run(Package(Draw("left", "Hello") + Draw("center", "Hello", "<para hAlign=\"center\"/>") +
              Draw("right", "Hello", "<para hAlign=\"right\"/>") +
              Draw("middle", "Hello", "<para vAlign=\"middle\"/>") +
              Draw("bottom", "Hello", "<para vAlign=\"bottom\"/>") +
              Draw("margin", "Hello", "<para marginLeft=\"7pt\"/>")));
  const float word = 22.79f;
  const struct {
    const char16_t* name;
    float x, y;
  } cases[] = {
      {u"left", 0, 0},           {u"center", (100 - word) / 2, 0},
      {u"right", 100 - word, 0}, {u"middle", 0, 10},
      {u"bottom", 0, 20},        {u"margin", 7, 0},
  };
  for (const auto& c : cases) {
    CXFA_TextLayout* layout = Layout(c.name);
    ASSERT_NE(layout, nullptr);
    layout->Layout(CKL_SizeF{100, 30});
    ASSERT_EQ(layout->GetLines().size(), 1u) << static_cast<int>(c.name[0]);
    const CXFA_TextPiece& piece = layout->GetLines()[0].pieces.at(0);
    EXPECT_NEAR(piece.rect.left, c.x, 0.03) << static_cast<int>(c.name[0]);
    EXPECT_NEAR(piece.rect.top, c.y, 0.01) << static_cast<int>(c.name[0]);
    EXPECT_NEAR(piece.font_size, 10, 0.01);
  }
}

TEST_F(TextLayoutTest, BlocksTakeWholeLinesUntilOneDoesNotFit) {
  Run(Package(Draw("lines", "a&#10;b&#10;c&#10;d&#10;e", "<para lineHeight=\"10pt\"/>")));
  CXFA_TextLayout* layout = Layout(u"lines");
  ASSERT_NE(layout, nullptr);
  EXPECT_NEAR(layout->StartLayout(200), 200, 0.01);
  EXPECT_NEAR(layout->GetLayoutHeight(), 50, 0.01);
  float used = 0;
  EXPECT_EQ(layout->DoLayout(used, 25, -1), 1);
  EXPECT_NEAR(used, 20, 0.01);
  EXPECT_EQ(layout->DoLayout(used, 5, -1), 1);
  EXPECT_NEAR(used, 0, 0.01);
  EXPECT_EQ(layout->DoLayout(used, 100, -1), 0);
  EXPECT_NEAR(used, 30, 0.01);
  EXPECT_EQ(layout->CountBlocks(), 3);
  int32_t first = 0, count = 0;
  ASSERT_TRUE(layout->GetBlock(2, first, count));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(layout->GetBlock(3, first, count));
}

}  // namespace cxfa_textlayout_test
