#include "pdf/page/fonttables/pdf_fontencoding.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "pdf/page/fonttables/pdf_unicodetoascii.h"
#include "pdf/page/fonttables/tests/fonttables_test_util.h"

namespace {

std::string NameOrNull(KL_INT32 encoding, KL_UINT32 code) {
  const char* name = PDF_GlyphNameOfCode(encoding, code);
  return name ? name : "(null)";
}

TEST(UnicodeToASCIITest, Table) {
  struct Case {
    KL_UINT32 unicode;
    const char* text;
  } cases[] = {
      {0x00E9, "e"},     {0xFB01, "fi"},    {0x00FE, nullptr}, {0x00A0, " "},
      {0x00FF, "y"},     {0x00C6, "AE"},    {0x02BA, "\""},    {0x2014, "--"},
      {0x2216, "\\"},    {0x2122, "(TM)"},  {0xF8EA, "(TM)"},  {0xFB02, "fl"},
      {0x0041, nullptr}, {0x0000, nullptr}, {0xFFFF, nullptr}, {0x100A0, nullptr},
  };
  for (const Case& c : cases) {
    const char* text = PDF_UnicodeToASCII(c.unicode);
    if (!c.text) {
      EXPECT_EQ(text, nullptr) << std::hex << c.unicode;
    } else {
      ASSERT_NE(text, nullptr) << std::hex << c.unicode;
      EXPECT_STREQ(text, c.text) << std::hex << c.unicode;
    }
  }
}

TEST(FontEncodingTest, GlyphNames) {
  struct Case {
    KL_INT32 encoding;
    KL_UINT32 code;
    const char* name;
  } cases[] = {
      {7, 0x18, "breve"},
      {7, 0x17, "(null)"},
      {1, 0x1F, "(null)"},
      {1, 0x20, "space"},
      {1, 0x80, "Euro"},
      {1, 0x7F, "(null)"},
      {1, 0x95, "bullet"},
      {1, 0xA0, "space"},
      {1, 0xAD, "hyphen"},
      {4, 0x27, "quoteright"},
      {4, 0x60, "quoteleft"},
      {4, 0x80, "(null)"},
      {2, 0xDB, "currency"},
      {2, 0xCA, "space"},
      {3, 0x24, "dollaroldstyle"},
      {5, 0xA0, "Euro"},
      {5, 0x44, "Delta"},
      {6, 0x21, "a1"},
      {6, 0x80, "a89"},
      {6, 0x8D, "a96"},
      {6, 0xFE, "a191"},
      {7, 0x80, "bullet3"},
      {7, 0x99, "Zcaron2"},
      {7, 0x9E, "zcaron2"},
      {7, 0xAB, "guillemotleft4"},
      {7, 0xBB, "guillemotright4"},
      {7, 0xA0, "Euro"},
      {7, 0xAD, "(null)"},
      {8, 0x41, "(null)"},
      {0, 0x41, "(null)"},
      {1, 0x100, "(null)"},
      {-1, 0x41, "(null)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameOrNull(c.encoding, c.code), c.name) << c.encoding << " " << std::hex << c.code;
  }
}

// The standard's notes and this system's rows for tables 1, 5, 6, 7 and 8.
TEST(FontEncodingTest, UnicodeRows) {
  struct Case {
    KL_INT32 encoding;
    KL_UINT32 code;
    KL_UINT16 unicode;
  } cases[] = {
      {1, 0x80, 0x20AC},
      {1, 0x7F, 0x2022},
      {1, 0x81, 0x2022},
      {1, 0x8D, 0x2022},
      {1, 0x8F, 0x2022},
      {1, 0x90, 0x2022},
      {1, 0x9D, 0x2022},
      {1, 0xA0, 0x0020},
      {1, 0xAD, 0x002D},
      {1, 0x1F, 0},
      {7, 0xA0, 0x20AC},
      {7, 0x01, 0x0001},
      {7, 0x0A, 0x000A},
      {7, 0x17, 0x0017},
      {7, 0x00, 0},
      {7, 0x18, 0x02D8},
      {7, 0x80, 0x2022},
      {7, 0x99, 0x017D},
      {7, 0x9E, 0x017E},
      {7, 0xAB, 0x00AB},
      {7, 0xBB, 0x00BB},
      {7, 0xAD, 0},
      {7, 0x7F, 0},
      {5, 0xA0, 0x20AC},
      {5, 0x60, 0xF8E5},
      {5, 0xD2, 0xF6DA},
      {5, 0x41, 0x0391},
      {6, 0x21, 0x2701},
      {6, 0x80, 0x2768},
      {6, 0x8D, 0x2775},
      {6, 0x20, 0x0020},
      {6, 0x6C, 0x25CF},
      {4, 0x27, 0x2019},
      {3, 0x24, 0xF724},
      {2, 0xDB, 0x00A4},
      // Table 8: the Symbol table with the Microsoft Symbol font's values.
      {8, 0x60, 0x203E},
      {8, 0xA4, 0x2215},
      {8, 0xA9, 0x2664},
      {8, 0xB7, 0x2219},
      {8, 0xBC, 0x22EF},
      {8, 0xD2, 0x00AE},
      {8, 0xD3, 0x00A9},
      {8, 0xD4, 0x2122},
      {8, 0x41, 0x0391},
      {8, 0xE5, 0x2211},
      {8, 0xF1, 0x232A},
      {8, 0xF5, 0x2321},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PDF_EncodingUnicodes(c.encoding)[c.code], c.unicode)
        << c.encoding << " " << std::hex << c.code;
  }
  EXPECT_EQ(PDF_EncodingUnicodes(0), nullptr);
  EXPECT_EQ(PDF_EncodingUnicodes(9), nullptr);
}

TEST(FontEncodingTest, MicrosoftSymbolDiffersFromSymbolOnlyWhereListed) {
  const std::set<KL_UINT32> changed = {0x60, 0xA4, 0xA9, 0xB7, 0xBC, 0xD2, 0xD3, 0xD4};
  std::set<KL_UINT32> empty = {0xA0, 0xBD, 0xBE, 0xC0, 0xE2, 0xE3, 0xE4, 0xF4};
  for (KL_UINT32 code = 0xE6; code <= 0xEF; ++code) empty.insert(code);
  for (KL_UINT32 code = 0xF6; code <= 0xFE; ++code) empty.insert(code);
  const KL_UINT16* symbol = PDF_EncodingUnicodes(PDF_ENCODING_SYMBOL);
  const KL_UINT16* ms = PDF_EncodingUnicodes(PDF_ENCODING_MS_SYMBOL);
  for (KL_UINT32 code = 0; code < 256; ++code) {
    if (empty.count(code)) {
      EXPECT_EQ(ms[code], 0) << std::hex << code;
    } else if (!changed.count(code)) {
      EXPECT_EQ(ms[code], symbol[code]) << std::hex << code;
    }
  }
}

TEST(FontEncodingTest, FindCode) {
  const KL_UINT16* win = PDF_EncodingUnicodes(PDF_ENCODING_WINANSI);
  EXPECT_EQ(PDF_FindCode(win, 0x20AC), 0x80u);
  EXPECT_EQ(PDF_FindCode(win, 0x0020), 0x20u);  // the first of 0x20 and 0xA0
  EXPECT_EQ(PDF_FindCode(win, 0x2022), 0x7Fu);  // the first of the bullets
  EXPECT_EQ(PDF_FindCode(win, 0x4E00), 0u);     // absent: 0, like a value at code 0
  EXPECT_EQ(PDF_FindCode(win, 0), 0u);
  EXPECT_EQ(PDF_FindCode(win, 0x10041), 0u);
  EXPECT_EQ(PDF_FindCode(nullptr, 0x41), 0u);
}

TEST(FontEncodingTest, CharmapTags) {
  // FreeType's FT_Encoding values.
  EXPECT_EQ(PDF_CHARMAP_UNICODE, 0x756E6963u);
  EXPECT_EQ(PDF_CHARMAP_MS_SYMBOL, 0x73796D62u);
  EXPECT_EQ(PDF_CHARMAP_ADOBE_STANDARD, 0x41444F42u);
  EXPECT_EQ(PDF_CHARMAP_ADOBE_EXPERT, 0x41444245u);
  EXPECT_EQ(PDF_CHARMAP_ADOBE_CUSTOM, 0x41444243u);
  EXPECT_EQ(PDF_CHARMAP_ADOBE_LATIN_1, 0x6C617431u);
  EXPECT_EQ(PDF_CHARMAP_APPLE_ROMAN, 0x61726D6Eu);

  struct Case {
    KL_UINT32 tag;
    KL_UINT32 code;
    KL_UINT32 unicode;
  } from_code[] = {
      {PDF_CHARMAP_UNICODE, 0x12345, 0x2345},
      {PDF_CHARMAP_ADOBE_STANDARD, 0x27, 0x2019},
      {PDF_CHARMAP_ADOBE_EXPERT, 0x24, 0xF724},
      {PDF_CHARMAP_APPLE_ROMAN, 0x80, 0x00C4},
      {PDF_CHARMAP_ADOBE_LATIN_1, 0x180, 0x20AC},
      {PDF_CHARMAP_PDFDOC, 0xA0, 0x20AC},
      {PDF_CHARMAP_ADOBE_CUSTOM, 0x41, 0},
      {PDF_CHARMAP_MS_SYMBOL, 0x41, 0},
      {0, 0x41, 0},
  };
  for (const Case& c : from_code) {
    EXPECT_EQ(PDF_UnicodeFromCharCode(c.tag, c.code), c.unicode) << std::hex << c.tag;
  }
  Case to_code[] = {
      {PDF_CHARMAP_UNICODE, 0x1F600, 0x1F600},       {PDF_CHARMAP_ADOBE_CUSTOM, 0xA0, 0x20AC},
      {PDF_CHARMAP_ADOBE_EXPERT, 0x24, 0xF724},      {PDF_CHARMAP_ADOBE_STANDARD, 0x27, 0x2019},
      {PDF_CHARMAP_APPLE_ROMAN, 0x80, 0x00C4},       {PDF_CHARMAP_ADOBE_LATIN_1, 0x80, 0x20AC},
      {PDF_CHARMAP_MS_SYMBOL, 0x60, 0x203E},         {PDF_CHARMAP_PDFDOC, 0, 0x20AC},
      {PDF_CharmapTag('b', 'i', 'g', '5'), 0, 0x41},
  };
  for (const Case& c : to_code) {
    EXPECT_EQ(PDF_CharCodeFromUnicode(c.tag, c.unicode), c.code) << std::hex << c.tag;
  }
}

TEST(FontEncodingTest, GlyphListWrappers) {
  EXPECT_EQ(PDF_UnicodeFromGlyphName("Euro"), 0x20ACu);
  EXPECT_EQ(PDF_UnicodeFromGlyphName("uni4E00"), 0x4E00u);
  EXPECT_EQ(PDF_GlyphNameFromUnicode(0x20AC), "Euro");
  EXPECT_EQ(PDF_GlyphNameFromUnicode(0x4E00), "uni4E00");
}

// Every glyph name of encodings 1 to 6 gives, through the glyph list (or
// the ZapfDingbats list for encoding 6), the table's Unicode value, apart
// from the rules that set values of their own.
TEST(FontEncodingTest, NamesAndValuesAgree) {
  for (KL_INT32 encoding = 1; encoding <= 5; ++encoding) {
    const KL_UINT16* table = PDF_EncodingUnicodes(encoding);
    for (KL_UINT32 code = 32; code < 256; ++code) {
      const char* name = PDF_GlyphNameOfCode(encoding, code);
      if (encoding == 1 && (code == 0xA0 || code == 0xAD)) continue;
      if (!name) {
        if (encoding != 1) {
          EXPECT_EQ(table[code], 0) << encoding << " " << std::hex << code;
        }
        continue;
      }
      EXPECT_EQ(PDF_UnicodeFromGlyphName(name), table[code]) << encoding << " " << name;
    }
  }
}

// The once-made answers are the glyph list's for every encoding and code,
// including encodings and codes without names.
TEST(FontEncodingTest, EncodingGlyphUnicodesAreTheGlyphListsAnswers) {
  for (KL_INT32 encoding = -1; encoding <= PDF_ENCODING_MS_SYMBOL + 1; ++encoding) {
    for (KL_UINT32 code = 0; code < 300; ++code) {
      const char* name = PDF_GlyphNameOfCode(encoding, code);
      EXPECT_EQ(PDF_UnicodeOfEncodingGlyph(encoding, code),
                name ? PDF_UnicodeFromGlyphName(name) : 0u)
          << encoding << " " << code;
    }
  }
}

// WinAnsi and MacRoman against Python's cp1252 and mac_roman codecs, and
// the StandardEncoding and MacRoman names against fontTools.encodings.
TEST(FontEncodingTest, AgreesWithIndependentTables) {
  const std::string output = fonttables_test::RunPython(R"(
from fontTools.encodings.StandardEncoding import StandardEncoding
from fontTools.encodings.MacRoman import MacRoman
for code in range(256):
    values = []
    for codec in ("cp1252", "mac_roman"):
        try:
            values.append(ord(bytes([code]).decode(codec)))
        except UnicodeDecodeError:
            values.append(-1)
    print(code, values[0], values[1], StandardEncoding[code], MacRoman[code])
)");
  if (output.empty()) GTEST_SKIP() << "python3 with fontTools (python3-fonttools) is not installed";
  // Codes where this system follows the PDF standard's tables (or its own
  // listed deviations) instead of the code page.
  const std::set<int> win_exceptions = {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0, 0xAD};
  // The standard's MacRomanEncoding lacks Apple's mathematical signs and the
  // Apple logo; 0xCA is its second space, 0xDB the currency sign (Apple
  // later put the euro there).
  const std::set<int> mac_missing = {0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9,
                                     0xBA, 0xBD, 0xC3, 0xC5, 0xC6, 0xD7, 0xF0};
  const KL_UINT16* win = PDF_EncodingUnicodes(PDF_ENCODING_WINANSI);
  const KL_UINT16* mac = PDF_EncodingUnicodes(PDF_ENCODING_MACROMAN);
  std::istringstream lines(output);
  int code, cp1252, mac_roman, rows = 0;
  std::string standard_name, mac_name;
  while (lines >> code >> cp1252 >> mac_roman >> standard_name >> mac_name) {
    ++rows;
    SCOPED_TRACE(code);
    if (code >= 0x20 && !win_exceptions.count(code)) {
      EXPECT_EQ(win[code], cp1252);
    }
    if (code >= 0x20 && code != 0x7F) {
      if (mac_missing.count(code)) {
        EXPECT_EQ(mac[code], 0);
      } else if (code == 0xCA) {
        EXPECT_EQ(mac[code], 0x20);
      } else if (code == 0xDB) {
        EXPECT_EQ(mac[code], 0xA4);
      } else {
        EXPECT_EQ(mac[code], mac_roman);
      }
    }
    EXPECT_EQ(NameOrNull(PDF_ENCODING_STANDARD, code),
              standard_name == ".notdef" ? "(null)" : standard_name);
    std::string expected_mac = mac_name == ".notdef" ? "(null)" : mac_name;
    if (code < 0x20 || code == 0x7F || mac_missing.count(code)) expected_mac = "(null)";
    if (code == 0xCA) expected_mac = "space";
    EXPECT_EQ(NameOrNull(PDF_ENCODING_MACROMAN, code), expected_mac);
  }
  EXPECT_EQ(rows, 256);
}

}  // namespace
