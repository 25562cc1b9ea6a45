// The rules of the comment summary settings: numbers in the interface
// language, papers, units, arrow steps, the validation table and the
// default output name.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "markup/comments/summary/creader_dlgsummarysettings.h"
#include "markupannot_ids.h"
#include "platform/resources/resource_pack.h"
#include "platform/resources/resource_templates.h"

namespace summary_settings_test {

using Dlg = CReader_DlgSummarySettings;

CKL_WideString W(const char* text) { return CKL_WideString::FromUTF8(text); }
std::string U(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

TEST(SummarySettings, DecimalCommaOnlyInActiveFrenchOrGerman) {
  EXPECT_TRUE(Dlg::UsesDecimalComma(true, 49016));
  EXPECT_TRUE(Dlg::UsesDecimalComma(true, 49014));
  EXPECT_FALSE(Dlg::UsesDecimalComma(false, 49016));
  EXPECT_FALSE(Dlg::UsesDecimalComma(true, 49009));
}

TEST(SummarySettings, NumberTexts) {
  EXPECT_EQ(U(Dlg::FormatNumber(21.0f, false)), "21.00");
  EXPECT_EQ(U(Dlg::FormatNumber(21.0f, true)), "21,00");
  const struct {
    const char* text;
    bool comma;
    bool valid;
    float value;
  } cases[] = {
      {"21.00", false, true, 21.0f},      {"21,00", true, true, 21.0f},
      {"21.00", true, false, 2100.f},  // the point is dropped in the comma languages
      {"21,0,0", true, false, 21.0f},     {"-1.5", false, true, -1.5f},
      {"1-5", false, false, 1.0f},        {"", false, false, 0.0f},
      {"1,000.5", false, false, 1000.5f}, {"abc", false, false, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dlg::IsValidNumber(W(c.text), c.comma), c.valid) << c.text << " " << c.comma;
    EXPECT_FLOAT_EQ(Dlg::ParseNumber(W(c.text), c.comma), c.value) << c.text << " " << c.comma;
  }
  EXPECT_TRUE(Dlg::IsValidInteger(W("12")));
  EXPECT_TRUE(Dlg::IsValidInteger(W("-3")));
  EXPECT_FALSE(Dlg::IsValidInteger(W("1.0")));
  EXPECT_FALSE(Dlg::IsValidInteger(W("")));
}

TEST(SummarySettings, PapersUnitsAndSteps) {
  float width = 0, height = 0;
  ASSERT_TRUE(Dlg::LookupPaper(W("A4"), width, height));
  EXPECT_FLOAT_EQ(width, 21.0f);
  EXPECT_FLOAT_EQ(height, 29.7f);
  ASSERT_TRUE(Dlg::LookupPaper(W("Letter"), width, height));
  EXPECT_FLOAT_EQ(width, 21.59f);
  EXPECT_FALSE(Dlg::LookupPaper(W("default"), width, height));
  EXPECT_FALSE(Dlg::LookupPaper(W("Tabloid"), width, height));
  EXPECT_EQ(
      U(Dlg::FormatNumber(Dlg::ConvertUnit(21.0f, Dlg::kPointsPerCm, Dlg::kPointsPerInch), false)),
      "8.27");
  EXPECT_EQ(U(Dlg::FormatNumber(Dlg::StepValue(1.05f, false, true), false)), "1.00");
  EXPECT_EQ(U(Dlg::FormatNumber(Dlg::StepValue(1.00f, false, true), false)), "1.00");
  EXPECT_EQ(U(Dlg::FormatNumber(Dlg::StepValue(1.00f, true, true), false)), "1.10");
  EXPECT_EQ(U(Dlg::FormatNumber(Dlg::StepValue(0.05f, false, false), false)), "-0.05");
}

TEST(SummarySettings, ValidationTable) {
  const Dlg::Texts good{W("21.00"), W("29.70"), W("2.10"), W("2.10"), W("2.10"),
                        W("2.10"),  false,      W("1"),    W("3"),    3};
  struct Row {
    const char* what;
    void (*change)(Dlg::Texts&);
    uint32_t message;
    int focus;
  };
  const Row rows[] = {
      {"all good", [](Dlg::Texts&) {}, 0, 0},
      {"width text", [](Dlg::Texts& t) { t.width = W("2x"); }, 22638, Dlg::kWidthEdit},
      {"width zero", [](Dlg::Texts& t) { t.width = W("0"); }, 22626, Dlg::kWidthEdit},
      {"height text", [](Dlg::Texts& t) { t.height = W(""); }, 22639, Dlg::kHeightEdit},
      {"height negative", [](Dlg::Texts& t) { t.height = W("-1"); }, 22627, Dlg::kHeightEdit},
      {"left text", [](Dlg::Texts& t) { t.left = W("1..0"); }, 22640, Dlg::kLeftEdit},
      {"left negative", [](Dlg::Texts& t) { t.left = W("-0.10"); }, 22628, Dlg::kLeftEdit},
      {"top negative", [](Dlg::Texts& t) { t.top = W("-1"); }, 22629, Dlg::kTopEdit},
      {"right text", [](Dlg::Texts& t) { t.right = W("a"); }, 22642, Dlg::kRightEdit},
      {"bottom negative", [](Dlg::Texts& t) { t.bottom = W("-2"); }, 22631, Dlg::kBottomEdit},
      {"margins too wide", [](Dlg::Texts& t) { t.left = t.right = W("10.50"); }, 22632, 0},
      {"margins too high",
       [](Dlg::Texts& t) {
         t.top = W("20");
         t.bottom = W("9.7");
       },
       22633, 0},
      {"range ignored unless from", [](Dlg::Texts& t) { t.start = W("x"); }, 0, 0},
      {"start text",
       [](Dlg::Texts& t) {
         t.from_checked = true;
         t.start = W("x");
       },
       22644, Dlg::kStartList},
      {"start zero",
       [](Dlg::Texts& t) {
         t.from_checked = true;
         t.start = W("0");
       },
       22634, Dlg::kStartList},
      {"start beyond",
       [](Dlg::Texts& t) {
         t.from_checked = true;
         t.start = W("4");
       },
       22636, Dlg::kStartList},
      {"end text",
       [](Dlg::Texts& t) {
         t.from_checked = true;
         t.end = W("");
       },
       22645, Dlg::kEndList},
      {"end zero",
       [](Dlg::Texts& t) {
         t.from_checked = true;
         t.end = W("0");
       },
       22635, Dlg::kEndList},
      {"end beyond",
       [](Dlg::Texts& t) {
         t.from_checked = true;
         t.end = W("9");
       },
       22637, Dlg::kEndList},
      {"3 to 2",
       [](Dlg::Texts& t) {
         t.from_checked = true;
         t.start = W("3");
         t.end = W("2");
       },
       22625, Dlg::kEndList},
  };
  for (const Row& row : rows) {
    Dlg::Texts texts = good;
    row.change(texts);
    const Dlg::Failure failure = Dlg::ValidateTexts(texts, false);
    EXPECT_EQ(failure.message_id, row.message) << row.what;
    EXPECT_EQ(failure.control_id, row.focus) << row.what;
  }
  // The German interface refuses a point and two commas.
  Dlg::Texts german{W("21,00"), W("29,70"), W("2,10"), W("2,10"), W("2,10"),
                    W("2,10"),  false,      W("1"),    W("3"),    3};
  EXPECT_EQ(Dlg::ValidateTexts(german, true).message_id, 0u);
  german.width = W("21.00");
  EXPECT_EQ(Dlg::ValidateTexts(german, true).message_id, 22638u);
  german.width = W("21,0,0");
  EXPECT_EQ(Dlg::ValidateTexts(german, true).message_id, 22638u);
}

TEST(SummarySettings, DefaultOutputNameAndSortKinds) {
  EXPECT_EQ(U(Dlg::DefaultOutputName(W("/home/u/plan.v2.pdf"))), "plan.v2_summary");
  EXPECT_EQ(U(Dlg::DefaultOutputName(W("C:\\docs\\plan.pdf"))), "plan_summary");
  EXPECT_EQ(U(Dlg::DefaultOutputName(W("plan"))), "plan_summary");
  EXPECT_EQ(Dlg::SortKindForText(W("Page")), 0);
  EXPECT_EQ(Dlg::SortKindForText(W("Author")), 1);
  EXPECT_EQ(Dlg::SortKindForText(W("Type")), 2);
  EXPECT_EQ(Dlg::SortKindForText(W("Date")), 3);
}

}  // namespace summary_settings_test

namespace summary_settings_template_test {

TEST(SummarySettings, TemplateHoldsEveryControl) {
  const std::span<const uint8_t>* bytes = markupannot_pack().Unpack(22648, 5);
  ASSERT_NE(bytes, nullptr);
  plat::DialogTemplate dialog;
  ASSERT_TRUE(plat::ParseDialogTemplate(*bytes, &dialog));
  EXPECT_EQ(dialog.cx, 308);
  EXPECT_EQ(dialog.cy, 259);
  EXPECT_EQ(dialog.typeface, u"Tahoma");
  EXPECT_EQ(dialog.point_size, 9);
  EXPECT_EQ(dialog.title, u"Comments summary setting");
  const uint32_t ids[] = {22685, 22665, 22647, 22649, 22658, 22669, 22650, 22659, 22670,
                          22671, 22651, 22660, 22676, 22652, 22683, 22678, 22653, 22661,
                          22677, 22654, 22662, 22679, 22680, 22655, 22656, 22657, 22690,
                          22691, 22688, 22684, 22663, 22664, 22687, 1,     2};
  for (uint32_t id : ids) {
    bool found = false;
    for (const plat::DialogItem& item : dialog.items) found = found || item.id == id;
    EXPECT_TRUE(found) << id;
  }
}

}  // namespace summary_settings_template_test
