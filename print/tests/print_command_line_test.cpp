// The program's print switches without a display: nobody can answer a
// prompt, so each prompt tells standard error and counts as cancelled,
// and the program ends by itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "print/tests/print_test_util.h"

namespace print_command_line_test {

std::string Program() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kelstreader").string();
}

TEST(PrintCommandLine, WithoutADisplayPromptsEndByThemselves) {
  if (!std::filesystem::exists(Program())) GTEST_SKIP() << "kelstreader is not built";
  if (!print_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  print_test::TempDir dir;
  const std::string plain = dir.Path("plain.pdf"), locked = dir.Path("enc.pdf");
  print_test::WritePdf(plain, {{"/MediaBox [0 0 200 200]", ""}});
  print_test::Shell("qpdf --encrypt user owner 256 -- " + plain + " " + locked);
  ASSERT_TRUE(std::filesystem::exists(locked));
  const std::string env = "cd " + dir.Path("") + " && HOME=" + dir.Path("") +
                          " XDG_CONFIG_HOME=" + dir.Path("cfg") +
                          " KELST_BACKEND=headless CUPS_SERVER=" + dir.Path("no-socket") +
                          " timeout 60 " + Program() + " /p ";
  const struct {
    std::string file;
    const char* said;
  } cases[] = {
      {locked, "Password"},
      {plain, "Before you can perform print-related tasks"},
      {dir.Path("missing.pdf"), "file error: not found or could not be opened."},
  };
  for (const auto& c : cases) {
    int status = -1;
    const std::string err = print_test::Shell("(" + env + c.file + " 2>&1 >/dev/null)", &status);
    EXPECT_EQ(status, 0) << c.file << ": " << err;  // not the timeout's 124
    EXPECT_NE(err.find(c.said), std::string::npos) << c.file << ": " << err;
  }
}

}  // namespace print_command_line_test
