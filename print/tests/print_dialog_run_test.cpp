// The print dialog in the whole program, through uiprobe's dialog scripts
// and fake printers: the ranges typed into it decide which pages the job
// holds and in which order (each page of the reportlab file is filled with
// its own gray, read back from pdftoppm renders of the job), the checks at
// OK keep the dialog, and the view's Print command opens it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/tests/print_test_util.h"

namespace print_dialog_run_test {

std::string Binary(const char* name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

class PrintDialogRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Binary("uiprobe"))) GTEST_SKIP() << "uiprobe is not built";
    if (!print_test::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    int status = -1;
    print_test::Shell("/usr/bin/python3 -c 'import reportlab' 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "reportlab is missing for /usr/bin/python3";
    const std::string script =
        "from reportlab.pdfgen import canvas\n"
        "c = canvas.Canvas('" +
        dir.Path("f.pdf") +
        "', pagesize=(200, 280))\n"
        "for i in range(5):\n"
        "    c.setFillGray(0.2 * i)\n"
        "    c.rect(0, 0, 200, 280, fill=1, stroke=0)\n"
        "    c.showPage()\n"
        "c.save()\n";
    std::ofstream(dir.Path("make.py")) << script;
    const std::string said =
        print_test::Shell("/usr/bin/python3 " + dir.Path("make.py") + " 2>&1", &status);
    ASSERT_EQ(status, 0) << said;
  }

  std::string Probe(const std::string& args, int* status) {
    return print_test::Shell("cd " + dir.Path("") + " && HOME=" + dir.Path("") +
                                 " XDG_CONFIG_HOME=" + dir.Path("cfg") + " timeout 120 " +
                                 Binary("uiprobe") + " " + args + " 2>&1",
                             status);
  }

  std::string Folder(const std::string& name) {
    const std::string path = dir.Path(name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }

  // The source page (0-based) each page of the job shows, by its gray.
  std::vector<int> JobPages(const std::string& job) {
    std::vector<int> pages;
    const std::string prefix = dir.Path("render");
    for (int page = 1;; ++page) {
      int status = -1;
      print_test::Shell("pdftoppm -r 10 -gray -singlefile -f " + std::to_string(page) + " -l " +
                            std::to_string(page) + " " + job + " " + prefix + " 2>/dev/null",
                        &status);
      if (status != 0) break;
      std::ifstream in(prefix + ".pgm", std::ios::binary);
      std::string magic;
      int width = 0, height = 0, max = 0;
      in >> magic >> width >> height >> max;
      in.get();
      std::vector<char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
      in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
      const auto middle = static_cast<unsigned char>(
          pixels[static_cast<size_t>(height / 2) * static_cast<size_t>(width) +
                 static_cast<size_t>(width / 2)]);
      pages.push_back(static_cast<int>(std::lround(middle / 255.0 / 0.2)));
      std::filesystem::remove(prefix + ".pgm");
    }
    return pages;
  }

  print_test::TempDir dir;
};

TEST_F(PrintDialogRun, TypedRangesChooseThePagesAndTheirOrder) {
  const struct {
    const char* script;
    std::vector<int> pages;
  } cases[] = {
      {"click 18007; text 18008 1-3,; press 1", {0, 1, 2}},
      {"click 18007; text 18008 3-1; press 1", {2, 1, 0}},
      {"click 18007; text 18008 2,2; press 1", {1, 1}},
      {"click 18255; text 18257 2; text 18259 5; press 1", {1, 2, 3, 4}},
      {"select 18263 Odd pages only; click 18265; press 1", {4, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string out = Folder("out");
    int status = -1;
    const std::string said =
        Probe("--fake-printer P:default open f.pdf dlg 18113 \"" + std::string(c.script) +
                  "\" dlg 18114 \"settle\" print 0 jobs out",
              &status);
    ASSERT_EQ(status, 0) << said;
    EXPECT_NE(said.find("job 1: P \"f.pdf\" pages " + std::to_string(c.pages.size())),
              std::string::npos)
        << said;
    EXPECT_EQ(JobPages(out + "/job-1.pdf"), c.pages);
  }
}

TEST_F(PrintDialogRun, BadRangesKeepTheDialogAndPrintNothing) {
  for (const char* list : {"1,,2", "-1"}) {
    SCOPED_TRACE(list);
    Folder("out");
    int status = -1;
    const std::string said = Probe(
        "--fake-printer P:default open f.pdf answer \"Please enter a valid range.\" 1 dlg 18113 "
        "\"click 18007; text 18008 " +
            std::string(list) + "; click 1; read 18008; press 2\" print 0 jobs out",
        &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("ctrl 18008: " + std::string(list)), std::string::npos) << said;
    EXPECT_EQ(said.find("job 1"), std::string::npos) << said;
  }
}

TEST_F(PrintDialogRun, ThePrinterTextsAndTheSheetCount) {
  int status = -1;
  const std::string said = Probe(
      "--fake-printer P:default open f.pdf dlg 18113 \"read 18213; read 18214; read 18239; "
      "select 18209 Multiple Pages Per Sheet; select 18225 4; read 18239; press 2\" print 0",
      &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("ctrl 18213: Ready"), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18214: "), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18239: 1 of 5"), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18239: 1 of 2"), std::string::npos) << said;
}

TEST_F(PrintDialogRun, TheViewsPrintCommandOpensTheDialog) {
  for (const char* command : {"57607", "2378"}) {
    SCOPED_TRACE(command);
    Folder("out");
    int status = -1;
    const std::string said = Probe(
        "--fake-printer P:default open f.pdf dlg 18113 \"press 2\" "
        "command " +
            std::string(command) + " jobs out",
        &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said.find("job 1"), std::string::npos) << said;
  }
  if (!print_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  int status = -1;
  print_test::Shell("qpdf --encrypt '' owner 256 --print=none -- " + dir.Path("f.pdf") + " " +
                        dir.Path("locked.pdf"),
                    &status);
  ASSERT_EQ(status, 0);
  // Nothing armed: a dialog or message box opening would end the run with 6.
  const std::string said =
      Probe("--fake-printer P:default open locked.pdf command 57607 settle", &status);
  EXPECT_EQ(status, 0) << said;
}

}  // namespace print_dialog_run_test
