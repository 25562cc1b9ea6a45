// Replying in popup windows: the reply menu and its commands, the popup
// notify object's write-back of edits, colours and moves, the reply undo
// steps, and the crafted reply chains that name themselves or each other.
#include <sstream>
#include <string>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/tests/pdf_test_util.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "gtest/gtest.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/popup/creader_popupnotify.h"
#include "markup/comments/tests/popup_test_support.h"
#include "markup/comments/undo/creader_replyundoitem.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/framework/fw_wnd.h"
#include "platform/testing/commdlg_session.h"
#include "platform/win/win.h"
#include "widgets/cpwl_color.h"

namespace popup_test {
namespace reply_test {

using plat::test::UiSession;

// 100 % on a 96 dpi screen: 4 pixels for 3 points.
constexpr double kZoom100 = 96.0 / 72.0;

// The saved annotation named so, entry by entry as qpdf shows it, with its
// references written as the names of the annotations they point at.
std::string SavedEntries(const std::string& path, const std::string& name) {
  const std::string all =
      pdftest::Shell("qpdf --json=2 " + pdftest::Quote(path) + " | " PAGORY_PYTHON " " +
                     pdftest::Quote(router_test::Data("annots_by_name.py")) + " 0");
  std::istringstream lines(all);
  std::string line;
  while (std::getline(lines, line))
    if (line.find("\"/NM\": \"u:" + name + "\"") != std::string::npos) return line;
  return {};
}

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

// The replies fixture with the note's popup filled in both views and shown
// in the first.
struct ReplySetup : PopupSetup {
  explicit ReplySetup(UiSession& session, double zoom = kZoom100)
      : PopupSetup(session, zoom, "replies.pdf") {
    note = Annot("note");
    popup = note ? note->GetPopup(false) : nullptr;
    if (!popup) return;
    popup->UpdateWnd(nullptr);
    popup->ShowWnd(true, page_view);
    ui.RunUntilIdle();
  }

  CReader_PopupWndController* Window(CReader_PageView* view) const {
    CReader_MarkupPopup::WindowRecord* record = popup ? popup->GetWndRecord(view) : nullptr;
    return record ? record->controller : nullptr;
  }
  CReader_PopupNotify* Notify() const {
    CReader_MarkupPopup::WindowRecord* record = popup->GetWndRecord(page_view);
    return record ? static_cast<CReader_PopupNotify*>(record->notify) : nullptr;
  }
  CPWL_NoteItemAccess* Own(CReader_PageView* view) const {
    CReader_PopupWndController* window = Window(view);
    return window ? window->GetOwnItem() : nullptr;
  }
  CReader_MarkupAnnot* Bound(CPWL_NoteItemAccess* item) const {
    return Reader_FindItemAnnot(page, item);
  }
  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&app); }
  std::string UndoText() { return Utf8(Undo()->GetUndoMenuText(document.get())); }
  bool CanUndo() { return Undo()->CanUndo(document.get()) != 0; }
  // The page's markup object named so, null (without failing) when none.
  CReader_MarkupAnnot* Find(const std::string& name) {
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
      if (markup && name == static_cast<const char*>(markup->GetAnnotDict()->GetString("NM")))
        return markup;
    }
    return nullptr;
  }
  bool OnPage(const char* name) { return Find(name) != nullptr; }
  // The reply menu of the item, answered with the command.
  void Choose(CPWL_NoteItemAccess* item, uint32_t command) {
    ui.AnswerMenu(command);
    Notify()->OnPopupMenu(item, 200, 200);
  }
  // The reply menu of the item as its tree prints, dismissed.
  std::string MenuOf(CPWL_NoteItemAccess* item) {
    ui.AnswerMenuCancel();
    Notify()->OnPopupMenu(item, 200, 200);
    return ui.Menus().empty() ? std::string() : UiSession::MenuText(ui.Menus().back());
  }
  // The names of the item's replies, "name(child,child)" down the tree.
  std::string Tree(CPWL_NoteItemAccess* item) {
    std::string out;
    for (KL_INT32 i = 0; item && i < item->CountSubItems(); ++i) {
      CPWL_NoteItemAccess* sub = item->GetSubItems(i);
      CReader_MarkupAnnot* annot = Bound(sub);
      if (!out.empty()) out += ",";
      out += annot ? std::string(static_cast<const char*>(annot->GetAnnotDict()->GetString("NM")))
                   : "?";
      const std::string below = Tree(sub);
      if (!below.empty()) out += "(" + below + ")";
    }
    return out;
  }

  CReader_MarkupAnnot* note = nullptr;
  CReader_MarkupPopup* popup = nullptr;
};

