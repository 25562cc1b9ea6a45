// The print dialog in the whole program, through uiprobe's dialog scripts
// and fake printers: the ranges typed into it decide which pages the job
// holds and in which order (each page of the reportlab file is filled with
// its own gray, read back from pdftoppm renders of the job), the checks at
// OK keep the dialog, the preview's pictures show the sheet as it will
// print, and the view's Print command opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/ui_session.h"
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
    // Asked, and the document made, once per program (see
    // kl_test::MadeFolder): a Python start with reportlab costs more CPU
    // time than most of these tests' own work.
    static const bool have_reportlab = [] {
      int status = -1;
      print_test::Shell(PAGORY_PYTHON " -c 'import reportlab' 2>&1", &status);
      return status == 0;
    }();
    if (!have_reportlab) GTEST_SKIP() << "reportlab is missing for /usr/bin/python3";
    static kl_test::MadeFolder made({{"make.py",
                                      "from reportlab.pdfgen import canvas\n"
                                      "c = canvas.Canvas('f.pdf', pagesize=(200, 280))\n"
                                      "for i in range(5):\n"
                                      "    c.setFillGray(0.2 * i)\n"
                                      "    c.rect(0, 0, 200, 280, fill=1, stroke=0)\n"
                                      "    c.showPage()\n"
                                      "c.save()\n"}},
                                    PAGORY_PYTHON " make.py 2>&1");
    ASSERT_TRUE(made.CopyInto(dir.Path(""))) << "make.py failed";
  }

  // env: variables set for the run ("NAME=VALUE ...").
  std::string Probe(const std::string& args, int* status, const std::string& env = "") {
    // The group keeps uiprobe's complaints, which Shell would drop.
    return print_test::Shell("(cd " + dir.Path("") + " && " + env + " HOME=" + dir.Path("") +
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

// Regression: on a machine whose scheduler has no printer or does not run,
// Print said a printer had to be installed first and nothing could be
// printed. The file printer of our own is in the list and the default; a
// job on it goes to the file the user names, PostScript for a ".ps" name.
TEST_F(PrintDialogRun, WithoutAScheduledPrinterTheJobGoesToAFile) {
  const std::string no_scheduler = "CUPS_SERVER=" + dir.Path("no-scheduler.sock");
  for (const char* name : {"job.pdf", "job.ps"}) {
    SCOPED_TRACE(name);
    int status = -1;
    const std::string said =
        Probe("open f.pdf answer 'Print to File' 1 " + dir.Path(name) +
                  " dlg 18113 \"read 18243; press 1\" dlg 18114 settle print 0",
              &status, no_scheduler);
    ASSERT_EQ(status, 0) << said;
    EXPECT_NE(said.find("ctrl 18243: Print to File"), std::string::npos) << said;
  }
  EXPECT_EQ(JobPages(dir.Path("job.pdf")), (std::vector<int>{0, 1, 2, 3, 4}));
  std::ifstream in(dir.Path("job.ps"), std::ios::binary);
  const std::string ps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0", 0), 0u);
  EXPECT_NE(ps.find("%%Pages: 5"), std::string::npos);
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

// Regression: the scaling checks at OK showed their format as it is
// ("Page zoom must be between %.1f%% and %d%% ") instead of the bounds.
TEST_F(PrintDialogRun, ScalingChecksAtOKNameTheirBounds) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"select 18209 Custom Scale; text 18220 0", "Page zoom must be between 0.1% and 800% "},
      {"select 18209 Custom Scale; text 18220 1e308", "Page zoom must be between 0.1% and 800% "},
      {"select 18209 Tile Large Pages; text 18013 9", "Overlap must be between 0 and 2.000 inch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Folder("out");
    int status = -1;
    const std::string said =
        Probe(std::string("--fake-printer P:default open f.pdf answer \"") + c.message +
                  "\" 1 dlg 18113 \"" + c.script + "; click 1; press 2\" print 0 jobs out",
              &status);
    EXPECT_EQ(status, 0) << said;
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

  // The paper in the user's unit (inches unless the preferences say
  // otherwise) with the unit's name; it showed points whatever they said.
  said = Probe(
      "--fake-printer P:default,papers=na_letter_8.5x11in open f.pdf dlg 18113 \"read "
      "18228; read 18229; read 18216; press 2\" print 0",
      &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("ctrl 18228: 2.8 x 3.9 inch"), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18229: 8.5 x 11.0 inch"), std::string::npos) << said;
  EXPECT_NE(said.find("ctrl 18216: inch"), std::string::npos) << said;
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
  const size_t a4 = said.find("ctrl 18229: 8.3 x 11.7 inch");
  const size_t letter = said.find("ctrl 18229: 11.0 x 8.5 inch");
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
  print_test::Shell(PAGORY_PYTHON " " + dir.Path("big.py"), &status);
  ASSERT_EQ(status, 0);
  Folder("out");
  // The worker prints on while the dialog's script waits, and the script
  // sees the text of the last sheet printed when it looks: the first
  // "Printing N of 200" text follows a printed sheet, whichever N it is.
  const auto pages_of = [](const std::string& said) {
    const size_t at = said.find("job 1: P \"big.pdf\" pages ");
    return at == std::string::npos
               ? -1
               : std::atoi(said.c_str() + at + std::strlen("job 1: P \"big.pdf\" pages "));
  };
  std::string said = Probe(
      "--fake-printer P:default open big.pdf dlg 18113 \"press 1\" dlg 18114 \"untilnot 18268 "
      "Printing  ...; read 18268; press 2\" print 0 jobs out",
      &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_NE(said.find("ctrl 18268: Printing "), std::string::npos) << said;
  EXPECT_NE(said.find(" of 200 : "), std::string::npos) << said;
  EXPECT_GE(pages_of(said), 1) << said;
  EXPECT_LT(pages_of(said), 200) << said;
  // A cancel made before the worker has begun ends the job too: the worker
  // does not clear it when it starts.
  for (int run = 0; run < 3; ++run) {
    said = Probe(
        "--fake-printer P:default open big.pdf dlg 18113 \"press 1\" dlg 18114 \"press 2\" "
        "print 0 jobs out",
        &status);
    ASSERT_EQ(status, 0) << said;
    EXPECT_GE(pages_of(said), 0) << said;
    EXPECT_LT(pages_of(said), 200) << said;
  }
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
  print_test::Shell(PAGORY_PYTHON " " + dir.Path("ten.py"), &status);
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

// The preview pane inside a picture of the dialog: the largest rectangle
// outlined in the pane's 0x666666 frame colour.
bool FindPane(const plat::Image& shot, RECT* frame) {
  auto frame_colour = [&shot](int x, int y) {
    return x >= 0 && y >= 0 && x < shot.width && y < shot.height &&
           (shot.At(x, y) & 0xFFFFFF) == 0x666666;
  };
  int64_t best = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      if (!frame_colour(x, y) || frame_colour(x - 1, y) || frame_colour(x, y - 1)) continue;
      int right = 0, down = 0;
      while (frame_colour(x + right, y)) ++right;
      while (frame_colour(x, y + down)) ++down;
      if (right < 20 || down < 20) continue;
      if (!frame_colour(x + right - 1, y + down - 1)) continue;
      if (int64_t{right} * down > best) {
        best = int64_t{right} * down;
        *frame = RECT{x, y, x + right, y + down};
      }
    }
  return best > 0;
}

bool White(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) > 240 && ((pixel >> 8) & 0xFF) > 240 && (pixel & 0xFF) > 240;
}

// What is not white inside the frame.
RECT InkWithin(const plat::Image& shot, const RECT& frame) {
  RECT ink{frame.right, frame.bottom, frame.left, frame.top};
  for (int y = frame.top + 1; y < frame.bottom - 1; ++y)
    for (int x = frame.left + 1; x < frame.right - 1; ++x)
      if (!White(shot.At(x, y))) {
        ink.left = std::min<LONG>(ink.left, x);
        ink.top = std::min<LONG>(ink.top, y);
        ink.right = std::max<LONG>(ink.right, x + 1);
        ink.bottom = std::max<LONG>(ink.bottom, y + 1);
      }
  return ink;
}

int CountColour(const plat::Image& shot, int x0, int y0, int dx, int dy, int steps,
                uint32_t colour) {
  int count = 0;
  for (int i = 0; i < steps; ++i)
    if ((shot.At(x0 + i * dx, y0 + i * dy) & 0xFFFFFF) == colour) ++count;
  return count;
}

TEST_F(PrintDialogRun, PreviewPicturesShowThePageWhereItWillPrint) {
  const std::string script =
      "from reportlab.pdfgen import canvas\n"
      "c = canvas.Canvas('" +
      dir.Path("halves.pdf") +
      "', pagesize=(200, 280))\n"
      "c.setFillColorRGB(1, 0, 0)\n"
      "c.rect(0, 0, 100, 280, fill=1, stroke=0)\n"
      "c.setFillColorRGB(0, 0, 1)\n"
      "c.rect(100, 0, 100, 280, fill=1, stroke=0)\n"
      "c.setFillGray(0)\n"
      "c.rect(0, 180, 200, 20, fill=1, stroke=0)\n"
      "c.showPage()\n"
      "c.save()\n";
  std::ofstream(dir.Path("halves.py")) << script;
  int status = -1;
  print_test::Shell(PAGORY_PYTHON " " + dir.Path("halves.py"), &status);
  ASSERT_EQ(status, 0);
  const std::string said = Probe(
      "--fake-printer P:default,papers=na_letter_8.5x11in,margins=0 open halves.pdf dlg 18113 "
      "\"settle; shot fit.png; select 18209 Reduce to Printer Margins; settle; shot reduce.png; "
      "select 18209 None; settle; shot none.png; select 18209 Custom Scale; text 18220 250; "
      "settle; shot custom.png; press 2\" print 0",
      &status);
  ASSERT_EQ(status, 0) << said;
  // The page's width on the pane, as a share of the paper's (8.5 inches):
  // fitted to the pane, or at its own size, or two and a half times it.
  const struct {
    const char* shot;
    double share;  // 0: fitted
  } cases[] = {{"fit.png", 0},
               {"reduce.png", 200.0 / 612},
               {"none.png", 200.0 / 612},
               {"custom.png", 500.0 / 612}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng(dir.Path(c.shot), &shot));
    RECT frame{};
    ASSERT_TRUE(FindPane(shot, &frame));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const RECT ink = InkWithin(shot, frame);
    const int page_w = ink.right - ink.left, page_h = ink.bottom - ink.top;
    const double want_w = c.share ? w * c.share : std::min(w - 2.0, (h - 2.0) * 200 / 280);
    EXPECT_NEAR(page_w, want_w, 2.5);
    EXPECT_NEAR(page_h, want_w * 280 / 200, 2.5);
    // Centred on the paper.
    EXPECT_NEAR(ink.left - frame.left, (w - page_w) / 2.0, 2.0);
    EXPECT_NEAR(ink.top - frame.top, (h - page_h) / 2.0, 2.0);
    // The pixels are those of pdftoppm's render of the page at that size.
    const std::string render = dir.Path("page");
    print_test::Shell("pdftoppm -png -singlefile -scale-to-x " + std::to_string(page_w) +
                          " -scale-to-y " + std::to_string(page_h) + " " + dir.Path("halves.pdf") +
                          " " + render,
                      &status);
    ASSERT_EQ(status, 0);
    plat::Image page;
    ASSERT_TRUE(plat::test::UiSession::LoadPng(render + ".png", &page));
    int64_t sum = 0, far = 0;
    for (int y = 0; y < page_h; ++y)
      for (int x = 0; x < page_w; ++x) {
        const uint32_t a = shot.At(ink.left + x, ink.top + y), b = page.At(x, y);
        int worst = 0;
        for (int shift : {0, 8, 16}) {
          const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF));
          sum += d;
          worst = std::max(worst, d);
        }
        if (worst > 48) ++far;
      }
    const double pixels = static_cast<double>(page_w) * page_h;
    EXPECT_LE(sum / (3 * pixels), 8.0);
    EXPECT_LE(far / pixels, 0.03);
  }
}

