// The rulers' scale: the minor step each unit settles on at a zoom, the first
// tick for origins on, before and after the ruler, the labels, and the
// painted ticks of both rulers on a 96-dpi screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "shell/view/cpdf_rulerview.h"

int KL_RulerStepFuzzRun(const uint8_t* data, size_t size);

namespace ruler_test {
namespace {

constexpr double kPointsPerMillimeter = 72 / 25.4;

struct StepCase {
  const char* name;
  int32_t unit;
  double zoom;
  double step;       // in the unit
  int32_t half;      // minor steps per half label interval
  double points;     // minor step in points at the zoom
  double spacing96;  // pixels at 96 dpi
};

const StepCase kStepCases[] = {
    {"inches at 100%", CPDF_RulerView::kInches, 1.0, 0.125, 4, 9, 12},
    {"inches at 400%", CPDF_RulerView::kInches, 4.0, 0.0625, 4, 18, 24},
    {"inches at 10%", CPDF_RulerView::kInches, 0.1, 1, 4, 7.2, 9.6},
    {"points at 100%", CPDF_RulerView::kPoints, 1.0, 6, 6, 6, 8},
    {"points at 400%", CPDF_RulerView::kPoints, 4.0, 3, 6, 12, 16},
    {"points at 6400%", CPDF_RulerView::kPoints, 64.0, 1.0 / 6, 6, 64.0 / 6, 64.0 / 6 * 96 / 72},
    {"picas at 400%", CPDF_RulerView::kPicas, 4.0, 1.0 / 6, 6, 8, 8 * 96.0 / 72},
    {"millimetres at 100%", CPDF_RulerView::kMillimeters, 1.0, 1, 5, kPointsPerMillimeter,
     kPointsPerMillimeter * 96 / 72},
    {"millimetres at 800%", CPDF_RulerView::kMillimeters, 8.0, 0.5, 5, 8 * kPointsPerMillimeter / 2,
     8 * kPointsPerMillimeter / 2 * 96 / 72},
    {"centimetres at 10%", CPDF_RulerView::kCentimeters, 0.1, 1, 5, 0.1 * 10 * kPointsPerMillimeter,
     kPointsPerMillimeter * 96 / 72},
    {"centimetres at 100%", CPDF_RulerView::kCentimeters, 1.0, 0.1, 5, kPointsPerMillimeter,
     kPointsPerMillimeter * 96 / 72},
};

TEST(RulerScale, EachUnitSettlesOnItsStepAtTheZoom) {
  for (const StepCase& c : kStepCases) {
    const CPDF_RulerStep step = CPDF_RulerView::ComputeTickStep(c.zoom, c.unit);
    EXPECT_NEAR(step.step, c.step, 1e-12) << c.name;
    EXPECT_EQ(step.half, c.half) << c.name;
    EXPECT_NEAR(step.points, c.points, 1e-9) << c.name;
    EXPECT_NEAR(CPDF_RulerView::TickSpacing(step, 96), c.spacing96, 1e-9) << c.name;
  }
  EXPECT_EQ(CPDF_RulerView::ComputeTickStep(1.0, 2346).points, -1);
}

// The label interval walks exactly through the values the unit rules
// compare with, so a high zoom reaches the finest step of each unit.
TEST(RulerScale, HighZoomsReachTheFinestStepOfEachUnit) {
  const struct {
    int32_t unit;
    double finest_interval;
  } kCases[] = {{CPDF_RulerView::kPoints, 1},
                {CPDF_RulerView::kPicas, 0.125},
                {CPDF_RulerView::kInches, 0.0625},
                {CPDF_RulerView::kMillimeters, 0.1},
                {CPDF_RulerView::kCentimeters, 0.0625}};
  for (const auto& c : kCases) {
    const CPDF_RulerStep step = CPDF_RulerView::ComputeTickStep(1e6, c.unit);
    EXPECT_DOUBLE_EQ(2 * step.half * step.step, c.finest_interval) << c.unit;
  }
}

struct FirstTickCase {
  const char* name;
  int32_t origin;
  double spacing;
  int32_t position;
  int64_t index;
};

TEST(RulerScale, FirstTickLiesInsideTheRulerWithItsSignedIndex) {
  const FirstTickCase kCases[] = {
      {"origin at the start", 0, 12, 0, 0},
      {"origin within one step", 7, 12, 7, 0},
      {"page scrolled off the left", -50, 12, 10, 5},
      {"page to the right", 150, 12, 6, -12},
      {"just before a tick", -13, 12, 11, 2},
      {"fractional spacing", 10, 3.7795, 2, -2},
      {"origin far right", 2'000'000'000, 1.5, 0, -1'333'333'333},
      {"origin far left", -2'147'483'647 - 1, 1.0, 0, 2'147'483'648},
  };
  for (const FirstTickCase& c : kCases) {
    CPDF_RulerFirstTick first;
    ASSERT_TRUE(CPDF_RulerView::FindFirstTick(c.origin, c.spacing, &first)) << c.name;
    EXPECT_EQ(first.position, c.position) << c.name;
    EXPECT_EQ(first.index, c.index) << c.name;
  }
  CPDF_RulerFirstTick first;
  for (double bad : {0.0, -12.0, 0.5, double(NAN), double(INFINITY), 1e300})
    EXPECT_FALSE(CPDF_RulerView::FindFirstTick(10, bad, &first)) << bad;
}

TEST(RulerScale, LabelsShowTheDistanceWithoutSign) {
  EXPECT_EQ(CPDF_RulerView::FormatLabel(0, 0.125), u"0");
  EXPECT_EQ(CPDF_RulerView::FormatLabel(8, 0.125), u"1");
  EXPECT_EQ(CPDF_RulerView::FormatLabel(-16, 0.125), u"2");
  EXPECT_EQ(CPDF_RulerView::FormatLabel(12, 3), u"36");
  EXPECT_EQ(CPDF_RulerView::FormatLabel(-12, 1.0 / 6), u"2");
  EXPECT_EQ(CPDF_RulerView::FormatLabel(3, 0.1), u"0.3");
}

TEST(RulerView, ZoomKeepsOnlyPositiveFiniteFactors) {
  CPDF_RulerView ruler;
  EXPECT_EQ(ruler.GetZoom(), 1.0);
  EXPECT_EQ(ruler.GetUnit(), CPDF_RulerView::kInches);
  EXPECT_EQ(ruler.GetOrientation(), CPDF_RulerView::kHorizontal);
  EXPECT_EQ(ruler.GetBackgroundColor(), RGB(255, 255, 255));
  EXPECT_EQ(ruler.GetLineColor(), RGB(0, 0, 0));
  ruler.SetZoom(2.5);
  for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)}) ruler.SetZoom(bad);
  EXPECT_EQ(ruler.GetZoom(), 2.5);
  EXPECT_EQ(ruler.SetUnit(CPDF_RulerView::kPoints), CPDF_RulerView::kInches);
}

