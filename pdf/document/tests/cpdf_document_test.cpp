// The document: page lookup by walking the page tree, page indexes, page
// counting, visits and page-tree edits on trees built in memory (balanced,
// flat, mixed, with lying counts, cycles, shared subtrees, odd kids and
// absurd depth); catalog reading through a loader; the per-document
// records of the page-data and render modules.
#include "pdf/document/cpdf_document.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"

namespace {

using Pages = std::vector<KL_UINT32>;

std::string Refs(const Pages& objnums) {
  std::string text;
  for (KL_UINT32 objnum : objnums) text += std::to_string(objnum) + " 0 R ";
  return text;
}

// A document without a file whose objects are written as PDF text; object 1
// is the catalog and object 2 the root Pages node unless a test says
// otherwise.
class TreeDoc {
 public:
  TreeDoc() : doc_(CPDF_Document::ConstructNew()) {}

  CPDF_Document* doc() { return doc_.get(); }
  CPDF_IndirectObjectTable* table() { return doc_->GetObjectTable(); }

  void Put(KL_UINT32 objnum, const std::string& body) {
    std::string text = std::to_string(objnum) + " 0 obj " + body + " endobj";
    ASSERT_NE(table()->ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>(text.data()),
                                             static_cast<KL_UINT32>(text.size())),
              nullptr)
        << text;
  }
  void Page(KL_UINT32 objnum) { Put(objnum, "<< /Type /Page >>"); }
  void Node(KL_UINT32 objnum, const Pages& kids, int count) {
    Put(objnum,
        "<< /Type /Pages /Kids [" + Refs(kids) + "] /Count " + std::to_string(count) + " >>");
  }
  // Makes object 1 the catalog over the Pages node and reads the page count.
  void Open(KL_UINT32 pages = 2) {
    Put(1, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    doc_->SetRootObject(1);
    doc_->RebuildPageList();
  }
  CPDF_Dictionary* Dict(KL_UINT32 objnum) {
    CPDF_Object* object = table()->GetObject(objnum);
    return object ? object->GetDict() : nullptr;
  }

  // The object numbers PageDictAt gives, 0 for a null page.
  Pages Lookup() {
    Pages pages;
    for (KL_INT32 i = 0; i < doc_->PageCount(); ++i) {
      CPDF_Dictionary* page = doc_->PageDictAt(i);
      pages.push_back(page ? page->GetObjNum() : 0);
    }
    return pages;
  }
  // The object numbers VisitPages gives, stopping after limit pages.
  Pages Visit(size_t limit = SIZE_MAX) {
    struct Recorder : IPDF_PageVisitor {
      Pages pages;
      size_t limit;
      bool VisitPage(CPDF_Dictionary* page) override {
        pages.push_back(page->GetObjNum());
        return pages.size() < limit;
      }
    } recorder;
    recorder.limit = limit;
    doc_->VisitPages(&recorder);
    return recorder.pages;
  }
  // The index IndexOfPage finds by searching the tree, with no page known.
  KL_INT32 SearchIndex(KL_UINT32 objnum) {
    doc_->RebuildPageList();
    return doc_->IndexOfPage(objnum);
  }

 private:
  std::unique_ptr<CPDF_Document> doc_;
};

// Writes a balanced tree below node `self`: `depth` levels of nodes with
// `fanout` kids each, pages at the bottom. Returns the page count; pages
// are collected in document order.
int WriteBalanced(TreeDoc& tree, KL_UINT32 self, int depth, int fanout, KL_UINT32& next,
                  Pages& pages) {
  Pages kids;
  for (int i = 0; i < fanout; ++i) kids.push_back(next++);
  int count = 0;
  for (KL_UINT32 kid : kids) {
    if (depth == 1) {
      tree.Put(kid, "<< /Type /Page /Parent " + std::to_string(self) + " 0 R >>");
      pages.push_back(kid);
      ++count;
    } else {
      count += WriteBalanced(tree, kid, depth - 1, fanout, next, pages);
    }
  }
  tree.Node(self, kids, count);
  return count;
}

Pages Balanced(TreeDoc& tree, int depth, int fanout) {
  KL_UINT32 next = 3;
  Pages pages;
  WriteBalanced(tree, 2, depth, fanout, next, pages);
  tree.Open();
  return pages;
}

// Root kids: a node of two pages, a page, a node holding a node of one page
// and a page: the walk meets every kind of kid in every position.
Pages Mixed(TreeDoc& tree) {
  tree.Node(2, {10, 5, 11}, 5);
  tree.Node(10, {3, 4}, 2);
  tree.Page(3);
  tree.Page(4);
  tree.Page(5);
  tree.Node(11, {12, 7}, 2);
  tree.Node(12, {6}, 1);
  tree.Page(6);
  tree.Page(7);
  tree.Open();
  return {3, 4, 5, 6, 7};
}

struct Shape {
  const char* name;
  std::function<Pages(TreeDoc&)> build;
};

class DocumentShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(DocumentShapeTest, LookupSearchAndVisitAgreeWithDocumentOrder) {
  TreeDoc tree;
  Pages expected = GetParam().build(tree);
  CPDF_Document* doc = tree.doc();
  ASSERT_EQ(doc->PageCount(), static_cast<KL_INT32>(expected.size()));
  EXPECT_EQ(tree.Visit(), expected);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(tree.SearchIndex(expected[i]), static_cast<KL_INT32>(i)) << "page " << i;
  // Each walk may start where the one before it stopped; in any order of
  // lookups the pages are the same.
  std::vector<size_t> backwards, odd_then_even;
  for (size_t i = expected.size(); i-- > 0;) backwards.push_back(i);
  for (size_t i = 1; i < expected.size(); i += 2) odd_then_even.push_back(i);
  for (size_t i = 0; i < expected.size(); i += 2) odd_then_even.push_back(i);
  for (const std::vector<size_t>& order : {backwards, odd_then_even}) {
    doc->RebuildPageList();
    for (size_t i : order) {
      CPDF_Dictionary* page = doc->PageDictAt(static_cast<KL_INT32>(i));
      EXPECT_EQ(page ? page->GetObjNum() : 0, expected[i]) << "page " << i;
    }
  }
  doc->RebuildPageList();
  EXPECT_EQ(tree.Lookup(), expected);
  // With every page known the page list answers.
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(doc->IndexOfPage(expected[i]), static_cast<KL_INT32>(i));
  // The catalog, the root node and unknown numbers are no pages.
  for (KL_UINT32 objnum : {0u, 1u, 2u, 999u}) EXPECT_EQ(tree.SearchIndex(objnum), -1) << objnum;
  EXPECT_EQ(doc->PageDictAt(-1), nullptr);
  EXPECT_EQ(doc->PageDictAt(doc->PageCount()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DocumentShapeTest,
    ::testing::Values(Shape{"Flat", [](TreeDoc& t) { return Balanced(t, 1, 10); }},
                      Shape{"Balanced", [](TreeDoc& t) { return Balanced(t, 3, 3); }},
                      Shape{"Mixed", [](TreeDoc& t) { return Mixed(t); }}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The view's measuring thread looks pages up while the interface thread
// looks up the pages it draws: both walks go through the one document's page
// list and last-walk record, and each must still land on its own page.
TEST(DocumentTest, PageLookupsFromTwoThreadsFindTheirPages) {
  TreeDoc tree;
  const Pages expected = Balanced(tree, 3, 12);
  CPDF_Document* doc = tree.doc();
  ASSERT_EQ(doc->PageCount(), static_cast<KL_INT32>(expected.size()));
  const KL_INT32 count = doc->PageCount();
  for (int round = 0; round < 40; ++round) {
    doc->RebuildPageList();
    std::atomic<int> wrong{0};
    auto walk = [&](bool forwards) {
      for (KL_INT32 n = 0; n < count; ++n) {
        const KL_INT32 i = forwards ? n : count - 1 - n;
        CPDF_Dictionary* page = doc->PageDictAt(i);
        if (!page || page->GetObjNum() != expected[static_cast<size_t>(i)]) ++wrong;
      }
    };
    std::thread other(walk, false);
    walk(true);
    other.join();
    ASSERT_EQ(wrong.load(), 0) << "round " << round;
    // Every page is known now, whichever walk remembered it.
    for (KL_INT32 i = 0; i < count; ++i)
      ASSERT_EQ(doc->IndexOfPage(expected[static_cast<size_t>(i)]), i);
  }
}

TEST(DocumentTest, IndexSearchSkipsPagesAlreadyKnown) {
  // Looking up one page remembers the pages before it; the search then
  // skips whole subtrees by their Count and must still land on the right
  // index in every kind of node.
  struct Case {
    KL_INT32 known;
    KL_INT32 sought;
  } cases[] = {{0, 26}, {5, 8}, {13, 20}, {13, 14}, {8, 9}, {25, 26}, {26, 3}};
  for (const Case& c : cases) {
    TreeDoc tree;
    Pages pages = Balanced(tree, 3, 3);
    ASSERT_NE(tree.doc()->PageDictAt(c.known), nullptr);
    EXPECT_EQ(tree.doc()->IndexOfPage(pages[c.sought]), c.sought)
        << "known " << c.known << " sought " << c.sought;
  }
}

TEST(DocumentTest, RootWithoutKidsIsTheOnlyPage) {
  TreeDoc tree;
  tree.Put(2, "<< /Type /Pages /MediaBox [0 0 10 10] >>");
  tree.Open();
  EXPECT_EQ(tree.doc()->PageCount(), 1);
  EXPECT_EQ(tree.Lookup(), Pages({2}));
  EXPECT_EQ(tree.Visit(), Pages({2}));
}

TEST(DocumentTest, NoCatalogOrPagesMeansNoPages) {
  TreeDoc tree;
  EXPECT_EQ(tree.doc()->CountTreePages(), 0);
  tree.Open(/*pages=*/77);
  EXPECT_EQ(tree.doc()->PageCount(), 0);
  EXPECT_EQ(tree.doc()->IndexOfPage(3), -1);
  EXPECT_EQ(tree.Visit(), Pages());
  EXPECT_EQ(tree.doc()->InsertNewPage(0) != nullptr, true);
  EXPECT_EQ(tree.doc()->PageCount(), 0);
}

TEST(DocumentTest, CountsOutsideTheTrustedRangeAreRecountedAndWrittenBack) {
  struct Case {
    const char* count;
    KL_INT32 pages;
    bool rewritten;
  } cases[] = {{"0", 3, true},          {"70000", 3, true}, {"-3", 3, true},
               {"65534", 65534, false}, {"3", 3, false},    {"/Three", 3, true}};
  for (const Case& c : cases) {
    TreeDoc tree;
    tree.Put(2, std::string("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count ") + c.count + " >>");
    for (KL_UINT32 page : {3u, 4u, 5u}) tree.Page(page);
    tree.Open();
    EXPECT_EQ(tree.doc()->PageCount(), c.pages) << c.count;
    CPDF_Dictionary* root = tree.Dict(2);
    EXPECT_EQ(root->IsModified(), c.rewritten) << c.count;
    if (c.rewritten) {
      EXPECT_EQ(root->GetInteger("Count"), 3) << c.count;
    }
  }
}

TEST(DocumentTest, CountThatClaimsTooManyPagesLeavesTheMissingOnesNull) {
  TreeDoc tree;
  tree.Node(2, {10, 5}, 6);
  tree.Node(10, {3, 4}, 4);
  for (KL_UINT32 page : {3u, 4u, 5u}) tree.Page(page);
  tree.Open();
  ASSERT_EQ(tree.doc()->PageCount(), 6);
  // Node 10 claims 4 pages, so the page after it stands at index 4.
  EXPECT_EQ(tree.Lookup(), Pages({3, 4, 0, 0, 5, 0}));
  EXPECT_EQ(tree.Visit(), Pages({3, 4, 5}));
}

TEST(DocumentTest, KidsThatAreNoDictionariesAreSkipped) {
  TreeDoc tree;
  tree.Put(2,
           "<< /Type /Pages /Kids [3 0 R 42 null /Name (text) [5 0 R] 99 0 R 4 0 R] /Count 0 >>");
  tree.Page(3);
  tree.Page(4);
  tree.Page(5);
  tree.Open();
  EXPECT_EQ(tree.doc()->PageCount(), 2);
  EXPECT_EQ(tree.Lookup(), Pages({3, 4}));
  EXPECT_EQ(tree.Visit(), Pages({3, 4}));
  EXPECT_EQ(tree.SearchIndex(4), 1);
  EXPECT_EQ(tree.SearchIndex(5), -1);
  // A Kids value that is no array holds nothing.
  TreeDoc odd;
  odd.Put(2, "<< /Type /Pages /Kids 3 0 R /Count 0 >>");
  odd.Page(3);
  odd.Open();
  EXPECT_EQ(odd.doc()->PageCount(), 0);
  EXPECT_EQ(odd.SearchIndex(3), -1);
}

TEST(DocumentTest, StreamKidsCountAsDictionaries) {
  TreeDoc tree;
  tree.Node(2, {3, 4}, 2);
  tree.Put(3, "<< /Type /Page /Length 0 >> stream\n\nendstream");
  tree.Page(4);
  tree.Open();
  ASSERT_EQ(tree.doc()->PageCount(), 2);
  CPDF_Dictionary* first = tree.doc()->PageDictAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetString("Type"), "Page");
  EXPECT_EQ(tree.doc()->PageDictAt(1)->GetObjNum(), 4u);
}

TEST(DocumentTest, CyclicKidsAreNotFollowedAgain) {
  // A node listing itself, and two nodes listing each other, with counts
  // to recount and counts that lie.
  struct Case {
    const char* name;
    std::map<KL_UINT32, std::string> nodes;
    Pages pages;
  };
  // Nodes 10 to 21 in a chain whose last lists the first again: a loop
  // longer than a walk keeps in place before it takes a map.
  std::map<KL_UINT32, std::string> long_loop = {{2, "[3 0 R 10 0 R] /Count 0"}};
  for (KL_UINT32 node = 10; node < 21; ++node)
    long_loop[node] = "[" + std::to_string(node + 1) + " 0 R] /Count 0";
  long_loop[21] = "[10 0 R 6 0 R 2 0 R] /Count 0";
  const Case cases[] = {
      {"long loop", long_loop, {3, 6}},
      {"self", {{2, "[3 0 R 2 0 R 4 0 R] /Count 0"}}, {3, 4}},
      {"pair", {{2, "[3 0 R 5 0 R] /Count 0"}, {5, "[6 0 R 2 0 R] /Count 0"}}, {3, 6}},
      {"lying pair", {{2, "[3 0 R 5 0 R] /Count 50"}, {5, "[2 0 R 6 0 R] /Count 49"}}, {3, 6}},
      {"deep loop",
       {{2, "[3 0 R 5 0 R] /Count 0"},
        {5, "[7 0 R] /Count 0"},
        {7, "[5 0 R 6 0 R 2 0 R] /Count 0"}},
       {3, 6}},
  };
  for (const Case& c : cases) {
    TreeDoc tree;
    for (const auto& [objnum, kids] : c.nodes)
      tree.Put(objnum, "<< /Type /Pages /Kids " + kids + " >>");
    for (KL_UINT32 page : {3u, 4u, 6u}) tree.Page(page);
    tree.Open();
    EXPECT_EQ(tree.Visit(), c.pages) << c.name;
    for (size_t i = 0; i < c.pages.size(); ++i)
      EXPECT_EQ(tree.SearchIndex(c.pages[i]), static_cast<KL_INT32>(i)) << c.name;
    EXPECT_EQ(tree.SearchIndex(999), -1) << c.name;
    Pages found = tree.Lookup();
    ASSERT_GE(found.size(), c.pages.size()) << c.name;
    EXPECT_EQ(Pages(found.begin(), found.begin() + c.pages.size()), c.pages) << c.name;
    tree.doc()->RemovePage(static_cast<KL_INT32>(c.pages.size()) + 3);
    EXPECT_EQ(tree.doc()->InsertNewPage(1) != nullptr, true) << c.name;
  }
}

TEST(DocumentTest, SharedSubtreesCostOneVisitEach) {
  // Each node lists the next one twice: 60 levels stand for 2^59 paths.
  constexpr KL_UINT32 kLevels = 60;
  TreeDoc tree;
  for (KL_UINT32 level = 0; level < kLevels - 1; ++level) {
    KL_UINT32 next = 3 + level;
    tree.Put(2 + level, "<< /Type /Pages /Kids [" + Refs({next, next}) + "] /Count " +
                            (level == 0 ? "0" : "1") + " >>");
  }
  tree.Put(2 + kLevels - 1, "<< /Type /Pages /Kids [500 0 R] /Count 1 >>");
  tree.Page(500);
  tree.Open();
  EXPECT_EQ(tree.doc()->PageCount(), 2);
  EXPECT_EQ(tree.Visit(), Pages({500}));
  EXPECT_EQ(tree.SearchIndex(500), 0);
  EXPECT_EQ(tree.SearchIndex(999), -1);
  EXPECT_EQ(tree.Lookup(), Pages({500, 500}));

  // Recounting the same tree from scratch: every count must be summed.
  TreeDoc recount;
  for (KL_UINT32 level = 0; level < kLevels - 1; ++level)
    recount.Node(2 + level, {3 + level, 3 + level}, 0);
  recount.Node(2 + kLevels - 1, {500}, 0);
  recount.Page(500);
  recount.Put(1, "<< /Type /Catalog /Pages 2 0 R >>");
  recount.doc()->SetRootObject(1);
  EXPECT_EQ(recount.doc()->CountTreePages(), 2147483647);
  EXPECT_EQ(recount.Dict(2 + kLevels - 1)->GetInteger("Count"), 1);
  EXPECT_EQ(recount.Dict(2 + kLevels - 10)->GetInteger("Count"), 512);
}

// A chain of `nodes` Pages nodes, each the only kid of the one above, with
// page 5000 at the bottom.
void WriteChain(TreeDoc& tree, KL_UINT32 nodes, int count) {
  for (KL_UINT32 i = 0; i < nodes; ++i) {
    KL_UINT32 kid = i + 1 < nodes ? 3 + i : 5000;
    tree.Node(2 + i, {kid}, count);
  }
  tree.Page(5000);
  tree.Open();
}

TEST(DocumentTest, WalksStopAtTheDepthLimit) {
  for (KL_UINT32 nodes : {1024u, 1025u}) {
    TreeDoc tree;
    WriteChain(tree, nodes, 1);
    bool reachable = nodes <= static_cast<KL_UINT32>(CPDF_Document::kMaxPageTreeDepth);
    ASSERT_EQ(tree.doc()->PageCount(), 1) << nodes;
    EXPECT_EQ(tree.Lookup(), Pages({reachable ? 5000u : 0u})) << nodes;
    EXPECT_EQ(tree.SearchIndex(5000), reachable ? 0 : -1) << nodes;
    EXPECT_EQ(tree.Visit(), reachable ? Pages({5000}) : Pages()) << nodes;
    tree.doc()->RemovePage(0);
    EXPECT_EQ(tree.Dict(2)->GetInteger("Count"), reachable ? 0 : 1) << nodes;
  }
}

TEST(DocumentTest, CountingStopsAtItsDepthLimit) {
  for (KL_UINT32 nodes : {129u, 130u}) {
    TreeDoc tree;
    WriteChain(tree, nodes, 0);
    EXPECT_EQ(tree.doc()->PageCount(), nodes <= 129 ? 1 : 0) << nodes;
  }
}

// Checks that every node's Count is the number of pages below it and each
// kid's Parent names its node.
void ExpectConsistentTree(TreeDoc& tree, KL_UINT32 node_objnum) {
  std::function<int(CPDF_Dictionary*)> check = [&](CPDF_Dictionary* node) {
    int pages = 0;
    CPDF_Array* kids = node->GetArray("Kids");
    for (KL_INT32 i = 0; kids && i < kids->GetCount(); ++i) {
      CPDF_Dictionary* kid = kids->GetDict(i);
      EXPECT_EQ(kid->GetRawValue("Parent")->AsReference()->GetRefObjNum(), node->GetObjNum());
      pages += kid->HasKey("Kids") ? check(kid) : 1;
    }
    EXPECT_EQ(node->GetInteger("Count"), pages) << "node " << node->GetObjNum();
    return pages;
  };
  check(tree.Dict(node_objnum));
}

TEST(DocumentTest, InsertAndRemoveKeepCountsAndPageListInStep) {
  TreeDoc tree;
  Pages model = Balanced(tree, 2, 3);
  CPDF_Document* doc = tree.doc();
  // Give the balanced tree's nodes Parents so the check covers them.
  for (KL_UINT32 node : {3u, 4u, 5u}) tree.Dict(node)->PutReference("Parent", tree.table(), 2);

  struct Step {
    bool insert;
    KL_INT32 index;
  } steps[] = {{true, 0},  {true, 10}, {true, 5},  {false, 0}, {false, 10},
               {false, 4}, {true, 3},  {false, 8}, {true, 8},  {false, 0}};
  for (const Step& step : steps) {
    // Half the steps start from a page list with nothing known.
    if (step.index % 2) doc->RebuildPageList();
    if (step.insert) {
      CPDF_Dictionary* page = doc->InsertNewPage(step.index);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->GetString("Type"), "Page");
      model.insert(model.begin() + step.index, page->GetObjNum());
    } else {
      doc->RemovePage(step.index);
      model.erase(model.begin() + step.index);
    }
    SCOPED_TRACE(testing::Message() << (step.insert ? "insert " : "remove ") << step.index);
    EXPECT_EQ(tree.Lookup(), model);
    ExpectConsistentTree(tree, 2);
    doc->RebuildPageList();
    EXPECT_EQ(tree.Lookup(), model);
  }
}

TEST(DocumentTest, InsertingAtThePageCountAppendsToTheRootKids) {
  TreeDoc tree;
  Balanced(tree, 2, 2);
  CPDF_Document* doc = tree.doc();
  CPDF_Dictionary* page = doc->InsertNewPage(doc->PageCount());
  ASSERT_NE(page, nullptr);
  CPDF_Array* root_kids = tree.Dict(2)->GetArray("Kids");
  ASSERT_EQ(root_kids->GetCount(), 3);
  EXPECT_EQ(root_kids->GetDict(2), page);
  EXPECT_EQ(page->GetDict("Parent"), tree.Dict(2));
  EXPECT_EQ(tree.Dict(2)->GetInteger("Count"), 5);
  EXPECT_EQ(doc->IndexOfPage(page->GetObjNum()), 4);
}

TEST(DocumentTest, RefusedInsertionsAndRemovalsChangeNothing) {
  TreeDoc tree;
  // The root claims 12 pages and has 9: there is no page at 10 to insert
  // before or to remove.
  tree.Node(2, {3, 4, 5}, 12);
  tree.Node(3, {6, 7, 8}, 3);
  tree.Node(4, {9, 10, 11}, 3);
  tree.Node(5, {12, 13, 14}, 3);
  for (KL_UINT32 page = 6; page <= 14; ++page) tree.Page(page);
  tree.Open();
  CPDF_Document* doc = tree.doc();
  Pages before = tree.Lookup();
  CPDF_Dictionary* page = doc->InsertNewPage(13);  // beyond the root's Count
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(doc->InsertPageDict(-1, page), -1);
  EXPECT_EQ(doc->InsertPageDict(10, page), -1);
  doc->RemovePage(10);
  doc->RemovePage(12);
  doc->RemovePage(-1);
  CPDF_ObjectPtr<CPDF_Dictionary> direct(CPDF_Dictionary::Create());
  EXPECT_EQ(doc->InsertPageDict(0, direct.get()), -1);
  EXPECT_EQ(doc->InsertPageDict(0, nullptr), -1);
  EXPECT_EQ(tree.Lookup(), before);
  EXPECT_EQ(tree.Dict(2)->GetInteger("Count"), 12);
  EXPECT_FALSE(page->HasKey("Parent"));
}

TEST(DocumentTest, VisitStopsWhenTheVisitorSaysSo) {
  TreeDoc tree;
  Mixed(tree);
  EXPECT_EQ(tree.Visit(2), Pages({3, 4}));
  EXPECT_EQ(tree.Visit(3), Pages({3, 4, 5}));
  tree.doc()->VisitPages(nullptr);
}

TEST(DocumentTest, ContentSharedWithOtherPage) {
  TreeDoc tree;
  tree.Node(2, {3, 4, 5, 6}, 4);
  tree.Put(3, "<< /Type /Page /Contents 10 0 R >>");
  tree.Put(4, "<< /Type /Page /Contents [11 0 R 10 0 R] >>");
  tree.Put(5, "<< /Type /Page /Contents 12 0 R >>");
  tree.Put(6, "<< /Type /Page /Contents 13 0 R >>");
  tree.Put(13, "[14 0 R]");
  tree.Open();
  struct Case {
    KL_UINT32 content;
    KL_UINT32 page;
    bool shared;
  } cases[] = {{10, 3, true}, {10, 4, true},  {11, 4, false}, {12, 5, false},
               {14, 3, true}, {14, 6, false}, {13, 3, true},  {99, 3, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(tree.doc()->ContentSharedWithOtherPage(c.content, tree.Dict(c.page)), c.shared)
        << c.content << " on " << c.page;
  }
}

TEST(DocumentTest, InitEmptyMakesCatalogPagesAndInfo) {
  std::unique_ptr<CPDF_Document> doc = CPDF_Document::ConstructNew();
  ASSERT_TRUE(doc->InitEmpty());
  CPDF_Dictionary* root = doc->GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetObjNum(), 1u);
  EXPECT_EQ(root->GetString("Type"), "Catalog");
  CPDF_Dictionary* pages = root->GetDict("Pages");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->GetObjNum(), 2u);
  EXPECT_EQ(pages->GetString("Type"), "Pages");
  EXPECT_EQ(pages->GetInteger("Count"), 0);
  EXPECT_EQ(pages->GetArray("Kids")->GetCount(), 0);
  ASSERT_NE(doc->GetInfo(), nullptr);
  EXPECT_EQ(doc->GetInfo()->GetObjNum(), 3u);
  EXPECT_EQ(doc->PageCount(), 0);

  CPDF_Dictionary* first = doc->InsertNewPage(0);
  CPDF_Dictionary* second = doc->InsertNewPage(1);
  EXPECT_EQ(doc->InsertNewPage(0)->GetObjNum(), 6u);
  EXPECT_EQ(doc->PageCount(), 3);
  EXPECT_EQ(doc->PageDictAt(1), first);
  EXPECT_EQ(doc->PageDictAt(2), second);
  EXPECT_EQ(pages->GetInteger("Count"), 3);
  EXPECT_EQ(doc->PermissionBits(), 0xFFFFFFFFu);
  EXPECT_TRUE(doc->HasOwnerAccess());
}

// An inline object moves into the table and leaves a reference in its
// slot; a stream's dictionary is refused, since the stream keeps owning it.
TEST(DocumentTest, AddObjectInPlaceMovesInlineObjectsButNotAStreamsDictionary) {
  std::unique_ptr<CPDF_Document> doc = CPDF_Document::ConstructNew();
  ASSERT_TRUE(doc->InitEmpty());
  CPDF_Dictionary* root = doc->GetRoot();
  root->Put("Inline", CPDF_Dictionary::Create());
  root->Put("S", CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create()));
  CPDF_Dictionary* inline_dict = root->GetDict("Inline");
  CPDF_Stream* stream = root->GetStream("S");
  ASSERT_NE(inline_dict, nullptr);
  ASSERT_NE(stream, nullptr);
  CPDF_IndirectObjectTable* table = doc->GetObjectTable();

