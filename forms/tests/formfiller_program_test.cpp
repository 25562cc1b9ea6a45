// The form filler in the whole reader, through the uiprobe harness built
// beside this test: a click into a text field of a form made with
// python3-pikepdf, typing and the keys that end the editing, with the
// field's own keystroke, validate, calculate and format scripts (run by the
// JavaScript module) logging what they see; the value and appearance of
// the copy saved over the opened file are read back with pikepdf and
// checked with qpdf and pdftk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "forms/tests/program_test_harness.h"

namespace filler_program_test {
namespace {

namespace fs = std::filesystem;

// Safe reading off, so that the document's scripts run.
constexpr char kReaderSettings[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";

using forms_program::HasPil;
using forms_program::ReadFile;
using forms_program::Result;

// "Widget L T R B ..." lines of the annots command, in order.
std::vector<std::array<int, 4>> Boxes(const std::string& out) {
  std::istringstream lines(out);
  std::vector<std::array<int, 4>> boxes;
  for (std::string line; std::getline(lines, line);) {
    std::array<int, 4> box{};
    if (std::sscanf(line.c_str(), "Widget %d %d %d %d", &box[0], &box[1], &box[2], &box[3]) == 4)
      boxes.push_back(box);
  }
  return boxes;
}

// The first "Widget L T R B" of the annots command's output.
bool FirstWidget(const std::string& out, std::array<int, 4>* box) {
  const size_t at = out.find("Widget ");
  return at != std::string::npos && std::sscanf(out.c_str() + at, "Widget %d %d %d %d", &(*box)[0],
                                                &(*box)[1], &(*box)[2], &(*box)[3]) == 4;
}

// The crop box, for PIL, of a widget's inside: two pixels in from each edge.
std::string InnerBox(const std::array<int, 4>& box) {
  return std::to_string(box[0] + 2) + ", " + std::to_string(box[1] + 2) + ", " +
         std::to_string(box[2] - 2) + ", " + std::to_string(box[3] - 2);
}

class FillerProgram : public forms_program::ProgramTest {
 protected:
  void SetUp() override {
    StartProgram("filler_program");
    if (IsSkipped() || HasFatalFailure()) return;
    std::ofstream(dir_ / "reader.reg") << kReaderSettings;
    ASSERT_TRUE(MakeDocument());
    // Main-window points of the field's middle and of empty page space.
    const Result points = Probe("open fill.pdf pagepoint 1 60 345 pagepoint 1 60 150");
    ASSERT_EQ(points.code, 0) << points.err;
    std::istringstream lines(points.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("point 1: ", 0) != 0) continue;
      (field_.empty() ? field_ : empty_) = line.substr(9);
    }
    ASSERT_FALSE(field_.empty());
    ASSERT_FALSE(empty_.empty());
  }
  bool MakeDocument() {
    return RunDocumentScript("make_filler_program_docs.py") && fs::exists(dir_ / "fill.pdf") &&
           fs::exists(dir_ / "overflow.pdf") && fs::exists(dir_ / "turned.pdf") &&
           fs::exists(dir_ / "spell.pdf") && fs::exists(dir_ / "kinds.pdf") &&
           fs::exists(dir_ / "chain.pdf") && fs::exists(dir_ / "blue.pdf");
  }
  Result Probe(const std::string& args) { return ProgramTest::Probe("reader.reg", args); }
  // Opens the form, clicks into the field, runs the commands, prints the
  // scripts' log and saves over the file.
  Result Fill(const std::string& commands) {
    return Probe("open fill.pdf click " + field_ + " " + commands +
                 " js 'console.println(log.join(\"\\n\"))' command 57603 quit");
  }
  // pikepdf's reading of the saved file: "NAME=VALUE" per field, then the
  // Name field's normal appearance stream.
  std::string Saved(const std::string& file = "fill.pdf") {
    return Pikepdf(file,
                   "for f in p.Root.AcroForm.Fields: print(str(f.T) + '=' + str(f.get('/V', '')))\n"
                   "f = p.Root.AcroForm.Fields[0]\n"
                   "print(f.AP.N.read_bytes().decode('latin-1') if '/AP' in f else '')",
                   "saved.txt");
  }
  // The log lines after the console's "It runs successfully.".
  static std::string Log(const Result& r) {
    const std::string head = "It runs successfully.\n";
    const size_t at = r.out.find(head);
    return at == std::string::npos ? "<no log>" : r.out.substr(at + head.size());
  }

  std::string field_;
  std::string empty_;
};

TEST_F(FillerProgram, TypingAndTabRunKeystrokesCommitValidateCalculateAndFormat) {
  const Result r = Fill("type abc12 key tab");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string log = Log(r);
  // One keystroke per character (the digits refused), the commit keystroke
  // with commit key 3 (Tab), validate, the calculation pass, the format.
  const std::string typing =
      "K|a|0|0||0|0\nK|b|0|0|a|1|1\nK|c|0|0|ab|2|2\nK|1|0|0|abc|3|3\nK|2|0|0|abc|3|3\n"
      "K||3|1|abc|0|0\nV|abc\n";
  ASSERT_NE(log.find(typing), std::string::npos) << log;
  const std::string after = log.substr(log.find(typing) + typing.size());
  EXPECT_NE(after.find("C|Total\n"), std::string::npos) << log;
  EXPECT_NE(after.find("C|Total\nF|abc\n"), std::string::npos) << log;
  EXPECT_EQ(after.find("C|Total", after.find("C|Total") + 1), std::string::npos) << log;

  const std::string saved = Saved();
  EXPECT_EQ(saved.rfind("Name=abc\nTotal=\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("(#abc) Tj"), std::string::npos) << saved;
  const std::string check = "cd '" + dir_.string() + "' && qpdf --check fill.pdf >/dev/null 2>&1";
  if (std::system("command -v qpdf >/dev/null") == 0) {
    EXPECT_EQ(std::system(check.c_str()), 0);
  }
  if (std::system("command -v pdftk >/dev/null") == 0) {
    const std::string dump = "cd '" + dir_.string() +
                             "' && pdftk fill.pdf dump_data_fields_utf8 >fields.txt 2>/dev/null";
    ASSERT_EQ(std::system(dump.c_str()), 0);
    EXPECT_NE(ReadFile(dir_ / "fields.txt").find("FieldValue: abc"), std::string::npos);
  }
}

// Every calculate script of every pass runs with the document as `this`,
// also when the passes start inside another script (the console's here,
// a button's alike): told once per pass, the second script of a pass took
// the class of the script around it off the runtime, and after a few
// passes the scripts ran with app as `this`.
TEST_F(FillerProgram, EachCalculationOfEveryPassReachesTheFieldsThroughThis) {
  const Result r =
      Probe("open chain.pdf click " + field_ + " type 1 key tab " +
            "js 'var seen = []; for (var i = 2; i <= 5; ++i) { this.getField(\"Amount\").value = i;"
            " seen.push(this.getField(\"Double\").value + \"/\" + "
            "this.getField(\"Triple\").value); } console.println(seen.join(\" \"))'");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("It runs successfully.\n4/6 6/9 8/12 10/15\n"), std::string::npos) << r.out;
}

TEST_F(FillerProgram, ReturnAndAClickGiveTheirCommitKeysAndARefusedValueIsNotStored) {
  // "bad" is refused by the validate script: the edit shows the old value
  // again, so the second typing starts empty.
  const Result r = Fill("type bad key return click " + field_ + " type xy click " + empty_);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string log = Log(r);
  EXPECT_NE(log.find("K||2|1|bad|0|0\nV|bad\nK|x|0|0||0|0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("K||1|1|xy|0|0\nV|xy\n"), std::string::npos) << log;
  EXPECT_EQ(Saved().rfind("Name=xy\n", 0), 0u) << Saved();
}

TEST_F(FillerProgram, TypingUndoesStepByStepAndEscapeDropsTheTyping) {
  Result r = Fill("type abcd key ctrl+z key ctrl+z key tab");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(Saved().rfind("Name=ab\n", 0), 0u) << Saved();
  ASSERT_TRUE(MakeDocument());
  r = Fill("type zz key escape");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(Log(r).find("K||"), std::string::npos) << Log(r);
  EXPECT_EQ(Saved().rfind("Name=\n", 0), 0u) << Saved();
}

TEST_F(FillerProgram, TheOverflowMarkerShowsOnAScrollingMultilineFieldOnly) {
  if (!HasPil()) GTEST_SKIP() << "python3-pil missing";
  const Result r = Probe("open overflow.pdf annots 1 shot shot.png quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The two widgets' main-window rectangles: the upper one is the field
  // that scrolls.
  std::vector<std::array<int, 4>> boxes = Boxes(r.out);
  ASSERT_EQ(boxes.size(), 2u) << r.out;
  if (boxes[0][1] > boxes[1][1]) std::swap(boxes[0], boxes[1]);
  // Per field: the square's corner pixel and the middle of its plus.
  std::string points;
  for (const auto& box : boxes) {
    points += "(" + std::to_string(box[2] - 14) + "," + std::to_string(box[3] - 1) + "),(" +
              std::to_string(box[2] - 8) + "," + std::to_string(box[3] - 8) + "),";
  }
  ASSERT_TRUE(
      RunPil("im = Image.open('shot.png').convert('RGB')\n"
             "print(' '.join('%02x%02x%02x' % im.getpixel(p) for p in [" +
             points + "]))"));
  const std::string pixels = ReadFile(dir_ / "pixels.txt");
  // Black corner and white plus on the scrolling field; the do-not-scroll
  // field's corner shows only the page or the field highlight.
  EXPECT_EQ(pixels.substr(0, 13), "000000 ffffff") << pixels;
  EXPECT_NE(pixels.substr(14, 6), "000000") << pixels;
}

TEST_F(FillerProgram, TextInTheColourOfItsDefaultAppearanceStaysThatColourUnderTheHighlight) {
  if (!HasPil()) GTEST_SKIP() << "python3-pil missing";
  // Blue text, no appearance stream, the field highlight on (the default):
  // the yellow highlight must not turn the text black.
  const Result r = Probe("open blue.pdf annots 1 shot shot.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  std::array<int, 4> widget{};
  ASSERT_TRUE(FirstWidget(r.out, &widget)) << r.out;
  // Within the field: pixels of the text in blue, of the text in black (or
  // the highlight's darkening of blue), and of the highlight.
  const std::string box = InnerBox(widget);
  ASSERT_TRUE(RunPil("im = Image.open('shot.png').convert('RGB').crop((" + box +
                     "))\n"
                     "px = list(im.getdata())\n"
                     "blue = sum(1 for r, g, b in px if r < 40 and g < 40 and b > 215)\n"
                     "black = sum(1 for r, g, b in px if r < 40 and g < 40 and b < 40)\n"
                     "print(blue, black)"));
  const std::string pixels = ReadFile(dir_ / "pixels.txt");
  int blue = 0, black = 0;
  ASSERT_EQ(std::sscanf(pixels.c_str(), "%d %d", &blue, &black), 2) << pixels;
  EXPECT_GT(blue, 100) << pixels;
  EXPECT_EQ(black, 0) << pixels;
}

TEST_F(FillerProgram, TheBarsHighlightFieldsButtonTurnsTheHighlightOffAndOn) {
  if (!HasPil()) GTEST_SKIP() << "python3-pil missing";
  const Result where = Probe("open blue.pdf annots 1 tree quit");
  ASSERT_EQ(where.code, 0) << where.err;
  std::array<int, 4> widget{};
  ASSERT_TRUE(FirstWidget(where.out, &widget)) << where.out;
  const size_t bar =
      where.out.find("captionbar \"This document contains interactive form fields.\"");
  ASSERT_NE(bar, std::string::npos) << where.out;
  unsigned command = 0;
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(where.out.c_str() + where.out.find(" button ", bar), " button %u at %d %d",
                        &command, &x, &y),
            3)
      << where.out;
  // Clicks far enough apart not to make a double click.
  const std::string click = "click " + std::to_string(x) + " " + std::to_string(y);
  const Result r = Probe("open blue.pdf shot on.png " + click + " shot off.png advance 1000 " +
                         click + " shot again.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  // Yellow pixels of the highlight and white paper inside the field.
  const std::string box = InnerBox(widget);
  ASSERT_TRUE(
      RunPil("for f in ['on', 'off', 'again']:\n"
             "  px = list(Image.open(f + '.png').convert('RGB').crop((" +
             box +
             ")).getdata())\n"
             "  print(sum(1 for r, g, b in px if r > 240 and g > 200 and b < 60), "
             "sum(1 for r, g, b in px if min(r, g, b) > 240))"));
  std::istringstream counts(ReadFile(dir_ / "pixels.txt"));
  int on_yellow = 0, on_white = 0, off_yellow = 0, off_white = 0, again_yellow = 0, again_white = 0;
  counts >> on_yellow >> on_white >> off_yellow >> off_white >> again_yellow >> again_white;
  const std::string all = ReadFile(dir_ / "pixels.txt");
  EXPECT_GT(on_yellow, 1000) << all;
  EXPECT_EQ(off_yellow, 0) << all;
  EXPECT_GT(off_white, 1000) << all;
  EXPECT_EQ(again_yellow, on_yellow) << all;
}

TEST_F(FillerProgram, ComposedTextAndASpellingSuggestionFromTheContextMenuAreStored) {
  // The main-window point of the second word, "wrold": 48 units into the
  // field, on its middle line.
  const Result where = Probe("open fill.pdf pagepoint 1 68 345 quit");
  ASSERT_EQ(where.code, 0) << where.err;
  const size_t at = where.out.find("point 1: ");
  ASSERT_NE(at, std::string::npos) << where.out;
  const std::string word = where.out.substr(at + 9, where.out.find('\n', at) - at - 9);
  const Result r =
      Fill("compose 'Grüße' type ' wrold' menu world click " + word + " right key tab");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(Saved().rfind("Name=Grüße world\n", 0), 0u) << Saved();
}

TEST_F(FillerProgram, TheEditOfATurnedFieldLiesOverItsSavedAppearance) {
  if (!HasPil()) GTEST_SKIP() << "python3-pil missing";
  if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_SKIP() << "pdftoppm missing";
  const Result layout = Probe("open turned.pdf rect 1 annots 1 quit");
  ASSERT_EQ(layout.code, 0) << layout.err;
  int left = 0, top = 0, right = 0, bottom = 0;
  const size_t rect = layout.out.find("rect 1: ");
  ASSERT_NE(rect, std::string::npos) << layout.out;
  ASSERT_EQ(
      std::sscanf(layout.out.c_str() + rect, "rect 1: %d %d %d %d", &left, &top, &right, &bottom),
      4);
  const std::vector<std::array<int, 4>> boxes = Boxes(layout.out);
  ASSERT_EQ(boxes.size(), 2u) << layout.out;
  auto center = [](const std::array<int, 4>& box) {
    return std::to_string((box[0] + box[2]) / 2) + " " + std::to_string((box[1] + box[3]) / 2);
  };
  // Both fields filled (turned by 90 and by -90) and saved.
  const Result fill = Probe("open turned.pdf click " + center(boxes[0]) + " type Turned key tab " +
                            "click " + center(boxes[1]) + " type Back key tab command 57603 quit");
  ASSERT_EQ(fill.code, 0) << fill.err;
  const std::string saved = Saved("turned.pdf");
  EXPECT_NE(saved.find("=Turned\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("=Back\n"), std::string::npos) << saved;
  char resolution[32];
  std::snprintf(resolution, sizeof resolution, "%.4f", 72.0 * (right - left) / 300.0);
  const std::string render = "cd '" + dir_.string() + "' && pdftoppm -r " + resolution +
                             " -png -singlefile turned.pdf page";
  ASSERT_EQ(std::system(render.c_str()), 0);
  const fs::path compare = fs::path(PAGORY_TEST_DATA) / "compare_region.py";
  for (const auto& box : boxes) {
    SCOPED_TRACE(center(box));
    // The edit open over the saved value, its caret blinked off; the mouse
    // rests in the page's corner, so that no tooltip of the field (a child
    // of the page window) lies over it.
    const Result open =
        Probe("open turned.pdf click " + center(box) + " hover " + std::to_string(left + 3) + " " +
              std::to_string(top + 3) + " advance 600 shot shot.png quit");
    ASSERT_EQ(open.code, 0) << open.err;
    // Three pixels in: the page's border may land a pixel apart in the
    // shot and in the rendered page, and must stay out of both.
    const std::string command = "cd '" + dir_.string() + "' && " PAGORY_PYTHON " '" +
                                compare.string() + "' shot.png page.png " + std::to_string(left) +
                                " " + std::to_string(top) + " " + std::to_string(box[0] + 3) + " " +
                                std::to_string(box[1] + 3) + " " + std::to_string(box[2] - 3) +
                                " " + std::to_string(box[3] - 3) + " >share.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string measured = ReadFile(dir_ / "share.txt");
    double share = 1, shot_x = 0, shot_y = 0, page_x = 0, page_y = 0;
    ASSERT_EQ(std::sscanf(measured.c_str(), "%lf %lf %lf %lf %lf", &share, &shot_x, &shot_y,
                          &page_x, &page_y),
              5)
        << measured;
    // The edit's text runs along the field the way the saved appearance's
    // does: its ink lies at the same end of the tall box (an edit drawn
    // unturned, or turned the other way, puts it at the other end).
    const double height = box[3] - box[1];
    EXPECT_LT(std::abs(shot_y - page_y), height / 10) << measured;
    EXPECT_LT(std::abs(shot_x - page_x), 4.0) << measured;
    // Most pixels agree. The rest are glyph and border edges, where the
    // reader's rasteriser (sub-pixel text by default) and pdftoppm's
    // anti-alias differently; the placement itself is exact (see
    // TheOpenEditOfEveryFieldKindDrawsExactlyItsSavedAppearance).
    EXPECT_LE(share, 0.04) << measured;
  }
}

// The pixel-exact comparisons open their files at a set zoom rather than
// the fitted one: the fitted zoom follows the height of the bars above the
// page. The edits are compared with their saved appearances at 100 %; the
// two spelling fields, 66.7 points apart, at 150 %, where they lie a whole
// number of pixels apart (at most zooms the same text lands on different
// sub-pixel phases).
constexpr char kEditZoom[] = " zoom 100";
constexpr char kSpellZoom[] = " zoom 150";

// compare_region.py's "SHARE SX SY PX PY" for a region given in shot
// coordinates (L T R B) of SHOT against PAGE whose top-left corner lies at
// (left, top) of the shot.
std::array<double, 5> CompareRegion(const fs::path& dir, const std::string& shot,
                                    const std::string& page, int left, int top,
                                    const std::array<int, 4>& region) {
  const fs::path compare = fs::path(PAGORY_TEST_DATA) / "compare_region.py";
  const std::string command =
      "cd '" + dir.string() + "' && " PAGORY_PYTHON " '" + compare.string() + "' " + shot + " " +
      page + " " + std::to_string(left) + " " + std::to_string(top) + " " +
      std::to_string(region[0]) + " " + std::to_string(region[1]) + " " +
      std::to_string(region[2]) + " " + std::to_string(region[3]) + " >share.txt";
  std::array<double, 5> v{1, 0, 0, 0, 0};
  if (std::system(command.c_str()) != 0) return v;
  std::ifstream in(dir / "share.txt");
  for (double& x : v) in >> x;
  return v;
}

TEST_F(FillerProgram, TheOpenEditOfEveryFieldKindDrawsExactlyItsSavedAppearance) {
  if (!HasPil()) GTEST_SKIP() << "python3-pil missing";
  if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_SKIP() << "pdftoppm missing";
  const Result layout = Probe(std::string("open kinds.pdf") + kEditZoom + " rect 1 annots 1 quit");
  ASSERT_EQ(layout.code, 0) << layout.err;
  int left = 0, top = 0, right = 0, bottom = 0;
  const size_t rect = layout.out.find("rect 1: ");
  ASSERT_NE(rect, std::string::npos) << layout.out;
  ASSERT_EQ(
      std::sscanf(layout.out.c_str() + rect, "rect 1: %d %d %d %d", &left, &top, &right, &bottom),
      4);
  std::vector<std::array<int, 4>> boxes = Boxes(layout.out);
  ASSERT_EQ(boxes.size(), 6u) << layout.out;
  // Wide boxes from the top (single, multi, comb, right), then the tall
  // ones from the left (turned by 90, by -90).
  std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) {
    const bool a_tall = a[3] - a[1] > a[2] - a[0];
    const bool b_tall = b[3] - b[1] > b[2] - b[0];
    if (a_tall != b_tall) return !a_tall;
    return a_tall ? a[0] < b[0] : a[1] < b[1];
  });
  auto center = [](const std::array<int, 4>& box) {
    return std::to_string((box[0] + box[2]) / 2) + " " + std::to_string((box[1] + box[3]) / 2);
  };
  const std::array<std::string, 6> names = {"single",        "multi-line", "comb",
                                            "right-aligned", "turned 90",  "turned -90"};
  const std::array<std::string, 6> typing = {
      "type 'Hello gyp'", "type 'Multi line' key return type 'second gy'",
      "type ab12g",       "type 'Right gy'",
      "type Turned",      "type Back"};
  std::string fill = std::string("open kinds.pdf") + kEditZoom;
  for (size_t i = 0; i < boxes.size(); ++i)
    fill += " click " + center(boxes[i]) + " " + typing[i] + " key tab";
  const Result filled = Probe(fill + " command 57603 quit");
  ASSERT_EQ(filled.code, 0) << filled.err;
  // The reader's own drawing of the saved appearances: a copy whose fields
  // are read-only, so that no fill highlight covers them.
  const std::string copy = "cd '" + dir_.string() +
                           "' && " PAGORY_PYTHON
                           " -c \"import pikepdf\n"
                           "p = pikepdf.open('kinds.pdf')\n"
                           "for f in p.Root.AcroForm.Fields: f.Ff = int(f.Ff) | 1\n"
                           "p.save('rest.pdf')\"";
  ASSERT_EQ(std::system(copy.c_str()), 0);
  const Result rest = Probe(std::string("open rest.pdf") + kEditZoom + " shot rest.png quit");
  ASSERT_EQ(rest.code, 0) << rest.err;
  char resolution[32];
  std::snprintf(resolution, sizeof resolution, "%.4f", 72.0 * (right - left) / 300.0);
  const std::string render = "cd '" + dir_.string() + "' && pdftoppm -r " + resolution +
                             " -png -singlefile kinds.pdf page";
  ASSERT_EQ(std::system(render.c_str()), 0);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const auto& box = boxes[i];
    SCOPED_TRACE(names[i]);
    // The edit open over the saved value, its caret blinked off; the mouse
    // rests in the page's corner, away from the field's tooltip.
    const Result open = Probe(std::string("open kinds.pdf") + kEditZoom + " click " + center(box) +
                              " hover " + std::to_string(left + 3) + " " + std::to_string(top + 3) +
                              " advance 600 shot shot.png quit");
    ASSERT_EQ(open.code, 0) << open.err;
    // Inside the border: the field's text, the comb's dividers.
    const std::array<int, 4> inside = {box[0] + 2, box[1] + 2, box[2] - 2, box[3] - 2};
    // Not one pixel of the edit differs from the reader's drawing of the
    // appearance it writes: same origins, font size, clip and dividers.
    EXPECT_EQ(CompareRegion(dir_, "shot.png", "rest.png", 0, 0, inside)[0], 0.0);
    // Against pdftoppm's rendering, the ink of the text (borders left out)
    // lies on the same line: across the line within a pixel and a half.
    // An offset of the edit's text or of the appearance's moves it by
    // several pixels at this zoom.
    const std::array<int, 4> text = {box[0] + 5, box[1] + 5, box[2] - 5, box[3] - 5};
    const std::array<double, 5> page = CompareRegion(dir_, "shot.png", "page.png", left, top, text);
    const bool turned = i >= 4;
    const double across = turned ? page[1] - page[3] : page[2] - page[4];
    EXPECT_LT(std::abs(across), 1.5) << "share " << page[0] << " shot " << page[1] << "," << page[2]
                                     << " page " << page[3] << "," << page[4];
  }
}

TEST_F(FillerProgram, SpellingSwitchedOffInTheSettingsMarksNothing) {
  if (!HasPil()) GTEST_SKIP() << "python3-pil missing";
  std::ofstream(dir_ / "nospell.reg")
      << kReaderSettings << "[Software\\Tanvik\\Pagory\\SpellCheck]\n\"Enabled\"=dword:00000000\n";
  const Result layout = Probe(std::string("open spell.pdf") + kSpellZoom + " annots 1 quit");
  ASSERT_EQ(layout.code, 0) << layout.err;
  std::vector<std::array<int, 4>> boxes = Boxes(layout.out);
  ASSERT_EQ(boxes.size(), 2u) << layout.out;
  // The upper field is the one spelling may mark.
  if (boxes[0][1] > boxes[1][1]) std::swap(boxes[0], boxes[1]);
  // Differing pixels between the plain field and the do-not-spell-check
  // field, each holding "wrold" in its open edit (caret blinked off).
  auto differing = [&](const std::string& settings) {
    for (int i = 0; i < 2; ++i) {
      const auto& box = boxes[static_cast<size_t>(i)];
      const std::string point =
          std::to_string((box[0] + box[2]) / 2) + " " + std::to_string((box[1] + box[3]) / 2);
      const std::string command = "cd '" + dir_.string() + "' && '" + probe_.string() +
                                  "' --settings " + settings + " open spell.pdf" + kSpellZoom +
                                  " click " + point + " type wrold advance 600 shot field" +
                                  std::to_string(i) +
                                  ".png answer 'save changes' 7 quit >/dev/null 2>&1";
      std::system(command.c_str());
    }
    const std::string compare =
        "cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c \"from PIL import Image\n"
        "a = Image.open('field0.png').convert('RGB').crop((" +
        std::to_string(boxes[0][0]) + "," + std::to_string(boxes[0][1]) + "," +
        std::to_string(boxes[0][2]) + "," + std::to_string(boxes[0][3]) +
        "))\n"
        "b = Image.open('field1.png').convert('RGB').crop((" +
        std::to_string(boxes[1][0]) + "," + std::to_string(boxes[1][1]) + "," +
        std::to_string(boxes[1][2]) + "," + std::to_string(boxes[1][3]) +
        "))\n"
        "print(sum(max(abs(x - y) for x, y in zip(p, q)) > 32 "
        "for p, q in zip(a.getdata(), b.getdata())))\" >differing.txt";
    if (std::system(compare.c_str()) != 0) return -1;
    return std::atoi(ReadFile(dir_ / "differing.txt").c_str());
  };
  // With spelling on the plain field's misspelling is marked; switched off
  // in the settings, the field looks exactly like the flagged one.
  EXPECT_GT(differing("reader.reg"), 0);
  EXPECT_EQ(differing("nospell.reg"), 0);
}

}  // namespace
}  // namespace filler_program_test
