// The print dialog a non-silent job shows: its printer texts, the controls
// it hides, page ranges typed into it, the checks at OK, Cancel, and the
// pages of the spooler job it makes (each page of the test file is filled
// with its own gray, read back at the middle of the sheet).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/win_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/testing/fake_printers.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "print/dialog/creader_printdialog.h"
#include "print/dialog/creader_printprogressdialog.h"
#include "print/job/creader_printjob.h"
#include "print/tests/print_test_util.h"

namespace print_dialog_test {

using plat::test::FakeJob;
using plat::test::UiSession;

struct JobDeleter {
  void operator()(CReader_PrintJob* job) const { job->Release(); }
};
using JobPtr = std::unique_ptr<CReader_PrintJob, JobDeleter>;

std::u16string Text(HWND dialog, int id) {
  char16_t buffer[512] = {};
  GetDlgItemTextW(dialog, id, buffer, 512);
  return buffer;
}

bool Visible(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
}

void Command(HWND dialog, int id, int code) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }

// The page whose gray fills the middle of a printed sheet; -1 for none.
int PageAtMiddle(const plat::test::FakePage& page) {
  if (!page.HasPixels()) return -1;
  const uint32_t pixel = page.At(page.width / 2, page.height / 2);
  const int red = static_cast<int>((pixel >> 16) & 0xFF);
  return static_cast<int>(std::lround(red / 255.0 / 0.2));
}

std::vector<int> PrintedPages(const FakeJob& job) {
  std::vector<int> pages;
  for (const auto& page : job.pages) pages.push_back(PageAtMiddle(page));
  return pages;
}

class PrintDialogTest : public ::testing::Test {
 protected:
  PrintDialogTest() : printers(ui) {
    plat::test::FakePrinterOptions small;
    small.resolutions = {50};
    printers.Add("Office", small);
    printers.Add("Lab", small);
    printers.SetDefault("Office");
  }

  // A non-silent job for a file of `count` pages; page i is filled with
  // the gray 0.2 x i.
  JobPtr JobFor(int count) {
    std::vector<print_test::PageSpec> specs;
    for (int i = 0; i < count; ++i)
      specs.push_back({"/MediaBox [0 0 200 280]", std::to_string(0.2 * i) + " g 0 0 200 280 re f"});
    const std::string path = dir.Path("doc.pdf");
    print_test::WritePdf(path, specs);
    JobPtr job(
        Print_CreateJobForFile(CKL_WideString(print_test::U16(path).c_str()), 0, CKL_WideString()));
    if (job) job->Options().printInBackground = 0;
    return job;
  }

  // Runs the job's Print with the action answering the dialog.
  int32_t RunDialog(CReader_PrintJob* job, std::function<void(HWND)> action) {
    bool shown = false;
    ui.OnModal({.caption = u"Print"}, [&](UiSession& session, HWND hwnd) {
      shown = true;
      session.RunUntilIdle();
      action(hwnd);
    });
    const int32_t result = job->Print();
    EXPECT_TRUE(shown);
    return result;
  }

  UiSession ui;
  plat::test::FakePrinters printers;
  print_test::PrintCore core;
  print_test::TempDir dir;
  print_test::MessageLog messages;
};

