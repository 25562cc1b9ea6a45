// The print job: its options' defaults, every operation through the
// abstract interface, ranges and page lists (with numbers the document
// lacks), and the checks Print makes before it prints.
#include <gtest/gtest.h>

#include <memory>

#include "app/objects/document/ireader_printjob.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/testing/fake_printers.h"
#include "print/job/creader_printjob.h"
#include "print/tests/print_test_util.h"

namespace print_job_test {

using print_test::PageSpec;

struct JobDeleter {
  void operator()(CReader_PrintJob* job) const { job->Release(); }
};
using JobPtr = std::unique_ptr<CReader_PrintJob, JobDeleter>;

class PrintJobTest : public ::testing::Test {
 protected:
  // A job bound to a file of `pages` A4 pages.
  JobPtr JobFor(int pages, int silent = 1) {
    std::vector<PageSpec> specs(static_cast<size_t>(pages), {"/MediaBox [0 0 595 842]", ""});
    const std::string path = dir.Path("doc.pdf");
    print_test::WritePdf(path, specs);
    return JobPtr(Print_CreateJobForFile(CKL_WideString(print_test::U16(path).c_str()), silent,
                                         CKL_WideString()));
  }

  print_test::PrintCore core;
  print_test::TempDir dir;
  print_test::MessageLog messages;
};

TEST_F(PrintJobTest, OptionsStartWithTheirDefaults) {
  CReader_PrintOptions o;
  const struct {
    const char* name;
    double value;
    double expected;
  } rows[] = {
      {"copiesSet", double(o.copiesSet), 0},
      {"collateSet", double(o.collateSet), 0},
      {"copies", double(o.copies), 1},
      {"collate", double(o.collate), 0},
      {"reversePages", double(o.reversePages), 0},
      {"autoCenter", double(o.autoCenter), 1},
      {"autoRotate", double(o.autoRotate), 1},
      {"printBorder", double(o.printBorder), 0},
      {"gray", double(o.gray), 0},
      {"paperSizeByPage", double(o.paperSizeByPage), 1},
      {"printToFile", double(o.printToFile), 0},
      {"duplex", double(o.duplex), 1},
      {"extraRotation", double(o.extraRotation), 0},
      {"arrange", double(o.arrange), 0},
      {"subset", double(o.subset), 0},
      {"scalingKind", double(o.scalingKind), 1},
      {"rememberedZoomMode", double(o.rememberedZoomMode), 1},
      {"pageOrder", double(o.pageOrder), 0},
      {"orientation", double(o.orientation), 1},
      {"printWhat", double(o.printWhat), 1},
      {"rangeKind", double(o.rangeKind), 0},
      {"paperSize", double(o.paperSize), 9},
      {"horzFacingCount", double(o.horzFacingCount), 2},
      {"vertFacingCount", double(o.vertFacingCount), 2},
      {"pagesPerSheetMode", double(o.pagesPerSheetMode), 5},
      {"tileColumns", double(o.tileColumns), 1},
      {"tileRows", double(o.tileRows), 1},
      {"hoverTileColumn", double(o.hoverTileColumn), -1},
      {"selectedTileRow", double(o.selectedTileRow), -1},
      {"printInBackground", double(o.printInBackground), 1},
      {"cellGap", double(o.cellGap), double(0.2f)},
      {"tileOverlap", o.tileOverlap, 0.005},
      {"previewScale", o.previewScale, 1.0},
      {"layoutScale", o.layoutScale, 1.0},
      {"offerAnnotationChoices", double(o.offerAnnotationChoices), 1},
      {"zoomMode", double(o.zoomMode), 1},
  };
  for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.name;
  EXPECT_TRUE(o.pageEntries.empty());
  EXPECT_EQ(o.printOCContext, nullptr);
  CReader_PrintPageEntry entry(4);
  EXPECT_EQ(entry.pageIndex, 4);
  EXPECT_EQ(entry.scale, 1.0);
  EXPECT_EQ(entry.tileScaled, 1);
  EXPECT_EQ(entry.selected, 0);
}

TEST_F(PrintJobTest, TheInterfaceBaseAnswersItsDefaults) {
  IReader_PrintJob base;
  EXPECT_EQ(base.GetCopies(), 1);
  EXPECT_TRUE(base.GetPrinterName().IsEmpty());
  EXPECT_EQ(base.Print(), 0);
  int32_t kind = 7, from = 7, to = 7;
  base.GetPrintRange(&kind, &from, &to);
  EXPECT_EQ(kind + from + to, 21);  // outputs untouched
}

TEST_F(PrintJobTest, EveryOperationReachesTheOptionsThroughTheInterface) {
  JobPtr owned = JobFor(3);
  ASSERT_TRUE(owned);
  IReader_PrintJob* job = owned.get();
  CReader_PrintOptions& o = owned->Options();
  job->SetSubset(2);
  EXPECT_EQ(job->GetSubset(), 2);
  job->SetZoomMode(4, 1.5f);
  int32_t kind = 0;
  float scale = 0;
  job->GetScaling(&kind, &scale);
  EXPECT_EQ(kind, 4);
  EXPECT_FLOAT_EQ(scale, 1.5f);
  job->SetZoomMode(3, 1.0f);
  job->GetScaling(&kind, &scale);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(job->GetArrange(), 1);
  job->SetArrange(0);
  EXPECT_EQ(job->GetArrange(), 0);
  job->SetPrintWhat(2);
  EXPECT_EQ(o.printWhat, 2);
  job->SetPageOrder(3);
  EXPECT_EQ(o.pageOrder, 3);
  job->SetPagesPerSheet(3, 4);
  int32_t columns = 0, rows = 0;
  job->GetPagesPerSheet(&columns, &rows);
  EXPECT_EQ(columns * 10 + rows, 34);
  EXPECT_EQ(o.pagesPerSheetMode, 5);
  job->SetCopies(3);
  EXPECT_EQ(job->GetCopies(), 3);
  EXPECT_EQ(o.copiesSet, 1);
  job->SetCellGap(0.5f);
  EXPECT_FLOAT_EQ(o.cellGap, 0.5f);
  job->SetReversePages(1);
  EXPECT_EQ(job->GetReversePages(), 1);
  job->SetCollate(1);
  EXPECT_EQ(job->GetCollate(), 1);
  EXPECT_EQ(o.collateSet, 1);
  job->SetGray(1);
  EXPECT_EQ(job->GetGray(), 1);
  job->SetAutoRotate(0);
  EXPECT_EQ(job->GetAutoRotate(), 0);
  job->SetAutoCenter(0);
  EXPECT_EQ(job->GetAutoCenter(), 0);
  job->SetPrintBorder(1);
  EXPECT_EQ(job->GetPrintBorder(), 1);
  job->SetPaperSize(8);
  EXPECT_EQ(owned->Printers().GetPaperOverride(), 8);
  job->SetOfferAnnotationChoices(0);
  EXPECT_EQ(o.offerAnnotationChoices, 0);
  job->SetPassword(u"secret");
  EXPECT_TRUE(owned->GetPassword() == u"secret");
  job->SetRangeKind(2);
  EXPECT_EQ(job->GetRangeKind(), 2);
  job->SetPrinterName(u"Office");
  EXPECT_TRUE(job->GetPrinterName() == u"Office");
  job->Reserved1(CKL_ByteString("x"));
  job->Reserved2(1);
  job->Reserved3(CKL_ByteString("y"));
  job->Reserved4(2);
  EXPECT_EQ(job->WantsCommentSummary(), 0);
  EXPECT_EQ(job->CloseDocument(), 0);
  EXPECT_EQ(o.pageCount, 0);
}

TEST_F(PrintJobTest, RotateStepsAndResetsTheExtraRotation) {
  JobPtr job = JobFor(1);
  ASSERT_TRUE(job);
  const struct {
    int command;
    int expected;
  } steps[] = {{1, 1}, {1, 2}, {1, 3}, {1, 0}, {2, 3}, {2, 2}, {7, 2}, {0, 0}, {2, 3}, {0, 0}};
  for (const auto& step : steps) {
    job->Rotate(step.command);
    EXPECT_EQ(job->Options().extraRotation, step.expected) << "command " << step.command;
    EXPECT_EQ(job->GetLastRotateCommand(), step.command);
  }
}

TEST_F(PrintJobTest, PrintRangesMakeEntriesAndReadBack) {
  const struct {
    int kind, from, to;
    int result, entries;
    int read_kind, read_from, read_to;
  } cases[] = {
      {0, 0, 0, 5, 5, 0, 1, 5},
      {3, 2, 4, 3, 3, 3, 2, 4},
      {4, 1, 2, 4, 0, 4, 0, 0},
      // Without a print source the current view and page change nothing.
      {1, 0, 0, 1, 0, 0, 0, 0},
      {2, 0, 0, 2, 0, 0, 0, 0},
      {5, 1, 2, 5, 0, 0, 0, 0},
      // Numbers the document lacks never become entries.
      {3, 1, 2000000000, 3, 5, 3, 1, 5},
      {3, -10, 2, 3, 2, 3, 1, 2},
      {3, 4, 2, 3, 0, 3, 0, 0},
      {3, 9, 12, 3, 0, 3, 0, 0},
  };
  for (const auto& c : cases) {
    JobPtr job = JobFor(5);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->SetPrintRange(c.kind, c.from, c.to), c.result) << c.kind << " " << c.to;
    EXPECT_EQ(job->Options().pageEntries.size(), static_cast<size_t>(c.entries))
        << c.kind << " " << c.from << ".." << c.to;
    int32_t kind = -1, from = -1, to = -1;
    job->GetPrintRange(&kind, &from, &to);
    EXPECT_EQ(kind, c.read_kind);
    EXPECT_EQ(from, c.read_from);
    EXPECT_EQ(to, c.read_to);
  }
}

