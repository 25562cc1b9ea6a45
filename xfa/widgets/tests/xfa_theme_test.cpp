// The XFA theme: painters by class, its fixed metrics, texts in the font of
// the field behind a widget (through the hook), and the XFA check-box
// painter that draws only the mark.
#include "xfa/widgets/theme/cxfa_theme.h"

#include <gtest/gtest.h>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_checkbox.h"
#include "xfa/widgets/library/cywl_monthcalendar.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/tests/widget_fakes.h"

namespace xfa_theme_test {

// The page widget the tests' hook knows: any address of its own.
int g_page_widget = 0;
int g_hook_calls = 0;

bool StyleOfTestField(void* page_widget, XFA_FieldTextStyle& style) {
  ++g_hook_calls;
  if (page_widget != &g_page_widget) return false;
  style.font = nullptr;
  style.font_size = 7.5f;
  style.color = 0xFF123456;
  style.line_height = 9.0f;
  return true;
}

class HookInstalled {
 public:
  HookInstalled() {
    g_hook_calls = 0;
    XFA_SetFieldTextStyleHook(&StyleOfTestField);
  }
  ~HookInstalled() { XFA_SetFieldTextStyleHook(nullptr); }
};

KL_UINT32 PixelAt(CKL_Graphics& graphics, int x, int y) {
  CKL_Bitmap* bitmap = graphics.GetRenderDevice()->GetBitmap();
  return reinterpret_cast<const KL_UINT32*>(bitmap->GetBuffer() + y * bitmap->GetPitch())[x] |
         0xFF000000;
}

TEST(XFAThemeTest, PaintersByClassAndFixedAnswers) {
  TestApp app;
  KL_EnsureGraphicsEngineForTests();
  auto* theme = new CXFA_Theme;
  auto box = CKL_RefPtr<CYWL_CheckBox>::Adopt(new CYWL_CheckBox());
  auto radio =
      CKL_RefPtr<CYWL_CheckBox>::Adopt(new CYWL_CheckBox(CYWL_WidgetProperties(), nullptr, true));
  auto bar = CKL_RefPtr<CYWL_ScrollBar>::Adopt(new CYWL_ScrollBar());
  auto plain = CKL_RefPtr<CYWL_Widget>::Adopt(new CYWL_Widget());
  EXPECT_NE(theme->GetThemePart(box.Get()), nullptr);
  EXPECT_EQ(theme->GetThemePart(radio.Get()), theme->GetThemePart(box.Get()));
  EXPECT_NE(theme->GetThemePart(bar.Get()), nullptr);
  EXPECT_NE(theme->GetThemePart(bar.Get()), theme->GetThemePart(box.Get()));
  EXPECT_EQ(theme->GetThemePart(plain.Get()), nullptr);
  EXPECT_EQ(theme->GetThemePart(nullptr), nullptr);
  EXPECT_TRUE(theme->IsWidgetSupported(plain.Get()));
  // Scroll bars are 15 wide, for every widget.
  CYWL_ThemeParams params;
  for (CYWL_Widget* widget : {static_cast<CYWL_Widget*>(bar.Get()), plain.Get()}) {
    params.widget = widget;
    EXPECT_EQ(*static_cast<KL_FLOAT*>(theme->GetCapacity(&params, YWL_CAPACITY_SCROLLBAR_WIDTH)),
              15.0f);
  }
  // Other metrics come from the class's painter; none without one.
  params.widget = bar.Get();
  EXPECT_EQ(*static_cast<KL_FLOAT*>(theme->GetCapacity(&params, YWL_CAPACITY_BORDER_H)), 1.0f);
  params.widget = plain.Get();
  EXPECT_EQ(theme->GetCapacity(&params, YWL_CAPACITY_BORDER_H), nullptr);
  // The colour scheme never changes.
  const KL_UINT32 before = CYWL_ThemePart::GetSharedColor(12);
  EXPECT_EQ(theme->SetThemeID(box.Get(), 1, true), 0u);
  EXPECT_EQ(theme->GetThemeID(box.Get()), 0u);
  EXPECT_EQ(CYWL_ThemePart::GetSharedColor(12), before);
  // Drawing a class without painter draws nothing.
  CYWL_ThemeBackground background;
  background.widget = plain.Get();
  EXPECT_EQ(theme->DrawBackground(&background), 0);
  EXPECT_EQ(theme->AddRef(), nullptr);
  EXPECT_EQ(theme->Release(), 0);  // destroyed at once
}

TEST(XFAThemeTest, TextsUseTheFieldBehindTheWidget) {
  TestApp app;
  KL_EnsureGraphicsEngineForTests();
  HookInstalled hook;
  CXFA_Theme theme;
  // The outer widget is the one the page widget recorded itself on; the
  // scroll bar is a part of it.
  auto outer = CKL_RefPtr<CYWL_Widget>::Adopt(new CYWL_Widget());
  outer->Initialize();
  outer->SetPrivateData(outer.Get(), &g_page_widget, nullptr);
  auto bar = CKL_RefPtr<CYWL_ScrollBar>::Adopt(new CYWL_ScrollBar(outer.Get()));
  bar->Initialize();
  auto stray = CKL_RefPtr<CYWL_ScrollBar>::Adopt(new CYWL_ScrollBar());
  stray->Initialize();
  CYWL_ThemeParams params;
  params.widget = bar.Get();
  EXPECT_EQ(*static_cast<KL_FLOAT*>(theme.GetCapacity(&params, YWL_CAPACITY_FONT_SIZE)), 7.5f);
  EXPECT_EQ(*static_cast<KL_UINT32*>(theme.GetCapacity(&params, YWL_CAPACITY_TEXT_COLOR)),
            0xFF123456u);
  EXPECT_EQ(*static_cast<KL_FLOAT*>(theme.GetCapacity(&params, YWL_CAPACITY_LINE_HEIGHT)), 9.0f);
  // Without a field behind it the painter answers (its 12 points).
  params.widget = stray.Get();
  EXPECT_EQ(*static_cast<KL_FLOAT*>(theme.GetCapacity(&params, YWL_CAPACITY_FONT_SIZE)), 12.0f);
  // Texts of widgets without a field are not drawn nor measured: -1.
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(40, 20, KL_DIB_Argb, 0, 0), 0);
  CYWL_ThemeText text;
  text.graphics = &graphics;
  text.text = u"Ab";
  text.rect = {0, 0, 40, 20};
  text.widget = stray.Get();
  EXPECT_EQ(theme.DrawText(&text), -1);
  CKL_RectF rect;
  EXPECT_EQ(theme.CalcTextRect(&text, rect), -1);
  text.widget = bar.Get();
  EXPECT_EQ(theme.DrawText(&text), 1);
  text.text = u"";
  EXPECT_EQ(theme.DrawText(&text), -1);
  // A month calendar keeps its painter's font and colours: the hook is not
  // asked.
  auto calendar = CKL_RefPtr<CYWL_MonthCalendar>::Adopt(new CYWL_MonthCalendar(outer.Get()));
  const int calls = g_hook_calls;
  params.widget = calendar.Get();
  EXPECT_EQ(*static_cast<KL_FLOAT*>(theme.GetCapacity(&params, YWL_CAPACITY_FONT_SIZE)), 12.0f);
  text.widget = calendar.Get();
  text.text = u"May";
  theme.DrawText(&text);
  EXPECT_EQ(g_hook_calls, calls);
  stray->Finalize();
  bar->Finalize();
  outer->Finalize();
}

