// The XFA edit: its bounded undo history, the edit-menu operations, what it
// tells its owner, comb cell lines, the owner's margins and the vertical bar
// outside the field.
#include "xfa/widgets/xfa/cxfa_ywledit.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_refptr.h"
#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/tests/xfa_owner_fake.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace xfa_edit_test {

// A standalone XFA edit of a field, no border, with a recording owner.
struct Field {
  explicit Field(KL_UINT32 styles_ex, KL_UINT32 styles = 0, CKL_RectF rect = {0, 0, 100, 22}) {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    edit = CKL_RefPtr<CXFA_YWLEdit>::Adopt(new CXFA_YWLEdit());
    EXPECT_EQ(edit->GetStyles(), 0u);
    EXPECT_EQ(edit->GetStylesEx(), 0u);
    edit->GetProperties()->rect = rect;
    edit->ModifyStyles(styles, 0);
    edit->ModifyStylesEx(styles_ex, 0);
    edit->SetOwner(&owner);
    edit->SetThemeProvider(&theme);
    edit->Initialize();
    edit->Update();
  }
  ~Field() { edit->Finalize(); }
  void Send(CYWL_Note* note) { edit->ProcessMessage(note); }
  void Focus(bool on) {
    CYWL_MsgSetFocus focus;
    (on ? focus.dest : focus.source) = edit.Get();
    Send(&focus);
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) {
      CYWL_MsgKey key;
      key.command = YWL_KEY_CHAR;
      key.key_code = c;
      Send(&key);
    }
  }
  std::u16string Text() {
    CKL_WideString text;
    edit->GetText(text);
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }
  RecordingOwner owner;
  CYWL_EditThemePart theme;
  CKL_RefPtr<CXFA_YWLEdit> edit;
};

TEST(XFAEditTest, UndoHistoryKeepsTheLast128Records) {
  TestApp app;
  Field f(YWL_EDIT_AUTOHSCROLL);
  f.Focus(true);
  std::u16string typed;
  for (int i = 0; i < 130; ++i) typed += static_cast<char16_t>(u'a' + i % 26);
  f.Type(typed);
  EXPECT_EQ(f.edit->CountUndoRecords(), 128);
  EXPECT_EQ(f.owner.records, 130);
  int undone = 0;
  while (f.edit->Undo()) ++undone;
  EXPECT_EQ(undone, 128);
  EXPECT_FALSE(f.edit->CanUndo());
  EXPECT_EQ(f.Text(), typed.substr(0, 2));
  // Everything undone can be redone in order.
  EXPECT_TRUE(f.edit->CanRedo());
  EXPECT_EQ(f.edit->Redo(), 1);
  EXPECT_EQ(f.Text(), typed.substr(0, 3));
}

TEST(XFAEditTest, TypingAfterUndoDropsTheRedoBranchAndFocusLossClearsAll) {
  TestApp app;
  Field f(YWL_EDIT_AUTOHSCROLL);
  f.Focus(true);
  f.Type(u"abcd");
  EXPECT_EQ(f.edit->Undo(), 1);
  EXPECT_EQ(f.edit->Undo(), 1);
  EXPECT_EQ(f.Text(), u"ab");
  EXPECT_TRUE(f.edit->CanRedo());
  f.Type(u"x");
  EXPECT_FALSE(f.edit->CanRedo());
  EXPECT_EQ(f.edit->CountUndoRecords(), 3);
  EXPECT_EQ(f.edit->Redo(), 0);
  EXPECT_EQ(f.Text(), u"abx");
  f.Focus(false);
  EXPECT_FALSE(f.edit->CanUndo());
  EXPECT_EQ(f.edit->CountUndoRecords(), 0);
  EXPECT_EQ(f.edit->GetCaretPos(), 0);
  EXPECT_EQ(f.edit->Undo(), 0);
}

TEST(XFAEditTest, ClipboardOperations) {
  TestApp app;
  Field f(YWL_EDIT_AUTOHSCROLL);
  f.Focus(true);
  f.Type(u"hello world");
  CKL_WideString out;
  EXPECT_EQ(f.edit->CopySelection(out, true), 0);  // nothing selected
  EXPECT_FALSE(f.edit->CanCut());
  EXPECT_EQ(f.edit->DeleteSelection(), 0);
  // Two ranges copy joined, in range order, without a separator.
  f.edit->AddSelRange(0, 2);
  f.edit->AddSelRange(6, 3);
  EXPECT_TRUE(f.edit->CanCut());
  EXPECT_EQ(f.edit->CopySelection(out, true), 1);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(out)), u"hewor");
  EXPECT_EQ(f.Text(), u"hello world");
  f.edit->ClearSelections();
  f.edit->AddSelRange(0, 6);
  EXPECT_EQ(f.edit->CopySelection(out, false), 1);  // cut
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(out)), u"hello ");
  EXPECT_EQ(f.Text(), u"world");
  EXPECT_EQ(f.edit->SelectAll(), 1);
  EXPECT_EQ(f.edit->DeleteSelection(), 1);
  EXPECT_EQ(f.Text(), u"");
  EXPECT_EQ(f.edit->Paste(u"abc"), 1);
  EXPECT_EQ(f.Text(), u"abc");
  // A read-only edit cannot cut, and typing changes nothing.
  f.edit->ModifyStylesEx(YWL_EDIT_READONLY, 0);
  f.edit->SelectAll();
  EXPECT_FALSE(f.edit->CanCut());
  f.Type(u"zz");
  EXPECT_EQ(f.Text(), u"abc");
}

