// Whole-program runs with the test skin: the skin list the harness prints,
// the skinned main window, the fall back to the plain look when a picture
// is missing, and switching between the looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_skins_test {
namespace {

namespace fs = std::filesystem;

fs::path TestSkin() {
  return fs::path(PAGORY_TEST_DATA) / ".." / ".." / ".." / "app" / "chrome" / "tests" / "data" /
         "skins" / "Blue_tv";
}

// A skins folder in dir holding the test skin, less the file removed.
std::string SkinsFolder(const fs::path& dir, const std::string& name, const char* removed = "") {
  const fs::path skins = dir / name;
  fs::create_directories(skins / "Blue_tv");
  fs::copy(TestSkin(), skins / "Blue_tv", fs::copy_options::recursive);
  if (*removed) fs::remove(skins / "Blue_tv" / removed);
  return "--skins '" + skins.string() + "'";
}

bool SameFile(const fs::path& a, const fs::path& b) {
  return fs::exists(a) && uiprobe_run::Slurp(a) == uiprobe_run::Slurp(b);
}

TEST(UiprobeSkins, TheTestSkinIsChosenAndDrawnAndAMissingPictureFallsBackToThePlainLook) {
  const fs::path dir = uiprobe_run::MakeTempDir("uiprobe_skins_");
  ASSERT_FALSE(dir.empty());
  const std::string whole = SkinsFolder(dir, "Whole");
  const std::string broken = SkinsFolder(dir, "Broken", "StatusBar/Plus.png");
  const char* screen = "--screen 800x600 ";

  uiprobe_run::Result r = uiprobe_run::Run(dir, screen + whole + " skins shot skinned.png");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "skin 0 \"Classic\" current=0\nskin 1 \"Blue_tv\" current=1\nlook skinned\n");

  r = uiprobe_run::Run(dir, std::string(screen) + "skins shot plain.png");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "skin 0 \"Classic\" current=1\nlook plain\n");
  EXPECT_FALSE(SameFile(dir / "skinned.png", dir / "plain.png"));

  // Incomplete: the plain look, with the skin still the current entry.
  r = uiprobe_run::Run(dir, screen + broken + " skins shot broken.png");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "skin 0 \"Classic\" current=0\nskin 1 \"Blue_tv\" current=1\nlook plain\n");
  EXPECT_TRUE(SameFile(dir / "broken.png", dir / "plain.png"));

  r = uiprobe_run::Run(dir,
                       screen + whole + " skin 0 shot classic.png skin 1 shot again.png skins");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "skin 0 \"Classic\" current=0\nskin 1 \"Blue_tv\" current=1\nlook skinned\n");
  EXPECT_TRUE(SameFile(dir / "classic.png", dir / "plain.png"));
  EXPECT_TRUE(SameFile(dir / "again.png", dir / "skinned.png"));
  EXPECT_EQ(uiprobe_run::Run(dir, screen + whole + " skin 5").code, 4);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace uiprobe_skins_test
