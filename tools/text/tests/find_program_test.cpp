// The whole program through uiprobe on files made by reportlab and
// pikepdf: find next and previous from the find toolbar over a document's
// text and comments, the end-of-search messages, the progress of a long
// search with its cancel, closing during a search, and the options kept
// between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace find_program_test {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr const char* kMakeFiles = R"(
from reportlab.pdfgen import canvas
import pikepdf
c = canvas.Canvas("five0.pdf", pagesize=(612, 792))
for p in range(1, 6):
    c.setFont("Helvetica", 12)
    c.drawString(72, 720, "Page %d has alpha and beta." % p)
    c.drawString(72, 700, "Another Alpha line on page %d." % p)
    c.showPage()
c.save()
pdf = pikepdf.open("five0.pdf")
with pdf.open_outline() as outline:
    outline.root.append(pikepdf.OutlineItem("Intro alpha chapter", 0))
    outline.root.append(pikepdf.OutlineItem("Other", 2))
square = pdf.make_indirect(pikepdf.Dictionary(
    Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Square, Rect=[300, 300, 400, 400],
    Contents=pikepdf.String("a comment with alpha"), C=[1, 0, 0]))
# With its appearance: one made when the page first shows would mark the
# document changed, which rightly starts a new pass between two commands.
face = pdf.make_stream(b"1 0 0 RG 2 w 1 1 98 98 re S")
face.Type = pikepdf.Name.XObject
face.Subtype = pikepdf.Name.Form
face.BBox = [0, 0, 100, 100]
square.AP = pikepdf.Dictionary(N=face)
pdf.pages[3].Annots = pdf.make_indirect(pikepdf.Array([square]))
pdf.save("five.pdf")
)";

// Long enough that a search of it still runs when the next command comes.
constexpr const char* kMakeLongFile = R"(
from reportlab.pdfgen import canvas
c = canvas.Canvas("long.pdf", pagesize=(612, 792))
for p in range(1, 4001):
    c.setFont("Helvetica", 12)
    c.drawString(72, 720, "Nothing to see on page %d." % p)
    c.showPage()
c.save()
)";

// One page whose text takes the worker a while to read, with the word
// near its top and again near its bottom: the search runs past the moment
// the program goes idle, and its match is on the page already shown.
constexpr const char* kMakeDenseFile = R"(
from reportlab.pdfgen import canvas
c = canvas.Canvas("dense.pdf", pagesize=(612, 792))
c.setFont("Helvetica", 12)
c.drawString(72, 760, "One needle here.")
t = c.beginText(72, 740)
t.setFont("Helvetica", 1)
for n in range(30000):
    t.textLine("filler words %d" % n)
c.drawText(t)
c.setFont("Helvetica", 12)
c.drawString(72, 40, "Another Needle there.")
c.showPage()
c.save()
)";

