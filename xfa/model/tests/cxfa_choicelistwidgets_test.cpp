// Choice lists on laid-out forms: combo boxes chosen by list and by typing,
// list boxes with single and multiple selection, and their commits.
#include "xfa/model/pagewidgets/cxfa_comboboxwidget.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "xfa/model/pagewidgets/cxfa_listboxwidget.h"
#include "xfa/model/tests/xfa_fieldwidget_test_util.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/xfa/cxfa_ywlcombobox.h"
#include "xfa/widgets/xfa/cxfa_ywllistbox.h"

namespace cxfa_choicelistwidgets_test {

using xfa_fieldwidget_test::Box;
using xfa_fieldwidget_test::FieldWidgetTest;
using xfa_fieldwidget_test::Font;
using xfa_fieldwidget_test::Letter;
using xfa_fieldwidget_test::Logs;

// Items "Red", "Green", "Blue" with save values "r", "g", "b".
std::string Choice(const std::string& name, float y, const std::string& ui_attrs,
                   const std::string& inside = "") {
  return "<field " + Box(name, 0, y, 150, 60) + "><ui><choiceList" + ui_attrs + "/></ui>" + Font() +
         "<items><text>Red</text><text>Green</text><text>Blue</text></items>"
         "<items save=\"1\"><text>r</text><text>g</text><text>b</text></items>" +
         inside + "</field>";
}

class ChoiceListTest : public FieldWidgetTest {
 protected:
  void Key(CXFA_Widget* widget, uint32_t key) { handler->OnKeyDown(widget, key, 0); }
};

TEST_F(ChoiceListTest, ComboChosenFromTheListCommitsTheSaveValue) {
  Run(Letter(Choice("c", 0, "", Logs("change") + Logs("preOpen") + Logs("postOpen"))));
  auto* c = dynamic_cast<CXFA_ComboBoxWidget*>(Widget(u"c"));
  ASSERT_NE(c, nullptr);
  handler->OnSetFocus(c, nullptr);
  EXPECT_EQ(c->OpenDropDown(), 1);
  ASSERT_TRUE(c->GetCombo()->IsDropDownShown());
  Key(c, YWL_VK_DOWN);
  Key(c, YWL_VK_DOWN);
  Key(c, YWL_VK_RETURN);
  EXPECT_FALSE(c->GetCombo()->IsDropDownShown());
  handler->OnSetFocus(nullptr, c);
  EXPECT_EQ(Value(u"c"), "g");
  ASSERT_GE(Log().size(), 3u);
  EXPECT_EQ(Log()[0], "20 c");
  EXPECT_EQ(Log()[1], "14 c");
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "1 c"), 2);
}

TEST_F(ChoiceListTest, TypedComboTexts) {
  Run(Letter(Choice("c", 0, " textEntry=\"1\"") + Choice("d", 80, " textEntry=\"1\"") +
             Choice("ro", 160, "")));
  auto* c = dynamic_cast<CXFA_ComboBoxWidget*>(Widget(u"c"));
  auto* d = dynamic_cast<CXFA_ComboBoxWidget*>(Widget(u"d"));
  ASSERT_TRUE(c && d);
  // The current item's display text typed whole means that item.
  handler->OnSetFocus(c, nullptr);
  Key(c, YWL_VK_DOWN);  // Red
  Key(c, YWL_VK_DOWN);  // Green
  handler->OnSetFocus(d, c);
  EXPECT_EQ(Value(u"c"), "g");
  // A text matching no display text is committed as typed.
  for (char16_t ch : std::u16string(u"Pink")) handler->OnChar(d, ch, 0);
  handler->OnSetFocus(nullptr, d);
  EXPECT_EQ(Value(u"d"), "Pink");
  // Copy works without text entry; cut and paste do not.
  auto* ro = dynamic_cast<CXFA_ComboBoxWidget*>(Widget(u"ro"));
  ASSERT_NE(ro, nullptr);
  ro->GetCombo()->SetCurSel(0);
  EXPECT_EQ(ro->SelectAll(), 1);
  CKL_WideString copied;
  EXPECT_EQ(ro->Copy(copied), 1);
  EXPECT_EQ(xfa_test_runtime::Narrow(copied), "Red");
  EXPECT_EQ(ro->Cut(copied), 0);
  EXPECT_EQ(ro->CanPaste(), 0);
  EXPECT_EQ(ro->Paste(u"x"), 0);
  // Without text entry the edit part takes no typing.
  EXPECT_TRUE(ro->GetCombo()->GetEditPart()->GetStylesEx() & YWL_EDIT_READONLY);
  handler->OnSetFocus(ro, nullptr);
  for (char16_t ch : std::u16string(u"abc")) handler->OnChar(ro, ch, 0);
  handler->OnSetFocus(nullptr, ro);
  EXPECT_EQ(Value(u"ro"), "r");
}

