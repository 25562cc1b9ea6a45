// The script model provider of opened forms: the tree built at
// construction, the roots retried while their packets are missing, a
// provider without a view, and the lifetime of script nodes: teardown
// releasing every script parent, nodes held past their DOM node's removal,
// the data's replacement and the document's close, refused insertions and
// nodes the document model moves itself.
#include "xfa/script/cxfa_docscriptmodelprovider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/tests/xfa_script_test_util.h"

namespace cxfa_docscriptmodelprovider_test {

using xfa_script_test::ClassOf;
using xfa_script_test::Find;
using xfa_script_test::Stage;
using xfa_script_test::ValueOf;

std::vector<std::string> ChildClasses(const CXFA_ScriptNodeRef& node) {
  std::vector<std::string> classes;
  std::vector<CXFA_ScriptNode*> children;
  node.GetChildren(children);
  for (CXFA_ScriptNode* child : children) {
    CKL_WideString name;
    child->GetClassName(name);
    classes.push_back(xfa_script_test::Narrow(name));
  }
  XFA_ReleaseScriptNodeArray(children);
  return classes;
}

class ModelProviderTest : public ::testing::Test {
 protected:
  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
};

TEST_F(ModelProviderTest, XfaRootHoldsTheRootsInOrder) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("order.xdp")));
  CXFA_ScriptNodeRef xfa;
  form.provider()->GetXfaRoot(xfa);
  EXPECT_EQ(
      ChildClasses(xfa),
      (std::vector<std::string>{"form", "template", "hostPseudoModel", "eventPseudoModel",
                                "layoutPseudoModel", "datasets", "dataGroup", "order", "config"}));
  CXFA_ScriptNodeRef locales;
  form.provider()->GetLocaleSetRoot(locales);
  EXPECT_EQ(ClassOf(locales), "localeSet");
  EXPECT_EQ(locales.GetKind(), 1);
  CXFA_ScriptNodeRef connections;
  form.provider()->GetConnectionSetRoot(connections);
  EXPECT_EQ(ClassOf(connections), "connectionSet");
  EXPECT_EQ(form.provider()->GetApp(), form.app());
  EXPECT_EQ(form.provider()->GetDocView(), form.view());
  // The document keeps one provider.
  EXPECT_EQ(form.form()->GetScriptModelProvider(), form.provider());
}

TEST_F(ModelProviderTest, WithoutDatasetsXfaHasSixChildren) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("nodatasets.xdp"), Stage::kView));
  CXFA_ScriptNodeRef xfa;
  form.provider()->GetXfaRoot(xfa);
  EXPECT_EQ(ChildClasses(xfa),
            (std::vector<std::string>{"form", "template", "hostPseudoModel", "eventPseudoModel",
                                      "layoutPseudoModel", "config"}));
  CXFA_ScriptNodeRef missing;
  form.provider()->GetDataModel(missing);
  EXPECT_TRUE(missing.IsNull());
  form.provider()->GetDatasetsModel(missing);
  EXPECT_TRUE(missing.IsNull());
  form.provider()->GetRecord(missing);
  EXPECT_TRUE(missing.IsNull());
  form.provider()->GetConnectionSetRoot(missing);
  EXPECT_TRUE(missing.IsNull());
  // The merge makes the datasets; the roots missing before are asked again.
  ASSERT_EQ(form.view()->StartLayout(0), 0);
  while (form.view()->DoLayout(0) == 50) {
  }
  form.view()->FinishLayout();
  CXFA_ScriptNodeRef data;
  form.provider()->GetDataModel(data);
  EXPECT_EQ(ClassOf(data), "dataGroup");
  CXFA_ScriptNodeRef record;
  form.provider()->GetRecord(record);
  EXPECT_EQ(ClassOf(record), "form1");
}

