// Whole-program runs through uiprobe: the reader starts the "MediaAnnot"
// module once from its module table, and scripts asking it for a player
// get none until the script players are built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/uiprobe_run.h"

namespace media_module_program_test {
namespace {

namespace fs = std::filesystem;

// One empty page.
constexpr char kPdf[] =
    "%PDF-1.4\n"
    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj\n"
    "trailer << /Root 1 0 R >>\n%%EOF\n";

class MediaModuleProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("media_module_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "clip.pdf") << kPdf;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

size_t Count(const std::string& text, const std::string& line) {
  size_t n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

TEST_F(MediaModuleProgram, StartsOnceAndMakesNoScriptPlayerYet) {
  const uiprobe_run::Result app = uiprobe_run::Run(dir_, "app");
  ASSERT_EQ(app.code, 0) << app.err;
  EXPECT_EQ(Count(app.out, "module: MediaAnnot\n"), 1u) << app.out;

  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_, "open clip.pdf js \"app.media.openPlayer({}); console.println('asked');\" media");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("asked\n"), std::string::npos) << run.out;
  // "media" lists the module's players: there are none.
  EXPECT_EQ(run.out.find(" windowType "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace media_module_program_test
