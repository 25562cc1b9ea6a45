// The test plug-in's page-content checks inside uiprobe, on files made by
// reportlab, pikepdf and qpdf in the test: the object lists against
// mutool's trace, edited and regenerated pages rendered by pdftoppm against
// a copy pikepdf edits the same way, the MCIDs against mutool's listing of
// the content, and the parser's answers against qpdf's cross-reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_test_support.h"

namespace hft_contentplugin_test {

namespace fs = std::filesystem;

// The fixtures: content.pdf (two pages: filled and stroked paths, text, an
// image, a clipped shading and a form), marks.pdf (its text in marked
// sequences), objstm.pdf (object streams), lin.pdf (linearized) and
// two.pdf (an incremental update on content.pdf).
const char kMakeFixtures[] = R"PY(
import re, subprocess
import pikepdf
from PIL import Image
from reportlab.pdfgen import canvas
from reportlab.lib.utils import ImageReader

c = canvas.Canvas("content.pdf", pagesize=(200, 200), pageCompression=0)
c.beginForm("badge")
c.setFillColorRGB(0.2, 0.6, 0.2)
c.rect(150, 20, 30, 20, stroke=0, fill=1)
c.endForm()
c.setFillColorRGB(0, 0, 1)
c.rect(10, 10, 50, 30, stroke=0, fill=1)
c.setFont("Helvetica", 12)
c.drawString(20, 100, "Hello")
c.drawString(20, 80, "World")
c.setStrokeColorRGB(0, 0.5, 0)
c.setLineWidth(3)
c.line(10, 150, 100, 190)
img = Image.new("RGB", (4, 2))
img.putdata([(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)] * 2)
c.drawImage(ImageReader(img), 120, 120, width=40, height=20)
c.saveState()
p = c.beginPath()
p.rect(100, 60, 80, 40)
c.clipPath(p, stroke=0, fill=0)
c.linearGradient(100, 60, 180, 100, ((1, 0, 0), (0, 0, 1)), extend=False)
c.restoreState()
c.doForm("badge")
c.showPage()
c.setFillColorRGB(1, 0.5, 0)
c.rect(20, 20, 100, 60, stroke=0, fill=1)
c.setFont("Helvetica", 20)
c.drawString(30, 150, "Second")
c.save()

def shows_text(ops):
    return any(str(op) in ("Tj", "TJ", "'", '"') for _, op in ops)

pdf = pikepdf.open("content.pdf")
mcid = 0
for number, page in enumerate(pdf.pages):
    out, group = [], None
    for operands, op in pikepdf.parse_content_stream(page):
        if str(op) == "BT":
            group = []
        if group is None:
            out.append((operands, op))
            continue
        group.append((operands, op))
        if str(op) == "ET":
            if shows_text(group) and number == 0:
                out.append(([pikepdf.Name("/P"), pikepdf.Dictionary(MCID=mcid)],
                            pikepdf.Operator("BDC")))
                mcid += 1
            elif shows_text(group):
                out.append(([pikepdf.Name("/Span")], pikepdf.Operator("BMC")))
            out += group
            if shows_text(group):
                out.append(([], pikepdf.Operator("EMC")))
            group = None
    page.Contents = pdf.make_stream(pikepdf.unparse_content_stream(out))
pdf.save("marks.pdf")

subprocess.run(["qpdf", "--object-streams=generate", "content.pdf", "objstm.pdf"], check=True)
subprocess.run(["qpdf", "--linearize", "content.pdf", "lin.pdf"], check=True)

data = open("content.pdf", "rb").read()
prev = int(re.findall(rb"startxref\s+(\d+)", data)[-1])
size = int(re.search(rb"/Size (\d+)", data[prev:]).group(1))
root = re.search(rb"/Root (\d+ \d+ R)", data[prev:]).group(1)
at = len(data)
data += b"%d 0 obj\n<< /Title (Revised) >>\nendobj\n" % size
xref = len(data)
data += (b"xref\n%d 1\n%010d 00000 n \ntrailer\n<< /Size %d /Root %s /Info %d 0 R /Prev %d >>\n"
         b"startxref\n%d\n%%%%EOF\n") % (size, at, size + 1, root, size, prev, xref)
open("two.pdf", "wb").write(data)
)PY";

class HFTContentPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    if (!FindProbe()) GTEST_SKIP() << "uiprobe is not built";
    if (!hft_test::HavePython("pikepdf, reportlab, PIL"))
      GTEST_SKIP() << "python3-pikepdf, python3-reportlab or python3-pil is not installed";
    if (!Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    ASSERT_TRUE(MakeFolder("hft_contentplugin_", false));
    const hft_test::Run made = Python(kMakeFixtures);
    ASSERT_EQ(made.code, 0) << made.err;
  }
};

TEST_F(HFTContentPlugin, ObjectListsAgreeWithTheTrace) {
  if (!Have("mutool")) GTEST_SKIP() << "mutool is not installed";
  const hft_test::Run run = Check("page", "content.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  hft_test::WriteFile(dir_ / "objects.txt", run.out);
  const hft_test::Run trace = hft_test::RunIn(dir_, "mutool trace content.pdf");
  ASSERT_EQ(trace.code, 0) << trace.err;
  hft_test::WriteFile(dir_ / "trace.xml", trace.out);
  // Leaves in drawing order (form objects stand for what they hold), and
  // the boxes of filled paths and images at the page's top level, which the
  // trace gives in device space.
  const hft_test::Run compare = Python(R"PY(
import xml.etree.ElementTree as ET
KINDS = {"fill_path": 2, "stroke_path": 2, "fill_text": 1, "stroke_text": 1,
         "fill_image": 3, "fill_image_mask": 3, "fill_shade": 4}
def mapped(m, x, y, height):
    a, b, c, d, e, f = m
    return a * x + c * y + e, height - (b * x + d * y + f)
def box(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))
theirs = []
for page in ET.parse("trace.xml").getroot().iter("page"):
    height = float(page.get("mediabox").split()[3])
    kinds, boxes = [], []
    def walk(element, depth):
        for child in element:
            if child.tag in KINDS:
                kinds.append(KINDS[child.tag])
                m = [float(v) for v in child.get("transform").split()]
                if child.tag == "fill_path":
                    pts = [mapped(m, float(p.get("x")), float(p.get("y")), height)
                           for p in child if p.get("x") is not None]
                    boxes.append((depth, box(pts)))
                elif child.tag == "fill_image":
                    boxes.append((depth, box([mapped(m, x, y, height)
                                              for x in (0, 1) for y in (0, 1)])))
            else:
                walk(child, depth + 1)
    walk(page, 0)
    theirs.append((kinds, boxes))
ours, page = [], None
for line in open("objects.txt"):
    if line.startswith("page "):
        page = ([], [])
        ours.append(page)
    elif page is not None and line.strip() and line.strip()[0].isdigit() and ":" not in line:
        depth = (len(line) - len(line.lstrip())) // 2
        kind, *numbers = line.split()
        if kind != "5":
            page[0].append(int(kind))
            if kind in ("2", "3"):
                page[1].append((depth, tuple(float(n) for n in numbers)))
assert len(ours) == len(theirs), (len(ours), len(theirs))
for number, ((our_kinds, our_boxes), (kinds, boxes)) in enumerate(zip(ours, theirs), 1):
    assert our_kinds == kinds, (number, our_kinds, kinds)
    # Top-level filled paths and images: every one of theirs is one of ours.
    for depth, b in boxes:
        if depth:
            continue
        assert any(all(abs(x - y) <= 0.01 for x, y in zip(b, o)) for _, o in our_boxes), (number, b, our_boxes)
print("agree", sum(len(k) for k, _ in theirs))
)PY");
  EXPECT_TRUE(hft_test::Printed(compare, "agree 9\n")) << run.out;
}

