// The Preferences dialog from the started reader's command 2275: what its
// OK asks of the main frame (the tab width, the menu bar's own row, the
// recent-file list) and the pages a fixed interface language leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "dialogs/cpdf_dlgpreferences.h"
#include "dialogs/cpdf_dlgprefgeneral.h"
#include "dialogs/cpdf_dlgprefpage.h"
#include "dialogs/cpdf_dlgprefreading.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/testing/controls_session.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfsplitterwnd.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/startup/creader_recentfilelist.h"
#include "shell/startup/tests/started_reader.h"
#include "shell/view/cpdf_tvpreview.h"

namespace frame_preferences_test {
namespace {

using plat::test::UiSession;

std::vector<std::u16string> PageNames(HWND dialog) {
  HWND list = ::GetDlgItem(dialog, CPDF_DlgPreferences::kPageList);
  std::vector<std::u16string> names;
  const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t text[128] = {};
    ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    names.push_back(text);
  }
  return names;
}

class FramePreferences : public started_reader::StartedReader {
 protected:
  void SetUp() override {
    const CReader_Preferences& p = Reader_GetPreferences();
    saved_ = {p.nTabMaxWidth, p.nRecentlyUseListSize, p.bMenuExclusiveRow, p.nMsaaMode};
    saved_item_ = p.nPreferItem;
    started_reader::StartedReader::SetUp();
  }
  // The record is the process's; the next test starts from the values
  // before.
  void TearDown() override {
    started_reader::StartedReader::TearDown();
    CReader_Preferences& p = Reader_GetPreferences();
    p.nTabMaxWidth = saved_[0];
    p.nRecentlyUseListSize = saved_[1];
    p.bMenuExclusiveRow = saved_[2];
    p.nMsaaMode = saved_[3];
    p.nPreferItem = saved_item_;
  }

  // Command 2275 with action run on the dialog once its first page shows;
  // answers whether the dialog came up.
  bool RunPreferences(const std::function<void(UiSession&, CPDF_DlgPreferences&, HWND)>& action) {
    bool shown = false;
    ui_->OnModal(
        plat::test::FromTemplate(CPDF_DlgPreferences::kTemplateId), [&](UiSession& s, HWND window) {
          s.RunUntilIdle();
          auto* dialog = FwDynamicDowncast<CPDF_DlgPreferences>(FwWnd::FromHandlePermanent(window));
          if (!dialog) {
            ::EndDialog(window, IDCANCEL);
            return;
          }
          shown = true;
          action(s, *dialog, window);
        });
    ::SendMessageW(Frame()->m_hWnd, WM_COMMAND, kPreferencesCommand, 0);
    ui_->Settle();
    return shown;
  }
  static HWND General(CPDF_DlgPreferences& dialog) {
    CPDF_DlgPrefPage* page = dialog.GetBuiltinPage(CPDF_DlgPreferences::kGeneral);
    return page ? page->m_hWnd : nullptr;
  }
  // The General page's menu-row box set to on, then OK.
  bool OkWithMenuRow(bool on) {
    return RunPreferences([on](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
      ::CheckDlgButton(General(dialog), CPDF_DlgPrefGeneral::kMenuExclusiveRow,
                       on ? BST_CHECKED : BST_UNCHECKED);
      plat::test::PressButton(IDOK)(s, window);
    });
  }

  // The values the tests change: tab width, recent-list size, menu row,
  // reading mode.
  std::array<int32_t, 4> saved_{};
  CKL_WideString saved_item_;
};

TEST_F(FramePreferences, OkGivesTheDocumentTabsTheNewWidthAndResizesTheRecentList) {
  ASSERT_TRUE(Start());
  const struct {
    const char16_t* width;
    const char16_t* recent;
    int expected_width;
    int expected_recent;  // 0: no list at all
  } cases[] = {{u"300", u"7", 300, 7}, {u"100", u"0", 140, 0}, {u"360", u"2", 360, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.expected_width);
    ASSERT_TRUE(RunPreferences([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
      plat::test::SetItemText(CPDF_DlgPrefGeneral::kTabWidth, c.width)(s, General(dialog));
      CPDF_DlgPrefPage* history = dialog.GetBuiltinPage(CPDF_DlgPreferences::kHistory);
      ASSERT_NE(history, nullptr);
      plat::test::SetItemText(1332, c.recent)(s, history->m_hWnd);
      plat::test::PressButton(IDOK)(s, window);
    }));
    EXPECT_EQ(Frame()->GetMDIClientArea().GetTabAreaOptions().max_tab_width, c.expected_width);
    CReader_RecentFileList* list = app_->GetRecentFileList();
    EXPECT_EQ(list ? list->GetSize() : 0, c.expected_recent);
  }
}

TEST_F(FramePreferences, TheMenuBarGivesUpItsRowAndTakesANewFirstRowAgain) {
  ASSERT_TRUE(Start());
  KitControlBar* menu = Frame()->GetKitMenuBar();
  ASSERT_NE(menu, nullptr);
  KitDockBar* top = Frame()->GetDockBar(kKitDockBarTop);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(menu->m_bExclusiveRow);
  ASSERT_FALSE(top->Rows().empty());
  // Docking again is for a menu bar on screen.
  Frame()->ShowMenuBar();
  ASSERT_TRUE(menu->IsVisible());

  ASSERT_TRUE(OkWithMenuRow(false));
  EXPECT_FALSE(menu->m_bExclusiveRow);
  EXPECT_EQ(Reader_GetPreferences().bMenuExclusiveRow, 0);

  // A toolbar moved into the menu bar's row, as a user may now do; turning
  // the row back on takes the menu bar out to a row of its own, first.
  const auto& rows = top->Rows();
  const int menu_row = top->RowOf(menu);
  ASSERT_GE(menu_row, 0);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (static_cast<int>(r) == menu_row || rows[r].empty()) continue;
    Frame()->DockControlBarLeftOf(rows[r].front(), menu);
    break;
  }
  Frame()->RecalcLayout();
  ASSERT_GT(top->Rows()[top->RowOf(menu)].size(), 1u);

