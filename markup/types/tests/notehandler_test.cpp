// The note handler and the note undo steps: which tools reach notes, the
// popup toggle, the menu groups and title, moves on a page and to another
// page with their undo and redo, and the creation's undo and redo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/types/icons/creader_iconappearance.h"
#include "markup/types/note/creader_textannotundoitem.h"
#include "markup/types/tests/note_test_support.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_page.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"

namespace notehandler_test {
namespace {

using markup_test::Joined;
using note_test::NoteOptions;
using note_test::NoteReader;
using note_test::Numbers;
using note_test::Utf8;

std::string Str(const CKL_ByteString& text) {
  return std::string(static_cast<const char*>(text), text.GetLength());
}

KL_RECT Shifted(KL_RECT rect, int32_t dx, int32_t dy) {
  return KL_RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// A note made with the tool, given a fixed modified date.
CReader_TextAnnot* MakeNote(NoteReader& r, int32_t page, float x, float y) {
  r.Use("TextAnnot Tool");
  CReader_TextAnnot* note = r.Click(page, x, y);
  if (note) note->SetModifiedDate(CKL_DateTime(CKL_ByteString("D:20200102030405")));
  return note;
}

TEST(NoteHandler, AnswersOnlyTheNoteHandAndAnnotTools) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_TextAnnot* note = MakeNote(r, 0, 100, 100);
  ASSERT_NE(note, nullptr);
  CReader_TextAnnotHandler* handler = r.handler();
  struct Case {
    const char* tool;  // null: no current tool
    int32_t handles;
  };
  for (const Case& c : {Case{"TextAnnot Tool", 1}, Case{"Hand", 1}, Case{"Annot", 1},
                        Case{"Typewriter", 0}, Case{nullptr, 0}}) {
    SCOPED_TRACE(c.tool ? c.tool : "none");
    app_test::RecordingTool tool(c.tool ? c.tool : "x");
    Reader_SetCurrentToolPointer(c.tool ? &tool : nullptr);
    EXPECT_EQ(handler->CanHandle(note), c.handles);
  }
  Reader_SetCurrentToolPointer(nullptr);
  EXPECT_EQ(handler->GetType(), "Text");
  EXPECT_EQ(handler->GetName(), "TextAnnotHandler");
  EXPECT_EQ(Utf8(handler->GetKindTitle("")), "Note Properties");
  // Notes move but are never resized, and lose the Size entries.
  EXPECT_EQ(handler->CanResize(""), 0);
  EXPECT_EQ(handler->CanMove(""), 1);
  EXPECT_EQ(handler->HitTestHandle(r.view(0), note, POINT{0, 0}), 1);
  for (int32_t group = kAnnotMenuProperties; group <= kAnnotMenuSize; ++group)
    EXPECT_EQ(handler->SupportsMenuGroup("", group), group == kAnnotMenuSize ? 0 : 1) << group;
  // The view box reaches 5 pixels beyond "Rect".
  const KL_RECT box = handler->GetViewBBox(r.view(0), note);
  EXPECT_EQ(box.right - box.left, 30);
  EXPECT_EQ(box.bottom - box.top, 30);
}

TEST(NoteHandler, DoubleClickTogglesThePopupWithoutMovingIt) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_TextAnnot* note = MakeNote(r, 0, 100, 100);
  ASSERT_NE(note, nullptr);
  CReader_MarkupPopup* popup = note->GetPopupPart();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->GetOpen());
  const CKL_FloatRect before = popup->GetRect();
  CReader_TextAnnotHandler* handler = r.handler();
  EXPECT_EQ(handler->OnLButtonDblClk(r.view(0), note, 0, POINT{0, 0}), 1);
  EXPECT_FALSE(popup->GetOpen());
  EXPECT_FALSE(popup->GetWndValue(nullptr));
  EXPECT_EQ(handler->OnLButtonDblClk(r.view(0), note, 0, POINT{0, 0}), 1);
  EXPECT_TRUE(popup->GetOpen());
  EXPECT_TRUE(popup->GetWndValue(nullptr));
  EXPECT_EQ(Numbers(popup->GetPopupDict(), "Rect"),
            (std::vector<float>{before.left, before.bottom, before.right, before.top}));

