// What the owner-drawn lists of the customisation dialogs and the skinned
// radio button paint, read at probe points, in the plain and the skinned
// look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/creader_commandlistbox.h"
#include "dialogs/creader_favoritecommand.h"
#include "dialogs/creader_shortcutcommand.h"
#include "dialogs/creader_shortcutlistbox.h"
#include "dialogs/creader_skinradiobutton.h"
#include "dialogs/creader_textlistbox.h"
#include "dialogs/tests/dialogs_test_skin.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace lists_radio_test {
namespace {

using plat::test::UiSession;

constexpr COLORREF kSelection = RGB(187, 215, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kCommandStrip = RGB(219, 216, 209);
constexpr COLORREF kCommandBody = RGB(249, 248, 247);
constexpr COLORREF kShortcutStrip = RGB(243, 243, 243);
constexpr COLORREF kRed = RGB(220, 30, 30);
constexpr COLORREF kGreen = RGB(30, 180, 30);

// One opaque 16-pixel square per colour, side by side.
HBITMAP Squares(const std::vector<COLORREF>& colors) {
  const int width = static_cast<int>(colors.size()) * 16;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colors[x / 16];
      pixels[y * width + x] =
          0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  return CreateBitmap(width, 16, 1, 32, pixels.data());
}

bool IsBlue(COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 120 && GetGValue(c) < 120; }
bool IsDark(COLORREF c) { return GetRValue(c) < 140 && GetGValue(c) < 140 && GetBValue(c) < 140; }

class ListsTest : public testing::TestWithParam<bool> {
 protected:
  ListsTest() {
    plat::RegisterSystemControls();
    HBITMAP strip = Squares({kRed, kGreen});
    first_icon_ = KitToolbarImages::Menu().AddImage(strip);
    DeleteObject(strip);
    if (GetParam()) skin_ = std::make_unique<dialogs_test::TestSkin>();
    parent_.CreateEx(0, nullptr, u"Lists", WS_POPUP | WS_VISIBLE, RECT{0, 0, 640, 300}, nullptr, 0);
  }
  ~ListsTest() override {
    parent_.DestroyWindow();
    skin_.reset();
    KitToolbarImages::ReleaseShared();
  }
  HWND MakeList(int x, int id) {
    return CreateWindowExW(0, u"ListBox", nullptr,
                           WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                           x, 10, 200, 200, parent_.m_hWnd, reinterpret_cast<HMENU>(id), nullptr,
                           nullptr);
  }
  COLORREF At(HWND window, int x, int y) { return ui.Pixel(window, POINT{x, y}); }

  UiSession ui;
  plat::test::TestApp app;
  std::unique_ptr<dialogs_test::TestSkin> skin_;
  FwWnd parent_;
  int first_icon_ = -1;
};

TEST_P(ListsTest, TextListRowsAndSelection) {
  if (GetParam()) {
    ASSERT_TRUE(skin_->IsApplied());
  }
  CReader_TextListBox list;
  ASSERT_TRUE(list.SubclassWindow(MakeList(10, 200)));
  list.AddString(u"Classic");
  list.AddString(u"Blue");
  list.SetCurSel(1);
  ui.RunUntilIdle();
  EXPECT_EQ(list.GetItemHeight(0), 22);
  HWND w = list.m_hWnd;
  EXPECT_EQ(At(w, 3, 3), kWhite);
  EXPECT_EQ(At(w, 150, 21), kWhite) << "the last pixel row of row 0";
  EXPECT_EQ(At(w, 0, 22), kSelection) << "the frame";
  EXPECT_EQ(At(w, 150, 43), kSelection);
  EXPECT_EQ(At(w, 150, 30), kSelection) << "the fill";
  EXPECT_EQ(At(w, 150, 44), kWhite) << "row 1 ends at 44";
  EXPECT_EQ(At(w, 100, 150), kWhite) << "the erased background";
  bool text = false;
  for (int x = 8; x < 60 && !text; ++x)
    for (int y = 4; y < 18 && !text; ++y) text = IsDark(At(w, x, y));
  EXPECT_TRUE(text) << "the row's text from x = 8";
  for (int y = 0; y < 22; ++y) EXPECT_FALSE(IsDark(At(w, 6, y))) << "nothing left of x = 8";
}

TEST_P(ListsTest, CommandListStripIconAndSelectedCommand) {
  CReader_CommandListBox list;
  ASSERT_TRUE(list.SubclassWindow(MakeList(10, 201)));
  ui.RunUntilIdle();
  EXPECT_EQ(At(list.m_hWnd, 10, 100), kCommandStrip) << "empty: still two colours";
  EXPECT_EQ(At(list.m_hWnd, 100, 100), kCommandBody);

  CReader_FavoriteCommand first{CKL_WideString(u"Open"), first_icon_};
  CReader_FavoriteCommand second{CKL_WideString(u"Print"), -1};
  list.SetItemDataPtr(list.AddString(u"Open"), &first);
  list.SetItemDataPtr(list.AddString(u"Print"), &second);
  ui.RunUntilIdle();
  EXPECT_EQ(list.GetSelectedCommand(), nullptr) << "no row painted selected yet";
  list.SetCurSel(1);
  ui.RunUntilIdle();
  EXPECT_EQ(list.GetSelectedCommand(), &second);
  HWND w = list.m_hWnd;
  EXPECT_EQ(list.GetItemHeight(0), 25);
  EXPECT_EQ(At(w, 2, 2), kRed) << "icon's top-left at row + 2";
  EXPECT_EQ(At(w, 17, 17), kRed);
  EXPECT_EQ(At(w, 1, 1), kCommandStrip);
  EXPECT_EQ(At(w, 18, 18), kCommandStrip);
  EXPECT_EQ(At(w, 24, 5), kCommandStrip);
  EXPECT_EQ(At(w, 25, 5), kCommandBody);
  EXPECT_EQ(At(w, 190, 24), kCommandBody);
  // The selected row: fill inside, the outermost pixel as erased.
  EXPECT_EQ(At(w, 5, 30), kSelection);
  EXPECT_EQ(At(w, 150, 30), kSelection);
  EXPECT_EQ(At(w, 5, 25), kCommandStrip);
  EXPECT_EQ(At(w, 150, 25), kCommandBody);
  EXPECT_EQ(At(w, 0, 35), kCommandStrip);
  bool text = false;
  for (int x = 33; x < 80 && !text; ++x)
    for (int y = 30; y < 45 && !text; ++y) text = IsDark(At(w, x, y));
  EXPECT_TRUE(text) << "the caption from x = 33";
  list.SetCurSel(0);
  ui.RunUntilIdle();
  EXPECT_EQ(list.GetSelectedCommand(), &first);
}

TEST_P(ListsTest, ShortcutListIconTextAndBlueShortcut) {
  CReader_ShortcutListBox list;
  ASSERT_TRUE(list.SubclassWindow(MakeList(220, 202)));
  ui.RunUntilIdle();
  EXPECT_EQ(At(list.m_hWnd, 10, 150), kShortcutStrip);
  EXPECT_EQ(At(list.m_hWnd, 100, 150), kWhite);

  CReader_ShortcutCommand save;
  save.commandId = 57603;
  save.displayText = CKL_WideString(u"Save");
  save.imageIndex = first_icon_ + 1;
  save.shortcut = CReader_ShortcutEntry{FVIRTKEY | FCONTROL, 'S'};
  CReader_ShortcutCommand plain;
  plain.commandId = 57600;
  plain.displayText = CKL_WideString(u"New");
  list.SetItemDataPtr(list.AddString(u"Save"), &save);
  list.SetItemDataPtr(list.AddString(u"New"), &plain);
  list.SetCurSel(1);
  ui.RunUntilIdle();
  HWND w = list.m_hWnd;
  EXPECT_EQ(list.GetItemHeight(0), 22);
  EXPECT_EQ(At(w, 3, 3), kGreen) << "icon's top-left at row + 3";
  EXPECT_EQ(At(w, 18, 18), kGreen);
  EXPECT_EQ(At(w, 2, 2), kShortcutStrip);
  EXPECT_EQ(At(w, 24, 20), kShortcutStrip);
  EXPECT_EQ(At(w, 25, 20), kWhite);
  // The shortcut, blue, right-aligned 8 pixels from the right edge.
  int rightmost_blue = -1;
  for (int x = 0; x < 200; ++x)
    for (int y = 2; y < 20; ++y)
      if (IsBlue(At(w, x, y))) rightmost_blue = std::max(rightmost_blue, x);
  EXPECT_GT(rightmost_blue, 150);
  EXPECT_LT(rightmost_blue, 200 - 8);
  bool dark_text = false;
  for (int x = 33; x < 70 && !dark_text; ++x)
    for (int y = 4; y < 18 && !dark_text; ++y)
      dark_text = IsDark(At(w, x, y)) && !IsBlue(At(w, x, y));
  EXPECT_TRUE(dark_text) << "the command text from x = 33";
  // The selected row without a shortcut: frame and fill, no blue.
  EXPECT_EQ(At(w, 0, 22), kSelection);
  EXPECT_EQ(At(w, 199 - 2, 43), kSelection);
  EXPECT_EQ(At(w, 10, 30), kSelection);
  for (int x = 100; x < 200; ++x) EXPECT_FALSE(IsBlue(At(w, x, 33)));
}

INSTANTIATE_TEST_SUITE_P(Looks, ListsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Skinned" : "Plain");
                         });

class SkinRadioTest : public testing::Test {
 protected:
  SkinRadioTest() {
    plat::RegisterSystemControls();
    parent_.CreateEx(0, nullptr, u"Radios", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100}, nullptr,
                     0);
    for (int i = 0; i < 2; ++i) {
      HWND button = CreateWindowExW(
          0, u"Button", i ? u"Second" : u"First", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10,
          10 + 30 * i, 150, 22, parent_.m_hWnd, reinterpret_cast<HMENU>(300 + i), nullptr, nullptr);
      radios_[i].SubclassWindow(button);
    }
    radios_[1].SetChecked(true);
  }
  ~SkinRadioTest() override { parent_.DestroyWindow(); }
  void Repaint() {
    for (auto& radio : radios_) InvalidateRect(radio.m_hWnd, nullptr, TRUE);
    ui.RunUntilIdle();
  }
  // The rightmost grey text pixel of the button's middle line band.
  int RightmostText(HWND button) {
    int rightmost = -1;
    for (int x = 0; x < 150; ++x)
      for (int y = 4; y < 18; ++y) {
        const COLORREF c = ui.Pixel(button, POINT{x, y});
        if (c != kWhite && GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c))
          rightmost = std::max(rightmost, x);
      }
    return rightmost;
  }

  UiSession ui;
  plat::test::TestApp app;
  FwWnd parent_;
  CReader_SkinRadioButton radios_[2];
};

