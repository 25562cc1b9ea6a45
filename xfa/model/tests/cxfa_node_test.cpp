#include "xfa/model/dom/cxfa_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/schema/xfa_schema.h"

namespace {

constexpr KL_UINT32 kSubform = 80;
constexpr KL_UINT32 kField = 58;
constexpr KL_UINT32 kDraw = 149;
constexpr KL_UINT32 kItems = 193;
constexpr KL_UINT32 kText = 48;
constexpr KL_UINT32 kMargin = 21;
constexpr KL_UINT32 kTemplate = 113;
constexpr KL_UINT32 kForm = 159;
constexpr KL_UINT32 kHAlign = 6;
constexpr KL_UINT32 kPresence = 76;
constexpr KL_UINT32 kName = 9;
constexpr KL_UINT32 kW = 1;

struct Event {
  CXFA_Node* node;
  KL_INT32 kind;
  void* argument;
};

// Records node events; the other notifications are not used by the model.
class RecordingNotify final : public IXFA_FormDocNotify {
 public:
  void OnPageEvent(CXFA_LayoutItem*, KL_INT32) override {}
  void OnNodeEvent(CXFA_Node* node, KL_INT32 kind, void* argument, void*) override {
    events.push_back({node, kind, argument});
  }
  void OnLayoutItemEvent(CXFA_LayoutProcessor*, CXFA_LayoutItem*, KL_INT32, KL_DWORD) override {}
  CXFA_Node* ResolveNode(CXFA_Node*, const char16_t*) override { return nullptr; }
  CXFA_DataRefScope* BeginDataRef(CXFA_Node*, KL_INT32&, KL_INT32&, CXFA_DataRefScope*,
                                  KL_INT32) override {
    return nullptr;
  }
  CXFA_DataRefScope* BindInstance(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override {
    return nullptr;
  }
  bool BindByDataRef(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override { return false; }
  void ImportValueXML(CXFA_Node*, CKL_XMLNode*) override {}
  void ExportValueXML(CXFA_Node*, CKL_WideTextBuf&) override {}
  KL_FLOAT MeasureWidget(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT) override { return 0; }
  KL_INT32 FindSplitPos(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT&, KL_FLOAT, KL_DWORD) override {
    return 1;
  }
  std::vector<Event> events;
};

// Hands out the factory and notify object; counts lazy loads.
class FakeParser final : public IXFA_DocumentParser {
 public:
  void Release() override {}
  KL_INT32 StartParse(CKL_Stream*, CKL_WideStringView) override { return -1; }
  KL_INT32 DoParse(IKL_PauseCheck*) override { return -1; }
  CXFA_Node* ParseXMLData(CKL_WideStringView, KL_UINT32, bool) override { return nullptr; }
  bool LoadChildren(CXFA_Node*, KL_INT32) override {
    ++loads;
    return true;
  }
  bool SaveNodeSource(CXFA_Node*, CKL_Stream*) override { return false; }
  bool GetNodeSourceContent(CXFA_Node*, CKL_WideString& text, bool) override {
    text = CKL_WideString(u"from source");
    return true;
  }
  CKL_Stream* OpenNodeSourceContent(CXFA_Node*, bool) override { return nullptr; }
  CXFA_Document* GetDocument() override { return nullptr; }
  CXFA_NodeFactory* GetFactory() override { return &factory; }
  IXFA_FormDocNotify* GetNotify() override { return &notify; }
  void CloseParser() override {}

  CXFA_NodeFactory factory;
  RecordingNotify notify;
  int loads = 0;
};

class NodeTest : public ::testing::Test {
 protected:
  CXFA_Node* Element(KL_UINT32 element, KL_UINT32 packet = XFA_PACKET_Template) {
    return own(new CXFA_Node(&doc, packet, element));
  }
  CXFA_Node* own(CXFA_Node* node) {
    owned.emplace_back(node);
    return node;
  }
  static std::u16string Name(CXFA_Node* node) {
    CKL_WideStringView name;
    node->GetClassName(name);
    return std::u16string(name.AsStdView());
  }

  FakeParser parser;
  CXFA_Document doc{&parser};
  std::vector<std::unique_ptr<CXFA_Node>> owned;
};

TEST_F(NodeTest, KindsAndClassNames) {
  CXFA_Node* subform = Element(kSubform);
  CXFA_Node* xml = own(new CXFA_XMLNode(&doc, XFA_PACKET_Data, u"invoice"));
  CXFA_Node* xml_clone = own(new CXFA_XMLNode(xml, XFA_PACKET_Data));
  CXFA_Node* pi = own(new CXFA_InstructionNode(&doc, XFA_PACKET_Template, u"acrobat"));
  CXFA_Node* tmpl = Element(kTemplate);
  CXFA_Node* form = own(new CXFA_FormNode(tmpl));
  EXPECT_EQ(subform->GetKind(), XFA_NODEKIND_Element);
  EXPECT_EQ(Name(subform), u"subform");
  EXPECT_EQ(xml->GetKind(), XFA_NODEKIND_FreeXML);
  EXPECT_EQ(xml->GetElement(), XFA_ELEMENT_Unknown);
  EXPECT_EQ(Name(xml), u"invoice");
  EXPECT_EQ(Name(xml_clone), u"invoice");
  EXPECT_EQ(pi->GetKind(), XFA_NODEKIND_Instruction);
  EXPECT_EQ(Name(pi), u"acrobat");
  // A template element becomes a form element in the form packet.
  EXPECT_EQ(form->GetKind(), XFA_NODEKIND_Form);
  EXPECT_EQ(form->GetElement(), kForm);
  EXPECT_EQ(form->GetPacket(), XFA_PACKET_Form);
  EXPECT_TRUE(form->HasFlag(XFA_NODEFLAG_NeedsLayout));
  EXPECT_EQ(form->GetPrototype(), tmpl);
}

TEST_F(NodeTest, AttributesFallBackToPrototypeThenDefault) {
  CXFA_Node* tmpl = Element(kField);
  CXFA_Node* form = own(new CXFA_FormNode(tmpl));
  KL_UINT32 value = 0;
  ASSERT_TRUE(form->GetEnumAttribute(kHAlign, value, true, true));
  const KL_UINT32 left = value;
  tmpl->SetEnumAttribute(kHAlign, XFA_ATTRIBUTETYPE_Enum, XFA_GetEnumByName(u"right")->value,
                         false);
  ASSERT_TRUE(form->GetEnumAttribute(kHAlign, value, true, true));
  EXPECT_EQ(value, XFA_GetEnumByName(u"right")->value);
  EXPECT_FALSE(form->GetEnumAttribute(kHAlign, value, false, false));  // nothing stored
  form->SetEnumAttribute(kHAlign, XFA_ATTRIBUTETYPE_Enum, XFA_GetEnumByName(u"center")->value,
                         false);
  tmpl->GetEnumAttribute(kHAlign, value, true, true);
  EXPECT_EQ(value, XFA_GetEnumByName(u"right")->value);
  EXPECT_NE(left, value);

  // Defaults apply only in their packets: config nodes get none.
  CXFA_Node* config_node = own(new CXFA_Node(&doc, 0x0080, kField));
  EXPECT_FALSE(config_node->GetEnumAttribute(kPresence, value, true, true));

  // Texts never default and follow the prototype chain only when asked.
  tmpl->SetStringAttribute(kName, u"total", false);
  CKL_WideString name;
  EXPECT_FALSE(form->GetStringAttribute(kName, name, false));
  ASSERT_TRUE(form->GetStringAttribute(kName, name, true));
  EXPECT_EQ(std::u16string(CKL_WideStringView(name).AsStdView()), u"total");
}

TEST_F(NodeTest, AttributesByName) {
  CXFA_Node* field = Element(kField);
  struct Case {
    const char16_t* name;
    const char16_t* value;
    bool ok;
    const char16_t* read_back;
  } cases[] = {
      {u"hAlign", u"right", true, u"right"},      {u"hAlign", u"sideways", false, u"right"},
      {u"w", u"2in", true, u"1.999000in"},        {u"name", u"price", true, u"price"},
      {u"noSuchAttribute", u"x", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(field->SetAttribute(c.name, c.value, false), c.ok);
    CKL_WideString out;
    const bool got = field->GetAttribute(c.name, out, true, true);
    EXPECT_EQ(got, c.read_back != nullptr);
    if (c.read_back) {
      EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), c.read_back);
    }
  }
  CXFA_Measurement w;
  ASSERT_TRUE(field->GetMeasureAttribute(kW, w, false, false));
  EXPECT_EQ(w.GetUnit(), XFA_UNIT_In);

  // Free-XML attributes take any name and answer through the prototype.
  CXFA_Node* xml = own(new CXFA_XMLNode(&doc, XFA_PACKET_Data, u"row"));
  CXFA_Node* clone = own(new CXFA_XMLNode(xml, XFA_PACKET_Data));
  EXPECT_TRUE(xml->SetAttribute(u"xfa:dataNode", u"dataGroup", false));
  CKL_WideString out;
  EXPECT_FALSE(clone->GetAttribute(u"xfa:dataNode", out, true, false));
  EXPECT_TRUE(clone->GetAttribute(u"xfa:dataNode", out, true, true));
  EXPECT_TRUE(clone->IsDataGroup());
}

TEST_F(NodeTest, ChangesAreNotifiedOnlyOnceInitialised) {
  CXFA_Node* subform = own(new CXFA_FormNode(Element(kSubform)));
  CXFA_Node* field = own(new CXFA_FormNode(Element(kField)));
  field->SetFlag(XFA_NODEFLAG_NeedsLayout, false, false);
  subform->SetFlag(XFA_NODEFLAG_NeedsLayout, false, false);
  field->SetEnumAttribute(kHAlign, XFA_ATTRIBUTETYPE_Enum, 1, true);
  EXPECT_TRUE(parser.notify.events.empty());
  EXPECT_FALSE(field->HasFlag(XFA_NODEFLAG_Changed));

  subform->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  ASSERT_EQ(subform->InsertChild(-1, field), 0);
  owned.back().release();  // the subform owns the field now
  owned.pop_back();
  field->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  field->SetFlag(XFA_NODEFLAG_Initialized, true, true);  // no second ready event
  subform->SetFlag(XFA_NODEFLAG_NeedsLayout, false, false);
  subform->SetFlag(XFA_NODEFLAG_Changed, false, false);  // set by the insertion
  parser.notify.events.clear();

  field->SetEnumAttribute(kHAlign, XFA_ATTRIBUTETYPE_Enum, 2, true);
  field->SetStringAttribute(kName, u"a", false);  // marks, does not notify
  ASSERT_EQ(parser.notify.events.size(), 2u);
  EXPECT_EQ(parser.notify.events[0].kind, XFA_NODEEVENT_AttributeChanging);
  EXPECT_EQ(parser.notify.events[1].kind, XFA_NODEEVENT_AttributeChanged);
  EXPECT_EQ(parser.notify.events[1].argument, reinterpret_cast<void*>(uintptr_t{kHAlign}));
  // The change reaches the enclosing form node's layout flag.
  EXPECT_TRUE(field->HasFlag(XFA_NODEFLAG_Changed));
  EXPECT_TRUE(subform->HasFlag(XFA_NODEFLAG_NeedsLayout));
  EXPECT_FALSE(subform->HasFlag(XFA_NODEFLAG_Changed));

  parser.notify.events.clear();
  EXPECT_TRUE(subform->RemoveChild(field, false));
  owned.emplace_back(field);
  ASSERT_EQ(parser.notify.events.size(), 1u);
  EXPECT_EQ(parser.notify.events[0].kind, XFA_NODEEVENT_ChildRemoved);
  EXPECT_EQ(parser.notify.events[0].node, subform);
}

TEST_F(NodeTest, InsertPositionsAndRemoval) {
  CXFA_Node* parent = Element(kSubform);
  auto child = [&](const char16_t* name) { return new CXFA_XMLNode(&doc, 0, name); };
  CXFA_Node* a = child(u"a");
  CXFA_Node* b = child(u"b");
  EXPECT_EQ(parent->InsertChild(-1, a), 0);  // append to an empty list
  EXPECT_EQ(parent->InsertChild(-1, b), -1);
  CXFA_Node* c = child(u"c");
  EXPECT_EQ(parent->InsertChild(3, c), -1);
  EXPECT_EQ(c->GetParent(), nullptr);
  EXPECT_EQ(parent->InsertChild(2, c), 2);
  EXPECT_EQ(parent->GetLastChild(), c);
  CXFA_Node* d = child(u"d");
  EXPECT_EQ(parent->InsertChild(0, d), 0);
  CXFA_Node* stray = own(child(u"stray"));
  CXFA_Node* e = child(u"e");
  EXPECT_EQ(parent->InsertChildBefore(e, stray), -1);
  EXPECT_EQ(parent->InsertChildBefore(e, a), 0);
  EXPECT_EQ(parent->InsertChild(-1, a), -1);  // already linked
  std::u16string order;
  for (CXFA_Node* n = parent->GetFirstChild(); n; n = n->GetNextSibling()) order += Name(n);
  EXPECT_EQ(order, u"deabc");
  EXPECT_EQ(parent->GetRelatedNode(XFA_RELATION_FirstChild), d);
  EXPECT_EQ(b->GetRelatedNode(XFA_RELATION_PrevSibling), a);
  EXPECT_EQ(d->GetRelatedNode(XFA_RELATION_PrevSibling), nullptr);
  EXPECT_EQ(parent->CountChildren(u"b"), 1);
  EXPECT_EQ(parent->CountChildren(CKL_WideStringView()), 5);

  EXPECT_EQ(parent->RemoveChildAt(9, false), nullptr);
  CXFA_Node* removed = parent->RemoveChildAt(4, false);
  ASSERT_EQ(removed, c);
  owned.emplace_back(c);
  EXPECT_EQ(parent->GetLastChild(), b);
  EXPECT_FALSE(parent->RemoveChild(c, false));
  EXPECT_EQ(a->RemoveNextSibling(XFA_RELATION_NextSibling, false), b);
  owned.emplace_back(b);
  EXPECT_EQ(parent->GetLastChild(), a);

  // Removal marks the subtree root; descendants see it through the parents.
  CXFA_Node* grandchild = child(u"g");
  e->InsertChild(-1, grandchild);
  ASSERT_TRUE(parent->RemoveChild(e, false));
  owned.emplace_back(e);
  EXPECT_TRUE(grandchild->HasFlag(XFA_NODEFLAG_Removed));
  EXPECT_FALSE(a->HasFlag(XFA_NODEFLAG_Removed));
  EXPECT_EQ(grandchild->GetDepth(), 1);
}

TEST_F(NodeTest, NodeListsByElementAndFilter) {
  constexpr KL_UINT32 kUi = 1;
  constexpr KL_UINT32 kCaption = 122;
  CXFA_Node* root = Element(kSubform);
  CXFA_Node* inner = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
  root->InsertChild(-1, inner);
  root->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kMargin));
  CXFA_Node* field = new CXFA_Node(&doc, XFA_PACKET_Template, kField);
  inner->InsertChild(-1, field);
  inner->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kSubform));
  for (KL_UINT32 e : {kUi, kItems, kCaption})
    field->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, e));
  field->InsertChild(-1, new CXFA_XMLNode(&doc, 0, u"free"));

  std::vector<CXFA_Node*> list;
  EXPECT_EQ(root->GetNodeList(list, 3, kSubform, 0), 0);
  EXPECT_EQ(root->GetNodeList(list, 3, kSubform, 1), 1);
  list.clear();
  EXPECT_EQ(root->GetNodeList(list, 3, kSubform, 2), 2);
  list.clear();
  EXPECT_EQ(root->GetNodeList(list, 3, XFA_ELEMENT_Unknown, 9), 8);
  EXPECT_EQ(list[0], inner);
  EXPECT_EQ(list[1], field);  // depth first
  struct {
    KL_UINT32 filter;
    KL_INT32 count;
  } cases[] = {{0, 0}, {0x02, 3}, {0x04, 0}, {0x01, 2}, {0x05, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    list.clear();
    EXPECT_EQ(field->GetNodeList(list, c.filter, XFA_ELEMENT_Unknown, 1), c.count);
  }
  // One-of members: textEdit under ui is one, picture is not.
  CXFA_Node* ui = field->GetFirstChild();
  ui->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, 135));
  ui->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, 92));
  list.clear();
  EXPECT_EQ(ui->GetNodeList(list, 0x04, XFA_ELEMENT_Unknown, 1), 1);
  EXPECT_EQ(list[0]->GetElement(), 135u);
}

