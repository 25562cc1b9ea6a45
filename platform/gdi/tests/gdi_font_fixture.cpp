#include "platform/gdi/tests/gdi_font_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace gdi_test {

std::set<std::string> PinnedFolders() {
  std::set<std::string> dirs;
  for (const char* pkg :
       {"fonts-dejavu-core", "fonts-liberation2", "fonts-noto-cjk", "fonts-urw-base35"}) {
    const std::string cmd = std::string("dpkg -L ") + pkg + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) continue;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
      std::string s(line);
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      const auto dot = s.rfind('.');
      if (dot == std::string::npos) continue;
      const std::string ext = s.substr(dot);
      if (ext == ".ttf" || ext == ".ttc" || ext == ".otf" || ext == ".t1")
        dirs.insert(s.substr(0, s.rfind('/')));
    }
    pclose(p);
  }
  return dirs;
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
