#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ckl_archive.h"
#include "base/ikl_pausecheck.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/edit/ckl_texteditbuffer.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/foundation/edit/tests/edit_test_support.h"

namespace texteditengine_test {

namespace {

constexpr KL_UINT32 kMultiLine = KL_TEXTEDIT_STYLE_MULTILINE | KL_TEXTEDIT_STYLE_AUTOWRAP;

class TextEditEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EditTestFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  EnginePtr Make(KL_UINT32 styles, const std::u16string& text, KL_FLOAT width = 200,
                 KL_INT32 lines = 20) {
    return MakeEngine(EditTestParams(&sink_, styles, width, lines), text);
  }
  static std::u16string Lines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) text += (i ? u"\n" : u"") + U16("line " + std::to_string(i));
    return text;
  }
  TextEditRecordingSink sink_;
};

class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return true; }
};

TEST_F(TextEditEngineTest, EmptyTextIsOneParagraphLineAndPage) {
  EnginePtr engine = Make(kMultiLine, u"");
  EXPECT_EQ(engine->GetTextLength(), 0);
  ASSERT_EQ(engine->CountParagraphs(), 1);
  EXPECT_EQ(engine->GetParagraph(0)->GetLength(), 1);
  EXPECT_EQ(engine->GetParagraph(0)->GetLineCount(), 1);
  EXPECT_EQ(engine->CountPages(), 1);
}

TEST_F(TextEditEngineTest, PagesFollowTheLineCount) {
  EnginePtr engine = Make(kMultiLine, Lines(45));
  EXPECT_EQ(engine->CountPages(), 3);
  EXPECT_EQ(sink_.last_page_count, 3);
  // Cut the last five lines (each with the line end before it).
  CKL_WideString text;
  engine->GetText(text);
  const std::u16string all = TextOf(*engine);
  const size_t cut = all.find(u"\nline 40");
  ASSERT_NE(cut, std::u16string::npos);
  EXPECT_EQ(engine->Remove(static_cast<KL_INT32>(cut), -1), KL_TEXTEDIT_OK);
  EXPECT_EQ(engine->CountPages(), 2);
  EXPECT_EQ(sink_.last_page_count, 2);
  EXPECT_EQ(engine->GetPage(2), nullptr);
  EXPECT_EQ(engine->CountParagraphs(), 40);
}

TEST_F(TextEditEngineTest, ParagraphEndingAtItsMarkIsOneLine) {
  // Four letters filling the plate exactly, then the paragraph's mark.
  EnginePtr probe = Make(KL_TEXTEDIT_STYLE_MULTILINE, u"aaaa");
  CKL_TextEditPage* page = probe->GetPage(0);
  ASSERT_TRUE(page->Load());
  const KL_FLOAT width = page->GetContentBox().width;
  page->Unload();
  for (KL_FLOAT plate : {width, width - 1.0f, width + 0.5f}) {
    SCOPED_TRACE(plate);
    EnginePtr engine = Make(kMultiLine, u"aaaa\nb", plate);
    ASSERT_EQ(engine->CountParagraphs(), 2);
    EXPECT_EQ(engine->GetParagraph(0)->GetLineCount(), 1);
    EXPECT_EQ(engine->CountPages(), 1);
  }
}

TEST_F(TextEditEngineTest, WrappedParagraphLinesCoverItsCharacters) {
  EnginePtr engine = Make(kMultiLine, u"one two three four five six seven eight nine ten", 60);
  CKL_TextEditParagraph* paragraph = engine->GetParagraph(0);
  EXPECT_GT(paragraph->GetLineCount(), 3);
  engine->LoadParagraph(paragraph);
  KL_INT32 covered = 0;
  for (KL_INT32 line = 0; line < paragraph->GetLineCount(); ++line) {
    KL_INT32 first = 0, count = 0;
    ASSERT_TRUE(paragraph->GetLineInfo(line, first, count));
    EXPECT_EQ(first, covered);
    covered += count;
  }
  EXPECT_EQ(covered, paragraph->GetLength());
  engine->UnloadParagraph(paragraph);
  KL_INT32 first = 0, count = 0;
  EXPECT_FALSE(paragraph->GetLineInfo(0, first, count));
}

