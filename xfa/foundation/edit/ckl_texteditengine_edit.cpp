// Setting, inserting, deleting and replacing text in the edit engine, with
// the paragraph upkeep, line ends, limits, fit checks and undo records.
#include <algorithm>

#include "base/ckl_archive.h"
#include "xfa/foundation/edit/ckl_texteditbuffer.h"
#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/foundation/edit/kl_texteditregistry.h"
#include "xfa/foundation/text/ckl_textout.h"

namespace {

constexpr KL_INT32 kRecordInsert = 0;
constexpr KL_INT32 kRecordDelete = 1;

}  // namespace

// Line ends

CKL_WideString CKL_TextEditEngine::ConvertLineEnds(const char16_t* text, KL_INT32 length,
                                                   bool* carry_cr, KL_INT32* first_style) const {
  CKL_WideString out;
  *first_style = 0;
  if (!text || length <= 0) return out;
  char16_t* units = out.GetBuffer(length);
  if (!units) return out;
  KL_INT32 n = 0;
  KL_INT32 i = 0;
  auto note = [first_style](KL_INT32 style) {
    if (*first_style == 0) *first_style = style;
  };
  // A CR that ended the previous block pairs with an LF starting this one.
  if (carry_cr && *carry_cr) {
    if (text[0] == 0x000A) {
      note(1);
      i = 1;
    } else {
      note(2);
    }
    *carry_cr = false;
  }
  for (; i < length; ++i) {
    const char16_t c = text[i];
    if (c == 0x000D) {
      units[n++] = paragraph_mark_;
      if (i + 1 < length) {
        if (text[i + 1] == 0x000A) {
          note(1);
          ++i;
        } else {
          note(2);
        }
      } else if (carry_cr) {
        *carry_cr = true;
      } else {
        note(2);
      }
    } else if (c == 0x000A) {
      units[n++] = paragraph_mark_;
      note(3);
    } else {
      units[n++] = c;
    }
  }
  out.ReleaseBuffer(n);
  return out;
}

void CKL_TextEditEngine::TakeLineEndStyle(KL_INT32 style) {
  if (style == 0 || !take_line_end_style_) return;
  line_end_style_ = style;
  take_line_end_style_ = false;
}

CKL_WideString CKL_TextEditEngine::RestoreLineEnds(const CKL_WideString& text) const {
  const KL_INT32 length = text.GetLength();
  KL_INT32 marks = 0;
  for (KL_INT32 i = 0; i < length; ++i) marks += text[i] == paragraph_mark_;
  if (marks == 0) return text;
  CKL_WideString out;
  char16_t* units = out.GetBuffer(length + (line_end_style_ == 1 ? marks : 0));
  if (!units) return text;
  KL_INT32 n = 0;
  for (KL_INT32 i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (c != paragraph_mark_) {
      units[n++] = c;
    } else if (line_end_style_ == 1) {
      units[n++] = 0x000D;
      units[n++] = 0x000A;
    } else {
      units[n++] = line_end_style_ == 3 ? 0x000A : 0x000D;
    }
  }
  out.ReleaseBuffer(n);
  return out;
}

// Whole-text operations

KL_INT32 CKL_TextEditEngine::SetText(const CKL_WideString& text) {
  EmptyText();
  KL_INT32 style = 0;
  CKL_WideString stored = ConvertLineEnds(text, text.GetLength(), nullptr, &style);
  TakeLineEndStyle(style);
  if (text_limit_ > 0 && stored.GetLength() > text_limit_) stored = stored.Left(text_limit_);
  if (!buffer_->SetText(stored, stored.GetLength())) buffer_->Clear(false);
  const char16_t mark = paragraph_mark_;
  buffer_->Insert(buffer_->GetTextLength(), &mark, 1);
  RebuildParagraphs();
  return 0;
}

void CKL_TextEditEngine::GetText(CKL_WideString& text, KL_INT32 start, KL_INT32 count) const {
  const KL_INT32 length = GetTextLength();
  start = std::clamp(start, 0, length);
  if (count < 0 || count > length - start) count = length - start;
  CKL_WideString stored;
  buffer_->GetRange(stored, start, count);
  text = RestoreLineEnds(stored);
}

