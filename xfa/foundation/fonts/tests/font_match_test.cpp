#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/foundation/fonts/kl_fontdescriptor.h"

namespace {

KL_FontDescriptor Face(const std::u16string& name, KL_UINT32 styles, KL_UINT8 charset,
                       KL_UINT32 range_bit = 0) {
  KL_FontDescriptor d{};
  name.copy(d.face_name, 31);
  d.styles = styles;
  d.charset = charset;
  d.unicode_bits[range_bit / 32] |= 1u << (range_bit % 32);
  return d;
}

TEST(FontMatchTest, DefaultMatcherRules) {
  const std::vector<KL_FontDescriptor> faces = {
      Face(u"Sans", 0, 0),                                           // 0: Western
      Face(u"Serif", KL_FONTSTYLE_SERIF, 0),                         // 1
      Face(u"Mono", KL_FONTSTYLE_FIXEDPITCH, 0),                     // 2
      Face(u"Symbols", KL_FONTSTYLE_SYMBOLIC, KL_SYMBOL_CHARSET),    // 3
      Face(u"Gothic", 0, 128, 49),                                   // 4: Japanese, kana bit
      Face(u"Odd", KL_FONTSTYLE_ITALIC | KL_FONTSTYLE_BOLD, 0),      // 5: never chosen
      Face(u"Serif2", KL_FONTSTYLE_SERIF | KL_FONTSTYLE_SCRIPT, 0),  // 6
  };
  struct Case {
    const char* name;
    KL_FontMatchRequest request;
    int expect;  // index, -1 for none
  };
  const Case cases[] = {
      {"best score, first wins", {nullptr, 0, 999, 0, 1252, false}, 0},
      {"serif asked", {nullptr, KL_FONTSTYLE_SERIF, 999, 0, 1252, false}, 1},
      {"fixed pitch asked", {nullptr, KL_FONTSTYLE_FIXEDPITCH, 999, 0, 1252, false}, 2},
      {"exact styles", {nullptr, KL_FONTSTYLE_SERIF | KL_FONTSTYLE_SCRIPT, 999, 0, 1252, true}, 6},
      {"exact, none agree", {nullptr, KL_FONTSTYLE_SCRIPT, 999, 0, 1252, true}, -1},
      {"code page of the charset", {nullptr, 0, 999, 0, 932, false}, 4},
      {"no code page: range bit", {nullptr, 0, 49, 0x3042, 0xFFFF, false}, 4},
      {"no code page, bit 128 or more: any", {nullptr, 0, 200, 0, 0xFFFF, false}, 0},
      {"named face, case folded", {u"serif", 0, 999, 0, 1252, false}, 1},
      {"named symbol face at once", {u"SYMBOLS", 0, 999, 0, 1252, false}, 3},
      {"named face in another code page", {u"Sans", 0, 999, 0, 932, false}, -1},
      {"unknown name", {u"Nothing", 0, 999, 0, 1252, false}, -1},
      {"symbol faces left out otherwise", {nullptr, KL_FONTSTYLE_SYMBOLIC, 999, 0, 1252, false}, 0},
      {"bold italic faces skipped", {u"Odd", 0, 999, 0, 1252, false}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KL_FontDescriptor* got =
        KL_MatchFontDefault(c.request, faces.data(), static_cast<KL_INT32>(faces.size()), nullptr);
    EXPECT_EQ(got ? static_cast<int>(got - faces.data()) : -1, c.expect);
  }
  KL_FontMatchRequest any{nullptr, 0, 999, 0, 1252, false};
  EXPECT_EQ(KL_MatchFontDefault(any, nullptr, 0, nullptr), nullptr);
}

}  // namespace
