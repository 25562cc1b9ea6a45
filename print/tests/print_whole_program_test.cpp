// The whole program printing through uiprobe's fake printers and through
// a private CUPS scheduler, checked from outside: every printed sheet is
// compared with pdftoppm renders of the source composed by ImageMagick at
// the independent layout model's placements (oracle/sheet_check.py), the
// stored print options change what prints, a plug-in's print handler
// stamps beneath the page or refuses the job, and the printers list tells
// paused and offline queues.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "print/tests/print_test_util.h"

#ifdef PAGORY_HAVE_CUPS
#include "platform/testing/private_cups.h"
#endif

namespace print_whole_program_test {

std::string Binary(const char* name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

std::string OracleDir() { return std::string(PAGORY_TEST_DATA) + "/../oracle"; }

// A4 with 4.23 mm margins, the fake printers' paper.
constexpr const char* kA4 = "\"paper\": [21000, 29700], \"margin\": 423";

std::string LayoutOptions(int arrange, int order, int scaling) {
  return "{\"arrange\": " + std::to_string(arrange) +
         ", \"columns\": 2, \"rows\": 2, \"order\": " + std::to_string(order) +
         ", \"scaling\": " + std::to_string(scaling) +
         ", \"auto_rotate\": 1, \"auto_center\": 1, \"extra_rotation\": 0, \"cell_gap\": 0.2, "
         "\"layout_scale\": 1.0}";
}

class PrintWholeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Binary("uiprobe"))) GTEST_SKIP() << "uiprobe is not built";
    for (const char* tool : {"pdftoppm", "pdfimages", "convert"})
      if (!print_test::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_python = [] {
      int status = -1;
      print_test::Shell(PAGORY_PYTHON " -c 'import pikepdf, PIL, reportlab' 2>&1", &status);
      return status == 0;
    }();
    if (!have_python) GTEST_SKIP() << "pikepdf, PIL or reportlab is missing for /usr/bin/python3";
  }

  // A mixed file of text, images, shadings and shapes (A4, or Letter).
  std::string Mixed(const std::string& name, int pages, bool annot = false, bool letter = false) {
    const std::string path = dir.Path(name);
    int status = -1;
    const std::string said = print_test::Shell(
        PAGORY_PYTHON " " + std::string(PAGORY_TEST_DATA) + "/make_mixed_pdf.py " + path + " " +
            std::to_string(pages) + (annot ? " annot" : "") + (letter ? " letter" : "") + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << said;
    return path;
  }

  // uiprobe in a private home, run from the test folder.
  std::string Probe(const std::string& args, int* status = nullptr) {
    return print_test::Shell("cd " + dir.Path("") + " && HOME=" + dir.Path("") +
                                 " XDG_CONFIG_HOME=" + dir.Path("cfg") + " timeout 120 " +
                                 Binary("uiprobe") + " " + args + " 2>&1",
                             status);
  }

  // A fresh folder for a run's job files and pictures.
  std::string Folder(const std::string& name) {
    const std::string path = dir.Path(name);
    std::filesystem::create_directories(path);
    return path;
  }

  // oracle/sheet_check.py over a job description made of the JSON members;
  // its output, and its exit status in *status.
  std::string Check(const std::string& members, int* status) {
    const std::string description = "{" + members + "}";
    const std::string file = dir.Path("job.json");
    std::ofstream(file) << description;
    return print_test::Shell(
        PAGORY_PYTHON " " + OracleDir() + "/sheet_check.py \"$(cat " + file + ")\" 2>&1", status);
  }

  std::string Settings(const std::string& name, const std::vector<std::string>& values) {
    std::string text = "[Software\\Tanvik\\Pagory\\printer]\n";
    for (size_t i = 0; i + 1 < values.size(); i += 2)
      text += "\"" + values[i] + "\"=sz:\"" + values[i + 1] + "\"\n";
    std::ofstream(dir.Path(name)) << text;
    return name;
  }

  print_test::TempDir dir;
};

