// The program's print switches without a display: nobody can answer a
// prompt, so each prompt tells standard error and counts as cancelled,
// and the program ends by itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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
      // No scheduler: the file printer of our own asks where the job goes.
      {plain, "Print to File | Output File &Name:"},
      {dir.Path("missing.pdf"), "file error: not found or could not be opened."},
  };
  for (const auto& c : cases) {
    int status = -1;
    const std::string err = print_test::Shell("(" + env + c.file + " 2>&1 >/dev/null)", &status);
    // Nothing printed: exit code 1, not the timeout's 124.
    EXPECT_EQ(status, 1) << c.file << ": " << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << c.file << ": " << err;
  }
}

std::string Probe() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "uiprobe").string();
}

// The whole program in the test session with fake printers.
TEST(PrintCommandLine, SwitchesAndTheViewPrintOnFakePrinters) {
  if (!std::filesystem::exists(Probe())) GTEST_SKIP() << "uiprobe is not built";
  print_test::TempDir dir;
  const std::string file = dir.Path("f.pdf"), copies = dir.Path("copies.pdf");
  print_test::WritePdf(file, std::vector<print_test::PageSpec>(
                                 5, {"/MediaBox [0 0 595 842]", "0 0 0 rg 100 100 200 200 re f"}));
  print_test::WritePdf(copies, {{"/MediaBox [0 0 595 842]", ""}},
                       "/ViewerPreferences << /NumCopies 3 >>");
  const std::string run = "cd " + dir.Path("") + " && HOME=" + dir.Path("") +
                          " XDG_CONFIG_HOME=" + dir.Path("cfg") + " timeout 120 " + Probe() +
                          " --fake-printer Office:default --fake-printer Other,dpi=150 ";
  int status = -1;
  std::string out = print_test::Shell(run + "printers start /p " + file + " -- jobs .", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("printer Office: Ready | "), std::string::npos) << out;
  EXPECT_NE(out.find("printer Other: Ready | "), std::string::npos) << out;
  EXPECT_NE(out.find("default: Office"), std::string::npos) << out;
  EXPECT_NE(out.find("job 1: Office \"f.pdf\" pages 5 copies 1"), std::string::npos) << out;
  EXPECT_EQ(out.find("job 2"), std::string::npos) << out;
  if (print_test::HaveTool("qpdf")) {
    print_test::Shell("qpdf --check " + dir.Path("job-1.pdf"), &status);
    EXPECT_TRUE(status == 0 || status == 3);
  }
  out = print_test::Shell(run + "start /t " + file + " Other -- jobs .", &status);
  EXPECT_NE(out.find("job 1: Other \"f.pdf\" pages 5"), std::string::npos) << out;
  // The reason is told, and nothing prints.
  out =
      print_test::Shell(run + "answer 'file error: not found or could not be opened.' 1 start /p " +
                            dir.Path("missing.pdf") + " -- jobs .",
                        &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out.find("job 1"), std::string::npos) << out;
  // The view printing at once: every page, and the copies the document
  // asks for.
  out = print_test::Shell(run + "open " + copies + " print 1 jobs .", &status);
  EXPECT_NE(out.find("job 1: Office \"copies.pdf\" pages 1 copies 3"), std::string::npos) << out;
}

}  // namespace print_command_line_test