CPWL_Color Rgb(int r, int g, int b) {
  return CPWL_Color(PWL_COLORTYPE_RGB, r / 255.0f, g / 255.0f, b / 255.0f);
}

using Replies = PopupSuite;

TEST_F(Replies, ReplyToThisReplyMakesOneReplyInBothWindowsThatUndoAndRedoKeep) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  CPWL_NoteItemAccess* own = s.Own(s.page_view);
  ASSERT_TRUE(own);
  EXPECT_EQ(s.Tree(own), "r1(r1a,r1b),r2");
  EXPECT_EQ(s.Tree(s.Own(s.other_page_view)), "r1(r1a,r1b),r2");

  s.Choose(own, kReplyCmdReply);
  ASSERT_EQ(own->CountSubItems(), 3);
  CReader_MarkupAnnot* reply = s.Bound(own->GetSubItems(2));
  ASSERT_TRUE(reply);
  CPDF_Dictionary* dict = reply->GetAnnotDict();
  const std::string name = static_cast<const char*>(dict->GetString("NM"));
  EXPECT_EQ(dict->GetString("Subtype"), "Text");
  EXPECT_EQ(dict->GetString("RT"), "R");
  EXPECT_EQ(dict->GetDict("IRT"), s.note->GetAnnotDict());
  EXPECT_EQ(name.size(), 36u);
  CKL_WideString author;
  reply->GetTitle(author);
  EXPECT_EQ(Utf8(author), "Alice");
  // [0 1 1] is 0x00FFFF00; XOR 0xAAAAAA gives 0x005555AA.
  uint32_t color = 0;
  ASSERT_TRUE(reply->GetColor(color));
  EXPECT_EQ(color, 0x005555AAu);
  // The note's own text differs from "Contents" only by CR LF: no edit step.
  EXPECT_EQ(s.UndoText(), "&Undo Create Reply");
  CPWL_NoteItemAccess* other = s.Own(s.other_page_view);
  ASSERT_EQ(other->CountSubItems(), 3);
  EXPECT_EQ(s.Bound(other->GetSubItems(2)), reply);

  // Typing and leaving the item.
  own->GetSubItems(2)->SetContents(u"Hello");
  EXPECT_EQ(Utf8(reply->GetContents()), "Hello");
  EXPECT_EQ(s.UndoText(), "&Undo Edit Reply");
  pdftest::TempDir temp;
  const bool qpdf = markup_test::HaveTool("qpdf");
  if (qpdf) {
    ASSERT_TRUE(pdftest::Save(s.document->GetPDFDocument(), temp.Path("before.pdf")));
  }

  s.Undo()->Undo(s.document.get());
  EXPECT_EQ(Utf8(reply->GetContents()), "");
  s.Undo()->Undo(s.document.get());
  EXPECT_FALSE(s.OnPage(name.c_str()));
  EXPECT_FALSE(s.CanUndo());
  EXPECT_EQ(s.Tree(own), "r1(r1a,r1b),r2");
  EXPECT_EQ(s.Tree(s.Own(s.other_page_view)), "r1(r1a,r1b),r2");

  s.Undo()->Redo(s.document.get());
  s.Undo()->Redo(s.document.get());
  ASSERT_TRUE(s.OnPage(name.c_str()));
  EXPECT_EQ(s.Tree(own), "r1(r1a,r1b),r2," + name);
  EXPECT_EQ(s.Tree(s.Own(s.other_page_view)), "r1(r1a,r1b),r2," + name);
  EXPECT_EQ(Utf8(s.Find(name)->GetContents()), "Hello");
  if (!qpdf) GTEST_SKIP() << "qpdf is not installed: the saved entries are not compared";
  ASSERT_TRUE(pdftest::Save(s.document->GetPDFDocument(), temp.Path("after.pdf")));
  const std::string before = SavedEntries(temp.Path("before.pdf"), name);
  EXPECT_NE(before, "");
  EXPECT_EQ(SavedEntries(temp.Path("after.pdf"), name), before);
}