TEST(XFAThemeTest, CheckBoxPainterDrawsOnlyTheMark) {
  TestApp app;
  KL_EnsureGraphicsEngineForTests();
  auto box = CKL_RefPtr<CYWL_CheckBox>::Adopt(new CYWL_CheckBox());
  const struct {
    KL_INT32 part;
    KL_UINT32 states;
    KL_UINT32 styles_ex;
    KL_UINT32 middle, quarter_in, edge;
  } kCases[] = {
      // Square mark: filled inside the quarter inset only.
      {4, 0x4, 0x1000, 0xFF000000, 0xFF000000, 0xFFFFFFFF},
      // Unchecked: nothing at all, not even the frame.
      {4, 0x0, 0x1000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      // Neutral: the whole box.
      {4, 0x8, 0x1000, 0xFF21A121, 0xFF21A121, 0xFF21A121},
      // Other parts (the background) draw nothing.
      {3, 0x4, 0x1000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.part * 100 + c.states);
    CXFA_CheckBoxThemePart painter;
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(20, 20, KL_DIB_Argb, 0, 0), 0);
    graphics.GetRenderDevice()->GetBitmap()->Clear(0xFFFFFFFF);
    box->GetProperties()->styles_ex = c.styles_ex;
    CYWL_ThemeBackground params;
    params.widget = box.Get();
    params.graphics = &graphics;
    params.part = c.part;
    params.states = c.states;
    params.rect = {0, 0, 20, 20};
    painter.DrawBackground(&params);
    EXPECT_EQ(PixelAt(graphics, 10, 10), c.middle);
    EXPECT_EQ(PixelAt(graphics, 6, 6), c.quarter_in);
    EXPECT_EQ(PixelAt(graphics, 2, 2), c.edge);
  }
}

}  // namespace xfa_theme_test
