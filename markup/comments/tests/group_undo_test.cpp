// Grouping of markup annotations and its undo: the group and ungroup
// builders over the selection, the item's apply in both directions, and
// the set's group queries.
#include <string>

#include "annot/undo/creader_undomanager.h"
#include "gtest/gtest.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/tests/undo_test_support.h"
#include "markup/comments/undo/creader_annotundoitem.h"
#include "markup/comments/undo/creader_markupgroupundoitem.h"
#include "pdf/document/cpdf_dictionary.h"

namespace undo_test {
namespace group_undo_test {

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text));
}

bool InGroupOf(UndoSetup& setup, const char* member, const char* head) {
  CPDF_Dictionary* dict = setup.Dict(member);
  return dict && dict->GetString("RT") == "Group" && dict->GetDict("IRT") == setup.Dict(head);
}

TEST(MarkupGroupUndo, GroupingThreeUnderTheFirstIsUndoneAndRedone) {
  UndoSetup setup;
  setup.square.accept_focus = 1;
  setup.Select({"sq1", "sq2", "note"});
  CReader_MarkupAnnot* head = setup.Annot("sq1");
  CReader_MarkupGroupUndoItem* item = Reader_MakeGroupUndo(head, nullptr);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->CountMembers(), 2);
  EXPECT_EQ(Text(item->GetCaption()), u"Group");
  const int32_t head_keys = setup.Dict("sq1")->GetCount();
  CReader_StateHistory set(setup.document.get());
  ASSERT_TRUE(set.GroupUnder(head));
  setup.Add(item);
  EXPECT_TRUE(InGroupOf(setup, "sq2", "sq1"));
  EXPECT_TRUE(InGroupOf(setup, "note", "sq1"));
  EXPECT_TRUE(set.IsOneGroup());  // a head counts as in its own group

  setup.Undo()->Undo(setup.document.get());
  for (const char* name : {"sq2", "note"}) {
    EXPECT_FALSE(setup.Dict(name)->HasKey("RT")) << name;
    EXPECT_FALSE(setup.Dict(name)->HasKey("IRT")) << name;
  }
  EXPECT_EQ(setup.Dict("sq1")->GetCount(), head_keys);
  EXPECT_FALSE(setup.Dict("sq1")->HasKey("RT"));

  // The head unselected and a member focused: redo copies the head's
  // selection and gives the member's focus to the head.
  setup.document->RemoveFromSelection(head);
  setup.page->SetFocusAnnot(setup.Annot("sq2"));
  const bool focused = setup.page->GetFocusAnnot() == setup.Annot("sq2");
  setup.Undo()->Redo(setup.document.get());
  EXPECT_TRUE(InGroupOf(setup, "sq2", "sq1"));
  EXPECT_TRUE(InGroupOf(setup, "note", "sq1"));
  EXPECT_FALSE(setup.Annot("sq2")->IsSelected());
  EXPECT_FALSE(setup.Annot("note")->IsSelected());
  if (focused) {
    EXPECT_EQ(setup.page->GetFocusAnnot(), head);
  }
  EXPECT_TRUE(head->IsGroupHead());
}

TEST(MarkupGroupUndo, NoItemAcrossPagesOrWithoutMembers) {
  UndoSetup setup;
  setup.Select({"sq1", "far"});
  EXPECT_EQ(Reader_MakeGroupUndo(setup.Annot("sq1"), nullptr), nullptr);
  std::vector<CReader_MarkupAnnot*> list{setup.Annot("sq2"), nullptr, setup.Annot("far", 1)};
  EXPECT_EQ(Reader_MakeGroupUndo(setup.Annot("sq1"), &list), nullptr);
  std::vector<CReader_MarkupAnnot*> none;
  EXPECT_EQ(Reader_MakeGroupUndo(setup.Annot("sq1"), &none), nullptr);
  EXPECT_EQ(Reader_MakeGroupUndo(nullptr, nullptr), nullptr);
  EXPECT_EQ(Reader_MakeUngroupUndo(setup.document.get(), &none), nullptr);
}

TEST(MarkupGroupUndo, UngroupingTwoGroupsIsOneStep) {
  UndoSetup setup;
  setup.Annot("sq2")->JoinGroup(setup.Annot("sq1"));
  setup.Annot("sq1")->RebuildRelations();
  setup.Select({"g0", "sq1", "g1"});
  CReader_UndoItem* item = Reader_MakeUngroupUndo(setup.document.get(), nullptr);
  ASSERT_TRUE(item);
  auto* multi = dynamic_cast<CReader_MultiUndoItem*>(item);
  ASSERT_TRUE(multi);
  EXPECT_EQ(multi->Count(), 2);
  EXPECT_EQ(Text(item->GetCaption()), u"Ungroup");
  setup.Add(item);
  item->Redo();
  for (const char* name : {"g1", "g2", "sq2"}) EXPECT_FALSE(setup.Dict(name)->HasKey("RT")) << name;
  setup.Undo()->Undo(setup.document.get());
  EXPECT_TRUE(InGroupOf(setup, "g1", "g0"));
  EXPECT_TRUE(InGroupOf(setup, "g2", "g0"));
  EXPECT_TRUE(InGroupOf(setup, "sq2", "sq1"));
  EXPECT_FALSE(setup.Dict("g0")->HasKey("RT"));

  // One head gives the single item.
  std::vector<CReader_MarkupAnnot*> one{setup.Annot("g0")};
  CReader_UndoItem* single = Reader_MakeUngroupUndo(setup.document.get(), &one);
  ASSERT_TRUE(single);
  EXPECT_TRUE(dynamic_cast<CReader_MarkupGroupUndoItem*>(single));
  single->Release();
}

TEST(MarkupGroupUndo, IsOneGroupAndTheSetsUngroup) {
  {
    UndoSetup setup;
    setup.Select({"g1", "g2"});
    CReader_StateHistory set(setup.document.get());
    EXPECT_TRUE(set.IsOneGroup());
  }
  {
    UndoSetup setup;
    setup.Select({"g1", "sq1"});
    CReader_StateHistory set(setup.document.get());
    EXPECT_FALSE(set.IsOneGroup());
  }
  UndoSetup setup;
  setup.Select({"g1", "g0", "g2"});
  CReader_StateHistory set(setup.document.get());
  ASSERT_TRUE(set.Ungroup());
  EXPECT_FALSE(setup.Dict("g1")->HasKey("RT"));
  EXPECT_FALSE(setup.Dict("g2")->HasKey("IRT"));
  EXPECT_FALSE(setup.Annot("g0")->IsGroupHead());
}

TEST(MarkupGroupUndo, GroupStepOfAGoneHeadDoesNothing) {
  UndoSetup setup;
  CReader_MarkupAnnot* head = setup.Annot("sq1");
  auto* item = new CReader_MarkupGroupUndoItem(head, {setup.Annot("sq2")}, kGroupUndoGroup);
  setup.page->DeleteAnnot(head);
  setup.document->ClearModified();
  item->Redo();
  EXPECT_FALSE(setup.Dict("sq2")->HasKey("RT"));
  EXPECT_FALSE(setup.document->IsModified());
  item->Release();
}

}  // namespace group_undo_test
}  // namespace undo_test
