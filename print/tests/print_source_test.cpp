// Jobs made for a print source: binding to its document, the current page,
// print handlers that refuse or let a job start, and paper chosen by page
// size on the printer the view prints on.
#include <gtest/gtest.h>

#include <memory>

#include "app/objects/ui/ireader_printhandler.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/testing/fake_printers.h"
#include "print/job/creader_printjob.h"
#include "print/tests/print_test_util.h"

namespace print_source_test {

using plat::test::FakePaper;
using plat::test::FakePrinterOptions;
using print_test::PageSpec;

constexpr const char* kSquare = "0 0 0 rg 100 100 200 200 re f";

struct JobDeleter {
  void operator()(CReader_PrintJob* job) const { job->Release(); }
};
using JobPtr = std::unique_ptr<CReader_PrintJob, JobDeleter>;

class CountingHandler : public IReader_PrintHandler {
 public:
  int32_t Accepts(IReader_Document*) override { return accepts; }
  int32_t MayStart(IReader_Document*) override {
    ++asked;
    return may_start;
  }
  int accepts = 1, may_start = 1, asked = 0;
};

// Stamps a red "STAMP" in Helvetica (no face given) at a device point.
class StampingHandler : public IReader_PrintHandler {
 public:
  int32_t Accepts(IReader_Document*) override { return 1; }
  int32_t CountTextStamps(IReader_Document*, int32_t) override { return 1; }
  bool GetTextStamp(IReader_Document*, int32_t page, int32_t left, int32_t, int32_t, int32_t,
                    int32_t, CKL_ByteString* text, CReader_StampPlacement* placement,
                    uint32_t* colour, LOGFONTW*) override {
    pages.push_back(page);
    *text = "STAMP";
    placement->x = static_cast<float>(left + 300);
    placement->y = 600;
    *colour = 0x0000FF;  // red
    return true;
  }
  // A 50 x 50 green image, 100 points wide, at about page point (400, 600)
  // of a 595 x 842 page fitted to the sheet (clear of the page's square).
  int32_t CountImageStamps(IReader_Document*, int32_t) override { return with_image ? 1 : 0; }
  bool GetImageStamp(IReader_Document*, int32_t, int32_t left, int32_t, int32_t width,
                     int32_t height, int32_t, CKL_Bitmap** bitmap,
                     CReader_StampPlacement* placement) override {
    if (!green) {
      green = std::make_unique<CKL_Bitmap>();
      if (!green->Create(50, 50, KL_DIB_Rgb32)) return false;
      green->Clear(0xFF00FF00);
    }
    *bitmap = green.get();
    placement->x = static_cast<float>(left) + width * 400.0f / 595;
    placement->y = static_cast<float>(height) * (842 - 600) / 842;
    placement->a = placement->d = 100;  // points
    return true;
  }
  std::vector<int> pages;
  bool with_image = false;
  std::unique_ptr<CKL_Bitmap> green;
};

// Green pixels.
int GreenPixels(const plat::test::FakePage& page) {
  int green = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const uint32_t p = page.At(x, y);
      if (((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 80 && (p & 0xFF) < 80) ++green;
    }
  return green;
}

// Red pixels (red high, green and blue low).
int RedPixels(const plat::test::FakePage& page) {
  int red = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const uint32_t p = page.At(x, y);
      if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) ++red;
    }
  return red;
}

class PrintSourceTest : public ::testing::Test {
 protected:
  PrintSourceTest() : printers(ui) {}

  // Opens a file of the pages for the source to borrow.
  void Open(const std::vector<PageSpec>& pages) {
    const std::string path = dir.Path("view.pdf");
    print_test::WritePdf(path, pages);
    parser = std::make_unique<CPDF_Parser>();
    ASSERT_EQ(parser->OpenFile(CKL_ByteStringView(path.c_str()), false), CPDF_Parser::kSuccess);
    source = std::make_unique<print_test::FakePrintSource>(parser->GetDocument());
  }

  plat::test::UiSession ui;
  plat::test::FakePrinters printers;
  print_test::PrintCore core;
  print_test::TempDir dir;
  print_test::MessageLog messages;
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<print_test::FakePrintSource> source;
};

TEST_F(PrintSourceTest, AJobBorrowsTheSourcesDocumentAndItsCurrentPage) {
  Open(std::vector<PageSpec>(4, {"/MediaBox [0 0 595 842]", kSquare}));
  EXPECT_EQ(Reader_NewPrintJob(nullptr, 1, CKL_WideString()), nullptr);
  JobPtr job(Reader_NewPrintJob(source.get(), 1, CKL_WideString()));
  ASSERT_TRUE(job);
  EXPECT_TRUE(job->IsValid());
  EXPECT_EQ(job->Options().pageCount, 4);
  EXPECT_EQ(job->Options().openedByPath, 0);
  EXPECT_TRUE(job->Document().GetPath() == u"/tmp/source.pdf");
  EXPECT_EQ(job->GetPrintSource(), source.get());
  source->current_page = 2;
  EXPECT_EQ(job->SetPrintRange(2, 0, 0), 2);
  int32_t kind = 0, from = 0, to = 0;
  job->GetPrintRange(&kind, &from, &to);
  EXPECT_EQ(kind * 100 + from * 10 + to, 234);
  printers.Add("Office", {});
  printers.SetDefault("Office");
  EXPECT_EQ(job->Print(), 1);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].pages.size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].title, "source.pdf");
}

