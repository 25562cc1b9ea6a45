// The five native node lists over an opened, merged form: live children
// with append and insert moving nodes, live namesakes and classmates, the
// plain array, and manifest references resolved once; lists asked without
// a context answer empty.
#include "xfa/script/methods/cxfa_nodelist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/xfa_scriptglue.h"

namespace cxfa_nodelist_test {

using xfa_script_test::Narrow;

struct ListReleaser {
  void operator()(CXFA_NodeList* list) const { list->Release(); }
};
using ListPtr = std::unique_ptr<CXFA_NodeList, ListReleaser>;

class NodeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XFA_FillScriptServices(services_);
    XFA_SetScriptServices(&services_);
    form_ = std::make_unique<xfa_script_test::OpenedForm>();
    ASSERT_TRUE(form_->Open(xfa_script_test::Fixture("bindings.xdp")));
    context_ = new CXFA_DocScriptContext();
    context_->SetModelProvider(form_->provider());
  }
  void TearDown() override {
    if (context_) context_->Release();
    form_.reset();
    XFA_SetScriptServices(nullptr);
  }

  CXFA_ScriptNodeRef Node(const std::u16string& path) {
    CXFA_ScriptNodeRef node;
    context_->ResolveSingle({}, path.c_str(), node, 0x0F);
    return node;
  }
  CXFA_ScriptNodeRef Form(const std::u16string& path) {
    return Node(u"xfa[0].form[0].form1[0]." + path);
  }
  ListPtr List(int32_t kind, const CXFA_ScriptNodeRef& node) {
    return ListPtr(XFA_NewNodeListObject(kind, node, context_));
  }
  // The "name" values of the list's items in order.
  std::vector<std::string> Names(CXFA_NodeList* list, CXFA_ScriptContext* context) {
    std::vector<std::string> names;
    const int32_t count = list->Count(context);
    for (int32_t i = 0; i < count; ++i) {
      CXFA_ScriptNodeRef item;
      list->Item(context, item, i);
      CKL_WideString name;
      item.GetNamedValue(u"name", name);
      names.push_back(item.IsNull() ? "(null)" : Narrow(name));
    }
    return names;
  }
  std::vector<std::string> Names(CXFA_NodeList* list) { return Names(list, context_); }

  XFA_ScriptServices services_{};
  std::unique_ptr<xfa_script_test::OpenedForm> form_;
  CXFA_ScriptContext* context_ = nullptr;
};

using NameList = std::vector<std::string>;

TEST_F(NodeListTest, ChildrenAreLiveAndAppendMovesANodeToTheEnd) {
  const CXFA_ScriptNodeRef s1 = Form(u"s1[0]");
  ListPtr nodes = List(XFA_NODELIST_Children, s1);
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(nodes->GetListKind(), XFA_NODELIST_Children);
  EXPECT_EQ(Names(nodes.get()), (NameList{"one", "two", "three"}));
  for (int32_t outside : {3, -1}) {
    CXFA_ScriptNodeRef item;
    nodes->Item(context_, item, outside);
    EXPECT_TRUE(item.IsNull()) << outside;
  }
  // A node of another subform moves here as the last child.
  const CXFA_ScriptNodeRef w = Form(u"s2[0].moved[0]");
  nodes->Append(w);
  EXPECT_EQ(Names(nodes.get()), (NameList{"one", "two", "three", "moved"}));
  EXPECT_EQ(List(XFA_NODELIST_Children, Form(u"s2[0]"))->Count(context_), 0);
  // Appending a child that is already here moves it to the end.
  nodes->Append(Form(u"s1[0].one[0]"));
  EXPECT_EQ(Names(nodes.get()), (NameList{"two", "three", "moved", "one"}));
  // A container under itself is refused.
  List(XFA_NODELIST_Children, Form(u"s1[0].two[0]"))->Append(s1);
  EXPECT_EQ(Names(nodes.get()), (NameList{"two", "three", "moved", "one"}));
  nodes->Remove(Form(u"s1[0].three[0]"));
  EXPECT_EQ(Names(nodes.get()), (NameList{"two", "moved", "one"}));
}

