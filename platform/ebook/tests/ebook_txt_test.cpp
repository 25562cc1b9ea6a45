// Plain text: the code page of files made with iconv from our samples, the
// text read back in it, sections cut at line ends, and the limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/ebook/lx_txt.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace {

using namespace ebook_test;

std::string Sample(const char* name) {
  return ReadFile(std::string(PAGORY_TEST_DATA) + "/sample_" + name + ".txt");
}

std::string Iconv(const std::string& utf8, const char* to) {
  const std::string in = TempPath("iconv_in.txt"), out = TempPath("iconv_out.txt");
  WriteFile(in, utf8);
  if (Run("iconv -f UTF-8 -t " + std::string(to) + " " + in + " > " + out)) return {};
  return ReadFile(out);
}

std::string Stripped(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') out += c;
  return out;
}

struct Case {
  const char* sample;
  const char* encoding;
  std::string_view bom;
  int32_t cp;
  const char* uchardet;  // what the tool says, or null
};

constexpr Case kCases[] = {
    {"en", "UTF-8", "\xEF\xBB\xBF", 65001, nullptr},
    {"zh_hans", "UTF-8", "", 65001, nullptr},
    {"en", "UTF-16LE", "\xFF\xFE", 1200, nullptr},
    {"en", "UTF-16LE", "", 1200, nullptr},
    {"zh_hans", "UTF-16LE", "\xFF\xFE", 1200, nullptr},
    {"en", "UTF-16BE", "\xFE\xFF", 1201, nullptr},
    {"en", "UTF-16BE", "", 1201, nullptr},
    // UTF-32's little-endian mark begins with UTF-16's.
    {"en", "UTF-32LE", std::string_view("\xFF\xFE\0\0", 4), 12000, nullptr},
    {"zh_hans", "UTF-32LE", std::string_view("\xFF\xFE\0\0", 4), 12000, nullptr},
    {"zh_hans", "UTF-32BE", std::string_view("\0\0\xFE\xFF", 4), 12001, nullptr},
    {"zh_hans", "GBK", "", 936, "GB18030"},
    {"zh_hant", "BIG5", "", 950, "BIG5"},
    {"ja", "SHIFT_JIS", "", 932, "SHIFT_JIS"},
    {"ko", "EUC-KR", "", 949, "UHC EUC-KR"},
};

TEST(Text, EachEncodingGivesItsCodePageAndReadsBack) {
  Pool pool;
  const bool uchardet = HaveTool("uchardet");
  if (!uchardet) std::printf("uchardet missing: its agreement is not checked\n");
  for (const Case& c : kCases) {
    const std::string utf8 = Sample(c.sample);
    ASSERT_FALSE(utf8.empty());
    const std::string bytes = std::string(c.bom) + Iconv(utf8, c.encoding);
    MemFile file(bytes);
    // The system code page is not one of them; UTF-8 on Linux answers itself.
    EXPECT_EQ(YTXT_File_CheckCodepage(&file.record, 1252), c.cp) << c.sample << " " << c.encoding;
    if (c.uchardet && uchardet) {
      const std::string path = TempPath("guess.txt");
      WriteFile(path, bytes);
      const std::string out = TempPath("guess.out");
      ebook_test::Run("uchardet " + path + " > " + out);
      const std::string said = Stripped(ReadFile(out));
      EXPECT_NE(std::string(c.uchardet).find(said), std::string::npos) << said;
    }
    Book book;
    ASSERT_EQ(book.OpenText(bytes, c.cp, kCjkFont), 0) << c.encoding;
    EXPECT_EQ(Stripped(book.AllText()), Stripped(utf8)) << c.sample << " " << c.encoding;
  }
}

TEST(Text, AsciiAnswersTheGivenCodePageAndAGbkFileKeepsTheSessionsOne) {
  MemFile ascii("plain words only\r\n");
  EXPECT_EQ(YTXT_File_CheckCodepage(&ascii.record, 1252), 1252);
  EXPECT_EQ(YTXT_File_CheckCodepage(&ascii.record, 936), 936);
  MemFile gbk(Iconv(Sample("zh_hans"), "GBK"));
  EXPECT_EQ(YTXT_File_CheckCodepage(&gbk.record, 936), 936);
  MemFile empty("");
  EXPECT_EQ(YTXT_File_CheckCodepage(&empty.record, 950), 950);
  EXPECT_EQ(YTXT_File_CheckCodepage(nullptr, 949), 949);
}

