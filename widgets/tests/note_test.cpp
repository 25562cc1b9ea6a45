// Popup notes over the test host and a recording note notify: reply
// numbering, dates, colours, notifications, menus, layout of the title
// bar, scrolling and hit-testing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_caret.h"
#include "widgets/cpwl_label.h"
#include "widgets/cpwl_note.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_replyformat.h"
#include "widgets/tests/pwl_test_host.h"

namespace note_test {

namespace {

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

// Records every call as "<operation> <item subject>" (or the point).
class RecordingNotify : public CPWL_NoteNotify {
 public:
  void OnMoved(const KL_RECT&) override { log.push_back("host"); }
  void OnShown(KL_INT32) override { log.push_back("host"); }
  void OnActivated(KL_INT32) override { log.push_back("host"); }
  void OnDestroyed() override { log.push_back("host"); }
  void OnItemCreate(CPWL_NoteItemAccess* item) override { Add("create", item); }
  void OnItemDelete(CPWL_NoteItemAccess* item) override { Add("delete", item); }
  void OnSetAuthorName(CPWL_NoteItemAccess* item) override { Add("author", item); }
  void OnSetBkColor(CPWL_NoteItemAccess* item) override { Add("color", item); }
  void OnSetContents(CPWL_NoteItemAccess* item) override { Add("contents", item); }
  void OnSetDateTime(CPWL_NoteItemAccess* item) override { Add("date", item); }
  void OnSetSubjectName(CPWL_NoteItemAccess* item) override { Add("subject", item); }
  void OnPopupMenu(CPWL_NoteItemAccess* item, KL_INT32 x, KL_INT32 y) override {
    Add("item-menu", item);
    menu_x = x;
    menu_y = y;
  }
  void OnPopupMenu(KL_INT32 x, KL_INT32 y) override {
    log.push_back("options-menu");
    menu_x = x;
    menu_y = y;
  }

  void Add(const char* what, CPWL_NoteItemAccess* item) {
    log.push_back(std::string(what) + (item == watched ? " *" : ""));
  }

  std::vector<std::string> log;
  CPWL_NoteItemAccess* watched = nullptr;
  KL_INT32 menu_x = 0;
  KL_INT32 menu_y = 0;
};

class NoteTest : public font_test::FontSuite {
 protected:
  void SetUp() override { ASSERT_TRUE(fonts_.Init(&host_)); }
  void TearDown() override {
    if (note_.IsValid()) note_.Destroy();
  }

  void Make(const CKL_FloatRect& rect = CKL_FloatRect(0, 200, 0, 160), KL_DWORD extra = 0,
            CPWL_SystemHandle* host = nullptr) {
    CPWL_CreateParam param =
        pwl_test::WidgetParam(rect, host ? host : &host_, &provider_, fonts_, &window_);
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BACKGROUND | extra;
    param.background_color = CPWL_Color(PWL_COLORTYPE_RGB, 1, 1, 0.6f);
    param.font_size = 9;
    note_.Create(param);
    note_.SetOptionsText(u"Options");
    note_.SetReplyString(u"Reply %d");
    note_.SetIconType(0);
    note_.SetSubjectName(u"Note");
    note_.SetAuthorName(u"Bob");
    note_.SetContents(u"Text");
  }
  CKL_FloatRect InNote(CPWL_Wnd* widget) {
    CKL_FloatRect r = widget->GetWindowRect();
    for (CPWL_Wnd* at = widget; at && at != &note_; at = at->GetParentWindow())
      r = at->ChildToParent(r);
    return r;
  }
  CKL_PointF Centre(const CKL_FloatRect& r) {
    return CKL_PointF{(r.left + r.right) / 2, (r.bottom + r.top) / 2};
  }
  CPWL_NoteItem* Item(CPWL_NoteItemAccess* access) { return note_.FindItem(access); }

