// The test plug-in's navigation, optional-content, action and media checks
// inside uiprobe, on files pikepdf makes in the test: the name trees it
// edits read back with pikepdf's NameTree and walked node by node, the
// outline it walks against qpdf's, the actions it builds against pdfprobe,
// qpdf's JSON and pdfinfo's scripts, the layers it lists against pikepdf's
// reading of the file, and the media parameters against the dictionaries
// pikepdf reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_test_support.h"

namespace hft_navigationplugin_test {

namespace fs = std::filesystem;

// trees.pdf: Dests and JavaScript trees of two levels of Kids over seven
// names; outline.pdf: three items, one with a GoTo action, the last whose
// Next is itself; links.pdf: a page with one link and four groups g1..g4;
// layers.pdf: three pages whose Properties name groups directly and
// through membership dictionaries, one unlisted.
const char kMakeFixtures[] = R"PY(
import pikepdf
from pikepdf import Name, Array, Dictionary, String

def leaf(pdf, pairs):
    names = Array()
    for k, v in pairs:
        names.append(String(k))
        names.append(v)
    return pdf.make_indirect(Dictionary(Names=names, Limits=Array([String(pairs[0][0]), String(pairs[-1][0])])))

def two_levels(pdf, make_value):
    keys = ["a-first", "n0100x", "n0300x", "n0500x", "n0700x", "n0900x", "z-last"]
    pairs = [(k, make_value(k)) for k in keys]
    leaves = [leaf(pdf, pairs[0:2]), leaf(pdf, pairs[2:3]), leaf(pdf, pairs[3:5]), leaf(pdf, pairs[5:7])]
    inner1 = pdf.make_indirect(Dictionary(Kids=Array(leaves[:2]), Limits=Array([String(keys[0]), String(keys[2])])))
    inner2 = pdf.make_indirect(Dictionary(Kids=Array(leaves[2:]), Limits=Array([String(keys[3]), String(keys[6])])))
    return pdf.make_indirect(Dictionary(Kids=Array([inner1, inner2])))

pdf = pikepdf.new()
for i in range(2):
    pdf.add_blank_page(page_size=(200, 200))
page = pdf.pages[0].obj
pdf.Root.Names = Dictionary(
    Dests=two_levels(pdf, lambda k: Array([page, Name.Fit])),
    JavaScript=two_levels(pdf, lambda k: Dictionary(S=Name.JavaScript, JS=String("orig " + k))))
pdf.save("trees.pdf")

pdf = pikepdf.new()
for i in range(3):
    pdf.add_blank_page(page_size=(200, 200))
p = [pg.obj for pg in pdf.pages]
outlines = pdf.make_indirect(Dictionary(Type=Name.Outlines))
a = pdf.make_indirect(Dictionary(Title=String("Chapter \u00e9"), C=Array([1, 0.5, 0]), F=2,
                                 Dest=Array([p[1], Name.XYZ, 0, 200, 0]), Parent=outlines))
b = pdf.make_indirect(Dictionary(Title=String("Second\tpart"), C=Array([0, 0, 1]), F=3,
                                 A=Dictionary(S=Name.GoTo, D=Array([p[2], Name.Fit])),
                                 Parent=outlines, Prev=a))
c = pdf.make_indirect(Dictionary(Title=String("Child"), F=1, Dest=Array([p[0], Name.FitH, 150]), Parent=a))
d = pdf.make_indirect(Dictionary(Title=String("Grandchild"), Dest=Array([p[2], Name.FitBV, 20]), Parent=c))
c.First = d
c.Last = d
a.Next = b
a.First = c
a.Last = c
b.Next = b
outlines.First = a
outlines.Last = b
pdf.Root.Outlines = outlines
pdf.save("outline.pdf")

pdf = pikepdf.new()
pdf.add_blank_page(page_size=(200, 200))
pdf.add_blank_page(page_size=(200, 200))
link = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link, Rect=Array([10, 10, 90, 40]),
                                    Border=Array([0, 0, 0])))
pdf.pages[0].obj.Annots = Array([link])
groups = [pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("g%d" % (i + 1)))) for i in range(4)]
pdf.Root.OCProperties = Dictionary(OCGs=Array(groups), D=Dictionary(Order=Array(groups)))
pdf.save("links.pdf")

