// The form's XFA operations with a small fake XFA form: node events and
// resynchronisation reach every field, values do not echo back to XFA
// while they are taken from it, and the guards of each operation.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_pageview.h"
#include "forms/tests/form_test_support.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace {

using forms_test::FormSetup;
using forms_test::Utf8;
using forms_test::Wide;

// One XFA field: its value "xfa-<name>", two choice items, and the values
// pushed to it.
class FakeFieldData : public CXFA_WidgetData {
 public:
  explicit FakeFieldData(std::string name) : name_(std::move(name)) {}
  bool GetFormattedValue(CKL_WideString& text, int32_t) override {
    text = Wide("xfa-" + name_);
    return true;
  }
  bool SetValueText(const CKL_WideString& text, bool, int32_t) override {
    pushed.push_back(Utf8(text));
    return true;
  }
  int32_t CountChoiceListItems() override { return 2; }
  bool GetChoiceListItem(CKL_WideString& text, int32_t index, int32_t) override {
    text = Wide(name_ + "-item" + std::to_string(index));
    return true;
  }
  std::vector<std::string> pushed;

 private:
  std::string name_;
};

class FakeHandler : public CXFA_WidgetHandler {
 public:
  void RenderWidget(CXFA_Widget*, CKL_Graphics*, const CKL_Matrix*, uint32_t, int32_t) override {}
  CXFA_WidgetData* GetWidgetData(CXFA_Node* node) override;
  std::map<CXFA_Node*, std::unique_ptr<FakeFieldData>>* data = nullptr;
};

// Nodes are made per field name; node names are "form1.<name>" unless the
// test blanks them.
class FakeXFAForm : public CXFA_FormDocument {
 public:
  FakeXFAForm() { handler.data = &data; }
  CXFA_WidgetHandler* GetWidgetHandler() override { return &handler; }
  CXFA_Node* GetNodeByName(const CKL_WideString& name) override {
    const std::string key = Utf8(name);
    auto found = nodes.find(key);
    if (found != nodes.end()) return found->second;
    storage.push_back(std::make_unique<char>());
    auto* node = reinterpret_cast<CXFA_Node*>(storage.back().get());
    nodes[key] = node;
    names[node] = key;
    data[node] = std::make_unique<FakeFieldData>(key);
    return node;
  }
  CKL_WideString GetNodeName(CXFA_Node* node, int32_t mode) override {
    ++name_queries;
    EXPECT_EQ(mode, 2);
    auto found = names.find(node);
    return found == names.end() || blank_names ? CKL_WideString() : Wide("form1." + found->second);
  }
  void ResetNode(CXFA_Node*) override { ++node_resets; }

  FakeHandler handler;
  std::vector<std::unique_ptr<char>> storage;
  std::map<std::string, CXFA_Node*> nodes;
  std::map<CXFA_Node*, std::string> names;
  std::map<CXFA_Node*, std::unique_ptr<FakeFieldData>> data;
  int name_queries = 0;
  int node_resets = 0;
  bool blank_names = false;
};

CXFA_WidgetData* FakeHandler::GetWidgetData(CXFA_Node* node) {
  auto found = data->find(node);
  return found == data->end() ? nullptr : found->second.get();
}

class InterFormXFATest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(setup.document);
    setup.owner.xfa_kind = 2;
    setup.document->SetXFAFormDocument(&xfa);
    setup.LoadPages();
    node = xfa.GetNodeByName(u"a");
  }
  void TearDown() override {
    if (setup.document) setup.document->SetXFAFormDocument(nullptr);
  }
  FakeFieldData* Data(const char* name) { return xfa.data[xfa.GetNodeByName(Wide(name))].get(); }

  FormSetup setup{"scripts.pdf"};
  FakeXFAForm xfa;
  CXFA_Node* node = nullptr;
};

TEST_F(InterFormXFATest, ValueEventResynchronisesEveryFieldWithoutEcho) {
  setup.form->OnXFANodeEvent(nullptr, node, 7, 0);
  EXPECT_EQ(setup.Value("a"), "xfa-a");
  EXPECT_EQ(setup.Value("c2"), "xfa-c2");
  EXPECT_EQ(setup.Value("r9"), "xfa-r9");
  EXPECT_EQ(setup.Value("noP"), "xfa-noP");
  // Values taken from XFA are not pushed back to it.
  EXPECT_TRUE(Data("a")->pushed.empty());
  EXPECT_TRUE(Data("c2")->pushed.empty());

  // A change of the reader's own is pushed.
  ASSERT_TRUE(setup.Field("c2")->SetValue(u"5", true));
  EXPECT_EQ(Data("c2")->pushed, (std::vector<std::string>{"5"}));
}

