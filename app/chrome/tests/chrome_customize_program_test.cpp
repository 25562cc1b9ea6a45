// The customisation dialogs in the whole program as uiprobe (built beside
// this test) drives it: a button unchecked on the toolbar page stays
// hidden at the next start, and Change Skin applies the test skin for good
// with Apply and deletes a skin's folder when the question is answered
// Yes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/chrome/tests/chrome_probe_program.h"
#include "app/chrome/tests/chrome_skin_fixture.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "platform/testing/ui_session.h"

namespace chrome_customize_program_test {

namespace fs = std::filesystem;

class CustomizeProgram : public chrome_test::ProbeProgramTest {
 protected:
  void SetUp() override {
    MakeProbeFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // The probe's exit status; its output in out.
  int Probe(const std::string& options, const std::string& commands, std::string* out) {
    return RunProbe(options, commands, out);
  }
  // The folder's "Skins" with one test skin, "TestSkin".
  fs::path SkinsFolder() {
    const fs::path skins = folder_ / "Skins";
    fs::create_directories(skins);
    chrome_test::AddTestSkin(skins, "TestSkin", "TestSkin");
    return skins;
  }
};

TEST_F(CustomizeProgram, AButtonUncheckedOnTheToolbarPageStaysHiddenAtTheNextStart) {
  std::string out;
  // Basic shown first (the first-run layout hides it in the classic mode).
  ASSERT_EQ(Probe("--settings empty.reg --save-settings shown.reg", "command 2278 quit", &out), 0)
      << out;
  ASSERT_EQ(Probe("--settings shown.reg",
                  "command 2363 dialog 25602 rect 1378 Basic/Hand close 2 quit", &out),
            0)
      << out;
  int left = 0, top = 0, right = 0, bottom = 0;
  const size_t at = out.find("rect 1378: ");
  ASSERT_NE(at, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + at + 11, "%d %d %d %d", &left, &top, &right, &bottom), 4);
  // The check box lies left of the item's 16-pixel icon.
  const std::string box =
      std::to_string(left - 16 - (bottom - top) / 2) + " " + std::to_string((top + bottom) / 2);
  ASSERT_EQ(Probe("--settings shown.reg --save-settings hidden.reg",
                  "command 2363 dialog 25602 clickat " + box + " close 1 bars quit", &out),
            0)
      << out;
  EXPECT_NE(out.find("  button Hand 2220 shown=0"), std::string::npos) << out;
  EXPECT_NE(out.find("  button FullScreen 2219 shown=1"), std::string::npos) << out;
  ASSERT_EQ(Probe("--settings hidden.reg", "bars quit", &out), 0) << out;
  EXPECT_NE(out.find("toolbar Basic id=59596 shown=1"), std::string::npos) << out;
  EXPECT_NE(out.find("  button Hand 2220 shown=0"), std::string::npos) << out;
  EXPECT_NE(out.find("  button FullScreen 2219 shown=1"), std::string::npos) << out;
}

// A shortcut assigned on the keyboard page: OK stores it under the
// command's name and it works at the next start; Cancel stores nothing,
// while it works for the rest of the run.
TEST_F(CustomizeProgram, AnAssignedShortcutIsStoredOnOkAndLiveAfterCancel) {
  chrome_test::WriteEmptyPages(folder_ / "pages.pdf", 4);
  const std::string assign =
      "command 2363 dialog 25602 pick 1369 KeyBoard pick 1167 View pick 1168 "
      "\"Go To->Last Page\" click 1457 key ctrl+shift+J click 1452 ";
  std::string out;
  ASSERT_EQ(Probe("--settings empty.reg --save-settings ok.reg", assign + "close 1 quit", &out), 0)
      << out;
  std::ifstream in(folder_ / "ok.reg");
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_NE(saved.str().find("\"LastPage\"=hex:0d,00,4a,00"), std::string::npos) << saved.str();
  ASSERT_EQ(Probe("--settings ok.reg", "open pages.pdf key ctrl+shift+J state quit", &out), 0)
      << out;
  EXPECT_NE(out.find("page: 4\n"), std::string::npos) << out;

  ASSERT_EQ(
      Probe("--settings empty.reg --save-settings cancel.reg",
            "open pages.pdf " + assign + "close 2 click 600 500 key ctrl+shift+J state quit", &out),
      0)
      << out;
  EXPECT_NE(out.find("page: 4\n"), std::string::npos) << out;
  std::ifstream cancelled(folder_ / "cancel.reg");
  std::stringstream kept;
  kept << cancelled.rdbuf();
  EXPECT_EQ(kept.str().find("LastPage"), std::string::npos) << kept.str();
}

TEST_F(CustomizeProgram, ChangeSkinAppliesForGoodAndDeletesAnsweredYes) {
  const fs::path skins = SkinsFolder();
  const std::string options = "--settings empty.reg --skins " + chrome_test::Quote(skins);
  std::string out;
  // No Blue_tv and no Blue: the program starts in the plain look.
  ASSERT_EQ(Probe(options,
                  "skins command 33240 dialog 994 pick 1167 TestSkin click 1449 key esc end "
                  "skins quit",
                  &out),
            0)
      << out;
  const size_t escaped = out.find("skin 1 \"TestSkin\" current=1");
  ASSERT_NE(escaped, std::string::npos) << out;
  EXPECT_LT(out.find("look plain"), escaped) << out;
  EXPECT_NE(out.find("look skinned", escaped), std::string::npos) << out;

  ASSERT_EQ(Probe(options,
                  "answer TEXT63478 6 command 33240 dialog 994 pick 1167 TestSkin click 1445 "
                  "key esc end skins quit",
                  &out),
            0)
      << out;
  EXPECT_FALSE(fs::exists(skins / "TestSkin")) << out;
  EXPECT_EQ(out.find("\"TestSkin\""), std::string::npos) << out;
}

// Two commands added on the favourite page (the defaults already hold
// "Hand"): the stored list in the new order with "Separator" in its place,
// and the favourite toolbar built from it at the next start.
TEST_F(CustomizeProgram, AddedFavouritesAreStoredAndBuiltAtTheNextStart) {
  std::string out;
  ASSERT_EQ(Probe("--settings empty.reg --save-settings fav.reg",
                  "command 2363 dialog 25602 pick 1369 'Favorite Toolbar' pick 1167 Save "
                  "click 1440 pick 1167 Separator click 1440 close 1 quit",
                  &out),
            0)
      << out;
  std::ifstream in(folder_ / "fav.reg");
  std::stringstream saved;
  saved << in.rdbuf();
  const std::string key = "[Software\\Tanvik\\Pagory\\Windows\\Kelst Vevarodevade Tools\\";
  const char* names[] = {"FullScreen",  "Hand",      "Annot",     "Select Text",
                         "GoBack",      "GoForward", "Line Tool", "Oval Tool",
                         "Pencil Tool", "Save",      "Separator"};
  for (size_t i = 0; i < std::size(names); ++i)
    EXPECT_NE(saved.str().find(key + std::to_string(i + 1) + "]\n\"ButtonName\"=sz:\"" + names[i] +
                               "\"\n"),
              std::string::npos)
        << names[i] << "\n"
        << saved.str();

  ASSERT_EQ(Probe("--settings fav.reg", "bars quit", &out), 0) << out;
  const size_t bar = out.find("toolbar Favorite ");
  ASSERT_NE(bar, std::string::npos) << out;
  // The drawing tools' command ids are handed out as modules start: only
  // the program's own Save has a fixed one.
  const size_t next = out.find("\ntoolbar ", bar + 1);
  EXPECT_TRUE(std::regex_search(out.substr(bar, next == std::string::npos ? next : next - bar + 1),
                                std::regex("  button Pencil Tool \\d+ shown=1\n  button Save 57603 "
                                           "shown=1\n  separator shown=1\n$")))
      << out;
}

// A skin applied in Change Skin and left with Escape paints the bars in its
// colours, as the skin chosen directly does: the menu bar's pixel is the
// skin's, not the plain look's.
TEST_F(CustomizeProgram, ASkinAppliedInChangeSkinPaintsTheBarsInItsColours) {
  const fs::path skins = SkinsFolder();
  const std::string options = "--settings empty.reg --skins " + chrome_test::Quote(skins);
  std::string out;
  ASSERT_EQ(Probe(options,
                  "command 33240 dialog 994 pick 1167 TestSkin click 1449 key esc end "
                  "shot changed.png quit",
                  &out),
            0)
      << out;
  ASSERT_EQ(Probe(options, "skin 1 shot direct.png quit", &out), 0) << out;
  ASSERT_EQ(Probe(options, "shot plain.png quit", &out), 0) << out;
  plat::Image changed, direct, plain;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / "changed.png").string(), &changed));
  ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / "direct.png").string(), &direct));
  ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / "plain.png").string(), &plain));
  // A point of the menu bar, below the window's caption.
  const int x = 300, y = 35;
  EXPECT_EQ(changed.At(x, y), direct.At(x, y));
  EXPECT_NE(changed.At(x, y), plain.At(x, y));
}

}  // namespace chrome_customize_program_test