  const KL_UINT32 objnum = PDF_AddObjectInPlace(table, inline_dict);
  EXPECT_NE(objnum, 0u);
  EXPECT_EQ(inline_dict->GetObjNum(), objnum);
  ASSERT_NE(root->GetRawValue("Inline"), nullptr);
  EXPECT_NE(root->GetRawValue("Inline")->AsReference(), nullptr);
  EXPECT_EQ(root->GetDict("Inline"), inline_dict);

  EXPECT_EQ(PDF_AddObjectInPlace(table, stream->GetDict()), 0u);
  EXPECT_EQ(stream->GetDict()->GetObjNum(), 0u);
  EXPECT_EQ(stream->GetDict()->GetParent(), stream);
}

TEST(DocumentTest, FormTestWithoutLoaderLooksAtTheHeldObject) {
  TreeDoc tree;
  tree.Put(20, "<< /Subtype /Form /Length 2 >> stream\nab\nendstream");
  tree.Put(21, "<< /Subtype /Image /Length 2 >> stream\nab\nendstream");
  tree.Put(22, "<< /Subtype /Form >>");
  struct Case {
    KL_UINT32 objnum;
    bool form;
  } cases[] = {{20, true}, {21, false}, {22, false}, {23, false}};
  for (const Case& c : cases) {
    bool is_form = !c.form;
    EXPECT_TRUE(tree.doc()->IsFormXObject(c.objnum, is_form)) << c.objnum;
    EXPECT_EQ(is_form, c.form) << c.objnum;
  }
}

// A file parser stand-in: objects written as PDF text, a trailer's Root,
// Info and ID, and a security handler's answers.
class TextLoader final : public IPDF_ObjectLoader {
 public:
  std::map<KL_UINT32, std::string> objects;
  KL_UINT32 root = 0;
  KL_UINT32 info = 0;
  KL_UINT32 max_objnum = 40;
  CPDF_ObjectPtr<CPDF_Array> id;
  std::vector<KL_UINT32> form_queries;
  std::vector<KL_UINT32> loads;

