// Form data files written and read back: text, flat XML, XFDF, FDF and the
// multipart and URL-encoded submission bodies, checked against python3's
// XML parser, xmllint, pdftk and pikepdf where they are installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/objects/tests/pdf_test_util.h"
#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "forms/creader_interform.h"
#include "forms/internal/formdata_formats.h"
#include "forms/reader_formdatapaths.h"
#include "forms/tests/formdata_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/shell/shell_api.h"

namespace formdata_files_test {

namespace {

using formdata_test::Exists;
using formdata_test::FieldSpec;
using formdata_test::FormFixture;
using formdata_test::ReadFile;
using formdata_test::Utf8;
using formdata_test::Wide;
using pdftest::Quote;
using pdftest::Shell;

bool HasTool(const char* tool) {
  return Shell(std::string("command -v ") + tool + " >/dev/null 2>&1 && echo yes") == "yes\n";
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The text-type fields of the standard form cleared.
void Clear(FormFixture& f) {
  for (const char* name : {"name", "pw", "notes", "combo", "addr.city"}) f.SetValue(name, "");
}

TEST(FormDataText, ExportWritesTheSelectedFieldsOnTwoLines) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  const std::string path = f.Path("out.txt");
  ASSERT_EQ(f.form().ExportFormToText(Wide(path)), 1);
  // Push button, NoExport and the empty required field are left out; the
  // password is written empty; no line end after the values.
  EXPECT_EQ(ReadFile(path),
            "name\tpw\tnotes\tagree\tcolor\tcombo\tlist\taddr.city\r\n"
            "Alice\t\tline one\rline two\tYes\tRed\tB\tx\tParis");
  // The first field excluded leaves no leading tab.
  std::vector<CPDF_Field*> first = {f.Field("name")};
  ASSERT_EQ(f.form().ExportFieldsToText(Wide(path), first, false), 1);
  EXPECT_EQ(ReadFile(path).rfind("pw\t", 0), 0u);
  ASSERT_EQ(f.form().ExportFieldsToText(Wide(path), first, true), 1);
  EXPECT_EQ(ReadFile(path), "name\r\nAlice");
}

TEST(FormDataText, RoundTripGivesEveryValueBackAndOddFilesAreJudged) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  f.SetValue("addr.city", "A much longer last value than its name");
  const std::string path = f.Path("out.txt");
  ASSERT_EQ(f.form().ExportFieldsToText(Wide(path), {f.Field("name"), f.Field("addr.city")}, true),
            1);
  Clear(f);
  EXPECT_EQ(f.form().ImportFromText(Wide(path)), 1);
  EXPECT_EQ(f.Value("name"), "Alice");
  EXPECT_EQ(f.Value("addr.city"), "A much longer last value than its name");