TEST_F(TextEditEngineTest, SingleLineCentringUsesThePlateWidth) {
  KL_TextEditParams params = EditTestParams(&sink_, 0, 200);
  params.alignment = KL_TEXTEDIT_ALIGN_CENTER;
  EnginePtr engine = MakeEngine(params, u"abc");
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  const CKL_RectF box = page->GetContentBox();
  EXPECT_GT(box.width, 10);
  EXPECT_NEAR(box.left, (200 - box.width) / 2, 0.01);
  page->Unload();
}

TEST_F(TextEditEngineTest, CombCentringSpreadsTheFreeCells) {
  KL_TextEditParams params = EditTestParams(&sink_, 0, 100);
  params.alignment = KL_TEXTEDIT_ALIGN_CENTER;
  params.layout_styles = KL_TEXTEDIT_LAYOUT_COMB;
  EnginePtr engine(KL_CreateTextEditEngine());
  engine->SetTextLimit(10);
  engine->SetParams(params);
  engine->SetText(u"abcd");
  LayOut(*engine);
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  const CKL_RectF box = page->GetContentBox();
  if (box.left != 0) {
    EXPECT_NEAR(box.left, static_cast<KL_FLOAT>((10 - 4 + 1) / 2) * box.width / 3, 0.01);
  }
  page->Unload();
}

TEST_F(TextEditEngineTest, LayoutStepAdvancesEvenWhenAlwaysPaused) {
  EnginePtr engine = Make(kMultiLine, Lines(100));
  AlwaysPause pause;
  engine->BeginLayout();
  EXPECT_TRUE(engine->IsLocked());
  EXPECT_EQ(engine->Insert(0, u"x", 1), KL_TEXTEDIT_LOCKED);
  KL_INT32 last = 0;
  int calls = 0;
  for (KL_INT32 progress = 0; progress < 100; ++calls) {
    progress = engine->LayoutStep(&pause);
    EXPECT_GT(progress, last);
    last = progress;
  }
  engine->FinishLayout();
  EXPECT_FALSE(engine->IsLocked());
  EXPECT_GT(calls, 1);
  EXPECT_LE(calls, 100 / 21 + 1);
  EXPECT_EQ(engine->CountPages(), 5);
}

TEST_F(TextEditEngineTest, VerticalTextStacksLinesInColumns) {
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    KL_TextEditParams params = EditTestParams(&sink_, kMultiLine, 100);
    params.layout_styles =
        KL_TEXTEDIT_LAYOUT_VERTICAL | (reverse ? KL_TEXTEDIT_LAYOUT_REVERSELINE : 0);
    EnginePtr engine = MakeEngine(params, u"ab\ncd");
    CKL_TextEditPage* page = engine->GetPage(0);
    ASSERT_TRUE(page->Load());
    ASSERT_GE(page->CountPieces(), 2);
    const CKL_RectF first = page->GetPiece(0)->box;
    const CKL_RectF last = page->GetPiece(page->CountPieces() - 1)->box;
    EXPECT_FLOAT_EQ(first.width, 12);
    // Reversed lines run from right to left; the page then moves to the
    // plate's start like any left-aligned page.
    EXPECT_FLOAT_EQ(reverse ? first.left - last.left : last.left - first.left, 12);
    EXPECT_FLOAT_EQ(std::min(first.left, last.left), 0);
    EXPECT_GT(first.height, 5);
    page->Unload();
    // The arrows turn: line below walks to the next character, next and
    // previous character to the column on the right and on the left, where
    // the next line is when lines run right to left.
    engine->SetCaretPos(0, true);
    EXPECT_EQ(engine->MoveCaret(KL_TEXTEDIT_MOVE_LINEDOWN, false), 1);
    engine->SetCaretPos(0, true);
    EXPECT_EQ(
        engine->MoveCaret(reverse ? KL_TEXTEDIT_MOVE_PREVCHAR : KL_TEXTEDIT_MOVE_NEXTCHAR, false),
        3);
    EXPECT_EQ(
        engine->MoveCaret(reverse ? KL_TEXTEDIT_MOVE_NEXTCHAR : KL_TEXTEDIT_MOVE_PREVCHAR, false),
        0);
  }
}