pdf = pikepdf.new()
for i in range(3):
    pdf.add_blank_page(page_size=(200, 200))
groups = [pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("L%d" % (i + 1)))) for i in range(4)]
unlisted = pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("unlisted")))
pdf.Root.OCProperties = Dictionary(
    OCGs=Array(groups),
    D=Dictionary(BaseState=Name.ON, OFF=Array([groups[1], groups[3]]), Order=Array(groups)))
pdf.pages[0].obj.Resources = Dictionary(Properties=Dictionary(
    A=groups[0],
    B=Dictionary(Type=Name.OCMD, OCGs=Array([groups[1], unlisted, groups[2]])),
    C=Dictionary(Type=Name.OCMD, OCGs=groups[1]),
    D=unlisted,
    E=Dictionary(Type=Name.OCMD)))
pdf.pages[2].obj.Resources = Dictionary(Properties=Dictionary(P=groups[3]))
pdf.save("layers.pdf")
)PY";

class HFTNavigationPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    if (!FindProbe()) GTEST_SKIP() << "uiprobe is not built";
    if (!hft_test::HavePython("pikepdf")) GTEST_SKIP() << "python3-pikepdf is not installed";
    ASSERT_TRUE(MakeFolder("hft_navplugin_", false));
    const hft_test::Run made = Python(kMakeFixtures);
    ASSERT_EQ(made.code, 0) << made.err;
  }
};

