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

std::vector<uint8_t> Draw(YDP_HPAGE page) {
  const YS_Rect rect{0, 0, 100, 125};
  YS_Matrix m;
  YDP_Page_GetMatrix(page, &rect, 0, &m);
  YS_HBITMAP bmp = nullptr;
  if (YS_Bitmap_Create(100, 125, 1, nullptr, 0, &bmp) != 0) return {};
  YDP_HRENDERER r = nullptr;
  int32_t result = YDP_Page_StartRenderEx(bmp, page, &m, 0, 0, nullptr, &r);
  while (result == 8) result = YDP_Page_ContinueRender(r, nullptr);
  EXPECT_EQ(result, 0);
  if (r) YDP_Page_StopRender(r);
  const auto* px = static_cast<const uint8_t*>(YS_Bitmap_GetBuffer(bmp));
  std::vector<uint8_t> out(px, px + 300 * 125);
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
