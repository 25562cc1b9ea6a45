// The markup handler base in the whole reader, through the uiprobe harness
// built beside this test with its markup module (handlers for "Square",
// "Circle" and "Text"): a double click opens and saves a popup, a drag
// moves a square, open popups come up at every zoom with the stored
// opacity, the hover tooltip, review states and groups of selected notes,
// and a reply from a popup's reply menu, on files made with pikepdf and
// read back with qpdf and pdftk.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kl_made_folder.h"
#include "gtest/gtest.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"

namespace markup_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

// sq.pdf: a square without popup. note.pdf: a note with an open popup and
// one with a closed popup. two.pdf: two notes, the first with its popup
// and two replies, the first of them with a reply of its own.
constexpr char kMakeFiles[] = R"(import pikepdf
from pikepdf import Name, Dictionary, Array, String
def new():
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(612, 792))
    return pdf, pdf.pages[0]
def annot(pdf, page, **k):
    d = pdf.make_indirect(Dictionary(Type=Name.Annot, **k))
    d.P = page.obj
    if '/Annots' not in page.obj: page.obj.Annots = Array()
    page.obj.Annots.append(d)
    return d
pdf, page = new()
annot(pdf, page, Subtype=Name.Square, Rect=Array([100, 500, 200, 600]), C=Array([1, 0, 0]),
      NM=String('sq1'), F=4, M=String('D:20240101000000Z'))
pdf.save('sq.pdf')
pdf, page = new()
pdf.add_blank_page(page_size=(612, 792))
n1 = annot(pdf, page, Subtype=Name.Text, Rect=Array([100, 600, 120, 620]), C=Array([1, 1, 0]),
           NM=String('n1'), F=28, Contents=String('Open note'), T=String('Ann'))
n1.Popup = annot(pdf, page, Subtype=Name.Popup, Rect=Array([300, 500, 480, 620]), Parent=n1,
                 Open=True, F=28)
n2 = annot(pdf, page, Subtype=Name.Text, Rect=Array([100, 300, 120, 320]), C=Array([0, 1, 0]),
           NM=String('n2'), F=28, Contents=String('Closed note'), T=String('Bob'))
n2.Popup = annot(pdf, page, Subtype=Name.Popup, Rect=Array([300, 200, 480, 320]), Parent=n2,
                 Open=False, F=28)
pdf.save('note.pdf')
pdf, page = new()
n1 = annot(pdf, page, Subtype=Name.Text, Rect=Array([100, 600, 120, 620]), C=Array([1, 1, 0]),
           NM=String('n1'), F=28, Contents=String('First'), T=String('Ann'))
n1.Popup = annot(pdf, page, Subtype=Name.Popup, Rect=Array([300, 500, 480, 620]), Parent=n1,
                 Open=False, F=28)
r1 = annot(pdf, page, Subtype=Name.Text, Rect=Array([0, 0, 0, 0]), NM=String('r1'),
           Contents=String('One'), T=String('Bob'), IRT=n1, F=28)
annot(pdf, page, Subtype=Name.Text, Rect=Array([0, 0, 0, 0]), NM=String('r2'),
      Contents=String('Two'), T=String('Cy'), IRT=n1, F=28)
annot(pdf, page, Subtype=Name.Text, Rect=Array([0, 0, 0, 0]), NM=String('r11'),
      Contents=String('One.one'), T=String('Di'), IRT=r1, F=28)
annot(pdf, page, Subtype=Name.Text, Rect=Array([100, 400, 120, 420]), C=Array([0, 1, 0]),
      NM=String('n2'), F=28, Contents=String('Second'), T=String('Eve'))
pdf.save('two.pdf')
)";

// Every annotation of a saved file, one line each: "NM key=json ..." in
// key order, with references written as the NM they point to ("@NM").
constexpr char kListAnnots[] = R"(import json, subprocess, sys
objs = json.loads(subprocess.run(['qpdf', '--json=2', '--json-key=qpdf', sys.argv[1]],
                                 capture_output=True, check=True).stdout)['qpdf'][1]
def s(v): return v[2:] if isinstance(v, str) and v[:2] in ('u:', 'b:') else v
names = {}
for k, o in objs.items():
    v = o.get('value')
    if isinstance(v, dict) and v.get('/Type') == '/Annot':
        names[k[4:]] = s(v.get('/NM')) or ('obj' + k[4:].split()[0])
for ref, name in names.items():
    v = objs['obj:' + ref]['value']
    out = [name]
    for key in sorted(v):
        if key in ('/AP', '/P', '/NM'): continue
        x = v[key]
        x = '@' + names[x] if isinstance(x, str) and x in names else s(x)
        out.append('%s=%s' % (key[1:], json.dumps(x)))
    print(' '.join(out))
)";

class MarkupProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("markup_program_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "list.py") << kListAnnots;
    // Made once per program (see kl_test::MadeFolder): a Python start with
    // pikepdf costs more than some of these runs.
    static kl_test::MadeFolder made({{"make.py", kMakeFiles}}, PAGORY_PYTHON " make.py");
    if (!made.CopyInto(dir_) || !fs::exists(dir_ / "two.pdf"))
      GTEST_SKIP() << "pikepdf is not installed";
    int status = 0;
    uiprobe_run::Shell("command -v qpdf", &status);
    if (status != 0) GTEST_SKIP() << "qpdf is not installed";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  // The test modules' start-up box is answered before anything else.
  Result ProbeWithTestModules(const std::string& args) {
    return Probe("--test-modules --markup-module answer 'Probe Module' 1 " + args);
  }
  std::string Copy(const std::string& from, const std::string& to) {
    fs::copy_file(dir_ / from, dir_ / to, fs::copy_options::overwrite_existing);
    return to;
  }
  // NM -> the rest of its line of kListAnnots.
  std::map<std::string, std::string> Annots(const std::string& file) {
    std::map<std::string, std::string> out;
    std::istringstream lines(
        uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " list.py " + file));
    for (std::string line; std::getline(lines, line);) {
      const size_t blank = line.find(' ');
      out[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    return out;
  }
  // "point 1: X Y" of page point (x, y), as "X Y".
  std::string PagePoint(const std::string& options, const std::string& file, int x, int y) {
    const Result r = Probe(options + " open " + file + " zoom 100 pagepoint 1 " +
                           std::to_string(x) + " " + std::to_string(y));
    const size_t at = r.out.find("point 1: ");
    if (at == std::string::npos) return {};
    return r.out.substr(at + 9, r.out.find('\n', at) - at - 9);
  }

  fs::path dir_;
};

bool Has(const std::string& line, const std::string& part) {
  return (" " + line + " ").find(" " + part + " ") != std::string::npos;
}

TEST_F(MarkupProgram, ADoubleClickSavesAnOpenPopupBesideTheSquare) {
  const std::string at = PagePoint("--markup-module", "sq.pdf", 150, 550);
  ASSERT_FALSE(at.empty());
  const std::string file = Copy("sq.pdf", "c.pdf");
  const Result r =
      Probe("--markup-module open c.pdf zoom 100 tool Hand dblclick " + at + " command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto annots = Annots(file);
  std::string popup;
  for (const auto& [name, line] : annots)
    if (Has(line, "Subtype=\"/Popup\"")) popup = line;
  ASSERT_FALSE(popup.empty()) << r.out;
  EXPECT_TRUE(Has(popup, "Parent=\"@sq1\"")) << popup;
  EXPECT_TRUE(Has(popup, "F=28")) << popup;
  EXPECT_TRUE(Has(popup, "Open=true")) << popup;
  // 180 x 120 points against the page's right edge, level with the top.
  EXPECT_TRUE(Has(popup, "Rect=[432, 480, 612, 600]")) << popup;
  EXPECT_TRUE(Has(annots.at("sq1"), "Rect=[100, 500, 200, 600]")) << annots.at("sq1");
}

TEST_F(MarkupProgram, ADragMovesTheSquareAndDatesIt) {
  const std::string at = PagePoint("--markup-module", "sq.pdf", 150, 550);
  ASSERT_FALSE(at.empty());
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(at.c_str(), "%d %d", &x, &y), 2);
  const std::string file = Copy("sq.pdf", "c.pdf");
  // 40 pixels at 96 pixels an inch and zoom 1 are 30 points.
  const Result r = Probe("--markup-module open c.pdf zoom 100 tool Annot drag " + at + " " +
                         std::to_string(x + 40) + " " + std::to_string(y) + " command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string square = Annots(file)["sq1"];
  EXPECT_TRUE(Has(square, "Rect=[130, 500, 230, 600]")) << square;
  EXPECT_FALSE(Has(square, "M=\"D:20240101000000Z\"")) << square;
  EXPECT_NE(square.find("M=\"D:"), std::string::npos) << square;
}

TEST_F(MarkupProgram, OpenPopupsShowAtEveryZoomWithTheStoredOpacity) {
  const Result r = Probe("--markup-module open note.pdf zoom 50 popups 1 zoom 200 popups 1");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> popups;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("popup ", 0) == 0) popups.push_back(line);
  ASSERT_EQ(popups.size(), 2u) << r.out;
  for (const std::string& line : popups) {
    EXPECT_EQ(line.rfind("popup n1: ", 0), 0u) << line;
    EXPECT_NE(line.find(" 240x160 visible inactive transparency 178 "), std::string::npos) << line;
  }
  std::ofstream(dir_ / "op40.txt") << "[Software\\Tanvik\\Pagory\\Annotation]\n"
                                      "\"PopupOpacity\"=dword:00000028\n";
  const Result dim = Probe("--markup-module --settings op40.txt open note.pdf popups 1");
  ASSERT_EQ(dim.code, 0) << dim.err;
  EXPECT_NE(dim.out.find(" transparency 102 "), std::string::npos) << dim.out;
}

TEST_F(MarkupProgram, HoveringAClosedNoteShowsItsTooltipBelowThePoint) {
  const std::string at = PagePoint("--markup-module", "note.pdf", 110, 310);
  ASSERT_FALSE(at.empty());
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(at.c_str(), "%d %d", &x, &y), 2);
  // Nothing after 799 ms, the tooltip at 800; a move of two pixels
  // hides it again (and restarts the wait).
  const std::string moved = std::to_string(x + 2) + " " + std::to_string(y);
  const Result r =
      Probe("--markup-module open note.pdf zoom 100 hover " + at +
            " advance 799 shot early.png advance 1 shot t.png hover " + moved + " shot u.png");
  ASSERT_EQ(r.code, 0) << r.err;
  plat::Image early, shown, gone;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "early.png").string(), &early));
  ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "t.png").string(), &shown));
  ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "u.png").string(), &gone));
  // The tooltip's box, a pale yellow inside a frame whose top edge is 20
  // pixels below the point.
  EXPECT_EQ(shown.At(x + 2, y + 19) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(shown.At(x + 2, y + 20) & 0xFFFFFF, 0xFFFFFFu);
  const uint32_t box = shown.At(x + 2, y + 22) & 0xFFFFFF;
  EXPECT_EQ(box, 0xFAFADCu) << std::hex << box;
  EXPECT_EQ(early.At(x + 2, y + 22) & 0xFFFFFF, 0xFFFFFFu);
  for (int dx : {2, 4, 40}) EXPECT_EQ(gone.At(x + dx, y + 22) & 0xFFFFFF, 0xFFFFFFu) << dx;
}