  // A note without a popup gets an open one.
  note->DestroyPopup();
  EXPECT_EQ(r.Count(0, "Popup"), 0);
  EXPECT_EQ(handler->OnLButtonDblClk(r.view(0), note, 0, POINT{0, 0}), 1);
  ASSERT_NE(note->GetPopupPart(), nullptr);
  EXPECT_TRUE(note->GetPopupPart()->GetOpen());
  EXPECT_EQ(r.Count(0, "Popup"), 1);
}

TEST(NoteHandler, DoubleClickOnAGroupMemberOpensTheHeadsPopup) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_TextAnnot* head = MakeNote(r, 0, 100, 100);
  CReader_TextAnnot* member = MakeNote(r, 0, 300, 100);
  ASSERT_TRUE(head && member);
  member->DestroyPopup();
  member->JoinGroup(head);
  head->RebuildRelations();
  CReader_MarkupPopup* popup = head->GetPopupPart();
  r.handler()->OnLButtonDblClk(r.view(0), head, 0, POINT{0, 0});  // closes the head's
  ASSERT_FALSE(popup->GetOpen());
  r.document.SetFocusAnnot(nullptr);
  EXPECT_EQ(r.handler()->OnLButtonDown(r.view(0), member, MK_LBUTTON, POINT{0, 0}), 1);
  EXPECT_EQ(r.handler()->OnLButtonDblClk(r.view(0), member, 0, POINT{0, 0}), 1);
  EXPECT_TRUE(popup->GetOpen());
  EXPECT_EQ(member->GetPopupPart(), nullptr);
  // Neither the press nor the double click made the head the focus.
  EXPECT_EQ(r.document.GetFocusAnnot(), nullptr);
}

TEST(NoteHandler, DragMovesWithOneUndoStepThatRestoresRectAndDateExactly) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_TextAnnot* note = MakeNote(r, 0, 100, 700);
  ASSERT_NE(note, nullptr);
  CPDF_Dictionary* dict = note->GetAnnotDict();
  const std::string old_date = Str(dict->GetString("M"));
  markup_test::Log().clear();
  const KL_RECT box = r.handler()->GetViewBBox(r.view(0), note);
  r.handler()->OnMoved(r.view(0), note, box, Shifted(box, 30, 40));
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{120, 650, 140, 670}));
  const std::string new_date = Str(dict->GetString("M"));
  EXPECT_NE(new_date, old_date);
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Move 'Note'");
  EXPECT_NE(Joined("panel:").find("update"), std::string::npos) << Joined("panel:");

  r.undo()->Undo(&r.document);
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{90, 690, 110, 710}));
  EXPECT_EQ(Str(dict->GetString("M")), old_date);
  r.undo()->Redo(&r.document);
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{120, 650, 140, 670}));
  EXPECT_EQ(Str(dict->GetString("M")), new_date);

  // The caption follows the note's subject.
  note->SetSubject(u"Sticky");
  r.handler()->SetAnnotRect(r.view(0), note, CKL_FloatRect(10, 30, 10, 30), kAnnotRectKeyMove);
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{10, 10, 30, 30}));
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Move 'Sticky'");
  r.undo()->Undo(&r.document);
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{120, 650, 140, 670}));
  EXPECT_EQ(Str(dict->GetString("M")), new_date);
}

