// Whole-program runs of the last session and the reading history: what a
// run leaves in the settings and what the next run makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/config/tests/german_numbers.h"
#include "platform/testing/uiprobe_run.h"

namespace uiprobe_session_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;
using uiprobe_run::Slurp;

constexpr char kHistory[] = "Software\\Tanvik\\Pagory\\Preferences\\History";

// The value lines of one key of a hive file ("[KEY]" up to the next key).
std::vector<std::string> KeyLines(const std::string& hive, const std::string& key) {
  std::vector<std::string> lines;
  std::istringstream in(hive);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      inside = line == "[" + key + "]";
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

bool HasKey(const std::string& hive, const std::string& key) {
  return hive.find("[" + key + "]\n") != std::string::npos;
}

// The stored form of one value ("sz:\"...\"", "dword:...", "hex:..."), or
// empty.
std::string Value(const std::string& hive, const std::string& key, const std::string& name) {
  for (const std::string& line : KeyLines(hive, key)) {
    const std::string head = "\"" + name + "\"=";
    if (line.rfind(head, 0) == 0) return line.substr(head.size());
  }
  return {};
}

// The sub-key names right below key, in file order.
std::vector<std::string> SubKeys(const std::string& hive, const std::string& key) {
  std::vector<std::string> names;
  const std::regex header("^\\[" + std::regex_replace(key, std::regex(R"(\\)"), R"(\\)") +
                          R"(\\([^\\\]]+)\]$)");
  std::istringstream in(hive);
  std::string line;
  std::smatch match;
  while (std::getline(in, line))
    if (std::regex_match(line, match, header)) names.push_back(match[1]);
  return names;
}

// The float of a stored "hex:aa,bb,cc,dd" value, read by Python's struct.
double FloatOf(const std::string& stored) {
  if (stored.rfind("hex:", 0) != 0) return NAN;
  std::string bytes = stored.substr(4);
  bytes.erase(std::remove(bytes.begin(), bytes.end(), ','), bytes.end());
  const std::string cmd = PAGORY_PYTHON
                          " -c \"import struct,sys; "
                          "print(repr(struct.unpack('<f', bytes.fromhex(sys.argv[1]))[0]))\" " +
                          bytes;
  FILE* pipe = popen(cmd.c_str(), "r");
  double value = NAN;
  if (pipe && std::fscanf(pipe, "%lf", &value) != 1) value = NAN;
  if (pipe) pclose(pipe);
  return value;
}

// "rect N: L T R B" of a run's output, the last one printed.
std::vector<int> LastRect(const std::string& out) {
  std::vector<int> rect;
  const std::regex line(R"(rect \d+: (-?\d+) (-?\d+) (-?\d+) (-?\d+))");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
       ++it)
    rect = {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
  return rect;
}

class UiprobeSession : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_session_");
    ASSERT_FALSE(dir_.empty());
    // Five pages of a known size; b and c are cut from it.
    const std::string make =
        "cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c \"from reportlab.pdfgen import canvas\n"
        "c = canvas.Canvas('a.pdf', pagesize=(612, 792))\n"
        "for i in range(5):\n"
        "    c.drawString(72, 720, 'page %d' % (i + 1)); c.showPage()\n"
        "c.save()\" && qpdf --empty --pages a.pdf 1-2 -- b.pdf && qpdf --empty --pages a.pdf 1 -- "
        "c.pdf";
    ASSERT_EQ(std::system(make.c_str()), 0);
    WriteHive("base.reg", Options("1", "200") + kNoPrompts);
    // A first run stores the window's placement, so that the runs compared
    // below all show the same window.
    const Result r = Probe("--settings base.reg --save-settings placed.reg quit");
    ASSERT_EQ(r.code, 0) << r.err;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Options(const std::string& last_session, const std::string& max_size) {
    return std::string("[") + kHistory + "\\Options]\n\"bLastSession\"=sz:\"" + last_session +
           "\"\n\"nSaveMaxSize\"=sz:\"" + max_size + "\"\n";
  }
  static constexpr char kNoPrompts[] =
      "[Software\\Tanvik\\Pagory\\Preferences\\Documents]\n"
      "\"bPromptClose\"=sz:\"0\"\n\"bPromptCloseTabs\"=sz:\"0\"\n";

  void WriteHive(const std::string& name, const std::string& keys) {
    std::ofstream(dir_ / name) << "[Software]\n[Software\\Tanvik]\n[Software\\Tanvik\\Pagory]\n"
                                  "[Software\\Tanvik\\Pagory\\Preferences]\n[" +
                                      std::string(kHistory) + "]\n" + keys;
  }
  // The placed hive with a last session of its own.
  void WriteSession(const std::string& name, const std::string& session) {
    std::ofstream(dir_ / name) << Slurp(dir_ / "placed.reg") + session;
  }
  std::string SessionKey(const std::string& sub) const {
    return std::string(kHistory) + "\\LastSession" + (sub.empty() ? "" : "\\" + sub);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Hive(const std::string& name) const { return Slurp(dir_ / name); }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }

  fs::path dir_;
};

