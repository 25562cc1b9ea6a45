// Silent printing on fake printers: the spooler job with its pages and
// copies, cancel from the progress sink and from outside, pages using
// transparency drawn in bands, and several pages on one sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/fake_printers.h"
#include "print/job/creader_printjob.h"
#include "print/render/creader_printrunner.h"
#include "print/tests/print_test_util.h"

namespace print_spool_test {

using plat::test::FakePage;
using plat::test::FakePrinterOptions;
using print_test::PageSpec;

constexpr const char* kSquare = "0 0 0 rg 100 100 200 200 re f";

struct JobDeleter {
  void operator()(CReader_PrintJob* job) const { job->Release(); }
};
using JobPtr = std::unique_ptr<CReader_PrintJob, JobDeleter>;

// Records what the runner tells; cancels after a number of sheets.
class RecordingSink : public CReader_PrintProgressSink {
 public:
  void OnSheetPrinted(int32_t sheet, int32_t count) override {
    sheets.push_back(sheet);
    sheet_count = count;
    if (runner && cancel_after_sheets > 0 && static_cast<int>(sheets.size()) >= cancel_after_sheets)
      runner->Cancel();
  }
  void OnBandPrinted(int32_t band, int32_t count) override {
    bands.push_back(band);
    band_count = count;
  }
  void OnFinished() override { ++finished; }

  CReader_PrintRunner* runner = nullptr;
  int cancel_after_sheets = 0;
  std::vector<int> sheets, bands;
  int sheet_count = 0, band_count = 0, finished = 0;
};

// Dark pixels (every channel below 128) in a rectangle of the page.
int DarkPixels(const FakePage& page, int x0, int y0, int x1, int y1) {
  int dark = 0;
  for (int y = std::max(0, y0); y < std::min(page.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(page.width, x1); ++x) {
      const uint32_t p = page.At(x, y);
      if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) ++dark;
    }
  return dark;
}

class PrintSpoolTest : public ::testing::Test {
 protected:
  PrintSpoolTest() : printers(ui) {}

  JobPtr Job(const std::vector<PageSpec>& pages, const std::string& catalog = "",
             const std::string& name = "f.pdf") {
    const std::string path = dir.Path(name);
    print_test::WritePdf(path, pages, catalog);
    JobPtr job(
        Print_CreateJobForFile(CKL_WideString(print_test::U16(path).c_str()), 1, CKL_WideString()));
    if (job) job->SetPrintRange(0, 0, 0);
    return job;
  }

  plat::test::UiSession ui;
  plat::test::FakePrinters printers;
  print_test::PrintCore core;
  print_test::TempDir dir;
  print_test::MessageLog messages;
};

TEST_F(PrintSpoolTest, ASilentJobPrintsEveryPageOnTheDefaultPrinter) {
  FakePrinterOptions office;
  office.is_default = true;
  printers.Add("Office", office);
  printers.Add("Other");
  JobPtr job = Job(std::vector<PageSpec>(3, {"/MediaBox [0 0 595 842]", kSquare}));
  ASSERT_TRUE(job);
  EXPECT_EQ(job->Print(), 1);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "Office");
  EXPECT_EQ(jobs[0].title, "f.pdf");
  ASSERT_EQ(jobs[0].pages.size(), 3u);
  for (const FakePage& page : jobs[0].pages) {
    // The 200-point square, fitted to the printable area, is dark ink.
    const int dark = DarkPixels(page, 0, 0, page.width, page.height);
    EXPECT_GT(dark, page.width * page.height / 30);
    EXPECT_LT(dark, page.width * page.height / 3);
  }
  EXPECT_TRUE(messages.Texts().empty());
  // A named printer wins over the default.
  JobPtr other = Job({{"/MediaBox [0 0 595 842]", kSquare}});
  other->SetPrinterName(u"Other");
  EXPECT_EQ(other->Print(), 1);
  ASSERT_EQ(printers.Jobs().size(), 2u);
  EXPECT_EQ(printers.Jobs()[1].printer, "Other");
}