TEST_F(ModelProviderTest, RecordWaitsForADataRecord) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("emptydata.xdp"), Stage::kView));
  CXFA_ScriptNodeRef data;
  form.provider()->GetDataModel(data);
  ASSERT_FALSE(data.IsNull());
  EXPECT_EQ(data.Get()->CountChildren(), 0);
  CXFA_ScriptNodeRef record;
  form.provider()->GetRecord(record);
  EXPECT_TRUE(record.IsNull());
  // Imported data replaces the provider; the new one sees the record.
  const std::string imported =
      "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>"
      "<form1><a>x</a></form1></xfa:data></xfa:datasets>";
  xfa_fuzz::MemoryRead stream(imported.data(), imported.size());
  form.app()->GetDocHandler()->ImportData(form.form(), &stream, 0);
  // The old roots held by scripts are left empty.
  EXPECT_EQ(data.Get()->CountChildren(), 0);
  CXFA_ScriptNodeRef parent;
  data.GetParent(parent, false);
  EXPECT_TRUE(parent.IsNull());
  CXFA_ScriptModelProvider* after = form.provider();
  ASSERT_NE(after, nullptr);
  // The old provider is gone before the new one is made, so the new one
  // may take its address: its roots, not its address, tell them apart.
  CXFA_ScriptNodeRef new_data;
  after->GetDataModel(new_data);
  ASSERT_FALSE(new_data.IsNull());
  EXPECT_NE(new_data.Get(), data.Get());
  after->GetRecord(record);
  ASSERT_FALSE(record.IsNull());
  EXPECT_EQ(ClassOf(record), "form1");
  EXPECT_EQ(ValueOf(Find(record, u"a")), "x");
}

TEST_F(ModelProviderTest, WithoutAViewOnlyThePseudoModelsExist) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("order.xdp"), Stage::kLoaded));
  CXFA_DocScriptModelProvider provider(form.app(), nullptr);
  CXFA_ScriptNodeRef xfa;
  provider.GetXfaRoot(xfa);
  EXPECT_EQ(ChildClasses(xfa),
            (std::vector<std::string>{"hostPseudoModel", "eventPseudoModel", "layoutPseudoModel"}));
  CXFA_ScriptNodeRef root;
  for (auto get :
       {&CXFA_ScriptModelProvider::GetFormModel, &CXFA_ScriptModelProvider::GetTemplateModel,
        &CXFA_ScriptModelProvider::GetConfigModel, &CXFA_ScriptModelProvider::GetDatasetsModel,
        &CXFA_ScriptModelProvider::GetDataModel, &CXFA_ScriptModelProvider::GetDataDescription,
        &CXFA_ScriptModelProvider::GetLocaleSetRoot, &CXFA_ScriptModelProvider::GetRecord}) {
    (provider.*get)(root);
    EXPECT_TRUE(root.IsNull());
  }
  // Nothing was created for want of a view.
  EXPECT_EQ(form.Packet(u"form"), nullptr);
  // The document's provider made before its first view gives way to one
  // over the view.
  CXFA_ScriptModelProvider* early = form.provider();
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->GetDocView(), nullptr);
  CXFA_DocView* view = form.app()->GetDocHandler()->CreateDocView(form.form(), 0);
  ASSERT_NE(view, nullptr);
  CXFA_ScriptModelProvider* late = form.provider();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->GetDocView(), view);
  late->GetTemplateModel(root);
  EXPECT_EQ(ClassOf(root), "template");
}

TEST_F(ModelProviderTest, TeardownReleasesEveryScriptParent) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("order.xdp")));
  CXFA_ScriptNodeRef form_model;
  form.provider()->GetFormModel(form_model);
  CXFA_ScriptNodeRef order = Find(form_model, u"order");
  CXFA_ScriptNodeRef top_data = Find(xfa_script_test::Find(form_model, u"order"), u"qty");
  CXFA_ScriptNodeRef parent;
  order.GetParent(parent, false);
  EXPECT_EQ(parent.Get(), form_model.Get());
  parent.Release();
  EXPECT_NE(order.GetUserData(XFA_USERDATA_ScriptParent), nullptr);
  form.form()->Close();
  // The root held here is the only reference left, with no children and no
  // parent; the element lost its script parent before its node went.
  EXPECT_EQ(form_model.Get()->GetRefCount(), 1);
  EXPECT_EQ(form_model.Get()->CountChildren(), 0);
  form_model.GetParent(parent, false);
  EXPECT_TRUE(parent.IsNull());
  EXPECT_EQ(order.GetXFANode(), nullptr);
}

