// The action providers of annotations, bookmarks and pages: what they
// list, and moves and deletions in chains of dictionaries, Next arrays and
// loops, each undone and redone exactly.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/actions/creader_actionundo.h"
#include "annot/actions/reader_actionchain.h"
#include "annot/tests/action_edit_support.h"
#include "annot/undo/creader_undostack.h"

namespace action_edit_test {
namespace {

using ActionChainEditTest = ActionEditTest;

std::vector<std::string> Lines(const CReader_ActionRecord* record) {
  std::vector<std::string> out;
  if (record)
    for (const CKL_WideString& line : record->lines)
      out.push_back(static_cast<const char*>(line.UTF8Encode()));
  return out;
}

TEST_F(ActionChainEditTest, ListingALinkWithOnlyADestTurnsItIntoAGoTo) {
  Select({"dest"});
  ASSERT_FALSE(document->IsModified());
  CReader_ActionRecordList records = Records(0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->trigger, 0);
  EXPECT_EQ(records[0]->type, 1);
  EXPECT_EQ(Lines(records[0].get()),
            (std::vector<std::string>{"Document: this document", "Page No: 3",
                                      "Zoom level: Fit Page Width"}));
  EXPECT_EQ(ChainOf(AnnotDict("dest")), "A=GoTo");
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(Saved("a=annot('dest')\n"
                  "print('/Dest' in a, resolve(a['/A'])['/S'], resolve(a['/A'])['/D'][1:])\n"),
            "False /GoTo ['/FitH', 700]\n");
}

TEST_F(ActionChainEditTest, ListingFollowsTheTriggerTablesAndChains) {
  struct Case {
    const char* annot;
    const char* records;
  };
  const Case cases[] = {
      {"chain", "0:3:X 0:5:Y 0:9:Z"},
      // Next arrays are walked in order, their actions under the owner.
      {"arr", "0:3:H 0:3:I 0:3:J"},
      // A loop ends at the first action met again.
      {"loop", "0:3:L1 0:3:L2"},
      {"plain", ""},
  };
  for (const Case& c : cases) {
    Select({c.annot});
    EXPECT_EQ(RecordsText(Records(0)), c.records) << c.annot;
  }
  Select({"arr"});
  CReader_ActionRecordList records = Records(0);
  EXPECT_EQ(records[1]->predecessor, records[0]->action);
  EXPECT_EQ(records[2]->predecessor, records[0]->action);

  // The screen's AA entries come before its A; every trigger is accepted.
  Select({"both"});
  records = Records(0);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(TagOf(records[3]->action), "A1");
  std::vector<std::string> words;
  for (const auto& record : records)
    words.push_back(std::to_string(record->trigger) + ":" + TagOf(record->action));
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::string>{"0:A1", "0:U1", "1:D1", "6:PO1"}));
  for (int32_t trigger = 0; trigger < 10; ++trigger)
    EXPECT_EQ(Provider(0)->AcceptsTrigger(trigger), 1) << trigger;

  // A field's keystroke is never listed; its calculate action reads as a
  // page close, which widgets do not accept.
  Select({"widget"});
  records = Records(0);
  std::string listed;
  for (const auto& record : records)
    if (Provider(0)->AcceptsTrigger(record->trigger))
      listed += (listed.empty() ? "" : " ") + TagOf(record->action);
  EXPECT_EQ(listed, "Bl1 Fo1");
  for (const auto& record : records) EXPECT_NE(TagOf(record->action), "K1");
  const int32_t widget_triggers[] = {0, 1, 2, 3, 8, 9};
  for (int32_t trigger = 0; trigger < 10; ++trigger)
    EXPECT_EQ(Provider(0)->AcceptsTrigger(trigger),
              std::count(std::begin(widget_triggers), std::end(widget_triggers), trigger) ? 1 : 0)
        << trigger;
  Select({"chain"});
  EXPECT_EQ(Provider(0)->AcceptsTrigger(0), 1);
  EXPECT_EQ(Provider(0)->AcceptsTrigger(1), 0);
  for (int32_t type = 0; type <= 10; ++type)
    EXPECT_EQ(Provider(0)->AcceptsActionType(type), type >= 1 && type <= 9 ? 1 : 0);
}

