// Property words, tables, the pair lookup and Arabic shaping, checked
// against the documented property rows and the Unicode data files of unicode-data.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xfa/foundation/text/ckl_arabicshaper.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace {

const char kUcd[] = "/usr/share/unicode/";

bool HaveUcd() { return std::ifstream(std::string(kUcd) + "UnicodeData.txt").good(); }

TEST(CharPropsTest, TellingRows) {
  const struct {
    char16_t c;
    KL_UINT32 word;
  } rows[] = {
      {0x0009, 0xfffe8ae5}, {0x000A, 0xfffe9b5c}, {0x000D, 0xfffe9b5b}, {0x0020, 0xfffe9323},
      {0x0028, 0x007eb000}, {0x0029, 0x00feb001}, {0x002C, 0xfffeb1c7}, {0x0030, 0xfffea90a},
      {0x0041, 0xfffeb04b}, {0x00A0, 0xfffe91c3}, {0x0300, 0xfffea193}, {0x05D0, 0xfffeb08b},
      {0x0627, 0xfffeb94b}, {0x0644, 0xfffec94b}, {0x0660, 0xfffed0ca}, {0x2014, 0xff84b011},
      {0x2029, 0xfffe9b5a}, {0x3001, 0xffff3001}, {0x4E00, 0xfffe304c}, {0xAC00, 0xfffe3055},
      {0xFEFF, 0xfffe9a94},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(KL_GetCharProps(r.c), r.word) << std::hex << static_cast<int>(r.c);
  }
  // The 5.2 period: U+0524 is assigned, U+0526 is not.
  EXPECT_NE(KL_GetLineBreakClass(KL_GetCharProps(0x0524)), KL_LB_NONE);
  EXPECT_EQ(KL_GetLineBreakClass(KL_GetCharProps(0x0526)), KL_LB_NONE);
  EXPECT_EQ(KL_GetCharProps(0x0526) & KL_CHARTYPE_MASK, KL_CHARTYPE_UNASSIGNED);
  EXPECT_EQ(KL_GetLineBreakClass(KL_GetCharProps(0xD800)), KL_LB_SG);
  EXPECT_TRUE(KL_IsTabOrControl(0x0009));
  EXPECT_TRUE(KL_IsTabOrControl(0x2028));
  EXPECT_FALSE(KL_IsTabOrControl(0x0020));
}

TEST(CharPropsTest, Tables) {
  const char16_t mirrors[] = {0x0029, 0x0028, 0x003E, 0x003C, 0x005D, 0x005B, 0x007D, 0x007B,
                              0x00BB, 0x00AB, 0x0F3B, 0x0F3A, 0x0F3D, 0x0F3C, 0x169C, 0x169B,
                              0x2019, 0x2018, 0x201D, 0x201C, 0x203A, 0x2039, 0x2046, 0x2045};
  for (size_t i = 0; i < std::size(mirrors); ++i) EXPECT_EQ(KL_MirrorTable[i], mirrors[i]) << i;
  EXPECT_EQ(KL_VerticalFormTable[0], 0xFE33);
  EXPECT_EQ(KL_VerticalFormTable[23], 0xFE38);
  EXPECT_EQ(KL_VerticalFormTable[24], 0xFEFF);
  EXPECT_EQ(KL_GetLamAlefLigature(0x0623), 0xFEF7);
  EXPECT_EQ(KL_GetLamAlefLigature(0x0628), 0x0628);
  EXPECT_EQ(KL_GetShaddaLigature(0x064C), 0xFC5E);
  EXPECT_EQ(KL_GetShaddaLigature(0x0650), 0xFC62);
  EXPECT_EQ(KL_GetShaddaLigature(0x0651), 0x0651);
  const struct {
    char16_t c;
    char16_t forms[4];
  } forms[] = {{0x0622, {0xFE81, 0xFE82, 0xFE81, 0xFE82}},
               {0x0628, {0xFE8F, 0xFE90, 0xFE91, 0xFE92}},
               {0x0644, {0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0}},
               {0x0640, {0x0640, 0x0640, 0x0640, 0x0640}},
               {0x0686, {0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D}}};
  for (const auto& f : forms) {
    const char16_t* got = KL_GetArabicForms(f.c);
    ASSERT_NE(got, nullptr);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], f.forms[k]) << std::hex << int(f.c) << " " << k;
  }
  EXPECT_EQ(KL_GetArabicForms(0x0621), nullptr);
  EXPECT_EQ(KL_GetArabicForms(0x06D6), nullptr);
}

