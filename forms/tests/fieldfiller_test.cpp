#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "annot/annots/creader_baseannot.h"
#include "annot/annots/reader_devicebox.h"
#include "forms/tests/textfiller_fixture.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "widgets/cpwl_edit.h"
#include "widgets/pwl_editstyles.h"

namespace fieldfiller_test {
namespace {

using textfiller_test::FillerFixture;

std::string MatrixText(const CKL_Matrix& m) {
  char text[96];
  std::snprintf(text, sizeof text, "%g %g %g %g %g %g", m.a, m.b, m.c, m.d, m.e, m.f);
  return text;
}

std::string RectText(const CKL_FloatRect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%g %g %g %g", r.left, r.right, r.bottom, r.top);
  return text;
}

TEST(FieldFiller, RotationReducedIntoAFullTurn) {
  const int32_t cases[][2] = {{0, 0},    {90, 90},    {-90, 270}, {270, 270}, {-180, 180},
                              {450, 90}, {-450, 270}, {360, 0},   {-360, 0}};
  for (const auto& c : cases) EXPECT_EQ(Reader_NormalizedRotation(c[0]), c[1]) << c[0];
}

TEST(FieldFiller, WidgetMatrixAndRectFollowTheRotationMinusNinetyLikeTwoSeventy) {
  FillerFixture fx;
  const struct {
    const char* field;
    int32_t rotate;  // set on the control first; 999 keeps the file's
    const char* matrix;
    const char* rect;
  } cases[] = {
      // Name: 10 150 360 380 (140 x 20).
      {"Name", 999, "1 0 0 1 10 360", "0 140 0 20"},
      {"Name", 180, "-1 0 0 -1 150 380", "0 140 0 20"},
      // rot90: 10 30 40 100 (20 x 60).
      {"rot90", 999, "0 1 -1 0 30 40", "0 60 0 20"},
      // rotm90: 40 60 40 100, R -90 in the file.
      {"rotm90", 999, "0 -1 1 0 40 100", "0 60 0 20"},
      {"rotm90", 270, "0 -1 1 0 40 100", "0 60 0 20"},
      {"rotm90", -270, "0 1 -1 0 60 40", "0 60 0 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.rotate));
    CReader_Widget* widget = fx.Widget(c.field);
    ASSERT_NE(widget, nullptr);
    if (c.rotate != 999) widget->SetRotate(c.rotate);
    CReader_FieldFiller* filler = fx.Filler(c.field);
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(MatrixText(filler->GetWidgetMatrix()), c.matrix);
    EXPECT_EQ(RectText(filler->GetWidgetRect()), c.rect);
  }
}

TEST(FieldFiller, CreationParametersComeFromTheFieldAndItsControl) {
  FillerFixture fx;
  constexpr KL_DWORD kBase = PWL_STYLE_BORDER | PWL_STYLE_BACKGROUND | PWL_STYLE_VISIBLE;
  constexpr KL_DWORD kSingle = PWL_EDIT_VCENTER | PWL_EDIT_AUTOSCROLL;
  constexpr KL_DWORD kAlways = PWL_EDIT_UNDO | PWL_EDIT_SPELLCHECK;
  const struct {
    const char* field;
    KL_DWORD style;
  } cases[] = {
      {"Name", kBase | kSingle | kAlways | PWL_EDIT_LEFT},
      {"memo", kBase | PWL_EDIT_MULTILINE | PWL_EDIT_TOP | PWL_EDIT_AUTOWRAP | PWL_STYLE_VSCROLL |
                   kAlways | PWL_EDIT_LEFT},
      {"comb", kBase | kSingle | kAlways | PWL_EDIT_COMB | PWL_EDIT_LEFT},
      {"nospell", kBase | kSingle | PWL_EDIT_UNDO | PWL_EDIT_LEFT},
      {"pw", kBase | kSingle | kAlways | PWL_EDIT_PASSWORD | PWL_EDIT_LEFT},
      {"right", kBase | kSingle | kAlways | PWL_EDIT_RIGHT},
      {"ro", kBase | PWL_STYLE_READONLY | kSingle | kAlways | PWL_EDIT_LEFT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    CReader_TextFieldFiller* filler = fx.Filler(c.field);
    ASSERT_NE(filler, nullptr);
    CPWL_CreateParam param;
    filler->MakeCreateParam(param);
    EXPECT_EQ(param.style, c.style) << std::hex << param.style << " " << c.style;
    EXPECT_EQ(param.spell_check != nullptr, (c.style & PWL_EDIT_SPELLCHECK) != 0);
    EXPECT_NE(param.font_provider, nullptr);
    EXPECT_NE(param.focus_handler, nullptr);
    EXPECT_NE(param.system_handle, nullptr);
    EXPECT_EQ(param.provider, static_cast<CPWL_Provider*>(filler));
    EXPECT_EQ(param.font_size, 10.0f);
    EXPECT_EQ(param.transparency, 255);
    // Without MK BG and BC both are transparent; the text takes the DA's
    // "0 g" as black.
    EXPECT_EQ(param.background_color.type, PWL_COLORTYPE_TRANSPARENT);
    EXPECT_EQ(param.border_color.type, PWL_COLORTYPE_TRANSPARENT);
    EXPECT_EQ(param.text_color.type, PWL_COLORTYPE_RGB);
    EXPECT_EQ(param.text_color.c1 + param.text_color.c2 + param.text_color.c3, 0.0f);
  }
}

TEST(FieldFiller, BevelledBorderDoublesItsWidthAndColoursComeFromMK) {
  FillerFixture fx;
  CPWL_CreateParam param;
  fx.Filler("bevel")->MakeCreateParam(param);
  EXPECT_EQ(param.border_style, kBorderBeveled);
  EXPECT_EQ(param.border_width, 2);
  EXPECT_EQ(param.background_color.type, PWL_COLORTYPE_RGB);
  EXPECT_EQ(param.background_color.c1, 1.0f);
  EXPECT_EQ(param.background_color.c2, 0.0f);
  EXPECT_EQ(param.border_color.type, PWL_COLORTYPE_RGB);
  EXPECT_EQ(param.border_color.c3, 1.0f);

  // A dashed border gets the 3-3 dash; a size of 0 makes the font automatic.
  CReader_Widget* name = fx.Widget("Name");
  name->SetBorderStyle(kBorderDashed);
  name->SetFontSize(0);
  CPWL_CreateParam dashed;
  fx.Filler("Name")->MakeCreateParam(dashed);
  EXPECT_EQ(dashed.dash.dash, 3);
  EXPECT_EQ(dashed.dash.gap, 3);
  EXPECT_EQ(dashed.border_width, 1);
  EXPECT_TRUE(dashed.style & PWL_STYLE_AUTOFONTSIZE);
}

// Hostile numbers overflowed here: the doubled width of a bevelled "BS" "W"
// 2147483647 and the view box of a Rect beyond the integer range.
TEST(FieldFiller, HostileBorderWidthsAndRectsSaturate) {
  FillerFixture fx;
  CReader_Widget* bevel = fx.Widget("bevel");
  for (const int32_t width : {INT32_MAX, INT32_MIN}) {
    bevel->SetBorderWidth(width);
    CPWL_CreateParam param;
    fx.Filler("bevel")->MakeCreateParam(param);
    EXPECT_EQ(param.border_width, width) << width;
  }
  CReader_Widget* name = fx.Widget("Name");
  name->SetRect(CKL_FloatRect(-4e9f, 4e9f, -4e9f, 4e9f));
  // At the ends of the range device boxes are clamped to, grown by the
  // pixel: its width and further margins still fit.
  KL_RECT box = fx.Filler("Name")->GetViewBBox(fx.page_view, name);
  EXPECT_EQ(box.left, -kReaderDeviceBoxLimit - 1);
  EXPECT_EQ(box.top, -kReaderDeviceBoxLimit - 1);
  EXPECT_EQ(box.right, kReaderDeviceBoxLimit + 1);
  EXPECT_EQ(box.bottom, kReaderDeviceBoxLimit + 1);
  box = CReader_FieldFiller::InflateViewBox(KL_RECT{10, 20, 30, 40});
  EXPECT_EQ(box.left, 9);
  EXPECT_EQ(box.top, 19);
  EXPECT_EQ(box.right, 31);
  EXPECT_EQ(box.bottom, 41);
}

TEST(FieldFiller, ViewBoxAndRootMatrixMapThroughThePageView) {
  FillerFixture fx;
  CReader_FieldFiller* filler = fx.Filler("Name");
  // One pixel per point, the page's top at y 0: 10 150 360 380 lies at
  // device 10 20 150 40, one pixel wider each side.
  KL_RECT box = filler->GetViewBBox(fx.page_view, fx.Widget("Name"));
  EXPECT_EQ(box.left, 9);
  EXPECT_EQ(box.top, 19);
  EXPECT_EQ(box.right, 151);
  EXPECT_EQ(box.bottom, 41);

  EXPECT_EQ(MatrixText(filler->GetRootToDeviceMatrix(nullptr)), "1 0 0 1 0 0");
  CPWL_Wnd* edit = filler->GetWidget(fx.page_view, true);
  ASSERT_NE(edit, nullptr);
  // Widget space: the origin is the field's lower-left corner at device
  // (10, 40), and y grows upwards.
  CKL_Matrix root = filler->GetRootToDeviceMatrix(edit->GetAttachedData());
  float x = 0, y = 0;
  root.TransformPoint(x, y);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 40);
  x = 140, y = 20;
  root.TransformPoint(x, y);
  EXPECT_FLOAT_EQ(x, 150);
  EXPECT_FLOAT_EQ(y, 20);
}

TEST(FieldFiller, ClickGivesTheWidgetItsPointInWidgetSpace) {
  FillerFixture fx;
  CReader_FieldFiller* filler = fx.Filler("Name");
  // Focused by the click, with an edit made for the page view.
  EXPECT_EQ(filler->OnLButtonDown(fx.page_view, fx.Widget("Name"), 0, POINT{20, 30}), 1);
  EXPECT_EQ(filler->IsFocused(), 1);
  EXPECT_NE(fx.Edit("Name"), nullptr);
  // Not the focus annotation: the button-up ends the editing, keeping the
  // widget.
  EXPECT_EQ(filler->OnLButtonUp(fx.page_view, fx.Widget("Name"), 0, POINT{20, 30}), 1);
  EXPECT_EQ(filler->IsFocused(), 0);
  EXPECT_NE(fx.Edit("Name"), nullptr);
  filler->DestroyWidget(fx.page_view);
  EXPECT_EQ(fx.Edit("Name"), nullptr);
  EXPECT_EQ(filler->OnLButtonUp(fx.page_view, fx.Widget("Name"), 0, POINT{20, 30}), 0);
}

TEST(FieldFiller, FocusMakesTheFormFillerTheDocumentsSelectionHandler) {
  FillerFixture fx;
  ASSERT_TRUE(fx.Focus("Name"));
  CKL_ByteString name;
  fx.document->GetSelectionName(name);
  EXPECT_EQ(name, "FormFiller");
  EXPECT_EQ(fx.Filler("Name")->IsFocused(), 1);
  fx.document->KillFocusAnnot(0);
  fx.document->GetSelectionName(name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(fx.Filler("Name")->IsFocused(), 0);
}

// The tooltip waits 800 ms after the last real move and keeps showing
// until the mouse leaves.
TEST(FieldFillerTooltip, ShowsAfterTheMouseRestsAndAZeroMoveDoesNotRestartTheWait) {
  plat::test::UiSession ui;
  {
    FillerFixture fx;
    HWND window = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 300, 400});
    fx.view->window.hwnd = window;
    auto tip_shown = [window]() {
      HWND tip = FindWindowExW(window, nullptr, u"KelstReaderAnnotTooltipClass", nullptr);
      return tip && IsWindowVisible(tip);
    };
    CReader_Widget* widget = fx.Widget("Name");
    CReader_FieldFiller* filler = fx.Filler("Name");
    ui.MoveTo(window, POINT{50, 30});
    filler->OnMouseMove(fx.page_view, widget, 0, POINT{50, 30});
    ui.Advance(400);
    // The same point again: the wait goes on.
    filler->OnMouseMove(fx.page_view, widget, 0, POINT{50, 30});
    ui.Advance(399);
    EXPECT_FALSE(tip_shown());
    ui.Advance(1);
    EXPECT_TRUE(tip_shown());
    // A real move hides it and waits again.
    ui.MoveTo(window, POINT{60, 30});
    filler->OnMouseMove(fx.page_view, widget, 0, POINT{60, 30});
    EXPECT_FALSE(tip_shown());
    ui.Advance(799);
    EXPECT_FALSE(tip_shown());
    ui.Advance(1);
    EXPECT_TRUE(tip_shown());
    filler->OnMouseExit(fx.page_view, widget);
    EXPECT_FALSE(tip_shown());
    ui.Advance(1600);
    EXPECT_FALSE(tip_shown());
    fx.view->window.hwnd = nullptr;
    DestroyWindow(window);
  }
}

}  // namespace
}  // namespace fieldfiller_test
