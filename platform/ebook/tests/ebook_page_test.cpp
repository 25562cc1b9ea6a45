// Loaded pages hold only where they start: their glyphs are made when they
// are drawn, a few are kept, and a page whose section or document goes keeps
// what it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ebook/lx_memory.h"
#include "platform/ebook/lx_page.h"
#include "platform/ebook/lx_render.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace {

using namespace ebook_test;

// About 60 pages of paragraphs in one section.
std::string LongText() {
  std::string text;
  for (int i = 0; i < 600; ++i)
    text += "para" + std::to_string(i) + " " + Join(Prose(i, 60), 0, 60) + "\n";
  return text;
}

std::vector<uint8_t> Draw(YDP_HPAGE page, int w = 100, int h = 125) {
  const YS_Rect rect{0, 0, w, h};
  YS_Matrix m;
  YDP_Page_GetMatrix(page, &rect, 0, &m);
  YS_HBITMAP bmp = nullptr;
  if (YS_Bitmap_Create(w, h, 1, nullptr, 0, &bmp) != 0) return {};
  YDP_HRENDERER r = nullptr;
  int32_t result = YDP_Page_StartRenderEx(bmp, page, &m, 0, 0, nullptr, &r);
  while (result == 8) result = YDP_Page_ContinueRender(r, nullptr);
  EXPECT_EQ(result, 0);
  if (r) YDP_Page_StopRender(r);
  const auto* px = static_cast<const uint8_t*>(YS_Bitmap_GetBuffer(bmp));
  std::vector<uint8_t> out(px, px + size_t((w * 3 + 3) & ~3) * h);
  YS_Bitmap_Destroy(bmp);
  return out;
}

int PagesHoldingGlyphs(const std::vector<YDP_HPAGE>& pages) {
  int n = 0;
  for (YDP_HPAGE h : pages) n += reinterpret_cast<YDP_Page_*>(h)->content.glyphs.empty() ? 0 : 1;
  return n;
}

TEST(Pages, EveryPageLoadedHoldsNoGlyphsAndADroppedPageDrawsTheSameAgain) {
  Pool pool;
  Book book;
  ASSERT_EQ(book.OpenText(LongText(), 65001), 0);
  ASSERT_EQ(book.sections.size(), 1u);
  const int count = book.PageCount();
  ASSERT_GT(count, int(lx::kKeptPages) * 2);
  const size_t before = lx::MemoryInUse();
  std::vector<YDP_HPAGE> pages(size_t(count), nullptr);
  for (int n = 0; n < count; ++n)
    ASSERT_EQ(YDP_Page_Load(book.doc, book.sections[0], n, &pages[n]), 0);
  // A laid-out page of this text holds some 2,000 glyphs of 28 bytes.
  EXPECT_LT((lx::MemoryInUse() - before) / size_t(count), 512u);
  EXPECT_EQ(PagesHoldingGlyphs(pages), 0);

  const std::vector<uint8_t> first = Draw(pages[0]);
  const std::string text = book.PageText(0);
  for (int n = 1; n < count; ++n) {
    Draw(pages[size_t(n)]);
    EXPECT_LE(PagesHoldingGlyphs(pages), int(lx::kKeptPages)) << n;
  }
  EXPECT_TRUE(reinterpret_cast<YDP_Page_*>(pages[0])->content.glyphs.empty());
  EXPECT_EQ(Draw(pages[0]), first);
  EXPECT_EQ(lx::PageText(reinterpret_cast<YDP_Page_*>(pages[0])), text);

  // Another index closing the section lays none of the open pages out: they
  // share its text, which stays until the last of them closes.
  const size_t open = lx::MemoryInUse();
  ASSERT_EQ(YDP_Section_Close(book.doc, book.sections[0]), 0);
  EXPECT_LE(lx::MemoryInUse(), open);
  EXPECT_LE(PagesHoldingGlyphs(pages), int(lx::kKeptPages));
  for (int n = 1; n < count; ++n) Draw(pages[size_t(n)]);
  EXPECT_EQ(Draw(pages[0]), first);
  EXPECT_EQ(lx::PageText(reinterpret_cast<YDP_Page_*>(pages[0])), text);
  for (YDP_HPAGE h : pages) YDP_Page_Close(h);
}