TEST_F(TextEditEngineTest, CaretStopsAtTheEnds) {
  EnginePtr engine = Make(kMultiLine, u"abc");
  EXPECT_EQ(engine->SetCaretPos(3, true), 3);
  EXPECT_EQ(engine->MoveCaret(KL_TEXTEDIT_MOVE_NEXTCHAR, false), 3);
  EXPECT_EQ(engine->SetCaretPos(0, true), 0);
  EXPECT_EQ(engine->MoveCaret(KL_TEXTEDIT_MOVE_PREVCHAR, false), 0);
  EXPECT_EQ(engine->MoveCaret(KL_TEXTEDIT_MOVE_TEXTEND, false), 3);
  EXPECT_EQ(engine->MoveCaret(KL_TEXTEDIT_MOVE_TEXTSTART, false), 0);
  EXPECT_EQ(engine->MoveCaret(99, false), 0);
  EXPECT_EQ(sink_.OpenPageUses(), 0);
}

TEST_F(TextEditEngineTest, LineAndParagraphMoves) {
  struct Case {
    KL_INT32 from;
    KL_INT32 direction;
    KL_INT32 to;
  };
  // "ab\n\ncd": the empty line is only its mark.
  EnginePtr engine = Make(kMultiLine, u"ab\n\ncd");
  const Case cases[] = {
      {3, KL_TEXTEDIT_MOVE_LINEEND, 3},  {3, KL_TEXTEDIT_MOVE_LINESTART, 3},
      {1, KL_TEXTEDIT_MOVE_LINEEND, 2},  {1, KL_TEXTEDIT_MOVE_LINESTART, 0},
      {5, KL_TEXTEDIT_MOVE_LINEEND, 6},  {5, KL_TEXTEDIT_MOVE_PARASTART, 4},
      {0, KL_TEXTEDIT_MOVE_PARAEND, 2},  {6, KL_TEXTEDIT_MOVE_PARASTART, 4},
      {4, KL_TEXTEDIT_MOVE_LINEDOWN, 4}, {0, KL_TEXTEDIT_MOVE_LINEDOWN, 3},
      {3, KL_TEXTEDIT_MOVE_LINEUP, 0},   {0, KL_TEXTEDIT_MOVE_LINEUP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " dir " << c.direction);
    engine->SetCaretPos(c.from, true);
    EXPECT_EQ(engine->MoveCaret(c.direction, false), c.to);
  }
}

TEST_F(TextEditEngineTest, PagingDownKeepsTheColumn) {
  EnginePtr engine = Make(kMultiLine, Lines(45));
  // The fourth character of line 19, the last line of the first page.
  const std::u16string text = TextOf(*engine);
  const KL_INT32 line19 = static_cast<KL_INT32>(text.find(u"line 19"));
  engine->SetCaretPos(line19 + 3, true);
  EXPECT_EQ(engine->GetCaretPage(), 0);
  CKL_RectF before;
  engine->GetCaretBox(before);
  const KL_INT32 moved = engine->MoveCaret(KL_TEXTEDIT_MOVE_LINEDOWN, false);
  EXPECT_EQ(engine->GetCaretPage(), 1);
  EXPECT_EQ(moved, static_cast<KL_INT32>(text.find(u"line 20")) + 3);
  CKL_RectF after;
  engine->GetCaretBox(after);
  EXPECT_NEAR(after.left, before.left, 1.0);
  // And back up.
  EXPECT_EQ(engine->MoveCaret(KL_TEXTEDIT_MOVE_LINEUP, false), line19 + 3);
  EXPECT_EQ(engine->GetCaretPage(), 0);
  // The last line of the last page goes nowhere.
  engine->SetCaretPos(engine->GetTextLength() - 1, true);
  EXPECT_EQ(engine->GetCaretPage(), 2);
  EXPECT_EQ(engine->MoveCaret(KL_TEXTEDIT_MOVE_LINEDOWN, false), engine->GetTextLength() - 1);
  EXPECT_EQ(sink_.OpenPageUses(), 0);
}