TEST_F(PrintDialogTest, ShowsThePrinterAndHidesWhatIsNeverOffered) {
  JobPtr job = JobFor(3);
  ASSERT_TRUE(job);
  const int32_t result = RunDialog(job.get(), [&](HWND hwnd) {
    EXPECT_EQ(Text(hwnd, print_dlg::kPrinterList), u"Office");
    EXPECT_EQ(SendDlgItemMessageW(hwnd, print_dlg::kPrinterList, CB_GETCOUNT, 0, 0), 2);
    EXPECT_FALSE(Text(hwnd, print_dlg::kStatusText).empty());
    EXPECT_EQ(Text(hwnd, print_dlg::kDriverText), u"Fake Printer");
    // Never offered, and without a print source the two view radios go.
    for (int id : {18203, 18211, 18212, 18011, 18241, 18245, 18240, 18218, 18205, 18206})
      EXPECT_FALSE(Visible(hwnd, id)) << id;
    EXPECT_TRUE(Visible(hwnd, print_dlg::kRadioAll));
    EXPECT_EQ(SendDlgItemMessageW(hwnd, print_dlg::kRadioAll, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Text(hwnd, print_dlg::kPageList), u"1-3");
    EXPECT_EQ(Text(hwnd, print_dlg::kScaling), u"Fit to Printer Margins");
    EXPECT_EQ(Text(hwnd, print_dlg::kSubset), u"All pages in range");
    EXPECT_EQ(Text(hwnd, print_dlg::kSheetText), u"1 of 3");
    EXPECT_EQ(SendDlgItemMessageW(hwnd, print_dlg::kScaling, CB_GETCOUNT, 0, 0), 6);
    Click(hwnd, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(printers.Jobs().empty());
}

TEST_F(PrintDialogTest, PrintsTheTypedPageListInItsOrder) {
  const struct {
    const char16_t* list;
    std::vector<int> pages;
  } cases[] = {
      {u"1-3,", {0, 1, 2}},
      {u"3-1", {2, 1, 0}},
      {u"2,2", {1, 1}},
  };
  for (const auto& c : cases) {
    JobPtr job = JobFor(5);
    ASSERT_TRUE(job);
    const size_t before = printers.Jobs().size();
    const int32_t result = RunDialog(job.get(), [&](HWND hwnd) {
      Click(hwnd, print_dlg::kRadioPages);
      SetDlgItemTextW(hwnd, print_dlg::kPageList, c.list);
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    const std::vector<FakeJob> jobs = printers.Jobs();
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back().printer, "Office");
    EXPECT_EQ(PrintedPages(jobs.back()), c.pages);
  }
}

TEST_F(PrintDialogTest, FromToSubsetAndReverseChooseThePages) {
  JobPtr job = JobFor(5);
  ASSERT_TRUE(job);
  EXPECT_EQ(RunDialog(job.get(),
                      [&](HWND hwnd) {
                        Click(hwnd, print_dlg::kRadioFromTo);
                        SetDlgItemTextW(hwnd, print_dlg::kFromList, u"2");
                        Command(hwnd, print_dlg::kFromList, CBN_EDITCHANGE);
                        SetDlgItemTextW(hwnd, print_dlg::kToList, u"99");
                        Command(hwnd, print_dlg::kToList, CBN_EDITCHANGE);
                        // 99 is no page: OK refuses it and the dialog stays.
                        Click(hwnd, IDOK);
                        EXPECT_TRUE(IsWindowVisible(hwnd));
                        SetDlgItemTextW(hwnd, print_dlg::kToList, u"5");
                        Command(hwnd, print_dlg::kToList, CBN_EDITCHANGE);
                        Click(hwnd, IDOK);
                      }),
            IDOK);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(PrintedPages(printers.Jobs()[0]), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0], u"Please enter a valid range.");

  JobPtr odd = JobFor(5);
  EXPECT_EQ(RunDialog(odd.get(),
                      [&](HWND hwnd) {
                        SendDlgItemMessageW(hwnd, print_dlg::kSubset, CB_SETCURSEL, 1, 0);
                        Command(hwnd, print_dlg::kSubset, CBN_SELCHANGE);
                        Click(hwnd, print_dlg::kReverse);
                        Click(hwnd, IDOK);
                      }),
            IDOK);
  ASSERT_EQ(printers.Jobs().size(), 2u);
  EXPECT_EQ(PrintedPages(printers.Jobs()[1]), (std::vector<int>{4, 2, 0}));
}

TEST_F(PrintDialogTest, BadPageListsAreRefusedAtOK) {
  for (const char16_t* list : {u"1,,2", u"-1"}) {
    JobPtr job = JobFor(3);
    ASSERT_TRUE(job);
    messages.Clear();
    EXPECT_EQ(RunDialog(job.get(),
                        [&](HWND hwnd) {
                          Click(hwnd, print_dlg::kRadioPages);
                          SetDlgItemTextW(hwnd, print_dlg::kPageList, list);
                          Click(hwnd, IDOK);
                          EXPECT_TRUE(IsWindowVisible(hwnd));
                          Click(hwnd, IDCANCEL);
                        }),
              IDCANCEL);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], u"Please enter a valid range.");
  }
  EXPECT_TRUE(printers.Jobs().empty());
}

TEST_F(PrintDialogTest, AnotherPrinterTakesTheJob) {
  JobPtr job = JobFor(2);
  ASSERT_TRUE(job);
  EXPECT_EQ(RunDialog(job.get(),
                      [&](HWND hwnd) {
                        const LRESULT lab = SendDlgItemMessageW(
                            hwnd, print_dlg::kPrinterList, CB_FINDSTRINGEXACT,
                            static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"Lab"));
                        ASSERT_GE(lab, 0);
                        SendDlgItemMessageW(hwnd, print_dlg::kPrinterList, CB_SETCURSEL,
                                            static_cast<WPARAM>(lab), 0);
                        Command(hwnd, print_dlg::kPrinterList, CBN_SELCHANGE);
                        EXPECT_EQ(job->Options().paperSize, 9);
                        EXPECT_EQ(Text(hwnd, print_dlg::kCopies).substr(0, 1), u"1");
                        Click(hwnd, IDOK);
                      }),
            IDOK);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].printer, "Lab");
  EXPECT_EQ(printers.Jobs()[0].pages.size(), 2u);
}

