// xfaprobe som over the fixtures against their committed listings, with
// imported data, over a PDF that pikepdf writes around a fixture, and on
// bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfaprobe_som_test {

using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;
using xfaprobe_test::ReadFile;

TEST(XfaprobeSomTest, ListingsOfTheFixtures) {
  for (const char* name : {"order", "nodatasets", "emptydata", "plainxml", "instances"}) {
    SCOPED_TRACE(name);
    const ProbeRun run = Probe("som " + kData + "/" + name + ".xdp");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ReadFile(kData + "/" + name + ".som.txt"));
  }
  const ProbeRun imported =
      Probe("som --data " + kData + "/emptydata_import.xml " + kData + "/emptydata.xdp");
  EXPECT_EQ(imported.status, 0);
  EXPECT_EQ(imported.out, ReadFile(kData + "/emptydata_import.som.txt"));
}

TEST(XfaprobeSomTest, APDFFromAnotherToolListsTheSameTree) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("xfaprobe_som_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string pdf = (dir / "order.pdf").string();
  const std::string make =
      PAGORY_PYTHON
      " -c 'import sys, pikepdf; pdf = pikepdf.new(); pdf.add_blank_page(); "
      "pdf.Root.AcroForm = pikepdf.Dictionary(Fields=pikepdf.Array(), "
      "XFA=pdf.make_stream(open(sys.argv[1], \"rb\").read())); pdf.save(sys.argv[2])' " +
      kData + "/order.xdp " + pdf + " 2>/dev/null";
  if (std::system(make.c_str()) != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "python3-pikepdf is not installed";
  }
  const ProbeRun run = Probe("som " + pdf);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReadFile(kData + "/order.som.txt"));
  std::filesystem::remove_all(dir);
}

// som.resolve.in holds "from|expression|flags" rows; the answers, each
// after a "> from | expression | flags" line, are in som.resolve.txt.
TEST(XfaprobeSomTest, ResolveAgainstTheCommittedAnswers) {
  std::ifstream rows(kData + "/som.resolve.in");
  ASSERT_TRUE(rows);
  std::string out;
  std::string line;
  while (std::getline(rows, line)) {
    const size_t first = line.find('|');
    const size_t second = line.find('|', first + 1);
    ASSERT_NE(second, std::string::npos) << line;
    const std::string from = line.substr(0, first);
    const std::string expression = line.substr(first + 1, second - first - 1);
    const std::string flags = line.substr(second + 1);
    out += "> " + from + " | " + expression + " | " + flags + "\n";
    std::string arguments = "som " + kData + "/som.xdp --resolve '" + expression + "'";
    if (!from.empty()) arguments += " --from '" + from + "'";
    const ProbeRun run = Probe(arguments + " --flags " + flags);
    EXPECT_EQ(run.status, 0) << line;
    out += run.out;
  }
  EXPECT_EQ(out, ReadFile(kData + "/som.resolve.txt"));
  EXPECT_EQ(Probe("som " + kData + "/som.xdp --resolve x --from nothing.here").status, 6);
  EXPECT_EQ(Probe("som " + kData + "/som.xdp --resolve x --flags zz").status, 2);
  EXPECT_EQ(Probe("som " + kData + "/som.xdp --from x").status, 2);
}

TEST(XfaprobeSomTest, BadInput) {
  EXPECT_EQ(Probe("som").status, 2);
  EXPECT_EQ(Probe("som " + kData + "/missing.xdp").status, 3);
  EXPECT_EQ(Probe("som --data " + kData + "/missing.xml " + kData + "/order.xdp").status, 3);
  EXPECT_EQ(Probe("som " + kData + "/emptydata_import.xml").status, 5);
}

}  // namespace xfaprobe_som_test