TEST_F(TextEditEngineTest, ShiftRightThreeTimesSelectsThree) {
  EnginePtr engine = Make(kMultiLine, u"0123456789");
  engine->SetCaretPos(5, true);
  for (int i = 0; i < 3; ++i) engine->MoveCaret(KL_TEXTEDIT_MOVE_NEXTCHAR, true);
  ASSERT_EQ(engine->CountSelections(), 1);
  KL_INT32 start = 0;
  EXPECT_EQ(engine->GetSelection(0, start), 3);
  EXPECT_EQ(start, 5);
  // A plain move drops it.
  engine->MoveCaret(KL_TEXTEDIT_MOVE_PREVCHAR, false);
  EXPECT_EQ(engine->CountSelections(), 0);
}

TEST_F(TextEditEngineTest, AddSelectionReplacesWhatItOverlaps) {
  struct Case {
    KL_INT32 start, count;
    std::vector<std::pair<KL_INT32, KL_INT32>> after;
  };
  const Case cases[] = {
      {3, 9, {{0, 2}, {3, 9}, {14, 2}}},                     // overlaps two ranges
      {2, 1, {{0, 2}, {2, 1}, {4, 2}, {8, 2}, {14, 2}}},     // fits in a gap
      {18, -1, {{0, 2}, {4, 2}, {8, 2}, {14, 2}, {18, 2}}},  // appended, to the end
      {1, 1, {{1, 1}, {4, 2}, {8, 2}, {14, 2}}},
  };
  for (const Case& c : cases) {
    EnginePtr engine = Make(kMultiLine, u"abcdefghijklmnopqrst");
    for (auto [s, n] : {std::pair{0, 2}, {4, 2}, {8, 2}, {14, 2}}) engine->AddSelection(s, n);
    engine->AddSelection(c.start, c.count);
    std::vector<std::pair<KL_INT32, KL_INT32>> ranges;
    for (KL_INT32 i = 0; i < engine->CountSelections(); ++i) {
      KL_INT32 start = 0;
      const KL_INT32 count = engine->GetSelection(i, start);
      ranges.emplace_back(start, count);
    }
    EXPECT_EQ(ranges, c.after) << c.start << "," << c.count;
  }
}

TEST_F(TextEditEngineTest, ClicksFollowTheCharacterCentres) {
  EnginePtr engine = Make(kMultiLine, u"abcd\nxy");
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  CKL_RectF b;
  page->GetCharBox(1, b, false);
  bool before = false;
  EXPECT_EQ(page->HitTest({b.left + b.width * 0.25f, b.top + 1}, before), 1);
  EXPECT_TRUE(before);
  EXPECT_EQ(page->HitTest({b.left + b.width * 0.75f, b.top + 1}, before), 1);
  EXPECT_FALSE(before);
  // Below the last line: in the last line; far right: after its last
  // letter, as right of the first line's text.
  EXPECT_EQ(page->HitTest({0.5f, 500}, before), 5);
  EXPECT_TRUE(before);
  EXPECT_EQ(page->HitTest({190, 500}, before), 6);
  EXPECT_FALSE(before);
  EXPECT_EQ(page->HitTest({190, b.top + 1}, before), 3);
  EXPECT_FALSE(before);
  page->Unload();
  // A click moves the caret, the column for up and down staying.
  engine->SetCaretPos(0, true);
  EXPECT_EQ(engine->MoveCaretToPoint({b.left + b.width * 0.75f, b.top + 1}), 2);
  EXPECT_TRUE(sink_.last_caret_by_point);
}

TEST_F(TextEditEngineTest, CaretBoxIsOneUnitAtTheCharacter) {
  EnginePtr engine = Make(kMultiLine, u"abc\nde");
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  for (KL_INT32 index : {0, 2, 4, 6}) {
    CKL_RectF glyph;
    page->GetCharBox(index, glyph, false);
    engine->SetCaretPos(index, true);
    CKL_RectF caret;
    EXPECT_EQ(engine->GetCaretBox(caret), index);
    EXPECT_FLOAT_EQ(caret.width, 1);
    EXPECT_NEAR(caret.left, glyph.left - (glyph.width == 0 && glyph.left > 1 ? 1 : 0), 0.01);
    EXPECT_FLOAT_EQ(caret.top, glyph.top);
  }
  // After a character is stored as before the next one.
  EXPECT_EQ(engine->SetCaretPos(1, false), 2);
  page->Unload();
}

