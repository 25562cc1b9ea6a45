// The value, connection, source, signature, draw and comb binding classes
// under JavaScript in the whole program: a pikepdf-made dynamic form
// (xfa_binding_forms.py) whose initialize script checks them writes "ok"
// into one result field per check that holds, and uiprobe's capture of
// the page shows which did.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/core/frame/tests/uiprobe_run.h"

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

TEST(XFABindingsProgram, AJavaScriptInitializeScriptReachesTheValueSourceAndSignatureClasses) {
  int status = 0;
  Shell("/usr/bin/python3 -c 'import pikepdf, PIL'", &status);
  if (status != 0) GTEST_SKIP() << "python3-pikepdf or python3-pil is missing";
  const fs::path dir = uiprobe_run::MakeTempDir("xfa_bindings_uiprobe_");
  ASSERT_FALSE(dir.empty());
  Shell("cd '" + dir.string() +
            "' && /usr/bin/python3 '" PAGORY_XFA_BINDING_FORMS_SCRIPT "' make bindings.pdf",
        &status);
  ASSERT_EQ(status, 0);
  // Without the form highlight a capture shows the fields' own looks.
  std::FILE* reg = std::fopen((dir / "plain.reg").c_str(), "w");
  ASSERT_NE(reg, nullptr);
  std::fputs("[Software\\Tanvik\\Pagory\\GlobalData\\Widget]\n\"HighLight\"=dword:00000000\n", reg);
  std::fclose(reg);
  const Result r =
      uiprobe_run::Run(dir, "--settings plain.reg open bindings.pdf zoom 100 rect 1 shot b.png");
  ASSERT_EQ(r.code, 0) << r.err;
  int left = 0, top = 0, right = 0, bottom = 0;
  const size_t at = r.out.find("rect 1: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  std::sscanf(r.out.c_str() + at + 8, "%d %d %d %d", &left, &top, &right, &bottom);
  ASSERT_GT(right, left) << r.out;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f", (right - left) / 612.0);
  std::string rects;
  for (int i = 0; i < 14; ++i)
    rects += " " + std::to_string(i < 7 ? 72 : 320) + "," + std::to_string(150 + 50 * (i % 7)) +
             ",200,30";
  const std::string ink = Shell("cd '" + dir.string() + "' && /usr/bin/python3 '" +
                                PAGORY_XFA_FORMS_SCRIPT + "' ink b.png " + std::to_string(left) +
                                " " + std::to_string(top) + " " + scale + rects);
  std::istringstream lines(ink);
  std::string line;
  for (const char* check : kResults) {
    ASSERT_TRUE(std::getline(lines, line)) << ink;
    int dark = -1;
    std::sscanf(line.c_str(), "ink %*s %d", &dark);
    EXPECT_GT(dark, 20) << check << "\n" << ink;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace xfa_bindings_uiprobe_test
