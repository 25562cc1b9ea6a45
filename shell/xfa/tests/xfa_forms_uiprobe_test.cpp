// XFA forms in the whole program, through uiprobe on forms pikepdf writes
// (xfa_forms.py): a dynamic form opens with its layout's pages and draws
// its fields where `xfaprobe render` draws them, a static one keeps its
// PDF pages, a form the engine cannot load is refused with its message, a
// plain PDF opens as before; and on a form with a text field, a check box
// and a button the cursor follows the widgets, a resting pointer shows the
// tooltip after 800 ms (every move restarting the delay), and Copy and
// Paste move text between the fields and the clipboard; printing a dynamic
// form prints its layout's pages with their fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace xfa_forms_uiprobe_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;
using uiprobe_run::Shell;

// Main-window rectangle of a page, from "rect N: L T R B".
struct PageRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  double Scale() const { return (right - left) / 612.0; }
  // The main-window point of a page point (points from the top-left).
  std::string At(double x, double y) const {
    return std::to_string(left + static_cast<int>(std::lround(x * Scale()))) + " " +
           std::to_string(top + static_cast<int>(std::lround(y * Scale())));
  }
};

PageRect ReadRect(const std::string& out, int page) {
  PageRect r;
  const std::string key = "rect " + std::to_string(page) + ": ";
  const size_t at = out.find(key);
  if (at != std::string::npos)
    std::sscanf(out.c_str() + at + key.size(), "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom);
  return r;
}

int CountLines(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) count += line.find(part) != std::string::npos;
  return count;
}

// The data values of a saved form: "PATH=TEXT" lines in document order.
std::vector<std::string> ValueLines(const std::string& listing) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string ValueOf(const std::vector<std::string>& lines, const std::string& path) {
  for (const std::string& line : lines)
    if (line.rfind(path + "=", 0) == 0) return line.substr(path.size() + 1);
  return "(none)";
}

constexpr const char* kKinds[] = {"dynamic",  "static",     "broken",  "plain",  "widgets",
                                  "scripted", "jsscripted", "jsfield", "jspages"};

class XFAFormsProgram : public ::testing::Test {
 protected:
  // The forms every test starts from are made once for the suite (each
  // make starts Python with pikepdf) and copied into each test's folder,
  // so a test that saves over one leaves the next its own fresh copy.
  static void SetUpTestSuite() {
    int status = 0;
    Shell(PAGORY_PYTHON " -c 'import pikepdf, PIL'", &status);
    have_tools_ = status == 0;
    if (!have_tools_) return;
    made_ = uiprobe_run::MakeTempDir("xfa_forms_made_");
    if (made_.empty()) return;
    for (const char* kind : kKinds) {
      Shell("cd '" + made_.string() + "' && " PAGORY_PYTHON " '" PAGORY_XFA_FORMS_SCRIPT "' make " +
                kind + " " + kind + ".pdf",
            &status);
      make_status_[kind] = status;
    }
  }
  static void TearDownTestSuite() {
    if (!made_.empty()) fs::remove_all(made_);
    made_.clear();
    make_status_.clear();
  }

  void SetUp() override {
    if (!have_tools_) GTEST_SKIP() << "python3-pikepdf or python3-pil is missing";
    ASSERT_FALSE(made_.empty());
    dir_ = uiprobe_run::MakeTempDir("xfa_forms_uiprobe_");
    ASSERT_FALSE(dir_.empty());
    for (const char* kind : kKinds) {
      ASSERT_EQ(make_status_[kind], 0) << kind;
      const std::string file = std::string(kind) + ".pdf";
      std::error_code error;
      fs::copy_file(made_ / file, dir_ / file, error);
      ASSERT_FALSE(error) << kind << ": " << error.message();
    }
    // The form highlight would fill the fields; without it a capture shows
    // the fields' own looks.
    std::FILE* reg = std::fopen((dir_ / "plain.reg").c_str(), "w");
    ASSERT_NE(reg, nullptr);
    std::fputs("[Software\\Tanvik\\Pagory\\GlobalData\\Widget]\n\"HighLight\"=dword:00000000\n",
               reg);
    std::fclose(reg);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string Script(const std::string& args, int* status = nullptr) {
    return Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " '" PAGORY_XFA_FORMS_SCRIPT "' " + args,
        status);
  }
  Result Probe(const std::string& commands) {
    return uiprobe_run::Run(dir_, "--settings plain.reg " + commands);
  }
  // The share of each field rectangle's pixels that differ between the
  // capture and the form's own drawing of the page.
  std::string Compare(const std::string& shot, int page, const PageRect& rect,
                      const std::string& fields) {
    const std::string render = "render" + std::to_string(page) + ".png";
    int status = 0;
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.6f", rect.Scale());
    Shell("cd '" + dir_.string() + "' && '" PAGORY_BIN_DIR "/xfaprobe' render --page " +
              std::to_string(page) + " --scale " + scale + " dynamic.pdf " + render,
          &status);
    if (status != 0) return "xfaprobe failed";
    return Script("compare " + shot + " " + render + " " + std::to_string(rect.left) + " " +
                  std::to_string(rect.top) + " " + scale + " " + fields);
  }
  // Makes the kind's PDF as file; its first page's rectangle at 100%
  // (empty when either fails).
  PageRect Made(const std::string& kind, const std::string& file) {
    int status = 0;
    Script("make " + kind + " " + file, &status);
    if (status != 0) return PageRect{};
    const Result where = Probe("open " + file + " zoom 100 rect 1");
    return where.code == 0 ? ReadRect(where.out, 1) : PageRect{};
  }
  static double Differ(const std::string& listing) {
    const size_t at = listing.find(" differ ");
    return at == std::string::npos ? 1.0 : std::stod(listing.substr(at + 8));
  }

