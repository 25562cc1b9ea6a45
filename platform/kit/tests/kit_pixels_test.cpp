// Pixels of the plain look against committed references (written on the
// first run): a toolbar whose buttons are normal, hot, pressed, checked and
// disabled, and a kit button with an image and the transparent option over
// a patterned parent, with its alternate image and its tooltip.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "kittest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"

namespace kit_pixels_test {
namespace {

void EnsurePack() {
  static std::once_flag once;
  std::call_once(once,
                 [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), kittest_pack()); });
}

// Opaque squares of the given colours side by side (premultiplied: alpha
// 255).
HBITMAP Squares(const std::vector<COLORREF>& colors, int size) {
  const int width = static_cast<int>(colors.size()) * size;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colors[x / size];
      // A one-pixel transparent rim shows what lies under each image.
      const bool rim = x % size == 0 || y == 0;
      pixels[y * width + x] =
          rim ? 0u : 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  return CreateBitmap(width, size, 1, 32, pixels.data());
}

class StateFrame : public KitFrameWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnAny() {}
  void OnChecked(FwCmdUI* ui) { ui->SetCheck(1); }
};
constexpr FwCmdEntry kFrameCommands[] = {
    FwOnCommand<&StateFrame::OnAny>(ID_KIT_OPEN),    FwOnCommand<&StateFrame::OnAny>(ID_KIT_SAVE),
    FwOnCommand<&StateFrame::OnAny>(ID_KIT_PRINT),   FwOnCommand<&StateFrame::OnAny>(ID_KIT_BOLD),
    FwOnUpdate<&StateFrame::OnChecked>(ID_KIT_BOLD),
};
const FwCmdMap StateFrame::kCommandMap{&KitFrameWnd::kCommandMap, kFrameCommands};

std::string Reference(const char* name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

TEST(KitPixels, ToolbarButtonStates) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  EnsurePack();
  KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
  HBITMAP strip = Squares({RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0),
                           RGB(120, 0, 160), RGB(0, 140, 140)},
                          16);
  ASSERT_EQ(KitToolbarImages::Menu().AddImage(strip), 0);
  DeleteObject(strip);
  auto* frame = new StateFrame;
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"States", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 400, 200}));
  app.m_pMainWnd = frame;
  ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
  auto* bar = new KitToolbar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->CreateEx(frame, 0x800, 0x50402800, RECT{1, 1, 1, 1}, 0xE840));
  // Open, Save, separator, Print, Bold (checked at idle), Locked
  // (disabled: no handler).
  const UINT ids[] = {ID_KIT_OPEN, ID_KIT_SAVE, 0, ID_KIT_PRINT, ID_KIT_BOLD, ID_KIT_LOCKED};
  ASSERT_TRUE(bar->SetButtons(ids, 6));
  frame->DockControlBar(bar, kKitDockBarTop);
  frame->RecalcLayout();
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);
  ui.RunUntilIdle();
  // Save hot; then Print held down (the pointer on it).
  ui.MoveTo(bar->m_hWnd, POINT{40, 11});
  EXPECT_TRUE(bar->GetButton(4)->IsChecked());
  EXPECT_TRUE(bar->GetButton(5)->IsDisabled());
  ui.ExpectImageNear(ui.Capture(bar->m_hWnd), Reference("toolbar_states.png"), 0);
  const RECT print = bar->GetButton(3)->m_rect;
  POINT down{(print.left + print.right) / 2, 11};
  ClientToScreen(bar->m_hWnd, &down);
  ui.InjectPointer(down, MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_TRUE(bar->GetButton(3)->m_nStyle & KitButtonStyle::kPressed);
  ui.ExpectImageNear(ui.Capture(bar->m_hWnd), Reference("toolbar_pressed.png"), 0);
  ui.InjectPointer(down, 0);
  ui.RunUntilIdle();
  frame->DestroyWindow();
  app.m_pMainWnd = nullptr;
  ui.RunUntilIdle();
  KitToolbarImages::ReleaseShared();
}

// A parent whose background is a checkerboard of 4-px squares.
class CheckeredParent : public FwWnd {
 public:
  BOOL OnEraseBkgnd(HDC dc) override {
    RECT client{};
    GetClientRect(&client);
    HBRUSH dark = CreateSolidBrush(RGB(60, 90, 60)), light = CreateSolidBrush(RGB(230, 220, 170));
    for (LONG y = 0; y < client.bottom; y += 4)
      for (LONG x = 0; x < client.right; x += 4) {
        const RECT cell{x, y, x + 4, y + 4};
        FillRect(dc, &cell, ((x + y) / 4) % 2 ? dark : light);
      }
    DeleteObject(dark);
    DeleteObject(light);
    return TRUE;
  }
};

TEST(KitPixels, TransparentImageButtonWithAlternateImageAndTooltip) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  CheckeredParent parent;
  ASSERT_TRUE(parent.CreateEx(0, FwDefaultWindowClass(), u"Parent", WS_POPUP | WS_VISIBLE,
                              RECT{0, 0, 120, 60}, nullptr, 0));
  app.m_pMainWnd = &parent;
  KitButton button;
  button.m_bTransparent = TRUE;
  button.m_nFlatStyle = KitButton::BUTTONSTYLE_NOBORDERS;
  button.m_bCheckButton = TRUE;
  button.SetTooltip(u"View file in Read Mode");
  ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 38, 38}, &parent, 33265));
  button.SetImage(Squares({RGB(220, 120, 0)}, 24), TRUE, Squares({RGB(0, 100, 220)}, 24));
  EXPECT_EQ(button.GetImageSize().cx, 24);
  ui.RunUntilIdle();
  const plat::Image normal = ui.Capture(button.m_hWnd);
  ui.ExpectImageNear(normal, Reference("kit_button_transparent.png"), 0);
  // The parent's pattern under the image's clear rim, the image inside.
  EXPECT_EQ(normal.At(14, 14) & 0xFFFFFF, 0xDC7800u);
  EXPECT_EQ(normal.At(0, 0) & 0xFFFFFF, ui.Capture(parent.m_hWnd).At(10, 10) & 0xFFFFFF);

  // Checked, the alternate image shows.
  ui.Click(button.m_hWnd, POINT{14, 14});
  ASSERT_TRUE(button.IsChecked());
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Capture(button.m_hWnd).At(14, 14) & 0xFFFFFF, 0x0064DCu);

  // The tip shows after the hover delay, relayed through
  // PreTranslateMessage.
  ui.Advance(1000);
  SetActiveWindow(parent.m_hWnd);
  ui.MoveTo(parent.m_hWnd, POINT{90, 50});  // off the button since the click
  ui.Advance(300);
  ui.MoveTo(button.m_hWnd, POINT{5, 5});
  ui.MoveTo(button.m_hWnd, POINT{6, 5});
  ui.Advance(1000);
  HWND tip = button.GetToolTipCtrl() ? button.GetToolTipCtrl()->m_hWnd : nullptr;
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(IsWindowVisible(tip));
  CKL_WideString text;
  button.GetToolTipCtrl()->GetText(text, &button);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"View file in Read Mode");
  button.DestroyWindow();
  parent.DestroyWindow();
  app.m_pMainWnd = nullptr;
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_pixels_test
