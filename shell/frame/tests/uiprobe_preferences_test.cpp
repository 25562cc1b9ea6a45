// Whole-program runs of the Preferences dialog and the trust notices through
// uiprobe: values stored by OK as decimal text and the remembered page, a
// refused zoom that leaves the settings as they were after Cancel, the
// pages a fixed language and the policies leave out, the modules' pages,
// the File Associations buttons, and the notices of links that launch a
// file or open an address, in and out of safe reading mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_preferences_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr char kRoot[] = "Software\\Tanvik\\Pagory\\";
constexpr char kFailedToLoad[] = "'KelstReaderBrowserAx.dll failed to load!'";

// A page with a Launch link to "beside.txt" (page points 100,600-300,640)
// and a web link (100,400-300,440), written by pikepdf.
constexpr char kLinksScript[] = R"(import sys, pikepdf
from pikepdf import Array, Dictionary, Name, String
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
def link(rect, action):
    return pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link, Rect=Array(rect),
                                        Border=Array([0, 0, 0]), A=action))
pdf.pages[0].obj.Annots = Array([
    link([100, 600, 300, 640], Dictionary(S=Name.Launch, F=String("beside.txt"))),
    link([100, 400, 300, 440], Dictionary(S=Name.URI, URI=String("http://example.org/blocked")))])
pdf.save(sys.argv[1])
)";