std::vector<std::string> LinesStarting(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

class FindProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("find_program_");
    ASSERT_FALSE(dir_.empty());
    // make.py runs once per program (see kl_test::MadeFolder).
    static kl_test::MadeFolder made({{"make.py", kMakeFiles}}, PAGORY_PYTHON " make.py");
    if (!made.CopyInto(dir_) || !fs::exists(dir_ / "five.pdf"))
      GTEST_SKIP() << "reportlab or pikepdf is not installed";
    // The test modules' toolbars take a row of their own above the bar.
    for (const bool modules : {false, true}) {
      const Result bar = uiprobe_run::Run(
          dir_, modules ? "--test-modules answer 'Probe Module' 1 findbar quit" : "findbar quit");
      ASSERT_EQ(bar.code, 0) << bar.err;
      std::map<std::string, std::string>& buttons = modules ? module_buttons_ : buttons_;
      for (const std::string& line : LinesStarting(bar.out, "findbar: ")) {
        const std::string head = line.substr(
            0, line.find(line.find(" enabled") != std::string::npos ? " enabled" : " disabled"));
        const size_t y = head.rfind(' ');
        const size_t x = head.rfind(' ', y - 1);
        buttons[head.substr(0, x)] = head.substr(x + 1);
      }
      ASSERT_EQ(buttons.size(), 5u) << bar.out;
    }
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // A click on a find toolbar button; a pause first, so that two clicks
  // in a row are not taken for a double click.
  std::string Click(const std::string& button, bool modules = false) {
    return "advance 1000 click " + (modules ? module_buttons_ : buttons_).at(button) + " ";
  }
  // Types the pattern into the find box and presses Enter.
  std::string Find(const std::string& pattern, bool modules = false) {
    return Click("Find Edit", modules) + "type " + pattern + " key return waitsearch ";
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  bool MakeLongFile() {
    // Made once per program, as the other files (see kl_test::MadeFolder).
    static kl_test::MadeFolder made({{"long.py", kMakeLongFile}}, PAGORY_PYTHON " long.py");
    return made.CopyInto(dir_) && fs::exists(dir_ / "long.pdf");
  }

  fs::path dir_;
  std::map<std::string, std::string> buttons_;
  std::map<std::string, std::string> module_buttons_;
};

TEST_F(FindProgram, FindNextVisitsEveryOccurrenceInOrderWrapsAndThenSaysNoMore) {
  const std::string raw =
      uiprobe_run::Shell("cd '" + dir_.string() + "' && pdftotext -raw five.pdf -");
  if (raw.empty()) GTEST_SKIP() << "pdftotext is not installed";
  size_t occurrences = 0;
  std::string lower = raw;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (size_t at = lower.find("alpha"); at != std::string::npos; at = lower.find("alpha", at + 1))
    ++occurrences;
  ASSERT_EQ(occurrences, 10u);
  std::string script = "start five.pdf -- page 3 " + Find("alpha") + "selection ";
  for (size_t i = 1; i < occurrences; ++i) script += "key return waitsearch selection ";
  // One more step ends the cycle with its message, which stops the run.
  script += "key return waitsearch quit";
  const Result r = Probe(script);
  const std::vector<std::string> steps = LinesStarting(r.out, "selection: ");
  const std::vector<std::string> expected = {"3-3 alpha", "3-3 Alpha", "4-4 alpha", "4-4 Alpha",
                                             "5-5 alpha", "5-5 Alpha", "1-1 alpha", "1-1 Alpha",
                                             "2-2 alpha", "2-2 Alpha"};
  EXPECT_EQ(steps, expected) << r.out;
  EXPECT_EQ(steps.size(), occurrences);
  EXPECT_NE((r.out + r.err).find("No more matches were found."), std::string::npos)
      << r.out << r.err;

  // Find Previous walks back from the last match.
  const Result back = Probe("start five.pdf -- page 3 " + Find("alpha") + "key return waitsearch " +
                            Click("Find Prev") + "waitsearch selection " + Click("Find Prev") +
                            "waitsearch selection quit");
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_EQ(LinesStarting(back.out, "selection: "),
            (std::vector<std::string>{"3-3 alpha", "2-2 Alpha"}))
      << back.out;
}

// The find buttons are greyed while a step runs; once it has ended they
// must take the next press even though nothing but the worker's report
// happened since (no input, no page change).
TEST_F(FindProgram, AButtonPressRightAfterASlowStepIsNotLost) {
  std::ofstream(dir_ / "dense.py") << kMakeDenseFile;
  int status = 0;
  uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " dense.py", &status);
  ASSERT_TRUE(status == 0 && fs::exists(dir_ / "dense.pdf"));
  const Result r =
      Probe("start dense.pdf -- " + Find("needle") + "selection " + Click("Find Next") +
            "waitsearch selection " + Click("Find Prev") + "waitsearch selection quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(LinesStarting(r.out, "selection: "),
            (std::vector<std::string>{"1-1 needle", "1-1 Needle", "1-1 needle"}))
      << r.out;
}

