// xfaprobe run over a form whose FormCalc calculations sum repeated rows,
// copy a total through a member name, run another subform's calculation
// and fail once on purpose: the values and the one failure against the
// committed listings, with data merged first and a click event, from a PDF
// that pikepdf writes around the fixture, and on bad input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfaprobe_run_test {

using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;
using xfaprobe_test::ReadFile;

TEST(XfaprobeRunTest, ValuesAndTheFailedScriptOfTheFixture) {
  const ProbeRun run = Probe("run --classes test " + kData + "/run_order.xdp");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReadFile(kData + "/run_order.run.txt"));
}

TEST(XfaprobeRunTest, DataIsMergedFirstAndEventsRunOnEveryContainer) {
  const ProbeRun run = Probe("run --classes test --data " + kData +
                             "/run_order_data.xml --event click " + kData + "/run_order.xdp");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReadFile(kData + "/run_order_data.run.txt"));
}

TEST(XfaprobeRunTest, APDFFromAnotherToolRunsTheSame) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("xfaprobe_run_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string pdf = (dir / "run_order.pdf").string();
  const std::string make =
      "/usr/bin/python3 -c 'import sys, pikepdf; pdf = pikepdf.new(); pdf.add_blank_page(); "
      "pdf.Root.AcroForm = pikepdf.Dictionary(Fields=pikepdf.Array(), "
      "XFA=pdf.make_stream(open(sys.argv[1], \"rb\").read())); pdf.save(sys.argv[2])' " +
      kData + "/run_order.xdp " + pdf + " 2>/dev/null";
  if (std::system(make.c_str()) != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "python3-pikepdf is not installed";
  }
  const ProbeRun run = Probe("run --classes test " + pdf);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReadFile(kData + "/run_order.run.txt"));
  std::filesystem::remove_all(dir);
}

TEST(XfaprobeRunTest, BadInput) {
  EXPECT_EQ(Probe("run").status, 2);
  EXPECT_EQ(Probe("run --classes other " + kData + "/run_order.xdp").status, 2);
  // Activities are named exactly.
  EXPECT_EQ(Probe("run --event Click " + kData + "/run_order.xdp").status, 2);
  EXPECT_EQ(Probe("run " + kData + "/missing.xdp").status, 3);
  EXPECT_EQ(Probe("run --data " + kData + "/missing.xml " + kData + "/run_order.xdp").status, 3);
  EXPECT_EQ(Probe("run " + kData + "/run_order_data.xml").status, 5);
  // Without binding classes the scripts find no objects, but nothing breaks.
  EXPECT_EQ(Probe("run " + kData + "/run_order.xdp").status, 0);
}

}  // namespace xfaprobe_run_test
