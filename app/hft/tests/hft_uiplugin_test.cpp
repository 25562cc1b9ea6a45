// The test plug-in extending the reader's interface inside uiprobe, loaded
// by the real plug-in host: its own tool made current and clicked with, a toolbar whose
// button runs through the main frame's command route, a menu appended to
// the menu bar and reached by its command id or tracked as a popup, a
// message box with an option, the plug-in's strings from its language
// file, a progress window that
// disables the main window while it is shown, a message bar, cursors and
// the language id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>

#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_test_support.h"

namespace hft_uiplugin_test {

namespace fs = std::filesystem;

class HFTUiPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    if (!FindProbe()) GTEST_SKIP() << "uiprobe is not built";
    ASSERT_TRUE(MakeFolder("hft_uiplugin_", true));
  }
  hft_test::Run Probe(const std::string& args) { return ProbePluginAtHome(args); }
  std::string Trace() const { return "'" + (dir_ / "trace.txt").string() + "'"; }
  // A copy of the plug-in with its Chinese file beside it: string 100, and
  // its dialog 4711 with the label 4712.
  std::string PluginWithChineseFile() {
    fs::create_directories(dir_ / "plugins");
    fs::copy_file(fs::path(PAGORY_HFT_TEST_PLUGIN_DIR) / "hfttest.ypi",
                  dir_ / "plugins" / "hfttest.ypi", fs::copy_options::overwrite_existing);
    hft_test::WriteFile(
        dir_ / "plugins" / "hfttestlang_zh_cn.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<L><Strings><S id=\"100\" "
        "text=\"你好插件\"/></Strings><Dialogs><D id=\"4711\" "
        "text=\"插件对话框\"><C id=\"4712\" text=\"插件标签\"/></D></Dialogs></L>\n");
    return (dir_ / "plugins").string();
  }
  hft_test::Run ProbeWith(const std::string& plugins, const std::string& args) {
    const std::string home = dir_.string();
    return hft_test::RunIn(dir_, "HOME='" + home + "' XDG_DATA_HOME='" + home + "/data' '" +
                                     probe_.string() + "' --plugins '" + plugins + "' " + args);
  }
  std::string TraceText() const { return hft_test::ReadFile(dir_ / "trace.txt"); }
};

TEST_F(HFTUiPlugin, CursorsAndTheLanguageAnswerAtOnce) {
  const hft_test::Run run = Probe("hft uientries quit");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("uientries: 14 checks, 0 failed"), std::string::npos) << run.out;
}

