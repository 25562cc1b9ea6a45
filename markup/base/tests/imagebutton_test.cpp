// The flat image button: its grey copy, hover frame by capture, press
// offset, tooltip and the click listener of the annotation list's button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "markup/base/panels/creader_annotlistbutton.h"
#include "markup/base/panels/creader_imagebutton.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_controls.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace imagebutton_test {

constexpr UINT kButtonId = 4321;
constexpr int kButtonSize = 40;
constexpr int kImageSize = 8;

// A 32-bit image with alpha whose pixels are all `argb`.
std::unique_ptr<CKL_Bitmap> SolidImage(KL_UINT32 argb, int size = kImageSize) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(size, size, KL_DIB_Argb)) return nullptr;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) bitmap->SetPixel(x, y, argb);
  return bitmap;
}

KL_UINT32 PixelOf(const CKL_Bitmap& bitmap, int x, int y) {
  const KL_BYTE* p = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch() + 4 * x;
  return static_cast<KL_UINT32>(p[0]) | (static_cast<KL_UINT32>(p[1]) << 8) |
         (static_cast<KL_UINT32>(p[2]) << 16) | (static_cast<KL_UINT32>(p[3]) << 24);
}

bool Near(COLORREF a, COLORREF b, int tolerance = 2) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class Listener : public CReader_AnnotListButtonListener {
 public:
  void OnClick(UINT id) override {
    ++clicks;
    last_id = id;
  }
  int clicks = 0;
  UINT last_id = 0;
};

struct Fixture {
  Fixture() {
    top = ui.CreateTopLevel(u"Strip", DefWindowProcW, RECT{0, 0, 300, 200});
    parent.SubclassWindow(top);
    button = std::make_unique<CReader_AnnotListButton>(nullptr);
    button->Create(u"Delete", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                   RECT{20, 20, 20 + kButtonSize, 20 + kButtonSize}, &parent, kButtonId);
    ui.RunUntilIdle();
  }
  ~Fixture() {
    button.reset();
    parent.DestroyWindow();
    ui.RunUntilIdle();
  }
  HWND hwnd() const { return button->m_hWnd; }
  COLORREF At(int x, int y) { return ui.Pixel(hwnd(), POINT{x, y}); }
  // The top-left corner of a centred image.
  POINT ImageOrigin() const {
    return POINT{(kButtonSize - kImageSize) / 2, (kButtonSize - kImageSize) / 2};
  }

  plat::test::UiSession ui;
  HWND top = nullptr;
  FwWnd parent;
  std::unique_ptr<CReader_AnnotListButton> button;
};

TEST(ImageButton, DisabledImageIsGreyAtAlpha100AndKeepsTransparentPixels) {
  auto image = SolidImage(0xFFFF0000);
  ASSERT_TRUE(image);
  image->SetPixel(0, 0, 0x00000000);
  auto grey = CReader_ImageButton::MakeDisabledImage(image.get());
  ASSERT_TRUE(grey);
  // 0.212671 x 255 = 54.23...
  EXPECT_EQ(PixelOf(*grey, 1, 1), 0x64363636u);
  EXPECT_EQ(PixelOf(*grey, 0, 0), 0x00000000u);
  // The caller's image is left as it was.
  EXPECT_EQ(PixelOf(*image, 1, 1), 0xFFFF0000u);

  struct Case {
    KL_UINT32 argb;
    KL_BYTE grey;
  } cases[] = {{0xFF00FF00, 182}, {0xFF0000FF, 18}, {0x80FFFFFF, 255}, {0x01102030, 29}};
  for (const Case& c : cases) {
    auto one = SolidImage(c.argb, 1);
    auto copy = CReader_ImageButton::MakeDisabledImage(one.get());
    ASSERT_TRUE(copy);
    const KL_UINT32 g = c.grey;
    EXPECT_EQ(PixelOf(*copy, 0, 0), 0x64000000u | (g << 16) | (g << 8) | g) << std::hex << c.argb;
  }
  // Only 32-bit images with alpha have a grey copy.
  CKL_Bitmap rgb;
  ASSERT_TRUE(rgb.Create(2, 2, 0x020));
  EXPECT_EQ(CReader_ImageButton::MakeDisabledImage(&rgb), nullptr);
  EXPECT_EQ(CReader_ImageButton::MakeDisabledImage(nullptr), nullptr);
}

