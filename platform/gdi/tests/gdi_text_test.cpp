// Text measuring and drawing over the pinned fonts: a private fontconfig
// file names only the folders of the pinned font packages.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "platform/gdi/font_mapper.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/tests/gdi_font_fixture.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/system/utf8_text.h"

namespace {

class Text : public gdi_test::FontTest {};

TEST_F(Text, AliasFacesAnswerTheirNameAndShareMetrics) {
  gdi_test::Canvas c(8, 8);
  TEXTMETRICW a{}, b{};
  HFONT tahoma = Font(u"Tahoma", -13), arial = Font(u"Arial", -13),
        dejavu = Font(u"DejaVu Sans", -13);
  SelectObject(c.dc, tahoma);
  ASSERT_TRUE(GetTextMetricsW(c.dc, &a));
  WCHAR face[LF_FACESIZE];
  GetTextFaceW(c.dc, LF_FACESIZE, face);
  EXPECT_EQ(std::u16string(face), u"Tahoma");
  SelectObject(c.dc, arial);
  ASSERT_TRUE(GetTextMetricsW(c.dc, &b));
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(a.tmHeight, a.tmAscent + a.tmDescent);
  EXPECT_EQ(a.tmInternalLeading, a.tmHeight - 13);
  EXPECT_TRUE(a.tmPitchAndFamily & TMPF_TRUETYPE);
  SelectObject(c.dc, dejavu);
  GetTextFaceW(c.dc, LF_FACESIZE, face);
  EXPECT_EQ(std::u16string(face), u"DejaVu Sans");
  // A positive height is the cell height.
  HFONT cell = Font(u"Arial", 20);
  SelectObject(c.dc, cell);
  GetTextMetricsW(c.dc, &a);
  EXPECT_NEAR(a.tmHeight, 20, 1);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  for (HFONT f : {tahoma, arial, dejavu, cell}) EXPECT_TRUE(DeleteObject(f));
}

TEST_F(Text, ExtentsAreTheSumOfTheWidths) {
  gdi_test::Canvas c(8, 8);
  HFONT f = Font(u"Times New Roman", -15);
  SelectObject(c.dc, f);
  int widths[128];
  ASSERT_TRUE(GetCharWidth32W(c.dc, 0, 127, widths));
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc, &tm);
  std::mt19937 rng(72);
  for (int extra : {0, 2}) {
    SetTextCharacterExtra(c.dc, extra);
    for (int i = 0; i < 500; ++i) {
      std::u16string s(1 + rng() % 30, u' ');
      int sum = 0;
      for (auto& ch : s) {
        ch = static_cast<char16_t>(32 + rng() % 95);
        sum += widths[ch] + extra;
      }
      SIZE size;
      ASSERT_TRUE(GetTextExtentPoint32W(c.dc, s.data(), static_cast<int>(s.size()), &size));
      EXPECT_EQ(size.cx, sum);
      EXPECT_EQ(size.cy, tm.tmHeight);
      // Fit counts and partial extents at every limit.
      std::vector<INT> parts(s.size());
      for (int limit = 0; limit <= sum; limit += 7) {
        INT fit = -1;
        GetTextExtentExPointW(c.dc, s.data(), static_cast<int>(s.size()), limit, &fit, parts.data(),
                              &size);
        int run = 0, want = 0;
        for (size_t k = 0; k < s.size(); ++k) {
          run += widths[s[k]] + extra;
          ASSERT_EQ(parts[k], run);
          if (run <= limit) want = static_cast<int>(k + 1);
        }
        ASSERT_EQ(fit, want);
      }
    }
  }
  SetTextCharacterExtra(c.dc, 0);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// A font record keeps the font it last realised: a DC that scales its
// units differently, or a change of scale on the same DC, realises the
// record at its own size, as a record never measured before would be.
TEST_F(Text, OneRecordMeasuresAtTheScaleOfEachDc) {
  gdi_test::Canvas plain(8, 8), doubled(8, 8);
  auto twice = [](HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 2, 2, nullptr);
  };
  twice(doubled.dc);
  const LOGFONTW lf = Record(u"Arial", -13);
  struct Answer {
    SIZE extent;
    LONG height;
    bool operator==(const Answer& o) const {
      return extent.cx == o.extent.cx && extent.cy == o.extent.cy && height == o.height;
    }
  };
  const std::u16string text = u"Measured at 2x, iiii WWWW";
  auto measure = [&](HDC dc, HFONT f) {
    HGDIOBJ old = SelectObject(dc, f);
    Answer a{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &a.extent));
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc, &tm));
    a.height = tm.tmHeight;
    SelectObject(dc, old);
    return a;
  };
  auto alone = [&](HDC dc) {
    HFONT f = FontOf(lf);
    const Answer a = measure(dc, f);
    DeleteObject(f);
    return a;
  };
  const Answer at_one = alone(plain.dc), at_two = alone(doubled.dc);
  ASSERT_FALSE(at_one == at_two);
  HFONT shared = FontOf(lf);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(measure(plain.dc, shared) == at_one);
    EXPECT_TRUE(measure(doubled.dc, shared) == at_two);
  }
  // The same DC, scaled while the record stays selected.
  SelectObject(plain.dc, shared);
  SIZE before{}, after{};
  GetTextExtentPoint32W(plain.dc, text.data(), static_cast<int>(text.size()), &before);
  twice(plain.dc);
  GetTextExtentPoint32W(plain.dc, text.data(), static_cast<int>(text.size()), &after);
  SetMapMode(plain.dc, MM_TEXT);
  SelectObject(plain.dc, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(before.cx, at_one.extent.cx);
  EXPECT_EQ(after.cx, at_two.extent.cx);
  EXPECT_EQ(after.cy, at_two.extent.cy);
  DeleteObject(shared);
}

