// Measuring in the whole reader through the uiprobe harness: the Measure
// submenu of Comments, the Distance tool's window with its rows, and the
// live values of a measured line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace measure_program_test {
namespace {

namespace fs = std::filesystem;

constexpr char kMakeBlankPage[] = R"(from reportlab.pdfgen import canvas
c = canvas.Canvas('m.pdf', pagesize=(612, 792))
c.showPage()
c.save()
)";

// The line of the output naming the control id, "" without one.
std::string ControlLine(const std::string& out, int id) {
  const std::string key = "id " + std::to_string(id) + " ";
  size_t at = out.find(key);
  if (at == std::string::npos) return "";
  const size_t start = out.rfind('\n', at) + 1;
  return out.substr(start, out.find('\n', at) - start);
}

class MeasureProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("measure_program_", {{"make.py", kMakeBlankPage}}));
    if (!ScriptMade("make.py", "m.pdf")) GTEST_SKIP() << "reportlab is not installed";
  }
};

TEST_F(MeasureProgram, TheMeasureMenuAndTheDistanceWindowsLiveValues) {
  const uiprobe_run::Result menus = uiprobe_run::Run(dir_, "open m.pdf menus quit");
  ASSERT_EQ(menus.code, 0) << menus.err;
  EXPECT_NE(menus.out.find("Measure [-1] &Measure"), std::string::npos) << menus.out;
  for (const char* item : {"&Distance", "&Perimeter", "&Area"})
    EXPECT_NE(menus.out.find(item), std::string::npos) << item;

  // 192 pixels at 100 % are 144 page units: 2 inches at the ratio
  // 1 inch = 1 inch. The points lie beside the window, which opens at the
  // top left.
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_,
      "open m.pdf zoom 100 tool Distance hover 500 500 click 500 500 hover 692 500 tree tool quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("\"Distance\" class \"#32770\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("tool: Distance"), std::string::npos);
  EXPECT_NE(ControlLine(run.out, 25018).find("\"2.00 inch\""), std::string::npos)
      << ControlLine(run.out, 25018);
  EXPECT_NE(ControlLine(run.out, 25020).find("\"0\""), std::string::npos);
  EXPECT_NE(ControlLine(run.out, 25021).find("\"2.00 inch\""), std::string::npos);
  // The Distance window has no perimeter row.
  EXPECT_EQ(ControlLine(run.out, 25019).find("visible"), std::string::npos)
      << ControlLine(run.out, 25019);
  EXPECT_NE(ControlLine(run.out, 25018).find("visible"), std::string::npos);
}

// Lists each annotation of the first page: subtype, intent, contents and
// the Measure dictionary's ratio text.
constexpr char kListMeasures[] = R"(import pikepdf
pdf = pikepdf.open('m.pdf')
for a in pdf.pages[0].get('/Annots', []):
    m = a.get('/Measure')
    print(str(a.Subtype), str(a.get('/IT', '-')), repr(str(a.get('/Contents', ''))),
          str(m.get('/R')) if m is not None else '-', str(m.get('/Type')) if m is not None else '-')
)";

