#include "xfa/model/dom/cxfa_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/schema/xfa_schema.h"

namespace cxfa_document_test {

namespace {

constexpr KL_UINT32 kSubform = 80;
constexpr KL_UINT32 kField = 58;
constexpr KL_UINT32 kDraw = 149;
constexpr KL_UINT32 kMargin = 21;
constexpr KL_UINT32 kPageSet = 104;
constexpr KL_UINT32 kExclGroup = 70;

// Only the factory is needed; no notify object, no source.
class FactoryParser final : public IXFA_DocumentParser {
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

std::u16string Name(CXFA_Node* node) {
  CKL_WideStringView name;
  node->GetClassName(name);
  return std::u16string(name.AsStdView());
}

class DocumentTest : public ::testing::Test {
 protected:
  FactoryParser parser;
  CXFA_Document doc{&parser};
};

TEST_F(DocumentTest, PacketsAreFoundAndCreatedUnderXdp) {
  ASSERT_NE(doc.GetRoot(), nullptr);
  EXPECT_EQ(doc.GetRoot()->GetKind(), XFA_NODEKIND_FreeXML);
  EXPECT_EQ(doc.GetPacket(u"data"), nullptr);
  EXPECT_EQ(doc.CountPackets(), 0);
  CXFA_Node* data = doc.GetOrCreatePacket(u"data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetKind(), XFA_NODEKIND_FreeXML);
  EXPECT_EQ(data->GetPacket(), XFA_PACKET_Data);
  EXPECT_EQ(Name(data->GetParent()), u"datasets");
  EXPECT_EQ(data->GetParent()->GetParent(), doc.GetPacket(u"xdp"));
  EXPECT_EQ(doc.GetPacket(u"data"), data);
  EXPECT_EQ(doc.GetOrCreatePacket(u"data"), data);

  CXFA_Node* tmpl = doc.GetOrCreatePacket(u"template");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->GetKind(), XFA_NODEKIND_Element);
  EXPECT_EQ(doc.CountPackets(), 2);
  EXPECT_EQ(doc.GetPacketAt(1), tmpl);
  EXPECT_EQ(doc.GetPacketAt(2), nullptr);

  EXPECT_TRUE(doc.RemovePacket(u"template"));
  EXPECT_FALSE(doc.RemovePacket(u"template"));
  EXPECT_EQ(doc.CountPackets(), 1);
  ASSERT_EQ(doc.GetPurgeList().size(), 1u);
  EXPECT_EQ(doc.GetPurgeList()[0], tmpl);
}

TEST_F(DocumentTest, FactoryChoosesTheKind) {
  struct Case {
    const char16_t* packet;
    const char16_t* name;
    KL_INT32 kind;
  } cases[] = {
      {u"template", u"subform", XFA_NODEKIND_Element},
      {u"datasets", u"subform", XFA_NODEKIND_FreeXML},
      {u"template", u"noSuchElement", XFA_NODEKIND_FreeXML},
      {nullptr, u"subform", XFA_NODEKIND_FreeXML},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    const XFA_PacketInfo* packet = c.packet ? XFA_GetPacketByName(c.packet) : nullptr;
    CXFA_Node* node = parser.factory.CreateNode(&doc, packet, c.name);
    EXPECT_EQ(node->GetKind(), c.kind);
    EXPECT_EQ(Name(node), std::u16string(c.name));
    EXPECT_EQ(node->GetPacket(), packet ? packet->bit : 0u);
    delete node;
  }
  CXFA_Node* pi = parser.factory.CreateInstructionNode(&doc, XFA_PACKET_Template, u"acrobat");
  EXPECT_EQ(parser.factory.CloneNode(pi, XFA_PACKET_Template), nullptr);
  EXPECT_EQ(parser.factory.CloneNode(nullptr, XFA_PACKET_Template), nullptr);
  delete pi;
}

TEST_F(DocumentTest, PurgeListKeepsOnlySubtreeRoots) {
  auto node = [&](bool with_prototype) {
    static CXFA_Node* proto = nullptr;
    if (!proto) proto = doc.GetOrCreatePacket(u"template");
    return with_prototype ? new CXFA_Node(proto, XFA_PACKET_Form)
                          : new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
  };
  CXFA_Node* outer = node(false);
  CXFA_Node* inner = node(true);
  CXFA_Node* leaf = node(false);
  outer->InsertChild(-1, inner);
  inner->InsertChild(-1, leaf);
  CXFA_Node* other = node(true);
  CXFA_Node* loose = node(false);

  doc.AddPurgeNode(nullptr);
  inner->RemoveChild(leaf, true);
  inner->RemoveChild(leaf, true);  // not a child any more
  doc.AddPurgeNode(leaf);          // already listed
  EXPECT_EQ(doc.GetPurgeList(), (std::vector<CXFA_Node*>{leaf}));
  // Put the leaf back: now the inner node covers it.
  inner->InsertChild(-1, leaf);
  doc.AddPurgeNode(other);  // with prototype: at the end
  doc.AddPurgeNode(loose);  // without: at the front
  EXPECT_EQ(doc.GetPurgeList(), (std::vector<CXFA_Node*>{loose, leaf, other}));
  outer->RemoveChild(inner, true);
  EXPECT_EQ(doc.GetPurgeList(), (std::vector<CXFA_Node*>{loose, inner, other}));
  doc.AddPurgeNode(leaf);  // covered by inner
  EXPECT_EQ(doc.GetPurgeList().size(), 3u);
  doc.ClearPurgeList();  // deletes inner with leaf once
  EXPECT_TRUE(doc.GetPurgeList().empty());
  delete outer;
}

TEST_F(DocumentTest, PurgedSubtreeTakesTheListedNodesLinkedBelowIt) {
  // A removed node linked again inside a subtree that is removed in turn:
  // the subtree's root takes its place in the list, whether the subtree is
  // small or much larger than the list, and the emptying deletes it once
  // with the subtree.
  for (int width : {1, 500}) {
    SCOPED_TRACE(width);
    CXFA_Node* root = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
    CXFA_Node* holder = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
    CXFA_Node* before = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
    CXFA_Node* moved = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
    CXFA_Node* after = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
    root->InsertChild(-1, holder);
    for (int i = 0; i < width; ++i)
      holder->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kSubform));
    root->InsertChild(-1, moved);
    root->InsertChild(-1, before);
    root->InsertChild(-1, after);
    root->RemoveChild(before, true);
    root->RemoveChild(moved, true);
    root->RemoveChild(after, true);
    EXPECT_EQ(doc.GetPurgeList(), (std::vector<CXFA_Node*>{after, moved, before}));
    // Under the first of the holder's children, which a walk of the
    // subtree reaches last.
    holder->GetFirstChild()->InsertChild(-1, moved);

