// The UI manager's add-a-page operation answered by the started reader's
// main frame: pages go to a CTabSheet by key, any other window answers 0,
// and the sheet's current page comes back.
#include <gtest/gtest.h>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/ctabsheet.h"
#include "platform/controls/controls_api.h"
#include "platform/win/win.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_tabsheet_test {
namespace {

class FrameTabSheet : public started_reader::StartedReader {};

TEST_F(FrameTabSheet, PagesGoToATabSheetAndNowhereElse) {
  ASSERT_TRUE(Start());
  CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
  ASSERT_NE(ui, nullptr);
  HWND holder = CreateWindowExW(0, u"Static", nullptr, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
  HWND tabs = CreateWindowExW(0, u"SysTabControl32", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                              holder, nullptr, nullptr, nullptr);
  FwWnd fonts, description, plain;
  fonts.Attach(CreateWindowExW(0, u"Static", nullptr, WS_CHILD, 0, 0, 10, 10, holder, nullptr,
                               nullptr, nullptr));
  description.Attach(CreateWindowExW(0, u"Static", nullptr, WS_CHILD, 0, 0, 10, 10, holder, nullptr,
                                     nullptr, nullptr));
  plain.Attach(tabs);
  EXPECT_EQ(ui->AddPreferencePage(&plain, CKL_WideString(u"Fonts"), &fonts, 100), 0)
      << "a tab control that is no tab sheet";
  EXPECT_EQ(ui->GetTabSheetPage(&plain), nullptr);
  plain.Detach();

  CTabSheet sheet;
  ASSERT_TRUE(sheet.SubclassWindow(tabs));
  EXPECT_EQ(ui->AddPreferencePage(&sheet, CKL_WideString(u"Fonts"), &fonts, 100), 1);
  EXPECT_EQ(ui->AddPreferencePage(&sheet, CKL_WideString(u"Description"), &description, 100), 1);
  EXPECT_EQ(ui->AddPreferencePage(&sheet, CKL_WideString(u"None"), nullptr, 200), 1)
      << "a page without a dialog";
  ASSERT_EQ(sheet.GetPageCount(), 3);
  EXPECT_EQ(sheet.GetPageName(0), CKL_WideString(u"Description"));
  EXPECT_EQ(sheet.GetPage(0), description.m_hWnd);
  EXPECT_EQ(sheet.GetPage(1), nullptr);
  sheet.ShowPages(CKL_WideString(u"Fonts"));
  FwWnd* current = ui->GetTabSheetPage(&sheet);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->m_hWnd, fonts.m_hWnd);
  sheet.UnsubclassWindow();
  DestroyWindow(holder);
  fonts.Detach();
  description.Detach();
}

}  // namespace
}  // namespace frame_tabsheet_test
