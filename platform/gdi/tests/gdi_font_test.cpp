// Font records: creation, read-back, stock fonts, the alias table and the
// character-set table.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/font_mapper.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

TEST(Fonts, GetObjectAnswersTheRecordAsCreated) {
  LOGFONTW lf{};
  lf.lfHeight = -13;
  lf.lfEscapement = 900;
  lf.lfQuality = PROOF_QUALITY;
  std::memcpy(lf.lfFaceName, u"Tahoma", 14);
  HFONT f = CreateFontIndirectW(&lf);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetObjectType(f), OBJ_FONT);
  LOGFONTW back{};
  ASSERT_EQ(GetObjectW(f, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);
  // A record of zeros keeps its empty face.
  LOGFONTW zero{};
  HFONT z = CreateFontIndirectW(&zero);
  GetObjectW(z, sizeof back, &back);
  EXPECT_EQ(back.lfFaceName[0], 0);
  // An unterminated face is cut at the record's end.
  for (auto& c : zero.lfFaceName) c = u'x';
  HFONT u = CreateFontIndirectW(&zero);
  GetObjectW(u, sizeof back, &back);
  EXPECT_EQ(back.lfFaceName[LF_FACESIZE - 1], 0);
  HFONT a = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  GetObjectW(a, sizeof back, &back);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"Arial");
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  HGDIOBJ old = SelectObject(dc, f);
  EXPECT_EQ(old, GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(DeleteObject(f));
  SelectObject(dc, old);
  DeleteDC(dc);
  for (HFONT h : {f, z, u, a}) EXPECT_TRUE(DeleteObject(h));
}

TEST(Fonts, StockFonts) {
  LOGFONTW lf{};
  ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf),
            static_cast<int>(sizeof lf));
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Shell Dlg");
  EXPECT_EQ(lf.lfHeight, -11);
  for (int id : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                 SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT}) {
    HGDIOBJ s = GetStockObject(id);
    EXPECT_EQ(GetObjectType(s), OBJ_FONT) << id;
    EXPECT_TRUE(DeleteObject(s));
    EXPECT_EQ(GetObjectType(s), OBJ_FONT) << id;
  }
}

TEST(Fonts, AliasTableMapsWindowsNamesWithoutCase) {
  const struct {
    const char16_t* name;
    const char* family;
  } cases[] = {{u"tahoma", "Liberation Sans"},           {u"MS SHELL DLG", "Liberation Sans"},
               {u"Times New Roman", "Liberation Serif"}, {u"Fixedsys", "Liberation Mono"},
               {u"SimSun", "Noto Serif CJK SC"},         {u"\u5B8B\u4F53", "Noto Serif CJK SC"},
               {u"MS Gothic", "Noto Sans CJK JP"},       {u"Microsoft YaHei", "Noto Sans CJK SC"},
               {u"Gulim", "Noto Sans CJK KR"},           {u"PMingLiU", "Noto Serif CJK TC"}};
  for (const auto& k : cases) {
    const char* got = plat::FontMapper::AliasFamily(k.name);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, k.family);
  }
  EXPECT_EQ(plat::FontMapper::AliasFamily(u"DejaVu Sans"), nullptr);
}

TEST(Fonts, TranslateCharsetInfoTable) {
  const struct {
    UINT charset, cp;
    int bit;
  } rows[] = {{0, 1252, 0},   {238, 1250, 1}, {204, 1251, 2}, {161, 1253, 3}, {162, 1254, 4},
              {177, 1255, 5}, {178, 1256, 6}, {186, 1257, 7}, {163, 1258, 8}, {222, 874, 16},
              {128, 932, 17}, {134, 936, 18}, {129, 949, 19}, {136, 950, 20}, {130, 1361, 21}};
  for (const auto& r : rows) {
    CHARSETINFO ci{};
    ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(r.charset)),
                                     &ci, TCI_SRCCHARSET));
    EXPECT_EQ(ci.ciACP, r.cp);
    ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(r.cp)), &ci,
                                     TCI_SRCCODEPAGE));
    EXPECT_EQ(ci.ciCharset, r.charset);
    DWORD sig[2] = {1u << r.bit, 0};
    ASSERT_TRUE(TranslateCharsetInfo(sig, &ci, TCI_SRCFONTSIG));
    EXPECT_EQ(ci.ciCharset, r.charset);
    EXPECT_EQ(ci.fs.fsCsb[0], 1u << r.bit);
  }
  CHARSETINFO ci;
  EXPECT_FALSE(
      TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t{12345}), &ci, TCI_SRCCODEPAGE));
}

}  // namespace
