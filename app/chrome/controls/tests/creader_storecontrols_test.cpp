// The bookstore dialogs' image button and dialog base: each face under the
// test skin against the skin's own picture drawn on a white surface, the
// plain look showing only the white fill and the caption, hovering that
// changes nothing, the rounded corners, and the base's layout helpers and
// paint order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/chrome/controls/creader_storedialog.h"
#include "app/chrome/controls/creader_storeimagebutton.h"
#include "app/chrome/controls/tests/dialog_test_fixture.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_skin_fixture.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_constants.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace creader_storecontrols_test {
namespace {

constexpr WORD kButton = 100;
constexpr int kW = 153, kH = 38;
constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF ToColorRef(uint32_t bgra) {
  return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
}

class StoreControls : public chrome_test::DialogTest {
 protected:
  void SetUp() override {
    plat::DialogTemplateWriter writer(WS_POPUP | WS_VISIBLE | DS_SETFONT, 10, 10, 300, 160,
                                      u"Store", u"MS Shell Dlg", 8);
    writer.Item(plat::DialogTemplateWriter::kButton, u"", BS_PUSHBUTTON | WS_TABSTOP, kButton, 5, 5,
                60, 16);
    KeepTemplate(writer);
  }
  void TearDown() override {
    CloseDialog();
    scope_.reset();
  }
  void UseSkin() {
    skins_ =
        chrome_test::MakeSkinsFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
    chrome_test::AddTestSkin(skins_, "Blue_tv");
    scope_ = std::make_unique<chrome_test::SkinScope>(skins_);
    style_ = scope_->Make();
    ASSERT_NE(style_, nullptr);
  }
  void Open() {
    ASSERT_TRUE(dialog_.CreateIndirect(writer_->Get()));
    ASSERT_TRUE(button_.SubclassDlgItem(kButton, &dialog_));
    ::SetWindowPos(button_.m_hWnd, nullptr, 10, 10, kW, kH, SWP_NOZORDER);
    ui.RunUntilIdle();
  }
  // The picture over white, as the look draws it at the button's size.
  void Expected(const char16_t* name, chrome_test::Surface& surface) {
    HBRUSH white = ::CreateSolidBrush(kWhite);
    const RECT all{0, 0, kW, kH};
    ::FillRect(surface.dc(), &all, white);
    ::DeleteObject(white);
    if (name) style_->DrawLoginDlgImage(surface.dc(), all, name);
  }
  // Pixels of the button that differ from the expectation.
  int Differences(const char16_t* name) {
    chrome_test::Surface surface(kW, kH);
    Expected(name, surface);
    const plat::Image shot = ui.Capture(button_.m_hWnd);
    if (shot.width != kW || shot.height != kH) return -1;
    // Pixels cut away by the rounded corners are not the button's.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const bool has_region = ::GetWindowRgn(button_.m_hWnd, region) != ERROR;
    int differences = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if ((!has_region || ::PtInRegion(region, x, y)) &&
            ToColorRef(shot.At(x, y)) != surface.At(x, y))
          ++differences;
    ::DeleteObject(region);
    return differences;
  }
  int CountNot(COLORREF colour) {
    const plat::Image shot = ui.Capture(button_.m_hWnd);
    int count = 0;
    for (uint32_t p : shot.pixels)
      if (ToColorRef(p) != colour) ++count;
    return count;
  }