// A relayout merges a new form and frees the old one: handles scripts held
// on its nodes answer empty, and the form root leads to the new form,
// which took the data again.
TEST_F(ModelProviderTest, FormNodesHeldAcrossARelayoutAnswerEmpty) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("emptydata.xdp"), Stage::kMerged,
                        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
                        "<xfa:data><form1><a>kept</a></form1></xfa:data></xfa:datasets>"));
  CXFA_ScriptNodeRef form_model;
  form.provider()->GetFormModel(form_model);
  CXFA_ScriptNodeRef field = Find(form_model, u"a");
  ASSERT_NE(field.GetXFANode(), nullptr);
  EXPECT_EQ(ValueOf(field), "kept");
  CXFA_ScriptNodeRef width;
  field.GetNamedProperty(u"w", width);
  form.view()->ReloadLayout();
  EXPECT_TRUE(form.dom()->GetPurgeList().empty());
  EXPECT_EQ(field.GetXFANode(), nullptr);
  EXPECT_EQ(ValueOf(field), "");
  EXPECT_EQ(ClassOf(field), "");
  field.SetString(u"lost");
  EXPECT_EQ(ValueOf(width), "");
  CXFA_ScriptNodeRef gone;
  field.GetParent(gone, true);
  EXPECT_TRUE(gone.IsNull());
  EXPECT_EQ(ValueOf(form_model), "");
  // The roots asked for now are the new form's.
  CXFA_ScriptNodeRef new_model;
  form.provider()->GetFormModel(new_model);
  CXFA_ScriptNodeRef new_field = Find(new_model, u"a");
  ASSERT_NE(new_field.GetXFANode(), nullptr);
  EXPECT_EQ(ValueOf(new_field), "kept");
}

TEST_F(ModelProviderTest, NodesHeldPastTheirRemovalAnswerEmpty) {
  // Template nodes: the layout keeps nothing of them.
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("order.xdp")));
  CXFA_ScriptNodeRef template_model;
  form.provider()->GetTemplateModel(template_model);
  CXFA_ScriptNodeRef order = Find(template_model, u"order");
  CXFA_ScriptNodeRef customer = Find(order, u"customer");
  CXFA_ScriptNodeRef width;
  customer.GetNamedProperty(u"w", width);
  CXFA_Node* order_node = order.GetXFANode();
  int32_t position = 0;
  for (CXFA_Node* c = order_node->GetFirstChild(); c != customer.GetXFANode();
       c = c->GetNextSibling())
    ++position;
  order.RemoveChild(position);
  form.dom()->ClearPurgeList();
  EXPECT_EQ(customer.GetXFANode(), nullptr);
  EXPECT_EQ(ValueOf(customer), "");
  EXPECT_EQ(customer.GetInteger(), 0);
  EXPECT_FALSE(customer.GetBoolean());
  EXPECT_EQ(customer.GetElementType(), -1);
  EXPECT_EQ(ClassOf(customer), "");
  EXPECT_EQ(customer.CountProperties(), 0);
  EXPECT_FALSE(customer.HasSourceFlag());
  CXFA_ScriptNodeRef gone;
  customer.GetParent(gone, true);
  EXPECT_TRUE(gone.IsNull());
  customer.GetNamedProperty(u"w", gone);
  EXPECT_TRUE(gone.IsNull());
  customer.SetString(u"x");
  customer.InsertChild(0, order);
  EXPECT_FALSE(customer.Get()->IsSame(customer.Get()));
  EXPECT_EQ(ValueOf(width), "");
  width.GetParent(gone, false);
  EXPECT_TRUE(gone.IsNull());
  CKL_WideString som(u"kept");
  customer.GetSOMExpression(som, 2);
  EXPECT_EQ(xfa_script_test::Narrow(som), "#[0]");
  // Held past the document's close as well.
  CXFA_ScriptNodeRef qty = Find(order, u"qty");
  CXFA_ScriptNodeRef record;
  form.provider()->GetRecord(record);
  form.Close();
  EXPECT_EQ(qty.GetXFANode(), nullptr);
  EXPECT_EQ(ValueOf(qty), "");
  EXPECT_EQ(record.GetXFANode(), nullptr);
  EXPECT_EQ(record.Get()->CountChildren(), 0);
  EXPECT_EQ(record.Get()->FirstChild(3), nullptr);
}