TEST(CharPropsTest, PairTableShape) {
  for (KL_UINT32 row = KL_LB_BK; row <= KL_LB_AI; ++row)
    EXPECT_EQ(KL_PAIR_TABLE[row], KL_PAIR_TABLE[KL_LB_ID]);
  for (KL_UINT32 row = 0; row < 64; ++row) {
    for (KL_UINT32 col = 26; col < 32; ++col) EXPECT_EQ(KL_PAIR_TABLE[row][col], 0u);
    if (row == KL_LB_NONE || row >= 38) {
      for (KL_UINT32 col = 0; col < 32; ++col) EXPECT_EQ(KL_PAIR_TABLE[row][col], 0u);
    }
  }
  // A few cells of the pair table.
  EXPECT_EQ(KL_PAIR_TABLE[KL_LB_OP][KL_LB_CM], KL_BREAK_COMBINING_PROHIBITED);
  EXPECT_EQ(KL_PAIR_TABLE[KL_LB_CL][KL_LB_OP], KL_BREAK_DIRECT);
  EXPECT_EQ(KL_PAIR_TABLE[KL_LB_AL][KL_LB_NU], KL_BREAK_INDIRECT);
  EXPECT_EQ(KL_PAIR_TABLE[KL_LB_B2][KL_LB_B2], KL_BREAK_PROHIBITED);
  EXPECT_EQ(KL_PAIR_TABLE[KL_LB_ZW][KL_LB_CM], KL_BREAK_DIRECT);
  EXPECT_EQ(KL_PAIR_TABLE[KL_LB_SP][KL_LB_JV], KL_BREAK_PROHIBITED);
  EXPECT_EQ(KL_PAIR_TABLE[KL_LB_TB][KL_LB_GL], KL_BREAK_DIRECT);
  EXPECT_EQ(KL_PAIR_TABLE[KL_LB_JL][KL_LB_JT], KL_BREAK_DIRECT);
  // The lookup: before a space, after a space or tab, later classes 26+.
  EXPECT_EQ(KL_GetBreakType(KL_LB_AL, KL_LB_SP), KL_BREAK_PROHIBITED);
  EXPECT_EQ(KL_GetBreakType(KL_LB_SP, KL_LB_AL), KL_BREAK_DIRECT);
  EXPECT_EQ(KL_GetBreakType(KL_LB_TB, KL_LB_QU), KL_BREAK_INDIRECT);
  EXPECT_EQ(KL_GetLineBreakClass(KL_GetCharProps(u'\t')), KL_LB_TB);
  for (KL_UINT32 later : {KL_LB_XX, KL_LB_AI, KL_LB_CB, KL_LB_NONE, KL_LB_TB, KL_LB_BK}) {
    EXPECT_EQ(KL_GetBreakType(KL_LB_AL, later), KL_BREAK_NONE) << later;
  }
}

TEST(CharPropsTest, MapCharForLayout) {
  auto map = [](char16_t c, bool mirror, bool vertical) {
    return KL_MapCharForLayout(c, KL_GetCharProps(c), mirror, vertical);
  };
  EXPECT_EQ(map(0x0028, true, false), 0x0029);
  EXPECT_EQ(map(0x005B, true, false), 0x005D);
  EXPECT_EQ(map(0x0028, false, false), 0x0028);
  EXPECT_EQ(map(0x2014, false, true), 0xFE31);
  // Mirrored first, then the vertical form of the mirror: U+2018 -> U+2019 -> U+FE42.
  EXPECT_EQ(map(0x2018, true, true), 0xFE42);
  EXPECT_EQ(map(0x2018, false, true), 0xFE41);
  EXPECT_EQ(map(u'A', true, true), u'A');
}