TEST_F(TextEditEngineTest, SelectWordAtAPoint) {
  EnginePtr engine = Make(kMultiLine, u"hello world's end");
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  CKL_RectF w;
  page->GetCharBox(8, w, false);
  KL_INT32 count = 0;
  EXPECT_EQ(page->SelectWord({w.left + 1, w.top + 1}, count), 6);
  EXPECT_EQ(count, 7);  // the apostrophe joins
  // The last word stops before the text's final mark.
  EXPECT_EQ(page->SelectWord({199, w.top + 1}, count), 14);
  EXPECT_EQ(count, 3);
  page->Unload();
  EXPECT_EQ(page->SelectWord({1, 1}, count), -1);  // not loaded
}

TEST_F(TextEditEngineTest, ClicksInRightToLeftText) {
  EnginePtr engine = Make(kMultiLine, u"\u0628\u062A\u062B");
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  CKL_RectF b;
  ASSERT_EQ(page->GetCharBox(1, b, false) & 1, 1);
  bool before = false;
  EXPECT_EQ(page->HitTest({b.left + b.width * 0.75f, b.top + 1}, before), 1);
  EXPECT_TRUE(before);
  EXPECT_EQ(page->HitTest({b.left + b.width * 0.25f, b.top + 1}, before), 1);
  EXPECT_FALSE(before);
  page->Unload();
}

TEST_F(TextEditEngineTest, LineEndsComeBackInTheFirstStyle) {
  struct Case {
    std::u16string in;
    std::u16string stored;
    std::u16string out;
  };
  const Case cases[] = {
      {u"a\r\nb", u"a\nb", u"a\r\nb"},
      {u"a\nb\nc", u"a\nb\nc", u"a\nb\nc"},
      {u"a\rb\rc", u"a\nb\nc", u"a\rb\rc"},
      {u"a\nb\r\nc\rd", u"a\nb\nc\nd", u"a\nb\nc\nd"},
      {u"a\r", u"a\n", u"a\r"},
  };
  for (const Case& c : cases) {
    EnginePtr engine = Make(kMultiLine, c.in);
    EXPECT_EQ(TextOf(*engine), c.out);
    CKL_WideString stored;
    engine->GetBuffer()->GetRange(stored, 0, engine->GetTextLength());
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(stored), stored.GetLength()), c.stored);
    EXPECT_EQ(engine->GetTextLength(), static_cast<KL_INT32>(c.stored.size()));
  }
  // The style stays once taken, until the parameters ask again.
  EnginePtr engine = Make(kMultiLine, u"a\nb");
  engine->SetText(u"x\r\ny");
  LayOut(*engine);
  EXPECT_EQ(TextOf(*engine), u"x\ny");
  engine->SetParams(EditTestParams(&sink_, kMultiLine));
  engine->SetText(u"x\r\ny");
  EXPECT_EQ(TextOf(*engine), u"x\r\ny");
}

TEST_F(TextEditEngineTest, LimitCountsTheSelectionAsRoom) {
  EnginePtr engine(KL_CreateTextEditEngine());
  engine->SetParams(EditTestParams(&sink_, kMultiLine));
  engine->SetTextLimit(5);
  engine->SetText(u"abcdefg");  // cut to the limit
  LayOut(*engine);
  EXPECT_EQ(TextOf(*engine), u"abcde");
  engine->SetCaretPos(5, true);
  EXPECT_EQ(Type(*engine, u"x"), KL_TEXTEDIT_FULL);
  engine->AddSelection(1, 2);
  engine->SetCaretPos(3, true);
  engine->AddSelection(1, 2);
  EXPECT_EQ(Type(*engine, u"x"), KL_TEXTEDIT_OK);
  EXPECT_EQ(TextOf(*engine), u"axde");
  EXPECT_EQ(engine->GetCaretPos(), 2);

  engine->SetText(u"abc");
  LayOut(*engine);
  engine->SetCaretPos(3, true);
  EXPECT_EQ(Type(*engine, u"wxyz"), KL_TEXTEDIT_PARTIAL);
  EXPECT_EQ(TextOf(*engine), u"abcwx");
  EXPECT_EQ(engine->GetCaretPos(), 5);
}

