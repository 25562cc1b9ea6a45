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

// Lists each annotation of the first page: subtype, intent, contents and
// the Measure dictionary's ratio text.
constexpr char kListMeasures[] = R"(import pikepdf
pdf = pikepdf.open('m.pdf')
for a in pdf.pages[0].get('/Annots', []):
    m = a.get('/Measure')
    print(str(a.Subtype), str(a.get('/IT', '-')), repr(str(a.get('/Contents', ''))),
          str(m.get('/R')) if m is not None else '-', str(m.get('/Type')) if m is not None else '-')
)";

TEST_F(MeasureProgram, SavedDistanceAndAreaKeepTheirMeasurements) {
  // A 2-inch line, then a square of 100 pixels (75 points) closed on its
  // first vertex, saved in place.
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_,
      "open m.pdf zoom 100 tool Distance hover 500 500 click 500 500 hover 692 500 click 692 "
      "500 settle tool Area hover 500 600 click 500 600 hover 600 600 click 600 600 hover 600 "
      "700 click 600 700 hover 500 700 click 500 700 hover 500 600 click 500 600 settle command "
      "57603 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  int status = 0;
  const std::string check =
      uiprobe_run::Shell("qpdf --check '" + (dir_ / "m.pdf").string() + "'", &status);
  if (status == 127) GTEST_SKIP() << "qpdf is not installed";
  EXPECT_EQ(status, 0) << check;
  std::ofstream(dir_ / "list.py") << kListMeasures;
  const std::string list =
      uiprobe_run::Shell("cd '" + dir_.string() + "' && /usr/bin/python3 list.py", &status);
  if (status != 0) GTEST_SKIP() << "pikepdf is not installed: " << list;
  EXPECT_NE(list.find("/Line /LineDimension 'Distance:\\n2.00 inch' 1 inch = 1 inch /Measure"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("/Polygon /PolygonDimension 'Area:\\n1.09 sq inch' 1 inch = 1 inch /Measure"),
            std::string::npos)
      << list;
}

}  // namespace
}  // namespace measure_program_test
