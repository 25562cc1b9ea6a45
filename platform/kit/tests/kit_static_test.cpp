// A kit static paints its face and text through the current look.
#include <gtest/gtest.h>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_static.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"

namespace kit_static_test {
namespace {

class TintedLook : public KitVisualManager {
 public:
  void OnFillStatic(HDC dc, KitStatic*, const RECT& client) override {
    HBRUSH face = CreateSolidBrush(RGB(250, 240, 170));
    FillRect(dc, &client, face);
    DeleteObject(face);
    ++fills;
  }
  COLORREF GetStaticTextColor(KitStatic*) override { return RGB(200, 0, 0); }
  int fills = 0;
};

TEST(KitStatic, FaceAndTextComeFromTheLook) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  auto* look = new TintedLook;
  KitVisualManager::SetInstance(look);
  HWND top = CreateWindowExW(0, FwDefaultWindowClass(), u"Hint", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                             60, nullptr, nullptr, ui.Instance(), nullptr);
  KitStatic label;
  ASSERT_TRUE(
      label.Create(u"WWWW", WS_CHILD | WS_VISIBLE, RECT{10, 10, 190, 40}, FwWnd::FromHandle(top)));
  ui.RunUntilIdle();
  EXPECT_GE(look->fills, 1);
  const plat::Image image = ui.Capture(label.m_hWnd);
  ASSERT_EQ(image.width, 180);
  EXPECT_EQ(image.At(170, 25) & 0xFFFFFF, 0xFAF0AAu);  // the look's face (BGRA)
  int reddish = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < 60; ++x) {
      const uint32_t p = image.At(x, y);
      reddish += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 120;
    }
  EXPECT_GT(reddish, 10);  // the text in the look's colour
  label.DestroyWindow();
  DestroyWindow(top);
  KitVisualManager::SetInstance(nullptr);
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_static_test