TEST_F(TextEditEngineTest, DeleteAtTheEdges) {
  EnginePtr engine = Make(kMultiLine, u"ab");
  EXPECT_EQ(engine->Delete(0, true), KL_TEXTEDIT_BADRANGE);
  EXPECT_EQ(engine->Delete(2, false), KL_TEXTEDIT_FULL);
  EXPECT_EQ(engine->Delete(1, false), KL_TEXTEDIT_OK);
  EXPECT_EQ(TextOf(*engine), u"a");
  EXPECT_EQ(engine->GetCaretPos(), 1);
  EXPECT_EQ(engine->Delete(1, true), KL_TEXTEDIT_OK);
  EXPECT_EQ(TextOf(*engine), u"");
  EXPECT_EQ(engine->GetCaretPos(), 0);
}

TEST_F(TextEditEngineTest, UndoAndRedoOfATypedCharacter) {
  EnginePtr engine = Make(kMultiLine, u"abc");
  engine->SetCaretPos(1, true);
  ASSERT_EQ(Type(*engine, u"x"), KL_TEXTEDIT_OK);
  ASSERT_EQ(sink_.records.size(), 1u);
  const std::vector<uint8_t> record = sink_.records.back();
  EXPECT_TRUE(engine->Undo(record.data(), static_cast<KL_INT32>(record.size())));
  EXPECT_EQ(TextOf(*engine), u"abc");
  EXPECT_EQ(engine->GetCaretPos(), 1);
  EXPECT_TRUE(engine->Redo(record.data(), static_cast<KL_INT32>(record.size())));
  EXPECT_EQ(TextOf(*engine), u"axbc");
  EXPECT_EQ(engine->GetCaretPos(), 2);
  EXPECT_EQ(sink_.records.size(), 1u);  // replaying writes no records
}

TEST_F(TextEditEngineTest, UndoRecordLayout) {
  EnginePtr engine = Make(kMultiLine, u"abc");
  engine->SetCaretPos(3, true);
  Type(*engine, u"d");
  engine->Delete(4, true);
  ASSERT_EQ(sink_.records.size(), 2u);
  CKL_ArchiveSaver insertion;
  insertion << 0 << engine->GetId() << 3 << CKL_WideString(u"d");
  EXPECT_EQ(sink_.records[0], std::vector<uint8_t>(insertion.GetBuffer(),
                                                   insertion.GetBuffer() + insertion.GetSize()));
  CKL_ArchiveSaver deletion;
  deletion << 1 << engine->GetId() << 0 << 3 << 4 << CKL_WideString(u"d");
  EXPECT_EQ(sink_.records[1],
            std::vector<uint8_t>(deletion.GetBuffer(), deletion.GetBuffer() + deletion.GetSize()));
}

TEST_F(TextEditEngineTest, UnreadableRecordsChangeNothing) {
  EnginePtr engine = Make(kMultiLine, u"abc");
  auto bytes = [](CKL_ArchiveSaver& saver) {
    return std::vector<uint8_t>(saver.GetBuffer(), saver.GetBuffer() + saver.GetSize());
  };
  std::vector<std::vector<uint8_t>> records;
  {
    CKL_ArchiveSaver s;
    s << 0 << 0x7FFFFF00 << 0 << CKL_WideString(u"x");  // no such engine
    records.push_back(bytes(s));
  }
  {
    CKL_ArchiveSaver s;
    s << 2 << engine->GetId() << 0 << CKL_WideString(u"x");  // no such kind
    records.push_back(bytes(s));
  }
  {
    CKL_ArchiveSaver s;
    s << 0 << engine->GetId() << 5 << CKL_WideString(u"xyz");  // past the text
    records.push_back(bytes(s));
  }
  {
    CKL_ArchiveSaver s;
    s << 1 << engine->GetId() << 0 << -4 << 0 << CKL_WideString(u"x");
    records.push_back(bytes(s));
  }
  {
    CKL_ArchiveSaver s;
    s << 0 << engine->GetId();  // cut short
    records.push_back(bytes(s));
  }
  records.push_back({});
  for (const auto& record : records) {
    EXPECT_FALSE(engine->Undo(record.data(), static_cast<KL_INT32>(record.size())));
    EXPECT_FALSE(engine->Redo(record.data(), static_cast<KL_INT32>(record.size())));
    EXPECT_EQ(TextOf(*engine), u"abc");
  }
  {
    // Text to take away that is not there.
    CKL_ArchiveSaver s;
    s << 0 << engine->GetId() << 2 << CKL_WideString(u"xyz");
    EXPECT_FALSE(engine->Undo(s.GetBuffer(), s.GetSize()));
    EXPECT_EQ(TextOf(*engine), u"abc");
  }
  // A record of an engine that is gone.
  std::vector<uint8_t> stale;
  {
    TextEditRecordingSink other_sink;
    EnginePtr other = MakeEngine(EditTestParams(&other_sink, kMultiLine), u"");
    Type(*other, u"q");
    stale = other_sink.records.at(0);
  }
  EXPECT_FALSE(engine->Undo(stale.data(), static_cast<KL_INT32>(stale.size())));
}

