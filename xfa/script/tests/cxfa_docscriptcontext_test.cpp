// The script context: the this-node sequence against a recording runtime,
// the root operations with and without a model provider, the context's own
// arrays, the pending list, and the end of a run for the DOM nodes scripts
// created (deleted when never inserted, left to the document otherwise).
#include "xfa/script/cxfa_docscriptcontext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/script/methods/xfa_somruntime.h"
#include "xfa/script/tests/xfa_script_test_util.h"

namespace cxfa_docscriptcontext_test {

struct ContextReleaser {
  void operator()(CXFA_ScriptContext* context) const { context->Release(); }
};
using ContextPtr = std::unique_ptr<CXFA_DocScriptContext, ContextReleaser>;

class ClassRuntime final : public CXFA_ScriptRuntime {
 public:
  ~ClassRuntime() override = default;
  void SetOwner(CXFA_ScriptProvider*) override {}
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_FormCalc; }
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  void DestroyContext() override {}
  void* FindClass(const char*) override { return nullptr; }
  int32_t FindClass(const KL_WCHAR* name) override {
    lookups.push_back(xfa_script_test::Narrow(CKL_WideString(name)));
    return std::u16string_view(name) == u"XFA_SOMField" ? 4 : -1;
  }
  int32_t SetContextClass(int32_t id) override {
    classes.push_back(id);
    return 1;
  }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return nullptr; }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void*) override {}
  CXFA_ScriptValue* NewValue() override { return nullptr; }

  std::vector<std::string> lookups;
  std::vector<int32_t> classes;
};

class CountingObject final : public CXFA_ScriptEngineObject {
 public:
  explicit CountingObject(int* released) : released_(released) {}
  void Release() override {
    ++*released_;
    delete this;
  }

 private:
  ~CountingObject() override = default;
  int* released_;
};

class ScriptContextTest : public ::testing::Test {
 protected:
  CXFA_ScriptNodeRef Node(const char16_t* path) {
    CXFA_ScriptNodeRef node;
    context->ResolveSingle({}, path, node, 0x0F);
    return node;
  }

  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
  ContextPtr context{new CXFA_DocScriptContext()};
};

TEST_F(ScriptContextTest, WithoutProviderEveryRootIsEmpty) {
  using Getter = void (CXFA_ScriptContext::*)(CXFA_ScriptNodeRef&);
  const Getter getters[] = {&CXFA_ScriptContext::GetFormRoot,
                            &CXFA_ScriptContext::GetTemplateRoot,
                            &CXFA_ScriptContext::GetConfigRoot,
                            &CXFA_ScriptContext::GetLocaleSetRoot,
                            &CXFA_ScriptContext::GetDataRoot,
                            &CXFA_ScriptContext::GetDatasetsRoot,
                            &CXFA_ScriptContext::GetDataDescriptionRoot,
                            &CXFA_ScriptContext::GetConnectionSetRoot,
                            &CXFA_ScriptContext::GetHostRoot,
                            &CXFA_ScriptContext::GetEventRoot,
                            &CXFA_ScriptContext::GetLayoutRoot,
                            &CXFA_ScriptContext::GetXFARoot,
                            &CXFA_ScriptContext::GetRecordRoot};
  for (Getter getter : getters) {
    CXFA_ScriptNodeRef root;
    (context.get()->*getter)(root);
    EXPECT_TRUE(root.IsNull());
  }
  EXPECT_EQ(context->GetApp(), nullptr);
  EXPECT_EQ(context->GetDocView(), nullptr);
  EXPECT_FALSE(context->HasStrictScoping());
  std::vector<CXFA_ScriptNode*> found;
  EXPECT_EQ(context->ResolveObjects({}, u"$form", found, 0x6D), 0);
  std::vector<CXFA_ScriptNodeRef> start;
  context->AddDefaultStartNode(start);
  EXPECT_TRUE(start.empty());
}

TEST_F(ScriptContextTest, RootsComeFromTheProvider) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("som.xdp")));
  context->SetModelProvider(form.provider());
  CXFA_ScriptNodeRef root;
  context->GetXFARoot(root);
  EXPECT_EQ(xfa_script_test::ClassOf(root), "xfa");
  context->GetFormRoot(root);
  EXPECT_EQ(xfa_script_test::ClassOf(root), "form");
  context->GetDatasetsRoot(root);
  EXPECT_EQ(xfa_script_test::ClassOf(root), "datasets");
  EXPECT_EQ(context->GetDocView(), form.view());
  EXPECT_EQ(context->GetApp(), form.app());
  std::vector<CXFA_ScriptNodeRef> start;
  context->AddDefaultStartNode(start);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(xfa_script_test::ClassOf(start[0]), "xfa");
  // The document layer's form of ResolveObjects.
  std::vector<CXFA_ScriptNodeRef> found;
  EXPECT_EQ(context->ResolveObjects(start, CKL_WideString(u"form.order.item[*]"), 0x6D, found), 3);
  EXPECT_EQ(found.size(), 3u);
}

TEST_F(ScriptContextTest, ThisNodeSetsTheContextClassInOrder) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("som.xdp")));
  context->SetModelProvider(form.provider());
  const CXFA_ScriptNodeRef field = Node(u"xfa[0].form[0].order[0].customer[0]");
  const CXFA_ScriptNodeRef text = Node(u"xfa[0].form[0].order[0].customer[0].#ui[0]");
  ClassRuntime runtime;
  context->SetThisNode(&runtime, field);
  context->SetThisNode(nullptr, text);
  context->Init(&runtime, text);
  EXPECT_EQ(runtime.lookups, (std::vector<std::string>{"XFA_SOMField", "XFA_SOMUi"}));
  EXPECT_EQ(runtime.classes, (std::vector<int32_t>{4, -1}));
  CXFA_ScriptNodeRef out;
  context->GetThisNode(out);
  EXPECT_TRUE(out.IsSameNode(text));
  context->GetPendingNode(out);
  EXPECT_TRUE(out.IsSameNode(text));
  context->SetScriptNode(field);
  context->GetPendingNode(out);
  EXPECT_TRUE(out.IsSameNode(field));
  context->GetThisNode(out);
  EXPECT_TRUE(out.IsSameNode(text));
}

