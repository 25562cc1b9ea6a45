// Runs xfaprobe over an XDP package and PDFs carrying it in every shape of
// the XFA entry (made with pikepdf), and over its own exports.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kl_made_folder.h"

namespace xfaprobe_test {

namespace {

const std::string kProbe = PAGORY_BIN_DIR "/xfaprobe";
const std::string kScript = PAGORY_TEST_DATA "/../make_xfa_pdfs.py";

struct ProbeRun {
  int status;
  std::string out;
};

ProbeRun Probe(const std::string& arguments) {
  ProbeRun run{-1, ""};
  FILE* pipe = popen((kProbe + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file's canonical XML as xmllint writes it; empty when it refuses it.
std::string Canonical(const std::string& path) {
  std::string out;
  FILE* pipe = popen(("xmllint --c14n " + path + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : std::string();
}

class XFAProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("xfaprobe-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  bool MakeFixtures() {
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_pikepdf =
        std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") == 0;
    // The PDFs are made once per program (see kl_test::MadeFolder) and
    // copied into each test's folder.
    static kl_test::MadeFolder made({}, PAGORY_PYTHON " " + kScript + " .");
    return have_pikepdf && made.CopyInto(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(XFAProbeTest, PdfShapesGiveThePackagesTree) {
  if (!MakeFixtures()) GTEST_SKIP() << "python3-pikepdf is not installed";
  const ProbeRun packets = Probe("packets " + Path("form.xdp"));
  ASSERT_EQ(packets.status, 0);
  EXPECT_EQ(packets.out, "packet 0: config\npacket 1: template\npacket 2: datasets\n");
  const ProbeRun tree = Probe("tree " + Path("form.xdp"));
  ASSERT_EQ(tree.status, 0);
  EXPECT_NE(tree.out.find("          text - 1 = caf\xC3\xA9 & tea\n"), std::string::npos)
      << tree.out;
  EXPECT_NE(tree.out.find("            XFA-TEXT-NODE - 2 = rich \n"), std::string::npos)
      << tree.out;
  for (const char* pdf :
       {"array.pdf", "array-flate.pdf", "stream.pdf", "stream-flate.pdf", "five.pdf"}) {
    EXPECT_EQ(Probe("packets " + Path(pdf)).out, packets.out) << pdf;
    const ProbeRun pdf_tree = Probe("tree " + Path(pdf));
    EXPECT_EQ(pdf_tree.status, 0) << pdf;
    EXPECT_EQ(pdf_tree.out, tree.out) << pdf;
  }
  EXPECT_EQ(Probe("packets " + Path("three.pdf")).status, 4);
  // A PDF with a "template" entry hashes the stored stream (compressed or
  // not); without one, as for an XDP file, the loaded template's source.
  const ProbeRun checksum = Probe("checksum " + Path("form.xdp"));
  ASSERT_EQ(checksum.status, 0);
  EXPECT_EQ(checksum.out.size(), 29u);
  EXPECT_EQ(Probe("checksum " + Path("stream.pdf")).out, checksum.out);
  const ProbeRun stored = Probe("checksum " + Path("array.pdf"));
  EXPECT_EQ(stored.out.size(), 29u);
  EXPECT_EQ(Probe("checksum " + Path("array-flate.pdf")).out, stored.out);
}

// The reader's way in: the XFA application makes and loads the form
// document of each PDF shape through the document handler.
TEST_F(XFAProbeTest, OpenLoadsFormsThroughTheApplication) {
  if (!MakeFixtures()) GTEST_SKIP() << "python3-pikepdf is not installed";
  const std::string fonts =
      "font Myriad Pro: LiberationSans\nfont Arial: LiberationSans\n"
      "font Times New Roman: LiberationSerif\n";
  const std::string static_form =
      "form static\npacket 0: config\npacket 1: template\npacket 2: datasets\n"
      "locale 0: en_US\n" +
      fonts;
  for (const char* pdf : {"array.pdf", "array-flate.pdf", "stream-flate.pdf", "five.pdf"}) {
    const ProbeRun open = Probe("open " + Path(pdf));
    EXPECT_EQ(open.status, 0) << pdf;
    EXPECT_EQ(open.out, static_form) << pdf;
  }
  const ProbeRun dynamic = Probe("open " + Path("dynamic.pdf"));
  EXPECT_EQ(dynamic.status, 0);
  EXPECT_EQ(dynamic.out,
            "form dynamic\npacket 0: config\npacket 1: template\npacket 2: localeSet\n"
            "locale 0: de_CH\nlocale 1: fr_CH\n" +
                fonts);
  EXPECT_EQ(Probe("open " + Path("three.pdf")).status, 4);
  // A package alone comes in through a PDF made around it.
  const ProbeRun package = Probe("open " + Path("form.xdp"));
  EXPECT_EQ(package.status, 0);
  EXPECT_EQ(package.out.rfind("form static\npacket 0: config\n", 0), 0u) << package.out;
  EXPECT_EQ(Probe("open " + Path("missing.xdp")).status, 3);
}

// The reader's run of a form: merged with its data, laid out, each field
// with its value; a password shows only its length.
TEST_F(XFAProbeTest, FieldsRunTheFormWithItsData) {
  if (!MakeFixtures()) GTEST_SKIP() << "python3-pikepdf is not installed";
  const ProbeRun run = Probe("fields " + Path("fields.pdf"));
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "form static\npages 1\n"
            "field form1[0].name[0] ui textEdit raw Ann display Ann edit Ann valid 1\n"
            "field form1[0].amount[0] ui numericEdit raw 12.5 display 12.5 edit 12.5 valid 1\n"
            "field form1[0].pin[0] ui passwordEdit raw ****** display ****** edit ****** "
            "valid 1\n"
            "field form1[0].choice[0] ui exclGroup raw n display n edit n valid 1\n"
            "field form1[0].choice[0].yes[0] ui checkButton raw  display  edit  valid 1\n"
            "field form1[0].choice[0].no[0] ui checkButton raw n display n edit n valid 1\n"
            "field form1[0].row[0].v[0] ui textEdit raw first display first edit first valid 1\n"
            "field form1[0].row[1].v[0] ui textEdit raw second display second edit second "
            "valid 1\n");
  EXPECT_EQ(run.out.find("s3cret"), std::string::npos);
}

TEST_F(XFAProbeTest, ExportLoadsAgainAndErrorsExit) {
  {
    std::ofstream xdp(Path("in.xdp"), std::ios::binary);
    xdp << "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"s\">"
           "<field name=\"f\"><value><text>  two  spaces</text></value></field></subform>"
           "</template><xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
           "<xfa:data><s><f>x</f></s><g/></xfa:data></xfa:datasets></xdp:xdp>";
  }
  ASSERT_EQ(Probe("export " + Path("in.xdp") + " " + Path("out.xml")).status, 0);
  EXPECT_EQ(Probe("tree " + Path("out.xml")).out, Probe("tree " + Path("in.xdp")).out);
  ASSERT_EQ(
      Probe("export --packet template --flags 3 " + Path("in.xdp") + " " + Path("t.xml")).status,
      0);
  std::ifstream in(Path("t.xml"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<text\n>&#x20;&#x20;two &#x20;spaces</text>"), std::string::npos)
      << text.str();
  if (std::system("command -v xmllint > /dev/null") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout " + Path("out.xml")).c_str()), 0);
    EXPECT_EQ(std::system(("xmllint --noout " + Path("t.xml")).c_str()), 0);
  }

  {
    std::ofstream bad(Path("bad.xdp"), std::ios::binary);
    bad << "<xdp:xdp><template></xdp:xdp>";
  }
  struct Case {
    std::string arguments;
    int status;
  } cases[] = {
      {"", 2},
      {"tree", 2},
      {"frob " + Path("in.xdp"), 2},
      {"export --flags 9 " + Path("in.xdp") + " " + Path("o.xml"), 2},
      {"packets " + Path("missing.xdp"), 3},
      {"packets " + Path("bad.xdp"), 5},
      {"tree --packet localeSet " + Path("in.xdp"), 6},
      {"export " + Path("in.xdp") + " " + Path("no/such/dir/o.xml"), 7},
  };
  for (const Case& c : cases) EXPECT_EQ(Probe(c.arguments).status, c.status) << c.arguments;
}

// One batch run gives every command the output and status of its own run,
// errors included, and a command that is no file command status 2.
TEST_F(XFAProbeTest, BatchGivesEachCommandItsOwnRunsOutputAndStatus) {
  std::ofstream(Path("in.xdp"), std::ios::binary)
      << "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"s\">"
         "<field name=\"f\"/></subform></template><xfa:datasets "
         "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><s><f>x</f></s>"
         "</xfa:data></xfa:datasets></xdp:xdp>";
  std::ofstream(Path("bad.xdp"), std::ios::binary) << "<xdp:xdp><template></xdp:xdp>";
  // Each command with the file its export writes alone and in the batch.
  const struct {
    std::string words;
    std::string written;  // the export's file, named by "@"
  } commands[] = {
      {"packets " + Path("in.xdp"), ""},
      {"export " + Path("in.xdp") + " @", "whole.xml"},
      {"tree " + Path("in.xdp"), ""},
      {"export --packet datasets --flags 3 " + Path("in.xdp") + " @", "datasets.xml"},
      {"checksum " + Path("in.xdp"), ""},
      {"packets " + Path("missing.xdp"), ""},
      {"tree " + Path("bad.xdp"), ""},
      {"tree --packet localeSet " + Path("in.xdp"), ""},
      {"export " + Path("in.xdp") + " " + Path("no/such/dir/o.xml"), ""},
      {"tree", ""},
      {"open " + Path("in.xdp"), ""},
  };
  std::string lines;
  std::vector<ProbeRun> alone;
  for (const auto& c : commands) {
    std::string words = c.words;
    if (const size_t at = words.find('@'); at != std::string::npos)
      words.replace(at, 1, Path("alone_" + c.written));
    alone.push_back(Probe(words));
    std::string line = c.words;
    if (const size_t at = line.find('@'); at != std::string::npos)
      line.replace(at, 1, Path("batch_" + c.written));
    std::replace(line.begin(), line.end(), ' ', '\t');
    lines += line + "\n";
  }
  // "open" alone opens the form through the application; in a batch it is
  // refused.
  alone.back() = ProbeRun{2, ""};
  std::ofstream(Path("batch.txt"), std::ios::binary) << lines;
  const ProbeRun batch = Probe("batch < " + Path("batch.txt"));
  ASSERT_EQ(batch.status, 0);
  std::string expected;
  for (size_t i = 0; i < alone.size(); ++i)
    expected +=
        alone[i].out + "batch " + std::to_string(i) + ": " + std::to_string(alone[i].status) + "\n";
  EXPECT_EQ(batch.out, expected);
  for (const auto& c : commands) {
    if (c.written.empty()) continue;
    EXPECT_FALSE(ReadFile(Path("alone_" + c.written)).empty()) << c.written;
    EXPECT_EQ(ReadFile(Path("batch_" + c.written)), ReadFile(Path("alone_" + c.written)))
        << c.written;
  }
}

// Rich-text data values (text beside tags, namespaces, styles, an empty
// body) come back from a plain export as they were loaded.
TEST_F(XFAProbeTest, RichDataValuesRoundTrip) {
  if (std::system("command -v xmllint > /dev/null") != 0) GTEST_SKIP() << "no xmllint";
  {
    std::ofstream xdp(Path("rich.xdp"), std::ios::binary);
    xdp << "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><xfa:datasets "
           "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><r>"
           "<f xfa:contentType=\"text/html\"><body xmlns=\"http://www.w3.org/1999/xhtml\">"
           "<p>Hello <b>bold</b> text</p></body></f>"
           "<g xfa:contentType=\"text/html\"><body xmlns=\"http://www.w3.org/1999/xhtml\" "
           "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><p style=\"font-weight:bold\">"
           "a<span style=\"color:#ff0000\">  red &amp; <i>it</i></span> b</p><p/></body></g>"
           "<h xfa:contentType=\"text/html\"><body xmlns=\"http://www.w3.org/1999/xhtml\">"
           "</body></h><k>plain</k></r></xfa:data></xfa:datasets></xdp:xdp>";
  }
  ASSERT_EQ(Probe("export " + Path("rich.xdp") + " " + Path("rich.xml")).status, 0);
  const std::string source = Canonical(Path("rich.xdp"));
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(Canonical(Path("rich.xml")), source);
  EXPECT_EQ(Probe("tree " + Path("rich.xml")).out, Probe("tree " + Path("rich.xdp")).out);
}

TEST_F(XFAProbeTest, LayoutTextListsPiecesAndDecorations) {
  {
    std::ofstream xdp(Path("text.xdp"), std::ios::binary);
    xdp << "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
           "layout=\"tb\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" w=\"300pt\" "
           "h=\"300pt\"/></pageArea></pageSet><draw name=\"rich\" w=\"200pt\"><value><exData "
           "contentType=\"text/html\"><body xmlns=\"http://www.w3.org/1999/xhtml\"><p>Go "
           "<b><a href=\"#x\">here</a></b></p></body></exData></value><font "
           "typeface=\"Liberation Sans\" size=\"10pt\"/></draw></subform></template></xdp:xdp>";
  }
  const ProbeRun run = Probe("layout --text " + Path("text.xdp"));
  ASSERT_EQ(run.status, 0);
  // "Go " is 16.1 points wide (G 0.778, o 0.556, space 0.278 em) and
  // "here" in bold 21.1 (0.611, 0.556, 0.389, 0.556); the link is blue and
  // underlined 1.05 below its baseline (the ascent of 9.05 at 10 points).
  EXPECT_NE(run.out.find("text rich block 0 lines 1\n"
                         "  piece 'Go ' LiberationSans 10.00 FF000000 0.00 0.00 16.10 10.00 "
                         "underline 0 line-through 0\n"
                         "  piece 'here' LiberationSans-Bold 10.00 FF0000FF 16.10 0.00 21.11 "
                         "10.00 underline 1 line-through 0\n"
                         "  line 16.10 10.10 37.21 10.10 FF0000FF\n"),
            std::string::npos)
      << run.out;
}

TEST_F(XFAProbeTest, MergeListings) {
  const std::string xdp_open = "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">";
  const std::string data_open =
      "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>";
  const std::string data_close = "</xfa:data></xfa:datasets>";
  struct Case {
    std::string template_body, data, listing;
  } cases[] = {
      // Repeated records up to max.
      {"<subform name=\"r\"><subform name=\"rec\"><occur max=\"2\"/><field name=\"v\"/>"
       "</subform></subform>",
       "<r><rec><v>1</v></rec><rec><v>2</v></rec><rec><v>3</v></rec></r>",
       "manager _r[0] count 1 min 1 max 1\n"
       "container r[0] data r[0]\n"
       "manager r[0]._rec[0] count 2 min 1 max 2\n"
       "container r[0].rec[0] data r[0].rec[0]\n"
       "container r[0].rec[0].v[0] data r[0].rec[0].v[0]\n"
       "container r[0].rec[1] data r[0].rec[1]\n"
       "container r[0].rec[1].v[0] data r[0].rec[1].v[0]\n"},
      // An unnamed subform passes the scope on; a field nobody matches
      // stays unbound.
      {"<subform name=\"r\"><subform><field name=\"a\"/></subform><field name=\"b\"/>"
       "</subform>",
       "<r><a>1</a></r>",
       "manager _r[0] count 1 min 1 max 1\n"
       "container r[0] data r[0]\n"
       "manager r[0]._[0] count 1 min 1 max 1\n"
       "container r[0].#subform[0] data -\n"
       "container r[0].#subform[0].a[0] data r[0].a[0]\n"
       "container r[0].b[0] data -\n"},
      // Remaining data bound by name below a named subform without data.
      {"<subform name=\"r\"><subform name=\"s\"><field name=\"c\"/></subform></subform>",
       "<r><c>1</c></r>",
       "manager _r[0] count 1 min 1 max 1\n"
       "container r[0] data r[0]\n"
       "manager r[0]._s[0] count 1 min 1 max 1\n"
       "container r[0].s[0] data -\n"
       "container r[0].s[0].c[0] data r[0].c[0]\n"},
      // Remaining data reaches a field three subforms down, not four.
      {"<subform name=\"r\"><subform name=\"a\"><subform name=\"b\"><subform name=\"c\">"
       "<field name=\"x\"/></subform></subform></subform></subform>",
       "<r><x>1</x><g><v>1</v></g><g><v>2</v></g><v>3</v><w>4</w></r>",
       "manager _r[0] count 1 min 1 max 1\n"
       "container r[0] data r[0]\n"
       "manager r[0]._a[0] count 1 min 1 max 1\n"
       "container r[0].a[0] data -\n"
       "manager r[0].a[0]._b[0] count 1 min 1 max 1\n"
       "container r[0].a[0].b[0] data -\n"
       "manager r[0].a[0].b[0]._c[0] count 1 min 1 max 1\n"
       "container r[0].a[0].b[0].c[0] data -\n"
       "container r[0].a[0].b[0].c[0].x[0] data r[0].x[0]\n"},
      {"<subform name=\"r\"><subform name=\"a\"><subform name=\"b\"><subform name=\"c\">"
       "<subform name=\"d\"><field name=\"x\"/></subform></subform></subform></subform>"
       "</subform>",
       "<r><x>1</x><g><v>1</v></g><g><v>2</v></g><v>3</v><w>4</w></r>",
       "manager _r[0] count 1 min 1 max 1\n"
       "container r[0] data r[0]\n"
       "manager r[0]._a[0] count 1 min 1 max 1\n"
       "container r[0].a[0] data -\n"
       "manager r[0].a[0]._b[0] count 1 min 1 max 1\n"
       "container r[0].a[0].b[0] data -\n"
       "manager r[0].a[0].b[0]._c[0] count 1 min 1 max 1\n"
       "container r[0].a[0].b[0].c[0] data -\n"
       "manager r[0].a[0].b[0].c[0]._d[0] count 1 min 1 max 1\n"
       "container r[0].a[0].b[0].c[0].d[0] data -\n"
       "container r[0].a[0].b[0].c[0].d[0].x[0] data -\n"},
      // Initial 0 grows with the data; fields that match none stay unbound.
      {"<subform name=\"r\"><subform name=\"g\"><occur min=\"0\" max=\"-1\" initial=\"0\"/>"
       "<field name=\"v\"><bind match=\"none\"/></field></subform></subform>",
       "<r><x>1</x><g><v>1</v></g><g><v>2</v></g><v>3</v><w>4</w></r>",
       "manager _r[0] count 1 min 1 max 1\n"
       "container r[0] data r[0]\n"
       "manager r[0]._g[0] count 2 min 0 max -1\n"
       "container r[0].g[0] data r[0].g[0]\n"
       "container r[0].g[0].v[0] data -\n"
       "container r[0].g[1] data r[0].g[1]\n"
       "container r[0].g[1].v[0] data -\n"},
      // A global field is not bound by name.
      {"<subform name=\"r\"><field name=\"v\"><bind match=\"global\"/></field>"
       "<field name=\"w\"/></subform>",
       "<r><x>1</x><g><v>1</v></g><g><v>2</v></g><v>3</v><w>4</w></r>",
       "manager _r[0] count 1 min 1 max 1\n"
       "container r[0] data r[0]\n"
       "container r[0].v[0] data -\n"
       "container r[0].w[0] data r[0].w[0]\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = Path("m" + std::to_string(n++) + ".xdp");
    std::ofstream(file, std::ios::binary)
        << xdp_open << "<template>" << c.template_body << "</template>" << data_open << c.data
        << data_close << "</xdp:xdp>";
    const ProbeRun run = Probe("merge " + file);
    EXPECT_EQ(run.status, 0) << c.template_body;
    EXPECT_EQ(run.out, c.listing) << c.template_body;
  }
  // Data from another file replaces the package's before the merge; the
  // exported datasets carry it.
  std::ofstream(Path("t.xdp"), std::ios::binary)
      << xdp_open << "<template><subform name=\"r\"><field name=\"a\"/></subform></template>"
      << data_open << "<r><a>old</a></r>" << data_close << "</xdp:xdp>";
  std::ofstream(Path("d.xml"), std::ios::binary)
      << xdp_open << data_open << "<r><a>new</a><b>2</b></r>" << data_close << "</xdp:xdp>";
  const ProbeRun run =
      Probe("merge --data " + Path("d.xml") + " --export " + Path("ds.xml") + " " + Path("t.xdp"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "manager _r[0] count 1 min 1 max 1\n"
            "container r[0] data r[0]\n"
            "container r[0].a[0] data r[0].a[0]\n");
  std::ifstream in(Path("ds.xml"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("><r\n><a\n>new</a><b\n>2</b></r>"), std::string::npos) << text.str();
}

// The committed merge corpus: each NAME.xdp (template and data) gives the
// listing in NAME.listing, and, where NAME.data.xml exists, its datasets
// exported after the merge equal that file under canonical XML.
TEST_F(XFAProbeTest, MergeCorpus) {
  const std::filesystem::path corpus = PAGORY_TEST_DATA "/merge";
  std::vector<std::filesystem::path> packages;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    if (entry.path().extension() == ".xdp") packages.push_back(entry.path());
  std::sort(packages.begin(), packages.end());
  ASSERT_GE(packages.size(), 39u);
  const bool have_xmllint = std::system("command -v xmllint > /dev/null") == 0;
  for (const auto& package : packages) {
    const std::string base = (package.parent_path() / package.stem()).string();
    const std::string name = package.stem().string();
    const bool with_data = std::filesystem::exists(base + ".data.xml");
    const std::string exported = Path(name + ".datasets.xml");
    const ProbeRun run =
        Probe("merge " + (with_data ? "--export " + exported + " " : "") + package.string());
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_EQ(run.out, ReadFile(base + ".listing")) << name;
    if (!with_data || !have_xmllint) continue;
    const std::string expected = Canonical(base + ".data.xml");
    EXPECT_FALSE(expected.empty()) << name;
    EXPECT_EQ(Canonical(exported), expected) << name;
  }
}

// The committed forms of data/forms, run through the form document: each
// NAME.xdp lists NAME.fields under "fields" and NAME.complete.listing under
// "merge --complete"; with NAME.import.xml, "fields --data" lists
// NAME.import.fields and "import" writes NAME.imported.xdp, which, opened
// again, lists the same fields.
TEST_F(XFAProbeTest, FormFixtures) {
  const std::filesystem::path forms = PAGORY_TEST_DATA "/forms";
  std::vector<std::filesystem::path> packages;
  for (const auto& entry : std::filesystem::directory_iterator(forms)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".xdp" && name.find(".imported.") == std::string::npos)
      packages.push_back(entry.path());
  }
  std::sort(packages.begin(), packages.end());
  ASSERT_GE(packages.size(), 2u);
  for (const auto& package : packages) {
    const std::string base = (package.parent_path() / package.stem()).string();
    const std::string name = package.stem().string();
    const ProbeRun fields = Probe("fields " + package.string());
    EXPECT_EQ(fields.status, 0) << name;
    EXPECT_EQ(fields.out, ReadFile(base + ".fields")) << name;
    const ProbeRun merged = Probe("merge --complete " + package.string());
    EXPECT_EQ(merged.status, 0) << name;
    EXPECT_EQ(merged.out, ReadFile(base + ".complete.listing")) << name;
    if (!std::filesystem::exists(base + ".import.xml")) continue;
    const ProbeRun with_data = Probe("fields --data " + base + ".import.xml " + package.string());
    EXPECT_EQ(with_data.out, ReadFile(base + ".import.fields")) << name;
    const std::string out = Path(name + ".imported.xdp");
    const ProbeRun imported =
        Probe("import " + package.string() + " " + base + ".import.xml " + out);
    EXPECT_EQ(imported.status, 0) << name;
    EXPECT_EQ(ReadFile(out), ReadFile(base + ".imported.xdp")) << name;
    EXPECT_EQ(Probe("fields " + out).out, with_data.out) << name;
  }
  // A password never shows, neither from the file nor from an import.
  for (const char* listing : {"01-field-kinds.fields", "01-field-kinds.import.fields"}) {
    const std::string text = ReadFile((forms / listing).string());
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << listing;
    EXPECT_EQ(text.find("other"), std::string::npos) << listing;
  }
  EXPECT_EQ(
      Probe("import " + packages[0].string() + " " + Path("missing.xml") + " " + Path("never.xdp"))
          .status,
      3);
}

TEST_F(XFAProbeTest, GeneratedPackagesRoundTrip) {
  if (std::system("command -v xmllint > /dev/null && " PAGORY_PYTHON " -c 'import pikepdf' "
                  "2> /dev/null") != 0)
    GTEST_SKIP() << "xmllint or python3-pikepdf is not installed";
  const std::string script = PAGORY_TEST_DATA "/../xdp_roundtrip.py";
#if defined(__SANITIZE_ADDRESS__)
  // A sanitized xfaprobe starts slowly: fewer packages keep the suite in time.
  const char* count = " 50";
#else
  const char* count = " 200";
#endif
  const std::string command =
      PAGORY_PYTHON " " + script + " " + kProbe + " " + dir_.string() + count;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string report;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) report.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << report;
}

}  // namespace

}  // namespace xfaprobe_test

namespace xfaprobe_test {

namespace {

// RGBA bytes of a PNG as the image tool reads it; empty without the tool.
std::string Rgba(const std::string& png) {
  std::string out;
  FILE* pipe = popen(("convert " + png + " rgba:- 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : std::string();
}

// A filled border box at (100, 100, 100, 50) of a letter page whose
// content area starts at the origin, a red line below it and a text draw
// at (100, 300).
constexpr char kRenderForm[] =
    "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
    "layout=\"position\"><pageSet><pageArea name=\"P\"><contentArea x=\"0pt\" y=\"0pt\" "
    "w=\"612pt\" h=\"792pt\"/><medium stock=\"letter\" short=\"8.5in\" long=\"11in\"/>"
    "</pageArea></pageSet>"
    "<draw name=\"box\" x=\"100pt\" y=\"100pt\" w=\"100pt\" h=\"50pt\"><border><edge "
    "presence=\"hidden\"/><fill><color value=\"0,0,255\"/></fill></border></draw>"
    "<draw name=\"rule\" x=\"100pt\" y=\"200pt\" w=\"100pt\" h=\"0pt\"><value><line><edge "
    "thickness=\"2pt\"><color value=\"255,0,0\"/></edge></line></value></draw>"
    "<draw name=\"words\" x=\"100pt\" y=\"300pt\" w=\"200pt\" h=\"30pt\"><value><text>Render "
    "me</text></value><font typeface=\"Liberation Sans\" size=\"20pt\"/></draw>"
    "</subform></template></xdp:xdp>";

TEST_F(XFAProbeTest, RenderDrawsWidgetsWhereTheLayoutPutsThem) {
  { std::ofstream(Path("render.xdp")) << kRenderForm; }
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const std::string png = Path("page" + std::to_string(scale) + ".png");
    const ProbeRun run =
        Probe("render --scale " + std::to_string(scale) + " " + Path("render.xdp") + " " + png);
    ASSERT_EQ(run.status, 0);
    const int width = 612 * scale;
    const int height = 792 * scale;
    EXPECT_EQ(run.out, "page 1: " + std::to_string(width) + " " + std::to_string(height) + "\n");
    const std::string rgba = Rgba(png);
    if (rgba.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    ASSERT_EQ(rgba.size(), static_cast<size_t>(width) * height * 4);
    auto pixel = [&](int x, int y) {
      const unsigned char* p =
          reinterpret_cast<const unsigned char*>(rgba.data()) + (y * width + x) * 4;
      return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // The fill covers its box exactly (edges within a pixel).
    const int s = scale;
    EXPECT_EQ(pixel(101 * s, 101 * s), 0x0000FF);
    EXPECT_EQ(pixel(199 * s - 1, 149 * s - 1), 0x0000FF);
    EXPECT_EQ(pixel(99 * s - 1, 120 * s), 0xFFFFFF);
    EXPECT_EQ(pixel(201 * s, 120 * s), 0xFFFFFF);
    EXPECT_EQ(pixel(150 * s, 99 * s - 1), 0xFFFFFF);
    EXPECT_EQ(pixel(150 * s, 151 * s), 0xFFFFFF);
    // The line is 2 points thick about y 200.
    auto red = [&](int x, int y) { return (pixel(x, y) >> 16) > 200 && (pixel(x, y) & 0xFF) < 64; };
    EXPECT_TRUE(red(150 * s, 200 * s - 1));
    EXPECT_TRUE(red(150 * s, 200 * s));
    EXPECT_EQ(pixel(150 * s, 202 * s), 0xFFFFFF);
    // The text's ink lies inside its box.
    int inside = 0;
    int outside = 0;
    for (int y = 280 * s; y < 350 * s; ++y)
      for (int x = 80 * s; x < 320 * s; ++x)
        if (pixel(x, y) != 0xFFFFFF)
          (x >= 100 * s && x < 300 * s && y >= 300 * s && y < 330 * s ? inside : outside)++;
    EXPECT_GT(inside, 50 * s * s);
    EXPECT_EQ(outside, 0);
  }
  EXPECT_EQ(Probe("render --page 2 " + Path("render.xdp") + " " + Path("none.png")).status, 6);
  EXPECT_EQ(Probe("render " + Path("render.xdp")).status, 2);
}

}  // namespace

}  // namespace xfaprobe_test

namespace xfaprobe_test {
namespace {

// Scripted input through the widget handler: typing with a correction,
// numeric input refusing letters, combo boxes chosen by list and by
// typing, a multiple-selection list, a password (its data stays empty) and
// a date; the export's data values read with Python's xml.etree.
TEST_F(XFAProbeTest, InputScriptsCommitTheirValues) {
  const std::string data = PAGORY_TEST_DATA "/input/";
  const ProbeRun run =
      Probe("input " + data + "fields.xdp " + data + "fields.script " + Path("out.xml"));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("type name 1\n"), std::string::npos);
  EXPECT_NE(run.out.find("select color 1\n"), std::string::npos);
  FILE* pipe = popen((PAGORY_PYTHON " " + data + "read_values.py " + Path("out.xml")).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string values;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) values.append(buffer, n);
  if (pclose(pipe) != 0) GTEST_SKIP() << "python3 cannot read the export";
  EXPECT_EQ(values, ReadFile(data + "fields.expected"));
  EXPECT_EQ(values.find("pw="), std::string::npos);
  // A missing field is reported, not fatal.
  std::ofstream(Path("missing.script")) << "type nosuch abc\n";
  const ProbeRun missing =
      Probe("input " + data + "fields.xdp " + Path("missing.script") + " " + Path("m.xml"));
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.out, "type nosuch none\n");
}

}  // namespace

}  // namespace xfaprobe_test

namespace xfaprobe_test {
namespace {

// A pick answered by the console host's file dialog stores the file's
// Base64 text as the image field's data.
TEST_F(XFAProbeTest, PickedImageFileIsTheFieldsData) {
  const std::string data = PAGORY_TEST_DATA "/input/";
  const std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\x07');
  std::ofstream(Path("pic.png"), std::ios::binary) << bytes;
  std::ofstream(Path("pick.script")) << "pick photo " << Path("pic.png") << "\n";
  const ProbeRun run =
      Probe("input " + data + "image.xdp " + Path("pick.script") + " " + Path("out.xml"));
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "pick photo 1\n");
  const std::string command =
      PAGORY_PYTHON
      " -c \"import sys,base64,xml.etree.ElementTree as E;"
      "r=E.parse(sys.argv[1]).getroot();"
      "t=[e.text for e in r.iter() if e.tag=='photo'][0];"
      "print(t==base64.b64encode(open(sys.argv[2],'rb').read()).decode())\" " +
      Path("out.xml") + " " + Path("pic.png");
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char answer[16] = {};
  const size_t n = std::fread(answer, 1, sizeof(answer) - 1, pipe);
  if (pclose(pipe) != 0) GTEST_SKIP() << "python3 cannot read the export";
  EXPECT_EQ(std::string(answer, n), "True\n");
}

}  // namespace

}  // namespace xfaprobe_test
