// Review and checkmark states through the annotation set: one reply per
// annotation whose state changes, the Set Status and checkmark undo items,
// the date-only items, and the review history in a real tree view.
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undostack.h"
#include "gtest/gtest.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/tests/undo_test_support.h"
#include "markup/comments/undo/creader_setstatusundoitem.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_controls.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace undo_test {
namespace review_state_test {

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

// Annotations other than popups: undoing a date-only item gives an
// annotation without one its popup part.
int32_t PageAnnotCount(UndoSetup& setup) {
  int32_t count = 0;
  for (CReader_Annot* annot : setup.page->GetAnnotObjects())
    count += annot->GetSubtype() == "Popup" ? 0 : 1;
  return count;
}

TEST(ReviewStates, AcceptedOnTwoWhereOneAlreadyIsAddsOneReply) {
  UndoSetup setup;
  setup.Select({"rev", "note"});
  CReader_StateHistory set(setup.document.get());
  // "rev" ends its chain with Completed: make it Accepted first.
  CKL_ByteString state;
  EXPECT_FALSE(set.GetCommonReviewState(state));
  EXPECT_EQ(state, "Completed");
  setup.Annot("rev")->SetReviewState("Review", "Accepted");
  const int32_t before = PageAnnotCount(setup);
  CReader_UndoManager* undo = setup.Undo();
  undo->BeginGroup(setup.document.get(), u"Set Status", 1);
  ASSERT_TRUE(set.SetReviewState("Accepted"));
  undo->EndGroup(setup.document.get());
  EXPECT_EQ(PageAnnotCount(setup), before + 1);
  EXPECT_TRUE(set.GetCommonReviewState(state));
  EXPECT_EQ(state, "Accepted");
  EXPECT_NE(setup.ModDate("rev").substr(0, 10), "D:20200101");
  EXPECT_NE(setup.ModDate("note").substr(0, 10), "D:20200101");
  CReader_UndoDocData* data = undo->GetDocData(setup.document.get());
  ASSERT_TRUE(data && data->main_stack);
  undo->Undo(setup.document.get());
  EXPECT_EQ(PageAnnotCount(setup), before);
  EXPECT_EQ(setup.ModDate("rev").substr(0, 10), "D:20200101");
  EXPECT_EQ(setup.ModDate("note").substr(0, 10), "D:20200101");
  EXPECT_EQ(setup.Annot("note")->GetCurrentState("Review"), "");
}

TEST(ReviewStates, SetStatusUndoKeepsOlderRepliesAndRedoAppends) {
  UndoSetup setup;
  CReader_MarkupAnnot* rev = setup.Annot("rev");
  rev->RebuildRelations();
  const int32_t chain = rev->CountStateChain("Review");
  ASSERT_EQ(chain, 3);
  CReader_MarkupAnnot* reply = rev->SetReviewState("Review", "Rejected");
  ASSERT_TRUE(reply);
  CPDF_Dictionary* reply_dict = reply->GetAnnotDict();
  CPDF_Dictionary* popup_dict = reply_dict->GetDict("Popup");
  ASSERT_TRUE(popup_dict);
  auto* item = new CReader_SetStatusUndoItem(reply_dict, setup.page);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(item->GetCaption())), u"Set Status");
  setup.Add(item);
  setup.Undo()->Undo(setup.document.get());
  EXPECT_EQ(setup.page->FindAnnotByDict(reply_dict), nullptr);
  EXPECT_EQ(setup.page->FindAnnotByDict(popup_dict), nullptr);
  for (const char* name : {"s0", "s1", "s2"}) EXPECT_TRUE(setup.OnPage(name)) << name;
  EXPECT_EQ(setup.Annot("rev")->GetCurrentState("Review"), "Completed");
  setup.Undo()->Redo(setup.document.get());
  const auto& objects = setup.page->GetAnnotObjects();
  ASSERT_FALSE(objects.empty());
  bool reply_last = false;
  for (size_t i = objects.size() >= 2 ? objects.size() - 2 : 0; i < objects.size(); ++i)
    reply_last |= objects[i]->GetCoreAnnot()->GetAnnotDict() == reply_dict;
  EXPECT_TRUE(reply_last);
  EXPECT_TRUE(setup.page->FindAnnotByDict(popup_dict));
  EXPECT_EQ(setup.Annot("rev")->GetCurrentState("Review"), "Rejected");
  auto* orphan = new CReader_SetStatusUndoItem(reply_dict, nullptr);
  EXPECT_TRUE(orphan->GetCaption().IsEmpty());
  orphan->Undo();
  orphan->Redo();
  orphan->Release();
}

