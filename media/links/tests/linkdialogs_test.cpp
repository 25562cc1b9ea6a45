// The wait and named-position dialogs run in the headless session: the
// job's thread, the pause after it, the failure to start, the keys that do
// nothing, the message that grows the dialog, and the sorted names with
// the entry the user picked.
#include <atomic>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "gtest/gtest.h"
#include "media/links/creader_createlinkdlg.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_namedpositiondlg.h"
#include "media/links/creader_waitdlg.h"
#include "media/links/tests/link_test_util.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace linkdialogs_test {
namespace {

using plat::test::UiSession;

struct RecordingJob : CReader_WaitJob {
  void Run(void* data) override {
    thread = GetCurrentThreadId();
    data_seen = data;
    ++runs;
  }
  std::atomic<DWORD> thread{0};
  std::atomic<void*> data_seen{nullptr};
  std::atomic<int> runs{0};
};

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

TEST(LinkWaitDlg, RunsTheJobOnAWorkerAndStaysUpHalfASecondAfterIt) {
  UiSession ui;
  app_test::UiFixture f;
  RecordingJob job;
  int data = 7;
  bool keys_ignored = false;
  // Enter and Esc while waiting leave the dialog up.
  ui.OnModal(plat::test::FromTemplate(CReader_WaitDlg::kTemplateId), [&](UiSession& s, HWND d) {
    s.Key(VK_RETURN);
    s.Key(VK_ESCAPE);
    keys_ignored = IsWindow(d) && IsWindowVisible(d);
  });
  // Then the session clock runs on while the dialog waits.
  ui.OnModal(plat::test::FromTemplate(CReader_WaitDlg::kTemplateId), UiSession::KeepAdvancing(50),
             false);
  CReader_WaitDlg dialog(nullptr, &job, &data, &f.app);
  dialog.SetMessage(u"Working ...");
  const DWORD before = GetTickCount();
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_GE(GetTickCount() - before, CReader_WaitDlg::kPauseAfterJob);
  EXPECT_EQ(job.runs, 1);
  EXPECT_EQ(job.data_seen, &data);
  EXPECT_NE(job.thread, GetCurrentThreadId());
  EXPECT_TRUE(keys_ignored);
  // The icon moved on with the 250 ms timer meanwhile.
  EXPECT_NE(dialog.GetFrame(), 0);
}

TEST(LinkWaitDlg, AWorkerThatCannotStartEndsWithTwoAndRunsNothing) {
  UiSession ui;
  app_test::UiFixture f;
  RecordingJob job;
  CReader_WaitDlg::FailNextThreadStartForTesting();
  CReader_WaitDlg dialog(nullptr, &job, nullptr, &f.app);
  EXPECT_EQ(dialog.DoModal(), 2);
  EXPECT_EQ(job.runs, 0);
}

TEST(LinkWaitDlg, AMessageWiderThanTheWrapWidthGrowsTheDialog) {
  UiSession ui;
  app_test::UiFixture f;
  struct Case {
    const char* name;
    std::u16string message;
    bool grows;
  } cases[] = {
      {"short", u"Please wait.", false},
      {"long", std::u16string(60, u'x') + u" " + std::u16string(400, u'y') + u" end", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT template_size{}, shown{};
    // Without a job the dialog waits for its owner: the script reads it
    // and ends it.
    ui.OnModal(plat::test::FromTemplate(CReader_WaitDlg::kTemplateId), [&](UiSession&, HWND d) {
      shown = WindowRect(d);
      RECT units{0, 0, 220, 56};
      MapDialogRect(d, &units);
      template_size = units;
      EndDialog(d, 1);
    });
    CReader_WaitDlg dialog(nullptr, nullptr, nullptr, &f.app);
    dialog.SetMessage(CKL_WideString(c.message.c_str()));
    dialog.DoModal();
    const int width = shown.right - shown.left;
    const int height = shown.bottom - shown.top;
    if (c.grows) {
      EXPECT_GT(width, CReader_WaitDlg::kWrapWidth);
      EXPECT_GT(height, template_size.bottom + 10);
    } else {
      EXPECT_LT(width, CReader_WaitDlg::kWrapWidth / 2);
      EXPECT_LT(height, template_size.bottom + 40);
    }
  }
}

// The list shows the names sorted with the first preselected; OK answers
// the chosen entry's place in the caller's list, so two entries of the
// same text stay apart. Without names only Cancel closes it.
TEST(LinkNamedPositionDlg, ShowsTheNamesSortedAndAnswersThePickedEntry) {
  UiSession ui;
  app_test::UiFixture f;
  using Dlg = CReader_NamedPositionDlg;
  std::vector<std::u16string> listed;
  bool ok_enabled = false;
  ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    HWND list = GetDlgItem(d, Dlg::kListId);
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t text[64] = {};
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      listed.push_back(text);
    }
    ok_enabled = IsWindowEnabled(GetDlgItem(d, IDOK));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    plat::test::PressButton(IDOK)(s, d);
  });
  Dlg dialog(&f.app, nullptr);
  dialog.GetNames() = {u"b", u"a", u"Z\u00fcrich", u"c"};
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"a", u"b", u"c", u"Z\u00fcrich"}));
  EXPECT_TRUE(ok_enabled);
  EXPECT_TRUE(dialog.GetSelectedName() == u"c");
  EXPECT_EQ(dialog.GetSelectedIndex(), 3);

  ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    ok_enabled = IsWindowEnabled(GetDlgItem(d, IDOK));
    plat::test::PressButton(IDCANCEL)(s, d);
  });
  Dlg empty(&f.app, nullptr);
  EXPECT_EQ(empty.DoModal(), IDCANCEL);
  EXPECT_FALSE(ok_enabled);
  EXPECT_TRUE(empty.GetSelectedName().IsEmpty());
  EXPECT_EQ(empty.GetSelectedIndex(), -1);
}

