// Categories 119 to 122 through GetEntry: a page's text searched as it is
// parsed, a text page's characters, rectangles, positions and words, a
// text page searched, and its web and mail links.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "app/hft/tests/hft_page_support.h"
#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/tests/font_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_pagetext_test {

using hft_test::OpenPage;
using hft_test::Wide;

// The record plug-ins read: 64 bytes of 32-bit and float fields.
static_assert(sizeof(HFT_TextCharInfo) == 64);
static_assert(offsetof(HFT_TextCharInfo, kind) == 4);
static_assert(offsetof(HFT_TextCharInfo, fontSize) == 8);
static_assert(offsetof(HFT_TextCharInfo, originX) == 12);
static_assert(offsetof(HFT_TextCharInfo, box) == 20);
static_assert(offsetof(HFT_TextCharInfo, textObject) == 36);
static_assert(offsetof(HFT_TextCharInfo, matrix) == 40);

// With the graphics engine, so Helvetica has its substitute face and the
// characters their boxes.
class HFTPageText : public font_test::FontSuite {};

std::string Widths() {
  std::string widths;
  for (int code = 32; code <= 126; ++code) widths += code == 32 ? "278 " : "556 ";
  return widths;
}

// Two lines in a font with widths, and a bold imitation: one word drawn
// twice at one place.
std::string TextFile() {
  return page_test::OnePagePdf(
      300, 200, "<< /Font << /F1 5 0 R >> >>",
      "BT /F1 12 Tf 10 150 Td (Hello World) Tj ET\n"
      "BT /F1 12 Tf 10 120 Td (visit www.example.com or me@example.org) Tj ET\n"
      "BT /F1 12 Tf 10 60 Td (Bold) Tj ET\n"
      "BT /F1 12 Tf 10 60 Td (Bold) Tj ET",
      {"5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 126 "
       "/Widths [" +
           Widths() + "] /FontDescriptor 6 0 R >>\nendobj\n",
       "6 0 obj\n<< /Type /FontDescriptor /FontName /Helvetica /Flags 32 /FontBBox [0 -200 1000 "
       "900] /Ascent 750 /Descent -250 /ItalicAngle 0 /CapHeight 700 /StemV 80 >>\nendobj\n"});
}

std::u16string PageText(HFT_TextPage text, int32_t start, int32_t count) {
  Wide out;
  HFT_T(TextPage, GetPageText)(text, start, count, &out.h);
  return out.str();
}

