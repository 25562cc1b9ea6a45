// The session's shell records: launches in order with the backend's tray
// and beep records, the default decisions, and the test's own answers.
#include <gtest/gtest.h>

#include "platform/system/launch_recorder.h"
#include "platform/testing/ui_session.h"

namespace {

using plat::LaunchKind;

TEST(UiSessionShell, LaunchesAreRecordedInOrderAndAnsweredAsTheTestSays) {
  plat::test::UiSession ui;
  const plat::LaunchDecision open = plat::ReportLaunch({LaunchKind::kShellExecute, "shell open a"});
  EXPECT_FALSE(open.run);
  EXPECT_FALSE(open.answered);
  MessageBeep(MB_ICONHAND);
  const plat::LaunchDecision process =
      plat::ReportLaunch({LaunchKind::kCreateProcess, "process /bin/true"});
  EXPECT_TRUE(process.run);
  EXPECT_FALSE(plat::ReportLaunch({LaunchKind::kMail, "mail to x"}).run);
  ui.SetShellResult(LaunchKind::kCreateProcess, 2);
  const plat::LaunchDecision refused =
      plat::ReportLaunch({LaunchKind::kCreateProcess, "process /bin/false"});
  EXPECT_FALSE(refused.run);
  EXPECT_TRUE(refused.answered);
  EXPECT_EQ(refused.result, 2);
  EXPECT_EQ(ui.ShellCalls(),
            (std::vector<std::string>{"shell open a", "beep 16", "process /bin/true", "mail to x",
                                      "process /bin/false"}));
}

TEST(UiSessionShell, WithoutASessionEveryLaunchRuns) {
  { plat::test::UiSession ui; }
  EXPECT_TRUE(plat::ReportLaunch({LaunchKind::kShellExecute, "shell open a"}).run);
}

}  // namespace
