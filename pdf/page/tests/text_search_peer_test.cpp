// Text search, links and the stream search on ps2pdf pages, checked against
// pdftotext: its word boxes for the rectangles, its text for match counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/cpdf_pagecharsfind.h"
#include "pdf/page/cpdf_pagecharslinks.h"
#include "pdf/page/cpdf_pagestreamsearch.h"
#include "pdf/page/tests/font_test_util.h"
#include "pdf/page/tests/text_peer_util.h"
#include "pdf/page/tests/text_search_test_util.h"

namespace {

using text_peer::Word;
using text_search_test::U;
using text_search_test::W;

class TextSearchPeerTest : public font_test::FontSuite {};

// A parsed page of a file with its text page.
struct FilePage {
  FilePage(CPDF_Document* document, int index) {
    page.Bind(document, document->PageDictAt(index), false);
    page.ParseAll(nullptr);
    chars = std::make_unique<CPDF_PageChars>(&page, 0);
    chars->Parse();
  }
  CPDF_Page page;
  std::unique_ptr<CPDF_PageChars> chars;
};

CKL_FloatRect UnionOf(const CKL_RectArray& rects) {
  CKL_FloatRect all = rects[0];
  for (KL_INT32 i = 1; i < rects.GetSize(); ++i) all.Union(rects[i]);
  return all;
}

// The union of the boxes of pdftotext's words named, in order of the page.
CKL_FloatRect UnionOfWords(const std::vector<Word>& words, const std::vector<std::string>& names) {
  CKL_FloatRect all;
  bool any = false;
  for (const std::string& name : names) {
    for (const Word& w : words) {
      if (w.text != name) continue;
      const CKL_FloatRect box(static_cast<float>(w.left), static_cast<float>(w.right),
                              static_cast<float>(w.bottom), static_cast<float>(w.top));
      if (any) {
        all.Union(box);
      } else {
        all = box;
      }
      any = true;
      break;
    }
  }
  return all;
}

void ExpectWithin(const CKL_FloatRect& ours, const CKL_FloatRect& theirs) {
  EXPECT_GE(ours.left, theirs.left - 1);
  EXPECT_LE(ours.right, theirs.right + 1);
  EXPECT_GE(ours.bottom, theirs.bottom - 1);
  EXPECT_LE(ours.top, theirs.top + 1);
  EXPECT_NEAR(ours.left, theirs.left, 1);
}

TEST_F(TextSearchPeerTest, MatchRectanglesAndLinksAgainstWordBoxes) {
  if (!text_peer::HaveTools()) GTEST_SKIP() << "ps2pdf or pdftotext is not installed";
  pdf_test::TempDir dir;
  const std::string base = (dir.path() / "search").string();
  ASSERT_TRUE(text_peer::MakePdf(
      base, {"/Helvetica findfont 12 scalefont setfont\n"
             "72 700 moveto (Searching the quick brown fox) show\n"
             "72 686 moveto (jumps over the lazy dog) show\n"
             "72 650 moveto (alpha    beta gamma) show\n"
             "72 600 moveto (Visit www.example.com. for details \\(http://docs.example.org/g\\)) "
             "show\n"
             "72 586 moveto (Secure https://secure.example.net/login, or https://example.com now) "
             "show\n"
             "72 572 moveto (Write to info@example.com. or sales@example.org,www.next.org end) "
             "show\n"}));
  const std::string pdf = base + ".pdf";
  const std::vector<Word> words = text_peer::BBoxWords(pdf, 1, 792);
  ASSERT_GT(words.size(), 20u);
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(pdf.c_str()), false), CPDF_Parser::kSuccess);
  FilePage page(parser.GetDocument(), 0);

  struct Case {
    std::u16string search;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {u"fox jumps", {"fox", "jumps"}},
      {u"lazy dog", {"lazy", "dog"}},
      {u"alpha beta", {"alpha", "beta"}},
      {u"QUICK", {"quick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.search.begin(), c.search.end()));
    auto find = CPDF_PageCharsFind::Create(page.chars.get());
    ASSERT_TRUE(find->FindFirst(W(c.search), 0, 0));
    ASSERT_TRUE(find->FindNext());
    CKL_RectArray rects;
    find->GetMatchRects(rects);
    ASSERT_GT(rects.GetSize(), 0);
    // A phrase over two lines has one rectangle per line; each lies in the
    // box of its line's word.
    if (rects.GetSize() == 1) {
      ExpectWithin(rects[0], UnionOfWords(words, c.words));
    } else {
      ASSERT_EQ(rects.GetSize(), static_cast<KL_INT32>(c.words.size()));
      for (KL_INT32 i = 0; i < rects.GetSize(); ++i) {
        ExpectWithin(rects[i], UnionOfWords(words, {c.words[static_cast<size_t>(i)]}));
      }
    }
    EXPECT_FALSE(find->FindNext());
  }

  CPDF_PageCharsLinks links;
  ASSERT_TRUE(links.ExtractLinks(page.chars.get()));
  const std::vector<std::pair<std::u16string, std::string>> expected = {
      {u"http://www.example.com", "www.example.com."},
      {u"http://docs.example.org/g", "(http://docs.example.org/g)"},
      {u"https://secure.example.net/login", "https://secure.example.net/login,"},
      {u"https://example.com", "https://example.com"},
      {u"mailto:info@example.com", "info@example.com."},
      {u"mailto:sales@example.org", "sales@example.org,www.next.org"},
      {u"http://www.next.org", "sales@example.org,www.next.org"},
  };
  ASSERT_EQ(links.CountLinks(), static_cast<KL_INT32>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(U(links.GetLinkURL(static_cast<KL_INT32>(i))), expected[i].first);
    CKL_RectArray rects;
    links.GetLinkRects(static_cast<KL_INT32>(i), rects);
    ASSERT_GT(rects.GetSize(), 0);
    const CKL_FloatRect ours = UnionOf(rects);
    const CKL_FloatRect theirs = UnionOfWords(words, {expected[i].second});
    EXPECT_GE(ours.left, theirs.left - 1);
    EXPECT_LE(ours.right, theirs.right + 1);
    EXPECT_GE(ours.bottom, theirs.bottom - 1);
    EXPECT_LE(ours.top, theirs.top + 1);
    // The second address of the comma pair starts inside the word.
    if (i != 6) {
      EXPECT_NEAR(ours.left, theirs.left, 1);
    }
  }
}

// Occurrences of a lower-case word in text whose a to z are folded and
// whose runs of white space count as one space.
int CountFolded(const std::string& text, const std::string& word) {
  std::string folded;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\f' || c == '\t';
    if (space) {
      if (folded.empty() || folded.back() != ' ') folded += ' ';
      continue;
    }
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  int count = 0;
  for (size_t at = folded.find(word); at != std::string::npos; at = folded.find(word, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(TextSearchPeerTest, StreamSearchCountsMatchPdftotext) {
  if (!text_peer::HaveTools()) GTEST_SKIP() << "ps2pdf or pdftotext is not installed";
  // 50 pages with "harbour" (also as "Harbour" and "HARBOUR") a different
  // number of times on each, among other words.
  std::vector<std::string> pages;
  unsigned seed = 7;
  const char* const kWords[] = {"ships", "sail", "into", "the", "bay", "harbours", "at", "dawn"};
  for (int p = 0; p < 50; ++p) {
    std::string page = "/Times-Roman findfont 11 scalefont setfont\n";
    for (int line = 0; line < 12; ++line) {
      std::string text;
      for (int w = 0; w < 6; ++w) {
        seed = seed * 1103515245 + 12345;
        const unsigned r = (seed >> 16) % 40;
        text += r < 3 ? (r == 0 ? "harbour" : r == 1 ? "Harbour" : "HARBOUR") : kWords[r % 8];
        text += ' ';
      }
      page += "72 " + std::to_string(700 - line * 14) + " moveto (" + text + ") show\n";
    }
    pages.push_back(page);
  }
  pdf_test::TempDir dir;
  const std::string base = (dir.path() / "fifty").string();
  ASSERT_TRUE(text_peer::MakePdf(base, pages));
  const std::string pdf = base + ".pdf";
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(pdf.c_str()), false), CPDF_Parser::kSuccess);
  CPDF_Document* document = parser.GetDocument();
  ASSERT_EQ(document->PageCount(), 50);
  int total = 0;
  for (int p = 0; p < 50; ++p) {
    SCOPED_TRACE(p);
    const std::string text = text_peer::Output("pdftotext -f " + std::to_string(p + 1) + " -l " +
                                               std::to_string(p + 1) + " " + pdf + " -");
    CPDF_Page page;
    page.Bind(document, document->PageDictAt(p), false);
    CPDF_PageStreamSearch search;
    int count = 0;
    for (KL_INT32 s = search.StartSearch(&page, W(u"harbour"), 0, 0, nullptr);
         s == IPDF_PageStreamSearch::kFound && count < 1000; s = search.SearchNext()) {
      ++count;
    }
    EXPECT_EQ(count, CountFolded(text, "harbour"));
    total += count;
  }
  EXPECT_GT(total, 50);
}

}  // namespace