TEST_F(ActionChainEditTest, PagesAndBookmarksListTheirOwnEntries) {
  pages->selected = {PDF()->PageDictAt(1)};
  std::string page_records = RecordsText(Records(2));
  EXPECT_NE(page_records.find("6:9:O1"), std::string::npos) << page_records;
  EXPECT_NE(page_records.find("4:9:PV1"), std::string::npos) << page_records;
  EXPECT_NE(page_records.find("7:9:C1"), std::string::npos) << page_records;
  for (int32_t trigger = 0; trigger < 10; ++trigger)
    EXPECT_EQ(Provider(2)->AcceptsTrigger(trigger), trigger >= 4 && trigger <= 7 ? 1 : 0);
  // Anything but exactly one page lists nothing.
  pages->selected = {PDF()->PageDictAt(1), PDF()->PageDictAt(0)};
  EXPECT_TRUE(Records(2).empty());

  bookmarks->selected = {Bookmark("bdest")};
  CReader_ActionRecordList records = Records(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->type, 1);
  EXPECT_EQ(records[0]->action, nullptr);
  EXPECT_EQ(
      Lines(records[0].get()),
      (std::vector<std::string>{"Document: this document", "Page No: 2", "Zoom level: Fit Page"}));
  bookmarks->selected = {Bookmark("ba"), Bookmark("bdest")};
  EXPECT_EQ(RecordsText(Records(1)), "0:9:BA1 0:9:BA2");
  EXPECT_EQ(Provider(1)->AcceptsTrigger(0), 1);
  EXPECT_EQ(Provider(1)->AcceptsTrigger(4), 0);
}

TEST_F(ActionChainEditTest, BookmarkChangesAreSingleSteps) {
  CPDF_Dictionary* ba = Bookmark("ba");
  bookmarks->selected = {ba};
  CReader_ActionRecordList records = Records(1);
  EXPECT_EQ(Provider(1)->MoveUp(Find(records, "BA1"), Find(records, "BA2")), 1);
  EXPECT_EQ(ChainOf(ba), "A=BA2>BA1");
  CReader_UndoStack* stack = Undo()->GetDocData(document.get())->main_stack;
  ASSERT_EQ(stack->GetCount(), 1);
  EXPECT_NE(dynamic_cast<CReader_MoveActionUndo*>(stack->GetItem(0)), nullptr);
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(ba), "A=BA1>BA2");

  // Deleting the destination's record takes the destination away; undo
  // brings it back as the equivalent go-to action.
  CPDF_Dictionary* bdest = Bookmark("bdest");
  bookmarks->selected = {bdest};
  records = Records(1);
  EXPECT_EQ(Provider(1)->DeleteAction(records[0].get()), 1);
  EXPECT_EQ(ChainOf(bdest), "none");
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(bdest), "A=GoTo");
  EXPECT_EQ(RecordsText(Records(1)), "0:1:GoTo");
}

TEST_F(ActionChainEditTest, MovesReorderTheChainAndUndoPutsItBack) {
  Select({"chain"});
  CPDF_Dictionary* link = AnnotDict("chain");
  const std::string before = DumpOf(link);
  CReader_ActionRecordList records = Records(0);
  EXPECT_EQ(Provider(0)->MoveDown(Find(records, "X"), Find(records, "Y")), 1);
  EXPECT_EQ(ChainOf(link), "A=Y>X>Z");
  const std::string after_down = DumpOf(link);
  records = Records(0);
  EXPECT_EQ(Provider(0)->MoveUp(Find(records, "X"), Find(records, "Z")), 1);
  EXPECT_EQ(ChainOf(link), "A=Y>Z>X");
  EXPECT_EQ(Saved("print(chain(annot('chain')['/A']))\n"), "Y>Z>X\n");
  EXPECT_EQ(std::u16string(Undo()->GetUndoMenuText(document.get())), u"&Undo Move Up Action");

  Undo()->Undo(document.get());
  EXPECT_EQ(DumpOf(link), after_down);
  Undo()->Undo(document.get());
  EXPECT_EQ(DumpOf(link), before);
  Undo()->Redo(document.get());
  Undo()->Redo(document.get());
  EXPECT_EQ(ChainOf(link), "A=Y>Z>X");
}