// The scale's fuzz target over its committed seeds and a fixed series of
// generated inputs; a broken rule stops the process.
TEST(RulerScale, FuzzSeedsAndGeneratedInputsReplay) {
  int replayed = 0;
  auto run = [&](const std::string& data) {
    KL_RulerStepFuzzRun(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ++replayed;
  };
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "rulerstep_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    run(bytes.str());
  }
  std::mt19937 random(20261218);
  const int count = std::getenv("PAGORY_LONG_TESTS") ? 20000 : 2000;
  for (int i = 0; i < count; ++i) {
    std::string data(8 + random() % 120, '\0');
    for (char& byte : data) byte = static_cast<char>(random());
    run(data);
  }
  EXPECT_GE(replayed, 2009);
}

LRESULT TopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// One ruler window painted in a top-level window.
class RulerPaint : public ::testing::Test {
 protected:
  static constexpr int kLength = 600;
  static constexpr int kThickness = 16;

  void SetUp() override {
    ui_ = std::make_unique<plat::test::UiSession>();
    fw_app_ = std::make_unique<plat::test::TestApp>();
    top_ = ui_->CreateTopLevel(u"Rulers", TopProc, RECT{0, 0, 700, 700});
  }
  void TearDown() override {
    if (ruler_ && ruler_->m_hWnd) ruler_->DestroyWindow();
    ruler_.reset();
    DestroyWindow(top_);
    ui_->RunUntilIdle();
    fw_app_.reset();
    ui_.reset();
  }
  void Paint(int32_t orientation, int32_t unit, double zoom, int32_t origin) {
    ruler_ = std::make_unique<CPDF_RulerView>();
    const RECT rect = orientation == CPDF_RulerView::kHorizontal ? RECT{0, 0, kLength, kThickness}
                                                                 : RECT{0, 0, kThickness, kLength};
    ASSERT_TRUE(
        ruler_->Create(nullptr, u"HRulerView", 0x50000000, rect, FwWnd::FromHandle(top_), 1013));
    ruler_->SetOrientation(orientation);
    ruler_->SetUnit(unit);
    ruler_->SetZoom(zoom);
    ruler_->SetOrigin(origin);
    InvalidateRect(ruler_->m_hWnd, nullptr, TRUE);
    ui_->Settle();
  }
  // The pixel at distance `along` the ruler's axis and `across` from its
  // top (horizontal) or left (vertical) edge.
  COLORREF At(int along, int across) {
    const bool horizontal = ruler_->GetOrientation() == CPDF_RulerView::kHorizontal;
    return ui_->Pixel(ruler_->m_hWnd, horizontal ? POINT{along, across} : POINT{across, along});
  }
  // The positions along the axis (frame excluded) where the row or column
  // `across` is black.
  std::vector<int> BlackAlong(int across) {
    std::vector<int> found;
    for (int along = 1; along < kLength - 1; ++along)
      if (At(along, across) == RGB(0, 0, 0)) found.push_back(along);
    return found;
  }
  // The ticks as the scale places them: from the first one, spacing apart,
  // up to the ruler's end.
  static std::vector<int> ExpectedTicks(const CPDF_RulerFirstTick& first, double spacing) {
    std::vector<int> ticks;
    for (double a = 0; kLength - first.position > a; a += spacing) {
      const int at = static_cast<int>(first.position + a);
      if (at >= 1 && at < kLength - 1) ticks.push_back(at);
    }
    return ticks;
  }
  bool HasInk(int along_from, int along_to, int across_from, int across_to) {
    for (int along = along_from; along <= along_to; ++along)
      for (int across = across_from; across <= across_to; ++across)
        if (At(along, across) != RGB(255, 255, 255)) return true;
    return false;
  }

  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<plat::test::TestApp> fw_app_;
  HWND top_ = nullptr;
  std::unique_ptr<CPDF_RulerView> ruler_;
};

