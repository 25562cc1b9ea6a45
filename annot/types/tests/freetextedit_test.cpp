// Typing into free text annotations in place: beginning an edit, the
// typing steps of the secondary history, committing with Esc, an edit
// without change, Undo that ends the edit, Paste asked of the editor
// alone, the typewriter's arrow-key move and the mouse kept inside the
// editor's box.
#include <gtest/gtest.h>

#include <string>

#include "annot/framework/undo/creader_undomanager.h"
#include "annot/framework/undo/creader_undostack.h"
#include "annot/markup/tests/markup_fakes.h"
#include "annot/types/freetext/creader_freetextedithost.h"
#include "annot/types/freetext/creader_freetexthandler.h"
#include "annot/types/freetext/creader_freetextselecthandler.h"
#include "annot/types/tests/freetexttool_support.h"
#include "app/objects/document/creader_page.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win_input.h"

namespace freetextedit_test {
namespace {

using freetexttool_test::Options;
using freetexttool_test::Reader;
using freetexttool_test::Utf8;

constexpr uint32_t kRight = 39;
constexpr uint32_t kLeft = 37;

const char kTypewriter[] =
    "/Subtype /FreeText /IT /FreeTextTypewriter /DA (/Helv 12 Tf 1 0 0 rg) "
    "/Rect [100 600 200 620] /NM (tw) /Contents (Hi)";
const char kTextbox[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 1 >> /C [1 1 0] "
    "/Rect [100 400 250 460] /NM (tb)";

Options Fixture() {
  Options options;
  options.pages[0].annots = {kTypewriter, kTextbox};
  return options;
}

CReader_FreeTextAnnotHandler* Handler(Reader& r) { return r.module()->GetHandler(); }

// The positions of the document's main and secondary histories (0 before
// the first step).
int32_t MainCount(Reader& r) {
  CReader_UndoDocData* data = r.undo()->GetDocData(r.document.get());
  return data && data->main_stack ? data->main_stack->GetPosition() : 0;
}
int32_t SecondaryCount(Reader& r) {
  CReader_UndoDocData* data = r.undo()->GetDocData(r.document.get());
  return data && data->secondary_stack ? data->secondary_stack->GetPosition() : 0;
}

std::string Selection(Reader& r) {
  CKL_ByteString name;
  r.document->GetSelectionName(name);
  return std::string(static_cast<const char*>(name));
}

std::string Contents(CReader_FreeTextAnnot* annot) { return Utf8(annot->GetContents()); }

int32_t Tooltips() {
  auto* comments =
      static_cast<freetexttool_test::CommentsFake*>(markup_test::FakeCommentsModule::current);
  return comments ? comments->tooltips : -1;
}

void Type(Reader& r, const char* text) {
  for (const char* c = text; *c; ++c) r.document->OnChar(static_cast<uint8_t>(*c), 0);
}

void HoldCtrl(bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

// The editor of the annotation's kind.
CReader_FreeTextSelectHandler* EditorOf(Reader& r, CReader_FreeTextAnnot* annot) {
  return Handler(r)->GetEditor(annot->GetIntentCode());
}

TEST(FreeTextEdit, TypingIsStepwiseInsideAndOneStepWhenCommittedWithEscape) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  const std::string old_date(static_cast<const char*>(tw->GetAnnotDict()->GetString("M")));

  ASSERT_EQ(Handler(r)->OnLButtonDblClk(r.view(0), tw, 0, r.At(0, 150, 610)), 1);
  EXPECT_EQ(Selection(r), kFreeTextSelectTypewriter);
  EXPECT_TRUE(editor->IsEditing(tw));
  EXPECT_TRUE(editor->IsEditingAny());
  EXPECT_NE(editor->EditorFor(r.view(0), tw), nullptr);
  EXPECT_EQ(Tooltips(), 0);
  EXPECT_TRUE(tw->IsSelected());
  // A text that is there is selected whole: typing replaces it.
  int32_t start = 0, end = 0;
  editor->GetEditor()->GetSel(start, end);
  EXPECT_EQ(end - start, 2);

  const int32_t main_before = MainCount(r);
  Type(r, "Hello");
  EXPECT_EQ(Utf8(editor->GetEditor()->GetText()), "Hello");
  // Replacing the selected "Hi" is a step of its own.
  EXPECT_EQ(SecondaryCount(r), 6);
  // Undo walks back inside the editor, Redo forward again.
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(Utf8(editor->GetEditor()->GetText()), "Hell");
  r.undo()->Redo(r.document.get());
  EXPECT_EQ(Utf8(editor->GetEditor()->GetText()), "Hello");
  EXPECT_EQ(Contents(tw), "Hi");

  // Esc keeps the text: one "Typing" step, a new date, selected and focused.
  EXPECT_EQ(r.document->OnChar(27, 0), 1);
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_EQ(Contents(tw), "Hello");
  EXPECT_NE(std::string(static_cast<const char*>(tw->GetAnnotDict()->GetString("M"))), old_date);
  EXPECT_EQ(MainCount(r), main_before + 1);
  EXPECT_EQ(r.UndoCaption(), "&Undo Typing");
  EXPECT_TRUE(tw->IsSelected());
  EXPECT_EQ(r.document->GetFocusAnnot(), tw);
  EXPECT_EQ(Tooltips(), 1);
  EXPECT_NE(Selection(r), kFreeTextSelectTypewriter);

  // The step gives the old text back and the new one again.
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(Contents(tw), "Hi");
  r.undo()->Redo(r.document.get());
  EXPECT_EQ(Contents(tw), "Hello");
}

TEST(FreeTextEdit, CtrlEnterCommitsAndEnterGoesToTheEditor) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tb = r.FreeTexts(0)[1];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tb);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tb));
  EXPECT_EQ(Selection(r), kFreeTextSelectTextbox);
  // An empty text has nothing selected.
  int32_t start = 0, end = 0;
  editor->GetEditor()->GetSel(start, end);
  EXPECT_EQ(start, end);
  Type(r, "ab");
  r.document->OnChar(13, 0);
  Type(r, "c");
  EXPECT_TRUE(editor->IsEditingAny());
  HoldCtrl(true);
  EXPECT_EQ(r.document->OnChar(10, 0), 1);
  HoldCtrl(false);
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_EQ(Contents(tb), "ab\r\nc");
  EXPECT_EQ(r.document->GetFocusAnnot(), tb);
  // The committed appearance was written from the new text.
  EXPECT_NE(freetexttest::NormalStream(tb->GetAnnotDict()).find("(c)"), std::string::npos);
}

