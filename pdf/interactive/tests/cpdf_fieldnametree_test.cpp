// The field name tree: splitting at dots, hidden names below a field,
// removal of subtrees, enumeration order and very deep names.
#include "pdf/interactive/cpdf_fieldnametree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fieldnametree_test {
namespace {

// Distinct stand-ins: the tree never looks at its fields.
CPDF_Field* FakeField(int n) {
  return reinterpret_cast<CPDF_Field*>(static_cast<intptr_t>(n) * 16);
}

TEST(FieldNameTree, FieldAtPrefixHidesLongerNames) {
  CPDF_FieldNameTree tree;
  EXPECT_TRUE(tree.AddField(u"a.b", FakeField(1)));
  EXPECT_TRUE(tree.AddField(u"a.c", FakeField(2)));
  CPDF_FieldNameTree::Node* a = tree.FindNode(u"a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->children.size(), 2u);
  EXPECT_EQ(a->children[0]->short_name, CKL_WideString(u"b"));
  EXPECT_EQ(a->children[1]->short_name, CKL_WideString(u"c"));
  EXPECT_EQ(tree.GetRoot()->CountFields(), 2);
  tree.AddField(u"a", FakeField(3));
  EXPECT_EQ(tree.GetRoot()->CountFields(), 1);
  KL_INT32 index = 0;
  EXPECT_EQ(tree.GetRoot()->GetFieldAt(index), FakeField(3));
  index = 1;
  EXPECT_EQ(tree.GetRoot()->GetFieldAt(index), nullptr);
  // Still reachable by name.
  EXPECT_EQ(tree.GetField(u"a.b"), FakeField(1));
}

TEST(FieldNameTree, Lookups) {
  CPDF_FieldNameTree tree;
  tree.AddField(u"a.b", FakeField(1));
  tree.AddField(u"x..y", FakeField(2));  // stops at the empty segment
  tree.AddField(u"Name", FakeField(3));
  tree.AddField(u"name", FakeField(4));
  EXPECT_FALSE(tree.AddField(u"", FakeField(5)));
  EXPECT_FALSE(tree.AddField(u".a", FakeField(5)));
  struct Case {
    const char16_t* name;
    CPDF_Field* field;
  } cases[] = {{u"a.b", FakeField(1)},  {u"a.b.x", nullptr},     {u".a", nullptr},
               {u"a", nullptr},         {u"x", FakeField(2)},    {u"x.y", nullptr},
               {u"Name", FakeField(3)}, {u"name", FakeField(4)}, {u"NAME", nullptr},
               {u"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<const char*>(CKL_WideString(c.name).UTF8Encode()));
    EXPECT_EQ(tree.GetField(c.name), c.field);
  }
  EXPECT_EQ(tree.FindNode(u".a"), tree.GetRoot());
  EXPECT_EQ(tree.FindNode(u""), nullptr);
}

TEST(FieldNameTree, RemoveSubtree) {
  CPDF_FieldNameTree tree;
  tree.AddField(u"a.b", FakeField(1));
  tree.AddField(u"a.c", FakeField(2));
  tree.AddField(u"d", FakeField(3));
  EXPECT_EQ(tree.RemoveField(u"a"), nullptr);  // a held no field
  EXPECT_EQ(tree.GetField(u"a.b"), nullptr);
  EXPECT_EQ(tree.GetRoot()->CountFields(), 1);
  EXPECT_EQ(tree.RemoveField(u"d"), FakeField(3));
  EXPECT_EQ(tree.RemoveField(u"d"), nullptr);
  EXPECT_EQ(tree.RemoveField(u""), nullptr);
  EXPECT_TRUE(tree.GetRoot()->children.empty());
}

TEST(FieldNameTree, GetFieldAtOrder) {
  CPDF_FieldNameTree tree;
  tree.AddField(u"a.x", FakeField(1));
  tree.AddField(u"b", FakeField(2));
  tree.AddField(u"c.y.z", FakeField(3));
  for (KL_INT32 i = 0; i < 4; ++i) {
    KL_INT32 index = i;
    EXPECT_EQ(tree.GetRoot()->GetFieldAt(index), i < 3 ? FakeField(i + 1) : nullptr);
  }
}

TEST(FieldNameTree, DepthLimitsCountingNotStorage) {
  CPDF_FieldNameTree tree;
  // 33 segments: the node sits at depth 33, below the counting limit.
  std::u16string deep = u"p";
  for (int i = 0; i < 32; ++i) deep += u".p";
  tree.AddField(deep.c_str(), FakeField(1));
  EXPECT_EQ(tree.GetRoot()->CountFields(), 0);
  EXPECT_EQ(tree.GetField(deep.c_str()), FakeField(1));
  // A name of 100,000 parts is built and destroyed without recursion.
  std::u16string huge;
  for (int i = 0; i < 100000; ++i) huge += i ? u".q" : u"q";
  tree.AddField(huge.c_str(), FakeField(2));
  // Enumeration passes over what counting passes over.
  KL_INT32 index = 0;
  EXPECT_EQ(tree.GetRoot()->GetFieldAt(index), nullptr);
  tree.RemoveAll();
  EXPECT_EQ(tree.GetField(huge.c_str()), nullptr);
  tree.AddField(huge.c_str(), FakeField(2));  // freed by the destructor
}

// A field 33 levels below "p" beside "p.x": counting skipped it while
// enumeration returned it first, so deleting or renaming "p" by index took
// the wrong field.
TEST(FieldNameTree, CountingAndEnumerationStopAtTheSameDepth) {
  CPDF_FieldNameTree tree;
  std::u16string deep = u"p";
  for (int i = 0; i < 33; ++i) deep += u".q";
  tree.AddField(deep.c_str(), FakeField(1));
  tree.AddField(u"p.x", FakeField(2));
  tree.AddField(u"y", FakeField(3));
  const struct {
    const char16_t* start;
    std::vector<CPDF_Field*> fields;
  } kCases[] = {{u"", {FakeField(2), FakeField(3)}}, {u"p", {FakeField(2)}}};
  for (const auto& c : kCases) {
    const CPDF_FieldNameTree::Node* node = *c.start ? tree.FindNode(c.start) : tree.GetRoot();
    ASSERT_NE(node, nullptr);
    const KL_INT32 count = node->CountFields();
    EXPECT_EQ(count, static_cast<KL_INT32>(c.fields.size()));
    std::vector<CPDF_Field*> listed;
    for (KL_INT32 i = 0; i <= count; ++i) {
      KL_INT32 index = i;
      listed.push_back(node->GetFieldAt(index));
    }
    EXPECT_EQ(listed.back(), nullptr);
    listed.pop_back();
    EXPECT_EQ(listed, c.fields);
  }
}

// Children are found through an index beside the ordered list: the list
// order stays the insertion order, lookups stay exact, removals reach both.
TEST(FieldNameTree, ManyChildrenKeepOrderAndExactNames) {
  CPDF_FieldNameTree tree;
  for (int i = 0; i < 2000; ++i) {
    const std::u16string name = u"f" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                static_cast<char16_t>(u'0' + i / 26 % 10) +
                                static_cast<char16_t>(u'0' + i / 260);
    ASSERT_TRUE(tree.AddField(name.c_str(), FakeField(i + 1)));
  }
  EXPECT_EQ(tree.GetRoot()->CountFields(), 2000);
  EXPECT_EQ(tree.GetField(u"fA00"), FakeField(1));
  EXPECT_EQ(tree.GetField(u"fa00"), nullptr);
  KL_INT32 index = 1999;
  EXPECT_EQ(tree.GetRoot()->GetFieldAt(index), FakeField(2000));
  EXPECT_EQ(tree.RemoveField(u"fA00"), FakeField(1));
  EXPECT_EQ(tree.GetField(u"fA00"), nullptr);
  EXPECT_TRUE(tree.AddField(u"fA00", FakeField(9)));
  EXPECT_EQ(tree.GetField(u"fA00"), FakeField(9));
  EXPECT_EQ(tree.GetRoot()->children.back()->short_name, CKL_WideString(u"fA00"));
}

// A few children are found by comparing names, more through the index: on
// both sides of the change, and across it, every name is found exactly,
// the list keeps its order and a removed child is gone from both.
TEST(FieldNameTree, ChildrenAroundTheIndexThresholdAreFoundExactly) {
  constexpr int kScanned = static_cast<int>(CPDF_FieldNameTree::kScannedChildren);
  for (const int count : {2, kScanned, kScanned + 1, 3 * kScanned}) {
    SCOPED_TRACE(count);
    CPDF_FieldNameTree tree;
    auto name = [](int i) { return u"g.c" + std::u16string(1, static_cast<char16_t>(u'a' + i)); };
    for (int i = 0; i < count; ++i) ASSERT_TRUE(tree.AddField(name(i).c_str(), FakeField(i + 1)));
    CPDF_FieldNameTree::Node* g = tree.FindNode(u"g");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->children.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(tree.GetField(name(i).c_str()), FakeField(i + 1));
      EXPECT_EQ(g->children[i]->short_name, CKL_WideString(name(i).c_str() + 2));
    }
    EXPECT_EQ(tree.GetField(u"g.cA"), nullptr);
    EXPECT_EQ(tree.GetField(u"g.c"), nullptr);
    // Adding an existing name again replaces its field, adds no child.
    EXPECT_TRUE(tree.AddField(name(0).c_str(), FakeField(99)));
    EXPECT_EQ(g->children.size(), static_cast<size_t>(count));
    EXPECT_EQ(tree.GetField(name(0).c_str()), FakeField(99));
    EXPECT_EQ(tree.RemoveField(name(count - 1).c_str()), FakeField(count));
    EXPECT_EQ(tree.GetField(name(count - 1).c_str()), nullptr);
    EXPECT_EQ(g->CountFields(), count - 1);
    // One more than ever before: the list grows past the scan after a
    // removal too.
    for (int i = count - 1; i <= count; ++i)
      ASSERT_TRUE(tree.AddField(name(i).c_str(), FakeField(i + 1)));
    for (int i = 0; i <= count; ++i)
      EXPECT_EQ(tree.GetField(name(i).c_str()), i ? FakeField(i + 1) : FakeField(99));
    EXPECT_EQ(g->children.back()->short_name, CKL_WideString(name(count).c_str() + 2));
  }
}

// A name of one part keeps its own text: changing the caller's string
// afterwards changes nothing in the tree.
TEST(FieldNameTree, AOnePartNameKeepsItsText) {
  CPDF_FieldNameTree tree;
  CKL_WideString name(u"alone");
  ASSERT_TRUE(tree.AddField(name, FakeField(1)));
  char16_t* buffer = name.GetBuffer(5);
  ASSERT_NE(buffer, nullptr);
  buffer[0] = u'A';
  name.ReleaseBuffer(5);
  EXPECT_EQ(name, CKL_WideString(u"Alone"));
  EXPECT_EQ(tree.GetField(u"alone"), FakeField(1));
  EXPECT_EQ(tree.GetRoot()->children[0]->short_name, CKL_WideString(u"alone"));
  EXPECT_EQ(tree.GetField(u"Alone"), nullptr);
}

}  // namespace
}  // namespace fieldnametree_test
