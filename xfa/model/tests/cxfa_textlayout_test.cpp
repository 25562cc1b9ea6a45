// Plain text laid out by the text layout of draws opened through a form
// document (so that the faces the forms name are found): line heights,
// empty texts, unlimited widths, alignment and blocks.
#include "xfa/model/text/cxfa_textlayout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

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

// Every line of 300 plain paragraphs (both Liberation faces, 8-20 points,
// margins, indents, the four alignments) against a greedy breaker that
// reads the advances of the same font files with FreeType: where the
// line's text starts, how wide it is, its top and its height.
TEST_F(TextLayoutTest, LinePositionsMatchAnIndependentLineBreaker) {
  if (std::system(PAGORY_PYTHON " -c 'import freetype' 2>/dev/null") != 0 ||
      std::system("command -v fc-match > /dev/null") != 0)
    GTEST_SKIP() << "python3-freetype or fc-match is not installed";
  const std::string xdp_path =
      testing::TempDir() + "/xfa_line_reference_" + std::to_string(getpid()) + ".xdp";
  FILE* pipe = popen((PAGORY_PYTHON " " + std::string(XFA_MODEL_DIR) +
                      "/tests/text_layout_reference.py --pieces " + xdp_path)
                         .c_str(),
                     "r");
  ASSERT_NE(pipe, nullptr);
  std::string expected;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) expected.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0);
  std::ifstream file(xdp_path);
  const std::string xdp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(xdp_path.c_str());
  Run(xdp);
  // One break unit (1/20000 point) and the rounding of a float.
  constexpr float kTolerance = 0.00005f + 0.00004f;
  // Tops are float sums of up to forty line heights.
  constexpr float kTopTolerance = 0.0002f;
  std::istringstream rows(expected);
  std::string name;
  int line_index = 0, compared = 0;
  float x = 0, w = 0, top = 0, height = 0;
  std::string current;
  CXFA_TextLayout* layout = nullptr;
  while (rows >> name >> line_index >> x >> w >> top >> height) {
    if (name != current) {
      current = name;
      layout = Layout(std::u16string(name.begin(), name.end()));
      ASSERT_NE(layout, nullptr) << name;
      CXFA_Node* draw = xfa_textlayout_test::FindNamed(view->GetLayoutProcessor()->GetFormRoot(),
                                                       std::u16string(name.begin(), name.end()));
      CKL_WideString width_text;
      ASSERT_TRUE(draw->GetAttribute(u"w", width_text, false, true));
      layout->Layout(CKL_SizeF{width_text.GetFloat(), 100000});
    }
    ASSERT_LT(static_cast<size_t>(line_index), layout->GetLines().size()) << name;
    const CXFA_TextLine& line = layout->GetLines()[line_index];
    ASSERT_FALSE(line.pieces.empty()) << name;
    // The line's text runs from its first piece to the last character of
    // its last piece that is not a trailing space.
    const CXFA_TextPiece& last = line.pieces.back();
    float end = last.rect.left + last.rect.width;
    for (size_t c = last.text.size(); c > 0 && last.text[c - 1] == u' '; --c)
      end -= last.widths[c - 1] * 0.00005f;
    const float start = line.pieces.front().rect.left;
    EXPECT_NEAR(start, x, kTolerance) << name << " line " << line_index;
    EXPECT_NEAR(end - start, w, kTolerance) << name << " line " << line_index;
    EXPECT_NEAR(line.top, top, kTopTolerance) << name << " line " << line_index;
    EXPECT_NEAR(line.height, height, kTolerance) << name << " line " << line_index;
    ++compared;
  }
  EXPECT_GT(compared, 300);
}

}  // namespace cxfa_textlayout_test