  bookstore::CReader_ImageButton button_;
  std::filesystem::path skins_;
  std::unique_ptr<chrome_test::SkinScope> scope_;
  CReaderStyle* style_ = nullptr;
};

TEST_F(StoreControls, ImageButtonFacesFollowTheStateTable) {
  UseSkin();
  Open();
  EXPECT_EQ(::GetWindowLongW(button_.m_hWnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  const char16_t* normal = u"LoginDlg\\tv_ok.png";
  const char16_t* hot = u"LoginDlg\\tv_ok_hot.png";
  const char16_t* disabled = u"LoginDlg\\tv_but_disable.png";
  struct Case {
    const char* what;
    const char16_t* hot_name;
    const char16_t* disabled_name;
    bool pushed, show_hot, enabled;
    const char16_t* shown;
  } cases[] = {
      {"normal", hot, disabled, false, false, true, normal},
      {"pushed", hot, disabled, true, false, true, hot},
      {"show-hot", hot, disabled, false, true, true, hot},
      {"disabled with a disabled picture", hot, disabled, false, false, false, disabled},
      {"disabled without one", hot, u"", false, false, false, normal},
      {"disabled but show-hot", hot, disabled, false, true, false, hot},
      {"empty hot name held down", u"", disabled, true, false, true, normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button_.SetImages(normal, c.hot_name, c.disabled_name);
    button_.m_bShowHot = c.show_hot ? 1 : 0;
    ::EnableWindow(button_.m_hWnd, c.enabled);
    if (c.pushed) ::SendMessageW(button_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ui.RunUntilIdle();
    EXPECT_EQ(button_.ChosenImage(), CKL_WideString(c.shown));
    EXPECT_EQ(Differences(c.shown), 0);
    if (c.pushed) {
      EXPECT_EQ(::GetCapture(), button_.m_hWnd);
      ::SendMessageW(button_.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(500, 500));
      ui.RunUntilIdle();
      EXPECT_NE(::GetCapture(), button_.m_hWnd);
      EXPECT_FALSE(button_.IsPushed());
    }
  }
}

TEST_F(StoreControls, HoveringChangesNoPixelAndAReleaseOverTheButtonClicks) {
  UseSkin();
  Open();
  button_.SetImages(u"LoginDlg\\tv_ok.png", u"LoginDlg\\tv_ok_hot.png", u"");
  ui.RunUntilIdle();
  const plat::Image before = ui.Capture(button_.m_hWnd);
  ui.MoveTo(button_.m_hWnd, {20, 20});
  ui.RunUntilIdle();
  ui.MoveTo(button_.m_hWnd, {60, 10});
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Capture(button_.m_hWnd).pixels, before.pixels);

  // The click reaches the dialog as BN_CLICKED.
  int clicks = 0;
  ui.SetTraceRecording(true);
  ui.Click(button_.m_hWnd, {20, 20});
  ui.RunUntilIdle();
  for (const auto& entry : ui.Trace(dialog_.m_hWnd))
    if (entry.message == WM_COMMAND && LOWORD(entry.wParam) == kButton &&
        HIWORD(entry.wParam) == BN_CLICKED)
      ++clicks;
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.Capture(button_.m_hWnd).pixels, before.pixels);
}

TEST_F(StoreControls, CornersAreRoundedWithDiameterFiveUnderTheSkinOnly) {
  UseSkin();
  Open();
  button_.SetImages(u"LoginDlg\\tv_ok.png", u"", u"");
  ui.RunUntilIdle();
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(button_.m_hWnd, region), ERROR);
  for (POINT corner : {POINT{0, 0}, POINT{kW - 1, 0}, POINT{0, kH - 1}, POINT{kW - 1, kH - 1}})
    EXPECT_FALSE(::PtInRegion(region, corner.x, corner.y)) << corner.x << "," << corner.y;
  for (POINT inside : {POINT{2, 0}, POINT{0, 2}, POINT{kW / 2, 0}, POINT{kW - 3, kH - 1},
                       POINT{kW / 2, kH / 2}, POINT{kW - 1, kH - 3}})
    EXPECT_TRUE(::PtInRegion(region, inside.x, inside.y)) << inside.x << "," << inside.y;
  ::DeleteObject(region);
}

TEST_F(StoreControls, PlainLookShowsTheWhiteFillAndTheCaptionOnly) {
  Open();
  ASSERT_EQ(FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance()), nullptr);
  button_.SetImages(u"LoginDlg\\tv_ok.png", u"LoginDlg\\tv_ok_hot.png", u"");
  ui.RunUntilIdle();
  EXPECT_EQ(CountNot(kWhite), 0);
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(::GetWindowRgn(button_.m_hWnd, region), ERROR);  // no region set
  ::DeleteObject(region);

  button_.SetCaption(u"确定");
  ui.RunUntilIdle();
  const plat::Image shot = ui.Capture(button_.m_hWnd);
  int ink = 0;
  for (uint32_t p : shot.pixels)
    if (ToColorRef(p) != kWhite) ++ink;
  EXPECT_GT(ink, 0);
  // The caption sits centred: its ink box straddles the middle.
  int left = kW, right = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (ToColorRef(shot.At(x, y)) != kWhite) left = std::min(left, x), right = std::max(right, x);
  EXPECT_LT(left, kW / 2);
  EXPECT_GT(right, kW / 2);
  EXPECT_NEAR((left + right) / 2.0, kW / 2.0, 3.0);
}

TEST_F(StoreControls, CaptionFontIsKeptUnlessOneIsGiven) {
  Open();
  HFONT big =
      ::CreateFontW(30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, u"微软雅黑");
  button_.SetCaption(u"AB");
  ui.RunUntilIdle();
  const int plain_ink = CountNot(kWhite);
  button_.SetCaption(u"AB", big);
  EXPECT_EQ(button_.GetCaptionFont(), big);
  ui.RunUntilIdle();
  const int big_ink = CountNot(kWhite);
  EXPECT_GT(big_ink, plain_ink);
  button_.SetCaption(u"AB");  // no font: the big one stays
  EXPECT_EQ(button_.GetCaptionFont(), big);
  ui.RunUntilIdle();
  EXPECT_EQ(CountNot(kWhite), big_ink);
  dialog_.DestroyWindow();
  ::DeleteObject(big);
}

// A store dialog of the base's rules over an in-memory template.
class TestStoreDialog : public bookstore::CReader_StoreDialog {
 public:
  TestStoreDialog() : CReader_StoreDialog(0) {}
  BOOL OnInitDialog() override {
    CReader_StoreDialog::OnInitDialog();
    ResizeWithoutMoving(460, 300);
    AttachCloseButton(close_);
    PlaceControl(kButton, 68, 212, 153, 38);
    font = MakeFont(21, FW_BOLD);
    return TRUE;
  }
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_msgbox_bg.png"; }
  void DrawImages(HDC, CReaderStyle&, const RECT&) override { ++image_steps; }
  void DrawTexts(HDC dc, const RECT&) override {
    ++text_steps;
    DrawStoreText(dc, font, bookstore::kStoreTextColor, u"Text", RECT{20, 20, 200, 60},
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  bookstore::CReader_ImageButton close_;
  HFONT font = nullptr;
  int image_steps = 0;
  int text_steps = 0;
};

TEST_F(StoreControls, DialogBasePlacesItsControlsAndPaintsPicturesOnlyUnderTheSkin) {
  for (bool skinned : {true, false}) {
    SCOPED_TRACE(skinned);
    if (skinned) UseSkin();
    plat::DialogTemplateWriter writer(WS_POPUP | WS_VISIBLE | DS_SETFONT, 40, 30, 100, 80, u"",
                                      u"MS Shell Dlg", 8);
    writer.Item(plat::DialogTemplateWriter::kButton, u"", BS_PUSHBUTTON, kButton, 5, 5, 60, 16)
        .Item(plat::DialogTemplateWriter::kButton, u"", BS_PUSHBUTTON, 1513, 5, 25, 10, 10);
    TestStoreDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(writer.Get()));
    ui.RunUntilIdle();
    RECT window{};
    ::GetWindowRect(dialog.m_hWnd, &window);
    EXPECT_EQ(window.right - window.left, 460);
    EXPECT_EQ(window.bottom - window.top, 300);
    RECT close{};
    ::GetWindowRect(dialog.close_.m_hWnd, &close);
    ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&close), 2);
    EXPECT_EQ(close.left, 431);
    EXPECT_EQ(close.top, 15);
    EXPECT_EQ(close.right - close.left, 14);
    EXPECT_EQ(dialog.close_.GetNormalImage(), CKL_WideString(u"LoginDlg\\tv_Login_close.png"));
    EXPECT_GT(dialog.text_steps, 0);
    EXPECT_EQ(dialog.image_steps > 0, skinned);
    if (skinned) {
      // The background picture (the test skin's is small and centred)
      // between the text and the buttons.
      chrome_test::Surface surface(460, 300);
      ASSERT_TRUE(style_->DrawLoginDlgImage(surface.dc(), RECT{0, 0, 460, 300},
                                            u"LoginDlg\\tv_msgbox_bg.png"));
      const plat::Image shot = ui.Capture(dialog.m_hWnd);
      int compared = 0;
      for (int y = 70; y < 200; ++y)
        for (int x = 0; x < 460; ++x) {
          if (surface.At(x, y) == chrome_test::kUnder) continue;
          ++compared;
          EXPECT_EQ(ToColorRef(shot.At(x, y)), surface.At(x, y)) << x << "," << y;
        }
      EXPECT_GT(compared, 100);
    }
    dialog.DestroyWindow();
    ui.RunUntilIdle();
    scope_.reset();
  }
}