  KL_UINT32 RootObjectNumber() override { return root; }
  KL_UINT32 InfoObjectNumber() override { return info; }
  CPDF_Object* LoadObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                          CPDF_ParseOptions* options) override {
    loads.push_back(objnum);
    auto it = objects.find(objnum);
    if (it == objects.end()) return nullptr;
    IKL_MemoryStream* stream = KL_CreateMemoryStream(reinterpret_cast<KL_BYTE*>(it->second.data()),
                                                     it->second.size(), false);
    CPDF_ObjectParser parser;
    parser.Attach(stream, 0);
    CPDF_Object* object = parser.ReadObject(table, objnum, 0, 0, options);
    parser.Attach(nullptr, 0);
    stream->Release();
    return object;
  }
  KL_UINT32 MaxObjectNumber() override { return max_objnum; }
  CPDF_Array* GetFileID() override { return id.get(); }
  CPDF_Dictionary* EncryptionDictionary() override { return nullptr; }
  KL_DWORD PermissionBits() override { return 0xFFFFF0C4; }
  bool HasOwnerAccess() override { return false; }
  bool IsFormXObject(KL_UINT32 objnum, bool& is_form) override {
    form_queries.push_back(objnum);
    is_form = objnum == 30;
    return true;
  }
  void FreeXrefEntry(KL_UINT32) override {}
  void RefreshStreamOffset(CPDF_Stream*) override {}
  bool MoveStreamBodyToFile(CPDF_Stream*) override { return false; }
  KL_BYTE LoadObjectType(CPDF_IndirectObjectTable*, KL_UINT32) override { return 0; }
};