TEST(XFAEditTest, LimitReachesTheOwnerAsFull) {
  TestApp app;
  Field f(YWL_EDIT_AUTOHSCROLL);
  f.edit->SetLimit(3);
  f.Focus(true);
  f.Type(u"abcd");
  EXPECT_EQ(f.Text(), u"abc");
  EXPECT_EQ(f.owner.Count("full"), 1);
  EXPECT_EQ(f.edit->Paste(u"x"), 0);
  EXPECT_EQ(f.owner.Count("full"), 2);
  // The owner hears every change with the changed text.
  EXPECT_EQ(f.owner.Count("text a"), 1);
  EXPECT_EQ(f.owner.text_widget, f.edit.Get());
  CYWL_MsgKey back;
  back.command = YWL_KEY_CHAR;
  back.key_code = 8;
  f.Send(&back);
  EXPECT_EQ(f.owner.log.back(), "text c");
}

TEST(XFAEditTest, MarginsHitCodesAndRightPress) {
  TestApp app;
  Field f(YWL_EDIT_AUTOHSCROLL);
  f.owner.margin = {2, 3, 4, 5};
  f.edit->Update();
  const CKL_RectF& e = f.edit->GetEngineRect();
  EXPECT_EQ(e.left, 2);
  EXPECT_EQ(e.top, 3);
  EXPECT_EQ(e.width, 100 - 6);
  EXPECT_EQ(e.height, 22 - 8);
  EXPECT_EQ(f.edit->HitTest(50, 10), YWL_HIT_EDIT);
  EXPECT_EQ(f.edit->HitTest(150, 10), YWL_HIT_NONE);
  f.Focus(true);
  f.Type(u"abc");
  KL_INT32 caret = f.edit->GetCaretPos();
  CYWL_MsgMouse right;
  right.command = YWL_MOUSE_RBUTTONDOWN;
  right.x = 3;
  right.y = 5;
  EXPECT_EQ(f.edit->ProcessMessage(&right), 1);
  EXPECT_EQ(f.edit->GetCaretPos(), caret);
}

TEST(XFAEditTest, CombLines) {
  TestApp app;
  struct Case {
    KL_INT32 limit;
    std::vector<KL_FLOAT> offsets;
  } cases[] = {
      {5, {21, 41, 61, 81}},
      {-1, {}},
      {1, {}},
      {2, {51}},
  };
  for (const Case& c : cases) {
    Field f(YWL_EDIT_COMB);
    f.edit->SetLimit(c.limit);
    f.edit->Update();
    ASSERT_EQ(f.edit->GetEngineRect().width, 100);
    std::vector<KL_FLOAT> xs = f.edit->CombLineXs();
    ASSERT_EQ(xs.size(), c.offsets.size()) << c.limit;
    for (size_t i = 0; i < xs.size(); ++i)
      EXPECT_FLOAT_EQ(xs[i], f.edit->GetEngineRect().left + c.offsets[i]) << c.limit;
  }
  Field plain(0);
  plain.edit->SetLimit(5);
  EXPECT_TRUE(plain.edit->CombLineXs().empty());
}

TEST(XFAEditTest, VerticalBarOnlyWhileFocusedAndOverflowing) {
  TestApp app;
  Field f(YWL_EDIT_MULTILINE | YWL_EDIT_WANTRETURN, YWL_STYLE_VSCROLL, {0, 0, 100, 40});
  f.Focus(true);
  f.Type(u"one");
  EXPECT_FALSE(f.edit->IsShowVScrollBar());
  CKL_RectF rect;
  f.edit->GetWidgetRect(rect, false);
  EXPECT_EQ(rect.width, 100);
  f.Type(u"\rtwo\rthree\rfour\rfive\rsix");
  EXPECT_TRUE(f.edit->IsShowVScrollBar());
  ASSERT_NE(f.edit->GetVScrollBar(), nullptr);
  const CKL_RectF& bar = f.edit->GetVScrollBar()->GetProperties()->rect;
  EXPECT_EQ(bar.left, 103);
  EXPECT_EQ(bar.width, 17);
  EXPECT_EQ(bar.height, 40);
  f.edit->GetWidgetRect(rect, false);
  EXPECT_EQ(rect.width, 100 + 17 + 3);
  EXPECT_EQ(f.edit->HitTest(110, 10), YWL_HIT_VSCROLL);
  f.Focus(false);
  EXPECT_FALSE(f.edit->IsShowVScrollBar());
  EXPECT_FALSE(f.edit->GetVScrollBar()->IsVisible());
  EXPECT_EQ(f.edit->HitTest(110, 10), YWL_HIT_NONE);
  f.edit->GetWidgetRect(rect, false);
  EXPECT_EQ(rect.width, 100);
}

}  // namespace xfa_edit_test