  Write(path, "name\tcombo");
  EXPECT_EQ(f.form().ImportFromText(Wide(path)), 0);
  Write(path, "");
  EXPECT_EQ(f.form().ImportFromText(Wide(path)), 1);
  EXPECT_EQ(f.Value("name"), "Alice");
  EXPECT_EQ(f.form().ImportFromText(Wide(f.Path("missing.txt"))), 0);
  // Unknown names are skipped, a "\n"-only file works too.
  Write(path, "nobody\tname\nx\tBob");
  EXPECT_EQ(f.form().ImportFromText(Wide(path)), 1);
  EXPECT_EQ(f.Value("name"), "Bob");
}

TEST(FormDataXML, ExportIsWellFormedWithNumberedElements) {
  std::vector<FieldSpec> fields = formdata_test::StandardFields();
  fields.push_back({"rich", "Tx", 0x2000000, "/V (a<b & \"c\")", {}});
  fields.push_back({"sig", "Sig", 0, "", {}});
  fields.push_back({"q\"&<", "Tx", 0, "/V (v)", {}});
  FormFixture f(fields);
  ASSERT_TRUE(f.document);
  const std::string path = f.Path("out.xml");
  ASSERT_EQ(f.form().ExportFormToXML(Wide(path)), 1);
  const std::string xml = ReadFile(path);
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fields "
                      "xmlns:xfdf=\"http://ns.adobe.com/xfdf-transition/\">\n<TextField0 "
                      "xfdf:original=\"name\">Alice</TextField0>\n<TextField1 "
                      "xfdf:original=\"pw\"></TextField1>\n",
                      0),
            0u)
      << xml;
  // Gaps where fields were skipped: req (7), noexp (8), btn (9).
  EXPECT_NE(xml.find("<TextField10 xfdf:original=\"addr.city\">Paris</TextField10>"),
            std::string::npos);
  EXPECT_NE(xml.find("<CheckBox3 "), std::string::npos);
  EXPECT_NE(xml.find("<RadioButton4 "), std::string::npos);
  EXPECT_NE(xml.find("<ComboBox5 "), std::string::npos);
  EXPECT_NE(xml.find("<ListBox6 "), std::string::npos);
  EXPECT_NE(xml.find("<TextField11 xfdf:original=\"rich\">a&lt;b &amp; \"c\"</TextField11>"),
            std::string::npos);
  EXPECT_NE(xml.find("<Signature12 xfdf:original=\"sig\"></Signature12>"), std::string::npos);
  EXPECT_NE(xml.find("xfdf:original=\"q&quot;&amp;&lt;\""), std::string::npos);
  EXPECT_EQ(xml.find("s3cret"), std::string::npos);
  if (HasTool("xmllint")) {
    int status = -1;
    Shell("xmllint --noout " + Quote(path) + " 2>&1", &status);
    EXPECT_EQ(status, 0);
  }
  const std::string parsed = Shell(
      "python3 -c \"import sys,xml.etree.ElementTree as E;r=E.parse(sys.argv[1]).getroot();"
      "print('|'.join(c.get('{http://ns.adobe.com/xfdf-transition/}original')+'='+(c.text or '') "
      "for c in r))\" " +
      Quote(path));
  EXPECT_EQ(parsed,
            "name=Alice|pw=|notes=line one\nline two|agree=Yes|color=Red|combo=B|list=x|"
            "addr.city=Paris|rich=a<b & \"c\"|sig=|q\"&<=v\n");
}

TEST(FormDataXML, RoundTripAndRootCheck) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  f.SetValue("name", "<Tom & Jerry>");
  const std::string path = f.Path("out.xml");
  ASSERT_EQ(f.form().ExportFormToXML(Wide(path)), 1);
  Clear(f);
  EXPECT_EQ(f.form().ImportFromXML(Wide(path)), 1);
  EXPECT_EQ(f.Value("name"), "<Tom & Jerry>");
  EXPECT_EQ(f.Value("combo"), "B");
  EXPECT_EQ(f.Value("addr.city"), "Paris");
  // The element name stands in without the attribute; root in any case.
  Write(path, "<FIELDS><name>Ann</name><combo xfdf:original=\"\">C</combo></FIELDS>");
  EXPECT_EQ(f.form().ImportFromXML(Wide(path)), 1);
  EXPECT_EQ(f.Value("name"), "Ann");
  EXPECT_EQ(f.Value("combo"), "C");
  Write(path, "<data><name>Zed</name></data>");
  EXPECT_EQ(f.form().ImportFromXML(Wide(path)), 0);
  EXPECT_EQ(f.Value("name"), "Ann");
  Write(path, "");
  EXPECT_EQ(f.form().ImportFromXML(Wide(path)), 0);
}

