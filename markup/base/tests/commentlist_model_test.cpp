// The Comments list model over files made with pikepdf: which annotations
// are listed and where, grouping in the five modes (checked against an
// oracle over qpdf's JSON), replies, review and marked states, navigation,
// changes through the service, page-structure changes and hostile reply
// chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annot/tests/annot_router_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "base/ckl_basicarray.h"
#include "markup/base/tests/commentlist_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "platform/win/win.h"

namespace commentlist_model_test {
namespace {

using commentlist_test::ListSetup;
using commentlist_test::Narrow;

#define NEED_FIXTURES()                           \
  if (commentlist_test::FixtureDir().empty()) {   \
    GTEST_SKIP() << commentlist_test::kNoPikepdf; \
  }

TEST(CommentListModel, GroupsOfEveryModeMatchTheOracleOverQpdfJson) {
  NEED_FIXTURES();
  int status = -1;
  pdftest::Shell("command -v qpdf >/dev/null 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "qpdf is missing";
  const std::string oracle = pdftest::Shell(
      "qpdf --json=2 --json-key=qpdf --json-key=pages " +
      pdftest::Quote(commentlist_test::FixtureDir() + "comments.pdf") + " | " PAGORY_PYTHON " " +
      pdftest::Quote(router_test::Data("comment_list_oracle.py")));
  ASSERT_FALSE(oracle.empty());
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  std::string ours;
  const struct {
    const char* name;
    int32_t mode;
  } kModes[] = {{"page", kAnnotListByPage},
                {"type", kAnnotListByType},
                {"author", kAnnotListByAuthor},
                {"date", kAnnotListByDate}};
  for (const auto& mode : kModes) {
    ASSERT_EQ(f.Model()->Regroup(f.Core(), mode.mode), 1);
    CReader_AnnotListView* view = f.View();
    for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
      CReader_AnnotListNode* group = view->GetGroupAt(g);
      ours += std::string(mode.name) + "\t" + Narrow(group->caption) + "\t" +
              std::to_string(group->GetChildCount()) + "\n";
      EXPECT_EQ(group->expanded, 0);
    }
  }
  EXPECT_EQ(ours, oracle);
}

// Regrouping sorts by exchange, which reorders comments of equal keys in its
// own way; the list must keep showing exactly that order.
TEST(CommentListModel, RegroupKeepsTheExchangeSortsOrderOfEqualKeys) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  CReader_AnnotListModel* m = f.Model();
  for (int32_t mode : {kAnnotListByAuthor, kAnnotListByType, kAnnotListByDate, kAnnotListByPage,
                       kAnnotListByAuthor}) {
    const int32_t mode_id = Reader_AnnotGroupModeId(mode);
    std::vector<CReader_AnnotListRecord*> expected;
    CReader_AnnotListView* view = f.View();
    for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
      for (int32_t i = 0; i < view->GetGroupAt(g)->GetChildCount(); ++i)
        expected.push_back(view->GetGroupAt(g)->GetChild(i)->GetRecord());
    }
    auto key = [&](CReader_AnnotListRecord* r) {
      return m->GroupText(r->dict, r->page_index, mode_id, 0, r->review_state);
    };
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
      for (size_t j = i + 1; j < expected.size(); ++j) {
        if (key(expected[i]).Compare(key(expected[j])) > 0) std::swap(expected[i], expected[j]);
      }
    }
    ASSERT_EQ(m->Regroup(f.Core(), mode), 1);
    std::vector<CReader_AnnotListRecord*> listed;
    for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
      for (int32_t i = 0; i < view->GetGroupAt(g)->GetChildCount(); ++i)
        listed.push_back(view->GetGroupAt(g)->GetChild(i)->GetRecord());
    }
    EXPECT_EQ(listed, expected) << "mode " << mode;
  }
}

TEST(CommentListModel, PageModeListsTwelveCollapsedGroupsInPageOrderBeforeAndAfterRegroup) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  const std::string expected =
      "Page 1:2, Page 2:2, Page 3:2, Page 4:2, Page 5:4, Page 6:1, Page 7:1, Page 8:1, "
      "Page 9:1, Page 10:1, Page 11:1, Page 12:5";
  EXPECT_EQ(f.Groups(), expected);
  for (int32_t g = 0; g < f.View()->GetGroupCount(); ++g)
    EXPECT_EQ(f.View()->GetGroupAt(g)->expanded, 0) << g;
  ASSERT_EQ(f.Model()->Regroup(f.Core(), kAnnotGroupPage), 1);
  EXPECT_EQ(f.Groups(), expected);
}

TEST(CommentListModel, ListsRepliesUnderTheirItemsAndLeavesOutWhatIsNeverListed) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  const std::string tree = f.Tree();
  // Scrambled in "Annots" as C, A, B: still item, reply, reply's reply.
  EXPECT_NE(tree.find("  A Alice -\n    B Bob -\n      C Carol -\n"), std::string::npos) << tree;
  // The caret is listed, its grouped strike-out and the text-edit one not.
  EXPECT_NE(f.Node("K"), nullptr);
  for (const char* never :
       {"S", "E", "S1", "S2", "MK", "TAG", "XLink", "XWidget", "XPopup", "XSound"}) {
    EXPECT_EQ(f.Node(never), nullptr) << never;
  }
  // Hidden on the page: listed, not visible.
  ASSERT_NE(f.Node("H"), nullptr);
  EXPECT_EQ(f.Node("H")->visible, 0);
  // The deepest state reply wins; the marked state is applied.
  EXPECT_EQ(f.Node("R")->GetRecord()->review_state, kAnnotReviewRejected);
  EXPECT_EQ(Narrow(f.Node("R")->GetRecord()->state_text), "no");
  EXPECT_EQ(f.Node("M")->GetRecord()->marked, 1);
  EXPECT_EQ(f.Node("A")->GetRecord()->marked, 0);
}

