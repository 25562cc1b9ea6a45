#include "platform/gdi/tests/gdi_font_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gdi/tests/pinned_font_folders.h"

namespace gdi_test {

std::set<std::string> PinnedFolders() {
  const std::vector<std::string> folders = PinnedFontFolders();
  return std::set<std::string>(folders.begin(), folders.end());
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

bool FontTest::pinned_ = false;

void FontTest::SetUpTestSuite() {
  const auto dirs = PinnedFolders();
  pinned_ = !dirs.empty();
  const std::string path = testing::TempDir() + "/gdi_fonts.conf";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fprintf(
      f, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
  for (const auto& d : dirs) std::fprintf(f, "  <dir>%s</dir>\n", d.c_str());
  std::fprintf(f, "  <cachedir>%s/gdi-fc-cache</cachedir>\n</fontconfig>\n",
               testing::TempDir().c_str());
  std::fclose(f);
  setenv("FONTCONFIG_FILE", path.c_str(), 1);
  plat::ResetFontMapper();
}

void FontTest::SetUp() {
  if (!pinned_) GTEST_SKIP() << "the pinned font packages are not installed";
}

LOGFONTW FontTest::Record(const char16_t* face, int height, int weight) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

HFONT FontTest::Font(const char16_t* face, int height, int weight) {
  const LOGFONTW lf = Record(face, height, weight);
  return CreateFontIndirectW(&lf);
}

}  // namespace gdi_test
