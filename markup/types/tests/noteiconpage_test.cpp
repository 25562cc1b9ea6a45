// The "Note Type" page: which selections it applies to, the common icon
// and colour it shows, one undo step for a picked icon over several notes,
// and the hosted list's scroll bar and keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/types/note/creader_noteiconpage.h"
#include "markup/types/tests/note_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/tests/font_test_util.h"
#include "platform/win/win.h"

namespace noteiconpage_test {
namespace {

using note_test::NoteReader;
using note_test::Utf8;

class Source : public CReader_PropertySource {
 public:
  explicit Source(std::vector<CKL_WideString> kinds) : kinds_(std::move(kinds)) {}
  IReader_Document* GetDocument() override { return nullptr; }
  int32_t CountSelected() override { return 0; }
  void* GetSelected(int32_t) override { return nullptr; }
  void GetKinds(std::vector<CKL_WideString>* kinds) override { *kinds = kinds_; }
  int32_t IsAnyLocked() override { return 0; }
  int32_t CanEditKind(const CKL_WideString&) override { return 1; }
  CKL_WideString GetTitle(const CKL_WideString&) override { return {}; }

 private:
  std::vector<CKL_WideString> kinds_;
};

std::string Str(const CKL_ByteString& text) {
  return std::string(static_cast<const char*>(text), text.GetLength());
}

// The engine's fonts draw the captions.
class NoteIconPage : public font_test::FontSuite {};

// The reader with three notes on page 0 and the page's window made.
struct PageSetup {
  PageSetup() {
    if (!r.ok()) return;
    r.Use("TextAnnot Tool");
    for (float x : {100.0f, 200.0f, 300.0f}) {
      r.Use("TextAnnot Tool");
      r.Click(0, x, 100);
    }
    notes = r.Notes(0);
    for (CReader_TextAnnot* note : notes) note->GetAnnotDict()->PutString("M", "D:20000101000000Z");
    r.document.ClearAnnotSelection();
    pane = r.session.CreateTopLevel(u"Pane", DefWindowProcW, RECT{0, 0, 400, 400});
    page = r.module()->GetIconPage();
    created = page && page->CreateWindow(pane) == 1;
  }
  ~PageSetup() {
    if (page && page->m_hWnd) page->DestroyWindow();
    if (pane) ::DestroyWindow(pane);
  }
  NoteReader r;
  std::vector<CReader_TextAnnot*> notes;
  HWND pane = nullptr;
  CReader_NoteIconPage* page = nullptr;
  bool created = false;
};

TEST_F(NoteIconPage, AppliesOnlyToASelectionOfNotesAlone) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_NoteIconPage* page = r.module()->GetIconPage();
  ASSERT_NE(page, nullptr);
  Source notes({u"Text"});
  Source mixed({u"Text", u"FileAttachment"});
  Source shapes({u"Square"});
  EXPECT_EQ(page->AppliesTo(0, &notes), 1);
  EXPECT_EQ(page->AppliesTo(1, &notes), 0);
  EXPECT_EQ(page->AppliesTo(0, &mixed), 0) << "a note with a file attachment";
  EXPECT_EQ(page->AppliesTo(0, &shapes), 0);
  EXPECT_EQ(page->AppliesTo(0, nullptr), 0);
  EXPECT_EQ(page->CanLeave(), 1);
}

TEST_F(NoteIconPage, ShowsTheCommonIconScrolledIntoViewOrDisablesTheList) {
  PageSetup s;
  ASSERT_TRUE(s.created);
  CReader_IconListWnd& wnd = s.page->ListWnd();
  CPWL_IconList* list = wnd.GetList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Utf8(list->GetItemText(0)), "Checkmark");
  EXPECT_EQ(Utf8(list->GetItemText(12)), "Star");
  EXPECT_EQ(Utf8(list->GetItemText(14)), "Up-Left Arrow");
  EXPECT_EQ(list->GetContent()->GetItem(12)->GetIcon(), 12);
  EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_GETDLGCODE, 0, 0) & 0x84, 0x84);
  EXPECT_TRUE(::GetWindowLongPtrW(wnd.m_hWnd, GWL_STYLE) & WS_TABSTOP);

  // One red "Star" note.
  s.notes[0]->SetIconIndex(12);
  s.notes[0]->SetColor(0x0000FF, 0);
  s.r.document.AddToSelection(s.notes[0]);
  s.page->Update();
  EXPECT_EQ(list->GetSelect(), 12);
  EXPECT_TRUE(::IsWindowEnabled(wnd.m_hWnd));
  EXPECT_EQ(s.page->GetCommonIconType(), 12);
  EXPECT_EQ(s.page->GetCommonColor(), 0x0000FFu);
  RECT client{};
  ::GetClientRect(wnd.m_hWnd, &client);
  const float offset = list->GetScrollOffset();
  // Item 12 is in view: its rows start 12 rows down.
  EXPECT_LE(offset, 12 * 20.0f);
  EXPECT_GE(offset + client.bottom, 13 * 20.0f);
  // The icons are drawn in the note's colour.
  ::ShowWindow(s.page->m_hWnd, SW_SHOW);
  ::InvalidateRect(wnd.m_hWnd, nullptr, FALSE);
  s.r.session.RunUntilIdle();
  const plat::Image shown = s.r.session.Capture(wnd.m_hWnd);
  int red = 0;
  for (uint32_t pixel : shown.pixels) {
    const uint32_t b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, rr = (pixel >> 16) & 0xFF;
    if (rr > 200 && g < 60 && b < 60) ++red;
  }
  EXPECT_GT(red, 50) << "red icon pixels";
  // The captions stand right of the icons in dark text.
  int text = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 40; x < shown.width - 20; ++x)
      if ((shown.At(x, y) & 0xFF) < 100 && ((shown.At(x, y) >> 16) & 0xFF) < 100) ++text;
  EXPECT_GT(text, 50) << "caption pixels";
  // Showing the selection did not apply it.
  EXPECT_EQ(s.notes[0]->GetAnnotDict()->GetString("M"), "D:20000101000000Z");

  // Two different icons: nothing selected, the list disabled, black.
  s.notes[1]->SetColor(0x00FF00, 0);
  s.r.document.AddToSelection(s.notes[1]);
  s.page->Update();
  EXPECT_EQ(s.page->GetCommonIconType(), -1);
  EXPECT_EQ(list->GetSelect(), -1);
  EXPECT_FALSE(::IsWindowEnabled(wnd.m_hWnd));
  EXPECT_EQ(s.page->GetCommonColor(), 0u);

  s.r.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(s.page->GetCommonColor(), 0xFFFFFFu);
  EXPECT_EQ(s.page->GetCommonIconType(), -1);
  s.r.f.app.SetActiveDocument(&s.r.document);
}

