// Create and delete undo items of comments: a note deleted with its popup
// and reply thread and brought back, popups a comment or a reply does not
// own, captions, checkmark state replies (also the crafted chains whose
// "IRT" links form a loop), and the multi-item step.
#include <chrono>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "gtest/gtest.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_test_handler.h"
#include "markup/comments/tests/undo_test_support.h"
#include "markup/comments/undo/creader_annotundoitem.h"
#include "markup/comments/undo/creader_replyundoitem.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace undo_test {
namespace annot_undo_test {

using markup_test::Log;

std::string AnnotsOf(const std::string& path) {
  return pdftest::Shell("qpdf --json=2 " + pdftest::Quote(path) + " | " PAGORY_PYTHON " " +
                        pdftest::Quote(router_test::Data("annots_by_name.py")) + " 0");
}

TEST(AnnotUndoItem, DeletedNoteComesBackWithPopupRepliesAndDates) {
  UndoSetup setup;
  CReader_MarkupAnnot* note = setup.Annot("note");
  ASSERT_TRUE(note);
  IReader_CommentsHost* host = Reader_GetCommentsHost(&setup.app);
  ASSERT_TRUE(host);
  CReader_UndoItem* item = host->MakeCreateDeleteUndo(note, kCommentUndoDelete);
  ASSERT_TRUE(item);
  EXPECT_EQ(static_cast<CReader_AnnotUndoItem*>(item)->CountNested(), 2);
  setup.Add(item);
  item->Redo();
  for (const char* name : {"note", "pop", "r1", "r2", "r11"}) {
    EXPECT_FALSE(setup.OnPage(name)) << name;
    EXPECT_FALSE(setup.Dict(name)) << name;
  }
  EXPECT_TRUE(setup.OnPage("rev"));
  Log().clear();
  setup.Undo()->Undo(setup.document.get());
  for (const char* name : {"note", "pop", "r1", "r2", "r11"})
    EXPECT_TRUE(setup.OnPage(name)) << name;
  // Shown on the page, the note is listed as shown again (relayout 1, the
  // hidden flag applied), not as hidden.
  EXPECT_EQ(markup_test::Joined("panel:add note"), " 11");
  EXPECT_EQ(setup.ModDate("note"), "D:20200101120000Z");
  EXPECT_EQ(setup.ModDate("r1"), "D:20200102120000Z");
  EXPECT_EQ(setup.ModDate("r11"), "D:20200104120000Z");
  CReader_MarkupAnnot* back = setup.Annot("note");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CountReplies(), 2);
  ASSERT_TRUE(back->GetPopupPart());
  EXPECT_EQ(back->GetPopupPart()->GetPopupDict(), setup.Dict("pop"));

  if (markup_test::HaveTool("qpdf")) {
    pdftest::TempDir dir;
    const std::string path = dir.Path("back.pdf");
    ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
    EXPECT_EQ(AnnotsOf(path), AnnotsOf(router_test::Data("undo.pdf")));
  } else {
    GTEST_LOG_(INFO) << "qpdf missing: the saved file is not compared";
  }

  setup.Undo()->Redo(setup.document.get());
  for (const char* name : {"note", "pop", "r1", "r2", "r11"})
    EXPECT_FALSE(setup.OnPage(name)) << name;
}

// The names in the page's "Annots", in order.
std::vector<std::string> AnnotNames(UndoSetup& setup) {
  std::vector<std::string> out;
  CPDF_Array* annots = setup.page->GetPageDict()->GetArray("Annots");
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i)
    out.push_back(markup_test::NameOf(annots->GetDict(i)));
  return out;
}

// How many of the window's lines invalidate the annotation's box grown by
// 5, as the delete repaints it.
int CountInvalidated(router_test::TestView& view, CReader_PageView* page_view,
                     const CKL_FloatRect& rect) {
  KL_RECT box{};
  page_view->PageRectToDevice(
      CKL_FloatRect(rect.left - 5, rect.right + 5, rect.bottom - 5, rect.top + 5), &box);
  const std::string line = "invalidate " + std::to_string(box.left) + "," +
                           std::to_string(box.top) + "," + std::to_string(box.right) + "," +
                           std::to_string(box.bottom) + " erase";
  int count = 0;
  for (const std::string& each : view.window.log) count += each == line ? 1 : 0;
  return count;
}