TEST_F(Text, DrawnTextStaysInItsCellAndFollowsTheAlignment) {
  gdi_test::Canvas c(200, 60);
  HFONT f = Font(u"Arial", -16);
  SelectObject(c.dc, f);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(255, 255, 255));
  const std::u16string s = u"Hxg Wj";
  SIZE size;
  GetTextExtentPoint32W(c.dc, s.data(), static_cast<int>(s.size()), &size);
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc, &tm);
  for (UINT align : {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM}) {
    c.Fill(0);
    SetTextAlign(c.dc, align);
    ASSERT_TRUE(TextOutW(c.dc, 100, 30, s.data(), static_cast<int>(s.size())));
    int left = 100;
    if ((align & TA_CENTER) == TA_CENTER)
      left -= size.cx / 2;
    else if (align & TA_RIGHT)
      left -= size.cx;
    int top = 30;
    if ((align & TA_BASELINE) == TA_BASELINE)
      top -= tm.tmAscent;
    else if (align & TA_BOTTOM)
      top -= tm.tmHeight;
    int drawn = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        if (!c.At(x, y)) continue;
        ++drawn;
        ASSERT_GE(x, left - 1) << align;
        ASSERT_LT(x, left + size.cx + 1) << align;
        ASSERT_GE(y, top) << align;
        ASSERT_LT(y, top + tm.tmHeight) << align;
        ASSERT_EQ(c.At(x, y) >> 24, 0u);
      }
    EXPECT_GT(drawn, 40) << align;
  }
  // OPAQUE fills the text cell with the background colour.
  c.Fill(0);
  SetTextAlign(c.dc, TA_LEFT | TA_TOP);
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 0, 255));
  TextOutW(c.dc, 10, 10, s.data(), static_cast<int>(s.size()));
  EXPECT_EQ(c.At(10, 10), 0x000000FFu);
  EXPECT_EQ(c.At(10 + size.cx - 1, 10 + tm.tmHeight - 1), 0x000000FFu);
  EXPECT_EQ(c.At(10 + size.cx, 10), 0u);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

}  // namespace

