// The value, connection, source, signature, draw and comb binding classes
// under JavaScript in the whole program: a pikepdf-made dynamic form
// (xfa_binding_forms.py) whose initialize and click scripts check them
// writes "ok" into one result field per check that holds, and uiprobe's
// captures of the page show which did.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace xfa_bindings_uiprobe_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;
using uiprobe_run::Shell;

// In the order and places xfa_binding_forms.py gives them.
constexpr const char* kResults[] = {
    "r_sign", "r_records", "r_execute", "r_manifest", "r_evaluate", "r_fill",  "r_meta",
    "r_bool", "r_decimal", "r_integer", "r_content",  "r_comb",     "r_image", "r_timeout",
};

// Click-script checks, in the order and places the script gives them.
constexpr const char* kClickResults[] = {"r_draw", "r_line", "r_imgdef", "r_defaults"};

class XFABindingsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_python = [] {
      int status = 0;
      Shell(PAGORY_PYTHON " -c 'import pikepdf, PIL'", &status);
      return status == 0;
    }();
    if (!have_python) GTEST_SKIP() << "python3-pikepdf or python3-pil is missing";
    int status = 0;
    dir_ = uiprobe_run::MakeTempDir("xfa_bindings_uiprobe_");
    ASSERT_FALSE(dir_.empty());
    Shell("cd '" + dir_.string() +
              "' && " PAGORY_PYTHON " '" PAGORY_XFA_BINDING_FORMS_SCRIPT "' make bindings.pdf",
          &status);
    ASSERT_EQ(status, 0);
    // Without the form highlight a capture shows the fields' own looks.
    std::FILE* reg = std::fopen((dir_ / "plain.reg").c_str(), "w");
    ASSERT_NE(reg, nullptr);
    std::fputs("[Software\\Tanvik\\Pagory\\GlobalData\\Widget]\n\"HighLight\"=dword:00000000\n",
               reg);
    std::fclose(reg);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Result Probe(const std::string& commands) {
    return uiprobe_run::Run(dir_, "--settings plain.reg " + commands);
  }
  // The dark pixel count of each rectangle (points) in the capture.
  std::vector<int> Ink(const std::string& shot, const std::vector<std::pair<int, int>>& at) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.6f", scale_);
    std::string rects;
    for (const auto& [x, y] : at)
      rects += " " + std::to_string(x) + "," + std::to_string(y) + ",200,30";
    const std::string ink = Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " '" + PAGORY_XFA_FORMS_SCRIPT + "' ink " +
        shot + " " + std::to_string(left_) + " " + std::to_string(top_) + " " + scale + rects);
    std::vector<int> dark;
    std::istringstream lines(ink);
    for (std::string line; std::getline(lines, line);) {
      int count = -1;
      std::sscanf(line.c_str(), "ink %*s %d", &count);
      dark.push_back(count);
    }
    return dark;
  }
  bool ReadPage(const std::string& out) {
    int right = 0, bottom = 0;
    const size_t at = out.find("rect 1: ");
    if (at == std::string::npos) return false;
    std::sscanf(out.c_str() + at + 8, "%d %d %d %d", &left_, &top_, &right, &bottom);
    scale_ = (right - left_) / 612.0;
    return right > left_;
  }
  // The main-window point of a page point.
  std::string At(double x, double y) const {
    return std::to_string(left_ + static_cast<int>(std::lround(x * scale_))) + " " +
           std::to_string(top_ + static_cast<int>(std::lround(y * scale_)));
  }

  fs::path dir_;
  int left_ = 0, top_ = 0;
  double scale_ = 1;
};

// The initialize script's checks hold at once; the click script's, which
// need the laid-out form (a draw's raw value), hold after the button is
// clicked and not before.
TEST_F(XFABindingsProgram, JavaScriptReachesTheValueSourceSignatureAndDrawClasses) {
  const Result where = Probe("open bindings.pdf zoom 100 rect 1");
  ASSERT_EQ(where.code, 0) << where.err;
  ASSERT_TRUE(ReadPage(where.out)) << where.out;
  const Result r = Probe("open bindings.pdf zoom 100 shot before.png click " + At(370, 65) +
                         " settle shot after.png");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < 14; ++i) places.emplace_back(i < 7 ? 72 : 320, 150 + 50 * (i % 7));
  const std::vector<int> initial = Ink("before.png", places);
  ASSERT_EQ(initial.size(), std::size(kResults));
  for (size_t i = 0; i < initial.size(); ++i) EXPECT_GT(initial[i], 20) << kResults[i];
  std::vector<std::pair<int, int>> click_places;
  for (int i = 0; i < 4; ++i) click_places.emplace_back(i % 2 == 0 ? 72 : 320, 500 + 50 * (i / 2));
  const std::vector<int> before = Ink("before.png", click_places);
  const std::vector<int> after = Ink("after.png", click_places);
  ASSERT_EQ(before.size(), std::size(kClickResults));
  ASSERT_EQ(after.size(), std::size(kClickResults));
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(before[i], 0) << kClickResults[i];
    EXPECT_GT(after[i], 20) << kClickResults[i];
  }
}

// An initialize script writes every attribute property of the content
// and draw groups and reads each back; "ok" shows only when all hold, and
// a table with one wrong reading shows nothing.
TEST_F(XFABindingsProgram, JavaScriptWritesAndReadsEveryAttributeProperty) {
  {
    std::ifstream rows(PAGORY_XFA_ATTRIBUTE_ROWS);
    std::ofstream wrong(dir_ / "wrong_rows.txt");
    bool changed = false;
    for (std::string line; std::getline(rows, line);) {
      const std::string from = " left left -";
      if (!changed && line.find(from) != std::string::npos) {
        line.replace(line.find(from), from.size(), " left right -");
        changed = true;
      }
      wrong << line << "\n";
    }
    ASSERT_TRUE(changed);
  }
  auto make = [&](const std::string& out, const std::string& rows) {
    int status = 0;
    Shell("cd '" + dir_.string() +
              "' && " PAGORY_PYTHON " '" PAGORY_XFA_BINDING_FORMS_SCRIPT
              "' attributes '" PAGORY_XFA_ATTRIBUTE_FORM "' '" +
              rows + "' " + out,
          &status);
    return status == 0;
  };
  ASSERT_TRUE(make("attributes.pdf", PAGORY_XFA_ATTRIBUTE_ROWS));
  ASSERT_TRUE(make("wrong.pdf", (dir_ / "wrong_rows.txt").string()));
  for (const char* name : {"attributes", "wrong"}) {
    const Result r =
        Probe(std::string("open ") + name + ".pdf zoom 100 rect 1 shot " + name + ".png");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(ReadPage(r.out)) << r.out;
    const std::vector<int> ink = Ink(std::string(name) + ".png", {{0, 0}});
    ASSERT_EQ(ink.size(), 1u);
    if (std::string(name) == "attributes") {
      EXPECT_GT(ink[0], 20);
    } else {
      EXPECT_EQ(ink[0], 0);
    }
  }
}

}  // namespace
}  // namespace xfa_bindings_uiprobe_test