TEST_F(NodeListTest, InsertPutsACopyBeforeTheChildAndTakesTheNodeFromItsParent) {
  ListPtr nodes = List(XFA_NODELIST_Children, Form(u"s1[0]"));
  const CXFA_ScriptNodeRef w = Form(u"s2[0].moved[0]");
  nodes->Insert(w, Form(u"s1[0].two[0]"));
  EXPECT_EQ(Names(nodes.get()), (NameList{"one", "moved", "two", "three"}));
  EXPECT_EQ(List(XFA_NODELIST_Children, Form(u"s2[0]"))->Count(context_), 0);
  // Before a node that is not a child: nothing changes.
  nodes->Insert(Form(u"tap[0]"), Form(u"s2[0]"));
  EXPECT_EQ(Names(nodes.get()), (NameList{"one", "moved", "two", "three"}));
  EXPECT_FALSE(Form(u"tap[0]").IsNull());
}

// The list's node or an ancestor of it is refused as the node inserted:
// the tree stays as it was.
TEST_F(NodeListTest, InsertOfTheListsNodeOrAnAncestorChangesNothing) {
  const CXFA_ScriptNodeRef s1 = Form(u"s1[0]");
  ListPtr nodes = List(XFA_NODELIST_Children, s1);
  CXFA_Node* parent = s1.GetXFANode()->GetParent();
  ASSERT_NE(parent, nullptr);
  nodes->Insert(s1, Form(u"s1[0].two[0]"));
  EXPECT_EQ(Names(nodes.get()), (NameList{"one", "two", "three"}));
  EXPECT_EQ(s1.GetXFANode()->GetParent(), parent);
  const CXFA_ScriptNodeRef root = Node(u"xfa[0].form[0].form1[0]");
  ASSERT_FALSE(root.IsNull());
  CXFA_Node* root_parent = root.GetXFANode()->GetParent();
  nodes->Insert(root, Form(u"s1[0].two[0]"));
  EXPECT_EQ(root.GetXFANode()->GetParent(), root_parent);
  EXPECT_EQ(Names(nodes.get()), (NameList{"one", "two", "three"}));
  EXPECT_EQ(s1.GetXFANode()->GetParent(), parent);
}

TEST_F(NodeListTest, InsertOfANodeThatCannotBeCopiedLeavesItWhereItWas) {
  ListPtr nodes = List(XFA_NODELIST_Children, Form(u"s1[0]"));
  const CXFA_ScriptNodeRef data = Node(u"xfa[0].datasets[0].data[0].form1[0].f[0]");
  ASSERT_FALSE(data.IsNull());
  CXFA_Node* parent = data.GetXFANode()->GetParent();
  nodes->Insert(data, Form(u"s1[0].two[0]"));
  EXPECT_EQ(Names(nodes.get()), (NameList{"one", "two", "three"}));
  EXPECT_EQ(data.GetXFANode()->GetParent(), parent);
  EXPECT_FALSE(Node(u"xfa[0].datasets[0].data[0].form1[0].f[0]").IsNull());
}