TEST_F(StoreControls, ParentSnapshotIsTakenOnceAndDrawnOnEveryPaint) {
  HWND owner = ui.CreateTopLevel(u"Owner", ::DefWindowProcW, RECT{0, 0, 300, 200});
  ui.RunUntilIdle();
  HDC owner_dc = ::GetDC(owner);
  HBRUSH red = ::CreateSolidBrush(RGB(200, 0, 0));
  const RECT all{0, 0, 300, 200};
  ::FillRect(owner_dc, &all, red);
  ::ReleaseDC(owner, owner_dc);
  ::DeleteObject(red);
  HWND child = ::CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 20, 20, 50, 40, owner,
                                 nullptr, nullptr, nullptr);
  chrome_test::Surface target(50, 40);
  HDC snapshot = nullptr;
  HBITMAP bitmap = nullptr;
  bookstore::Reader_PaintParentSnapshot(child, owner, target.dc(), &snapshot, &bitmap);
  ASSERT_NE(snapshot, nullptr);
  const HDC first = snapshot;
  target.Clear();
  bookstore::Reader_PaintParentSnapshot(child, owner, target.dc(), &snapshot, &bitmap);
  EXPECT_EQ(snapshot, first);
  EXPECT_NE(target.At(10, 10), chrome_test::kUnder);
  ::DeleteDC(snapshot);
  ::DeleteObject(bitmap);
  ::DestroyWindow(owner);
}

}  // namespace
}  // namespace creader_storecontrols_test
