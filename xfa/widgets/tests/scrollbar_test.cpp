// The scroll bar: layout, events, dragging, auto-repeat and drawing.
#include <gtest/gtest.h>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace {

// The outer widget records the scroll events.
class Outer : public CYWL_Widget {
 public:
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    if (event->GetClassID() == YWL_CLASSID_EVTSCROLL) {
      auto* scroll = static_cast<CYWL_EvtScroll*>(event);
      codes.push_back(scroll->code);
      positions.push_back(scroll->pos);
    }
    return 1;
  }
  std::vector<KL_INT32> codes;
  std::vector<KL_FLOAT> positions;
};

struct Bar {
  explicit Bar(CKL_RectF rect, bool vertical = true) {
    outer = CKL_RefPtr<Outer>::Adopt(new Outer());
    outer->GetProperties()->rect = {0, 0, 300, 300};
    outer->Initialize();
    bar = CKL_RefPtr<CYWL_ScrollBar>::Adopt(new CYWL_ScrollBar(outer.Get()));
    bar->GetProperties()->parent = outer.Get();
    bar->GetProperties()->rect = rect;
    bar->GetProperties()->styles = 0;
    bar->GetProperties()->styles_ex = vertical ? YWL_SCROLLBAR_VERTICAL : 0;
    bar->SetThemeProvider(&theme);
    bar->Initialize();
  }
  ~Bar() {
    bar->Finalize();
    outer->Finalize();
  }
  KL_INT32 Mouse(KL_INT32 command, KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    return bar->ProcessMessage(&mouse);
  }
  CYWL_ScrollBarThemePart theme;
  CKL_RefPtr<Outer> outer;
  CKL_RefPtr<CYWL_ScrollBar> bar;
};

TEST(ScrollBarTest, Layout) {
  TestApp app;
  {
    Bar small({0, 0, 17, 30});
    small.bar->Update();
    EXPECT_TRUE(small.bar->IsTooSmall());
    EXPECT_EQ(small.bar->GetButtonLength(), 15);
    EXPECT_TRUE(YWL_RectIsEmpty(small.bar->GetPartRect(CYWL_ScrollBar::kThumb)));
    EXPECT_TRUE(YWL_RectIsEmpty(small.bar->GetPartRect(CYWL_ScrollBar::kMinTrack)));
    EXPECT_EQ(small.bar->GetPartRect(CYWL_ScrollBar::kMaxButton).top, 15);
  }
  Bar b({0, 0, 17, 200});
  b.bar->SetRange(0, 100);
  b.bar->SetTrackPos(50);
  b.bar->Update();
  const CKL_RectF& thumb = b.bar->GetPartRect(CYWL_ScrollBar::kThumb);
  EXPECT_NEAR(thumb.height, 166.0f * 166 / 266, 1e-3);
  // 17 + (166 - 103.6) / 2, about 48.2.
  EXPECT_NEAR(thumb.top, 17 + (166 - 166.0f * 166 / 266) / 2, 1e-3);
  EXPECT_NEAR(thumb.top, 48.2f, 0.01);
  EXPECT_FLOAT_EQ(b.bar->GetPartRect(CYWL_ScrollBar::kMinTrack).height,
                  thumb.top + thumb.height / 2);
  // Range 0 and the initial range give an empty thumb; the initial one
  // leaves the whole bar to the minimum track.
  b.bar->SetRange(0, 0);
  b.bar->Update();
  EXPECT_EQ(b.bar->GetPartRect(CYWL_ScrollBar::kThumb).height, 0);
  b.bar->SetRange(0, -1);
  b.bar->Update();
  EXPECT_EQ(b.bar->GetPartRect(CYWL_ScrollBar::kThumb).height, 0);
  EXPECT_EQ(b.bar->GetPartRect(CYWL_ScrollBar::kMinTrack).height, 200);
  // Track positions outside the range are clamped.
  b.bar->SetRange(0, 100);
  b.bar->SetTrackPos(500);
  EXPECT_EQ(b.bar->GetTrackPos(), 100);
  // Preferred size: three widths long.
  CKL_RectF rect;
  EXPECT_EQ(b.bar->GetWidgetRect(rect, true), 0);
  EXPECT_EQ(rect.width, 17);
  EXPECT_EQ(rect.height, 51);
  b.bar->LockUpdate();
  EXPECT_EQ(b.bar->Update(), -1);
}

