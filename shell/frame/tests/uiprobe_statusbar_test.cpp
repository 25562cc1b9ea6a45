// The status bar through the whole program: the zoom slider and pane after
// a zoom, a page number typed into its box, the document elements shown
// only with a document, and the "bShowStatusBar" setting read at start and
// written at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_statusbar_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Lines;
using uiprobe_run::Result;
using uiprobe_run::Slurp;

class StatusBarRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("statusbar_run_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }
  bool MakePdf() {
    int status = -1;
    uiprobe_run::Shell("cd '" + dir_.string() +
                           "' && " PAGORY_PYTHON
                           " -c \"import pikepdf\n"
                           "p = pikepdf.new()\n"
                           "for i in range(3): p.add_blank_page()\n"
                           "p.save('a.pdf')\"",
                       &status);
    return status == 0 && fs::exists(dir_ / "a.pdf");
  }
  // Ten blank pages, labelled "i" to "x" when roman is set.
  bool MakeTenPages(const char* name, bool roman) {
    int status = -1;
    uiprobe_run::Shell("cd '" + dir_.string() +
                           "' && " PAGORY_PYTHON
                           " -c \"import pikepdf\n"
                           "p = pikepdf.new()\n"
                           "for i in range(10): p.add_blank_page()\n" +
                           (roman ? std::string("p.Root.PageLabels = pikepdf.Dictionary(Nums=[0, "
                                                "pikepdf.Dictionary(S=pikepdf.Name('/r'))])\n")
                                  : std::string()) +
                           "p.save('" + name + "')\"",
                       &status);
    return status == 0 && fs::exists(dir_ / name);
  }
  // The last "pagebox" line printed, and the page the view shows.
  static std::string PageBox(const std::string& out) {
    const size_t at = out.rfind("  pagebox ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  }
  static std::string Page(const std::string& out) {
    const size_t at = out.rfind("\npage: ");
    return at == std::string::npos ? std::string()
                                   : out.substr(at + 7, out.find('\n', at + 1) - at - 7);
  }
  // "click X Y" into the middle of the page-number box that "bars" shows.
  std::string ClickIntoPageBox(const char* file) {
    const Result r = uiprobe_run::Run(dir_, std::string("open ") + file + " bars");
    const std::string line = PageBox(r.out);
    int l = 0, t = 0, rr = 0, b = 0;
    if (std::sscanf(line.c_str(), "  pagebox 1213 rect=%d %d %d %d", &l, &t, &rr, &b) != 4 ||
        rr <= l)
      return std::string();
    return "click " + std::to_string((l + rr) / 2) + " " + std::to_string((t + b) / 2);
  }
  // The element lines of the last status bar printed: id -> rest.
  static std::map<std::string, std::string> Elements(const std::string& out) {
    return Lines(out.substr(out.rfind("statusbar ")), "  element ");
  }
  fs::path dir_;
};

TEST_F(StatusBarRun, ZoomShowsOnTheSliderAndThePaneWithTheDocumentElements) {
  if (!MakePdf()) GTEST_SKIP() << "pikepdf is not installed for /usr/bin/python3";
  const Result r = uiprobe_run::Run(dir_, "open a.pdf zoom 150 bars");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_NE(r.out.find("statusbar id=59393 shown=1"), std::string::npos) << r.out;
  const auto elements = Elements(r.out);
  ASSERT_EQ(elements.count("63577"), 1u) << r.out;
  EXPECT_NE(elements.at("63577").find("shown=1"), std::string::npos);
  EXPECT_NE(elements.at("63577").find("pos=114"), std::string::npos) << elements.at("63577");
  // 1.5 is not a whole factor: two decimals.
  EXPECT_NE(elements.at("63578").find("text=\"150.00%\""), std::string::npos)
      << elements.at("63578");
  for (const char* id : {"2402", "2403", "63578"})
    EXPECT_NE(elements.at(id).find("shown=1"), std::string::npos) << id;
}

TEST_F(StatusBarRun, TypingAPageNumberAndEnterShowsThatPage) {
  if (!MakeTenPages("ten.pdf", false) || !MakeTenPages("roman.pdf", true))
    GTEST_SKIP() << "pikepdf is not installed for /usr/bin/python3";
  const std::string click = ClickIntoPageBox("ten.pdf");
  ASSERT_FALSE(click.empty());
  // Everything in the box replaced by the typed number.
  const std::string retype = click + " key end key shift+home type ";
  {
    const Result r =
        uiprobe_run::Run(dir_, "open ten.pdf bars " + retype + "7 key enter bars state");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("  pagebox 1213 rect="), std::string::npos) << r.out;
    EXPECT_EQ(Page(r.out), "7") << r.out;
    EXPECT_NE(PageBox(r.out).find("focus=1 items=10 sel=6 text=\"7 / 10\""), std::string::npos)
        << PageBox(r.out);
  }
  {
    // A page label goes to its page.
    const Result r =
        uiprobe_run::Run(dir_, "open roman.pdf " + retype + "iii key enter bars state");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Page(r.out), "3") << r.out;
    EXPECT_NE(PageBox(r.out).find("text=\"iii (3 / 10)\""), std::string::npos) << PageBox(r.out);
  }
  {
    // No such page: the message, then the box shows the current page again.
    const Result r = uiprobe_run::Run(
        dir_,
        "open ten.pdf page 5 answer \"The page number '42' you inputted is not found in this "
        "document.\" 1 " +
            retype + "42 key enter bars state");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(Page(r.out), "5") << r.out;
    EXPECT_NE(PageBox(r.out).find("sel=4 text=\"5 / 10\""), std::string::npos) << PageBox(r.out);
  }
  {
    // Escape puts the page back and goes nowhere; the same page typed
    // shows it in full again.
    const Result r = uiprobe_run::Run(dir_, "open ten.pdf page 5 " + retype + "8 key escape bars " +
                                                retype + "5 key enter bars state");
    ASSERT_EQ(r.code, 0) << r.err;
    const size_t first = r.out.find("  pagebox ");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.substr(first, r.out.find('\n', first) - first).find("sel=4 text=\"5 / 10\""),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Page(r.out), "5") << r.out;
    EXPECT_NE(PageBox(r.out).find("sel=4 text=\"5 / 10\""), std::string::npos) << PageBox(r.out);
  }
}