TEST_F(Replies, DeletingAReplyTakesItsRepliesInOneStepAndUndoPutsThemBackInOrder) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  CPWL_NoteItemAccess* own = s.Own(s.page_view);
  CPDF_Dictionary* r1 = s.Annot("r1")->GetAnnotDict();
  s.Choose(own->GetSubItems(0), kReplyCmdDelete);
  for (const char* name : {"r1", "r1a", "r1b"}) EXPECT_FALSE(s.OnPage(name)) << name;
  EXPECT_TRUE(s.OnPage("r2"));
  EXPECT_EQ(s.Tree(own), "r2");
  EXPECT_EQ(s.Tree(s.Own(s.other_page_view)), "r2");
  // The caption keeps its trailing blank.
  EXPECT_EQ(s.UndoText(), "&Undo Delete Reply ");
  // The other replies' subjects follow their items' labels.
  CKL_WideString subject;
  s.Find("r2")->GetSubject(subject);
  EXPECT_FALSE(own->GetSubItems(0)->GetSubjectName().IsEmpty());
  EXPECT_EQ(Utf8(subject), Utf8(own->GetSubItems(0)->GetSubjectName()));

  s.Undo()->Undo(s.document.get());
  EXPECT_FALSE(s.CanUndo());
  EXPECT_EQ(s.Tree(own), "r1(r1a,r1b),r2");
  EXPECT_EQ(s.Tree(s.Own(s.other_page_view)), "r1(r1a,r1b),r2");
  // The window's items were made again with notifications off; the undo
  // step itself brings the subjects in line with the labels.
  s.Find("r2")->GetSubject(subject);
  EXPECT_EQ(Utf8(subject), Utf8(own->GetSubItems(1)->GetSubjectName()));
  EXPECT_NE(Utf8(subject), Utf8(own->GetSubItems(0)->GetSubjectName()));
  // Taking it off its parent rewrote these; they come back as they were.
  EXPECT_EQ(r1->GetDict("IRT"), s.note->GetAnnotDict());
  EXPECT_FALSE(r1->HasKey("RT"));
  EXPECT_EQ(r1->GetInteger("F"), 4);

  s.Undo()->Redo(s.document.get());
  for (const char* name : {"r1", "r1a", "r1b"}) EXPECT_FALSE(s.OnPage(name)) << name;
  EXPECT_EQ(s.Tree(own), "r2");
}

