// Annotations, links and layers made by scripts in the whole reader: uiprobe
// opens files made by reportlab and pikepdf, runs the scripts, saves with
// the Save command, and qpdf, pdfinfo and pdftoppm read the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "scripting/fields/tests/field_setup.h"

namespace js_api_document_annots_program_test {
namespace {

namespace fs = std::filesystem;

// The qpdf view of every dictionary with an "NM": one line "name key value"
// per key asked for (values as qpdf's JSON; "-" when absent).
constexpr char kEntriesScript[] =
    "import json, sys\n"
    "objs = json.load(sys.stdin)['qpdf'][1]\n"
    "def r(v):\n"
    "    return objs['obj:' + v]['value'] if isinstance(v, str) and v.endswith(' R') else v\n"
    "for key, entry in sorted(objs.items()):\n"
    "    d = entry.get('value')\n"
    "    if not isinstance(d, dict) or '/NM' not in d:\n"
    "        continue\n"
    "    for want in sys.argv[1:]:\n"
    "        v = d.get('/' + want)\n"
    "        print(d['/NM'][2:], want, json.dumps(r(v)) if v is not None else '-')\n";

class AnnotsProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(field_setup::ProbePath())) GTEST_SKIP() << "uiprobe is not built";
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_python =
        field_setup::ShellCheck(PAGORY_PYTHON " -c 'import pikepdf, reportlab'");
    static const bool have_tools =
        field_setup::ShellCheck("command -v qpdf && command -v pdftoppm && command -v pdfinfo");
    if (!have_python) GTEST_SKIP() << "python3-pikepdf or python3-reportlab is missing";
    if (!have_tools) GTEST_SKIP() << "qpdf or poppler-utils is missing";
    dir = fs::path(temp.Path("x")).parent_path();
    // Safe reading stays on: none of these members is held back by it.
    std::ofstream(dir / "reader.reg")
        << "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"1\"\n";
  }

  std::string Shell(const std::string& command) {
    int status = 0;
    const std::string out =
        pdftest::Shell("cd " + pdftest::Quote(dir.string()) + " && " + command, &status);
    EXPECT_EQ(status, 0) << command << "\n" << out;
    return out;
  }

  // uiprobe's output for the commands after opening the file.
  std::string Probe(const std::string& file, const std::string& commands) {
    return Shell(pdftest::Quote(field_setup::ProbePath().string()) +
                 " --settings reader.reg open " + file + " " + commands + " quit 2>&1");
  }

  std::string Entries(const std::string& file, const std::string& keys) {
    return Shell("qpdf --json=2 " + file + " | " PAGORY_PYTHON " -c " +
                 pdftest::Quote(kEntriesScript) + " " + keys);
  }

  pdftest::TempDir temp;
  fs::path dir;
};

void ExpectLines(const std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
}

// The non-white pixels of page 1 at 72 dpi inside a page-space box.
int NonWhite(const std::string& ppm, double left, double bottom, double right, double top) {
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  int count = 0;
  for (int y = static_cast<int>(height - top); y < static_cast<int>(height - bottom); ++y) {
    for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      if (p[0] < 250 || p[1] < 250 || p[2] < 250) ++count;
    }
  }
  return count;
}