TEST(DocumentTest, ReadCatalogTakesRootInfoIdsAndPageCountFromTheLoader) {
  TextLoader loader;
  loader.objects[7] = "<< /Type /Catalog /Pages 8 0 R >>";
  loader.objects[8] = "<< /Type /Pages /Kids [9 0 R 10 0 R] /Count 0 >>";
  loader.objects[9] = "<< /Type /Page >>";
  loader.objects[10] = "<< /Type /Page >>";
  loader.objects[11] = "<< /Title (T) >>";
  loader.root = 7;
  loader.info = 11;
  loader.id.reset(CPDF_Array::Create());
  loader.id->AppendString("first");
  loader.id->AppendString("second");
  CPDF_Document doc(&loader);
  doc.ReadCatalog();
  ASSERT_NE(doc.GetRoot(), nullptr);
  EXPECT_EQ(doc.GetRoot()->GetObjNum(), 7u);
  ASSERT_NE(doc.GetInfo(), nullptr);
  EXPECT_EQ(doc.GetInfo()->GetString("Title"), "T");
  EXPECT_EQ(doc.GetID1(), "first");
  EXPECT_EQ(doc.GetID2(), "second");
  EXPECT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(doc.PageDictAt(1)->GetObjNum(), 10u);
  EXPECT_EQ(doc.GetObjectTable()->GetLastObjNum(), 40u);
  EXPECT_EQ(doc.PermissionBits(), 0xFFFFF0C4u);
  EXPECT_FALSE(doc.HasOwnerAccess());

  // File objects are asked of the loader; numbers beyond the file are the
  // document's own.
  bool is_form = false;
  EXPECT_TRUE(doc.IsFormXObject(30, is_form));
  EXPECT_TRUE(is_form);
  CPDF_Dictionary* form_dict = CPDF_Dictionary::Create();
  form_dict->PutName("Subtype", "Form");
  CPDF_Stream* form = CPDF_Stream::Create(nullptr, 0, form_dict);
  KL_UINT32 own = doc.GetObjectTable()->AddObject(form);
  EXPECT_EQ(own, 41u);
  EXPECT_TRUE(doc.IsFormXObject(own, is_form));
  EXPECT_TRUE(is_form);
  EXPECT_EQ(loader.form_queries, std::vector<KL_UINT32>({30}));
}

