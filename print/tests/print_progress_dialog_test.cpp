// The progress dialog of background printing, driven by a fake worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/controls/win_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "print/dialog/creader_printprogressdialog.h"
#include "print/render/creader_printrunner.h"

namespace print_progress_dialog_test {

std::atomic<int> g_step{0};
std::atomic<int> g_posted{0};
std::atomic<bool> g_worker_ended{false};
CReader_PrintProgressSink* g_sink = nullptr;

bool WaitFor(const std::function<bool()>& predicate) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Reports sheet 0 of 4, then band 3 of 8, each when the test asks; then
// waits for Cancel, reports the end and, like a worker showing its failure
// box after that, goes on a little before it returns.
int32_t FakeWorker(CReader_PrintRunner* runner) {
  WaitFor([] { return g_step.load() >= 1; });
  g_sink->OnSheetPrinted(0, 4);
  g_posted = 1;
  WaitFor([] { return g_step.load() >= 2; });
  g_sink->OnBandPrinted(3, 8);
  g_posted = 2;
  WaitFor([runner] { return runner->IsCancelled(); });
  g_sink->OnFinished();
  g_posted = 3;
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  g_worker_ended = true;
  return 1;
}

std::u16string Text(HWND dialog, int id) {
  char16_t buffer[256] = {};
  GetDlgItemTextW(dialog, id, buffer, 256);
  return buffer;
}

TEST(PrintProgressDialog, ShowsReportsAndClosesWhenTheWorkerFinishes) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  CReader_PrintRunner runner;
  bool answered = false;
  {
    CReader_PrintProgressDialog dialog(&runner, nullptr, &FakeWorker);
    g_sink = &dialog;
    ui.OnModal({.caption = u"Progress"}, [&](plat::test::UiSession& session, HWND hwnd) {
      answered = true;
      g_step = 1;
      ASSERT_TRUE(
          session.RunUntil([hwnd] { return Text(hwnd, 18268).rfind(u"Printing 1", 0) == 0; }));
      EXPECT_EQ(Text(hwnd, 18268), u"Printing 1 of 4 : 25 %");
      EXPECT_EQ(SendDlgItemMessageW(hwnd, 18200, PBM_GETPOS, 0, 0), 1);
      EXPECT_EQ(SendDlgItemMessageW(hwnd, 18200, PBM_GETRANGE, FALSE, 0), 4);
      g_step = 2;
      ASSERT_TRUE(session.RunUntil([hwnd] { return Text(hwnd, 18268).rfind(u"Flat", 0) == 0; }));
      EXPECT_EQ(Text(hwnd, 18268), u"Flattening : 37%");
      EXPECT_EQ(SendDlgItemMessageW(hwnd, 18200, PBM_GETPOS, 0, 0), 3);
      EXPECT_EQ(SendDlgItemMessageW(hwnd, 18200, PBM_GETRANGE, FALSE, 0), 8);
      // Cancel only asks the runner to stop; twice is harmless.
      SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
      SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
      EXPECT_TRUE(IsWindow(hwnd));
      EXPECT_TRUE(runner.IsCancelled());
      ASSERT_TRUE(session.RunUntil([] { return g_posted.load() == 3; }));
      session.RunUntilIdle();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  EXPECT_TRUE(answered);
  // The dialog waited for the worker before it went.
  EXPECT_TRUE(g_worker_ended.load());
}

TEST(PrintProgressDialog, FormatsCounts) {
  const int32_t numbers[] = {1, 200, 0};
  EXPECT_EQ(std::u16string(Print_FormatCounts(u"Printing %d of %d : %d ", numbers, 3)),
            u"Printing 1 of 200 : 0 ");
  EXPECT_EQ(std::u16string(Print_FormatCounts(u"%d %d %s", numbers, 1)), u"1 %d %s");
}

}  // namespace print_progress_dialog_test
