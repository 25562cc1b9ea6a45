// The key-capture edit shows each combination pressed and ignores
// modifiers alone and typed characters.
#include <gtest/gtest.h>

#include "platform/controls/controls_api.h"
#include "platform/kit/kit_key_capture_edit.h"
#include "platform/testing/framework_session.h"

namespace kit_key_capture_edit_test {
namespace {

std::u16string Text(HWND hwnd) {
  char16_t buffer[64] = {};
  GetWindowTextW(hwnd, buffer, 64);
  return buffer;
}

TEST(KitKeyCaptureEdit, ShowsTheCombinationPressed) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  HWND top = CreateWindowExW(0, FwDefaultWindowClass(), u"Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             0, 0, 300, 100, nullptr, nullptr, ui.Instance(), nullptr);
  FwWnd* parent = FwWnd::FromHandle(top);
  KitKeyCaptureEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 200, 32}, parent, 100));
  SetActiveWindow(top);
  SetFocus(edit.m_hWnd);
  ASSERT_EQ(GetFocus(), edit.m_hWnd);
  ASSERT_EQ(FwWnd::FromHandlePermanent(edit.m_hWnd), &edit);
  struct Case {
    UINT vk;
    UINT modifiers;
    const char16_t* shown;
  };
  using S = plat::test::UiSession;
  const Case cases[] = {
      {'S', S::kCtrl | S::kShift, u"Ctrl+Shift+S"},
      {VK_F5, 0, u"F5"},
      {VK_SHIFT, 0, u"F5"},  // a modifier alone changes nothing
      {VK_DELETE, S::kAlt, u"Alt+Del"},
      {'7', 0, u"7"},
  };
  for (const Case& c : cases) {
    ui.Key(c.vk, c.modifiers);
    EXPECT_EQ(Text(edit.m_hWnd), c.shown);
  }
  EXPECT_EQ(edit.GetAccel().key, '7');
  edit.ResetKey();
  EXPECT_EQ(Text(edit.m_hWnd), u"");
  edit.DestroyWindow();
  DestroyWindow(top);
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_key_capture_edit_test
