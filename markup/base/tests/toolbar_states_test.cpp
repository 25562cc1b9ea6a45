// The text format and comment property states without bars, the installed
// font name list, the colour palette and the recolouring of button
// pictures.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/reader_colorgrid.h"
#include "app/core/images/reader_images.h"
#include "base/ckl_bytestring.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "markup/base/tests/toolbar_test_support.h"
#include "markup/base/toolbar/creader_fontnamelist.h"
#include "markup/base/toolbar/reader_toolbarpack.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"

namespace toolbar_states_test {
namespace {

using toolbar_test::Hex;

TEST(TextFormatState, AFreshStateHoldsTheDefaults) {
  CReader_TextFormatState state(nullptr);
  CKL_WideString name(u"x");
  state.GetFontName(name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(state.GetFontSize(), 0.0f);
  EXPECT_EQ(state.GetTextColor(), 0xFF0000u);    // blue
  EXPECT_EQ(state.GetBorderColor(), 0x0000FFu);  // red
  EXPECT_EQ(state.IsBorderNone(), 0);
  EXPECT_EQ(state.GetFillColor(), 0u);
  EXPECT_EQ(state.IsFillNone(), 1);
  EXPECT_EQ(state.GetBoldValue(), 0);
  EXPECT_EQ(state.IsBoldKnown(), 1);
  EXPECT_EQ(state.GetItalicValue(), 0);
  EXPECT_EQ(state.IsItalicKnown(), 1);
  EXPECT_EQ(state.GetAlignment(), 0);
  EXPECT_EQ(state.GetHorzScale(), 100);
  EXPECT_EQ(state.GetCharSpacing(), 0.0f);
  EXPECT_EQ(state.GetLineLeading(), 0.0f);
  EXPECT_EQ(state.IsFontNameChanged(), 1);
  EXPECT_EQ(state.IsFontSizeChanged(), 1);
  EXPECT_EQ(state.IsActive(), 0);
  EXPECT_EQ(state.GetSink(), nullptr);
  EXPECT_EQ(state.Reserved21(), 1);
}

TEST(TextFormatState, EnableFlagsExistOnlyForKindsFourToSeven) {
  CReader_TextFormatState state(nullptr);
  for (int32_t kind = 0; kind < 16; ++kind) EXPECT_EQ(state.GetEnableFlag(kind), 1) << kind;
  state.SetEnableFlag(9, 0);
  EXPECT_EQ(state.GetEnableFlag(9), 1);
  state.SetEnableFlag(5, 0);
  state.SetEnableFlag(7, 0);
  EXPECT_EQ(state.GetEnableFlag(4), 1);
  EXPECT_EQ(state.GetEnableFlag(5), 0);
  EXPECT_EQ(state.GetEnableFlag(6), 1);
  EXPECT_EQ(state.GetEnableFlag(7), 0);
}

TEST(TextFormatState, UnknownBoldAndItalicReadAsOff) {
  CReader_TextFormatState state(nullptr);
  state.SetBold(1, 1);
  state.SetItalic(1, 0);
  EXPECT_EQ(state.GetBold(), 1);
  EXPECT_EQ(state.GetItalic(), 0);
  EXPECT_EQ(state.GetItalicValue(), 1);
  // Without a module the bar side effects do nothing; the values stay.
  state.SetFontName(CKL_WideString(u"Courier"));
  state.SetTextColor(0x123456);
  state.ShowFormatBar(1);
  EXPECT_EQ(state.IsFormatBarVisible(), 0);
  EXPECT_EQ(state.FontName(), CKL_WideString(u"Courier"));
  EXPECT_EQ(state.GetTextColor(), 0x123456u);
}

TEST(CommentPropertyState, AFreshStateIsGreenYellowAndOpaque) {
  CReader_CommentPropertyState state(nullptr);
  EXPECT_EQ(state.GetColor(), 0x00FFADu);  // red 173, green 255, blue 0
  EXPECT_EQ(state.GetOpacity(), 100);
  EXPECT_EQ(state.IsActive(), 0);
  state.SetColor(0x0000FF);
  state.SetOpacity(40);
  state.SetActive(1);
  EXPECT_EQ(state.GetColor(), 0x0000FFu);
  EXPECT_EQ(state.GetOpacity(), 40);
  EXPECT_EQ(state.IsActive(), 1);
}

std::vector<CKL_ByteString> Entries(std::initializer_list<const char*> names) {
  std::vector<CKL_ByteString> out;
  for (const char* name : names) out.emplace_back(name);
  return out;
}

std::vector<std::string> Pairs(CReader_FontNameList& list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    CKL_WideString name, alternate;
    list.Get(i, name, alternate);
    out.push_back(std::string(name.UTF8Encode()) + "|" + std::string(alternate.UTF8Encode()));
  }
  return out;
}

TEST(FontNameList, AliasesPairWithTheNextEntryAndTheListSortsByCharacterCode) {
  CReader_FontNameList list(Entries({"Zapf", " TimesNewRomanPSMT", "Times New Roman", "arial",
                                     "Arial", "\xC3\x89lan", " LastAlias"}));
  // "Arial" < "Times..." < "Zapf" < "arial" < "Élan": upper case first,
  // lower case after, non-ASCII last.
  EXPECT_EQ(Pairs(list), (std::vector<std::string>{"Arial|Arial", "LastAlias|LastAlias",
                                                   "Times New Roman|TimesNewRomanPSMT", "Zapf|Zapf",
                                                   "arial|arial", "\xC3\x89lan|\xC3\x89lan"}));
  CKL_WideString alternate(u"stale");
  list.FindAlternate(alternate, CKL_WideString(u"Times New Roman"));
  EXPECT_EQ(alternate, CKL_WideString(u"TimesNewRomanPSMT"));
  list.FindAlternate(alternate, CKL_WideString(u"times new roman"));  // exact only
  EXPECT_TRUE(alternate.IsEmpty());
  CKL_WideString name(u"kept"), other(u"kept");
  list.Get(99, name, other);
  list.Get(-1, name, other);
  EXPECT_EQ(name, CKL_WideString(u"kept"));
  EXPECT_EQ(other, CKL_WideString(u"kept"));
}

TEST(FontNameList, MapNameIgnoresSpacesAndHyphens) {
  CReader_FontNameList list(Entries({" Times-Roman-PS", "Times Roman", "Helvetica"}));
  struct Case {
    const char16_t* name;
    const char16_t* mapped;
  };
  const Case cases[] = {{u"Times-Roman", u"Times Roman"},
                        {u"TimesRomanPS", u"Times Roman"},
                        {u"Helve-tica", u"Helvetica"},
                        {u"helvetica", u"helvetica"},  // case counts
                        {u"Courier", u"Courier"}};
  for (const Case& c : cases) {
    CKL_WideString out;
    list.MapName(out, CKL_WideString(c.name));
    EXPECT_EQ(out, CKL_WideString(c.mapped)) << std::string(CKL_WideString(c.name).UTF8Encode());
  }
  CReader_FontNameList empty(std::vector<CKL_ByteString>{});
  EXPECT_EQ(empty.Count(), 0);
}

TEST(FontNameList, TheEngineListHoldsThePinnedFontsSortedAndTheirTrueTypeRecords) {
  plat::test::UiSession ui;
  if (!KL_GetGraphicsModule()) {
    ASSERT_TRUE(KL_InitGraphicsEngine());
  }
  CReader_FontNameList list;
  ASSERT_GT(list.Count(), 0);
  std::vector<CKL_WideString> names;
  for (int32_t i = 0; i < list.Count(); ++i) {
    CKL_WideString name, alternate;
    list.Get(i, name, alternate);
    names.push_back(name);
  }
  for (size_t i = 1; i < names.size(); ++i) EXPECT_LE(names[i - 1].Compare(names[i]), 0) << i;
  bool dejavu = false;
  for (const CKL_WideString& name : names) dejavu |= name == CKL_WideString(u"DejaVu Sans");
  ASSERT_TRUE(dejavu);

  std::vector<LOGFONTW> fonts(1);  // appended to, never cleared
  list.EnumFontsOfFace(CKL_WideString(u"DejaVu Sans"), fonts);
  ASSERT_GT(fonts.size(), 1u);
  static_assert(sizeof(LOGFONTW) == 92);
  for (size_t i = 1; i < fonts.size(); ++i) {
    EXPECT_EQ(std::u16string(fonts[i].lfFaceName), u"DejaVu Sans");
    EXPECT_NE(fonts[i].lfFaceName[0], u'@');
  }
  std::vector<LOGFONTW> none;
  list.EnumFontsOfFace(CKL_WideString(u"No Such Face 123"), none);
  EXPECT_TRUE(none.empty());
}

// Python's colorsys with the popup's scale and rounding, for each cell.
std::vector<uint32_t> PythonPalette() {
  const char* script =
      "import colorsys, math\n"
      "def b(v): return int(math.floor(v * 255 + 0.5))\n"
      "for c in range(13):\n"
      "  for r in range(7):\n"
      "    if c == 12: h, l, s = 0, [240,200,160,120,80,40,0][r], 0\n"
      "    else: h, l, s = 20 * c, [210,180,150,120,90,60,30][r], 240\n"
      "    x = colorsys.hls_to_rgb(h / 240, l / 240, s / 240)\n"
      "    print(b(x[0]) + 256 * b(x[1]) + 65536 * b(x[2]))\n";
  std::string command = PAGORY_PYTHON " -c '" + std::string(script) + "' 2>/dev/null";
  std::vector<uint32_t> out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  unsigned value = 0;
  while (std::fscanf(pipe, "%u", &value) == 1) out.push_back(value);
  pclose(pipe);
  return out;
}

TEST(ColorPalette, CellsMatchPythonsConversionWithHalvesRoundedUp) {
  const std::vector<uint32_t> expected = PythonPalette();
  if (expected.size() != 91u) GTEST_SKIP() << "python3 with colorsys is not available";
  for (int32_t index = 1; index <= 91; ++index)
    EXPECT_EQ(CReader_ColorPickerPopup::CellColor(index), expected[index - 1]) << index;
  EXPECT_EQ(CReader_ColorPickerPopup::CellColor(1), CReader_ColorGrid::HlsToColor(0, 210, 240));
  EXPECT_EQ(CReader_ColorPickerPopup::CellColor(85), 0xFFFFFFu);
  EXPECT_EQ(CReader_ColorPickerPopup::CellColor(91), 0u);
  EXPECT_EQ(CReader_ColorPickerPopup::CellColor(0), 0xFFFFFFu);
  EXPECT_EQ(CReader_ColorPickerPopup::CellColor(92), 0u);
  // Luminance 210 at full saturation: a pale red, (255, 191.25, 191.25).
  EXPECT_EQ(Hex(CReader_ColorPickerPopup::CellColor(1)), "BFBFFF");
}

TEST(ToolbarPack, ThePackHoldsItsPicturesLayoutsMenuDialogsAndTexts) {
  EXPECT_EQ(Reader_ToolbarPackEntryCount(), 43u);
  CReader_ToolbarPackScope scope;
  ASSERT_NE(scope.pack(), nullptr);
  for (uint32_t id : {26048u, 26056u, 26063u, 26068u, 26093u})
    EXPECT_FALSE(scope.CopyDialogTemplate(id).empty()) << id;
  CKL_WideString text;
  ASSERT_TRUE(scope.pack()->LoadString(text, 26076));
  EXPECT_EQ(text, CKL_WideString(u"Sorry, values must be between %.2f and %.2f."));
}

TEST(ToolbarPack, RecolouringReplacesExactlyThePlaceholderPixelsAndKeepsAlpha) {
  CReader_ToolbarPackScope scope;
  ASSERT_NE(scope.pack(), nullptr);
  struct Case {
    uint32_t image;
    uint32_t placeholder;
    int size;
  };
  const Case cases[] = {{kTextColorImage, kTextPlaceholder, 24},
                        {kBorderColorImageTabbed, kTextPlaceholder, 32},
                        {kFillColorImage, kFillPlaceholder, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    std::unique_ptr<CKL_Bitmap> before = Reader_LoadPngPackage(scope.pack(), c.image);
    std::unique_ptr<CKL_Bitmap> after = Reader_LoadPngPackage(scope.pack(), c.image);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->GetWidth(), c.size);
    Reader_RecolorBitmap(after.get(), 0, c.placeholder, 0x123456);
    int replaced = 0;
    for (int y = 0; y < before->GetHeight(); ++y) {
      const uint8_t* b = before->GetBuffer() + y * before->GetPitch();
      const uint8_t* a = after->GetBuffer() + y * after->GetPitch();
      for (int x = 0; x < before->GetWidth(); ++x, b += 4, a += 4) {
        const uint32_t was = b[2] | (b[1] << 8) | (b[0] << 16);
        EXPECT_EQ(a[3], b[3]);
        if (was == c.placeholder) {
          ++replaced;
          EXPECT_EQ(a[2] | (a[1] << 8) | (a[0] << 16), 0x123456u);
        } else {
          EXPECT_EQ(std::memcmp(a, b, 4), 0);
        }
      }
    }
    EXPECT_GT(replaced, 0);
  }
}

}  // namespace
}  // namespace toolbar_states_test
