// Check boxes and radio buttons: layout, toggling, messages and painting.
#include <gtest/gtest.h>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/library/cywl_checkbox.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace {

class Provider : public IYWL_CheckBoxDP {
 public:
  KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString& text) override {
    text = caption;
    return 0;
  }
  KL_FLOAT GetBoxSize(CYWL_Widget*) override { return box; }
  CKL_WideString caption = u"Agree";
  KL_FLOAT box = 13;
};

class Listener : public CYWL_Widget {
 public:
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    if (event->GetClassID() == YWL_CLASSID_WIDGETEVENT) ++clicks;
    return 1;
  }
  int clicks = 0;
};

struct Box {
  explicit Box(KL_UINT32 styles_ex, CKL_RectF rect = {0, 0, 100, 20}) {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    listener = CKL_RefPtr<Listener>::Adopt(new Listener());
    listener->Initialize();
    listener->RegisterEventTarget();
    box = CKL_RefPtr<CYWL_CheckBox>::Adopt(new CYWL_CheckBox());
    box->GetProperties()->rect = rect;
    box->GetProperties()->styles = 0;
    box->GetProperties()->styles_ex = styles_ex;
    box->SetThemeProvider(&theme);
    box->SetDataProvider(&provider);
    box->Initialize();
    box->Update();
  }
  ~Box() {
    listener->UnregisterEventTarget();
    box->Finalize();
    listener->Finalize();
  }
  void Mouse(KL_INT32 command, KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    box->ProcessMessage(&mouse);
  }
  void Click() {
    Mouse(YWL_MOUSE_LBUTTONDOWN, 50, 10);
    Mouse(YWL_MOUSE_LBUTTONUP, 50, 10);
  }
  Provider provider;
  CYWL_CheckBoxThemePart theme;
  CKL_RefPtr<Listener> listener;
  CKL_RefPtr<CYWL_CheckBox> box;
};

