// Random operation sequences on engines with random parameters, each step
// checked against a plain string model with the same line-end rules, and
// the engine's paragraphs, lines and pages checked against a layout made
// from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_archive.h"
#include "xfa/foundation/edit/ckl_texteditbuffer.h"
#include "xfa/foundation/edit/tests/edit_test_support.h"

namespace texteditmodel_test {

namespace {

struct Model {
  std::u16string stored;  // line ends as the mark U+000A
  KL_INT32 style = 0;
  bool take_style = true;
  KL_INT32 limit = 0;
  KL_INT32 caret = 0;
  std::vector<std::pair<KL_INT32, KL_INT32>> selections;

  // Line ends to marks; the first line end's style.
  static std::u16string Convert(const std::u16string& in, KL_INT32* first_style) {
    std::u16string out;
    *first_style = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      if (in[i] == u'\r') {
        out += u'\n';
        const bool pair = i + 1 < in.size() && in[i + 1] == u'\n';
        if (!*first_style) *first_style = pair ? 1 : 2;
        if (pair) ++i;
      } else if (in[i] == u'\n') {
        out += u'\n';
        if (!*first_style) *first_style = 3;
      } else {
        out += in[i];
      }
    }
    return out;
  }
  void Take(KL_INT32 first_style) {
    if (first_style && take_style) {
      style = first_style;
      take_style = false;
    }
  }
  std::u16string Restore(const std::u16string& text) const {
    std::u16string out;
    for (char16_t c : text) {
      if (c != u'\n') {
        out += c;
      } else if (style == 1) {
        out += u"\r\n";
      } else {
        out += style == 3 ? u"\n" : u"\r";
      }
    }
    return out;
  }
  std::u16string WithoutSelections(KL_INT32* at) const {
    std::u16string text = stored;
    *at = selections.empty() ? caret : selections.front().first;
    for (size_t i = selections.size(); i-- > 0;)
      text.erase(static_cast<size_t>(selections[i].first),
                 static_cast<size_t>(selections[i].second));
    return text;
  }
  KL_INT32 SelectedLength() const {
    KL_INT32 total = 0;
    for (auto [s, n] : selections) total += n;
    return total;
  }
  KL_INT32 Length() const { return static_cast<KL_INT32>(stored.size()); }
};

// Refuses any text with two z's in a row.
bool Acceptable(const std::u16string& text) { return text.find(u"zz") == std::u16string::npos; }

class ModelRun {
 public:
  ModelRun(unsigned seed) : random_(seed) {}

  void Run(int steps) {
    MakeEngine();
    for (int step = 0; step < steps && !::testing::Test::HasFatalFailure(); ++step) {
      Step();
      Check();
    }
  }

 private:
  KL_INT32 Uniform(KL_INT32 n) {
    return n <= 0 ? 0 : static_cast<KL_INT32>(random_() % static_cast<unsigned>(n));
  }
  bool Chance(int percent) { return Uniform(100) < percent; }

  std::u16string RandomText(KL_INT32 max_length) {
    static const char16_t kUnits[] = u"abz \r\n.'\u05D0\u0628\u4E00x9\t";
    std::u16string text;
    const KL_INT32 length = Uniform(max_length + 1);
    for (KL_INT32 i = 0; i < length; ++i)
      text += kUnits[Uniform(static_cast<KL_INT32>(std::size(kUnits)) - 1)];
    return text;
  }

  void MakeEngine() {
    params_ = EditTestParams(&sink_, 0, static_cast<KL_FLOAT>(20 + Uniform(200)), 1 + Uniform(5));
    if (Chance(60)) params_.edit_styles |= KL_TEXTEDIT_STYLE_MULTILINE;
    if (Chance(60)) params_.edit_styles |= KL_TEXTEDIT_STYLE_AUTOWRAP;
    if (Chance(15)) params_.edit_styles |= KL_TEXTEDIT_STYLE_LIMITWIDTH;
    if (Chance(15)) params_.edit_styles |= KL_TEXTEDIT_STYLE_LIMITHEIGHT;
    if (Chance(15)) params_.edit_styles |= KL_TEXTEDIT_STYLE_PASSWORD;
    if (Chance(30)) params_.edit_styles |= KL_TEXTEDIT_STYLE_VALIDATE;
    if (Chance(10)) params_.edit_styles |= KL_TEXTEDIT_STYLE_NOUNDO;
    if (Chance(10)) params_.layout_styles |= KL_TEXTEDIT_LAYOUT_COMB;
    if (Chance(20)) params_.layout_styles |= KL_TEXTEDIT_LAYOUT_EXPANDTAB;
    params_.alignment = static_cast<KL_UINT32>(Uniform(4));
    sink_.validator = Acceptable;
    engine_.reset(KL_CreateTextEditEngine());
    model_ = Model();
    if (Chance(30)) model_.limit = 1 + Uniform(30);
    engine_->SetTextLimit(model_.limit);
    if (Chance(50)) engine_->SetBufferChunkSize(1 + Uniform(6));
    engine_->SetParams(params_);
    SetText(RandomText(40));
    undo_.clear();
    redo_.clear();
  }