TEST_F(ScriptContextTest, ResolvedNodesAndPendingList) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("som.xdp")));
  context->SetModelProvider(form.provider());
  std::vector<CXFA_ScriptNode*> found;
  ASSERT_EQ(context->ResolveObjects({}, u"$form.order.item[*]", found, 0x6D), 3);
  context->SetResolvedNodes(found);
  XFA_ReleaseScriptNodeArray(found);
  EXPECT_EQ(context->GetResolvedNodes()->size(), 3u);
  context->SetResolvedNodes(*context->GetResolvedNodes());
  EXPECT_TRUE(context->GetResolvedNodes()->empty());

  int released = 0;
  context->SetPendingList(new CountingObject(&released));
  context->SetPendingListFlag(1);
  EXPECT_EQ(context->HasPendingList(), 1);
  // A list replaced before an object took it is released, the last one
  // with the context.
  context->SetPendingList(new CountingObject(&released));
  EXPECT_EQ(released, 1);
  context.reset();
  EXPECT_EQ(released, 2);
}

TEST_F(ScriptContextTest, CreatedNodesBelongToTheDocumentOnceInserted) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("som.xdp")));
  context->SetModelProvider(form.provider());
  CXFA_Node* order = Node(u"xfa[0].form[0].order[0]").GetXFANode();
  ASSERT_NE(order, nullptr);
  const KL_UINT32 field = XFA_GetElementByName(u"field")->element;
  auto* loose = new CXFA_Node(order->GetDocument(), XFA_PACKET_Form, field);
  auto* kept = new CXFA_Node(order->GetDocument(), XFA_PACKET_Form, field);
  auto* removed = new CXFA_Node(order->GetDocument(), XFA_PACKET_Form, field);
  auto* moved = new CXFA_Node(order->GetDocument(), XFA_PACKET_Form, field);
  kept->SetAttribute(u"name", u"kept", false);
  for (CXFA_Node* node : {loose, kept, removed, moved}) context->GetCreatedNodes()->push_back(node);
  order->InsertChild(-1, kept);
  order->InsertChild(-1, removed);
  order->RemoveChild(removed, true);
  order->InsertChild(-1, moved);
  order->RemoveChild(moved, false);
  order->GetDocument()->AddPurgeNode(moved);
  // Ending the run deletes only the node that never left the script;
  // the purge list deletes the removed ones once (ASan and LSan check).
  context.reset();
  EXPECT_EQ(order->GetDocument()->GetPurgeList().size(), 2u);
  order->GetDocument()->ClearPurgeList();
  CKL_WideString name;
  kept->GetAttribute(u"name", name, false, false);
  EXPECT_EQ(xfa_script_test::Narrow(name), "kept");
}

// The event's target is held through its node's life record: the context
// answers the node while the record's pointer is the event's target, and
// nothing once the node is deleted or the pointer was changed behind its
// back; a target set through the context is recorded anew.
TEST_F(ScriptContextTest, TheEventTargetIsReadThroughItsNodesLifeRecord) {
  ASSERT_TRUE(form.Open(xfa_script_test::Fixture("som.xdp")));
  context->SetModelProvider(form.provider());
  CXFA_Node* item = Node(u"xfa[0].form[0].order[0].item[0]").GetXFANode();
  const CXFA_ScriptNodeRef price = Node(u"xfa[0].form[0].order[0].item[0].price[0]");
  const CXFA_ScriptNodeRef customer = Node(u"xfa[0].form[0].order[0].customer[0]");
  CXFA_WidgetData* price_data = XFA_GetViewWidgetDataOfNode(form.view(), price);
  CXFA_WidgetData* customer_data = XFA_GetViewWidgetDataOfNode(form.view(), customer);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(price_data, nullptr);
  ASSERT_NE(customer_data, nullptr);

  CXFA_EventParam event;
  event.target = price_data;
  context->SetEventInfo(&event);
  EXPECT_EQ(context->GetEventTargetNode(), price.GetXFANode());

  event.target = customer_data;
  EXPECT_EQ(context->GetEventTargetNode(), nullptr) << "a target the context did not record";
  context->SetEventTarget(customer_data);
  EXPECT_EQ(context->GetEventTargetNode(), customer.GetXFANode());
  context->SetEventTarget(nullptr);
  EXPECT_EQ(event.target, nullptr);
  EXPECT_EQ(context->GetEventTargetNode(), nullptr);

  // The target's node deleted while the event runs (a node the layout
  // never saw, with its own widget data): the context answers nothing and
  // reads no freed memory (ASan).
  ASSERT_NE(item, nullptr);
  auto* doomed =
      new CXFA_Node(item->GetDocument(), XFA_PACKET_Form, XFA_GetElementByName(u"field")->element);
  {
    CXFA_WidgetData doomed_data(form.view(), doomed);
    context->SetEventTarget(&doomed_data);
    ASSERT_EQ(context->GetEventTargetNode(), doomed);
    delete doomed;
    EXPECT_EQ(context->GetEventTargetNode(), nullptr);
    context->SetEventTarget(nullptr);
  }
  context->SetEventInfo(nullptr);
  EXPECT_EQ(context->GetEventTargetNode(), nullptr);
}

}  // namespace cxfa_docscriptcontext_test
