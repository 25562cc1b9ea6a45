// Choice lists and check buttons of widget data: items lists, selections
// in the value and the data, check states alone and in exclusion groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/schema/xfa_schema.h"

namespace cxfa_widgetchoices_test {

class ChoicesParser final : public IXFA_DocumentParser {
 public:
  void Release() override {}
  KL_INT32 StartParse(CKL_Stream*, CKL_WideStringView) override { return -1; }
  KL_INT32 DoParse(IKL_PauseCheck*) override { return -1; }
  CXFA_Node* ParseXMLData(CKL_WideStringView, KL_UINT32, bool) override { return nullptr; }
  bool LoadChildren(CXFA_Node*, KL_INT32) override { return false; }
  bool SaveNodeSource(CXFA_Node*, CKL_Stream*) override { return false; }
  bool GetNodeSourceContent(CXFA_Node*, CKL_WideString&, bool) override { return false; }
  CKL_Stream* OpenNodeSourceContent(CXFA_Node*, bool) override { return nullptr; }
  CXFA_Document* GetDocument() override { return nullptr; }
  CXFA_NodeFactory* GetFactory() override { return &factory; }
  IXFA_FormDocNotify* GetNotify() override { return nullptr; }
  void CloseParser() override {}
  CXFA_NodeFactory factory;
};

std::string Utf8(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out.push_back(static_cast<char>(text[i]));
  return out;
}

class ChoicesTest : public ::testing::Test {
 protected:
  CXFA_Node* Add(CXFA_Node* parent, const char16_t* element) {
    auto* node = new CXFA_Node(&doc, XFA_PACKET_Template, XFA_GetElementByName(element)->element);
    parent->InsertChild(-1, node);
    return node;
  }
  CXFA_Node* Items(CXFA_Node* field, std::vector<const char16_t*> texts, const char16_t* save) {
    CXFA_Node* items = Add(field, u"items");
    if (save) items->SetAttribute(u"save", save, false);
    for (const char16_t* text : texts) Add(items, u"text")->SetContent(text, false);
    return items;
  }
  CXFA_Node* ChoiceList(const char16_t* open) {
    CXFA_Node* field = Add(holder, u"field");
    CXFA_Node* ui = Add(Add(field, u"ui"), u"choiceList");
    if (open) ui->SetAttribute(u"open", open, false);
    return field;
  }
  std::vector<std::string> List(CXFA_WidgetData& data, bool save) {
    std::vector<CKL_WideString> items;
    data.GetChoiceListItems(items, save);
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(Utf8(item));
    return out;
  }
  ChoicesParser parser;
  CXFA_Document doc{&parser};
  CXFA_Node* holder = doc.GetOrCreatePacket(u"template");
};

using Texts = std::vector<std::string>;

TEST_F(ChoicesTest, InsertItemSplitsOneListIntoDisplayAndHiddenSave) {
  CXFA_Node* field = ChoiceList(nullptr);
  Items(field, {u"A", u"B"}, nullptr);
  CXFA_WidgetData data(nullptr, field);
  data.InsertItem(CKL_WideString(u"C"), CKL_WideString(u"c"), -1, false);
  EXPECT_EQ(List(data, false), (Texts{"A", "B", "C"}));
  EXPECT_EQ(List(data, true), (Texts{"A", "B", "c"}));
  CXFA_Node* save = field->GetChildByElement(1, XFA_GetElementByName(u"items")->element, false);
  ASSERT_TRUE(save);
  CKL_WideString presence;
  save->GetAttribute(u"presence", presence, false, true);
  EXPECT_EQ(Utf8(presence), "hidden");

  data.InsertItem(CKL_WideString(u"X"), CKL_WideString(), 0, false);
  EXPECT_EQ(List(data, false), (Texts{"X", "A", "B", "C"}));
  EXPECT_EQ(List(data, true), (Texts{"X", "A", "B", "c"}));
  CKL_WideString bound(u"untouched");
  data.GetBoundItem(CKL_WideString(u"C"), bound);
  EXPECT_EQ(Utf8(bound), "c");
  data.GetBoundItem(CKL_WideString(u"nothing"), bound);
  EXPECT_EQ(Utf8(bound), "c");
}

TEST_F(ChoicesTest, AnItemInsertedPastTheEndIsAddedAtTheEnd) {
  CXFA_Node* field = ChoiceList(nullptr);
  Items(field, {u"A", u"B"}, nullptr);
  Items(field, {u"a", u"b"}, u"1");
  CXFA_WidgetData data(nullptr, field);
  data.InsertItem(CKL_WideString(u"Z"), CKL_WideString(u"z"), 10, false);
  EXPECT_EQ(List(data, false), (Texts{"A", "B", "Z"}));
  EXPECT_EQ(List(data, true), (Texts{"a", "b", "z"}));
}

TEST_F(ChoicesTest, InsertIntoAnEmptyListMakesBothLists) {
  CXFA_Node* field = ChoiceList(nullptr);
  CXFA_WidgetData data(nullptr, field);
  data.InsertItem(CKL_WideString(u"Label"), CKL_WideString(u"v"), -1, false);
  EXPECT_EQ(List(data, true), (Texts{"v"}));
  EXPECT_EQ(List(data, false), (Texts{"Label"}));
}

TEST_F(ChoicesTest, SingleSelectionLivesInTheValueAndTheData) {
  CXFA_Node* field = ChoiceList(u"always");
  Items(field, {u"Display 1", u"Display 2"}, nullptr);
  Items(field, {u"1", u"2"}, u"1");
  CXFA_WidgetData data(nullptr, field);
  // A list box always counts one selection, even an empty one.
  EXPECT_EQ(data.CountSelectedItems(), 1);
  EXPECT_EQ(data.GetSelectedItem(0), -1);
  data.SetItemState(1, true, false);
  EXPECT_EQ(data.GetSelectedItem(0), 1);
  EXPECT_TRUE(data.GetItemState(1));
  EXPECT_FALSE(data.GetItemState(0));
  // Indexes out of range are refused.
  EXPECT_FALSE(data.GetItemState(7));
  EXPECT_FALSE(data.GetItemState(-1));
  EXPECT_EQ(data.GetSelectedItem(3), -1);
  CKL_WideString text(u"untouched");
  EXPECT_FALSE(data.GetChoiceListItem(text, 2, kXFAValueRaw));
  EXPECT_EQ(Utf8(text), "untouched");
  ASSERT_TRUE(data.GetBoundDataNode());
  CKL_WideString stored;
  data.GetBoundDataNode()->GetContent(stored, false, false);
  EXPECT_EQ(Utf8(stored), "2");
  CKL_WideString bound;
  data.GetBoundItem(CKL_WideString(u"Display 2"), bound);
  EXPECT_EQ(Utf8(bound), "2");
  data.SetItemState(1, false, false);
  EXPECT_FALSE(data.GetItemState(1));
}

TEST_F(ChoicesTest, DropDownWithTextEntryCountsOnlyMatchingValues) {
  CXFA_Node* field = ChoiceList(u"userControl");
  field->GetChildByElement(0, 1, false)->GetFirstChild()->SetAttribute(u"textEntry", u"1", false);
  Items(field, {u"a", u"b"}, nullptr);
  CXFA_WidgetData data(nullptr, field);
  data.SetValueText(CKL_WideString(u"typed"), kXFAValueRaw, -1);
  EXPECT_EQ(data.CountSelectedItems(), 0);
  data.SetItemState(0, true, false);
  EXPECT_EQ(data.CountSelectedItems(), 1);
}

TEST_F(ChoicesTest, MultiSelectKeepsOneDataChildPerValue) {
  CXFA_Node* field = ChoiceList(u"multiSelect");
  Items(field, {u"a", u"b", u"c"}, nullptr);
  CXFA_WidgetData data(nullptr, field);
  data.SetItemState(0, true, false);
  data.SetItemState(2, true, false);
  data.SetItemState(2, true, false);  // already selected: nothing added
  EXPECT_EQ(Utf8(CKL_WideString(data.GetValueCache().GetText().c_str())), "a\nc");
  EXPECT_EQ(data.CountSelectedItems(), 2);
  std::vector<int32_t> indexes;
  data.GetSelectedItems(indexes);
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 2}));
  data.SetItemState(1, false, false);  // not selected: nothing removed
  EXPECT_EQ(data.CountSelectedItems(), 2);
  data.SetItemState(0, false, false);
  EXPECT_EQ(data.CountSelectedItems(), 1);
  EXPECT_EQ(data.GetSelectedItem(0), 2);

  // Deleting everything empties the lists and the data, not the cache.
  const std::u16string cached = data.GetValueCache().GetText();
  EXPECT_TRUE(data.DeleteItem(-1, false));
  EXPECT_EQ(data.CountChoiceListItems(), 0);
  EXPECT_EQ(data.GetBoundDataNode()->GetFirstChild(), nullptr);
  EXPECT_EQ(data.GetValueCache().GetText(), cached);
  EXPECT_FALSE(data.DeleteItem(0, false));
}