TEST_F(HFTUiPlugin, ThePluginsToolBecomesTheCurrentOneAndHearsAClickOnAPage) {
  // A letter-size page qpdf wrote, filling the view's middle.
  hft_test::WriteFile(dir_ / "raw.pdf",
                      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                      "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                      "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\n"
                      "endobj\ntrailer\n<< /Root 1 0 R /Size 4 >>\n%%EOF\n");
  if (std::system("qpdf --version >/dev/null 2>&1") == 0)
    hft_test::RunIn(dir_, "qpdf raw.pdf a.pdf");
  else
    fs::copy_file(dir_ / "raw.pdf", dir_ / "a.pdf");
  const hft_test::Run run = Probe("open a.pdf hft tools " + Trace() + " click 640 500 app quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("tools: 6 checks, 0 failed"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("tool: Probe"), std::string::npos) << run.out;
  EXPECT_EQ(TraceText(), "probe down user\n");
}

TEST_F(HFTUiPlugin, AToolbarButtonRunsThroughTheMainFramesCommandRoute) {
  const hft_test::Run run = Probe("hft toolbar " + Trace() + " tree quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("toolbar: 23 checks, 0 failed"), std::string::npos) << run.out;
  EXPECT_TRUE(
      std::regex_search(run.out, std::regex("\"HFT Test\" class \"FwControlBar\" .* visible")))
      << run.out;
  // Execute with the enable callback answering 0 sent nothing; with 1 the
  // command reached the execute callback with the client data.
  EXPECT_EQ(TraceText(), "button executed user\n");
}

TEST_F(HFTUiPlugin, TheButtonsCommandIdRunsItsExecuteCallback) {
  hft_test::Run run = Probe("hft toolbar " + Trace() + " bars quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  std::smatch button;
  ASSERT_TRUE(
      std::regex_search(run.out, button, std::regex("\n  button HFTTestButton (\\d+) shown=1\n")))
      << run.out;
  const std::string id = button[1];
  EXPECT_GE(std::stoi(id), 46000);
  EXPECT_LE(std::stoi(id), 49000);
  fs::remove(dir_ / "trace.txt");
  run = Probe("hft toolbar " + Trace() + " command " + id + " quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // Once from the check's 23/15, once from the command.
  EXPECT_EQ(TraceText(), "button executed user\nbutton executed user\n");
}

TEST_F(HFTUiPlugin, TheButtonShowsItsFaceAndGreysWhenItsEnableCallbackSaysNo) {
  if (std::system(PAGORY_PYTHON " -c 'import PIL' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-pil is missing";
  // Counts, inside the toolbar's rectangle of the shot, the pixels of the
  // face (opaque red) and those of a lighter red with green equal to blue.
  hft_test::WriteFile(dir_ / "face.py",
                      "import sys\nfrom PIL import Image\n"
                      "im = Image.open(sys.argv[1]).convert('RGB')\n"
                      "l, t, r, b = map(int, sys.argv[2:6])\n"
                      "px = [im.getpixel((x, y)) for x in range(l, r) for y in range(t, b)]\n"
                      "red = sum(1 for p in px if p == (255, 0, 0))\n"
                      "light = sum(1 for p in px if p[0] > 200 and p[1] == p[2] and "
                      "60 <= p[1] <= 200)\n"
                      "print('red %d light %d' % (red, light))\n");
  const struct {
    const char* mode;
    const char* pixels;
  } cases[] = {
      {"", "red 576 light 0\n"},
      {" disabled", "red 0 light 576\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.mode ? c.mode : "enabled");
    // A move over the window lets the idle update pass ask the callback.
    const hft_test::Run run =
        Probe("hft toolbar " + Trace() + c.mode + " hover 700 500 settle bars shot '" +
              (dir_ / "shot.png").string() + "' quit");
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    std::smatch bar;
    ASSERT_TRUE(std::regex_search(
        run.out, bar,
        std::regex("toolbar HFTTest id=\\d+ shown=1 floating=0 rect=(\\d+) (\\d+) (\\d+) "
                   "(\\d+)\n  button HFTTestButton \\d+ shown=1\n")))
        << run.out;
    const hft_test::Run pixels =
        hft_test::RunIn(dir_, PAGORY_PYTHON " face.py shot.png " + bar[1].str() + " " +
                                  bar[2].str() + " " + bar[3].str() + " " + bar[4].str());
    EXPECT_EQ(pixels.out, c.pixels) << pixels.err;
  }
}

TEST_F(HFTUiPlugin, AMenuAppendedToTheBarIsReachedByItsCommand) {
  hft_test::Run run = Probe("hft menus " + Trace() + " menus quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("menus: 20 checks, 0 failed"), std::string::npos) << run.out;
  // Last on the bar, with its item, the sub-menu (-1) and the sub-menu's item.
  std::smatch found;
  ASSERT_TRUE(
      std::regex_search(run.out, found,
                        std::regex("HFTTest \\[-1\\] HFTTest\n  HFTTestRun \\[(\\d+)\\] &Run "
                                   "HFT\n  HFTTestMore \\[-1\\] &More\n    HFTTestInner "
                                   "\\[\\d+\\] &Inner\n")))
      << run.out;
  EXPECT_EQ(run.out.find("\n", found.position(0) + found.length(0)), std::string::npos)
      << "not the last menu:\n"
      << run.out;
  const std::string id = found[1];
  EXPECT_GE(std::stoi(id), 46000);
  fs::remove(dir_ / "trace.txt");
  run = Probe("hft menus " + Trace() + " command " + id + " quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // Once from the check's 29/16, once from the command.
  EXPECT_EQ(TraceText(), "menu item executed user\nmenu item executed user\n");
}

TEST_F(HFTUiPlugin, APopupAnswersTheChosenItemAndNullWhenDismissed) {
  const hft_test::Run run =
      Probe("hft menus " + Trace() + " menu '&Run HFT' hft popup menu esc hft popup quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const size_t chosen = run.out.find("popup HFTTestRun\n");
  ASSERT_NE(chosen, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("popup none\n", chosen), std::string::npos) << run.out;
}

TEST_F(HFTUiPlugin, AMessageBoxWritesItsOptionsStateBackIntoTheRecord) {
  const hft_test::Run run = Probe("dialog 'HFT probe' check 0 click 6 end hft msgbox quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("msgbox 6 state 1\n"), std::string::npos) << run.out;  // IDYES
}

TEST_F(HFTUiPlugin, ThePluginsTextsComeFromTheLanguageFileBesideIt) {
  const hft_test::Run run = ProbeWith(
      PluginWithChineseFile(),
      "hft language 49007 hft language 49011 hft language 114543 hft language 49016 quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const struct {
    const char* line;
  } lines[] = {
      {"language 49007 bytes 8 text 你好插件\n"},
      {"language 49011 bytes 24 text HFT greeting\n"},  // English: the plug-in's own
      {"language 114543 bytes 8 text 你好插件\n"},      // only the low 16 bits count
      {"language 49016 bytes 24 text HFT greeting\n"},  // no German file
  };
  for (const auto& c : lines)
    EXPECT_NE(run.out.find(c.line), std::string::npos) << c.line << run.out;
  EXPECT_EQ(run.out.find("failed: "), std::string::npos) << run.out;
}

TEST_F(HFTUiPlugin, ThePluginsDialogIsTranslatedFromItsLanguageFile) {
  const std::string plugins = PluginWithChineseFile();
  // The probe's script answers the dialog only under the caption it
  // expects: an untranslated caption leaves the dialog unanswered (exit 6).
  const struct {
    const char* language;
    const char* caption;
    const char* label;
  } cases[] = {
      {"49007", "插件对话框", "ctrl 4712 Static \"插件标签\""},
      {"49011", "HFT dialog", "ctrl 4712 Static \"HFT label\""},  // the plug-in's own
      {"49016", "HFT dialog", "ctrl 4712 Static \"HFT label\""},  // no German file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const hft_test::Run run =
        ProbeWith(plugins, std::string("dialog '") + c.caption + "' dump click 1 end hft dialog " +
                               c.language + " quit");
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(c.label), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("dialog 1\n"), std::string::npos) << run.out;  // IDOK
  }
}

TEST_F(HFTUiPlugin, AProgressWindowShowsItsPercentageAndDisablesTheMainWindow) {
  const hft_test::Run run = Probe("hft progress tree hft progresscheck tree quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const size_t shown = run.out.find("\"Progress [25%]\" class \"ReaderProgressWnd\"");
  ASSERT_NE(shown, std::string::npos) << run.out;
  const size_t checked = run.out.find("progresscheck: 2 checks, 0 failed");
  ASSERT_NE(checked, std::string::npos) << run.out;
  EXPECT_TRUE(std::regex_search(run.out.substr(0, checked),
                                std::regex("class \"classKelstReader\" .* visible disabled")))
      << run.out;
  // Destroyed: the main window is enabled again and the window is gone.
  const std::string after = run.out.substr(checked);
  EXPECT_EQ(after.find("ReaderProgressWnd"), std::string::npos) << after;
  EXPECT_FALSE(std::regex_search(after, std::regex("class \"classKelstReader\" .* disabled")))
      << after;
}

TEST_F(HFTUiPlugin, EscapeWaitingForTheProgressPumpCancels) {
  // The key pressed while the plug-in works waits in the queue until the
  // plug-in pumps (22/4); then 22/5 answers cancelled.
  const struct {
    const char* input;
    const char* answer;
  } cases[] = {
      {"key escape queued", "progress cancelled\n"},
      {"key a queued", "progress running\n"},
      {"", "progress running\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const hft_test::Run run =
        Probe(std::string("hft progress ") + c.input + " hft progresscheck tree quit");
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(c.answer), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("progresscheck: 2 checks, 0 failed"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("ReaderProgressWnd"), std::string::npos) << run.out;
  }
}

TEST_F(HFTUiPlugin, AMessageBarDocksAtTheTopOfTheFrameUntilItIsFreed) {
  const hft_test::Run run = Probe("tree hft messagebar tree hft messagebarend tree quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const size_t made = run.out.find("messagebar: 5 checks, 0 failed");
  const size_t freed = run.out.find("messagebarend: 2 checks, 0 failed");
  ASSERT_NE(made, std::string::npos) << run.out;
  ASSERT_NE(freed, std::string::npos) << run.out;
  // A shown control bar without a title the main frame did not have before.
  const std::regex bar("\"\" class \"FwControlBar\" id \\d+ style 5\\w+ .* visible\n");
  auto bars = [&](size_t from, size_t to) {
    const std::string part = run.out.substr(from, to - from);
    return std::distance(std::sregex_iterator(part.begin(), part.end(), bar),
                         std::sregex_iterator());
  };
  const auto before = bars(0, made);
  EXPECT_EQ(bars(made, freed), before + 1) << run.out;
  EXPECT_EQ(bars(freed, run.out.size()), before) << run.out;
}

TEST_F(HFTUiPlugin, TheMessageBarsButtonInADocumentFrameReachesThePlugin) {
  const fs::path file = dir_ / "a.pdf";
  hft_test::WriteFile(file,
                      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                      "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                      "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\n"
                      "endobj\ntrailer\n<< /Root 1 0 R /Size 4 >>\n%%EOF\n");
  hft_test::Run run = Probe("open a.pdf hft messagebar " + Trace() + " tree quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("messagebar: 5 checks, 0 failed"), std::string::npos) << run.out;
  std::smatch bar;
  ASSERT_TRUE(std::regex_search(
      run.out, bar,
      std::regex("messagebar \"HFT message\" kind 2 button (\\d+) at (\\d+) (\\d+) visible\n")))
      << run.out;
  const std::string id = bar[1];
  EXPECT_GE(std::stoi(id), 50001);
  EXPECT_LE(std::stoi(id), 50100);
  EXPECT_EQ(TraceText(), "");
  // A click on the button: its command reaches the frame, where the
  // plug-in hears it; freed, the bar is gone from the tree.
  run = Probe("open a.pdf hft messagebar " + Trace() + " click " + bar[2].str() + " " +
              bar[3].str() + " tree hft messagebarend tree quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const size_t clicked = run.out.find("messagebar \"HFT message\" kind 2 button " + id);
  ASSERT_NE(clicked, std::string::npos) << run.out;
  const size_t freed = run.out.find("messagebarend: 2 checks, 0 failed");
  ASSERT_NE(freed, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("messagebar \"", freed), std::string::npos) << run.out;
  EXPECT_EQ(TraceText(), "bar command " + id + "\n");
}

}  // namespace hft_uiplugin_test
