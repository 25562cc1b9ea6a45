// Name trees: counting, lookups by key and by position, named destinations,
// insertion and removal, over trees written as PDF text; bounded walks over
// trees that share kids or lead back to the root.
#include "pdf/interactive/cpdf_nametree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace nametree_test {
namespace {

using interactive_test::OpenedPdf;

CKL_WideString W(const std::string& ascii) {
  return CKL_WideString::FromUTF8(ascii.data(), static_cast<int>(ascii.size()));
}

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

const char kCatalogWithDests[] = "<< /Type /Catalog /Names << /Dests 2 0 R >> >>";

// A chain of nodes from the root (object 2) down to a leaf at the depth.
std::vector<std::string> Chain(int leaf_depth) {
  std::vector<std::string> objects = {kCatalogWithDests};
  for (int depth = 0; depth < leaf_depth; ++depth)
    objects.push_back("<< /Kids [" + std::to_string(depth + 3) + " 0 R] >>");
  objects.push_back("<< /Names [(k) 7] >>");
  return objects;
}

TEST(NameTreeDepth, LeafAt32IsReadAnd33IsNot) {
  struct Case {
    int depth;
    int count;
  } cases[] = {{0, 1}, {31, 1}, {32, 1}, {33, 0}, {40, 0}};
  for (const Case& c : cases) {
    OpenedPdf pdf(Chain(c.depth));
    ASSERT_TRUE(pdf.document());
    CPDF_NameTree tree(pdf.document(), "Dests");
    EXPECT_EQ(tree.GetCount(), c.count) << c.depth;
    EXPECT_EQ(tree.GetIndex(W("k")), c.count ? 0 : -1) << c.depth;
    EXPECT_EQ(tree.LookupValue(W("k")) != nullptr, c.count == 1) << c.depth;
    CKL_WideString key;
    EXPECT_EQ(tree.LookupValueByIndex(0, key) != nullptr, c.count == 1) << c.depth;
  }
}

TEST(NameTreeLookup, FlatRootLeafNumbersPairs) {
  OpenedPdf pdf({kCatalogWithDests, "<< /Names [(a) 10 (b) 11 (c) 12 (d)] >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  EXPECT_EQ(tree.GetCount(), 3);  // the odd last key has no value
  const char* keys[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tree.GetIndex(W(keys[i])), i);
    CKL_WideString key;
    CPDF_Object* value = tree.LookupValueByIndex(i, key);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->GetInteger(), 10 + i);
    EXPECT_EQ(U8(key), keys[i]);
  }
  CKL_WideString key;
  EXPECT_FALSE(tree.LookupValueByIndex(3, key));
  EXPECT_FALSE(tree.LookupValueByIndex(-1, key));
  EXPECT_EQ(tree.GetIndex(W("d")), -1);
}

TEST(NameTreeLookup, TwoLeavesCountSkippedSubtrees) {
  OpenedPdf pdf({kCatalogWithDests, "<< /Kids [3 0 R 4 0 R] >>",
                 "<< /Limits [(a) (c)] /Names [(a) 1 (c) 2] >>",
                 "<< /Limits [(x) (z)] /Names [(x) 3 (y) 4 (z) 5] >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  EXPECT_EQ(tree.GetCount(), 5);
  EXPECT_EQ(tree.GetIndex(W("y")), 3);
  CKL_WideString key;
  ASSERT_TRUE(tree.LookupValueByIndex(3, key));
  EXPECT_EQ(tree.LookupValueByIndex(3, key)->GetInteger(), 4);
  EXPECT_EQ(U8(key), "y");
  EXPECT_EQ(tree.GetIndex(W("b")), -1);
  EXPECT_EQ(tree.GetIndex(W("m")), -1);
}

TEST(NameTreeLookup, LimitsAreUsedAsStored) {
  // Reversed limits admit nothing; the search by position ignores them.
  OpenedPdf pdf(
      {kCatalogWithDests, "<< /Kids [3 0 R] >>", "<< /Limits [(c) (a)] /Names [(a) 1 (c) 2] >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  EXPECT_EQ(tree.GetIndex(W("a")), -1);
  CKL_WideString key;
  EXPECT_TRUE(tree.LookupValueByIndex(1, key));
  EXPECT_EQ(U8(key), "c");
}

// qpdf leaves a root's Limits as they were when it adds names past them;
// the root spans its kids whatever it says, so every kid's names are found.
TEST(NameTreeLookup, RootLimitsDoNotHideItsKids) {
  OpenedPdf pdf({kCatalogWithDests, "<< /Limits [(a) (c)] /Kids [3 0 R 4 0 R] >>",
                 "<< /Limits [(a) (c)] /Names [(a) 1 (c) 2] >>",
                 "<< /Limits [(x) (z)] /Names [(x) 3 (y) 4 (z) 5] >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  const struct {
    const char* key;
    int index;
  } cases[] = {{"a", 0}, {"c", 1}, {"x", 2}, {"y", 3}, {"z", 4}, {"b", -1}, {"m", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(tree.GetIndex(W(c.key)), c.index) << c.key;
    CPDF_Object* value = tree.LookupValue(W(c.key));
    EXPECT_EQ(value ? value->GetInteger() : 0, c.index + 1) << c.key;
  }
  // A flat root leaf with stale limits: its names are found too.
  OpenedPdf flat({kCatalogWithDests, "<< /Limits [(a) (b)] /Names [(a) 1 (q) 2] >>"});
  EXPECT_EQ(CPDF_NameTree(flat.document(), "Dests").GetIndex(W("q")), 1);
}

TEST(NameTreeLookup, KeysCompareAfterDecoding) {
  // <FEFF00E9> is "é" in UTF-16; (\351) the same in PDFDocEncoding. b sorts
  // before ba.
  OpenedPdf pdf({kCatalogWithDests, "<< /Names [(b) 1 (ba) 2 <FEFF00E9> 3 <FEFF4E2D> 4] >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  EXPECT_EQ(tree.GetIndex(W("b")), 0);
  EXPECT_EQ(tree.GetIndex(W("ba")), 1);
  EXPECT_EQ(tree.GetIndex(W("\xc3\xa9")), 2);
  EXPECT_EQ(tree.GetIndex(W("\xe4\xb8\xad")), 3);
  EXPECT_EQ(tree.GetIndex(W("B")), -1);  // case-sensitive
  OpenedPdf doc_encoded({kCatalogWithDests, "<< /Names [(\\351) 3] >>"});
  CPDF_NameTree tree2(doc_encoded.document(), "Dests");
  EXPECT_EQ(tree2.GetIndex(W("\xc3\xa9")), 0);
}

TEST(NameTreeLookup, MissingNamesOrCategoryIsEmpty) {
  OpenedPdf pdf({"<< /Type /Catalog >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  EXPECT_FALSE(tree.GetRoot());
  EXPECT_EQ(tree.GetCount(), 0);
  EXPECT_EQ(tree.GetIndex(W("a")), -1);
  EXPECT_FALSE(tree.Remove(0, CKL_WideString()));
  CPDF_NameTree none(nullptr, "Dests");
  EXPECT_EQ(none.GetCount(), 0);
}

TEST(NamedDest, TreeThenOldDestsDictionary) {
  OpenedPdf pdf({"<< /Type /Catalog /Names << /Dests 2 0 R >> /Dests 3 0 R >>",
                 "<< /Names [(t) [0 /Fit] (td) << /D [1 /FitH 5] >>] >>",
                 "<< /old [2 /XYZ 0 0 0] /oldd << /D [3 /Fit] >> /nod << /D 4 >> /num 5 "
                 "/t [9 /Fit] >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  struct Case {
    const char* name;
    int first;  // -1: no destination
  } cases[] = {{"t", 0},    {"td", 1},   {"old", 2},  {"oldd", 3},
               {"nod", -1}, {"num", -1}, {"none", -1}};
  for (const Case& c : cases) {
    CPDF_Array* dest = tree.LookupNamedDest(pdf.document(), c.name);
    if (c.first < 0) {
      EXPECT_FALSE(dest) << c.name;
    } else {
      ASSERT_TRUE(dest) << c.name;
      EXPECT_EQ(dest->GetInteger(0), c.first) << c.name;
    }
  }
  OpenedPdf old_only({"<< /Type /Catalog /Dests << /a [4 /Fit] >> >>"});
  CPDF_NameTree empty(old_only.document(), "Dests");
  ASSERT_TRUE(empty.LookupNamedDest(old_only.document(), "a"));
  EXPECT_EQ(empty.LookupNamedDest(old_only.document(), "a")->GetInteger(0), 4);
}

TEST(NameTreeSetValue, DocumentWithoutNames) {
  OpenedPdf pdf({"<< /Type /Catalog >>"});
  CPDF_Document* doc = pdf.document();
  CPDF_NameTree tree(doc, "JavaScript");
  EXPECT_EQ(tree.SetValue(doc, "JavaScript", W("s"), nullptr), -1);
  EXPECT_FALSE(doc->GetRoot()->HasKey("Names"));
  EXPECT_EQ(tree.SetValue(doc, "JavaScript", W("s"), CPDF_Number::Create(1)), 0);
  CPDF_Object* names = doc->GetRoot()->GetRawValue("Names");
  ASSERT_TRUE(names && names->IsDictionary());
  EXPECT_FALSE(names->IsIndirect());
  CPDF_Object* category = names->AsDictionary()->GetRawValue("JavaScript");
  ASSERT_TRUE(category && category->IsReference());
  EXPECT_EQ(tree.SetValue(doc, "JavaScript", W("s"), CPDF_Number::Create(2)), 0);
  CPDF_NameTree again(doc, "JavaScript");
  EXPECT_EQ(again.GetCount(), 1);
  EXPECT_EQ(again.LookupValue(W("s"))->GetInteger(), 2);
  EXPECT_EQ(again.GetRoot()->GetArray("Names")->GetCount(), 2);
}

TEST(NameTreeSetValue, SortedPlaceInFoundLeaf) {
  OpenedPdf pdf({kCatalogWithDests, "<< /Names [(b) 1 (d) 2] >>"});
  CPDF_Document* doc = pdf.document();
  CPDF_NameTree tree(doc, "Dests");
  EXPECT_EQ(tree.SetValue(doc, "Dests", W("c"), CPDF_Number::Create(3)), 1);
  EXPECT_EQ(tree.SetValue(doc, "Dests", W("a"), CPDF_Number::Create(4)), 0);
  EXPECT_EQ(tree.SetValue(doc, "Dests", W("e"), CPDF_Number::Create(5)), 4);
  const char* order[] = {"a", "b", "c", "d", "e"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tree.GetIndex(W(order[i])), i);
}

// Inserts names around and between two leaves and checks that every
// walk finds them and no node holds both Names and Kids.
TEST(NameTreeSetValue, NamesOutsideEveryLeafGoWhereTheySort) {
  OpenedPdf pdf({kCatalogWithDests, "<< /Kids [3 0 R 4 0 R] >>",
                 "<< /Limits [(c) (e)] /Names [(c) 1 (e) 2] >>",
                 "<< /Kids [5 0 R] /Limits [(m) (p)] >>",
                 "<< /Limits [(m) (p)] /Names [(m) 3 (p) 4] >>"});
  CPDF_Document* doc = pdf.document();
  CPDF_NameTree tree(doc, "Dests");
  const char* added[] = {"g", "a", "z", "f", "n", "b", "q"};
  int value = 100;
  for (const char* name : added)
    EXPECT_GE(tree.SetValue(doc, "Dests", W(name), CPDF_Number::Create(value++)), 0) << name;
  std::vector<std::string> all = {"a", "b", "c", "e", "f", "g", "m", "n", "p", "q", "z"};
  EXPECT_EQ(tree.GetCount(), static_cast<int>(all.size()));
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(tree.GetIndex(W(all[i])), static_cast<int>(i)) << all[i];
    EXPECT_TRUE(tree.LookupValue(W(all[i]))) << all[i];
    CKL_WideString key;
    EXPECT_TRUE(tree.LookupValueByIndex(static_cast<int>(i), key));
    EXPECT_EQ(U8(key), all[i]);
  }
  for (KL_UINT32 objnum = 2; objnum <= 5; ++objnum) {
    const CPDF_Dictionary* node = doc->GetObjectTable()->GetObject(objnum)->AsDictionary();
    EXPECT_FALSE(node->HasKey("Names") && node->HasKey("Kids")) << objnum;
  }
  // The first leaf took a and b (before every key) and g (after its last).
  EXPECT_EQ(doc->GetObjectTable()->GetObject(3)->AsDictionary()->GetArray("Names")->GetCount(), 12);
}

// Regression: the root's own Limits, which the search no longer reads, were
// left short of a name added to a leaf the search found, so a saved tree's
// root said less than its kids held.
TEST(NameTreeSetValue, RootLimitsTakeEveryAddedName) {
  struct Case {
    const char* name;
    std::vector<std::string> objects;
    const char* low;
    const char* high;
  } cases[] = {
      {"z", {kCatalogWithDests, "<< /Limits [(m) (m)] /Names [(m) 1] >>"}, "m", "z"},
      {"a", {kCatalogWithDests, "<< /Limits [(m) (m)] /Names [(m) 1] >>"}, "a", "m"},
      // A kid without Limits takes every name, the root's still widen.
      {"z",
       {kCatalogWithDests, "<< /Limits [(a) (c)] /Kids [3 0 R] >>", "<< /Names [(a) 1 (c) 2] >>"},
       "a",
       "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedPdf pdf(c.objects);
    CPDF_Document* doc = pdf.document();
    ASSERT_TRUE(doc);
    CPDF_NameTree tree(doc, "Dests");
    EXPECT_GE(tree.SetValue(doc, "Dests", W(c.name), CPDF_Number::Create(9)), 0);
    const CPDF_Array* limits =
        doc->GetObjectTable()->GetObject(2)->AsDictionary()->GetArray("Limits");
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->GetString(0), CKL_ByteString(c.low));
    EXPECT_EQ(limits->GetString(1), CKL_ByteString(c.high));
  }
}

TEST(NameTreeSetValue, ReturnedPositionsMatchAfterRandomInserts) {
  OpenedPdf pdf({"<< /Type /Catalog >>"});
  CPDF_Document* doc = pdf.document();
  std::vector<std::string> keys;
  for (int i = 0; i < 500; ++i) keys.push_back("k" + std::to_string(i * 7919 % 1000));
  std::shuffle(keys.begin(), keys.end(), std::mt19937(5));
  CPDF_NameTree tree(doc, "Dests");
  for (const std::string& key : keys) {
    int position = tree.SetValue(doc, "Dests", W(key), CPDF_Number::Create(1));
    EXPECT_EQ(position, tree.GetIndex(W(key)));
  }
  std::sort(keys.begin(), keys.end());
  ASSERT_EQ(tree.GetCount(), 500);
  for (int i = 0; i < 500; ++i) {
    CKL_WideString key;
    ASSERT_TRUE(tree.LookupValueByIndex(i, key));
    EXPECT_EQ(U8(key), keys[i]);
  }
}

TEST(NameTreeRemove, ByNameAndByPosition) {
  OpenedPdf pdf({kCatalogWithDests, "<< /Kids [3 0 R 4 0 R] >>",
                 "<< /Limits [(a) (c)] /Names [(a) 1 (c) 2] >>",
                 "<< /Limits [(x) (z)] /Names [(x) 3 (y) 4 (z) 5] >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  EXPECT_FALSE(tree.Remove(5, CKL_WideString()));
  EXPECT_FALSE(tree.Remove(-1, CKL_WideString()));
  EXPECT_FALSE(tree.Remove(0, W("b")));
  EXPECT_EQ(tree.GetCount(), 5);
  EXPECT_TRUE(tree.Remove(3, CKL_WideString()));  // y
  EXPECT_EQ(tree.GetIndex(W("y")), -1);
  EXPECT_TRUE(tree.Remove(0, W("c")));
  EXPECT_EQ(tree.GetCount(), 3);
  EXPECT_EQ(tree.GetIndex(W("z")), 2);
}

// Walks that a damaged tree would make exponential or endless end at once,
// and the walks agree on positions.
void ExpectWalksAgree(CPDF_NameTree& tree, int expected_count) {
  const int count = tree.GetCount();
  EXPECT_EQ(count, expected_count);
  for (int i = 0; i < count; ++i) {
    CKL_WideString key;
    CPDF_Object* value = tree.LookupValueByIndex(i, key);
    ASSERT_TRUE(value) << i;
    EXPECT_EQ(tree.GetIndex(key), i) << U8(key);
    EXPECT_EQ(tree.LookupValue(key), value) << U8(key);
  }
}

TEST(NameTreeMend, KidListedTwiceAtEveryLevel) {
  std::vector<std::string> objects = {kCatalogWithDests};
  for (int depth = 0; depth < 32; ++depth) {
    const std::string kid = std::to_string(depth + 3) + " 0 R";
    objects.push_back("<< /Kids [" + kid + " " + kid + "] >>");
  }
  objects.push_back("<< /Names [(a) 1 (b) 2] >>");
  OpenedPdf pdf(objects);
  CPDF_NameTree tree(pdf.document(), "Dests");
  ExpectWalksAgree(tree, 2);
  EXPECT_EQ(tree.GetIndex(W("c")), -1);
  EXPECT_GE(tree.SetValue(pdf.document(), "Dests", W("c"), CPDF_Number::Create(3)), 0);
  ExpectWalksAgree(tree, 3);
  EXPECT_TRUE(tree.Remove(0, W("c")));
  EXPECT_FALSE(tree.Remove(0, W("c")));
}

TEST(NameTreeMend, KidsLeadingBackToTheRootTwice) {
  OpenedPdf pdf({kCatalogWithDests, "<< /Kids [3 0 R 4 0 R] >>", "<< /Names [(a) 1 (b) 2] >>",
                 "<< /Kids [2 0 R 2 0 R 5 0 R 2 0 R] >>", "<< /Names [(c) 3 (d) 4] >>"});
  CPDF_NameTree tree(pdf.document(), "Dests");
  ExpectWalksAgree(tree, 4);
  EXPECT_EQ(tree.GetIndex(W("d")), 3);
  EXPECT_EQ(tree.SetValue(pdf.document(), "Dests", W("e"), CPDF_Number::Create(5)), 4);
  ExpectWalksAgree(tree, 5);
}

}  // namespace
}  // namespace nametree_test