TEST_F(ActionChainEditTest, DeletionsKeepWhatFollowsAndUndoRestoresIt) {
  struct Case {
    const char* annot;
    const char* tag;  // null: the trigger of Mouse Up
    const char* after;
  };
  const Case cases[] = {
      {"chain", "X", "A=Y>Z"},
      {"chain", "Y", "A=X>Z"},
      {"chain", "Z", "A=X>Y"},
      // Mouse Up stands for A and AA "U" together.
      {"both", nullptr, "D=D1 PO=PO1"},
      {"both", "U1", "A=A1 D=D1 PO=PO1"},
      // Next arrays lose only the action taken out.
      {"arr", "I", "A=H>[J]"},
      {"arr", "J", "A=H>[I]"},
      {"arr", "H", "A=I>[J]"},
      // The loop closes on L1 itself.
      {"loop", "L2", "A=L1>^L1"},
  };
  for (const Case& c : cases) {
    Select({c.annot});
    CPDF_Dictionary* target = AnnotDict(c.annot);
    const std::string before = DumpOf(target);
    CReader_ActionRecordList records = Records(0);
    CReader_ActionRecord whole;
    CReader_ActionRecord* record = c.tag ? Find(records, c.tag) : &whole;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Provider(0)->DeleteAction(record), 1);
    std::string chain = ChainOf(target);
    // Map entries keep the file's order; compare them sorted.
    EXPECT_EQ(chain, c.after) << c.annot << " " << (c.tag ? c.tag : "trigger");
    const std::string after = DumpOf(target);
    Undo()->Undo(document.get());
    EXPECT_EQ(DumpOf(target), before) << c.annot << " " << (c.tag ? c.tag : "trigger");
    Undo()->Redo(document.get());
    EXPECT_EQ(DumpOf(target), after) << c.annot;
    Undo()->Undo(document.get());
  }
  EXPECT_EQ(std::u16string(Undo()->GetRedoMenuText(document.get())), u"&Redo Delete Action");
  Select({"chain"});
  CReader_ActionRecordList records = Records(0);
  Provider(0)->DeleteAction(Find(records, "X"));
  EXPECT_EQ(Saved("print(chain(annot('chain')['/A']))\n"), "Y>Z\n");
}

TEST_F(ActionChainEditTest, PageTriggersAreDeletedWholeAndComeBack) {
  CPDF_Dictionary* page = PDF()->PageDictAt(1);
  pages->selected = {page};
  const std::string before = DumpOf(page->GetDict("AA"));
  CReader_ActionRecord record;
  record.trigger = kReaderTriggerPageOpen;
  EXPECT_EQ(Provider(2)->DeleteAction(&record), 1);
  EXPECT_FALSE(page->GetDict("AA")->HasKey("O"));
  EXPECT_TRUE(page->GetDict("AA")->HasKey("PV"));
  EXPECT_EQ(Saved("aa=resolve(objs[str(" + std::to_string(page->GetObjNum()) +
                  ")]['/AA'])\nprint(sorted(aa))\n"),
            "['/C', '/PV']\n");
  Undo()->Undo(document.get());
  EXPECT_EQ(DumpOf(page->GetDict("AA")), before);
}

