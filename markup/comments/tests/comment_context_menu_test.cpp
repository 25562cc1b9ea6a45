// The comment items of the annotation context menu and their commands,
// lock changes passed on to the listeners, and pasted reply threads linked
// again.
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "base/ckl_xmlelement.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/hook/creader_commenthook.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/tests/undo_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win.h"

namespace undo_test {
namespace comment_context_menu_test {

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

// The fixture of these tests with the selection given, made the current
// document's selection; the first name is focused.
struct MenuSetup : UndoSetup {
  explicit MenuSetup(const std::vector<std::string>& names) : UndoSetup(1.0, false, "menus.pdf") {
    square.accept_focus = 1;
    text.accept_focus = 1;
    app.SetActiveDocument(document.get());
    Select(names);
    if (!names.empty()) document->SetFocusAnnot(Annot(names.front()));
    document->ClearModified();
  }
  ~MenuSetup() { app.SetActiveDocument(nullptr); }
  CReader_CommentHook* Hook() { return module->GetHook(); }
  int32_t Run(UINT command) { return Hook()->OnGroupMenuCommand(page_view, command, POINT{}); }
  std::string UndoText() { return Utf8(Undo()->GetUndoMenuText(document.get())); }
};

// "-" absent, "g" greyed, "c" checked, "e" enabled and unchecked.
std::string StateOf(HMENU menu, UINT id) {
  const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) return "-";
  if (state & MF_GRAYED) return "g";
  return state & MF_CHECKED ? "c" : "e";
}

std::string MenuStates(HMENU menu) {
  std::string out;
  for (UINT id : {22510u, 22511u, 22512u, 22518u, 22519u, 22520u, 22521u, 22522u, 22523u, 22524u,
                  22525u, 22526u})
    out += StateOf(menu, id);
  return out;
}

TEST(CommentContextMenu, ItemsFollowTheSelection) {
  const struct {
    std::vector<std::string> selection;
    // 22510 22511 22512 22518 22519 22520 22521 22522 22523 22524 22525 22526
    const char* states;
  } cases[] = {
      // One closed note without a state ("None"): open but no close, no
      // group items, the defaults.
      {{"n1"}, "ceee-e-ee--e"},
      // A group of two: only Ungroup, no defaults for two.
      {{"h", "m"}, "ceee-e-ee-e-"},
      // Two pages: neither group nor popup items.
      {{"n1", "p2"}, "ceee---ee---"},
      // A locked note: greyed, reset stays enabled.
      {{"lk"}, "gggg-e-eg--e"},
      // Accepted and Rejected differ: nothing checked.
      {{"acc", "rej"}, "eeee---eee--"},
      // Both Accepted: Accepted checked.
      {{"acc", "acc2"}, "ecee---eee--"},
  };
  for (const auto& c : cases) {
    MenuSetup setup(c.selection);
    HMENU menu = setup.Hook()->GetGroupMenu();
    ASSERT_NE(menu, nullptr) << c.selection.front();
    EXPECT_EQ(GetMenuItemID(menu, 0), 0u);  // the leading separator
    EXPECT_EQ(MenuStates(menu), c.states) << c.selection.front() << " " << c.selection.back();
  }
}

TEST(CommentContextMenu, StampAndRedactAreNoComments) {
  MenuSetup setup({});
  for (const char* name : {"st", "rd"}) {
    CReader_Annot* annot = nullptr;
    for (CReader_Annot* candidate : setup.page->GetAnnotObjects())
      if (markup_test::NameOf(candidate) == name) annot = candidate;
    ASSERT_NE(annot, nullptr) << name;
    EXPECT_EQ(setup.Hook()->Contains(annot), 0) << name;
  }
  EXPECT_EQ(setup.Hook()->Contains(setup.Annot("n1")), 1);
  // A reply is never shown by itself, even with every comment shown.
  EXPECT_EQ(setup.Hook()->IsActive(setup.Annot("r1")), 0);
  EXPECT_EQ(setup.Hook()->IsActive(setup.Annot("n1")), 1);
}

TEST(CommentContextMenu, StatusIsOneStepAndMarksChangesOnlyWhenItChanges) {
  {
    MenuSetup setup({"n1", "acc"});
    EXPECT_EQ(setup.Run(22511), 1);
    EXPECT_EQ(setup.Annot("n1")->GetCurrentState("Review"), "Accepted");
    EXPECT_NE(setup.UndoText().find("Set Status"), std::string::npos) << setup.UndoText();
    EXPECT_TRUE(setup.document->IsModified());
    setup.Undo()->Undo(setup.document.get());
    EXPECT_EQ(setup.Annot("n1")->GetCurrentState("Review"), "");
    EXPECT_EQ(setup.Annot("acc")->GetCurrentState("Review"), "Accepted");
  }
  {
    MenuSetup same({"acc", "acc2"});
    EXPECT_EQ(same.Run(22511), 1);
    EXPECT_FALSE(same.document->IsModified());
  }
  MenuSetup marks({"n1"});
  EXPECT_EQ(marks.Run(22518), 1);
  EXPECT_EQ(marks.Annot("n1")->GetCurrentState("Marked"), "Marked");
  EXPECT_EQ(marks.Run(22519), 1);
  EXPECT_EQ(marks.Annot("n1")->GetCurrentState("Marked"), "Unmarked");
  EXPECT_EQ(marks.Run(12345), 0);  // not a comment command
}

// The popup commands with the fake comments module's windows: a hook of
// its own over the same application.
struct PopupMenuSetup : markup_test::MarkupSetup {
  explicit PopupMenuSetup(const char* name) : MarkupSetup("menus.pdf", true), hook(&app) {
    text.accept_focus = 1;
    app.SetActiveDocument(document.get());
    document->AddToSelection(Annot(name));
    document->SetFocusAnnot(Annot(name));
    document->ClearModified();
  }
  ~PopupMenuSetup() { app.SetActiveDocument(nullptr); }
  int32_t Run(UINT command) { return hook.OnGroupMenuCommand(page_view, command, POINT{}); }
  CReader_CommentHook hook;
};

TEST(CommentContextMenu, PopupCommandsOpenCloseAndReset) {
  PopupMenuSetup setup("n1");
  CReader_MarkupAnnot* note = setup.Annot("n1");
  EXPECT_EQ(setup.Run(22520), 1);
  CReader_MarkupPopup* popup = note->GetPopupPart();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->GetOpen());
  markup_test::FakeController* here = setup.Window(setup.page_view);
  markup_test::FakeController* there = setup.Window(setup.other_page_view);
  ASSERT_TRUE(here && there);
  EXPECT_TRUE(here->visible && there->visible);
  // The connector only in the clicked view, whose window has the focus.
  EXPECT_TRUE(here->connector);
  EXPECT_FALSE(there->connector);
  EXPECT_NE(here->focused, nullptr);
  EXPECT_EQ(setup.Run(22521), 1);
  EXPECT_FALSE(popup->GetOpen());
  EXPECT_FALSE(here->visible || there->visible);
  EXPECT_EQ(setup.Run(22522), 1);
  EXPECT_TRUE(setup.document->IsModified());
}