TEST(FormDataXFDF, ExportLayoutWithUpperCaseIds) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  f.SetValue("name", "a<b&c");
  const std::string path = f.Path("out.xfdf");
  ASSERT_EQ(f.form().ExportFieldsToXFDF(Wide(path), {f.Field("name"), f.Field("pw")}, true), 1);
  EXPECT_EQ(ReadFile(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n"
            "<f href=\"form.pdf\"/>\n<fields>\n"
            "<field name=\"name\"><value>a&lt;b&amp;c</value></field>\n"
            "<field name=\"pw\"><value></value></field>\n"
            "</fields>\n<ids original=\"0AFF01\" modified=\"C0FFEE\"/>\n</xfdf>");
  ASSERT_EQ(f.form().ExportFormToXFDF(Wide(path)), 1);
  if (HasTool("xmllint")) {
    int status = -1;
    Shell("xmllint --noout " + Quote(path) + " 2>&1", &status);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(ReadFile(path).find("s3cret"), std::string::npos);
}

TEST(FormDataXFDF, ImportReadsTheFlatDialect) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  const std::string path = f.Path("in.xfdf");
  struct Case {
    const char* text;
    int result;
    const char* name_after;
  };
  const Case cases[] = {
      {"<XFDF><fields><field name=\"name\"><value>Up</value></field></fields></XFDF>", 1, "Up"},
      {"<fdf><fields><field name=\"name\"><value>No</value></field></fields></fdf>", 0, "Up"},
      {"<xfdf><fields><field name=\"name\"><value>one</value><value>two</value></field>"
       "</fields></xfdf>",
       1, "two"},
      {"<xfdf><fields><field name=\"name\"><value>a&lt;b&amp;c</value></field></fields></xfdf>", 1,
       "a<b&c"},
      {"<xfdf><fields><field name=\"name\"/></fields></xfdf>", 1, ""},
      {"<xfdf><f href=\"x.pdf\"/></xfdf>", 0, ""},
  };
  for (const Case& c : cases) {
    Write(path, c.text);
    EXPECT_EQ(f.form().ImportFromXFDF(Wide(path)), c.result) << c.text;
    EXPECT_EQ(f.Value("name"), c.name_after) << c.text;
  }
  // Nested fields set nothing; the flat name does.
  Write(path,
        "<xfdf><fields><field name=\"addr\"><field name=\"city\"><value>Rome</value></field>"
        "</field><field name=\"addr.city\"><value>Oslo</value></field></fields></xfdf>");
  f.SetValue("addr.city", "Paris");
  EXPECT_EQ(f.form().ImportFromXFDF(Wide(path)), 1);
  EXPECT_EQ(f.Value("addr.city"), "Oslo");
  Write(path,
        "<xfdf><fields><field name=\"addr\"><field name=\"city\"><value>Rome</value></field>"
        "</field></fields></xfdf>");
  EXPECT_EQ(f.form().ImportFromXFDF(Wide(path)), 1);
  EXPECT_EQ(f.Value("addr.city"), "Oslo");
  // Our own export reads back.
  f.SetValue("name", "x < y & z");
  ASSERT_EQ(f.form().ExportFormToXFDF(Wide(path)), 1);
  Clear(f);
  EXPECT_EQ(f.form().ImportFromXFDF(Wide(path)), 1);
  EXPECT_EQ(f.Value("name"), "x < y & z");
  EXPECT_EQ(f.Value("addr.city"), "Oslo");
}

TEST(FormDataXFDF, AMultipleSelectionKeepsEveryValue) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  const std::string path = f.Path("list.xfdf");
  ASSERT_EQ(f.form().ExportFieldsToXFDF(Wide(path), {f.Field("list")}, true), 1);
  EXPECT_NE(ReadFile(path).find("<field name=\"list\"><value>x</value><value>z</value></field>"),
            std::string::npos)
      << ReadFile(path);
  CPDF_Field* list = f.Field("list");
  list->ClearSelection(false);
  EXPECT_EQ(f.form().ImportFromXFDF(Wide(path)), 1);
  EXPECT_EQ(list->GetSelectedIndices(), (std::vector<KL_INT32>{0, 2}));
  // Values no option has are passed over.
  Write(path,
        "<xfdf><fields><field name=\"list\"><value>q</value><value>y</value><value>z</value>"
        "</field></fields></xfdf>");
  EXPECT_EQ(f.form().ImportFromXFDF(Wide(path)), 1);
  EXPECT_EQ(list->GetSelectedIndices(), (std::vector<KL_INT32>{1, 2}));
}