// Comments deleted through their handler in one step of the history, as
// Delete does: the undo items take each and what goes with it off the page,
// each box repainted in both views, the comment's own box once (not again by
// the handler); undo brings every one back where it was in "Annots" (the
// order they are drawn and saved in), redo takes them off again.
TEST(AnnotUndoItem, DeletingThroughTheHandlerRepaintsEachBoxOnceAndUndoPutsAllBackInPlace) {
  struct Case {
    const char* name;
    std::vector<const char*> gone;   // the annotations deleted first, with boxes
    std::vector<const char*> along;  // taken along (no box of their own)
    std::vector<const char*> more;   // deleted after it in the same step
  } cases[] = {{"sq1", {"sq1"}, {}, {}},
               {"note", {"note"}, {"pop", "r1", "r2", "r11"}, {}},
               {"g0", {"g0", "g1", "g2"}, {}, {}},
               {"sq1", {"sq1"}, {}, {"sq2", "rev", "note"}}};
  for (const Case& c : cases) {
    UndoSetup setup;
    markup_test::BaseTestHandler handler(&setup.app, "Square");
    const std::vector<std::string> names = AnnotNames(setup);
    std::vector<CKL_FloatRect> rects;
    for (const char* name : c.gone) {
      ASSERT_TRUE(setup.Annot(name)) << name;
      rects.push_back(setup.Annot(name)->GetRect());
    }
    setup.first->window.log.clear();
    setup.second->window.log.clear();
    setup.Undo()->BeginGroup(setup.document.get(), u"Delete", 1);
    handler.DeleteAnnot(setup.Annot(c.name));
    for (const char* name : c.more) handler.DeleteAnnot(setup.Annot(name));
    setup.Undo()->EndGroup(setup.document.get());
    for (const std::vector<const char*>* names : {&c.gone, &c.along, &c.more})
      for (const char* name : *names) EXPECT_FALSE(setup.OnPage(name)) << c.name << ": " << name;
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_GE(CountInvalidated(*setup.first, setup.page_view, rects[i]), 1)
          << c.name << ": " << c.gone[i];
      EXPECT_GE(CountInvalidated(*setup.second, setup.other_page_view, rects[i]), 1)
          << c.name << ": " << c.gone[i];
    }
    EXPECT_EQ(CountInvalidated(*setup.first, setup.page_view, rects[0]), 1) << c.name;
    for (int round = 0; round < 2; ++round) {
      setup.Undo()->Undo(setup.document.get());
      EXPECT_EQ(AnnotNames(setup), names) << c.name;
      for (const std::vector<const char*>* names : {&c.gone, &c.along, &c.more})
        for (const char* name : *names) EXPECT_TRUE(setup.OnPage(name)) << c.name << ": " << name;
      setup.Undo()->Redo(setup.document.get());
      for (const std::vector<const char*>* names : {&c.gone, &c.along, &c.more})
        for (const char* name : *names) EXPECT_FALSE(setup.OnPage(name)) << c.name << ": " << name;
    }
  }
}

std::string AnnotsOf(const std::string& path, int page_index) {
  return pdftest::Shell("qpdf --json=2 " + pdftest::Quote(path) + " | " PAGORY_PYTHON " " +
                        pdftest::Quote(router_test::Data("annots_by_name.py")) + " " +
                        std::to_string(page_index));
}

// The lines of AnnotsOf but the ones of the annotations named (an empty
// page's output is one line break, as the script prints it).
std::string Without(const std::string& lines, const std::vector<const char*>& names) {
  std::string out;
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    bool named = false;
    for (const char* name : names)
      named = named || line.find("\"/NM\": \"u:" + std::string(name) + "\"") != std::string::npos;
    if (!named) out += line + "\n";
    start = end + 1;
  }
  return out.empty() ? "\n" : out;
}

