// The progress window: the percentage in its title, its place at the
// owner's corner and its layout, the owner chain made modal, cancelling
// by Esc and by the cancel button, the pumping, and a shorter message
// drawn over a longer one.
#include "app/chrome/creader_progresswnd.h"

#include <gtest/gtest.h>

#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace chrome_progresswnd_test {
namespace {

using plat::test::UiSession;

using PlainHost = chrome_test::TestHost;

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[600] = {};
  const int length = GetWindowTextW(hwnd, buffer, 600);
  return std::u16string(buffer, length > 0 ? length : 0);
}

HWND MakeTop(const char16_t* name, HWND owner, RECT r) {
  return CreateWindowExW(0, FwDefaultWindowClass(), name, WS_POPUP | WS_VISIBLE, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, nullptr);
}

class ProgressWndTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterStyleClasses();
    Reader_SetChromeHost(&host);
    ASSERT_TRUE(KitVisualManager::SetDefaultManager(&CDefaultStyle::kClass));
    owner = MakeTop(u"Owner", nullptr, RECT{100, 50, 700, 450});
    ASSERT_TRUE(owner);
  }
  void TearDown() override {
    if (IsWindow(owner)) DestroyWindow(owner);
    ui.RunUntilIdle();
    KitVisualManager::SetDefaultManager(nullptr);
    Reader_SetChromeHost(nullptr);
  }

  UiSession ui;
  plat::test::TestApp app;
  PlainHost host;
  HWND owner = nullptr;
};

TEST_F(ProgressWndTest, WritesTheRoundedPercentageIntoTheTitleOnlyWhenItChanges) {
  CReader_ProgressWnd window;
  ASSERT_TRUE(window.Create(owner, u"Progress", FALSE, TRUE));
  window.SetRange(0, 200, 1);
  struct Case {
    int pos;
    const char16_t* title;
  } cases[] = {{50, u"Progress [25%]"}, {51, u"Progress [26%]"}, {200, u"Progress [100%]"}};
  for (const Case& c : cases) {
    window.SetPos(c.pos);
    EXPECT_EQ(TextOf(window.m_hWnd), c.title);
  }
  // The same percentage again leaves the title alone.
  SetWindowTextW(window.m_hWnd, u"kept");
  window.SetPos(199);
  EXPECT_EQ(TextOf(window.m_hWnd), u"kept");
  EXPECT_EQ(window.GetPos(), 199);
  window.SetRange(5, 5, 1);
  window.SetPos(5);
  EXPECT_EQ(TextOf(window.m_hWnd), u"Progress [0%]");
  // A hidden window comes back with the next position.
  window.Hide();
  window.SetPos(5);
  EXPECT_TRUE(IsWindowVisible(window.m_hWnd));
  EXPECT_EQ(window.StepIt(), 5);
}

TEST_F(ProgressWndTest, StandsAtTheOwnersCornerWithItsChildrenLaidOut) {
  CReader_ProgressWnd window;
  ASSERT_TRUE(window.Create(owner, u"Copying", TRUE, TRUE));
  EXPECT_EQ(TextOf(window.m_hWnd), u"Copying");
  EXPECT_EQ(GetWindow(window.m_hWnd, GW_OWNER), owner);
  RECT r{}, client{};
  GetWindowRect(window.m_hWnd, &r);
  GetClientRect(window.m_hWnd, &client);
  EXPECT_EQ(r.right, 700 - 40);
  EXPECT_EQ(r.bottom, 450 - 45);
  EXPECT_EQ(client.right, 380 - 16);
  HWND label = GetDlgItem(window.m_hWnd, kReaderProgressTextId);
  HWND bar = GetDlgItem(window.m_hWnd, kReaderProgressBarId);
  HWND cancel = GetDlgItem(window.m_hWnd, kReaderProgressCancelId);
  ASSERT_TRUE(label && bar && cancel);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(label, GWL_STYLE)), 0x5000008Cu);
  EXPECT_TRUE(GetWindowLongW(bar, GWL_STYLE) & PBS_SMOOTH);
  RECT text{}, bar_rect{}, button{};
  GetWindowRect(label, &text);
  GetWindowRect(bar, &bar_rect);
  GetWindowRect(cancel, &button);
  MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&text), 2);
  MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&bar_rect), 2);
  MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ(text.left, 7);
  EXPECT_EQ(text.top, 7);
  EXPECT_EQ(text.right - text.left, 380);
  // The picture is 20 x 20.
  EXPECT_EQ(button.right - button.left, 34);
  EXPECT_EQ(button.bottom - button.top, 27);
  EXPECT_EQ(button.top, text.bottom + 7);
  EXPECT_EQ(client.bottom, button.bottom + 7);
  EXPECT_EQ(bar_rect.left, 7);
  EXPECT_EQ(bar_rect.right, button.left - 7);
  EXPECT_GT(bar_rect.top, button.top);
  EXPECT_LT(bar_rect.bottom, button.bottom);
  // The plain look's pane colour behind the children.
  EXPECT_EQ(ui.Pixel(window.m_hWnd, {2, 2}), RGB(138, 138, 138));
}