TEST_F(HFTPageText, AnUnparsedTextPageAnswersItsFailureValues) {
  OpenPage open(TextFile());
  HFT_TextPage text = HFT_T(TextPage, New)(open.page(), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(HFT_T(TextPage, IsParsed)(text));
  EXPECT_EQ(HFT_T(TextPage, GetIndexAtPos)(text, 10, 150, 0, 0), -3);
  EXPECT_EQ(HFT_T(TextPage, GetIndexByDirection)(text, 0, 1), -3);
  EXPECT_EQ(HFT_T(TextPage, CountRects)(text, 0, -1), -1);
  EXPECT_EQ(HFT_T(TextPage, CountBoundedSegments)(text, 0, 200, 300, 0), -1);
  EXPECT_EQ(HFT_T(TextPage, GetWordBreak)(text, 0, 1), -1);
  EXPECT_EQ(PageText(text, 0, -1), u"");
  const HFT_FloatRect zero = HFT_T(TextPage, GetRect)(text, 0);
  EXPECT_EQ(zero.left + zero.right + zero.top + zero.bottom, 0);
  HFT_TextCharInfo info;
  std::memset(&info, 0x55, sizeof(info));
  HFT_T(TextPage, GetCharInfo)(text, 0, &info);
  EXPECT_EQ(info.unicode, 0);
  EXPECT_EQ(info.textObject, 0u);
  EXPECT_EQ(info.matrix[0], 1);
  EXPECT_EQ(info.matrix[1], 0);
  EXPECT_EQ(info.matrix[3], 1);
  HFT_LinkExtract links = HFT_T(LinkExtract, New)();
  EXPECT_FALSE(HFT_T(LinkExtract, ExtractLinks)(links, text));
  EXPECT_EQ(HFT_T(LinkExtract, CountLinks)(links), -1);
  HFT_T(LinkExtract, Destroy)(links);
  HFT_T(TextPage, Destroy)(text);
  HFT_TextPage without_page = HFT_T(TextPage, New)(nullptr, 0);
  EXPECT_FALSE(HFT_T(TextPage, Parse)(without_page));
  HFT_T(TextPage, Destroy)(without_page);
  EXPECT_EQ(HFT_T(TextPageFind, New)(nullptr), nullptr);
}

TEST_F(HFTPageText, ATextPageGivesItsCharactersTextAndWords) {
  OpenPage open(TextFile());
  HFT_TextPage text = HFT_T(TextPage, New)(open.page(), 0);
  ASSERT_TRUE(HFT_T(TextPage, Parse)(text));
  const std::u16string all = PageText(text, 0, -1);
  ASSERT_EQ(all.substr(0, 11), u"Hello World");
  EXPECT_NE(all.find(u"www.example.com"), std::u16string::npos);
  EXPECT_EQ(PageText(text, 6, 5), u"World");
  EXPECT_EQ(PageText(text, -4, 5), u"Hello");
  EXPECT_EQ(PageText(text, 6, 0), u"");
  EXPECT_EQ(PageText(text, 100000, -1), u"");
  const int32_t count = HFT_T(TextPage, CountChars)(text);
  EXPECT_GE(count, static_cast<int32_t>(all.size()));

  // The record of 'H' and of an inserted line break.
  HFT_TextCharInfo h;
  HFT_T(TextPage, GetCharInfo)(text, 0, &h);
  EXPECT_EQ(h.unicode, u'H');
  EXPECT_EQ(h.kind, 0);
  EXPECT_FLOAT_EQ(h.fontSize, 12);
  EXPECT_NEAR(h.originX, 10, 0.01);
  EXPECT_NEAR(h.originY, 150, 0.01);
  EXPECT_EQ(h.textObject, 1u);
  EXPECT_LT(h.box[0], h.box[2]);
  EXPECT_LT(h.box[1], h.box[3]);
  bool met_inserted = false;
  for (int32_t i = 0; i < count; ++i) {
    HFT_TextCharInfo c;
    HFT_T(TextPage, GetCharInfo)(text, i, &c);
    if (c.kind != 1) continue;
    met_inserted = true;
    EXPECT_EQ(c.textObject, 0u);
    EXPECT_FLOAT_EQ(c.fontSize, 0);
    break;
  }
  EXPECT_TRUE(met_inserted);
  HFT_TextCharInfo second_line;
  HFT_T(TextPage, GetCharInfo)(text, static_cast<int32_t>(all.find(u'v')), &second_line);
  EXPECT_EQ(second_line.textObject, 2u);

  // The character at a point: inside its box; between characters only with
  // a tolerance.
  const float cx = (h.box[0] + h.box[2]) / 2, cy = (h.box[1] + h.box[3]) / 2;
  EXPECT_EQ(HFT_T(TextPage, GetIndexAtPos)(text, cx, cy, 0, 0), 0);
  EXPECT_EQ(HFT_T(TextPage, GetIndexAtPos)(text, 5, cy, 0, 0), -1);
  EXPECT_EQ(HFT_T(TextPage, GetIndexAtPos)(text, h.box[0] - 1, cy, 4, 4), 0);
  EXPECT_EQ(HFT_T(TextPage, GetIndexByDirection)(text, 0, 1), 1);
  EXPECT_EQ(HFT_T(TextPage, GetIndexByDirection)(text, 0, -1), -1);

  // Words break at anything but ASCII letters.
  EXPECT_EQ(HFT_T(TextPage, GetWordBreak)(text, 8, -1), 5);
  EXPECT_EQ(HFT_T(TextPage, GetWordBreak)(text, 1, 1), 5);
  EXPECT_EQ(HFT_T(TextPage, GetWordBreak)(text, 5, 1), 5);
  EXPECT_EQ(HFT_T(TextPage, GetWordBreak)(text, 1, 2), -1);
  EXPECT_EQ(HFT_T(TextPage, GetWordBreak)(text, count, 1), -1);

  // One rectangle for a run of one text object.
  HFT_FloatRectArray rects = HFT_T(FloatRectArray, New)();
  HFT_T(TextPage, GetRectArray)(text, 0, 5, &rects);
  ASSERT_EQ(HFT_T(FloatRectArray, GetSize)(rects), 1);
  const HFT_FloatRect hello = HFT_T(FloatRectArray, GetAt)(rects, 0);
  EXPECT_NEAR(hello.left, h.box[0], 0.01);
  EXPECT_GT(hello.right, hello.left);
  EXPECT_EQ(HFT_T(TextPage, CountRects)(text, -3, 5), 1);
  const HFT_FloatRect first = HFT_T(TextPage, GetRect)(text, 0);
  EXPECT_FLOAT_EQ(first.right, hello.right);
  EXPECT_GE(HFT_T(TextPage, CountRects)(text, 0, -1), 3);
  HFT_T(FloatRectArray, RemoveAll)(rects);
  HFT_T(TextPage, GetRectArray)(text, -1, 5, &rects);
  EXPECT_EQ(HFT_T(FloatRectArray, GetSize)(rects), 0);
  HFT_T(TextPage, GetRectsByRect)(text, hello, &rects);
  EXPECT_GE(HFT_T(FloatRectArray, GetSize)(rects), 1);
  Wide in_rect;
  HFT_T(TextPage, GetTextByRect)(text, hello, &in_rect.h);
  EXPECT_EQ(in_rect.str().substr(0, 5), u"Hello");
  EXPECT_GE(
      HFT_T(TextPage, CountBoundedSegments)(text, hello.left, hello.top, hello.right, hello.bottom),
      1);
  int32_t start = -1, n = -1;
  HFT_T(TextPage, GetBoundedSegment)(text, 0, &start, &n);
  EXPECT_EQ(start, 0);
  EXPECT_GE(n, 5);
  HFT_T(FloatRectArray, Release)(rects);
  HFT_T(TextPage, Destroy)(text);
}

TEST_F(HFTPageText, TextPagesAreSearchedAndGiveTheirLinks) {
  OpenPage open(TextFile());
  HFT_TextPage text = HFT_T(TextPage, New)(open.page(), 0);
  ASSERT_TRUE(HFT_T(TextPage, Parse)(text));
  HFT_TextPageFind find = HFT_T(TextPageFind, New)(text);
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(HFT_T(TextPageFind, FindFirst)(find, u"world", 0, 0));
  EXPECT_EQ(HFT_T(TextPageFind, GetMatchStart)(find), 6);
  EXPECT_EQ(HFT_T(TextPageFind, GetMatchCount)(find), 5);
  HFT_FloatRectArray rects = HFT_T(FloatRectArray, New)();
  HFT_T(FloatRectArray, Add)(rects, HFT_FloatRect{1, 2, 3, 4});
  EXPECT_TRUE(HFT_T(TextPageFind, GetRectArray)(find, &rects));
  ASSERT_EQ(HFT_T(FloatRectArray, GetSize)(rects), 1);
  EXPECT_GT(HFT_T(FloatRectArray, GetAt)(rects, 0).left, 10);
  EXPECT_FALSE(HFT_T(TextPageFind, FindNext)(find));
  EXPECT_FALSE(HFT_T(TextPageFind, FindFirst)(find, u"world", 1, 0));
  EXPECT_TRUE(HFT_T(TextPageFind, FindFirst)(find, u"World", 1, 0));
  EXPECT_FALSE(HFT_T(TextPageFind, FindFirst)(find, u"Worl", 3, 0));
  EXPECT_TRUE(HFT_T(TextPageFind, FindFirst)(find, u"or", 2, 0));
  EXPECT_GT(HFT_T(TextPageFind, GetMatchStart)(find), 11);
  EXPECT_TRUE(HFT_T(TextPageFind, FindFirst)(find, u"o", 0, 0));
  EXPECT_EQ(HFT_T(TextPageFind, GetMatchStart)(find), 4);
  EXPECT_TRUE(HFT_T(TextPageFind, FindNext)(find));
  EXPECT_EQ(HFT_T(TextPageFind, GetMatchStart)(find), 7);
  EXPECT_TRUE(HFT_T(TextPageFind, FindPrev)(find));
  EXPECT_EQ(HFT_T(TextPageFind, GetMatchStart)(find), 4);
  HFT_T(TextPageFind, Destroy)(find);

  HFT_LinkExtract links = HFT_T(LinkExtract, New)();
  ASSERT_TRUE(HFT_T(LinkExtract, ExtractLinks)(links, text));
  ASSERT_EQ(HFT_T(LinkExtract, CountLinks)(links), 2);
  Wide web, mail, none;
  HFT_T(LinkExtract, GetURL)(links, 0, &web.h);
  HFT_T(LinkExtract, GetURL)(links, 1, &mail.h);
  HFT_T(LinkExtract, GetURL)(links, 2, &none.h);
  EXPECT_EQ(web.str(), u"http://www.example.com");
  EXPECT_EQ(mail.str(), u"mailto:me@example.org");
  EXPECT_EQ(none.str(), u"");
  HFT_T(LinkExtract, GetRects)(links, 0, &rects);
  ASSERT_GE(HFT_T(FloatRectArray, GetSize)(rects), 1);
  EXPECT_NEAR(HFT_T(FloatRectArray, GetAt)(rects, 0).bottom, 120, 12);
  HFT_T(LinkExtract, Destroy)(links);
  HFT_T(FloatRectArray, Release)(rects);
  HFT_T(TextPage, Destroy)(text);
}

int32_t AlwaysPause(void) { return 1; }

TEST_F(HFTPageText, PageSearchesFollowTheParserAndSkipRepeats) {
  struct Case {
    const char16_t* text;
    int32_t flags;
    int32_t status;  // after Start
  } cases[] = {
      {u"hello", 0, 2}, {u"hello", 1, 3}, {u"HELLO  WORLD", 0, 2},  // runs of spaces reduced
      {u"   ", 0, 3},                                               // spaces only: never found
      {u"Wor", 2, 3},                                               // not a whole word
      {u"World", 2, 2}, {u"", 0, 3},
  };
  OpenPage open(TextFile());
  for (const Case& c : cases) {
    HFT_PageTextFind find = HFT_T(PageTextFind, New)();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(HFT_T(PageTextFind, GetStatus)(find), 0);
    HFT_T(PageTextFind, Start)(find, open.page(), c.text, 0, c.flags, nullptr);
    EXPECT_EQ(HFT_T(PageTextFind, GetStatus)(find), c.status)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    HFT_T(PageTextFind, Destroy)(find);
  }

  // The bold imitation is found once: the second match has the same
  // rectangles and is skipped.
  HFT_PageTextFind find = HFT_T(PageTextFind, New)();
  HFT_T(PageTextFind, Start)(find, open.page(), u"Bold", 0, 0, nullptr);
  ASSERT_EQ(HFT_T(PageTextFind, GetStatus)(find), 2);
  ASSERT_EQ(HFT_T(PageTextFind, CountRects)(find), 1);
  const HFT_FloatRect bold = HFT_T(PageTextFind, GetRect)(find, 0);
  EXPECT_NEAR(bold.left, 10, 1);
  const HFT_FloatRect outside = HFT_T(PageTextFind, GetRect)(find, 1);
  EXPECT_EQ(outside.left + outside.right, 0);
  HFT_T(PageTextFind, FindNext)(find);
  EXPECT_EQ(HFT_T(PageTextFind, GetStatus)(find), 3);
  // Overlapping matches with flag 4.
  HFT_T(PageTextFind, Start)(find, open.page(), u"l", 0, 4, nullptr);
  ASSERT_EQ(HFT_T(PageTextFind, GetStatus)(find), 2);
  const int32_t l1 = HFT_T(PageTextFind, GetMatchStart)(find);
  HFT_T(PageTextFind, FindNext)(find);
  EXPECT_EQ(HFT_T(PageTextFind, GetMatchStart)(find), l1 + 1);
  HFT_T(PageTextFind, FindPrev)(find);
  EXPECT_EQ(HFT_T(PageTextFind, GetMatchStart)(find), l1);
  HFT_T(PageTextFind, Destroy)(find);

  // On a page still to be parsed, a pause leaves the search waiting.
  OpenPage unparsed(TextFile(), false);
  HFT_PauseHandlerRecord record = {sizeof(record), AlwaysPause};
  HFT_PauseHandler pause = HFT_T(PauseHandler, New)(&record);
  find = HFT_T(PageTextFind, New)();
  HFT_T(PageTextFind, Start)(find, unparsed.page(), u"World", 0, 0, pause);
  EXPECT_EQ(HFT_T(PageTextFind, GetStatus)(find), 1);
  for (int i = 0; i < 100 && HFT_T(PageTextFind, GetStatus)(find) == 1; ++i)
    HFT_T(PageTextFind, Continue)(find);
  EXPECT_EQ(HFT_T(PageTextFind, GetStatus)(find), 2);
  EXPECT_EQ(HFT_T(PageTextFind, GetMatchStart)(find), 6);
  HFT_T(PageTextFind, Destroy)(find);
  HFT_T(PageTextFind, Destroy)(nullptr);
  HFT_T(PauseHandler, Release)(pause);
}

}  // namespace hft_pagetext_test