// A file may give two comments one popup, or list a comment's popup on
// another page than the comment's. Deleting a comment takes off only the
// popup it owns (its "Parent" names the comment, or it has none), from
// whichever page lists it, and only when no other comment names it: such
// a popup stays for that comment, whose "Parent" it then names. Undo puts
// back just what the deletion took or changed, where it was, and redo does
// it again. Deleting "b" used to take "pa" from "a", which then pointed at
// a popup no page listed; deleting "a", "x" or "e" took the popup "b", "c"
// or "f" still named; undoing the deletion of "x" used to list "pc" on
// page 2 as well as on page 1; deleting "y" left "py" on page 1, naming a
// comment that was gone; deleting "g" left "pg" on page 2, which had not
// been loaded.
TEST(AnnotUndoItem, DeletingACommentTakesOnlyThePopupItOwns) {
  struct Case {
    const char* name;
    int32_t page;
    std::vector<const char*> gone[2];  // per page, besides the comment itself
    // The popup that stays for the other comment that names it, on its
    // page, and whether its "Parent" then names that comment.
    const char* kept = nullptr;
    const char* heir = nullptr;
    int32_t heir_page = 0;
    bool handed = false;
  } cases[] = {{"b", 0},
               {"a", 0, {}, "pa", "b", 0, true},
               {"d", 0, {{"pd"}, {}}},
               {"c", 0},
               {"x", 1, {}, "pc", "c", 0, true},
               {"y", 1, {{"py"}, {}}},
               {"e", 1, {}, "pe", "f", 1, false},
               {"g", 0, {{}, {"pg"}}}};
  const std::string fixture = router_test::Data("shared_popups.pdf");
  const bool qpdf = markup_test::HaveTool("qpdf");
  if (!qpdf) GTEST_LOG_(INFO) << "qpdf missing: the saved files are not compared";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UndoSetup setup(1.0, false, "shared_popups.pdf");
    markup_test::BaseTestHandler handler(&setup.app, "Text");
    auto names = [&](int32_t page_index) {
      std::vector<std::string> out;
      CPDF_Array* annots = setup.document->GetPage(page_index)->GetPageDict()->GetArray("Annots");
      for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i)
        out.push_back(markup_test::NameOf(annots->GetDict(i)));
      return out;
    };
    const std::vector<std::string> before[2] = {names(0), names(1)};
    std::vector<std::string> after[2] = {before[0], before[1]};
    std::vector<const char*> left_out[2] = {c.gone[0], c.gone[1]};
    left_out[c.page].push_back(c.name);
    for (int page_index : {0, 1})
      for (const char* name : left_out[page_index]) std::erase(after[page_index], name);
    CReader_MarkupAnnot* annot = setup.Annot(c.name, c.page);
    ASSERT_TRUE(annot);
    setup.Undo()->BeginGroup(setup.document.get(), u"Delete", 1);
    handler.DeleteAnnot(annot);
    setup.Undo()->EndGroup(setup.document.get());
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      EXPECT_EQ(names(0), after[0]);
      EXPECT_EQ(names(1), after[1]);
      if (CReader_MarkupAnnot* owner = c.name[0] != 'a' ? setup.Annot("a") : nullptr) {
        ASSERT_TRUE(owner->GetPopupPart());
        EXPECT_EQ(owner->GetPopupDict(), setup.Dict("pa"));
      }
      CPDF_Dictionary* kept = c.kept ? setup.Dict(c.heir, c.heir_page)->GetDict("Popup") : nullptr;
      if (c.kept) {
        ASSERT_TRUE(kept);
        EXPECT_EQ(markup_test::NameOf(kept), c.kept);
        EXPECT_EQ(kept->GetDict("Parent"), c.handed ? setup.Dict(c.heir, c.heir_page) : nullptr);
      }
      if (qpdf && round == 0) {
        // Everything else is saved as it was; a popup handed on differs
        // only in its "Parent", checked above.
        pdftest::TempDir dir;
        const std::string path = dir.Path("deleted.pdf");
        ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
        const std::vector<const char*> changed =
            c.handed ? std::vector<const char*>{c.kept} : std::vector<const char*>{};
        for (int page_index : {0, 1}) {
          std::vector<const char*> unsaved = left_out[page_index];
          unsaved.insert(unsaved.end(), changed.begin(), changed.end());
          EXPECT_EQ(Without(AnnotsOf(path, page_index), changed),
                    Without(AnnotsOf(fixture, page_index), unsaved))
              << page_index;
        }
      }
      setup.Undo()->Undo(setup.document.get());
      EXPECT_EQ(names(0), before[0]);
      EXPECT_EQ(names(1), before[1]);
      CReader_MarkupAnnot* back = setup.Annot(c.name, c.page);
      ASSERT_TRUE(back);
      ASSERT_TRUE(back->GetPopupPart());
      EXPECT_EQ(back->GetPopupPart()->GetPopupDict(), back->GetAnnotDict()->GetDict("Popup"));
      if (c.handed) EXPECT_EQ(kept->GetDict("Parent"), back->GetAnnotDict());
      if (qpdf && round == 0) {
        pdftest::TempDir dir;
        const std::string path = dir.Path("back.pdf");
        ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
        for (int page_index : {0, 1})
          EXPECT_EQ(AnnotsOf(path, page_index), AnnotsOf(fixture, page_index)) << page_index;
      }
      setup.Undo()->Redo(setup.document.get());
    }
  }
}

