// The test plug-in's document-layer checks inside uiprobe, with the files
// they write read by the peers: a document built from nothing, an FDF
// imported into a form, and every stream of a file read through the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_test_support.h"

namespace hft_pdfplugin_test {

namespace fs = std::filesystem;

class HFTPDFPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    pdfprobe_ = fs::read_symlink("/proc/self/exe").parent_path() / "pdfprobe";
    if (!FindProbe()) GTEST_SKIP() << "uiprobe is not built";
    if (!hft_test::HavePython("pikepdf")) GTEST_SKIP() << "python3-pikepdf is not installed";
    ASSERT_TRUE(MakeFolder("hft_pdfplugin_", false));
  }
  // The check with one quoted path.
  hft_test::Run Check(const std::string& name, const fs::path& argument) {
    return PluginProgramTest::Check(name, "'" + argument.string() + "'");
  }

  fs::path pdfprobe_;
};

TEST_F(HFTPDFPlugin, ObjectsBuildsADocumentThePeersRead) {
  const hft_test::Run run = Check("objects", dir_ / "built.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("objects: "), std::string::npos);
  if (Have("qpdf")) {
    const hft_test::Run check = hft_test::RunIn(dir_, "qpdf --check built.pdf");
    EXPECT_EQ(check.code, 0) << check.out << check.err;
  }
  if (Have("pdftotext")) {
    const hft_test::Run text = hft_test::RunIn(dir_, "pdftotext built.pdf -");
    const size_t first = text.out.find("First page"), second = text.out.find("Second page"),
                 third = text.out.find("Third page");
    EXPECT_TRUE(first != std::string::npos && first < second && second < third) << text.out;
  }
  const hft_test::Run read = Python(R"PY(
import pikepdf
p = pikepdf.open("built.pdf")
d = p.Root.PlugDirect
print(type(d.Integer).__name__, int(d.Integer), type(d.Real).__name__, float(d.Real))
print(str(d.DocText) == "caf\u00e9", bytes(d.DocText) == b"caf\xe9")
print(str(d.WideText) == "\u4e2d\u6587", bytes(d.WideText)[:2] == b"\xfe\xff")
i = p.Root.PlugIndirect
print(i.is_indirect, str(i.Name), bool(i.Flag), len(p.pages))
)PY");
  ASSERT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(read.out, "int 2 Decimal 2.5\nTrue True\nTrue True\nTrue plug-in True 3\n");
}

TEST_F(HFTPDFPlugin, FdfWritesTextAndFillsAForm) {
  const hft_test::Run run = Check("fdf", dir_ / "data.fdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  if (!fs::exists(pdfprobe_) || !Have("qpdf")) GTEST_SKIP() << "pdfprobe or qpdf is missing";
  const hft_test::Run form = Python(R"PY(
import pikepdf
from pikepdf import Name, Dictionary, Array
p = pikepdf.new()
p.add_blank_page()
fields = Array()
for i, name in enumerate(["name", "city"]):
    f = p.make_indirect(Dictionary(FT=Name.Tx, T=pikepdf.String(name), Type=Name.Annot,
        Subtype=Name.Widget, Rect=[10, 10 + 30 * i, 200, 30 + 30 * i], P=p.pages[0].obj))
    fields.append(f)
p.pages[0].Annots = Array(list(fields))
p.Root.AcroForm = Dictionary(Fields=fields)
p.save("form.pdf")
)PY");
  ASSERT_EQ(form.code, 0) << form.err;
  const hft_test::Run imported =
      hft_test::RunIn(dir_, "'" + pdfprobe_.string() + "' import-fdf form.pdf data.fdf filled.pdf");
  ASSERT_EQ(imported.code, 0) << imported.out << imported.err;
  const hft_test::Run values =
      hft_test::RunIn(dir_, "qpdf --json --json-key=acroform filled.pdf | " PAGORY_PYTHON
                            " -c "
                            "\"import json,sys;print(sorted((f['fullname'],f['value']) for f in "
                            "json.load(sys.stdin)['acroform']['fields']))\"");
  ASSERT_EQ(values.code, 0) << values.err;
  // qpdf marks text values as Unicode with "u:".
  EXPECT_EQ(values.out, "[('city', 'u:Paris'), ('name', 'u:Ada')]\n");
}

TEST_F(HFTPDFPlugin, PdfStreamsReadsEveryStreamAsPikepdf) {
  const hft_test::Run made = Python(R"PY(
import io, zlib, pikepdf
from PIL import Image
img = io.BytesIO()
Image.new("RGB", (16, 16), (10, 200, 30)).save(img, "JPEG")
text = b"".join(b"row %d\n" % i for i in range(5000))
p = pikepdf.new()
a = pikepdf.Array()
for raw, filt in [(zlib.compress(text), pikepdf.Name.FlateDecode),
                  (img.getvalue(), pikepdf.Name.DCTDecode),
                  (zlib.compress(img.getvalue()),
                   pikepdf.Array([pikepdf.Name.FlateDecode, pikepdf.Name.DCTDecode]))]:
    s = pikepdf.Stream(p, raw); s.Filter = filt; a.append(p.make_indirect(s))
p.Root.S = a
p.save("s.pdf", compress_streams=False, object_stream_mode=pikepdf.ObjectStreamMode.disable)
q = pikepdf.open("s.pdf")
for o in q.objects:
    if not isinstance(o, pikepdf.Stream): continue
    f = o.get("/Filter")
    names = [str(x) for x in f] if isinstance(f, pikepdf.Array) else ([str(f)] if f is not None else [])
    if "/DCTDecode" in names:
        data = o.read_raw_bytes()
        if names[0] == "/FlateDecode": data = zlib.decompress(data)
        image = "DCTDecode"
    else:
        data = o.read_bytes(); image = "-"
    s = 0
    for b in data: s = (s * 31 + b) & 0xFFFFFFFF
    print("stream %d %d %08x %s" % (o.objgen[0], len(data), s, image))
)PY");
  ASSERT_EQ(made.code, 0) << made.err;
  const hft_test::Run run = Check("pdfstreams", dir_ / "s.pdf");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  std::istringstream lines(run.out);
  std::string ours, line;
  while (std::getline(lines, line))
    if (line.rfind("stream ", 0) == 0) ours += line + "\n";
  EXPECT_EQ(ours, made.out);
}

TEST_F(HFTPDFPlugin, DocumentsOpenWalkAndAppend) {
  if (!Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  ASSERT_EQ(Python("import pikepdf\np = pikepdf.new()\np.add_blank_page()\n"
                   "p.Root.Extra = pikepdf.Dictionary(A=1)\n"
                   "p.save('plain.pdf', object_stream_mode=pikepdf.ObjectStreamMode.disable)\n")
                .code,
            0);
  ASSERT_EQ(hft_test::RunIn(dir_, "qpdf --encrypt u o 256 -- plain.pdf locked.pdf").code, 0);
  const std::string original = hft_test::ReadFile(dir_ / "plain.pdf");
  const hft_test::Run run = Check("documents", dir_);
  ASSERT_EQ(run.code, 0) << run.out << run.err;

  // Every object qpdf lists, walked once.
  std::istringstream lines(run.out);
  std::vector<int> walked;
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("object ", 0) == 0) walked.push_back(std::stoi(line.substr(7)));
  std::sort(walked.begin(), walked.end());
  std::string ours;
  for (size_t i = 0; i < walked.size(); ++i) {
    if (i > 0) {
      EXPECT_NE(walked[i], walked[i - 1]);
    }
    ours += (i ? " " : "") + std::to_string(walked[i]);
  }
  const hft_test::Run listed = hft_test::RunIn(
      dir_, "qpdf --json=1 --json-key=objects plain.pdf | " PAGORY_PYTHON
            " -c \"import json,sys;"
            "print(' '.join(sorted((k.split()[0] for k in json.load(sys.stdin)['objects'] "
            "if k[0].isdigit()), key=int)))\"");
  ASSERT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(ours + "\n", listed.out);

  // The update follows the original bytes unchanged, as a second section.
  const std::string updated = hft_test::ReadFile(dir_ / "updated.pdf");
  ASSERT_GT(updated.size(), original.size());
  EXPECT_EQ(updated.compare(0, original.size(), original), 0);
  const hft_test::Run check = hft_test::RunIn(dir_, "qpdf --check updated.pdf");
  EXPECT_EQ(check.code, 0) << check.out << check.err;
  const hft_test::Run xref = hft_test::RunIn(dir_, "qpdf --show-xref updated.pdf");
  EXPECT_EQ(xref.code, 0) << xref.err;
  size_t sections = 0;
  for (size_t at = updated.find("startxref"); at != std::string::npos;
       at = updated.find("startxref", at + 1))
    ++sections;
  EXPECT_EQ(sections, 2u);
  const hft_test::Run title =
      Python("import pikepdf\nprint(str(pikepdf.open('updated.pdf').Root.PlugInfo.Title))\n");
  EXPECT_EQ(title.out, "Updated by the plug-in\n") << title.err;
}

}  // namespace hft_pdfplugin_test