TEST(ScrollBarTest, DoScrollCodes) {
  TestApp app;
  Bar b({0, 0, 17, 200});
  b.bar->SetPos(12);
  EXPECT_EQ(b.bar->DoScroll(1, 5), 0);
  EXPECT_EQ(b.bar->DoScroll(11, 5), 0);
  EXPECT_EQ(b.bar->DoScroll(YWL_SCROLL_PAGEFORWARD, 5), 1);
  EXPECT_EQ(b.bar->DoScroll(YWL_SCROLL_TRACKPOS, 5), 1);
  EXPECT_EQ(b.outer->codes, (std::vector<KL_INT32>{5, 9}));
  EXPECT_EQ(b.outer->positions, (std::vector<KL_FLOAT>{12, 5}));
}

TEST(ScrollBarTest, DraggingTheThumbClamps) {
  TestApp app;
  Bar b({0, 0, 17, 200});
  b.bar->SetRange(0, 100);
  b.bar->SetTrackPos(50);
  b.bar->Update();
  b.Mouse(YWL_MOUSE_LBUTTONDOWN, 8, 100);
  EXPECT_EQ(b.bar->GetPartState(CYWL_ScrollBar::kThumb), 2);
  EXPECT_EQ(app.mgr()->GetCapture(), b.bar.Get());
  EXPECT_TRUE(b.outer->codes.empty());
  b.Mouse(YWL_MOUSE_MOVE, 8, 110);
  // Five identical track events per move.
  ASSERT_EQ(b.outer->codes, std::vector<KL_INT32>(5, YWL_SCROLL_TRACKPOS));
  KL_FLOAT free_length = 166 - b.bar->GetPartRect(CYWL_ScrollBar::kThumb).height;
  EXPECT_NEAR(b.outer->positions[0], 50 + 100 * 10 / free_length, 1e-3);
  b.Mouse(YWL_MOUSE_MOVE, 8, 400);
  EXPECT_EQ(b.outer->positions.back(), 100);
  b.Mouse(YWL_MOUSE_MOVE, 8, -400);
  EXPECT_EQ(b.outer->positions.back(), 0);
  b.outer->codes.clear();
  b.Mouse(YWL_MOUSE_LBUTTONUP, 100, 100);
  EXPECT_EQ(b.outer->codes, std::vector<KL_INT32>{YWL_SCROLL_ENDSCROLL});
  EXPECT_EQ(app.mgr()->GetCapture(), nullptr);
}

TEST(ScrollBarTest, AThumbWithNothingToTravelStays) {
  TestApp app;
  // 17 + 17 buttons and a track of 34 whose thumb fills it: no free length.
  Bar b({0, 0, 17, 68});
  b.bar->SetRange(0, 0);
  b.bar->SetTrackPos(0);
  b.bar->Update();
  b.bar->SetRange(0, 10);
  b.Mouse(YWL_MOUSE_LBUTTONDOWN, 8, 17);
  b.Mouse(YWL_MOUSE_MOVE, 8, 40);
  for (KL_FLOAT pos : b.outer->positions) EXPECT_EQ(pos, 0);
}

TEST(ScrollBarTest, AutoRepeatOnTheTrackUntilTheThumbReachesThePointer) {
  TestApp app;
  Bar b({0, 0, 17, 200});
  b.bar->SetRange(0, 100);
  b.bar->SetPageSize(10);
  b.bar->SetTrackPos(0);
  b.bar->Update();
  // The outer widget applies each page-forward by moving the thumb.
  KL_FLOAT pos = 0;
  FakeTimerMgr& timers = app.host.timers;
  b.Mouse(YWL_MOUSE_LBUTTONDOWN, 8, 150);
  EXPECT_EQ(b.outer->codes, std::vector<KL_INT32>{YWL_SCROLL_PAGEFORWARD});
  EXPECT_TRUE(b.bar->IsTimerRunning());
  int ticks = 0;
  while (b.bar->IsTimerRunning() && ticks < 50) {
    pos += 10;
    b.bar->SetPos(pos);
    b.bar->SetTrackPos(pos);
    timers.Advance(199);
    size_t before = b.outer->codes.size();
    timers.Advance(1);
    EXPECT_EQ(b.outer->codes.size(), before + 1) << "one event per 200 ms";
    ++ticks;
  }
  EXPECT_FALSE(b.bar->IsTimerRunning());
  EXPECT_EQ(timers.Running(), 0u);
  EXPECT_TRUE(YWL_RectContains(b.bar->GetPartRect(CYWL_ScrollBar::kThumb), 8, 150));
  EXPECT_GT(ticks, 3);
  b.Mouse(YWL_MOUSE_LBUTTONUP, 8, 150);
}