// Detection answers 936 for a GB18030 file; its characters beyond GBK
// (four-byte sequences: CJK extension B, emoji) must still read back.
TEST(Text, AGb18030FileReadAsCodePage936KeepsItsFourByteCharacters) {
  Pool pool;
  const std::string utf8 = Sample("zh_hans") + "\n\xF0\xA0\x80\x80\xF0\x9F\x98\x80 \xE2\x82\xAC\n";
  const std::string bytes = Iconv(utf8, "GB18030");
  ASSERT_FALSE(bytes.empty());
  MemFile file(bytes);
  ASSERT_EQ(YTXT_File_CheckCodepage(&file.record, 1252), 936);
  Book book;
  ASSERT_EQ(book.OpenText(bytes, 936, kCjkFont), 0);
  EXPECT_EQ(Stripped(book.AllText()), Stripped(utf8));
  // Text GBK reads whole keeps GBK's own mapping (0x80 is the euro sign).
  Book gbk;
  ASSERT_EQ(gbk.OpenText("\x80 \xC4\xE3\n", 936, kCjkFont), 0);
  EXPECT_EQ(gbk.AllText(), "\xE2\x82\xAC \xE4\xBD\xA0\n");
}

TEST(Text, LinesBecomeParagraphsAndBadBytesShowAsReplacements) {
  Pool pool;
  Book book;
  ASSERT_EQ(book.OpenText("one\r\ntwo\rthree\n\n\tfour\xC3(\n", 65001), 0);
  EXPECT_EQ(book.AllText(), "one\ntwo\nthree\n \n    four\xEF\xBF\xBD(\n");
  Book unknown;
  EXPECT_EQ(unknown.OpenText("x", 12345), 2);
  // U+FFFF ends the line breaker's text; it must still lay out.
  Book odd;
  ASSERT_EQ(odd.OpenText(std::string("\0a\xFF\xFF\0b", 6), 1201), 0);
  EXPECT_EQ(odd.AllText(),
            "a\xEF\xBF\xBF"
            "b\n");
}

TEST(Text, AFileOfEmptyLinesHoldsLittleMoreThanItsText) {
  // Four million lines in a pool of 128 MiB without the extension.
  Pool pool;
  Book book;
  const size_t lines = size_t{4} << 20;
  ASSERT_EQ(book.OpenText(std::string(lines, '\n'), 65001), 0);
  const std::string first = book.PageText(0);
  const size_t per_page = static_cast<size_t>(std::count(first.begin(), first.end(), '\n'));
  ASSERT_GT(per_page, 10u);
  EXPECT_EQ(book.PageText(book.PageCount() / 2), first);
  EXPECT_EQ(size_t(book.PageCount()), (lines + per_page - 1) / per_page);
}

TEST(Text, EveryLineEndEndsOneLine) {
  Pool pool;
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"a\n\n\n", "a\n \n \n"},
      {"\n\nb\n\n", " \n \nb\n \n"},
      {"a\r\rb\r\n\r\nc", "a\n \nb\n \nc\n"},
      // A line separator right before a line end breaks the line once.
      {"a\xE2\x80\xA8\nb\xE2\x80\xA8"
       "c",
       "a\xE2\x80\xA8\nb\xE2\x80\xA8\nc\n"},
  };
  for (const Case& c : cases) {
    Book book;
    ASSERT_EQ(book.OpenText(c.text, 65001), 0) << c.text;
    EXPECT_EQ(book.AllText(), c.shown) << c.text;
  }
}

TEST(Text, SectionsHoldAtMostTheSectionSizeCutAtLineEnds) {
  Pool pool;
  std::string big;
  const auto words = Prose(5, 200000);
  for (size_t i = 0; big.size() < 1300000; ++i) big += Join(words, int(i % 1000) * 12, 12) + "\n";
  big.resize(1300000);
  Book book;
  ASSERT_EQ(book.OpenText(big, 65001), 0);
  ASSERT_EQ(book.pages.size(), 3u);
  lx::Vector<std::pair<uint32_t, uint32_t>> ranges;
  lx::CutSections(reinterpret_cast<const uint8_t*>(big.data()), 0, big.size(), 65001, 0x80000,
                  &ranges);
  ASSERT_EQ(ranges.size(), 3u);
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_LE(ranges[i].second - ranges[i].first, 0x80000u);
    if (i + 1 < ranges.size()) {
      EXPECT_EQ(big[ranges[i].second - 1], '\n');
    }
  }
  // A line longer than a section is cut between characters.
  std::string line;
  while (line.size() < 0x90000) line += "\xE6\xB2\xB3";  // U+6CB3
  ranges.clear();
  lx::CutSections(reinterpret_cast<const uint8_t*>(line.data()), 0, line.size(), 65001, 0x80000,
                  &ranges);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].second % 3, 0u);
  EXPECT_EQ(Words(book.AllText()), Words(big));
}