TEST_F(FindProgram, WithoutADocumentFindIsDisabledButTheOptionsOpenAndTheBoxTakesText) {
  const Result r = Probe(Click("Find Edit") + "type abc findbar menu esc " + Click("Filter") +
                         "popup open five.pdf findbar quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> bar = LinesStarting(r.out, "findbar: ");
  ASSERT_EQ(bar.size(), 10u) << r.out;
  auto state = [&](size_t run, const std::string& name) {
    for (size_t i = run * 5; i < run * 5 + 5; ++i)
      if (bar[i].rfind(name + " ", 0) == 0) {
        const size_t at = bar[i].find(" enabled") != std::string::npos ? bar[i].find(" enabled")
                                                                       : bar[i].find(" disabled");
        return bar[i].substr(at + 1);
      }
    return std::string();
  };
  EXPECT_EQ(state(0, "Find Edit").substr(0, 13), "enabled \"abc\"") << r.out;
  EXPECT_EQ(state(0, "Find Next"), "disabled");
  EXPECT_EQ(state(0, "Find Prev"), "disabled");
  EXPECT_EQ(state(0, "Filter"), "enabled");
  EXPECT_EQ(LinesStarting(r.out, "popup: ").size(), 6u) << r.out;
  // With a document and the text the commands can run.
  EXPECT_EQ(state(1, "Find Next"), "enabled") << r.out;
  EXPECT_EQ(state(1, "Find Prev"), "enabled") << r.out;
}

TEST_F(FindProgram, AWordFoundNowhereSaysNoMatchesAfterOneCycle) {
  const Result r = Probe("start five.pdf -- page 2 " + Find("gamma") + "quit");
  EXPECT_NE(r.code, 0) << "the message box is left unanswered";
  EXPECT_NE((r.out + r.err).find("No matches were found."), std::string::npos) << r.out << r.err;
}

TEST_F(FindProgram, WithCommentsTheSquareOfPageFourIsSelectedAfterThePagesTextHits) {
  const Result r =
      Probe("--test-modules answer 'Probe Module' 1 start five.pdf -- page 4 menu 32774 " +
            Click("Filter", true) + Find("alpha", true) +
            "selection key return waitsearch selection " + "key return waitsearch annots 4 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(LinesStarting(r.out, "selection: "),
            (std::vector<std::string>{"4-4 alpha", "4-4 Alpha"}))
      << r.out;
  EXPECT_NE(r.out.find("Square "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("selected=1"), std::string::npos) << r.out;
}

TEST_F(FindProgram, WithBookmarksTheOutlineHitIsReportedOnEnteringPageOne) {
  // Pages 4 and 5 hold four hits; then the first page is entered.
  std::string script =
      "--test-modules --marker marker.txt answer 'Probe Module' 1 start five.pdf "
      "-- page 4 menu 32773 " +
      Click("Filter", true) + Find("alpha", true);
  for (int i = 0; i < 4; ++i) script += "key return waitsearch selection ";
  script += "key return waitsearch selection quit";
  const Result r = Probe(script);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(LinesStarting(r.out, "selection: "),
            (std::vector<std::string>{"4-4 Alpha", "5-5 alpha", "5-5 Alpha", "none", "1-1 alpha"}))
      << r.out;
  // The outline's first item, "Intro alpha chapter", handed to the link.
  EXPECT_EQ(LinesStarting(uiprobe_run::Slurp(dir_ / "marker.txt"), "bookmark select "),
            std::vector<std::string>{"0"});
}

TEST_F(FindProgram, ALongSearchShowsItsProgressAfterASecondAndEscapeCancelsItSilently) {
  ASSERT_TRUE(MakeLongFile());
  // The clock must pass a second inside the worker's loop, which begins a
  // moment of real time after Enter: three pictures take that moment (one
  // was seen to end before the loop began once painting got faster). Under
  // a heavy load the loop may begin later still, so the clock moves on
  // twice more, a picture apart; then the run is tried again.
  Result r;
  for (int attempt = 0; attempt < 4; ++attempt) {
    r = Probe("start long.pdf -- " + Click("Find Edit") +
              "type zzz key return shot wait.png shot wait.png shot wait.png advance 1500 "
              "shot wait.png advance 1500 shot wait.png advance 1500 "
              "tree key escape waitsearch quit");
    // The window can show before its first text arrives from the worker.
    if (r.out.find("\"Progress") != std::string::npos &&
        r.out.find("\"Searching For: ") != std::string::npos)
      break;
  }
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("\"Progress"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Searching For: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/4000\""), std::string::npos) << r.out;
  // Cancelled and acknowledged, without a message.
  EXPECT_NE(r.out.find("search: 6"), std::string::npos) << r.out;
}

TEST_F(FindProgram, ClosingTheDocumentDuringASearchEndsCleanly) {
  ASSERT_TRUE(MakeLongFile());
  // A search that ended before the close shows its message (answered
  // here) and leaves state 2: then the run is tried again.
  Result r;
  for (int attempt = 0; attempt < 4; ++attempt) {
    r = Probe("answer 'Kelst Reader' 1 start long.pdf -- " + Click("Find Edit") +
              "type zzz key return command 57602 waitsearch app quit");
    if (r.out.find("search: 6") != std::string::npos) break;
  }
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("search: 6"), std::string::npos) << "the close stopped the step\n" << r.out;
  EXPECT_NE(r.out.find("documents: 0"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;
}

TEST_F(FindProgram, TheOptionsChosenInTheDropDownAreKeptForTheNextRun) {
  const Result first = Probe("--save-settings saved.reg menu 10430 " + Click("Filter") +
                             "menu 32773 " + Click("Filter") + "quit");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string saved = uiprobe_run::Slurp(dir_ / "saved.reg");
  EXPECT_NE(saved.find("\"Option_Case\"=dword:00000001"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"Option_IncBmark\"=dword:00000001"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"Option_WholeWord\"=dword:00000000"), std::string::npos) << saved;
  const Result next = Probe("--settings saved.reg menu esc " + Click("Filter") + "popup quit");
  ASSERT_EQ(next.code, 0) << next.err;
  const std::vector<std::string> items = LinesStarting(next.out, "popup: ");
  ASSERT_GE(items.size(), 4u) << next.out;
  EXPECT_EQ(items[0], "10427 &Whole Words Only enabled");
  EXPECT_EQ(items[1], "10430 &Case-Sensitive enabled checked");
  EXPECT_EQ(items[2], "32773 I&nclude Bookmarks enabled checked");
  EXPECT_EQ(items[3], "32774 Incl&ude Comments enabled");
}

// Each drop-down shows the options as they are when it opens: one chosen
// in the previous drop-down is checked in the next, and one chosen again is
// unchecked, with a document open as without one.
TEST_F(FindProgram, EachDropDownShowsTheOptionsAsTheyAreNow) {
  for (const std::string start : {"", "start five.pdf -- "}) {
    const Result r = Probe(start + "menu 10430 " + Click("Filter") + "menu 32774 " +
                           Click("Filter") + "menu esc " + Click("Filter") + "popup menu 10430 " +
                           Click("Filter") + "menu esc " + Click("Filter") + "popup quit");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> items = LinesStarting(r.out, "popup: ");
    ASSERT_EQ(items.size(), 12u) << r.out;
    EXPECT_EQ(items[0], "10427 &Whole Words Only enabled") << start;
    EXPECT_EQ(items[1], "10430 &Case-Sensitive enabled checked") << start;
    EXPECT_EQ(items[3], "32774 Incl&ude Comments enabled checked") << start;
    EXPECT_EQ(items[7], "10430 &Case-Sensitive enabled") << start;
    EXPECT_EQ(items[9], "32774 Incl&ude Comments enabled checked") << start;
  }
}

}  // namespace find_program_test
