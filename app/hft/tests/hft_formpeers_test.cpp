// The form and annotation tables on a file pikepdf makes: fields read
// through the tables equal pikepdf's reading, a fill with one refused
// change, annotation moves, and an FDF round trip, each saved and read back
// by pikepdf. Skipped without /usr/bin/python3 and pikepdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_formpeers_test {

namespace fs = std::filesystem;
using hft_test::Wide;

// Two pages: a text field whose kid inherits V, a check box, a radio group
// of two, a combo box and a list box, plus a square and a text note on page
// 1 and the radio's second kid on page 2.
const char kMakeForm[] = R"(
import pikepdf
from pikepdf import Array, Dictionary, Name, String
pdf = pikepdf.new()
for _ in range(2):
    pdf.add_blank_page(page_size=(200, 200))
p1, p2 = pdf.pages[0].obj, pdf.pages[1].obj
def widget(rect, page, **kw):
    return pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget,
                                        Rect=Array(rect), P=page, **kw))
ap = pdf.make_stream(b'')
kid = widget([10, 10, 90, 30], p1, T=String('name'))
person = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String('person'), V=String('Ann'),
                                      Kids=Array([kid])))
kid.Parent = person
other = widget([10, 40, 90, 60], p1, FT=Name.Tx, T=String('other'), V=String('keep'))
check = widget([100, 10, 110, 20], p1, FT=Name.Btn, T=String('check'), V=Name.Off,
               AS=Name.Off, AP=Dictionary(N=Dictionary(Yes=ap, Off=ap)), H=Name.P,
               MK=Dictionary(BC=Array([1, 0, 0]), BG=Array([0.5]), CA=String('4')),
               DA=String('/ZaDb 9 Tf 0 0 0 1 k'))
r1 = widget([100, 40, 110, 50], p1, AS=Name.Off, AP=Dictionary(N=Dictionary(A=ap, Off=ap)))
r2 = widget([100, 40, 110, 50], p2, AS=Name.Off, AP=Dictionary(N=Dictionary(B=ap, Off=ap)))
radio = pdf.make_indirect(Dictionary(FT=Name.Btn, Ff=49152, T=String('radio'), V=Name.Off,
                                     Kids=Array([r1, r2])))
r1.Parent = radio
r2.Parent = radio
combo = widget([10, 70, 90, 90], p1, FT=Name.Ch, Ff=131072, T=String('combo'),
               DA=String('/Cour 11.5 Tf 0 0 1 rg'), MK=Dictionary(BC=Array([0, 0, 0, 1])),
               Opt=Array([String('a'), String('b')]), V=String('a'), DV=String('a'))
lst = widget([10, 100, 90, 140], p2, FT=Name.Ch, T=String('list'),
             Opt=Array([String('x'), String('y'), String('z')]))
square = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Square,
                                      Rect=Array([120, 120, 150, 150])))
note = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Text,
                                    Rect=Array([160, 160, 170, 170])))
p1.Annots = Array([kid, other, check, r1, combo, square, note])
p2.Annots = Array([r2, lst])
pdf.Root.AcroForm = Dictionary(Fields=Array([person, other, check, radio, combo, lst]),
                               DA=String('/Helv 0 Tf 0 g'))
pdf.save('form.pdf')
)";

// Prints "name|value" per terminal field, sorted, and the Annots of each
// page by subtype and rectangle's left edge.
const char kReadBack[] = R"(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
def full(f):
    parts = []
    while f is not None:
        if '/T' in f: parts.append(str(f.T))
        f = f.get('/Parent')
    return '.'.join(reversed(parts))
def value(f):
    while f is not None:
        if '/V' in f:
            v = f.V
            return str(v) if not isinstance(v, pikepdf.Array) else ','.join(str(x) for x in v)
        f = f.get('/Parent')
    return ''
out = set()
def walk(f):
    if '/Kids' in f and any('/T' in k for k in f.Kids):
        for k in f.Kids: walk(k)
    else:
        out.add(full(f) + '|' + value(f))
for f in pdf.Root.AcroForm.Fields: walk(f)
print(';'.join(sorted(out)))
for page in pdf.pages:
    print(' '.join('%s@%d' % (str(a.Subtype)[1:], int(a.Rect[0])) for a in page.obj.get('/Annots', [])))
)";