TEST(CommentListModel, DateGroupsNeedTwentyThreeCharactersAndStatusGroupsKeepTheirOrder) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  CReader_AnnotListModel* m = f.Model();
  EXPECT_EQ(Narrow(m->GroupText(f.Dict("D22"), 4, kAnnotGroupDate, 1, 0)), "");
  EXPECT_EQ(Narrow(m->GroupText(f.Dict("D22"), 4, kAnnotGroupDate, 0, 0)), "");
  EXPECT_EQ(Narrow(m->GroupText(f.Dict("D23"), 4, kAnnotGroupDate, 1, 0)), "5/3/26");
  EXPECT_EQ(Narrow(m->GroupText(f.Dict("D23"), 4, kAnnotGroupDate, 0, 0)), "D:20260503");
  // Status keys sort Accepted, Completed, Cancelled, Rejected, None.
  ASSERT_EQ(m->SetReviewState(f.Dict("A"), f.Dict("S1"), 0, f.Core()), 1);
  CPDF_Dictionary* completed = CPDF_Dictionary::Create();
  completed->PutString("State", "Completed");
  ASSERT_EQ(m->SetReviewState(f.Dict("K"), completed, 0, f.Core()), 1);
  ASSERT_EQ(m->Regroup(f.Core(), kAnnotListByStatus), 1);
  const std::string groups = f.Groups();
  EXPECT_EQ(groups.substr(0, groups.rfind(", ")), "Accepted:1, Completed:1, Rejected:1") << groups;
  EXPECT_EQ(groups.substr(groups.rfind(", ") + 2, 5), "None:");
  completed->Release();
}

TEST(CommentListModel, UpdateAnnotComparesCaptionsSoALaterPageCanGoBetweenPagesOneAndTwo) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  CReader_AnnotListModel* m = f.Model();
  // "Page 13" sorts between "Page 1" and "Page 2" by caption.
  ASSERT_EQ(m->UpdateAnnot(f.Dict("c1"), 12, 0, f.Core()), 1);
  EXPECT_EQ(f.Groups().substr(0, 40), "Page 1:2, Page 13:1, Page 2:1, Page 3:2,") << f.Groups();
  EXPECT_EQ(f.Node("c1")->GetRecord()->page_index, 12);
  // Into an existing group, and the emptied group goes away.
  ASSERT_EQ(m->UpdateAnnot(f.Dict("K"), 12, 0, f.Core()), 1);
  EXPECT_EQ(f.Groups().substr(0, 29), "Page 1:2, Page 13:2, Page 3:2") << f.Groups();
  // A moved item takes its replies along; a regroup restores page order.
  ASSERT_EQ(m->UpdateAnnot(f.Dict("A"), 2, 0, f.Core()), 1);
  EXPECT_NE(f.Tree().find("Page 3 -\n  c2 Carol -\n  R Carol -\n  A Alice\n    B Bob -\n"),
            std::string::npos)
      << f.Tree();
  ASSERT_EQ(m->Regroup(f.Core(), kAnnotListByPage), 1);
  EXPECT_EQ(f.Groups().substr(0, 19), "Page 1:1, Page 3:3,") << f.Groups();
}

TEST(CommentListModel, NavigationSkipsCollapsedGroupsAndRepliesOfCollapsedItems) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  CReader_AnnotListModel* m = f.Model();
  CReader_AnnotListNode* a = f.Node("A");
  // Page 1's group collapsed: nothing of it is on the walk.
  EXPECT_EQ(m->NextItem(a), nullptr);
  f.View()->GetGroupAt(0)->expanded = 1;
  f.View()->GetGroupAt(1)->expanded = 1;
  // A collapsed: its replies are skipped.
  EXPECT_EQ(m->NextItem(f.Node("c0")), a);
  EXPECT_EQ(m->NextItem(a), f.Node("c1"));
  a->expanded = 1;
  f.Node("B")->expanded = 1;
  EXPECT_EQ(m->NextItem(a), f.Node("B"));
  EXPECT_EQ(m->NextItem(f.Node("B")), f.Node("C"));
  EXPECT_EQ(m->PreviousItem(f.Node("c1")), f.Node("C"));
  EXPECT_EQ(m->PreviousItem(f.Node("c0")), nullptr);
  // Page 3's group is collapsed: the walk ends after page 2.
  EXPECT_EQ(m->NextItem(f.Node("K")), nullptr);
}

