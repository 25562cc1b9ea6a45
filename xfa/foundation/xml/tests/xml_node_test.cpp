// The XML node model: links, relations, paths, namespaces and attributes.
#include <gtest/gtest.h>

#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/foundation/xml/tests/xml_test_util.h"

namespace xml_node_test {

namespace {

using xml_test::Utf8;

CKL_XMLElementNode* Element(const char16_t* name) {
  return KL_CreateXMLElement(CKL_WideString(name));
}

TEST(XMLNodeTest, InsertChildAndInsertNode) {
  CKL_XMLElementNode* parent = Element(u"p");
  EXPECT_EQ(parent->InsertChild(Element(u"a"), 5), 0);  // the only child
  EXPECT_EQ(parent->InsertChild(Element(u"b"), -1), 0);
  CKL_XMLNode* c = Element(u"c");
  EXPECT_EQ(parent->InsertChild(c, 0), 0);  // after the first child
  EXPECT_EQ(xml_test::Dump(parent), "<p><a></><c></><b></></>");
  EXPECT_EQ(parent->InsertChild(Element(u"d"), 99), 2);  // appended after b
  CKL_XMLNode* first = parent->GetChild(0);
  EXPECT_TRUE(first->InsertNode(KL_XMLNODE_PRIOR_SIBLING, Element(u"z")));
  EXPECT_EQ(parent->GetChildIndex(parent->GetChild(0)), 0);
  EXPECT_EQ(xml_test::Dump(parent->GetChild(0)), "<z></>");
  EXPECT_TRUE(c->InsertNode(KL_XMLNODE_NEXT_SIBLING, Element(u"y")));
  CKL_XMLNode* never = Element(u"never");
  EXPECT_FALSE(c->InsertNode(KL_XMLNODE_PARENT, never));
  never->Release();
  EXPECT_EQ(xml_test::Dump(parent), "<p><z></><a></><c></><y></><b></><d></></>");
  EXPECT_EQ(parent->CountChildren(), 6);
  EXPECT_EQ(parent->GetChild(6), nullptr);
  EXPECT_EQ(parent->GetChildIndex(parent), -1);
  CKL_XMLNode* removed = parent->RemoveChild(parent->GetChild(0));
  EXPECT_EQ(removed->GetNode(KL_XMLNODE_PARENT), nullptr);
  removed->Release();
  EXPECT_EQ(xml_test::Dump(parent->GetChild(0)), "<a></>");
  parent->Release();
}

TEST(XMLNodeTest, Relations) {
  // r(a(a1 a2) b(b1))
  CKL_XMLElementNode* r = Element(u"r");
  CKL_XMLElementNode* a = Element(u"a");
  CKL_XMLElementNode* b = Element(u"b");
  CKL_XMLElementNode* a1 = Element(u"a1");
  CKL_XMLElementNode* a2 = Element(u"a2");
  CKL_XMLElementNode* b1 = Element(u"b1");
  r->InsertChild(a, -1);
  r->InsertChild(b, -1);
  a->InsertChild(a1, -1);
  a->InsertChild(a2, -1);
  b->InsertChild(b1, -1);
  EXPECT_EQ(b1->GetNode(KL_XMLNODE_ROOT), r);
  EXPECT_EQ(r->GetNode(KL_XMLNODE_ROOT), r);
  EXPECT_EQ(a2->GetNode(KL_XMLNODE_FIRST_SIBLING), a1);
  EXPECT_EQ(a1->GetNode(KL_XMLNODE_FIRST_SIBLING), nullptr);
  EXPECT_EQ(a1->GetNode(KL_XMLNODE_LAST_SIBLING), a2);
  EXPECT_EQ(a2->GetNode(KL_XMLNODE_LAST_SIBLING), nullptr);
  EXPECT_EQ(r->GetNode(KL_XMLNODE_FIRST_NEIGHBOR), nullptr);
  EXPECT_EQ(a1->GetNode(KL_XMLNODE_FIRST_NEIGHBOR), r);
  EXPECT_EQ(b->GetNode(KL_XMLNODE_PRIOR_NEIGHBOR), a2);
  EXPECT_EQ(a1->GetNode(KL_XMLNODE_PRIOR_NEIGHBOR), a);
  EXPECT_EQ(a2->GetNode(KL_XMLNODE_NEXT_NEIGHBOR), b);
  EXPECT_EQ(a->GetNode(KL_XMLNODE_NEXT_NEIGHBOR), a1);
  EXPECT_EQ(b1->GetNode(KL_XMLNODE_NEXT_NEIGHBOR), nullptr);
  EXPECT_EQ(a->GetNode(KL_XMLNODE_LAST_NEIGHBOR), b1);
  EXPECT_EQ(b1->GetNode(KL_XMLNODE_LAST_NEIGHBOR), nullptr);
  EXPECT_EQ(a->GetNode(KL_XMLNODE_LAST_CHILD), a2);
  EXPECT_EQ(a->GetNode(12), nullptr);
  EXPECT_EQ(a->GetDepth(), 1);
  EXPECT_EQ(b1->GetDepth(), 2);
  r->Release();
}

TEST(XMLNodeTest, FindNode) {
  CKL_XMLElementNode* root = Element(u"root");
  CKL_XMLElementNode* first = Element(u"x:a");
  CKL_XMLElementNode* second = Element(u"x:a");
  CKL_XMLElementNode* b = Element(u"b");
  first->InsertChild(KL_CreateXMLText(CKL_WideString(u"t")), -1);
  second->InsertChild(b, -1);
  root->InsertChild(first, -1);
  root->InsertChild(second, -1);
  EXPECT_EQ(root->FindNode(u"a/b", -1, false), b);
  EXPECT_EQ(root->FindNode(u"a/b", -1, true), nullptr);
  EXPECT_EQ(root->FindNode(u"x:a/b", -1, true), b);
  EXPECT_EQ(root->FindNode(u"a", -1, false), first);
  EXPECT_EQ(b->FindNode(u"/", -1, false), root);
  EXPECT_EQ(b->FindNode(u"..", -1, false), second);
  EXPECT_EQ(root->FindNode(u"..", -1, false), nullptr);
  EXPECT_EQ(b->FindNode(u"../../a", -1, false), first);
  EXPECT_EQ(b->FindNode(u".", -1, false), b);
  EXPECT_EQ(root->FindNode(u"", -1, false), nullptr);
  EXPECT_EQ(root->FindNode(u"a/bxyz", 3, false), b);
  root->Release();
}

TEST(XMLNodeTest, NamespacesAndAttributes) {
  CKL_XMLElementNode* outer = Element(u"outer");
  outer->SetString(CKL_WideString(u"xmlns:xfa"), CKL_WideString(u"urn:xfa"));
  outer->SetString(CKL_WideString(u"xmlns"), CKL_WideString(u"urn:default"));
  CKL_XMLElementNode* form = Element(u"xfa:form");
  CKL_XMLElementNode* plain = Element(u"plain");
  outer->InsertChild(form, -1);
  form->InsertChild(plain, -1);
  CKL_WideString text;
  form->GetNamespaceURI(text);
  EXPECT_EQ(Utf8(text), "urn:xfa");
  plain->GetNamespaceURI(text);
  EXPECT_EQ(Utf8(text), "urn:default");
  form->GetLocalName(text);
  EXPECT_EQ(Utf8(text), "form");
  form->GetNamespacePrefix(text);
  EXPECT_EQ(Utf8(text), "xfa");
  plain->GetNamespacePrefix(text);
  EXPECT_TRUE(text.IsEmpty());
  CKL_XMLElementNode* orphan = Element(u"q:x");
  orphan->GetNamespaceURI(text);
  EXPECT_TRUE(text.IsEmpty());
  orphan->Release();

  plain->SetFloat(CKL_WideString(u"w"), 1.5f);
  plain->GetString(u"w", text, nullptr);
  EXPECT_EQ(Utf8(text), "1.500000");
  EXPECT_FLOAT_EQ(plain->GetFloat(u"w", 0), 1.5f);
  EXPECT_EQ(plain->GetInteger(u"missing", 7), 7);
  plain->SetInteger(CKL_WideString(u"n"), -42);
  EXPECT_EQ(plain->GetInteger(u"n", 0), -42);
  plain->SetString(CKL_WideString(u"w"), CKL_WideString(u"2"));
  EXPECT_EQ(plain->CountAttributes(), 2);
  EXPECT_FALSE(plain->HasAttribute(u"W"));  // names compare exactly
  plain->GetString(u"none", text, u"dflt");
  EXPECT_EQ(Utf8(text), "dflt");
  plain->RemoveAttribute(u"w");
  CKL_WideString name, value;
  EXPECT_TRUE(plain->GetAttribute(0, name, value));
  EXPECT_EQ(Utf8(name), "n");
  EXPECT_FALSE(plain->GetAttribute(1, name, value));

  plain->InsertChild(KL_CreateXMLText(CKL_WideString(u"a")), -1);
  plain->InsertChild(Element(u"skip"), -1);
  plain->InsertChild(KL_CreateXMLCharData(CKL_WideString(u"b")), -1);
  plain->SetTextData(CKL_WideString(u"c"));
  plain->SetTextData(CKL_WideString());
  plain->GetTextData(text);
  EXPECT_EQ(Utf8(text), "abc");
  EXPECT_EQ(plain->CountChildren(), 4);

  CKL_XMLInstructionNode* pi = KL_CreateXMLInstruction(CKL_WideString(u"pi"));
  pi->AppendData(CKL_WideString(u"d1"));
  pi->AppendData(CKL_WideString(u"d2"));
  pi->RemoveData(0);
  EXPECT_TRUE(pi->GetData(0, text));
  EXPECT_EQ(Utf8(text), "d2");
  EXPECT_FALSE(pi->GetData(1, text));
  pi->Release();
  outer->Release();
}

// Past a few dozen attributes names are found through an index; the list
// must stay in the order first set and the index must follow replacements
// and removals.
TEST(XMLNodeTest, ManyAttributesKeepOrderThroughReplaceAndRemove) {
  CKL_XMLElementNode* element = Element(u"many");
  constexpr int kCount = 200;
  auto name_of = [](int i) {
    CKL_WideString name;
    name.Format(u"a%d", i);
    return name;
  };
  for (int i = 0; i < kCount; ++i) element->SetInteger(name_of(i), i);
  element->SetInteger(name_of(150), -150);  // replaces in place
  ASSERT_EQ(element->CountAttributes(), kCount);
  for (int victim : {0, 17, 199}) element->RemoveAttribute(name_of(victim));
  element->RemoveAttribute(u"absent");
  element->SetInteger(CKL_WideString(u"late"), 7);
  ASSERT_EQ(element->CountAttributes(), kCount - 2);

  int position = 0;
  for (int i = 0; i < kCount; ++i) {
    if (i == 0 || i == 17 || i == 199) {
      EXPECT_FALSE(element->HasAttribute(name_of(i))) << i;
      continue;
    }
    CKL_WideString name, value;
    ASSERT_TRUE(element->GetAttribute(position++, name, value));
    EXPECT_EQ(Utf8(name), Utf8(name_of(i)));
    EXPECT_EQ(element->GetInteger(name_of(i), 0), i == 150 ? -150 : i);
  }
  CKL_WideString name, value;
  ASSERT_TRUE(element->GetAttribute(position, name, value));
  EXPECT_EQ(Utf8(name), "late");
  EXPECT_EQ(element->GetInteger(u"late", 0), 7);
  // Removing down below the index's threshold keeps finding by name.
  for (int i = 1; i < kCount - 1; ++i) element->RemoveAttribute(name_of(i));
  EXPECT_EQ(element->CountAttributes(), 1);
  EXPECT_EQ(element->GetInteger(u"late", 0), 7);
  element->SetInteger(CKL_WideString(u"a5"), 5);
  EXPECT_EQ(element->GetInteger(u"a5", 0), 5);
  element->Release();
}

TEST(XMLNodeTest, IsXMLChar) {
  const struct {
    char16_t c;
    bool ok;
  } cases[] = {{0x0, false},   {0x9, true},    {0xA, true},     {0xB, false},    {0xD, true},
               {0x1F, false},  {0x20, true},   {0xD7FF, true},  {0xD800, false}, {0xDFFF, false},
               {0xE000, true}, {0xFFFD, true}, {0xFFFE, false}, {0xFFFF, false}};
  for (const auto& c : cases) EXPECT_EQ(KL_IsXMLChar(c.c), c.ok) << std::hex << int(c.c);
}

TEST(XMLNodeTest, ReleasesDeepTreesWithoutRecursion) {
  CKL_XMLNode* root = Element(u"r");
  CKL_XMLNode* node = root;
  for (int i = 0; i < 1000000; ++i) {
    CKL_XMLNode* child = Element(u"e");
    node->InsertChild(child, -1);
    if (i % 3 == 0) node->InsertChild(KL_CreateXMLText(CKL_WideString(u"t")), -1);
    node = child;
  }
  EXPECT_EQ(node->GetDepth(), 1000000);
  root->Release();
}

}  // namespace

}  // namespace xml_node_test