  void SetText(const std::u16string& text) {
    engine_->SetText(CKL_WideString(text.data(), static_cast<int>(text.size())));
    LayOut(*engine_);
    KL_INT32 style = 0;
    model_.stored = Model::Convert(text, &style);
    model_.Take(style);
    if (model_.limit > 0 && model_.Length() > model_.limit)
      model_.stored.resize(static_cast<size_t>(model_.limit));
    model_.caret = 0;
    model_.selections.clear();
  }

  bool Validating() const { return params_.edit_styles & KL_TEXTEDIT_STYLE_VALIDATE; }
  bool FitChecked() const {
    return params_.edit_styles & (KL_TEXTEDIT_STYLE_LIMITWIDTH | KL_TEXTEDIT_STYLE_LIMITHEIGHT);
  }

  // Takes the caret and selection the engine reports after a move, after
  // checking that they are sound.
  void AdoptCaretAndSelection() {
    model_.caret = engine_->GetCaretPos();
    ASSERT_GE(model_.caret, 0);
    ASSERT_LE(model_.caret, model_.Length());
    model_.selections.clear();
    KL_INT32 end = 0;
    for (KL_INT32 i = 0; i < engine_->CountSelections(); ++i) {
      KL_INT32 start = 0;
      const KL_INT32 count = engine_->GetSelection(i, start);
      ASSERT_GE(start, end);
      ASSERT_GT(count, 0);
      end = start + count;
      ASSERT_LE(end, model_.Length());
      model_.selections.emplace_back(start, count);
    }
  }

  void KeepRecords() {
    for (auto& record : sink_.records) undo_.push_back(std::move(record));
    if (!sink_.records.empty()) redo_.clear();
    sink_.records.clear();
  }

  // What a record does to the model's text, forwards or backwards.
  void ApplyRecord(const std::vector<uint8_t>& record, bool undo) {
    CKL_ArchiveLoader archive(record.data(), static_cast<int>(record.size()));
    int kind = -1, id = 0, reselect = 0, position = 0, caret = 0;
    CKL_WideString text;
    archive >> kind >> id;
    if (kind == 0) {
      archive >> position >> text;
    } else {
      archive >> reselect >> position >> caret >> text;
    }
    const std::u16string units(static_cast<const char16_t*>(text), text.GetLength());
    if ((kind == 0) == undo) {
      model_.stored.erase(static_cast<size_t>(position), units.size());
    } else {
      model_.stored.insert(static_cast<size_t>(position), units);
    }
  }