// NextItem and PreviousItem walk the tree from the node; they must answer
// what the whole navigation order says, for every node (groups included)
// under every mix of collapsed and hidden nodes, in two groupings.
TEST(CommentListModel, NextAndPreviousItemAnswerWhatTheNavigationOrderSaysInEveryState) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  CReader_AnnotListModel* m = f.Model();
  auto all_nodes = [&] {
    std::vector<CReader_AnnotListNode*> nodes;
    for (int32_t g = 0; g < f.View()->GetGroupCount(); ++g)
      nodes.push_back(f.View()->GetGroupAt(g));
    for (size_t i = 0; i < nodes.size(); ++i) {
      for (int32_t c = 0; c < nodes[i]->GetChildCount(); ++c)
        nodes.push_back(nodes[i]->GetChild(c));
    }
    return nodes;
  };
  int checked = 0;
  for (int32_t mode : {kAnnotListByPage, kAnnotListByAuthor}) {
    ASSERT_EQ(m->Regroup(f.Core(), mode), 1);
    const std::vector<CReader_AnnotListNode*> nodes = all_nodes();
    ASSERT_GT(nodes.size(), 20u);
    for (uint32_t state = 0; state < 40; ++state) {
      // A mix of states the walk must honour: about a quarter collapsed and
      // an eighth hidden, all expanded and shown first.
      uint32_t bits = state * 2654435761u;
      for (CReader_AnnotListNode* node : nodes) {
        bits = bits * 1103515245u + 12345u;
        node->expanded = state == 0 || (bits >> 16) % 4 != 0;
        if (!node->is_group) node->visible = state == 0 || (bits >> 20) % 8 != 0;
      }
      const std::vector<CReader_AnnotListNode*> order = m->NavigationOrder(f.View());
      for (CReader_AnnotListNode* node : nodes) {
        CReader_AnnotListNode* next = nullptr;
        CReader_AnnotListNode* previous = nullptr;
        const auto at = std::find(order.begin(), order.end(), node);
        if (at != order.end() && !node->is_group) {
          for (auto it = at + 1; it != order.end() && !next; ++it)
            next = (*it)->is_group ? nullptr : *it;
          for (auto it = at; it != order.begin() && !previous;)
            previous = (*--it)->is_group ? nullptr : *it;
        }
        ASSERT_EQ(m->NextItem(node), next) << "mode " << mode << " state " << state;
        ASSERT_EQ(m->PreviousItem(node), previous) << "mode " << mode << " state " << state;
        checked += next != nullptr || previous != nullptr;
      }
    }
  }
  EXPECT_GT(checked, 500);
}

TEST(CommentListModel, RemovingTheLastItemRemovesItsGroupAndTheSelectedParentClearsTheSelection) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  CReader_AnnotListModel* m = f.Model();
  ASSERT_EQ(m->SelectAnnot(f.Dict("C"), f.Core()), 1);
  EXPECT_EQ(f.View()->GetSelected(), f.Node("C"));
  // Selecting expanded the path.
  EXPECT_EQ(f.View()->GetGroupAt(0)->expanded, 1);
  ASSERT_EQ(m->RemoveAnnot(f.Dict("A"), 1, f.Core()), 1);
  EXPECT_EQ(f.View()->GetSelected(), nullptr);
  EXPECT_EQ(f.Node("B"), nullptr);
  EXPECT_EQ(f.Groups().substr(0, 16), "Page 1:1, Page 2") << f.Groups();
  ASSERT_EQ(m->RemoveAnnot(f.Dict("c0"), 1, f.Core()), 1);
  EXPECT_EQ(f.Groups().substr(0, 9), "Page 2:2,") << f.Groups();
  EXPECT_EQ(m->RemoveAnnot(f.Dict("c0"), 1, f.Core()), 0);
}

TEST(CommentListModel, ServiceCallsOnADocumentWithoutABuiltListDoNothing) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf", false);
  CReader_AnnotListModel* m = f.Model();
  EXPECT_EQ(m->AddAnnot(f.Dict("A"), 0, 1, 1, f.Core(), 1), 0);
  EXPECT_EQ(m->SelectAnnot(f.Dict("A"), f.Core()), 0);
  EXPECT_EQ(m->Regroup(f.Core(), kAnnotListByAuthor), 0);
  // A panel that was never on screen has no list yet.
  ::ShowWindow(f.parent, SW_HIDE);
  f.MakeView();
  EXPECT_EQ(m->UpdateAnnot(f.Dict("A"), 0, 1, f.Core()), 0);
  // Showing or hiding builds the list first.
  ASSERT_EQ(m->SetAnnotVisible(f.Dict("A"), 0, 1, f.Core()), 1);
  EXPECT_EQ(f.Node("A")->visible, 0);
  EXPECT_EQ(f.View()->GetGroupCount(), 12);
  // A visible request keeps a hidden annotation hidden.
  ASSERT_EQ(m->SetAnnotVisible(static_cast<CPDF_Dictionary*>(nullptr), 1, 1, f.Core()), 1);
  EXPECT_EQ(f.Node("A")->visible, 1);
  EXPECT_EQ(f.Node("H")->visible, 0);
}

TEST(CommentListModel, InsertedAndDeletedPagesShiftItemsAndListTheNewPagesComments) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  CReader_AnnotListModel* m = f.Model();
  CPDF_Document* core = f.Core();
  // Two pages before page 3: the organizer tells the listener before and
  // after; here the pages come from the document's own page list.
  m->OnPagesInserted(core, 2, 2, false);
  EXPECT_EQ(f.Node("R")->GetRecord()->page_index, 4);
  EXPECT_EQ(f.Node("K")->GetRecord()->page_index, 1);
  EXPECT_EQ(f.Groups().substr(0, 38), "Page 1:2, Page 2:2, Page 5:2, Page 6:2") << f.Groups();
  // The "new" pages 3 and 4 are the file's pages 3 and 4 still: their
  // comments are listed again.
  m->OnPagesInserted(core, 2, 2, true);
  EXPECT_EQ(f.Groups().substr(0, 48), "Page 1:2, Page 2:2, Page 3:2, Page 4:2, Page 5:2")
      << f.Groups();
  m->OnPagesDeleted(core, 2, 2, false);
  m->OnPagesDeleted(core, 2, 2, true);
  EXPECT_EQ(f.Node("R")->GetRecord()->page_index, 2);
  EXPECT_EQ(f.Groups().substr(0, 28), "Page 1:2, Page 2:2, Page 3:2") << f.Groups();
}

