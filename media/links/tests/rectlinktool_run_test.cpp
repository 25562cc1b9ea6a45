// Whole-program runs of the Rectangle Link Tool: a drag or a double click
// draws a link, the view picker gives it its destination, the saved file
// holds the link as drawn, and Undo takes it away.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "media/links/tests/link_test_util.h"
#include "platform/testing/uiprobe_run.h"

namespace rectlinktool_run_test {
namespace {

namespace fs = std::filesystem;

// The saved file's links on page 1, one line each: Rect (rounded), F,
// border width, C, H, Rotate, whether A is indirect, S and D (the page
// object turned into its index where a writer stored a reference).
constexpr char kDumpLinks[] = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for a in pdf.pages[0].obj.get('/Annots', []):
    if a.get('/Subtype') != '/Link':
        continue
    r = [round(float(v)) for v in a.Rect]
    bs = a.get('/BS')
    w = int(bs.W) if bs is not None and '/W' in bs else (
        int(a.Border[2]) if '/Border' in a else -1)
    c = [round(float(v), 2) for v in a.get('/C', [])]
    act = a.get('/A')
    s = str(act.S) if act is not None else '-'
    d = []
    if act is not None and '/D' in act:
        d = [str(v) for v in act.D]
    f = str(act.get('/F').get('/F', act.get('/F'))) if act is not None and '/F' in act else '-'
    print('link', r, int(a.get('/F', 0)), w, c, str(a.get('/H', '-')),
          int(a.get('/Rotate', 0)), act is not None and act.is_indirect, s,
          ' '.join(d), f)
)PY";

class RectLinkToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("rectlink_run_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "dump.py") << kDumpLinks;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // A copy of a six-page file (pages 612 x 792) under the name.
  std::string Fresh(const std::string& name, const std::string& page_extra = "") {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R "
                                        "8 0 R] /Count 6 >>"};
    for (int i = 0; i < 6; ++i)
      objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" +
                        (i == 0 ? page_extra : std::string()) + " >>");
    EXPECT_TRUE(linktest::WriteFile((dir_ / name).string(), linktest::MakePdf(objects)));
    return name;
  }
  uiprobe_run::Result Probe(const std::string& file, const std::string& commands) {
    return uiprobe_run::Run(dir_, "open " + file + " zoom 100 " + commands);
  }
  // The main-window points of page-1 points, from one run: pagepoint moves
  // nothing, so each is what a run of its own gives (empty for one the run
  // did not print).
  std::vector<std::string> Points(const std::string& file,
                                  const std::vector<std::pair<double, double>>& points,
                                  const std::string& before = "") {
    std::string commands = before;
    for (const auto& [x, y] : points)
      commands += "pagepoint 1 " + std::to_string(x) + " " + std::to_string(y) + " ";
    const uiprobe_run::Result r = Probe(file, commands);
    return uiprobe_run::PagePoints(r.out, points.size());
  }
  // The link lines of the saved file; "skip" without pikepdf.
  std::string Links(const std::string& file) {
    int status = 0;
    const std::string out = uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " dump.py '" + file + "'", &status);
    return status == 0 ? out : "skip";
  }
  // Draws with the tool (the Create Link dialog armed to keep the tool's
  // width 2 and Invert and go on to a page view, the picker to confirm
  // page 5 at fit width). before runs ahead of the tool, after once the
  // picker closed.
  uiprobe_run::Result Draw(const std::string& file, const std::string& gesture,
                           const std::string& before = "", const std::string& after = "") {
    return Probe(file, before + kKeepToolLook + "dialog 30002 end tool 'Rectangle Link Tool' " +
                           gesture + " page 5 zoom fitwidth dialog 30002 close 1 " + after +
                           "command 57603 quit");
  }
  static constexpr char kKeepToolLook[] =
      "dialog 22006 text 22018 2 pick 22017 Invert close 22015 ";

  fs::path dir_;
};