  pwl_test::TestHost host_;
  pwl_test::NullProvider provider_;
  RecordingNotify notify_;
  int window_ = 0;
  pwl_test::WidgetFonts fonts_;
  CPWL_Note note_{&notify_};
};

TEST(ReplyFormatTest, OneIntegerConversionOthersLiteral) {
  struct Case {
    const char16_t* pattern;
    KL_INT32 number;
    const char* expected;
  } cases[] = {
      {u"Reply %d", 2, "Reply 2"},
      {u"Antwort %i", 3, "Antwort 3"},
      {u"#%03d!", 7, "#007!"},
      {u"[%-4u]", 5, "[5   ]"},
      {u"%+d", 4, "+4"},
      {u"%s %n", 1, "%s %n 1"},     // no integer conversion: appended
      {u"%d of %d", 2, "2 of %d"},  // only the first is a conversion
      {u"100%% %d", 9, "100% 9"},
      {u"%99999d", 1, "%99999d 1"},  // widths past three digits stay text
      {u"", 6, "6"},
      {u"Reply", 6, "Reply 6"},
      {u"trailing %", 1, "trailing % 1"},
      {u"%ld", 1, "%ld 1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(PWL_FormatReplyNumber(c.pattern, c.number)), c.expected) << c.expected;
}

TEST(NoteColorTest, ContrastColorAndStateMarkTable) {
  struct Case {
    CPWL_Color background;
    KL_FLOAT text;
  } cases[] = {
      {CPWL_Color(PWL_COLORTYPE_RGB, 0.2f, 0.2f, 0.2f), 1},
      {CPWL_Color(PWL_COLORTYPE_RGB, 0.5f, 0.5f, 0.6f), 0},
      {CPWL_Color(PWL_COLORTYPE_GRAY, 0.49f), 1},
      {CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f), 0},
      {CPWL_Color(PWL_COLORTYPE_CMYK, 0.6f, 0.6f, 0.5f, 0.4f), 1},
      {CPWL_Color(PWL_COLORTYPE_CMYK, 0.5f, 0.5f, 0.5f, 0.5f), 0},
      {CPWL_Color(), 0},
  };
  for (const Case& c : cases) {
    const CPWL_Color text = PWL_NoteContrastColor(c.background);
    EXPECT_EQ(text.type, PWL_COLORTYPE_GRAY);
    EXPECT_EQ(text.c1, c.text) << c.background.type << " " << c.background.c1;
  }
}

TEST_F(NoteTest, RepliesAreNumberedAndRenumberedAfterDeletion) {
  Make();
  CPWL_NoteItemAccess* first = note_.CreateNoteItem();
  CPWL_NoteItemAccess* second = note_.CreateNoteItem();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Utf8(first->GetSubjectName()), "Reply 1");
  second->SetAuthorName(u"Ann");
  EXPECT_EQ(Utf8(second->GetSubjectName()), "Reply 2 - Ann");
  EXPECT_EQ(Utf8(second->GetAuthorName()), "Ann");
  // The note's own subject and author are not numbered.
  EXPECT_EQ(Utf8(note_.GetAccess()->GetSubjectName()), "Note");
  EXPECT_EQ(Utf8(note_.GetAccess()->GetAuthorName()), "Bob");

  CPWL_NoteItemAccess* root = note_.GetAccess();
  EXPECT_EQ(root->CountSubItems(), 2);
  EXPECT_EQ(root->GetSubItems(0), first);
  EXPECT_EQ(root->GetSubItems(2), nullptr);
  EXPECT_EQ(root->GetSubItems(-1), nullptr);
  EXPECT_EQ(second->GetParentItem(), root);
  EXPECT_EQ(root->GetParentItem(), nullptr);
  EXPECT_TRUE(note_.IsNoteItemOf(second));

  // A nested reply counts within its own parent.
  CPWL_NoteItemAccess* nested = second->CreateSubItem();
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(Utf8(nested->GetSubjectName()), "Reply 1");
  EXPECT_EQ(nested->GetParentItem(), second);
  EXPECT_TRUE(note_.IsNoteItemOf(nested));

  root->DeleteSubItem(first);
  EXPECT_EQ(root->CountSubItems(), 1);
  EXPECT_EQ(root->GetSubItems(0), second);
  EXPECT_EQ(root->GetSubItems(1), nullptr);
  EXPECT_EQ(Utf8(second->GetSubjectName()), "Reply 1 - Ann");
  EXPECT_FALSE(note_.IsNoteItemOf(first));
}

TEST_F(NoteTest, DeletingAForeignItemOnlyNotifiesAndDropsFocus) {
  Make();
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  CPWL_NoteItemAccess* nested = reply->CreateSubItem();
  note_.GetAccess()->SetFocus();
  ASSERT_TRUE(note_.GetContentsWindow()->GetEdit()->IsFocused());
  notify_.watched = nested;
  notify_.log.clear();
  // The nested reply is not a reply of the note's own contents.
  note_.GetAccess()->DeleteSubItem(nested);
  EXPECT_EQ(reply->CountSubItems(), 1);
  EXPECT_EQ(note_.GetAccess()->CountSubItems(), 1);
  EXPECT_EQ(note_.GetFocused(), nullptr);
  // Losing the focus reports the note's text, then the deletion follows.
  EXPECT_EQ(notify_.log, (std::vector<std::string>{"contents", "delete *"}));
}

TEST_F(NoteTest, DateTextFromTheLocalTime) {
  host_.local_time = SYSTEMTIME{2009, 4, 5, 3, 14, 5, 9, 0};
  Make();
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  EXPECT_EQ(Utf8(Item(reply)->GetDateLabel()->GetText()), "4/3/9 14:05:09");
  EXPECT_EQ(reply->GetDateTime().wYear, 2009);
  reply->SetDateTime(SYSTEMTIME{1999, 12, 0, 31, 23, 59, 58, 0}, CKL_WideString());
  EXPECT_EQ(Utf8(Item(reply)->GetDateLabel()->GetText()), "12/31/99 23:59:58");
  reply->SetDateTime(SYSTEMTIME{}, u"yesterday");
  EXPECT_EQ(Utf8(Item(reply)->GetDateLabel()->GetText()), "yesterday");
  note_.GetAccess()->SetDateTime(SYSTEMTIME{2010, 1, 0, 2, 3, 4, 5, 0}, CKL_WideString());
  EXPECT_EQ(note_.GetDateRect().right, note_.GetDateLabel()->GetWindowRect().right);
}

TEST_F(NoteTest, RepliesWithoutSystemHandleAreDatedZero) {
  CPWL_CreateParam param =
      pwl_test::WidgetParam(CKL_FloatRect(0, 200, 0, 160), nullptr, &provider_, fonts_, nullptr);
  param.style = PWL_STYLE_VISIBLE;
  note_.Create(param);
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(Utf8(Item(reply)->GetDateLabel()->GetText()), "0/0/0 00:00:00");
}

TEST_F(NoteTest, BackgroundColorSetsContrastText) {
  Make();
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  CPWL_NoteItem* item = Item(reply);
  reply->SetBkColor(CPWL_Color(PWL_COLORTYPE_RGB, 0.2f, 0.2f, 0.2f));
  EXPECT_EQ(reply->GetBkColor().c1, 0.2f);
  EXPECT_EQ(item->GetSubjectLabel()->GetTextColor().c1, 1.0f);
  EXPECT_EQ(item->GetDateLabel()->GetTextColor().c1, 1.0f);
  reply->SetBkColor(CPWL_Color(PWL_COLORTYPE_RGB, 0.5f, 0.5f, 0.6f));
  EXPECT_EQ(item->GetSubjectLabel()->GetTextColor().c1, 0.0f);

  note_.GetAccess()->SetBkColor(CPWL_Color(PWL_COLORTYPE_RGB, 0.2f, 0.2f, 0.2f));
  CPWL_Wnd* parts[] = {note_.GetCloseBox(),  note_.GetAuthorLabel(),        note_.GetOptions(),
                       note_.GetLeftGrip(),  note_.GetRightGrip(),          note_.GetSubjectLabel(),
                       note_.GetDateLabel(), note_.GetOptions()->GetLabel()};
  for (CPWL_Wnd* part : parts) EXPECT_EQ(part->GetTextColor().c1, 1.0f);
}

TEST_F(NoteTest, NotificationOrderOfAReply) {
  Make();
  notify_.log.clear();
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  EXPECT_EQ(notify_.log, (std::vector<std::string>{"create", "subject", "date", "contents"}));
  notify_.watched = reply;
  notify_.log.clear();
  reply->SetAuthorName(u"Ann");
  reply->SetContents(u"Agreed");
  reply->SetBkColor(CPWL_Color(PWL_COLORTYPE_GRAY, 1));
  reply->SetFocus();
  note_.GetAccess()->SetFocus();  // the reply's edit loses the focus
  note_.GetAccess()->DeleteSubItem(reply);
  EXPECT_EQ(notify_.log, (std::vector<std::string>{"subject *", "author *", "contents *", "color *",
                                                   "contents *", "contents", "delete *"}));
  // The host's own operations are never called by the tree.
  for (const std::string& entry : notify_.log) EXPECT_NE(entry, "host");
}

TEST_F(NoteTest, DisabledNotificationsReachNobody) {
  Make();
  note_.EnableNotify(false);
  EXPECT_EQ(note_.GetNoteNotify(), nullptr);
  notify_.log.clear();
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  EXPECT_EQ(Item(reply)->GetNoteNotify(), nullptr);
  reply->SetContents(u"x");
  const CKL_PointF options = Centre(InNote(note_.GetOptions()));
  EXPECT_FALSE(note_.OnLButtonDown(options));
  const CKL_PointF subject = Centre(InNote(Item(reply)->GetSubjectLabel()));
  note_.OnRButtonUp(subject);
  EXPECT_TRUE(notify_.log.empty());

  note_.EnableNotify(true);
  EXPECT_TRUE(note_.OnLButtonDown(options));
  // The note gives up the focus first, which reports the reply's text.
  ASSERT_EQ(notify_.log, (std::vector<std::string>{"contents", "options-menu"}));
  EXPECT_EQ(note_.GetFocused(), nullptr);
  EXPECT_EQ(notify_.menu_x, static_cast<KL_INT32>(options.x + 0.5f) + host_.screen_offset_x);
  EXPECT_EQ(notify_.menu_y, static_cast<KL_INT32>(options.y + 0.5f) + host_.screen_offset_y);
}

TEST_F(NoteTest, RightButtonOnReplyTextOpensTheEditMenuNotTheItemMenu) {
  Make();
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  reply->SetContents(u"Some reply text");
  notify_.watched = reply;
  notify_.log.clear();
  CPWL_NoteItem* item = Item(reply);
  const CKL_PointF text = Centre(InNote(reply->GetEdit()));
  // The host answers the edit's context menu with "Select All".
  host_.menu_choice = 32757;
  note_.OnRButtonUp(text);
  EXPECT_TRUE(reply->GetEdit()->IsFocused());
  KL_INT32 start = -1, end = -1;
  reply->GetEditSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 15);
  for (const std::string& entry : notify_.log) EXPECT_EQ(entry.find("menu"), std::string::npos);

