// The layout fixtures of data/layout: the probe's table for each package
// against the committed one, the same table from a layout paused between
// every run of frames, and the generator's computed tables against the
// committed ones.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/layout/cxfa_layoutmeasurer.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/xfa_layouttable.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace xfa_layout_fixtures_test {

namespace {

namespace fs = std::filesystem;

const std::string kProbe = PAGORY_BIN_DIR "/xfaprobe";
const fs::path kFixtures = fs::path(PAGORY_TEST_DATA) / "layout";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  const int result = pclose(pipe);
  *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

std::vector<fs::path> Packages() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(kFixtures))
    if (entry.path().extension() == ".xdp") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Forms whose fields and draws size themselves: captions in every
// placement, text edits with and without values, buttons, text draws
// measured, wrapped and split across content areas, and content
// that no content area can take, which must end after a bounded number of
// pages.
TEST(XFALayoutFixturesTest, SizedFormsGiveTheCommittedTables) {
  std::vector<fs::path> packages;
  for (const auto& entry : fs::directory_iterator(fs::path(PAGORY_TEST_DATA) / "sizing"))
    if (entry.path().extension() == ".xdp") packages.push_back(entry.path());
  std::sort(packages.begin(), packages.end());
  ASSERT_EQ(packages.size(), 10u);
  for (const fs::path& package : packages) {
    int status = -1;
    const std::string table =
        RunCommand(kProbe + " layout " + package.string() + " 2>/dev/null", &status);
    EXPECT_EQ(status, 0) << package;
    fs::path expected = package;
    expected.replace_extension(".layout");
    EXPECT_EQ(table, ReadFile(expected)) << package.filename();
  }
}

// Plain paragraphs in text draws of every alignment, with margins and
// indents, measured by the probe against a greedy line breaker that reads
// the advances of the same font files with FreeType.
TEST(XFALayoutFixturesTest, TextDrawSizesMatchAnIndependentLineBreaker) {
  if (std::system(PAGORY_PYTHON " -c 'import freetype' 2>/dev/null") != 0 ||
      std::system("command -v fc-match > /dev/null") != 0)
    GTEST_SKIP() << "python3-freetype or fc-match is not installed";
  const fs::path dir =
      fs::temp_directory_path() / ("xfa_text_reference_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path xdp = dir / "paragraphs.xdp";
  int status = -1;
  const std::string expected = RunCommand(PAGORY_PYTHON " " + std::string(XFA_MODEL_DIR) +
                                              "/tests/text_layout_reference.py " + xdp.string(),
                                          &status);
  ASSERT_EQ(status, 0);
  const std::string table =
      RunCommand(kProbe + " layout " + xdp.string() + " 2>/dev/null", &status);
  ASSERT_EQ(status, 0);
  fs::remove_all(dir);
  // "item form1[0].NAME[0] piece 1/1: X Y W H ..." gives "NAME W H".
  std::istringstream lines(table);
  std::string line, got;
  int draws = 0;
  while (std::getline(lines, line)) {
    const std::string prefix = "item form1[0].p";
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    std::istringstream fields(line);
    std::string item, path, piece, count, x, y, w, h;
    fields >> item >> path >> piece >> count >> x >> y >> w >> h;
    got += path.substr(9, path.find('[', 9) - 9) + " " + w + " " + h + "\n";
    ++draws;
  }
  EXPECT_EQ(draws, 300);
  EXPECT_EQ(got, expected);
}

class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return true; }
};

TEST(XFALayoutFixturesTest, ProbeTablesMatchTheCommittedOnes) {
  const auto packages = Packages();
  ASSERT_EQ(packages.size(), 60u);
  for (const fs::path& package : packages) {
    int status = -1;
    const std::string table =
        RunCommand(kProbe + " layout --rules " + package.string() + " 2>/dev/null", &status);
    EXPECT_EQ(status, 0) << package;
    fs::path expected = package;
    expected.replace_extension(".layout");
    EXPECT_EQ(table, ReadFile(expected)) << package.filename();
  }
}

TEST(XFALayoutFixturesTest, PausedLayoutGivesTheSameTables) {
  for (const fs::path& package : Packages()) {
    CXFA_LayoutMeasurer measurer;
    measurer.record_events = false;
    std::unique_ptr<CXFA_NodeFactory> factory(XFA_CreateNodeFactory());
    auto loaded = xfa_io_test::Load(factory.get(), ReadFile(package), u"", &measurer);
    ASSERT_EQ(loaded->progress, 100) << package;
    ASSERT_TRUE(CXFA_FormBuilder(loaded->document()).BuildForm(true));
    CXFA_LayoutProcessor* processor = XFA_CreateLayoutProcessor(loaded->document());
    AlwaysPause pause;
    int rounds = 0;
    while (processor->DoLayout(&pause) == 50 && rounds < 100000) ++rounds;
    fs::path expected = package;
    expected.replace_extension(".layout");
    std::string committed = ReadFile(expected);
    committed = committed.substr(committed.find('\n') + 1);  // the probe's header
    EXPECT_EQ(XFA_DescribeLayout(processor, measurer), committed) << package.filename();
    processor->Release();
  }
}

TEST(XFALayoutFixturesTest, GeneratorReproducesTheCommittedFiles) {
  const fs::path out = fs::temp_directory_path() / ("xfa-layout-" + std::to_string(::getpid()));
  int status = -1;
  RunCommand("python3 " + (kFixtures / ".." / ".." / "make_layout_fixtures.py").string() +
                 " --out " + out.string() + " 2>&1",
             &status);
  ASSERT_EQ(status, 0);
  int computed = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(kFixtures / entry.path().filename()))
        << entry.path().filename();
    computed += entry.path().extension() == ".layout";
  }
  EXPECT_EQ(computed, 20);
  fs::remove_all(out);
}

}  // namespace

}  // namespace xfa_layout_fixtures_test
