#include "pdf/document/cpdf_numbertree.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"

namespace {

CPDF_ObjectPtr<CPDF_Object> Parse(const char* text) {
  return CPDF_ObjectPtr<CPDF_Object>(PDF_ParseObjectFromString(text));
}

// The string found under the number, or "-" when nothing is found.
std::string Find(const CPDF_Object* root, KL_INT32 number) {
  CPDF_NumberTree tree(root ? root->AsDictionary() : nullptr);
  const CPDF_Object* value = tree.LookupValue(number);
  if (!value) return "-";
  CKL_ByteString text = value->GetString();
  return std::string(static_cast<const char*>(text), text.GetLength());
}

TEST(NumberTreeTest, Leaf) {
  CPDF_ObjectPtr<CPDF_Object> leaf = Parse("<</Nums [1 (a) 5 (b)]>>");
  EXPECT_EQ(Find(leaf.get(), 5), "b");
  EXPECT_EQ(Find(leaf.get(), 1), "a");
  EXPECT_EQ(Find(leaf.get(), 3), "-");
  EXPECT_EQ(Find(leaf.get(), 7), "-");
  EXPECT_EQ(Find(leaf.get(), 0), "-");
  EXPECT_EQ(Find(nullptr, 1), "-");

  // An odd last key has no value; a leaf is read as sorted, so a key out of
  // order after a greater one is not found.
  CPDF_ObjectPtr<CPDF_Object> odd = Parse("<</Nums [1 (a) 9 (b) 4 (c) 12]>>");
  EXPECT_EQ(Find(odd.get(), 12), "-");
  EXPECT_EQ(Find(odd.get(), 4), "-");
}

TEST(NumberTreeTest, KidsAndLimits) {
  CPDF_ObjectPtr<CPDF_Object> root = Parse(
      "<</Kids ["
      "  <</Limits [0 9] /Kids [<</Limits [0 3] /Nums [0 (zero) 3 (three)]>>"
      "                        <</Limits [4 9] /Nums [4 (four) 9 (nine)]>>]>>"
      "  <</Limits [10 20] /Nums [10 (ten) 20 (twenty)]>>"
      "]>>");
  struct Case {
    KL_INT32 number;
    const char* found;
  };
  const Case cases[] = {{0, "zero"},    {3, "three"}, {4, "four"}, {9, "nine"}, {10, "ten"},
                        {20, "twenty"}, {2, "-"},     {15, "-"},   {21, "-"},   {-1, "-"}};
  for (const Case& c : cases) EXPECT_EQ(Find(root.get(), c.number), c.found) << c.number;
}

TEST(NumberTreeTest, LimitsPruneAndNumsHidesKids) {
  // The first kid's Limits leave 5 out although its Nums hold it.
  CPDF_ObjectPtr<CPDF_Object> pruned =
      Parse("<</Kids [<</Limits [0 4] /Nums [5 (hidden)]>> <</Nums [5 (five)]>>]>>");
  EXPECT_EQ(Find(pruned.get(), 5), "five");

  CPDF_ObjectPtr<CPDF_Object> both = Parse("<</Nums [1 (leaf)] /Kids [<</Nums [2 (kid)]>>]>>");
  EXPECT_EQ(Find(both.get(), 1), "leaf");
  EXPECT_EQ(Find(both.get(), 2), "-");
}

TEST(NumberTreeTest, DeepTreesEnd) {
  // A chain of Kids deeper than the lookup follows.
  CPDF_ObjectPtr<CPDF_Dictionary> root(CPDF_Dictionary::Create());
  CPDF_Dictionary* node = root.get();
  for (int i = 0; i < 100; ++i) {
    CPDF_Array* kids = CPDF_Array::Create();
    CPDF_Dictionary* kid = CPDF_Dictionary::Create();
    kids->Append(kid);
    node->Put("Kids", kids);
    node = kid;
  }
  CPDF_ObjectPtr<CPDF_Object> nums = Parse("[1 (deep)]");
  node->Put("Nums", nums.release());
  EXPECT_EQ(Find(root.get(), 1), "-");
  EXPECT_EQ(Find(node, 1), "deep");
}

// A tree whose nodes are indirect objects of a table; references in them
// resolve through the table.
class IndirectTree {
 public:
  IndirectTree() : table_(nullptr) {}
  void Put(KL_UINT32 objnum, const std::string& text) {
    std::string source = std::to_string(objnum) + " 0 obj " + text;
    ASSERT_TRUE(table_.ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>(source.data()),
                                             static_cast<KL_UINT32>(source.size())));
  }
  const CPDF_Object* Root() { return table_.GetObject(1); }

 private:
  CPDF_IndirectObjectTable table_;
};

TEST(NumberTreeTest, IndirectNodesAndValues) {
  IndirectTree tree;
  tree.Put(1, "<</Kids [2 0 R]>>");
  tree.Put(2, "<</Limits [1 9] /Nums [1 3 0 R 9 (nine)]>>");
  tree.Put(3, "(one)");
  EXPECT_EQ(Find(tree.Root(), 1), "one");
  EXPECT_EQ(Find(tree.Root(), 9), "nine");
  EXPECT_EQ(Find(tree.Root(), 5), "-");
}

TEST(NumberTreeTest, CyclesEnd) {
  IndirectTree tree;
  tree.Put(1, "<</Kids [2 0 R]>>");
  tree.Put(2, "<</Kids [1 0 R 3 0 R]>>");
  tree.Put(3, "<</Nums [4 (four)]>>");
  EXPECT_EQ(Find(tree.Root(), 4), "four");
  EXPECT_EQ(Find(tree.Root(), 5), "-");
}

TEST(NumberTreeTest, SharedKidsAreSearchedOnce) {
  // Every node names its one kid twice: 2^30 paths lead to the leaf, which
  // does not hold the number looked for.
  IndirectTree tree;
  for (int i = 1; i <= 30; ++i) {
    std::string kid = std::to_string(i + 1) + " 0 R";
    tree.Put(i, "<</Kids [" + kid + " " + kid + "]>>");
  }
  tree.Put(31, "<</Nums [1 (one)]>>");
  EXPECT_EQ(Find(tree.Root(), 1), "one");
  EXPECT_EQ(Find(tree.Root(), 2), "-");
}

}  // namespace