  // The header of the reply asks the host for the item menu.
  notify_.log.clear();
  const CKL_PointF header = Centre(InNote(item->GetSubjectLabel()));
  EXPECT_TRUE(note_.OnRButtonUp(header));
  EXPECT_EQ(notify_.log, (std::vector<std::string>{"item-menu *"}));
  EXPECT_EQ(notify_.menu_x, static_cast<KL_INT32>(header.x + 0.5f) + host_.screen_offset_x);
  // The note's own header has no item menu.
  notify_.log.clear();
  note_.OnRButtonUp(Centre(InNote(note_.GetSubjectLabel())));
  EXPECT_TRUE(notify_.log.empty());
}

TEST_F(NoteTest, TitleBarOfANoteHundredUnitsWide) {
  Make(CKL_FloatRect(0, 100, 0, 120));
  const CKL_FloatRect c = note_.GetClientRect();
  const CKL_FloatRect close = note_.GetCloseBox()->GetWindowRect();
  EXPECT_EQ(close.left - c.left, 85);
  EXPECT_EQ(close.right - c.left, 99);
  EXPECT_EQ(close.top, c.top - 1);
  const CKL_FloatRect icon = note_.GetIconWindow()->GetWindowRect();
  EXPECT_EQ(icon.left - c.left, 0);
  EXPECT_EQ(icon.right - c.left, 14);
  EXPECT_TRUE(note_.GetCloseBox()->IsVisible());
  EXPECT_TRUE(note_.GetIconWindow()->IsVisible());
  // Subject and date sit between the icon and the close box; the author
  // and options below them; the contents below those.
  const CKL_FloatRect subject = note_.GetSubjectLabel()->GetWindowRect();
  const CKL_FloatRect date = note_.GetDateLabel()->GetWindowRect();
  EXPECT_EQ(subject.left, icon.right + 2);
  EXPECT_LE(subject.right, date.left);
  EXPECT_LE(date.right, close.left - 2);
  const CKL_FloatRect author = note_.GetAuthorLabel()->GetWindowRect();
  EXPECT_EQ(author.top, subject.bottom - 4);
  EXPECT_EQ(note_.GetContentsWindow()->GetWindowRect().top, author.bottom - 3);
  EXPECT_EQ(note_.GetContentsWindow()->GetWindowRect().bottom, c.bottom + 14);
}

TEST_F(NoteTest, NarrowNoteHidesThePartsThatDoNotFit) {
  Make(CKL_FloatRect(0, 12, 0, 120));
  EXPECT_FALSE(note_.GetIconWindow()->IsVisible());
  EXPECT_FALSE(note_.GetCloseBox()->IsVisible());
  EXPECT_FALSE(note_.GetSubjectLabel()->IsVisible());
  EXPECT_FALSE(note_.GetDateLabel()->IsVisible());
  EXPECT_TRUE(note_.GetLeftGrip()->IsVisible());
  // Widening it shows them again.
  note_.Move(CKL_FloatRect(0, 200, 0, 120), true, false);
  EXPECT_TRUE(note_.GetIconWindow()->IsVisible());
  EXPECT_TRUE(note_.GetCloseBox()->IsVisible());
  EXPECT_TRUE(note_.GetSubjectLabel()->IsVisible());
}

TEST_F(NoteTest, HitTestCodes) {
  Make();
  auto in_parent = [&](CPWL_Wnd* part) { return Centre(InNote(part)); };
  const CKL_FloatRect left = note_.GetLeftGrip()->GetWindowRect();
  // A point of the left grip away from both of its drawn lines.
  EXPECT_EQ(note_.NoteHitTest(CKL_PointF{left.right - 0.5f, left.top - 0.5f}),
            PWL_NOTEHIT_LEFTGRIP);
  EXPECT_EQ(note_.NoteHitTest(in_parent(note_.GetRightGrip())), PWL_NOTEHIT_RIGHTGRIP);
  EXPECT_EQ(note_.NoteHitTest(in_parent(note_.GetCloseBox())), PWL_NOTEHIT_CLOSE);
  EXPECT_EQ(note_.NoteHitTest(in_parent(note_.GetOptions())), PWL_NOTEHIT_OPTIONS);
  EXPECT_EQ(note_.NoteHitTest(in_parent(note_.GetContentsWindow())), PWL_NOTEHIT_TEXT);
  EXPECT_EQ(note_.NoteHitTest(in_parent(note_.GetSubjectLabel())), PWL_NOTEHIT_TITLE);
  EXPECT_EQ(note_.NoteHitTest(in_parent(note_.GetIconWindow())), PWL_NOTEHIT_TITLE);
  EXPECT_EQ(note_.NoteHitTest(CKL_PointF{-50, -50}), PWL_NOTEHIT_TITLE);
}

TEST_F(NoteTest, TypingPastTheBottomScrollsToTheCaretFoot) {
  Make(CKL_FloatRect(0, 200, 0, 100));
  CPWL_Note_Contents* contents = note_.GetContentsWindow();
  CPWL_ScrollBar* bar = note_.GetScrollBar();
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(note_.OnMouseWheel(120, CKL_PointF{50, 50}));
  note_.SetEditFocus(true);
  CPWL_Edit* edit = contents->GetEdit();
  for (int line = 0; line < 12; ++line) {
    edit->OnChar(u'a' + line);
    edit->OnChar(13);
  }
  edit->OnChar(u'z');
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_LT(contents->GetScrollPos().y, 0);
  // The caret's foot lies on the bottom edge of the visible text.
  const CKL_FloatRect caret = edit->GetCaret()->GetCaretRect();
  const CKL_PointF foot =
      contents->ChildToParent(edit->ChildToParent(CKL_PointF{caret.left, caret.bottom}));
  EXPECT_NEAR(foot.y, contents->GetClientRect().bottom, 0.01);
  // The thumb follows: the bar's position is the distance scrolled.
  EXPECT_NEAR(bar->GetScrollData().position, -contents->GetScrollPos().y, 0.01);
  EXPECT_GT(bar->GetScrollData().position, 0);

  // Now the text overflows, the wheel scrolls 30 units whatever the delta.
  const KL_FLOAT before = contents->GetScrollPos().y;
  EXPECT_TRUE(note_.OnMouseWheel(1, CKL_PointF{50, 50}));
  EXPECT_NEAR(contents->GetScrollPos().y, before + 30, 0.01);
  EXPECT_NEAR(bar->GetScrollData().position, -contents->GetScrollPos().y, 0.01);
  EXPECT_TRUE(note_.OnMouseWheel(-1200, CKL_PointF{50, 50}));
  EXPECT_NEAR(contents->GetScrollPos().y, before, 0.01);
  // Down to the end of the content (the bottom spacing lies below the
  // caret), then the wheel has nowhere to go.
  int turns = 0;
  while (note_.OnMouseWheel(-120, CKL_PointF{50, 50}) && turns < 5) ++turns;
  EXPECT_LT(turns, 2);
  const CKL_FloatRect area = contents->GetContentArea();
  const CKL_FloatRect client = contents->GetClientRect();
  EXPECT_NEAR(contents->GetScrollPos().y, area.bottom + (client.top - client.bottom), 0.01);

  // Deleting the text hides the scroll bar again and scrolls back home.
  note_.GetAccess()->SetContents(u"short");
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(contents->GetScrollPos().y, 0);
}

TEST_F(NoteTest, RepliesGrowTheNoteUntilItScrolls) {
  Make(CKL_FloatRect(0, 200, 0, 140));
  CPWL_Note_Contents* contents = note_.GetContentsWindow();
  EXPECT_FALSE(note_.GetScrollBar()->IsVisible());
  KL_FLOAT last_bottom = 0;
  for (int i = 0; i < 6; ++i) {
    CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
    reply->SetContents(u"A reply");
    const CKL_FloatRect r = Item(reply)->GetWindowRect();
    EXPECT_GT(r.top - r.bottom, 10) << i;
    if (i > 0) {
      EXPECT_LT(r.top, last_bottom) << i;  // stacked below the previous one
    }
    last_bottom = r.bottom;
  }
  EXPECT_TRUE(note_.GetScrollBar()->IsVisible());
  const CKL_FloatRect c = note_.GetClientRect();
  EXPECT_EQ(contents->GetWindowRect().right, c.right - 15);
  // The last reply is brought into view by focusing it at its end.
  CPWL_NoteItem* last = Item(note_.GetAccess()->GetSubItems(5));
  last->SetEditFocus(true);
  EXPECT_EQ(note_.GetFocusedItem(), last->GetAccess());
  const CKL_FloatRect shown = InNote(last->GetContentsWindow()->GetEdit());
  EXPECT_GE(shown.bottom, contents->GetClientRect().bottom - 0.01);
}

TEST_F(NoteTest, HitItemsFocusedItemAndEditRights) {
  Make(CKL_FloatRect(0, 200, 0, 200));
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  CPWL_NoteItemAccess* nested = reply->CreateSubItem();
  nested->SetContents(u"nested");
  CPWL_Note_Contents* contents = note_.GetContentsWindow();
  // Hit items answer the deepest item under a point.
  EXPECT_EQ(note_.GetHitItem(Centre(InNote(Item(nested)->GetSubjectLabel()))), nested);
  EXPECT_EQ(note_.GetHitItem(Centre(InNote(Item(reply)->GetSubjectLabel()))), reply);
  EXPECT_EQ(note_.GetHitItem(Centre(InNote(note_.GetSubjectLabel()))), note_.GetAccess());
  EXPECT_EQ(contents->GetHitItem(Centre(InNote(note_.GetSubjectLabel()))), nullptr);
  EXPECT_EQ(note_.GetHitItem(CKL_PointF{-10, -10}), nullptr);

  // A click on a reply's header focuses its text at the start.
  EXPECT_EQ(note_.GetFocusedItem(), nullptr);
  nested->SetContents(u"nested text");
  note_.OnLButtonDown(Centre(InNote(Item(nested)->GetSubjectLabel())));
  EXPECT_EQ(note_.GetFocusedItem(), nested);
  EXPECT_EQ(nested->GetEdit()->GetCaretIndex(), 0);
  nested->SetEditSel(2, 6);
  KL_INT32 start = -1, end = -1;
  nested->GetEditSel(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 6);

  // Read-only and copy-refused reach every edit of the tree.
  note_.EnableModify(false);
  note_.EnableRead(false);
  for (CPWL_NoteItemAccess* item : {note_.GetAccess(), reply, nested}) {
    EXPECT_TRUE(item->GetEdit()->IsReadOnly());
    EXPECT_TRUE(item->GetEdit()->HasFlag(PWL_EDIT_NOCOPY));
  }
  EXPECT_FALSE(nested->GetEdit()->CanCopy());
  note_.EnableModify(true);
  note_.EnableRead(true);
  for (CPWL_NoteItemAccess* item : {note_.GetAccess(), reply, nested}) {
    EXPECT_FALSE(item->GetEdit()->IsReadOnly());
    EXPECT_FALSE(item->GetEdit()->HasFlag(PWL_EDIT_NOCOPY));
  }
  EXPECT_TRUE(nested->GetEdit()->CanCopy());

  // Host data is kept as it is.
  int data = 0;
  reply->SetPrivateData(&data);
  EXPECT_EQ(reply->GetPrivateData(), &data);
}

TEST_F(NoteTest, StateMarkTakesRoomBeforeTheSubject) {
  Make();
  CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
  CPWL_NoteItem* item = Item(reply);
  const KL_FLOAT left = item->GetClientRect().left;
  EXPECT_FALSE(item->GetStateMarkWindow()->IsVisible());
  EXPECT_EQ(item->GetSubjectLabel()->GetWindowRect().left, left + 2);
  reply->SetStateMark(2);
  EXPECT_TRUE(item->GetStateMarkWindow()->IsVisible());
  EXPECT_EQ(item->GetStateMarkWindow()->GetWindowRect().right, left + 14);
  EXPECT_EQ(item->GetSubjectLabel()->GetWindowRect().left, left + 16);
  reply->SetStateMark(0);
  EXPECT_FALSE(item->GetStateMarkWindow()->IsVisible());
  // The close box presses inset and releases beveled.
  CPWL_Note_CloseBox* close = note_.GetCloseBox();
  const CKL_PointF centre = Centre(InNote(close));
  note_.OnLButtonDown(centre);
  EXPECT_EQ(close->GetBorderStyle(), PWL_BORDER_INSET);
  note_.OnLButtonUp(centre);
  EXPECT_EQ(close->GetBorderStyle(), PWL_BORDER_BEVELED);
}

// Fixed pseudo-random sequences of host calls and input on a note tree:
// nothing crashes, replies stay counted, the scroll position stays inside
// the content and the scroll bar shows exactly when the content overflows.
TEST_F(NoteTest, RandomOperationsKeepTheTreeConsistent) {
  Make(CKL_FloatRect(0, 160, 0, 120));
  host_.menu_choice = 32757;
  std::vector<CPWL_NoteItemAccess*> items = {note_.GetAccess()};
  unsigned seed = 158;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  auto random_point = [&] {
    return CKL_PointF{static_cast<KL_FLOAT>(next(180)) - 10, static_cast<KL_FLOAT>(next(140)) - 10};
  };
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    CPWL_NoteItemAccess* item = items[next(static_cast<unsigned>(items.size()))];
    switch (next(12)) {
      case 0:
      case 1:
        if (items.size() < 12) {
          if (CPWL_NoteItemAccess* reply = item->CreateSubItem()) items.push_back(reply);
        }
        break;
      case 2:
        if (CPWL_NoteItemAccess* parent = item->GetParentItem()) {
          // The item and everything below it leave the tree.
          std::vector<CPWL_NoteItemAccess*> kept;
          CPWL_NoteItem* doomed = Item(item);
          for (CPWL_NoteItemAccess* other : items) {
            if (!doomed->FindItem(other)) kept.push_back(other);
          }
          parent->DeleteSubItem(item);
          items = kept;
        }
        break;
      case 3:
        item->SetContents(next(2) ? u"One line"
                                  : u"A longer text that wraps over several lines "
                                    u"of the narrow note\r\nand a second paragraph");
        break;
      case 4:
        item->SetFocus();
        for (unsigned i = next(30); i > 0; --i) note_.OnChar(next(5) ? u'a' + next(26) : 13);
        break;
      case 5:
        note_.OnKeyDown(next(2) ? 0x26 : 0x28);
        note_.OnChar(8);
        break;
      case 6:
        note_.OnMouseWheel(next(2) ? 120 : -120, random_point());
        break;
      case 7: {
        const CKL_PointF p = random_point();
        note_.OnLButtonDown(p);
        note_.OnLButtonUp(p);
        break;
      }
      case 8:
        note_.OnRButtonUp(random_point());
        break;
      case 9:
        note_.Move(CKL_FloatRect(0, 20 + next(200), 0, 20 + next(160)), true, false);
        break;
      case 10:
        item->SetStateMark(static_cast<KL_INT32>(next(6)));
        item->SetBkColor(CPWL_Color(PWL_COLORTYPE_GRAY, next(2) ? 0.2f : 0.9f));
        break;
      default:
        note_.EnableNotify(next(2) != 0);
        item->SetAuthorName(next(2) ? u"Ann" : u"");
        break;
    }
    size_t counted = 1;
    std::vector<CPWL_NoteItemAccess*> pending = {note_.GetAccess()};
    while (!pending.empty()) {
      CPWL_NoteItemAccess* at = pending.back();
      pending.pop_back();
      for (KL_INT32 i = 0; i < at->CountSubItems(); ++i) {
        ASSERT_NE(at->GetSubItems(i), nullptr);
        pending.push_back(at->GetSubItems(i));
        ++counted;
      }
    }
    ASSERT_EQ(counted, items.size());
    CPWL_Note_Contents* contents = note_.GetContentsWindow();
    const CKL_FloatRect area = contents->GetContentArea();
    const KL_FLOAT y = contents->GetScrollPos().y;
    EXPECT_LE(y, area.top + 0.01f);
    EXPECT_GE(y, area.bottom - 0.01f);
    const CKL_FloatRect client = contents->GetClientRect();
    EXPECT_EQ(note_.GetScrollBar()->IsVisible(),
              area.top - area.bottom > client.top - client.bottom);
  }
}

}  // namespace

}  // namespace note_test