TEST_F(MarkupProgram, SelectedNotesGetAStateReplyEachAndGroupUnderTheFirst) {
  const std::string menus = ProbeWithTestModules("menus").out;
  auto id_of = [&](const std::string& name) {
    const size_t at = menus.find(name + " [");
    return at == std::string::npos
               ? std::string()
               : std::to_string(std::atoi(menus.c_str() + at + name.size() + 2));
  };
  const std::string status = id_of("SetStatusProbe"), group = id_of("GroupProbe");
  ASSERT_FALSE(status.empty() || group.empty()) << menus;
  const Result points = ProbeWithTestModules(
      "open two.pdf zoom 100 pagepoint 1 110 610 "
      "pagepoint 1 110 410");
  std::vector<std::string> at;
  std::istringstream lines(points.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("point 1: ", 0) == 0) at.push_back(line.substr(9));
  ASSERT_EQ(at.size(), 2u) << points.out << points.err;
  const std::string select =
      "open FILE zoom 100 tool Annot click " + at[0] + " click " + at[1] + " ctrl ";
  auto run = [&](const std::string& file, const std::string& command) {
    std::string args = select;
    args.replace(args.find("FILE"), 4, Copy("two.pdf", file));
    return ProbeWithTestModules(args + "command " + command + " command 57603");
  };

  Result r = run("s.pdf", status);
  ASSERT_EQ(r.code, 0) << r.err;
  std::map<std::string, int> states;
  for (const auto& [name, line] : Annots("s.pdf")) {
    if (!Has(line, "State=\"Accepted\"")) continue;
    EXPECT_TRUE(Has(line, "StateModel=\"Review\"")) << line;
    EXPECT_TRUE(Has(line, "Subtype=\"/Text\"")) << line;
    const size_t irt = line.find("IRT=\"@");
    ASSERT_NE(irt, std::string::npos) << line;
    ++states[line.substr(irt + 6, line.find('"', irt + 6) - irt - 6)];
  }
  EXPECT_EQ(states, (std::map<std::string, int>{{"n1", 1}, {"n2", 1}}));

  r = run("g.pdf", group);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto grouped = Annots("g.pdf");
  EXPECT_TRUE(Has(grouped.at("n2"), "RT=\"/Group\"")) << grouped.at("n2");
  EXPECT_TRUE(Has(grouped.at("n2"), "IRT=\"@n1\"")) << grouped.at("n2");
  EXPECT_FALSE(Has(grouped.at("n1"), "RT=\"/Group\"")) << grouped.at("n1");
}

