// Command state on real popup menus: a frame updates each popup from
// WM_INITMENUPOPUP through its routing, and the session reads what the
// menu showed when it chose an item.
#include <gtest/gtest.h>

#include "fw_test_targets.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_menu.h"

namespace {

using fwtest::Log;

class MenuFrame : public fwtest::TestFrame {
 public:
  void OnInitMenuPopup(HMENU popup, UINT, BOOL system_menu) override {
    if (!system_menu) FwUpdateMenuCmdUI(this, popup, auto_enable);
  }
  BOOL auto_enable = TRUE;
};

struct MenuSetup {
  fwtest::TestRoutingApp app;
  fwtest::TestTemplate templ;
  fwtest::TestDoc doc;
  fwtest::TestView view;
  MenuFrame frame;
  HMENU menu = nullptr;

  MenuSetup() {
    doc.templ = &templ;
    view.doc = &doc;
    frame.view = &view;
    frame.CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350},
                   nullptr, 0);
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, fwtest::kViewAndFrame, u"Both");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, fwtest::kFrameOnly, u"Frame");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, fwtest::kDocOnly, u"Doc");
    AppendMenuW(menu, MF_STRING, fwtest::kNobody, u"Nobody");
    AppendMenuW(menu, MF_STRING, 0, u"No command");
    HMENU first_updated = CreatePopupMenu();  // its first item's update disables it
    AppendMenuW(first_updated, MF_STRING, fwtest::kTemplateOnly, u"Template");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(first_updated), u"Updated");
    HMENU unhandled = CreatePopupMenu();
    AppendMenuW(unhandled, MF_STRING, fwtest::kNobody + 50, u"None");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(unhandled), u"Unhandled");
    HMENU later = CreatePopupMenu();  // only a later item is handled
    AppendMenuW(later, MF_STRING, fwtest::kNobody + 51, u"None");
    AppendMenuW(later, MF_STRING, fwtest::kDocOnly, u"Doc");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(later), u"Later");
    AppendMenuW(menu, MF_STRING, fwtest::kRadio, u"Radio");
    AppendMenuW(menu, MF_STRING, fwtest::kAppOnly, u"App");
    AppendMenuW(menu, MF_STRING, ID_FILE_MRU_FILE1, u"Recent");
    AppendMenuW(menu, MF_STRING, fwtest::kContinued, u"Last");
    Log().clear();
  }
  ~MenuSetup() {
    DestroyMenu(menu);
    frame.DestroyWindow();
  }
  UINT Track() {
    return static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame.m_hWnd, nullptr));
  }
};

TEST(FwCmdUI, PopupItemsFollowTheirUpdateHandlersAndAutomaticEnabling) {
  plat::test::UiSession ui;
  const char* with_auto =
      "Both [100] checked\n"
      "Frame [101]\n"
      "-----\n"
      "Doc [102]\n"
      "Nobody [106] grayed\n"
      "No command [0]\n"
      "Updated > grayed\n"
      "  Template [103]\n"
      "Unhandled > grayed\n"
      "  None [156]\n"
      "Later >\n"
      "  None [157]\n"
      "  Doc [102]\n"
      "Radio [120] radio\n"
      "From the app [104]\n"
      "&1 file [57616]\n"
      "&2 file [57617]\n"
      "&3 file [57618]\n"
      "Last [107] grayed\n";
  const char* without_auto =
      "Both [100] checked\n"
      "Frame [101]\n"
      "-----\n"
      "Doc [102]\n"
      "Nobody [106]\n"
      "No command [0]\n"
      "Updated > grayed\n"
      "  Template [103]\n"
      "Unhandled >\n"
      "  None [156]\n"
      "Later >\n"
      "  None [157]\n"
      "  Doc [102]\n"
      "Radio [120] radio\n"
      "From the app [104]\n"
      "&1 file [57616]\n"
      "&2 file [57617]\n"
      "&3 file [57618]\n"
      "Last [107] grayed\n";
  for (BOOL auto_enable : {TRUE, FALSE}) {
    MenuSetup m;
    m.frame.auto_enable = auto_enable;
    ui.AnswerMenu(fwtest::kDocOnly);
    EXPECT_EQ(m.Track(), fwtest::kDocOnly);
    ASSERT_FALSE(ui.Menus().empty());
    EXPECT_EQ(plat::test::UiSession::MenuText(ui.Menus().back()),
              auto_enable ? with_auto : without_auto);
    EXPECT_EQ(m.view.recent_updates, 1) << "the inserted items are not rebuilt again";
  }
}

TEST(FwCmdUI, ARebuildThatShrinksTheMenuEndsTheUpdateInBounds) {
  plat::test::UiSession ui;
  MenuSetup m;
  m.view.recent_count = 0;  // the recent items are removed, none inserted
  ui.AnswerMenu(fwtest::kDocOnly);
  EXPECT_EQ(m.Track(), fwtest::kDocOnly);
  const std::string text = plat::test::UiSession::MenuText(ui.Menus().back());
  EXPECT_EQ(text.find("file"), std::string::npos) << text;
  EXPECT_NE(text.find("Last [107] grayed"), std::string::npos) << text;
}

TEST(FwCmdUI, OtherFormsChangeTheirWindow) {
  plat::test::UiSession ui;
  fwtest::TestRoutingApp app;
  FwWnd parent;
  parent.CreateEx(0, nullptr, u"Bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 300, 200}, nullptr,
                  0);
  FwWnd pane;
  pane.Create(nullptr, u"pane", WS_VISIBLE, {0, 0, 100, 20}, &parent, 5);
  FwCmdUI state;
  state.m_pOther = &pane;
  state.m_nID = fwtest::kAppOnly;
  EXPECT_TRUE(state.DoUpdate(&app, TRUE));
  WCHAR text[64];
  GetWindowTextW(pane.m_hWnd, text, 64);
  EXPECT_EQ(std::u16string(text), u"From the app");
  state.m_nID = fwtest::kNobody;
  EXPECT_FALSE(state.DoUpdate(&app, TRUE));
  EXPECT_FALSE(pane.IsWindowEnabled()) << "nothing handles it";
  state.m_nID = ID_APP_EXIT;
  EXPECT_FALSE(state.DoUpdate(&app, TRUE));
  EXPECT_TRUE(pane.IsWindowEnabled()) << "a command handler enables it";
  parent.DestroyWindow();
}

}  // namespace