// The deletions keep an index of which comments name each popup between
// them; a comment that comes to name a popup after it was made is seen.
TEST(AnnotUndoItem, ACommentNamingAPopupSinceAnEarlierDeletionKeepsIt) {
  UndoSetup setup(1.0, false, "shared_popups.pdf");
  markup_test::BaseTestHandler handler(&setup.app, "Text");
  CReader_MarkupAnnot* d = setup.Annot("d");
  ASSERT_TRUE(d);
  handler.DeleteAnnot(d);
  ASSERT_FALSE(setup.Dict("pd"));
  CPDF_Dictionary* py = setup.Dict("py");
  ASSERT_TRUE(py);
  setup.Dict("c")->PutReference("Popup", setup.document->GetPDFDocument()->GetObjectTable(),
                                py->GetObjNum());
  CReader_MarkupAnnot* y = setup.Annot("y", 1);
  ASSERT_TRUE(y);
  handler.DeleteAnnot(y);
  EXPECT_EQ(setup.Dict("py"), py);
  EXPECT_EQ(py->GetDict("Parent"), setup.Dict("c"));
}

// A reply deleted from its thread (the reply menu, the popup window) deals
// with its popup as a deleted comment does. Deleting the reply "y" left its
// popup "py" on page 1, which lists it, since only y's page was looked at;
// deleting the reply "a" took "pa", which "b" still names; deleting "g"
// left "pg" on page 2, which had not been loaded. Undo puts back
// what the deletion took or handed on, and redo does it again.
TEST(ReplyUndoItem, DeletingAReplyTreatsItsPopupAsACommentDeletionDoes) {
  const struct {
    const char* reply;
    const char* parent;
    int32_t page;
    const char* popup;
    int32_t popup_page;
    const char* heir;  // the comment the popup stays for, or null when it goes
  } cases[] = {{"y", "x", 1, "py", 0, nullptr},
               {"a", "d", 0, "pa", 0, "b"},
               {"g", "d", 0, "pg", 1, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    UndoSetup setup(1.0, false, "shared_popups.pdf");
    CPDF_IndirectObjectTable* table = setup.document->GetPDFDocument()->GetObjectTable();
    CPDF_Dictionary* dict = setup.Dict(c.reply, c.page);
    CPDF_Dictionary* popup = setup.Dict(c.popup, c.popup_page);
    ASSERT_TRUE(dict && popup);
    dict->PutReference("IRT", table, setup.Dict(c.parent, c.page)->GetObjNum());
    setup.Annot(c.parent, c.page)->RebuildRelations();
    CReader_MarkupAnnot* reply = setup.Annot(c.reply, c.page);
    ASSERT_TRUE(reply);
    auto* item = new CReader_ReplyUndoItem(reply, nullptr);
    item->SetDelete();
    setup.Add(item);
    item->Redo();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      EXPECT_FALSE(setup.OnPage(c.reply, c.page));
      EXPECT_EQ(setup.OnPage(c.popup, c.popup_page), c.heir != nullptr);
      if (c.heir) EXPECT_EQ(popup->GetDict("Parent"), setup.Dict(c.heir, c.popup_page));
      setup.Undo()->Undo(setup.document.get());
      CReader_MarkupAnnot* back = setup.Annot(c.reply, c.page);
      ASSERT_TRUE(back);
      EXPECT_TRUE(setup.OnPage(c.popup, c.popup_page));
      EXPECT_FALSE(setup.OnPage(c.popup, 1 - c.popup_page));
      EXPECT_EQ(popup->GetDict("Parent"), dict);
      // Put back as it was taken off.
      EXPECT_FALSE(popup->HasKey("M"));
      ASSERT_TRUE(back->GetPopupPart());
      EXPECT_EQ(back->GetPopupPart()->GetPopupDict(), popup);
      setup.Undo()->Redo(setup.document.get());
    }
  }
}