// The text as it would become

KL_INT32 CKL_TextEditEngine::SelectedLength() const {
  KL_INT32 total = 0;
  for (const Range& range : selections_) total += range.count;
  return total;
}

CKL_WideString CKL_TextEditEngine::StoredWithoutSelections(KL_INT32& caret) const {
  CKL_WideString stored;
  buffer_->GetRange(stored, 0, GetTextLength());
  caret = caret_index_;
  if (selections_.empty()) return stored;
  caret = selections_.front().start;
  for (size_t i = selections_.size(); i-- > 0;)
    stored.Delete(selections_[i].start, selections_[i].count);
  return stored;
}

CKL_WideString CKL_TextEditEngine::TextAfterInsert(const CKL_WideString& chars) const {
  KL_INT32 at = 0;
  const CKL_WideString stored = StoredWithoutSelections(at);
  at = std::clamp(at, 0, stored.GetLength());
  return RestoreLineEnds(CKL_WideString(CKL_WideString(stored.Left(at), chars), stored.Mid(at)));
}

CKL_WideString CKL_TextEditEngine::TextAfterReplace(KL_INT32 start, KL_INT32 count,
                                                    const CKL_WideString& chars) const {
  CKL_WideString stored;
  buffer_->GetRange(stored, 0, GetTextLength());
  return RestoreLineEnds(
      CKL_WideString(CKL_WideString(stored.Left(start), chars), stored.Mid(start + count)));
}

bool CKL_TextEditEngine::Validate(const CKL_WideString& text) {
  if (!(params_.edit_styles & KL_TEXTEDIT_STYLE_VALIDATE) || !params_.event_sink) return true;
  return params_.event_sink->OnValidate(this, text);
}

bool CKL_TextEditEngine::Fits(const CKL_WideString& chars) {
  CKL_WideString text = TextAfterInsert(chars);
  if (IsPassword()) {
    char16_t* units = text.LockBuffer();
    for (KL_INT32 i = 0; units && i < text.GetLength(); ++i) units[i] = mask_char_;
  }
  text += u'\n';
  if (!fit_measure_) {
    fit_measure_.reset(KL_CreateTextOut());
    if (!fit_measure_) return true;
  }
  CKL_TextOut& measure = *fit_measure_;
  measure.SetLineSpace(params_.line_spacing);
  measure.SetFont(params_.font);
  measure.SetFontSize(params_.font_size);
  const bool wrap = params_.edit_styles & KL_TEXTEDIT_STYLE_AUTOWRAP;
  KL_UINT32 styles = 0;
  if (!(params_.edit_styles & KL_TEXTEDIT_STYLE_MULTILINE)) styles |= KL_TEXTOUT_SINGLELINE;
  if (wrap) styles |= KL_TEXTOUT_LINEWRAP;
  measure.SetStyles(styles);
  CKL_RectF box{0, 0, wrap ? params_.plate_width : 65535.0f, 65535.0f};
  measure.CalcLocalSize(text, text.GetLength(), box);
  if ((params_.edit_styles & KL_TEXTEDIT_STYLE_LIMITWIDTH) && box.width > params_.plate_width)
    return false;
  if ((params_.edit_styles & KL_TEXTEDIT_STYLE_LIMITHEIGHT) &&
      params_.line_spacing * static_cast<KL_FLOAT>(lines_per_page_) < box.height) {
    return false;
  }
  return true;
}

void CKL_TextEditEngine::TextOutDeleter::operator()(CKL_TextOut* text_out) const {
  text_out->Release();
}

// Paragraph upkeep

void CKL_TextEditEngine::EnsureCounted() {
  if (layout_valid_) return;
  total_lines_ = 0;
  for (auto& paragraph : paragraphs_) {
    RecountParagraph(*paragraph);
    total_lines_ += paragraph->line_count_;
  }
  ResizePages();
  layout_valid_ = true;
}