// "[KEY]" sections of a hive file with their value lines.
std::string Section(const std::string& hive, const std::string& key) {
  const std::string head = "[" + key + "]\n";
  const size_t at = hive.find(head);
  if (at == std::string::npos) return "";
  const size_t start = at + head.size();
  const size_t end = hive.find("\n[", start);
  return hive.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// The list rows a dump printed, in order, with the selected one marked.
std::vector<std::string> Rows(const std::string& out, std::string* selected = nullptr) {
  std::vector<std::string> rows;
  const std::regex row("  item \\d+ \"([^\"]*)\" selected=(\\d)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), row); it != std::sregex_iterator();
       ++it) {
    rows.push_back((*it)[1]);
    if (selected && (*it)[2] == "1") *selected = (*it)[1];
  }
  return rows;
}

class UiprobePreferences : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_preferences_");
    ASSERT_FALSE(dir_.empty());
    fs::create_directories(dir_ / "program");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Result Probe(const std::string& args) {
    return uiprobe_run::Run(dir_, "--program-folder program " + args);
  }
  std::string Read(const std::string& name) { return uiprobe_run::Slurp(dir_ / name); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // The page list as the dialog shows it.
  std::vector<std::string> PageList(const std::string& args = "") {
    const Result run = Probe(args + " command 2275 dialog 275 dump 1073 close 2 quit");
    EXPECT_EQ(run.code, 0) << run.err;
    return Rows(run.out);
  }

  fs::path dir_;
};

TEST_F(UiprobePreferences, OkStoresTheValuesAsDecimalTextAndRemembersThePage) {
  Write("in.reg", "");
  Result run = Probe(
      "--settings in.reg --save-settings out.reg command 2275 dialog 275 pick 1073 "
      "'Page Display' check 1101 pick 1073 General text 1087 100 close 1 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string out = Read("out.reg");
  const std::string root = kRoot;
  EXPECT_NE(Section(out, root + "Preferences\\Display").find("\"bDispGrid\"=sz:\"1\"\n"),
            std::string::npos)
      << out;
  EXPECT_NE(Section(out, root + "Preferences\\General").find("\"nTabMaxWidth\"=sz:\"140\"\n"),
            std::string::npos);
  EXPECT_NE(Section(out, root + "Preferences\\Others").find("\"nPreferItem\"=sz:\"General\"\n"),
            std::string::npos);
  EXPECT_NE(Section(out, root + "SnapShot")
                .find("\"UseFixedSnapShotDpi\"=sz:\"0\"\n\"FixedSnapShotDpi\"=sz:\"72\"\n"),
            std::string::npos)
      << out;

  run = Probe("--settings out.reg command 2275 dialog 275 dump 1073 close 2 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  std::string selected;
  Rows(run.out, &selected);
  EXPECT_EQ(selected, "General");
}

TEST_F(UiprobePreferences, ARefusedZoomKeepsTheDialogOpenAndCancelKeepsTheSettings) {
  // A settings file as the program leaves it, so that the run adds nothing
  // of its own.
  Result run = Probe("--save-settings in.reg quit");
  ASSERT_EQ(run.code, 0) << run.err;
  run = Probe(
      "--settings in.reg --save-settings out.reg command 2275 dialog 275 pick 1073 Documents "
      "check 1376 pick 1073 'Page Display' text 1097 0 click 1 dump 1097 close 2 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  // Still open after OK, showing the stored factor again.
  EXPECT_NE(run.out.find("ctrl 1097 ComboBox \"100%\" visible=1"), std::string::npos) << run.out;
  EXPECT_EQ(Read("out.reg"), Read("in.reg"));
}

TEST_F(UiprobePreferences, TheLanguageOfTheLocalConfigurationAndBothPoliciesLeaveOutPages) {
  const std::vector<std::string> all = PageList();
  ASSERT_GE(all.size(), 13u);
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 11),
            (std::vector<std::string>{"Documents", "Accessibility", "Page Display", "General",
                                      "Full Screen", "File Associations", "JavaScript", "History",
                                      "Languages", "Reading", "Trust Manager"}));
  // The modules' pages follow the program's own.
  for (const char* module : {"Forms", "Spelling"}) {
    const auto at = std::find(all.begin(), all.end(), module);
    EXPECT_GT(at - all.begin(), 10) << module;
  }

  fs::create_directories(dir_ / "program" / "lang");
  Write("program/LocalConfig.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Config><LangId value=\"49014\"/><KeyLang value=\"k\"/></Config>\n");
  Write("program/lang/lang_fr_fr.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Strings/></Language>\n");
  std::vector<std::string> fixed = PageList();
  ASSERT_GE(fixed.size(), 10u);
  EXPECT_EQ(std::find(fixed.begin(), fixed.end(), "Languages"), fixed.end());
  EXPECT_EQ(fixed[7], "History");
  EXPECT_EQ(fixed[8], "Reading");
  fs::remove(dir_ / "program" / "LocalConfig.xml");

  // The embedding policy counts with the browser control beside the
  // program; switching display on at start cannot load it.
  fs::create_directories(dir_ / "program" / "plugins");
  Write("program/plugins/KelstReaderBrowserAx.dll", "not a library");
  Write("policies.reg",
        "[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
        "\"DefaultPDFReaderMode\"=dword:00000001\n"
        "\"DefaultEmbedReaderMode\"=dword:00000001\n");
  const std::vector<std::string> policed =
      PageList(std::string("--settings policies.reg answer ") + kFailedToLoad + " 1");
  ASSERT_GE(policed.size(), 10u);
  EXPECT_EQ(std::find(policed.begin(), policed.end(), "File Associations"), policed.end());
  EXPECT_EQ(policed[5], "JavaScript");
}

TEST_F(UiprobePreferences, AChangeOnTheFormsPageReachesItsSettingsOnOk) {
  const Result run = Probe(
      "--save-settings out.reg command 2275 dialog 275 pick 1073 Forms text 27009 'Form data here' "
      "close 1 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(Section(Read("out.reg"), std::string(kRoot) + "GlobalData\\Widget")
                .find("\"DefaultTitle\"=sz:\"Form data here\"\n"),
            std::string::npos)
      << Read("out.reg");
}

TEST_F(UiprobePreferences, MakeDefaultRegistersTheFourTypesAndTheBrowserSwitchNeedsItsLibrary) {
  Result run = Probe(
      "--save-settings out.reg command 2275 dialog 275 pick 1073 'File Associations' click 1421 "
      "close 2 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  std::string out = Read("out.reg");
  const std::string program =
      (fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe").string();
  const struct {
    const char* extension;
    const char* prog_id;
  } types[] = {{".pdf", "KelstReader.Document"},
               {".fdf", "KelstReader.FDFDoc"},
               {".epub", "KelstReaderEPUB.Documet"},
               {".txt", "KelstReaderTXT.Documet"}};
  for (const auto& type : types) {
    SCOPED_TRACE(type.extension);
    const std::string classes = "Software\\Classes\\";
    EXPECT_EQ(Section(out, classes + type.extension),
              std::string("@=sz:\"") + type.prog_id + "\"\n");
    EXPECT_EQ(Section(out, classes + type.prog_id + "\\shell\\open\\command"),
              "@=sz:\"\\\"" + program + "\\\" \\\"%1\\\"\"\n");
  }

  // Without the library the switch shows its failure and writes nothing.
  run = Probe(
      "--save-settings out.reg command 2275 dialog 275 pick 1073 'File Associations' "
      "check 1349 close 1 quit");
  EXPECT_EQ(run.code, 6) << "the failure is shown: " << run.out;
  run = Probe(std::string("--save-settings out.reg answer ") + kFailedToLoad +
              " 1 command 2275 dialog 275 pick 1073 'File Associations' check 1349 close 1 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Read("out.reg").find("MIME"), std::string::npos);
}

class UiprobeTrustNotices : public UiprobePreferences {
 protected:
  void SetUp() override {
    UiprobePreferences::SetUp();
    Write("links.py", kLinksScript);
    int status = 0;
    uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " links.py links.pdf",
                       &status);
    if (status != 0 || !fs::exists(dir_ / "links.pdf")) GTEST_SKIP() << "no pikepdf";
    Write("beside.txt", "launched\n");
    Write("off.reg",
          std::string("[") + kRoot + "Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n");
    launch_ = Point(200, 620);
    address_ = Point(200, 420);
    ASSERT_FALSE(launch_.empty());
  }
  // The main-window point of a page point.
  std::string Point(double x, double y) {
    const Result run = Probe("open links.pdf zoom 100 pagepoint 1 " + std::to_string(x) + " " +
                             std::to_string(y) + " quit");
    const size_t at = run.out.find("point 1: ");
    if (at == std::string::npos) return "";
    return run.out.substr(at + 9, run.out.find('\n', at) - at - 9);
  }
  std::string Launches(const std::string& out) {
    std::string found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("shell ", 0) == 0) found += line + "\n";
    return found;
  }

  std::string launch_, address_;
};

TEST_F(UiprobeTrustNotices, SafeReadingBlocksTheLaunchAndTheAddressWithTheirNotices) {
  Result run = Probe("open links.pdf zoom 100 dialog TEXT62021 dump close 1 click " + launch_ +
                     " shell quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ctrl 1471 Static \"#562\""), std::string::npos) << run.out;
  EXPECT_TRUE(std::regex_search(
      run.out, std::regex("ctrl 1472 Static \"This file is set to be launched by this PDF "
                          "program[^\\n]*\\n(.*\\n)?ctrl 1425 Edit \"[^\"]*beside.txt\"")))
      << run.out;
  EXPECT_EQ(Launches(run.out), "");

  run = Probe("open links.pdf zoom 100 dialog 1478 dump close 1 click " + address_ + " shell quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ctrl 1476 Edit \"http://example.org/blocked\""), std::string::npos)
      << run.out;
  EXPECT_EQ(Launches(run.out), "");
}

TEST_F(UiprobeTrustNotices, TheNoticesAreTranslatedByTheirTemplateIds) {
  fs::create_directories(dir_ / "program" / "lang");
  Write("program/LocalConfig.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Config><LangId value=\"49014\"/><KeyLang value=\"k\"/></Config>\n");
  Write("program/lang/lang_fr_fr.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<L><Strings>"
        "<S id=\"63497\" text=\"Lancement interdit.\"/></Strings><Dialogs>"
        "<D id=\"1480\" text=\"\"><C id=\"1473\" text=\"Fichier :\"/></D>"
        "<D id=\"1478\" text=\"Blocage\"><C id=\"1227\" text=\"Adresse interdite :\"/></D>"
        "</Dialogs></L>\n");
  const Result run = Probe("open links.pdf zoom 100 dialog TEXT62021 dump close 1 click " +
                           launch_ + " dialog 1478 dump close 1 click " + address_ + " quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ctrl 1472 Static \"Lancement interdit.\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ctrl 1473 Static \"Fichier :\""), std::string::npos);
  EXPECT_NE(run.out.find("ctrl 1227 Static \"Adresse interdite :\""), std::string::npos);
}