// Undoing a reply's deletion put the reply first in its page's "Annots"
// and its popup last, so saving after delete + undo wrote another order
// (the order the page draws its annotations in). Each comes back at its
// old place now, on the reply's page and on the page that lists a popup.
TEST(ReplyUndoItem, UndoingAReplyDeletionPutsBackTheOldOrderOfAnnots) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> replies;  // reply, parent
    const char* deleted;
  } cases[] = {{"a reply and its popup", {{"d", "a"}}, "d"},
               {"a reply whose popup another page lists", {{"g", "a"}}, "g"},
               {"a later reply", {{"b", "a"}, {"d", "a"}}, "d"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UndoSetup setup(1.0, false, "shared_popups.pdf");
    CPDF_IndirectObjectTable* table = setup.document->GetPDFDocument()->GetObjectTable();
    auto order = [&](int32_t page) {
      std::string out;
      const CPDF_Array* annots = setup.document->GetPage(page)->GetPageDict()->GetArray("Annots");
      for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i)
        out += std::string(static_cast<const char*>(annots->GetDict(i)->GetString("NM"))) + " ";
      return out;
    };
    for (const auto& [reply, parent] : c.replies)
      setup.Dict(reply)->PutReference("IRT", table, setup.Dict(parent)->GetObjNum());
    setup.Annot("a")->RebuildRelations();
    ASSERT_TRUE(setup.document->GetPage(1)->GetCorePage());
    const std::string before[] = {order(0), order(1)};
    auto* item = new CReader_ReplyUndoItem(setup.Annot(c.deleted), nullptr);
    item->SetDelete();
    setup.Add(item);
    item->Redo();
    const std::string deleted[] = {order(0), order(1)};
    ASSERT_NE(deleted[0], before[0]);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      setup.Undo()->Undo(setup.document.get());
      EXPECT_EQ(order(0), before[0]);
      EXPECT_EQ(order(1), before[1]);
      setup.Undo()->Redo(setup.document.get());
      EXPECT_EQ(order(0), deleted[0]);
      EXPECT_EQ(order(1), deleted[1]);
    }
  }
}

// The popup of a created comment may be made after its step was recorded
// (the user opens it later): undoing the creation takes it off with the
// comment, and redoing brings both back.
TEST(AnnotUndoItem, APopupMadeAfterTheCreationComesBackWithTheRedo) {
  UndoSetup setup;
  CReader_MarkupAnnot* square = setup.Annot("far", 1);
  ASSERT_TRUE(square);
  setup.Add(new CReader_AnnotUndoItem(square, kAnnotUndoCreated));
  CReader_MarkupPopup* part = square->GetPopup(true);
  ASSERT_TRUE(part);
  CPDF_Dictionary* popup = part->GetPopupDict();
  ASSERT_TRUE(popup);
  popup->PutString("NM", "farpop");
  CReader_Page* page = setup.document->GetPage(1);
  ASSERT_TRUE(page->FindAnnotByDict(popup));
  setup.Undo()->Undo(setup.document.get());
  EXPECT_FALSE(setup.OnPage("far", 1));
  EXPECT_FALSE(page->FindAnnotByDict(popup));
  setup.Undo()->Redo(setup.document.get());
  CReader_MarkupAnnot* back = setup.Annot("far", 1);
  ASSERT_TRUE(back);
  EXPECT_TRUE(page->FindAnnotByDict(popup));
  EXPECT_EQ(back->GetPopupDict(), popup);
  // Put back as it was taken off.
  EXPECT_EQ(popup->GetInteger("F"), kPopupFlags);
  EXPECT_EQ(popup->GetString("NM"), "farpop");
}

TEST(AnnotUndoItem, StateRepliesComeBackWithTheirPopups) {
  UndoSetup setup;
  CReader_MarkupAnnot* reply = setup.Annot("r2");
  ASSERT_TRUE(reply);
  CReader_MarkupAnnot* state = reply->SetReviewState("Review", "Accepted");
  ASSERT_TRUE(state);
  CPDF_Dictionary* state_dict = state->GetAnnotDict();
  CPDF_Dictionary* state_popup = state_dict->GetDict("Popup");
  ASSERT_TRUE(state_popup);
  CReader_UndoItem* item = new CReader_AnnotUndoItem(reply, kAnnotUndoDeleted);
  setup.Add(item);
  item->Redo();
  EXPECT_EQ(setup.page->FindAnnotByDict(state_dict), nullptr);
  EXPECT_EQ(setup.page->FindAnnotByDict(state_popup), nullptr);
  setup.Undo()->Undo(setup.document.get());
  EXPECT_TRUE(setup.page->FindAnnotByDict(state_dict));
  EXPECT_TRUE(setup.page->FindAnnotByDict(state_popup));
  EXPECT_EQ(setup.Annot("r2")->GetCurrentState("Review"), "Accepted");
}