void CKL_TextEditEngine::SuspendPages() {
  if (GetPage(caret_page_) && params_.event_sink)
    params_.event_sink->OnPageUnload(this, caret_page_, 0);
  for (auto& page : pages_) {
    if (page->load_count_ <= 0) continue;
    page->suspended_loads_ = page->load_count_;
    page->load_count_ = 1;
    page->Unload();
  }
}

void CKL_TextEditEngine::ResumePages() {
  for (auto& page : pages_) {
    if (page->suspended_loads_ <= 0) continue;
    const KL_INT32 loads = page->suspended_loads_;
    page->suspended_loads_ = 0;
    if (page->Load()) page->load_count_ = loads;
  }
  if (GetPage(caret_page_) && params_.event_sink)
    params_.event_sink->OnPageLoad(this, caret_page_, 0);
}

void CKL_TextEditEngine::PagesChanged() {
  ResizePages();
  if (!pages_.empty()) caret_page_ = std::clamp(caret_page_, 0, CountPages() - 1);
}

bool CKL_TextEditEngine::InsertStored(KL_INT32 position, const char16_t* chars, KL_INT32 count) {
  if (count <= 0) return true;
  position = std::clamp(position, 0, GetTextLength());
  SuspendPages();
  if (buffer_->Insert(position, chars, count) < 0) {
    ResumePages();
    return false;
  }
  const KL_INT32 p = ParagraphOfChar(position);
  CKL_TextEditParagraph& paragraph = *paragraphs_[static_cast<size_t>(p)];
  const KL_INT32 offset = position - paragraph.first_;
  const KL_INT32 old_lines = std::max(paragraph.line_count_, 0);
  for (size_t i = static_cast<size_t>(p) + 1; i < paragraphs_.size(); ++i)
    paragraphs_[i]->first_ += count;
  std::vector<std::unique_ptr<CKL_TextEditParagraph>> added;
  KL_INT32 start = position;  // where the paragraph being closed starts
  bool split = false;
  const KL_INT32 tail = paragraph.length_ - offset;
  for (KL_INT32 i = 0; i < count; ++i) {
    if (chars[i] != paragraph_mark_) continue;
    if (!split) {
      paragraph.length_ = offset + i + 1;
      split = true;
    } else {
      added.push_back(
          std::make_unique<CKL_TextEditParagraph>(this, start, position + i + 1 - start));
    }
    start = position + i + 1;
  }
  KL_INT32 new_lines = 0;
  if (!split) {
    paragraph.length_ += count;
  } else {
    added.push_back(
        std::make_unique<CKL_TextEditParagraph>(this, start, position + count - start + tail));
  }
  RecountParagraph(paragraph);
  new_lines += paragraph.line_count_;
  for (auto& fresh : added) {
    RecountParagraph(*fresh);
    new_lines += fresh->line_count_;
  }
  paragraphs_.insert(paragraphs_.begin() + p + 1, std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
  total_lines_ += new_lines - old_lines;
  for (Range& range : selections_) {
    if (range.start >= position) range.start += count;
  }
  PagesChanged();
  ResumePages();
  return true;
}

void CKL_TextEditEngine::DeleteStored(KL_INT32 start, KL_INT32 count) {
  const KL_INT32 length = GetTextLength();
  start = std::clamp(start, 0, length);
  count = std::min(count, length - start);
  if (count <= 0) return;
  SuspendPages();
  const KL_INT32 first = ParagraphOfChar(start);
  KL_INT32 last = ParagraphOfChar(start + count - 1);
  const CKL_TextEditParagraph& last_paragraph = *paragraphs_[static_cast<size_t>(last)];
  // Deleting a paragraph's mark joins the next paragraph to it.
  if (start + count - 1 == last_paragraph.first_ + last_paragraph.length_ - 1 &&
      last + 1 < CountParagraphs()) {
    ++last;
  }
  KL_INT32 removed_lines = 0;
  KL_INT32 total_length = 0;
  for (KL_INT32 i = first; i <= last; ++i) {
    removed_lines += std::max(paragraphs_[static_cast<size_t>(i)]->line_count_, 0);
    total_length += paragraphs_[static_cast<size_t>(i)]->length_;
  }
  buffer_->Delete(start, count);
  paragraphs_.erase(paragraphs_.begin() + first + 1, paragraphs_.begin() + last + 1);
  CKL_TextEditParagraph& kept = *paragraphs_[static_cast<size_t>(first)];
  kept.length_ = total_length - count;
  RecountParagraph(kept);
  for (size_t i = static_cast<size_t>(first) + 1; i < paragraphs_.size(); ++i)
    paragraphs_[i]->first_ -= count;
  total_lines_ += kept.line_count_ - removed_lines;
  // Selections keep to the text that is left.
  std::vector<Range> kept_ranges;
  for (Range range : selections_) {
    const KL_INT32 range_end = range.start + range.count;
    const KL_INT32 cut_start = std::max(range.start, start);
    const KL_INT32 cut_end = std::min(range_end, start + count);
    if (cut_end > cut_start) range.count -= cut_end - cut_start;
    if (range.start > start) range.start = std::max(start, range.start - count);
    if (range.count > 0) kept_ranges.push_back(range);
  }
  selections_.swap(kept_ranges);
  PagesChanged();
  ResumePages();
}

// Undo records

void CKL_TextEditEngine::RecordInsert(KL_INT32 position, const CKL_WideString& chars) {
  if ((params_.edit_styles & KL_TEXTEDIT_STYLE_NOUNDO) || !params_.event_sink) return;
  CKL_ArchiveSaver record;
  record << kRecordInsert << id_ << position << chars;
  if (!record.IsFailed())
    params_.event_sink->OnAddUndoRecord(this, record.GetBuffer(), record.GetSize());
}

void CKL_TextEditEngine::RecordDelete(KL_INT32 position, KL_INT32 caret,
                                      const CKL_WideString& chars, bool reselect) {
  if ((params_.edit_styles & KL_TEXTEDIT_STYLE_NOUNDO) || !params_.event_sink) return;
  CKL_ArchiveSaver record;
  record << kRecordDelete << id_ << static_cast<int>(reselect) << position << caret << chars;
  if (!record.IsFailed())
    params_.event_sink->OnAddUndoRecord(this, record.GetBuffer(), record.GetSize());
}

void CKL_TextEditEngine::NotifyTextChanged() {
  if (params_.event_sink) params_.event_sink->OnTextChanged(this, last_change_);
}

void CKL_TextEditEngine::SetLastChange(KL_INT32 kind, const CKL_WideString& inserted,
                                       const CKL_WideString& deleted) {
  last_change_.kind = kind;
  last_change_.inserted = inserted;
  last_change_.deleted = deleted;
}

// Editing

void CKL_TextEditEngine::DeleteSelection() {
  const KL_INT32 first_start = selections_.front().start;
  CKL_WideString deleted;
  while (!selections_.empty()) {
    const Range range = selections_.back();
    selections_.pop_back();
    CKL_WideString text;
    buffer_->GetRange(text, range.start, range.count);
    RecordDelete(range.start, caret_index_, text, true);
    DeleteStored(range.start, range.count);
    deleted = CKL_WideString(text, deleted);
  }
  SetLastChange(KL_TEXTEDIT_CHANGE_DELETE, CKL_WideString(), deleted);
  NotifyTextChanged();
  if (params_.event_sink) params_.event_sink->OnSelectionChanged(this);
  PlaceCaret(first_start, true);
}

KL_INT32 CKL_TextEditEngine::Insert(KL_INT32 position, const char16_t* chars, KL_INT32 count) {
  (void)position;
  if (locked_) return KL_TEXTEDIT_LOCKED;
  EnsureCounted();
  KL_INT32 style = 0;
  CKL_WideString converted = ConvertLineEnds(chars, count, nullptr, &style);
  KL_INT32 n = converted.GetLength();
  if (n == 0) return KL_TEXTEDIT_OK;
  bool partial = false;
  if (text_limit_ > 0) {
    const KL_INT32 room = text_limit_ - (GetTextLength() - SelectedLength());
    if (room <= 0) return KL_TEXTEDIT_FULL;
    if (n > room) {
      n = room;
      partial = true;
    }
  }
  if (params_.edit_styles & (KL_TEXTEDIT_STYLE_LIMITHEIGHT | KL_TEXTEDIT_STYLE_LIMITWIDTH)) {
    if (!Fits(converted.Left(n))) {
      // The longest prefix that fits: what fits shrinks as characters are
      // added, so the bisection finds it.
      KL_INT32 fits = 0;
      KL_INT32 fails = n;
      while (fails - fits > 1) {
        const KL_INT32 mid = fits + (fails - fits) / 2;
        if (Fits(converted.Left(mid))) {
          fits = mid;
        } else {
          fails = mid;
        }
      }
      if (fits == 0) return KL_TEXTEDIT_FULL;
      n = fits;
      partial = true;
    }
  }
  if (n < converted.GetLength()) converted = converted.Left(n);
  if (!Validate(TextAfterInsert(converted))) return KL_TEXTEDIT_REFUSED;
  if (converted.Find(paragraph_mark_) >= 0) TakeLineEndStyle(style);
  if (!selections_.empty()) DeleteSelection();
  const KL_INT32 at = caret_index_;
  RecordInsert(at, converted);
  if (!InsertStored(at, converted, n)) return KL_TEXTEDIT_FULL;
  SetLastChange(KL_TEXTEDIT_CHANGE_INSERT, converted, CKL_WideString());
  NotifyTextChanged();
  const char16_t last = converted[n - 1];
  if (last == paragraph_mark_ || last == 0x000D || last == 0x000A) {
    PlaceCaret(at + n, true);
  } else {
    PlaceCaret(at + n - 1, false);
  }
  return partial ? KL_TEXTEDIT_PARTIAL : KL_TEXTEDIT_OK;
}

KL_INT32 CKL_TextEditEngine::Delete(KL_INT32 index, bool backspace) {
  if (locked_) return KL_TEXTEDIT_LOCKED;
  EnsureCounted();
  if (!selections_.empty()) {
    KL_INT32 caret = 0;
    if (!Validate(RestoreLineEnds(StoredWithoutSelections(caret)))) return KL_TEXTEDIT_REFUSED;
    DeleteSelection();
    return KL_TEXTEDIT_OK;
  }
  const KL_INT32 length = GetTextLength();
  index = std::clamp(index, 0, length);
  auto at = [this](KL_INT32 i) { return buffer_->GetCharAt(i); };
  KL_INT32 start, count;
  if (backspace) {
    if (index == 0) return KL_TEXTEDIT_BADRANGE;
    const bool pair = index >= 2 && at(index - 2) == 0x000D && at(index - 1) == 0x000A;
    count = pair ? 2 : 1;
    start = index - count;
  } else {
    if (index >= length) return KL_TEXTEDIT_FULL;
    const bool pair = index + 1 < length && at(index) == 0x000D && at(index + 1) == 0x000A;
    count = pair ? 2 : 1;
    start = index;
  }
  if (!Validate(TextAfterReplace(start, count, CKL_WideString()))) return KL_TEXTEDIT_REFUSED;
  CKL_WideString deleted;
  buffer_->GetRange(deleted, start, count);
  RecordDelete(start, caret_index_, deleted, false);
  SetLastChange(KL_TEXTEDIT_CHANGE_DELETE, CKL_WideString(), deleted);
  DeleteStored(start, count);
  if (backspace || start == 0) {
    PlaceCaret(start, true);
  } else {
    PlaceCaret(start - 1, false);
  }
  NotifyTextChanged();
  return KL_TEXTEDIT_OK;
}

KL_INT32 CKL_TextEditEngine::Remove(KL_INT32 start, KL_INT32 count) {
  if (locked_) return KL_TEXTEDIT_LOCKED;
  EnsureCounted();
  const KL_INT32 length = GetTextLength();
  start = std::clamp(start, 0, length);
  if (count < 0 || count > length - start) count = length - start;
  if (count == 0) return KL_TEXTEDIT_OK;
  if (!Validate(TextAfterReplace(start, count, CKL_WideString()))) return KL_TEXTEDIT_REFUSED;
  CKL_WideString deleted;
  buffer_->GetRange(deleted, start, count);
  RecordDelete(start, caret_index_, deleted, false);
  SetLastChange(KL_TEXTEDIT_CHANGE_DELETE, CKL_WideString(), deleted);
  DeleteStored(start, count);
  NotifyTextChanged();
  PlaceCaret(start, true);
  return KL_TEXTEDIT_OK;
}

KL_INT32 CKL_TextEditEngine::Replace(KL_INT32 start, KL_INT32 count, const CKL_WideString& text) {
  if (locked_) return KL_TEXTEDIT_LOCKED;
  const KL_INT32 length = GetTextLength();
  if (start < 0 || count < 0 || start > length - count) return KL_TEXTEDIT_BADRANGE;
  EnsureCounted();
  KL_INT32 style = 0;
  const CKL_WideString converted = ConvertLineEnds(text, text.GetLength(), nullptr, &style);
  if (!Validate(TextAfterReplace(start, count, converted))) return KL_TEXTEDIT_REFUSED;
  TakeLineEndStyle(style);
  selections_.clear();
  anchor_ = -1;
  CKL_WideString deleted;
  buffer_->GetRange(deleted, start, count);
  if (count > 0) DeleteStored(start, count);
  if (!converted.IsEmpty()) InsertStored(start, converted, converted.GetLength());
  SetLastChange(KL_TEXTEDIT_CHANGE_REPLACE, text, deleted);
  caret_index_ = std::min(caret_index_, GetTextLength());
  NotifyTextChanged();
  return KL_TEXTEDIT_OK;
}

// Undo and redo

bool CKL_TextEditEngine::Undo(const KL_BYTE* record, KL_INT32 size) {
  return ReplayRecord(record, size, true);
}

bool CKL_TextEditEngine::Redo(const KL_BYTE* record, KL_INT32 size) {
  return ReplayRecord(record, size, false);
}

bool CKL_TextEditEngine::ReplayRecord(const KL_BYTE* record, KL_INT32 size, bool undo) {
  if (!record || size <= 0) return false;
  CKL_ArchiveLoader archive(record, size);
  int kind = -1, id = 0, reselect = 0, position = -1, caret = 0;
  CKL_WideString text;
  archive >> kind >> id;
  CKL_TextEditEngine* engine = KL_FindTextEditEngine(id);
  if (!engine || engine->locked_ || (engine->params_.edit_styles & KL_TEXTEDIT_STYLE_NOUNDO))
    return false;
  if (kind == kRecordInsert) {
    archive >> position >> text;
  } else if (kind == kRecordDelete) {
    archive >> reselect >> position >> caret >> text;
  } else {
    return false;
  }
  const KL_INT32 length = engine->GetTextLength();
  const KL_INT32 count = text.GetLength();
  if (count == 0 || position < 0 || position > length || caret < 0) return false;
  // Text the record takes away must be there.
  const bool removes = (kind == kRecordInsert) == undo;
  if (removes && count > length - position) return false;
  return engine->ApplyRecord(kind == kRecordInsert, undo, reselect == 1, position, caret, text);
}

bool CKL_TextEditEngine::ApplyRecord(bool insertion, bool undo, bool reselect, KL_INT32 position,
                                     KL_INT32 caret, const CKL_WideString& text) {
  EnsureCounted();
  const KL_INT32 count = text.GetLength();
  if (insertion == undo) {
    // The record's text leaves the text.
    if (undo) ClearSelections();
    DeleteStored(position, count);
    if (reselect) RemoveSelection(position, count);
    SetLastChange(KL_TEXTEDIT_CHANGE_DELETE, CKL_WideString(), text);
    PlaceCaret(position, true);
  } else {
    // The record's text comes back. Undoing a deleted selection range keeps
    // the ranges restored before it, so a whole selection comes back.
    if (undo && !reselect) ClearSelections();
    if (!InsertStored(position, text, count)) return false;
    if (reselect && undo) AddSelection(position, count);
    SetLastChange(KL_TEXTEDIT_CHANGE_INSERT, text, CKL_WideString());
    PlaceCaret(undo ? caret : position + count, true);
  }
  NotifyTextChanged();
  return true;
}
