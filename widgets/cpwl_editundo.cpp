#include "widgets/cpwl_editundo.h"

#include "widgets/cpwl_editengineimp.h"

namespace editundo_detail {

CPWL_WordStyle WordStyleOrNone(const CPWL_WordStyle* style) {
  return style ? *style : CPWL_WordStyle();
}

CPWL_SectionStyle SectionStyleOrNone(const CPWL_SectionStyle* style) {
  return style ? *style : CPWL_SectionStyle();
}

}  // namespace editundo_detail

using editundo_detail::SectionStyleOrNone;
using editundo_detail::WordStyleOrNone;

// --- Insertions ---------------------------------------------------------------

CPWL_EditUndoInsertChar::CPWL_EditUndoInsertChar(CPWL_EditEngineImp* engine,
                                                 const CPWL_TextPosition& before,
                                                 const CPWL_TextPosition& after, KL_WORD character,
                                                 KL_INT32 charset, const CPWL_WordStyle* word_style)
    : engine_(engine),
      before_(before),
      after_(after),
      character_(character),
      charset_(charset),
      word_style_(WordStyleOrNone(word_style)),
      has_word_style_(word_style != nullptr) {}

void CPWL_EditUndoInsertChar::Redo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(before_);
  engine_->InsertCharImp(character_, charset_, has_word_style_ ? &word_style_ : nullptr, false,
                         true);
}

void CPWL_EditUndoInsertChar::Undo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(after_);
  engine_->BackspaceImp(false, true);
}

CPWL_EditUndoInsertBreak::CPWL_EditUndoInsertBreak(CPWL_EditEngineImp* engine,
                                                   const CPWL_TextPosition& before,
                                                   const CPWL_TextPosition& after,
                                                   const CPWL_SectionStyle* section_style,
                                                   const CPWL_WordStyle* word_style)
    : engine_(engine),
      before_(before),
      after_(after),
      section_style_(SectionStyleOrNone(section_style)),
      word_style_(WordStyleOrNone(word_style)),
      has_section_style_(section_style != nullptr),
      has_word_style_(word_style != nullptr) {}

void CPWL_EditUndoInsertBreak::Redo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(before_);
  engine_->InsertBreakImp(has_section_style_ ? &section_style_ : nullptr,
                          has_word_style_ ? &word_style_ : nullptr, false, true);
}

void CPWL_EditUndoInsertBreak::Undo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(after_);
  engine_->BackspaceImp(false, true);
}

CPWL_EditUndoInsertText::CPWL_EditUndoInsertText(CPWL_EditEngineImp* engine,
                                                 const CPWL_TextPosition& before,
                                                 const CPWL_TextPosition& after,
                                                 const CKL_WideString& text, KL_INT32 charset,
                                                 const CPWL_SectionStyle* section_style,
                                                 const CPWL_WordStyle* word_style)
    : engine_(engine),
      before_(before),
      after_(after),
      text_(text),
      charset_(charset),
      section_style_(SectionStyleOrNone(section_style)),
      word_style_(WordStyleOrNone(word_style)),
      has_section_style_(section_style != nullptr),
      has_word_style_(word_style != nullptr) {}

void CPWL_EditUndoInsertText::Redo() {
  if (!IsLast()) return;
  engine_->SelectNone();
  engine_->SetCaretPosition(before_);
  engine_->InsertTextImp(text_, charset_, has_section_style_ ? &section_style_ : nullptr,
                         has_word_style_ ? &word_style_ : nullptr, false, true);
}

void CPWL_EditUndoInsertText::Undo() {
  engine_->SelectNone();
  engine_->SetSelectionPositions(before_, after_);
  engine_->ClearImp(false, true);
}

// --- Removals -----------------------------------------------------------------

CPWL_EditUndoCharRemoval::CPWL_EditUndoCharRemoval(
    CPWL_EditEngineImp* engine, const CPWL_TextPosition& before, const CPWL_TextPosition& after,
    KL_WORD character, KL_INT32 charset, const CPWL_SectionStyle& section_style,
    const CPWL_WordStyle& word_style, bool joined_sections)
    : engine_(engine),
      before_(before),
      after_(after),
      character_(character),
      charset_(charset),
      section_style_(section_style),
      word_style_(word_style),
      joined_sections_(joined_sections) {}

void CPWL_EditUndoCharRemoval::Undo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(after_);
  if (joined_sections_)
    engine_->InsertBreakImp(&section_style_, &word_style_, false, true);
  else
    engine_->InsertCharImp(character_, charset_, &word_style_, false, true);
}

// A backspace that moved the caret into another section removed a break.
CPWL_EditUndoBackspace::CPWL_EditUndoBackspace(CPWL_EditEngineImp* engine,
                                               const CPWL_TextPosition& before,
                                               const CPWL_TextPosition& after, KL_WORD character,
                                               KL_INT32 charset,
                                               const CPWL_SectionStyle& section_style,
                                               const CPWL_WordStyle& word_style)
    : CPWL_EditUndoCharRemoval(engine, before, after, character, charset, section_style, word_style,
                               before.section != after.section) {}

void CPWL_EditUndoBackspace::Redo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(before_);
  engine_->BackspaceImp(false, true);
}

// A delete at the end of a section removed the break after it.
CPWL_EditUndoDelete::CPWL_EditUndoDelete(CPWL_EditEngineImp* engine,
                                         const CPWL_TextPosition& before,
                                         const CPWL_TextPosition& after, KL_WORD character,
                                         KL_INT32 charset, const CPWL_SectionStyle& section_style,
                                         const CPWL_WordStyle& word_style, bool section_end)
    : CPWL_EditUndoCharRemoval(engine, before, after, character, charset, section_style, word_style,
                               section_end) {}