TEST_F(StatusBarRun, AGermanLanguageFileGivesTheZoomADecimalComma) {
  if (!MakePdf()) GTEST_SKIP() << "pikepdf is not installed for /usr/bin/python3";
  fs::create_directories(dir_ / "program" / "lang");
  std::ofstream(dir_ / "program" / "lang" / "lang_de_de.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n"
         "    <Item id=\"63509\" text=\"Seitenanzeige\"/>\n  </Strings>\n</Language>\n";
  const Result r = uiprobe_run::Run(
      dir_,
      "--program-folder " + (dir_ / "program").string() +
          " open a.pdf zoom 125 bars command 49016 zoom 125 bars command 49001 zoom 125 bars");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> texts;
  for (size_t at = r.out.find("  element 63578 "); at != std::string::npos;
       at = r.out.find("  element 63578 ", at + 1))
    texts.push_back(
        r.out.substr(r.out.find("text=", at), r.out.find('\n', at) - r.out.find("text=", at)));
  ASSERT_EQ(texts.size(), 3u) << r.out;
  EXPECT_EQ(texts[0], "text=\"125.00%\"");
  EXPECT_EQ(texts[1], "text=\"125,00%\"");
  EXPECT_EQ(texts[2], "text=\"125.00%\"");
}

TEST_F(StatusBarRun, WithoutADocumentTheElementsAreHidden) {
  const Result r = uiprobe_run::Run(dir_, "start -- bars");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto elements = Elements(r.out);
  ASSERT_EQ(elements.size(), 4u) << r.out;
  for (const auto& [id, rest] : elements)
    EXPECT_NE(rest.find("shown=0"), std::string::npos) << id << " " << rest;
}

TEST_F(StatusBarRun, ClosingTheLastDocumentHidesTheElementsAgain) {
  if (!MakePdf() || !MakeTenPages("ten.pdf", false))
    GTEST_SKIP() << "pikepdf is not installed for /usr/bin/python3";
  // Two tabs, one closed: the other still drives the elements; then the
  // last one closed leaves none of them, as at a start without a document.
  const Result r = uiprobe_run::Run(dir_,
                                    "open a.pdf open ten.pdf command 57602 settle bars "
                                    "command 57602 settle bars");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t first = r.out.find("statusbar ");
  const size_t second = r.out.rfind("statusbar ");
  ASSERT_LT(first, second) << r.out;
  const auto one_left = Lines(r.out.substr(first, second - first), "  element ");
  ASSERT_EQ(one_left.size(), 4u) << r.out;
  for (const auto& [id, rest] : one_left)
    EXPECT_NE(rest.find("shown=1"), std::string::npos) << id << " " << rest;
  const auto none_left = Elements(r.out);
  ASSERT_EQ(none_left.size(), 4u) << r.out;
  for (const auto& [id, rest] : none_left)
    EXPECT_NE(rest.find("shown=0"), std::string::npos) << id << " " << rest;
}

TEST_F(StatusBarRun, TheShownFlagComesFromTheSettingsAndGoesBack) {
  std::ofstream(dir_ / "hidden.reg")
      << "[Software\\Tanvik\\Pagory\\Windows]\n\"bShowStatusBar\"=dword:00000000\n";
  const Result r = uiprobe_run::Run(
      dir_, "--settings hidden.reg --save-settings out.reg start -- bars command 33262 bars quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t first = r.out.find("statusbar ");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.compare(first, 30, "statusbar id=59393 shown=0 rec"), 0) << r.out;
  EXPECT_NE(r.out.find("statusbar id=59393 shown=1", first + 1), std::string::npos) << r.out;
  const std::string saved = Slurp(dir_ / "out.reg");
  const size_t section = saved.find("[Software\\Tanvik\\Pagory\\Windows]\n");
  ASSERT_NE(section, std::string::npos) << saved;
  const size_t value = saved.find("\"bShowStatusBar\"=dword:00000001", section);
  EXPECT_NE(value, std::string::npos) << saved;
  EXPECT_LT(value, saved.find('[', section + 1));
}

// Regression: the box kept its width of 100 pixels, so a page label with
// its number ("20 (23 / 100)") was cut after "20 (23 / 1".
TEST_F(StatusBarRun, ThePageBoxShowsALongPageLabelWhole) {
  int status = -1;
  uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"import pikepdf\n"
                         "p = pikepdf.new()\n"
                         "for i in range(100): p.add_blank_page()\n"
                         "p.Root.PageLabels = pikepdf.Dictionary(Nums=[0, "
                         "pikepdf.Dictionary(S=pikepdf.Name('/r')), 3, "
                         "pikepdf.Dictionary(S=pikepdf.Name('/D'))])\n"
                         "p.save('labels.pdf')\" && " PAGORY_PYTHON " -c 'import PIL'",
                     &status);
  if (status != 0) GTEST_SKIP() << "pikepdf or PIL is not installed for /usr/bin/python3";
  const Result r = uiprobe_run::Run(
      dir_, "open labels.pdf page 23 settle bars shot a.png page 100 settle bars shot b.png");
  ASSERT_EQ(r.code, 0) << r.err;
  // The text's ink from its first to its last column, left of the drop
  // button (the box's last run of dark columns). A box that cuts its text
  // gives a long and a longer text the same extent.
  auto extent = [&](const std::string& shot, const std::string& line) {
    int l = 0, t = 0, rr = 0, b = 0;
    if (std::sscanf(line.c_str(), "  pagebox 1213 rect=%d %d %d %d", &l, &t, &rr, &b) != 4)
      return -1;
    const std::string columns = uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " -c \"from PIL import Image\n" +
        "im = Image.open('" + shot + "').convert('L')\n" +
        "print(''.join('#' if any(im.getpixel((x, y)) < 100 for y in range(" +
        std::to_string(t + 3) + ", " + std::to_string(b - 3) + ")) else '.' for x in range(" +
        std::to_string(l) + ", " + std::to_string(rr) + ")))\"");
    const size_t button = columns.find_last_of('.', columns.find_last_of('#'));
    const size_t last = columns.find_last_of('#', button);
    const size_t first = columns.find('#');
    return last == std::string::npos || first > last ? -1 : static_cast<int>(last - first);
  };
  const size_t first_box = r.out.find("  pagebox ");
  ASSERT_NE(first_box, std::string::npos) << r.out;
  const std::string at_23 = r.out.substr(first_box, r.out.find('\n', first_box) - first_box);
  ASSERT_NE(at_23.find("text=\"20 (23 / 100)\""), std::string::npos) << at_23;
  ASSERT_NE(PageBox(r.out).find("text=\"97 (100 / 100)\""), std::string::npos) << r.out;
  const int shorter = extent("a.png", at_23);
  const int longer = extent("b.png", PageBox(r.out));
  ASSERT_GT(shorter, 0);
  EXPECT_GT(longer, shorter + 4) << shorter << " " << longer;
}

}  // namespace
}  // namespace uiprobe_statusbar_test
