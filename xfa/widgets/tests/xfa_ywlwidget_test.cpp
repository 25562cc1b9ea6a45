// The XFA push button: pressed and hovered states with capture, the click
// on a release inside, and its two highlights.
#include "xfa/widgets/xfa/cxfa_ywlwidget.h"

#include <gtest/gtest.h>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/tests/widget_fakes.h"

namespace xfa_ywlwidget_test {

class Inset : public IXFA_PushButtonDP {
 public:
  KL_INT32 GetReserved(CYWL_Widget*) override { return 0; }
  KL_FLOAT GetHighlightInset(CYWL_Widget*) override { return inset; }
  KL_UINT32 GetForegroundColor(CYWL_Widget*) override { return 0xFF000000; }
  KL_UINT32 GetBackgroundColor(CYWL_Widget*) override { return 0xFFFFFFFF; }
  KL_FLOAT inset = 3;
};

class Clicks : public CYWL_Widget {
 public:
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    if (event->GetClassID() == YWL_CLASSID_WIDGETEVENT) ++count;
    return 1;
  }
  int count = 0;
};

struct Button {
  Button() {
    KL_EnsureGraphicsEngineForTests();
    listener = CKL_RefPtr<Clicks>::Adopt(new Clicks());
    listener->Initialize();
    listener->RegisterEventTarget();
    button = CKL_RefPtr<CXFA_YWLWidget>::Adopt(new CXFA_YWLWidget());
    button->GetProperties()->rect = {0, 0, 40, 20};
    button->SetDataProvider(static_cast<IXFA_PushButtonDP*>(&inset));
    button->Initialize();
  }
  ~Button() {
    listener->UnregisterEventTarget();
    button->Finalize();
    listener->Finalize();
  }
  KL_INT32 Mouse(KL_INT32 command, KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    return button->ProcessMessage(&mouse);
  }
  KL_UINT32 States() { return button->GetStates() & 0x180; }
  Inset inset;
  CKL_RefPtr<Clicks> listener;
  CKL_RefPtr<CXFA_YWLWidget> button;
};

TEST(XFAPushButtonTest, PressMoveAndReleaseSequences) {
  TestApp app;
  const KL_UINT32 both = YWL_PUSHBUTTON_HOVERED | YWL_PUSHBUTTON_PRESSED;
  {
    Button b;
    EXPECT_EQ(b.Mouse(YWL_MOUSE_MOVE, 5, 5), 1);
    EXPECT_EQ(b.States(), YWL_PUSHBUTTON_HOVERED);
    EXPECT_EQ(b.Mouse(YWL_MOUSE_LBUTTONDOWN, 5, 5), 1);
    EXPECT_EQ(b.States(), both);
    EXPECT_TRUE(b.button->IsPressed());
    EXPECT_EQ(app.mgr()->GetCapture(), b.button.Get());
    EXPECT_EQ(b.Mouse(YWL_MOUSE_LBUTTONUP, 5, 5), 1);
    EXPECT_EQ(b.States(), YWL_PUSHBUTTON_HOVERED);
    EXPECT_EQ(b.listener->count, 1);
    EXPECT_EQ(app.mgr()->GetCapture(), nullptr);
    EXPECT_EQ(b.Mouse(YWL_MOUSE_LEAVE, 0, 0), 1);
    EXPECT_EQ(b.States(), 0u);
  }
  {
    // Pressed, moved out and released outside: no click, no state.
    Button b;
    b.Mouse(YWL_MOUSE_LBUTTONDOWN, 5, 5);
    b.Mouse(YWL_MOUSE_MOVE, 50, 5);
    EXPECT_EQ(b.States(), YWL_PUSHBUTTON_PRESSED);
    b.Mouse(YWL_MOUSE_LEAVE, 50, 5);
    EXPECT_EQ(b.States(), both);  // hovered follows the press on leaving
    b.Mouse(YWL_MOUSE_MOVE, 50, 5);
    b.Mouse(YWL_MOUSE_LBUTTONUP, 50, 5);
    EXPECT_EQ(b.States(), 0u);
    EXPECT_EQ(b.listener->count, 0);
    // Key messages are not its business.
    CYWL_MsgKey key;
    EXPECT_EQ(b.button->ProcessMessage(&key), 0);
  }
  {
    // A disabled button ignores the mouse.
    Button b;
    b.button->SetStates(YWL_STATE_DISABLED, true);
    EXPECT_EQ(b.Mouse(YWL_MOUSE_LBUTTONDOWN, 5, 5), 0);
    EXPECT_EQ(b.Mouse(YWL_MOUSE_LBUTTONUP, 5, 5), 0);
    EXPECT_EQ(b.listener->count, 0);
    EXPECT_EQ(app.mgr()->GetCapture(), nullptr);
  }
  {
    // Destroyed while pressed: the capture does not outlive it.
    auto* b = new Button;
    b->Mouse(YWL_MOUSE_LBUTTONDOWN, 5, 5);
    delete b;
    EXPECT_EQ(app.mgr()->GetCapture(), nullptr);
  }
}