TEST_F(PrintDialogRun, TilesOfALargePageInThePreviewAndOnPaper) {
  const std::string script =
      "from reportlab.pdfgen import canvas\n"
      "c = canvas.Canvas('" +
      dir.Path("big.pdf") +
      "', pagesize=(720, 1008))\n"
      "c.setFillGray(0.5)\n"
      "c.rect(0, 0, 720, 1008, fill=1, stroke=0)\n"
      "c.showPage()\n"
      "c.save()\n";
  std::ofstream(dir.Path("big.py")) << script;
  int status = -1;
  print_test::Shell(PAGORY_PYTHON " " + dir.Path("big.py"), &status);
  ASSERT_EQ(status, 0);
  const std::string out = Folder("out");
  // Auto-rotate is on at first: the turned paper needs 1 x 2 tiles instead
  // of 2 x 2; without it the paper is upright again.
  const std::string said = Probe(
      "--fake-printer P:default,papers=na_letter_8.5x11in,margins=0 open big.pdf dlg 18113 "
      "\"select 18209 Tile Large Pages; settle; read 18229; shot turned.png; click 18207; "
      "settle; read 18229; shot upright.png; press 1\" dlg 18114 settle print 0 jobs out",
      &status);
  ASSERT_EQ(status, 0) << said;
  const size_t turned = said.find("ctrl 18229: 11.0 x 8.5 inch");
  const size_t upright = said.find("ctrl 18229: 8.5 x 11.0 inch", turned);
  EXPECT_NE(turned, std::string::npos) << said;
  EXPECT_NE(upright, std::string::npos) << said;
  // The dotted grid between the tiles: every other pixel of the line.
  for (const char* name : {"turned.png", "upright.png"}) {
    SCOPED_TRACE(name);
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng(dir.Path(name), &shot));
    RECT frame{};
    ASSERT_TRUE(FindPane(shot, &frame));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int across = CountColour(shot, frame.left + 2, frame.top + h / 2, 1, 0, w - 4, 0x969696);
    const int down = CountColour(shot, frame.left + w / 2, frame.top + 2, 0, 1, h - 4, 0x969696);
    // A horizontal line between the two rows in both grids.
    int best_row = 0;
    for (int y = frame.top + 2; y < frame.bottom - 2; ++y)
      best_row = std::max(best_row, CountColour(shot, frame.left + 2, y, 1, 0, w - 4, 0x969696));
    EXPECT_NEAR(best_row, (w - 4) / 2, 3);
    int best_column = 0;
    for (int x = frame.left + 2; x < frame.right - 2; ++x)
      best_column =
          std::max(best_column, CountColour(shot, x, frame.top + 2, 0, 1, h - 4, 0x969696));
    if (std::string(name) == "upright.png")
      EXPECT_NEAR(best_column, (h - 4) / 2, 3);
    else
      EXPECT_LT(best_column, 10);
    (void)across;
    (void)down;
  }
  // Printed upright in 2 x 2 tiles: four Letter sheets.
  EXPECT_NE(said.find("job 1: P \"big.pdf\" pages 4"), std::string::npos) << said;
}