TEST(CommentContextMenu, ReplyAddsAReplyInTheClickedViewsWindow) {
  PopupMenuSetup setup("n1");
  const int32_t before = setup.Annot("n1")->CountReplies();
  EXPECT_EQ(setup.Run(22523), 1);
  EXPECT_EQ(setup.Annot("n1")->CountReplies(), before + 1);
  EXPECT_TRUE(setup.Annot("n1")->GetPopupPart()->GetOpen());
  EXPECT_TRUE(setup.Window(setup.page_view)->visible);
}

TEST(CommentContextMenu, LockingClearsThePopupFocusAndMakesItReadOnly) {
  PopupMenuSetup setup("n1");
  ASSERT_EQ(setup.Run(22520), 1);
  markup_test::FakeController* window = setup.Window(setup.page_view);
  ASSERT_TRUE(window && window->focused);
  setup.hook.OnLockChanged(setup.Annot("n1"), 1);
  EXPECT_EQ(window->focused, nullptr);
  EXPECT_TRUE(window->read_only);
  setup.hook.OnLockChanged(setup.Annot("n1"), 0);
  EXPECT_FALSE(window->read_only);
}

TEST(CommentContextMenu, GroupAndUngroupAreOneStepEach) {
  {
    MenuSetup setup({"n1", "acc", "acc2"});
    EXPECT_EQ(setup.Run(22524), 1);
    EXPECT_EQ(setup.Dict("acc")->GetString("RT"), "Group");
    EXPECT_EQ(setup.Dict("acc")->GetDict("IRT"), setup.Dict("n1"));
    EXPECT_NE(setup.UndoText().find("Group"), std::string::npos) << setup.UndoText();
    setup.Undo()->Undo(setup.document.get());
    EXPECT_FALSE(setup.Dict("acc")->HasKey("IRT"));
    EXPECT_FALSE(setup.Dict("acc2")->HasKey("IRT"));
  }
  MenuSetup ungroup({"h", "m"});
  EXPECT_EQ(ungroup.Run(22525), 1);
  EXPECT_FALSE(ungroup.Dict("m")->HasKey("IRT"));
  EXPECT_NE(ungroup.UndoText().find("Ungroup"), std::string::npos) << ungroup.UndoText();
  ungroup.Undo()->Undo(ungroup.document.get());
  EXPECT_EQ(ungroup.Dict("m")->GetDict("IRT"), ungroup.Dict("h"));
}

