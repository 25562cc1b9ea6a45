// Measuring in the whole reader through the uiprobe harness: the Measure
// submenu of Comments, the Distance tool's window with its rows, and the
// live values of a measured line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/frame/tests/uiprobe_run.h"

namespace measure_program_test {
namespace {

namespace fs = std::filesystem;

constexpr char kMakeBlankPage[] = R"(from reportlab.pdfgen import canvas
c = canvas.Canvas('m.pdf', pagesize=(612, 792))
c.showPage()
c.save()
)";

// The line of the output naming the control id, "" without one.
std::string ControlLine(const std::string& out, int id) {
  const std::string key = "id " + std::to_string(id) + " ";
  size_t at = out.find(key);
  if (at == std::string::npos) return "";
  const size_t start = out.rfind('\n', at) + 1;
  return out.substr(start, out.find('\n', at) - start);
}

class MeasureProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("measure_program_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "make.py") << kMakeBlankPage;
    int status = 0;
    uiprobe_run::Shell("cd '" + dir_.string() + "' && /usr/bin/python3 make.py", &status);
    if (status != 0 || !fs::exists(dir_ / "m.pdf")) GTEST_SKIP() << "reportlab is not installed";
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(MeasureProgram, TheMeasureMenuAndTheDistanceWindowsLiveValues) {
  const uiprobe_run::Result menus = uiprobe_run::Run(dir_, "open m.pdf menus quit");
  ASSERT_EQ(menus.code, 0) << menus.err;
  EXPECT_NE(menus.out.find("Measure [-1] &Measure"), std::string::npos) << menus.out;
  for (const char* item : {"&Distance", "&Perimeter", "&Area"})
    EXPECT_NE(menus.out.find(item), std::string::npos) << item;

  // 192 pixels at 100 % are 144 page units: 2 inches at the ratio
  // 1 inch = 1 inch. The points lie beside the window, which opens at the
  // top left.
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_,
      "open m.pdf zoom 100 tool Distance hover 500 500 click 500 500 hover 692 500 tree tool quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("\"Distance\" class \"#32770\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("tool: Distance"), std::string::npos);
  EXPECT_NE(ControlLine(run.out, 25018).find("\"2.00 inch\""), std::string::npos)
      << ControlLine(run.out, 25018);
  EXPECT_NE(ControlLine(run.out, 25020).find("\"0\""), std::string::npos);
  EXPECT_NE(ControlLine(run.out, 25021).find("\"2.00 inch\""), std::string::npos);
  // The Distance window has no perimeter row.
  EXPECT_EQ(ControlLine(run.out, 25019).find("visible"), std::string::npos)
      << ControlLine(run.out, 25019);
  EXPECT_NE(ControlLine(run.out, 25018).find("visible"), std::string::npos);
}

}  // namespace
}  // namespace measure_program_test