class HFTFormPeers : public page_test::PageDataSuite {
 protected:
  void SetUp() override {
    if (!hft_test::HavePython("pikepdf")) GTEST_SKIP() << "/usr/bin/python3 or pikepdf is missing";
    dir_ = hft_test::MakeTempDir("hft_formpeers_");
    ASSERT_FALSE(dir_.empty());
    const hft_test::Run made = hft_test::RunPython(dir_, kMakeForm);
    ASSERT_EQ(made.code, 0) << made.err;
    const std::u16string path = fs::path(dir_ / "form.pdf").u16string();
    doc_ = HFT_T(PDFDocument, OpenFile)(path.c_str(), nullptr);
    ASSERT_NE(doc_, nullptr);
    form_ = HFT_T(PDFInteractiveForm, New)(doc_, 0);
  }
  void TearDown() override {
    if (form_) HFT_T(PDFInteractiveForm, Destroy)(form_);
    if (doc_) HFT_T(PDFDocument, Close)(doc_);
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  // Saves and reads the saved file back through pikepdf.
  std::string SaveAndRead() {
    const std::string out = (dir_ / "out.pdf").string();
    EXPECT_EQ(HFT_T(PDFDocument, SaveAs)(doc_, out.c_str(), 0, 1), 1);
    return ReadBack("out.pdf");
  }
  std::string ReadBack(const std::string& file) {
    hft_test::WriteFile(dir_ / "read.py", kReadBack);
    const hft_test::Run run = hft_test::RunIn(dir_, PAGORY_PYTHON " read.py " + file);
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out;
  }
  // The fields as the tables read them, in the reader's format.
  std::string FieldsThroughTables() {
    std::string out;
    std::vector<std::string> rows;
    const int32_t count = HFT_T(PDFInteractiveForm, CountFields)(form_, u"");
    for (int32_t i = 0; i < count; ++i) {
      HFT_PDFFormField field = HFT_T(PDFInteractiveForm, GetField)(form_, i, u"");
      Wide name, value;
      HFT_T(PDFFormField, GetFullName)(field, &name.h);
      HFT_T(PDFFormField, GetValue)(field, &value.h);
      std::u16string v = value.str();
      // Names print with their slash in pikepdf.
      const int32_t type = HFT_T(PDFFormField, GetFieldType)(field);
      std::string text(v.begin(), v.end());
      if ((type == 2 || type == 3) && !text.empty()) text = "/" + text;
      const std::u16string n = name.str();
      rows.push_back(std::string(n.begin(), n.end()) + "|" + text);
    }
    std::sort(rows.begin(), rows.end());
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? ";" : "") + rows[i];
    return out;
  }
  fs::path dir_;
  HFT_PDFDocument doc_ = nullptr;
  HFT_PDFInteractiveForm form_ = nullptr;
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(HFTFormPeers, FieldsEqualPikepdfsReading) {
  EXPECT_EQ(FieldsThroughTables(), FirstLine(ReadBack("form.pdf")));
}

int32_t RefuseOther(void* data, HFT_PDFFormField field, HFT_WideString) {
  std::string* trace = static_cast<std::string*>(data);
  Wide name;
  HFT_T(PDFFormField, GetFullName)(field, &name.h);
  const bool refused = name.str() == u"other";
  *trace += refused ? "refuse " : "before ";
  return refused ? -1 : 0;
}
int32_t AfterValue(void* data, HFT_PDFFormField) {
  *static_cast<std::string*>(data) += "after ";
  return 0;
}
int32_t AfterChecked(void* data, HFT_PDFFormField, const uint8_t*, int32_t count) {
  *static_cast<std::string*>(data) += "checked" + std::to_string(count) + " ";
  return 0;
}

TEST_F(HFTFormPeers, FillWithOneRefusedChangeSaves) {
  std::string trace;
  auto record = hft_test::CallbackRecord<HFT_FormNotifyRecord>(&trace);
  record.BeforeValueChange = RefuseOther;
  record.AfterValueChange = AfterValue;
  record.AfterCheckedStatusChange = AfterChecked;
  HFT_PDFFormNotify notify = HFT_T(PDFFormNotify, New)(&record);
  HFT_T(PDFInteractiveForm, SetFormNotify)(form_, notify);

  const KL_BOOL update_was = HFT_T(PDFInteractiveForm, IsUpdateAPEnabled)();
  HFT_T(PDFInteractiveForm, EnableUpdateAP)(1);
  auto field = [this](const char16_t* name) {
    return HFT_T(PDFInteractiveForm, GetField)(form_, 0, name);
  };
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(field(u"person.name"), u"Zoe", 1), 1);
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(field(u"other"), u"lost", 1), 0);
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(field(u"combo"), u"b", 1), 1);
  EXPECT_EQ(HFT_T(PDFFormField, CheckControl)(field(u"check"), 0, 1, 1), 1);
  EXPECT_EQ(HFT_T(PDFFormField, CheckControl)(field(u"radio"), 1, 1, 1), 1);
  EXPECT_EQ(trace, "before after refuse before after checked1 checked2 ");
  HFT_T(PDFInteractiveForm, SetFormNotify)(form_, nullptr);
  HFT_T(PDFFormNotify, Destroy)(notify);
  HFT_T(PDFInteractiveForm, EnableUpdateAP)(update_was);

  EXPECT_EQ(FirstLine(SaveAndRead()),
            "check|/Yes;combo|b;list|;other|keep;person.name|Zoe;radio|/B");
  // The new text is drawn in its widget's regenerated appearance.
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
    const hft_test::Run text = hft_test::RunIn(dir_, "pdftotext -f 1 -l 1 out.pdf -");
    EXPECT_NE(text.out.find("Zoe"), std::string::npos) << text.out;
  }
}