    CXFA_Node* top = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
    top->InsertChild(-1, root);
    top->RemoveChild(root, true);
    EXPECT_EQ(doc.GetPurgeList(), (std::vector<CXFA_Node*>{after, root, before}));
    doc.AddPurgeNode(moved);  // covered by root
    doc.AddPurgeNode(root);   // listed
    EXPECT_EQ(doc.GetPurgeList().size(), 3u);
    doc.ClearPurgeList();
    EXPECT_TRUE(doc.GetPurgeList().empty());
    // A node freed by the emptying is no longer taken as listed.
    CXFA_Node* fresh = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
    top->InsertChild(-1, fresh);
    top->RemoveChild(fresh, true);
    EXPECT_EQ(doc.GetPurgeList(), (std::vector<CXFA_Node*>{fresh}));
    doc.ClearPurgeList();
    delete top;
  }
}

// Regression: a removed node linked back into the tree (a script's remove
// then append) was deleted by the purge while its new parent still held it.
TEST_F(DocumentTest, PurgeLeavesNodesLinkedAgain) {
  CXFA_Node* parent = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
  CXFA_Node* child = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
  parent->InsertChild(-1, child);
  ASSERT_EQ(parent->RemoveChildAt(0, true), child);
  EXPECT_TRUE(child->HasFlag(XFA_NODEFLAG_Removed));
  parent->InsertChild(-1, child);
  EXPECT_FALSE(child->HasFlag(XFA_NODEFLAG_Removed));
  doc.ClearPurgeList();
  EXPECT_EQ(parent->GetFirstChild(), child);
  delete parent;  // deletes the child once
}

// Purged form nodes outlive a layout of the document, whose items may
// point at them: emptying the list under a live layout leaves them for the
// layout's end (template nodes go at once). They were deleted under its
// items.
TEST_F(DocumentTest, PurgingWaitsForTheLayoutsOfTheDocument) {
  CXFA_Node* parent = new CXFA_Node(&doc, XFA_PACKET_Form, kSubform);
  CXFA_Node* child = new CXFA_Node(&doc, XFA_PACKET_Form, kSubform);
  CXFA_Node* template_parent = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
  template_parent->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kSubform));
  parent->InsertChild(-1, child);
  ASSERT_EQ(parent->RemoveChildAt(0, true), child);
  ASSERT_NE(template_parent->RemoveChildAt(0, true), nullptr);
  ASSERT_EQ(doc.GetPurgeList().size(), 2u);
  {
    CXFA_LayoutProcessor first(&doc);
    CXFA_LayoutProcessor second(&doc);
    doc.ClearPurgeList();
    EXPECT_EQ(doc.GetPurgeList().size(), 1u);
    EXPECT_FALSE(child->GetParent());  // still a live node
  }
  EXPECT_TRUE(doc.GetPurgeList().empty());
  delete parent;
  delete template_parent;
}