TEST(ArabicShaperTest, EdgeCases) {
  CKL_ArabicShaper* shaper = KL_CreateArabicShaper();
  ASSERT_NE(shaper, nullptr);
  const char16_t kNone = 0xFEFF;
  EXPECT_EQ(shaper->GetShapedCharCode(0x0627, 0x0644, kNone), 0xFEFF);
  EXPECT_EQ(shaper->GetShapedCharCode(0x0644, kNone, 0x0627), 0xFEFB);
  EXPECT_EQ(shaper->GetShapedCharCode(0x0644, 0x0628, 0x0627), 0xFEFC);
  EXPECT_EQ(shaper->GetShapedCharCode(0x0644, 0x0627, 0x0622), 0xFEF5);  // alef does not join on
  EXPECT_EQ(shaper->GetShapedCharCode(0x0628, kNone, kNone), 0xFE8F);
  EXPECT_EQ(shaper->GetShapedCharCode(0x0628, 0x0628, 0x0628), 0xFE92);
  EXPECT_EQ(shaper->GetShapedCharCode(0x0628, 0x0628, u'a'), 0xFE90);
  EXPECT_EQ(shaper->GetShapedCharCode(0x0628, u'a', 0x0628), 0xFE91);
  EXPECT_EQ(shaper->GetShapedCharCode(u'a', 0x0628, 0x0628), u'a');
  EXPECT_TRUE(shaper->IsArabicChar(0x0627));
  EXPECT_TRUE(shaper->IsArabicChar(0xFE8F));
  EXPECT_FALSE(shaper->IsArabicChar(u'a'));
  EXPECT_TRUE(shaper->IsPresentationForm(0xFE8F));
  EXPECT_FALSE(shaper->IsPresentationForm(0x0628));
  const KL_ShapingChar current{0x0628, KL_GetCharProps(0x0628)};
  EXPECT_EQ(shaper->GetShapedChar<KL_ShapingChar>(&current, nullptr, nullptr), 0xFE8F);
  shaper->Release();
}

// Every joining letter between every kind of neighbour, against forms the
// reference script derives from ArabicShaping.txt and UnicodeData.txt.
TEST(ArabicShaperTest, AgreesWithJoiningTypes) {
  if (!HaveUcd()) GTEST_SKIP() << "unicode-data is not installed";
  FILE* pipe = popen("python3 " XFA_FOUNDATION_DIR "/text/tests/arabic_reference.py", "r");
  ASSERT_NE(pipe, nullptr);
  CKL_ArabicShaper* shaper = KL_CreateArabicShaper();
  int checked = 0;
  unsigned previous, current, next, expected;
  while (std::fscanf(pipe, "%x %x %x %x", &previous, &current, &next, &expected) == 4) {
    EXPECT_EQ(
        shaper->GetShapedCharCode(static_cast<char16_t>(current), static_cast<char16_t>(previous),
                                  static_cast<char16_t>(next)),
        expected)
        << std::hex << previous << " " << current << " " << next;
    ++checked;
  }
  shaper->Release();
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_GT(checked, 1000);
}

TEST(CharPropsTest, GeneratorIsReproducible) {
  if (!HaveUcd() || !std::ifstream(std::string(kUcd) + "DerivedAge.txt").good()) {
    GTEST_SKIP() << "unicode-data is not installed";
  }
  const std::string out = testing::TempDir() + "xfa_charprops.inc";
  const std::string command =
      "python3 " PAGORY_SOURCE_DIR "/scripts/gen-xfa-charprops.py > " + out + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream a(out), b(XFA_FOUNDATION_DIR "/text/kl_charprops_data.inc");
  std::stringstream sa, sb;
  sa << a.rdbuf();
  sb << b.rdbuf();
  EXPECT_TRUE(sa.str() == sb.str()) << "the committed data differs from the generator's output";
  std::remove(out.c_str());
}