TEST(ReviewStates, CheckmarkUndoRemovesOnlyThatReply) {
  UndoSetup setup;
  setup.Select({"r1"});
  CReader_StateHistory set(setup.document.get());
  setup.Annot("r1")->SetReviewState("Review", "Accepted");
  const int32_t before = PageAnnotCount(setup);
  CReader_UndoManager* undo = setup.Undo();
  undo->BeginGroup(setup.document.get(), u"Marked", 1);
  ASSERT_TRUE(set.SetMarkedState("Marked"));
  undo->EndGroup(setup.document.get());
  CReader_MarkupAnnot* mark = setup.Annot("r1")->FindLatestState("Marked", CKL_ByteString());
  ASSERT_TRUE(mark);
  CPDF_Dictionary* mark_dict = mark->GetAnnotDict();
  CPDF_Dictionary* mark_popup = mark_dict->GetDict("Popup");
  CKL_ByteString state;
  EXPECT_TRUE(set.GetCommonMarkedState(state));
  EXPECT_EQ(state, "Marked");
  ASSERT_TRUE(RecordingPanel::current);
  EXPECT_EQ(RecordingPanel::current->marked["r1"], 1);
  undo->Undo(setup.document.get());
  EXPECT_EQ(PageAnnotCount(setup), before);
  EXPECT_EQ(setup.Annot("r1")->GetCurrentState("Marked"), "");
  EXPECT_EQ(setup.Annot("r1")->GetCurrentState("Review"), "Accepted");
  EXPECT_EQ(RecordingPanel::current->marked["r1"], 0);
  EXPECT_EQ(setup.page->FindAnnotByDict(mark_dict), nullptr);
  if (mark_popup) {
    EXPECT_EQ(setup.page->FindAnnotByDict(mark_popup), nullptr);
  }
  undo->Redo(setup.document.get());
  EXPECT_TRUE(setup.page->FindAnnotByDict(mark_dict));
  EXPECT_EQ(setup.Annot("r1")->GetCurrentState("Marked"), "Marked");
  if (mark_popup) {
    EXPECT_TRUE(setup.page->FindAnnotByDict(mark_popup));
  }
}

TEST(ReviewStates, HistoryTreeListsTheChainInOrder) {
  plat::test::UiSession ui;
  plat::test::TestApp fwapp;
  plat::RegisterSystemControls();
  UndoSetup setup;
  FwWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"History", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              {0, 0, 400, 300}, nullptr, 0));
  FwTreeCtrl tree;
  ASSERT_TRUE(tree.Create(TVS_HASBUTTONS, {5, 5, 390, 290}, &parent, 21));
  {
    setup.Select({"rev"});
    CReader_StateHistory set(setup.document.get());
    ASSERT_TRUE(set.FillHistoryTree("Review", &tree, TVI_ROOT));
  }
  std::vector<std::string> lines;
  for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
    lines.push_back(Utf8(tree.GetItemText(item)));
  ASSERT_EQ(lines.size(), 3u);
  const char* states[] = {"Accepted", "Rejected", "Completed"};
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(lines[i].rfind(std::string("Rita: ") + states[i] + ", ", 0), 0u);
    EXPECT_GT(lines[i].size(), std::string("Rita: , ").size() + 8);
  }
  // An unknown state shows its raw text; an annotation without replies adds
  // nothing.
  setup.Dict("s1")->PutString("State", "Pondering");
  {
    CReader_StateHistory set(setup.document.get());
    tree.DeleteAllItems();
    ASSERT_TRUE(set.FillHistoryTree("Review", &tree, TVI_ROOT));
    HTREEITEM second = tree.GetNextSiblingItem(tree.GetRootItem());
    EXPECT_EQ(Utf8(tree.GetItemText(second)).rfind("Rita: Pondering, ", 0), 0u);
  }
  setup.document->ClearAnnotSelection();
  setup.Select({"note"});
  CReader_StateHistory none(setup.document.get());
  tree.DeleteAllItems();
  EXPECT_FALSE(none.FillHistoryTree("Review", &tree, TVI_ROOT));
  EXPECT_EQ(tree.GetRootItem(), nullptr);
  parent.DestroyWindow();
}

}  // namespace review_state_test
}  // namespace undo_test