TEST(ScrollBarTest, ArrowRepeatsUntilReleaseAndNoTimersMeansOneStep) {
  TestApp app;
  {
    Bar b({0, 0, 17, 200});
    b.bar->SetRange(0, 100);
    b.bar->Update();
    b.Mouse(YWL_MOUSE_LBUTTONDOWN, 8, 190);
    app.host.timers.Advance(1000);
    EXPECT_EQ(b.outer->codes, std::vector<KL_INT32>(6, YWL_SCROLL_STEPFORWARD));
    b.Mouse(YWL_MOUSE_LBUTTONUP, 8, 190);
    EXPECT_FALSE(b.bar->IsTimerRunning());
    EXPECT_EQ(app.host.timers.Running(), 0u);
    // The release ends the scrolling (once per part whose state changed).
    EXPECT_EQ(b.outer->codes.back(), YWL_SCROLL_ENDSCROLL);
    size_t after_release = b.outer->codes.size();
    app.host.timers.Advance(1000);
    EXPECT_EQ(b.outer->codes.size(), after_release);
  }
  app.host.with_timers = false;
  Bar b({0, 0, 17, 200});
  b.bar->SetRange(0, 100);
  b.bar->Update();
  b.Mouse(YWL_MOUSE_LBUTTONDOWN, 8, 5);
  EXPECT_FALSE(b.bar->IsTimerRunning());
  EXPECT_EQ(b.outer->codes, std::vector<KL_INT32>{YWL_SCROLL_STEPBACKWARD});
}

TEST(ScrollBarTest, HoverLeaveAndDrawing) {
  TestApp app;
  Bar b({0, 0, 17, 200});
  b.bar->SetRange(0, 100);
  b.bar->SetTrackPos(0);
  b.bar->Update();
  b.Mouse(YWL_MOUSE_MOVE, 8, 5);
  EXPECT_EQ(b.bar->GetPartState(CYWL_ScrollBar::kMinButton), 1);
  EXPECT_TRUE(b.bar->GetStates() & YWL_SCROLLBAR_HOVERED);
  b.Mouse(YWL_MOUSE_LEAVE, 0, 0);
  EXPECT_EQ(b.bar->GetPartState(CYWL_ScrollBar::kMinButton), 0);
  EXPECT_FALSE(b.bar->GetStates() & YWL_SCROLLBAR_HOVERED);

  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(17, 200, KL_DIB_Argb, 0, 0), 0);
  EXPECT_EQ(b.bar->DrawWidget(nullptr, nullptr), -1);
  EXPECT_EQ(b.bar->DrawWidget(&graphics, nullptr), 0);
  CKL_Bitmap* bitmap = graphics.GetRenderDevice()->GetBitmap();
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const KL_UINT32*>(bitmap->GetBuffer() + y * bitmap->GetPitch())[x];
  };
  // Buttons inset by 1 framed in shared colour 0; the thumb framed in
  // colour 16; the track's edge line.
  EXPECT_EQ(pixel(1, 8), 0xffcad8f9u);
  const CKL_RectF& thumb = b.bar->GetPartRect(CYWL_ScrollBar::kThumb);
  EXPECT_EQ(pixel(1, static_cast<int>(thumb.top) + 20), b.theme.GetColor(16));
  EXPECT_EQ(pixel(0, 190 - 20), 0xffeeede5u);
  b.bar->SetThemeProvider(nullptr);
  EXPECT_EQ(b.bar->DrawWidget(&graphics, nullptr), -1);
}

TEST(ScrollBarTest, PressedThumbGradient) {
  CYWL_ScrollBarThemePart theme;
  EXPECT_EQ(theme.GetColor(2 * 3 + 6), 0xff6e8ef1u);
  EXPECT_EQ(theme.GetColor(2 * 3 + 7), 0xffd2deebu);
  EXPECT_EQ(theme.GetColor(3 + 15), 0xff8793dbu);
  theme.SetThemeID(nullptr, 1, false);
  EXPECT_EQ(theme.GetColor(3 + 15), 0xff809266u);
  theme.SetThemeID(nullptr, 0, false);
  CYWL_ThemePart::FreeSharedResources();
}

}  // namespace