// The pair lookup against LineBreakTest.txt: a break is a direct break
// between neighbours (the SP and TB rows after spaces and tabs).
TEST(LineBreakConformanceTest, AgreesWithTheTestFileAsListed) {
  std::ifstream in(std::string(kUcd) + "auxiliary/LineBreakTest.txt");
  if (!in.good()) GTEST_SKIP() << "unicode-data is not installed";
  std::map<int, std::string> found;  // line number -> the file's rule at the first difference
  int number = 0, compared = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const size_t hash = line.find('#');
    const std::string data = line.substr(0, hash);
    if (data.find_first_not_of(" \t") == std::string::npos) continue;
    std::istringstream fields(data);
    std::vector<char16_t> chars;
    std::vector<bool> breaks;  // breaks[i]: a break before chars[i]
    bool usable = true;
    for (std::string token; fields >> token;) {
      if (token == "\xC3\xB7" || token == "\xC3\x97") {
        breaks.push_back(token == "\xC3\xB7");
        continue;
      }
      const unsigned long cp = std::stoul(token, nullptr, 16);
      if (cp > 0xFFFF ||
          KL_GetLineBreakClass(KL_GetCharProps(static_cast<char16_t>(cp))) == KL_LB_NONE) {
        usable = false;
      }
      chars.push_back(static_cast<char16_t>(cp));
    }
    if (!usable || chars.size() < 2) continue;
    ++compared;
    // The file's comment names the rule of every boundary, in order.
    std::vector<std::string> rules;
    const std::string comment = line.substr(hash + 1);
    for (size_t at = comment.find('['); at != std::string::npos; at = comment.find('[', at + 1)) {
      rules.push_back(comment.substr(at + 1, comment.find(']', at) - at - 1));
    }
    for (size_t i = 1; i < chars.size(); ++i) {
      const KL_UINT32 type = KL_GetBreakType(KL_GetLineBreakClass(KL_GetCharProps(chars[i - 1])),
                                             KL_GetLineBreakClass(KL_GetCharProps(chars[i])));
      if ((type == KL_BREAK_DIRECT) != breaks[i]) {
        found[number] = "LB" + (i < rules.size() ? rules[i] : std::string("?"));
        break;
      }
    }
  }
  const std::string list_path =
      XFA_FOUNDATION_DIR "/text/tests/data/linebreak_known_differences.txt";
  if (std::getenv("XFA_UPDATE_KNOWN_DIFFERENCES")) {
    std::ofstream out(list_path);
    out << "# LineBreakTest.txt lines where the pair lookup differs: line number and the\n"
           "# rule of today's line-breaking algorithm that decides the first differing place.\n"
           "# Written by the test with XFA_UPDATE_KNOWN_DIFFERENCES=1.\n";
    for (const auto& [n, rule] : found) out << n << " " << rule << "\n";
  }
  std::set<int> listed;
  std::ifstream list(list_path);
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line[0] != '#') listed.insert(std::stoi(line));
  }
  std::vector<int> unexpected, agreeing;
  for (const auto& [n, rule] : found) {
    if (!listed.count(n)) unexpected.push_back(n);
  }
  for (int n : listed) {
    if (!found.count(n)) agreeing.push_back(n);
  }
  EXPECT_GT(compared, 1000);
  EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " new differences, first at line "
                                  << unexpected.front();
  if (!agreeing.empty()) {
    std::printf("%zu listed LineBreakTest lines now agree, first %d\n", agreeing.size(),
                agreeing.front());
  }
}

}  // namespace