TEST_F(NoteIconPage, PickingAnIconForThreeNotesIsOneUndoStep) {
  PageSetup s;
  ASSERT_TRUE(s.created);
  const int32_t before[] = {0, 6, 9};  // "Checkmark", "Key", "Paragraph"
  for (int i = 0; i < 3; ++i) {
    s.notes[i]->SetIconIndex(before[i]);
    s.r.document.AddToSelection(s.notes[i]);
  }
  s.page->Update();
  s.page->ApplyIcon(6);  // "Key"
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Str(s.notes[i]->GetIconName()), "Key") << i;
    EXPECT_NE(Str(s.notes[i]->GetAnnotDict()->GetString("M")), "D:20000101000000Z") << i;
  }
  EXPECT_EQ(Utf8(s.r.undo()->GetUndoMenuText(&s.r.document)), "&Undo Change 'Note' Property");
  EXPECT_TRUE(s.r.document.IsModified());
  const std::string key_date = Str(s.notes[1]->GetAnnotDict()->GetString("M"));

  s.r.undo()->Undo(&s.r.document);
  // One step: the notes' creations come next.
  EXPECT_EQ(Utf8(s.r.undo()->GetUndoMenuText(&s.r.document)), "&Undo Create 'Note'");
  EXPECT_EQ(Str(s.notes[0]->GetIconName()), "Check");
  EXPECT_EQ(Str(s.notes[2]->GetIconName()), "Paragraph");
  EXPECT_EQ(Str(s.notes[0]->GetAnnotDict()->GetString("M")).substr(0, 16), "D:20000101000000");
  EXPECT_EQ(Str(s.notes[2]->GetAnnotDict()->GetString("M")).substr(0, 16), "D:20000101000000");
  // The note that had "Key" kept its new date: it had no item.
  EXPECT_EQ(Str(s.notes[1]->GetIconName()), "Key");
  EXPECT_EQ(Str(s.notes[1]->GetAnnotDict()->GetString("M")), key_date);

  s.r.undo()->Redo(&s.r.document);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Str(s.notes[i]->GetIconName()), "Key") << i;
}

TEST_F(NoteIconPage, AClickPicksTheItemAndEnterDoesNotClose) {
  PageSetup s;
  ASSERT_TRUE(s.created);
  s.r.document.AddToSelection(s.notes[0]);
  s.page->Update();
  HWND host = s.page->ListWnd().m_hWnd;
  ::UpdateWindow(host);
  // The first row is at the top of the window (the widget's y runs up).
  ::SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
  ::SendMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(20, 8));
  EXPECT_EQ(Str(s.notes[0]->GetIconName()), "Check");
  ::SendMessageW(host, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Str(s.notes[0]->GetIconName()), "Circle");
  ::SendMessageW(s.page->m_hWnd, WM_COMMAND, IDOK, 0);
  ::SendMessageW(s.page->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindow(s.page->m_hWnd));
}

TEST_F(NoteIconPage, PageDownMovesByTheClientHeightAndStopsAtTheEnd) {
  PageSetup s;
  ASSERT_TRUE(s.created);
  CReader_IconListWnd& wnd = s.page->ListWnd();
  CPWL_IconList* list = wnd.GetList();
  ASSERT_NE(list, nullptr);
  HWND bar = wnd.GetScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(bar), 23038);
  RECT client{};
  ::GetClientRect(wnd.m_hWnd, &client);
  const float content = list->GetContentHeight();
  ASSERT_GT(content, static_cast<float>(client.bottom)) << "the list is taller than its window";
  EXPECT_TRUE(::GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(list->GetScrollOffset(), 0.0f);
  ::SendMessageW(wnd.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
  const float limit = content - client.bottom;
  EXPECT_EQ(list->GetScrollOffset(), std::min<float>(client.bottom, limit));
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS;
  ::GetScrollInfo(bar, SB_CTL, &info);
  EXPECT_EQ(info.nPos, static_cast<int>(list->GetScrollOffset()));
  for (int i = 0; i < 5; ++i)
    ::SendMessageW(wnd.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(list->GetScrollOffset(), static_cast<float>(static_cast<int>(limit)));
  ::SendMessageW(wnd.m_hWnd, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(list->GetScrollOffset(), static_cast<float>(static_cast<int>(limit) - 20));
  ::SendMessageW(wnd.m_hWnd, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(list->GetScrollOffset(), 0.0f);
}

}  // namespace
}  // namespace noteiconpage_test
