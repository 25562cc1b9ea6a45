// The Commenting page of the preferences: the edit and the trackbar kept in
// step, keys that do not close it, and Apply writing the setting and
// dimming the visible popup windows.
#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "gtest/gtest.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/popup/creader_popupwnd.h"
#include "markup/comments/popup/creader_popupwndcontroller.h"
#include "markup/comments/prefs/creader_commentprefsdialog.h"
#include "markup/comments/tests/popup_test_support.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/win/win.h"

namespace popup_test {
namespace comment_prefs_test {

using plat::test::UiSession;
using CommentPrefs = PopupSuite;

std::u16string EditText(HWND dialog) {
  char16_t text[32] = {};
  GetDlgItemTextW(dialog, CReader_CommentPrefsDialog::kEditId, text, 32);
  return text;
}

int TrackbarPos(HWND dialog) {
  return static_cast<int>(
      SendDlgItemMessageW(dialog, CReader_CommentPrefsDialog::kTrackbarId, TBM_GETPOS, 0, 0));
}

struct PrefsSetup : PopupSetup {
  explicit PrefsSetup(UiSession& session) : PopupSetup(session) {
    plat::RegisterSystemControls();
    parent = ui.CreateTopLevel(u"Preferences", DefWindowProcW, RECT{50, 50, 600, 500});
    dialog = module->GetPrefsDialog();
  }
  ~PrefsSetup() {
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    DestroyWindow(parent);
  }
  HWND parent = nullptr;
  CReader_CommentPrefsDialog* dialog = nullptr;
};

TEST_F(CommentPrefs, TheEditAndTheTrackbarFollowEachOther) {
  UiSession ui;
  PrefsSetup setup(ui);
  ASSERT_TRUE(setup.dialog);
  setup.app.GetSettingsStore()->WriteInt(u"Annotation", u"PopupOpacity", 40);
  ASSERT_TRUE(setup.dialog->CreatePage(setup.parent));
  HWND page = setup.dialog->m_hWnd;
  EXPECT_EQ(GetParent(page), setup.parent);
  EXPECT_EQ(EditText(page), u"40");
  EXPECT_EQ(TrackbarPos(page), 40);
  HWND edit = GetDlgItem(page, CReader_CommentPrefsDialog::kEditId);
  HWND trackbar = GetDlgItem(page, CReader_CommentPrefsDialog::kTrackbarId);
  const struct {
    const char16_t* typed;
    const char16_t* shown;
    int position;
  } cases[] = {{u"150", u"100", 100},
               {u"abc", u"0", 0},
               {u"55", u"55", 55},
               {u"-3", u"0", 0},
               // Numbers past 32 bits are still past 100 (or below 0): once
               // they wrapped to 50, -1 or 1.
               {u"4294967346", u"100", 100},
               {u"99999999999999999999", u"100", 100},
               {u"-4294967295", u"0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    SetFocus(edit);
    SetWindowTextW(edit, c.typed);
    SetFocus(trackbar);  // leaving the edit
    ui.RunUntilIdle();
    EXPECT_EQ(EditText(page), c.shown);
    EXPECT_EQ(TrackbarPos(page), c.position);
    EXPECT_EQ(setup.dialog->GetValue(), c.position);
  }
  // The trackbar moved by its keys sets the edit.
  SetFocus(trackbar);
  ui.Key(VK_END);
  EXPECT_EQ(TrackbarPos(page), 100);
  EXPECT_EQ(EditText(page), u"100");
  // Nothing is written before Apply.
  EXPECT_EQ(setup.app.GetSettingsStore()->ReadInt(u"Annotation", u"PopupOpacity", 0), 40u);
  setup.app.GetSettingsStore()->DeleteValue(u"Annotation", u"PopupOpacity");
}

TEST_F(CommentPrefs, EnterEscapeOkAndCancelLeaveThePageOpen) {
  UiSession ui;
  PrefsSetup setup(ui);
  ASSERT_TRUE(setup.dialog->CreatePage(setup.parent));
  HWND page = setup.dialog->m_hWnd;
  ShowWindow(page, SW_SHOW);
  SetFocus(GetDlgItem(page, CReader_CommentPrefsDialog::kEditId));
  MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_FALSE(setup.dialog->PreTranslateMessage(&enter));
  MSG escape{GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_FALSE(setup.dialog->PreTranslateMessage(&escape));
  ui.Key(VK_RETURN);
  ui.Key(VK_ESCAPE);
  SendMessageW(page, WM_COMMAND, IDOK, 0);
  SendMessageW(page, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(IsWindow(page));
  EXPECT_TRUE(IsWindowVisible(page));
}

TEST_F(CommentPrefs, ApplyWritesTheSettingAndDimsEveryVisibleInactiveWindow) {
  UiSession ui;
  PrefsSetup setup(ui);
  setup.app.GetSettingsStore()->WriteInt(u"Annotation", u"PopupOpacity", 20);
  CReader_PopupWndControllerImp* shown = setup.MakeWindow(KL_RECT{10, 10, 250, 170});
  CReader_PopupWndControllerImp* other = setup.MakeWindow(KL_RECT{300, 10, 540, 170});
  CReader_PopupWndControllerImp* hidden = setup.MakeWindow(KL_RECT{10, 300, 250, 460}, false);
  EXPECT_EQ(PopupSetup::WindowOf(shown)->GetTransparency(), 51);
  EXPECT_EQ(PopupSetup::WindowOf(hidden)->GetTransparency(), 51);
  CReader_CommentPrefsPage* page = setup.module->GetPrefsPage();
  ASSERT_TRUE(page);
  page->CreatePage(setup.parent);
  ASSERT_TRUE(setup.dialog->m_hWnd);
  setup.dialog->SetValue(70);
  page->ApplyPage();
  EXPECT_EQ(setup.app.GetSettingsStore()->ReadInt(u"Annotation", u"PopupOpacity", 0), 70u);
  EXPECT_EQ(PopupSetup::WindowOf(shown)->GetTransparency(), 178);
  EXPECT_EQ(PopupSetup::WindowOf(other)->GetTransparency(), 178);
  EXPECT_EQ(PopupSetup::WindowOf(hidden)->GetTransparency(), 51);  // not visible
  page->DestroyPage();
  EXPECT_FALSE(setup.dialog->m_hWnd);
  // The page is one of the application's preference pages.
  bool listed = false;
  for (IReader_PreferencePage* listed_page : setup.app.GetPreferencePages())
    listed = listed || listed_page == page;
  EXPECT_TRUE(listed);
  setup.app.GetSettingsStore()->DeleteValue(u"Annotation", u"PopupOpacity");
}

}  // namespace comment_prefs_test
}  // namespace popup_test
