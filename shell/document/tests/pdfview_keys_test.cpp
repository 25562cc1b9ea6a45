// Keys and navigation commands on a five-page document in a whole-program
// run of uiprobe: zoom keys of both keyboards, the end of the document and
// back through the view history, full screen asked of the main frame, a
// plain letter that does nothing, and Next and Previous Page in the facing
// layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/uiprobe_run.h"
#include "shell/document/tests/pdfview_test_support.h"

namespace pdfview_keys_test {
namespace {

namespace fs = std::filesystem;

class PDFViewKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("pdfview_keys_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "five.pdf", std::ios::binary) << pdfview_test::MakePdf(5);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The value printed after `key` by the last "state" or "frame" of a run.
  static std::string Value(const std::string& out, const std::string& key) {
    const std::string text = "\n" + out;
    const size_t at = text.rfind("\n" + key + ": ");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 3;
    return text.substr(from, text.find('\n', from) - from);
  }
  uiprobe_run::Result Probe(const std::string& script) {
    return uiprobe_run::Run(dir_, "open five.pdf " + script);
  }

  fs::path dir_;
};

TEST_F(PDFViewKeys, KeysRunTheViewCommands) {
  const struct {
    const char* script;
    const char* key;
    const char* value;
  } cases[] = {
      {"key ctrl+2 state", "kind", "3"},
      {"zoom 100 key ctrl+107 state", "zoom", "1.25"},   // numeric-pad plus
      {"zoom 100 key ctrl+plus state", "zoom", "1.25"},  // main-keyboard plus
      {"zoom 100 key ctrl+109 state", "zoom", "0.75"},   // numeric-pad minus
      {"key end state", "page", "5"},
      {"key end key alt+left state", "page", "1"},
      {"key f11 frame", "fullscreen", "1"},
      {"zoom 100 key q state", "zoom", "1"},
      {"key q state", "page", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const uiprobe_run::Result r = Probe(c.script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Value(r.out, c.key), c.value) << r.out;
  }
}

TEST_F(PDFViewKeys, FacingNextAndPreviousLandOnTheFirstPageOfEachPair) {
  const struct {
    const char* script;
    const char* page;
  } cases[] = {
      {"command 2267 zoom fitpage command 2215 state", "3"},
      {"command 2267 zoom fitpage command 2215 command 2215 state", "5"},
      {"command 2267 zoom fitpage page 4 command 2214 state", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const uiprobe_run::Result r = Probe(c.script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Value(r.out, "page"), c.page) << r.out;
    EXPECT_EQ(Value(r.out, "layout"), "2") << r.out;
  }
}

}  // namespace
}  // namespace pdfview_keys_test