// Other writers give replies popups of their own. Deleting a reply left
// its popup annotation on the page, naming an annotation that is gone;
// the undo puts it back with the reply.
TEST_F(Replies, DeletingAReplyTakesThePopupsOfItsThreadAndUndoPutsThemBack) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  CPDF_Dictionary* popups[2] = {};
  const char* names[2] = {"r1", "r1a"};
  for (int i = 0; i < 2; ++i) {
    CReader_MarkupPopup* part = s.Find(names[i])->GetPopup(true);
    ASSERT_TRUE(part);
    popups[i] = part->GetPopupDict();
    ASSERT_NE(popups[i], nullptr);
  }
  auto listed = [&](const CPDF_Dictionary* dict) {
    return s.page->FindAnnotByDict(dict) != nullptr;
  };
  CPWL_NoteItemAccess* own = s.Own(s.page_view);
  s.Choose(own->GetSubItems(0), kReplyCmdDelete);
  ASSERT_FALSE(s.OnPage("r1"));
  for (const CPDF_Dictionary* popup : popups) EXPECT_FALSE(listed(popup));
  // The note's own popup stays.
  EXPECT_TRUE(listed(s.note->GetAnnotDict()->GetDict("Popup")));

  s.Undo()->Undo(s.document.get());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    CReader_MarkupAnnot* reply = s.Find(names[i]);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(listed(popups[i]));
    EXPECT_EQ(reply->GetAnnotDict()->GetDict("Popup"), popups[i]);
    EXPECT_EQ(reply->GetPopupDict(), popups[i]);
  }
  s.Undo()->Redo(s.document.get());
  for (const CPDF_Dictionary* popup : popups) EXPECT_FALSE(listed(popup));
}

// Deleting a reply takes off its page only the popup annotation it owns
// and that page lists; undo puts back only what the deletion took, redo
// takes it again. A popup the note owns stays with the note; a popup of
// the reply that no page lists (a file may list it on another page) was
// added to the page by the undo; one without "Parent" is the reply's own
// and was left on the page naming nothing.
TEST_F(Replies, DeletingAReplyTakesOnlyThePopupItOwnsOnItsPage) {
  enum Kind { kNotes, kUnlisted, kNoParent };
  const struct {
    const char* name;
    Kind kind;
    bool listed_after_delete;
    bool listed_after_undo;
  } cases[] = {{"the note's popup", kNotes, true, true},
               {"a popup no page lists", kUnlisted, false, false},
               {"a popup without Parent", kNoParent, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiSession ui;
    ReplySetup s(ui);
    ASSERT_TRUE(s.popup);
    CReader_MarkupAnnot* reply = s.Find("r1");
    ASSERT_TRUE(reply);
    CPDF_Dictionary* popup = nullptr;
    if (c.kind == kNotes) {
      popup = s.note->GetAnnotDict()->GetDict("Popup");
      ASSERT_TRUE(popup);
      reply->GetAnnotDict()->PutReference("Popup", s.document->GetPDFDocument()->GetObjectTable(),
                                          popup->GetObjNum());
      reply->CreatePopupPart(popup);
    } else {
      CReader_MarkupPopup* part = reply->GetPopup(true);
      ASSERT_TRUE(part);
      popup = part->GetPopupDict();
      ASSERT_TRUE(popup);
      if (c.kind == kUnlisted) s.page->DeleteAnnot(s.page->FindAnnotByDict(popup));
      if (c.kind == kNoParent) popup->Remove("Parent");
    }
    const bool listed_before = s.page->FindAnnotByDict(popup) != nullptr;
    s.Choose(s.Own(s.page_view)->GetSubItems(0), kReplyCmdDelete);
    ASSERT_FALSE(s.OnPage("r1"));
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      EXPECT_EQ(s.page->FindAnnotByDict(popup) != nullptr, c.listed_after_delete);
      EXPECT_EQ(s.note->GetPopupDict(), s.note->GetAnnotDict()->GetDict("Popup"));
      s.Undo()->Undo(s.document.get());
      ASSERT_TRUE(s.OnPage("r1"));
      EXPECT_EQ(s.page->FindAnnotByDict(popup) != nullptr, c.listed_after_undo);
      EXPECT_EQ(c.listed_after_undo, listed_before);
      s.Undo()->Redo(s.document.get());
      ASSERT_FALSE(s.OnPage("r1"));
    }
  }
}