TEST(ImageButton, ShowsItsImageAndTheGreyCopyWhenDisabled) {
  Fixture f;
  auto image = SolidImage(0xFFFF0000);
  image->SetPixel(0, 0, 0x00000000);
  f.button->ShowText(0);
  f.button->SetImage(image.get());
  f.ui.RunUntilIdle();
  const POINT o = f.ImageOrigin();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(f.At(o.x + 2, o.y + 2), RGB(255, 0, 0));
  EXPECT_EQ(f.At(o.x, o.y), face);  // the transparent pixel
  EXPECT_EQ(f.button->GetImage(), image.get());
  ASSERT_NE(f.button->GetDisabledImage(), nullptr);

  f.button->EnableWindow(FALSE);
  f.ui.RunUntilIdle();
  // Grey 54 at alpha 100 over the face colour.
  auto blend = [&](int back) { return (54 * 100 + back * 155) / 255; };
  const COLORREF expected =
      RGB(blend(GetRValue(face)), blend(GetGValue(face)), blend(GetBValue(face)));
  EXPECT_TRUE(Near(f.At(o.x + 2, o.y + 2), expected))
      << std::hex << f.At(o.x + 2, o.y + 2) << " " << expected;
  EXPECT_EQ(f.At(o.x, o.y), face);
}