TEST_F(RectLinkToolRun, ADraggedLinkGoesToThePickedViewAndUndoRemovesIt) {
  const std::string file = Fresh("a.pdf");
  const std::vector<std::string> points = Points(file, {{100, 700}, {300, 650}});
  const std::string &from = points[0], &to = points[1];
  ASSERT_FALSE(from.empty() || to.empty());
  const uiprobe_run::Result r = Draw(file, "drag " + from + " " + to);
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string links = Links(file);
  if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  // Flags 4, width 2, red, Invert, no rotation, an indirect GoTo to page
  // index 4 at fit width.
  EXPECT_NE(links.find("link [100, 650, 300, 700] 4 2 [1.0, 0.0, 0.0] /I 0 True /GoTo 4 /FitH"),
            std::string::npos)
      << links;

  const std::string undone = Fresh("u.pdf");
  ASSERT_EQ(Draw(undone, "drag " + from + " " + to, "", "docundo ").code, 0);
  EXPECT_EQ(Links(undone).find("link"), std::string::npos) << Links(undone);
}

TEST_F(RectLinkToolRun, GesturesShapeTheLink) {
  const std::string probe = Fresh("p.pdf");
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    const char* how;  // drag, shift, click or dblclick
    const char* rect;
  };
  // Page 612 x 792; at 100 percent a pixel is a point or more, so the
  // Shift square keeps the shorter side.
  const Case cases[] = {
      {"beyond the right edge", 500, 700, 700, 650, "drag", "[500, 650, 612, 700]"},
      {"shift square", 100, 700, 200, 660, "shift", "[100, 660, 140, 700]"},
      {"plain click", 100, 700, 100, 700, "click", ""},
      // 100 x 30 pixels (75 x 22.5 points here) pushed left off the edge.
      {"double click by the right edge", 590, 700, 590, 700, "dblclick", "[537, 677, 612, 700]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Fresh(std::string(c.how) + ".pdf");
    const std::vector<std::string> points = Points(probe, {{c.x1, c.y1}, {c.x2, c.y2}});
    const std::string &a = points[0], &b = points[1];
    ASSERT_FALSE(a.empty() || b.empty());
    std::string gesture;
    if (std::string(c.how) == "click" || std::string(c.how) == "dblclick")
      gesture = std::string(c.how) + " " + a;
    else
      gesture = "drag " + a + " " + b + (std::string(c.how) == "shift" ? " shift" : "");
    ASSERT_EQ(Draw(file, gesture).code, 0);
    const std::string links = Links(file);
    if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
    if (*c.rect)
      EXPECT_NE(links.find(std::string("link ") + c.rect), std::string::npos) << links;
    else
      EXPECT_EQ(links.find("link"), std::string::npos) << links;
  }
}

}  // namespace
}  // namespace rectlinktool_run_test