TEST_F(Replies, ChainsThatNameThemselvesOrEachOtherEndAndDeleteEachReplyOnce) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  CReader_MarkupAnnot* selfish = s.Annot("selfish");
  CReader_MarkupAnnot* cyc1 = s.Annot("cyc1");
  CReader_MarkupAnnot* cyc2 = s.Annot("cyc2");
  ASSERT_TRUE(selfish && cyc1 && cyc2);
  // The walk answers the last dictionary before the repeat.
  EXPECT_EQ(Reader_FindThreadRoot(s.page, selfish->GetAnnotDict()), selfish);
  EXPECT_EQ(Reader_FindThreadRoot(s.page, cyc1->GetAnnotDict()), cyc2);
  EXPECT_EQ(Reader_FindThreadRoot(s.page, cyc2->GetAnnotDict()), cyc1);
  EXPECT_EQ(Reader_FindThreadRoot(s.page, s.Annot("r1a")->GetAnnotDict()), s.note);

  // Every step of a reply in the cycle ends. cyc1's thread root, cyc2, does
  // not show it (the relations put cyc2 under cyc1): its steps do nothing.
  auto* colour = new CReader_ReplyUndoItem(cyc1, s.page_view);
  colour->SetColors(0x0000FF, 0x00FF00);
  s.Undo()->AddItem(s.document.get(), colour, 0);
  s.Undo()->Undo(s.document.get());
  s.Undo()->Redo(s.document.get());
  EXPECT_FALSE(cyc1->GetAnnotDict()->HasKey("C"));
  // cyc2's root is cyc1, whose window shows it: recolour, reply, delete.
  colour = new CReader_ReplyUndoItem(cyc2, s.page_view);
  colour->SetColors(0x0000FF, 0x00FF00);
  s.Undo()->AddItem(s.document.get(), colour, 0);
  s.Undo()->Undo(s.document.get());
  uint32_t color = 0;
  EXPECT_TRUE(cyc2->GetColor(color));
  EXPECT_EQ(color, 0x0000FFu);
  s.Undo()->Redo(s.document.get());
  EXPECT_TRUE(cyc2->GetColor(color));
  EXPECT_EQ(color, 0x00FF00u);
  CReader_MarkupPopup* cycle_popup = cyc1->GetPopupPart();
  ASSERT_TRUE(cycle_popup);
  CReader_MarkupPopup::WindowRecord* record = cycle_popup->GetWndRecord(s.page_view);
  ASSERT_TRUE(record && record->notify);
  auto* notify = static_cast<CReader_PopupNotify*>(record->notify);
  CPWL_NoteItemAccess* cycle_own = record->controller->GetOwnItem();
  ASSERT_EQ(s.Tree(cycle_own), "cyc2");
  notify->RunReplyCommand(cycle_own->GetSubItems(0), kReplyCmdReply, 0, 0);
  ASSERT_EQ(cycle_own->GetSubItems(0)->CountSubItems(), 1);
  EXPECT_EQ(s.UndoText(), "&Undo Create Reply");
  s.Undo()->Undo(s.document.get());
  EXPECT_EQ(s.Tree(cycle_own), "cyc2");
  s.Undo()->Redo(s.document.get());
  ASSERT_EQ(cycle_own->GetSubItems(0)->CountSubItems(), 1);
  // Deleting cyc2 takes its reply and stops at the window's comment, which
  // the cycle leads back to.
  notify->RunReplyCommand(cycle_own->GetSubItems(0), kReplyCmdDelete, 0, 0);
  EXPECT_FALSE(s.OnPage("cyc2"));
  EXPECT_TRUE(s.OnPage("cyc1"));
  s.Undo()->Undo(s.document.get());
  EXPECT_TRUE(s.OnPage("cyc2"));
  EXPECT_EQ(s.Tree(cycle_own).substr(0, 5), "cyc2(");

  // A reply that is its own "IRT" child is deleted once.
  Reader_DeleteReplyTree(s.page, selfish, nullptr);
  EXPECT_FALSE(s.OnPage("selfish"));
  EXPECT_TRUE(s.OnPage("self"));
  // A cycle of two: the kept one stays; without one both go, each once.
  Reader_DeleteReplyTree(s.page, s.Find("cyc2"), s.Find("cyc1")->GetAnnotDict());
  EXPECT_FALSE(s.OnPage("cyc2"));
  EXPECT_TRUE(s.OnPage("cyc1"));
}