TEST_F(HFTFormPeers, AnnotationMovesReachAnnots) {
  HFT_PDFPage page = HFT_T(PDFPage, New)();
  HFT_T(PDFPage, Load)(page, doc_, HFT_T(PDFDocument, GetPage)(doc_, 0), 0);
  HFT_PDFAnnotList list = HFT_T(PDFAnnotList, New)(page);
  ASSERT_EQ(HFT_T(PDFAnnotList, GetCount)(list), 7);
  HFT_T(PDFAnnotList, MoveToFirst)(list, 6);
  HFT_T(PDFAnnotList, RemoveAt)(list, 1);
  HFT_PDFAnnotation circle = HFT_T(PDFAnnotation, New)(HFT_T(PDFObject, GetDict)(
      HFT_T(PDFObject, ParseFromString)("<< /Type /Annot /Subtype /Circle /Rect [5 5 9 9] >>")));
  HFT_T(PDFAnnotList, InsertAt)(list, 2, circle);
  HFT_T(PDFAnnotList, Destroy)(list);
  HFT_T(PDFPage, Destroy)(page);

  const std::string back = SaveAndRead();
  std::istringstream lines(back);
  std::string fields, page1;
  std::getline(lines, fields);
  std::getline(lines, page1);
  EXPECT_EQ(page1, "Text@160 Widget@10 Circle@5 Widget@100 Widget@100 Widget@10 Square@120");
}

TEST_F(HFTFormPeers, FdfRoundTripKeepsValues) {
  const std::string before = FirstLine(ReadBack("form.pdf"));
  HFT_FDFDocument fdf = HFT_T(PDFInteractiveForm, ExportToFDF)(form_, u"form.pdf");
  ASSERT_NE(fdf, nullptr);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, ResetForm)(form_, 0), 1);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, ImportFromFDF)(form_, fdf, 0), 1);
  HFT_T(FDFDocument, Destroy)(fdf);
  EXPECT_EQ(FirstLine(SaveAndRead()), before);
}

// The test plug-in's checks through uiprobe on the same file, against
// qpdf's reading of the form and pikepdf's of the saved Annots.
class HFTFormPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    if (!FindProbe()) GTEST_SKIP() << "uiprobe is not built";
    if (!hft_test::HavePython("pikepdf")) GTEST_SKIP() << "/usr/bin/python3 or pikepdf is missing";
    if (!Have("qpdf")) GTEST_SKIP() << "qpdf is missing";
    ASSERT_TRUE(MakeFolder("hft_formplugin_", false));
    const hft_test::Run made = hft_test::RunPython(dir_, kMakeForm);
    ASSERT_EQ(made.code, 0) << made.err;
  }
};