TEST_F(NodeTest, LazyChildrenComeFromThePrototypeOrTheParser) {
  CXFA_Node* tmpl = Element(kSubform);
  tmpl->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kMargin));
  CXFA_Node* field = new CXFA_Node(&doc, XFA_PACKET_Template, kField);
  tmpl->InsertChild(-1, field);
  field->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kItems));

  CXFA_Node* form = own(new CXFA_FormNode(tmpl));
  form->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false);
  parser.notify.events.clear();
  ASSERT_EQ(form->CountChildren(CKL_WideStringView()), 2);
  EXPECT_FALSE(form->HasFlag(XFA_NODEFLAG_ChildrenPending));
  CXFA_Node* field_copy = form->GetFirstChild()->GetNextSibling();
  EXPECT_EQ(field_copy->GetKind(), XFA_NODEKIND_Element);
  EXPECT_EQ(field_copy->GetPrototype(), field);
  EXPECT_TRUE(field_copy->HasFlag(XFA_NODEFLAG_ChildrenPending));
  EXPECT_EQ(parser.notify.events.size(), 2u);  // one ready event per clone
  EXPECT_EQ(field_copy->CountChildrenByElement(kItems), 1);

  CXFA_Node* loose = Element(kSubform);
  loose->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false);
  loose->GetFirstChild();
  loose->GetFirstChild();
  EXPECT_EQ(parser.loads, 1);
}