  fs::path dir_;
  static inline bool have_tools_ = false;
  static inline fs::path made_;
  static inline std::map<std::string, int> make_status_;
};

TEST_F(XFAFormsProgram, ADynamicFormTakesItsLayoutsPagesAndDrawsItsFieldsAsTheFormDoes) {
  const Result r = Probe(
      "open dynamic.pdf zoom 100 rect 1 shot page1.png page 2 rect 2 "
      "shot page2.png state modified");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("open: 1"), std::string::npos) << r.out;
  // Laying out and drawing the form is no edit of it.
  EXPECT_NE(r.out.find("\nmodified 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("pages 2 active"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\npage: 2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\npages: 2\n"), std::string::npos) << r.out;
  EXPECT_EQ(Probe("open dynamic.pdf page 3").code, 4) << "the layout has two pages";

  const PageRect first = ReadRect(r.out, 1);
  const PageRect second = ReadRect(r.out, 2);
  ASSERT_GT(first.right, first.left) << r.out;
  ASSERT_GT(second.right, second.left) << r.out;
  const std::string one = Compare("page1.png", 1, first, "72,100,200,30");
  EXPECT_LE(Differ(one), 0.02) << one;
  const std::string two = Compare("page2.png", 2, second, "72,150,200,30");
  EXPECT_LE(Differ(two), 0.02) << two;
}

// An initialize script reaches the form model through the binding classes
// the program installs at start-up: the field it writes shows the model's
// class name, on screen as in xfaprobe's run of the same file.
TEST_F(XFAFormsProgram, AnInitializeScriptWritesAFieldThroughTheBindings) {
  const Result r = Probe("open scripted.pdf zoom 100 rect 1 shot scripted.png");
  ASSERT_EQ(r.code, 0) << r.err;
  const PageRect page = ReadRect(r.out, 1);
  ASSERT_GT(page.right, page.left) << r.out;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", page.Scale());
  const std::string ink =
      Script("ink scripted.png " + std::to_string(page.left) + " " + std::to_string(page.top) +
             " " + scale + " 72,150,200,30 72,200,200,30");
  int shown = -1, blank = -1;
  std::sscanf(ink.c_str(), "ink 72,150,200,30 %d\nink 72,200,200,30 %d", &shown, &blank);
  EXPECT_GT(shown, 20) << ink;
  EXPECT_EQ(blank, 0) << ink;
  int status = 0;
  const std::string run = Shell(
      "cd '" + dir_.string() + "' && '" PAGORY_BIN_DIR "/xfaprobe' run scripted.pdf", &status);
  ASSERT_EQ(status, 0) << run;
  EXPECT_NE(run.find("form1[0].shown[0] = Form\n"), std::string::npos) << run;
}