TEST_F(ChoiceListTest, ListBoxesSelectAndCommit) {
  Run(Letter(Choice("multi", 0, " open=\"multiSelect\"", Logs("change")) +
             Choice("single", 80, " open=\"always\" commitOn=\"select\"", Logs("change"))));
  auto* multi = dynamic_cast<CXFA_ListBoxWidget*>(Widget(u"multi"));
  auto* single = dynamic_cast<CXFA_ListBoxWidget*>(Widget(u"single"));
  ASSERT_TRUE(multi && single);
  EXPECT_TRUE(multi->GetList()->GetStylesEx() & YWL_LISTBOX_MULTISELECT);
  // Two items selected in the field and in the list: no change.
  CXFA_WidgetData* data = multi->GetWidgetData();
  data->SetItemState(0, true, false);
  data->SetItemState(2, true, false);
  multi->UpdateFromData();
  EXPECT_EQ(multi->IsValueChanged(), 0);
  multi->GetList()->SetSelItem(1, true);
  EXPECT_EQ(multi->IsValueChanged(), 1);
  handler->OnSetFocus(multi, nullptr);
  handler->OnSetFocus(nullptr, multi);
  std::vector<int32_t> selected;
  data->GetSelectedItems(selected);
  EXPECT_EQ(selected, (std::vector<int32_t>{0, 1, 2}));
  // Committing on select asks the host to drop the focus, then changes.
  Log().clear();
  handler->OnSetFocus(single, nullptr);
  Key(single, YWL_VK_DOWN);
  EXPECT_EQ(host.focus_drops, 1);
  EXPECT_EQ(Log().back(), "1 single");
  handler->OnSetFocus(nullptr, single);
  EXPECT_EQ(Value(u"single"), "r");
}

TEST_F(ChoiceListTest, DataOperationsReachTheLoadedWidgets) {
  Run(Letter(Choice("c", 0, "") + Choice("l", 80, " open=\"multiSelect\"")));
  auto* c = dynamic_cast<CXFA_ComboBoxWidget*>(Widget(u"c"));
  auto* l = dynamic_cast<CXFA_ListBoxWidget*>(Widget(u"l"));
  ASSERT_TRUE(c && l);
  CXFA_WidgetData* cd = c->GetWidgetData();
  CXFA_WidgetData* ld = l->GetWidgetData();
  auto counts = [&] {
    return std::make_pair(c->GetCombo()->GetStore()->Count(), l->GetList()->GetStore()->Count());
  };
  // Without notification the widgets stay as they are until refreshed.
  cd->InsertItem(u"Pink", u"p", -1, false);
  EXPECT_EQ(counts(), std::make_pair(3, 3));
  cd->DeleteItem(3, false);
  // With it, items arrive appended and selections follow.
  cd->InsertItem(u"Pink", u"p", 0, true);
  ld->InsertItem(u"Pink", u"p", -1, true);
  EXPECT_EQ(counts(), std::make_pair(4, 4));
  CKL_WideString text;
  c->GetCombo()->GetItemText(3, text);
  EXPECT_EQ(xfa_test_runtime::Narrow(text), "Pink");
  cd->SetItemState(1, true, true);
  EXPECT_EQ(c->GetCombo()->GetCurSel(), 1);
  cd->SetItemState(1, false, true);
  EXPECT_EQ(c->GetCombo()->GetCurSel(), -1);
  ld->SetItemState(0, true, true);
  ld->SetItemState(3, true, true);
  ASSERT_EQ(l->GetList()->CountSelItems(), 2);
  EXPECT_EQ(l->GetList()->GetSelIndex(1), 3);
  EXPECT_EQ(l->IsValueChanged(), 0);
  ld->SetItemState(0, false, true);
  EXPECT_EQ(l->GetList()->CountSelItems(), 1);
  // Deleting one item, then all of them.
  ld->DeleteItem(0, true);
  cd->DeleteItem(0, true);
  EXPECT_EQ(counts(), std::make_pair(3, 3));
  ld->DeleteItem(-1, true);
  cd->DeleteItem(-1, true);
  EXPECT_EQ(counts(), std::make_pair(0, 0));
  EXPECT_FALSE(cd->DeleteItem(0, true));
}

}  // namespace cxfa_choicelistwidgets_test