TEST_F(SkinRadioTest, PlainLookDrawsWhiteAndGreyTextOnly) {
  Repaint();
  for (auto& radio : radios_) {
    EXPECT_EQ(ui.Pixel(radio.m_hWnd, POINT{11, 11}), kWhite) << "no picture in the plain look";
    EXPECT_EQ(ui.Pixel(radio.m_hWnd, POINT{2, 2}), kWhite);
    const int right = RightmostText(radio.m_hWnd);
    EXPECT_GT(right, 110) << "right-aligned";
    EXPECT_LT(right, 150);
  }
  bool grey = false;
  for (int x = 90; x < 150 && !grey; ++x)
    for (int y = 4; y < 18 && !grey; ++y)
      grey = ui.Pixel(radios_[0].m_hWnd, POINT{x, y}) == CReader_SkinRadioButton::kTextColor;
  EXPECT_TRUE(grey) << "the text in RGB(112, 112, 112)";
}

TEST_F(SkinRadioTest, SkinnedLookDrawsTheRadioPictures) {
  // 0x00RRGGBB squares for "radio.png" and "radio_hover.png".
  dialogs_test::TestSkin skin(0x00C83214u, 0x001E8CDCu);
  ASSERT_TRUE(skin.IsApplied());
  Repaint();
  const COLORREF off = RGB(0xC8, 0x32, 0x14), on = RGB(0x1E, 0x8C, 0xDC);
  for (const POINT p : {POINT{3, 3}, POINT{11, 11}, POINT{18, 18}}) {
    EXPECT_EQ(ui.Pixel(radios_[0].m_hWnd, p), off) << p.x;
    EXPECT_EQ(ui.Pixel(radios_[1].m_hWnd, p), on) << p.x;
  }
  EXPECT_EQ(ui.Pixel(radios_[0].m_hWnd, POINT{2, 2}), kWhite) << "the picture starts at (3, 3)";
  EXPECT_EQ(ui.Pixel(radios_[0].m_hWnd, POINT{19, 19}), kWhite) << "and ends before (19, 19)";
  EXPECT_EQ(ui.Pixel(radios_[0].m_hWnd, POINT{140, 1}), kWhite) << "the white fill";
  EXPECT_GT(RightmostText(radios_[0].m_hWnd), 110);
  radios_[0].SetChecked(true);
  Repaint();
  EXPECT_EQ(ui.Pixel(radios_[0].m_hWnd, POINT{11, 11}), on);
}

}  // namespace
}  // namespace lists_radio_test