namespace rectlinktool_run_test {
namespace {

// "Rotate" of a new link is the page's plus the view's quarter turns,
// unreduced.
TEST_F(RectLinkToolRun, RotationAddsThePageAndTheViewTurns) {
  const std::string probe = Fresh("p.pdf", " /Rotate 90");
  const std::string turn = "command 2266 ";  // rotate the view clockwise
  const std::vector<std::string> points = Points(probe, {{100, 300}, {300, 250}}, turn);
  const std::string &a = points[0], &b = points[1];
  ASSERT_FALSE(a.empty() || b.empty());
  const std::string file = Fresh("r.pdf", " /Rotate 90");
  ASSERT_EQ(Draw(file, "drag " + a + " " + b, turn).code, 0);
  const std::string links = Links(file);
  if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  EXPECT_NE(links.find("/I 180 True /GoTo 4"), std::string::npos) << links;
}

// The view picked in another open document gives a GoToR to that file's
// page; a picker closed without confirming brings the Create Link dialog
// back, whose Cancel drops the link, leaving no undo step.
TEST_F(RectLinkToolRun, AnotherDocumentGivesGoToRAndAClosedPickerDropsTheLink) {
  const std::string file = Fresh("g.pdf");
  Fresh("other.pdf");
  const std::vector<std::string> points = Points(file, {{100, 700}, {300, 650}});
  const std::string &from = points[0], &to = points[1];
  ASSERT_FALSE(from.empty() || to.empty());
  ASSERT_EQ(Probe(file, std::string(kKeepToolLook) +
                            "dialog 30002 end tool 'Rectangle Link Tool' drag " + from + " " + to +
                            " open other.pdf page 2 zoom fitpage dialog 30002 close 1 "
                            "command 57603 answer 1211 1 quit")
                .code,
            0);
  const std::string links = Links(file);
  if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  EXPECT_NE(links.find("/GoToR 1 /Fit " + (dir_ / "other.pdf").string()), std::string::npos)
      << links;

  const std::string closed = Fresh("c.pdf");
  const uiprobe_run::Result r = Probe(
      closed, "dialog 22006 close 22015 dialog 30002 end tool 'Rectangle Link Tool' drag " + from +
                  " " + to +
                  " dialog 30002 close 2 dialog 22006 close 22013 docundo command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_EQ(Links(closed).find("link"), std::string::npos) << Links(closed);
}

}  // namespace
}  // namespace rectlinktool_run_test

namespace rectlinktool_run_test {
namespace {

// Each saved link's action on page 1, one line each: S, then D (string
// bytes in hex, or the array), URI, the launched file and NewWindow; then
// width, style, H and C.
constexpr char kDumpActions[] = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for a in pdf.pages[0].obj.get('/Annots', []):
    if a.get('/Subtype') != '/Link':
        continue
    act = a.get('/A')
    out = []
    if act is not None:
        out.append(str(act.S))
        if '/D' in act:
            d = act.D
            out.append(bytes(d).hex() if isinstance(d, pikepdf.String) else
                       ' '.join(str(v) for v in d))
        if '/URI' in act:
            out.append(str(act.URI))
        if '/F' in act:
            f = act.F
            out.append(str(f.F) if isinstance(f, pikepdf.Dictionary) else str(f))
        if '/NewWindow' in act:
            out.append('new' if bool(act.NewWindow) else 'same')
    bs = a.get('/BS', {})
    out.append('W%d' % int(bs.get('/W', 1)))
    out.append(str(bs.get('/S', '/S')))
    out.append(str(a.get('/H', '-')))
    out.append(str([round(float(v), 2) for v in a.get('/C', [])]))
    print('link', ' '.join(out))
)PY";

// A five-page file whose named destinations are "b" (page 1), "a" (2),
// "Zürich" in PDFDocEncoding (3) and a UTF-16 "Ωmega" (4), stored in byte
// order, which is not the order the list shows.
constexpr char kMakeNames[] = R"PY(
import sys, pikepdf
from reportlab.pdfgen import canvas
c = canvas.Canvas(sys.argv[1], pagesize=(612, 792))
for i in range(5):
    c.drawString(100, 700, 'page %d' % (i + 1))
    c.showPage()
c.save()
pdf = pikepdf.open(sys.argv[1], allow_overwriting_input=True)
keys = [(b'Z\xfcrich', 2), (b'a', 1), (b'b', 0), (b'\xfe\xff' + 'Ωmega'.encode('utf-16-be'), 3)]
pairs = []
for key, page in keys:
    pairs += [pikepdf.String(key), pikepdf.Array([pdf.pages[page].obj, pikepdf.Name.Fit])]
pdf.Root.Names = pikepdf.Dictionary(
    Dests=pdf.make_indirect(pikepdf.Dictionary(Names=pikepdf.Array(pairs))))
pdf.save(sys.argv[1])
)PY";

class CreateLinkRun : public RectLinkToolRun {
 protected:
  void SetUp() override {
    RectLinkToolRun::SetUp();
    std::ofstream(dir_ / "actions.py") << kDumpActions;
    std::ofstream(dir_ / "names.py") << kMakeNames;
    const std::vector<std::string> points = Points(Fresh("probe.pdf"), {{100, 700}, {300, 650}});
    from_ = points[0];
    to_ = points[1];
    ASSERT_FALSE(from_.empty() || to_.empty());
  }
  std::string Actions(const std::string& file) {
    int status = 0;
    const std::string out = uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " actions.py '" + file + "'", &status);
    return status == 0 ? out : "skip";
  }
  // The names file under the name; false without reportlab or pikepdf.
  bool Names(const std::string& name) {
    int status = 0;
    uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " names.py '" + name + "'",
                       &status);
    return status == 0;
  }
  // Draws a link over the file's page 1 with the dialog scripts armed
  // first, then runs after and saves.
  uiprobe_run::Result DrawWith(const std::string& file, const std::string& scripts,
                               const std::string& after = "", const std::string& options = "") {
    return uiprobe_run::Run(dir_, options + " open " + file + " zoom 100 " + scripts +
                                      " tool 'Rectangle Link Tool' drag " + from_ + " " + to_ +
                                      " " + after + " command 57603 quit");
  }

  std::string from_, to_;
};