TEST_F(MeasureProgram, SavedDistanceAndAreaKeepTheirMeasurements) {
  // A 2-inch line, then a square of 100 pixels (75 points) closed on its
  // first vertex, saved in place.
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_,
      "open m.pdf zoom 100 tool Distance hover 500 500 click 500 500 hover 692 500 click 692 "
      "500 settle tool Area hover 500 600 click 500 600 hover 600 600 click 600 600 hover 600 "
      "700 click 600 700 hover 500 700 click 500 700 hover 500 600 click 500 600 settle command "
      "57603 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  int status = 0;
  const std::string check =
      uiprobe_run::Shell("qpdf --check '" + (dir_ / "m.pdf").string() + "'", &status);
  if (status == 127) GTEST_SKIP() << "qpdf is not installed";
  EXPECT_EQ(status, 0) << check;
  std::ofstream(dir_ / "list.py") << kListMeasures;
  const std::string list = Shell(PAGORY_PYTHON " list.py", &status);
  if (status != 0) GTEST_SKIP() << "pikepdf is not installed: " << list;
  EXPECT_NE(list.find("/Line /LineDimension 'Distance:\\n2.00 inch' 1 inch = 1 inch /Measure"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("/Polygon /PolygonDimension 'Area:\\n1.09 sq inch' 1 inch = 1 inch /Measure"),
            std::string::npos)
      << list;
}

// Lists each annotation of the first page: subtype, intent, contents and
// the sum of its vertices' segment lengths in page units.
constexpr char kListChains[] = R"(import math, pikepdf
pdf = pikepdf.open('m.pdf')
for a in pdf.pages[0].get('/Annots', []):
    v = [float(x) for x in a.get('/Vertices', [])]
    length = sum(math.hypot(v[i + 2] - v[i], v[i + 3] - v[i + 1]) for i in range(0, len(v) - 2, 2))
    print(str(a.Subtype), str(a.get('/IT', '-')), repr(str(a.get('/Contents', ''))),
          len(v) // 2, '%.4f' % length)
)";

// Runs a python script of the test folder; "" with a skip reason when
// pikepdf is missing.
std::string RunScript(const fs::path& dir, const char* name, const char* script,
                      std::string* skip) {
  std::ofstream(dir / name) << script;
  int status = 0;
  const std::string out = uiprobe_run::Shell(
      "cd '" + dir.string() + "' && " PAGORY_PYTHON " " + std::string(name), &status);
  if (status != 0) *skip = "pikepdf is not installed: " + out;
  return out;
}

TEST_F(MeasureProgram, PerimeterFinishesOnADoubleClickAndSumsItsSegments) {
  // Three vertices 100 and 150 pixels apart at 100 %: the double click's
  // first press adds the third, its second finishes the chain. (A click on
  // the third vertex followed by a double click there would be a double
  // click already, and the last press would start a new figure.)
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_,
      "open m.pdf zoom 100 tool Perimeter hover 400 500 click 400 500 hover 500 500 click 500 "
      "500 hover 500 650 dblclick 500 650 settle tree command 57603 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  std::string skip;
  const std::string list = RunScript(dir_, "chains.py", kListChains, &skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  const size_t at = list.find("/PolyLine /PolyLineDimension 'Perimeter:\\n");
  ASSERT_NE(at, std::string::npos) << list;
  const std::string line = list.substr(at, list.find('\n', at) - at);
  // "... 'Perimeter:\nV inch' N L": the value shown equals the vertices'
  // length in inches at 1 inch = 1 inch.
  double value = 0, length = 0;
  int vertices = 0;
  ASSERT_EQ(std::sscanf(line.c_str() + line.find("\\n") + 2, "%lf inch' %d %lf", &value, &vertices,
                        &length),
            3)
      << line;
  EXPECT_EQ(vertices, 3) << line;
  EXPECT_NEAR(value, length / 72, 0.005 + 1e-9) << line;
  EXPECT_NEAR(value, 250 * 0.75 / 72, 0.02) << line;
  EXPECT_NE(ControlLine(run.out, 25019).find(" inch\""), std::string::npos)
      << ControlLine(run.out, 25019);
}

TEST_F(MeasureProgram, PerimeterMenuGreysCompleteWithTwoVertices) {
  const uiprobe_run::Result run =
      uiprobe_run::Run(dir_,
                       "open m.pdf zoom 100 tool Perimeter click 400 500 click 500 500 menu esc "
                       "click 500 600 right popup quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("popup: 25025 &Complete Measurement disabled"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("popup: 25026 Ca&ncel Measurement enabled"), std::string::npos);
}

TEST_F(MeasureProgram, WithTheMarkupBoxClearedAFinishedLineLeavesTheDocumentUnchanged) {
  // The line's values still show; no annotation is made and the document
  // is not changed, so quitting asks nothing (an unanswered question ends
  // the run with 6).
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_,
      "open m.pdf zoom 100 tool Distance winact Distance 'click 25015' hover 500 500 click 500 "
      "500 hover 692 500 click 692 500 settle annots 1 tree quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(ControlLine(run.out, 25018).find("\"2.00 inch\""), std::string::npos)
      << ControlLine(run.out, 25018);
  EXPECT_EQ(run.out.find("Line "), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("unanswered"), std::string::npos) << run.err;

  // The same line with the box left set changes the document.
  const uiprobe_run::Result marked = uiprobe_run::Run(
      dir_,
      "open m.pdf zoom 100 tool Distance hover 500 500 click 500 500 hover 692 500 click 692 500 "
      "settle quit");
  EXPECT_NE(marked.err.find("unanswered: messagebox"), std::string::npos) << marked.err;
}

constexpr char kFrenchConfig[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Config><LangId value=\"49014\"/><KeyLang value=\"k\"/></Config>\n";
constexpr char kFrenchLanguage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n"
    "    <Item id=\"63509\" text=\"Affichage de page\"/>\n  </Strings>\n</Language>\n";

// 1 inch = 1 ft for the Distance window, 1 cm = 1 m for the Area window
// (whose state lives under "Permmeter").
constexpr char kRatios[] =
    "[Software\\Tanvik\\Pagory\\Distance]\n\"ScaleRatioUINT0\"=dword:00000001\n"
    "\"ScaleRatioUINT1\"=dword:00000005\n"
    "[Software\\Tanvik\\Pagory\\Permmeter]\n\"ScaleRatioUINT0\"=dword:00000003\n"
    "\"ScaleRatioUINT1\"=dword:00000007\n";

TEST_F(MeasureProgram, UnderFrenchTheContentsUseADecimalComma) {
  // The interface language is read from the program's folder: a copy of
  // the harness gets its own configuration and French language file.
  const fs::path probe = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
  const fs::path folder = dir_ / "fr";
  fs::create_directories(folder / "lang");
  std::error_code error;
  fs::copy_file(probe, folder / "uiprobe", error);
  ASSERT_FALSE(error) << error.message();
  std::ofstream(folder / "LocalConfig.xml") << kFrenchConfig;
  std::ofstream(folder / "lang" / "lang_fr_fr.xml") << kFrenchLanguage;
  std::ofstream(dir_ / "ratios.reg") << kRatios;
  // A 2-inch line and a 72 x 72 square closed on its first corner.
  const std::string cmd =
      "cd '" + dir_.string() +
      "' && fr/uiprobe --settings ratios.reg open m.pdf zoom 100 tool Distance click 500 500 "
      "click 692 500 settle tool Area click 500 600 click 596 600 click 596 696 click 500 696 "
      "click 500 600 settle command 57603 quit >out.txt 2>err.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << uiprobe_run::Slurp(dir_ / "err.txt");
  std::string skip;
  const std::string list = RunScript(dir_, "list.py", kListMeasures, &skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  EXPECT_NE(list.find("/Line /LineDimension 'Distance:\\n2,00 ft' 1 inch = 1 ft"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("/Polygon /PolygonDimension 'Area:\\n6,45 sq m' 1 cm = 1 m"),
            std::string::npos)
      << list;
}

// The screen rectangle's left, top and right of the first tree line
// holding key.
bool TreeCorner(const std::string& out, const std::string& key, int* left, int* top, int* right) {
  const size_t at = out.find(key);
  if (at == std::string::npos) return false;
  const size_t open = out.find(" (", at);
  if (open == std::string::npos || open > out.find('\n', at)) return false;
  int bottom = 0;
  return std::sscanf(out.c_str() + open + 1, "(%d,%d)-(%d,%d)", left, top, right, &bottom) == 4;
}

constexpr char kPlacedDistance[] =
    "[Software\\Tanvik\\Pagory\\Distance]\n\"Position\"=sz:\"300,200\"\n"
    "\"ScaleRatioNum0\"=sz:\"2\"\n\"ScaleRatioNum1\"=sz:\"3\"\n"
    "\"ScaleRatioUINT0\"=dword:00000001\n\"ScaleRatioUINT1\"=dword:00000005\n";

TEST_F(MeasureProgram, TheCloseBoxSavesTheWindowAndTheNextRunReopensItSo) {
  std::ofstream(dir_ / "placed.reg") << kPlacedDistance;
  const uiprobe_run::Result first = uiprobe_run::Run(
      dir_, "--settings placed.reg open m.pdf zoom 100 tool Distance settle tree quit");
  ASSERT_EQ(first.code, 0) << first.err;
  int left = 0, top = 0, right = 0, main_left = 0, main_top = 0, main_right = 0;
  ASSERT_TRUE(TreeCorner(first.out, "\"Distance\" class \"#32770\"", &left, &top, &right))
      << first.out;
  ASSERT_TRUE(
      TreeCorner(first.out, "class \"classKelstReader\"", &main_left, &main_top, &main_right));
  EXPECT_EQ(left, 300);
  EXPECT_EQ(top, 200);
  // The close box sits at the right end of the caption bar.
  const std::string close_box =
      std::to_string(right - 13 - main_left) + " " + std::to_string(top + 11 - main_top);
  const uiprobe_run::Result closed = uiprobe_run::Run(
      dir_,
      "--settings placed.reg --save-settings saved.reg open m.pdf zoom 100 tool Distance "
      "settle click " +
          close_box + " settle tree tool quit");
  ASSERT_EQ(closed.code, 0) << closed.err;
  EXPECT_NE(closed.out.find("tool: Hand"), std::string::npos) << closed.out;
  EXPECT_EQ(closed.out.find("\"Distance\" class \"#32770\""), std::string::npos);
  const std::string saved = uiprobe_run::Slurp(dir_ / "saved.reg");
  const size_t section = saved.find("[Software\\Tanvik\\Pagory\\Distance]");
  ASSERT_NE(section, std::string::npos) << saved;
  const std::string keys = saved.substr(section, saved.find("\n[", section + 1) - section);
  for (const char* key : {"\"Position\"=sz:\"300,200\"", "\"ScaleRatioNum0\"=sz:\"2\"",
                          "\"ScaleRatioNum1\"=sz:\"3\"", "\"ScaleRatioUINT0\"=dword:00000001",
                          "\"ScaleRatioUINT1\"=dword:00000005", "\"ScaleRatioUINT11\"=sz:\"ft\""})
    EXPECT_NE(keys.find(key), std::string::npos) << key << "\n" << keys;

  // The saved settings alone bring the window back there with 2 inch = 3 ft:
  // a 2-inch line measures 3 ft. Its points lie below the window and on
  // the page whatever width the navigation panels leave it.
  const uiprobe_run::Result again = uiprobe_run::Run(
      dir_,
      "--settings saved.reg open m.pdf zoom 100 tool Distance settle hover 690 650 click 690 650 "
      "hover 882 650 tree quit");
  ASSERT_EQ(again.code, 0) << again.err;
  ASSERT_TRUE(TreeCorner(again.out, "\"Distance\" class \"#32770\"", &left, &top, &right))
      << again.out;
  EXPECT_EQ(left, 300);
  EXPECT_EQ(top, 200);
  EXPECT_NE(ControlLine(again.out, 25010).find("\"2\""), std::string::npos);
  EXPECT_NE(ControlLine(again.out, 25011).find("\"3\""), std::string::npos);
  EXPECT_NE(ControlLine(again.out, 25018).find("\"3.00 ft\""), std::string::npos)
      << ControlLine(again.out, 25018);
}

}  // namespace
}  // namespace measure_program_test