TEST_F(InterFormXFATest, ItemEventsResynchroniseTheOptions) {
  for (int32_t code : {8, 9}) {
    setup.Field("combo")->ClearOptions(false);
    setup.form->OnXFANodeEvent(nullptr, node, code, 0);
    CPDF_Field* combo = setup.Field("combo");
    ASSERT_EQ(combo->CountOptions(), 2) << code;
    EXPECT_EQ(Utf8(combo->GetOptionLabel(1)), "combo-item1") << code;
  }
}

TEST_F(InterFormXFATest, OtherEventsKindsAndUnnamedNodesChangeNothing) {
  setup.form->OnXFANodeEvent(nullptr, node, 6, 0);
  setup.form->OnXFANodeEvent(nullptr, node, 10, 0);
  EXPECT_EQ(xfa.name_queries, 0);
  EXPECT_EQ(setup.Value("a"), "1");

  xfa.blank_names = true;
  setup.form->OnXFANodeEvent(nullptr, node, 7, 0);
  EXPECT_EQ(xfa.name_queries, 1);
  EXPECT_EQ(setup.Value("a"), "1");
  xfa.blank_names = false;

  setup.form->OnXFANodeEvent(nullptr, nullptr, 7, 0);
  EXPECT_EQ(setup.Value("a"), "1");

  setup.owner.xfa_kind = 0;
  setup.form->OnXFANodeEvent(nullptr, node, 7, 0);
  setup.form->ResyncXFAFieldWidgets();
  EXPECT_EQ(setup.Value("a"), "1");
}

TEST_F(InterFormXFATest, ResyncAndResetTakeTheXFASide) {
  setup.form->ResyncXFAFieldWidgets();
  EXPECT_EQ(setup.Value("c1"), "xfa-c1");
  EXPECT_TRUE(Data("c1")->pushed.empty());

  // Before a reset every widget takes its XFA defaults.
  const int resets = xfa.node_resets;
  setup.Core()->ResetForm(true);
  EXPECT_GT(xfa.node_resets, resets);
  EXPECT_EQ(setup.form->GetBusyCount(), 0);
}

TEST_F(InterFormXFATest, AdjacentWidgetIsTheCurrentOneOutsideDynamicForms) {
  auto* current = reinterpret_cast<CXFA_Widget*>(xfa.storage.front().get());
  for (int32_t kind : {0, 2}) {
    setup.owner.xfa_kind = kind;
    EXPECT_EQ(setup.form->GetAdjacentXFAWidget(nullptr, current, 1), current) << kind;
    EXPECT_EQ(setup.form->GetAdjacentXFAWidget(nullptr, current, 0), current) << kind;
  }
  // A dynamic form without page view to walk.
  setup.owner.xfa_kind = 1;
  EXPECT_EQ(setup.form->GetAdjacentXFAWidget(nullptr, current, 1), current);
}

TEST_F(InterFormXFATest, XFAWidgetMap) {
  auto* widget = reinterpret_cast<CXFA_Widget*>(xfa.storage.front().get());
  EXPECT_EQ(setup.form->GetXFAWidget(node), nullptr);
  setup.form->SetXFAWidget(node, widget);
  EXPECT_EQ(setup.form->GetXFAWidget(node), widget);
  setup.form->RemoveXFAWidget(node);
  EXPECT_EQ(setup.form->GetXFAWidget(node), nullptr);
  EXPECT_EQ(setup.form->GetXFAWidget(nullptr), nullptr);
}

// A dynamic form: one XFA page whose widget walk is w0, w1, w2, w3, where
// w1 and w2 are the buttons of one exclusion group.
class WalkPage : public CXFA_PageView {
 public:
  void GetPageSize(float& width, float& height) override { width = height = 100; }
  void GetDisplayMatrix(CKL_Matrix&, const KL_RECT&, int32_t) override {}
};

class WalkDocView : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 1; }
  CXFA_PageView* GetPageView(int32_t index) override { return index == 0 ? &page : nullptr; }
  WalkPage page;
};