TEST(CommentListModel, TwoPagesInsertedByTheOrganizerBeforePageThreeAreListedAndShiftTheRest) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  // The source: another copy of the file, whose pages 1 and 2 go in.
  auto parser = pdftest::Open(commentlist_test::FixtureDir() + "comments.pdf");
  ASSERT_TRUE(parser);
  view_test::Owner owner;
  CReader_Document source(&owner);
  source.Initialize(parser->GetDocument());
  CKL_DWordArray pages;
  pages.Add(0);
  pages.Add(1);
  ASSERT_EQ(f.document->InsertPages(2, &source, &pages), 1);
  EXPECT_EQ(f.Core()->PageCount(), 14);
  EXPECT_EQ(f.Node("R")->GetRecord()->page_index, 4);
  EXPECT_EQ(f.Node("c11")->GetRecord()->page_index, 13);
  EXPECT_EQ(f.Node("K")->GetRecord()->page_index, 1);
  EXPECT_EQ(f.Groups(),
            "Page 1:2, Page 2:2, Page 3:2, Page 4:2, Page 5:2, Page 6:2, Page 7:4, Page 8:1, "
            "Page 9:1, Page 10:1, Page 11:1, Page 12:1, Page 13:1, Page 14:5");
  // The copies' reply chain came along under its item.
  CReader_AnnotListNode* copied = f.View()->GetGroupAt(2)->GetChild(1);
  ASSERT_EQ(copied->GetChildCount(), 1);
  EXPECT_EQ(Narrow(copied->GetChild(0)->GetRecord()->contents), "reply");
  // And out again.
  ASSERT_EQ(f.document->DeletePages(2, 2), 1);
  EXPECT_EQ(f.Node("R")->GetRecord()->page_index, 2);
  EXPECT_EQ(f.Groups().substr(0, 39), "Page 1:2, Page 2:2, Page 3:2, Page 4:2,") << f.Groups();
  EXPECT_EQ(f.View()->GetGroupCount(), 12);
}

TEST(CommentListModel, HostileReplyLoopsLoadAndListEveryAnnotationOfALoopOnce) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "hostile.pdf");
  EXPECT_EQ(f.Tree(), "Page 1 -\n  ME Self -\n  Q Q -\n  P P -\n  NT N -\n    NTR N -\n");
  EXPECT_EQ(f.Node("Z"), nullptr);
  CReader_AnnotListModel* m = f.Model();
  f.View()->GetGroupAt(0)->expanded = 1;
  EXPECT_EQ(m->NextItem(f.Node("ME")), f.Node("Q"));
  ASSERT_EQ(m->Regroup(f.Core(), kAnnotListByStatus), 1);
  EXPECT_EQ(f.Groups(), "None:4");
}

// The first page of the hostile file with "Annots" replaced: one dictionary per
// entry of parents (a name and the index of the one its "IRT" names, -1 for
// none), listed in the order given (indices into parents).
void PutThreads(ListSetup& f, const std::vector<std::pair<std::string, int>>& parents,
                const std::vector<size_t>& order) {
  CPDF_Document* core = f.Core();
  CPDF_IndirectObjectTable* table = core->GetObjectTable();
  std::vector<KL_UINT32> numbers;
  for (const auto& [name, parent] : parents) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Subtype", "Text");
    dict->PutRect("Rect", CKL_FloatRect(0, 20, 0, 20));
    dict->PutString("NM", name.c_str());
    if (parent >= 0) dict->PutReference("IRT", table, numbers[static_cast<size_t>(parent)]);
    numbers.push_back(table->AddObject(dict));
  }
  CPDF_Array* annots = CPDF_Array::Create();
  for (size_t i : order) annots->AppendReference(table, numbers[i]);
  CPDF_Dictionary* page = core->PageDictAt(0);
  ASSERT_TRUE(page);
  page->Put("Annots", annots);
}

void BuildList(ListSetup& f) {
  f.MakeView();
  f.View()->Refresh();
  f.ui.RunUntilIdle();
}

std::string NameOf(CReader_AnnotListNode* node) {
  return node && node->GetRecord()
             ? static_cast<const char*>(node->GetRecord()->dict->GetString("NM"))
             : "";
}

// The node of the annotation named name, found in the tree (it need not
// be in "Annots").
CReader_AnnotListNode* Listed(ListSetup& f, const std::string& name) {
  std::vector<CReader_AnnotListNode*> nodes;
  for (int32_t g = 0; g < f.View()->GetGroupCount(); ++g) nodes.push_back(f.View()->GetGroupAt(g));
  while (!nodes.empty()) {
    CReader_AnnotListNode* node = nodes.back();
    nodes.pop_back();
    if (NameOf(node) == name) return node;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) nodes.push_back(node->GetChild(i));
  }
  return nullptr;
}

TEST(CommentListModel, RepliesStandInTheirAnnotsOrderWhateverOrderTheyAreListedIn) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "hostile.pdf", false);
  // A note with 60 replies, the sixth of which has 10 of its own.
  std::vector<std::pair<std::string, int>> parents{{"top", -1}};
  for (int i = 0; i < 60; ++i) parents.emplace_back("r" + std::to_string(i), 0);
  for (int i = 0; i < 10; ++i) parents.emplace_back("rr" + std::to_string(i), 6);
  std::vector<size_t> order;
  for (size_t i = 1; i < parents.size(); ++i) order.push_back(i);
  uint32_t seed = 7;
  for (size_t i = order.size(); i > 1; --i) {
    seed = seed * 1103515245u + 12345u;
    std::swap(order[i - 1], order[(seed >> 8) % i]);
  }
  order.insert(order.begin() + 30, 0);
  PutThreads(f, parents, order);
  BuildList(f);
  auto expected = [&](int parent) {
    std::vector<std::string> names;
    for (size_t i : order)
      if (parents[i].second == parent) names.push_back(parents[i].first);
    return names;
  };
  auto children = [](CReader_AnnotListNode* node) {
    std::vector<std::string> names;
    for (int32_t i = 0; node && i < node->GetChildCount(); ++i)
      names.push_back(NameOf(node->GetChild(i)));
    return names;
  };
  EXPECT_EQ(children(f.Node("top")), expected(0));
  EXPECT_EQ(children(f.Node("r5")), expected(6));
}