// A pixel differs when a channel differs by more than 64; up to 0.5% of
// the pixels may (antialiased edges of text laid out anew).
const char kSameRendering[] = R"PY(
import sys
from PIL import Image, ImageChops
a, b = Image.open(sys.argv[1]).convert("RGB"), Image.open(sys.argv[2]).convert("RGB")
assert a.size == b.size, (a.size, b.size)
diff = ImageChops.difference(a, b).getdata()
bad = sum(1 for p in diff if max(p) > 64)
print("differ", bad, "of", a.size[0] * a.size[1])
sys.exit(0 if bad <= a.size[0] * a.size[1] // 200 else 1)
)PY";

TEST_F(HFTContentPlugin, EditedPagesRenderAsThePeerEdit) {
  if (!Have("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const hft_test::Run edit = Check("edit", "content.pdf edited.pdf");
  ASSERT_EQ(edit.code, 0) << edit.out << edit.err;
  EXPECT_NE(edit.out.find("page 1: 2 texts moved, 2 paths red"), std::string::npos) << edit.out;
  const hft_test::Run regen = Check("regen", "content.pdf same.pdf");
  ASSERT_EQ(regen.code, 0) << regen.out << regen.err;
  EXPECT_EQ(hft_test::RunIn(dir_, "qpdf --check edited.pdf").code, 0);

  // The same edit on the content stream: every text matrix shifted, each
  // painted path (not a clip) red.
  const hft_test::Run peer = Python(R"PY(
import pikepdf
PAINT = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*"}
BUILD = {"m", "l", "c", "v", "y", "h", "re"}
pdf = pikepdf.open("content.pdf")
for page in pdf.pages:
    out, path = [], []
    for operands, op in pikepdf.parse_content_stream(page):
        name = str(op)
        if name in BUILD:
            path.append((operands, op))
            continue
        if path and name in PAINT:
            out.append(([], pikepdf.Operator("q")))
            out.append(([1, 0, 0], pikepdf.Operator("rg")))
            out.append(([1, 0, 0], pikepdf.Operator("RG")))
            out += path + [(operands, op), ([], pikepdf.Operator("Q"))]
            path = []
            continue
        out += path
        path = []
        if name == "Tm":
            operands = list(operands[:4]) + [float(operands[4]) + 10, operands[5]]
        out.append((operands, op))
    page.Contents = pdf.make_stream(pikepdf.unparse_content_stream(out))
pdf.save("peer.pdf")
)PY");
  ASSERT_EQ(peer.code, 0) << peer.err;
  for (const char* name : {"content", "edited", "peer", "same"}) {
    const std::string render =
        std::string("pdftoppm -r 72 ") + name + ".pdf " + name + " >/dev/null 2>&1";
    ASSERT_EQ(hft_test::RunIn(dir_, render).code, 0) << name;
  }
  hft_test::WriteFile(dir_ / "same_rendering.py", kSameRendering);
  for (const char* page : {"1", "2"}) {
    SCOPED_TRACE(page);
    const std::string p = std::string("-") + page + ".ppm";
    const hft_test::Run edited =
        hft_test::RunIn(dir_, PAGORY_PYTHON " same_rendering.py edited" + p + " peer" + p);
    EXPECT_EQ(edited.code, 0) << edited.out << edited.err;
    const hft_test::Run same =
        hft_test::RunIn(dir_, PAGORY_PYTHON " same_rendering.py same" + p + " content" + p);
    EXPECT_EQ(same.code, 0) << same.out << same.err;
    // The edit shows: the edited page is not the original one.
    const hft_test::Run changed =
        hft_test::RunIn(dir_, PAGORY_PYTHON " same_rendering.py edited" + p + " content" + p);
    EXPECT_NE(changed.code, 0) << changed.out;
  }
}

TEST_F(HFTContentPlugin, MarksAreTheMCIDsOfTheSequences) {
  if (!Have("mutool")) GTEST_SKIP() << "mutool is not installed";
  const hft_test::Run run = Check("marks", "marks.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // mutool prints each page's content; a marked sequence without MCID is -1.
  const hft_test::Run listed =
      hft_test::RunIn(dir_, "for n in 1 2; do mutool show marks.pdf pages/$n/Contents; done");
  ASSERT_EQ(listed.code, 0) << listed.err;
  hft_test::WriteFile(dir_ / "listed.txt", listed.out);
  const hft_test::Run expected = Python(R"PY(
import re
text = open("listed.txt", encoding="latin-1").read()
for m in re.finditer(r"/(\w+)\s*(<<[^>]*>>)?\s*(BDC|BMC)", text):
    mcid = re.search(r"/MCID\s+(\d+)", m.group(2) or "")
    print("mcid", mcid.group(1) if mcid else -1)
)PY");
  ASSERT_EQ(expected.code, 0) << expected.err;
  EXPECT_EQ(expected.out, "mcid 0\nmcid 1\nmcid -1\n");
  EXPECT_EQ(run.out.substr(0, run.out.find("marks:")), expected.out);
}

TEST_F(HFTContentPlugin, ParserAgreesWithTheCrossReference) {
  for (const char* file : {"content.pdf", "objstm.pdf", "two.pdf", "lin.pdf"}) {
    SCOPED_TRACE(file);
    const hft_test::Run run = Check("parser", file);
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    hft_test::WriteFile(dir_ / "ours.txt", run.out);
    const hft_test::Run compare = Python(std::string(R"PY(
import re, subprocess
name = ")PY") + file + R"PY("
xref = subprocess.run(["qpdf", "--show-xref", name], capture_output=True, text=True).stdout
data = open(name, "rb").read()
theirs = {}
for line in xref.splitlines():
    m = re.match(r"(\d+)/(\d+): (\w+)(.*)", line)
    if not m:
        continue
    number, generation, kind, rest = int(m.group(1)), int(m.group(2)), m.group(3), m.group(4)
    offset = int(re.search(r"offset = (\d+)", rest).group(1)) if kind == "uncompressed" else 0
    stream = int(re.search(r"stream = (\d+)", rest).group(1)) if kind == "compressed" else 0
    theirs[number] = (kind, generation, offset, stream)
ours = {}
lines = open("ours.txt").read().splitlines()
for line in lines:
    f = line.split()
    if f[0] == "object":
        ours[int(f[1])] = (f[4], int(f[3]), int(f[2]))
for number, (kind, generation, offset, stream) in theirs.items():
    if number == 0:
        continue
    our_kind, our_generation, our_offset = ours[number]
    assert our_kind == kind, (number, our_kind, kind)
    if kind == "free":
        continue
    assert our_generation == generation, (number, our_generation, generation)
    expected = offset if kind == "uncompressed" else theirs[stream][2]
    assert our_offset == expected, (number, our_offset, expected)
version = re.match(rb"%PDF-(\d)\.(\d)", data)
assert "version %d" % (int(version.group(1)) * 10 + int(version.group(2))) in lines
lin = re.search(rb"/Linearized.*?>>", data[:1024], re.S)
# A linearized file is one revision, its first-page section included.
ends = [m.end() for m in re.finditer(rb"%%EOF", data)][-1 if lin else 0:]
assert [l for l in lines if l.startswith("end ")] == ["end %d" % e for e in reversed(ends)], lines
if lin:
    first = re.search(rb"/P (\d+)", lin.group(0))
    assert "first page %d" % (int(first.group(1)) if first else 0) in lines, lines
    assert "last xref %s" % re.search(rb"/T (\d+)", lin.group(0)).group(1).decode() in lines, lines
print("agree", len(theirs), len(ends), bool(lin))
)PY");
    EXPECT_EQ(compare.code, 0) << compare.out << compare.err << run.out;
  }
}

}  // namespace hft_contentplugin_test
