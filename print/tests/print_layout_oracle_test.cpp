// Placement rectangles of random layouts compared with an independent
// model written in Python from the layout rules (oracle/layout_oracle.py):
// page sizes up to 200 inches, rotations, UserUnit, subsets, reversed
// sheets, every scaling kind but tiles, grids up to 6 x 6 in the four
// orders, gaps, margins and papers at 150-600 dpi.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "print/job/creader_printdocument.h"
#include "print/job/creader_printoptions.h"
#include "print/render/creader_printrunner.h"
#include "print/tests/print_test_util.h"

namespace print_layout_oracle_test {

struct Case {
  std::vector<std::pair<int, int>> boxes;
  std::vector<int> rotates;
  std::vector<double> units;  // 0: no UserUnit entry
  int arrange, columns, rows, order, scaling, subset, reverse, auto_rotate, auto_center, extra;
  int dpi_x, dpi_y, pw, ph, off_x, off_y;
  double cell_gap, layout_scale;
};

Case RandomCase(std::mt19937& random) {
  auto pick = [&](int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  };
  Case c;
  const int pages = pick(1, 6);
  for (int i = 0; i < pages; ++i) {
    // Mostly paper-like sizes, sometimes anything up to 14,400 points.
    c.boxes.push_back(pick(0, 3) ? std::make_pair(pick(200, 1300), pick(200, 1300))
                                 : std::make_pair(pick(1, 14400), pick(1, 14400)));
    c.rotates.push_back(90 * pick(0, 3));
    const double units[] = {0, 0, 0, 0.5, 2, 1.5};
    c.units.push_back(units[pick(0, 5)]);
  }
  c.arrange = pick(0, 1);
  c.columns = pick(1, 6);
  c.rows = pick(1, 6);
  c.order = pick(0, 3);
  const int kinds[] = {0, 1, 2, 4, 6};
  c.scaling = kinds[pick(0, 4)];
  c.subset = pick(0, 2);
  c.reverse = pick(0, 1);
  c.auto_rotate = pick(0, 1);
  c.auto_center = pick(0, 1);
  c.extra = pick(0, 3);
  c.dpi_x = pick(150, 600);
  c.dpi_y = pick(0, 1) ? c.dpi_x : pick(150, 600);
  c.pw = static_cast<int>(8.27 * c.dpi_x);
  c.ph = static_cast<int>(11.69 * c.dpi_y);
  if (pick(0, 3) == 0) std::swap(c.pw, c.ph);
  c.off_x = pick(0, c.dpi_x / 4);
  c.off_y = pick(0, c.dpi_y / 4);
  const double gaps[] = {0, 0.2, 0.5};
  c.cell_gap = gaps[pick(0, 2)];
  const double scales[] = {0.5, 1.0, 1.5};
  c.layout_scale = scales[pick(0, 2)];
  return c;
}

std::string CaseJson(const Case& c) {
  std::ostringstream out;
  out.precision(17);
  out << "{\"boxes\": [";
  for (size_t i = 0; i < c.boxes.size(); ++i)
    out << (i ? ", " : "") << "[" << c.boxes[i].first << ", " << c.boxes[i].second << "]";
  out << "], \"rotates\": [";
  for (size_t i = 0; i < c.rotates.size(); ++i) out << (i ? ", " : "") << c.rotates[i];
  out << "], \"units\": [";
  for (size_t i = 0; i < c.units.size(); ++i)
    out << (i ? ", " : "") << (c.units[i] ? c.units[i] : 1.0);
  out << "], \"options\": {\"arrange\": " << c.arrange << ", \"columns\": " << c.columns
      << ", \"rows\": " << c.rows << ", \"order\": " << c.order << ", \"scaling\": " << c.scaling
      << ", \"subset\": " << c.subset << ", \"reverse\": " << c.reverse
      << ", \"auto_rotate\": " << c.auto_rotate << ", \"auto_center\": " << c.auto_center
      << ", \"extra_rotation\": " << c.extra << ", \"dpi_x\": " << c.dpi_x
      << ", \"dpi_y\": " << c.dpi_y << ", \"pw\": " << c.pw << ", \"ph\": " << c.ph
      << ", \"off_x\": " << c.off_x << ", \"off_y\": " << c.off_y
      << ", \"cell_gap\": " << c.cell_gap << ", \"layout_scale\": " << c.layout_scale << "}}";
  return out.str();
}

// The program's rectangles, in the oracle's output form.
std::string Placements(const Case& c, const std::string& path) {
  std::vector<print_test::PageSpec> pages;
  for (size_t i = 0; i < c.boxes.size(); ++i) {
    std::string entries = "/MediaBox [0 0 " + std::to_string(c.boxes[i].first) + " " +
                          std::to_string(c.boxes[i].second) + "] /Rotate " +
                          std::to_string(c.rotates[i]);
    if (c.units[i]) {
      std::ostringstream unit;
      unit << c.units[i];
      entries += " /UserUnit " + unit.str();
    }
    pages.push_back({entries, ""});
  }
  print_test::WritePdf(path, pages);
  CReader_PrintDocument document(nullptr);
  if (!document.OpenFile(print_test::U16(path).c_str())) return "open failed";
  CReader_PrintOptions o;
  o.pageCount = document.PageCount();
  for (int i = 0; i < o.pageCount; ++i) o.pageEntries.emplace_back(i);
  o.arrange = c.arrange;
  o.horzFacingCount = c.columns;
  o.vertFacingCount = c.rows;
  o.pageOrder = c.order;
  o.scalingKind = c.scaling;
  o.zoomMode = c.scaling;
  o.subset = c.subset;
  o.reversePages = c.reverse;
  o.autoRotate = c.auto_rotate;
  o.autoCenter = c.auto_center;
  o.extraRotation = c.extra;
  o.dpiX = c.dpi_x;
  o.dpiY = c.dpi_y;
  o.physicalWidth = c.pw;
  o.physicalHeight = c.ph;
  o.physicalOffsetX = c.off_x;
  o.physicalOffsetY = c.off_y;
  o.cellGap = static_cast<float>(c.cell_gap);
  o.layoutScale = c.layout_scale;
  CReader_PrintRunner runner;
  runner.Setup(&o, &document, nullptr, nullptr);
  runner.SetLayoutDirty(c.reverse);
  runner.PrepareEntries();
  runner.AssignSizesAndSheets();
  runner.AutoRotate();
  runner.ComputeScales();
  std::ostringstream out;
  out << "[";
  for (size_t i = 0; i < o.pageEntries.size(); ++i) {
    out << (i ? ", " : "");
    if (o.pageEntries[i].IsBlank()) {
      out << "null";
      continue;
    }
    const RECT r = runner.PlacementRect(static_cast<int32_t>(i), -1);
    out << "[" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "]";
  }
  out << "]";
  return out.str();
}

TEST(PrintLayoutOracle, RandomLayoutsMatchTheIndependentModel) {
  int status = 0;
  print_test::Shell(PAGORY_PYTHON " -c 'import json'", &status);
  if (status != 0) GTEST_SKIP() << "python3 is not installed";
  print_test::PrintCore core;
  print_test::TempDir dir;
  std::mt19937 random(2140);
  std::vector<Case> cases;
  std::vector<std::string> ours;
  const std::string input = dir.Path("cases.jsonl");
  {
    std::ofstream out(input);
    for (int i = 0; i < 2000; ++i) {
      cases.push_back(RandomCase(random));
      ours.push_back(Placements(cases.back(), dir.Path("case.pdf")));
      out << CaseJson(cases.back()) << "\n";
    }
  }
  const std::string oracle = std::string(PAGORY_TEST_DATA) + "/../oracle/layout_oracle.py";
  std::istringstream theirs(print_test::Shell(PAGORY_PYTHON " " + oracle + " < " + input, &status));
  ASSERT_EQ(status, 0);
  std::string line;
  int compared = 0, differing = 0;
  for (size_t i = 0; i < cases.size() && std::getline(theirs, line); ++i, ++compared) {
    if (line == ours[i]) continue;
    if (++differing <= 5)
      ADD_FAILURE() << "case " << i << ": " << CaseJson(cases[i]) << "\n  program " << ours[i]
                    << "\n  model   " << line;
  }
  EXPECT_EQ(compared, 2000);
  EXPECT_EQ(differing, 0);
}

}  // namespace print_layout_oracle_test
