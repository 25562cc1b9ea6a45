// The button fillers over choices.pdf: check boxes and radio buttons
// toggled by click and by key, their commits and undo steps, and the push
// buttons' appearance modes, Return and highlight rectangles.
#include <gtest/gtest.h>

#include "forms/tests/choicefiller_fixture.h"

namespace choicefiller_test {
namespace {

constexpr uint32_t kReturn = 13;
constexpr uint32_t kSpace = 32;

class ButtonFillerTest : public ::testing::Test {
 protected:
  ChoiceFixture fx;
};

TEST_F(ButtonFillerTest, FillersAreMadeByFieldType) {
  EXPECT_NE(fx.FillerOf<CReader_PushButtonFiller>("pinv"), nullptr);
  EXPECT_NE(fx.FillerOf<CReader_CheckBoxFiller>("chk"), nullptr);
  EXPECT_NE(fx.FillerOf<CReader_RadioButtonFiller>("grp"), nullptr);
  EXPECT_NE(fx.FillerOf<CReader_ComboBoxFiller>("pick"), nullptr);
  EXPECT_NE(fx.FillerOf<CReader_ListBoxFiller>("multi"), nullptr);
}

TEST_F(ButtonFillerTest, ClickTogglesACheckBoxOnceAndUndoRestoresIt) {
  CReader_Widget* chk = fx.Widget("chk");
  ASSERT_NE(chk, nullptr);
  fx.Click(chk);
  EXPECT_TRUE(chk->IsChecked());
  EXPECT_EQ(fx.Value("chk"), "Yes");
  EXPECT_TRUE(fx.document->IsModified());

  fx.Blur();
  fx.Undo()->Undo(fx.document.get());
  EXPECT_FALSE(chk->IsChecked());
  fx.Undo()->Redo(fx.document.get());
  EXPECT_TRUE(chk->IsChecked());
}

// The widget toggles on every character it gets; Space and Return are
// toggled by the filler alone, so the check box changes once and the
// change is committed.
TEST_F(ButtonFillerTest, SpaceAndReturnToggleAFocusedCheckBoxOnce) {
  CReader_Widget* chk = fx.Widget("chk");
  ASSERT_TRUE(fx.Focus(chk));
  fx.Key(kSpace);
  EXPECT_TRUE(chk->IsChecked());
  fx.Key(kReturn);
  EXPECT_FALSE(chk->IsChecked());
  fx.Key(kSpace);
  EXPECT_TRUE(chk->IsChecked());
  // The key-down alone goes no further.
  EXPECT_EQ(fx.filler->KeyDown(fx.document.get(), chk, kSpace, 0), 1);
  EXPECT_TRUE(chk->IsChecked());
}

TEST_F(ButtonFillerTest, OtherCharactersReachTheWidgetAndCommitWithTheFocus) {
  CReader_Widget* chk = fx.Widget("chk");
  ASSERT_TRUE(fx.Focus(chk));
  fx.filler->Char(fx.document.get(), chk, 'x', 0);
  EXPECT_FALSE(chk->IsChecked());
  fx.Blur();
  EXPECT_TRUE(chk->IsChecked());
}

TEST_F(ButtonFillerTest, ReleaseWithoutAPressInsideDoesNotToggle) {
  CReader_Widget* chk = fx.Widget("chk");
  auto* check = fx.FillerOf<CReader_CheckBoxFiller>("chk");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->OnLButtonUp(fx.page_view, chk, 0, fx.Inside(chk)), 1);
  EXPECT_FALSE(chk->IsChecked());
  EXPECT_EQ(check->GetWidget(fx.page_view, false), nullptr);
}

TEST_F(ButtonFillerTest, RadioClickChecksItAndUndoBringsBackTheOneBefore) {
  CReader_Widget* a = fx.Widget("grp", 0);
  CReader_Widget* b = fx.Widget("grp", 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  fx.Click(a);
  EXPECT_TRUE(a->IsChecked());
  fx.Click(b);
  EXPECT_TRUE(b->IsChecked());
  EXPECT_FALSE(a->IsChecked());
  fx.Blur();

  fx.Undo()->Undo(fx.document.get());
  EXPECT_TRUE(a->IsChecked());
  EXPECT_FALSE(b->IsChecked());
  fx.Undo()->Undo(fx.document.get());
  EXPECT_FALSE(a->IsChecked());
  EXPECT_FALSE(b->IsChecked());
  fx.Undo()->Redo(fx.document.get());
  EXPECT_TRUE(a->IsChecked());
}

TEST_F(ButtonFillerTest, ClickingACheckedRadioRecordsNoChange) {
  CReader_Widget* right = fx.Widget("grpopt", 1);
  ASSERT_NE(right, nullptr);
  ASSERT_TRUE(right->IsChecked());
  const bool could_undo = fx.Undo()->CanUndo(fx.document.get());
  fx.Click(right);
  fx.Blur();
  EXPECT_TRUE(right->IsChecked());
  EXPECT_EQ(fx.Undo()->CanUndo(fx.document.get()) != 0, could_undo);
}

TEST_F(ButtonFillerTest, SpaceChecksARadioAndNeverUnchecksIt) {
  CReader_Widget* a = fx.Widget("grp", 0);
  ASSERT_TRUE(fx.Focus(a));
  fx.Key(kSpace);
  EXPECT_TRUE(a->IsChecked());
  fx.Key(kSpace);
  EXPECT_TRUE(a->IsChecked());
}

TEST_F(ButtonFillerTest, ReturnOnAPushButtonRunsItsButtonUpScript) {
  CReader_Widget* pinv = fx.Widget("pinv");
  ASSERT_TRUE(fx.Focus(pinv));
  fx.Key(kReturn);
  ASSERT_NE(fx.Runtime(), nullptr);
  EXPECT_NE(fx.Runtime()->Summary().find("pinv"), std::string::npos) << fx.Runtime()->Summary();
}

TEST_F(ButtonFillerTest, PushModeShowsDownWhilePressedAndRolloverWhileOver) {
  auto* ppush = fx.FillerOf<CReader_PushButtonFiller>("ppush");
  auto* pinv = fx.FillerOf<CReader_PushButtonFiller>("pinv");
  ASSERT_NE(ppush, nullptr);
  ASSERT_NE(pinv, nullptr);
  CReader_Widget* w = fx.Widget("ppush");
  POINT point = fx.Inside(w);
  EXPECT_EQ(ppush->GetAppearanceMode(), 0);
  ppush->OnMouseEnter(fx.page_view, w);
  EXPECT_EQ(ppush->GetAppearanceMode(), 1);
  ppush->OnLButtonDown(fx.page_view, w, 0, point);
  EXPECT_EQ(ppush->GetAppearanceMode(), 2);
  ppush->OnLButtonUp(fx.page_view, w, 0, point);
  EXPECT_EQ(ppush->GetAppearanceMode(), 1);
  ppush->OnMouseExit(fx.page_view, w);
  EXPECT_EQ(ppush->GetAppearanceMode(), 0);
  // Invert mode keeps the normal appearance in every state.
  CReader_Widget* inv = fx.Widget("pinv");
  pinv->OnMouseEnter(fx.page_view, inv);
  pinv->OnLButtonDown(fx.page_view, inv, 0, fx.Inside(inv));
  EXPECT_EQ(pinv->GetAppearanceMode(), 0);
  // A move over a button makes no widget.
  pinv->OnMouseMove(fx.page_view, inv, 0, fx.Inside(inv));
  EXPECT_EQ(pinv->GetWidget(fx.page_view, false), nullptr);
}

TEST_F(ButtonFillerTest, OutlineRingIsTheRectangleLessTheBorderWidth) {
  auto* pout = fx.FillerOf<CReader_PushButtonFiller>("pout");
  ASSERT_NE(pout, nullptr);
  KL_RECT outer;
  KL_RECT inner;
  ASSERT_TRUE(pout->GetHighlightRects(fx.page_view, outer, inner));
  EXPECT_EQ(inner.left - outer.left, 3);
  EXPECT_EQ(outer.right - inner.right, 3);
  EXPECT_EQ(inner.top - outer.top, 3);
  EXPECT_EQ(outer.bottom - inner.bottom, 3);
}

TEST_F(ButtonFillerTest, PushButtonsStoreNothing) {
  auto* pnone = fx.FillerOf<CReader_PushButtonFiller>("pnone");
  ASSERT_NE(pnone, nullptr);
  EXPECT_EQ(pnone->IsValueChanged(fx.page_view), 0);
}

}  // namespace
}  // namespace choicefiller_test
