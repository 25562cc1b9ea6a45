// Dialog 797: its texts with the report's folder, the link to the ticket
// page opened through the shell, and OK.
#include "dialogs/creader_dlgcrashreport.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/resources/reader_resources.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace creader_dlgcrashreport_test {

namespace {

using plat::test::UiSession;

std::u16string ItemText(HWND dialog, int id) {
  char16_t buffer[1024] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 1024);
  return buffer;
}

TEST(CrashReportDialog, NamesTheFolderAndOpensTheTicketPage) {
  Reader_RegisterProgramResources();
  UiSession ui;
  plat::test::TestApp app;
  std::u16string texts[4], link;
  COLORREF link_colour = 0;
  ui.OnModal(plat::test::FromTemplate(CReader_DlgCrashReport::kTemplateId),
             [&](UiSession& s, HWND dialog) {
               const int ids[] = {1383, 1382, 1381, 1380};
               for (int i = 0; i < 4; ++i) texts[i] = ItemText(dialog, ids[i]);
               HWND control = ::GetDlgItem(dialog, CReader_DlgCrashReport::kLink);
               link = ItemText(dialog, CReader_DlgCrashReport::kLink);
               // The underline is drawn in the link colour along the text.
               RECT client{};
               ::GetClientRect(control, &client);
               for (int x = 0; x < client.right && !link_colour; ++x)
                 for (int y = 0; y < client.bottom; ++y)
                   if (s.Pixel(control, {x, y}) == RGB(0, 0, 238)) link_colour = RGB(0, 0, 238);
               s.Click(control, {2, 2});
               plat::test::PressButton(IDOK)(s, dialog);
             });
  CReader_DlgCrashReport dialog(u"/home/u/.local/state/kelstreader",
                                u"https://example.org/redirect.php?title=crash");
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(texts[0],
            u"Kelst Reader has encountered a problem and needs to close. We are sorry for the "
            u"inconvenience.");
  EXPECT_EQ(texts[1], u"Please tell us about the problem.");
  EXPECT_EQ(texts[2],
            u"We have created an error report named \"CRASHLOG.TXT\" in the folder "
            u"/home/u/.local/state/kelstreader. Please report it to ");
  EXPECT_EQ(texts[3].rfind(u"to help us improve Kelst Reader.", 0), 0u);
  EXPECT_FALSE(link.empty());
  EXPECT_EQ(link_colour, RGB(0, 0, 238));
  const std::vector<std::string> calls = ui.ShellCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_NE(calls.back().find("xdg-open https://example.org/redirect.php?title=crash"),
            std::string::npos)
      << calls.back();
}

}  // namespace

}  // namespace creader_dlgcrashreport_test