// The FDF's "Fields" entries as name=value text, through the core parser.
std::string FDFFields(const std::string& path, std::string* target = nullptr) {
  const std::string bytes = ReadFile(path);
  std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseMemory(
      reinterpret_cast<const KL_BYTE*>(bytes.data()), static_cast<KL_UINT32>(bytes.size()));
  if (!fdf) return "<no fdf>";
  const CPDF_Dictionary* dict = fdf->GetRoot()->GetDict("FDF");
  if (target) *target = Utf8(dict->GetWideText("F"));
  const CPDF_Array* fields = dict->GetArray("Fields");
  std::string out;
  for (int i = 0; fields && i < fields->GetCount(); ++i) {
    const CPDF_Dictionary* entry = fields->GetDict(i);
    out += Utf8(entry->GetWideText("T")) + (entry->HasKey("V") ? "=" : "") +
           Utf8(entry->GetWideText("V")) + ";";
  }
  return out;
}

TEST(FormDataFDF, ExportNamesTheDocumentRelativelyAndLeavesPasswordsOut) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  std::filesystem::create_directories(f.Path("sibling"));
  std::string target;
  const std::string beside = f.Path("beside.fdf");
  ASSERT_EQ(f.form().ExportFormToFDF(Wide(beside)), 1);
  const std::string fields = FDFFields(beside, &target);
  EXPECT_EQ(target, "form.pdf");
  EXPECT_NE(fields.find("name=Alice;"), std::string::npos) << fields;
  EXPECT_NE(fields.find("pw;"), std::string::npos) << fields;
  EXPECT_EQ(ReadFile(beside).find("s3cret"), std::string::npos);
  const std::string sibling = f.Path("sibling/data.fdf");
  ASSERT_EQ(f.form().ExportFieldsToFDF(Wide(sibling), {f.Field("pw"), f.Field("name")}, true), 1);
  EXPECT_EQ(FDFFields(sibling, &target), "name=Alice;pw;");
  EXPECT_EQ(target, "../form.pdf");
  // Submissions carry the value to the server.
  ASSERT_EQ(f.form().ExportFieldsToFDF(Wide(sibling), {f.Field("pw")}, true, true), 1);
  EXPECT_EQ(FDFFields(sibling), "pw=s3cret;");
  EXPECT_EQ(f.form().ExportFormToFDF(CKL_WideString()), 0);
  f.owner.xfa_kind = 1;
  EXPECT_EQ(f.form().ExportFormToFDF(Wide(beside)), 0);
}

// A name is bytes: form data exported to, and read back from, a name that
// is not UTF-8 goes to that very file, not to one whose name is its
// code-page spelling.
TEST(FormDataFDF, ANameInBytesThatAreNotUtf8IsExportedAndImportedAsItIs) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  const std::string bytes = f.Path("caf\xe9.fdf");
  const CKL_WideString name = KL_WideFileName(CKL_ByteStringView(bytes.c_str()));
  ASSERT_EQ(f.form().ExportFieldsToFDF(name, {f.Field("name")}, true), 1);
  EXPECT_EQ(FDFFields(bytes), "name=Alice;");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.Path("")))
    entries += entry.path().extension() == ".fdf";
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(f.form().ImportFromFDF(name, false), 1);
}