TEST_F(ActionChainEditTest, AWidgetsKeystrokeAndCalculateAreNeverTouched) {
  Select({"widget"});
  CPDF_Dictionary* widget = AnnotDict("widget");
  CReader_ActionRecordList records = Records(0);
  Provider(0)->DeleteAction(Find(records, "Fo1"));
  CReader_ActionRecord whole;
  whole.trigger = kReaderTriggerBlur;
  Provider(0)->DeleteAction(&whole);
  EXPECT_EQ(ChainOf(widget), "C=C1 K=K1") << "sorted by the file";
  EXPECT_EQ(Saved("aa=resolve(annot('widget')['/AA'])\n"
                  "print(sorted(aa), chain(aa['/K']), chain(aa['/C']))\n"),
            "['/C', '/K'] K1 C1\n");
}

TEST_F(ActionChainEditTest, DifferingMouseUpActionsListOneVariasThatDeletesBoth) {
  Select({"u1", "u2"});
  CReader_ActionRecordList records = Records(0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->type, kReaderActionTypeVarious);
  EXPECT_EQ(records[0]->action, nullptr);
  EXPECT_TRUE(records[0]->lines.empty());
  EXPECT_EQ(Provider(0)->DeleteAction(records[0].get()), 1);
  EXPECT_EQ(ChainOf(AnnotDict("u1")), "none");
  EXPECT_EQ(ChainOf(AnnotDict("u2")), "none");
  // One step brings both back.
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(AnnotDict("u1")), "A=UA");
  EXPECT_EQ(ChainOf(AnnotDict("u2")), "A=UB");
  EXPECT_EQ(Undo()->CanUndo(document.get()), 0);
}

TEST_F(ActionChainEditTest, AChainSharedByTwoAnnotationsIsChangedOnce) {
  // Several annotations list one "Varias" record per trigger with more than
  // one action; the records come from the first annotation alone.
  Select({"shared1", "shared2"});
  ASSERT_EQ(RecordsText(Records(0)), "0:0:-");
  Select({"shared1"});
  CReader_ActionRecordList records = Records(0);
  ASSERT_EQ(RecordsText(records), "0:3:S1 0:3:S2");
  Select({"shared1", "shared2"});
  EXPECT_EQ(Provider(0)->MoveDown(Find(records, "S1"), Find(records, "S2")), 1);
  EXPECT_EQ(ChainOf(AnnotDict("shared1")), "A=S2>S1");
  EXPECT_EQ(ChainOf(AnnotDict("shared2")), "A=S2>S1");
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(AnnotDict("shared1")), "A=S1>S2");
  EXPECT_EQ(ChainOf(AnnotDict("shared2")), "A=S1>S2");
  Undo()->Redo(document.get());
  EXPECT_EQ(ChainOf(AnnotDict("shared2")), "A=S2>S1");
  Undo()->Undo(document.get());
  Provider(0)->DeleteAction(Find(records, "S1"));
  EXPECT_EQ(ChainOf(AnnotDict("shared1")), "A=S2");
  EXPECT_EQ(ChainOf(AnnotDict("shared2")), "A=S2");
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(AnnotDict("shared1")), "A=S1>S2");
  EXPECT_EQ(ChainOf(AnnotDict("shared2")), "A=S1>S2");
  // An annotation whose chain lacks the actions is left alone.
  Select({"shared1", "chain"});
  EXPECT_EQ(Provider(0)->MoveDown(Find(records, "S1"), Find(records, "S2")), 1);
  EXPECT_EQ(ChainOf(AnnotDict("chain")), "A=X>Y>Z");
}

TEST_F(ActionChainEditTest, DirectActionsMoveAndComeBack) {
  Select({"direct"});
  CPDF_Dictionary* link = AnnotDict("direct");
  CReader_ActionRecordList records = Records(0);
  ASSERT_EQ(RecordsText(records), "0:3:D1 0:3:D2");
  EXPECT_EQ(Provider(0)->MoveDown(Find(records, "D1"), Find(records, "D2")), 1);
  EXPECT_EQ(ChainOf(link), "A=D2>D1");
  EXPECT_EQ(Saved("print(chain(annot('direct')['/A']))\n"), "D2>D1\n");
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(link), "A=D1>D2");
  EXPECT_EQ(DumpOf(link->GetDict("A")), DumpOf(records[0]->action));
}