class WalkOwner : public view_test::Owner {
 public:
  CXFA_DocView* GetXFADocView() override { return &view; }
  WalkDocView view;
};

class WalkIterator : public CXFA_WidgetIterator {
 public:
  explicit WalkIterator(std::vector<CXFA_Widget*> widgets, int* released)
      : widgets_(std::move(widgets)), released_(released) {}
  void Release() override {
    ++*released_;
    delete this;
  }
  void Reset() override { at_ = -1; }
  CXFA_Widget* MoveToNext() override {
    if (at_ + 1 >= static_cast<int>(widgets_.size())) return nullptr;
    return widgets_[++at_];
  }
  CXFA_Widget* MoveToPrevious() override {
    if (at_ <= 0) return nullptr;
    return widgets_[--at_];
  }
  bool SetCurrentWidget(CXFA_Widget* widget) override {
    for (size_t i = 0; i < widgets_.size(); ++i) {
      if (widgets_[i] == widget) {
        at_ = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<CXFA_Widget*> widgets_;
  int* released_;
  int at_ = -1;
};

class WalkForm : public CXFA_FormDocument {
 public:
  WalkForm() {
    for (int i = 0; i < 5; ++i) {
      nodes.push_back(reinterpret_cast<CXFA_Node*>(&cells[i]));
      widgets.push_back(reinterpret_cast<CXFA_Widget*>(&cells[8 + i]));
    }
  }
  CXFA_WidgetHandler* GetWidgetHandler() override { return &handler; }
  CXFA_Node* GetExclusionGroup(CXFA_Node* node) override {
    return node == nodes[1] || node == nodes[2] ? reinterpret_cast<CXFA_Node*>(&cells[7]) : nullptr;
  }
  CXFA_WidgetIterator* CreatePageWidgetIterator(CXFA_PageView* page, uint32_t filter) override {
    last_filter = filter;
    if (!page || refuse) return nullptr;
    // w4 is walked but has no node in the form's map.
    return new WalkIterator({widgets[0], widgets[1], widgets[2], widgets[3], widgets[4]},
                            &released);
  }
  FakeHandler handler;
  char cells[16] = {};
  std::vector<CXFA_Node*> nodes;
  std::vector<CXFA_Widget*> widgets;
  uint32_t last_filter = 0;
  int released = 0;
  bool refuse = false;
};

TEST(InterFormXFAWalkTest, AdjacentWidgetSkipsTheCurrentRadioGroup) {
  std::map<CXFA_Node*, std::unique_ptr<FakeFieldData>> no_data;
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  // The same document again, as a dynamic form.
  WalkOwner owner;
  owner.xfa_kind = 1;
  CReader_Document document(&owner);
  document.Initialize(setup.parser->GetDocument());
  WalkForm xfa;
  xfa.handler.data = &no_data;
  document.SetXFAFormDocument(&xfa);
  CReader_InterForm* form = new CReader_InterForm(&document, nullptr, nullptr);
  document.SetInterForm(static_cast<IReader_InterForm*>(form));
  for (int i = 0; i < 4; ++i) form->SetXFAWidget(xfa.nodes[i], xfa.widgets[i]);
  CReader_PageView page_view(document.GetPage(0), nullptr, nullptr);

  const auto& w = xfa.widgets;
  struct Case {
    int from;
    int32_t forward;
    CXFA_Widget* expected;
  };
  const Case cases[] = {
      {0, 1, w[1]},     // into the group
      {1, 1, w[3]},     // over the group's other button
      {2, 0, w[0]},     // back over it
      {3, 0, w[2]},     // back into the group
      {3, 1, nullptr},  // onto a widget without node
      {0, 0, nullptr},  // before the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(form->GetAdjacentXFAWidget(&page_view, w[c.from], c.forward), c.expected)
        << c.from << " " << c.forward;
  }
  EXPECT_EQ(xfa.last_filter, 0x111u);
  EXPECT_EQ(xfa.released, 6);

  // No iterator: nothing to move to; no page view: the current widget.
  xfa.refuse = true;
  EXPECT_EQ(form->GetAdjacentXFAWidget(&page_view, w[0], 1), nullptr);
  EXPECT_EQ(form->GetAdjacentXFAWidget(nullptr, w[0], 1), w[0]);
  document.SetXFAFormDocument(nullptr);
}

}  // namespace