  void Step() {
    const KL_INT32 op = Uniform(13);
    const KL_INT32 length = model_.Length();
    switch (op) {
      case 0:
      case 1:
      case 2: {  // typing or pasting at the caret
        const std::u16string text = RandomText(op == 2 ? 12 : 2);
        const KL_INT32 result = Type(*engine_, text);
        KL_INT32 style = 0;
        const std::u16string converted = Model::Convert(text, &style);
        KL_INT32 at = 0;
        const std::u16string rest = model_.WithoutSelections(&at);
        if (converted.empty()) {
          ASSERT_EQ(result, KL_TEXTEDIT_OK);
        } else if (result == KL_TEXTEDIT_OK || result == KL_TEXTEDIT_PARTIAL) {
          const KL_INT32 kept = engine_->GetTextLength() - static_cast<KL_INT32>(rest.size());
          ASSERT_GT(kept, 0) << "result " << result << " typed " << text.size() << " caret " << at;
          ASSERT_LE(kept, static_cast<KL_INT32>(converted.size()));
          ASSERT_EQ(result == KL_TEXTEDIT_PARTIAL, kept < static_cast<KL_INT32>(converted.size()));
          if (!FitChecked()) {
            const KL_INT32 room = model_.limit > 0
                                      ? model_.limit - static_cast<KL_INT32>(rest.size())
                                      : static_cast<KL_INT32>(converted.size());
            ASSERT_EQ(kept, std::min(room, static_cast<KL_INT32>(converted.size())));
          }
          const std::u16string piece = converted.substr(0, static_cast<size_t>(kept));
          if (piece.find(u'\n') != std::u16string::npos) model_.Take(style);
          model_.stored = rest.substr(0, static_cast<size_t>(at)) + piece +
                          rest.substr(static_cast<size_t>(at));
          model_.caret = at + kept;
          model_.selections.clear();
        } else {
          ASSERT_TRUE(result == KL_TEXTEDIT_FULL || result == KL_TEXTEDIT_REFUSED) << result;
          if (result == KL_TEXTEDIT_REFUSED) {
            ASSERT_TRUE(Validating());
          }
          if (result == KL_TEXTEDIT_FULL && !FitChecked()) {
            ASSERT_GT(model_.limit, 0);
            ASSERT_GE(static_cast<KL_INT32>(rest.size()), model_.limit);
          }
        }
        KeepRecords();
        break;
      }
      case 3:
      case 4: {  // backspace and forward delete at the caret
        const bool backspace = op == 3;
        const KL_INT32 result = engine_->Delete(model_.caret, backspace);
        KL_INT32 at = 0;
        std::u16string after;
        KL_INT32 expected = KL_TEXTEDIT_OK;
        if (!model_.selections.empty()) {
          after = model_.WithoutSelections(&at);
        } else if (backspace && model_.caret == 0) {
          expected = KL_TEXTEDIT_BADRANGE;
        } else if (!backspace && model_.caret == length) {
          expected = KL_TEXTEDIT_FULL;
        } else {
          at = backspace ? model_.caret - 1 : model_.caret;
          after = model_.stored;
          after.erase(static_cast<size_t>(at), 1);
        }
        if (expected == KL_TEXTEDIT_OK && Validating() && !Acceptable(model_.Restore(after)))
          expected = KL_TEXTEDIT_REFUSED;
        ASSERT_EQ(result, expected);
        if (expected == KL_TEXTEDIT_OK) {
          model_.stored = after;
          model_.caret = at;
          model_.selections.clear();
        }
        KeepRecords();
        break;
      }
      case 5: {  // removing a range
        const KL_INT32 start = Uniform(length + 1);
        const KL_INT32 count = Chance(20) ? -1 : Uniform(length - start + 1);
        const KL_INT32 n = count < 0 ? length - start : count;
        std::u16string after = model_.stored;
        after.erase(static_cast<size_t>(start), static_cast<size_t>(n));
        const KL_INT32 result = engine_->Remove(start, count);
        if (n > 0 && Validating() && !Acceptable(model_.Restore(after))) {
          ASSERT_EQ(result, KL_TEXTEDIT_REFUSED);
        } else {
          ASSERT_EQ(result, KL_TEXTEDIT_OK);
          if (n > 0) {
            model_.stored = after;
            model_.caret = start;
            AdoptCaretAndSelection();
          }
        }
        KeepRecords();
        break;
      }
      case 6: {  // replacing a range, sometimes a bad one
        const KL_INT32 start = Uniform(length + 2) - (Chance(5) ? 1 : 0);
        const KL_INT32 count = Uniform(length + 2);
        const std::u16string text = RandomText(5);
        const KL_INT32 result = engine_->Replace(
            start, count, CKL_WideString(text.data(), static_cast<int>(text.size())));
        if (start < 0 || start + count > length) {
          ASSERT_EQ(result, KL_TEXTEDIT_BADRANGE);
          break;
        }
        KL_INT32 style = 0;
        const std::u16string converted = Model::Convert(text, &style);
        std::u16string after = model_.stored;
        after.replace(static_cast<size_t>(start), static_cast<size_t>(count), converted);
        if (Validating() && !Acceptable(model_.Restore(after))) {
          ASSERT_EQ(result, KL_TEXTEDIT_REFUSED);
          break;
        }
        ASSERT_EQ(result, KL_TEXTEDIT_OK);
        ASSERT_TRUE(sink_.records.empty());
        model_.Take(style);
        model_.stored = after;
        model_.selections.clear();
        model_.caret = std::min(model_.caret, model_.Length());
        ASSERT_EQ(engine_->GetCaretPos(), model_.caret);
        break;
      }
      case 7: {  // selecting
        const KL_INT32 start = Uniform(length + 1);
        engine_->AddSelection(start, Uniform(length - start + 1));
        AdoptCaretAndSelection();
        break;
      }
      case 8: {  // caret moves, with or without extending
        static const KL_INT32 kDirections[] = {1, 2, 3, 4, 7, 8, 9, 10, 13, 14};
        const KL_INT32 direction = kDirections[Uniform(10)];
        const bool extend = Chance(30);
        const KL_INT32 before = model_.caret;
        engine_->MoveCaret(direction, extend);
        AdoptCaretAndSelection();
        KL_INT32 expected = model_.caret;
        if (direction == 1) expected = std::max(before - 1, 0);
        if (direction == 2) expected = std::min(before + 1, length);
        if (direction == 13) expected = 0;
        if (direction == 14) expected = length;
        ASSERT_EQ(model_.caret, expected) << "direction " << direction;
        break;
      }
      case 9:
      case 10: {  // undo and redo of the records the sink kept
        const bool undo = op == 9;
        std::vector<std::vector<uint8_t>>& from = undo ? undo_ : redo_;
        if (from.empty()) break;
        const std::vector<uint8_t> record = from.back();
        from.pop_back();
        const bool applied =
            undo ? engine_->Undo(record.data(), static_cast<KL_INT32>(record.size()))
                 : engine_->Redo(record.data(), static_cast<KL_INT32>(record.size()));
        ASSERT_TRUE(sink_.records.empty());
        if (applied) {
          ++undone;
          ApplyRecord(record, undo);
          (undo ? redo_ : undo_).push_back(record);
          AdoptCaretAndSelection();
        }
        break;
      }
      case 11:
        SetText(RandomText(30));
        break;
      case 12:
        ASSERT_EQ(engine_->CompactBuffer(nullptr), 1);
        break;
      default:
        break;
    }
  }