TEST_F(MarkupProgram, TheReplyMenuOfAPopupAddsAReplyInTheNotesColours) {
  const Result open = Probe("--markup-module open two.pdf zoom 100 pagepoint 1 110 610");
  const size_t at = open.out.find("point 1: ");
  ASSERT_NE(at, std::string::npos) << open.out;
  const std::string note = open.out.substr(at + 9, open.out.find('\n', at) - at - 9);
  const std::string base = "--markup-module open FILE zoom 100 tool Hand dblclick " + note + " ";
  auto on = [&](const std::string& file) {
    std::string args = base;
    args.replace(args.find("FILE"), 4, Copy("two.pdf", file));
    return args;
  };
  const Result shown = Probe(on("p.pdf") + "popups 1");
  ASSERT_EQ(shown.code, 0) << shown.err;
  // The note's header (the first item line) and, below it and the
  // note's one-line text, the header of its first reply.
  const size_t popup = shown.out.find("popup n1: ");
  ASSERT_NE(popup, std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(" visible ", popup), std::string::npos) << shown.out;
  long left = 0, top = 0, right = 0, bottom = 0;
  const size_t item = shown.out.find("  item: ", popup);
  ASSERT_NE(item, std::string::npos) << shown.out;
  ASSERT_EQ(std::sscanf(shown.out.c_str() + item, "  item: %ld %ld %ld %ld", &left, &top, &right,
                        &bottom),
            4);
  const std::string header = std::to_string((left + right) / 2) + " " + std::to_string(bottom + 20);
  // Every item's header (the note's, then its replies' in order) lies
  // inside the window, below the one before it, and has a height.
  long window[4] = {};
  ASSERT_EQ(std::sscanf(shown.out.c_str() + popup, "popup n1: %ld %ld %ld %ld", &window[0],
                        &window[1], &window[2], &window[3]),
            4);
  int headers = 0;
  long previous_bottom = window[1];
  for (size_t at_item = shown.out.find("  item: ", popup); at_item != std::string::npos;
       at_item = shown.out.find("  item: ", at_item + 1), ++headers) {
    long l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(std::sscanf(shown.out.c_str() + at_item, "  item: %ld %ld %ld %ld", &l, &t, &r, &b),
              4);
    EXPECT_TRUE(l >= window[0] && r <= window[2] && t >= previous_bottom && b > t && b <= window[3])
        << shown.out;
    previous_bottom = b;
  }
  EXPECT_EQ(headers, 4) << shown.out;  // the note, r1, r1's reply and r2
  // The new reply takes the keyboard: what is typed next is its text,
  // kept when a click on the page takes the focus away.
  const std::string away = PagePoint("--markup-module", "two.pdf", 400, 200);
  ASSERT_FALSE(away.empty());
  const std::string file = "reply.pdf";
  const Result r = Probe(on(file) + "menu \"&Reply to this Reply\" click " + header +
                         " right type Hi click " + away + " settle command 57603");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const auto before = Annots("two.pdf");
  const auto after = Annots(file);
  ASSERT_EQ(after.size(), before.size() + 1);
  std::string reply;
  for (const auto& [name, line] : after)
    if (!before.count(name)) reply = line;
  // A reply to the item's annotation, in the note's colour XOR 0xAAAAAA:
  // yellow 0x00FFFF becomes 0xAA5555 (blue 0xAA, green and red 0x55).
  EXPECT_TRUE(Has(reply, "Subtype=\"/Text\"")) << reply;
  EXPECT_TRUE(Has(reply, "IRT=\"@r1\"")) << reply;
  EXPECT_TRUE(Has(reply, "RT=\"/R\"")) << reply;
  EXPECT_TRUE(Has(reply, "C=[0.333333, 0.333333, 0.666667]")) << reply;
  EXPECT_TRUE(Has(reply, "Contents=\"Hi\"")) << reply;
  int status = 0;
  uiprobe_run::Shell("command -v pdftk", &status);
  if (status != 0) GTEST_SKIP() << "pdftk is not installed";
  auto texts = [&](const std::string& name) {
    const std::string dump =
        uiprobe_run::Shell("pdftk '" + (dir_ / name).string() + "' dump_data_annots");
    int n = 0;
    for (size_t p = dump.find("AnnotSubtype: Text"); p != std::string::npos;
         p = dump.find("AnnotSubtype: Text", p + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(texts(file), texts("two.pdf") + 1);
}

}  // namespace
}  // namespace markup_program_test