TEST(DocumentTest, PagesOfFlatNodesLoadWithoutTheirSiblings) {
  // Opening a large document at a late page, or going through it page by
  // page, must not parse every page before the one asked for.
  constexpr KL_UINT32 kPages = 2000;
  TextLoader loader;
  loader.max_objnum = 3 * kPages;
  loader.root = 1;
  loader.objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
  std::string leaves;
  std::string top;
  for (KL_UINT32 leaf = 0; leaf < kPages / 1000; ++leaf) {
    KL_UINT32 node = 10 + leaf;
    top += std::to_string(node) + " 0 R ";
    Pages kids;
    for (KL_UINT32 i = 0; i < 1000; ++i) {
      KL_UINT32 page = 100 + leaf * 1000 + i;
      kids.push_back(page);
      loader.objects[page] = "<< /Type /Page /N " + std::to_string(leaf * 1000 + i) + " >>";
    }
    loader.objects[node] = "<< /Type /Pages /Kids [" + Refs(kids) + "] /Count 1000 >>";
  }
  loader.objects[2] =
      "<< /Type /Pages /Kids [" + top + "] /Count " + std::to_string(kPages) + " >>";
  CPDF_Document doc(&loader);
  doc.ReadCatalog();
  ASSERT_EQ(doc.PageCount(), static_cast<KL_INT32>(kPages));
  CPDF_Dictionary* late = doc.PageDictAt(1500);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->GetInteger("N"), 1500);
  EXPECT_EQ(loader.loads, std::vector<KL_UINT32>({1, 2, 10, 11, 1600}));
  for (KL_INT32 i = 0; i < doc.PageCount(); ++i) ASSERT_EQ(doc.PageDictAt(i)->GetInteger("N"), i);
  EXPECT_EQ(loader.loads.size(), 5 + kPages - 1);
}