TEST(CommentContextMenu, DefaultsMarkNothingChanged) {
  MenuSetup setup({"n1"});
  EXPECT_EQ(setup.Run(22526), 1);
  EXPECT_FALSE(setup.document->IsModified());
}

struct RecordingListener : CReader_CommentListener {
  void OnLockChanged(CReader_Annot* annot, int32_t locked) override {
    calls.push_back(markup_test::NameOf(annot) + " " + std::to_string(locked));
  }
  std::vector<std::string> calls;
};

TEST(CommentContextMenu, LockChangesReachTheListenersInOrder) {
  MenuSetup setup({"lk"});
  RecordingListener first;
  RecordingListener second;
  CReader_CommentHook* hook = setup.Hook();
  EXPECT_EQ(hook->AddListener(&first), 1);
  EXPECT_EQ(hook->AddListener(&first), 1);
  EXPECT_EQ(hook->AddListener(&second), 1);
  EXPECT_EQ(hook->AddListener(nullptr), 0);
  EXPECT_EQ(hook->GetListeners().size(), 2u);
  hook->OnLockChanged(setup.Annot("lk"), 1);
  hook->OnLockChanged(setup.Annot("lk"), 0);
  hook->OnLockChanged(nullptr, 1);
  EXPECT_EQ(first.calls, (std::vector<std::string>{"lk 1", "lk 0"}));
  EXPECT_EQ(second.calls, first.calls);
  hook->RemoveListener(&first);
  hook->RemoveListener(&second);
}

TEST(CommentContextMenu, PastedRepliesPointAtTheCopyOfTheirParent) {
  MenuSetup setup({});
  CKL_XMLElement parent_item("Annot");
  parent_item.SetAttrValue("ObjNum", u"40");
  CKL_XMLElement reply_item("Annot");
  reply_item.SetAttrValue("ObjNum", u"41");
  reply_item.SetAttrValue("RT", u"R");
  reply_item.SetAttrValue("IRT", u"40");
  CKL_XMLElement other_item("Annot");
  other_item.SetAttrValue("ObjNum", u"42");
  other_item.SetAttrValue("RT", u"Group");
  other_item.SetAttrValue("IRT", u"99");  // its parent was not copied
  // The two notes stand for the pasted copies.
  std::vector<CKL_XMLElement*> items{&parent_item, &reply_item, &other_item};
  std::vector<CReader_Annot*> annots{setup.Annot("p2", 1), setup.Annot("acc"), setup.Annot("rej")};
  // Mismatched lists change nothing.
  setup.Hook()->RelinkPastedReplies(items, {annots[0]});
  EXPECT_FALSE(setup.Dict("acc")->HasKey("IRT"));
  setup.Undo()->BeginGroup(setup.document.get(), u"Paste", 1);
  setup.Hook()->RelinkPastedReplies(items, annots);
  setup.Undo()->EndGroup(setup.document.get());
  EXPECT_EQ(setup.Dict("acc")->GetString("RT"), "R");
  EXPECT_EQ(setup.Dict("acc")->GetDict("IRT"), setup.Dict("p2", 1));
  EXPECT_FALSE(setup.Dict("rej")->HasKey("IRT"));
  EXPECT_NE(setup.UndoText().find("Paste"), std::string::npos);
}

}  // namespace comment_context_menu_test
}  // namespace undo_test