TEST(Pages, APageBeingDrawnKeepsItsGlyphsWhileOthersAreDrawn) {
  Pool pool;
  Book book;
  ASSERT_EQ(book.OpenText(LongText(), 65001), 0);
  const int count = book.PageCount();
  std::vector<YDP_HPAGE> pages(size_t(count), nullptr);
  for (int n = 0; n < count; ++n)
    ASSERT_EQ(YDP_Page_Load(book.doc, book.sections[0], n, &pages[n]), 0);
  const std::vector<uint8_t> whole = Draw(pages[0]);
  YS_HBITMAP bmp = nullptr;
  ASSERT_EQ(YS_Bitmap_Create(100, 125, 1, nullptr, 0, &bmp), 0);
  const YS_Rect rect{0, 0, 100, 125};
  YS_Matrix m;
  YDP_Page_GetMatrix(pages[0], &rect, 0, &m);
  YDP_HRENDERER r = nullptr;
  int32_t result = YDP_Page_StartRenderEx(bmp, pages[0], &m, 0, 0, nullptr, &r);
  ASSERT_EQ(result, 8);
  for (int n = 1; n < count; ++n) Draw(pages[size_t(n)]);
  while (result == 8) result = YDP_Page_ContinueRender(r, nullptr);
  EXPECT_EQ(result, 0);
  YDP_Page_StopRender(r);
  const auto* px = static_cast<const uint8_t*>(YS_Bitmap_GetBuffer(bmp));
  EXPECT_EQ(std::vector<uint8_t>(px, px + 300 * 125), whole);
  YS_Bitmap_Destroy(bmp);
  for (YDP_HPAGE h : pages) YDP_Page_Close(h);
}

TEST(Pages, PagesOfLargePicturesKeepABoundedShareOfThem) {
  // Sixteen chapters of one 2048 x 2048 picture each (12 MiB decoded), all
  // loaded and drawn in a pool of 128 MiB without the extension.
  Pool pool;
  const std::string picture = MakeJpeg(2048, 2048);
  std::string manifest, spine;
  std::vector<ZipEntry> entries = {
      {"mimetype", "application/epub+zip", true},
      {"META-INF/container.xml",
       "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
       "<rootfile full-path=\"p.opf\" media-type=\"application/oebps-package+xml\"/>"
       "</rootfiles></container>"},
      {"p.jpg", picture}};
  for (int i = 0; i < 16; ++i) {
    const std::string id = "c" + std::to_string(i);
    manifest +=
        "<item id=\"" + id + "\" href=\"" + id + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"" + id + "\"/>";
    entries.push_back({id + ".xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>" +
                                          id + "</p><img src=\"p.jpg\"/></body></html>"});
  }
  entries.push_back({"p.opf", "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest>" +
                                  manifest + "</manifest><spine>" + spine + "</spine></package>"});
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeZip(entries)), 0);
  std::vector<YDP_HPAGE> pages;
  for (size_t s = 0; s < book.sections.size(); ++s) {
    for (int32_t n = 0; n < book.pages[s]; ++n) {
      YDP_HPAGE page = nullptr;
      ASSERT_EQ(YDP_Page_Load(book.doc, book.sections[s], n, &page), 0);
      pages.push_back(page);
    }
  }
  ASSERT_GE(pages.size(), 16u);
  const std::vector<uint8_t> first = Draw(pages[0]);
  for (YDP_HPAGE page : pages) EXPECT_FALSE(Draw(page).empty());
  EXPECT_LE(lx::MemoryInUse(), lx::kKeptPictureBytes + (size_t{32} << 20));
  EXPECT_EQ(Draw(pages[0]), first) << "a dropped page draws its picture again";
  for (YDP_HPAGE page : pages) YDP_Page_Close(page);
}

TEST(Pages, APageOutlivingItsSectionOrDocumentKeepsItsText) {
  enum Gone { kSectionClosed, kNewLayoutValues, kDocumentClosed };
  for (Gone gone : {kSectionClosed, kNewLayoutValues, kDocumentClosed}) {
    Pool pool;
    Book book;
    ASSERT_EQ(book.OpenText(LongText(), 65001), 0);
    const std::string text = book.PageText(3);
    ASSERT_FALSE(text.empty());
    YDP_HPAGE page = nullptr;
    ASSERT_EQ(YDP_Page_Load(book.doc, book.sections[0], 3, &page), 0);
    if (gone == kSectionClosed) {
      EXPECT_EQ(YDP_Section_Close(book.doc, book.sections[0]), 0);
    } else if (gone == kNewLayoutValues) {
      EXPECT_EQ(YTXT_Doc_SetLayoutParams(book.doc, book.font, 20, 300, 400, 10, 1, 0xFF000000, 0),
                0);
    } else {
      EXPECT_EQ(YTXT_Doc_Close(book.doc), 0);
      book.doc = nullptr;
      book.sections.clear();
    }
    EXPECT_EQ(lx::PageText(reinterpret_cast<YDP_Page_*>(page)), text) << gone;
    EXPECT_FALSE(Draw(page).empty());
    YDP_Page_Close(page);
  }
}

std::string LanguageSample(const char* name) {
  return ReadFile(std::string(PAGORY_TEST_DATA) + "/sample_" + name + ".txt");
}

