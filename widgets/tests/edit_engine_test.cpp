// The edit engine over a fixed-width provider: model and edit space, caret
// and navigation, editing and undo, refresh and notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "pdf/interactive/cpdf_variabletext.h"
#include "widgets/cpwl_editengineimp.h"
#include "widgets/cpwl_editfontadapter.h"
#include "widgets/tests/edit_test_util.h"

namespace {

using pwl_test::EngineOptions;
using pwl_test::EnginePtr;
using pwl_test::FixedProvider;
using pwl_test::MakeEngine;
using pwl_test::RecordingNotify;
using pwl_test::Text;

class EditEngineTest : public ::testing::Test {
 protected:
  EnginePtr Make(const EngineOptions& options = EngineOptions()) {
    return MakeEngine(&provider_, &notify_, options);
  }
  static EngineOptions MultiLine() {
    EngineOptions options;
    options.multi_line = true;
    options.wrap = true;
    return options;
  }
  static KL_INT32 Caret(CPWL_EditEngine* engine) { return engine->GetCaret(); }

  FixedProvider provider_;
  RecordingNotify notify_;
};

// --- Model and edit space ---------------------------------------------------

TEST_F(EditEngineTest, GetSelCases) {
  EnginePtr engine = Make();
  engine->InsertText(u"hello", 0, nullptr, nullptr);
  KL_INT32 start = 0, end = 0;
  engine->GetSel(start, end);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 5);
  engine->SetSel(4, 1);
  engine->GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(Caret(engine.get()), 4);
  EXPECT_EQ(Text(engine->GetSelectedText()), u"ell");
  engine->SetSel(0, -1);
  EXPECT_EQ(Text(engine->GetSelectedText()), u"hello");
  engine->SetSel(-1, 3);
  EXPECT_FALSE(engine->IsSelected());

  // Before Initialize the engine answers nothing.
  EnginePtr invalid(PWL_NewEditEngine());
  invalid->SetLayoutProvider(&provider_);
  invalid->GetSel(start, end);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(end, -1);
  EXPECT_FALSE(invalid->InsertChar('a', 0, nullptr));
  EXPECT_TRUE(invalid->GetText().IsEmpty());
  EXPECT_EQ(invalid->GetCaret(), -1);
  EXPECT_EQ(invalid->IndexToPosition(0), CPWL_TextPosition());
}

TEST_F(EditEngineTest, GetTextJoinsSectionsWithCrLfAndIgnoresPassword) {
  EnginePtr engine = Make(MultiLine());
  engine->InsertText(u"ab", 0, nullptr, nullptr);
  engine->InsertBreak(nullptr, nullptr);
  engine->InsertChar('c', 0, nullptr);
  engine->SetPasswordChar('*', true);
  EXPECT_EQ(Text(engine->GetText()), u"ab\r\nc");
  EXPECT_EQ(engine->GetWordCount(), 4);
  const CPWL_TextRange range(engine->IndexToPosition(1), engine->IndexToPosition(4));
  EXPECT_EQ(Text(engine->GetTextInRange(range)), u"b\r\nc");
}

TEST_F(EditEngineTest, WordLettersOfTheFontAdapter) {
  CPWL_EditFontAdapter adapter(nullptr);
  const struct {
    char16_t c;
    bool letter;
  } cases[] = {{u'\'', true}, {u'-', true},  {u'A', true},   {u'z', true},   {0xC0, true},
               {0x2AF, true}, {u' ', false}, {u'5', false},  {0x2B0, false}, {0xD7, true},
               {u'@', false}, {u'[', false}, {0x4E00, false}};
  for (const auto& c : cases) EXPECT_EQ(adapter.IsLatinChar(c.c), c.letter) << int(c.c);
  EXPECT_EQ(adapter.GetCharWidth(0, 'a', 0), 0);
  EXPECT_EQ(adapter.GetTypeAscent(0), 0);
  EXPECT_EQ(adapter.GetCharFontIndex('a', 0, 0), -1);
}