TEST(AnnotUndoItem, CreatedAnnotationUndoneAndRedone) {
  UndoSetup setup;
  CReader_MarkupAnnot* square = setup.Annot("far", 1);
  ASSERT_TRUE(square);
  CReader_UndoItem* item = new CReader_AnnotUndoItem(square, kAnnotUndoCreated);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(item->GetCaption())),
            u"Create 'Rectangle'");
  setup.Add(item);
  setup.Undo()->Undo(setup.document.get());
  EXPECT_FALSE(setup.OnPage("far", 1));
  Log().clear();
  setup.Undo()->Redo(setup.document.get());
  EXPECT_TRUE(setup.OnPage("far", 1));
  EXPECT_EQ(markup_test::Joined("panel:add far"), " 11");
  EXPECT_FALSE(setup.OnPage("far", 0));
}

TEST(AnnotUndoItem, CaptionsNameTheSubtype) {
  UndoSetup setup;
  CPDF_Dictionary* dict = setup.Dict("sq1");
  ASSERT_TRUE(dict);
  dict->PutName("Subtype", "Highlight");
  CReader_UndoItem* item = new CReader_AnnotUndoItem(dict, setup.page, kAnnotUndoDeleted);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(item->GetCaption())),
            u"Delete 'Highlight'");
  item->Release();
  item = new CReader_AnnotUndoItem(dict, setup.page, 7);
  EXPECT_TRUE(item->GetCaption().IsEmpty());
  item->Release();
}

TEST(AnnotUndoItem, CheckmarkUndoRemovesOnlyThatStateReply) {
  UndoSetup setup;
  CReader_MarkupAnnot* note = setup.Annot("r2");
  ASSERT_TRUE(note);
  CReader_MarkupAnnot* older = note->SetReviewState("Review", "Accepted");
  ASSERT_TRUE(older);
  CReader_MarkupAnnot* reply = note->SetReviewState("Marked", "Marked");
  ASSERT_TRUE(reply);
  const std::string older_name = markup_test::NameOf(older);
  const std::string name = markup_test::NameOf(reply);
  ASSERT_NE(name, older_name);
  setup.Add(new CReader_AnnotUndoItem(reply->GetAnnotDict(), setup.page, kAnnotUndoCreated));
  setup.Undo()->Undo(setup.document.get());
  EXPECT_FALSE(setup.OnPage(name));
  EXPECT_TRUE(setup.OnPage(older_name));
  ASSERT_TRUE(RecordingPanel::current);
  EXPECT_EQ(RecordingPanel::current->marked["r2"], 0);
  setup.Undo()->Redo(setup.document.get());
  EXPECT_TRUE(setup.OnPage(name));
  EXPECT_EQ(RecordingPanel::current->marked["r2"], 1);
  CReader_MarkupAnnot* back = setup.Annot("r2");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetCurrentState("Marked"), "Marked");
}

TEST(AnnotUndoItem, StateReplyChainsThatLoopEndDoingNothing) {
  UndoSetup setup;
  const auto start = std::chrono::steady_clock::now();
  for (const char* name : {"la", "lb", "self"}) {
    SCOPED_TRACE(name);
    CPDF_Dictionary* dict = setup.Dict(name);
    ASSERT_TRUE(dict);
    EXPECT_EQ(Reader_FindStateReplyTarget(dict), nullptr);
    for (int32_t kind : {kAnnotUndoCreated, kAnnotUndoDeleted}) {
      CReader_UndoItem* item = new CReader_AnnotUndoItem(dict, setup.page, kind);
      item->Undo();
      item->Redo();
      item->Release();
    }
    EXPECT_TRUE(setup.OnPage(name));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // A reply whose chain passes over state replies reaches the comment.
  EXPECT_EQ(Reader_FindStateReplyTarget(setup.Dict("s2")), setup.Dict("rev"));
  EXPECT_EQ(Reader_FindStateReplyTarget(nullptr), nullptr);
}

TEST(MultiUndoItem, UndoesLastToFirstAndRedoesInOrder) {
  Log().clear();
  auto* multi = new CReader_MultiUndoItem(u"Ungroup");
  multi->Add(new markup_test::FakeUndoItem("a"));
  multi->Add(new markup_test::FakeUndoItem("b"));
  multi->Add(nullptr);
  EXPECT_EQ(multi->Count(), 2);
  multi->Undo();
  multi->Redo();
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(multi->GetCaption())), u"Ungroup");
  multi->Release();
  EXPECT_EQ(markup_test::Joined("undo:"),
            "b undone; a undone; a redone; b redone; a released; b released");
}

}  // namespace annot_undo_test
}  // namespace undo_test