TEST(DocumentTest, ReadCatalogWithoutRootReadsNothingElse) {
  TextLoader loader;
  loader.objects[11] = "<< /Title (T) >>";
  loader.root = 7;
  loader.info = 11;
  CPDF_Document doc(&loader);
  doc.ReadCatalog();
  EXPECT_EQ(doc.GetRoot(), nullptr);
  EXPECT_EQ(doc.GetInfo(), nullptr);
  EXPECT_EQ(doc.PageCount(), 0);
}

TEST(DocumentTest, LinearizedCatalogTakesPageCountAndFirstPageFromTheDictionary) {
  TextLoader loader;
  loader.objects[7] = "<< /Type /Catalog /Pages 8 0 R >>";
  loader.objects[8] = "<< /Type /Pages /Kids [9 0 R 10 0 R 12 0 R] /Count 3 >>";
  for (KL_UINT32 page : {9u, 10u, 12u}) loader.objects[page] = "<< /Type /Page >>";
  loader.objects[20] = "<< /Type /Page /First true >>";
  loader.root = 7;
  struct Case {
    const char* dict;
    KL_INT32 count;
    KL_UINT32 first_page;  // the object PageDictAt(1) gives
  } cases[] = {{"<< /Linearized 1 /N 3 /O 20 /P 1 >>", 3, 20},
               {"<< /Linearized 1 /N 3 /O 20 >>", 3, 10},
               {"<< /Linearized 1 /N /Three /O 20 /P 1 >>", 0, 0},
               {"<< /Linearized 1 /N 4 /O (20) /P 1 >>", 4, 10}};
  for (const Case& c : cases) {
    CPDF_ObjectPtr<CPDF_Object> linearization(PDF_ParseObjectFromString(c.dict));
    CPDF_Document doc(&loader);
    doc.ReadCatalogLinearized(linearization->AsDictionary());
    EXPECT_TRUE(doc.IsLinearized());
    EXPECT_EQ(doc.PageCount(), c.count) << c.dict;
    CPDF_Dictionary* page = doc.PageDictAt(1);
    EXPECT_EQ(page ? page->GetObjNum() : 0u, c.first_page) << c.dict;
  }
}

