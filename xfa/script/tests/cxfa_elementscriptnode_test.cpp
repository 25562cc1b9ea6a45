// Element and attribute script nodes over an opened form: values through
// content, the plain-XML "name" rule, properties by name and index,
// "dataNode", children and positions, identity, copies and user data.
#include "xfa/script/cxfa_elementscriptnode.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "xfa/model/document/xfa_databinding.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/xfa_noderecords.h"

namespace cxfa_elementscriptnode_test {

using xfa_script_test::ClassOf;
using xfa_script_test::Find;
using xfa_script_test::Narrow;
using xfa_script_test::ValueOf;

class ElementScriptNodeTest : public ::testing::Test {
 protected:
  void Open(const char* fixture) {
    ASSERT_TRUE(form.Open(xfa_script_test::Fixture(fixture)));
    form.provider()->GetFormModel(form_model);
    form.provider()->GetDataModel(data_model);
    form.provider()->GetTemplateModel(template_model);
  }
  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
  CXFA_ScriptNodeRef form_model;
  CXFA_ScriptNodeRef data_model;
  CXFA_ScriptNodeRef template_model;
};

TEST_F(ElementScriptNodeTest, BooleansAndIntegersReadFromContent) {
  Open("plainxml.xdp");
  CXFA_ScriptNodeRef flag = Find(data_model, u"flag");
  ASSERT_FALSE(flag.IsNull());
  struct Case {
    const char16_t* content;
    bool boolean;
    int32_t integer;
  };
  const Case cases[] = {
      {u"", true, 0},
      {u"0", false, 0},
      {u"00", true, 0},
      {u"0.0", true, 0},
      {u"false", true, 0},
      {u"1", true, 1},
      {u"12.9", true, 12},
      {u"-3.5", true, -3},
      {u"7pt", true, 7},
      {u"abc", true, 0},
      {u" 5", true, 0},
      {u"99999999999", true, INT_MAX},
      {u"-99999999999", true, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(CKL_WideString(c.content)));
    flag.SetString(c.content);
    EXPECT_EQ(ValueOf(flag), Narrow(CKL_WideString(c.content)));
    EXPECT_EQ(flag.GetBoolean(), c.boolean);
    EXPECT_EQ(flag.GetInteger(), c.integer);
  }
  flag.SetInteger(-42);
  EXPECT_EQ(ValueOf(flag), "-42");
  flag.SetMeasurement(CXFA_Measurement(2500, XFA_UNIT_In));
  EXPECT_EQ(ValueOf(flag), "2.500000in");
  CXFA_Measurement read;
  flag.GetMeasurement(read);
  EXPECT_EQ(read.GetUnit(), XFA_UNIT_In);
  EXPECT_NEAR(read.GetValue(), 2.5f, 0.002f);
  // A content-less element refuses the write and reads as empty.
  CXFA_ScriptNodeRef subform = Find(form_model, u"form1");
  subform.SetString(u"text");
  EXPECT_EQ(ValueOf(subform), "");
  EXPECT_TRUE(subform.GetBoolean());
}

TEST_F(ElementScriptNodeTest, PlainXMLNamesAreTheTag) {
  Open("plainxml.xdp");
  CXFA_ScriptNodeRef price = Find(data_model, u"price");
  ASSERT_FALSE(price.IsNull());
  CKL_WideString name;
  price.GetNamedValue(u"name", name);
  EXPECT_EQ(Narrow(name), "price");  // not its "name" attribute, "tagged"
  CXFA_ScriptNodeRef attribute;
  price.GetNamedProperty(u"name", attribute);
  ASSERT_FALSE(attribute.IsNull());
  EXPECT_EQ(attribute.GetKind(), 0);
  EXPECT_EQ(ClassOf(attribute), "name");
  EXPECT_EQ(ValueOf(attribute), "price");
  attribute.SetString(u"cost");
  EXPECT_EQ(ClassOf(price), "cost");
  // On a form node "name" is the attribute.
  CXFA_ScriptNodeRef field = Find(form_model, u"flag");
  field.GetNamedValue(u"name", name);
  EXPECT_EQ(Narrow(name), "flag");
  CXFA_ScriptNodeRef field_name;
  field.GetNamedProperty(u"name", field_name);
  EXPECT_EQ(ValueOf(field_name), "flag");
  field_name.SetString(u"renamed");
  field.GetNamedValue(u"name", name);
  EXPECT_EQ(Narrow(name), "renamed");
}

TEST_F(ElementScriptNodeTest, PropertiesAreTheAttributesTheElementMayCarry) {
  Open("order.xdp");
  CXFA_ScriptNodeRef customer = Find(form_model, u"customer");
  ASSERT_GT(customer.CountProperties(), 0);
  struct Case {
    const char16_t* name;
    bool found;
    const char* value;
  };
  const Case cases[] = {
      {u"w", true, "2.999000in"}, {u"name", true, "customer"}, {u"presence", true, "visible"},
      {u"layout", false, ""},  // known attribute, not one a field carries
      {u"nonsense", false, ""},   {u"dataNode", true, "Bob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(CKL_WideString(c.name)));
    CXFA_ScriptNodeRef property;
    customer.GetNamedProperty(c.name, property);
    EXPECT_EQ(property.IsNull(), !c.found);
    if (c.found) {
      EXPECT_EQ(ValueOf(property), c.value);
    }
  }
  for (int32_t i = 0; i < customer.CountProperties(); ++i) {
    CXFA_ScriptNodeRef property;
    customer.GetPropertyAt(i, property);
    ASSERT_FALSE(property.IsNull());
    EXPECT_EQ(property.GetKind(), 0);
    // Its parent is its owner, whatever it is told.
    CXFA_ScriptNodeRef owner;
    property.GetParent(owner, false);
    EXPECT_TRUE(owner.IsSameNode(customer));
  }
  CXFA_ScriptNodeRef outside;
  customer.GetPropertyAt(customer.CountProperties(), outside);
  EXPECT_TRUE(outside.IsNull());
  customer.GetPropertyAt(-1, outside);
  EXPECT_TRUE(outside.IsNull());
  // Typed attribute writes go through the owner.
  CXFA_ScriptNodeRef width;
  customer.GetNamedProperty(u"w", width);
  width.SetMeasurement(CXFA_Measurement(4000, XFA_UNIT_In));
  CXFA_Measurement read;
  width.GetMeasurement(read);
  EXPECT_EQ(read.GetUnit(), XFA_UNIT_In);
  EXPECT_NEAR(read.GetValue(), 4.0f, 0.002f);
}

TEST_F(ElementScriptNodeTest, DataNodeOfFormFields) {
  Open("order.xdp");
  CXFA_ScriptNodeRef customer = Find(form_model, u"customer");
  CXFA_Node* field = customer.GetXFANode();
  CXFA_Node* bob = Find(data_model, u"customer").GetXFANode();
  CXFA_Node* qty = Find(data_model, u"qty").GetXFANode();
  // The merge bound the field through the bound-node attribute.
  CXFA_ScriptNodeRef data;
  customer.GetNamedProperty(u"dataNode", data);
  EXPECT_EQ(data.GetXFANode(), bob);
  EXPECT_EQ(ValueOf(data), "Bob");
  // A binding group comes first; an empty one answers nothing.
  XFA_BindingGroup group;
  group.members.push_back(qty);
  field->SetUserData(0x58464144, &group, nullptr);
  customer.GetNamedProperty(u"dataNode", data);
  EXPECT_EQ(data.GetXFANode(), qty);
  group.members.clear();
  customer.GetNamedProperty(u"dataNode", data);
  EXPECT_TRUE(data.IsNull());
  form.dom()->GetStore()->RemoveData(field, 0x58464144);
  customer.GetNamedProperty(u"dataNode", data);
  EXPECT_EQ(data.GetXFANode(), bob);
  field->SetObjectAttribute(XFA_ATTRIBUTE_BindNode, nullptr, nullptr);
  customer.GetNamedProperty(u"dataNode", data);
  EXPECT_TRUE(data.IsNull());
  // A draw and a template field have none.
  CXFA_ScriptNodeRef none;
  Find(form_model, u"label").GetNamedProperty(u"dataNode", none);
  EXPECT_TRUE(none.IsNull());
  Find(template_model, u"customer").GetNamedProperty(u"dataNode", none);
  EXPECT_TRUE(none.IsNull());
}

TEST_F(ElementScriptNodeTest, ChildrenCountOrdinaryButPositionsCountTheWholeChain) {
  Open("order.xdp");
  CXFA_ScriptNodeRef customer = Find(form_model, u"customer");
  // A field's "ui" is a property: no ordinary children, one property.
  EXPECT_EQ(customer.Get()->CountChildren(), 0);
  std::vector<CXFA_ScriptNode*> properties;
  customer.GetProperties(properties);
  EXPECT_GE(properties.size(), 1u);
  XFA_ReleaseScriptNodeArray(properties);
  CXFA_ScriptNodeRef order = Find(form_model, u"order");
  CXFA_ScriptNodeRef label = Find(order, u"label");
  CXFA_Node* order_node = order.GetXFANode();
  const int32_t ordinary = order.Get()->CountChildren();
  // Take the draw out and put it back first in the DOM chain.
  int32_t position = 0;
  for (CXFA_Node* c = order_node->GetFirstChild(); c != label.GetXFANode(); c = c->GetNextSibling())
    ++position;
  order.RemoveChild(position);
  EXPECT_EQ(order.Get()->CountChildren(), ordinary - 1);
  CXFA_ScriptNodeRef parent;
  label.GetParent(parent, false);
  EXPECT_TRUE(parent.IsNull());
  order.InsertChild(0, label);
  EXPECT_EQ(order_node->GetFirstChild(), label.GetXFANode());
  label.GetParent(parent, false);
  EXPECT_TRUE(parent.IsSameNode(order));
  // An attribute node or a model root is not inserted into an element.
  CXFA_ScriptNodeRef attribute;
  label.GetNamedProperty(u"w", attribute);
  const int32_t chain = static_cast<int32_t>(order_node->CountChildren(CKL_WideStringView()));
  order.InsertChild(-1, attribute);
  order.InsertChild(-1, form_model);
  EXPECT_EQ(order_node->CountChildren(CKL_WideStringView()), chain);
  // Nor a node into its own subtree.
  CXFA_ScriptNodeRef unnamed;
  order.FindChildByName(unnamed, 0, nullptr, 1);
  unnamed.InsertChild(-1, order);
  EXPECT_NE(order_node->GetParent(), unnamed.GetXFANode());
}

TEST_F(ElementScriptNodeTest, IdentityCopiesAndUserData) {
  Open("order.xdp");
  CXFA_ScriptNodeRef a = Find(form_model, u"customer");
  CXFA_ScriptNodeRef b = Find(form_model, u"customer");
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_TRUE(a.Get()->IsSame(b.Get()));
  CXFA_ScriptNodeRef attribute;
  a.GetNamedProperty(u"w", attribute);
  CXFA_ScriptNodeRef attribute2;
  b.GetNamedProperty(u"w", attribute2);
  EXPECT_FALSE(a.Get()->IsSame(attribute.Get()));
  EXPECT_FALSE(attribute.Get()->IsSame(a.Get()));
  EXPECT_TRUE(attribute.Get()->IsSame(attribute2.Get()));
  EXPECT_EQ(a.GetElementType(), 58);
  EXPECT_TRUE(a.HasSourceFlag());
  EXPECT_FALSE(a.IsInstanceManager());
  EXPECT_TRUE(Find(form_model, u"_order").IsInstanceManager());
  // Only form-side nodes are copied.
  CXFA_ScriptNodeRef copy;
  a.Clone(copy);
  ASSERT_FALSE(copy.IsNull());
  EXPECT_EQ(copy.GetKind(), 1);
  EXPECT_EQ(ClassOf(copy), "field");
  EXPECT_EQ(copy.GetXFANode()->GetParent(), nullptr);
  delete copy.GetXFANode();
  EXPECT_EQ(copy.GetXFANode(), nullptr);  // the handle knows its node is gone
  CXFA_ScriptNodeRef none;
  Find(template_model, u"customer").Clone(none);
  EXPECT_TRUE(none.IsNull());
  CXFA_ScriptNodeRef created;
  a.CreateNode(nullptr, created);
  EXPECT_TRUE(created.IsNull());
  // User data reaches the DOM node, but not this layer's own records.
  int marker = 0;
  a.SetUserData(0x54455354, &marker);
  EXPECT_EQ(b.GetUserData(0x54455354), &marker);
  a.SetUserData(XFA_USERDATA_ScriptParent, &marker);
  a.SetUserData(XFA_USERDATA_NodeLife, &marker);
  EXPECT_NE(b.GetUserData(XFA_USERDATA_ScriptParent), &marker);
  EXPECT_EQ(b.GetUserData(XFA_USERDATA_NodeLife), nullptr);
  EXPECT_EQ(ValueOf(b), "Bob");
}

// The life record hangs on the node itself: a copy of a node's data takes
// none of it, and each node's deletion reaches only its own adapters.
TEST_F(ElementScriptNodeTest, CopiedDataCarriesNoLifeRecord) {
  Open("order.xdp");
  CXFA_ScriptNodeRef customer = Find(data_model, u"customer");
  CXFA_Node* source = customer.GetXFANode();
  ASSERT_NE(source, nullptr);
  auto* copy = new CXFA_XMLNode(source->GetDocument(), source->GetPacket(), u"copy");
  copy->CopyDataFrom(source);
  CXFA_ScriptNodeRef over_copy = CXFA_ScriptNodeRef::CreateForNode(copy);
  EXPECT_EQ(over_copy.GetXFANode(), copy);
  delete copy;
  EXPECT_EQ(over_copy.GetXFANode(), nullptr);
  EXPECT_EQ(customer.GetXFANode(), source);
  EXPECT_EQ(ValueOf(customer), "Bob");
  // An adapter made after the copy is gone still finds the source alive.
  CXFA_ScriptNodeRef again = CXFA_ScriptNodeRef::CreateForNode(source);
  EXPECT_TRUE(again.Get()->IsSame(customer.Get()));
}

// Nodes are made and dropped in batches of hundreds, and their memory is
// used again: nodes kept across other nodes' release, and nodes made after
// it (some from memory another thread gave back), each answer their own
// DOM node and its identity, past the number of blocks kept.
TEST_F(ElementScriptNodeTest, NodesMadeAfterOthersAreDroppedAnswerTheirOwnNode) {
  Open("order.xdp");
  std::vector<CXFA_Node*> dom;
  CXFA_NodeTreeWalker walker(form.Packet(u"form"));
  for (CXFA_Node* node = walker.MoveToNext(); node; node = walker.MoveToNext()) dom.push_back(node);
  ASSERT_GT(dom.size(), 10u);
  constexpr size_t kNodes = 5000;
  struct Made {
    CXFA_ScriptNode* node;
    CXFA_Node* over;
  };
  std::vector<Made> made;
  for (size_t i = 0; i < kNodes; ++i)
    made.push_back({new CXFA_ElementScriptNode(dom[i % dom.size()]), dom[i % dom.size()]});
  // Every other node is dropped, and as many made over other DOM nodes.
  std::vector<Made> kept;
  for (size_t i = 0; i < made.size(); ++i) {
    if (i % 2)
      made[i].node->Release();
    else
      kept.push_back(made[i]);
  }
  for (size_t i = 0; i < kNodes / 2; ++i) {
    CXFA_Node* over = dom[(i * 7 + 3) % dom.size()];
    kept.push_back({new CXFA_ElementScriptNode(over), over});
  }
  // Another thread drops half of them; this one makes as many again.
  std::vector<Made> given(kept.begin() + static_cast<std::ptrdiff_t>(kept.size() / 2), kept.end());
  kept.resize(kept.size() / 2);
  std::thread([&given] {
    for (Made& entry : given) entry.node->Release();
  }).join();
  for (size_t i = 0; i < kNodes; ++i) {
    CXFA_Node* over = dom[(i * 3 + 1) % dom.size()];
    kept.push_back({new CXFA_ElementScriptNode(over), over});
  }
  size_t wrong = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    const Made& entry = kept[i];
    CXFA_ScriptNode* twin = kept[(i + dom.size()) % kept.size()].node;
    const bool same_dom = kept[(i + dom.size()) % kept.size()].over == entry.over;
    if (entry.node->GetXFANode() != entry.over || entry.node->GetRefCount() != 1 ||
        entry.node->IsSame(twin) != same_dom)
      ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  for (Made& entry : kept) entry.node->Release();
}

}  // namespace cxfa_elementscriptnode_test