struct PaintCase {
  const char* name;
  int32_t unit;
  double zoom;
  int32_t origin;
  // Expected: the first tick and the label ticks' positions with their
  // texts, in pixels at 96 dpi.
  int first_tick;
  std::vector<std::pair<int, std::u16string>> labels;
};

const PaintCase kPaintCases[] = {
    {"inches at 100%", CPDF_RulerView::kInches, 1.0, 0, 0, {{96, u"1"}, {192, u"2"}, {288, u"3"}}},
    {"points at 400%", CPDF_RulerView::kPoints, 4.0, 0, 0, {{192, u"36"}, {384, u"72"}}},
    {"millimetres at 100%", CPDF_RulerView::kMillimeters, 1.0, 0, 0, {{37, u"10"}, {75, u"20"}}},
    {"centimetres at 10%", CPDF_RulerView::kCentimeters, 0.1, 0, 0, {{37, u"10"}, {75, u"20"}}},
    {"page scrolled off the left",
     CPDF_RulerView::kInches,
     1.0,
     -50,
     10,
     {{46, u"1"}, {142, u"2"}}},
    {"page to the right",
     CPDF_RulerView::kInches,
     1.0,
     150,
     6,
     {{54, u"1"}, {150, u"0"}, {246, u"1"}}},
};

