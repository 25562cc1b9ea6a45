// The print dialog in the whole program, through uiprobe's dialog scripts
// and fake printers: the ranges typed into it decide which pages the job
// holds and in which order (each page of the reportlab file is filled with
// its own gray, read back from pdftoppm renders of the job), the checks at
// OK keep the dialog, and the view's Print command opens it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // The group keeps uiprobe's complaints, which Shell would drop.
    return print_test::Shell("(cd " + dir.Path("") + " && HOME=" + dir.Path("") +
                                 " XDG_CONFIG_HOME=" + dir.Path("cfg") + " timeout 120 " +
                                 Binary("uiprobe") + " " + args + " 2>&1)",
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
  std::string said = Probe(
      "--fake-printer P:default open f.pdf dlg 18113 \"read 18213; read 18214; read 18239; "
      "select 18209 Multiple Pages Per Sheet; select 18225 4; read 18239; press 2\" print 0",
      &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("ctrl 18213: Ready"), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18214: "), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18239: 1 of 5"), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18239: 1 of 2"), std::string::npos) << said;

  // The paper in the user's unit (points unless the preferences say
  // otherwise) with the unit's name.
  said = Probe(
      "--fake-printer P:default,papers=na_letter_8.5x11in open f.pdf dlg 18113 \"read "
      "18228; read 18229; read 18216; press 2\" print 0",
      &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("ctrl 18228: 200.0 x 280.0 points"), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18229: 612.0 x 792.0 points"), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18216: points"), std::string::npos) << said;
}

TEST_F(PrintDialogRun, PropertiesChangeThePaperOfTheDialogAndTheJob) {
  Folder("out");
  int status = -1;
  const std::string said = Probe(
      "--fake-printer P:default open f.pdf dlg 18113 \"read 18229; click 18201; read 18229; "
      "press 1\" dlg 1542 \"select 1137 Letter; check 1057; press 1\" dlg 18114 settle print 0 "
      "jobs out",
      &status);
  ASSERT_EQ(status, 0) << said;
  const size_t a4 = said.find("ctrl 18229: 595.2 x 841.9 points");
  const size_t letter = said.find("ctrl 18229: 792.0 x 612.0 points");
  EXPECT_NE(a4, std::string::npos) << said;
  EXPECT_NE(letter, std::string::npos) << said;
  EXPECT_LT(a4, letter) << said;
  EXPECT_NE(said.find("job 1: P \"f.pdf\" pages 5"), std::string::npos) << said;
  int width = 0, height = 0;
  const std::string info =
      print_test::Shell("pdfinfo " + dir.Path("out/job-1.pdf") + " 2>&1", &status);
  const size_t size = info.find("Page size:");
  ASSERT_NE(size, std::string::npos) << info;
  std::sscanf(info.c_str() + size, "Page size: %d x %d", &width, &height);
  EXPECT_EQ(width, 792) << info;
  EXPECT_EQ(height, 612) << info;
}

TEST_F(PrintDialogRun, TenCopiesAskFirstAndNoKeepsTheDialog) {
  Folder("out");
  int status = -1;
  const std::string said = Probe(
      "--fake-printer P:default open f.pdf answer \"Do you really want to print 10 copies?\" 7 "
      "dlg 18113 \"text 18217 10; click 1; read 18217; press 2\" print 0 jobs out",
      &status);
  // Without the question OK would have printed and closed the dialog, and
  // the script's next control would be missing.
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("ctrl 18217: 10"), std::string::npos) << said;
  EXPECT_EQ(said.find("job 1"), std::string::npos) << said;
}