TEST_F(Replies, DeletingASelfNamingReplyThroughAWindowDeletesItOnceAndUndoesCleanly) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  CReader_MarkupAnnot* self = s.Annot("self");
  CReader_MarkupPopup* popup = self->GetPopup(false);
  ASSERT_TRUE(popup);
  CReader_PopupWndController* window = popup->GetWnd(s.page_view);
  ASSERT_TRUE(window);
  CPWL_NoteItemAccess* own = window->GetOwnItem();
  window->SetNotifyEnabled(0);
  CPWL_NoteItemAccess* item = own->CreateSubItem();
  ASSERT_TRUE(item);
  item->SetPrivateData(s.Annot("selfish"));
  window->SetNotifyEnabled(1);
  own->DeleteSubItem(item);
  EXPECT_FALSE(s.OnPage("selfish"));
  EXPECT_TRUE(s.OnPage("self"));
  EXPECT_EQ(s.UndoText(), "&Undo Delete Reply ");
  // Its "IRT" named itself: there is nothing on the page to put it under.
  s.Undo()->Undo(s.document.get());
  EXPECT_FALSE(s.OnPage("selfish"));
  s.Undo()->Redo(s.document.get());
  EXPECT_FALSE(s.OnPage("selfish"));
}

TEST_F(Replies, MenuIsGreyedWithoutPermissionAndShowsTheReviewAndCheckmarkStates) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  CPWL_NoteItemAccess* own = s.Own(s.page_view);
  s.owner.modify = false;
  std::string menu = s.MenuOf(own);
  for (const char* id : {"[22562]", "[22563]", "[22510]", "[22511]", "[22512]", "[22513]",
                         "[22514]", "[22518]", "[22564]"}) {
    const size_t at = menu.find(id);
    ASSERT_NE(at, std::string::npos) << id << "\n" << menu;
    EXPECT_EQ(menu.compare(at + 7, 7, " grayed"), 0) << id << "\n" << menu;
  }
  EXPECT_EQ(menu.find("[22519]"), std::string::npos) << menu;
  s.owner.modify = true;

  // Set Status: one step of the state reply and the date.
  s.Choose(own, kReplyCmdStatusAccepted);
  EXPECT_EQ(s.note->GetCurrentState("Review"), "Accepted");
  EXPECT_EQ(s.UndoText(), "&Undo Set Status");
  EXPECT_EQ(s.note->CountStateChain("Review"), 1);
  menu = s.MenuOf(own);
  EXPECT_NE(menu.find("&Accepted [22511] checked"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("&None [22510] checked"), std::string::npos) << menu;
  // The ticked state again: no reply, no step.
  s.Choose(own, kReplyCmdStatusAccepted);
  EXPECT_EQ(s.note->CountStateChain("Review"), 1);
  s.Undo()->Undo(s.document.get());
  EXPECT_FALSE(s.CanUndo());
  EXPECT_EQ(s.note->CountStateChain("Review"), 0);
  EXPECT_EQ(s.note->GetAnnotDict()->GetString("M"), "D:20200102030405+00'00'");

  // A checkmark: then only Remove Checkmark is offered.
  s.Choose(own, kReplyCmdMark);
  EXPECT_EQ(s.note->GetCurrentState("Marked"), "Marked");
  EXPECT_EQ(s.UndoText(), "&Undo Set Status");
  menu = s.MenuOf(own);
  EXPECT_NE(menu.find("[22519]"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("[22518]"), std::string::npos) << menu;
  s.Choose(own, kReplyCmdUnmark);
  EXPECT_EQ(s.note->GetCurrentState("Marked"), "Unmarked");
}

// An undo step whose undo changes a reply's colour through its item, as a
// replayed step of another kind could.
class RecolourStep : public CReader_UndoItem {
 public:
  explicit RecolourStep(CPWL_NoteItemAccess* item) : item_(item) {}
  void Undo() override { item_->SetBkColor(Rgb(0, 0, 255)); }
  void Redo() override {}
  CKL_WideString GetCaption() override { return u"Step"; }
  void Release() override { delete this; }

 private:
  CPWL_NoteItemAccess* item_;
};

TEST_F(Replies, EditsAndColoursRecordOnlyRealChangesAndNothingWhileReplaying) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  CPWL_NoteItemAccess* own = s.Own(s.page_view);
  // LF against CR LF is the same text.
  own->SetContents(u"First\r\nSecond");
  EXPECT_FALSE(s.CanUndo());
  EXPECT_EQ(Utf8(s.note->GetContents()), "First\nSecond");
  own->SetContents(u"First\r\nThird");
  EXPECT_EQ(Utf8(s.note->GetContents()), "First\r\nThird");
  EXPECT_EQ(s.UndoText(), "&Undo Edit Popup");
  s.Undo()->Undo(s.document.get());
  EXPECT_EQ(Utf8(s.note->GetContents()), "First\nSecond");
  EXPECT_EQ(s.note->GetAnnotDict()->GetString("M"), "D:20200102030405+00'00'");
  EXPECT_FALSE(s.CanUndo());
  // A reply's text compares exactly.
  CPWL_NoteItemAccess* r2 = own->GetSubItems(1);
  r2->SetContents(u"Two");
  EXPECT_FALSE(s.CanUndo());
  r2->SetContents(u"Two\r\n");
  EXPECT_EQ(s.UndoText(), "&Undo Edit Reply");
  s.Undo()->Undo(s.document.get());
  EXPECT_EQ(Utf8(s.Annot("r2")->GetContents()), "Two");
  EXPECT_FALSE(s.CanUndo());

  // A colour: "C" is written, and undo writes it even though r2 had none.
  CPDF_Dictionary* r2_dict = s.Annot("r2")->GetAnnotDict();
  EXPECT_FALSE(r2_dict->HasKey("C"));
  r2->SetBkColor(Rgb(255, 0, 0));
  uint32_t color = 0;
  EXPECT_TRUE(s.Annot("r2")->GetColor(color));
  EXPECT_EQ(color, 0x0000FFu);
  EXPECT_EQ(s.UndoText(), "&Undo Change Reply Color");
  s.Undo()->Undo(s.document.get());
  EXPECT_TRUE(r2_dict->HasKey("C"));
  EXPECT_TRUE(s.Annot("r2")->GetColor(color));
  EXPECT_EQ(color, 0u);
  EXPECT_FALSE(s.CanUndo());

  // While a step replays, the colour is written and nothing recorded.
  s.Undo()->AddItem(s.document.get(), new RecolourStep(own->GetSubItems(1)), 0);
  s.Undo()->Undo(s.document.get());
  EXPECT_TRUE(s.Annot("r2")->GetColor(color));
  EXPECT_EQ(color, 0x00FF0000u);
  EXPECT_EQ(Utf8(s.Undo()->GetRedoMenuText(s.document.get())), "&Redo Step");
  EXPECT_FALSE(s.CanUndo());
}