TEST(NoteHandler, MoveToARotatedPageStoresItsRotationAndUndoBringsItBack) {
  NoteReader r(NoteOptions{{0, 90}});
  ASSERT_TRUE(r.ok());
  CReader_TextAnnot* note = MakeNote(r, 0, 100, 700);
  ASSERT_NE(note, nullptr);
  CPDF_Dictionary* dict = note->GetAnnotDict();
  CPDF_Dictionary* popup_dict = dict->GetDict("Popup");
  ASSERT_NE(popup_dict, nullptr);
  const std::string old_date = Str(dict->GetString("M"));
  const KL_RECT box = r.handler()->GetViewBBox(r.view(0), note);
  const KL_RECT target{100, 1100, 100 + (box.right - box.left), 1100 + (box.bottom - box.top)};
  r.handler()->OnMovedToPage(r.view(0), r.view(1), note, box, target);
  ASSERT_EQ(r.Notes(1).size(), 1u);
  EXPECT_TRUE(r.Notes(0).empty());
  EXPECT_EQ(dict->GetInteger("Rotate"), 90);
  EXPECT_EQ(r.Count(1, "Popup"), 1);
  EXPECT_EQ(r.Count(0, "Popup"), 0);
  const std::vector<float> moved = Numbers(dict, "Rect");
  ASSERT_EQ(moved.size(), 4u);
  // Pixel rounding of the dropped box does not resize the note.
  EXPECT_FLOAT_EQ(moved[2] - moved[0], 20);
  EXPECT_FLOAT_EQ(moved[3] - moved[1], 20);
  // The popup names the page it went to.
  EXPECT_EQ(popup_dict->GetDict("P"), r.document.GetPage(1)->GetPageDict());
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Move 'Note'");

  r.undo()->Undo(&r.document);
  ASSERT_EQ(r.Notes(0).size(), 1u);
  EXPECT_TRUE(r.Notes(1).empty());
  EXPECT_EQ(r.Notes(0)[0]->GetAnnotDict(), dict);
  EXPECT_EQ(dict->GetInteger("Rotate"), 0);
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{90, 690, 110, 710}));
  EXPECT_EQ(Str(dict->GetString("M")), old_date);
  EXPECT_EQ(r.Count(0, "Popup"), 1);
  EXPECT_EQ(r.Count(1, "Popup"), 0);
  EXPECT_EQ(dict->GetDict("Popup"), popup_dict);
  EXPECT_EQ(popup_dict->GetDict("P"), r.document.GetPage(0)->GetPageDict());

  r.undo()->Redo(&r.document);
  ASSERT_EQ(r.Notes(1).size(), 1u);
  EXPECT_EQ(dict->GetInteger("Rotate"), 90);
  EXPECT_EQ(Numbers(dict, "Rect"), moved);
  EXPECT_EQ(r.Count(1, "Popup"), 1);
}

// How many entries of each page's "Annots" name the dictionary.
std::vector<int> Listings(NoteReader& r, const CPDF_Dictionary* dict) {
  std::vector<int> out;
  for (int32_t i = 0; i < r.document.GetPageCount(); ++i) {
    const CPDF_Array* annots = r.document.GetPage(i)->GetPageDict()->GetArray("Annots");
    int count = 0;
    for (KL_INT32 j = 0; annots && j < annots->GetCount(); ++j) count += annots->GetDict(j) == dict;
    out.push_back(count);
  }
  return out;
}

