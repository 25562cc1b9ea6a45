#include <string>
#include <vector>

#include "annot/tests/undo_test_support.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undostack.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/ireader_menus.h"
#include "gtest/gtest.h"

namespace {

// A document that keeps private data as the real one does.
using FakeDoc = annot_test::PrivateDataDoc<IReader_Document>;

// Records every call in a shared log; counts releases so a test sees that
// each item ends exactly once.
struct Log {
  std::vector<std::string> calls;
  int released = 0;
};

class LoggedItem : public CReader_UndoItem {
 public:
  LoggedItem(Log* log, std::string name, const char16_t* caption = u"")
      : log_(log), name_(std::move(name)), caption_(caption) {}
  void Undo() override { log_->calls.push_back("undo " + name_); }
  void Redo() override { log_->calls.push_back("redo " + name_); }
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override {
    log_->calls.push_back("release " + name_);
    ++log_->released;
    delete this;
  }

 private:
  Log* log_;
  std::string name_;
  CKL_WideString caption_;
};

class FakeMenuItem : public IReader_MenuItem {
 public:
  void SetTitle(const CKL_WideString& title) override { title_ = title; }
  CKL_WideString GetTitle() override { return title_; }

 private:
  CKL_WideString title_;
};

TEST(UndoStackTest, PushAfterUndoDropsTheUndoneItems) {
  Log log;
  CReader_UndoStack stack;
  for (const char* name : {"a", "b", "c"}) stack.Push(new LoggedItem(&log, name));
  stack.Undo();
  stack.Undo();
  stack.Push(new LoggedItem(&log, "d"));
  EXPECT_EQ(stack.GetCount(), 2);
  EXPECT_EQ(stack.GetPosition(), 2);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"undo c", "undo b", "release c", "release b"}));
}

TEST(UndoStackTest, CapacityDropsTheOldestSilently) {
  Log log;
  {
    CReader_UndoStack stack;
    for (int i = 0; i <= CReader_UndoStack::kDefaultCapacity; ++i)
      stack.Push(new LoggedItem(&log, std::to_string(i)));
    EXPECT_EQ(stack.GetCount(), 10000);
    EXPECT_EQ(log.released, 1);
    EXPECT_EQ(log.calls.back(), "release 0");
    int undone = 0;
    while (stack.CanUndo()) {
      stack.Undo();
      ++undone;
    }
    EXPECT_EQ(undone, 10000);
  }
  EXPECT_EQ(log.released, 10001);
}

TEST(UndoManagerTest, GroupUndoesInReverseAndRedoesInOrder) {
  Log log;
  FakeDoc doc;
  CReader_UndoManager manager(nullptr);
  manager.BeginGroup(&doc, u"", 1);
  manager.AddItem(&doc, new LoggedItem(&log, "move", u"Move"), 0);
  manager.AddItem(&doc, new LoggedItem(&log, "change", u"Change"), 0);
  manager.EndGroup(&doc);
  EXPECT_EQ(manager.GetUndoMenuText(&doc), CKL_WideString(u"&Undo Move"));
  manager.Undo(&doc);
  manager.Redo(&doc);
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"undo change", "undo move", "redo move", "redo change"}));
  EXPECT_EQ(manager.GetDocData(&doc)->main_stack->GetCount(), 1);
}

TEST(UndoManagerTest, OneMemberGroupIsReplacedUnlessKept) {
  struct Case {
    int32_t keep;
    bool group_stays;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    Log log;
    FakeDoc doc;
    CReader_UndoManager manager(nullptr);
    auto* member = new LoggedItem(&log, "m", u"Move");
    manager.BeginGroup(&doc, u"Group", c.keep);
    manager.AddItem(&doc, member, 0);
    manager.EndGroup(&doc);
    CReader_UndoItem* top = manager.GetDocData(&doc)->main_stack->GetItem(0);
    EXPECT_EQ(top != member, c.group_stays) << "keep " << c.keep;
    EXPECT_EQ(log.released, 0);
  }
}

TEST(UndoManagerTest, EmptyGroupRecordsNothingAndUnpairedEndIsHarmless) {
  FakeDoc doc;
  CReader_UndoManager manager(nullptr);
  manager.EndGroup(&doc);
  manager.BeginGroup(&doc, u"x", 1);
  manager.EndGroup(&doc);
  EXPECT_EQ(manager.GetDocData(&doc), nullptr);
  EXPECT_EQ(manager.CanUndo(&doc), 0);
}

TEST(UndoManagerTest, NestedGroupsCloseAtTheOutermostEnd) {
  Log log;
  FakeDoc doc;
  CReader_UndoManager manager(nullptr);
  manager.BeginGroup(&doc, u"Outer", 1);
  manager.AddItem(&doc, new LoggedItem(&log, "a"), 0);
  manager.BeginGroup(&doc, u"Inner", 1);
  manager.AddItem(&doc, new LoggedItem(&log, "b"), 0);
  manager.EndGroup(&doc);
  EXPECT_EQ(manager.CanUndo(&doc), 0) << "the inner end must not close the group";
  manager.AddItem(&doc, new LoggedItem(&log, "c"), 0);
  manager.EndGroup(&doc);
  manager.EndGroup(&doc);  // unpaired: nothing happens
  ASSERT_EQ(manager.GetDocData(&doc)->main_stack->GetCount(), 1);
  EXPECT_EQ(manager.GetUndoMenuText(&doc), CKL_WideString(u"&Undo Outer"));
  manager.Undo(&doc);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"undo c", "undo b", "undo a"}));
}

uint32_t g_callback_value = 0;
void SecondaryCallback(uint32_t value) { g_callback_value = value; }