TEST(FormDataFDF, ImportFindsABareNameInTheDocumentFolder) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  const std::string path = f.Path("data.fdf");
  f.SetValue("name", "Exported");
  ASSERT_EQ(f.form().ExportFormToFDF(Wide(path)), 1);
  f.SetValue("name", "");
  // The test's own folder is not the document's.
  EXPECT_EQ(f.form().ImportFromFDF(Wide("data.fdf"), true), 1);
  EXPECT_EQ(f.Value("name"), "Exported");
  EXPECT_EQ(f.form().ImportFromFDF(Wide("nothing.fdf"), true), 0);
  Write(f.Path("junk.fdf"), "not an fdf");
  EXPECT_EQ(f.form().ImportFromFDF(Wide(f.Path("junk.fdf")), true), 0);
}

TEST(FormDataFDF, PdftkFillsAndGeneratesWhatWeReadAndWrite) {
  if (!HasTool("pdftk")) GTEST_SKIP() << "pdftk is not installed";
  FormFixture f;
  ASSERT_TRUE(f.document);
  f.SetValue("name", "Zo\xC3\xAB \xE2\x82\xAC");
  f.SetValue("notes", "two\rlines");
  const std::string fdf = f.Path("out.fdf");
  ASSERT_EQ(f.form().ExportFormToFDF(Wide(fdf)), 1);
  const std::string filled = f.Path("filled.pdf");
  int status = -1;
  Shell("pdftk " + Quote(f.owner.path) + " fill_form " + Quote(fdf) + " output " + Quote(filled) +
            " 2>&1",
        &status);
  ASSERT_EQ(status, 0);
  const std::string dump = Shell("pdftk " + Quote(filled) + " dump_data_fields_utf8");
  EXPECT_NE(dump.find("FieldName: name\nFieldFlags: 0\nFieldValue: Zo\xC3\xAB \xE2\x82\xAC"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("FieldName: combo\nFieldFlags: 131072\nFieldValue: B"), std::string::npos);
  EXPECT_NE(dump.find("FieldName: addr.city"), std::string::npos);
  // pdftk's FDF of the filled copy, imported into the blank form.
  const std::string generated = f.Path("generated.fdf");
  Shell("pdftk " + Quote(filled) + " generate_fdf output " + Quote(generated) + " 2>&1", &status);
  ASSERT_EQ(status, 0);
  for (const char* name : {"name", "notes", "addr.city"}) f.SetValue(name, "");
  ASSERT_EQ(f.form().ImportFromFDF(Wide(generated), true), 1);
  EXPECT_EQ(f.Value("name"), "Zo\xC3\xAB \xE2\x82\xAC");
  EXPECT_EQ(f.Value("notes"), "two\rlines");
  EXPECT_EQ(f.Value("addr.city"), "Paris");
  // Our XFDF fills the blank form the same way.
  const std::string xfdf = f.Path("out.xfdf");
  ASSERT_EQ(f.form().ExportFormToXFDF(Wide(xfdf)), 1);
  Shell("pdftk " + Quote(f.owner.path) + " fill_form " + Quote(xfdf) + " output " +
            Quote(f.Path("filled2.pdf")) + " 2>&1",
        &status);
  ASSERT_EQ(status, 0);
  const std::string dump2 =
      Shell("pdftk " + Quote(f.Path("filled2.pdf")) + " dump_data_fields_utf8");
  EXPECT_NE(dump2.find("FieldValue: Zo\xC3\xAB \xE2\x82\xAC"), std::string::npos) << dump2;
  EXPECT_NE(dump2.find("FieldName: addr.city\nFieldFlags: 0\nFieldValue: Paris"),
            std::string::npos);
}

TEST(FormDataFDF, AFormMadeByReportlabRoundTripsThroughPdftk) {
  if (!HasTool("pdftk")) GTEST_SKIP() << "pdftk is not installed";
  if (Shell(PAGORY_PYTHON " -c 'import reportlab' 2>&1 && echo ok") != "ok\n")
    GTEST_SKIP() << "python3-reportlab is missing";
  pdftest::TempDir made;
  const std::string blank = made.Path("blank.pdf");
  int status = -1;
  Shell(PAGORY_PYTHON " " + Quote(std::string(PAGORY_TEST_DATA) + "/make_reportlab_form.py") + " " +
            Quote(blank),
        &status);
  ASSERT_EQ(status, 0);
  // Our export fills pdftk's copy.
  {
    FormFixture f(blank);
    ASSERT_TRUE(f.document);
    f.SetValue("name", "Zo\xC3\xAB \xE2\x82\xAC");
    f.SetValue("notes", "two\rlines");
    f.SetValue("combo", "C");
    const std::string fdf = f.Path("out.fdf");
    ASSERT_EQ(f.form().ExportFormToFDF(Wide(fdf)), 1);
    Shell("pdftk " + Quote(blank) + " fill_form " + Quote(fdf) + " output " +
              Quote(made.Path("ours.pdf")) + " 2>&1",
          &status);
    ASSERT_EQ(status, 0);
    const std::string dump =
        Shell("pdftk " + Quote(made.Path("ours.pdf")) + " dump_data_fields_utf8");
    EXPECT_NE(dump.find("FieldName: name\nFieldFlags: 0\nFieldValue: Zo\xC3\xAB \xE2\x82\xAC\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("FieldValue: C\n"), std::string::npos) << dump;
  }
  // pdftk's FDF of a copy it filled reads into the blank form.
  const std::string input = made.Path("in.fdf");
  Write(input,
        "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ << /T (name) /V (Bob) >> << /T (agree) /V /Yes "
        ">> << /T (color) /V /Blue >> << /T (combo) /V (B) >> << /T (list) /V [(y) (z)] >> ] >> "
        ">>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");
  Shell("pdftk " + Quote(blank) + " fill_form " + Quote(input) + " output " +
            Quote(made.Path("filled.pdf")) + " 2>&1 && pdftk " + Quote(made.Path("filled.pdf")) +
            " generate_fdf output " + Quote(made.Path("generated.fdf")) + " 2>&1",
        &status);
  ASSERT_EQ(status, 0);
  FormFixture f(blank);
  ASSERT_TRUE(f.document);
  ASSERT_EQ(f.form().ImportFromFDF(Wide(made.Path("generated.fdf")), true), 1);
  EXPECT_EQ(f.Value("name"), "Bob");
  EXPECT_EQ(f.Value("agree"), "Yes");
  EXPECT_EQ(f.Value("color"), "Blue");
  // pdftk's generated FDF leaves choice values empty; the file it filled
  // from carries them.
  ASSERT_EQ(f.form().ImportFromFDF(Wide(input), true), 1);
  EXPECT_EQ(f.Value("combo"), "B");
  EXPECT_EQ(f.Value("list"), "y");
}

TEST(FormDataTempFiles, TheDocumentNameWithTheExtensionInThePrivateFolder) {
  FormFixture f({{"a", "Tx", 0, "", {}}}, "order.v2.pdf");
  ASSERT_TRUE(f.document);
  char16_t folder[MAX_PATH + 1] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  EXPECT_EQ(Utf8(f.form().MakeTempFileName(u".fdf")),
            Utf8(CKL_WideString(folder)) + "order.v2.fdf");
  EXPECT_EQ(Utf8(f.form().MakeTempFileName(u".xfdf")),
            Utf8(CKL_WideString(folder)) + "order.v2.xfdf");
  EXPECT_EQ(Utf8(Reader_GetDocumentFileName(f.document.get())), "order.v2.pdf");
}

// Submitting or mailing the form writes a temporary file and deletes it. Where
// there is no temporary folder (TMPDIR naming a folder that does not exist)
// there is no such file: the calls answer 0, and neither the document nor a
// file of the user's beside it, named as the temporary file would be, is
// written or deleted.
TEST(FormDataTempFiles, WithoutATemporaryFolderNothingBesideTheDocumentIsWrittenOrDeleted) {
  FormFixture f({{"a", "Tx", 0, "/V (1)", {}}}, "order.pdf");
  ASSERT_TRUE(f.document);
  const std::string kept = f.Path("order.fdf");
  std::ofstream(kept) << "the user's own";
  const std::string document_bytes = ReadFile(f.owner.path);
  {
    const pdftest::ScopedEnv tmpdir("TMPDIR", f.Path("no_such_folder"));
    EXPECT_TRUE(f.form().MakeTempFileName(u".fdf").IsEmpty());
    EXPECT_EQ(f.form().SubmitForm(0, Wide("http://h/x"), 0), 0);
    EXPECT_EQ(f.form().SubmitForm(0, Wide("http://h/x"), 1), 0);
    EXPECT_EQ(f.form().SubmitForm(6, Wide("http://h/x"), 0), 0);
    EXPECT_EQ(f.form().MailFormData(0), 0);
  }
  EXPECT_EQ(ReadFile(kept), "the user's own");
  EXPECT_EQ(ReadFile(f.owner.path), document_bytes);
  EXPECT_TRUE(f.app.sent.empty());
}

// A document path longer than the full-path buffer still gives a name in
// the temporary folder, not the document's own path with the extension.
TEST(FormDataTempFiles, ALongDocumentPathKeepsTheNameInThePrivateFolder) {
  const std::string long_name = std::string(240, 'x') + ".pdf";
  FormFixture f({{"a", "Tx", 0, "", {}}}, long_name);
  ASSERT_TRUE(f.document);
  ASSERT_GT(f.owner.path.size(), static_cast<size_t>(MAX_PATH));
  char16_t folder[MAX_PATH + 1] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  EXPECT_EQ(Utf8(f.form().MakeTempFileName(u".fdf")),
            Utf8(CKL_WideString(folder)) + std::string(240, 'x') + ".fdf");
}

TEST(FormDataWriters, ReportFailureWhenTheFileCannotBeWritten) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  // A folder that cannot be written, and a "folder" that is a file.
  std::vector<std::string> targets = {f.Path("plain.txt") + "/out"};
  Write(f.Path("plain.txt"), "x");
  const std::string locked = f.Path("locked");
  if (geteuid() != 0) {
    std::filesystem::create_directories(locked);
    chmod(locked.c_str(), 0555);
    targets.push_back(locked + "/out");
  }
  for (const std::string& target : targets) {
    const CKL_WideString in = Wide(target);
    EXPECT_EQ(f.form().ExportFormToFDF(in), 0) << target;
    EXPECT_EQ(f.form().ExportFieldsToFDF(in, {}, false), 0) << target;
    EXPECT_EQ(f.form().ExportFormToText(in), 0) << target;
    EXPECT_EQ(f.form().ExportFormToXML(in), 0) << target;
    EXPECT_EQ(f.form().ExportFormToXFDF(in), 0) << target;
    EXPECT_EQ(f.form().ExportFormToMultipart(in), 0) << target;
    EXPECT_FALSE(Exists(target)) << target;
  }
  if (geteuid() != 0) chmod(locked.c_str(), 0755);
  // A file that opens but takes no bytes: a short write is a failure too.
  if (Exists("/dev/full")) {
    const CKL_WideString full = Wide("/dev/full");
    EXPECT_EQ(f.form().ExportFormToFDF(full), 0);
    EXPECT_EQ(f.form().ExportFormToText(full), 0);
    EXPECT_EQ(f.form().ExportFormToXML(full), 0);
    EXPECT_EQ(f.form().ExportFormToXFDF(full), 0);
    EXPECT_EQ(f.form().ExportFormToMultipart(full), 0);
  }
}

TEST(FormDataXFA, DynamicFormsRefuseAcroFormDataAndRouteXMLToTheirXFAData) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  const std::string path = f.Path("xfa.out");
  Write(path, "untouched");
  f.owner.xfa_kind = 1;
  EXPECT_EQ(f.form().ExportFormToFDF(Wide(path)), 0);
  EXPECT_EQ(f.form().ExportFormToText(Wide(path)), 0);
  EXPECT_EQ(f.form().ImportFromText(Wide(path)), 0);
  EXPECT_EQ(f.form().ExportFormToXFDF(Wide(path)), 0);
  EXPECT_EQ(f.form().ImportFromXFDF(Wide(path)), 0);
  // The document has no XFA engine here: its data export answers 0, and no
  // flat XML is written in its place.
  EXPECT_EQ(f.form().ExportFormToXML(Wide(path)), 0);
  EXPECT_EQ(f.form().ImportFromXML(Wide(path)), 0);
  EXPECT_EQ(ReadFile(path), "untouched");
  // XDP is only for XFA forms.
  f.owner.xfa_kind = 0;
  EXPECT_EQ(f.form().ExportToXDP(Wide(path)), 0);
  EXPECT_EQ(ReadFile(path), "untouched");
}

TEST(FormDataMultipart, OnePartPerFieldAndNoClosingBoundary) {
  FormFixture f;
  ASSERT_TRUE(f.document);
  const std::string path = f.Path("out.tmp");
  ASSERT_EQ(f.form().ExportFieldsToMultipart(Wide(path), {f.Field("name"), f.Field("pw")}, true),
            1);
  const std::string boundary = std::string(29, '-') + "AFF1";
  EXPECT_EQ(ReadFile(path),
            boundary + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nAlice\r\n" +
                boundary + "\r\nContent-Disposition: form-data; name=\"pw\"\r\n\r\n\r\n");
  ASSERT_EQ(
      f.form().ExportFieldsToMultipart(Wide(path), {f.Field("name"), f.Field("pw")}, true, true),
      1);
  EXPECT_NE(ReadFile(path).find("\r\n\r\ns3cret\r\n"), std::string::npos);
  f.owner.xfa_kind = 1;
  EXPECT_EQ(f.form().ExportFormToMultipart(Wide(path)), 0);
}

TEST(FormDataURLEncoded, EveryReservedByteIsPercentEncoded) {
  FormFixture f({{"a", "Tx", 0, "/V (1)", {}},
                 {"b", "Tx", 0, "/V (x&y)", {}},
                 {"c", "Tx", 0, "/V (50% off + tax)", {}},
                 {"d", "Tx", 0, "/V <FEFF00E9003D0031>", {}},
                 {"e f", "Tx", 0, "/V (A-Z_.*)", {}}});
  ASSERT_TRUE(f.document);
  const std::string fdf = f.Path("out.fdf");
  const std::string text = f.Path("out.txt");
  ASSERT_EQ(f.form().ExportFormToFDF(Wide(fdf)), 1);
  ASSERT_EQ(CReader_InterForm::ConvertFDFToURLEncoded(Wide(fdf), Wide(text)), 1);
  const std::string body = ReadFile(text);
  EXPECT_EQ(body, "a=1&b=x%26y&c=50%25+off+%2B+tax&d=%C3%A9%3D1&e+f=A-Z_.*");
  EXPECT_EQ(Shell("python3 -c \"import sys,urllib.parse as u;print(u.parse_qsl(sys.argv[1]))\" " +
                  Quote(body)),
            "[('a', '1'), ('b', 'x&y'), ('c', '50% off + tax'), ('d', '\xC3\xA9=1'), ('e f', "
            "'A-Z_.*')]\n");
  // Not an FDF: the text file is made, empty.
  Write(fdf, "plain");
  ASSERT_EQ(CReader_InterForm::ConvertFDFToURLEncoded(Wide(fdf), Wide(text)), 1);
  EXPECT_EQ(ReadFile(text), "");
}

}  // namespace

}  // namespace formdata_files_test