TEST_F(UiprobeTrustNotices, OutsideSafeReadingTheLaunchIsAskedAndTheAnswerKeptForTheRun) {
  const std::string opened = "shell open xdg-open " + (dir_ / "beside.txt").string() + " show 1\n";
  // Open with the box ticked: the second click opens without asking (an
  // unanswered question would end the run with 6).
  Result run = Probe(
      "--settings off.reg open links.pdf zoom 100 dialog 917 dump check 1376 "
      "close 1 click " +
      launch_ + " click " + launch_ + " shell quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ctrl 1423 Static \"This file and its viewer application are set to be "
                         "launched by the PDF file."),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("ctrl 1475 Static \"\" visible=1"), std::string::npos);
  EXPECT_EQ(Launches(run.out), opened + opened);

  // Do Not Open with the box ticked: later launches of the run are declined
  // without asking.
  run = Probe("--settings off.reg open links.pdf zoom 100 dialog 917 check 1376 close 2 click " +
              launch_ + " click " + launch_ + " shell quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Launches(run.out), "");

  // Do Not Open with the box clear: the next launch asks again.
  run = Probe("--settings off.reg open links.pdf zoom 100 dialog 917 close 2 click " + launch_ +
              " click " + launch_ + " shell quit");
  EXPECT_EQ(run.code, 6) << "asked a second time: " << run.out;
}

}  // namespace
}  // namespace uiprobe_preferences_test
