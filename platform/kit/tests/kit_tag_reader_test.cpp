// The skin description reader: syntax cases, typed values, files, seeds of
// the fuzz target and hostile input.
#include "platform/kit/kit_tag_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/system/utf8_text.h"

int PlatKitTagReaderFuzzOne(const uint8_t* data, size_t size);

namespace kit_tag_reader_test {
namespace {

enum class Kind { kTag, kColor, kBool, kInt };

struct Case {
  const char* what;
  const char* text;
  Kind kind;
  const char* name;
  bool found;
  std::string tag = "";  // kTag: the content
  long long number = 0;  // kColor (COLORREF), kBool (0/1), kInt
};

TEST(KitTagReader, SyntaxAndValueTable) {
  const Case cases[] = {
      {"content trimmed", "x<K>  a b \t</K>y", Kind::kTag, "K", true, "a b"},
      {"nested same name balanced", "<K>1<K>2</K>3</K>", Kind::kTag, "K", true, "1<K>2</K>3"},
      {"found at any depth", "<S><T><K>v</K></T></S>", Kind::kTag, "K", true, "v"},
      {"names are case-sensitive", "<k>v</k>", Kind::kTag, "K", false},
      {"prefix of a longer name", "<Key>v</Key>", Kind::kTag, "K", false},
      {"no white space inside brackets", "< K>v</K>", Kind::kTag, "K", false},
      {"missing closing tag", "<K>v", Kind::kTag, "K", false},
      {"unbalanced nesting", "<K>1<K>2</K>", Kind::kTag, "K", false},
      {"empty element", "<K></K>", Kind::kTag, "K", true, ""},
      {"empty buffer", "", Kind::kTag, "K", false},
      {"colour r, g, b", "<C>255,0,0</C>", Kind::kColor, "C", true, "", 0x0000FF},
      {"colour with spaces", "<C> 255 , 0 ,\t0 </C>", Kind::kColor, "C", true, "", 0x0000FF},
      {"colour low 8 bits", "<C>257, 511, -1</C>", Kind::kColor, "C", true, "", 0xFFFF01},
      {"colour sub-elements", "<C><R>255</R><G>0</G><B>0</B></C>", Kind::kColor, "C", true, "",
       0x0000FF},
      {"colour sub-elements any order", "<C><B>3</B> <G>2</G><R>1</R></C>", Kind::kColor, "C", true,
       "", 0x030201},
      {"colour with A sub-element", "<C><R>255</R><G>0</G><B>0</B><A>9</A></C>", Kind::kColor, "C",
       false},
      {"colour missing B", "<C><R>255</R><G>0</G></C>", Kind::kColor, "C", false},
      {"colour four numbers", "<C>1,2,3,4</C>", Kind::kColor, "C", false},
      {"colour two numbers", "<C>1,2</C>", Kind::kColor, "C", false},
      {"single number raw COLORREF", "<C>16711680</C>", Kind::kColor, "C", true, "", 0xFF0000},
      {"single -1 is none", "<C>-1</C>", Kind::kColor, "C", true, "", 0xFFFFFFFF},
      {"white space inside a number", "<C>2 55,0,0</C>", Kind::kColor, "C", true, "", 0x000002},
      {"bool TRUE", "<B>TRUE</B>", Kind::kBool, "B", true, "", 1},
      {"bool True", "<B> True </B>", Kind::kBool, "B", true, "", 1},
      {"bool tRuE", "<B>tRuE</B>", Kind::kBool, "B", true, "", 1},
      {"bool 1 is false", "<B>1</B>", Kind::kBool, "B", true, "", 0},
      {"bool yes is false", "<B>yes</B>", Kind::kBool, "B", true, "", 0},
      {"bool missing", "<X>TRUE</X>", Kind::kBool, "B", false},
      {"int", "<I>42</I>", Kind::kInt, "I", true, "", 42},
      {"int sign and space", "<I> -17</I>", Kind::kInt, "I", true, "", -17},
      {"int stops at a letter", "<I>12px</I>", Kind::kInt, "I", true, "", 12},
      {"int inner space", "<I>1 2</I>", Kind::kInt, "I", true, "", 1},
      {"int no digits", "<I>abc</I>", Kind::kInt, "I", true, "", 0},
      {"int saturates", "<I>99999999999</I>", Kind::kInt, "I", true, "", 2147483647},
      {"int saturates low", "<I>-99999999999</I>", Kind::kInt, "I", true, "", -2147483648LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KitTagReader reader(c.text);
    bool found = false;
    switch (c.kind) {
      case Kind::kTag: {
        std::string value = "unchanged";
        found = reader.ReadTag(c.name, &value);
        EXPECT_EQ(value, found ? c.tag : std::string("unchanged"));
        break;
      }
      case Kind::kColor: {
        COLORREF value = 0x12345678;
        found = reader.ReadColor(c.name, &value);
        EXPECT_EQ(value, found ? static_cast<COLORREF>(c.number) : 0x12345678u);
        break;
      }
      case Kind::kBool: {
        bool value = c.number == 0;  // the opposite of the answer
        found = reader.ReadBool(c.name, &value);
        EXPECT_EQ(value, found ? c.number != 0 : c.number == 0);
        break;
      }
      case Kind::kInt: {
        int value = 7;
        found = reader.ReadInt(c.name, &value);
        EXPECT_EQ(value, found ? c.number : 7);
        break;
      }
    }
    EXPECT_EQ(found, c.found);
  }
}

TEST(KitTagReader, ReadRemovesTheElementSoTheNextReadGetsTheNextOne) {
  KitTagReader reader("<P><H>FALSE</H> x <H>TRUE</H></P>");
  KitTagReader panel;
  ASSERT_TRUE(reader.ReadSection("P", &panel));
  EXPECT_EQ(reader.GetBuffer(), "");
  bool first = true, second = false;
  ASSERT_TRUE(panel.ReadBool("H", &first));
  ASSERT_TRUE(panel.ReadBool("H", &second));
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_FALSE(panel.ReadBool("H", &second));
  EXPECT_EQ(panel.GetBuffer(), " x ");
}

TEST(KitTagReader, SectionsAnywhereKeysOnlyInTheirSection) {
  KitTagReader reader(
      "<ROOT><MENU><Text>1,2,3</Text></MENU></ROOT><Text>9,9,9</Text>"
      "<CAPTION><Height>30</Height></CAPTION>");
  KitTagReader caption, menu;
  ASSERT_TRUE(reader.ReadSection("CAPTION", &caption));
  ASSERT_TRUE(reader.ReadSection("MENU", &menu));
  COLORREF text = 0;
  EXPECT_FALSE(caption.ReadColor("Text", &text));  // outside CAPTION
  EXPECT_TRUE(menu.ReadColor("Text", &text));
  EXPECT_EQ(text, RGB(1, 2, 3));
  int height = 0;
  EXPECT_TRUE(caption.ReadInt("Height", &height));
  EXPECT_EQ(height, 30);
  EXPECT_FALSE(reader.ReadSection("MENU", &menu));
}

TEST(KitTagReader, RectsAndFonts) {
  KitTagReader reader(
      "<R1>1, 2 ,3,4</R1><R2>1,2,3</R2>"
      "<F1><FaceName> Tahoma </FaceName><Weight>300</Weight><Italic>TRUE</Italic></F1>"
      "<F2>Arial</F2>");
  RECT r{9, 9, 9, 9};
  EXPECT_TRUE(reader.ReadRect("R1", &r));
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 4);
  EXPECT_FALSE(reader.ReadRect("R2", &r));
  EXPECT_EQ(r.left, 1);
  LOGFONTW font{};
  font.lfHeight = -12;
  EXPECT_TRUE(reader.ReadFont("F1", &font));
  EXPECT_EQ(std::u16string(font.lfFaceName), u"Tahoma");
  EXPECT_EQ(font.lfWeight, 300);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfHeight, -12);  // not given: kept
  EXPECT_FALSE(reader.ReadFont("F2", &font));
}

class KitTagReaderFile : public ::testing::Test {
 protected:
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("kit_tag_reader_" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(folder_); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::u16string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return plat::Utf8ToUtf16((folder_ / name).string());
  }
};

TEST_F(KitTagReaderFile, LinesAreJoinedWithoutSeparators) {
  KitTagReader reader;
  DWORD error = 99;
  ASSERT_EQ(reader.ReadFile(Write("a.xml", "<CAP\r\nTION><Ac\ntive>1,\r\n2,3</Active>\n</CAPTION>"),
                            &error),
            KitTagReader::ReadResult::kOk);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(reader.GetBuffer(), "<CAPTION><Active>1,2,3</Active></CAPTION>");
  KitTagReader caption;
  ASSERT_TRUE(reader.ReadSection("CAPTION", &caption));
  COLORREF c = 0;
  EXPECT_TRUE(caption.ReadColor("Active", &c));
  EXPECT_EQ(c, RGB(1, 2, 3));
}

TEST_F(KitTagReaderFile, EmptyAndUnreadableFiles) {
  KitTagReader reader("<K>left over</K>");
  EXPECT_EQ(reader.ReadFile(Write("empty.xml", "")), KitTagReader::ReadResult::kOk);
  EXPECT_FALSE(reader.ReadTag("K", nullptr));
  reader.SetBuffer("<K>left over</K>");
  DWORD error = 0;
  EXPECT_EQ(reader.ReadFile(plat::Utf8ToUtf16((folder_ / "missing.xml").string()), &error),
            KitTagReader::ReadResult::kCannotOpen);
  EXPECT_NE(error, 0u);
  EXPECT_EQ(reader.GetBuffer(), "");
  // A folder opens but cannot be read as a file.
  std::filesystem::create_directories(folder_ / "dir.xml");
  const KitTagReader::ReadResult folder =
      reader.ReadFile(plat::Utf8ToUtf16((folder_ / "dir.xml").string()), &error);
  EXPECT_NE(folder, KitTagReader::ReadResult::kOk);
  EXPECT_EQ(reader.GetBuffer(), "");
}

TEST(KitTagReaderFuzz, SeedsAndMutationsReadSafely) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/tagreader_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    PlatKitTagReaderFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    for (size_t cut = 0; cut < seed.size(); cut += 3) {
      std::string text = seed.substr(0, cut) + seed.substr(std::min(seed.size(), cut + 2));
      PlatKitTagReaderFuzzOne(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
  }
  EXPECT_GE(seeds, 4);
}

// 10^5 unclosed tags in 1 MiB: every read of a whole skin finds nothing and
// ends (bench_kit_bars times the same reads at two sizes for their linear
// cost).
TEST(KitTagReaderHostile, UnclosedTagsReadNothing) {
  std::string text;
  const std::string unit = "<CAPTION><Text>";
  while (text.size() + unit.size() + 1 < (1u << 20))
    text += (text.size() / unit.size()) % 2 ? "<Text>" : unit;
  text.resize(1u << 20, ' ');
  EXPECT_GE(std::count(text.begin(), text.end(), '<'), 100000);
  KitTagReader reader(text);
  KitTagReader section;
  for (const char* name : {"GLOBALS", "CAPTION", "PANEL", "MENU", "Text"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(reader.ReadSection(name, &section));
    COLORREF c = 0;
    EXPECT_FALSE(reader.ReadColor(name, &c));
    std::string value;
    EXPECT_FALSE(reader.ReadTag(name, &value));
  }
}

}  // namespace
}  // namespace kit_tag_reader_test
