// Scripted editing sessions as the edit widget drives them: after each
// session every undo record replayed backwards restores the state before
// the first edit, and replayed forwards the state after the last.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "xfa/foundation/edit/tests/edit_test_support.h"

namespace texteditsession_test {

namespace {

struct State {
  std::u16string text;
  KL_INT32 caret = 0;
  std::vector<std::pair<KL_INT32, KL_INT32>> selections;
  bool operator==(const State& other) const {
    return text == other.text && caret == other.caret && selections == other.selections;
  }
};

void PrintTo(const State& state, std::ostream* out) {
  *out << '"' << std::string(state.text.begin(), state.text.end()) << "\" caret " << state.caret;
  for (auto [s, n] : state.selections) *out << " [" << s << "," << n << ")";
}

State StateOf(const CKL_TextEditEngine& engine) {
  State state;
  state.text = TextOf(engine);
  CKL_RectF box;
  state.caret = engine.GetCaretBox(box);
  for (KL_INT32 i = 0; i < engine.CountSelections(); ++i) {
    KL_INT32 start = 0;
    const KL_INT32 count = engine.GetSelection(i, start);
    state.selections.emplace_back(start, count);
  }
  return state;
}

enum class Do { kCaret, kType, kBackspace, kForwardDelete, kSelect, kShiftMove, kRemove };

struct Action {
  Action(Do w, KL_INT32 first = 0, KL_INT32 second = 0, std::u16string typed = {})
      : what(w), a(first), b(second), text(std::move(typed)) {}
  Do what;
  KL_INT32 a;
  KL_INT32 b;
  std::u16string text;
};

struct Session {
  const char* name;
  KL_UINT32 edit_styles;
  KL_UINT32 layout_styles;
  KL_INT32 limit;
  KL_FLOAT width;
  std::u16string start_text;
  std::vector<Action> actions;
  std::u16string end_text;
};

void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

class TextEditSessionTest : public ::testing::TestWithParam<Session> {
 protected:
  void SetUp() override {
    if (!EditTestFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
};

void Perform(CKL_TextEditEngine& engine, const Action& action) {
  switch (action.what) {
    case Do::kCaret:
      engine.SetCaretPos(action.a, true);
      break;
    case Do::kType:
      Type(engine, action.text);
      break;
    case Do::kBackspace:
      engine.Delete(engine.GetCaretPos(), true);
      break;
    case Do::kForwardDelete:
      engine.Delete(engine.GetCaretPos(), false);
      break;
    case Do::kSelect:
      engine.AddSelection(action.a, action.b);
      break;
    case Do::kShiftMove:
      for (KL_INT32 i = 0; i < action.b; ++i) engine.MoveCaret(action.a, true);
      break;
    case Do::kRemove:
      engine.Remove(action.a, action.b);
      break;
  }
}

bool Edits(const Action& action) {
  return action.what == Do::kType || action.what == Do::kBackspace ||
         action.what == Do::kForwardDelete || action.what == Do::kRemove;
}

TEST_P(TextEditSessionTest, UndoAndRedoRestoreEveryState) {
  const Session& session = GetParam();
  TextEditRecordingSink sink;
  KL_TextEditParams params = EditTestParams(&sink, session.edit_styles, session.width, 3);
  params.layout_styles = session.layout_styles;
  EnginePtr engine(KL_CreateTextEditEngine());
  engine->SetTextLimit(session.limit);
  engine->SetParams(params);
  engine->SetText(
      CKL_WideString(session.start_text.data(), static_cast<int>(session.start_text.size())));
  LayOut(*engine);
  State before;
  bool first_edit = true;
  State after;
  for (const Action& action : session.actions) {
    if (Edits(action) && first_edit) {
      before = StateOf(*engine);
      first_edit = false;
    }
    Perform(*engine, action);
    if (Edits(action)) after = StateOf(*engine);
    ASSERT_EQ(sink.OpenPageUses(), 0);
    // Pages follow the lines.
    KL_INT32 lines = 0;
    for (KL_INT32 i = 0; i < engine->CountParagraphs(); ++i)
      lines += engine->GetParagraph(i)->GetLineCount();
    ASSERT_EQ(engine->CountPages(), (lines - 1) / 3 + 1);
    ASSERT_EQ(sink.last_page_count, engine->CountPages());
  }
  EXPECT_EQ(after.text, session.end_text);
  const bool no_undo = session.edit_styles & KL_TEXTEDIT_STYLE_NOUNDO;
  if (no_undo) {
    EXPECT_TRUE(sink.records.empty());
    return;
  }
  ASSERT_FALSE(sink.records.empty());
  const auto records = sink.records;
  for (size_t i = records.size(); i-- > 0;)
    ASSERT_TRUE(engine->Undo(records[i].data(), static_cast<KL_INT32>(records[i].size())));
  EXPECT_EQ(StateOf(*engine), before);
  for (const auto& record : records)
    ASSERT_TRUE(engine->Redo(record.data(), static_cast<KL_INT32>(record.size())));
  EXPECT_EQ(StateOf(*engine), after);
  EXPECT_EQ(sink.records.size(), records.size());
  EXPECT_EQ(sink.OpenPageUses(), 0);
}

constexpr KL_UINT32 kMulti = KL_TEXTEDIT_STYLE_MULTILINE | KL_TEXTEDIT_STYLE_AUTOWRAP;

const Session kSessions[] = {
    {"MultiLineTyping",
     kMulti,
     0,
     0,
     80,
     u"first line\nsecond",
     {{Do::kCaret, 5},
      {Do::kType, 0, 0, u"!"},
      {Do::kType, 0, 0, u"\r\nnew paragraph with words that wrap"},
      {Do::kBackspace},
      {Do::kCaret, 0},
      {Do::kForwardDelete},
      {Do::kType, 0, 0, u"F"}},
     u"First!\nnew paragraph with words that wra line\nsecond"},
    {"MultiLinePasteOverSelection",
     kMulti,
     0,
     0,
     120,
     u"one two three\nfour five",
     {{Do::kCaret, 8},
      {Do::kShiftMove, KL_TEXTEDIT_MOVE_NEXTCHAR, 5},
      {Do::kType, 0, 0, u"3\n3"},
      {Do::kSelect, 0, 4},
      {Do::kBackspace},
      {Do::kRemove, 2, 3}},
     u"tw\n3\nfour five"},
    {"MultiLineSelectionOfSeveralRanges",
     kMulti,
     0,
     0,
     120,
     u"abcdefghij",
     {{Do::kCaret, 9}, {Do::kSelect, 1, 2}, {Do::kSelect, 5, 3}, {Do::kType, 0, 0, u"XY"}},
     u"aXYdeij"},
    {"SingleLine",
     0,
     0,
     0,
     100,
     u"name",
     {{Do::kCaret, 4},
      {Do::kType, 0, 0, u": Ann"},
      {Do::kShiftMove, KL_TEXTEDIT_MOVE_PREVCHAR, 3},
      {Do::kType, 0, 0, u"Bob"},
      {Do::kBackspace},
      {Do::kBackspace}},
     u"name: B"},
    {"Password",
     KL_TEXTEDIT_STYLE_PASSWORD,
     0,
     0,
     100,
     u"",
     {{Do::kType, 0, 0, u"s"},
      {Do::kType, 0, 0, u"3"},
      {Do::kType, 0, 0, u"cret"},
      {Do::kBackspace}},
     u"s3cre"},
    {"Comb",
     0,
     KL_TEXTEDIT_LAYOUT_COMB,
     6,
     60,
     u"12",
     {{Do::kCaret, 2}, {Do::kType, 0, 0, u"34567"}, {Do::kCaret, 0}, {Do::kForwardDelete}},
     u"23456"},
    {"Limited",
     kMulti,
     0,
     8,
     100,
     u"abc",
     {{Do::kCaret, 3},
      {Do::kType, 0, 0, u"defghijk"},
      {Do::kType, 0, 0, u"z"},
      {Do::kSelect, 0, 3},
      {Do::kType, 0, 0, u"XYZW"}},
     u"XYZdefgh"},
    {"FitChecked",
     KL_TEXTEDIT_STYLE_LIMITWIDTH,
     0,
     0,
     40,
     u"",
     {{Do::kType, 0, 0, u"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"},
      {Do::kBackspace},
      {Do::kBackspace},
      {Do::kType, 0, 0, u"."}},
     u"iiiiiiiiiiii."},
    {"NoUndo",
     kMulti | KL_TEXTEDIT_STYLE_NOUNDO,
     0,
     0,
     100,
     u"x",
     {{Do::kCaret, 1}, {Do::kType, 0, 0, u"yz"}, {Do::kBackspace}},
     u"xy"},
};

INSTANTIATE_TEST_SUITE_P(Sessions, TextEditSessionTest, ::testing::ValuesIn(kSessions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace texteditsession_test