TEST(UndoManagerTest, EmptySecondaryHistoryCallsBackAndUndoesTheMainOne) {
  Log log;
  FakeDoc doc;
  CReader_UndoManager manager(nullptr);
  manager.AddItem(&doc, new LoggedItem(&log, "main"), 0);
  g_callback_value = 0;
  manager.BeginSecondary(&doc, SecondaryCallback, 42);
  EXPECT_EQ(manager.IsSecondaryActive(&doc), 1);
  manager.AddItem(&doc, new LoggedItem(&log, "typed"), 1);
  manager.Undo(&doc);
  EXPECT_EQ(g_callback_value, 0u) << "the secondary history had a step of its own";
  manager.Undo(&doc);
  EXPECT_EQ(g_callback_value, 42u);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"undo typed", "undo main"}));
  manager.EndSecondary(&doc);
  EXPECT_EQ(manager.IsSecondaryActive(&doc), 0);
  EXPECT_EQ(log.released, 1) << "ending the secondary history drops its items";
  FakeDoc other;
  manager.EndSecondary(&other);  // no record: nothing happens
  EXPECT_EQ(manager.GetDocData(&other), nullptr);
}

TEST(UndoManagerTest, MenuTextsAndEnabledFlag) {
  Log log;
  FakeDoc doc;
  FakeMenuItem undo_item, redo_item;
  CReader_UndoManager manager(nullptr);
  manager.SetUndoMenuItem(&undo_item);
  manager.SetRedoMenuItem(&redo_item);
  EXPECT_EQ(manager.GetUndoMenuText(&doc), CKL_WideString(u"&Undo"));
  manager.AddItem(&doc, new LoggedItem(&log, "m", u"Move"), 0);
  EXPECT_EQ(undo_item.GetTitle(), CKL_WideString(u"&Undo Move"));
  EXPECT_EQ(redo_item.GetTitle(), CKL_WideString(u"&Redo"));
  manager.SetEnabled(0);
  EXPECT_EQ(manager.CanUndo(&doc), 0);
  manager.Undo(&doc);  // a direct call still works
  EXPECT_EQ(log.calls, (std::vector<std::string>{"undo m"}));
  EXPECT_EQ(redo_item.GetTitle(), CKL_WideString(u"&Redo Move"));
  manager.SetEnabled(1);
  EXPECT_EQ(manager.CanRedo(&doc), 1);
}

TEST(UndoManagerTest, ListenersSurroundEveryReplay) {
  struct Listener : CReader_UndoListener {
    std::vector<std::string>* calls;
    void OnBeforeUndo(IReader_Document*) override { calls->push_back("before undo"); }
    void OnAfterUndo(IReader_Document*) override { calls->push_back("after undo"); }
    void OnBeforeRedo(IReader_Document*) override { calls->push_back("before redo"); }
    void OnAfterRedo(IReader_Document*) override { calls->push_back("after redo"); }
  };
  Log log;
  FakeDoc doc;
  Listener listener;
  listener.calls = &log.calls;
  CReader_UndoManager manager(nullptr);
  manager.AddListener(&listener);
  manager.AddItem(&doc, new LoggedItem(&log, "x"), 0);
  manager.Undo(&doc);
  manager.Redo(&doc);
  manager.Redo(&doc);  // nothing to redo: no notification
  EXPECT_EQ(log.calls, (std::vector<std::string>{"before undo", "undo x", "after undo",
                                                 "before redo", "redo x", "after redo"}));
}

// An item whose Redo records its change again through the manager, as a
// setter shared by the command and the undo item would.
class SelfRecordingItem : public CReader_UndoItem {
 public:
  SelfRecordingItem(Log* log, CReader_UndoManager* manager, IReader_Document* doc)
      : log_(log), manager_(manager), doc_(doc) {}
  void Undo() override { Record("undo"); }
  void Redo() override { Record("redo"); }
  CKL_WideString GetCaption() override { return u"Change"; }
  void Release() override {
    ++log_->released;
    delete this;
  }

 private:
  void Record(const char* what) {
    manager_->AddItem(doc_, new LoggedItem(log_, "recorded"), 0);
    // Still alive: touching a member after AddItem is what a released
    // item would fault on under ASan.
    log_->calls.push_back(std::string(what) + " " + std::to_string(manager_->IsReplaying(doc_)));
  }
  Log* log_;
  CReader_UndoManager* manager_;
  IReader_Document* doc_;
};

TEST(UndoManagerTest, AddItemWhileReplayingKeepsTheHistory) {
  Log log;
  FakeDoc doc;
  CReader_UndoManager manager(nullptr);
  auto* item = new SelfRecordingItem(&log, &manager, &doc);
  manager.AddItem(&doc, item, 0);
  manager.Undo(&doc);
  manager.Redo(&doc);
  CReader_UndoStack* stack = manager.GetDocData(&doc)->main_stack;
  EXPECT_EQ(stack->GetCount(), 1);
  EXPECT_EQ(stack->GetPosition(), 1);
  EXPECT_EQ(stack->GetItem(0), item);
  EXPECT_EQ(log.released, 2) << "both recorded items are released, not kept";
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"release recorded", "undo 1", "release recorded", "redo 1"}));
  EXPECT_EQ(manager.IsReplaying(&doc), 0);
}

TEST(UndoManagerTest, DocumentEndsItsHistory) {
  Log log;
  CReader_UndoManager manager(nullptr);
  {
    FakeDoc doc;
    manager.AddItem(&doc, new LoggedItem(&log, "a"), 0);
    manager.BeginSecondary(&doc, nullptr, 0);
    manager.AddItem(&doc, new LoggedItem(&log, "b"), 1);
  }
  EXPECT_EQ(log.released, 2);
}

}  // namespace
