// The preview's image buttons: colour slots and their answers, check-box
// mode, double clicks, and their pictures in the normal, pressed and
// disabled states against committed references.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "print/dialog/creader_imagebutton.h"
#include "printing_ids.h"

namespace print_image_button_test {

print::CReader_ImageButton* g_button = nullptr;
int g_clicks = 0;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && g_button) {
    g_button->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++g_clicks;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class ImageButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    host = ui.CreateTopLevel(u"Buttons", &HostProc, RECT{0, 0, 200, 100});
    g_button = &button;
    g_clicks = 0;
  }
  void TearDown() override {
    g_button = nullptr;
    if (pack) pack->Release();
    DestroyWindow(host);
  }
  // A 24 x 24 button of the style, subclassed.
  void Make(DWORD style) {
    HWND made =
        CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 24, 24, host,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(18236)), nullptr, nullptr);
    ASSERT_TRUE(made);
    ASSERT_EQ(GetDlgItem(host, 18236), made);
    ASSERT_TRUE(FwWnd::FromHandle(host));
    ASSERT_TRUE(button.SubclassDlgItem(18236, FwWnd::FromHandle(host)));
  }
  void LoadImages(UINT normal, UINT disabled) {
    pack = CReader_ResourcePack::Create(&data);
    ASSERT_TRUE(pack);
    ASSERT_EQ(button.SetBitmaps(pack->LoadBitmap(normal), RGB(0, 255, 0), nullptr, RGB(0, 255, 0),
                                pack->LoadBitmap(disabled), RGB(0, 255, 0)),
              0);
  }
  std::string Reference(const char* name) {
    return std::string(PAGORY_TEST_DATA) + "/image_button/" + name;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  HWND host = nullptr;
  print::CReader_ImageButton button;
  CReader_CompiledResData data{printing_pack()};
  CReader_ResourcePack* pack = nullptr;
};

TEST_F(ImageButtonTest, ColourSlotsAnswerForTheirIndices) {
  Make(BS_PUSHBUTTON);
  COLORREF colour = 0;
  EXPECT_EQ(button.SetColor(6, RGB(1, 2, 3)), 3);
  EXPECT_EQ(button.GetColor(6, &colour), 3);
  EXPECT_EQ(button.SetColor(print::CReader_ImageButton::kOutBack, RGB(230, 100, 10)), 0);
  EXPECT_EQ(button.OffsetColor(print::CReader_ImageButton::kOutBack, 300), 5);
  EXPECT_EQ(button.GetColor(print::CReader_ImageButton::kOutBack, &colour), 0);
  EXPECT_EQ(colour, RGB(230, 100, 10));
  EXPECT_EQ(button.OffsetColor(print::CReader_ImageButton::kOutBack, 40), 0);
  button.GetColor(print::CReader_ImageButton::kOutBack, &colour);
  EXPECT_EQ(colour, RGB(255, 140, 50));
  EXPECT_EQ(button.OffsetColor(print::CReader_ImageButton::kOutBack, -120), 0);
  button.GetColor(print::CReader_ImageButton::kOutBack, &colour);
  EXPECT_EQ(colour, RGB(135, 20, 0));
}

TEST_F(ImageButtonTest, CheckBoxModeTogglesAndDoubleClicksAreClicks) {
  Make(BS_AUTOCHECKBOX);
  EXPECT_TRUE(button.IsCheckBox());
  EXPECT_EQ(GetWindowLongW(button.GetSafeHwnd(), GWL_STYLE) & 0x1F, BS_OWNERDRAW);
  ui.Click(button.GetSafeHwnd(), POINT{12, 12});
  EXPECT_TRUE(button.IsChecked());
  ui.Advance(2000);
  ui.Click(button.GetSafeHwnd(), POINT{12, 12});
  EXPECT_FALSE(button.IsChecked());
  EXPECT_EQ(g_clicks, 2);

  print::CReader_ImageButton push;
  CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 50, 10, 24, 24, host,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(18237)), nullptr, nullptr);
  ASSERT_TRUE(push.SubclassDlgItem(18237, FwWnd::FromHandle(host)));
  EXPECT_FALSE(push.IsCheckBox());
  g_clicks = 0;
  ui.DoubleClick(push.GetSafeHwnd(), POINT{12, 12});
  EXPECT_EQ(g_clicks, 2);
}

TEST_F(ImageButtonTest, PicturesOfTheStates) {
  Make(BS_PUSHBUTTON);
  LoadImages(18109, 18104);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(button.GetSafeHwnd()), Reference("next_normal.png"), 8);
  // Held down: the sunken frame and the picture one pixel further.
  SendMessageW(button.GetSafeHwnd(), BM_SETSTATE, TRUE, 0);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(button.GetSafeHwnd()), Reference("next_pressed.png"), 8);
  SendMessageW(button.GetSafeHwnd(), BM_SETSTATE, FALSE, 0);
  EnableWindow(button.GetSafeHwnd(), FALSE);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(button.GetSafeHwnd()), Reference("next_disabled.png"), 8);
}

// A 10 x 10 image, transparent but for a red 6 x 6 square with a blue
// corner.
std::unique_ptr<CKL_Bitmap> SquareImage() {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(10, 10, KL_DIB_Argb)) return nullptr;
  bitmap->Clear(0x00000000);
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 8; ++x) bitmap->SetPixel(x, y, x < 4 && y < 4 ? 0xFF0000FF : 0xFFFF0000);
  return bitmap;
}

TEST_F(ImageButtonTest, EngineImagesKeepTheirTransparencyAndFollowTheAlignment) {
  Make(BS_PUSHBUTTON);
  ASSERT_EQ(button.SetImages(SquareImage(), nullptr, SquareImage()), 0);
  ui.RunUntilIdle();
  HWND hwnd = button.GetSafeHwnd();
  // Centred without a caption; the face shows through around the square.
  plat::Image image = ui.Capture(hwnd);
  EXPECT_EQ(image.At(12, 12) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.At(9, 9) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.At(7, 12) & 0xFFFFFF, GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  ui.ExpectImageNear(image, Reference("engine_normal.png"), 8);
  EnableWindow(hwnd, FALSE);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(hwnd), Reference("engine_disabled.png"), 8);
  EnableWindow(hwnd, TRUE);

  // With a caption the image sits 3 pixels in from the side it is
  // aligned to, or 3 pixels below the top.
  SetWindowPos(hwnd, nullptr, 0, 0, 60, 24, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowTextW(hwnd, u"Go");
  const struct {
    int32_t alignment;
    POINT red;
    POINT face;
  } cases[] = {
      {print::CReader_ImageButton::kImageLeft, {3 + 5, 12}, {3 + 1, 12}},
      {print::CReader_ImageButton::kImageRight, {60 - 3 - 10 + 5, 12}, {60 - 3 - 1, 12}},
      {print::CReader_ImageButton::kImageAbove, {30, 3 + 5}, {30, 3 + 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    button.SetAlignment(c.alignment);
    EXPECT_EQ(button.GetAlignment(), c.alignment);
    image = ui.Capture(hwnd);
    EXPECT_EQ(image.At(c.red.x, c.red.y) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.At(c.face.x, c.face.y) & 0xFFFFFF, GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  }
  button.SetAlignment(7);
  EXPECT_EQ(button.GetAlignment(), print::CReader_ImageButton::kImageLeft);
}

}  // namespace print_image_button_test