TEST_F(PrintSpoolTest, PrintToFileAsksForTheFileAndWritesTheJobThere) {
  FakePrinterOptions office;
  office.is_default = true;
  printers.Add("Office", office);
  const std::string target = dir.Path("out.pdf");
  const struct {
    const char* name;
    std::u16string typed;  // empty: the prompt is cancelled
    bool written;
  } cases[] = {
      {"a file typed", print_test::U16(target), true},
      {"cancelled", u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(target);
    const size_t before = printers.Jobs().size();
    JobPtr job = Job(std::vector<PageSpec>(2, {"/MediaBox [0 0 595 842]", kSquare}));
    ASSERT_TRUE(job);
    job->Options().printToFile = 1;
    plat::test::AnswerPrintToFile(ui, c.typed);
    RecordingSink sink;
    CReader_PrintRunner runner;
    runner.SetProgressSink(&sink);
    runner.Setup(&job->Options(), &job->Document(), &job->Printers(), nullptr);
    EXPECT_EQ(runner.RunSilent(), c.written ? 1 : 0);
    EXPECT_EQ(sink.finished, 1);
    EXPECT_EQ(std::filesystem::exists(target), c.written);
    const auto jobs = printers.Jobs();
    if (!c.written) {
      // Nothing went to the queue instead.
      EXPECT_EQ(jobs.size(), before);
      EXPECT_TRUE(sink.sheets.empty());
      continue;
    }
    std::ifstream in(target, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(sink.sheets, (std::vector<int>{0, 1}));
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back().output, target);
    EXPECT_EQ(jobs.back().pages.size(), 2u);
    if (print_test::HaveTool("qpdf")) {
      int status = -1;
      print_test::Shell("qpdf --check " + target, &status);
      EXPECT_TRUE(status == 0 || status == 3);
    }
  }
}

// A job whose writes fail is a failed run, on its last page too, where no
// later StartPage is refused: the caller tells the user nothing printed.
TEST_F(PrintSpoolTest, AJobWhoseWritesFailIsAFailedRun) {
  const struct {
    const char* name;
    int pages;
    size_t fail_after_bytes;
  } cases[] = {
      {"one page", 1, 2000},
      {"the third of three pages", 3, SIZE_MAX},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrinterOptions flaky;
    flaky.is_default = true;
    flaky.fail_after_bytes = c.fail_after_bytes;
    if (c.fail_after_bytes == SIZE_MAX) flaky.fail_after_pages = c.pages - 1;
    printers.Add("Flaky" + std::to_string(++n), flaky);
    JobPtr job = Job(std::vector<PageSpec>(c.pages, {"/MediaBox [0 0 595 842]", kSquare}));
    ASSERT_TRUE(job);
    job->SetPrinterName(CKL_WideString(print_test::U16("Flaky" + std::to_string(n)).c_str()));
    RecordingSink sink;
    CReader_PrintRunner runner;
    runner.SetProgressSink(&sink);
    runner.Setup(&job->Options(), &job->Document(), &job->Printers(), nullptr);
    EXPECT_EQ(runner.RunSilent(), 0);
    EXPECT_EQ(sink.finished, 1);
  }
}

TEST_F(PrintSpoolTest, CopiesReachTheSpoolerJob) {
  FakePrinterOptions office;
  office.is_default = true;
  printers.Add("Office", office);
  const struct {
    const char* name;
    int set_copies;  // 0: not set
    std::string catalog;
    const char* expected;
  } cases[] = {
      {"printer default", 0, "", "1"},
      {"SetCopies", 3, "", "3"},
      {"NumCopies 3", 0, "/ViewerPreferences << /NumCopies 3 >>", "3"},
      {"NumCopies 6 is ignored", 0, "/ViewerPreferences << /NumCopies 6 >>", "1"},
  };
  for (const auto& c : cases) {
    JobPtr job = Job({{"/MediaBox [0 0 595 842]", kSquare}}, c.catalog);
    ASSERT_TRUE(job) << c.name;
    if (c.set_copies) job->SetCopies(c.set_copies);
    EXPECT_EQ(job->Print(), 1) << c.name;
    ASSERT_FALSE(printers.Jobs().empty());
    EXPECT_EQ(printers.Jobs().back().Option("copies"), c.expected) << c.name;
  }
}

TEST_F(PrintSpoolTest, CancelStopsAfterTheSheetAndStillEndsTheJob) {
  FakePrinterOptions office;
  office.is_default = true;
  printers.Add("Office", office);
  JobPtr job = Job(std::vector<PageSpec>(10, {"/MediaBox [0 0 595 842]", kSquare}));
  ASSERT_TRUE(job);
  RecordingSink sink;
  sink.cancel_after_sheets = 1;
  CReader_PrintRunner runner;
  sink.runner = &runner;
  runner.SetProgressSink(&sink);
  runner.Setup(&job->Options(), &job->Document(), &job->Printers(), nullptr);
  EXPECT_EQ(runner.RunSilent(), 1);
  EXPECT_EQ(sink.sheets, std::vector<int>{0});
  EXPECT_EQ(sink.sheet_count, 10);
  EXPECT_EQ(sink.finished, 1);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages.size(), 1u);
  EXPECT_EQ(jobs[0].state, 9);  // ended with EndDoc
}

