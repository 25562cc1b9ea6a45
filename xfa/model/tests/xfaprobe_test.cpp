// Runs xfaprobe over an XDP package and PDFs carrying it in every shape of
// the XFA entry (made with pikepdf), and over its own exports.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

class XFAProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("xfaprobe-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  bool MakeFixtures() {
    return std::system(("/usr/bin/python3 -c 'import pikepdf' 2>/dev/null && /usr/bin/python3 " +
                        kScript + " " + dir_.string())
                           .c_str()) == 0;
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

}  // namespace