constexpr char kNoNamesText[] =
    "There are no named positions available in the current document!\r\n"
    "Please select another option to continue.";

// Each listed name gives a link whose "D" holds the tree's own key bytes,
// and a click on it goes to the page the name stands for, whatever its
// encoding. The wait dialog comes first, and the list is sorted.
TEST_F(CreateLinkRun, ANamedPositionLinkGoesToThePageOfItsName) {
  struct Case {
    const char* item;
    const char* key;  // hex
    const char* page;
  };
  const Case cases[] = {{"a", "61", "2"},
                        {"b", "62", "1"},
                        {"Zürich", "5afc72696368", "3"},
                        {"Ωmega", "feff03a9006d006500670061", "4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string file = std::string("n") + c.key + ".pdf";
    if (!Names(file)) GTEST_SKIP() << "python3-reportlab or python3-pikepdf is missing";
    const uiprobe_run::Result r = DrawWith(file,
                                           "dialog 22006 check 22025 close 22015 dialog 22038 end "
                                           "dialog 22005 dump 22031 pick 22031 '" +
                                               std::string(c.item) + "' close 1",
                                           "tool Hand click " + from_ + " state");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("item 0 \"a\" selected=1\n  item 1 \"b\" selected=0\n"
                         "  item 2 \"Zürich\" selected=0\n  item 3 \"Ωmega\" selected=0\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(std::string("\npage: ") + c.page + "\n"), std::string::npos) << r.out;
    EXPECT_NE(Actions(file).find(std::string("link /GoTo ") + c.key + " "), std::string::npos)
        << Actions(file);
  }
  // Poppler names the same pages.
  int status = 0;
  const std::string dests =
      uiprobe_run::Shell("pdfinfo -dests '" + (dir_ / "n61.pdf").string() + "'", &status);
  if (status == 0) {
    EXPECT_NE(dests.find("   2 [ Fit                     ] \"a\""), std::string::npos) << dests;
    EXPECT_NE(dests.find("   3 [ Fit                     ] \"Zürich\""), std::string::npos)
        << dests;
  }
}

// A file without names: the error box, the dialog stays for another
// choice (a web page here). Then the web page and the file choices.
TEST_F(CreateLinkRun, FileAndWebPageActionsAndTheEmptyNameList) {
  const std::string none = Fresh("none.pdf");
  uiprobe_run::Result r =
      DrawWith(none, "dialog 22006 check 22025 close 22015 dialog 22038 end answer '" +
                         std::string(kNoNamesText) +
                         "' 1 dialog 22006 check 22029 close 22015 "
                         "dialog 30005 text 30011 http://example.org/x close 1");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string web = Actions(none);
  if (web == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  EXPECT_NE(web.find("link /URI http://example.org/x W1 /S /N [1.0, 0.0, 0.0]"), std::string::npos)
      << web;

  const std::string launch = Fresh("launch.pdf");
  const std::string target = (dir_ / "probe.pdf").string();
  r = DrawWith(launch, "dialog 22006 check 22026 close 22015 file '" + target + "'");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(Actions(launch).find("link /Launch " + target + " new W1"), std::string::npos)
      << Actions(launch);
}

// Others selects the link and shows the property box on its Actions page;
// Cancel takes the link away without an undo step, so Undo then removes
// the link drawn before it.
TEST_F(CreateLinkRun, OthersShowsThePropertyBoxAndCancelLeavesNoUndoStep) {
  const std::string others = Fresh("others.pdf");
  uiprobe_run::Result r = DrawWith(others, "dialog 22006 check 22027 close 22015", "annots 1 tree");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("Link " + from_ + " " + to_ + " selected=1 focused=1"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"Link Properties\" class \"Reader_PropertyBox\""), std::string::npos);
  const size_t box = r.out.find("\"Link Properties\"");
  const size_t page = r.out.find("\"Add an Action\"", box == std::string::npos ? 0 : box);
  ASSERT_NE(page, std::string::npos) << r.out;
  EXPECT_NE(r.out.substr(page, r.out.find('\n', page) - page).find("visible"), std::string::npos);

  const std::string cancelled = Fresh("cancel.pdf");
  const std::vector<std::string> points = Points("probe.pdf", {{100, 500}, {300, 450}});
  const std::string &a = points[0], &b = points[1];
  r = DrawWith(cancelled,
               "dialog 22006 check 22029 close 22015 dialog 30005 text 30011 http://a.example "
               "close 1",
               "dialog 22006 close 22013 drag " + a + " " + b + " docundo");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string links = Actions(cancelled);
  if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  EXPECT_EQ(links.find("link"), std::string::npos) << links;
}

// The choices of one run are the next run's start; the thickness is
// clamped as typed.
TEST_F(CreateLinkRun, TheDialogRemembersItsChoices) {
  const std::string file = Fresh("d.pdf");
  uiprobe_run::Result r =
      DrawWith(file,
               "dialog 30001 clickat 119 47 end dialog 22006 text 22018 99 pick 22016 Dashed "
               "pick 22017 Outline click 22014 check 22027 dump 22018 close 22015",
               "", "--save-settings saved.reg");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 22018 Edit \"12\""), std::string::npos) << r.out;
  const std::string saved = uiprobe_run::Slurp(dir_ / "saved.reg");
  const size_t section = saved.find("\\Annotation\\Link]");
  ASSERT_NE(section, std::string::npos) << saved;
  const std::string values = saved.substr(section, saved.find("\n[", section) - section);
  for (const char* line :
       {"\"Thickness\"=dword:0000000c", "\"BStyle\"=sz:\"Dashed\"", "\"Highlight\"=sz:\"Outline\"",
        "\"Action\"=dword:00000004", "\"Position\"=sz:\""})
    EXPECT_NE(values.find(line), std::string::npos) << line << "\n" << values;
  const size_t color_at = values.find("\"BColor\"=dword:");
  ASSERT_NE(color_at, std::string::npos) << values;
  const std::string color = values.substr(color_at + 15, 8);
  EXPECT_NE(color, "000000ff");  // a picked colour, not the default red
  const std::string links = Actions(file);
  if (links != "skip") {
    EXPECT_NE(links.find("W12 /D /O"), std::string::npos) << links;
  }

  // The next dialog starts with them, its swatch in the stored colour.
  const std::string next = Fresh("e.pdf");
  r = DrawWith(next, "dialog 22006 dump pixel 22014 10 10 close 22013", "", "--settings saved.reg");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  for (const char* line :
       {"ctrl 22018 Edit \"12\"", "ctrl 22016 ComboBox \"Dashed\"",
        "ctrl 22017 ComboBox \"Outline\"",
        "ctrl 22027 Button \"&Others (use action property page)\" visible=1 enabled=1 checked=1"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  const unsigned long bgr = std::stoul(color, nullptr, 16);
  const std::string rgb = std::to_string(bgr & 0xFF) + " " + std::to_string((bgr >> 8) & 0xFF) +
                          " " + std::to_string((bgr >> 16) & 0xFF);
  EXPECT_NE(r.out.find("pixel 22014 10 10: " + rgb), std::string::npos) << rgb << "\n" << r.out;
}

// The thickness box: the up arrow at 12 wraps to 0, an emptied box shows
// and sets 0. Esc after a colour change removes the link and still keeps
// the colour (and the rest) as the next defaults.
TEST_F(CreateLinkRun, TheThicknessWrapsAndEscKeepsTheChangedDefaults) {
  const std::string file = Fresh("k.pdf");
  const uiprobe_run::Result r =
      DrawWith(file,
               "dialog 30001 clickat 119 47 end dialog 22006 text 22018 12 key up dump 22018 "
               "text 22018 7 key ctrl+a key delete dump 22018 click 22014 key escape end",
               "", "--save-settings k.reg");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string zero = "ctrl 22018 Edit \"0\"";
  const size_t first = r.out.find(zero);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(zero, first + 1), std::string::npos) << r.out;
  const std::string links = Actions(file);
  if (links != "skip") {
    EXPECT_EQ(links.find("link"), std::string::npos) << links;
  }
  const std::string saved = uiprobe_run::Slurp(dir_ / "k.reg");
  EXPECT_NE(saved.find("\"Thickness\"=dword:00000000"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("\"BColor\"=dword:000000ff"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"BColor\"=dword:"), std::string::npos) << saved;
}

}  // namespace
}  // namespace rectlinktool_run_test