TEST_F(RulerPaint, HorizontalTicksAndLabelsFollowUnitZoomAndOrigin) {
  for (const PaintCase& c : kPaintCases) {
    SCOPED_TRACE(c.name);
    Paint(CPDF_RulerView::kHorizontal, c.unit, c.zoom, c.origin);
    const CPDF_RulerStep step = CPDF_RulerView::ComputeTickStep(c.zoom, c.unit);
    const double spacing = CPDF_RulerView::TickSpacing(step, 96);
    CPDF_RulerFirstTick first;
    ASSERT_TRUE(CPDF_RulerView::FindFirstTick(c.origin, spacing, &first));
    EXPECT_EQ(first.position, c.first_tick);
    // Below the labels only the ticks are drawn: every tick, nothing else.
    const std::vector<int> ticks = ExpectedTicks(first, spacing);
    EXPECT_EQ(BlackAlong(kThickness - 2), ticks);
    // Label ticks run the full height, with their text to the right.
    for (const auto& [at, text] : c.labels) {
      EXPECT_EQ(At(at, 1), RGB(0, 0, 0)) << at;
      EXPECT_TRUE(HasInk(at + 2, at + 10, 1, 12)) << at;
      const int64_t index = first.index + std::lround((at - first.position) / spacing);
      EXPECT_EQ(CPDF_RulerView::FormatLabel(index, step.step), text) << at;
      EXPECT_EQ(((index % (2 * step.half)) + 2 * step.half) % (2 * step.half), 0) << at;
    }
    ruler_->DestroyWindow();
  }
}

TEST_F(RulerPaint, InchesAtFullSizeTickEveryEighthWithMediumTicksAtHalves) {
  Paint(CPDF_RulerView::kHorizontal, CPDF_RulerView::kInches, 1.0, 0);
  const int medium_row = static_cast<int>(0.6 * kThickness);
  const int short_row = static_cast<int>(0.85 * kThickness);
  for (int at : {48, 144, 240}) {  // half inches: medium ticks
    EXPECT_EQ(At(at, medium_row), RGB(0, 0, 0)) << at;
    EXPECT_EQ(At(at, medium_row - 1), RGB(255, 255, 255)) << at;
    EXPECT_EQ(At(at, 1), RGB(255, 255, 255)) << at;
  }
  for (int at : {36, 60, 132}) {  // eighths: short ticks
    EXPECT_EQ(At(at, short_row), RGB(0, 0, 0)) << at;
    EXPECT_EQ(At(at, short_row - 1), RGB(255, 255, 255)) << at;
  }
  // The white face inside a black frame.
  EXPECT_EQ(At(0, 5), RGB(0, 0, 0));
  EXPECT_EQ(At(5, 0), RGB(0, 0, 0));
  EXPECT_EQ(At(kLength - 1, 5), RGB(0, 0, 0));
  EXPECT_EQ(At(6, 5), RGB(255, 255, 255));
}

TEST_F(RulerPaint, VerticalRulerTicksRunToTheRightEdge) {
  Paint(CPDF_RulerView::kVertical, CPDF_RulerView::kInches, 1.0, -50);
  CPDF_RulerFirstTick first;
  ASSERT_TRUE(CPDF_RulerView::FindFirstTick(-50, 12, &first));
  EXPECT_EQ(BlackAlong(kThickness - 2), ExpectedTicks(first, 12));
  const int medium_column = static_cast<int>(0.6 * kThickness);
  EXPECT_EQ(At(46, 1), RGB(0, 0, 0));              // label tick, 1 in
  EXPECT_EQ(At(94, medium_column), RGB(0, 0, 0));  // medium, 1.5 in
  EXPECT_EQ(At(94, medium_column - 1), RGB(255, 255, 255));
  EXPECT_TRUE(HasInk(46 - 12, 46, 1, 12));  // the label reads upwards from the tick
}

}  // namespace
}  // namespace ruler_test