// A file may give two notes one popup (its "Parent" names the one that
// owns it), or list a note's popup on another page than the note's. A
// note dragged to another page takes along only a popup it owns from its
// own page; any other stays where it is, still named by the note, and the
// undo and redo leave it there. Dragging "b" used to take "a"'s popup to
// the other page, and dragging "y" listed its popup on two pages.
TEST(NoteHandler, AMoveToAnotherPageTakesOnlyThePopupTheNoteOwns) {
  struct Case {
    const char* name;
    int32_t to;
    std::vector<int> before, after;  // the popup's listings per page
  } cases[] = {{"b", 1, {1, 0, 0}, {1, 0, 0}},
               {"a", 1, {1, 0, 0}, {0, 1, 0}},
               {"y", 2, {0, 1, 0}, {0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoteReader r(NoteOptions{{0, 0, 0}});
    ASSERT_TRUE(r.ok());
    CReader_Page* first = r.document.GetPage(0);
    CPDF_IndirectObjectTable* table = r.document.GetPDFDocument()->GetObjectTable();
    CReader_TextAnnot* a = MakeNote(r, 0, 100, 700);
    CReader_TextAnnot* b = MakeNote(r, 0, 100, 600);
    CReader_TextAnnot* y = MakeNote(r, 0, 100, 500);
    ASSERT_TRUE(a && b && y);
    CPDF_Dictionary* pa = a->GetAnnotDict()->GetDict("Popup");
    CPDF_Dictionary* py = y->GetAnnotDict()->GetDict("Popup");
    ASSERT_TRUE(pa && py);
    b->DestroyPopup();
    b->GetAnnotDict()->PutReference("Popup", table, pa->GetObjNum());
    b->CreatePopupPart(pa);
    ASSERT_TRUE(first->MoveAnnotToPage(r.document.GetPage(1), first->FindAnnotByDict(py)));
    y->CreatePopupPart(py);
    CReader_TextAnnot* note = c.name[0] == 'a' ? a : c.name[0] == 'b' ? b : y;
    CPDF_Dictionary* dict = note->GetAnnotDict();
    CPDF_Dictionary* popup = note == y ? py : pa;
    CPDF_Dictionary* popup_page = c.before[0] ? first->GetPageDict() : popup->GetDict("P");
    ASSERT_EQ(Listings(r, popup), c.before);

    const KL_RECT box = r.handler()->GetViewBBox(r.view(0), note);
    const int32_t top = 1000 * c.to + 100;
    const KL_RECT target{100, top, 100 + (box.right - box.left), top + (box.bottom - box.top)};
    r.handler()->OnMovedToPage(r.view(0), r.view(c.to), note, box, target);
    ASSERT_EQ(r.Notes(c.to).size(), 1u);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      EXPECT_EQ(Listings(r, popup), c.after);
      EXPECT_EQ(dict->GetDict("Popup"), popup);
      EXPECT_EQ(popup->GetDict("P"),
                c.after == c.before ? popup_page : r.document.GetPage(c.to)->GetPageDict());
      ASSERT_TRUE(r.Notes(c.to)[0]->GetPopupPart());
      EXPECT_EQ(r.Notes(c.to)[0]->GetPopupPart()->GetPopupDict(), popup);
      r.undo()->Undo(&r.document);
      ASSERT_EQ(r.Notes(c.to).size(), 0u);
      EXPECT_EQ(Listings(r, popup), c.before);
      EXPECT_EQ(popup->GetDict("P"), popup_page);
      CReader_TextAnnot* back = dynamic_cast<CReader_TextAnnot*>(first->FindAnnotByDict(dict));
      ASSERT_TRUE(back && back->GetPopupPart());
      EXPECT_EQ(back->GetPopupPart()->GetPopupDict(), popup);
      // The owner of the popup beside it keeps finding it on its page.
      if (note == b) EXPECT_EQ(a->GetPopupDict(), pa);
      r.undo()->Redo(&r.document);
    }
  }
}

// The entries a page fills in for an annotation it takes as new ("M",
// "F", "NM"), as the popup holds them; "-" for one it lacks.
std::string FilledIn(const CPDF_Dictionary* popup) {
  std::string out;
  for (const char* key : {"M", "F", "NM"}) {
    out += std::string(out.empty() ? "" : " ") + key + "=";
    out +=
        popup->HasKey(key) ? (std::string(key) == "NM" ? "kept" : Str(popup->GetString(key))) : "-";
  }
  return out;
}

// A popup the note takes to another page is the same annotation on its new
// page: it gets no "M", "F" or "NM" it did not have (a file's popups often
// have none), going there, coming back by undo or by redo, or dragged back.
TEST(NoteHandler, APopupMovedWithItsNoteGetsNoEntriesItLacked) {
  struct Case {
    const char* name;
    std::vector<const char*> removed;  // from the popup before the move
  } cases[] = {{"no M", {"M"}}, {"no M, F or NM", {"M", "F", "NM"}}, {"all present", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoteReader r(NoteOptions{{0, 0}});
    ASSERT_TRUE(r.ok());
    CReader_TextAnnot* note = MakeNote(r, 0, 100, 700);
    ASSERT_NE(note, nullptr);
    CPDF_Dictionary* popup = note->GetAnnotDict()->GetDict("Popup");
    ASSERT_NE(popup, nullptr);
    popup->PutString("M", "D:20000101000000Z");
    for (const char* key : c.removed) popup->Remove(key);
    const std::string before = FilledIn(popup);
    auto drag = [&r](CReader_TextAnnot* moved, int32_t from, int32_t to) {
      const KL_RECT box = r.handler()->GetViewBBox(r.view(from), moved);
      const int32_t top = 1000 * to + 100;
      const KL_RECT target{100, top, 100 + (box.right - box.left), top + (box.bottom - box.top)};
      r.handler()->OnMovedToPage(r.view(from), r.view(to), moved, box, target);
    };
    drag(note, 0, 1);
    ASSERT_EQ(r.Notes(1).size(), 1u);
    ASSERT_EQ(r.Count(1, "Popup"), 1);
    EXPECT_EQ(FilledIn(popup), before) << "moved";
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      r.undo()->Undo(&r.document);
      ASSERT_EQ(r.Notes(0).size(), 1u);
      EXPECT_EQ(FilledIn(popup), before) << "undone";
      r.undo()->Redo(&r.document);
      ASSERT_EQ(r.Notes(1).size(), 1u);
      EXPECT_EQ(FilledIn(popup), before) << "redone";
    }
    drag(r.Notes(1)[0], 1, 0);
    ASSERT_EQ(r.Notes(0).size(), 1u);
    ASSERT_EQ(r.Count(0, "Popup"), 1);
    EXPECT_EQ(FilledIn(popup), before) << "dragged back";
  }
}

TEST(NoteHandler, UndoOfTheCreationRemovesNoteAndEntryAndRedoAppendsTheSameDictionary) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_TextAnnot* note = MakeNote(r, 0, 100, 700);
  ASSERT_NE(note, nullptr);
  CPDF_Dictionary* dict = note->GetAnnotDict();
  CPDF_Dictionary* popup_dict = dict->GetDict("Popup");
  ASSERT_EQ(r.Count(0, "Popup"), 1);
  markup_test::Log().clear();
  r.undo()->Undo(&r.document);
  EXPECT_TRUE(r.Notes(0).empty());
  EXPECT_EQ(r.Count(0, "Popup"), 0);
  EXPECT_EQ(Joined("panel:remove"), " Text 1");
  EXPECT_TRUE(r.undo()->CanRedo(&r.document));

  markup_test::Log().clear();
  r.undo()->Redo(&r.document);
  ASSERT_EQ(r.Notes(0).size(), 1u);
  CReader_TextAnnot* again = r.Notes(0)[0];
  EXPECT_EQ(again->GetAnnotDict(), dict);
  EXPECT_EQ(r.Count(0, "Popup"), 1);
  ASSERT_NE(again->GetPopupPart(), nullptr);
  EXPECT_EQ(again->GetPopupPart()->GetPopupDict(), popup_dict);
  EXPECT_NE(Joined("panel:add"), "") << Joined("panel:");
}