// When the listing's worker cannot start, the Create Link dialog finds no
// names even in a file that has some: the error box, and the dialog stays
// for another choice.
TEST(LinkCreateDlg, AListingThatCannotStartShowsTheEmptyListError) {
  UiSession ui;
  app_test::UiFixture f;
  pdftest::TempDir dir;
  ASSERT_TRUE(linktest::WriteFile(
      dir.Path("n.pdf"),
      linktest::MakeLinkPdf({"<< /Type /Annot /Subtype /Link /Rect [10 10 50 50] >>"}, 1,
                            "/Names << /Dests << /Names [(a) [3 0 R /Fit]] >> >>")));
  linktest::LinkFile file(dir.Path("n.pdf"));
  ASSERT_EQ(file.links.size(), 1u);
  using Dlg = CReader_CreateLinkDlg;
  bool stayed = false;
  ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId),
             plat::test::Steps({plat::test::CheckButton(Dlg::kRadioPageView, BST_UNCHECKED),
                                plat::test::CheckButton(Dlg::kRadioNamed),
                                plat::test::PressButton(Dlg::kNextButton),
                                [&](UiSession&, HWND d) { stayed = IsWindowVisible(d); },
                                plat::test::CheckButton(Dlg::kRadioNamed, BST_UNCHECKED),
                                plat::test::CheckButton(Dlg::kRadioPageView),
                                plat::test::PressButton(Dlg::kNextButton)}));
  plat::test::WindowMatch box;
  box.text =
      u"There are no named positions available in the current document!\r\n"
      u"Please select another option to continue.";
  bool error_shown = false;
  ui.OnModal(box, plat::test::Steps({[&](UiSession&, HWND) { error_shown = true; },
                                     plat::test::PressButton(IDOK)}));
  CReader_WaitDlg::FailNextThreadStartForTesting();
  Dlg dialog(&f.app, file.link(0), nullptr);
  EXPECT_EQ(dialog.DoModal(), kCreateLinkPickView);
  EXPECT_TRUE(error_shown);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(file.link(0)->GetAction(), nullptr);
}

}  // namespace
}  // namespace linkdialogs_test
