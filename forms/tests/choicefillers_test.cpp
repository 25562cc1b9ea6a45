// The combo box and list box fillers over choices.pdf: the widgets they
// make from the field, what counts as a change, the values and selections
// they store with their undo steps, and commit on selection change.
#include <gtest/gtest.h>

#include "annot/actions/creader_fieldeventdata.h"
#include "forms/tests/choicefiller_fixture.h"
#include "widgets/cpwl_combobox.h"
#include "widgets/cpwl_listbox.h"

namespace choicefiller_test {
namespace choicefillers_test {
namespace {

constexpr uint32_t kDown = 0x28;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kReturn = 13;

class ChoiceFillerTest : public ::testing::Test {
 protected:
  CPWL_ComboBox* Combo(const std::string& name) {
    auto* combo = fx.FillerOf<CReader_ComboBoxFiller>(name);
    return combo ? combo->GetCombo(fx.page_view) : nullptr;
  }
  // The combo of the named field once it took the focus; null when it
  // took none.
  CPWL_ComboBox* FocusedCombo(const std::string& name) {
    return fx.Focus(fx.Widget(name)) ? Combo(name) : nullptr;
  }
  CPWL_ListBox* List(const std::string& name) {
    auto* list = fx.FillerOf<CReader_ListBoxFiller>(name);
    return list ? list->GetList(fx.page_view) : nullptr;
  }
  std::string ListSelection(CPWL_ListBox* list) {
    std::string out;
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
      if (list->IsIndexSelected(i)) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
  }

  ChoiceFixture fx;
};

TEST_F(ChoiceFillerTest, ComboWidgetHoldsTheOptionsAndTheChosenOne) {
  ASSERT_TRUE(fx.Focus(fx.Widget("pick")));
  CPWL_ComboBox* combo = Combo("pick");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetList()->GetCount(), 3);
  EXPECT_EQ(combo->GetChosenIndex(), 1);
  EXPECT_EQ(Utf8(combo->GetText()), "b");
  EXPECT_FALSE(combo->HasFlag(PWL_COMBOBOX_EDITABLE));