void CPWL_EditUndoDelete::Redo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(before_);
  engine_->DeleteImp(false, true);
}

CPWL_EditUndoClearText::CPWL_EditUndoClearText(CPWL_EditEngineImp* engine,
                                               const CPWL_TextRange& range,
                                               const CKL_WideString& text)
    : engine_(engine), range_(range), text_(text) {}

void CPWL_EditUndoClearText::Redo() {
  engine_->SelectNone();
  engine_->SetSelectionPositions(range_.begin, range_.end);
  engine_->ClearImp(false, true);
}

void CPWL_EditUndoClearText::Undo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(range_.begin);
  engine_->InsertTextImp(text_, 1, nullptr, nullptr, false, true);
  engine_->SetSelectionPositions(range_.begin, range_.end);
}

CPWL_EditUndoClearChar::CPWL_EditUndoClearChar(
    CPWL_EditEngineImp* engine, const CPWL_TextPosition& before, const CPWL_TextPosition& after,
    const CPWL_TextRange& range, KL_WORD character, KL_INT32 charset,
    const CPWL_SectionStyle& section_style, const CPWL_WordStyle& word_style)
    : engine_(engine),
      before_(before),
      after_(after),
      range_(range),
      character_(character),
      charset_(charset),
      section_style_(section_style),
      word_style_(word_style) {}

void CPWL_EditUndoClearChar::Redo() {
  if (!IsLast()) return;
  engine_->SelectNone();
  engine_->SetSelectionPositions(range_.begin, range_.end);
  engine_->ClearImp(false, true);
}

void CPWL_EditUndoClearChar::Undo() {
  engine_->SelectNone();
  engine_->SetCaretPosition(before_);
  if (before_.section != after_.section)
    engine_->InsertBreakImp(&section_style_, &word_style_, false, false);
  else
    engine_->InsertCharImp(character_, charset_, &word_style_, false, false);
  if (IsFirst()) {
    engine_->PaintInsertText(range_.begin, range_.end);
    engine_->SetSelectionPositions(range_.begin, range_.end);
  }
}

// --- Styles -------------------------------------------------------------------

CPWL_EditUndoSetSectionStyle::CPWL_EditUndoSetSectionStyle(
    CPWL_EditEngineImp* engine, const CPWL_TextPosition& position, const CPWL_TextRange& range,
    KL_INT32 kind, const CPWL_SectionStyle& old_section, const CPWL_WordStyle& old_word,
    const CPWL_SectionStyle& new_section, const CPWL_WordStyle& new_word)
    : engine_(engine),
      position_(position),
      range_(range),
      kind_(kind),
      old_section_(old_section),
      old_word_(old_word),
      new_section_(new_section),
      new_word_(new_word) {}

void CPWL_EditUndoSetSectionStyle::Redo() {
  engine_->ApplySectionStyle(position_, kind_, new_section_, new_word_);
  if (IsLast()) engine_->PaintStyledRange(kind_, range_);
}

void CPWL_EditUndoSetSectionStyle::Undo() {
  engine_->ApplySectionStyle(position_, kind_, old_section_, old_word_);
  if (IsFirst()) engine_->PaintStyledRange(kind_, range_);
}

CPWL_EditUndoSetWordStyle::CPWL_EditUndoSetWordStyle(CPWL_EditEngineImp* engine,
                                                     const CPWL_TextPosition& position,
                                                     const CPWL_TextRange& range, KL_INT32 kind,
                                                     const CPWL_WordStyle& old_word,
                                                     const CPWL_WordStyle& new_word)
    : engine_(engine),
      position_(position),
      range_(range),
      kind_(kind),
      old_word_(old_word),
      new_word_(new_word) {}

void CPWL_EditUndoSetWordStyle::Redo() {
  engine_->ApplyWordStyle(position_, kind_, new_word_);
  if (IsLast()) engine_->PaintStyledRange(kind_, range_);
}

void CPWL_EditUndoSetWordStyle::Undo() {
  engine_->ApplyWordStyle(position_, kind_, old_word_);
  if (IsFirst()) engine_->PaintStyledRange(kind_, range_);
}

// --- Group and list ---------------------------------------------------------------

void CPWL_EditUndoGroup::AddItem(CPWL_EditUndoItem* item) {
  if (!item) return;
  item->SetFirst(false);
  item->SetLast(false);
  items_.emplace_back(item);
  if (title_.IsEmpty()) title_ = item->GetTitle();
}

void CPWL_EditUndoGroup::Close() {
  if (items_.empty()) return;
  items_.front()->SetFirst(true);
  items_.back()->SetLast(true);
}

void CPWL_EditUndoGroup::Redo() {
  for (auto& item : items_) item->Redo();
}

void CPWL_EditUndoGroup::Undo() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) (*it)->Undo();
}

void CPWL_EditUndoList::Add(CPWL_EditUndoItem* item) {
  if (!item) return;
  CPWL_EditUndoItemPtr owned(item);
  while (CountItems() > current_) items_.pop_back();
  if (CountItems() >= capacity_ && !items_.empty()) {
    items_.erase(items_.begin());
    complete_history_ = false;
  }
  items_.push_back(std::move(owned));
  current_ = CountItems();
  modified_ = current_ != 0;
}

void CPWL_EditUndoList::Undo() {
  if (current_ <= 0) return;
  working_ = true;
  items_[current_ - 1]->Undo();
  --current_;
  modified_ = current_ != 0;
  working_ = false;
}

void CPWL_EditUndoList::Redo() {
  if (current_ >= CountItems()) return;
  working_ = true;
  items_[current_]->Redo();
  ++current_;
  modified_ = current_ != 0;
  working_ = false;
}

void CPWL_EditUndoList::Reset() {
  while (!items_.empty()) items_.pop_back();
  current_ = 0;
}
