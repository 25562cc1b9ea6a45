// Buttons, check boxes, radio buttons and labels over the test host; the
// edit-text drawing and the comb font fit over real fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_button.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/cpwl_label.h"
#include "widgets/pwl_editstyles.h"
#include "widgets/pwl_edittext.h"
#include "widgets/tests/edit_test_util.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

class ButtonLabelTest : public font_test::FontSuite {
 protected:
  void SetUp() override { ASSERT_TRUE(fonts_.Init(&host_)); }
  CPWL_CreateParam Param(const CKL_FloatRect& rect, KL_DWORD style) {
    CPWL_CreateParam param = pwl_test::WidgetParam(rect, &host_, &provider_, fonts_, &window_);
    param.style = PWL_STYLE_VISIBLE | style;
    param.text_color = CPWL_Color(PWL_COLORTYPE_GRAY, 0);
    return param;
  }

  // Draws the widget on a white 300 x 100 device, y flipped.
  void Draw(CPWL_Wnd& widget) {
    ASSERT_TRUE(device_.Create(kWidth, kHeight, KL_DIB_Rgb32, 0, nullptr));
    device_.FillRect(KL_RECT{0, 0, kWidth, kHeight}, 0xFFFFFFFF);
    const CKL_Matrix matrix(1, 0, 0, -1, 0, kHeight);
    widget.DrawAppearance(&device_, &matrix);
  }
  void DrawEngine(CPWL_EditEngine* engine, const CKL_FloatRect* clip) {
    ASSERT_TRUE(device_.Create(kWidth, kHeight, KL_DIB_Rgb32, 0, nullptr));
    device_.FillRect(KL_RECT{0, 0, kWidth, kHeight}, 0xFFFFFFFF);
    const CKL_Matrix matrix(1, 0, 0, -1, 0, kHeight);
    PWL_DrawEditText(&device_, &matrix, engine, 0xFF000000, 0, clip, nullptr, nullptr);
  }
  // Leftmost and rightmost device column holding a pixel that passes.
  template <typename Test>
  std::pair<int, int> InkColumns(Test test) {
    int first = -1, last = -1;
    for (int x = 0; x < kWidth; ++x) {
      for (int y = 0; y < kHeight; ++y) {
        if (test(device_.GetBitmap()->GetPixel(x, y) & 0xFFFFFF)) {
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
    }
    return {first, last};
  }
  std::pair<int, int> DarkColumns() {
    return InkColumns([](KL_UINT32 rgb) {
      return ((rgb >> 16) & 0xFF) < 128 && ((rgb >> 8) & 0xFF) < 128 && (rgb & 0xFF) < 128;
    });
  }
  pwl_test::EnginePtr Engine(const CKL_FloatRect& rect, KL_FLOAT size) {
    pwl_test::EnginePtr engine(PWL_NewEditEngine());
    engine->SetFontProvider(fonts_.resolver.get());
    engine->SetLayoutRect(rect, false);
    engine->SetFontSize(size, false);
    engine->Initialize();
    return engine;
  }

  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;
  pwl_test::TestHost host_;
  pwl_test::NullProvider provider_;
  int window_ = 0;
  pwl_test::WidgetFonts fonts_;
  CKL_BitmapDevice device_;
};

TEST_F(ButtonLabelTest, ButtonPressCapturesAndReleases) {
  CPWL_PushButton button;
  button.Create(Param(CKL_FloatRect(0, 50, 0, 20), PWL_STYLE_BORDER));
  EXPECT_EQ(button.GetClassName(), "CPWL_PushButton");
  EXPECT_EQ(button.GetCreateParam().cursor_kind, PWL_CURSOR_HAND);
  EXPECT_TRUE(button.OnLButtonDown(CKL_PointF(10, 10)));
  EXPECT_TRUE(button.IsPressed());
  EXPECT_TRUE(button.IsCaptureMouse());
  EXPECT_TRUE(button.OnLButtonUp(CKL_PointF(10, 10)));
  EXPECT_FALSE(button.IsPressed());
  EXPECT_FALSE(button.IsCaptureMouse());
  button.Destroy();
}

TEST_F(ButtonLabelTest, PushButtonFocusRectIsInsideTheBorder) {
  CPWL_PushButton button;
  CPWL_CreateParam param = Param(CKL_FloatRect(10, 60, 5, 25), PWL_STYLE_BORDER);
  param.border_width = 2;
  button.Create(param);
  const CKL_FloatRect focus = button.GetFocusRect();
  EXPECT_FLOAT_EQ(focus.left, 12);
  EXPECT_FLOAT_EQ(focus.right, 58);
  EXPECT_FLOAT_EQ(focus.bottom, 7);
  EXPECT_FLOAT_EQ(focus.top, 23);
  button.Destroy();
}

TEST_F(ButtonLabelTest, CheckBoxAndRadioButtonStates) {
  struct Case {
    const char* what;
    bool radio;
    bool read_only;
    bool initially;
    bool click;  // else a character
    bool handled;
    bool checked_after;
  };
  const Case cases[] = {
      {"check box click toggles on", false, false, false, true, true, true},
      {"check box click toggles off", false, false, true, true, true, false},
      {"read-only check box ignores a click", false, true, false, true, false, false},
      {"read-only check box toggles on a character", false, true, false, false, true, true},
      {"check box character toggles off", false, false, true, false, true, false},
      {"radio click checks", true, false, false, true, true, true},
      {"checked radio stays checked on a click", true, false, true, true, true, true},
      {"checked radio stays checked on a character", true, false, true, false, true, true},
      {"read-only radio ignores a click", true, true, false, true, false, false},
      {"read-only radio checks on a character", true, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CPWL_Button> button;
    if (c.radio)
      button = std::make_unique<CPWL_RadioButton>();
    else
      button = std::make_unique<CPWL_CheckBox>();
    button->Create(
        Param(CKL_FloatRect(0, 20, 0, 20), c.read_only ? PWL_STYLE_READONLY : KL_DWORD{0}));
    auto checked = [&] {
      return c.radio ? static_cast<CPWL_RadioButton*>(button.get())->IsChecked()
                     : static_cast<CPWL_CheckBox*>(button.get())->IsChecked();
    };
    if (c.radio)
      static_cast<CPWL_RadioButton*>(button.get())->SetCheck(c.initially);
    else
      static_cast<CPWL_CheckBox*>(button.get())->SetCheck(c.initially);
    const bool handled =
        c.click ? button->OnLButtonUp(CKL_PointF(5, 5)) : button->OnChar(static_cast<KL_WORD>('x'));
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(checked(), c.checked_after);
    button->Destroy();
  }
}

TEST_F(ButtonLabelTest, CheckBoxReleaseLeavesThePressAndCaptureAlone) {
  CPWL_CheckBox box;
  box.Create(Param(CKL_FloatRect(0, 20, 0, 20), 0));
  EXPECT_EQ(box.GetClassName(), "CPWL_CheckBox");
  box.OnLButtonDown(CKL_PointF(5, 5));
  box.OnLButtonUp(CKL_PointF(5, 5));
  EXPECT_TRUE(box.IsPressed());
  EXPECT_TRUE(box.IsCaptureMouse());
  EXPECT_TRUE(box.IsChecked());
  box.Destroy();
}

TEST_F(ButtonLabelTest, LabelAlignmentBitsPreferLeftAndTop) {
  struct Case {
    const char* what;
    KL_DWORD bits;
    int horizontal;  // 0 left, 1 centre, 2 right
  };
  const Case cases[] = {
      {"none", 0, 0},
      {"left and right", PWL_EDIT_LEFT | PWL_EDIT_RIGHT, 0},
      {"centre and right", PWL_EDIT_HCENTER | PWL_EDIT_RIGHT, 1},
      {"right", PWL_EDIT_RIGHT, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPWL_Label label;
    CPWL_CreateParam param = Param(CKL_FloatRect(0, 200, 0, 40), c.bits);
    param.font_size = 12;
    label.Create(param);
    label.SetText(u"ab");
    const CKL_FloatRect content = label.GetContentRect();
    const KL_FLOAT middle = (content.left + content.right) / 2;
    const int got = content.left < 1 ? 0 : (std::fabs(middle - 100) < 1 ? 1 : 2);
    EXPECT_EQ(got, c.horizontal) << content.left << ".." << content.right;
    label.Destroy();
  }
}

TEST_F(ButtonLabelTest, LabelKeepsTextWithoutUndo) {
  CPWL_Label label;
  label.Create(Param(CKL_FloatRect(0, 200, 0, 40), 0));
  EXPECT_EQ(label.GetClassName(), "CPWL_Label");
  label.SetFontSize(14);
  EXPECT_FLOAT_EQ(label.GetFontSize(), 14);
  label.SetMaxLength(3);
  label.SetText(u"abcdef");
  EXPECT_EQ(label.GetText(), CKL_WideString(u"abc"));
  EXPECT_EQ(label.GetWordCount(), 3);
  label.GetEngine()->SetCaret(3);
  label.GetEngine()->Backspace();
  EXPECT_FALSE(label.GetEngine()->CanUndo());
  label.Destroy();
}

TEST_F(ButtonLabelTest, LabelClipsUnlessOverflow) {
  for (bool overflow : {false, true}) {
    SCOPED_TRACE(overflow ? "overflow" : "clipped");
    CPWL_Label label;
    CPWL_CreateParam param =
        Param(CKL_FloatRect(10, 110, 10, 60), overflow ? PWL_EDIT_OVERFLOW : KL_DWORD{0});
    param.font_size = 24;
    label.Create(param);
    label.SetText(u"WWWWWWWWWW");
    Draw(label);
    const auto [first, last] = DarkColumns();
    ASSERT_GE(first, 10);
    if (overflow)
      EXPECT_GT(last, 150);
    else
      EXPECT_LE(last, 111);
    label.Destroy();
  }
}

TEST_F(ButtonLabelTest, EditTextSelectionHighlightsInWhiteOverBlue) {
  pwl_test::EnginePtr engine = Engine(CKL_FloatRect(10, 290, 10, 90), 30);
  engine->SetText(u"HHHHHH", 1, nullptr, nullptr);
  engine->SetSel(2, 4);
  DrawEngine(engine.get(), nullptr);
  const auto [blue_first, blue_last] =
      InkColumns([](KL_UINT32 rgb) { return rgb == (PWL_SELECTION_ARGB & 0xFFFFFF); });
  const auto [dark_first, dark_last] = DarkColumns();
  ASSERT_GE(blue_first, 0);
  // The highlight covers the third and fourth characters, the rest stays
  // black on white on both sides of it.
  EXPECT_LT(dark_first, blue_first);
  EXPECT_GT(dark_last, blue_last);
  bool white_inside = false;
  for (int y = 0; y < kHeight && !white_inside; ++y) {
    for (int x = blue_first; x <= blue_last; ++x) {
      const KL_UINT32 rgb = device_.GetBitmap()->GetPixel(x, y) & 0xFFFFFF;
      const KL_UINT32 left = device_.GetBitmap()->GetPixel(blue_first, y) & 0xFFFFFF;
      if (rgb == 0xFFFFFF && left == (PWL_SELECTION_ARGB & 0xFFFFFF)) white_inside = true;
    }
  }
  EXPECT_TRUE(white_inside);
}

TEST_F(ButtonLabelTest, EditTextScaleSpacingAndPassword) {
  auto width_of = [&](KL_INT32 scale, KL_FLOAT space, KL_WORD password) {
    pwl_test::EnginePtr engine = Engine(CKL_FloatRect(10, 290, 10, 90), 30);
    engine->SetHorzScale(scale, false);
    engine->SetCharSpace(space, false);
    if (password) engine->SetPasswordChar(password, false);
    engine->SetText(u"MMMM", 1, nullptr, nullptr);
    DrawEngine(engine.get(), nullptr);
    const auto [first, last] = DarkColumns();
    return first < 0 ? 0 : last - first + 1;
  };
  const int full = width_of(100, 0, 0);
  const int half = width_of(50, 0, 0);
  ASSERT_GT(full, 40);
  EXPECT_NEAR(half, full / 2, 3);
  // Spacing places each character alone, further apart.
  EXPECT_GT(width_of(100, 5, 0), full + 10);
  // A password draws its stars, narrower than the M's.
  const int stars = width_of(100, 0, '*');
  EXPECT_GT(stars, 0);
  EXPECT_LT(stars, full);
}

TEST_F(ButtonLabelTest, CombFontFit) {
  const std::string program = font_test::ReadFileBytes(font_test::kDejaVuSans);
  ASSERT_FALSE(program.empty());
  const CKL_FloatRect rect(0, 200, 0, 20);
  struct Case {
    const char* what;
    std::string font;
    std::string bbox;
    KL_FLOAT expected;  // -1: a finite positive size that fits
  };
  const Case cases[] = {
      {"unembedded standard font", "Type1 /BaseFont /Helvetica", "", 0},
      {"square box, width decides", "TrueType /BaseFont /Dv", "[0 0 1000 1000]", 20},
      {"tall box, height decides", "TrueType /BaseFont /Dv", "[0 -1000 1000 1000]", 10},
      {"zero height", "TrueType /BaseFont /Dv", "[0 0 500 0]", 0},
      {"zero width", "TrueType /BaseFont /Dv", "[0 0 0 1000]", 0},
      {"reversed height", "TrueType /BaseFont /Dv", "[0 1000 1000 0]", 0},
      {"reversed width", "TrueType /BaseFont /Dv", "[1000 0 0 1000]", 0},
      // An all-zero box is taken from the embedded program when it has one.
      {"all zero", "TrueType /BaseFont /Dv", "[0 0 0 0]", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page_test::TestDocument doc;
    std::string font = "<< /Type /Font /Subtype /" + c.font;
    if (!c.bbox.empty()) font += " /FontDescriptor 2 0 R";
    font += " >>";
    doc.Add({font_test::Obj(1, font),
             font_test::Obj(2, "<< /Type /FontDescriptor /Flags 32 /FontBBox " + c.bbox +
                                   " /FontFile2 3 0 R >>"),
             font_test::Stream(3, "", program)});
    CPDF_Font* loaded = doc->GetFontForDict(doc.Object(1)->AsDictionary());
    ASSERT_NE(loaded, nullptr);
    const KL_FLOAT size = PWL_FitCombFontSize(loaded, rect, 10);
    ASSERT_TRUE(std::isfinite(size));
    if (c.expected >= 0) {
      EXPECT_FLOAT_EQ(size, c.expected);
    } else {
      EXPECT_GT(size, 0);
      EXPECT_LE(size, 20 * 1000.0f / 1000);
    }
  }
  EXPECT_EQ(PWL_FitCombFontSize(nullptr, rect, 10), 0);
}

}  // namespace