TEST_F(PrintDialogRun, SixPagesPerSheetInThePreviewUprightAndTurned) {
  // f.pdf: five pages filled with the grays 0, 0.2 ... 0.8. Six per sheet
  // are 2 x 3 on upright paper and 3 x 2 on landscape paper, in rows.
  const std::string six = "select 18209 Multiple Pages Per Sheet; select 18225 6; settle; ";
  int status = -1;
  std::string said = Probe("--fake-printer P:default open f.pdf dlg 18113 \"" + six +
                               "shot upright.png; press 2\" print 0",
                           &status);
  ASSERT_EQ(status, 0) << said;
  said = Probe("--fake-printer P:default open f.pdf dlg 18113 \"click 18201; " + six +
                   "shot turned.png; press 2\" dlg 1542 \"check 1057; press 1\" print 0",
               &status);
  ASSERT_EQ(status, 0) << said;
  const struct {
    const char* shot;
    int columns, rows;
  } cases[] = {{"upright.png", 2, 3}, {"turned.png", 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng(dir.Path(c.shot), &shot));
    RECT frame{};
    ASSERT_TRUE(FindPane(shot, &frame));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    EXPECT_EQ(w > h, c.columns > c.rows);
    for (int cell = 0; cell < c.columns * c.rows; ++cell) {
      const int x = frame.left + (2 * (cell % c.columns) + 1) * w / (2 * c.columns);
      const int y = frame.top + (2 * (cell / c.columns) + 1) * h / (2 * c.rows);
      const int gray = static_cast<int>((shot.At(x, y) >> 8) & 0xFF);
      // The sixth cell has no page: it stays white.
      const int want = cell < 5 ? static_cast<int>(std::lround(0.2 * cell * 255)) : 255;
      EXPECT_NEAR(gray, want, 8) << "cell " << cell;
    }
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