TEST_F(EditEngineTest, CentredVerticalAlignmentShiftsEditSpace) {
  EngineOptions options;
  options.font_size = 20;
  EnginePtr engine = Make(options);
  engine->InsertText(u"ab", 0, nullptr, nullptr);
  const CKL_FloatRect layout_content = engine->GetVariableText()->GetContentRect();
  ASSERT_NEAR(layout_content.top - layout_content.bottom, 20, 1e-4);
  engine->SetVerticalAlignment(1, true);
  EXPECT_NEAR(engine->GetScrollPos().y, 100, 1e-4);
  // Layout y 90 with the layout top 100, scroll y 100 and 40 spare above.
  EXPECT_NEAR(engine->LayoutToEdit({0, 90}).y, 50, 1e-4);
  EXPECT_NEAR(engine->EditToLayout({0, 50}).y, 90, 1e-4);
  CPWL_EditIterator* iterator = engine->GetIterator();
  iterator->MoveToIndex(1);
  CPWL_WordInfo word;
  ASSERT_TRUE(iterator->ReadWord(word));
  CPWL_WordInfo raw;
  engine->GetVariableText()->GetIterator()->GetChar(raw);
  EXPECT_NEAR(word.position.y, raw.position.y - 40, 1e-4);
  const CKL_FloatRect content = engine->GetContentRect();
  EXPECT_NEAR(content.top, layout_content.top - 40, 1e-4);
}

TEST_F(EditEngineTest, PropertyWithoutPaintShowsNothingUntilPaint) {
  EnginePtr engine = Make();
  engine->InsertText(u"abc", 0, nullptr, nullptr);
  notify_.ResetCounts();
  engine->SetAlignment(2, false);
  EXPECT_TRUE(notify_.invalidated.empty());
  EXPECT_EQ(notify_.scroll_info_x, 0);
  engine->Paint();
  EXPECT_FALSE(notify_.invalidated.empty());
  EXPECT_EQ(notify_.scroll_info_x, 1);
  EXPECT_FLOAT_EQ(notify_.last_small_step, 100 * 0.33333334f);
}

// --- Caret and navigation -----------------------------------------------------

TEST_F(EditEngineTest, WordMoves) {
  const struct {
    const char16_t* text;
    bool right;
    KL_INT32 from;
    KL_INT32 expected;
  } cases[] = {
      {u"one two", false, 7, 4}, {u"one  ", false, 5, 0},  {u"ab12", false, 4, 3},
      {u"one, two", true, 0, 5}, {u"12", true, 0, 1},      {u"ab cd", true, 0, 3},
      {u"ab1", true, 0, 2},      {u"abc", true, 0, 3},     {u"a.b", false, 3, 2},
      {u" x", false, 2, 1},      {u"one two", true, 4, 7}, {u"x", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) +
                 (c.right ? " right" : " left"));
    EnginePtr engine = Make();
    engine->InsertText(c.text, 0, nullptr, nullptr);
    engine->SetCaret(c.from);
    if (c.right)
      engine->MoveRight(false, true);
    else
      engine->MoveLeft(false, true);
    EXPECT_EQ(Caret(engine.get()), c.expected);
    EXPECT_FALSE(engine->IsSelected());
  }
}

TEST_F(EditEngineTest, PlainMovesCollapseTheSelection) {
  EnginePtr engine = Make();
  engine->InsertText(u"abcde", 0, nullptr, nullptr);
  engine->SetSel(1, 4);
  engine->MoveLeft(false, false);
  EXPECT_EQ(Caret(engine.get()), 1);
  EXPECT_FALSE(engine->IsSelected());

  engine->SetSel(1, 4);
  engine->MoveRight(false, false);
  EXPECT_EQ(Caret(engine.get()), 4);

  // Home with a selection goes to its earlier end, not the line begin.
  engine->SetSel(2, 4);
  engine->MoveHome(false, false);
  EXPECT_EQ(Caret(engine.get()), 2);
  engine->MoveHome(false, false);
  EXPECT_EQ(Caret(engine.get()), 0);
  engine->MoveEnd(true, false);
  KL_INT32 start = 0, end = 0;
  engine->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
  engine->MoveLeft(true, false);
  engine->GetSel(start, end);
  EXPECT_EQ(end, 4);
}