TEST(NoteUndoItem, DoesNothingOnceTheNoteIsGone) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_TextAnnot* note = MakeNote(r, 0, 100, 700);
  ASSERT_NE(note, nullptr);
  CReader_Page* page = r.document.GetPage(0);
  for (int32_t kind : {kNoteUndoMove, kNoteUndoIcon, kNoteUndoMoveToPage}) {
    auto* item = new CReader_TextAnnotUndoItem(&r.f.app, page, note, kind);
    item->SetRects(CKL_FloatRect(0, 20, 0, 20), CKL_FloatRect(0, 20, 0, 20));
    item->SetIcons(5, 6);
    page->RemoveAnnot(note);
    item->Undo();
    item->Redo();
    EXPECT_TRUE(r.Notes(0).empty());
    item->Release();
    note = MakeNote(r, 0, 100, 700);
    ASSERT_NE(note, nullptr);
  }
}

TEST(NoteHandler, PastedNoteGetsAPopupShowingItsIcon) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_TextAnnot* note = MakeNote(r, 0, 100, 700);
  ASSERT_NE(note, nullptr);
  note->DestroyPopup();
  ASSERT_EQ(note->GetPopupPart(), nullptr);
  r.handler()->AdjustPasted(note, note->GetRect());
  EXPECT_NE(note->GetPopupPart(), nullptr);
}

}  // namespace
}  // namespace notehandler_test