TEST_F(ActionChainEditTest, NextArraysKeepEveryActionThroughSwaps) {
  Select({"arr"});
  CPDF_Dictionary* link = AnnotDict("arr");
  const std::string before = DumpOf(link);
  CReader_ActionRecordList records = Records(0);
  EXPECT_EQ(Provider(0)->MoveDown(Find(records, "I"), Find(records, "J")), 1);
  EXPECT_EQ(ChainOf(link), "A=H>[J,I]");
  Undo()->Undo(document.get());
  EXPECT_EQ(DumpOf(link), before);
  // H is followed by the array, not by I alone: that pair stays.
  records = Records(0);
  EXPECT_EQ(Provider(0)->MoveDown(Find(records, "H"), Find(records, "I")), 0);
  EXPECT_EQ(DumpOf(link), before);
}

TEST_F(ActionChainEditTest, ChainOperationsOnBareDictionaries) {
  // A store without an AA dictionary makes one; "U" without AA "U" is A.
  CPDF_Dictionary* target = CPDF_Dictionary::Create();
  PDF()->GetObjectTable()->AddObject(target);
  auto make = [&](const char* tag) {
    CPDF_Dictionary* action = CPDF_Action::Create(PDF(), CPDF_Action::kJavaScript);
    action->PutString("Tag", tag);
    return action;
  };
  CPDF_Dictionary* a = make("a");
  CPDF_Dictionary* b = make("b");
  CPDF_Dictionary* c = make("c");
  EXPECT_EQ(Reader_StoreAction(PDF(), target, "U", a, true), nullptr);
  EXPECT_EQ(Reader_StoreAction(PDF(), target, "U", b, true), a);
  EXPECT_EQ(Reader_StoreAction(PDF(), target, "U", c, false), nullptr);
  EXPECT_EQ(ChainOf(target), "A=c>a>b");
  CPDF_Dictionary* d = make("d");
  EXPECT_EQ(Reader_StoreAction(PDF(), target, "PV", d, true), nullptr);
  EXPECT_EQ(ChainOf(target), "A=c>a>b PV=d");
  Reader_InsertActionAfter(PDF(), c, make("e"));
  EXPECT_EQ(ChainOf(target), "A=c>e>a>b PV=d");
  Reader_UnlinkAction(PDF(), target, nullptr, c, false);
  EXPECT_EQ(ChainOf(target), "PV=d");
  EXPECT_TRUE(Reader_ChainHolds(target, "PV", d));
  EXPECT_FALSE(Reader_ChainHolds(target, "U", a));

  // A Next array that is an indirect object of its own keeps its actions
  // when its owner leaves the head.
  CPDF_Dictionary* h = make("h");
  CPDF_Array* list = CPDF_Array::Create();
  PDF()->GetObjectTable()->AddObject(list);
  list->Append(make("i"), PDF()->GetObjectTable());
  list->Append(make("j"), PDF()->GetObjectTable());
  h->PutReference("Next", PDF()->GetObjectTable(), list->GetObjNum());
  Reader_StoreAction(PDF(), target, "U", h, true);
  EXPECT_EQ(ChainOf(target), "A=h>[i,j] PV=d");
  CReader_ChainSlot slot;
  Reader_UnlinkAction(PDF(), target, nullptr, h, true, &slot);
  EXPECT_EQ(ChainOf(target), "A=i>[j] PV=d");
  Reader_RestoreHead(PDF(), target, h, &slot);
  EXPECT_EQ(ChainOf(target), "A=h>[i,j] PV=d");
  Reader_FreeChainSlot(&slot);
}

}  // namespace
}  // namespace action_edit_test