TEST_F(NodeTest, MissingPropertiesAreCreatedUpToTheirLimit) {
  CXFA_Node* subform = Element(kSubform);
  EXPECT_EQ(subform->GetChildByElement(1, kMargin, true), nullptr);  // at most one
  CXFA_Node* margin = subform->GetChildByElement(0, kMargin, true);
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(margin->GetElement(), kMargin);
  EXPECT_EQ(subform->GetChildByElement(0, kMargin, true), margin);
  EXPECT_EQ(subform->GetChildByElement(0, kText, true), nullptr);  // not a property

  // Creating in a form node first creates the template's missing items.
  CXFA_Node* tmpl = Element(kField);
  CXFA_Node* form = own(new CXFA_FormNode(tmpl));
  CXFA_Node* second = form->GetChildByElement(1, kItems, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(form->CountChildrenOfClassId(kItems), 2);
  EXPECT_EQ(tmpl->CountChildrenOfClassId(kItems), 2);
  EXPECT_EQ(second->GetPrototype(), tmpl->GetChildOfClassId(1, kItems, false));
  EXPECT_EQ(form->GetChildOfClassId(2, kItems, true), nullptr);
  EXPECT_EQ(form->CountChildrenOfClassId(XFA_ELEMENT_Unknown), 2);
}

TEST_F(NodeTest, ContentOnlyForContentElements) {
  CXFA_Node* subform = Element(kSubform);
  CXFA_Node* text = Element(kText);
  CKL_WideString out;
  EXPECT_FALSE(subform->SetContent(u"x", false));
  EXPECT_FALSE(subform->GetContent(out, true, false));
  EXPECT_TRUE(text->GetContent(out, true, false));  // asks the parser
  EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), u"from source");
  EXPECT_TRUE(text->SetContent(u"hello", false));
  EXPECT_TRUE(text->SetContent(u"hello again", false));  // old copy freed
  CXFA_Node* copy = own(new CXFA_Node(text, XFA_PACKET_Template));
  ASSERT_TRUE(copy->GetContent(out, true, false));
  EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), u"hello again");
}