// Each annotation's walk up its reply links adds what it meets that is not
// listed yet, and gives up past the walk's cap: a thread listed from the top
// is listed to its end however deep; one reached only from far below lists
// the top part that a later walk gets to.
TEST(CommentListModel, AThreadDeeperThanTheWalksCapIsListedAsFarAsAWalkReaches) {
  NEED_FIXTURES();
  constexpr int kDepth = 600;
  std::vector<std::pair<std::string, int>> thread;
  for (int i = 0; i < kDepth; ++i) thread.emplace_back("t" + std::to_string(i), i - 1);
  auto depth_below = [](CReader_AnnotListNode* node) {
    int depth = 0;
    for (; node && node->GetChildCount() == 1; node = node->GetChild(0)) ++depth;
    return std::make_pair(depth, NameOf(node));
  };
  {
    plat::test::UiSession ui;
    ListSetup f(ui, "hostile.pdf", false);
    std::vector<size_t> order;
    for (size_t i = 0; i < thread.size(); ++i) order.push_back(i);
    PutThreads(f, thread, order);
    BuildList(f);
    EXPECT_EQ(depth_below(f.Node("t0")), std::make_pair(kDepth - 1, std::string("t599")));
  }
  {
    // A thread of 400 whose deepest reply and a reply to t300 come first
    // in "Annots", the rest of the thread after them. The first walk gives
    // up 256 replies up, at t144, none of which can be placed; the second
    // passes them and lists t143 up to the top, while its own reply stays
    // out with its parent. The walks from the rest meet only notes already
    // walked.
    plat::test::UiSession ui;
    ListSetup f(ui, "hostile.pdf", false);
    std::vector<std::pair<std::string, int>> parents(thread.begin(), thread.begin() + 400);
    parents.emplace_back("x", 300);
    std::vector<size_t> order{399, 400};
    for (size_t i = 0; i < 399; ++i) order.push_back(i);
    PutThreads(f, parents, order);
    BuildList(f);
    EXPECT_EQ(depth_below(Listed(f, "t0")), std::make_pair(143, std::string("t143")));
    EXPECT_EQ(Listed(f, "t144"), nullptr);
    EXPECT_EQ(Listed(f, "x"), nullptr);
  }
}

// A reply thread read from a file may be any number of levels deep: its
// tree is freed without one destructor call inside the next.
TEST(CommentListModel, AThreadTwoHundredThousandDeepIsFreedWithoutRunningOutOfStack) {
  auto top = std::make_unique<CReader_AnnotListNode>(nullptr);
  CReader_AnnotListNode* at = top.get();
  for (int i = 0; i < 200000; ++i) {
    at = at->AppendChild();
    at->EnsureRecord();
  }
  top.reset();
  SUCCEED();
}

// A file of notes "n0" ... on `pages` pages: note i is on page
// page_of(i), replies to note irt(i) (none when negative) and is listed in
// its page's "Annots" in the order `order` gives.
std::string ReplyFile(int notes, int pages, const std::function<int(int)>& page_of,
                      const std::function<int(int)>& irt, const std::vector<int>& order) {
  const int first = 3 + pages;
  std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  std::vector<std::string> annots(static_cast<size_t>(pages));
  for (int i : order)
    annots[static_cast<size_t>(page_of(i))] += std::to_string(first + i) + " 0 R ";
  for (int p = 0; p < pages; ++p) {
    kids += std::to_string(3 + p) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" +
                      annots[static_cast<size_t>(p)] + "] >>");
  }
  objects[1] = "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>";
  for (int i = 0; i < notes; ++i) {
    const std::string reply = irt(i) >= 0 ? " /IRT " + std::to_string(first + irt(i)) + " 0 R" : "";
    objects.push_back("<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /NM (n" +
                      std::to_string(i) + ") /T (a)" + reply + " >>");
  }
  return pdf_fuzz::PdfFromObjects(objects);
}

// The tree in short: its lines, its deepest indent and its first lines.
std::string TreeSummary(const std::string& tree, size_t head_lines) {
  size_t lines = 0, deepest = 0, head_end = 0;
  for (size_t at = 0; at < tree.size(); ++lines) {
    const size_t end = tree.find('\n', at);
    deepest = std::max(deepest, tree.find_first_not_of(' ', at) - at);
    at = end + 1;
    if (lines < head_lines) head_end = at;
  }
  return std::to_string(lines) + " lines, indent " + std::to_string(deepest) + ":\n" +
         tree.substr(0, head_end);
}