TEST_F(UiprobeSession, DocumentsReopenAtTheirPlacesWithTheActiveOneActive) {
  const Result first = Probe(
      "--settings placed.reg --save-settings one.reg open a.pdf command 2268 zoom 150 page 3 "
      "scroll 30 40 state rect 3 open b.pdf quit");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_NE(first.out.find("page: 3\npages: 5\nzoom: 1.5\nkind: 1\nlayout: 3\n"), std::string::npos)
      << first.out;
  const std::string hive = Hive("one.reg");
  EXPECT_EQ(Value(hive, SessionKey(""), "Active"), "sz:\"" + Path("b.pdf") + "\"");
  EXPECT_EQ(SubKeys(hive, SessionKey("")), (std::vector<std::string>{"0001", "0002"}));
  const std::string a = SessionKey("0001");
  EXPECT_EQ(Value(hive, a, "FileName"), "sz:\"" + Path("a.pdf") + "\"");
  EXPECT_EQ(Value(hive, a, "Page"), "dword:00000002");
  EXPECT_EQ(Value(hive, a, "ShowMode"), "dword:00000003");
  EXPECT_EQ(Value(hive, a, "Facing"), "dword:00000001");
  EXPECT_EQ(FloatOf(Value(hive, a, "ZoomScale")), 1.5);
  EXPECT_FALSE(std::isnan(FloatOf(Value(hive, a, "Left"))));
  EXPECT_FALSE(std::isnan(FloatOf(Value(hive, a, "Top"))));
  EXPECT_EQ(Value(hive, SessionKey("0002"), "FileName"), "sz:\"" + Path("b.pdf") + "\"");

  // b comes back active; a at its page, zoom, layout and corner.
  const Result second = Probe("--settings one.reg state open a.pdf state rect 3 quit");
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.out.rfind("view: page\npage: 1\npages: 2\n", 0), 0u) << second.out;
  EXPECT_NE(second.out.find("open: 2\n"), std::string::npos);
  EXPECT_NE(second.out.find("page: 3\npages: 5\nzoom: 1.5\nkind: 1\nlayout: 3\n"),
            std::string::npos)
      << second.out;
  const std::vector<int> before = LastRect(first.out), after = LastRect(second.out);
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_LE(std::abs(before[0] - after[0]), 1) << first.out << second.out;
  EXPECT_LE(std::abs(before[1] - after[1]), 1) << first.out << second.out;

  // A file of the command line keeps the activation.
  const Result third = Probe("--settings one.reg start c.pdf -- state app quit");
  ASSERT_EQ(third.code, 0) << third.err;
  EXPECT_EQ(third.out.rfind("view: page\npage: 1\npages: 1\n", 0), 0u) << third.out;
  EXPECT_NE(third.out.find("documents: 3\n"), std::string::npos) << third.out;
}

TEST_F(UiprobeSession, TheRestoreEndsAtTheFirstDocumentThatDoesNotOpen) {
  auto entry = [&](const std::string& sub, const std::string& file, const std::string& page) {
    return "[" + SessionKey(sub) + "]\n\"FileName\"=sz:\"" + Path(file) +
           "\"\n\"Page\"=dword:" + page + "\n";
  };
  struct Case {
    const char* name;
    std::string session;
    const char* answer;
    const char* documents;
  };
  const Case cases[] = {
      // A tab without pages is stored without values, read first, and
      // ends the restore at once.
      {"empty first",
       "[" + SessionKey("") + "]\n[" + SessionKey("0000") + "]\n" +
           entry("0001", "a.pdf", "00000000"),
       "", "documents: 0\n"},
      {"missing file",
       "[" + SessionKey("") + "]\n" + entry("0001", "b.pdf", "00000000") +
           entry("0002", "missing.pdf", "00000000") + entry("0003", "a.pdf", "00000000"),
       "answer 'Kelst Reader' 1 ", "documents: 1\n"},
      {"page beyond the file", "[" + SessionKey("") + "]\n" + entry("0001", "b.pdf", "00000063"),
       "", "documents: 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSession("case.reg", c.session);
    const Result r = Probe("--settings case.reg " + std::string(c.answer) + "app quit");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(c.documents), std::string::npos) << r.out;
  }
}