TEST(FreeTextEdit, AnEditWithoutChangeRecordsNothing) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  tw->GetAnnotDict()->Remove("M");
  const int32_t main_before = MainCount(r);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  Type(r, "x");
  r.document->OnChar(8, 0);  // Backspace: "", then the old text again
  Type(r, "Hi");
  r.document->ClearSelection(1);
  EXPECT_EQ(Contents(tw), "Hi");
  EXPECT_EQ(MainCount(r), main_before);
  EXPECT_FALSE(tw->GetAnnotDict()->HasKey("M"));
  EXPECT_NE(freetexttest::NormalStream(tw->GetAnnotDict()), "");
}

TEST(FreeTextEdit, UndoWithoutTypingStepsCancelsTheEditFirst) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  // A first committed edit gives the main history a step.
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  Type(r, "One");
  r.document->OnChar(27, 0);
  ASSERT_EQ(Contents(tw), "One");
  const int32_t main_before = MainCount(r);

  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  r.document->OnKeyDown(35, 0);  // End: nothing selected
  Type(r, "T");
  r.undo()->Undo(r.document.get());  // the "T"
  EXPECT_TRUE(editor->IsEditingAny());
  r.undo()->Undo(r.document.get());  // nothing typed left: the edit ends first
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_EQ(MainCount(r), main_before - 1);
  EXPECT_EQ(Contents(tw), "Hi");
}

TEST(FreeTextEdit, TheEditCommandsGoToTheEditorAndPasteIsNotShared) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  EXPECT_EQ(editor->CanPaste(r.document.get()), 0);
  EXPECT_EQ(editor->CanSelectAll(r.document.get(), nullptr), 0);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  EXPECT_EQ(editor->SharesPaste(r.document.get()), 0);
  EXPECT_EQ(editor->CanCopy(r.document.get(), nullptr), 1);
  editor->DeselectAll(r.document.get(), nullptr);
  EXPECT_EQ(editor->CanCopy(r.document.get(), nullptr), 0);
  editor->SelectAll(r.document.get(), nullptr);
  EXPECT_EQ(editor->CanDelete(r.document.get(), nullptr), 1);
  editor->DeleteSelection(r.document.get(), nullptr);
  EXPECT_EQ(Utf8(editor->GetEditor()->GetText()), "");
  r.document->ClearSelection(0);  // cancel: the text stays
  EXPECT_EQ(Contents(tw), "Hi");
}

TEST(FreeTextEdit, ArrowAtTheTextEdgeMovesTheTypewriterAndEditingResumes) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  r.document->OnKeyDown(35, 0);  // End: the caret after "Hi"
  ASSERT_EQ(editor->GetEditor()->GetCaret(), 2);
  const float left = tw->GetRect().left;

  // Left moves the caret: no move.
  r.document->OnKeyDown(kLeft, 0);
  EXPECT_FLOAT_EQ(tw->GetRect().left, left);
  r.document->OnKeyDown(kRight, 0);
  EXPECT_FLOAT_EQ(tw->GetRect().left, left);
  // At the end, Right moves the annotation and editing resumes there.
  r.document->OnKeyDown(kRight, 0);
  EXPECT_GT(tw->GetRect().left, left);
  ASSERT_TRUE(editor->IsEditing(tw));
  EXPECT_EQ(editor->GetEditor()->GetCaret(), 2);
  EXPECT_EQ(Selection(r), kFreeTextSelectTypewriter);
  // With Ctrl the key only goes to the editor.
  const float moved = tw->GetRect().left;
  HoldCtrl(true);
  r.document->OnKeyDown(kRight, 0);
  HoldCtrl(false);
  EXPECT_FLOAT_EQ(tw->GetRect().left, moved);
  EXPECT_TRUE(editor->IsEditing(tw));
  r.document->ClearSelection(1);
}

TEST(FreeTextEdit, PressesReachTheEditorOnlyInsideItsBox) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tb = r.FreeTexts(0)[1];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tb);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tb));
  const CKL_FloatRect box = editor->GetEditor()->GetContentRect();
  const POINT inside = r.At(0, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EXPECT_EQ(editor->OnLButtonDown(r.view(0), tb, 0, inside), 1);
  editor->OnLButtonUp(r.view(0), tb, 0, inside);
  // On the box's edge: not the editor's.
  const POINT edge = r.At(0, box.left, (box.top + box.bottom) / 2);
  EXPECT_EQ(editor->OnLButtonDown(r.view(0), tb, 0, edge), 0);
  // Without an edit for the pair the releases are answered 1.
  EXPECT_EQ(editor->OnLButtonUp(r.view(1 - 1), r.FreeTexts(0)[0], 0, inside), 1);
  // The handler ends the edit (commit) on a press the editor leaves.
  Type(r, "Z");
  Handler(r)->OnLButtonDown(r.view(0), tb, 0, edge);
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_EQ(Contents(tb), "Z");
}

}  // namespace
}  // namespace freetextedit_test