TEST_F(PrintDialogTest, ASecondPrintOfTheJobShowsTheDialogAgain) {
  JobPtr job = JobFor(2);
  ASSERT_TRUE(job);
  EXPECT_EQ(RunDialog(job.get(), [&](HWND hwnd) { Click(hwnd, IDCANCEL); }), IDCANCEL);
  EXPECT_EQ(RunDialog(job.get(),
                      [&](HWND hwnd) {
                        EXPECT_EQ(Text(hwnd, print_dlg::kSheetText), u"1 of 2");
                        Click(hwnd, IDOK);
                      }),
            IDOK);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(PrintedPages(printers.Jobs()[0]), (std::vector<int>{0, 1}));
}

// What the "Progress" dialog received from the print worker, seen by a
// message hook as each message leaves this thread's queue. The worker may
// print every sheet before the dialog's loop first waits (on a loaded
// machine it does), so the dialog's own messages are watched rather than
// its loop's wait.
struct ProgressSeen {
  int sheets = 0;
  int finished = 0;
  std::u16string status_at_finish;
};
ProgressSeen g_progress;

LRESULT WatchProgress(int code, WPARAM remove, LPARAM lp) {
  const MSG* msg = reinterpret_cast<const MSG*>(lp);
  char16_t caption[32] = {};
  if (code == HC_ACTION && remove == PM_REMOVE && msg && msg->hwnd &&
      GetWindowTextW(msg->hwnd, caption, 32) > 0 && std::u16string(caption) == u"Progress") {
    if (msg->message == CReader_PrintProgressDialog::kSheetMessage) ++g_progress.sheets;
    if (msg->message == CReader_PrintProgressDialog::kFinishedMessage) {
      ++g_progress.finished;
      g_progress.status_at_finish = Text(msg->hwnd, CReader_PrintProgressDialog::kStatusText);
    }
  }
  return CallNextHookEx(nullptr, code, remove, lp);
}

TEST_F(PrintDialogTest, BackgroundPrintingRunsBehindTheProgressDialog) {
  JobPtr job = JobFor(3);
  ASSERT_TRUE(job);
  job->Options().printInBackground = 1;
  g_progress = {};
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &WatchProgress, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  EXPECT_EQ(RunDialog(job.get(),
                      [&](HWND hwnd) {
                        // While the worker prints, the dialog's loop waits
                        // for its messages.
                        ui.OnModal(
                            {.caption = u"Progress"},
                            [](UiSession& session, HWND) {
                              session.RunUntil([] { return g_progress.finished > 0; });
                            },
                            false);
                        Click(hwnd, IDOK);
                      }),
            IDOK);
  UnhookWindowsHookEx(hook);
  // The finished message follows the last sheet's.
  EXPECT_EQ(g_progress.sheets, 3);
  EXPECT_EQ(g_progress.finished, 1);
  EXPECT_EQ(g_progress.status_at_finish.rfind(u"Printing 3 of 3", 0), 0u)
      << std::string(g_progress.status_at_finish.begin(), g_progress.status_at_finish.end());
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(PrintedPages(printers.Jobs()[0]), (std::vector<int>{0, 1, 2}));
}

}  // namespace print_dialog_test