TEST_F(PrintSpoolTest, AJobCancelledOutsideStopsTheLoop) {
  FakePrinterOptions office;
  office.is_default = true;
  office.cancel_after_pages = 2;
  printers.Add("Office", office);
  JobPtr job = Job(std::vector<PageSpec>(10, {"/MediaBox [0 0 595 842]", kSquare}));
  ASSERT_TRUE(job);
  RecordingSink sink;
  CReader_PrintRunner runner;
  runner.SetProgressSink(&sink);
  runner.Setup(&job->Options(), &job->Document(), &job->Printers(), nullptr);
  runner.RunSilent();
  EXPECT_LT(sink.sheets.size(), 10u);
  EXPECT_EQ(sink.finished, 1);
}

TEST_F(PrintSpoolTest, TransparentPagesPrintInBandsThatKeepTheirNeighbours) {
  FakePrinterOptions letter;
  letter.is_default = true;
  letter.papers = {{"na_letter_8.5x11in", 0, 0, 0, 0}};
  letter.default_paper = "na_letter_8.5x11in";
  letter.resolutions = {300};
  printers.Add("Letter", letter);
  const std::string group = " /Group << /S /Transparency >>";
  JobPtr plain = Job({{"/MediaBox [0 0 612 792]", kSquare}}, "", "plain.pdf");
  JobPtr banded = Job({{"/MediaBox [0 0 612 792]" + group, kSquare}}, "", "banded.pdf");
  ASSERT_TRUE(plain && banded);
  RecordingSink sink;
  CReader_PrintRunner runner;
  runner.SetProgressSink(&sink);
  runner.Setup(&banded->Options(), &banded->Document(), &banded->Printers(), nullptr);
  EXPECT_EQ(runner.RunSilent(), 1);
  EXPECT_EQ(banded->Options().physicalHeight, 3300);
  EXPECT_EQ(sink.bands, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(sink.band_count, 4);
  EXPECT_EQ(plain->Print(), 1);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  ASSERT_EQ(jobs[1].pages.size(), 1u);
  const FakePage& a = jobs[0].pages[0];
  const FakePage& b = jobs[1].pages[0];
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      for (int shift : {0, 8, 16})
        if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 32) {
          ++differing;
          break;
        }
    }
  EXPECT_LE(differing, a.width * a.height / 100);
  EXPECT_GT(DarkPixels(b, 0, 0, b.width, b.height), b.width * b.height / 30);

  // Two pages on one sheet, the second using transparency: the first is
  // still on the sheet.
  JobPtr two = Job({{"/MediaBox [0 0 612 792]", kSquare}, {"/MediaBox [0 0 612 792]" + group, ""}},
                   "", "two.pdf");
  ASSERT_TRUE(two);
  two->SetZoomMode(3, 1.0f);
  two->SetPagesPerSheet(2, 1);
  EXPECT_EQ(two->Print(), 1);
  const auto all = printers.Jobs();
  ASSERT_EQ(all.size(), 3u);
  const auto& sheet = all[2].pages;
  ASSERT_EQ(sheet.size(), 1u);
  const FakePage& both = sheet[0];
  EXPECT_GT(DarkPixels(both, 0, 0, both.width / 2, both.height), both.width * both.height / 200);
  EXPECT_EQ(DarkPixels(both, both.width / 2, 0, both.width, both.height), 0);
}

