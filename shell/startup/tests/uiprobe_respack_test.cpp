// The harness's listing of the program's built-in resource set, read from
// outside as a user of the harness would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_respack_test {

TEST(UiprobeRespack, ListsEveryEntryWithItsSizeAndPictureSize) {
  const std::filesystem::path dir = uiprobe_run::MakeTempDir("uiprobe_respack_");
  ASSERT_FALSE(dir.empty());
  const uiprobe_run::Result r = uiprobe_run::Run(dir, "respack");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 127u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].rfind("entry 3242032 10 ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find(i < 2 ? " 16x16" : " 24x24"), std::string::npos) << lines[i];
  }
  EXPECT_EQ(lines.back().rfind("entry 1 16 ", 0), 0u) << lines.back();
  const char* const kSome[] = {"entry 827 10 ", "entry 1064 10 ", "entry 1111 10 ",
                               "entry 1126 10 ", "entry 2602 10 "};
  const char* const kSizes[] = {" 16x16", " 24x24", " 177x21", " 22x110", " 505x338"};
  for (size_t k = 0; k < std::size(kSome); ++k) {
    bool found = false;
    for (const std::string& line : lines) {
      if (line.rfind(kSome[k], 0) != 0) continue;
      found = true;
      EXPECT_EQ(line.substr(line.rfind(' ')), kSizes[k]) << line;
    }
    EXPECT_TRUE(found) << kSome[k];
  }
  for (size_t i = 4; i + 1 < lines.size(); ++i)
    EXPECT_NE(lines[i].find(" 10 "), std::string::npos) << lines[i];
  std::filesystem::remove_all(dir);
}

}  // namespace uiprobe_respack_test