TEST_F(AnnotsProgramTest, AddAnnotCasesSavedAndDrawn) {
  Shell(PAGORY_PYTHON " -c " +
        pdftest::Quote("from reportlab.pdfgen import canvas\n"
                       "c = canvas.Canvas('two.pdf')\n"
                       "c.drawString(72, 700, 'first page'); c.showPage()\n"
                       "c.drawString(72, 700, 'second page'); c.showPage(); c.save()\n"));
  std::ofstream(dir / "add.js")
      << "var d = this;\n"
         "function t(p) {\n"
         "  try { d.addAnnot(p); console.println('ok ' + p.name); }\n"
         "  catch (e) { console.println('fail ' + p.name + ' ' + e.message); }\n"
         "}\n"
         "t({type: 'Text', point: [100, 200], name: 'text'});\n"
         "t({type: 'Circle', rect: [10, 20, 110, 70], name: 'circle'});\n"
         "t({type: 'Caret', rect: [300, 300, 310, 320], name: 'caret'});\n"
         "t({type: 'Circle', rect: [300, 500, 350, 450], borderEffectStyle: 'C',\n"
         "   borderEffectIntensity: 7, name: 'be7'});\n"
         "t({type: 'Circle', rect: [400, 500, 450, 450], borderEffectStyle: 'C',\n"
         "   borderEffectIntensity: -3, name: 'be-3'});\n"
         "t({type: 'Square', rect: [150, 400, 250, 300], width: 5, name: 'square'});\n"
         "t({type: 'Line', points: [[10, 10], [100, 100]], name: 'line'});\n"
         "t({type: 'Ink', rect: [400, 700, 500, 600], gestures: [[410, 610], [490, 690]],\n"
         "   name: 'ink'});\n"
         "t({type: 'Highlight', rect: [50, 760, 200, 740],\n"
         "   quads: [[50, 760], [200, 760], [50, 740], [200, 740]], name: 'hl'});\n"
         "t({type: 'PolyLine', vertices: [[1, 2], [3, 4]], name: 'bad1'});\n"
         "t({type: 'FreeText', rect: [0, 0, 10, 10], name: 'bad2'});\n"
         "t({type: 'Text', page: 2, name: 'bad3'});\n"
         "try { d.addAnnot([{type: 'Text'}]); } catch (e) { console.println('array ' + "
         "e.message); }\n";
  Shell("cp two.pdf work.pdf");
  const std::string out = Probe("work.pdf", "jsfile add.js command 57603");
  ExpectLines(out,
              {"ok text", "ok circle", "ok caret", "ok be7", "ok be-3", "ok square", "ok line",
               "ok ink", "ok hl", "fail bad1 Document.addAnnot: ", "fail bad2 Document.addAnnot: ",
               "fail bad3 Document.addAnnot: ", "array Document.addAnnot: "});
  EXPECT_TRUE(pdftest::QpdfCheck((dir / "work.pdf").string()));

  const std::string entries = Entries("work.pdf", "Rect Name C CA F RD BE BS L Subtype");
  ExpectLines(entries, {
                           "text Rect [100, 200, 120, 220]",
                           "text Name \"/Note\"",
                           "text C [1, 0, 0]",
                           "text CA 1",
                           "text F 0",
                           "text Subtype \"/Text\"",
                           // The builder writes [10 70 110 20]; the program's
                           // circle object orders the edges when it draws.
                           "circle Rect [10, 20, 110, 70]",
                           "caret RD [2, 2, 2, 2]",
                           "be7 BE {\"/I\": 2, \"/S\": \"/C\"}",
                           "be-3 BE {\"/I\": 0, \"/S\": \"/C\"}",
                           "square BS {\"/S\": \"/S\", \"/W\": 5}",
                           "line L [10, 10, 100, 100]",
                       });
  EXPECT_EQ(entries.find("bad"), std::string::npos) << entries;
  // The caret's appearance is placed inside its margins.
  const std::string matrix =
      Shell("qpdf --json=2 work.pdf | " PAGORY_PYTHON " -c " +
            pdftest::Quote("import json, sys\n"
                           "objs = json.load(sys.stdin)['qpdf'][1]\n"
                           "for entry in objs.values():\n"
                           "    d = entry.get('value')\n"
                           "    if isinstance(d, dict) and d.get('/NM') == 'u:caret':\n"
                           "        n = d['/AP']['/N']\n"
                           "        print(objs['obj:' + n]['stream']['dict']['/Matrix'])\n"));
  EXPECT_EQ(matrix, "[1, 0, 0, 1, 2, 2]\n");
  // Only the first page took annotations; the second is as it was.
  const std::string counts = Shell(
      PAGORY_PYTHON " -c " +
      pdftest::Quote("import pikepdf\n"
                     "for name in ('two.pdf', 'work.pdf'):\n"
                     "    p = pikepdf.open(name)\n"
                     "    print(name, [len(page.get('/Annots', [])) for page in p.pages])\n"));
  EXPECT_EQ(counts, "two.pdf [0, 0]\nwork.pdf [9, 0]\n");

  Shell("pdftoppm -r 72 -f 1 -l 1 work.pdf drawn");
  const std::string ppm = (dir / "drawn-1.ppm").string();
  const struct {
    const char* name;
    double left, bottom, right, top;
  } boxes[] = {
      {"text", 100, 200, 120, 220}, {"circle", 10, 20, 110, 70}, {"square", 150, 300, 250, 400},
      {"ink", 407, 607, 493, 693},  {"hl", 50, 740, 200, 760},
  };
  for (const auto& box : boxes)
    EXPECT_GT(NonWhite(ppm, box.left, box.bottom, box.right, box.top), 0) << box.name;
}

TEST_F(AnnotsProgramTest, AddedLinkSavedWithItsScript) {
  Shell(PAGORY_PYTHON " -c " +
        pdftest::Quote("import pikepdf\n"
                       "p = pikepdf.new(); p.add_blank_page(page_size=(612, 792))\n"
                       "p.save('link.pdf')\n"));
  const std::string out =
      Probe("link.pdf",
            "js 'var l = this.addLink(0, [10, 700, 110, 680]); console.println(l.rect);"
            "l.borderColor = [\"RGB\", 1]; l.highlightMode = \"Push\";"
            "l.setAction(\"app.beep()\");' command 57603");
  ExpectLines(out, {"10,700,110,680"});
  EXPECT_TRUE(pdftest::QpdfCheck((dir / "link.pdf").string()));
  const std::string link = Shell(
      "qpdf --json=2 link.pdf | " PAGORY_PYTHON " -c " +
      pdftest::Quote("import json, sys\n"
                     "objs = json.load(sys.stdin)['qpdf'][1]\n"
                     "def r(v):\n"
                     "    return objs['obj:' + v]['value'] if isinstance(v, str) else v\n"
                     "for entry in objs.values():\n"
                     "    d = entry.get('value')\n"
                     "    if isinstance(d, dict) and d.get('/Subtype') == '/Link':\n"
                     "        print(d['/Rect'], d['/C'], d['/H'], r(d['/A'])['/S'], d['/BS'])\n"));
  EXPECT_EQ(link,
            "[10, 680, 110, 700] [1, 0, 0] /P /JavaScript {'/S': '/S', '/Type': '/Border', "
            "'/W': 0}\n");
  const std::string scripts = Shell("pdfinfo -js link.pdf");
  EXPECT_NE(scripts.find("app.beep()"), std::string::npos) << scripts;
}