TEST_F(NodeTest, CloneTreeMirrorsTheSubtree) {
  // 200 nodes: a root with 199 descendants in a mixed shape.
  CXFA_Node* tmpl_child = Element(kField);
  CXFA_Node* root = own(new CXFA_XMLNode(&doc, XFA_PACKET_Data, u"root"));
  CXFA_Node* parent = root;
  for (int i = 0; i < 199; ++i) {
    CXFA_Node* node = i % 3 == 0 ? static_cast<CXFA_Node*>(new CXFA_FormNode(tmpl_child))
                                 : new CXFA_XMLNode(&doc, XFA_PACKET_Data, u"n");
    parent->InsertChild(-1, node);
    if (i % 5 == 4) parent = node;
  }
  root->SetContent(u"values are not copied", false);
  parser.notify.events.clear();
  CXFA_Node* copy = own(root->CloneTree());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(parser.notify.events.size(), 200u);
  CXFA_NodeTreeWalker a(root), b(copy);
  int count = 0;
  for (CXFA_Node *x = a.MoveToNext(), *y = b.MoveToNext(); x || y;
       x = a.MoveToNext(), y = b.MoveToNext(), ++count) {
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->GetKind(), y->GetKind());
    EXPECT_EQ(Name(x), Name(y));
    EXPECT_EQ(x->GetDepth(), y->GetDepth());
    EXPECT_EQ(x->GetPrototype(), y->GetPrototype());
  }
  EXPECT_EQ(count, 200);
  CKL_WideString content;
  EXPECT_FALSE(copy->GetContent(content, false, false) &&
               CKL_WideStringView(content) == CKL_WideStringView(u"values are not copied"));
  // An element without prototype has no copy.
  EXPECT_EQ(Element(kSubform)->CloneTree(), nullptr);
}

