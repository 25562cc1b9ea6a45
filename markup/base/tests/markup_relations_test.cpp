// Groups, replies and review states, and the walks over them on files whose
// "IRT" links run in circles or very deep.
#include <regex>

#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/reader_docstamps.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"

namespace markup_test {
namespace {

std::string Names(CReader_MarkupAnnot* annot, int32_t (CReader_MarkupAnnot::*count)(),
                  CReader_MarkupAnnot* (CReader_MarkupAnnot::*get)(int32_t)) {
  std::string out;
  for (int32_t i = 1; i <= (annot->*count)(); ++i)
    out += (out.empty() ? "" : " ") + NameOf((annot->*get)(i));
  return out;
}
std::string Replies(CReader_MarkupAnnot* annot) {
  return Names(annot, &CReader_MarkupAnnot::CountReplies, &CReader_MarkupAnnot::GetReply);
}
std::string Members(CReader_MarkupAnnot* annot) {
  return Names(annot, &CReader_MarkupAnnot::CountGroupMembers,
               &CReader_MarkupAnnot::GetGroupMember);
}
std::string States(CReader_MarkupAnnot* annot) {
  std::string out;
  for (int32_t i = 1; i <= annot->CountStateReplies(); ++i)
    out += (out.empty() ? "" : " ") + NameOf(annot->GetStateReply(i));
  return out;
}

TEST(MarkupRelations, ClassifiesMembersRepliesAndStateReplies) {
  MarkupSetup setup("markup.pdf");
  ASSERT_TRUE(setup.page);
  struct Case {
    const char* name;
    const char* members;
    const char* replies;
    const char* states;
    bool member;
    bool head;
    bool reply;
  } cases[] = {
      {"root", "", "r1 r2", "", false, false, false},
      {"r1", "", "r11", "", false, false, true},
      {"r2", "", "", "", false, false, true},
      {"head", "mem1", "", "", true, true, false},
      {"mem1", "", "", "", true, false, false},
      // "neither" has a state but no state model: listed nowhere.
      {"rev", "", "", "s1", false, false, false},
      {"s1", "", "", "s2", false, false, false},
      {"neither", "", "", "", false, false, false},
      {"mk", "", "", "m1", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMarkupAnnot* annot = setup.Annot(c.name);
    ASSERT_TRUE(annot);
    EXPECT_EQ(Members(annot), c.members);
    EXPECT_EQ(Replies(annot), c.replies);
    EXPECT_EQ(States(annot), c.states);
    EXPECT_EQ(annot->IsGroupMember(), c.member);
    EXPECT_EQ(annot->IsGroupHead(), c.head);
    EXPECT_EQ(annot->IsReply(), c.reply);
  }
  EXPECT_EQ(setup.Annot("mem1")->GetGroupHead(), setup.Annot("head"));
  EXPECT_EQ(setup.Annot("head")->GetGroupHead(), setup.Annot("head"));
  EXPECT_EQ(setup.Annot("root")->GetGroupHead(), nullptr);
  EXPECT_EQ(setup.Annot("r11")->GetReplyParent(), setup.Annot("r1"));
  EXPECT_EQ(setup.Annot("s1")->GetReplyParent(), nullptr);
  EXPECT_EQ(setup.Annot("s1")->GetReplyTarget(), setup.Annot("rev"));
  EXPECT_EQ(setup.Annot("root")->GetReply(0), nullptr);
  EXPECT_EQ(setup.Annot("root")->GetReply(3), nullptr);
  EXPECT_EQ(setup.Annot("head")->GetGroupMember(0), nullptr);

  TestMarkupAnnot* rev = setup.Annot("rev");
  EXPECT_EQ(rev->CountStateChain("Review"), 3);
  EXPECT_EQ(rev->GetCurrentState("Review"), "Completed");
  EXPECT_EQ(NameOf(rev->GetStateAt("Review", 2)), "s2");
  EXPECT_EQ(rev->GetStateAt("Review", 4), nullptr);
  EXPECT_EQ(rev->FindLatestState("Review", "Accepted"), setup.Annot("s1"));
  // The latest of the class differs: null even though a later step matches.
  EXPECT_EQ(setup.Annot("s1")->FindLatestState("MigrationStatus", "Accepted"), nullptr);
  EXPECT_EQ(NameOf(setup.Annot("s1")->FindLatestState("MigrationStatus", "")), "s2");
  EXPECT_EQ(rev->CountStateChain("MigrationStatus"), 0);
  EXPECT_EQ(setup.Annot("mk")->GetCurrentState("Marked"), "Marked");
}

TEST(MarkupRelations, RepliesAreCreatedInsertedAndDetached) {
  MarkupSetup setup("markup.pdf");
  TestMarkupAnnot* root = setup.Annot("root");
  ASSERT_TRUE(root);
  CReader_MarkupAnnot* reply = root->CreateReply();
  ASSERT_TRUE(reply);
  CPDF_Dictionary* dict = reply->GetAnnotDict();
  EXPECT_EQ(dict->GetString("Subtype"), "Text");
  EXPECT_EQ(dict->GetString("RT"), "R");
  EXPECT_EQ(dict->GetDict("IRT"), root->GetAnnotDict());
  EXPECT_EQ(dict->GetString("NM").GetLength(), 36);
  EXPECT_EQ(Replies(root), "r1 r2 " + NameOf(reply));

  CPDF_Document* core = setup.document->GetPDFDocument();
  auto make = [&](const char* name) {
    CPDF_Dictionary* made = CPDF_Dictionary::Create();
    made->PutName("Subtype", "Text");
    made->PutString("NM", name);
    made->PutRect("Rect", CKL_FloatRect());
    core->GetObjectTable()->AddObject(made);
    return made;
  };
  // Without an after dictionary: "Annots" index 0 and the list's front.
  CReader_MarkupAnnot* front = root->InsertReply(make("front"), nullptr);
  ASSERT_TRUE(front);
  EXPECT_EQ(root->FindAnnotIndex(front->GetAnnotDict()), 0);
  EXPECT_EQ(Replies(root).substr(0, 9), "front r1 ");
  // After r1: just behind it in "Annots" and in the list.
  CReader_MarkupAnnot* after = root->InsertReply(make("after"), setup.Annot("r1")->GetAnnotDict());
  ASSERT_TRUE(after);
  EXPECT_EQ(root->FindAnnotIndex(after->GetAnnotDict()),
            root->FindAnnotIndex(setup.Annot("r1")->GetAnnotDict()) + 1);
  EXPECT_EQ(Replies(root).substr(0, 15), "front r1 after ");
  // An after dictionary that is not a reply: on the page, not in the list.
  CPDF_Dictionary* stranger = make("stranger-after");
  CReader_MarkupAnnot* lost = root->InsertReply(make("lost"), stranger);
  ASSERT_TRUE(lost);
  EXPECT_EQ(root->FindAnnotIndex(lost->GetAnnotDict()), 0);
  EXPECT_EQ(Replies(root).find("lost"), std::string::npos);
  EXPECT_EQ(lost->GetAnnotDict()->GetString("RT"), "R");
  EXPECT_EQ(lost->GetAnnotDict()->GetString("NM"), "lost");  // kept

  root->DetachReply(setup.Annot("r1"));
  EXPECT_FALSE(setup.Annot("r1")->GetAnnotDict()->HasKey("IRT"));
  EXPECT_EQ(setup.Annot("r1")->GetFlags(), 3);
  EXPECT_EQ(Replies(root).find("r1"), std::string::npos);
  EXPECT_TRUE(setup.page->ContainsAnnot(setup.Annot("r1")));

  TestMarkupAnnot* note = setup.Annot("note1");
  note->JoinGroup(setup.Annot("head"));
  EXPECT_EQ(note->GetAnnotDict()->GetString("RT"), "Group");
  EXPECT_EQ(note->GetGroupHead(), setup.Annot("head"));
  EXPECT_FALSE(setup.Annot("head")->LeaveGroup());
  EXPECT_TRUE(note->LeaveGroup());
  EXPECT_FALSE(note->GetAnnotDict()->HasKey("IRT"));
  EXPECT_FALSE(note->LeaveGroup());
}

TEST(MarkupRelations, ReviewStatesFormAChainAndMarkedChangesInPlace) {
  MarkupSetup setup("markup.pdf");
  TestMarkupAnnot* note = setup.Annot("note1");
  ASSERT_TRUE(note);
  CReader_MarkupAnnot* steps[3] = {note->SetReviewState("Review", "Accepted"),
                                   note->SetReviewState("Review", "Rejected"),
                                   note->SetReviewState("Review", "Completed")};
  for (CReader_MarkupAnnot* step : steps) ASSERT_TRUE(step);
  EXPECT_EQ(steps[0]->GetAnnotDict()->GetDict("IRT"), note->GetAnnotDict());
  EXPECT_EQ(steps[1]->GetAnnotDict()->GetDict("IRT"), steps[0]->GetAnnotDict());
  EXPECT_EQ(steps[2]->GetAnnotDict()->GetDict("IRT"), steps[1]->GetAnnotDict());
  EXPECT_EQ(note->CountStateChain("Review"), 3);
  EXPECT_EQ(note->GetCurrentState("Review"), "Completed");
  CPDF_Dictionary* dict = steps[0]->GetAnnotDict();
  EXPECT_EQ(dict->GetInteger("F"), 30);
  EXPECT_EQ(dict->GetString("StateModel"), "Review");
  uint32_t color = 1;
  EXPECT_TRUE(steps[0]->GetColor(color));
  EXPECT_EQ(color, 0u);
  EXPECT_EQ(dict->GetWideText("T"), Reader_LoginName());
  EXPECT_NE(dict->GetWideText("Contents").Find(u"Accepted"), -1);
  EXPECT_EQ(static_cast<TestMarkupAnnot*>(steps[0])->appearance_resets, 1);
  CPDF_Dictionary* popup = dict->GetDict("Popup");
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->GetRect("Rect").right, 0);
  EXPECT_FALSE(popup->GetBoolean("Open", 1));

  CReader_MarkupAnnot* mark = note->SetReviewState("Marked", "Marked");
  ASSERT_TRUE(mark);
  EXPECT_EQ(note->SetReviewState("Marked", "Unmarked"), mark);
  EXPECT_EQ(mark->GetAnnotDict()->GetString("State"), "Unmarked");
  EXPECT_EQ(note->CountStateChain("Marked"), 1);
  // A model of no known class is recorded but linked to nothing.
  CReader_MarkupAnnot* other = note->SetReviewState("Custom", "Done");
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->GetAnnotDict()->HasKey("IRT"));
}

TEST(MarkupRelations, UpdateReviewDisplayTellsThePanelAndTheWindows) {
  MarkupSetup setup("markup.pdf", true);
  TestMarkupAnnot* root = setup.Annot("root");
  ASSERT_TRUE(root);
  CReader_MarkupPopup* popup = root->GetPopup(true);
  ASSERT_TRUE(popup);
  popup->UpdateWnd(nullptr);
  CReader_MarkupAnnot* r1 = setup.Annot("r1");
  CReader_MarkupAnnot* state = r1->SetReviewState("Review", "Rejected");
  ASSERT_TRUE(state);
  state->UpdateReviewDisplay();
  FakeController* window = setup.Window(setup.page_view);
  ASSERT_TRUE(window);
  ASSERT_EQ(window->own.children.size(), 2u);
  EXPECT_EQ(window->own.children[0]->private_data, r1);
  EXPECT_EQ(window->own.children[0]->state_mark, 2);
  EXPECT_EQ(Joined("panel:review "), "r1 " + NameOf(state) + " 1");
}

TEST(MarkupRelations, GeneratedNamesAreVersionFourUuids) {
  MarkupSetup setup("markup.pdf");
  TestMarkupAnnot* note = setup.Annot("note1");
  ASSERT_TRUE(note);
  const std::string name = static_cast<const char*>(note->GenerateName());
  EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")))
      << name;
  if (HaveTool(PAGORY_PYTHON)) {
    EXPECT_EQ(pdftest::Shell(PAGORY_PYTHON " -c 'import sys, uuid; "
                                           "print(uuid.UUID(sys.argv[1]).version, "
                                           "uuid.UUID(sys.argv[1]).variant)' " +
                             name),
              "4 specified in RFC 4122\n");
  }
  EXPECT_NE(std::string(static_cast<const char*>(note->GenerateName())), name);
  Reader_SetUuidFailureForTesting(true);
  const std::string fallback = static_cast<const char*>(note->GenerateName());
  EXPECT_TRUE(std::regex_match(fallback, std::regex("Kelst_Orvane_(_[0-9A-F]+){3}"))) << fallback;
}

// Crafted files whose "IRT" links run in circles: every walk ends.
TEST(MarkupRelations, CyclesInReplyAndStateLinksEnd) {
  MarkupSetup setup("hostile.pdf", true);
  ASSERT_TRUE(setup.page);
  TestMarkupAnnot* self = setup.Annot("self");
  ASSERT_TRUE(self);
  self->RebuildRelations();
  EXPECT_EQ(self->CountReplies(), 0);  // never its own reply
  TestMarkupAnnot* a = setup.Annot("a");
  TestMarkupAnnot* b = setup.Annot("b");
  a->RebuildRelations();
  EXPECT_EQ(Replies(a), "b");
  EXPECT_EQ(Replies(b), "");
  TestMarkupAnnot* sa = setup.Annot("sa");
  TestMarkupAnnot* sb = setup.Annot("sb");
  sa->RebuildRelations();
  EXPECT_LE(sa->CountStateChain("Review"), 2);
  EXPECT_EQ(sa->GetStateAt("Review", 5), nullptr);
  sb->GetCurrentState("Review");
  sa->UpdateReviewDisplay();
  sb->UpdateReviewDisplay();
  self->UpdateReviewDisplay();
  EXPECT_TRUE(sa->SetReviewState("Review", "Completed"));

  for (TestMarkupAnnot* annot : {self, a, b}) {
    SCOPED_TRACE(NameOf(annot));
    CReader_MarkupPopup* popup = annot->GetPopup(true);
    ASSERT_TRUE(popup);
    popup->UpdateWnd(nullptr);
    FakeController* window = setup.Window(setup.page_view);
    ASSERT_TRUE(window);
    FakeNoteItem fresh(window, nullptr);
    popup->FillItem(window, &fresh, annot);
    EXPECT_LE(fresh.Count(), 2);
    popup->RebuildWndItems(nullptr);
    EXPECT_LE(window->own.Count(), 2);
    annot->DestroyPopup();
  }
  CReader_Page* second = setup.document->GetPage(1);
  ASSERT_TRUE(second && second->GetCorePage());
  setup.page->MoveAnnotToPage(second, a);
  a->MoveToPage(setup.page, second);
  EXPECT_EQ(a->GetOwnerPage(), second);
  EXPECT_EQ(b->GetOwnerPage(), second);
  setup.page->MoveAnnotToPage(second, sa);
  sa->MoveToPage(setup.page, second);
  EXPECT_EQ(sa->GetOwnerPage(), second);
}

// Other writers give replies popups of their own: a comment moved to
// another page took its replies along but left their popups behind, and
// left one without "Parent" (the reply's own too) behind still. A popup
// whose "Parent" names another comment is that comment's and stays, and so
// does one that a comment left on the page shows too.
TEST(MarkupRelations, MovingToAnotherPageTakesTheRepliesOwnPopups) {
  enum Parent { kReply, kNone, kOther, kShared };
  const struct {
    const char* name;
    Parent parent;
    bool moves;
  } cases[] = {{"Parent names the reply", kReply, true},
               {"no Parent", kNone, true},
               {"Parent names another comment", kOther, false},
               {"another comment shows it too", kShared, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MarkupSetup setup("hostile.pdf", true);
    ASSERT_TRUE(setup.page);
    TestMarkupAnnot* a = setup.Annot("a");
    TestMarkupAnnot* b = setup.Annot("b");
    ASSERT_TRUE(a && b);
    a->RebuildRelations();
    ASSERT_EQ(Replies(a), "b");
    CReader_MarkupPopup* part = b->GetPopup(true);
    ASSERT_TRUE(part);
    CPDF_Dictionary* popup = part->GetPopupDict();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetDict("Parent"), b->GetAnnotDict());
    if (c.parent == kNone) popup->Remove("Parent");
    CPDF_IndirectObjectTable* table = setup.document->GetPDFDocument()->GetObjectTable();
    if (c.parent == kOther) popup->PutReference("Parent", table, a->GetAnnotDict()->GetObjNum());
    TestMarkupAnnot* self = setup.Annot("self");
    ASSERT_TRUE(self);
    if (c.parent == kShared) self->GetAnnotDict()->PutReference("Popup", table, popup->GetObjNum());
    CReader_Page* second = setup.document->GetPage(1);
    ASSERT_TRUE(second && second->GetCorePage());
    setup.page->MoveAnnotToPage(second, a);
    a->MoveToPage(setup.page, second);
    ASSERT_EQ(b->GetOwnerPage(), second);
    EXPECT_EQ(setup.page->FindAnnotByDict(popup) != nullptr, !c.moves);
    EXPECT_EQ(second->FindAnnotByDict(popup) != nullptr, c.moves);
    EXPECT_EQ(popup->GetDict("P"), (c.moves ? second : setup.page)->GetPageDict());
    if (c.moves) EXPECT_EQ(b->GetPopupDict(), popup);
    EXPECT_EQ(popup->GetDict("Parent"), c.parent == kOther  ? a->GetAnnotDict()
                                        : c.parent == kNone ? nullptr
                                                            : b->GetAnnotDict());
    // Moved back, everything is where it was.
    second->MoveAnnotToPage(setup.page, a);
    a->MoveToPage(second, setup.page);
    ASSERT_EQ(b->GetOwnerPage(), setup.page);
    EXPECT_NE(setup.page->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(second->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(popup->GetDict("P"), setup.page->GetPageDict());
  }
}

// A reply chain 10,000 deep: rebuilding, filling, moving and the state walks
// stop at their depth.
TEST(MarkupRelations, AVeryDeepReplyChainEnds) {
  MarkupSetup setup("hostile.pdf", true);
  ASSERT_TRUE(setup.document);
  CPDF_Document* core = setup.document->GetPDFDocument();
  CPDF_Dictionary* page_dict = core->PageDictAt(1);
  ASSERT_TRUE(page_dict);
  CPDF_Array* annots = CPDF_Array::Create();
  page_dict->Put("Annots", annots);
  KL_UINT32 previous = 0;
  constexpr int kDepth = 10000;
  for (int i = 0; i < kDepth; ++i) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Subtype", "Text");
    dict->PutRect("Rect", CKL_FloatRect(0, 20, 0, 20));
    dict->PutString("NM", ("deep" + std::to_string(i)).c_str());
    if (previous) dict->PutReference("IRT", core->GetObjectTable(), previous);
    if (i % 2) {
      dict->PutString("State", "Accepted");
      dict->PutString("StateModel", "Review");
      dict->PutName("RT", "X");
    }
    previous = core->GetObjectTable()->AddObject(dict);
    annots->AppendReference(core->GetObjectTable(), previous);
  }
  for (MarkupHandler* handler : {&setup.text, &setup.popup}) handler->load_popups = false;
  CReader_Page* page = setup.document->GetPage(1);
  ASSERT_TRUE(page->GetCorePage());
  page->LoadAnnots();
  ASSERT_EQ(page->CountAnnots(), kDepth);
  TestMarkupAnnot* top = setup.Annot("deep0", 1);
  ASSERT_TRUE(top);
  top->RebuildRelations();
  EXPECT_EQ(top->CountReplies(), 0);
  EXPECT_EQ(top->CountStateReplies(), 1);
  EXPECT_LE(top->CountStateChain("Review"), CReader_MarkupAnnot::kMaxRelationDepth);
  top->GetCurrentState("Review");
  setup.Annot("deep9999", 1)->UpdateReviewDisplay();
  setup.Annot("deep9998", 1)->UpdateReviewDisplay();
  EXPECT_TRUE(top->SetReviewState("Review", "Completed"));
  top->MoveToPage(page, setup.page);
  EXPECT_EQ(top->GetOwnerPage(), setup.page);
}

// Loading a page refills each annotation's lists and those of the thread
// below it; an annotation whose tree was refilled earlier in the same load
// is left as it was. Whatever the links look like (threads deeper than the
// depth cap listed deepest first, loops, a reply naming itself, a thread
// leading into a loop, a dictionary listed twice, groups and state
// replies), the lists must come out as rebuilding every annotation in the
// load's order makes them.
TEST(MarkupRelations, LoadingAPageFillsTheListsAsRebuildingEachInTurn) {
  MarkupSetup setup("hostile.pdf", true);
  ASSERT_TRUE(setup.document);
  CPDF_Document* core = setup.document->GetPDFDocument();
  CPDF_IndirectObjectTable* table = core->GetObjectTable();
  CPDF_Dictionary* page_dict = core->PageDictAt(1);
  ASSERT_TRUE(page_dict);
  constexpr int kCount = 900;
  constexpr int kChain = 600;  // deeper than the cap, so refills reach unevenly
  std::vector<int> parent(kCount, -1);
  for (int i = 1; i < kChain; ++i) parent[i] = i - 1;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  for (int i = kChain + 10; i < kCount; ++i)
    if (next(10)) parent[i] = kChain + static_cast<int>(next(static_cast<uint32_t>(i - kChain)));
  parent[kChain + 1] = kChain + 1;                                   // itself
  parent[kChain + 2] = kChain + 3, parent[kChain + 3] = kChain + 2;  // a pair
  parent[kChain + 4] = kChain + 5, parent[kChain + 5] = kChain + 6;
  parent[kChain + 6] = kChain + 4;  // a loop of three
  parent[kChain + 7] = kChain + 4;  // into the loop
  parent[kChain + 8] = 300;         // off the long thread
  std::vector<KL_UINT32> numbers(kCount);
  for (int i = 0; i < kCount; ++i) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Subtype", "Text");
    dict->PutRect("Rect", CKL_FloatRect(0, 20, 0, 20));
    dict->PutString("NM", ("n" + std::to_string(i)).c_str());
    if (i % 37 == 5) dict->PutName("RT", "Group");
    if (i % 41 == 7) {
      dict->PutString("State", "Accepted");
      dict->PutString("StateModel", "Review");
    }
    numbers[i] = table->AddObject(dict);
  }
  for (int i = 0; i < kCount; ++i) {
    if (parent[i] >= 0)
      table->GetObject(numbers[i])->AsDictionary()->PutReference("IRT", table, numbers[parent[i]]);
  }
  // The long thread deepest first, the rest shuffled, one listed twice.
  std::vector<int> order;
  for (int i = kChain - 1; i >= 0; --i) order.push_back(i);
  std::vector<int> rest;
  for (int i = kChain; i < kCount; ++i) rest.push_back(i);
  for (size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[next(i)]);
  order.insert(order.end(), rest.begin(), rest.end());
  order.push_back(kChain + 20);
  CPDF_Array* annots = CPDF_Array::Create();
  for (int i : order) annots->AppendReference(table, numbers[i]);
  page_dict->Put("Annots", annots);

  CReader_Page* page = setup.document->GetPage(1);
  ASSERT_TRUE(page->GetCorePage());
  page->LoadAnnots();
  auto lists = [&] {
    std::string out;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
      if (!markup) continue;
      out += NameOf(markup) + ": " + Members(markup) + " | " + Replies(markup) + " | " +
             States(markup) + "\n";
    }
    return out;
  };
  const std::string loaded = lists();
  EXPECT_NE(loaded.find("n299:  | n300 | \n"), std::string::npos) << loaded;
  CReader_AnnotIterator iterator(page, 0, 0, 0);
  int32_t position = -1;
  while (CReader_Annot* annot = iterator.GetNext(&position)) {
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot)) markup->RebuildRelations();
  }
  EXPECT_EQ(loaded, lists());
}

}  // namespace
}  // namespace markup_test