TEST_F(Replies, MovingTheWindowWritesItsRectInPointsAtEveryZoomAndMovesTheOtherView) {
  const struct {
    double zoom;
    int drag;
  } cases[] = {{kZoom100, 50}, {2 * kZoom100, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    UiSession ui;
    ReplySetup s(ui, c.zoom);
    ASSERT_TRUE(s.popup);
    s.popup->SetRect(CKL_FloatRect(50, 230, 600, 720));
    s.popup->SetWndRect(s.popup->GetRect(), nullptr);
    ui.RunUntilIdle();
    HWND hwnd = s.Window(s.page_view)->GetHwnd();
    ASSERT_TRUE(hwnd);
    ui.Drag(hwnd, POINT{50, 5}, POINT{50 + c.drag, 5});
    const CKL_FloatRect rect = s.popup->GetRect();
    EXPECT_NEAR(rect.left, 87.5, 0.8);
    EXPECT_NEAR(rect.top, 720, 0.8);
    EXPECT_NEAR(rect.right - rect.left, 180, 0.8);
    EXPECT_NEAR(rect.top - rect.bottom, 120, 0.8);
    // The second view shows the page at 1 pixel a point.
    KL_RECT other{};
    s.Window(s.other_page_view)->GetRect(&other);
    EXPECT_NEAR(other.left, 87.5, 1.0);
    EXPECT_NEAR(other.top, 792 - 720, 1.0);
  }
}

TEST_F(Replies, TheWindowsMenuSelectsAndFocusesTheComment) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  s.text.accept_focus = 1;
  s.document->AddToSelection(s.Annot("r2"));
  s.Notify()->OnPopupMenu(300, 300);
  ASSERT_EQ(s.document->GetSelectedAnnotCount(), 1);
  EXPECT_EQ(s.document->GetSelectedAnnot(0), s.note);
  EXPECT_EQ(s.document->GetFocusAnnot(), s.note);
}