// Sections end at line ends of every kind: a file with CR alone between
// its lines was cut inside a word at each section's end ("and on a" /
// "nd on."), and CR LF stays one line end.
TEST(Text, SectionsOfCrOnlyAndCrLfFilesEndAtTheirLineEnds) {
  Pool pool;
  struct Case {
    const char* eol;
    const char* encoding;
    int32_t cp;
  };
  const Case cases[] = {{"\r", "UTF-8", 65001},
                        {"\r", "UTF-16LE", 1200},
                        {"\r", "UTF-16BE", 1201},
                        {"\r\n", "UTF-8", 65001},
                        {"\r\n", "UTF-16LE", 1200}};
  std::string lines;
  for (int i = 0; lines.size() < 0x20000; ++i)
    lines += "Line " + std::to_string(i) + " of a book whose lines end in one way only.\n";
  for (const Case& c : cases) {
    std::string text;
    for (char ch : lines) text += ch == '\n' ? std::string(c.eol) : std::string(1, ch);
    const std::string bytes = Iconv(text, c.encoding);
    const std::string eol = Iconv(c.eol, c.encoding);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    lx::Vector<std::pair<uint32_t, uint32_t>> ranges;
    lx::CutSections(data, 0, bytes.size(), c.cp, 0x4000, &ranges);
    ASSERT_GT(ranges.size(), 4u) << c.encoding;
    for (size_t i = 0; i + 1 < ranges.size(); ++i) {
      ASSERT_EQ(ranges[i].second, ranges[i + 1].first);
      EXPECT_EQ(bytes.compare(ranges[i].second - eol.size(), eol.size(), eol), 0)
          << c.encoding << " section " << i << " ends inside a line";
    }
  }
}

// A line longer than a section (a book without line breaks) is cut after a
// space, not inside a word; text without spaces still at a character.
TEST(Text, ALineLongerThanASectionIsCutBetweenWords) {
  Pool pool;
  struct Case {
    const char* encoding;
    int32_t cp;
  };
  for (const Case& c :
       {Case{"UTF-8", 65001}, Case{"UTF-16LE", 1200}, Case{"UTF-16BE", 1201},
        Case{"UTF-32LE", 12000}, Case{"UTF-32BE", 12001}, Case{"CP1252", 1252}, Case{"GBK", 936}}) {
    std::string line;
    for (int i = 0; line.size() < 0x6000; ++i) line += "w" + std::to_string(i) + "ordword ";
    const std::string bytes = Iconv(line, c.encoding);
    const std::string space = Iconv(" ", c.encoding);
    lx::Vector<std::pair<uint32_t, uint32_t>> ranges;
    lx::CutSections(reinterpret_cast<const uint8_t*>(bytes.data()), 0, bytes.size(), c.cp, 0x1000,
                    &ranges);
    ASSERT_GT(ranges.size(), 3u) << c.encoding;
    for (size_t i = 0; i + 1 < ranges.size(); ++i)
      EXPECT_EQ(bytes.compare(ranges[i].second - space.size(), space.size(), space), 0)
          << c.encoding << " section " << i << " ends inside a word";
  }
}

// UTF-32 is cut at whole code units, after a line end: a cut inside a
// unit left the next section unreadable, and CR LF stays one line end.
TEST(Text, Utf32SectionsEndAtLineEndsOnWholeUnits) {
  Pool pool;
  for (const char* eol : {"\n", "\r", "\r\n"}) {
    for (const auto& [encoding, cp] :
         {std::pair{"UTF-32LE", 12000}, std::pair{"UTF-32BE", 12001}}) {
      std::string text;
      for (int i = 0; text.size() < 0x2000; ++i)
        text += "Line " + std::to_string(i) + " of a book" + eol;
      const std::string bytes = Iconv(text, encoding);
      const std::string end = Iconv(eol, encoding);
      lx::Vector<std::pair<uint32_t, uint32_t>> ranges;
      lx::CutSections(reinterpret_cast<const uint8_t*>(bytes.data()), 0, bytes.size(), cp, 0x1000,
                      &ranges);
      ASSERT_GT(ranges.size(), 4u) << encoding;
      for (size_t i = 0; i + 1 < ranges.size(); ++i) {
        EXPECT_EQ(ranges[i].second % 4, 0u) << encoding << " section " << i;
        EXPECT_EQ(bytes.compare(ranges[i].second - end.size(), end.size(), end), 0)
            << encoding << " section " << i << " ends inside a line";
      }
    }
  }
}

TEST(Text, AFileAboveTheLimitOrUnreadableFails) {
  Pool pool;
  MemFile huge;
  huge.record.GetSize = [](YS_FileAccess*) -> uint32_t { return (64u << 20) + 1; };
  YDP_HDOC doc = nullptr;
  EXPECT_EQ(YTXT_Doc_Load(&huge.record, 0x80000, 65001, &doc), 5);
  MemFile broken("some text that cannot be read");
  broken.fail_from = 4;
  EXPECT_EQ(YTXT_Doc_Load(&broken.record, 0x80000, 65001, &doc), 6);
  YS_FileAccess wrong = broken.record;
  wrong.size = 24;
  EXPECT_EQ(YTXT_Doc_Load(&wrong, 0x80000, 65001, &doc), 2);
}

}  // namespace