namespace notehandler_hover_test {
namespace {

using note_test::NoteReader;

TEST(NoteHandler, HoverSetsCursorOneAndRestartsTheTimerOnEveryMove) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  r.Use("TextAnnot Tool");
  CReader_TextAnnot* note = r.Click(0, 100, 100);
  ASSERT_NE(note, nullptr);
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&r.f.app);
  ASSERT_NE(manager, nullptr);
  markup_test::Log().clear();
  const POINT at = r.Device(0, 100, 100);
  EXPECT_EQ(r.handler()->OnMouseMove(r.view(0), note, 0, at), 1);
  if (HCURSOR hover = manager->GetCursor(1)) {
    EXPECT_EQ(GetCursor(), hover);
  }
  // Each new point hides the tooltip and restarts the timer; the same
  // point again does nothing.
  const std::vector<std::string> one{"comments:hide tooltip"};
  EXPECT_EQ(markup_test::Log(), one);
  EXPECT_EQ(r.handler()->OnMouseMove(r.view(0), note, 0, at), 1);
  EXPECT_EQ(markup_test::Log(), one);
  const POINT next{at.x + 1, at.y};
  r.handler()->OnMouseMove(r.view(0), note, 0, next);
  EXPECT_EQ(markup_test::Log().size(), 2u);
  // The note tool's own cursor is number 2.
  r.Use("TextAnnot Tool");
  r.tool()->OnMouseMove(r.view(0), 0, &next);
  if (HCURSOR tool_cursor = manager->GetCursor(2)) {
    EXPECT_EQ(GetCursor(), tool_cursor);
  }
  r.Use("Hand");
}

}  // namespace
}  // namespace notehandler_hover_test

