#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdio>
#include <cstring>

#include <set>
#include <string>
#include <vector>

#include "xfa/foundation/fonts/kl_enumsystemfonts.h"

namespace {

const KL_FontDescriptor* Find(const std::vector<KL_FontDescriptor>& list,
                              const std::u16string& name, KL_UINT8 charset) {
  for (const KL_FontDescriptor& d : list)
    if (d.face_name == name && d.charset == charset) return &d;
  return nullptr;
}

TEST(EnumSystemFontsTest, ListsInstalledFacesWithTheirSignatures) {
  EXPECT_EQ(KL_GetDefaultFontEnumerator(), &KL_EnumSystemFonts);
  std::vector<KL_FontDescriptor> all;
  KL_EnumSystemFonts(all, nullptr, nullptr);
  ASSERT_FALSE(all.empty());
  std::set<std::pair<std::u16string, int>> seen;
  for (const KL_FontDescriptor& d : all) {
    std::u16string name(d.face_name);
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name[0], u'@');
    EXPECT_LE(name.size(), 31u);
    seen.insert({name, d.charset});
  }
  // The pinned DejaVu faces: Western (charset 0) with Basic Latin (bit 0)
  // and the 1252 code page (bit 0); the mono face is fixed pitch.
  const KL_FontDescriptor* sans = Find(all, u"DejaVu Sans", 0);
  const KL_FontDescriptor* mono = Find(all, u"DejaVu Sans Mono", 0);
  if (!sans || !mono) GTEST_SKIP() << "DejaVu fonts are not installed";
  EXPECT_TRUE(sans->unicode_bits[0] & 1);
  EXPECT_TRUE(sans->code_page_bits[0] & 1);
  EXPECT_FALSE(sans->styles & KL_FONTSTYLE_FIXEDPITCH);
  EXPECT_TRUE(mono->styles & KL_FONTSTYLE_FIXEDPITCH);

  std::vector<KL_FontDescriptor> one;
  KL_EnumSystemFonts(one, nullptr, u"DejaVu Sans");
  ASSERT_FALSE(one.empty());
  for (const KL_FontDescriptor& d : one) EXPECT_EQ(std::u16string(d.face_name), u"DejaVu Sans");
}

}  // namespace

namespace {

// The files fontconfig lists for a family, one a line.
std::vector<std::string> FontFiles(const char* family) {
  std::string command = std::string("fc-list '") + family + "' file 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) text.append(buffer, n);
    pclose(pipe);
  }
  std::vector<std::string> files;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (size_t colon = line.rfind(':'); colon != std::string::npos) line.resize(colon);
    if (!line.empty()) files.push_back(line);
    at = end + 1;
  }
  return files;
}

using Signature = std::vector<KL_UINT32>;

TEST(EnumSystemFontsTest, SignatureBitsAreThoseOfTheFiles) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  int checked = 0;
  for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Mono"}) {
    SCOPED_TRACE(family);
    std::u16string name(family, family + std::strlen(family));
    std::vector<KL_FontDescriptor> list;
    KL_EnumSystemFonts(list, nullptr, name.c_str());
    // A family answers with the signature of one of its faces.
    std::set<Signature> files;
    for (const std::string& path : FontFiles(family)) {
      FT_Face face = nullptr;
      if (FT_New_Face(library, path.c_str(), 0, &face) != 0) continue;
      if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        files.insert(Signature{static_cast<KL_UINT32>(os2->ulUnicodeRange1),
                               static_cast<KL_UINT32>(os2->ulUnicodeRange2),
                               static_cast<KL_UINT32>(os2->ulUnicodeRange3),
                               static_cast<KL_UINT32>(os2->ulUnicodeRange4),
                               static_cast<KL_UINT32>(os2->ulCodePageRange1),
                               static_cast<KL_UINT32>(os2->ulCodePageRange2)});
      }
      FT_Done_Face(face);
    }
    if (list.empty() || files.empty()) continue;
    for (const KL_FontDescriptor& d : list) {
      Signature got{d.unicode_bits[0], d.unicode_bits[1],   d.unicode_bits[2],
                    d.unicode_bits[3], d.code_page_bits[0], d.code_page_bits[1]};
      EXPECT_EQ(files.count(got), 1u) << std::hex << got[4] << " " << got[5];
    }
    ++checked;
  }
  FT_Done_FreeType(library);
  if (checked == 0) GTEST_SKIP() << "none of the pinned fonts is installed";
}

}  // namespace