TEST(CheckBoxTest, ClickSequences) {
  TestApp app;
  struct Case {
    KL_UINT32 styles_ex;
    std::vector<KL_INT32> states;
  } cases[] = {
      {0, {1, 0, 1}},
      {YWL_CHECKBOX_3STATE, {1, 2, 0}},
      {YWL_CHECKBOX_RADIO, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    Box b(c.styles_ex);
    for (size_t i = 0; i < c.states.size(); ++i) {
      b.Click();
      EXPECT_EQ(b.box->GetCheckState(), c.states[i]) << c.styles_ex << " click " << i;
      EXPECT_EQ(b.listener->clicks, static_cast<int>(i + 1));
    }
  }
  Box radio(YWL_CHECKBOX_RADIO);
  CKL_WideString name;
  radio.box->GetClassName(name);
  EXPECT_EQ(name, CKL_WideString(u"YWL_RADIOBUTTON"));
  EXPECT_EQ(radio.box->GetClassID(), YWL_CLASSID_RADIOBUTTON);
  EXPECT_TRUE(radio.theme.IsWidgetSupported(radio.box.Get()));
  EXPECT_FALSE(radio.theme.IsWidgetSupported(nullptr));
}

TEST(CheckBoxTest, KeysAndDraggingOut) {
  TestApp app;
  Box b(0);
  CYWL_MsgKey space;
  space.command = YWL_KEY_DOWN;
  space.key_code = YWL_VK_SPACE;
  b.box->ProcessMessage(&space);
  EXPECT_EQ(b.box->GetCheckState(), 1);
  space.key_code = YWL_VK_RETURN;
  b.box->ProcessMessage(&space);
  EXPECT_EQ(b.box->GetCheckState(), 0);
  EXPECT_EQ(b.listener->clicks, 0);

  b.Mouse(YWL_MOUSE_LBUTTONDOWN, 50, 10);
  EXPECT_TRUE(b.box->GetStates() & YWL_CHECKBOX_PRESSED);
  b.Mouse(YWL_MOUSE_MOVE, 150, 10);
  EXPECT_FALSE(b.box->GetStates() & YWL_CHECKBOX_PRESSED);
  EXPECT_TRUE(b.box->GetStates() & YWL_CHECKBOX_HOVERED);
  b.Mouse(YWL_MOUSE_LBUTTONUP, 150, 10);
  EXPECT_EQ(b.box->GetCheckState(), 0);
  EXPECT_EQ(b.listener->clicks, 0);
  // A release without a press does nothing.
  b.Mouse(YWL_MOUSE_LBUTTONUP, 50, 10);
  EXPECT_EQ(b.box->GetCheckState(), 0);

  CYWL_MsgSetFocus focus;
  focus.dest = b.box.Get();
  b.box->ProcessMessage(&focus);
  EXPECT_TRUE(b.box->GetStates() & YWL_STATE_FOCUSED);
  focus.dest = nullptr;
  focus.source = b.box.Get();
  b.box->ProcessMessage(&focus);
  EXPECT_FALSE(b.box->GetStates() & YWL_STATE_FOCUSED);
}

TEST(CheckBoxTest, LayoutAndStyles) {
  TestApp app;
  Box b(YWL_CHECKBOX_VALIGN_MIDDLE);
  EXPECT_EQ(b.box->GetBoxRect().top, 3);
  EXPECT_EQ(b.box->GetBoxRect().left, 0);
  EXPECT_EQ(b.box->GetCaptionRect().left, 18);
  EXPECT_EQ(b.box->GetCaptionRect().width, 77);
  EXPECT_GT(b.box->GetFocusRect().width, 0);
  Box right(YWL_CHECKBOX_LEFTTEXT | YWL_CHECKBOX_VALIGN_BOTTOM);
  EXPECT_EQ(right.box->GetBoxRect().left, 87);
  EXPECT_EQ(right.box->GetBoxRect().top, 7);
  struct Case {
    KL_UINT32 styles_ex;
    KL_INT32 alignment;
    KL_UINT32 text_styles;
  } cases[] = {{0, 0, 0x10},
               {10, 10, 0x10},
               {3, 5, 0x10},
               {7, 5, 0x10},
               {YWL_CHECKBOX_MULTILINE | 6, 6, 0x100},
               {YWL_CHECKBOX_RTL, 0, 0x410}};
  for (const Case& c : cases) {
    b.box->ModifyStylesEx(c.styles_ex, 0xffffffff);
    b.box->Update();
    EXPECT_EQ(b.box->GetTextAlignment(), c.alignment) << c.styles_ex;
    EXPECT_EQ(b.box->GetTextStyles(), c.text_styles) << c.styles_ex;
  }
  b.provider.caption = u"";
  b.box->Update();
  EXPECT_TRUE(YWL_RectIsEmpty(b.box->GetFocusRect()));
  CKL_RectF size;
  EXPECT_EQ(b.box->GetWidgetRect(size, true), 0);
  EXPECT_EQ(size.width, 23);
  EXPECT_EQ(size.height, 13);
  b.box->SetDataProvider(nullptr);
  EXPECT_EQ(b.box->GetWidgetRect(size, true), -1);
}

// Draws a 13 x 13 box at (0, 0) with the painter and answers its pixels.
struct Painted {
  Painted(KL_UINT32 states, KL_UINT32 styles_ex) {
    KL_EnsureGraphicsEngineForTests();
    EXPECT_EQ(graphics.Create(13, 13, KL_DIB_Argb, 0, 0), 0);
    box = CKL_RefPtr<CYWL_CheckBox>::Adopt(new CYWL_CheckBox());
    box->GetProperties()->styles_ex = styles_ex;
    CYWL_ThemeBackground params;
    params.widget = box.Get();
    params.graphics = &graphics;
    params.part = 4;
    params.states = states;
    params.rect = {0, 0, 13, 13};
    EXPECT_EQ(theme.DrawBackground(&params), 1);
  }
  KL_UINT32 Pixel(int x, int y) {
    CKL_Bitmap* bitmap = graphics.GetRenderDevice()->GetBitmap();
    return reinterpret_cast<const KL_UINT32*>(bitmap->GetBuffer() + y * bitmap->GetPitch())[x];
  }
  CYWL_CheckBoxThemePart theme;
  CKL_Graphics graphics;
  CKL_RefPtr<CYWL_CheckBox> box;
};

TEST(CheckBoxTest, PainterCases) {
  {
    // Hovered and checked, flat square: one-pixel frame, hover ring from
    // (3, 3, 7, 7) outward, the check mark built for an inset width of 7.
    Painted p(4 + 2, 0);
    EXPECT_EQ(p.Pixel(0, 6), 0xff1c5180u);
    EXPECT_EQ(p.Pixel(12, 6), 0xff1c5180u);
    EXPECT_NE(p.Pixel(2, 2), 0xffffffffu);
    ASSERT_NE(p.theme.GetCheckPath(), nullptr);
    CKL_FloatRect bounds = p.theme.GetCheckPath()->GetPathData()->GetBoundingBox();
    KL_FLOAT width = bounds.right - bounds.left;
    EXPECT_NEAR(width, 7 * 0.87, 0.5);
    // The path keeps its first scale.
    CKL_Graphics bigger;
    bigger.Create(40, 40, KL_DIB_Argb, 0, 0);
    CYWL_ThemeBackground params;
    params.widget = p.box.Get();
    params.graphics = &bigger;
    params.part = 4;
    params.states = 4;
    params.rect = {0, 0, 40, 40};
    p.theme.DrawBackground(&params);
    CKL_FloatRect again = p.theme.GetCheckPath()->GetPathData()->GetBoundingBox();
    EXPECT_EQ(again.right - again.left, width);
  }
  {
    Painted p(4 + 3, 0);  // disabled and checked
    EXPECT_EQ(p.Pixel(0, 6), 0xffcac8bbu);
  }
  {
    Painted p(8, YWL_CHECKBOX_3STATE);  // neutral
    EXPECT_EQ(p.Pixel(6, 6), 0xff21a121u);
    EXPECT_EQ(p.Pixel(3, 3), 0xff21a121u);
    EXPECT_NE(p.Pixel(2, 6), 0xff21a121u);
  }
  {
    Painted p(4, 0x1000);  // square mark
    EXPECT_EQ(p.Pixel(6, 6), 0xff1c5180u);
  }
  {
    Painted p(0, 0x200);  // unchecked flat circle: no frame in the corner
    EXPECT_EQ(p.Pixel(0, 0), 0xffffffffu);
    EXPECT_NE(p.Pixel(6, 0), 0xffffffffu);
  }
}

}  // namespace