namespace notehandler_opaque_test {
namespace {

using note_test::NoteReader;

namespace opaque_box {

// The graphics engine with the antialiasing extension, as the program
// starts it.
struct Engine {
  Engine() {
    CKL_GraphicsModule* module = KL_GetGraphicsModule();
    own = !module;
    loaded = module && module->GetPlatform() && module->GetPlatform()->IsGdiplusLoaded();
    ok = (!own || KL_InitGraphicsEngine()) && KL_InitWindowsDevices(true);
  }
  // The extension's scratch objects go with it, and it is left as found.
  ~Engine() {
    if (own) {
      KL_DestroyGraphicsEngine();
      return;
    }
    (void)KL_InitWindowsDevices(false);
    if (loaded) (void)KL_InitWindowsDevices(true);
  }
  bool own = false;
  bool loaded = false;
  bool ok = false;
};

// The note's appearance drawn by the window device through matrix over a
// section filled with background.
std::vector<COLORREF> DrawOver(CReader_TextAnnot* note, const CKL_Matrix& matrix, int width,
                               int height, COLORREF background) {
  std::vector<COLORREF> pixels;
  CKL_DIBSectionDevice section(width, height, KL_DIB_Rgb32);
  HDC dc = section.GetDC();
  CPDF_Page* page = note->GetOwnerPage() ? note->GetOwnerPage()->GetCorePage() : nullptr;
  if (!dc || !page) return pixels;
  HBRUSH brush = CreateSolidBrush(background);
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  {
    CKL_WindowsDevice device(dc, false);
    note->GetCoreAnnot()->DrawAppearance(page, &device, matrix, 0, nullptr);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
  return pixels;
}

}  // namespace opaque_box

// What the page window leaves undrawn under a note rests on this: every
// pixel of the box the handler names comes out the same whatever lay
// below, and nothing is drawn outside the note's rectangle.
TEST(NoteHandler, OpaqueBoxIsPaintedOverWhateverLiesBelow) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  r.Use("TextAnnot Tool");
  CReader_TextAnnot* note = r.Click(0, 100, 100);
  ASSERT_NE(note, nullptr);
  CPDF_Dictionary* dict = note->GetAnnotDict();
  ASSERT_NE(dict, nullptr);
  // Antialiased as the page window draws.
  opaque_box::Engine engine;
  ASSERT_TRUE(engine.ok);
  struct Case {
    const char* name;
    float scale;
    float fx, fy;  // fractions of a pixel of the note's corner
    const char* icon;
    float opacity;
    int rotate;
    int turned;  // quarter turns the page is drawn round (1 or 3), and transposed
    bool known;
  } cases[] = {
      {"100 %", 1.0f, 0, 0, nullptr, 1, 0, 0, true},
      {"4/3 off the grid", 4.0f / 3, 0.37f, 0.61f, nullptr, 1, 0, 0, true},
      {"fit page", 1.0392f, 0.5f, 0.25f, "Note", 1, 0, 0, true},
      {"a name drawn as Note", 2.0f, 0.9f, 0.1f, "Bogus", 1, 0, 0, true},
      {"400 %", 4.0f, 0.3f, 0.7f, nullptr, 1, 0, 0, true},
      {"small", 0.5f, 0.45f, 0.05f, nullptr, 1, 0, 0, true},
      {"another icon", 1.04f, 0.2f, 0.4f, "Comment", 1, 0, 0, false},
      {"no icon", 4.0f / 3, 0.37f, 0.61f, "Unknown", 1, 0, 0, false},
      {"translucent", 4.0f / 3, 0.1f, 0.1f, nullptr, 0.5f, 0, 0, false},
      {"turned note", 4.0f / 3, 0.1f, 0.1f, nullptr, 1, 90, 0, false},
      {"page turned a quarter", 4.0f / 3, 0.1f, 0.1f, nullptr, 1, 0, 1, true},
      {"page turned three quarters at fit page", 1.0392f, 0.5f, 0.25f, nullptr, 1, 0, 3, true},
      {"turned note on a turned page", 4.0f / 3, 0.1f, 0.1f, nullptr, 1, 90, 1, false},
  };
  CPDF_Document* document = r.document.GetPDFDocument();
  for (const Case& c : cases) {
    if (c.icon)
      dict->PutName("Name", c.icon);
    else
      dict->Remove("Name");
    dict->PutInteger("Rotate", c.rotate);
    note->SetOpacity(static_cast<int32_t>(c.opacity * 100));
    Reader_GenerateIconAppearance(note, document, true);
    CKL_FloatRect rect = note->GetRect();
    rect.Normalize();
    const float side = (rect.right - rect.left) * c.scale;
    const int size = static_cast<int>(side) + 24;
    CKL_Matrix matrix(c.scale, 0, 0, -c.scale, 10 + c.fx - c.scale * rect.left,
                      10 + c.fy + c.scale * rect.top);
    if (c.turned == 1)
      matrix = CKL_Matrix(0, c.scale, c.scale, 0, 10 + c.fx - c.scale * rect.bottom,
                          10 + c.fy - c.scale * rect.left);
    if (c.turned == 3)
      matrix = CKL_Matrix(0, -c.scale, -c.scale, 0, 10 + c.fx + c.scale * rect.top,
                          10 + c.fy + c.scale * rect.right);
    KL_RECT box{};
    const bool known = r.handler()->GetOpaqueBox(r.view(0), note, matrix, box);
    ASSERT_EQ(known, c.known) << c.name;
    if (!known) continue;
    EXPECT_GT(box.right - box.left, side / 3) << c.name;
    EXPECT_GT(box.bottom - box.top, side / 3) << c.name;
    const std::vector<COLORREF> black =
        opaque_box::DrawOver(note, matrix, size, size, RGB(0, 0, 0));
    const std::vector<COLORREF> white =
        opaque_box::DrawOver(note, matrix, size, size, RGB(255, 255, 255));
    ASSERT_EQ(black.size(), static_cast<size_t>(size * size)) << c.name;
    int painted = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const size_t at = static_cast<size_t>(y * size + x);
        const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        painted += white[at] != 0xFFFFFFu;
        if (inside) {
          EXPECT_EQ(black[at], white[at]) << c.name << " at " << x << "," << y;
          continue;
        }
        // The icon stays inside the note's rectangle, [10, 10 + side).
        const bool near = x >= 9 && x <= 11 + side && y >= 9 && y <= 11 + side;
        if (!near) {
          EXPECT_EQ(black[at], 0u) << c.name << " at " << x << "," << y;
          EXPECT_EQ(white[at], 0xFFFFFFu) << c.name << " at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(painted, 0) << c.name;
  }
}

}  // namespace
}  // namespace notehandler_opaque_test
