#include "pdf/graphics/kl_glyphlist.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <sstream>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/graphics/tests/python_test_util.h"

namespace {

std::string GlyphName(KL_UINT32 unicode) {
  CKL_ByteString name;
  KL_UnicodeToGlyphName(&name, unicode);
  return std::string(name.operator CKL_ByteStringView().AsStdView());
}

TEST(GlyphListTest, NamesOfTheList) {
  struct Case {
    const char* name;
    KL_UINT32 unicode;
  } cases[] = {
      {"A", 0x41},
      {"space", 0x20},
      {"Euro", 0x20AC},
      {"fi", 0xFB01},
      {"Delta", 0x2206},
      {"zcaron", 0x17E},
      {"bullet", 0x2022},
      {"union", 0x222A},
      {"a1", 0},
      {"", 0},
      {"notaglyph", 0},
      {"SPACE", 0},
      // A listed name's prefix or extension is not listed.
      {"spac", 0},
      {"spaces", 0},
      {"Eur", 0},
      {"dollaroldstyle", 0xF724},
  };
  for (const Case& c : cases) EXPECT_EQ(KL_GlyphNameToUnicode(c.name), c.unicode) << c.name;
}

TEST(GlyphListTest, DirectNamesAndTheirSuffix) {
  struct Case {
    const char* name;
    KL_UINT32 unicode;
  } cases[] = {
      {"uni0041", 0x41},
      {"uni00e9", 0xE9},
      {"uni20AC.alt", 0x800020AC},
      {"uni20AC.", 0x20AC},
      {"u1F600", 0x1F600},
      {"u0041", 0x41},
      {"u10FFFF", 0x10FFFF},
      {"u1F600.sc", 0x8001F600},
      {"uni004", 0},       // three digits: looked up, not found
      {"uni00410042", 0},  // two values: not a direct name
      {"u004", 0},         // too short
      {"u10FFFFF", 0},     // too long
      {"uniXYZW", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KL_GlyphNameToUnicode(c.name), c.unicode) << c.name;
}

// A glyph name read as the text it stands for: several units, code points
// past U+FFFF as surrogate pairs, ligature components, a suffix dropped,
// and no lone surrogate.
TEST(GlyphListTest, NamesReadAsText) {
  struct Case {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"A", u"A"},
      {"uni0041", u"A"},
      {"uni00410042", u"AB"},
      {"uni004100420043.sc", u"ABC"},
      {"u1F600", u"\U0001F600"},
      {"u10FFFF", u"\U0010FFFF"},
      {"u0041", u"A"},
      {"f_f_i", u"ffi"},
      {"f_f_i.alt", u"ffi"},
      {"uni0066_uni0069", u"fi"},
      {"T_h", u"Th"},
      {"a_nosuchname_b", u"ab"},
      {"uni20AC.alt", u"\u20AC"},
      {"uniD800", u""},
      {"uni0041D800", u""},
      {"uD83D", u""},
      {"u110000", u""},
      {"u1F6000", u""},
      {"u004", u""},
      {"uni004", u""},
      {"uniXYZW", u""},
      {"nosuchname", u""},
      {".notdef", u""},
      {"", u""},
  };
  for (const Case& c : cases) {
    CKL_WideString text(u"stale");
    const bool read = KL_GlyphNameToText(c.name, &text);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text), text.GetLength()), c.text)
        << c.name;
    EXPECT_EQ(read, !c.text.empty()) << c.name;
  }
}

TEST(GlyphListTest, NameOfValue) {
  struct Case {
    KL_UINT32 unicode;
    const char* name;
  } cases[] = {
      {0x41, "A"},         {0x20AC, "Euro"},  {0x2206, "Delta"},          {0x0394, "Deltagreek"},
      {0x20, "space"},     {0xA0, "nbspace"}, {0xF724, "dollaroldstyle"}, {0xE000, "uniE000"},
      {0x1F600, "u1F600"}, {0x0, "uni0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphName(c.unicode), c.name) << std::hex << c.unicode;
}

// The whole list against fontTools' own reading of it.
TEST(GlyphListTest, AgreesWithFontTools) {
  const std::string output = fonts_test::RunPython(R"(
import random
from fontTools import agl
for name in agl.LEGACY_AGL2UV:
    print("N", name, ord(agl.toUnicode(name)[0]))
for value, name in agl.UV2AGL.items():
    print("R", value, name)
rng = random.Random(26)
for _ in range(2000):
    value = rng.randrange(0x20, 0xFFFF)
    if 0xD800 <= value <= 0xDFFF:
        continue
    name = "uni%04X" % value
    print("N", name, ord(agl.toUnicode(name)[0]))
    value = rng.randrange(0x10000, 0x10FFFF)
    name = "u%X" % value
    print("N", name, ord(agl.toUnicode(name)[0]))
)");
  if (output.empty()) GTEST_SKIP() << "python3 with fontTools (python3-fonttools) is not installed";
  std::istringstream lines(output);
  std::string kind, first, second;
  int names = 0, values = 0;
  while (lines >> kind >> first >> second) {
    if (kind == "N") {
      ++names;
      EXPECT_EQ(KL_GlyphNameToUnicode(first.c_str()), std::stoul(second)) << first;
    } else {
      ++values;
      EXPECT_EQ(GlyphName(std::stoul(first)), second) << first;
    }
  }
  EXPECT_GT(names, 4000);
  EXPECT_GT(values, 500);
}

}  // namespace
