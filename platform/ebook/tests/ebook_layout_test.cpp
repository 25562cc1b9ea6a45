// Reflow: every word of the book on its pages in order, nothing lost or
// doubled at page breaks, the same pages on every run, CJK lines, pictures
// and forced breaks.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ebook/lx_flow.h"
#include "platform/ebook/lx_font.h"
#include "platform/ebook/lx_layout.h"
#include "platform/ebook/lx_memory.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace {

using namespace ebook_test;

BookSpec LongBook(int chapters, int paragraphs, bool picture) {
  BookSpec spec;
  for (int i = 0; i < chapters; ++i) {
    Chapter c;
    c.id = "ch" + std::to_string(i);
    c.title = "Chapter " + std::to_string(i + 1);
    const auto words = Prose(100 + i, paragraphs * 80);
    for (int k = 0; k < paragraphs; ++k) c.paragraphs.push_back(Join(words, k * 80, 80));
    c.picture = picture && i == 0;
    spec.chapters.push_back(c);
  }
  return spec;
}

TEST(Layout, PagesHoldEveryWordOnceInOrder) {
  Pool pool;
  const BookSpec spec = LongBook(3, 30, true);
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(spec)), 0);
  for (int32_t p : book.pages) EXPECT_GT(p, 2);
  EXPECT_EQ(Words(book.AllText()), BookWords(spec));
}

TEST(Layout, PageCountsAreTheSameAcrossRunsAndPoolSizes) {
  const std::string epub = MakeEpub(LongBook(4, 20, true));
  std::vector<int32_t> first;
  for (size_t mib : {64, 128, 300}) {
    for (int run = 0; run < 2; ++run) {
      Pool pool(mib << 20);
      Book book;
      ASSERT_EQ(book.OpenEpub(epub), 0);
      if (first.empty()) first = book.pages;
      EXPECT_EQ(book.pages, first) << mib << " MiB";
    }
  }
}

TEST(Layout, LoadingAPageAgainGivesTheSameText) {
  Pool pool;
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(LongBook(1, 40, false))), 0);
  const std::string once = book.PageText(3);
  // Closing and laying out the section again changes nothing.
  YDP_Section_Close(book.doc, book.sections[0]);
  int32_t r = YDP_Section_StartLoad(book.doc, book.sections[0], 0);
  int steps = 0;
  while (r == 8) {
    ++steps;
    r = YDP_Section_ContinueLoad(book.doc, book.sections[0], nullptr);
  }
  ASSERT_EQ(r, 0);
  EXPECT_GE(steps, 1) << "41 blocks take two steps of 32";
  EXPECT_EQ(book.PageText(3), once);
  YDP_HPAGE page = nullptr;
  EXPECT_EQ(YDP_Page_Load(book.doc, book.sections[0], book.pages[0], &page), 2);
}

TEST(Layout, CjkTextBreaksBetweenIdeographsAndNeverBeforeClosingPunctuation) {
  Pool pool;
  BookSpec spec;
  spec.language = "zh";
  Chapter c{"zh", "第一章", {}, {}, false};
  std::u8string base =
      u8"河水流过古老的石头房子，灯光一直亮到深夜。孩子们数着漂向港口的小船，面包师轻声唱着远方的雪"
      u8"山。";
  std::string para(base.begin(), base.end());
  std::string text;
  for (int i = 0; i < 12; ++i) text += para;
  c.paragraphs = {text, text};
  spec.chapters.push_back(c);
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(spec), kCjkFont), 0);
  std::string all = book.AllText();
  // Lines never start with a closing mark, and nothing is lost.
  size_t lines = 0;
  for (size_t at = 0; (at = all.find('\n', at)) != std::string::npos; ++at, ++lines) {
    EXPECT_NE(all.compare(at + 1, 3, "，"), 0);
    EXPECT_NE(all.compare(at + 1, 3, "。"), 0);
  }
  EXPECT_GT(lines, 20u);
  std::string joined;
  for (char ch : all)
    if (ch != '\n' && ch != ' ') joined += ch;
  EXPECT_EQ(joined, "第一章" + text + text);
}

