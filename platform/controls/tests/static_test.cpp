// Statics: clicks with and without SS_NOTIFY, text drawn at WM_SETTEXT,
// pictures and their messages.
#include "platform/controls/tests/controls_fixture.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_module.h"

namespace controls_test {
namespace {

using Names = std::vector<std::string>;

class StaticTest : public ControlsTest {};

TEST_F(StaticTest, ClicksReachTheParentWithoutNotifyAndBecomeNotificationsWithIt) {
  HWND s = Make(u"Static", u"Label", SS_LEFT, 5, {10, 10, 110, 30});
  ui.ClearTrace();
  ui.Click(s, {5, 5});
  EXPECT_TRUE(Lines("WM_COMMAND").empty());
  // The click fell through to the parent.
  const Names parent = ui.TraceNames(Parent());
  EXPECT_NE(std::find(parent.begin(), parent.end(), "WM_LBUTTONDOWN"), parent.end());
  EXPECT_EQ(SendMessageW(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // SS_NOTIFY added after creation takes effect at once.
  SetWindowLongW(s, GWL_STYLE, GetWindowLongW(s, GWL_STYLE) | SS_NOTIFY);
  ui.ClearTrace();
  ui.Click(s, {5, 5});
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 5 STN_CLICKED"}));
  const Names after = ui.TraceNames(Parent());
  EXPECT_EQ(std::find(after.begin(), after.end(), "WM_LBUTTONDOWN"), after.end());
  ui.Advance(1000);  // the last click is no longer the first of a pair
  Clear();
  ui.DoubleClick(s, {5, 5});
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 5 STN_CLICKED", "WM_COMMAND 5 STN_DBLCLK"}));
  Clear();
  EnableWindow(s, FALSE);
  EnableWindow(s, TRUE);
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 5 STN_DISABLE", "WM_COMMAND 5 STN_ENABLE"}));
}

// A parent whose WM_PAINT only validates, with its statics answered a null
// brush: the new text must still show.
LRESULT ValidatingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    ValidateRect(hwnd, nullptr);
    return 0;
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

TEST_F(StaticTest, SetTextDrawsAtOnceAfterAskingForColours) {
  HWND p = ui.CreateTopLevel(u"Progress", ValidatingParent, RECT{100, 100, 400, 200});
  HWND s = Make(u"Static", u"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 6, {0, 0, 280, 24}, p);
  Log().color = ColorAnswer::kRedBrush;
  Log().log_colors = true;
  Clear();
  const plat::Image before = ui.Capture(s);
  SetWindowTextW(s, u"Reading page 3 of 10");
  // No loop ran: the pixels came from WM_SETTEXT itself.
  const plat::Image after = ui.Capture(s);
  EXPECT_EQ(Lines(), (Names{"WM_CTLCOLORSTATIC 6"}));
  EXPECT_NE(before.pixels, after.pixels);
  EXPECT_EQ(after.At(270, 20) & 0xFFFFFF, 0xFF0000u);  // the red brush (BGRA)
  int blue = 0;
  for (uint32_t px : after.pixels) blue += (px & 0xFFFFFF) != 0xFF0000u;
  EXPECT_GT(blue, 20);  // the text in the answered colour
  DestroyWindow(p);
}

TEST_F(StaticTest, ImagesComeFromMessagesAndSizeTheControl) {
  HWND s = Make(u"Static", u"", SS_BITMAP, 50, {200, 150, 260, 190});
  HBITMAP bmp = CreateBitmap(16, 12, 1, 32, nullptr);
  EXPECT_EQ(SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)), 0);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(s, STM_GETIMAGE, IMAGE_BITMAP, 0)), bmp);
  EXPECT_EQ(SendMessageW(s, STM_GETIMAGE, IMAGE_ICON, 0), 0);
  RECT r;
  GetClientRect(s, &r);
  EXPECT_EQ(r.right, 16);
  EXPECT_EQ(r.bottom, 12);
  // SS_REALSIZECONTROL keeps the size it was given.
  HWND kept = Make(u"Static", u"", SS_BITMAP | SS_REALSIZECONTROL, 51, {0, 0, 60, 40});
  SendMessageW(kept, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
  GetClientRect(kept, &r);
  EXPECT_EQ(r.right, 60);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, 0)), bmp);
  DestroyWindow(s);
  DestroyWindow(kept);
  DeleteObject(bmp);
}

// A picture named by the creation text comes from the creating module (a
// dialog's): here the layer's own pack and its size grip.
TEST_F(StaticTest, CreationTextNamesAPictureOfTheCreatingModule) {
  HINSTANCE layer = GetModuleHandleW(u"user32.dll");
  ASSERT_NE(layer, nullptr);
  HWND s =
      CreateWindowExW(0, u"Static", u"#32766", WS_CHILD | WS_VISIBLE | SS_BITMAP, 30, 30, 60, 60,
                      Parent(), reinterpret_cast<HMENU>(static_cast<intptr_t>(53)), layer, nullptr);
  ui.RunUntilIdle();
  EXPECT_NE(SendMessageW(s, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  RECT r;
  GetClientRect(s, &r);
  EXPECT_EQ(r.right, 16);
  EXPECT_EQ(r.bottom, 16);
  EXPECT_EQ(ui.Pixel(s, {13, 15}), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.Pixel(s, {0, 0}), GetSysColor(COLOR_BTNFACE));
  // A name that finds nothing leaves an empty picture.
  HWND none = CreateWindowExW(0, u"Static", u"#4", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 20, 20,
                              Parent(), nullptr, layer, nullptr);
  EXPECT_EQ(SendMessageW(none, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  DestroyWindow(s);  // frees the picture it loaded: the session counts objects
  DestroyWindow(none);
}

TEST_F(StaticTest, IconMessagesAnswerTheIcon) {
  HWND s = Make(u"Static", u"", SS_ICON, 52, {0, 0, 32, 32});
  HBITMAP color = CreateBitmap(32, 32, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mask);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(SendMessageW(s, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(s, STM_GETICON, 0, 0)), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(s, STM_GETIMAGE, IMAGE_ICON, 0)), icon);
  DestroyWindow(s);
  DestroyIcon(icon);
}

TEST_F(StaticTest, OwnerDrawStaticAsksTheParent) {
  HWND s = Make(u"Static", u"", SS_OWNERDRAW, 8, {0, 0, 40, 20});
  Clear();
  InvalidateRect(s, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(Lines(), (Names{"WM_DRAWITEM 8 type=5 action=1 state=0x0"}));
}

}  // namespace
}  // namespace controls_test