TEST_F(NodeTest, DeepTreesAreReleasedWithoutRecursion) {
  CXFA_Node* root = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
  CXFA_Node* node = root;
  for (int i = 0; i < 200000; ++i) {
    CXFA_Node* child = new CXFA_Node(&doc, XFA_PACKET_Template, kSubform);
    node->InsertChild(-1, child);
    node->SetStringAttribute(kName, u"deep", false);
    node = child;
  }
  delete root;
  // Asked by address: the node is gone.
  EXPECT_FALSE(doc.GetStore()->HasData(static_cast<const void*>(root)));
}

TEST_F(NodeTest, IteratorAndWalkerOrders) {
  CXFA_Node* field = Element(kField);
  for (KL_UINT32 element : {kMargin, kItems, kText, kItems}) {
    CXFA_Node* child = new CXFA_Node(&doc, XFA_PACKET_Template, element);
    field->InsertChild(-1, child);
    if (element == kText) child->InsertChild(-1, new CXFA_XMLNode(&doc, 0, u"leaf"));
  }
  auto collect = [](KL_UINT32 filter, CXFA_Node* parent) {
    std::vector<KL_UINT32> out;
    CXFA_NodeIterator it(parent, filter);
    for (CXFA_Node* n = it.First(); n; n = it.Next()) out.push_back(n->GetElement());
    return out;
  };
  EXPECT_EQ(collect(3, field), (std::vector<KL_UINT32>{kMargin, kItems, kText, kItems}));
  EXPECT_EQ(collect(2, field), (std::vector<KL_UINT32>{kMargin, kItems, kItems}));
  EXPECT_EQ(collect(1, field), (std::vector<KL_UINT32>{kText}));
  EXPECT_TRUE(collect(0, field).empty());

  CXFA_NodeTreeWalker walker(field);
  std::vector<KL_UINT32> order;
  for (CXFA_Node* n = walker.MoveToNext(); n; n = walker.MoveToNext()) {
    order.push_back(n->GetElement());
    if (n->GetElement() == kText) walker.SkipChildren(n);
    if (n != field) walker.SkipChildren(field);  // no effect: not the node just returned
  }
  EXPECT_EQ(order, (std::vector<KL_UINT32>{kField, kMargin, kItems, kText, kItems}));
  walker.Reset();
  EXPECT_EQ(walker.MoveToNext(), field);
  (void)kDraw;
}

}  // namespace