TEST(Layout, StylesBreaksAndPicturesShapeTheFlow) {
  Pool pool;
  std::vector<ZipEntry> e;
  e.push_back({"mimetype", "application/epub+zip", true});
  e.push_back({"META-INF/container.xml",
               "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
               "<rootfile full-path=\"b.opf\" media-type=\"application/oebps-package+xml\"/>"
               "</rootfiles></container>"});
  e.push_back({"b.opf",
               "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest><item id=\"a\" "
               "href=\"a.xhtml\" media-type=\"application/xhtml+xml\"/><item id=\"e\" "
               "href=\"empty.xhtml\" media-type=\"application/xhtml+xml\"/></manifest><spine>"
               "<itemref idref=\"a\"/><itemref idref=\"e\" linear=\"no\"/></spine></package>"});
  e.push_back({"big.jpg", MakeJpeg(2000, 3000)});
  e.push_back({"a.xhtml",
               "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><style>.hide{display:none} "
               "@media print { p { display:none } } .brk { page-break-before: always }</style>"
               "<script>var hidden = 1;</script></head><body><p>first page</p>"
               "<p class=\"hide\">invisible words</p><p style=\"display:none\">gone too</p>"
               "<p class=\"brk\">second page</p><ul><li>apple</li><li>pear</li></ul>"
               "<ol start=\"3\"><li>three</li></ol><table><tr><td>cell</td><td>row</td></tr>"
               "</table><p><ruby>漢<rt>kan</rt></ruby>字</p><math alttext=\"x squared\"><mi>x"
               "</mi></math><p><img src=\"big.jpg\" alt=\"a picture\"/></p>"
               "<p><img src=\"missing.png\" alt=\"fallback text\"/></p></body></html>"});
  e.push_back({"empty.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>"});
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeZip(e), kCjkFont), 0);
  ASSERT_EQ(book.pages.size(), 2u);
  EXPECT_EQ(book.pages[1], 0) << "a section without content has no page";
  ASSERT_GE(book.pages[0], 3);
  EXPECT_EQ(book.PageText(0), "first page\n");
  const std::string rest = book.PageText(1);
  EXPECT_EQ(rest.find("second page"), 0u);
  EXPECT_NE(rest.find("\u2022 apple"), std::string::npos);
  EXPECT_NE(rest.find("3. three"), std::string::npos);
  EXPECT_NE(rest.find("cell row"), std::string::npos);
  EXPECT_NE(rest.find("漢字"), std::string::npos);
  EXPECT_NE(rest.find("x squared"), std::string::npos);
  const std::string all = book.AllText();
  EXPECT_EQ(all.find("invisible"), std::string::npos);
  EXPECT_EQ(all.find("gone"), std::string::npos);
  EXPECT_EQ(all.find("hidden"), std::string::npos);
  EXPECT_EQ(all.find("kan"), std::string::npos);
  EXPECT_EQ(all.find("a picture"), std::string::npos) << "the JPEG shows, not its alt text";
  EXPECT_NE(all.find("fallback text"), std::string::npos);
  // The picture is scaled into the content box on a page of its own.
  int w, h, stride;
  bool found = false;
  for (int n = 2; n < book.PageCount() && !found; ++n) {
    const auto px = book.Render(n, 72, 0, &w, &h, &stride);
    size_t coloured = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        coloured += px[size_t(y) * stride + x * 3] > 100 && px[size_t(y) * stride + x * 3] < 160;
    found = coloured > size_t(w) * h / 4;
  }
  EXPECT_TRUE(found) << "a page mostly covered by the picture";
}

TEST(Layout, EveryAnchorLeadsToThePageOfItsText) {
  Pool pool;
  // Paragraphs of ids, ids inside paragraphs (after a forced break too) and
  // on elements that show nothing.
  std::string body, nav;
  for (int i = 0; i < 3000; ++i) {
    const std::string id = "p" + std::to_string(i);
    if (i % 3 == 0)
      body += "<p id=\"" + id + "\">w" + std::to_string(i) + " filler words to wrap</p>";
    else if (i % 3 == 1)
      body += "<p>lead words <span id=\"" + id + "\">w" + std::to_string(i) + "</span> tail</p>";
    else
      body += "<p>lead<br/>more <a id=\"" + id + "\"></a>w" + std::to_string(i) + "</p>";
    nav += "<li><a href=\"a.xhtml#" + id + "\">" + id + "</a></li>";
  }
  const std::vector<ZipEntry> entries = {
      {"mimetype", "application/epub+zip", true},
      {"META-INF/container.xml",
       "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
       "<rootfile full-path=\"p.opf\" media-type=\"application/oebps-package+xml\"/>"
       "</rootfiles></container>"},
      {"p.opf",
       "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest><item id=\"a\" "
       "href=\"a.xhtml\" media-type=\"application/xhtml+xml\"/><item id=\"n\" href=\"n.xhtml\" "
       "media-type=\"application/xhtml+xml\" properties=\"nav\"/></manifest><spine><itemref "
       "idref=\"a\"/></spine></package>"},
      {"a.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>" + body + "</body></html>"},
      {"n.xhtml",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
       "<body><nav epub:type=\"toc\"><ol>" +
           nav + "</ol></nav></body></html>"},
  };
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeZip(entries)), 0);
  ASSERT_GT(book.PageCount(), 20);
  std::vector<std::vector<std::string>> words;
  for (int n = 0; n < book.PageCount(); ++n) words.push_back(Words(book.PageText(n)));
  int32_t count = 0;
  ASSERT_EQ(YDP_Bookmark_CountChildren(book.doc, nullptr, &count), 0);
  ASSERT_EQ(count, 3000);
  for (int32_t i = 0; i < count; ++i) {
    YDP_HBOOKMARK bm = nullptr;
    YDP_HACTION act = nullptr;
    YDP_HSECTION section = nullptr;
    int32_t page = -1;
    ASSERT_EQ(YDP_Bookmark_GetChild(book.doc, nullptr, i, &bm), 0);
    ASSERT_EQ(YDP_Bookmark_GetAction(book.doc, bm, &act), 0);
    ASSERT_EQ(YDP_Action_GetSection(book.doc, act, &section), 0);
    ASSERT_EQ(YDP_Action_GetPageIndex(book.doc, act, section, &page), 0);
    ASSERT_GE(page, 0);
    ASSERT_LT(page, book.PageCount());
    const std::string word = "w" + std::to_string(i);
    const auto& on = words[size_t(page)];
    EXPECT_NE(std::find(on.begin(), on.end(), word), on.end()) << word << " on page " << page;
  }
}