TEST_F(NodeListTest, NamesakesAndClassmatesAreResolvedAtEveryCall) {
  const CXFA_ScriptNodeRef f = Form(u"f[0]");
  ListPtr all = List(XFA_NODELIST_SameName, f);
  ListPtr class_all = List(XFA_NODELIST_SameClass, Form(u"s1[0].one[0]"));
  EXPECT_EQ(all->Count(context_), 2);
  EXPECT_EQ(class_all->Count(context_), 3);
  CXFA_ScriptNodeRef second;
  all->Item(context_, second, 1);
  EXPECT_TRUE(second.IsSameNode(Form(u"f[1]")));
  all->Item(context_, second, 2);
  EXPECT_TRUE(second.IsNull());
  // Lists change nothing through these.
  all->Append(Form(u"tap[0]"));
  all->Remove(f);
  all->Insert(Form(u"tap[0]"), f);
  class_all->Remove(Form(u"s1[0].one[0]"));
  EXPECT_EQ(all->Count(context_), 2);
  EXPECT_EQ(class_all->Count(context_), 3);
  // Renaming one field changes the next count.
  Form(u"f[1]").GetXFANode()->SetAttribute(u"name", u"g", false);
  EXPECT_EQ(all->Count(context_), 1);
  // Without the running script's context a list is empty.
  EXPECT_EQ(all->Count(nullptr), 0);
  CXFA_ScriptNodeRef item;
  class_all->Item(nullptr, item, 0);
  EXPECT_TRUE(item.IsNull());
}

TEST_F(NodeListTest, ArrayListKeepsWhatItWasGiven) {
  ListPtr array = List(XFA_NODELIST_Array, Form(u"s1[0]"));
  EXPECT_EQ(array->Count(context_), 0);
  const CXFA_ScriptNodeRef a = Form(u"s1[0].one[0]");
  const CXFA_ScriptNodeRef b = Form(u"s1[0].two[0]");
  const CXFA_ScriptNodeRef c = Form(u"s1[0].three[0]");
  const CXFA_ScriptNodeRef d = Form(u"tap[0]");
  array->Append(a);
  array->Append(b);
  array->Append(c);
  array->Insert(d, b);
  EXPECT_EQ(Names(array.get()), (NameList{"one", "tap", "two", "three"}));
  array->Insert(Form(u"loop[0]"), Form(u"s2[0]"));
  EXPECT_EQ(Names(array.get()), (NameList{"one", "tap", "two", "three"}));
  // A handle of its own for the same node finds it.
  array->Remove(Form(u"s1[0].two[0]"));
  EXPECT_EQ(Names(array.get()), (NameList{"one", "tap", "three"}));
  // It answers without a context too.
  EXPECT_EQ(array->Count(nullptr), 3);
}

TEST_F(NodeListTest, ManifestReferencesResolveOnceAtTheFirstRead) {
  const CXFA_ScriptNodeRef variables = Form(u"variables[0].m[0]");
  ASSERT_FALSE(variables.IsNull());
  ListPtr manifest = List(XFA_NODELIST_Manifest, variables);
  // Asked without a context it stays unresolved.
  EXPECT_EQ(manifest->Count(nullptr), 0);
  CXFA_ScriptNodeRef first;
  manifest->Item(context_, first, 0);
  EXPECT_TRUE(first.IsSameNode(Form(u"s1[0].one[0]")));
  EXPECT_EQ(manifest->Count(context_), 2);
  // A snapshot: later changes of the document do not reach it.
  List(XFA_NODELIST_Children, Form(u"s1[0]"))->Append(Form(u"s2[0].moved[0]"));
  Form(u"s1[0].one[0]").GetXFANode()->SetAttribute(u"name", u"renamed", false);
  EXPECT_EQ(Names(manifest.get()), (NameList{"renamed", "moved"}));
  manifest->Append(Form(u"tap[0]"));
  manifest->Remove(Form(u"s1[0].moved[0]"));
  EXPECT_EQ(manifest->Count(context_), 2);
}

TEST_F(NodeListTest, OnlyTheFiveKindsAreMade) {
  const CXFA_ScriptNodeRef s1 = Form(u"s1[0]");
  for (int32_t kind = 0; kind <= 4; ++kind) {
    ListPtr list = List(kind, s1);
    ASSERT_NE(list, nullptr) << kind;
    EXPECT_EQ(list->GetListKind(), kind);
  }
  EXPECT_EQ(List(5, s1), nullptr);
  EXPECT_EQ(List(-1, s1), nullptr);
}

}  // namespace cxfa_nodelist_test