  ASSERT_TRUE(OkWithMenuRow(true));
  EXPECT_TRUE(menu->m_bExclusiveRow);
  ASSERT_EQ(top->RowOf(menu), 0);
  EXPECT_EQ(top->Rows()[0].size(), 1u);
  RECT bar{}, dock{};
  menu->GetWindowRect(&bar);
  top->GetWindowRect(&dock);
  EXPECT_EQ(bar.top, dock.top) << "the menu bar is the top row";
}

TEST_F(FramePreferences, TheReadingPageRefreshesEveryPaneOfEveryDocument) {
  pdfview_test::EnsureModules();
  const std::string pdf = (folder_ / "sixty.pdf").string();
  std::ofstream(pdf, std::ios::binary) << pdfview_test::MakePdf(60);
  Reader_GetPreferences().nMsaaMode = 0;
  ASSERT_TRUE(Start());
  ASSERT_EQ(Frame()->OpenFile(CKL_WideString::FromUTF8(pdf.c_str()), nullptr, 1, 1, 0), 1);
  ui_->Settle();
  ASSERT_EQ(CPDFChildFrame::GetFrames().size(), 1u);
  CPDFChildFrame* child = CPDFChildFrame::GetFrames().front();
  ::SendMessageW(child->m_hWnd, WM_COMMAND, kCmdFourPaneSplit, 0);
  ui_->Settle();
  auto modes = [&] {
    std::vector<int32_t> found;
    child->GetSplitter().ForEachPane([&](int, int, CPDFView* view) {
      if (view && view->GetPageWindow())
        found.push_back(view->GetPageWindow()->GetAccessibilityMode());
    });
    return found;
  };
  ASSERT_EQ(modes(), (std::vector<int32_t>{0, 0, 0, 0}));
  ASSERT_TRUE(RunPreferences([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
    HWND reading = dialog.GetBuiltinPage(CPDF_DlgPreferences::kReading)->m_hWnd;
    // "Only read the currently visible pages" (mode 1) is the first item.
    HWND combo = ::GetDlgItem(reading, CPDF_DlgPrefReading::kModeCombo);
    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    ::SendMessageW(reading, WM_COMMAND, MAKEWPARAM(CPDF_DlgPrefReading::kModeCombo, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
    plat::test::PressButton(IDOK)(s, window);
  }));
  EXPECT_EQ(modes(), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(FramePreferences, AFixedInterfaceLanguageLeavesOutTheLanguagesPage) {
  ConfigureLanguage("49014");
  WriteLanguageFile(
      "lang_fr_fr.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Strings/></Language>\n");
  ASSERT_TRUE(Start());
  std::vector<std::u16string> names;
  ASSERT_TRUE(RunPreferences([&](UiSession&, CPDF_DlgPreferences& dialog, HWND window) {
    names = PageNames(window);
    EXPECT_EQ(dialog.GetBuiltinPage(CPDF_DlgPreferences::kLanguages), nullptr);
    ::EndDialog(window, IDCANCEL);
  }));
  // The modules' pages follow.
  names.resize(std::min<size_t>(names.size(), 10));
  EXPECT_EQ(names,
            (std::vector<std::u16string>{u"Documents", u"Accessibility", u"Page Display",
                                         u"General", u"Full Screen", u"File Associations",
                                         u"JavaScript", u"History", u"Reading", u"Trust Manager"}));
}

}  // namespace
}  // namespace frame_preferences_test