TEST_F(TextEditEngineTest, ReplaceMakesNoRecordAndKeepsTheCaret) {
  EnginePtr engine = Make(kMultiLine, u"hello world");
  engine->SetCaretPos(2, true);
  engine->AddSelection(0, 3);
  EXPECT_EQ(engine->Replace(6, 5, u"there"), KL_TEXTEDIT_OK);
  EXPECT_EQ(TextOf(*engine), u"hello there");
  EXPECT_TRUE(sink_.records.empty());
  EXPECT_EQ(engine->GetCaretPos(), 2);
  EXPECT_EQ(engine->CountSelections(), 0);
  EXPECT_EQ(sink_.last_change.kind, KL_TEXTEDIT_CHANGE_REPLACE);
  EXPECT_EQ(sink_.last_change.deleted, CKL_WideString(u"world"));
  EXPECT_EQ(engine->Replace(8, 5, u"x"), KL_TEXTEDIT_BADRANGE);
  EXPECT_EQ(engine->Replace(-1, 1, u"x"), KL_TEXTEDIT_BADRANGE);
}

TEST_F(TextEditEngineTest, ValidationRefusalChangesNothing) {
  EnginePtr engine = Make(kMultiLine | KL_TEXTEDIT_STYLE_VALIDATE, u"12");
  sink_.validator = [](const std::u16string& text) {
    return text.find_first_not_of(u"0123456789") == std::u16string::npos;
  };
  engine->SetCaretPos(2, true);
  engine->AddSelection(0, 1);
  const int changes = sink_.text_changes;
  EXPECT_EQ(Type(*engine, u"a"), KL_TEXTEDIT_REFUSED);
  EXPECT_EQ(sink_.validated.back(), u"a2");
  EXPECT_EQ(Type(*engine, u"3"), KL_TEXTEDIT_OK);
  EXPECT_EQ(TextOf(*engine), u"32");
  sink_.accept = false;
  sink_.validator = nullptr;
  EXPECT_EQ(engine->Delete(1, true), KL_TEXTEDIT_REFUSED);
  EXPECT_EQ(engine->Remove(0, -1), KL_TEXTEDIT_REFUSED);
  EXPECT_EQ(engine->Replace(0, 1, u"9"), KL_TEXTEDIT_REFUSED);
  EXPECT_EQ(TextOf(*engine), u"32");
  EXPECT_EQ(engine->GetCaretPos(), 1);
  EXPECT_GT(sink_.text_changes, changes);
}