TEST_F(PrintSourceTest, APrintHandlerMayRefuseTheJob) {
  Open({{"/MediaBox [0 0 595 842]", kSquare}});
  FakePrinterOptions office;
  office.is_default = true;
  printers.Add("Office", office);
  CReader_Object unrelated;
  CountingHandler declines, handler;
  declines.accepts = 0;
  source->objects = {&unrelated, &declines, &handler};
  handler.may_start = 0;
  {
    JobPtr job(Reader_NewPrintJob(source.get(), 1, CKL_WideString()));
    job->SetPrintRange(0, 0, 0);
    EXPECT_EQ(job->Print(), 0);
  }
  EXPECT_EQ(handler.asked, 1);
  EXPECT_EQ(declines.asked, 0);
  EXPECT_TRUE(printers.Jobs().empty());
  handler.may_start = 1;
  JobPtr job(Reader_NewPrintJob(source.get(), 1, CKL_WideString()));
  job->SetPrintRange(0, 0, 0);
  EXPECT_EQ(job->Print(), 1);
  EXPECT_EQ(printers.Jobs().size(), 1u);
}

TEST_F(PrintSourceTest, HandlersStampEveryPageOnce) {
  Open(std::vector<PageSpec>(2, {"/MediaBox [0 0 595 842]", kSquare}));
  FakePrinterOptions office;
  office.is_default = true;
  printers.Add("Office", office);
  StampingHandler handler;
  handler.with_image = true;
  source->objects = {&handler};
  JobPtr job(Reader_NewPrintJob(source.get(), 1, CKL_WideString()));
  job->SetPrintRange(0, 0, 0);
  EXPECT_EQ(job->Print(), 1);
  EXPECT_EQ(handler.pages, (std::vector<int>{0, 1}));
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].pages.size(), 2u);
  for (const auto& page : jobs[0].pages) {
    EXPECT_GT(RedPixels(page), 200);
    EXPECT_GT(GreenPixels(page), 1000);
  }
  // Print starts from freshly parsed pages: each is stamped once again.
  EXPECT_EQ(job->Print(), 1);
  EXPECT_EQ(handler.pages, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(PrintSourceTest, PaperFollowsEachPageAndChangesOnlyWhenItMust) {
  // A4, A4, Letter, A3 landscape, A3 landscape.
  Open({{"/MediaBox [0 0 595 842]", kSquare},
        {"/MediaBox [0 0 595 842]", kSquare},
        {"/MediaBox [0 0 612 792]", kSquare},
        {"/MediaBox [0 0 1191 842]", kSquare},
        {"/MediaBox [0 0 1191 842]", kSquare}});
  FakePrinterOptions office;
  office.is_default = true;
  office.papers = {{"iso_a4_210x297mm", 0, 0, 0, 0},
                   {"na_letter_8.5x11in", 0, 0, 0, 0},
                   {"iso_a3_297x420mm", 0, 0, 0, 0}};
  printers.Add("Office", office);
  source->printer = u"Office";
  JobPtr job(Reader_NewPrintJob(source.get(), 1, CKL_WideString()));
  job->SetPrintRange(0, 0, 0);
  job->SetZoomMode(0, 1.0f);
  EXPECT_EQ(job->Print(), 1);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  const auto pages = printers.Jobs()[0].pages;
  ASSERT_EQ(pages.size(), 5u);
  const char* expected[] = {"iso_a4_210x297mm", "iso_a4_210x297mm", "na_letter_8.5x11in",
                            "iso_a3_297x420mm", "iso_a3_297x420mm"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(pages[i].media, expected[i]) << "page " << i;
  EXPECT_EQ(job->Document().GetPaperCode(2), DMPAPER_LETTER);
  EXPECT_EQ(job->Document().GetPaperCode(3), DMPAPER_A3);
  // Without a printer name on the source the printer's paper stays.
  source->printer.Empty();
  JobPtr plain(Reader_NewPrintJob(source.get(), 1, CKL_WideString()));
  plain->SetPrintRange(0, 0, 0);
  EXPECT_EQ(plain->Print(), 1);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  for (const auto& page : jobs[1].pages) EXPECT_EQ(page.media, "iso_a4_210x297mm");
}

}  // namespace print_source_test