std::string EpubOf(const std::vector<std::string>& bodies, const std::string& css) {
  std::string manifest, spine;
  std::vector<ZipEntry> entries = {
      {"mimetype", "application/epub+zip", true},
      {"META-INF/container.xml",
       "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
       "<rootfile full-path=\"p.opf\" media-type=\"application/oebps-package+xml\"/>"
       "</rootfiles></container>"},
      {"p.jpg", MakeJpeg(120, 90)},
      {"s.css", css}};
  for (size_t i = 0; i < bodies.size(); ++i) {
    const std::string id = "c" + std::to_string(i);
    manifest +=
        "<item id=\"" + id + "\" href=\"" + id + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"" + id + "\"/>";
    entries.push_back({id + ".xhtml",
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><link "
                       "rel=\"stylesheet\" href=\"s.css\"/></head><body>" +
                           bodies[i] + "</body></html>"});
  }
  entries.push_back({"p.opf", "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest>" +
                                  manifest + "</manifest><spine>" + spine + "</spine></package>"});
  return MakeZip(entries);
}

// A word wider than a line, of kerned pairs: where it is cut, the line
// after it starts between two of them.
std::string AvWord(size_t length) {
  std::string word;
  while (word.size() < length) word += "AV";
  return word;
}

// One paragraph of every kind of run: styles and sizes, kerning pairs, soft
// hyphens, zero-width and no-break spaces, right-to-left and CJK words,
// words wider than a line, forced breaks and pictures inside it.
std::string MixedParagraph(int segments) {
  std::string p = "<p>";
  const std::vector<std::string> words = Prose(5, segments * 12);
  for (int k = 0; k < segments; ++k) {
    p += Join(words, k * 12, 4) + " <b>" + Join(words, k * 12 + 4, 2) + "</b> <i>" +
         Join(words, k * 12 + 6, 2) + "</i> <span style=\"font-size:150%\">AVAWAY To</span> " +
         "<small>" + Join(words, k * 12 + 8, 2) + "</small> <span style=\"color:#c00\">Ty." +
         "</span> extra&#xAD;ordinary&#xAD;ly co&#x200B;operate no&#xA0;break " +
         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 " +
         "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA\xE3\x80\x82 " +
         Join(words, k * 12 + 10, 2);
    if (k % 7 == 6) p += "<br/>";
    if (k % 13 == 12) p += " " + AvWord(150) + " ";
    if (k % 50 == 49) p += "<img src=\"p.jpg\"/>";
    p += " ";
  }
  return p + "</p>";
}

struct Drawn {
  lx::PageContent content;
  std::vector<uint8_t> pixels;
};

// Page n of section s drawn from the breaks its section kept, or with every
// block measured from its start as the pagination measured it.
Drawn DrawPage(Book& book, size_t s, int32_t n, bool kept, bool* inside_long) {
  Drawn out;
  YDP_HPAGE page = nullptr;
  EXPECT_EQ(YDP_Page_Load(book.doc, book.sections[s], n, &page), 0);
  if (!page) return out;
  YDP_Page_* p = reinterpret_cast<YDP_Page_*>(page);
  const lx::Block& b = p->flow->blocks[p->start.block];
  *inside_long = p->start.offset > 0 && b.text.size() > lx::KeptBreaks::kFromChars && p->breaks &&
                 p->breaks->Find(p->start.block);
  if (!kept) p->breaks.reset();
  out.pixels = Draw(page, 398, 500);
  out.content = p->content;
  YDP_Page_Close(page);
  return out;
}

// Every page of the book is drawn both ways; answers how many pages start
// inside a block whose breaks were kept.
int ExpectPagesFromKeptBreaksAsFromBlockStarts(Book& book, const std::string& name) {
  int inside = 0;
  for (size_t s = 0; s < book.sections.size(); ++s) {
    for (int32_t n = 0; n < book.pages[s]; ++n) {
      bool inside_long = false, unused = false;
      const Drawn kept = DrawPage(book, s, n, true, &inside_long);
      const Drawn whole = DrawPage(book, s, n, false, &unused);
      inside += inside_long;
      EXPECT_FALSE(kept.content.glyphs.empty() && kept.content.pictures.empty())
          << name << " section " << s << " page " << n;
      EXPECT_TRUE(kept.content == whole.content) << name << " section " << s << " page " << n;
      EXPECT_TRUE(kept.pixels == whole.pixels) << name << " section " << s << " page " << n;
    }
  }
  return inside;
}