TEST_F(TextEditEngineTest, FitChecksKeepTheLongestPrefixThatFits) {
  // One line 60 points wide: a paste keeps what fits of it.
  EnginePtr engine = Make(KL_TEXTEDIT_STYLE_LIMITWIDTH, u"", 60);
  EXPECT_EQ(Type(*engine, u"mmmmmmmmmmmmmmmmmmmm"), KL_TEXTEDIT_PARTIAL);
  const KL_INT32 kept = engine->GetTextLength();
  EXPECT_GT(kept, 2);
  EXPECT_LT(kept, 20);
  EXPECT_EQ(Type(*engine, u"m"), KL_TEXTEDIT_FULL);
  // Two lines of room in a multi-line field.
  EnginePtr lines = Make(kMultiLine | KL_TEXTEDIT_STYLE_LIMITHEIGHT, u"", 100, 2);
  EXPECT_EQ(Type(*lines, u"a\nb\nc\nd"), KL_TEXTEDIT_PARTIAL);
  EXPECT_EQ(TextOf(*lines).find(u'c'), std::u16string::npos);
}

TEST_F(TextEditEngineTest, PasswordPagesShowTheMask) {
  EnginePtr engine = Make(KL_TEXTEDIT_STYLE_PASSWORD, u"secret");
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  ASSERT_TRUE(page->HasPieces());
  CKL_WideString shown;
  for (KL_INT32 i = 0; i < page->CountPieces(); ++i) {
    CKL_WideString piece;
    page->GetTextProvider()->GetPieceText(page->GetPiece(i), piece);
    shown += piece;
  }
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(shown), 6), u"******");
  page->Unload();
  EXPECT_EQ(TextOf(*engine), u"secret");
}

TEST_F(TextEditEngineTest, LockedEngineRefusesEverything) {
  EnginePtr engine = Make(kMultiLine, u"abc");
  Type(*engine, u"x");
  const std::vector<uint8_t> record = sink_.records.at(0);
  engine->Lock();
  EXPECT_EQ(Type(*engine, u"y"), KL_TEXTEDIT_LOCKED);
  EXPECT_EQ(engine->Delete(1, true), KL_TEXTEDIT_LOCKED);
  EXPECT_EQ(engine->Remove(0, 1), KL_TEXTEDIT_LOCKED);
  EXPECT_EQ(engine->Replace(0, 1, u"z"), KL_TEXTEDIT_LOCKED);
  EXPECT_FALSE(engine->Undo(record.data(), static_cast<KL_INT32>(record.size())));
  EXPECT_EQ(engine->SetCaretPos(1, true), 0);
  EXPECT_EQ(engine->GetCaretPos(), 0);
  engine->Unlock();
  EXPECT_EQ(TextOf(*engine), u"xabc");
}

TEST_F(TextEditEngineTest, TextFromAStreamPairsLineEndsAcrossBlocks) {
  // A CR ends the first 1024-unit block and its LF starts the next.
  std::u16string text(1023, u'a');
  text += u"\r\nb\r\nc";
  char path[] = "/tmp/editstreamXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  std::u16string wide_path(path, path + sizeof(path) - 1);
  CKL_Stream* stream = KL_CreateStreamFromPath(wide_path.c_str(), KL_STREAM_TEXT | KL_STREAM_READ);
  ASSERT_NE(stream, nullptr);
  EnginePtr engine(KL_CreateTextEditEngine());
  engine->SetParams(EditTestParams(&sink_, kMultiLine));
  engine->SetTextFromStream(stream);
  LayOut(*engine);
  EXPECT_EQ(TextOf(*engine), text);
  EXPECT_EQ(engine->CountParagraphs(), 3);
  // A limit below the stream's length reads nothing.
  engine->SetTextLimit(10);
  engine->SetTextFromStream(stream);
  EXPECT_EQ(engine->GetTextLength(), 0);
  stream->Release();
  std::remove(path);
}

TEST_F(TextEditEngineTest, CompactingKeepsTheText) {
  EnginePtr engine = Make(kMultiLine, u"");
  engine->SetBufferChunkSize(4);
  LayOut(*engine);
  for (int i = 0; i < 50; ++i) {
    engine->SetCaretPos(0, true);
    Type(*engine, u"ab");
  }
  const std::u16string before = TextOf(*engine);
  const KL_INT32 chunks = engine->GetBuffer()->CountChunks();
  EXPECT_EQ(engine->CompactBuffer(nullptr), 1);
  EXPECT_LT(engine->GetBuffer()->CountChunks(), chunks);
  EXPECT_EQ(TextOf(*engine), before);
}

}  // namespace

}  // namespace texteditengine_test