  ASSERT_TRUE(fx.Focus(fx.Widget("ed")));
  CPWL_ComboBox* ed = Combo("ed");
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(ed->HasFlag(PWL_COMBOBOX_EDITABLE));
  EXPECT_EQ(Utf8(ed->GetText()), "Ex");
}

TEST_F(ChoiceFillerTest, ChosenOptionIsCommittedWithTheFocusAndUndone) {
  CReader_Widget* pick = fx.Widget("pick");
  ASSERT_TRUE(fx.Focus(pick));
  CPWL_ComboBox* combo = Combo("pick");
  ASSERT_NE(combo, nullptr);
  auto* filler = fx.FillerOf<CReader_ComboBoxFiller>("pick");
  EXPECT_EQ(filler->IsValueChanged(fx.page_view), 0);
  combo->ChooseIndex(2);
  EXPECT_EQ(filler->IsValueChanged(fx.page_view), 1);
  EXPECT_EQ(fx.Value("pick"), "b");
  fx.Blur();
  EXPECT_EQ(fx.Value("pick"), "c");
  EXPECT_EQ(fx.Selection("pick"), "2");

  fx.Undo()->Undo(fx.document.get());
  EXPECT_EQ(fx.Value("pick"), "b");
  fx.Undo()->Redo(fx.document.get());
  EXPECT_EQ(fx.Value("pick"), "c");
}

TEST_F(ChoiceFillerTest, TypedTextEqualToALabelIsStoredAsATypedValue) {
  CPWL_ComboBox* combo = FocusedCombo("ed");
  ASSERT_NE(combo, nullptr);
  combo->ChooseIndex(-1);
  combo->SetText(Wide("Why"));
  auto* filler = fx.FillerOf<CReader_ComboBoxFiller>("ed");
  EXPECT_EQ(filler->IsValueChanged(fx.page_view), 1);
  fx.Blur();
  EXPECT_EQ(fx.Value("ed"), "Why");
  EXPECT_EQ(fx.Selection("ed"), "");

  fx.Undo()->Undo(fx.document.get());
  EXPECT_EQ(fx.Value("ed"), "x");
}

TEST_F(ChoiceFillerTest, TypingInAnEditableComboIsUndoneStepByStepFirst) {
  CPWL_ComboBox* combo = FocusedCombo("ed");
  ASSERT_NE(combo, nullptr);
  combo->GetEdit()->SelectAll();
  fx.Key('q');
  EXPECT_EQ(Utf8(combo->GetText()), "q");
  EXPECT_TRUE(fx.Undo()->IsSecondaryActive(fx.document.get()));
  // The replaced selection and the typed letter are the edit's own steps.
  fx.Undo()->Undo(fx.document.get());
  EXPECT_EQ(Utf8(combo->GetText()), "");
  fx.Undo()->Undo(fx.document.get());
  EXPECT_EQ(Utf8(combo->GetText()), "Ex");
  EXPECT_EQ(fx.Value("ed"), "x");
  fx.Blur();
  EXPECT_FALSE(fx.Undo()->IsSecondaryActive(fx.document.get()));
}

TEST_F(ChoiceFillerTest, ReturnCommitsAndEscapeDropsTheChoice) {
  CReader_Widget* pick = fx.Widget("pick");
  ASSERT_TRUE(fx.Focus(pick));
  Combo("pick")->ChooseIndex(0);
  fx.Key(kEscape);
  EXPECT_EQ(Combo("pick"), nullptr);
  EXPECT_EQ(fx.Selection("pick"), "1");
  fx.Blur();

  ASSERT_TRUE(fx.Focus(pick));
  ASSERT_NE(Combo("pick"), nullptr);
  Combo("pick")->ChooseIndex(2);
  fx.Key(kReturn);
  EXPECT_EQ(fx.Selection("pick"), "2");
  EXPECT_EQ(Combo("pick"), nullptr);
  fx.Blur();

  // In an editable combo a key makes the text a typed one, so Return
  // stores the shown label as the value.
  ASSERT_TRUE(fx.Focus(fx.Widget("ed")));
  ASSERT_NE(Combo("ed"), nullptr);
  Combo("ed")->ChooseIndex(1);
  fx.Key(kReturn);
  EXPECT_EQ(fx.Value("ed"), "Why");
  EXPECT_EQ(Combo("ed"), nullptr);
}

TEST_F(ChoiceFillerTest, CommitOnSelChangeCommitsAtTheChoiceAndEndsEditing) {
  CReader_Widget* cosc = fx.Widget("cosc");
  ASSERT_TRUE(fx.Focus(cosc));
  ASSERT_NE(Combo("cosc"), nullptr);
  fx.NavigationKey(kDown);
  EXPECT_EQ(fx.Value("cosc"), "p");
  auto* filler = fx.FillerOf<CReader_ComboBoxFiller>("cosc");
  EXPECT_EQ(filler->IsFocused(), 0);
  EXPECT_EQ(filler->GetWidget(fx.page_view, false), nullptr);

  // Without the flag the choice waits for the focus to leave.
  ASSERT_TRUE(fx.Focus(fx.Widget("pick")));
  ASSERT_NE(Combo("pick"), nullptr);
  fx.NavigationKey(kDown);
  EXPECT_EQ(fx.Value("pick"), "b");
  fx.Blur();
  EXPECT_EQ(fx.Value("pick"), "c");
}

TEST_F(ChoiceFillerTest, ListWidgetHoldsTheFieldSelectionAndTopItem) {
  ASSERT_TRUE(fx.Focus(fx.Widget("multi")));
  CPWL_ListBox* list = List("multi");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 6);
  EXPECT_EQ(ListSelection(list), "0 2");
  EXPECT_TRUE(list->HasFlag(PWL_LISTBOX_MULTIPLESEL));
  EXPECT_TRUE(list->HasFlag(PWL_STYLE_VSCROLL));
  EXPECT_FLOAT_EQ(list->GetFontSize(), CReader_ListBoxFiller::kAutoFontSize);
}

TEST_F(ChoiceFillerTest, ListChangesFollowTheSelectionMode) {
  auto* multi = fx.FillerOf<CReader_ListBoxFiller>("multi");
  ASSERT_TRUE(fx.Focus(fx.Widget("multi")));
  CPWL_ListBox* list = List("multi");
  ASSERT_NE(list, nullptr);
  // The same set as before is no change.
  EXPECT_EQ(multi->IsValueChanged(fx.page_view), 0);
  list->Select(3);
  EXPECT_EQ(multi->IsValueChanged(fx.page_view), 1);
  fx.Blur();

  // A list whose field has no selected option always counts as changed.
  auto* empty = fx.FillerOf<CReader_ListBoxFiller>("empty");
  ASSERT_TRUE(fx.Focus(fx.Widget("empty")));
  EXPECT_EQ(empty->IsValueChanged(fx.page_view), 1);
  fx.Blur();

  auto* single = fx.FillerOf<CReader_ListBoxFiller>("single");
  ASSERT_TRUE(fx.Focus(fx.Widget("single")));
  EXPECT_EQ(single->IsValueChanged(fx.page_view), 0);
  List("single")->Select(0);
  EXPECT_EQ(single->IsValueChanged(fx.page_view), 1);
  fx.Blur();
  EXPECT_EQ(fx.Selection("single"), "0");
  EXPECT_EQ(fx.Value("single"), "one");
}

TEST_F(ChoiceFillerTest, MultipleSelectionIsStoredWithItsTopItemAndUndone) {
  CReader_Widget* multi = fx.Widget("multi");
  ASSERT_TRUE(fx.Focus(multi));
  CPWL_ListBox* list = List("multi");
  ASSERT_NE(list, nullptr);
  list->Select(4);
  fx.Blur();
  EXPECT_EQ(fx.Selection("multi"), "0 2 4");
  const int32_t new_top = multi->GetTopVisibleIndex();

  fx.Undo()->Undo(fx.document.get());
  EXPECT_EQ(fx.Selection("multi"), "0 2");
  EXPECT_EQ(multi->GetTopVisibleIndex(), 1);
  fx.Undo()->Redo(fx.document.get());
  EXPECT_EQ(fx.Selection("multi"), "0 2 4");
  EXPECT_EQ(multi->GetTopVisibleIndex(), new_top);
}

// Selecting in a multiple-selection list only adds, so a rebuilt list must
// start from what was selected before the rebuild, not from the field.
TEST_F(ChoiceFillerTest, RebuiltMultipleListKeepsExactlyTheSelectionBeforeIt) {
  auto* filler = fx.FillerOf<CReader_ListBoxFiller>("multi");
  ASSERT_TRUE(fx.Focus(fx.Widget("multi")));
  CPWL_ListBox* list = List("multi");
  ASSERT_NE(list, nullptr);
  // Ctrl+click on the selected first option takes it away.
  CKL_FloatRect first = list->GetEngine()->GetItemRect(0);
  list->GetEngine()->OnMouseDown(
      CKL_PointF{(first.left + first.right) / 2, (first.bottom + first.top) / 2}, false, true);
  list->Select(5);
  ASSERT_EQ(ListSelection(list), "2 5");
  CPWL_Wnd* rebuilt = filler->ResetWidget(fx.page_view, true);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(ListSelection(List("multi")), "2 5");
}

TEST_F(ChoiceFillerTest, ListEventValuesAreTheSelectedLabel) {
  auto* single = fx.FillerOf<CReader_ListBoxFiller>("single");
  auto* multi = fx.FillerOf<CReader_ListBoxFiller>("multi");
  CReader_FieldEventData data;
  single->FillEventData(fx.page_view, kFillerTriggerFocus, data);
  EXPECT_EQ(Utf8(data.value), "two");
  CReader_FieldEventData multi_data;
  multi_data.value = Wide("x");
  multi->FillEventData(fx.page_view, kFillerTriggerFocus, multi_data);
  EXPECT_EQ(Utf8(multi_data.value), "");
}

}  // namespace
}  // namespace choicefillers_test
}  // namespace choicefiller_test
