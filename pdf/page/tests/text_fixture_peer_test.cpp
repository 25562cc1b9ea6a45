// The committed page-text fixtures (tests/data/text, made by
// make_text_fixtures.py) read by `pdfprobe text` and `pdfprobe chars` and
// compared with pdftotext and mutool. Where a rule of our extraction makes
// a known difference the case says so and checks our result exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/tests/font_test_util.h"
#include "pdf/page/tests/text_peer_util.h"

namespace text_fixture_peer_test {

namespace {

using text_peer::Collapsed;
using text_peer::Output;

const std::string kDir = std::string(PAGORY_TEST_DATA) + "/text/";

bool HaveTools() {
  return std::system("pdftotext -v >/dev/null 2>&1 && mutool -v >/dev/null 2>&1") == 0;
}

std::string Probe(const std::string& command, const std::string& file, int page) {
  return Output(std::string(PAGORY_BIN_DIR) + "/pdfprobe " + command + " " + kDir + file + " " +
                std::to_string(page));
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct FixturePage {
  const char* file;
  int page;
  // Empty: pdftotext -layout and mutool agree with ours. Otherwise our
  // lines exactly (collapsed), and why they differ.
  std::vector<std::string> ours;
  const char* difference;
};

const FixturePage kPages[] = {
    {"text_ps.pdf", 1, {}, nullptr},  // paragraphs
    {"text_ps.pdf", 2, {}, nullptr},  // two columns
    {"text_ps.pdf", 3, {}, nullptr},  // right-aligned table
    {"text_ps.pdf", 4, {}, nullptr},  // hyphenated line ends stay as they are
    {"text_ps.pdf",
     5,
     {"Bold headingBold heading", "Plain text below it."},
     "layout extraction has no duplicate test: a faked bold shows twice"},
    // Turned by 90 degrees: flag 1 turns the page, so the lines read as
    // pdftotext's do.
    {"text_ps.pdf", 6, {}, nullptr},
    {"text_cairo.pdf", 1, {}, nullptr},
    {"text_forms.pdf", 1, {}, nullptr},
    {"text_forms.pdf", 2, {}, nullptr},  // inside a form
    {"text_forms.pdf", 3, {}, nullptr},  // inside a form inside a form
    {"text_bidi.pdf",
     1,
     {"Shalom (\u05DD\u05D5\u05DC\u05E9) means peace",
      "Hebrew \u05D4\u05DC\u05E7 \u05EA\u05D9\u05E8\u05D1\u05E2 and English",
      "Arabic \u0645\u0643\u0628 \u0627\u0628\u062D\u0631\u0645 (welcome) here",
      "Text: (\u0645\u0627\u0644\u0633\u0644\u0627) ends"},
     "layout extraction keeps the visual order of the content (as mutool does); pdftotext "
     "reorders right-to-left runs and adds embedding marks"},
    {"text_bidi_noto.pdf",
     1,
     {"Shalom (\u05DD\u05D5\u05DC\u05E9) means peace",
      "Hebrew \u05D4\u05DC\u05E7 \u05EA\u05D9\u05E8\u05D1\u05E2 and English",
      "Arabic \u0645\u0643\u0628 \u0627\u0628\u062D\u0631\u0645 (welcome) here",
      "Text: (\u0645\u0627\u0644\u0633\u0644\u0627) ends"},
     "the same lines in three fonts, one text object per run: the visual order again"},
};

TEST(TextFixturePeer, LayoutTextAgainstPdftotextAndMutool) {
  if (!HaveTools()) GTEST_SKIP() << "pdftotext or mutool is not installed";
  for (const FixturePage& fp : kPages) {
    SCOPED_TRACE(std::string(fp.file) + " page " + std::to_string(fp.page));
    const std::string ours = Probe("text", fp.file, fp.page);
    const std::string pages = " -f " + std::to_string(fp.page) + " -l " + std::to_string(fp.page);
    const std::string pdftotext = Output("pdftotext -layout" + pages + " " + kDir + fp.file + " -");
    const std::string mutool = Output("mutool draw -q -F txt -o - " + kDir + fp.file + " " +
                                      std::to_string(fp.page) + " 2>/dev/null");
    if (fp.difference) {
      SCOPED_TRACE(fp.difference);
      EXPECT_EQ(Collapsed(ours), fp.ours);
      EXPECT_NE(Collapsed(ours), Collapsed(pdftotext));
      continue;
    }
    EXPECT_EQ(Collapsed(ours), Collapsed(pdftotext));
    EXPECT_EQ(Words(ours), Words(mutool));
  }
}

// Vertical columns come out one per line, right to left, each read down
// the page, as pdftotext gives them (mutool gives the same characters, one
// a line).
TEST(TextFixturePeer, VerticalPageReadsDownItsColumns) {
  if (!HaveTools()) GTEST_SKIP() << "pdftotext or mutool is not installed";
  const std::string text = Probe("text", "text_vertical.pdf", 1);
  const std::vector<std::string> ours = Collapsed(text);
  EXPECT_EQ(ours,
            std::vector<std::string>({"\u7E26\u66F8\u304D\u306E\u65E5\u672C\u8A9E",
                                      "\u30C6\u30AD\u30B9\u30C8\u3001\u4E8C\u884C\u76EE\u3002"}));
  EXPECT_EQ(Collapsed(Output("pdftotext -layout " + kDir + "text_vertical.pdf -")), ours);
  auto joined = [](const std::vector<std::string>& words) {
    std::string all;
    for (const std::string& word : words) all += word;
    return all;
  };
  EXPECT_EQ(joined(Words(
                Output("mutool draw -q -F txt -o - " + kDir + "text_vertical.pdf 1 2>/dev/null"))),
            joined(Words(text)));
}

// Every word box of pdftotext -bbox holds the union of our character boxes
// within 1 point, and its text is our characters (Latin pages).
TEST(TextFixturePeer, CharacterBoxesWithinWordBoxes) {
  if (!HaveTools()) GTEST_SKIP() << "pdftotext or mutool is not installed";
  const std::vector<std::pair<const char*, int>> pages = {
      {"text_ps.pdf", 1}, {"text_ps.pdf", 2},    {"text_ps.pdf", 3},    {"text_ps.pdf", 4},
      {"text_ps.pdf", 5}, {"text_cairo.pdf", 1}, {"text_forms.pdf", 1}, {"text_forms.pdf", 3}};
  for (const auto& [file, page] : pages) {
    SCOPED_TRACE(std::string(file) + " page " + std::to_string(page));
    std::vector<std::vector<double>> chars;
    for (const std::vector<double>& c : text_peer::ProbeChars(Probe("chars", file, page))) {
      if (c[0] != ' ') chars.push_back(c);
    }
    std::string letters;
    for (const auto& c : chars) letters += static_cast<char>(c[0] < 128 ? c[0] : '?');
    const std::vector<text_peer::Word> words = text_peer::BBoxWords(kDir + file, page, 792);
    ASSERT_GT(words.size(), 3u);
    for (const text_peer::Word& word : words) {
      // The text page joins a word hyphenated between letters across the
      // line end and drops the hyphen, which pdftotext keeps.
      std::string text = word.text;
      if (letters.find(text) == std::string::npos && text.size() > 1 && text.back() == '-') {
        text.pop_back();
      }
      // Of the places the word occurs in our characters (pdftotext orders
      // columns differently), the one nearest the word's box.
      double left = 0, bottom = 0, right = 0, top = 0;
      double best = -1;
      size_t best_at = std::string::npos;
      for (size_t at = letters.find(text); at != std::string::npos;
           at = letters.find(text, at + 1)) {
        double l = 1e9, b = 1e9, r = -1e9, t = -1e9;
        for (size_t k = 0; k < text.size(); ++k) {
          const std::vector<double>& c = chars[at + k];
          l = std::min(l, c[1]);
          b = std::min(b, c[2]);
          r = std::max(r, c[3]);
          t = std::max(t, c[4]);
        }
        const double distance = std::abs(l - word.left) + std::abs(b - word.bottom);
        if (best < 0 || distance < best) {
          best = distance;
          best_at = at;
          left = l;
          bottom = b;
          right = r;
          top = t;
        }
      }
      ASSERT_NE(best_at, std::string::npos) << word.text;
      for (size_t k = 0; k < text.size(); ++k) letters[best_at + k] = '\x01';
      EXPECT_GE(left, word.left - 1) << word.text;
      EXPECT_LE(right, word.right + 1) << word.text;
      EXPECT_GE(bottom, word.bottom - 1) << word.text;
      EXPECT_LE(top, word.top + 1) << word.text;
    }
  }
}

// The text page orders right-to-left runs with its simple segment
// reversal: each run of right-to-left letters reads in logical order, but
// two right-to-left words keep their visual order (the full bidirectional
// algorithm would swap them). Vertical columns starting on one baseline
// form one line, in x order.
class TextFixturePageChars : public font_test::FontSuite {};

TEST_F(TextFixturePageChars, RightToLeftAndVerticalPages) {
  struct Case {
    const char* file;
    std::u16string text;
  };
  const Case cases[] = {
      {"text_bidi.pdf",
       u"Shalom (\u05E9\u05DC\u05D5\u05DD) means peace\r\n"
       u"Hebrew \u05E7\u05DC\u05D4 \u05E2\u05D1\u05E8\u05D9\u05EA and English\r\n"
       u"Arabic \u0628\u0643\u0645 \u0645\u0631\u062D\u0628\u0627 (welcome) here\r\n"
       u"Text: (\u0627\u0644\u0633\u0644\u0627\u0645) ends"},
      // One text object per run of a font, and the spaces between the
      // right-to-left words in objects of their own: such an object has an
      // empty box and is skipped. Hebrew letters count as characters that
      // form words by themselves, so no space is generated next to them
      // and the two Hebrew words touch; between Arabic words the gap gives
      // a generated space.
      {"text_bidi_noto.pdf",
       u"Shalom (\u05E9\u05DC\u05D5\u05DD) means peace\r\n"
       u"Hebrew \u05E2\u05D1\u05E8\u05D9\u05EA\u05E7\u05DC\u05D4 and English\r\n"
       u"Arabic \u0628\u0643\u0645 \u0645\u0631\u062D\u0628\u0627 (welcome) here\r\n"
       u"Text: (\u0627\u0644\u0633\u0644\u0627\u0645) ends"},
      {"text_vertical.pdf",
       u"\u30C6\u30AD\u30B9\u30C8\u3001\u4E8C\u884C\u76EE\u3002"
       u"\u7E26\u66F8\u304D\u306E\u65E5\u672C\u8A9E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView((kDir + c.file).c_str()), false),
              CPDF_Parser::kSuccess);
    CPDF_Page page;
    page.Bind(parser.GetDocument(), parser.GetDocument()->PageDictAt(0), false);
    page.ParseAll(nullptr);
    CPDF_PageChars chars(&page, 0);
    ASSERT_TRUE(chars.Parse());
    EXPECT_EQ(chars.GetPageText(), c.text);
  }
}

}  // namespace

}  // namespace text_fixture_peer_test