// A running script may be a purged form node's own, and its caller may
// walk the form: form nodes wait for the script to end, other nodes go.
TEST_F(DocumentTest, PurgingWaitsForARunningScript) {
  CXFA_Node* parent = new CXFA_Node(&doc, XFA_PACKET_Form, kSubform);
  CXFA_Node* child = new CXFA_Node(&doc, XFA_PACKET_Form, kSubform);
  CXFA_Node* template_parent = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
  template_parent->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kSubform));
  parent->InsertChild(-1, child);
  ASSERT_EQ(parent->RemoveChildAt(0, true), child);
  ASSERT_NE(template_parent->RemoveChildAt(0, true), nullptr);
  doc.BeginScriptRun();
  EXPECT_TRUE(doc.IsScriptRunning());
  doc.ClearPurgeList();
  EXPECT_EQ(doc.GetPurgeList().size(), 1u);
  EXPECT_FALSE(child->GetParent());  // still a live node
  doc.EndScriptRun();
  EXPECT_FALSE(doc.IsScriptRunning());
  doc.ClearPurgeList();
  EXPECT_TRUE(doc.GetPurgeList().empty());
  delete parent;
  delete template_parent;
}

TEST_F(DocumentTest, StrictScopingNeedsExactlyTheTwoItems) {
  EXPECT_FALSE(doc.HasStrictScoping(1));
  CXFA_Node* tmpl = doc.GetOrCreatePacket(u"template");
  auto* pi = static_cast<CXFA_InstructionNode*>(
      parser.factory.CreateInstructionNode(&doc, XFA_PACKET_Template, u"acrobat"));
  tmpl->InsertChild(-1, pi);
  struct Case {
    std::vector<const char16_t*> items;
    KL_INT32 kind;
    bool strict;
  } cases[] = {
      {{u"JavaScript", u"strictScoping"}, 1, true},
      {{u"JavaScript", u"strictScoping"}, 0, false},
      {{u"JavaScript", u"strictScoping", u"extra"}, 1, false},
      {{u"FormCalc", u"strictScoping"}, 1, false},
      {{u"JavaScript"}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    pi->DataItems().clear();
    for (const char16_t* item : c.items) pi->DataItems().emplace_back(item);
    EXPECT_EQ(doc.HasStrictScoping(c.kind), c.strict);
  }
}

TEST_F(DocumentTest, ContainerIteratorOrders) {
  // Template: subform{ margin, field, exclGroup{ field }, draw, pageSet }.
  CXFA_Node* tmpl = doc.GetOrCreatePacket(u"template");
  auto add = [&](CXFA_Node* parent, KL_UINT32 element) {
    CXFA_Node* node = new CXFA_Node(&doc, XFA_PACKET_Template, element);
    parent->InsertChild(-1, node);
    return node;
  };
  CXFA_Node* t_root = add(tmpl, kSubform);
  add(t_root, kMargin);
  CXFA_Node* t_field = add(t_root, kField);
  CXFA_Node* t_group = add(t_root, kExclGroup);
  CXFA_Node* t_inner = add(t_group, kField);
  CXFA_Node* t_draw = add(t_root, kDraw);
  CXFA_Node* t_pages = add(t_root, kPageSet);

  // The form tree: form nodes for containers, a plain clone for margin.
  CXFA_Node* root = parser.factory.CreateFormNode(t_root);
  doc.SetFormRoot(root);
  root->InsertChild(-1, parser.factory.CloneNode(t_root->GetFirstChild(), XFA_PACKET_Form));
  root->InsertChild(-1, parser.factory.CreateFormNode(t_field));
  CXFA_Node* group = parser.factory.CreateFormNode(t_group);
  root->InsertChild(-1, group);
  group->InsertChild(-1, parser.factory.CreateFormNode(t_inner));
  root->InsertChild(-1, parser.factory.CreateFormNode(t_draw));
  root->InsertChild(-1, parser.factory.CreateFormNode(t_pages));

  auto run = [&](KL_INT32 mode, bool skip_group) {
    std::vector<KL_UINT32> out;
    CXFA_ContainerIterator* it = XFA_CreateContainerIterator(root, mode);
    for (CXFA_Node* n = it->MoveToNext(); n; n = it->MoveToNext()) {
      out.push_back(n->GetElement());
      if (skip_group && n == group) it->SkipChildren(n);
    }
    it->Reset();
    EXPECT_EQ(it->MoveToNext()->GetElement(), out.front());
    it->Release();
    return out;
  };
  EXPECT_EQ(run(0, false),
            (std::vector<KL_UINT32>{kSubform, kField, kExclGroup, kField, kDraw, kPageSet}));
  EXPECT_EQ(run(0, true), (std::vector<KL_UINT32>{kSubform, kField, kExclGroup, kDraw, kPageSet}));
  EXPECT_EQ(run(1, true),
            (std::vector<KL_UINT32>{kField, kField, kExclGroup, kDraw, kPageSet, kSubform}));
  EXPECT_EQ(XFA_CreateContainerIterator(nullptr, 0), nullptr);
  EXPECT_EQ(XFA_CreateContainerIterator(root, 2), nullptr);
}

}  // namespace

}  // namespace cxfa_document_test