TEST_F(Replies, ChangeColorOpensThePickerAndTheChosenColourReachesTheReply) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  CPWL_NoteItemAccess* r2 = s.Own(s.page_view)->GetSubItems(1);
  plat::test::WindowMatch match;
  match.predicate = [](HWND hwnd) {
    return dynamic_cast<CReader_ColorPickerPopup*>(FwWnd::FromHandlePermanent(hwnd)) != nullptr;
  };
  int32_t hover = -1;
  ui.OnModal(match, [&](UiSession& session, HWND hwnd) {
    auto* picker = dynamic_cast<CReader_ColorPickerPopup*>(FwWnd::FromHandlePermanent(hwnd));
    const RECT cell = picker->ElementRect(4);
    hover = picker->GetHoverIndex();
    const POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    session.MoveTo(hwnd, centre);
    session.Click(hwnd, centre);
  });
  s.Choose(r2, kReplyCmdColor);
  // r2 has no colour: black, the palette's last cell.
  EXPECT_EQ(hover, 91);
  uint32_t color = 0;
  EXPECT_TRUE(s.Annot("r2")->GetColor(color));
  EXPECT_EQ(color, 0x0000FFu);
  EXPECT_EQ(s.UndoText(), "&Undo Change Reply Color");
}

TEST_F(Replies, TheModuleMakesTheWindowsNotifyObjectsAndReplyCreationSteps) {
  UiSession ui;
  ReplySetup s(ui);
  ASSERT_TRUE(s.popup);
  IReader_CommentsHost* host = Reader_GetCommentsHost(&s.app);
  ASSERT_TRUE(host);
  // The popup part's windows got the module's notify objects.
  ASSERT_TRUE(s.Notify());
  EXPECT_EQ(s.Notify()->GetAnnot(), s.note);
  EXPECT_EQ(s.Notify()->GetPageView(), s.page_view);
  EXPECT_EQ(host->CreateNotify(nullptr, s.page_view), nullptr);
  EXPECT_EQ(host->MakeReplyCreateUndo(nullptr, s.page_view), nullptr);
  // A reply-creation step is made, not performed: undo takes the reply off.
  CReader_UndoItem* step = host->MakeReplyCreateUndo(s.Find("r2"), nullptr);
  ASSERT_TRUE(step);
  EXPECT_EQ(Utf8(step->GetCaption()), "Create Reply");
  EXPECT_TRUE(s.OnPage("r2"));
  s.Undo()->AddItem(s.document.get(), step, 0);
  s.Undo()->Undo(s.document.get());
  EXPECT_FALSE(s.OnPage("r2"));
  EXPECT_EQ(s.Tree(s.Own(s.page_view)), "r1(r1a,r1b)");
  s.Undo()->Redo(s.document.get());
  EXPECT_EQ(s.Tree(s.Own(s.page_view)), "r1(r1a,r1b),r2");
}

}  // namespace reply_test
}  // namespace popup_test
