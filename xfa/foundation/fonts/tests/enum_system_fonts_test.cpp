#include <gtest/gtest.h>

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