// The grey picture stays the one of the first picture given, even when that
// picture is replaced and freed before the button is first shown disabled.
TEST(ImageButton, TheGreyPictureIsTheFirstPicturesAfterAReplacement) {
  Fixture f;
  auto red = SolidImage(0xFFFF0000);
  auto blue = SolidImage(0xFF0000FF);
  f.button->ShowText(0);
  f.button->SetImage(red.get());
  f.button->SetImage(blue.get());
  red.reset();
  f.button->EnableWindow(FALSE);
  f.ui.RunUntilIdle();
  const POINT o = f.ImageOrigin();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Grey 54 (red's) at alpha 100 over the face colour, not blue's 18.
  auto blend = [&](int back) { return (54 * 100 + back * 155) / 255; };
  const COLORREF expected =
      RGB(blend(GetRValue(face)), blend(GetGValue(face)), blend(GetBValue(face)));
  EXPECT_TRUE(Near(f.At(o.x + 2, o.y + 2), expected))
      << std::hex << f.At(o.x + 2, o.y + 2) << " " << expected;
  f.button->EnableWindow(TRUE);
  f.ui.RunUntilIdle();
  EXPECT_EQ(f.At(o.x + 2, o.y + 2), RGB(0, 0, 255));
}

TEST(ImageButton, FlatButtonRaisesItsEdgeWhileHoveredAndPressMovesTheImage) {
  Fixture f;
  auto image = SolidImage(0xFFFF0000);
  f.button->ShowText(0);
  f.button->SetImage(image.get());
  // Stored background colours give way to the theme's.
  f.button->SetNormalBackground(RGB(0, 0, 128), 1);
  f.ui.RunUntilIdle();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const int last = kButtonSize - 1;
  EXPECT_EQ(f.At(0, 0), face);
  EXPECT_EQ(f.At(last, last), face);

  f.ui.MoveTo(f.hwnd(), POINT{10, 10});
  EXPECT_EQ(f.button->IsMouseOver(), 1);
  EXPECT_EQ(GetCapture(), f.hwnd());
  EXPECT_EQ(f.At(0, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(f.At(10, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(f.At(last, 10), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(f.At(10, last), GetSysColor(COLOR_BTNSHADOW));

  f.ui.MoveTo(f.top, POINT{250, 150});
  EXPECT_EQ(f.button->IsMouseOver(), 0);
  EXPECT_NE(GetCapture(), f.hwnd());
  EXPECT_EQ(f.At(0, 10), face);
  EXPECT_EQ(f.At(last, 10), face);

  // Pressed: the image one pixel right and down.
  const POINT o = f.ImageOrigin();
  EXPECT_EQ(f.At(o.x, o.y), RGB(255, 0, 0));
  f.button->SendMessage(BM_SETSTATE, TRUE, 0);
  f.ui.RunUntilIdle();
  EXPECT_EQ(f.At(o.x, o.y), face);
  EXPECT_EQ(f.At(o.x + kImageSize, o.y + kImageSize), RGB(255, 0, 0));
  f.button->SendMessage(BM_SETSTATE, FALSE, 0);
}

// A button keeps its picture as blended over the face for the next paint.
// Brought into each state from the one before, in an order that moves the
// picture (press), draws edges beside or under it (hover), swaps it for
// the grey copy (disabled) and replaces it, it shows exactly what it shows
// once its kept blends are dropped (by giving it its picture again): with
// a small picture and with one as large as the button, as the Comments
// panel's are.
TEST(ImageButton, ARepaintFromTheKeptBlendShowsWhatAFreshBlendShows) {
  struct State {
    const char* name;
    BOOL enabled;
    BOOL pressed;
    bool hovered;
    bool replaced;
  };
  const State kStates[] = {
      {"normal", TRUE, FALSE, false, false},
      {"hovered", TRUE, FALSE, true, false},
      {"normal again", TRUE, FALSE, false, false},
      {"pressed", TRUE, TRUE, false, false},
      {"disabled", FALSE, FALSE, false, false},
      {"disabled pressed", FALSE, TRUE, false, false},
      {"enabled again", TRUE, FALSE, false, false},
      {"replaced", TRUE, FALSE, false, true},
      {"replaced hovered", TRUE, FALSE, true, true},
  };
  for (const int size : {kImageSize, kButtonSize}) {
    SCOPED_TRACE(size);
    Fixture f;
    // Half-transparent, with one clear and one opaque pixel: the blend
    // depends on what lies under every pixel.
    auto image = SolidImage(0x80C03010, size);
    image->SetPixel(0, 0, 0x00000000);
    image->SetPixel(1, 0, 0xFF00FF00);
    auto other = SolidImage(0x8010A0F0, size);
    f.button->ShowText(0);
    f.button->SetImage(image.get());
    f.ui.RunUntilIdle();
    for (const State& state : kStates) {
      SCOPED_TRACE(state.name);
      const CKL_DIBSource* picture = state.replaced ? other.get() : image.get();
      if (f.button->GetImage() != picture) f.button->SetImage(picture);
      f.button->EnableWindow(state.enabled);
      f.button->SendMessage(BM_SETSTATE, state.pressed, 0);
      // Off the button first: a hovered one holds the capture.
      f.ui.MoveTo(f.top, POINT{250, 150});
      if (state.hovered) f.ui.MoveTo(f.hwnd(), POINT{10, 10});
      ASSERT_EQ(f.button->IsMouseOver(), state.hovered ? 1 : 0);
      RedrawWindow(f.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      f.ui.RunUntilIdle();
      const auto kept = f.ui.Capture(f.hwnd()).pixels;
      f.button->SetImage(picture);
      f.ui.RunUntilIdle();
      EXPECT_EQ(kept, f.ui.Capture(f.hwnd()).pixels);
    }
    // The pointer stays where it was left for the tests that follow.
    f.ui.MoveTo(f.top, POINT{250, 150});
  }
}

TEST(ImageButton, HiddenCaptionShowsTheWindowTextAsTooltipAfterARest) {
  Fixture f;
  f.button->ShowText(0);
  f.ui.MoveTo(f.hwnd(), POINT{10, 10});
  FwToolTipCtrl* tip = f.button->GetToolTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetDelayTime(TTDT_INITIAL), CReader_ImageButton::kTooltipDelay);
  f.ui.MoveTo(f.hwnd(), POINT{12, 12});
  f.ui.Advance(CReader_ImageButton::kTooltipDelay);
  EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
  CKL_WideString text;
  tip->GetText(text, f.button.get());
  EXPECT_EQ(text, CKL_WideString(u"Delete"));
  // Made once.
  f.ui.MoveTo(f.hwnd(), POINT{14, 14});
  EXPECT_EQ(f.button->GetToolTip(), tip);
}

TEST(ImageButton, ShownCaptionMakesNoTooltip) {
  Fixture f;
  f.ui.MoveTo(f.hwnd(), POINT{10, 10});
  EXPECT_EQ(f.button->GetToolTip(), nullptr);
}

TEST(AnnotListButton, ReleaseInsideReportsTheIdAndReleaseOutsideNothing) {
  Fixture f;
  Listener listener;
  f.button->SetListener(&listener);
  f.ui.Drag(f.hwnd(), POINT{10, 10}, POINT{kButtonSize + 50, 10});
  EXPECT_EQ(listener.clicks, 0);
  f.ui.Click(f.hwnd(), POINT{10, 10});
  EXPECT_EQ(listener.clicks, 1);
  EXPECT_EQ(listener.last_id, kButtonId);
  // Without a listener a click is harmless.
  f.button->SetListener(nullptr);
  f.ui.Click(f.hwnd(), POINT{10, 10});
  EXPECT_EQ(listener.clicks, 1);
}

}  // namespace imagebutton_test