class AnnotsFixtureTest : public AnnotsProgramTest {
 protected:
  void SetUp() override {
    AnnotsProgramTest::SetUp();
    if (IsSkipped()) return;
    fs::copy_file(fs::path(PAGORY_ANNOT_DATA) / "objects.pdf", dir / "objects.pdf");
  }
};

TEST_F(AnnotsFixtureTest, LinksInsideTheRectangleInPageOrder) {
  const std::string out =
      Probe("objects.pdf",
            "js 'var l = this.getLinks(0, [0, 0, 150, 100]); console.println(\"n \" + l.length);"
            "for (var i = 0; i < l.length; i++) console.println(l[i].borderColor);'");
  ExpectLines(out, {"n 2", "RGB,0,0,1", "RGB,1,0,0"});
  EXPECT_LT(out.find("RGB,0,0,1"), out.find("RGB,1,0,0")) << out;
}

// Compares two PNG shots (8-bit RGB or RGBA): "changed" or "same", then
// whether the first has more dark pixels than the second.
constexpr char kDarkPixelsScript[] =
    "import struct, sys, zlib\n"
    "def dark(name):\n"
    "    data = open(name, 'rb').read()\n"
    "    at, idat = 8, b''\n"
    "    while at < len(data):\n"
    "        n, kind = struct.unpack('>I4s', data[at:at + 8])\n"
    "        if kind == b'IHDR': w, h, depth, color = struct.unpack('>IIBB', data[at + 8:at + "
    "18])\n"
    "        if kind == b'IDAT': idat += data[at + 8:at + 8 + n]\n"
    "        at += 12 + n\n"
    "    bpp = 4 if color == 6 else 3\n"
    "    raw, stride, prev, rows = zlib.decompress(idat), w * bpp, None, []\n"
    "    for y in range(h):\n"
    "        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride "
    "+ 1)])\n"
    "        up = prev or bytearray(stride)\n"
    "        for i in range(stride):\n"
    "            a = line[i - bpp] if i >= bpp else 0\n"
    "            b, c = up[i], up[i - bpp] if i >= bpp else 0\n"
    "            if f == 1: line[i] = (line[i] + a) & 255\n"
    "            elif f == 2: line[i] = (line[i] + b) & 255\n"
    "            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255\n"
    "            elif f == 4:\n"
    "                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)\n"
    "                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) "
    "& 255\n"
    "        rows.append(bytes(line)); prev = line\n"
    "    count = sum(1 for row in rows for x in range(w) if max(row[x * bpp:x * bpp + 3]) < 40)\n"
    "    return rows, count\n"
    "(a, da), (b, db) = dark(sys.argv[1]), dark(sys.argv[2])\n"
    "print('changed' if a != b else 'same', da > db)\n";

TEST_F(AnnotsFixtureTest, LayersListedAndHiddenInTheView) {
  const std::string names = Shell(
      "qpdf --json=2 objects.pdf | " PAGORY_PYTHON " -c " +
      pdftest::Quote("import json, sys\n"
                     "objs = json.load(sys.stdin)['qpdf'][1]\n"
                     "root = objs['obj:' + objs['trailer']['value']['/Root']]['value']\n"
                     "ocgs = root['/OCProperties']['/OCGs']\n"
                     "print(','.join(objs['obj:' + g]['value']['/Name'][2:] for g in ocgs))\n"));
  const std::string listed = Probe("objects.pdf",
                                   "js 'var g = this.getOCGs(), n = [];"
                                   "for (var i = 0; i < g.length; i++) n.push(g[i].name);"
                                   "console.println(\"names \" + n.join(\",\"))'");
  ExpectLines(listed, {"names " + names.substr(0, names.size() - 1)});

  // Page 2 shows the black square of "Alpha" until the script hides it.
  const std::string out =
      Probe("objects.pdf",
            "page 2 shot before.png js 'var g = this.getOCGs(1)[0]; console.println(g.name);"
            "g.state = false; console.println(\"state \" + g.state);' shot after.png");
  ExpectLines(out, {"Alpha", "state 0"});
  const std::string compare =
      Shell(PAGORY_PYTHON " -c " + pdftest::Quote(kDarkPixelsScript) + " before.png after.png");
  EXPECT_EQ(compare, "changed True\n");
}

}  // namespace
}  // namespace js_api_document_annots_program_test
