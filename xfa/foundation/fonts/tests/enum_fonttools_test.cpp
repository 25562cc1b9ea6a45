// The installed-face list against the files' own OS/2 signatures as
// python3-fonttools reads them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/foundation/fonts/kl_enumsystemfonts.h"

namespace enum_fonttools_test {

namespace {

using Signature = std::array<KL_UINT32, 6>;  // four Unicode words, two code-page words

TEST(EnumSystemFontsTest, SignaturesEqualFontTools) {
  const char* families[] = {"DejaVu Sans",      "DejaVu Serif",     "DejaVu Sans Mono",
                            "Liberation Sans",  "Liberation Serif", "Liberation Mono",
                            "Noto Sans CJK JP", "Noto Sans CJK SC", "WenQuanYi Zen Hei",
                            "IPAGothic",        "Nimbus Sans",      "Nimbus Roman"};
  std::string command =
      std::string(PAGORY_PYTHON " ") + XFA_FOUNDATION_DIR + "/fonts/tests/os2_bits.py";
  for (const char* family : families) command += std::string(" '") + family + "'";
  command += " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof(buffer), pipe)) output.append(buffer, n);
  if (pclose(pipe) != 0 || output.empty()) GTEST_SKIP() << "python3-fonttools is not available";

  std::map<std::u16string, std::set<Signature>> files;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name;
    std::getline(fields, name, '\t');
    Signature signature{};
    for (KL_UINT32& word : signature) fields >> word;
    files[std::u16string(name.begin(), name.end())].insert(signature);
  }

  std::vector<KL_FontDescriptor> all;
  KL_EnumSystemFonts(all, nullptr, nullptr);
  std::map<std::u16string, int> listed;
  for (const KL_FontDescriptor& d : all) {
    const std::u16string name(d.face_name);
    auto it = files.find(name);
    if (it == files.end()) continue;
    ++listed[name];
    const Signature signature{d.unicode_bits[0], d.unicode_bits[1],   d.unicode_bits[2],
                              d.unicode_bits[3], d.code_page_bits[0], d.code_page_bits[1]};
    EXPECT_TRUE(it->second.count(signature)) << std::string(name.begin(), name.end());
  }
  // Every family fontconfig has is listed by the same name.
  for (const auto& [name, signatures] : files)
    EXPECT_GT(listed[name], 0) << std::string(name.begin(), name.end());
}

}  // namespace

}  // namespace enum_fonttools_test