// Every page of a chapter, laid out directly.
std::vector<lx::PageContent> PagesOf(const std::string& chapter, size_t* blocks) {
  lx::Flow flow;
  const lx::FlowContext context{nullptr, nullptr, "a.xhtml", 12, 366};
  EXPECT_EQ(lx::BuildFlow(reinterpret_cast<const uint8_t*>(chapter.data()), chapter.size(), context,
                          &flow),
            0);
  *blocks = flow.blocks.size();
  const std::string bytes = ReadFile(kLatinFont);
  lx::Font font;
  EXPECT_EQ(font.Open(lx::Vector<uint8_t>(bytes.begin(), bytes.end())), 0);
  lx::Paginator paginator(&flow, &font, lx::LayoutParams{});
  lx::Vector<lx::PageStart> starts;
  lx::Vector<lx::AnchorPlace> anchors;
  lx::KeptBreaks breaks;
  while (!paginator.Run(1000, &starts, &anchors, &breaks)) {
  }
  std::vector<lx::PageContent> pages(starts.size());
  for (size_t i = 0; i < starts.size(); ++i)
    lx::Paginator(&flow, &font, lx::LayoutParams{})
        .Page(starts[i], static_cast<int32_t>(i), &breaks, &pages[i]);
  return pages;
}

// Adjacent rules take one block; an id on every rule keeps each in a block
// of its own, and the pages must be the same. The margins around the rules
// differ, elements that show nothing stand between them, and forced breaks
// and the end of an element with a margin come after some.
TEST(Layout, AdjacentRulesTakeOneBlockAndTheSamePages) {
  Pool pool;
  std::string rules = "<p>before</p>";
  for (int i = 0; i < 500; ++i) rules += "<hr/>";
  rules += "<div style=\"margin-bottom:3em\"><hr/><hr/><hr/></div><p>between</p>";
  rules += "<hr/><hr style=\"page-break-after:always\"/><hr/><hr/>";
  for (int i = 0; i < 200; ++i) rules += "<hr/><p/><div/>";
  for (int i = 0; i < 50; ++i) rules += "<hr style=\"margin:2em 0\"/>";
  rules += "<div style=\"margin-top:1em;page-break-after:always\"><hr/><hr/></div>";
  rules += "<div style=\"margin:0 3em\"><hr/><hr/></div><hr/><p>after</p>";
  std::string with_ids;
  int id = 0;
  for (size_t at = 0, next; (next = rules.find("<hr", at)) != std::string::npos; at = next + 3)
    with_ids += rules.substr(at, next - at) + "<hr id=\"r" + std::to_string(id++) + "\"";
  with_ids += rules.substr(rules.rfind("<hr") + 3);
  const auto page = [](const std::string& body) {
    return "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>" + body + "</body></html>";
  };
  size_t merged_blocks = 0, own_blocks = 0;
  const std::vector<lx::PageContent> merged = PagesOf(page(rules), &merged_blocks);
  const std::vector<lx::PageContent> own = PagesOf(page(with_ids), &own_blocks);
  EXPECT_EQ(own_blocks, size_t(id) + 3);  // and the three paragraphs
  EXPECT_LT(merged_blocks, 20u);
  ASSERT_GT(merged.size(), 10u);
  ASSERT_EQ(merged.size(), own.size());
  size_t shown = 0;
  for (size_t i = 0; i < merged.size(); ++i) {
    EXPECT_EQ(merged[i], own[i]) << "page " << i;
    shown += merged[i].rules.size();
  }
  EXPECT_EQ(shown, size_t(id));
}

}  // namespace