TEST_F(ChoicesTest, NamelessFieldGetsOnePrivateDataNode) {
  CXFA_Node* field = ChoiceList(nullptr);
  CXFA_WidgetData data(nullptr, field);
  CXFA_Node* first = data.GetBoundDataNode();
  ASSERT_TRUE(first);
  CKL_WideStringView name;
  first->GetClassName(name);
  EXPECT_EQ(Utf8(CKL_WideString(name)), "udt");
  EXPECT_EQ(data.GetBoundDataNode(), first);
  CXFA_WidgetData subform(nullptr, Add(holder, u"subform"));
  EXPECT_EQ(subform.GetBoundDataNode(), nullptr);
}

class CheckButtonTest : public ChoicesTest {
 protected:
  CXFA_Node* Button(CXFA_Node* parent) {
    CXFA_Node* field = Add(parent, u"field");
    Add(Add(field, u"ui"), u"checkButton");
    return field;
  }
};

TEST_F(CheckButtonTest, StateIsTheIndexOfTheMatchingItem) {
  CXFA_Node* lone = Button(holder);
  CXFA_WidgetData no_items(nullptr, lone);
  EXPECT_EQ(no_items.GetCheckState(), 1);
  no_items.SetCheckState(0, false);  // without items nothing happens
  EXPECT_EQ(no_items.GetCheckState(), 1);

  CXFA_Node* button = Button(holder);
  Items(button, {u"on", u"off", u"neutral"}, nullptr);
  CXFA_WidgetData data(nullptr, button);
  EXPECT_EQ(data.GetCheckState(), 1);
  data.SetCheckState(0, false);
  EXPECT_EQ(data.GetCheckState(), 0);
  data.SetCheckState(2, false);
  EXPECT_EQ(data.GetCheckState(), 2);
  data.SetValueText(CKL_WideString(u"other"), kXFAValueRaw, -1);
  EXPECT_EQ(data.GetCheckState(), 1);
}