KL_UINT32 PixelOf(CKL_Graphics& graphics, int x, int y) {
  CKL_Bitmap* bitmap = graphics.GetRenderDevice()->GetBitmap();
  return reinterpret_cast<const KL_UINT32*>(bitmap->GetBuffer() + y * bitmap->GetPitch())[x] |
         0xFF000000;
}

TEST(XFAPushButtonTest, HighlightsDrawOnlyWhilePressedAndHovered) {
  TestApp app;
  const struct {
    KL_UINT32 style;
    bool pressed;
    KL_UINT32 inside, edge;
  } kCases[] = {{YWL_PUSHBUTTON_INVERTED, true, 0xFFBFFFFF, 0xFFFFFFFF},
                {YWL_PUSHBUTTON_INVERTED, false, 0xFFFFFFFF, 0xFFFFFFFF},
                {YWL_PUSHBUTTON_OUTLINE, true, 0xFFFFFFFF, 0xFF80FFFF},
                {YWL_PUSHBUTTON_PUSH, true, 0xFFFFFFFF, 0xFFFFFFFF}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.style * 10 + c.pressed);
    Button b;
    b.button->ModifyStylesEx(c.style, 7);
    if (c.pressed) b.Mouse(YWL_MOUSE_LBUTTONDOWN, 5, 5);
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(40, 20, KL_DIB_Argb, 0, 0), 0);
    graphics.GetRenderDevice()->GetBitmap()->Clear(0xFFFFFFFF);
    EXPECT_EQ(b.button->DrawWidget(&graphics, nullptr), 0);
    // Half-transparent over white; the inverted fill leaves the inset (3)
    // alone, the outline is the edge.
    const KL_UINT32 inside = PixelOf(graphics, 20, 10);
    EXPECT_NEAR(static_cast<int>(inside & 0xFF0000) >> 16,
                static_cast<int>(c.inside & 0xFF0000) >> 16, 2);
    EXPECT_EQ(PixelOf(graphics, 0, 10) & 0xFFFF00, c.edge & 0xFFFF00);
    if (c.pressed) b.Mouse(YWL_MOUSE_LBUTTONUP, 5, 5);
  }
  Button invisible;
  invisible.button->SetStates(YWL_STATE_INVISIBLE, true);
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(40, 20, KL_DIB_Argb, 0, 0), 0);
  EXPECT_EQ(invisible.button->DrawWidget(&graphics, nullptr), -1);
  invisible.button->SetStates(YWL_STATE_INVISIBLE, false);
  invisible.button->SetDataProvider(nullptr);
  EXPECT_EQ(invisible.button->DrawWidget(&graphics, nullptr), -1);
}

}  // namespace xfa_ywlwidget_test