// Page-data and render modules that record what the document asks of them.
std::vector<std::string>* g_module_log = nullptr;

class RecordingPageModule : public CPDF_PageModule {
 public:
  CPDF_DocPageData* CreateDocData(CPDF_Document*) override {
    g_module_log->push_back("create page data");
    return reinterpret_cast<CPDF_DocPageData*>(&page_data_);
  }
  void DestroyDocData(CPDF_DocPageData* data) override {
    g_module_log->push_back(data == reinterpret_cast<CPDF_DocPageData*>(&page_data_)
                                ? "destroy page data"
                                : "destroy other page data");
  }

 private:
  int page_data_ = 0;
};

class RecordingRenderModule : public CPDF_RenderModule {
 public:
  CPDF_DocRenderData* CreateDocData(CPDF_Document*) override {
    g_module_log->push_back("create render data");
    return reinterpret_cast<CPDF_DocRenderData*>(&render_data_);
  }
  void DestroyDocData(CPDF_DocRenderData* data) override {
    g_module_log->push_back(data == reinterpret_cast<CPDF_DocRenderData*>(&render_data_)
                                ? "destroy render data"
                                : "destroy other render data");
  }

 private:
  int render_data_ = 0;
};

TEST(DocumentTest, ModuleRecordsAreMadeAtCreationAndReturnedAfterPrivateData) {
  bool created = CPDF_ModuleRegistry::Instance() == nullptr;
  if (created) {
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
  }
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  std::vector<std::string> log;
  g_module_log = &log;
  registry->InitPageModule(new RecordingPageModule);
  registry->InitRenderModule(new RecordingRenderModule);
  {
    std::unique_ptr<CPDF_Document> doc = CPDF_Document::ConstructNew();
    EXPECT_NE(doc->GetPageData(), nullptr);
    EXPECT_NE(doc->GetRenderData(), nullptr);
    static int key;
    doc->SetPrivateData(&key, &log, [](void* data) {
      static_cast<std::vector<std::string>*>(data)->push_back("free private data");
    });
  }
  EXPECT_EQ(log,
            std::vector<std::string>({"create page data", "create render data", "free private data",
                                      "destroy render data", "destroy page data"}));
  registry->InitPageModule(new CPDF_PageModule);
  registry->InitRenderModule(new CPDF_RenderModule);
  g_module_log = nullptr;
  if (created) CPDF_ModuleRegistry::DestroyInstance();
}

}  // namespace
