// The store's settings popup and about box: the hit table, each entry's
// target, what closes the popup without acting, and the about box's
// version and acknowledgements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "bookstore/creader_dlgabout.h"
#include "bookstore/creader_storesettingsmenu.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace settingsmenu_test {
namespace {

using M = CReader_StoreSettingsMenu;
using plat::test::FromTemplate;
using plat::test::UiSession;

TEST(SettingsMenu, HitTable) {
  const struct {
    POINT at;
    int hit;
  } cases[] = {{{-1, 20}, M::kOutside}, {{118, 20}, M::kOutside}, {{59, 5}, M::kNoEntry},
               {{59, 30}, M::kUpdate},  {{59, 47}, M::kNoEntry},  {{59, 60}, M::kFeedback},
               {{59, 97}, M::kNetwork}, {{59, 130}, M::kHelp},    {{59, 163}, M::kAbout},
               {{1, 163}, M::kNoEntry}, {{59, 180}, M::kNoEntry}};
  for (const auto& c : cases) EXPECT_EQ(M::HitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
}

class Popup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { (void)Reader_GetRuntimeState(); }
  void SetUp() override {
    Reader_RegisterProgramResources();
    M::SetOpenerForTests([this](int hit) { opened.push_back(hit); });
  }
  void TearDown() override { M::SetOpenerForTests(nullptr); }
  // Runs the popup at 100, 100 with one action; its answer.
  INT_PTR Run(const std::function<void(HWND)>& act, RECT* placed = nullptr) {
    ui_.ui.OnModal(FromTemplate(M::kTemplateId), [&](UiSession& s, HWND menu) {
      if (placed) ::GetWindowRect(menu, placed);
      act(menu);
      s.RunUntilIdle();
      if (::IsWindow(menu) && ::IsWindowVisible(menu) && ::GetCapture() == menu)
        ::SendMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    M menu;
    menu.SetPosition(POINT{100, 100});
    return menu.DoModal();
  }
  bookstore_test::BookstoreUi ui_;
  std::vector<int> opened;
};

TEST_F(Popup, AReleaseOverAnEntryOpensItsTarget) {
  RECT placed{};
  EXPECT_EQ(Run([](HWND m) { ::SendMessageW(m, WM_LBUTTONUP, 0, MAKELPARAM(59, 163)); }, &placed),
            IDOK);
  EXPECT_EQ(placed.left, 100);
  EXPECT_EQ(placed.top, 100);
  EXPECT_EQ(placed.right - placed.left, M::kWidth);
  EXPECT_EQ(placed.bottom - placed.top, M::kHeight);
  for (int y : {30, 60, 97, 130})
    EXPECT_EQ(Run([y](HWND m) { ::SendMessageW(m, WM_LBUTTONUP, 0, MAKELPARAM(59, y)); }), IDOK);
  EXPECT_EQ(opened, (std::vector<int>{M::kAbout, M::kUpdate, M::kFeedback, M::kNetwork, M::kHelp}));
}

TEST_F(Popup, OutsideKeysAndSeparatorsDoNotAct) {
  const struct {
    UINT message;
    WPARAM wParam;
    POINT at;
  } closing[] = {{WM_LBUTTONDOWN, MK_LBUTTON, {-5, 10}}, {WM_LBUTTONUP, 0, {200, 10}},
                 {WM_RBUTTONDOWN, MK_RBUTTON, {-5, 10}}, {WM_KEYDOWN, VK_CONTROL, {0, 0}},
                 {WM_SYSKEYDOWN, VK_MENU, {0, 0}},       {WM_KEYDOWN, VK_ESCAPE, {0, 0}}};
  for (const auto& c : closing) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(
        Run([&](HWND m) { ::SendMessageW(m, c.message, c.wParam, MAKELPARAM(c.at.x, c.at.y)); }),
        M::kClosed);
  }
  // A release on a separator keeps the popup open (Escape then closes it).
  bool open_after = false;
  EXPECT_EQ(Run([&](HWND m) {
              ::SendMessageW(m, WM_LBUTTONUP, 0, MAKELPARAM(59, 47));
              open_after = ::IsWindowVisible(m) != FALSE;
            }),
            M::kClosed);
  EXPECT_TRUE(open_after);
  EXPECT_TRUE(opened.empty());
}

// Another window taking the keyboard or the activation closes the popup
// at once, without acting.
TEST_F(Popup, LosingTheFocusClosesItWithoutActing) {
  for (bool activate : {false, true}) {
    SCOPED_TRACE(activate);
    ui_.ui.OnModal(FromTemplate(M::kTemplateId), [&](UiSession& s, HWND menu) {
      HWND other = ::CreateWindowExW(0, u"Static", u"other", WS_POPUP | WS_VISIBLE, 300, 300, 50,
                                     50, nullptr, nullptr, nullptr, nullptr);
      if (activate)
        ::SetActiveWindow(other);
      else
        ::SetFocus(other);
      s.RunUntilIdle();
      ::EndDialog(menu, 777);  // the first end wins: only when still open
      ::DestroyWindow(other);
    });
    M menu;
    menu.SetPosition(POINT{100, 100});
    EXPECT_EQ(menu.DoModal(), M::kClosed);
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(Popup, TheHotEntryFollowsTheMouse) {
  std::vector<int> hot;
  Run([&](HWND m) {
    auto* menu = static_cast<M*>(FwWnd::FromHandlePermanent(m));
    for (POINT p : {POINT{59, 30}, POINT{59, 47}, POINT{59, 163}, POINT{-3, 163}}) {
      ::SendMessageW(m, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
      hot.push_back(menu->GetHot());
    }
  });
  EXPECT_EQ(hot, (std::vector<int>{M::kUpdate, 0, M::kAbout, 0}));
}

TEST(About, VersionAndAcknowledgements) {
  EXPECT_EQ(std::u16string(CReader_DlgAbout::ShownVersion(u"1.2.3.45")), u"1.2.3");
  EXPECT_EQ(std::u16string(CReader_DlgAbout::ShownVersion(u"7")), u"7");
  (void)Reader_GetRuntimeState();
  Reader_RegisterProgramResources();
  bookstore_test::BookstoreUi ui;
  size_t lines = 0;
  int height = 0;
  COLORREF band = 0;
  bool scrolling = false;
  ui.ui.OnModal(FromTemplate(CReader_DlgAbout::kTemplateId), [&](UiSession& s, HWND dlg) {
    auto* about = static_cast<CReader_DlgAbout*>(FwWnd::FromHandlePermanent(dlg));
    lines = about->GetCredits().GetLines().size();
    height = about->GetCredits().GetTextHeight(3);
    band = about->GetCredits().GetColor(0);
    scrolling = about->GetCredits().IsScrolling() != FALSE;
    plat::test::PressButton(CReader_DlgAbout::kOk)(s, dlg);
  });
  CReader_DlgAbout dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_GT(lines, 10u);
  EXPECT_EQ(height, 14);
  EXPECT_EQ(band, 0x848182u);
  EXPECT_TRUE(scrolling);
  ui.ui.OnModal(FromTemplate(CReader_DlgAbout::kTemplateId),
                plat::test::PressButton(bookstore::kStoreCloseButton));
  CReader_DlgAbout closed;
  EXPECT_EQ(closed.DoModal(), IDOK);
}

}  // namespace
}  // namespace settingsmenu_test
