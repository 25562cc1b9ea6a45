// The outline walker lists item dictionaries in document order, each once,
// and stays shallow on damaged or very deep outlines.
#include "pdf/interactive/cpdf_outlinewalker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace outlinewalker_test {
namespace {

using interactive_test::OpenedPdf;

std::string Titles(const std::vector<CPDF_Dictionary*>& items) {
  std::string out;
  for (CPDF_Dictionary* item : items) {
    if (!out.empty()) out += ' ';
    CKL_ByteString title = CPDF_Bookmark(item).GetTitle().UTF8Encode();
    out += static_cast<const char*>(title);
  }
  return out;
}

struct WalkCase {
  const char* name;
  std::vector<std::string> objects;
  const char* expected;
};

TEST(OutlineWalker, ListsEveryItemOnceInDocumentOrder) {
  const WalkCase cases[] = {
      {"three levels",
       {"<< /Type /Catalog /Outlines 2 0 R >>", "<< /First 3 0 R /Last 6 0 R >>",
        "<< /Title (a) /Next 6 0 R /First 4 0 R >>", "<< /Title (a1) /Next 5 0 R /First 7 0 R >>",
        "<< /Title (a2) >>", "<< /Title (b) >>", "<< /Title (a1x) >>"},
       "a a1 a1x a2 b"},
      {"last Next back to the first",
       {"<< /Type /Catalog /Outlines 2 0 R >>", "<< /First 3 0 R >>",
        "<< /Title (a) /Next 4 0 R >>", "<< /Title (b) /Next 5 0 R >>",
        "<< /Title (c) /Next 3 0 R >>"},
       "a b c"},
      {"a child whose First is its ancestor",
       {"<< /Type /Catalog /Outlines 2 0 R >>", "<< /First 3 0 R >>",
        "<< /Title (a) /First 4 0 R >>", "<< /Title (b) /First 3 0 R /Next 2 0 R >>"},
       "a b"},
      {"direct items",
       {"<< /Type /Catalog /Outlines 2 0 R >>",
        "<< /First << /Title (a) /First << /Title (a1) >> /Next << /Title (b) >> >> >>"},
       "a a1 b"},
      {"no outline", {"<< /Type /Catalog >>"}, ""},
  };
  for (const WalkCase& c : cases) {
    OpenedPdf pdf(c.objects);
    ASSERT_TRUE(pdf.document()) << c.name;
    CPDF_OutlineWalker walker(pdf.document());
    EXPECT_EQ(Titles(walker.ListAll()), c.expected) << c.name;
  }
}

TEST(OutlineWalker, SubtreeLeavesOutTheItemsSiblings) {
  OpenedPdf pdf({"<< /Type /Catalog /Outlines 2 0 R >>", "<< /First 3 0 R >>",
                 "<< /Title (a) /Next 5 0 R /First 4 0 R >>", "<< /Title (a1) >>",
                 "<< /Title (b) >>"});
  CPDF_OutlineWalker walker(pdf.document());
  CPDF_Dictionary* a = pdf.document()->GetObjectTable()->GetObject(3)->AsDictionary();
  EXPECT_EQ(Titles(walker.ListSubtree(a)), "a a1");
  EXPECT_TRUE(walker.ListSubtree(nullptr).empty());
}

// Built in memory: a chain of 200,000 nested items is listed to the depth
// bound without recursing.
TEST(OutlineWalker, DeepNestingStopsAtTheDepthBound) {
  auto document = CPDF_Document::ConstructNew();
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  CPDF_Dictionary* catalog = CPDF_Dictionary::Create();
  document->SetRootObject(table->AddObject(catalog));
  ASSERT_TRUE(document->GetRoot());
  CPDF_Dictionary* root = CPDF_Dictionary::Create();
  const KL_UINT32 root_num = table->AddObject(root);
  document->GetRoot()->PutReference("Outlines", table, root_num);
  CPDF_Dictionary* parent = root;
  for (int i = 0; i < 200000; ++i) {
    CPDF_Dictionary* item = CPDF_Dictionary::Create();
    item->PutInteger("N", i);
    parent->PutReference("First", table, table->AddObject(item));
    parent = item;
  }
  CPDF_OutlineWalker walker(document.get());
  const std::vector<CPDF_Dictionary*> items = walker.ListAll();
  ASSERT_EQ(items.size(), static_cast<size_t>(CPDF_OutlineWalker::kMaxDepth));
  EXPECT_EQ(items.back()->GetInteger("N"), CPDF_OutlineWalker::kMaxDepth - 1);
}

}  // namespace
}  // namespace outlinewalker_test