TEST_F(HFTFormPlugin, FieldsEqualQpdfsAcroForm) {
  std::string ours;
  ASSERT_TRUE(hft_test::ListedBefore(Check("fields", "form.pdf"), "fields: ", &ours));
  // qpdf lists a field once per widget; the public type follows FT and Ff.
  const hft_test::Run theirs = hft_test::RunPython(dir_, R"PY(
import json, subprocess
data = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=acroform", "form.pdf"],
                                 capture_output=True, check=True).stdout)
seen = []
for f in data["acroform"]["fields"]:
    ft, ff = f["fieldtype"], f["fieldflags"]
    if ft == "/Btn":
        kind = 1 if ff & 0x10000 else 3 if ff & 0x8000 else 2
    elif ft == "/Ch":
        kind = 4 if ff & 0x20000 else 5
    else:
        kind = {"/Tx": 6, "/Sig": 7}.get(ft, 0)
    value = f["value"] or ""
    value = value[2:] if value.startswith("u:") else value.lstrip("/")
    line = "%s|%d|%d|%s" % (f["fullname"], kind, ff, value)
    if line not in seen:
        seen.append(line)
print("\n".join(seen))
)PY");
  ASSERT_EQ(theirs.code, 0) << theirs.err;
  EXPECT_EQ(ours, theirs.out);
}

TEST_F(HFTFormPlugin, AnnotsOrderIsSaved) {
  const hft_test::Run run = Check("annots", "form.pdf annots.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Text Widget Circle Widget Widget Widget Square\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(hft_test::RunIn(dir_, "qpdf --check annots.pdf").code, 0);
  const hft_test::Run order = hft_test::RunPython(dir_, R"PY(
import pikepdf
pdf = pikepdf.open("annots.pdf")
print(" ".join(str(a.Subtype)[1:] for a in pdf.pages[0].obj.Annots))
)PY");
  ASSERT_EQ(order.code, 0) << order.err;
  EXPECT_EQ(order.out, "Text Widget Circle Widget Widget Widget Square\n");
}

TEST_F(HFTFormPlugin, ControlsEqualPikepdfsWidgets) {
  std::string ours;
  ASSERT_TRUE(hft_test::ListedBefore(Check("controls", "form.pdf"), "controls: ", &ours));
  // The same from the widget dictionaries: Rect as left, right, bottom,
  // top; H (I when absent) as its mode; MK colours; CA; the DA's Tf read by
  // a tokenizer of its own, falling back along Parent and to the form.
  const hft_test::Run theirs = hft_test::RunPython(dir_, R"PY(
import pikepdf
pdf = pikepdf.open("form.pdf")
def g(x):
    return "%g" % float(x)
def inherited(w, key):
    while w is not None:
        if key in w: return w[key]
        w = w.get("/Parent")
    return None
def widgets(f):
    kids = f.get("/Kids")
    if kids is None: return [f]
    if any("/T" in k for k in kids): return [w for k in kids for w in widgets(k)]
    return list(kids)
lines = []
for f in pdf.Root.AcroForm.Fields:
    for w in widgets(f):
        r = [float(x) for x in w.Rect]
        h = "NIOPT".index(str(w.get("/H", "/I"))[1:])
        mk = w.get("/MK", {})
        def color(key):
            c = mk.get(key)
            if c is None: return "|0"
            return "|%d" % {1: 1, 3: 2, 4: 3}[len(c)] + "".join(" " + g(x) for x in c)
        da = inherited(w, "/DA")
        if da is None: da = pdf.Root.AcroForm.DA
        words = bytes(da).decode().split()
        i = words.index("Tf")
        font, size = words[i - 2][1:], g(words[i - 1])
        lines.append("%s %s %s %s|%d%s%s|%s|%s %s" % (g(r[0]), g(r[2]), g(r[1]), g(r[3]), h,
                     color("/BC"), color("/BG"), str(mk.get("/CA", "")), font, size))
print("\n".join(lines))
)PY");
  ASSERT_EQ(theirs.code, 0) << theirs.err;
  EXPECT_EQ(ours, theirs.out);
}

}  // namespace hft_formpeers_test