namespace {

class DrawText : public Text {};

TEST_F(DrawText, LayoutsFollowTheMeasuredPieces) {
  gdi_test::Canvas c(300, 200);
  HFONT f = Font(u"MS Shell Dlg", -11);
  SelectObject(c.dc, f);
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc, &tm);
  auto width = [&](const std::u16string& s) {
    SIZE sz{};
    GetTextExtentPoint32W(c.dc, s.data(), static_cast<int>(s.size()), &sz);
    return static_cast<int>(sz.cx);
  };
  // One line: DT_CALCRECT gives the text's size.
  RECT r{10, 10, 10, 10};
  EXPECT_EQ(DrawTextW(c.dc, u"Hello world", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(r.right - r.left, width(u"Hello world"));
  EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
  // Word breaks at the last space before the limit.
  const int limit = width(u"alpha beta") + 2;
  r = RECT{0, 0, limit, 0};
  EXPECT_EQ(DrawTextW(c.dc, u"alpha beta gamma", -1, &r, DT_CALCRECT | DT_WORDBREAK),
            2 * tm.tmHeight);
  EXPECT_EQ(r.right, width(u"alpha beta"));
  // Spaces at a break hang past the limit: the next line starts at the
  // word after them, however wide they would be.
  for (const int spaces : {1, 3, 12}) {
    SCOPED_TRACE(spaces);
    const std::u16string text = u"alpha" + std::u16string(spaces, u' ') + u"beta";
    r = RECT{0, 0, width(u"alpha") + 1, 0};
    EXPECT_EQ(DrawTextW(c.dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    EXPECT_EQ(r.right, std::max(width(u"alpha"), width(u"beta")));
  }
  // A long word stays whole without DT_EDITCONTROL and breaks with it.
  r = RECT{0, 0, width(u"abc"), 0};
  DrawTextW(c.dc, u"abcdefgh", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.bottom, tm.tmHeight);
  r = RECT{0, 0, width(u"abc"), 0};
  DrawTextW(c.dc, u"abcdefgh", -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
  // Prefixes: "&&" is "&", "&F" is F.
  r = RECT{0, 0, 0, 0};
  DrawTextW(c.dc, u"&File && more", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.right, width(u"File & more"));
  r = RECT{0, 0, 0, 0};
  DrawTextW(c.dc, u"&File", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(r.right, width(u"&File"));
  // CR, LF and CR LF end lines.
  r = RECT{0, 0, 0, 0};
  EXPECT_EQ(DrawTextW(c.dc, u"a\rb\nc\r\nd", -1, &r, DT_CALCRECT), 4 * tm.tmHeight);
  // Tabs expand to stops of 8 average widths.
  r = RECT{0, 0, 0, 0};
  DrawTextW(c.dc, u"a\tb", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + width(u"b"));
  // End ellipsis and DT_MODIFYSTRING.
  std::u16string buf = u"A long line of text here";
  buf.resize(buf.size() + 4);
  r = RECT{0, 0, width(u"A long li"), 40};
  DrawTextExW(c.dc, buf.data(), 24, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  const std::u16string modified(buf.c_str());
  EXPECT_EQ(modified.substr(modified.size() - 3), u"...");
  EXPECT_LE(width(modified), width(u"A long li"));
  // The ellipsis keeps the longest prefix that fits, also of a text of a
  // million characters (once measured anew for each character dropped).
  for (const size_t length : {size_t{300}, size_t{1000000}}) {
    std::u16string text;
    for (size_t i = 0; i < length; ++i) text += u"iWm. "[i % 5];
    const int limit = width(u"A long li");
    size_t keep = 0;
    while (keep < text.size() && width(text.substr(0, keep + 1) + u"...") <= limit) ++keep;
    std::u16string out = text + u"    ";
    r = RECT{0, 0, limit, 40};
    DrawTextExW(c.dc, out.data(), static_cast<int>(length), &r,
                DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    EXPECT_EQ(std::u16string(out.c_str()), text.substr(0, keep) + u"...") << length;
  }
  // Vertical centring and bottom alignment answer the offset to the bottom.
  r = RECT{0, 0, 100, 41};
  EXPECT_EQ(DrawTextW(c.dc, u"x", -1, &r, DT_SINGLELINE | DT_VCENTER),
            (41 - tm.tmHeight) / 2 + tm.tmHeight);
  r = RECT{0, 0, 100, 41};
  EXPECT_EQ(DrawTextW(c.dc, u"x", -1, &r, DT_SINGLELINE | DT_BOTTOM), 41);
  // The underline of a mnemonic is drawn below the character.
  c.Fill(0);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(255, 255, 255));
  r = RECT{0, 0, 200, 40};
  DrawTextW(c.dc, u"&File", -1, &r, DT_SINGLELINE);
  EXPECT_EQ(c.At(1, tm.tmAscent + 1), 0x00FFFFFFu);
  c.Fill(0);
  DrawTextW(c.dc, u"&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_EQ(c.At(1, tm.tmAscent + 1), 0u);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// The path and word ellipses keep what shortening one piece at a time
// keeps: the longest head before the last slash, the text cut at its
// last spaces.
TEST_F(DrawText, PathAndWordEllipsesKeepTheLongestPieceThatFits) {
  gdi_test::Canvas c(300, 60);
  HFONT f = Font(u"MS Shell Dlg", -11);
  SelectObject(c.dc, f);
  auto width = [&](const std::u16string& s) {
    SIZE sz{};
    GetTextExtentPoint32W(c.dc, s.data(), static_cast<int>(s.size()), &sz);
    return static_cast<int>(sz.cx);
  };
  const std::u16string dots = u"...";
  auto path_kept = [&](const std::u16string& s, int limit) {
    if (width(s) <= limit) return s;
    const size_t slash = s.find_last_of(u"\\/");
    std::u16string head = s.substr(0, slash);
    const std::u16string tail = s.substr(slash);
    while (!head.empty() && width(head + dots + tail) > limit) head.pop_back();
    return head + dots + tail;
  };
  auto words_kept = [&](std::u16string s, int limit) {
    if (width(s) <= limit) return s;
    while (!s.empty() && width(s + dots) > limit) {
      const size_t space = s.find_last_of(u' ');
      s.erase(space == std::u16string::npos ? 0 : space);
    }
    return s + dots;
  };
  struct Case {
    const char16_t* text;
    UINT flag;
  } cases[] = {
      {u"C:\\Program Files\\Pagory\\reader.exe", DT_PATH_ELLIPSIS},
      {u"/usr/share/doc/a-long-package-name/changelog.gz", DT_PATH_ELLIPSIS},
      {u"/", DT_PATH_ELLIPSIS},
      {u"alpha beta  gamma   delta epsilon", DT_WORD_ELLIPSIS},
      {u"  lead and trail  ", DT_WORD_ELLIPSIS},
      {u"oneverylongwordwithoutanyspace", DT_WORD_ELLIPSIS},
  };
  for (const Case& k : cases) {
    const std::u16string text = k.text;
    for (int limit = -1; limit <= width(text) + 1; ++limit) {
      std::u16string out = text + u"    ";
      RECT r{0, 0, limit, 40};
      DrawTextExW(c.dc, out.data(), static_cast<int>(text.size()), &r,
                  DT_SINGLELINE | DT_MODIFYSTRING | k.flag, nullptr);
      const std::u16string expected =
          k.flag == DT_PATH_ELLIPSIS ? path_kept(text, limit) : words_kept(text, limit);
      EXPECT_EQ(std::u16string(out.c_str()), expected)
          << std::string(text.begin(), text.end()) << " at " << limit;
    }
  }
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// Wrapping and the ellipses measure a long text a few times over, not once
// for each character or word they try: 20,000 characters measured one
// piece at a time were some hundred million.
TEST_F(DrawText, LongTextsAreMeasuredAFewTimesOver) {
  gdi_test::Canvas c(300, 60);
  HFONT f = Font(u"MS Shell Dlg", -11);
  SelectObject(c.dc, f);
  const size_t length = 20000;
  std::u16string words, word;
  for (size_t i = 0; i < length; ++i) {
    words += u"iWm. "[i % 5];
    word += u"iWm."[i % 4];
  }
  SIZE line{};
  GetTextExtentPoint32W(c.dc, words.data(), 1000, &line);
  struct Case {
    const char* what;
    std::u16string text;
    UINT format;
    int width;
  } cases[] = {
      {"lines of 1,000 characters", words, DT_WORDBREAK, line.cx},
      {"one line", words, DT_WORDBREAK, 1 << 28},
      {"a word broken into lines", word, DT_WORDBREAK | DT_EDITCONTROL, line.cx},
      {"a word kept whole", word, DT_WORDBREAK, line.cx},
      {"end ellipsis", words, DT_SINGLELINE | DT_END_ELLIPSIS, 200},
      {"word ellipsis", words, DT_SINGLELINE | DT_WORD_ELLIPSIS, 200},
      {"word ellipsis, one word", word, DT_SINGLELINE | DT_WORD_ELLIPSIS, 200},
      {"path ellipsis", u"/folder/" + words + u"/file.pdf", DT_SINGLELINE | DT_PATH_ELLIPSIS, 200},
      {"wrapped lines ellipsised", words, DT_WORDBREAK | DT_WORD_ELLIPSIS, line.cx / 2},
  };
  for (const Case& k : cases) {
    std::u16string text = k.text + u"    ";
    RECT r{0, 0, k.width, 60};
    const uint64_t before = plat::GdiMeasuredCharacters();
    DrawTextExW(c.dc, text.data(), static_cast<int>(k.text.size()), &r, k.format | DT_CALCRECT,
                nullptr);
    const uint64_t measured = plat::GdiMeasuredCharacters() - before;
    EXPECT_LE(measured, 64 * k.text.size()) << k.what;
  }
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

}  // namespace

namespace {

std::vector<uint8_t> FileBytes(const char* path) {
  std::vector<uint8_t> d;
  FILE* f = std::fopen(path, "rb");
  if (!f) return d;
  std::fseek(f, 0, SEEK_END);
  d.resize(static_cast<size_t>(std::ftell(f)));
  std::fseek(f, 0, SEEK_SET);
  if (std::fread(d.data(), 1, d.size(), f) != d.size()) d.clear();
  std::fclose(f);
  return d;
}

class FontData : public Text {};

TEST_F(FontData, WholeFontsTablesAndCollections) {
  gdi_test::Canvas c(4, 4);
  HFONT sans = Font(u"Arial", -12);
  SelectObject(c.dc, sans);
  const auto file = FileBytes("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  ASSERT_FALSE(file.empty());
  const DWORD n = GetFontData(c.dc, 0, 0, nullptr, 0);
  ASSERT_EQ(n, file.size());
  std::vector<uint8_t> got(n);
  ASSERT_EQ(GetFontData(c.dc, 0, 0, got.data(), n), n);
  EXPECT_EQ(got, file);
  DWORD ttcf;
  std::memcpy(&ttcf, "ttcf", 4);
  EXPECT_EQ(GetFontData(c.dc, ttcf, 0, nullptr, 0), GDI_ERROR);
  DWORD head;
  std::memcpy(&head, "head", 4);
  const DWORD head_size = GetFontData(c.dc, head, 0, nullptr, 0);
  EXPECT_EQ(head_size, 54u);
  uint8_t magic[4];
  ASSERT_EQ(GetFontData(c.dc, head, 12, magic, 4), 4u);
  EXPECT_EQ(magic[0], 0x5F);
  EXPECT_EQ(magic[3], 0xF5);
  EXPECT_EQ(GetFontData(c.dc, head, 55, magic, 4), GDI_ERROR);
  DWORD none;
  std::memcpy(&none, "zzzz", 4);
  EXPECT_EQ(GetFontData(c.dc, none, 0, nullptr, 0), GDI_ERROR);
  // A collection member: the whole collection, and the member's slice,
  // whose size difference is the member's offset.
  HFONT cjk = Font(u"SimHei", -12);
  SelectObject(c.dc, cjk);
  const DWORD whole = GetFontData(c.dc, ttcf, 0, nullptr, 0);
  const DWORD slice = GetFontData(c.dc, 0, 0, nullptr, 0);
  if (whole != GDI_ERROR) {
    EXPECT_LT(slice, whole);
    std::vector<uint8_t> all(whole);
    GetFontData(c.dc, ttcf, 0, all.data(), whole);
    const uint32_t count = (all[8] << 24) | (all[9] << 16) | (all[10] << 8) | all[11];
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
      const size_t at = 12 + 4 * i;
      const uint32_t off = (all[at] << 24) | (all[at + 1] << 16) | (all[at + 2] << 8) | all[at + 3];
      found |= off == whole - slice;
    }
    EXPECT_TRUE(found);
  }
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(sans);
  DeleteObject(cjk);
}

}  // namespace

namespace {

class Enumeration : public Text {};

struct Seen {
  std::vector<std::u16string> faces;
  std::vector<BYTE> charsets;
  std::vector<DWORD> types;
  int stop_after = -1;
};

int CALLBACK_Record(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM p) {
  auto* s = reinterpret_cast<Seen*>(p);
  s->faces.push_back(lf->lfFaceName);
  s->charsets.push_back(lf->lfCharSet);
  s->types.push_back(type);
  return s->stop_after >= 0 && static_cast<int>(s->faces.size()) >= s->stop_after ? 0 : 1;
}

TEST_F(Enumeration, FamiliesMatchFcListAndRestrictionsApply) {
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  Seen all;
  EnumFontFamiliesExW(dc, &lf, CALLBACK_Record, reinterpret_cast<LPARAM>(&all), 0);
  std::set<std::u16string> families(all.faces.begin(), all.faces.end());
  for (DWORD t : all.types) EXPECT_EQ(t, TRUETYPE_FONTTYPE);
  EXPECT_TRUE(families.count(u"Liberation Sans"));
  EXPECT_TRUE(families.count(u"DejaVu Sans"));
  EXPECT_FALSE(families.count(u"Arial"));
  for (const auto& f : families) EXPECT_NE(f[0], u'@');
  // fc-list under the same configuration, SFNT outlines only.
  std::set<std::u16string> listed;
  FILE* p =
      popen("fc-list --format '%{family[0]}|%{fontformat}\\n' :outline=true 2>/dev/null", "r");
  ASSERT_NE(p, nullptr);
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    const auto bar = s.find('|');
    if (bar == std::string::npos) continue;
    const std::string fmt = s.substr(bar + 1, s.find('\n') - bar - 1);
    if (fmt != "TrueType" && fmt != "CFF") continue;
    const std::string fam = s.substr(0, bar);
    if (!fam.empty() && fam[0] != '@') listed.insert(std::u16string(fam.begin(), fam.end()));
  }
  pclose(p);
  if (!listed.empty()) {
    // Families with non-ASCII names compare by their ASCII spelling only.
    std::set<std::u16string> ascii;
    for (const auto& f : families) ascii.insert(f);
    EXPECT_EQ(ascii, listed);
  }
  // By face and by character set.
  Seen mono;
  std::memcpy(lf.lfFaceName, u"Liberation Mono", 32);
  EnumFontFamiliesExW(dc, &lf, CALLBACK_Record, reinterpret_cast<LPARAM>(&mono), 0);
  ASSERT_FALSE(mono.faces.empty());
  for (const auto& f : mono.faces) EXPECT_EQ(f, u"Liberation Mono");
  Seen alias;
  std::memcpy(lf.lfFaceName, u"Arial", 12);
  EnumFontFamiliesExW(dc, &lf, CALLBACK_Record, reinterpret_cast<LPARAM>(&alias), 0);
  EXPECT_TRUE(alias.faces.empty());
  Seen japanese;
  lf = LOGFONTW{};
  lf.lfCharSet = SHIFTJIS_CHARSET;
  EnumFontFamiliesExW(dc, &lf, CALLBACK_Record, reinterpret_cast<LPARAM>(&japanese), 0);
  ASSERT_FALSE(japanese.faces.empty());
  for (size_t i = 0; i < japanese.faces.size(); ++i)
    EXPECT_EQ(japanese.charsets[i], SHIFTJIS_CHARSET);
  Seen one;
  one.stop_after = 1;
  lf.lfCharSet = DEFAULT_CHARSET;
  EXPECT_EQ(EnumFontFamiliesExW(dc, &lf, CALLBACK_Record, reinterpret_cast<LPARAM>(&one), 0), 0);
  EXPECT_EQ(one.faces.size(), 1u);
  DeleteDC(dc);
}

}  // namespace

namespace {

class Linking : public Text {};

TEST_F(Linking, CjkCharactersInALatinFaceComeFromANotoFace) {
  gdi_test::Canvas c(120, 40);
  HFONT f = Font(u"Arial", -20);
  SelectObject(c.dc, f);
  int han = 0, a = 0;
  GetCharWidth32W(c.dc, 0x4E2D, 0x4E2D, &han);
  GetCharWidth32W(c.dc, 'a', 'a', &a);
  EXPECT_EQ(han, 20);  // the CJK face's full-width advance at 20 pixels
  const std::u16string s = u"a\u4E2Da";
  SIZE size;
  GetTextExtentPoint32W(c.dc, s.data(), 3, &size);
  EXPECT_EQ(size.cx, 2 * a + han);
  c.Fill(0);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(255, 255, 255));
  TextOutW(c.dc, 0, 0, s.data(), 3);
  int inked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = a; x < a + han; ++x) inked += c.At(x, y) != 0;
  EXPECT_GT(inked, 20);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

}  // namespace

namespace {

class Widths : public Text {};

TEST_F(Widths, AbcWidthsAddUpToTheAdvances) {
  gdi_test::Canvas c(4, 4);
  HFONT f = Font(u"Times New Roman", -24, FW_BOLD);
  SelectObject(c.dc, f);
  int widths[95];
  ABC abc[95];
  ASSERT_TRUE(GetCharWidth32W(c.dc, 32, 126, widths));
  ASSERT_TRUE(GetCharABCWidthsW(c.dc, 32, 126, abc));
  for (int i = 0; i < 95; ++i)
    EXPECT_EQ(abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC, widths[i]) << i;
  EXPECT_EQ(GetTextCharset(c.dc), ANSI_CHARSET);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

}  // namespace

namespace {

class FontsFolder : public Text {};

TEST_F(FontsFolder, LinksResolveAndYaheiIsTheChineseMember) {
  const std::string home = testing::TempDir() + "/gdi-xdg";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::u16string folder = plat::FontsFolder();
  ASSERT_FALSE(folder.empty());
  const std::string dir(folder.begin(), folder.end());
  EXPECT_EQ(dir, home + "/kelstreader/fonts");
  char target[4096];
  const ssize_t n = readlink((dir + "/arial.ttf").c_str(), target, sizeof target - 1);
  ASSERT_GT(n, 0);
  EXPECT_NE(std::string(target, static_cast<size_t>(n)).find("LiberationSans-Regular"),
            std::string::npos);
  const ssize_t b = readlink((dir + "/arialbd.ttf").c_str(), target, sizeof target - 1);
  ASSERT_GT(b, 0);
  EXPECT_NE(std::string(target, static_cast<size_t>(b)).find("LiberationSans-Bold"),
            std::string::npos);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(lib, (dir + "/msyh.ttf").c_str(), 0, &face), 0);
  EXPECT_STREQ(face->family_name, "Noto Sans CJK SC");
  EXPECT_EQ(face->num_faces, 1);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  // A second call keeps what is there.
  EXPECT_EQ(plat::FontsFolder(), folder);
  unsetenv("XDG_DATA_HOME");
}

// A data folder named in bytes that are not UTF-8 (Latin-1 "\xe9") gives
// the fonts folder in it, those bytes carried, not a folder of another name.
TEST_F(FontsFolder, ADataFolderNamedInBytesThatAreNotUtf8IsKept) {
  const std::string home = testing::TempDir() + "/gdi-xdg-\xe9";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::u16string folder = plat::FontsFolder();
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(plat::FileNameFromUtf16(folder), home + "/kelstreader/fonts");
  struct stat st {};
  EXPECT_EQ(stat((home + "/kelstreader/fonts").c_str(), &st), 0);
}

}  // namespace

namespace {

class StrayFonts : public Text {};

// A font the configuration does not name, in the user's font folders under
// a private HOME, is neither listed nor matched: tests see the pinned set
// only.
TEST_F(StrayFonts, UserFontsOutsideThePinnedSetStayInvisible) {
  if (std::system(PAGORY_PYTHON " -c 'import fontTools' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-fonttools is missing";
  char tmpl[] = "/tmp/gdi_home_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string home(tmpl);
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  // A copy of a pinned face renamed to a family nothing else has.
  const std::string make = "mkdir -p " + home + "/.fonts " + home +
                           "/.local/share/fonts && " PAGORY_PYTHON
                           " -c \""
                           "from fontTools.ttLib import TTFont\n"
                           "f = TTFont('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')\n"
                           "for r in f['name'].names:\n"
                           "    if r.nameID in (1, 4, 6, 16):\n"
                           "        r.string = 'StrayTestSans'\n"
                           "f.save('" +
                           home +
                           "/.fonts/stray.ttf')\n"
                           "f.save('" +
                           home + "/.local/share/fonts/stray.ttf')\n\"";
  ASSERT_EQ(std::system(make.c_str()), 0);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  plat::ResetFontMapper();

  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  Seen all;
  EnumFontFamiliesExW(dc, &lf, CALLBACK_Record, reinterpret_cast<LPARAM>(&all), 0);
  EXPECT_FALSE(all.faces.empty());
  for (const auto& f : all.faces) EXPECT_NE(f, u"StrayTestSans");
  HFONT stray = Font(u"StrayTestSans", -12);
  SelectObject(dc, stray);
  WCHAR face[LF_FACESIZE];
  ASSERT_GT(GetTextFaceW(dc, LF_FACESIZE, face), 0);
  EXPECT_NE(std::u16string(face), u"StrayTestSans");
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(stray);
  DeleteDC(dc);

  setenv("HOME", saved_home.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  plat::ResetFontMapper();
  std::system(("rm -rf " + home).c_str());
}

}  // namespace