TEST(CommentListModel, ReplyChainsListEachNoteOnceUnderItsTargetWhateverTheirOrderAndPages) {
  plat::test::UiSession ui;
  pdftest::TempDir dir;
  auto upward = [](int n) {
    std::vector<int> order;
    for (int i = n - 1; i >= 0; --i) order.push_back(i);
    return order;
  };
  auto downward = [](int n) {
    std::vector<int> order;
    for (int i = 0; i < n; ++i) order.push_back(i);
    return order;
  };
  const auto one_page = [](int) { return 0; };
  const auto chain = [](int i) { return i - 1; };
  const struct {
    const char* name;
    std::string file;
    size_t head_lines;
    const char* summary;
  } kCases[] = {
      // Each note replies to the one before; "Annots" from the top down.
      {"chain of 300, top first", ReplyFile(300, 1, one_page, chain, downward(300)), 3,
       "301 lines, indent 600:\nPage 1 -\n  n0 a -\n    n1 a -\n"},
      // From the bottom up: a walk up the chain stops after 256 notes not
      // yet listed, which then have no target to go under; only the top
      // 600 - 2 * 256 are listed.
      {"chain of 600, bottom first", ReplyFile(600, 1, one_page, chain, upward(600)), 2,
       "89 lines, indent 176:\nPage 1 -\n  n0 a -\n"},
      // Notes alternate between two pages: each is listed on the page of
      // the note its walk started from.
      {"chain of 40 on two pages",
       ReplyFile(
           40, 2, [](int i) { return i % 2; }, chain, downward(40)),
       3, "41 lines, indent 80:\nPage 1 -\n  n0 a -\n    n1 a -\n"},
      // Notes 0-9 reply to each other in a loop (0 to 9) and are items,
      // added from the top of the walk from note 0 down; 10-29 hang below
      // note 3, each replying to the one before.
      {"tail below a loop",
       ReplyFile(
           30, 1, one_page, [](int i) { return i == 0    ? 9
                                               : i == 10 ? 3
                                                         : i - 1; }, downward(30)),
       6,
       "31 lines, indent 42:\nPage 1 -\n  n1 a -\n  n2 a -\n  n3 a -\n    n10 a -\n      n11 a "
       "-\n"},
      // Many replies to one note, the note last in "Annots": the replies
      // in the order of "Annots".
      {"fan of 200",
       ReplyFile(
           201, 1, one_page, [](int i) { return i ? 0 : -1; }, upward(201)),
       4, "202 lines, indent 4:\nPage 1 -\n  n0 a -\n    n200 a -\n    n199 a -\n"},
  };
  for (const auto& c : kCases) {
    const std::string path = dir.Path(std::string(c.name) + ".pdf");
    {
      std::ofstream out(path, std::ios::binary);
      out << c.file;
    }
    ListSetup f(ui, path);
    EXPECT_EQ(TreeSummary(f.Tree(), c.head_lines), c.summary) << c.name;
  }
}

// A note whose "IRT" names a dictionary on no page's "Annots" is listed
// as a comment of its own, as one without "IRT": the dictionary it names is
// no comment of the document and gets no item.
TEST(CommentListModel, ARepliesTargetOnNoPageGetsNoItemAndTheReplyStandsAlone) {
  plat::test::UiSession ui;
  pdftest::TempDir dir;
  const auto one_page = [](int) { return 0; };
  const struct {
    const char* name;
    std::string file;
    const char* tree;
  } kCases[] = {
      // n0 is on no page; n1 replies to it.
      {"lone reply", ReplyFile(2, 1, one_page, [](int i) { return i - 1; }, {1}),
       "Page 1 -\n  n1 a -\n"},
      // n1 is on no page: n2 replies to it and n3 to n2; n0 stands apart.
      {"thread below",
       ReplyFile(4, 1, one_page, [](int i) { return i == 2 ? 1 : i - 1; }, {0, 3, 2}),
       "Page 1 -\n  n0 a -\n  n2 a -\n    n3 a -\n"},
      // The target on the second page is a comment: the reply goes under it.
      {"target on another page",
       ReplyFile(
           2, 2, [](int i) { return 1 - i; }, [](int i) { return i - 1; }, {1, 0}),
       "Page 1 -\n  n0 a -\n    n1 a -\n"},
  };
  for (const auto& c : kCases) {
    const std::string path = dir.Path(std::string(c.name) + ".pdf");
    {
      std::ofstream out(path, std::ios::binary);
      out << c.file;
    }
    ListSetup f(ui, path);
    EXPECT_EQ(f.Tree(), c.tree) << c.name;
  }
}

// The load lets the progress window's messages through only every few
// pages; a Cancel the user gives in any of those must still stop it within
// a few pages, and a load left alone must still pump all along its pages.
TEST(CommentListModel, ACancelDuringTheLoadStopsItWithinAFewPages) {
  plat::test::UiSession ui;
  pdftest::TempDir dir;
  constexpr int kPages = 100;
  // At most this many pages are read past the one during which Cancel came.
  constexpr int kBound = 16;
  std::vector<int> order;
  for (int i = 0; i < kPages; ++i) order.push_back(i);
  const std::string path = dir.Path("pages.pdf");
  {
    std::ofstream out(path, std::ios::binary);
    out << ReplyFile(
        kPages, kPages, [](int i) { return i; }, [](int) { return -1; }, order);
  }
  ListSetup f(ui, path);
  CReader_AnnotListModel* m = f.Model();
  ASSERT_EQ(f.View()->GetGroupCount(), kPages);
  // -1: never cancelled.
  for (int cancel_after : {0, 1, 15, 16, 17, 50, 99, -1}) {
    commentlist_test::HookProgress& bar = commentlist_test::Progress();
    bar.cancel = 0;
    bar.pumps = 0;
    bar.on_pump = [&] {
      if (cancel_after >= 0 && f.View()->GetGroupCount() >= cancel_after) bar.cancel = 1;
    };
    ASSERT_EQ(m->Rebuild(f.document.get()), 1);
    const int listed = f.View()->GetGroupCount();
    if (cancel_after < 0) {
      EXPECT_EQ(listed, kPages);
      EXPECT_GE(bar.pumps, (kPages + kBound - 1) / kBound);
    } else {
      EXPECT_GE(listed, cancel_after) << cancel_after;
      EXPECT_LE(listed, cancel_after + kBound) << cancel_after;
    }
    bar.on_pump = nullptr;
  }
}

