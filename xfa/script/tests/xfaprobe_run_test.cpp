// xfaprobe run over a form whose FormCalc calculations sum repeated rows,
// copy a total through a member name, run another subform's calculation
// and fail once on purpose: the values and the one failure against the
// committed listings, with data merged first and a click event, from a PDF
// that pikepdf writes around the fixture, and on bad input; and click
// scripts that call the native methods, with the host requests listed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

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
      PAGORY_PYTHON
      " -c 'import sys, pikepdf; pdf = pikepdf.new(); pdf.add_blank_page(); "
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

TEST(XfaprobeRunTest, ClickScriptsCallTheNativeMethods) {
  const ProbeRun run = Probe("run --classes test --event click " + kData + "/natives.xdp");
  EXPECT_EQ(run.status, 0);
  auto has = [&](const std::string& line) {
    return run.out.find(line + "\n") != std::string::npos;
  };
  EXPECT_TRUE(has("host messageBox hello | t | 1 | 2")) << run.out;
  EXPECT_TRUE(has("host beep 4")) << run.out;
  // The click that emits its own event ran once from the probe and 16
  // times nested; the batch has no documents; the unbounded subform has
  // three instances.
  EXPECT_TRUE(has("xfa[0].form[0].form1[0].counter[0] = 17")) << run.out;
  EXPECT_TRUE(has("xfa[0].form[0].form1[0].d[0] = 0")) << run.out;
  EXPECT_TRUE(has("xfa[0].form[0].form1[0].line[2].cell[0] = ")) << run.out;
  EXPECT_FALSE(has("xfa[0].form[0].form1[0].line[3].cell[0] = ")) << run.out;
  const size_t failed = run.out.find("failed xfa[0].form[0].form1[0].bad[0].");
  ASSERT_NE(failed, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Incorrect number of parameters calling method 'gotoURL'", failed),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(has("host gotoURL a | 1")) << run.out;
}

// Calculations and layout-ready scripts that ask the layout (before and
// after it ran), count a resolved list, create a node and recolour a
// border; the page drawn after the run shows the new colour.
TEST(XfaprobeRunTest, ScriptsAskTheLayoutAndEditTheTree) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("xfaprobe_tree_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "page.png").string();
  const ProbeRun run = Probe("run --classes test --png " + png + " " + kData + "/tree_run.xdp");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReadFile(kData + "/tree_run.run.txt"));
  const ProbeRun pixels = xfaprobe_test::Command("convert '" + png + "' -depth 8 rgba:-");
  std::filesystem::remove_all(dir);
  if (pixels.out.size() != 612u * 792u * 4u) GTEST_SKIP() << "convert cannot read the page";
  // The middle of the border's top edge and of its left edge ("boxed" is
  // laid out at (0, 156), 100 x 40, with a 4 pt edge).
  for (const auto& [x, y] : {std::pair<int, int>{50, 155}, std::pair<int, int>{1, 176}}) {
    const size_t at = (static_cast<size_t>(y) * 612 + static_cast<size_t>(x)) * 4;
    const int expected[3] = {255, 0, 0};
    for (int c = 0; c < 3; ++c)
      EXPECT_LE(std::abs(static_cast<unsigned char>(pixels.out[at + c]) - expected[c]), 8)
          << x << "," << y << " channel " << c;
  }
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