TEST_F(PrintWholeProgram, PrintedPagesEqualTheirRenders) {
  const std::string file = Mixed("f.pdf", 5);
  const struct {
    const char* name;
    const char* run;
    const char* job;
    int dpi;
  } cases[] = {
      {"/p", "start /p f.pdf -- jobs p", "job 1: Office \"f.pdf\" pages 5 copies 1", 100},
      {"/t", "start /t f.pdf Photo -- jobs t", "job 1: Photo \"f.pdf\" pages 5 copies 1", 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Folder(c.name + 1);
    int status = -1;
    const std::string said = Probe(
        "--fake-printer Office:default,dpi=100 --fake-printer Photo,dpi=150 " + std::string(c.run),
        &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find(c.job), std::string::npos) << said;
    EXPECT_EQ(said.find("job 2"), std::string::npos) << said;
    if (print_test::HaveTool("qpdf")) {
      print_test::Shell("qpdf --check " + out + "/job-1.pdf", &status);
      EXPECT_TRUE(status == 0 || status == 3) << "qpdf --check";
    }
    const std::string checked =
        Check("\"source\": \"" + file + "\", \"job\": \"" + out + "/job-1.pdf\", \"work\": \"" +
                  out + "\", \"dpi\": " + std::to_string(c.dpi) + ", " + kA4 +
                  ", \"options\": " + LayoutOptions(0, 0, 0),
              &status);
    EXPECT_EQ(status, 0) << checked;
  }
}

TEST_F(PrintWholeProgram, StoredOptionsShapeTheSheets) {
  const std::string file = Mixed("f.pdf", 5, true);
  const struct {
    const char* name;
    std::vector<std::string> values;
    int order, gray, hide_annots;
    const char* image_colour;  // pdfimages' colour of the sheets
    const char* annot_dark;    // the annotation's share of dark pixels
  } cases[] = {
      {"two by two", {"ZoomMode", "3"}, 0, 0, 0, "rgb", "1.00"},
      {"columns first", {"ZoomMode", "3", "PageOrder", "2"}, 2, 0, 0, "rgb", "1.00"},
      {"gray", {"ZoomMode", "3", "Gray", "1"}, 0, 1, 0, "gray", "1.00"},
      {"document only", {"ZoomMode", "3", "PrintWhat", "0"}, 0, 0, 1, "rgb", "0.00"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Folder("run" + std::to_string(++n));
    const std::string hive = Settings("s" + std::to_string(n) + ".reg", c.values);
    int status = -1;
    const std::string said =
        Probe("--settings " + hive +
                  " --fake-printer Office:default,dpi=150 start /p f.pdf -- jobs " + out,
              &status);
    EXPECT_EQ(status, 0) << said;
    // Five pages four to a sheet.
    EXPECT_NE(said.find("job 1: Office \"f.pdf\" pages 2 "), std::string::npos) << said;
    const std::string listed = print_test::Shell("pdfimages -list " + out + "/job-1.pdf");
    EXPECT_NE(listed.find(std::string(" ") + c.image_colour + " "), std::string::npos) << listed;
    // The gray conversions of images and shadings differ a little between
    // the two renderers.
    const std::string checked = Check(
        "\"source\": \"" + file + "\", \"job\": \"" + out + "/job-1.pdf\", \"work\": \"" + out +
            "\", \"dpi\": 150, " + kA4 + ", \"gray\": " + std::to_string(c.gray) +
            ", \"ink_tolerance\": " + (c.gray ? "0.015" : "0.01") +
            ", \"hide_annots\": " + std::to_string(c.hide_annots) +
            ", \"region\": [0, 400, 80, 500, 180], \"options\": " + LayoutOptions(1, c.order, 1),
        &status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_NE(checked.find(std::string("region: dark ") + c.annot_dark), std::string::npos)
        << checked;
  }
}

TEST_F(PrintWholeProgram, APrintHandlerStampsBeneathThePageOrRefusesTheJob) {
  // A black square over page points (100, 100)-(200, 300): the stamps at
  // (100, 100) go beneath it, so only what sticks out shows.
  print_test::WritePdf(dir.Path("f.pdf"),
                       {{"/MediaBox [0 0 595 842]", "0 0 0 rg 100 100 100 200 re f"}});
  std::filesystem::copy_file(dir.Path("f.pdf"), dir.Path("refuse.pdf"));
  const std::string run =
      "--test-modules --fake-printer Office:default,dpi=100 answer 'Probe Module' 1 ";
  const std::string out = Folder("stamped");
  int status = -1;
  std::string said = Probe(run + "open f.pdf print 1 jobs stamped", &status);
  EXPECT_EQ(status, 0) << said;
  ASSERT_NE(said.find("job 1: Office \"f.pdf\" pages 1"), std::string::npos) << said;
  // The printed sheet at the printer's resolution.
  print_test::Shell("pdftoppm -r 100 -png -singlefile " + out + "/job-1.pdf " + out + "/sheet");
  // Red text and green image pixels, and the square's middle still black.
  const std::string counted = print_test::Shell(
      PAGORY_PYTHON
      " -c \"from PIL import Image\n"
      "im = Image.open('" +
      out +
      "/sheet.png').convert('RGB')\n"
      "px = list(im.getdata())\n"
      "red = sum(1 for r, g, b in px if r > 200 and g < 80 and b < 80)\n"
      "green = sum(1 for r, g, b in px if g > 200 and r < 80 and b < 80)\n"
      "w, h = im.size\n"
      "print(red, green, im.getpixel((w * 150 // 595, h * (842 - 200) // 842)))\"");
  int red = 0, green = 0;
  ASSERT_EQ(std::sscanf(counted.c_str(), "%d %d", &red, &green), 2) << counted;
  EXPECT_GT(red, 100) << counted;
  EXPECT_GT(green, 50) << counted;
  EXPECT_NE(counted.find("(0, 0, 0)"), std::string::npos) << counted;

  Folder("refused");
  said = Probe(run + "open refuse.pdf print 1 jobs refused", &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("tab: refuse.pdf"), std::string::npos) << said;
  EXPECT_EQ(said.find("job 1"), std::string::npos) << said;
}

TEST_F(PrintWholeProgram, AModulesSilentJobsKeepTheirCopiesAndTheDocumentsPages) {
  print_test::WritePdf(dir.Path("three.pdf"),
                       std::vector<print_test::PageSpec>(3, {"/MediaBox [0 0 595 842]", ""}));
  const std::string run =
      "--test-modules --fake-printer Office:default,dpi=75 "
      "answer 'Probe Module' 1 ";
  // The print module's Tools items, by their names in the menu listing.
  const std::string menus = Probe(run + "menus");
  auto item = [&](const std::string& name) {
    const size_t at = menus.find(name + " [");
    return at == std::string::npos ? 0 : std::atoi(menus.c_str() + at + name.size() + 2);
  };
  const int copies = item("PrintThreeCopies"), range = item("PrintHugeRange"),
            list = item("PrintPageList");
  ASSERT_TRUE(copies > 0 && range > 0 && list > 0) << menus;
  Folder("module");
  int status = -1;
  const std::string said =
      Probe(run + "open three.pdf command " + std::to_string(copies) + " command " +
                std::to_string(range) + " command " + std::to_string(list) + " jobs module",
            &status);
  EXPECT_EQ(status, 0) << said;
  // SetCopies(3) reaches the spooler; pages 1 to 2,000,000,000 are the
  // document's three; of the indices 0, 7 and 65535 only page 0 exists.
  EXPECT_NE(said.find("job 1: Office \"three.pdf\" pages 3 copies 3 "), std::string::npos) << said;
  EXPECT_NE(said.find("job 2: Office \"three.pdf\" pages 3 copies 1 "), std::string::npos) << said;
  EXPECT_NE(said.find("job 3: Office \"three.pdf\" pages 1 copies 1 "), std::string::npos) << said;
}

TEST_F(PrintWholeProgram, ThePrintSetupPrinterGivesEachPageItsPaper) {
  // A4, Letter, A3 landscape.
  print_test::WritePdf(dir.Path("papers.pdf"), {{"/MediaBox [0 0 595 842]", ""},
                                                {"/MediaBox [0 0 612 792]", ""},
                                                {"/MediaBox [0 0 1191 842]", ""}});
  if (!print_test::HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  const std::string printers =
      "--fake-printer Office:default,papers=iso_a4_210x297mm "
      "--fake-printer Big,papers=iso_a4_210x297mm+na_letter_8.5x11in+iso_a3_297x420mm,dpi=75 ";
  const struct {
    const char* name;
    const char* setup;
    const char* printer;
    std::vector<const char*> media;
  } cases[] = {
      {"chosen in print setup", "printsetup Big ", "Big", {"(A4)", "(letter)", "(A3)"}},
      {"the default printer's paper", "", "Office", {"(A4)", "(A4)", "(A4)"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Folder("papers" + std::to_string(++n));
    int status = -1;
    const std::string said =
        Probe(printers + "open papers.pdf " + c.setup + "print 1 jobs " + out, &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find(std::string("job 1: ") + c.printer + " \"papers.pdf\" pages 3"),
              std::string::npos)
        << said;
    const std::string info = print_test::Shell("pdfinfo -f 1 -l 3 " + out + "/job-1.pdf");
    for (size_t page = 0; page < c.media.size(); ++page) {
      const std::string label = "Page    " + std::to_string(page + 1) + " size:";
      const size_t at = info.find(label);
      ASSERT_NE(at, std::string::npos) << info;
      const std::string line = info.substr(at, info.find('\n', at) - at);
      EXPECT_NE(line.find(c.media[page]), std::string::npos) << line;
    }
  }
}

TEST_F(PrintWholeProgram, ThePrinterListTellsPausedAndOfflineQueues) {
  int status = -1;
  const std::string said = Probe(
      "--fake-printer Office --fake-printer Photo:default,paused,offline "
      "--fake-printer Lab,paused printers",
      &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("printer Office: Ready | Fake Printer\n"
                      "printer Photo: Offline,paused | Fake Printer\n"
                      "printer Lab: Paused | Fake Printer\n"
                      "default: Photo\n"),
            std::string::npos)
      << said;
}

#ifdef PAGORY_HAVE_CUPS
// The switch /t through a private scheduler's PDF and PostScript queues:
// each device file renders like the source.
TEST_F(PrintWholeProgram, RealQueuesWriteDeviceFilesLikeTheSource) {
  if (!print_test::HaveTool("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  plat::test::PrivateCups cups;
  if (!cups.Skip().empty()) GTEST_SKIP() << cups.Skip();
  // The generic queues' default paper.
  const std::string file = Mixed("f.pdf", 2, false, true);
  // Both print in colour: the generic PDF queue's PPD names its colour
  // models in lower case, which the reader reads itself.
  const struct {
    const char* queue;
    bool pdf;
  } queues[] = {{"PdfQueue", true}, {"PsQueue", false}};
  for (const auto& q : queues) {
    SCOPED_TRACE(q.queue);
    const std::string device = q.pdf ? cups.AddPdfQueue(q.queue) : cups.AddPostScriptQueue(q.queue);
    ASSERT_FALSE(device.empty());
    int status = -1;
    // No fake printer: the program asks the scheduler CUPS_SERVER names.
    const std::string said = Probe("start /t f.pdf " + std::string(q.queue) + " --", &status);
    EXPECT_EQ(status, 0) << said;
    std::string completed;
    for (int k = 0; k < 300; ++k) {
      completed = cups.Run(std::string("lpstat -W completed -o ") + q.queue);
      if (completed.find(std::string(q.queue) + "-") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(completed.find(std::string(q.queue) + "-"), std::string::npos) << completed;
    std::string printed = device;
    if (q.pdf) {
      printed = dir.Path(std::string(q.queue) + ".pdf");
      std::ofstream(printed, std::ios::binary) << plat::test::PrivateCups::PdfOfDeviceFile(device);
    }
    const std::string work = Folder(q.queue);
    const std::string checked = Check("\"source\": \"" + file + "\", \"device\": \"" + printed +
                                          "\", \"work\": \"" + work + "\", \"gray\": 0",
                                      &status);
    EXPECT_EQ(status, 0) << checked;
  }
}
#endif

}  // namespace print_whole_program_test