TEST_F(PrintSpoolTest, TilesPrintASheetPerTileOnlyWithTheirCounts) {
  FakePrinterOptions office;
  office.is_default = true;
  printers.Add("Office", office);
  // Silent tile printing has no preview to count tiles: no sheet at all.
  JobPtr none = Job({{"/MediaBox [0 0 1190 842]", kSquare}});
  ASSERT_TRUE(none);
  none->SetZoomMode(5, 1.0f);
  EXPECT_EQ(none->Print(), 1);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_TRUE(printers.Jobs()[0].pages.empty());

  // With counts (as the preview sets them) each tile is a sheet, with its
  // label and cut marks in the margins.
  JobPtr tiled = Job({{"/MediaBox [0 0 1190 842]", kSquare}});
  tiled->SetZoomMode(5, 1.0f);
  tiled->Options().tileLabels = 1;
  tiled->Options().tileCutMarks = 1;
  tiled->Options().pageEntries[0].tilesAcross = 2;
  tiled->Options().pageEntries[0].tilesDown = 1;
  EXPECT_EQ(tiled->Print(), 1);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  ASSERT_EQ(jobs[1].pages.size(), 2u);
  for (const FakePage& page : jobs[1].pages) {
    EXPECT_GT(DarkPixels(page, 0, 0, page.width, page.height), 0);
    // A corner mark in the top left margin.
    EXPECT_GT(DarkPixels(page, 0, 0, 60, 60), 0);
  }
}

// Each sheet's pages are let go once the sheet is printed: a long job of
// heavy pages held every page it had printed, parsed, until its end.
TEST_F(PrintSpoolTest, PrintedSheetsLetTheirPagesGo) {
  FakePrinterOptions office;
  office.is_default = true;
  printers.Add("Office", office);
  const struct {
    const char* name;
    int zoom, across, down, tiles;
    std::vector<uint16_t> list;  // empty: every page
    size_t sheets;
  } cases[] = {
      {"a page a sheet", 0, 1, 1, 0, {}, 4},
      {"two pages a sheet", 3, 2, 1, 0, {}, 2},
      {"the same page twice", 0, 1, 1, 0, {1, 1}, 2},
      {"a page in two tiles", 5, 1, 1, 2, {0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JobPtr job =
        Job(std::vector<PageSpec>(c.list.empty() ? 4 : 2, {"/MediaBox [0 0 595 842]", kSquare}));
    ASSERT_TRUE(job);
    if (!c.list.empty()) job->SetPageList(c.list);
    job->SetZoomMode(c.zoom, 1.0f);
    if (c.zoom == 3) job->SetPagesPerSheet(c.across, c.down);
    if (c.tiles) {
      job->Options().pageEntries[0].tilesAcross = c.tiles;
      job->Options().pageEntries[0].tilesDown = 1;
    }
    // Checks, as each sheet is told printed, which printed pages are still
    // held parsed.
    struct HeldSink : RecordingSink {
      void OnSheetPrinted(int32_t sheet, int32_t count) override {
        RecordingSink::OnSheetPrinted(sheet, count);
        for (const auto& entry : options->pageEntries) {
          const int32_t last = options->scalingKind == 5
                                   ? entry.firstTileSheet + entry.tilesAcross - 1
                                   : entry.sheet;
          const auto* cached = document->GetCacheEntry(entry.pageIndex);
          if (last <= sheet && cached && cached->page) ++held;
        }
      }
      CReader_PrintOptions* options = nullptr;
      CReader_PrintDocument* document = nullptr;
      int held = 0;
    } sink;
    sink.options = &job->Options();
    sink.document = &job->Document();
    CReader_PrintRunner runner;
    runner.SetProgressSink(&sink);
    runner.Setup(&job->Options(), &job->Document(), &job->Printers(), nullptr);
    const size_t before = printers.Jobs().size();
    EXPECT_EQ(runner.RunSilent(), 1);
    EXPECT_EQ(sink.held, 0);
    const auto jobs = printers.Jobs();
    ASSERT_EQ(jobs.size(), before + 1);
    // A page let go is parsed again for a later sheet that shows it.
    ASSERT_EQ(jobs.back().pages.size(), c.sheets);
    for (const FakePage& page : jobs.back().pages)
      EXPECT_GT(DarkPixels(page, 0, 0, page.width, page.height), 0);
  }
}

}  // namespace print_spool_test