TEST_F(ModelProviderTest, RefusedInsertionsKeepTheRealParent) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("order.xdp")));
  CXFA_ScriptNodeRef form_model;
  form.provider()->GetFormModel(form_model);
  CXFA_ScriptNodeRef order = Find(form_model, u"order");
  CXFA_ScriptNodeRef qty = Find(order, u"qty");
  // Still linked under the unnamed subform: refused.
  order.InsertChild(0, qty);
  CXFA_ScriptNodeRef parent;
  qty.GetParent(parent, false);
  EXPECT_EQ(ClassOf(parent), "subform");
  EXPECT_EQ(parent.GetXFANode(), qty.GetXFANode()->GetParent());
  // Unlinked, then offered a position past the end: refused, no parent.
  CXFA_ScriptNodeRef unnamed = parent;
  unnamed.RemoveChild(0);
  ASSERT_EQ(qty.GetXFANode()->GetParent(), nullptr);
  order.InsertChild(999, qty);
  qty.GetParent(parent, false);
  EXPECT_TRUE(parent.IsNull());
  EXPECT_EQ(qty.GetUserData(XFA_USERDATA_ScriptParent), nullptr);
  // Accepted: the receiving node is the parent.
  order.InsertChild(1, qty);
  qty.GetParent(parent, false);
  EXPECT_TRUE(parent.IsSameNode(order));
}

TEST_F(ModelProviderTest, NodesTheModelMovesReportTheirNewParent) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("instances.xdp")));
  CXFA_ScriptNodeRef form_model;
  form.provider()->GetFormModel(form_model);
  CXFA_ScriptNodeRef form1 = Find(form_model, u"form1");
  CXFA_ScriptNodeRef other = Find(form1, u"other");
  CXFA_ScriptNodeRef note = Find(other, u"note");
  // A script puts the field into the first row ...
  CXFA_ScriptNodeRef row = Find(form1, u"row");
  other.RemoveChild(0);
  row.InsertChild(-1, note);
  CXFA_ScriptNodeRef parent;
  note.GetParent(parent, false);
  EXPECT_TRUE(parent.IsSameNode(row));
  // ... and the document model moves it back itself.
  CXFA_Node* note_node = note.GetXFANode();
  ASSERT_TRUE(row.GetXFANode()->RemoveChild(note_node, false));
  other.GetXFANode()->InsertChild(-1, note_node);
  note.GetParent(parent, false);
  EXPECT_TRUE(parent.IsSameNode(other));
  // A script parent set on an instance goes when the model removes the
  // instance.
  CXFA_ScriptNodeRef manager = Find(form1, u"_row");
  ASSERT_TRUE(manager.IsInstanceManager());
  CXFA_Node* second = CXFA_Node::GetInstanceAt(manager.GetXFANode(), 1);
  ASSERT_NE(second, nullptr);
  CXFA_ScriptNodeRef instance = CXFA_ScriptNodeRef::CreateForNode(second);
  instance.Get()->SetParent(other.Get());
  EXPECT_NE(instance.GetUserData(XFA_USERDATA_ScriptParent), nullptr);
  ASSERT_EQ(CXFA_Node::RemoveInstance(manager.GetXFANode(), 1), second);
  EXPECT_EQ(instance.GetUserData(XFA_USERDATA_ScriptParent), nullptr);
}

}  // namespace cxfa_docscriptmodelprovider_test