TEST_F(UiprobeSession, SwitchedOffTheSessionIsNeitherReadNorKept) {
  WriteHive("off.reg", Options("0", "200") + kNoPrompts + "[" + SessionKey("") + "]\n[" +
                           SessionKey("0001") + "]\n\"FileName\"=sz:\"" + Path("a.pdf") + "\"\n");
  const Result r = Probe("--settings off.reg --save-settings out.reg app open b.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("documents: 0\n"), std::string::npos) << r.out;
  EXPECT_FALSE(HasKey(Hive("out.reg"), SessionKey(""))) << Hive("out.reg");
}

TEST_F(UiprobeSession, PluginTabsAreKeptOnlyWhenTheirPluginDescribesThem) {
  const std::string run =
      " --marker marker.txt --settings placed.reg --save-settings tabs.reg open a.pdf "
      "plugtab record Shelf 24 1 open b.pdf quit";
  Result r = Probe("--plugin-tab-module --session-module decline" + run);
  ASSERT_EQ(r.code, 0) << r.err;
  std::string hive = Hive("tabs.reg");
  EXPECT_EQ(SubKeys(hive, SessionKey("")), (std::vector<std::string>{"0001", "0002"}));
  EXPECT_EQ(Value(hive, SessionKey("0002"), "FileName"), "sz:\"" + Path("b.pdf") + "\"");

  r = Probe("--plugin-tab-module --session-module accept" + run);
  ASSERT_EQ(r.code, 0) << r.err;
  hive = Hive("tabs.reg");
  EXPECT_EQ(SubKeys(hive, SessionKey("")), (std::vector<std::string>{"0001", "0002", "0003"}));
  EXPECT_EQ(Value(hive, SessionKey("0002"), "FileName"), "sz:\"plugin-tab\"");
  EXPECT_EQ(Value(hive, SessionKey("0003"), "FileName"), "sz:\"" + Path("b.pdf") + "\"");

  // The plug-in gets its entry back; the documents around it open.
  fs::remove(dir_ / "marker.txt");
  r = Probe(
      "--plugin-tab-module --session-module accept --marker marker.txt --settings tabs.reg "
      "app quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(Slurp(dir_ / "marker.txt").find("reopen plugin-tab 7\n"), std::string::npos);
  EXPECT_NE(r.out.find("documents: 2\n"), std::string::npos) << r.out;
}

class UiprobeHistory : public UiprobeSession {
 protected:
  std::string EntryKey(const std::string& sub) const {
    return std::string(kHistory) + "\\LastOpen" + (sub.empty() ? "" : "\\" + sub);
  }
};

TEST_F(UiprobeHistory, TheMostRecentFilesAreSavedAndAllKnownForTheRun) {
  WriteHive("three.reg", Options("0", "3"));
  std::string remember;
  for (const char* name : {"1", "2", "3", "4", "5"})
    remember += std::string(" history remember /d/") + name + ".pdf 4 1.5 -1";
  Result r = Probe("--session-module none --settings three.reg --save-settings h1.reg" + remember +
                   " history query /d/1.pdf history remember /d/4.pdf 6 1.5 -1 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("query: 1 page 4 scale 1.5 x 10.5 y 20.25\n"), std::string::npos) << r.out;
  std::string hive = Hive("h1.reg");
  EXPECT_EQ(SubKeys(hive, EntryKey("")), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Value(hive, EntryKey("1"), "FileName"), "sz:\"/d/4.pdf\"");
  EXPECT_EQ(Value(hive, EntryKey("2"), "FileName"), "sz:\"/d/5.pdf\"");
  EXPECT_EQ(Value(hive, EntryKey("3"), "FileName"), "sz:\"/d/3.pdf\"");
  const std::vector<std::pair<const char*, const char*>> texts = {
      {"PosX", "10.500000"}, {"PosY", "20.250000"}, {"Page", "6"}, {"Scale", "1.500000"},
      {"zoomToMode", "1"},   {"Facing", "0"},       {"Mode", "1"}};
  for (const auto& [name, text] : texts)
    EXPECT_EQ(Value(hive, EntryKey("1"), name), std::string("sz:\"") + text + "\"") << name;

  r = Probe(
      "--session-module none --settings h1.reg history query /d/1.pdf history query "
      "/d/3.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "query: 0\nquery: 1 page 4 scale 1.5 x 10.5 y 20.25\n");
}

TEST_F(UiprobeHistory, NamesDifferingInCaseAreTwoFilesAndPanelsFollowTheFrame) {
  WriteHive("h.reg", Options("0", "200"));
  Result r = Probe(
      "--session-module none --settings h.reg --save-settings h1.reg history remember /d/A.pdf 1 "
      "1 -1 history remember /d/a.pdf 2 1 2 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  std::string hive = Hive("h1.reg");
  EXPECT_EQ(Value(hive, EntryKey("1"), "FileName"), "sz:\"/d/a.pdf\"");
  EXPECT_EQ(Value(hive, EntryKey("2"), "FileName"), "sz:\"/d/A.pdf\"");
  const std::string panels = EntryKey("1") + "\\Panels";
  EXPECT_EQ(SubKeys(hive, panels), (std::vector<std::string>{"Bookmarks", "Pages"}));
  EXPECT_EQ(Value(hive, panels, "LeftWidth"), "dword:000000f0");
  EXPECT_EQ(Value(hive, panels, "BottomHeight"), "dword:00000060");
  EXPECT_EQ(Value(hive, panels + "\\Bookmarks", "RectRecentFloat"), "");
  EXPECT_EQ(Value(hive, panels + "\\Pages", "RectRecentFloat"),
            "hex:0a,00,00,00,14,00,00,00,36,01,00,00,a4,01,00,00");
  EXPECT_EQ(Value(hive, panels + "\\Pages", "RectRecentDocked"), "");
  EXPECT_EQ(Value(hive, panels + "\\Pages", "ID"), "dword:00000002");

  r = Probe(
      "--session-module none --settings h1.reg --save-settings h2.reg history remember "
      "/d/a.pdf 2 1 1 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(SubKeys(Hive("h2.reg"), panels), (std::vector<std::string>{"Bookmarks"}));
}

TEST_F(UiprobeHistory, EntriesWithoutAFileAreSkippedAndTheRestKeepTheirOrder) {
  WriteHive("gap.reg", Options("0", "200") + "[" + EntryKey("") + "]\n[" + EntryKey("1") +
                           "]\n\"FileName\"=sz:\"/d/x.pdf\"\n[" + EntryKey("2") +
                           "]\n\"FileName\"=sz:\"\"\n[" + EntryKey("3") +
                           "]\n\"FileName\"=sz:\"/d/y.pdf\"\n\"Page\"=sz:\"8\"\n");
  const Result r = Probe(
      "--session-module none --settings gap.reg --save-settings out.reg history query /d/y.pdf "
      "quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "query: 1 page 8 scale 0 x 0 y 0\n");
  const std::string hive = Hive("out.reg");
  EXPECT_EQ(SubKeys(hive, EntryKey("")), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Value(hive, EntryKey("1"), "FileName"), "sz:\"/d/x.pdf\"");
  EXPECT_EQ(Value(hive, EntryKey("2"), "FileName"), "sz:\"/d/y.pdf\"");
}

TEST_F(UiprobeHistory, NumbersKeepThePointUnderAGermanLocale) {
  const std::string& locales = config_test::GermanLocaleFolder();
  if (locales.empty()) GTEST_SKIP() << "no German locale could be made";
  // The German interface (49016) as well.
  WriteHive("de.reg", Options("0", "200") +
                          "[Software\\Tanvik\\Pagory\\Preferences\\Languages]\n"
                          "\"nChooseLan\"=sz:\"49016\"\n");
  setenv("LOCPATH", locales.c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  const Result r = Probe(
      "--session-module none --settings de.reg --save-settings out.reg history "
      "remember /d/a.pdf 1 1.5 -1 quit");
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string hive = Hive("out.reg");
  EXPECT_EQ(Value(hive, EntryKey("1"), "Scale"), "sz:\"1.500000\"");
  EXPECT_EQ(Value(hive, EntryKey("1"), "PosX"), "sz:\"10.500000\"");
}

}  // namespace
}  // namespace uiprobe_session_test