TEST(CommentListModel, DateTextsFollowTheInterfaceLanguage) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "hostile.pdf", false);
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  dict->PutString("M", "D:20260503140509");
  const struct {
    int language;
    const char* full;
    const char* date;
  } kCases[] = {{49007, "2026/5/3 02:05:09 pm", "2026/5/3"},
                {49014, "3/5/2026 14:05:09", "3/5/2026"},
                {0, "5/3/26 14:05:09", "5/3/26"}};
  app_test::LanguageDir languages;
  for (const auto& c : kCases) {
    languages.Activate(c.language);
    EXPECT_EQ(Narrow(f.Model()->DateText(dict, false)), c.full) << c.language;
    EXPECT_EQ(Narrow(f.Model()->DateText(dict, true)), c.date) << c.language;
  }
  dict->Release();
}

// A load places each comment among the groups through a kept index; one
// comment at a time through the service they are placed by walking the
// groups. Both must give the same groups in the same order, whatever order
// the keys come in, with equal keys, with captions equal for different keys
// (dates a hundred years apart show the same two-digit year) and with a
// review state changing a status group's first item.
TEST(CommentListModel, ALoadGroupsAsCommentsAddedOneAtATimeInEveryModeAndOrder) {
  plat::test::UiSession ui;
  pdftest::TempDir dir;
  struct Note {
    int page;
    const char* author;
    const char* date;
    const char* subtype;
  };
  using Notes = std::vector<Note>;
  const struct {
    const char* name;
    int pages;
    Notes notes;
  } kCases[] = {
      {"keys ascending, one a page",
       4,
       {{0, "a", "20260101", "Text"},
        {1, "b", "20260102", "Square"},
        {2, "c", "20260103", "Circle"},
        {3, "d", "20260104", "Line"}}},
      {"keys descending, pages backwards",
       3,
       {{2, "a", "20260103", "Text"},
        {2, "b", "20260102", "Text"},
        {1, "c", "20260101", "Square"},
        {0, "d", "20251231", "Circle"}}},
      {"equal and different keys mixed",
       3,
       {{0, "b", "20260101", "Text"},
        {0, "a", "20260101", "Text"},
        {1, "b", "20260202", "Square"},
        {1, "a", "", "Text"},
        {2, "c", "20260101", "Square"},
        {2, "b", "bad", "Text"}}},
      {"one caption for two keys",
       3,
       {{0, "a", "20260503", "Text"},
        {1, "b", "19260503", "Text"},
        {2, "a", "20260503", "Square"},
        {2, "c", "19260503", "Text"},
        {0, "c", "20270101", "Text"},
        {1, "d", "19990101", "Text"}}},
  };
  const int32_t kModes[] = {kAnnotGroupPage, kAnnotGroupType, kAnnotGroupAuthor, kAnnotGroupDate,
                            kAnnotGroupStatus};
  for (const auto& c : kCases) {
    // The notes, and after those of the first page a state reply
    // accepting its first note.
    int target = 0;
    while (c.notes[static_cast<size_t>(target)].page != 0) ++target;
    const int first = 3 + c.pages;
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::vector<std::string> annots(static_cast<size_t>(c.pages));
    std::string kids;
    const int notes = static_cast<int>(c.notes.size());
    for (int i = 0; i < notes; ++i)
      annots[static_cast<size_t>(c.notes[i].page)] += std::to_string(first + i) + " 0 R ";
    annots.front() += std::to_string(first + notes) + " 0 R ";
    for (int p = 0; p < c.pages; ++p) {
      kids += std::to_string(3 + p) + " 0 R ";
      objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" +
                        annots[static_cast<size_t>(p)] + "] >>");
    }
    objects[1] = "<< /Type /Pages /Count " + std::to_string(c.pages) + " /Kids [" + kids + "] >>";
    for (int i = 0; i < notes; ++i) {
      const Note& n = c.notes[i];
      const std::string date = *n.date ? std::string(" /M (D:") + n.date + "120000+00'00')" : "";
      objects.push_back("<< /Type /Annot /Subtype /" + std::string(n.subtype) +
                        " /Rect [0 0 20 20] /NM (n" + std::to_string(i) + ") /T (" + n.author +
                        ")" + date + " >>");
    }
    objects.push_back("<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /NM (s) /T (z) /IRT " +
                      std::to_string(first + target) +
                      " 0 R /State (Accepted) /StateModel (Review) >>");
    const std::string path = dir.Path(std::string(c.name) + ".pdf");
    {
      std::ofstream out(path, std::ios::binary);
      out << pdf_fuzz::PdfFromObjects(objects);
    }
    ListSetup f(ui, path);
    CReader_AnnotListModel* m = f.Model();
    for (int32_t mode : kModes) {
      f.View()->SetMode(mode);
      ASSERT_EQ(m->Rebuild(f.document.get()), 1);
      const std::string loaded = f.Tree();
      // Groups emptied, then filled again one comment at a time in the
      // load's order.
      std::vector<std::pair<CPDF_Dictionary*, int32_t>> listed;
      for (int32_t p = 0; p < c.pages; ++p) {
        CPDF_Array* page = f.Core()->PageDictAt(p)->GetArray("Annots");
        for (KL_INT32 a = 0; a < page->GetCount(); ++a) listed.emplace_back(page->GetDict(a), p);
      }
      for (const auto& [dict, page] : listed) m->RemoveAnnot(dict, 0, f.Core());
      ASSERT_EQ(f.View()->GetGroupCount(), 0) << c.name;
      for (const auto& [dict, page] : listed) {
        // The state is read once the first page is listed.
        if (page == 1)
          m->SetReviewState(f.Dict("n" + std::to_string(target)), f.Dict("s"), 0, f.Core());
        m->AddAnnot(dict, page, 0, 0, f.Core(), 1);
      }
      EXPECT_EQ(f.Tree(), loaded) << c.name << ", mode " << mode;
      // Into the groups a regroup left (sorted by key, so one caption may
      // head two groups), the last page's comments listed again.
      ASSERT_EQ(m->Regroup(f.Core(), mode), 1);
      std::vector<CPDF_Dictionary*> last;
      for (const auto& [dict, page] : listed) {
        if (page == c.pages - 1) last.push_back(dict);
      }
      for (CPDF_Dictionary* dict : last) m->RemoveAnnot(dict, 0, f.Core());
      m->LoadPages(f.Core(), c.pages - 1, c.pages - 1, 0);
      const std::string reloaded = f.Tree();
      for (CPDF_Dictionary* dict : last) m->RemoveAnnot(dict, 0, f.Core());
      for (CPDF_Dictionary* dict : last) m->AddAnnot(dict, c.pages - 1, 0, 0, f.Core(), 1);
      EXPECT_EQ(f.Tree(), reloaded) << c.name << ", mode " << mode << ", into a regroup";
    }
  }
}