int32_t LayOutAgain(Book& book, float size, float width, float height, float margin,
                    float spacing) {
  const int32_t r = book.txt ? YTXT_Doc_SetLayoutParams(book.doc, book.font, size, width, height,
                                                        margin, spacing, 0xFF000000, 0)
                             : YEPUB_Doc_SetLayoutParams(book.doc, book.font, size, width, height,
                                                         margin, spacing, 0);
  if (r) return r;
  book.sections.clear();
  book.pages.clear();
  return book.LayOut();
}

TEST(Pages, APageDrawnFromItsStartIsThePagePaginated) {
  Pool pool(size_t{256} << 20);
  std::string all_samples, long_line;
  for (const char* name : {"en", "ja", "ko", "zh_hans", "zh_hant"})
    all_samples += LanguageSample(name);
  for (int k = 0; k < 16; ++k)
    for (char c : all_samples) long_line += c == '\n' || c == '\r' ? ' ' : c;
  std::string samples_again;
  for (int k = 0; k < 12; ++k) samples_again += all_samples;
  std::string pre;
  for (int k = 0; k < 800; ++k) pre += "line " + std::to_string(k) + "   a  b\n";
  std::string words_line;
  const std::vector<std::string> words = Prose(9, 6000);
  for (size_t k = 0; k < words.size(); ++k)
    words_line += (k % 40 == 39 ? AvWord(200) : words[k]) + " ";

  struct Case {
    std::string name;
    bool txt;
    std::string bytes;
    const char* font;
  };
  const std::vector<Case> cases = {
      {"a long paragraph", false,
       EpubOf({"<p>" + Join(Prose(3, 8000), 0, 8000) + "</p>"}, "p { text-indent: 2em }"),
       kLatinFont},
      {"styles, pictures and breaks in a paragraph", false,
       EpubOf({"<h1>Mixed</h1>" + MixedParagraph(200) + "<p>after</p>" + MixedParagraph(60),
               "<pre>" + pre + "</pre>"},
              "p { text-align: justify; text-indent: 3em; margin: 0.5em 2em }"),
       kLatinFont},
      {"the samples on one line", true, long_line, kCjkFont},
      {"the samples' lines", true, samples_again, kCjkFont},
      {"words and long words on one line", true, words_line, kLatinFont},
  };
  for (const Case& c : cases) {
    Book book;
    ASSERT_EQ(c.txt ? book.OpenText(c.bytes, 65001, c.font) : book.OpenEpub(c.bytes, c.font), 0)
        << c.name;
    EXPECT_GT(ExpectPagesFromKeptBreaksAsFromBlockStarts(book, c.name), 10) << c.name;
    ASSERT_EQ(LayOutAgain(book, 17, 360, 480, 10, 1.3f), 0) << c.name;
    EXPECT_GT(ExpectPagesFromKeptBreaksAsFromBlockStarts(book, c.name + " at 17 pt"), 10) << c.name;
  }
}

// Every allocation of a first draw failing in turn: the draw answers 3
// without a renderer, and the page is left as no renderer held it (else it
// could never give its glyphs back).
TEST(Pages, AFailedDrawLeavesThePageUnheld) {
  struct Outcome {
    int32_t result = -1;
    uint32_t renderers = 0;
    long allocations = 0;
  };
  auto draw_once = [](long fail_at, Outcome* out) {
    Book book;
    ASSERT_EQ(book.OpenText("a few words on one line\n", 65001), 0);
    YDP_HPAGE page = nullptr;
    ASSERT_EQ(YDP_Page_Load(book.doc, book.sections[0], 0, &page), 0);
    YS_HBITMAP bmp = nullptr;
    ASSERT_EQ(YS_Bitmap_Create(100, 125, 1, nullptr, 0, &bmp), 0);
    const YS_Rect rect{0, 0, 100, 125};
    YS_Matrix m;
    YDP_Page_GetMatrix(page, &rect, 0, &m);
    YDP_HRENDERER r = nullptr;
    lx::FailAllocationsAfter(fail_at);
    out->result = YDP_Page_StartRenderEx(bmp, page, &m, 0, 0, nullptr, &r);
    out->allocations = lx::FailAllocationsAfter(0);
    out->renderers = reinterpret_cast<YDP_Page_*>(page)->renderers;
    if (out->result == 3) EXPECT_EQ(r, nullptr);
    if (r) YDP_Page_StopRender(r);
    YS_Bitmap_Destroy(bmp);
    YDP_Page_Close(page);
  };
  Pool pool;
  Outcome whole;
  draw_once(0, &whole);
  ASSERT_GT(whole.allocations, 2);
  int failed = 0;
  for (long n = 1; n <= whole.allocations; ++n) {
    Outcome out;
    draw_once(n, &out);
    if (out.result != 3) continue;
    ++failed;
    EXPECT_EQ(out.renderers, 0u) << "allocation " << n << " of " << whole.allocations;
  }
  EXPECT_GT(failed, 0);
}

}  // namespace
