// The style layer: tokens, rules and their selectors, the cascade and the
// values the layout reads.
#include <gtest/gtest.h>

#include "platform/ebook/lx_css.h"

namespace {

using lx::Token;

TEST(Css, TheTokenizerKnowsCommentsStringsEscapesAndNumbers) {
  const auto t = lx::Tokenize("/* c */a\\31 b 'it\\'s' 12.5em -3% #id url( x.css ) @import");
  std::vector<Token> types;
  for (const auto& k : t)
    if (k.type != Token::kWhitespace) types.push_back(k.type);
  EXPECT_EQ(types, (std::vector<Token>{Token::kIdent, Token::kString, Token::kDimension,
                                       Token::kPercentage, Token::kHash, Token::kUrl,
                                       Token::kAtKeyword, Token::kEnd}));
  EXPECT_EQ(t[0].text, "a1b");
  EXPECT_EQ(t[2].text, "it's");
  EXPECT_FLOAT_EQ(t[4].number, 12.5f);
  EXPECT_EQ(t[4].text, "em");
  EXPECT_EQ(t[10].text, "x.css");
}

lx::Style StyleOf(const std::string& css, const std::vector<lx::ElementKey>& chain,
                  const std::string& inline_style = {}) {
  static lx::StyleSheet sheet;
  sheet = lx::StyleSheet();
  size_t budget = 1000;
  lx::ParseStyleSheet(css, &sheet, &budget);
  std::vector<lx::Declaration> decls;
  lx::ParseDeclarations(inline_style, &decls);
  lx::Style parent;
  parent.font_size = 12;
  std::vector<lx::ElementKey> part;
  for (const auto& e : chain) {
    part.push_back(e);
    parent = lx::Cascade({&lx::DefaultStyleSheet(), &sheet}, part,
                         part.size() == chain.size() ? decls : std::vector<lx::Declaration>{},
                         parent, 12, 300);
  }
  return parent;
}

TEST(Css, TheCascadeWeighsSpecificityOrderImportanceAndInlineStyle) {
  const std::vector<lx::ElementKey> p = {
      {"html", "", {}}, {"body", "", {}}, {"div", "", {"chapter"}}, {"p", "first", {"note"}}};
  EXPECT_TRUE(StyleOf("", {{"h1", "", {}}}).bold);
  EXPECT_FLOAT_EQ(StyleOf("", {{"h1", "", {}}}).font_size, 24);
  EXPECT_FLOAT_EQ(StyleOf("", {{"h3", "", {}}}).font_size, 12 * 1.17f);
  EXPECT_EQ(StyleOf("p { color: red } p { color: blue }", p).color, 0xFF0000FFu);
  EXPECT_EQ(StyleOf("#first { color: red } p.note { color: blue }", p).color, 0xFFFF0000u);
  EXPECT_EQ(StyleOf(".chapter p { color: #0f0 } p { color: red }", p).color, 0xFF00FF00u);
  EXPECT_EQ(StyleOf("p { color: red !important } #first { color: blue }", p).color, 0xFFFF0000u);
  EXPECT_EQ(StyleOf("p { color: red }", p, "color: rgb(0, 0, 255)").color, 0xFF0000FFu);
  EXPECT_EQ(StyleOf("section p { color: red }", p).color, 0xFF000000u) << "no such ancestor";
  EXPECT_EQ(StyleOf("div > p { color: red } p:first-child { color: red }", p).color, 0xFF000000u)
      << "unknown selectors drop their rules";
  EXPECT_EQ(StyleOf("@media screen { p { color: red } } p { color: #123456 }", p).color,
            0xFF123456u);
}

TEST(Css, ValuesBecomePointsAndKeywords) {
  const std::vector<lx::ElementKey> p = {{"body", "", {}}, {"p", "", {}}};
  struct Case {
    const char* css;
    float size, indent, top, left;
  } cases[] = {
      {"p { font-size: 18pt }", 18, 0, 9, 0},  // the default 0.5em of its own size
      {"p { font-size: 16px; text-indent: 2em }", 12, 24, 6, 0},
      {"body { font-size: 200% } p { font-size: 0.5em; margin: 1em 2em }", 12, 0, 12, 24},
      {"p { font-size: x-large; margin: 0 }", 18, 0, 0, 0},
      {"p { font-size: 1rem; margin-left: 1in; margin-top: 2.54cm }", 12, 0, 72, 72},
  };
  for (const Case& c : cases) {
    const lx::Style s = StyleOf(c.css, p);
    EXPECT_FLOAT_EQ(s.font_size, c.size) << c.css;
    EXPECT_FLOAT_EQ(s.indent, c.indent) << c.css;
    EXPECT_NEAR(s.margin[0], c.top, 1e-3) << c.css;
    EXPECT_NEAR(s.margin[3], c.left, 1e-3) << c.css;
  }
  const lx::Style s = StyleOf(
      "p { text-align: justify; display: list-item; white-space: pre; font-style: oblique; "
      "font-weight: 700; page-break-before: always; break-after: page }",
      p);
  EXPECT_EQ(s.align, lx::Align::kJustify);
  EXPECT_EQ(s.display, lx::Display::kListItem);
  EXPECT_TRUE(s.pre);
  EXPECT_TRUE(s.italic);
  EXPECT_TRUE(s.bold);
  EXPECT_TRUE(s.break_before);
  EXPECT_TRUE(s.break_after);
  EXPECT_EQ(StyleOf("p { display: none }", p).display, lx::Display::kNone);
}

TEST(Css, ElementsMeetOnlyTheRulesOfTheirKeysAndTheCascadeKeepsItsBudget) {
  lx::StyleSheet sheet;
  size_t rules = 1000;
  lx::ParseStyleSheet(
      "em { color: #000001 } .note { color: #000002 } #first { font-style: italic } "
      "div .note { font-weight: bold } * { text-align: center } .other { color: red }",
      &sheet, &rules);
  const std::vector<lx::ElementKey> chain = {{"div", "", {}}, {"p", "first", {"note", "note"}}};
  struct Case {
    size_t budget;
    uint32_t color;
    bool italic, bold;
    lx::Align align;
    size_t left;
  } cases[] = {
      {1000, 0xFF000002u, true, true, lx::Align::kCenter, 1000 - 4 - 4},
      // Spent at the third rule: what came before stays, the rest is left.
      {5, 0xFF000002u, true, false, lx::Align::kLeft, 0},
      {0, 0xFF000000u, false, false, lx::Align::kLeft, 0},
  };
  for (const Case& c : cases) {
    size_t budget = c.budget;
    const lx::Style s =
        lx::Cascade({&lx::DefaultStyleSheet(), &sheet}, chain, {}, lx::Style(), 12, 300, &budget);
    EXPECT_EQ(s.color, c.color) << c.budget;
    EXPECT_EQ(s.italic, c.italic) << c.budget;
    EXPECT_EQ(s.bold, c.bold) << c.budget;
    EXPECT_EQ(s.align, c.align) << c.budget;
    EXPECT_EQ(budget, c.left) << c.budget;
    EXPECT_EQ(s.display, lx::Display::kBlock) << "the built-in sheet costs nothing";
  }
}

TEST(Css, ImportsAreCollectedAndTheRuleBudgetHolds) {
  lx::StyleSheet sheet;
  size_t budget = 3;
  lx::ParseStyleSheet("@import 'a.css'; @import url(b.css) screen; p{} h1, h2, h3 {} em {}", &sheet,
                      &budget);
  EXPECT_EQ(sheet.imports, (std::vector<std::string>{"a.css", "b.css"}));
  EXPECT_EQ(sheet.rules.size(), 3u);
  EXPECT_EQ(budget, 0u);
}

}  // namespace
