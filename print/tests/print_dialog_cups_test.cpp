// The print dialog printing to a real queue of a private CUPS scheduler:
// the queue's texts in the dialog, a page range chosen, and the PDF the
// queue wrote holding those pages (each page of the test file is filled
// with its own gray, read back from pdftoppm renders).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/win_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "print/dialog/creader_printdialog.h"
#include "print/job/creader_printjob.h"
#include "print/job/creader_printoptions.h"
#include "print/tests/print_test_util.h"

#ifdef PAGORY_HAVE_CUPS
#include "platform/testing/private_cups.h"

namespace print_dialog_cups_test {

using plat::test::UiSession;

struct JobDeleter {
  void operator()(CReader_PrintJob* job) const { job->Release(); }
};

std::u16string Text(HWND dialog, int id) {
  char16_t buffer[512] = {};
  GetDlgItemTextW(dialog, id, buffer, 512);
  return buffer;
}

// The gray (in steps of 0.2) in the middle of each page of a PDF.
std::vector<int> PageGrays(const plat::test::PrivateCups& cups, const std::string& pdf) {
  std::vector<int> grays;
  for (int page = 1;; ++page) {
    const std::string base = cups.folder() + "/gray";
    int status = -1;
    cups.Run("pdftoppm -r 10 -gray -singlefile -f " + std::to_string(page) + " -l " +
                 std::to_string(page) + " '" + pdf + "' '" + base + "' 2>/dev/null",
             &status);
    if (status != 0) break;
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    in.get();
    std::vector<char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    const auto middle = static_cast<unsigned char>(
        pixels[static_cast<size_t>(height / 2) * static_cast<size_t>(width) +
               static_cast<size_t>(width / 2)]);
    grays.push_back(static_cast<int>(std::lround(middle / 255.0 / 0.2)));
  }
  return grays;
}

TEST(PrintDialogCups, PrintsTheChosenPagesThroughAPrivateQueue) {
  if (!print_test::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  plat::test::PrivateCups cups;
  if (!cups.Skip().empty()) GTEST_SKIP() << cups.Skip();
  const std::string device = cups.AddPdfQueue("PdfQueue");
  ASSERT_FALSE(device.empty());

  UiSession ui;
  print_test::PrintCore core;
  print_test::TempDir dir;
  print_test::MessageLog messages;
  std::vector<print_test::PageSpec> specs;
  for (int i = 0; i < 4; ++i)
    specs.push_back({"/MediaBox [0 0 200 280]", std::to_string(0.2 * i) + " g 0 0 200 280 re f"});
  const std::string path = dir.Path("doc.pdf");
  print_test::WritePdf(path, specs);
  std::unique_ptr<CReader_PrintJob, JobDeleter> job(
      Print_CreateJobForFile(CKL_WideString(print_test::U16(path).c_str()), 0, CKL_WideString()));
  ASSERT_TRUE(job);
  job->Options().printInBackground = 0;

  bool shown = false;
  ui.OnModal({.caption = u"Print"}, [&](UiSession& session, HWND hwnd) {
    shown = true;
    session.RunUntilIdle();
    EXPECT_EQ(Text(hwnd, print_dlg::kPrinterList), u"PdfQueue");
    EXPECT_FALSE(Text(hwnd, print_dlg::kStatusText).empty());
    SendDlgItemMessageW(hwnd, print_dlg::kRadioPages, BM_CLICK, 0, 0);
    SetDlgItemTextW(hwnd, print_dlg::kPageList, u"3-2");
    SendDlgItemMessageW(hwnd, IDOK, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(job->Print(), IDOK);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(messages.Texts().empty());

  // Wait (at most 30 s) for the scheduler to finish the job.
  std::string completed;
  for (int k = 0; k < 300; ++k) {
    completed = cups.Run("lpstat -W completed -o PdfQueue");
    if (completed.find("PdfQueue-") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(completed.find("PdfQueue-"), std::string::npos) << completed;
  const std::string pdf = plat::test::PrivateCups::PdfOfDeviceFile(device);
  ASSERT_FALSE(pdf.empty());
  const std::string extracted = cups.folder() + "/job.pdf";
  std::ofstream(extracted, std::ios::binary) << pdf;
  EXPECT_EQ(PageGrays(cups, extracted), (std::vector<int>{2, 1}));
}

}  // namespace print_dialog_cups_test

#endif  // PAGORY_HAVE_CUPS