TEST_F(CheckButtonTest, RadioButtonsShareTheirGroupValue) {
  CXFA_Node* group_node = Add(holder, u"exclGroup");
  CXFA_Node* first = Button(group_node);
  Items(first, {u"1"}, nullptr);
  CXFA_Node* second = Button(group_node);
  Items(second, {u"2"}, nullptr);
  auto* group = new CXFA_WidgetData(nullptr, group_node);
  group->Attach();
  auto* first_data = new CXFA_WidgetData(nullptr, first);
  first_data->Attach();
  auto* second_data = new CXFA_WidgetData(nullptr, second);
  second_data->Attach();
  EXPECT_EQ(CXFA_WidgetData::FromNode(first), first_data);
  EXPECT_EQ(first_data->GetExclGroup(), group);

  first_data->SetCheckState(0, false);
  EXPECT_EQ(first_data->GetCheckState(), 0);
  EXPECT_EQ(second_data->GetCheckState(), 1);
  second_data->SetCheckState(0, false);
  EXPECT_EQ(first_data->GetCheckState(), 1);
  EXPECT_EQ(second_data->GetCheckState(), 0);
  CKL_WideString content;
  first->GetContent(content, false, false);
  EXPECT_TRUE(content.IsEmpty());
}

TEST_F(CheckButtonTest, RolloverAndDownCaptionsByItemName) {
  CXFA_Node* field = Add(holder, u"field");
  Add(Add(field, u"ui"), u"button");
  CXFA_Node* items = Add(field, u"items");
  CXFA_Node* rollover = Add(items, u"text");
  rollover->SetAttribute(u"name", u"rollover", false);
  rollover->SetContent(u"Over", false);
  CXFA_Node* down = Add(items, u"exData");
  down->SetAttribute(u"name", u"down", false);
  down->SetContent(u"<b>Down</b>", false);
  CXFA_WidgetData data(nullptr, field);
  CKL_WideString caption;
  bool rich = true;
  EXPECT_TRUE(data.GetRolloverCaption(caption, rich));
  EXPECT_EQ(Utf8(caption), "Over");
  EXPECT_FALSE(rich);
  EXPECT_TRUE(data.GetDownCaption(caption, rich));
  EXPECT_TRUE(rich);
}

}  // namespace cxfa_widgetchoices_test

namespace cxfa_widgetchoices_test {

TEST_F(ChoicesTest, ValuesReachTheDataExceptPasswords) {
  CXFA_Node* field = Add(holder, u"field");
  Add(Add(field, u"ui"), u"textEdit");
  CXFA_WidgetData data(nullptr, field);
  data.SetValueText(CKL_WideString(u"typed"), kXFAValueRaw, 0);
  CKL_WideString stored;
  ASSERT_TRUE(data.GetBoundDataNode());
  data.GetBoundDataNode()->GetContent(stored, false, false);
  EXPECT_TRUE(stored.IsEmpty());
  data.SetValueText(CKL_WideString(u"typed"), kXFAValueRaw, 2);
  data.GetBoundDataNode()->GetContent(stored, false, false);
  EXPECT_EQ(Utf8(stored), "typed");

  // A password field bound to data that arrived with a value.
  CXFA_Node* password = Add(holder, u"field");
  password->SetAttribute(u"name", u"pin", false);
  Add(Add(password, u"ui"), u"passwordEdit");
  auto* bound = new CXFA_XMLNode(&doc, XFA_PACKET_Data, u"pin");
  doc.GetOrCreatePacket(u"datasets")->InsertChild(-1, bound);
  bound->SetContent(u"old-secret", false);
  password->SetBindingNode(bound, false, false);
  CXFA_WidgetData secret(nullptr, password);
  secret.SetValueText(CKL_WideString(u"new-secret"), kXFAValueRaw, -1);
  CKL_WideString shown;
  secret.GetFormattedValue(shown, kXFAValueRaw);
  EXPECT_EQ(Utf8(shown), "new-secret");
  bound->GetContent(stored, false, true);
  EXPECT_TRUE(stored.IsEmpty()) << Utf8(stored);
  CKL_WideString mask;
  secret.GetPasswordChar(mask);
  EXPECT_EQ(Utf8(mask), "*");
}

}  // namespace cxfa_widgetchoices_test