TEST_F(ProgressWndTest, WithoutTheCancelButtonTheBarTakesItsRow) {
  CReader_ProgressWnd with, without;
  ASSERT_TRUE(with.Create(owner, u"A", FALSE, TRUE));
  ASSERT_TRUE(without.Create(owner, u"B", FALSE, FALSE));
  HWND cancel = GetDlgItem(without.m_hWnd, kReaderProgressCancelId);
  EXPECT_FALSE(IsWindowVisible(cancel));
  RECT a{}, b{}, ca{}, cb{};
  GetWindowRect(with.GetProgressBar(), &a);
  GetWindowRect(without.GetProgressBar(), &b);
  GetClientRect(with.m_hWnd, &ca);
  GetClientRect(without.m_hWnd, &cb);
  EXPECT_EQ(cb.bottom, ca.bottom);
  EXPECT_EQ(b.top, a.top);
  EXPECT_GT(b.right - b.left, a.right - a.left);
  MapWindowPoints(nullptr, without.m_hWnd, reinterpret_cast<POINT*>(&b), 2);
  EXPECT_EQ(b.right, cb.right - 7);
}

TEST_F(ProgressWndTest, GoModalDisablesTheTopOfTheEnabledOwnerChainUntilDestruction) {
  HWND middle = MakeTop(u"Middle", owner, RECT{150, 100, 500, 300});
  ASSERT_TRUE(middle);
  {
    CReader_ProgressWnd window;
    ASSERT_TRUE(window.Create(middle, u"Progress", FALSE, TRUE));
    window.GoModal();
    EXPECT_TRUE(window.IsModal());
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(middle));
    EXPECT_TRUE(IsWindowEnabled(window.m_hWnd));
  }
  EXPECT_TRUE(IsWindowEnabled(owner));
  // A disabled window ends the walk below it.
  EnableWindow(owner, FALSE);
  {
    CReader_ProgressWnd window;
    ASSERT_TRUE(window.Create(middle, u"Progress", FALSE, TRUE));
    window.GoModal();
    EXPECT_FALSE(IsWindowEnabled(middle));
    window.Destroy();
    EXPECT_TRUE(IsWindowEnabled(middle));
    EXPECT_FALSE(IsWindow(window.m_hWnd));
    // Every operation is harmless without a window.
    window.SetPos(3);
    window.SetText(CKL_WideString(u"x"));
    window.PeekAndPump(TRUE);
    EXPECT_EQ(window.GetPos(), 3);
  }
  EXPECT_FALSE(IsWindowEnabled(owner));
  EnableWindow(owner, TRUE);
  DestroyWindow(middle);
}

TEST_F(ProgressWndTest, EscCancelsOnlyWhenAskedAndTheButtonOnlyWhileModal) {
  CReader_ProgressWnd window;
  ASSERT_TRUE(window.Create(owner, u"Progress", FALSE, TRUE));
  SetFocus(window.m_hWnd);
  ui.InjectKey(VK_ESCAPE, true, u"\x1b");
  ui.InjectKey(VK_ESCAPE, false);
  window.PeekAndPump(FALSE);
  EXPECT_FALSE(window.IsCancelled());
  ui.InjectKey(VK_ESCAPE, true, u"\x1b");
  ui.InjectKey(VK_ESCAPE, false);
  window.PeekAndPump(TRUE);
  EXPECT_TRUE(window.IsCancelled());
  EXPECT_FALSE(IsWindowVisible(window.m_hWnd));
  window.Clear();
  EXPECT_FALSE(window.IsCancelled());
  window.Show();

  PostMessageW(window.GetCancelButton(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  window.PeekAndPump(FALSE);
  EXPECT_FALSE(window.IsCancelled());
  window.GoModal();
  PostMessageW(window.GetCancelButton(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  window.PeekAndPump(FALSE);
  EXPECT_TRUE(window.IsCancelled());
}

TEST_F(ProgressWndTest, PumpingDropsTimersAndPostsAQuitAgain) {
  CReader_ProgressWnd window;
  ASSERT_TRUE(window.Create(owner, u"Progress", FALSE, TRUE));
  PostMessageW(owner, WM_TIMER, 7, 0);
  window.PeekAndPump(TRUE);
  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, owner, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  // The pump stops at a quit message and puts it back for the program's
  // own loop.
  PostQuitMessage(0);
  window.PeekAndPump(TRUE);
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(ProgressWndTest, AShorterMessageLeavesNothingOfTheLongerOne) {
  CReader_ProgressWnd reused, fresh;
  ASSERT_TRUE(reused.Create(owner, u"Progress", FALSE, TRUE));
  ASSERT_TRUE(fresh.Create(owner, u"Progress", FALSE, TRUE));
  reused.SetText(CKL_WideString(u"Converting page 12 of 340 to a picture"));
  ui.RunUntilIdle();
  reused.SetText(CKL_WideString(u"Page 13"));
  fresh.SetText(CKL_WideString(u"Page 13"));
  HWND a = GetDlgItem(reused.m_hWnd, kReaderProgressTextId);
  HWND b = GetDlgItem(fresh.m_hWnd, kReaderProgressTextId);
  EXPECT_EQ(TextOf(a).substr(0, 7), u"Page 13");
  RECT client{};
  GetClientRect(a, &client);
  int differing = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < 364 - 7; ++x)
      if (ui.Pixel(a, {x, y}) != ui.Pixel(b, {x, y})) ++differing;
  EXPECT_EQ(differing, 0);
  // The text is kept within its 511 characters.
  reused.SetText(CKL_WideString(std::u16string(700, u'x').c_str()));
  EXPECT_EQ(TextOf(a).size(), 511u);
}

}  // namespace
}  // namespace chrome_progresswnd_test