namespace {

// The check box with its own caption and box size.
TEST(CheckBoxTest, BuiltInData) {
  KL_EnsureGraphicsEngineForTests();
  TestApp app;
  CYWL_CheckBoxThemePart theme;
  theme.Initialize();
  CYWL_WidgetProperties props;
  props.rect = {0, 0, 100, 20};
  props.styles = 0;
  struct Case {
    bool radio;
    KL_UINT32 styles_ex;
    KL_UINT32 class_id;
  } cases[] = {
      {false, 0x5, YWL_CLASSID_CHECKBOX},
      {true, 0x685, YWL_CLASSID_RADIOBUTTON},
  };
  for (const Case& c : cases) {
    auto box = CKL_RefPtr<CYWL_CheckBox>::Adopt(new CYWL_CheckBox(props, nullptr, c.radio));
    EXPECT_EQ(box->GetStyles(), CYWL_CheckBox::kConstructionStyles);
    EXPECT_EQ(box->GetStylesEx(), c.styles_ex);
    EXPECT_EQ(box->GetClassID(), c.class_id);
    box->SetThemeProvider(&theme);
    // Empty caption: the box size alone, plus the 5 of padding on each side.
    CKL_RectF empty;
    ASSERT_EQ(box->GetWidgetRect(empty, true), 0);
    EXPECT_FLOAT_EQ(empty.width, 10 + 13);
    box->SetBoxSize(20);
    box->SetCaption(u"Agree");
    CKL_RectF captioned;
    ASSERT_EQ(box->GetWidgetRect(captioned, true), 0);
    EXPECT_GT(captioned.width, 10 + 20);
    EXPECT_GE(captioned.height, 20);  // never below the box
  }
}

}  // namespace