// A JavaScript initialize script reaches the element classes: a text
// node's value stores null as "null", a numeric field reads a number (0.1
// exactly), an attribute write sticks, a refused presence throws and keeps
// the old value, and the container table answers; each check that holds
// writes "ok" into its own field.
TEST_F(XFAFormsProgram, AJavaScriptInitializeScriptReachesTheElementClasses) {
  const Result r = Probe("open jsscripted.pdf zoom 100 rect 1 shot jsscripted.png command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const PageRect page = ReadRect(r.out, 1);
  ASSERT_GT(page.right, page.left) << r.out;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", page.Scale());
  const char* const checks[] = {"r_null", "r_number", "r_point", "r_attr", "r_refused", "r_group"};
  std::string rects;
  for (int i = 0; i < 6; ++i) rects += " 72," + std::to_string(150 + 50 * i) + ",200,30";
  const std::string ink = Script("ink jsscripted.png " + std::to_string(page.left) + " " +
                                 std::to_string(page.top) + " " + scale + rects);
  std::istringstream lines(ink);
  std::string line;
  for (const char* check : checks) {
    ASSERT_TRUE(std::getline(lines, line)) << ink;
    int dark = -1;
    std::sscanf(line.c_str(), "ink %*s %d", &dark);
    EXPECT_GT(dark, 20) << check << "\n" << ink;
  }
  // The same marks as the saved file holds them.
  const std::vector<std::string> saved = ValueLines(Script("values jsscripted.pdf"));
  for (const char* check : checks)
    EXPECT_EQ(ValueOf(saved, std::string("form1/") + check), "ok") << check;
}

// A JavaScript click script on the field, event, layout and host classes:
// numeric fields read their texts as the nearest double and a sum of two
// stores the engine's text of the double sum; the event's target moves to
// a field and stays when a text is written; integers are not narrowed and
// reset leaves a fresh record; item indexes as strings; the host's texts
// and the layout's page. Nothing is written before the click.
TEST_F(XFAFormsProgram, AJavaScriptClickScriptReachesTheFieldEventLayoutAndHost) {
  const Result where = Probe("open jsfield.pdf zoom 100 rect 1");
  ASSERT_EQ(where.code, 0) << where.err;
  const PageRect page = ReadRect(where.out, 1);
  ASSERT_GT(page.right, page.left) << where.out;
  const Result r = Probe("open jsfield.pdf zoom 100 shot before.png click " + page.At(122, 115) +
                         " settle shot after.png command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", page.Scale());
  const char* const checks[] = {"f_number", "f_sum",  "f_target", "f_event",
                                "f_items",  "f_host", "f_layout"};
  std::string rects;
  for (int i = 0; i < 7; ++i) rects += " 72," + std::to_string(150 + 50 * i) + ",200,30";
  const std::string origin =
      std::to_string(page.left) + " " + std::to_string(page.top) + " " + scale;
  for (const char* shot : {"before.png", "after.png"}) {
    const std::string ink = Script(std::string("ink ") + shot + " " + origin + rects);
    std::istringstream lines(ink);
    std::string line;
    for (const char* check : checks) {
      ASSERT_TRUE(std::getline(lines, line)) << ink;
      int dark = -1;
      std::sscanf(line.c_str(), "ink %*s %d", &dark);
      if (std::string(shot) == "before.png")
        EXPECT_EQ(dark, 0) << check << "\n" << ink;
      else
        EXPECT_GT(dark, 20) << check << "\n" << ink;
    }
  }
  const std::vector<std::string> saved = ValueLines(Script("values jsfield.pdf"));
  for (const char* check : checks)
    EXPECT_EQ(ValueOf(saved, std::string("form1/") + check), "ok") << check;
}

// The host's dialogs answer the script: Yes of a Yes/No question box is 4,
// the typed answer of the prompt comes back; the title the script sets
// is the saved file's Info title (the form's PDF had no Info), and the
// beep above 4 is the simple beep.
TEST_F(XFAFormsProgram, AJavaScriptClickScriptTalksToTheViewerThroughTheHost) {
  const Result where = Probe("open jsfield.pdf zoom 100 rect 1");
  ASSERT_EQ(where.code, 0) << where.err;
  const PageRect page = ReadRect(where.out, 1);
  ASSERT_GT(page.right, page.left) << where.out;
  // 25609 is the prompt's OK button, 6 the box's Yes.
  const Result r = Probe("open jsfield.pdf zoom 100 answer m 6 answer Asked 25609 typed click " +
                         page.At(370, 365) + " settle shot ask.png shell command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("beep 4294967295\n"), std::string::npos) << r.out;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", page.Scale());
  const std::string ink =
      Script("ink ask.png " + std::to_string(page.left) + " " + std::to_string(page.top) + " " +
             scale + " 320,400,200,30 320,450,200,30");
  int box = -1, answer = -1;
  std::sscanf(ink.c_str(), "ink 320,400,200,30 %d\nink 320,450,200,30 %d", &box, &answer);
  EXPECT_GT(box, 20) << ink;
  EXPECT_GT(answer, 20) << ink;
  const std::vector<std::string> saved = ValueLines(Script("values jsfield.pdf"));
  EXPECT_EQ(ValueOf(saved, "form1/f_box"), "ok");
  EXPECT_EQ(ValueOf(saved, "form1/f_answer"), "ok");
  int status = 0;
  const std::string title = Shell("cd '" + dir_.string() +
                                      "' && " PAGORY_PYTHON
                                      " -c \"import pikepdf; "
                                      "print(pikepdf.open('jsfield.pdf').docinfo.get('/Title'))\"",
                                  &status);
  ASSERT_EQ(status, 0) << title;
  EXPECT_EQ(title, "T\n");
}

// A change script reads the typed character from the event; a FormCalc
// click script reaches the host too (type 2 is the question sound, 32).
TEST_F(XFAFormsProgram, AChangeScriptReadsTheTypedTextAndFormCalcReachesTheHost) {
  // A screen tall enough that the changed field lies wholly above the
  // status bar at 100%.
  const std::string screen = "--screen 1280x1100 ";
  const Result where = Probe(screen + "open jsfield.pdf zoom 100 rect 1");
  ASSERT_EQ(where.code, 0) << where.err;
  const PageRect page = ReadRect(where.out, 1);
  ASSERT_GT(page.right, page.left) << where.out;
  const Result r = Probe(screen + "open jsfield.pdf zoom 100 click " + page.At(420, 515) +
                         " type k settle click " + page.At(370, 565) +
                         " settle shot change.png shell command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("beep 32\n"), std::string::npos) << r.out;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", page.Scale());
  const std::string ink = Script("ink change.png " + std::to_string(page.left) + " " +
                                 std::to_string(page.top) + " " + scale + " 320,600,200,30");
  int dark = -1;
  std::sscanf(ink.c_str(), "ink 320,600,200,30 %d", &dark);
  EXPECT_GT(dark, 5) << ink;
  EXPECT_EQ(ValueOf(ValueLines(Script("values jsfield.pdf")), "form1/f_change"), "k");
}

// A script's currentPage is 0-based: 2 shows the third page of five; 5,
// the page count, changes nothing.
TEST_F(XFAFormsProgram, AScriptsCurrentPageShowsThatPage) {
  const Result where = Probe("open jspages.pdf zoom 100 rect 1");
  ASSERT_EQ(where.code, 0) << where.err;
  const PageRect page = ReadRect(where.out, 1);
  ASSERT_GT(page.right, page.left) << where.out;
  const struct {
    const char* typed;
    const char* shown;
  } kCases[] = {{"2", "\npage: 3\n"}, {"5", "\npage: 2\n"}};
  for (const auto& c : kCases) {
    // Page 2's button and field lie where page 1's do once page 2 is shown.
    const Result r = Probe("open jspages.pdf zoom 100 page 2 click " + page.At(122, 165) +
                           " type " + c.typed + " click " + page.At(122, 115) + " settle state");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.typed << "\n" << r.out;
  }
}

TEST_F(XFAFormsProgram, StaticBrokenAndPlainFormsOpenAsTheirKindSays) {
  const Result stat = Probe("open static.pdf");
  ASSERT_EQ(stat.code, 0) << stat.err;
  EXPECT_NE(stat.out.find("tab: static.pdf pages 1 active"), std::string::npos)
      << "a static form keeps its PDF pages\n"
      << stat.out;

  const Result broken = Probe("answer TEXT2026 1 open broken.pdf");
  EXPECT_EQ(broken.code, 0) << "the message was shown and answered\n" << broken.err;
  EXPECT_NE(broken.out.find("open: 0"), std::string::npos) << broken.out;
  EXPECT_EQ(CountLines(broken.out, "tab: "), 0) << broken.out;

  const Result plain = Probe("open plain.pdf");
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_NE(plain.out.find("tab: plain.pdf pages 1 active"), std::string::npos) << plain.out;
}

TEST_F(XFAFormsProgram, TheCursorAndTheTooltipFollowThePointer) {
  const Result where = Probe("open widgets.pdf zoom 100 rect 1");
  ASSERT_EQ(where.code, 0) << where.err;
  const PageRect page = ReadRect(where.out, 1);
  ASSERT_GT(page.right, page.left) << where.out;
  const std::string name = page.At(172, 115);
  const std::string go = page.At(122, 235);
  const Result cursors =
      Probe("open widgets.pdf zoom 100 hover " + name + " cursor hover " + go + " cursor");
  ASSERT_EQ(cursors.code, 0) << cursors.err;
  EXPECT_NE(cursors.out.find("cursor: IDC_IBEAM\ncursor: IDC_ARROW"), std::string::npos)
      << cursors.out;

  const std::string tip = "KelstReaderAnnotTooltipClass";
  const std::string start = "open widgets.pdf zoom 100 hover " + name;
  const std::string moved = page.At(173, 115);
  const struct {
    std::string commands;
    int shown;
  } kCases[] = {
      {start + " advance 799 tree", 0},
      {start + " advance 800 tree", 1},
      {start + " advance 700 hover " + moved + " advance 700 tree", 0},
      {start + " advance 700 hover " + moved + " advance 800 tree", 1},
  };
  for (const auto& c : kCases) {
    const Result r = Probe(c.commands);
    ASSERT_EQ(r.code, 0) << c.commands << "\n" << r.err;
    EXPECT_EQ(CountLines(r.out, tip), c.shown) << c.commands;
  }
}

TEST_F(XFAFormsProgram, CopyAndPasteMoveTextBetweenTheFieldsAndTheClipboard) {
  const Result where = Probe("open widgets.pdf zoom 100 rect 1");
  ASSERT_EQ(where.code, 0) << where.err;
  const PageRect page = ReadRect(where.out, 1);
  ASSERT_GT(page.right, page.left) << where.out;
  // Select All 57642, Copy 57634, Paste 57637.
  const Result r = Probe("open widgets.pdf zoom 100 click " + page.At(172, 115) +
                         " type Hello command 57642 command 57634 clip click " + page.At(172, 315) +
                         " type 'A ' command 57637 command 57642 command 57634 clip");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("clip: CF_UNICODETEXT 12 Hello\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("clip: CF_UNICODETEXT 16 A Hello\n"), std::string::npos) << r.out;
}

TEST_F(XFAFormsProgram, PrintingADynamicFormPrintsItsLayoutsPagesWithTheirFields) {
  int status = 0;
  Shell("pdftoppm -v", &status);
  if (status != 0) GTEST_SKIP() << "pdftoppm is missing";
  fs::create_directories(dir_ / "jobs");
  const Result r = Probe("--fake-printer P:default open dynamic.pdf print 1 jobs jobs");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_NE(r.out.find("job 1: P \"dynamic.pdf\" pages 2 "), std::string::npos) << r.out;
  Shell("cd '" + dir_.string() + "/jobs' && pdftoppm -r 50 -png job-1.pdf sheet", &status);
  ASSERT_EQ(status, 0);
  double box[2][4] = {};
  for (int i = 0; i < 2; ++i) {
    const std::string said = Script("redbox jobs/sheet-" + std::to_string(i + 1) + ".png");
    ASSERT_EQ(std::sscanf(said.c_str(), "box %lf %lf %lf %lf", &box[i][0], &box[i][1], &box[i][2],
                          &box[i][3]),
              4)
        << "sheet " << i + 1 << " has no field border: " << said;
  }
  // The same field size on both sheets, the second 50 points lower on its
  // page (a page of about 800 points on the sheet).
  EXPECT_NEAR(box[0][2] - box[0][0], box[1][2] - box[1][0], 0.01);
  EXPECT_NEAR(box[0][0], box[1][0], 0.01);
  EXPECT_NEAR(box[1][1] - box[0][1], 50.0 / 792.0, 0.02);
}

// "NAME=VALUE; NAME=VALUE ..." as a result field holds it, into a map.
std::map<std::string, std::string> Entries(const std::string& text) {
  std::map<std::string, std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("; ", start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    const size_t equals = entry.find('=');
    if (equals != std::string::npos) out[entry.substr(0, equals)] = entry.substr(equals + 1);
    start = end + 2;
  }
  return out;
}

// JavaScript click scripts on repeating rows, radio groups, subforms and
// data values, each writing what it saw into a result field; the form is
// saved and its data read back from the file. Rows come and go on the
// page without the reader losing track of their widgets, and the buttons
// of a group follow its value on screen. The program's string table has
// no script message texts, so a failure shows its where-text alone.
TEST_F(XFAFormsProgram, JavaScriptDrivesRowsGroupsSubformsAndDataValues) {
  const PageRect page = Made("jsrows", "jsrows.pdf");
  ASSERT_GT(page.right, page.left);
  const Result r = Probe("open jsrows.pdf zoom 100 click " + page.At(50, 50) + " settle click " +
                         page.At(50, 90) + " settle click " + page.At(50, 130) + " settle click " +
                         page.At(50, 170) + " settle shot rows.png command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> saved = ValueLines(Script("values jsrows.pdf"));

  const auto args = Entries(ValueOf(saved, "form1/a_args"));
  const auto exec = Entries(ValueOf(saved, "form1/e_exec"));
  const auto values = Entries(ValueOf(saved, "form1/v_out"));
  const struct {
    const std::map<std::string, std::string>& seen;
    const char* name;
    const char* expected;  // the beginning of what the script saw
  } kCases[] = {
      // Instance manager arguments: "2a", a boolean and a null merge are
      // refused, "+2" is taken; more arguments than the maximum are
      // refused; the count ends at the maximum; moving exchanges two rows.
      {args, "count", "3"},
      {args, "2a", "E InstanceManager.insertInstance:"},
      {args, "bool", "E InstanceManager.insertInstance:"},
      {args, "nullmerge", "E InstanceManager.insertInstance:"},
      {args, "add12", "E InstanceManager.addInstance:"},
      {args, "plus2", "4"},
      {args, "atmax", "E InstanceManager.addInstance:"},
      {args, "set5", "4"},
      {args, "move03", "R,Q,,P"},
      {args, "index", "3"},
      {args, "remove-1", "E InstanceManager.removeInstance:"},
      {args, "move-1", "undefined"},
      // Events run by name, case kept; a number is refused under
      // JavaScript; event methods take no argument; selectedMember fails.
      {exec, "gclick", "group 2"},
      {exec, "gClick", "E ExclGroup.execEvent:"},
      {exec, "g5", "E ExclGroup.execEvent:"},
      {exec, "B5", "E Subform.execEvent:"},
      {exec, "Bclick", "B clicked"},
      {exec, "calc1", "E ExclGroup.execCalculate:"},
      {exec, "init1", "E Subform.execInitialize:"},
      {exec, "none", "E ExclGroup.execEvent:"},
      {exec, "sel", "E ExclGroup.selectedMember:"},
      {exec, "mgr", "_B"},
      {exec, "same", "true"},
      {exec, "cb", "E checkbutton.borderColor:"},
      // A group's null is the runtime's text for it; a group's value picks
      // its button; a data value's null is empty; override reads booleans.
      {values, "g", "null"},
      {values, "h", "//3"},
      {values, "vnull", "[]"},
      {values, "visnull", "true"},
      {values, "o5", "true"},
      {values, "o0", "false"},
  };
  for (const auto& c : kCases) {
    const auto it = c.seen.find(c.name);
    ASSERT_NE(it, c.seen.end()) << c.name << "\n" << r.out;
    EXPECT_EQ(it->second.rfind(c.expected, 0), 0u) << c.name << ": " << it->second;
  }
  EXPECT_NE(exec.at("gClick").find("Click"), std::string::npos) << exec.at("gClick");

  // The inserted row's data goes where it was inserted; moving rows
  // leaves the data in its order. The second set lost every row.
  std::vector<std::string> rows, second;
  for (const std::string& line : saved) {
    if (line.rfind("form1/rows/row/c=", 0) == 0) rows.push_back(line.substr(17));
    if (line.rfind("form1/rows/q/", 0) == 0) second.push_back(line);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"P", "Q", "", "R"}));
  EXPECT_TRUE(second.empty()) << second.front();
  EXPECT_EQ(ValueOf(saved, "form1/l_out"), "count=0");
  EXPECT_EQ(ValueOf(saved, "form1/g"), "null");
  EXPECT_EQ(ValueOf(saved, "form1/pick"), "3");
  EXPECT_EQ(ValueOf(saved, "form1/v"), "w");

  // On screen: group g has no button on, group pick its third.
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", page.Scale());
  const std::string ink = Script("ink rows.png " + std::to_string(page.left) + " " +
                                 std::to_string(page.top) + " " + scale +
                                 " 100,400,20,20 130,400,20,20 160,400,20,20"
                                 " 100,440,20,20 130,440,20,20 160,440,20,20");
  int dots[6] = {-1, -1, -1, -1, -1, -1};
  std::istringstream lines(ink);
  std::string line;
  for (int& dot : dots) {
    if (!std::getline(lines, line)) break;
    std::sscanf(line.c_str(), "ink %*s %d", &dot);
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dots[i], 0) << i << "\n" << ink;
  EXPECT_GT(dots[5], 5) << ink;
}

// JavaScript reaches a script's, a picture's and a password's content by
// the property's own name, "{default}": null and undefined empty it, an
// object and a number are stored as their texts. The object itself
// converts as every host object does, and assigning to it (a dynamic
// member under JavaScript) changes nothing. An unnamed event is "#event";
// a "packet" tag answers its attribute methods with nothing. Attribute
// rows of the element classes take JavaScript writes.
TEST_F(XFAFormsProgram, JavaScriptReachesDefaultContentByItsName) {
  const PageRect page = Made("jsdefault", "jsdefault.pdf");
  ASSERT_GT(page.right, page.left);
  const Result r =
      Probe("open jsdefault.pdf zoom 100 click " + page.At(50, 50) + " settle command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> saved = ValueLines(Script("values jsdefault.pdf"));
  const auto seen = Entries(ValueOf(saved, "form1/d_out"));
  const struct {
    const char* name;
    const char* expected;
  } kCases[] = {
      {"s", "1|script"},
      {"p", "text{999}|"},
      {"sobj", "[object KlObj]"},
      {"sassign", "1"},
      {"swrite", "[],[],[[object Object]],[12]"},
      {"pwrite", "[],[],[[object Object]],[12]"},
      {"hashevent", "event"},
      {"pw", "pw|pw|#p|password"},
      {"pwnull", "null"},
      {"pwdefault", "[]"},
      {"pk", "packet[]"},
      {"pkset", "undefined"},
      {"pkget", "undefined"},
      {"pkremove", "undefined"},
      {"fremove", "undefined"},
  };
  for (const auto& c : kCases) {
    const auto it = seen.find(c.name);
    ASSERT_NE(it, seen.end()) << c.name;
    EXPECT_EQ(it->second, c.expected) << c.name;
  }
  EXPECT_EQ(seen.size(), std::size(kCases));

  // Attribute rows written from JavaScript read back as text, converted
  // by the document model alone: a refused enumeration keeps its value, a
  // number is a measurement or rounds, JavaScript false stores true.
  const auto attributes = Entries(ValueOf(saved, "form1/a_out"));
  const std::map<std::string, std::string> expected = {
      {"textEdit.hScrollPolicy", "off:string"},
      {"para.hAlign", "right:string"},
      {"font.typeface", "Courier:string"},
      {"font.posture", "normal:string"},
      {"font.size", "11.999000:string"},
      {"edge.cap", "round:string"},
      {"corner.join", "round:string"},
      {"fill.presence", "hidden:string"},
      {"caption.placement", "top:string"},
      {"validate.nullTest", "error:string"},
      {"checkButton.shape", "round:string"},
      {"checkButton.allowNeutral", "1:string"},
      {"choiceList.open", "always:string"},
      {"button.highlight", "outline:string"},
      {"breakBefore.targetType", "contentArea:string"},
      {"bookend.leader", "x:string"},
      {"area.colSpan", "3:string"},
      {"exclGroup.layout", "lr-tb:string"},
  };
  EXPECT_EQ(attributes, expected);
}

// A saved dynamic form keeps its data: the datasets packet is written as a
// whole packet, which the reader reads back when the file opens again.
TEST_F(XFAFormsProgram, ASavedFormOpensAgainWithItsData) {
  const PageRect page = Made("jsrows", "jsrows.pdf");
  ASSERT_GT(page.right, page.left);
  int status = 0;
  const Result r =
      Probe("open jsrows.pdf zoom 100 click " + page.At(50, 130) + " settle command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string stream =
      Shell("cd '" + dir_.string() +
                "' && " PAGORY_PYTHON
                " -c \"import pikepdf; x = pikepdf.open('jsrows.pdf')"
                ".Root.AcroForm.XFA; print([bytes(x[i + 1].read_bytes()[:13]) for i in "
                "range(0, len(x), 2) if str(x[i]) == 'datasets'][0])\"",
            &status);
  EXPECT_EQ(stream, "b'<xfa:datasets'\n");
  const std::string run =
      Shell("cd '" + dir_.string() + "' && '" PAGORY_BIN_DIR "/xfaprobe' run jsrows.pdf", &status);
  EXPECT_NE(run.find("form1[0].v[0] = w\n"), std::string::npos) << run;
  EXPECT_NE(run.find("form1[0].rows[0].row[2].c[0] = R\n"), std::string::npos) << run;
  EXPECT_NE(run.find("form1[0].pick[0].r3[0] = 3\n"), std::string::npos) << run;
}

// The delete-row idiom in the reader: a row's button removes its own row
// and its data, and the reader lets go of the widgets that went with it
// (the button that was clicked among them).
TEST_F(XFAFormsProgram, ARowsDeleteButtonRemovesItsOwnRow) {
  const PageRect page = Made("delrow", "delrow.pdf");
  ASSERT_GT(page.right, page.left);
  const Result r = Probe("open delrow.pdf zoom 100 click " + page.At(150, 70) + " settle hover " +
                         page.At(300, 300) + " settle shot delrow.png command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> rows;
  for (const std::string& line : ValueLines(Script("values delrow.pdf")))
    if (line.rfind("form1/rows/row/c=", 0) == 0) rows.push_back(line.substr(17));
  EXPECT_EQ(rows, (std::vector<std::string>{"P", "R"}));
  // The last row moved up into the gap, its text and button caption with
  // it: the page shows what the saved form (P, R) draws, and nothing below.
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", page.Scale());
  int status = 0;
  Shell("cd '" + dir_.string() + "' && '" PAGORY_BIN_DIR "/xfaprobe' render --scale " + scale +
            " delrow.pdf saved.png",
        &status);
  ASSERT_EQ(status, 0);
  const std::string origin =
      std::to_string(page.left) + " " + std::to_string(page.top) + " " + scale + " ";
  const std::string compared =
      Script("compare delrow.png saved.png " + origin + "20,40,160,20 20,60,160,20");
  std::istringstream lines(compared);
  std::string line;
  int count = 0;
  for (; std::getline(lines, line); ++count) EXPECT_LE(Differ(line), 0.02) << line;
  EXPECT_EQ(count, 2) << compared;
  int shown = -1, gap = -1;
  const std::string ink = Script("ink delrow.png " + origin + "20,60,160,20 20,80,160,20");
  std::sscanf(ink.c_str(), "ink 20,60,160,20 %d\nink 20,80,160,20 %d", &shown, &gap);
  EXPECT_GT(shown, 20) << ink;
  EXPECT_EQ(gap, 0) << ink;
}

// The order form's calculations run in the reader as in xfaprobe: each
// amount, the sum and the total are drawn where `xfaprobe render` draws
// them in the form xfaprobe's run exported, and the saved file holds them.
TEST_F(XFAFormsProgram, CalculatedTotalsAreDrawnAsTheFormDrawsThem) {
  int status = 0;
  Script("make order order.pdf", &status);
  ASSERT_EQ(status, 0);
  const Result r = Probe("open order.pdf zoom 100 rect 1 shot order.png command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const PageRect page = ReadRect(r.out, 1);
  ASSERT_GT(page.right, page.left) << r.out;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", page.Scale());
  const std::string probe = "cd '" + dir_.string() + "' && '" PAGORY_BIN_DIR "/xfaprobe' ";
  Shell(probe + "run --export run.xdp order.pdf", &status);
  ASSERT_EQ(status, 0);
  Shell(probe + "render --scale " + scale + " run.xdp render.png", &status);
  ASSERT_EQ(status, 0);
  // Three amounts, the sum, the total and the copied stamp (points).
  const std::string fields =
      "180,72,72,36 180,108,72,36 180,144,72,36 36,180,72,36 36,216,72,36 36,252,72,36";
  const std::string origin =
      std::to_string(page.left) + " " + std::to_string(page.top) + " " + scale + " ";
  const std::string compared = Script("compare order.png render.png " + origin + fields);
  std::istringstream lines(compared);
  std::string line;
  int count = 0;
  for (; std::getline(lines, line); ++count) EXPECT_LE(Differ(line), 0.02) << line;
  EXPECT_EQ(count, 6) << compared;
  const std::string ink = Script("ink order.png " + origin + fields);
  std::istringstream inks(ink);
  while (std::getline(inks, line)) {
    int dark = -1;
    std::sscanf(line.c_str(), "ink %*s %d", &dark);
    EXPECT_GT(dark, 5) << line;
  }
  const std::vector<std::string> saved = ValueLines(Script("values order.pdf"));
  EXPECT_EQ(ValueOf(saved, "order/summary/sum"), "13");
  EXPECT_EQ(ValueOf(saved, "order/summary/total"), "13");
}

// The host's appType is one text for the whole program: a form reads the
// start value, and a value one document's script writes is what another
// document's script reads.
TEST_F(XFAFormsProgram, TwoDocumentsShareOneAppType) {
  int status = 0;
  for (const char* name : {"a.pdf", "b.pdf"}) {
    Script(std::string("make apptype ") + name, &status);
    ASSERT_EQ(status, 0);
  }
  const PageRect page = Made("apptype", "fresh.pdf");
  ASSERT_GT(page.right, page.left);
  const std::string read = page.At(50, 50);
  const std::string set = page.At(50, 90);
  const Result fresh = Probe("open fresh.pdf zoom 100 click " + read + " settle command 57603");
  ASSERT_EQ(fresh.code, 0) << fresh.err;
  EXPECT_EQ(ValueOf(ValueLines(Script("values fresh.pdf")), "form1/seen"), "Exchange");
  const Result r =
      Probe("open a.pdf zoom 100 click " + set +
            " settle command 57603 open b.pdf zoom 100 click " + read + " settle command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("tab: b.pdf pages 1 active"), std::string::npos) << r.out;
  EXPECT_EQ(ValueOf(ValueLines(Script("values a.pdf")), "form1/seen"), "Shared");
  EXPECT_EQ(ValueOf(ValueLines(Script("values b.pdf")), "form1/seen"), "Shared");
}

}  // namespace
}  // namespace xfa_forms_uiprobe_test