TEST_F(PrintDialogRun, TheChoicesOfOKComeBackInTheNextRun) {
  Folder("out");
  int status = -1;
  std::string said = Probe(
      "--save-settings saved.reg --fake-printer P:default open f.pdf dlg 18113 \"select 18209 "
      "Multiple Pages Per Sheet; select 18225 6; select 18224 Vertical; check 18223; check "
      "18009; check 18265; press 1\" dlg 18114 settle print 0 jobs out quit",
      &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_NE(said.find("pages 1 "), std::string::npos) << said;
  std::ifstream in(dir.Path("saved.reg"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string hive = text.str();
  const size_t section = hive.find("\\printer]");
  ASSERT_NE(section, std::string::npos) << hive;
  // The keys in their order, with the values of the run.
  const char* const keys[] = {"\"ZoomMode\"=sz:\"3\"",          "\"PageOrder\"=sz:\"2\"",
                              "\"PagesPerSheetMode\"=sz:\"2\"", "\"HorzFacingCount\"=sz:\"2\"",
                              "\"VertFacingCount\"=sz:\"3\"",   "\"PrintBorder\"=sz:\"1\"",
                              "\"PrinterName\"=sz:\"P\"",       "\"Gray\"=sz:\"1\"",
                              "\"ReversePages\"=sz:\"1\""};
  size_t at = section;
  for (const char* key : keys) {
    const size_t found = hive.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " after " << at << "\n" << hive;
    at = found;
  }
  EXPECT_EQ(hive.find("CustomScale", section), std::string::npos);

  said = Probe(
      "--settings saved.reg --fake-printer P:default open f.pdf dlg 18113 \"read "
      "18209; read 18225; read 18224; read 18223; read 18009; read 18265; press 2\" "
      "print 0",
      &status);
  EXPECT_EQ(status, 0) << said;
  for (const char* line : {"ctrl 18209: Multiple Pages Per Sheet", "ctrl 18225: 6",
                           "ctrl 18224: Vertical", "ctrl 18223: Print Page Border [x]",
                           "ctrl 18009: Pr&int as Grayscale [x]", "ctrl 18265: R&everse pages [x]"})
    EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
}

TEST_F(PrintDialogRun, StoredValuesAreReadWithTheirBounds) {
  const struct {
    const char* values;
    const char* script;
    std::vector<const char*> lines;
  } cases[] = {
      {"", "read 18209", {"ctrl 18209: Fit to Printer Margins"}},
      {"\"ZoomMode\"=sz:\"6\"\n", "read 18209", {"ctrl 18209: None"}},
      {"\"ZoomMode\"=sz:\"4\"\n\"CustomScale\"=sz:\"2000\"\n",
       "read 18209; read 18220",
       {"ctrl 18209: Custom Scale", "ctrl 18220: 800"}},
      {"\"PrintBorder\"=sz:\"1\"\n", "read 18223", {"ctrl 18223: Print Page Border [ ]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    std::ofstream(dir.Path("stored.reg")) << "[Software\\Tanvik\\Pagory\\printer]\n" << c.values;
    int status = -1;
    const std::string said = Probe(
        "--settings stored.reg --fake-printer P:default open f.pdf "
        "dlg 18113 \"" +
            std::string(c.script) + "; press 2\" print 0",
        &status);
    EXPECT_EQ(status, 0) << said;
    for (const char* line : c.lines) EXPECT_NE(said.find(line), std::string::npos) << said;
  }
}

TEST_F(PrintDialogRun, CancelInTheProgressDialogEndsALongJobEarly) {
  const std::string script =
      "from reportlab.pdfgen import canvas\n"
      "c = canvas.Canvas('" +
      dir.Path("big.pdf") +
      "', pagesize=(200, 280))\n"
      "for i in range(200):\n"
      "    c.drawString(20, 140, 'page %d' % (i + 1))\n"
      "    c.showPage()\n"
      "c.save()\n";
  std::ofstream(dir.Path("big.py")) << script;
  int status = -1;
  print_test::Shell("/usr/bin/python3 " + dir.Path("big.py"), &status);
  ASSERT_EQ(status, 0);
  Folder("out");
  const std::string said = Probe(
      "--fake-printer P:default open big.pdf dlg 18113 \"press 1\" dlg 18114 \"until 18268 "
      "Printing 1 of 200 : 0 %; press 2\" print 0 jobs out",
      &status);
  ASSERT_EQ(status, 0) << said;
  const size_t at = said.find("job 1: P \"big.pdf\" pages ");
  ASSERT_NE(at, std::string::npos) << said;
  const int pages = std::atoi(said.c_str() + at + std::strlen("job 1: P \"big.pdf\" pages "));
  EXPECT_GE(pages, 1) << said;
  EXPECT_LT(pages, 200) << said;
}

// Width and height of a PNG, from its header.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof(header));
  auto word = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {word(16), word(20)};
}

TEST_F(PrintDialogRun, AShortScreenGivesATallerDialogWithAScrollBar) {
  int status = -1;
  std::string said = Probe(
      "--screen 1280x1024 --fake-printer P:default open f.pdf dlg 18113 "
      "\"shot tall.png; press 2\" print 0",
      &status);
  ASSERT_EQ(status, 0) << said;
  said = Probe(
      "--screen 1280x600 --fake-printer P:default open f.pdf dlg 18113 "
      "\"shot short.png; press 2\" print 0",
      &status);
  ASSERT_EQ(status, 0) << said;
  const auto tall = PngSize(dir.Path("tall.png"));
  const auto small = PngSize(dir.Path("short.png"));
  EXPECT_GT(tall.second, 0);
  EXPECT_EQ(small.first, tall.first);
  EXPECT_EQ(small.second, tall.second + 300);
}

TEST_F(PrintDialogRun, SheetNavigationAtFourPagesPerSheet) {
  const std::string script =
      "from reportlab.pdfgen import canvas\n"
      "c = canvas.Canvas('" +
      dir.Path("ten.pdf") +
      "', pagesize=(200, 280))\n"
      "for i in range(10):\n"
      "    c.drawString(20, 140, 'page %d' % (i + 1))\n"
      "    c.showPage()\n"
      "c.save()\n";
  std::ofstream(dir.Path("ten.py")) << script;
  int status = -1;
  print_test::Shell("/usr/bin/python3 " + dir.Path("ten.py"), &status);
  ASSERT_EQ(status, 0);
  const std::string four = "select 18209 Multiple Pages Per Sheet; select 18225 4; ";
  std::string said = Probe("--fake-printer P:default open ten.pdf dlg 18113 \"" + four +
                               "read 18239; click 18235; read 18239; click 18237; read 18239; "
                               "click 18234; read 18239; press 2\" print 0",
                           &status);
  EXPECT_EQ(status, 0) << said;
  const size_t first = said.find("ctrl 18239: 1 of 3");
  const size_t last = said.find("ctrl 18239: 3 of 3", first);
  const size_t previous = said.find("ctrl 18239: 2 of 3", last);
  const size_t back = said.find("ctrl 18239: 1 of 3", previous);
  EXPECT_NE(back, std::string::npos) << said;
  // First and previous are off on the first sheet, next and last on the
  // third: a script clicking them fails there, naming the action.
  const struct {
    const char* steps;
    const char* failing;
  } off[] = {{"click 18234", "click 18234"},
             {"click 18237", "click 18237"},
             {"click 18235; click 18236", "click 18236"},
             {"click 18235; click 18235", "click 18235"}};
  for (const auto& c : off) {
    said = Probe("--fake-printer P:default open ten.pdf dlg 18113 \"" + four + c.steps +
                     "; press 2\" print 0",
                 &status);
    EXPECT_EQ(status, 6) << said;
    EXPECT_NE(said.find("dlg action \"" + std::string(c.failing) + "\""), std::string::npos)
        << said;
  }
}

TEST_F(PrintDialogRun, TheViewsPrintCommandOpensTheDialog) {
  for (const char* command : {"57607", "2378"}) {
    SCOPED_TRACE(command);
    Folder("out");
    int status = -1;
    const std::string said = Probe(
        "--fake-printer P:default open f.pdf dlg 18113 \"read 18213; press 2\" "
        "command " +
            std::string(command) + " jobs out",
        &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said.find("job 1"), std::string::npos) << said;
    // Once: the script ran, and nothing else opened unanswered.
    const size_t shown = said.find("ctrl 18213: ");
    EXPECT_NE(shown, std::string::npos) << said;
    EXPECT_EQ(said.find("ctrl 18213: ", shown + 1), std::string::npos) << said;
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