TEST_F(PrintJobTest, PageListsKeepOnlyPagesTheDocumentHas) {
  JobPtr job = JobFor(3);
  ASSERT_TRUE(job);
  job->SetPageList({0, 7, 65535});
  EXPECT_EQ(job->GetRangeKind(), 4);
  ASSERT_EQ(job->Options().pageEntries.size(), 1u);
  std::vector<uint16_t> pages;
  EXPECT_EQ(job->GetPageList(pages), 1);
  EXPECT_EQ(pages, std::vector<uint16_t>{1});
  // An empty list only sets the range kind.
  job->SetRangeKind(0);
  job->SetPageList({});
  EXPECT_EQ(job->GetRangeKind(), 4);
  EXPECT_EQ(job->Options().pageEntries.size(), 1u);
  job->SetPageList({2, 0, 1});
  pages.clear();
  EXPECT_EQ(job->GetPageList(pages), 3);
  EXPECT_EQ(pages, (std::vector<uint16_t>{3, 1, 2}));
}

TEST_F(PrintJobTest, PrintChecksPrintersThenPermission) {
  plat::test::UiSession ui;
  plat::test::FakePrinters printers(ui);
  JobPtr job = JobFor(2);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->Print(), -1);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0].rfind(u"Before you can perform print-related tasks", 0), 0u);
  EXPECT_TRUE(printers.Jobs().empty());

  if (!print_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  printers.Add("Office");
  const std::string plain = dir.Path("plain.pdf"), locked = dir.Path("locked.pdf");
  print_test::WritePdf(plain, {{"/MediaBox [0 0 200 200]", ""}});
  print_test::Shell("qpdf --encrypt '' owner 256 --print=none -- " + plain + " " + locked);
  JobPtr forbidden(
      Print_CreateJobForFile(CKL_WideString(print_test::U16(locked).c_str()), 1, CKL_WideString()));
  ASSERT_TRUE(forbidden);
  messages.Clear();
  EXPECT_EQ(forbidden->Print(), -1);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0].rfind(u"Sorry, printing this document is not allowed.", 0), 0u);
  EXPECT_TRUE(printers.Jobs().empty());
  // A non-silent job shows the print dialog; Cancel prints nothing.
  JobPtr shown = JobFor(1, 0);
  bool dialog = false;
  ui.OnModal({.caption = u"Print"}, [&](plat::test::UiSession&, HWND hwnd) {
    dialog = true;
    SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(shown->Print(), 2);
  EXPECT_TRUE(dialog);
  EXPECT_TRUE(printers.Jobs().empty());
  // Opened with the owner password, a file that forbids printing prints.
  const std::string guarded = dir.Path("guarded.pdf");
  print_test::Shell("qpdf --encrypt user owner 256 --print=none -- " + plain + " " + guarded);
  JobPtr as_owner(Print_CreateJobForFile(CKL_WideString(print_test::U16(guarded).c_str()), 1,
                                         CKL_WideString(u"owner")));
  ASSERT_TRUE(as_owner);
  messages.Clear();
  EXPECT_NE(as_owner->Print(), -1);
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(PrintJobTest, FilesThatDoNotOpenMakeNoJob) {
  const struct {
    const char* content;
    const char16_t* message;
  } cases[] = {
      {nullptr, u"file error: not found or could not be opened."},
      {"this is not a PDF", u"format error: not a PDF or corrupted."},
  };
  for (const auto& c : cases) {
    messages.Clear();
    const std::string path = dir.Path("bad.pdf");
    std::remove(path.c_str());
    if (c.content) {
      FILE* f = std::fopen(path.c_str(), "wb");
      std::fputs(c.content, f);
      std::fclose(f);
    }
    EXPECT_EQ(
        Print_CreateJobForFile(CKL_WideString(print_test::U16(path).c_str()), 1, CKL_WideString()),
        nullptr);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], std::u16string(c.message));
  }
  EXPECT_EQ(Print_CreateJobForFile(CKL_WideString(), 1, CKL_WideString()), nullptr);
}

}  // namespace print_job_test
