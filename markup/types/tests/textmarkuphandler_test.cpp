// The text markup handler's answers: which tool's events reach which
// markup (grouped or not, hidden), and hits inside complete quads only.
#include <gtest/gtest.h>

#include "markup/types/textmarkup/creader_textmarkuphandler.h"
#include "pdf/document/cpdf_array.h"

namespace textmarkuphandler_test {
namespace {

TEST(TextMarkupHandler, AnswersByToolAndAnnotation) {
  struct Case {
    const char* handler;
    const char* annot;
    int flags;
    bool grouped;
    const char* tool;  // null: no current tool
    int answer;
  };
  const Case cases[] = {
      {"Highlight", "Highlight", 0, false, "Hand", 1},
      {"Highlight", "Highlight", 2, false, "Hand", 0},  // hidden: the tool rules decide
      {"Highlight", "Highlight", 0, false, nullptr, 0},
      {"Highlight", "Highlight", 0, false, "Annot", 1},
      {"Highlight", "Highlight", 0, false, "Highlight", 1},
      {"Highlight", "Underline", 0, false, "Highlight", 0},
      {"Underline", "Underline", 0, false, "Highlight", 0},
      {"StrikeOut", "StrikeOut", 0, true, "Replace", 1},
      {"StrikeOut", "Caret", 0, true, "Replace", 1},
      {"StrikeOut", "StrikeOut", 0, false, "Replace", 0},  // plain strike-out
      {"Caret", "Caret", 0, true, "Caret", 0},
      {"Highlight", "Square", 0, false, "Hand", 0},
      {"Highlight", "Highlight", 2, true, "Annot", 1},
  };
  for (const Case& c : cases) {
    CKL_ByteString tool(c.tool ? c.tool : "");
    EXPECT_EQ(
        Reader_TextMarkupAnswers(c.handler, c.annot, c.flags, c.grouped, c.tool ? &tool : nullptr),
        c.answer)
        << c.handler << " " << c.annot << " " << c.flags << " " << c.grouped << " "
        << (c.tool ? c.tool : "none");
  }
}

TEST(TextMarkupHandler, HitsInsideCompleteQuads) {
  auto make = [](std::initializer_list<float> values) {
    CPDF_Array* array = CPDF_Array::Create();
    for (float v : values) array->AppendNumber(v);
    return array;
  };
  // Two lines of one highlight, 4 units apart.
  CPDF_Array* two = make({10, 112, 60, 112, 10, 100, 60, 100, 10, 96, 40, 96, 10, 84, 40, 84});
  EXPECT_TRUE(Reader_TextMarkupHitQuads(two, 30, 106));
  EXPECT_TRUE(Reader_TextMarkupHitQuads(two, 20, 90));
  EXPECT_FALSE(Reader_TextMarkupHitQuads(two, 30, 98));  // between the lines
  EXPECT_FALSE(Reader_TextMarkupHitQuads(two, 50, 90));  // beside the shorter line
  two->Release();
  CPDF_Array* seven = make({10, 112, 60, 112, 10, 100, 60});
  EXPECT_FALSE(Reader_TextMarkupHitQuads(seven, 30, 106));
  seven->Release();
  EXPECT_TRUE(Reader_TextMarkupHitQuads(nullptr, 0, 0));
}

}  // namespace
}  // namespace textmarkuphandler_test