// An undo of a Delete puts the comments back last first, with their review
// and marked states; the list must then read as a fresh load of the same
// pages does, in every mode, whether the undo runs as one batch (a Delete
// of a selection) or one comment at a time.
TEST(CommentListModel, CommentsAnUndoPutsBackAreListedAsAFreshLoadListsThem) {
  NEED_FIXTURES();
  plat::test::UiSession ui;
  ListSetup f(ui, "comments.pdf");
  CReader_AnnotListModel* m = f.Model();
  // Groups and the items' names by depth: where each stands, not whether
  // it is expanded (a comment put back is expanded, a loaded one not).
  auto order = [&f] {
    std::string out;
    std::function<void(CReader_AnnotListNode*, int)> walk = [&](CReader_AnnotListNode* node,
                                                                int depth) {
      out += std::string(2 * depth, ' ');
      out += node->is_group
                 ? Narrow(node->caption)
                 : std::string(static_cast<const char*>(node->GetRecord()->dict->GetString("NM")));
      out += node->visible ? "\n" : " h\n";
      for (int32_t i = 0; i < node->GetChildCount(); ++i) walk(node->GetChild(i), depth + 1);
    };
    for (int32_t g = 0; g < f.View()->GetGroupCount(); ++g) walk(f.View()->GetGroupAt(g), 0);
    return out;
  };
  const struct {
    const char* name;
    // Empty: every item directly under a group, in list order (Select All).
    std::vector<std::string> removed;
  } kSets[] = {
      {"every item", {}},
      {"scattered, with the reviewed and the marked", {"c3", "K", "c15", "R", "M", "c9", "c0"}},
      {"a run of pages", {"c5", "c6", "c7", "c8", "c9", "c10"}},
      {"one in the middle of the last page", {"c13"}},
  };
  const int32_t kModes[] = {kAnnotListByPage, kAnnotListByType, kAnnotListByAuthor,
                            kAnnotListByDate, kAnnotListByStatus};
  for (int32_t mode : kModes) {
    for (const auto& set : kSets) {
      for (const bool batched : {true, false}) {
        // By status, a comment joins a group by its first item's caption,
        // which follows that item's review state: put back one at a time,
        // the reviewed R heads the group before the comments of the pages
        // above it come back, and they make a second "None" group. A load
        // reads the states after each page's comments, and an undo of more
        // than one comment runs as a batch.
        if (!batched && mode == kAnnotListByStatus && set.removed.empty()) continue;
        const std::string name = std::string(set.name) + ", mode " + std::to_string(mode) +
                                 (batched ? ", in a batch" : ", one at a time");
        f.View()->SetMode(mode);
        ASSERT_EQ(m->Rebuild(f.document.get()), 1);
        const std::string loaded = order();
        std::vector<CPDF_Dictionary*> dicts;
        for (const std::string& nm : set.removed) dicts.push_back(f.Dict(nm));
        if (dicts.empty()) {
          for (int32_t g = 0; g < f.View()->GetGroupCount(); ++g) {
            CReader_AnnotListNode* group = f.View()->GetGroupAt(g);
            for (int32_t i = 0; i < group->GetChildCount(); ++i)
              dicts.push_back(group->GetChild(i)->GetRecord()->dict);
          }
        }
        // Each with its replies, which go with it and come back after it.
        std::vector<std::vector<std::pair<CPDF_Dictionary*, int32_t>>> put;
        for (CPDF_Dictionary* dict : dicts) {
          ASSERT_NE(dict, nullptr) << name;
          put.emplace_back();
          std::function<void(CReader_AnnotListNode*)> take = [&](CReader_AnnotListNode* node) {
            put.back().emplace_back(node->GetRecord()->dict, node->GetRecord()->page_index);
            for (int32_t i = 0; i < node->GetChildCount(); ++i) take(node->GetChild(i));
          };
          take(m->FindNode(f.View(), dict));
        }
        for (CPDF_Dictionary* dict : dicts) ASSERT_EQ(m->RemoveAnnot(dict, 1, f.Core()), 1) << name;
        auto put_back = [&] {
          for (size_t i = put.size(); i-- > 0;) {
            for (const auto& [dict, page] : put[i]) {
              ASSERT_EQ(m->RestoreAnnot(dict, page, 1, 1, f.Core(), 1), 1) << name;
              if (dict == f.Dict("R")) m->SetReviewState(dict, f.Dict("S2"), 1, f.Core());
              if (dict == f.Dict("M")) m->SetMarked(dict, 1, 1, f.Core());
            }
          }
        };
        if (batched) {
          const CReader_Document::BatchedTitleRefresh batch;
          put_back();
        } else {
          put_back();
        }
        ui.RunUntilIdle();
        EXPECT_EQ(order(), loaded) << name;
      }
    }
  }
}

}  // namespace
}  // namespace commentlist_model_test