  void Check() {
    ++checks;
    if (engine_->CountSelections() > 0) ++with_selection;
    if (engine_->CountPages() > 1) ++multi_page;
    ASSERT_EQ(TextOf(*engine_), model_.Restore(model_.stored));
    ASSERT_EQ(engine_->GetCaretPos(), model_.caret);
    ASSERT_EQ(engine_->CountSelections(), static_cast<KL_INT32>(model_.selections.size()));
    // Paragraphs tile the buffer; their lines make up the total.
    KL_INT32 next = 0;
    KL_INT32 lines = 0;
    std::vector<KL_INT32> counts;
    for (KL_INT32 i = 0; i < engine_->CountParagraphs(); ++i) {
      const CKL_TextEditParagraph* paragraph = engine_->GetParagraph(i);
      ASSERT_EQ(paragraph->GetFirstChar(), next);
      next += paragraph->GetLength();
      lines += paragraph->GetLineCount();
      counts.push_back(paragraph->GetLineCount());
    }
    ASSERT_EQ(next, engine_->GetBuffer()->GetTextLength());
    ASSERT_EQ(lines, engine_->GetTotalLines());
    ASSERT_EQ(engine_->CountPages(), (lines - 1) / params_.lines_per_page + 1);
    // The same text laid out from scratch.
    EnginePtr fresh(KL_CreateTextEditEngine());
    fresh->SetTextLimit(model_.limit);
    KL_TextEditParams quiet = params_;
    quiet.event_sink = nullptr;
    fresh->SetParams(quiet);
    fresh->SetTextLimit(0);
    const std::u16string text = TextOf(*engine_);
    fresh->SetText(CKL_WideString(text.data(), static_cast<int>(text.size())));
    LayOut(*fresh);
    std::vector<KL_INT32> fresh_counts;
    for (KL_INT32 i = 0; i < fresh->CountParagraphs(); ++i)
      fresh_counts.push_back(fresh->GetParagraph(i)->GetLineCount());
    ASSERT_EQ(counts, fresh_counts);
    ASSERT_EQ(fresh->CountPages(), engine_->CountPages());
    ASSERT_EQ(sink_.OpenPageUses(), 0);
  }

 public:
  static inline int checks = 0;
  static inline int with_selection = 0;
  static inline int multi_page = 0;
  static inline int undone = 0;

 private:
  std::mt19937 random_;
  TextEditRecordingSink sink_;
  KL_TextEditParams params_;
  EnginePtr engine_;
  Model model_;
  std::vector<std::vector<uint8_t>> undo_;
  std::vector<std::vector<uint8_t>> redo_;
};

TEST(TextEditModelTest, RandomSequencesMatchAStringModel) {
  if (!EditTestFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
  for (unsigned seed = 1; seed <= 10000; ++seed) {
    SCOPED_TRACE(seed);
    ModelRun run(seed);
    run.Run(12);
    if (::testing::Test::HasFatalFailure()) return;
  }
  std::printf("%d steps checked: %d with a selection, %d with pages, %d records replayed\n",
              ModelRun::checks, ModelRun::with_selection, ModelRun::multi_page, ModelRun::undone);
}

}  // namespace

}  // namespace texteditmodel_test