TEST_F(EditEngineTest, ShiftLeftAtTheHeadOfAWrappedLine) {
  EngineOptions options = MultiLine();
  options.rect = CKL_FloatRect(0, 20, 0, 100);  // four characters a line
  EnginePtr engine = Make(options);
  engine->InsertText(u"abcdefgh", 0, nullptr, nullptr);
  const CPWL_TextPosition head = engine->GetLineBegin(engine->IndexToPosition(6));
  ASSERT_EQ(head.line, 1);
  ASSERT_EQ(head.char_index, -1);
  engine->MoveDown(false, false);  // any caret move; then put it on the head
  engine->SetCaret(0);
  engine->MoveEnd(false, true);
  engine->MoveHome(false, false);
  ASSERT_EQ(engine->GetCaretPosition(), head);
  engine->MoveLeft(true, false);
  KL_INT32 start = 0, end = 0;
  engine->GetSel(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(engine->GetCaretPosition().line, 0);
}

TEST_F(EditEngineTest, VerticalMovesKeepTheRememberedX) {
  EnginePtr engine = Make(MultiLine());
  engine->InsertText(u"abcdefgh\nab\nabcdefgh", 0, nullptr, nullptr);
  engine->SetCaret(6);  // middle of the first line
  engine->MoveDown(false, false);
  EXPECT_EQ(Caret(engine.get()), 11) << "end of the short line";
  engine->MoveDown(false, false);
  EXPECT_EQ(Caret(engine.get()), 18) << "back to x of index 6";
  engine->MoveUp(false, false);
  engine->MoveUp(false, false);
  EXPECT_EQ(Caret(engine.get()), 6);
}

TEST_F(EditEngineTest, MouseMovesSelectAndReportOnce) {
  EnginePtr engine = Make();
  engine->InsertText(u"abcdef", 0, nullptr, nullptr);
  const CKL_FloatRect content = engine->GetContentRect();
  const KL_FLOAT y = (content.top + content.bottom) / 2;
  // Points snap to the nearest character boundary.
  engine->OnMouseDown({content.left + 5.9f, y}, false, false);
  EXPECT_EQ(Caret(engine.get()), 1);
  notify_.ResetCounts();
  engine->OnMouseMove({content.left + 19.1f, y}, false, false);
  engine->OnMouseMove({content.left + 19.9f, y}, false, false);
  EXPECT_EQ(notify_.carets, 1);
  EXPECT_FALSE(notify_.caret_visible);
  EXPECT_EQ(Text(engine->GetSelectedText()), u"bcd");
}

TEST_F(EditEngineTest, SilentCaretWhileNotificationsAreOff) {
  EnginePtr engine = Make();
  engine->InsertText(u"abc", 0, nullptr, nullptr);
  notify_.ResetCounts();
  engine->EnableNotify(false);
  engine->SetCaret(1);
  engine->MoveRight(false, false);
  EXPECT_EQ(notify_.carets, 0);
  EXPECT_EQ(Caret(engine.get()), 2);
  engine->EnableNotify(true);
  engine->MoveRight(false, false);
  EXPECT_EQ(notify_.carets, 1);
}

TEST_F(EditEngineTest, ScrollsToKeepTheCaretVisible) {
  EngineOptions options;
  options.scroll = true;
  options.rect = CKL_FloatRect(0, 20, 0, 20);
  EnginePtr engine = Make(options);
  engine->InsertText(u"abcdefgh", 0, nullptr, nullptr);
  EXPECT_NEAR(engine->GetScrollPos().x, 20, 1e-4) << "caret at 40 shown at the right edge";
  const CKL_PointF head = notify_.caret_head;
  EXPECT_NEAR(head.x, 20, 1e-4);
  engine->MoveHome(false, false);
  EXPECT_NEAR(engine->GetScrollPos().x, 0, 1e-4);
}

// --- Editing and undo -----------------------------------------------------------

TEST_F(EditEngineTest, InsertTextBreaksAndTabs) {
  const struct {
    const char16_t* text;
    const char16_t* expected;
    KL_INT32 words;
  } cases[] = {
      {u"a\r\nb", u"a\r\nb", 3}, {u"a\n\nb", u"a\r\n\r\nb", 4}, {u"a\n\rb", u"a\r\nb", 3},
      {u"a\tb", u"a b", 3},      {u"a\rb", u"a\r\nb", 3},
  };
  for (const auto& c : cases) {
    EnginePtr engine = Make(MultiLine());
    EXPECT_TRUE(engine->InsertText(c.text, 0, nullptr, nullptr));
    EXPECT_EQ(Text(engine->GetText()), c.expected);
    EXPECT_EQ(engine->GetWordCount(), c.words);
  }
}

TEST_F(EditEngineTest, MaxLengthRefusesWithoutRecord) {
  EnginePtr engine = Make();
  engine->SetMaxLength(3, false);
  for (char16_t c : std::u16string(u"abc")) EXPECT_TRUE(engine->InsertChar(c, 0, nullptr));
  EXPECT_TRUE(engine->IsFull());
  notify_.ResetCounts();
  EXPECT_FALSE(engine->InsertChar('d', 0, nullptr));
  EXPECT_EQ(Text(engine->GetText()), u"abc");
  EXPECT_EQ(notify_.undo_items, 0);
  EXPECT_TRUE(notify_.inserted_at.empty());
  int undos = 0;
  while (engine->Undo()) ++undos;
  EXPECT_EQ(undos, 3);
}

TEST_F(EditEngineTest, OverflowRefusesInsertion) {
  EngineOptions options;
  options.rect = CKL_FloatRect(0, 12, 0, 20);  // two characters fit
  EnginePtr engine = Make(options);
  EXPECT_TRUE(engine->InsertText(u"abc", 0, nullptr, nullptr));
  EXPECT_TRUE(engine->IsFull());
  EXPECT_FALSE(engine->InsertChar('d', 0, nullptr));
  engine->EnableOverflow(true, false);
  EXPECT_FALSE(engine->IsFull());
  EXPECT_TRUE(engine->InsertChar('d', 0, nullptr));
}

TEST_F(EditEngineTest, UndoListCapacityKeepsModified) {
  EngineOptions options = MultiLine();
  options.scroll = true;
  EnginePtr engine = MakeEngine(&provider_, nullptr, options);
  for (int i = 0; i < 10001; ++i) {
    if (i % 50 == 49)
      ASSERT_TRUE(engine->InsertBreak(nullptr, nullptr));
    else
      ASSERT_TRUE(engine->InsertChar('a' + i % 26, 0, nullptr));
  }
  int undos = 0;
  while (engine->Undo()) ++undos;
  EXPECT_EQ(undos, 10000);
  EXPECT_EQ(engine->GetWordCount(), 1);
  EXPECT_TRUE(engine->IsModified());
  EXPECT_TRUE(engine->CanRedo());
}

TEST_F(EditEngineTest, UndoAndRedoOfPlainEdits) {
  EnginePtr engine = Make(MultiLine());
  engine->InsertText(u"abc", 0, nullptr, nullptr);
  EXPECT_TRUE(engine->IsModified());
  engine->SetCaret(1);
  EXPECT_TRUE(engine->Delete());
  EXPECT_EQ(Text(engine->GetText()), u"ac");
  EXPECT_TRUE(engine->Undo());
  EXPECT_EQ(Text(engine->GetText()), u"abc");
  EXPECT_EQ(Caret(engine.get()), 2) << "after the restored character";
  EXPECT_TRUE(engine->Redo());
  EXPECT_EQ(Text(engine->GetText()), u"ac");

  engine->SetCaret(2);
  EXPECT_TRUE(engine->InsertBreak(nullptr, nullptr));
  EXPECT_TRUE(engine->Backspace());
  EXPECT_TRUE(engine->Backspace());
  EXPECT_EQ(Text(engine->GetText()), u"a");
  EXPECT_TRUE(engine->Undo());
  EXPECT_TRUE(engine->Undo());
  EXPECT_EQ(Text(engine->GetText()), u"ac\r\n");
  EXPECT_TRUE(engine->Undo());
  EXPECT_EQ(Text(engine->GetText()), u"ac");

  engine->SetSel(0, 2);
  EXPECT_TRUE(engine->Clear());
  EXPECT_TRUE(engine->GetText().IsEmpty());
  EXPECT_TRUE(engine->Undo());
  EXPECT_EQ(Text(engine->GetText()), u"ac");
  EXPECT_EQ(Text(engine->GetSelectedText()), u"ac");

  // Undo of the whole history, then everything again.
  while (engine->Undo()) {
  }
  EXPECT_TRUE(engine->GetText().IsEmpty());
  EXPECT_FALSE(engine->IsModified());
  while (engine->Redo()) {
  }
  EXPECT_TRUE(engine->GetText().IsEmpty());
  EXPECT_TRUE(engine->IsModified());
}

TEST_F(EditEngineTest, EndsOfTheTextRefuseRemoval) {
  EnginePtr engine = Make();
  EXPECT_FALSE(engine->Backspace());
  EXPECT_FALSE(engine->Delete());
  engine->InsertText(u"ab", 0, nullptr, nullptr);
  EXPECT_FALSE(engine->Delete());
  engine->SetCaret(0);
  EXPECT_FALSE(engine->Backspace());
  EXPECT_FALSE(engine->Clear());
}

TEST_F(EditEngineTest, SetTextRecordsNothingAndLeavesTheCaretAtTheBegin) {
  EnginePtr engine = Make(MultiLine());
  engine->InsertChar('x', 0, nullptr);
  notify_.ResetCounts();
  EXPECT_TRUE(engine->SetText(u"one\r\ntwo", 0, nullptr, nullptr));
  EXPECT_EQ(Text(engine->GetText()), u"one\r\ntwo");
  EXPECT_EQ(Caret(engine.get()), 0);
  EXPECT_EQ(notify_.undo_items, 0);
  EXPECT_TRUE(engine->CanUndo()) << "the earlier insertion is still there";
}

TEST_F(EditEngineTest, RichClearIsUndoneInOrderWithOneRepaint) {
  EngineOptions options;
  options.rich = true;
  EnginePtr engine = Make(options);
  engine->InsertText(u"xabcy", 0, nullptr, nullptr);
  engine->SetSel(1, 4);
  EXPECT_TRUE(engine->Clear());
  EXPECT_EQ(Text(engine->GetText()), u"xy");
  notify_.ResetCounts();
  EXPECT_TRUE(engine->Undo());
  EXPECT_EQ(Text(engine->GetText()), u"xabcy");
  ASSERT_EQ(notify_.inserted_at.size(), 3u);
  EXPECT_LT(notify_.inserted_at[0], notify_.inserted_at[1]);
  EXPECT_LT(notify_.inserted_at[1], notify_.inserted_at[2]);
  EXPECT_EQ(notify_.scroll_info_x, 1) << "one re-layout";
  EXPECT_EQ(Text(engine->GetSelectedText()), u"abc");
  notify_.ResetCounts();
  EXPECT_TRUE(engine->Redo());
  EXPECT_EQ(Text(engine->GetText()), u"xy");
  EXPECT_EQ(notify_.clears, 1);
}

TEST_F(EditEngineTest, BoldRepaintsWithoutRelayoutUnderlineRelaysOut) {
  EngineOptions options;
  options.rich = true;
  EnginePtr engine = Make(options);
  engine->InsertText(u"abc", 0, nullptr, nullptr);
  engine->SetSel(0, 2);
  const struct {
    const char* name;
    bool (*apply)(CPWL_EditEngine*);
    int relayouts;
  } cases[] = {
      {"bold", [](CPWL_EditEngine* e) { return e->StyleBold(true); }, 0},
      {"italic", [](CPWL_EditEngine* e) { return e->StyleItalic(true); }, 0},
      {"colour", [](CPWL_EditEngine* e) { return e->StyleTextColor(0xFF); }, 0},
      {"underline", [](CPWL_EditEngine* e) { return e->StyleUnderline(true); }, 1},
      {"font size", [](CPWL_EditEngine* e) { return e->StyleFontSize(12); }, 1},
      {"alignment", [](CPWL_EditEngine* e) { return e->StyleAlignment(1); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    notify_.ResetCounts();
    EXPECT_TRUE(c.apply(engine.get()));
    EXPECT_EQ(notify_.scroll_info_x, c.relayouts);
    EXPECT_FALSE(notify_.invalidated.empty());
    // The same value again changes nothing.
    EXPECT_FALSE(c.apply(engine.get()));
  }
  CPWL_EditIterator* iterator = engine->GetIterator();
  iterator->MoveToIndex(1);
  CPWL_WordInfo word;
  ASSERT_TRUE(iterator->ReadWord(word));
  EXPECT_EQ(word.props.style, PWL_STYLE_BOLD | PWL_STYLE_ITALIC | PWL_STYLE_UNDERLINE);
  iterator->MoveToIndex(3);
  ASSERT_TRUE(iterator->ReadWord(word));
  EXPECT_EQ(word.props.style & PWL_STYLE_BOLD, 0);
  // Undo of the bold styling clears the bit again.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine->Undo());
  iterator->MoveToIndex(1);
  ASSERT_TRUE(iterator->ReadWord(word));
  EXPECT_EQ(word.props.style & PWL_STYLE_BOLD, PWL_STYLE_BOLD);
  ASSERT_TRUE(engine->Undo());
  iterator->MoveToIndex(1);
  ASSERT_TRUE(iterator->ReadWord(word));
  EXPECT_EQ(word.props.style, 0);
  // Plain text refuses styling.
  EnginePtr plain = Make();
  plain->InsertText(u"abc", 0, nullptr, nullptr);
  plain->SelectAll();
  EXPECT_FALSE(plain->StyleBold(true));
}

// --- Refresh and notifications --------------------------------------------------

TEST_F(EditEngineTest, TypingAtTheEndOfALeftLineInvalidatesOnlyTheNewCharacter) {
  EnginePtr engine = Make();
  engine->InsertText(u"ab", 0, nullptr, nullptr);
  notify_.ResetCounts();
  engine->InsertChar('c', 0, nullptr);
  ASSERT_EQ(notify_.invalidated.size(), 1u);
  const CKL_FloatRect rect = notify_.invalidated[0];
  EXPECT_NEAR(rect.right - rect.left, 5, 1e-4);
  EXPECT_NEAR(rect.left, engine->GetContentRect().left + 10, 1e-4);
}

TEST_F(EditEngineTest, TypingInACentredLineInvalidatesTheUnion) {
  EngineOptions options;
  options.alignment = 1;
  EnginePtr engine = Make(options);
  engine->InsertText(u"ab", 0, nullptr, nullptr);
  const CKL_FloatRect old_content = engine->GetContentRect();
  notify_.ResetCounts();
  engine->InsertChar('c', 0, nullptr);
  const CKL_FloatRect new_content = engine->GetContentRect();
  ASSERT_EQ(notify_.invalidated.size(), 1u) << "the character box lies inside the union";
  const CKL_FloatRect rect = notify_.invalidated[0];
  EXPECT_NEAR(rect.left, std::min(old_content.left, new_content.left), 1e-4);
  EXPECT_NEAR(rect.right, std::max(old_content.right, new_content.right), 1e-4);
}

TEST_F(EditEngineTest, ALineInsertedAboveInvalidatesEveryLaterLine) {
  EnginePtr engine = Make(MultiLine());
  engine->InsertText(u"x\ny\nzz", 0, nullptr, nullptr);
  engine->SetCaret(0);
  notify_.ResetCounts();
  engine->InsertBreak(nullptr, nullptr);
  CPWL_EditIterator* iterator = engine->GetIterator();
  iterator->MoveToIndex(0);
  int lines = 0;
  do {
    CPWL_LineInfo line;
    ASSERT_TRUE(iterator->ReadLine(line));
    const CKL_FloatRect box(line.position.x, line.position.x + line.width,
                            line.position.y + line.descent, line.position.y + line.ascent);
    if (line.width <= 0) continue;
    bool covered = false;
    for (const CKL_FloatRect& rect : notify_.invalidated) covered = covered || rect.Contains(box);
    EXPECT_TRUE(covered) << "line " << lines;
    ++lines;
  } while (iterator->StepLine());
  EXPECT_EQ(lines, 3);
}

TEST_F(EditEngineTest, ScrollingInvalidatesEveryVisibleLine) {
  EngineOptions options = MultiLine();
  options.scroll = true;
  options.rect = CKL_FloatRect(0, 100, 0, 25);
  EnginePtr engine = Make(options);
  engine->InsertText(u"a\nbb\nccc\ndddd\neeeee", 0, nullptr, nullptr);
  engine->SetCaret(0);
  notify_.ResetCounts();
  engine->SetScrollPos({0, engine->GetScrollPos().y - 20});
  EXPECT_GE(notify_.scroll_pos, 1);
  // Lines of 10 units in a window of 25: three visible lines, old and new.
  EXPECT_GE(notify_.invalidated.size(), 3u);
}

TEST_F(EditEngineTest, NestedCallsFromInvalidateRectAreNotNotified) {
  EnginePtr engine = Make();
  engine->InsertText(u"abcd", 0, nullptr, nullptr);
  CPWL_EditEngine* raw = engine.get();
  int nested = 0;
  notify_.on_invalidate = [&] {
    if (nested++ > 0) return;
    const int carets = notify_.carets;
    const size_t rects = notify_.invalidated.size();
    raw->SetSel(1, 3);
    EXPECT_EQ(notify_.carets, carets);
    EXPECT_EQ(notify_.invalidated.size(), rects);
  };
  engine->InsertChar('e', 0, nullptr);
  notify_.on_invalidate = nullptr;
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(Text(engine->GetSelectedText()), u"bc");
}

TEST_F(EditEngineTest, MovingContentWithoutResizingSendsNoContentChange) {
  EnginePtr engine = Make();
  engine->InsertText(u"ab", 0, nullptr, nullptr);
  notify_.ResetCounts();
  engine->SetAlignment(2, true);  // the text moves right, same size
  EXPECT_EQ(notify_.content_changes, 0);
  engine->InsertChar('c', 0, nullptr);
  EXPECT_EQ(notify_.content_changes, 1);
}

// The rectangles to repaint: each one is listed unless it lies inside one
// listed before it, whatever order, orientation or values they come in.
TEST(EditRectArray, ListsEachRectangleNotInsideOneListedBefore) {
  auto expected = [](const std::vector<CKL_FloatRect>& added) {
    std::vector<CKL_FloatRect> kept;
    for (const CKL_FloatRect& rect : added) {
      bool inside = false;
      for (const CKL_FloatRect& k : kept) inside = inside || k.Contains(rect);
      if (!inside) kept.push_back(rect);
    }
    return kept;
  };
  auto listed = [](const std::vector<CKL_FloatRect>& added) {
    CPWL_EditRectArray array;
    array.Add(CKL_FloatRect(0, 1000, 0, 1000));
    array.Clear();
    for (const CKL_FloatRect& rect : added) array.Add(rect);
    return array.Rects();
  };
  auto same = [](const std::vector<CKL_FloatRect>& a, const std::vector<CKL_FloatRect>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      const auto eq = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
      if (!eq(a[i].left, b[i].left) || !eq(a[i].right, b[i].right) ||
          !eq(a[i].bottom, b[i].bottom) || !eq(a[i].top, b[i].top))
        return false;
    }
    return true;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<CKL_FloatRect> added;
    size_t kept;
  };
  std::vector<CKL_FloatRect> line;
  for (int i = 0; i < 50; ++i) line.emplace_back(i * 6.0f, i * 6.0f + 6, 0, 12);
  line.emplace_back(12, 18, 0, 12);  // a character listed again
  const std::vector<Case> cases = {
      {"the characters of a line, one listed again", line, 50},
      {"a line, then a character inside it", {{0, 300, 0, 12}, {6, 12, 0, 12}}, 1},
      {"a character, then the line around it", {{6, 12, 0, 12}, {0, 300, 0, 12}}, 2},
      {"reversed corners", {{300, 0, 12, 0}, {12, 6, 12, 0}}, 1},
      {"inside the bounds of two but in neither",
       {{0, 10, 0, 10}, {20, 30, 20, 30}, {5, 25, 5, 25}},
       3},
      {"not a number first", {{nan, 10, 0, 10}, {0, 100, 0, 100}, {1, 2, 1, 2}}, 2},
      {"not a number inside", {{0, 100, 0, 100}, {1, nan, 1, 2}, {1, 2, 1, 2}}, 2},
      {"infinite", {{-inf, inf, -inf, inf}, {1, 2, 1, 2}, {-inf, 0, 0, 1}}, 1},
      {"a box over three lines listed after them holds a character of the middle one",
       {{0, 300, 24, 36}, {0, 300, 12, 24}, {0, 300, 0, 12}, {0, 300, 0, 36}, {6, 12, 12, 24}},
       4},
      {"a tall box listed first holds the characters of lines far below its top",
       {{0, 300, -1000, 1000}, {6, 12, 0, 12}, {6, 12, -990, -978}, {6, 12, 990, 1002}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(same(listed(c.added), expected(c.added)));
    EXPECT_EQ(listed(c.added).size(), c.kept);
  }
  // Many small rectangles, many inside others.
  std::mt19937 random(331);
  std::uniform_int_distribution<int> coordinate(0, 20);
  std::vector<CKL_FloatRect> added;
  for (int i = 0; i < 2000; ++i) {
    added.emplace_back(
        static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random)),
        static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random)));
  }
  EXPECT_TRUE(same(listed(added), expected(added)));
  // Rectangles of a few heights, of every width and far apart, and a
  // line's characters listed again shifted by half a character.
  const float xs[] = {-1e30f, -7.5f, -1, 0, 0.25f, 1, 2.2f, 3, 1e3f, 4096.5f, 1e30f, inf};
  std::uniform_int_distribution<int> x(0, std::size(xs) - 1), band(0, 2);
  added.clear();
  for (int i = 0; i < 3000; ++i) {
    const float y = static_cast<float>(band(random) * 12);
    added.emplace_back(xs[x(random)], xs[x(random)], y, y + 12);
  }
  for (int i = 0; i < 200; ++i) added.emplace_back(i * 2.2f + 1.1f, i * 2.2f + 3.3f, 0, 12);
  for (int i = 0; i < 200; ++i) added.emplace_back(i * 2.2f, i * 2.2f + 2.2f, 0, 12);
  EXPECT_TRUE(same(listed(added), expected(added)));
}

}  // namespace