TEST_F(HFTNavigationPlugin, NameTreesHoldEveryNameInOrderUnderTheirLimits) {
  const hft_test::Run run = Check("nametrees", "trees.pdf trees_out.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Dests 907\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("JavaScript 907\n"), std::string::npos) << run.out;
  const hft_test::Run compare = Python(R"PY(
import pikepdf
from pikepdf import NameTree
pdf = pikepdf.open("trees_out.pdf")
originals = ["a-first", "n0100x", "n0300x", "n0500x", "n0700x", "n0900x", "z-last"]
page = pdf.pages[0].obj
for category in ("Dests", "JavaScript"):
    root = pdf.Root.Names["/" + category]
    expected = {k: ("fit", None) if category == "Dests" else ("js", "orig " + k) for k in originals}
    for i in range(1000):
        if i % 10 == 5:
            continue
        if category == "Dests":
            expected["n%04d" % i] = ("fit", None) if i % 10 == 0 else ("xyz", i)
        else:
            expected["n%04d" % i] = ("js", ("replaced n%04d" if i % 10 == 0 else "n%04d") % i)
    tree = NameTree(root)
    keys = list(tree.keys())
    assert keys == sorted(expected), (category, len(keys))
    for key in keys:
        value, (kind, detail) = tree[key], expected[key]
        if category == "Dests":
            assert value[0].objgen == page.objgen, key
            if kind == "fit":
                assert len(value) == 2 and value[1] == pikepdf.Name.Fit, (key, value)
            else:
                assert len(value) == 5 and value[1] == pikepdf.Name.XYZ and int(value[3]) == detail, key
        else:
            assert value.S == pikepdf.Name.JavaScript and str(value.JS) == detail, (key, value.JS)
    def walk(node):
        assert not ("/Names" in node and "/Kids" in node)
        if "/Names" in node:
            below = [str(node.Names[j]) for j in range(0, len(node.Names), 2)]
            assert below == sorted(below)
        else:
            below = []
            for kid in node.Kids:
                below += walk(kid)
        if "/Limits" in node and below:
            assert str(node.Limits[0]) <= min(below) and str(node.Limits[1]) >= max(below), \
                (str(node.Limits[0]), str(node.Limits[1]), min(below), max(below))
        return below
    assert walk(root) == keys
    assert "/Kids" in root
print("agree")
)PY");
  EXPECT_TRUE(hft_test::Printed(compare, "agree\n"));
  if (Have("qpdf")) {
    EXPECT_EQ(hft_test::RunIn(dir_, "qpdf --check trees_out.pdf").code, 0);
  }
}

TEST_F(HFTNavigationPlugin, OutlineWalkEqualsQpdfsOutline) {
  if (!Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const hft_test::Run run = Check("outline", "outline.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  hft_test::WriteFile(dir_ / "ours.txt", run.out);
  const hft_test::Run json =
      hft_test::RunIn(dir_, "qpdf --json=2 --json-key=outlines --json-key=qpdf outline.pdf");
  ASSERT_EQ(json.code, 0) << json.err;
  hft_test::WriteFile(dir_ / "theirs.json", json.out);
  const hft_test::Run compare = Python(R"PY(
import json
data = json.load(open("theirs.json"))
objects = data["qpdf"][1]
pages = [k for k, v in objects.items() if v.get("value", {}).get("/Type") == "/Page"]
modes = ["XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"]
def text(value):
    return value[2:] if value.startswith("u:") else value
expected = []
def walk(items, depth):
    for item in items:
        entry = objects["obj:" + item["object"]]["value"]
        colour = entry.get("/C", [0, 0, 0])
        rgb = [int(c * 255 + 0.5) for c in colour]
        style = entry.get("/F", 0)
        title = "".join(" " if ord(ch) < 32 else ch for ch in text(entry["/Title"]))
        page = item.get("destpageposfrom1", 0) - 1
        mode = modes.index(item["dest"][1][1:]) + 1 if item.get("dest") else 0
        expected.append("%d|%s|%02X%02X%02X|%d|%d|%d" % (depth, title, rgb[2], rgb[1], rgb[0],
                                                         style, page, mode))
        walk(item["kids"], depth + 1)
walk(data["outlines"], 0)
ours = [line for line in open("ours.txt").read().splitlines() if "|" in line]
assert ours == expected, (ours, expected)
print(len(ours))
)PY");
  EXPECT_TRUE(hft_test::Printed(compare, "4\n")) << run.out;
}

TEST_F(HFTNavigationPlugin, EveryActionKindAsThePeersReadIt) {
  const hft_test::Run run = Check("actions", "links.pdf actions.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const fs::path pdfprobe = probe_.parent_path() / "pdfprobe";
  const hft_test::Run probe =
      hft_test::RunIn(dir_, "'" + pdfprobe.string() + "' actions actions.pdf");
  ASSERT_EQ(probe.code, 0) << probe.err;
  const char* kLines[] = {
      "page 1 O: JavaScript script var a = 1;\n",
      "page 1 annot 0 A: GoTo page 1 mode Fit\n",
      "page 1 annot 0 A next 0: Named name PrevPage\n",
      "page 1 annot 0 A next 1: URI uri https://example.org/next\n",
      "page 1 annot 0 A next 2: ResetForm fields 0\n",
      "page 1 annot 0 E: GoToR file other.pdf page 1 mode Fit\n",
      "page 1 annot 0 X: Launch file notes.txt win file notepad.exe dir C:\\Temp op open params "
      "notes.txt\n",
      "page 1 annot 0 D: URI uri https://example.org/\n",
      "page 1 annot 0 U: Named name NextPage\n",
      "page 1 annot 0 Fo: SetOCGState states 3 ON:1 OFF:2 Toggle:1\n",
      "page 1 annot 0 Bl: Rendition op 0 renditions 2 annot no\n",
      "page 1 annot 0 PO: Hide fields 1\n",
      "page 1 annot 0 PC: SubmitForm file https://example.org/submit fields 2\n",
      "page 1 annot 0 PV: ResetForm fields 1\n",
  };
  for (const char* line : kLines)
    EXPECT_NE(probe.out.find(line), std::string::npos) << line << probe.out;
  if (!Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  EXPECT_EQ(hft_test::RunIn(dir_, "qpdf --check actions.pdf").code, 0);
  const hft_test::Run json = hft_test::RunIn(dir_, "qpdf --json=2 --json-key=qpdf actions.pdf");
  ASSERT_EQ(json.code, 0) << json.err;
  hft_test::WriteFile(dir_ / "actions.json", json.out);
  const hft_test::Run compare = Python(R"PY(
import json
objects = json.load(open("actions.json"))["qpdf"][1]
def get(value):
    while isinstance(value, str) and value.endswith(" R"):
        value = objects["obj:" + value]
        value = value.get("value", value.get("stream", {}).get("dict"))
    return value
def is_ref(value):
    return isinstance(value, str) and value.endswith(" R")
def text(value):
    return value[2:] if isinstance(value, str) and value[:2] in ("u:", "b:") else value
catalog = get(next(k[4:] for k, v in objects.items() if v.get("value", {}).get("/Type") == "/Catalog"))
page = get(get(catalog["/Pages"])["/Kids"][0])
groups = [g for g in get(catalog["/OCProperties"])["/OCGs"]]
link = get(page["/Annots"][0])
go = get(link["/A"])
assert go["/S"] == "/GoTo" and go["/Type"] == "/Action" and go["/D"][1] == "/Fit"
chain = [get(n) for n in go["/Next"]]
assert [a["/S"] for a in chain] == ["/Named", "/URI", "/ResetForm"], chain
assert all(is_ref(n) for n in go["/Next"])
aa = get(link["/AA"])
remote = get(aa["/E"])
assert remote["/S"] == "/GoToR" and remote["/NewWindow"] is True and remote["/D"] == [0, "/Fit"]
launch = get(aa["/X"])
win = get(launch["/Win"])
assert launch["/S"] == "/Launch"
assert [text(win[k]) for k in ("/F", "/D", "/O", "/P")] == ["notepad.exe", "C:\\Temp", "open", "notes.txt"], win
uri = get(aa["/D"])
assert text(uri["/URI"]) == "https://example.org/" and uri["/IsMap"] is True
assert get(aa["/U"])["/N"] == "/NextPage"
ocg = get(aa["/Fo"])
assert ocg["/State"] == ["/ON", groups[0], "/OFF", groups[1], groups[2], "/Toggle", groups[3]], ocg["/State"]
rendition = get(aa["/Bl"])
selector = get(rendition["/R"])
assert selector["/S"] == "/SR", selector
members = [get(m) for m in selector["/R"]]
assert all(is_ref(m) for m in selector["/R"])
assert [(m["/S"], text(m["/N"])) for m in members] == [("/MR", "first"), ("/MR", "second")], members
hide = get(aa["/PO"])
assert hide["/S"] == "/Hide" and text(hide["/T"]) == "field1" and hide["/H"] is False
submit = get(aa["/PC"])
assert submit["/S"] == "/SubmitForm" and [text(f) for f in submit["/Fields"]] == ["a", "b"]
assert submit["/Flags"] == 4
reset = get(aa["/PV"])
assert reset["/S"] == "/ResetForm" and [text(f) for f in reset["/Fields"]] == ["a"]
page_aa = page["/AA"]
assert isinstance(page_aa, dict)
opened = get(page_aa["/O"])
assert text(opened["/JS"]) == "var a = 1;"
closed = get(page_aa["/C"])
assert is_ref(closed["/JS"]) and "stream" in objects["obj:" + closed["/JS"]], closed
print("agree")
)PY");
  EXPECT_TRUE(hft_test::Printed(compare, "agree\n"));
  if (!Have("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  const hft_test::Run js = hft_test::RunIn(dir_, "pdfinfo -js actions.pdf");
  EXPECT_EQ(js.code, 0) << js.err;
  EXPECT_NE(js.out.find("var a = 1;"), std::string::npos) << js.out;
  EXPECT_NE(js.out.find("console.println('closing the page');"), std::string::npos) << js.out;
  EXPECT_EQ(js.err.find("Error"), std::string::npos) << js.err;
}

TEST_F(HFTNavigationPlugin, LayersAndStatesAsPikepdfReadsThem) {
  EXPECT_TRUE(PeerReadsOurs("layers", "layers.pdf", R"PY(
import pikepdf
pdf = pikepdf.open("layers.pdf")
properties = pdf.Root.OCProperties
listed = [g.objgen for g in properties.OCGs]
name = {g.objgen: str(g.Name) for g in properties.OCGs}
expected = []
for number, page in enumerate(pdf.pages):
    found = []
    resources = page.obj.get("/Resources")
    for key, value in (resources.get("/Properties", {}).items() if resources else []):
        if value.get("/Type", pikepdf.Name.OCG) == pikepdf.Name.OCMD:
            ocgs = value.get("/OCGs")
            members = [] if ocgs is None else (list(ocgs) if isinstance(ocgs, pikepdf.Array) else [ocgs])
            found += [name[m.objgen] for m in members if m.objgen in listed]
        elif value.objgen in listed:
            found.append(name[value.objgen])
    expected.append(("page %d: %s" % (number, " ".join(found))).rstrip())
expected.append("all: " + " ".join(name[g] for g in listed))
config = properties.D
off = {g.objgen for g in config.get("/OFF", [])}
on = {g.objgen for g in config.get("/ON", [])}
base = config.get("/BaseState", pikepdf.Name.ON) == pikepdf.Name.ON
def state(g):
    return 0 if g in off else 1 if g in on else int(base)
for usage in range(4):
    expected.append("usage %d: %s" % (usage, " ".join("%s=%d" % (name[g], state(g)) for g in listed)))
expected.append("told %d of %d" % (len(listed), len(listed)))
# Properties in the order of the file, which has its keys sorted.
ours = [line.rstrip() for line in open("ours.txt").read().splitlines()
        if line.startswith(("page ", "all:", "usage ", "told "))]
assert ours == expected, (ours, expected)
print("agree")
)PY"));
}

TEST_F(HFTNavigationPlugin, MediaParametersUnderTheDictionariesTheFlagsName) {
  EXPECT_TRUE(PeerReadsOurs("media", "links.pdf media.pdf", R"PY(
import pikepdf
pdf = pikepdf.open("media.pdf")
action = pdf.pages[0].AA.O
assert action.S == pikepdf.Name.Rendition
r = action.R
assert r.S == pikepdf.Name.MR
ours = dict(line.split("=", 1) for line in open("ours.txt").read().splitlines() if "=" in line)
# Play and screen parameters: each under BE and MH as written; the getters
# answer must honour.
for outer, key, name, be, mh in [("P", "V", "volume", 30, 70), ("P", "F", "fit", 1, 3),
                                 ("P", "RC", "repeat", 2, 4), ("SP", "W", "window", 1, 0),
                                 ("SP", "M", "monitor", 1, 2)]:
    assert int(r["/" + outer].BE["/" + key]) == be and int(r["/" + outer].MH["/" + key]) == mh, (outer, key)
    assert int(ours[name]) == mh, name
for key, name, be, mh in [("C", "controls", True, False), ("A", "autoplay", False, True)]:
    assert bool(r.P.BE["/" + key]) == be and bool(r.P.MH["/" + key]) == mh, key
    assert int(ours[name]) == int(mh), name
assert int(r.P.BE.D.T.V) == 10 and r.P.BE.D.S == pikepdf.Name.T
assert int(r.P.MH.D.T.V) == 25 and r.P.MH.D.T.S == pikepdf.Name.S
assert int(ours["duration"]) == 25
assert [round(float(c) * 255) for c in r.SP.MH.B] == [0x99, 0x66, 0x33]
assert [round(float(c) * 255) for c in r.SP.BE.B] == [0x33, 0x22, 0x11]
assert ours["background"] == "336699"
assert abs(float(r.SP.BE.O) - 0.25) < 1e-4 and abs(float(r.SP.MH.O) - 0.75) < 1e-4
assert ours["opacity"] == "0.75"
assert str(r.C.BE.BU) == "http://be.example/" and str(r.C.MH.BU) == "http://mh.example/"
assert ours["baseurl"] == "http://mh.example/"
# The floating window: the first write made F under best effort; later
# writes go into the F the getters find, whatever their flag.
window = r.SP.BE.F
assert window.Type == pikepdf.Name.FWParams and "/F" not in r.SP.MH
for key, name, value in [("RT", "relative", 2), ("P", "position", 6), ("O", "offscreen", 2),
                         ("R", "resize", 2)]:
    assert int(window["/" + key]) == value and int(ours[name]) == value, key
assert bool(window.T) is False and bool(window.UC) is True
assert [int(v) for v in window.D] == [320, 240] and ours["size"] == "320x240"
assert [str(t) for t in window.TT] == ["en", "Must honour"] and ours["title"] == "Must honour"
# The clip.
assert str(r.N) == "Intro \u00e9" and ours["name"] == "Intro \u00e9"
assert str(r.C.N) == "intro clip" and ours["clip"] == "intro clip"
assert str(r.C.CT) == "video/mp4" and ours["type"] == "video/mp4"
assert str(r.C.P.TF) == "TEMPACCESS" and ours["permission"] == "2"
assert r.C.D.is_indirect and str(r.C.D.F) == "media/intro.mp4"
assert str(r.P.PL.MU[0].PID.U) == "vnd.example.player" and ours["players"] == "1"
print("agree")
)PY"));
  if (Have("qpdf")) {
    EXPECT_EQ(hft_test::RunIn(dir_, "qpdf --check media.pdf").code, 0);
  }
}

}  // namespace hft_navigationplugin_test
