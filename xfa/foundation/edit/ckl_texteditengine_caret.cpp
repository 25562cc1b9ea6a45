// The caret and the selection of the edit engine.
#include <algorithm>
#include <cstdlib>

#include "xfa/foundation/edit/ckl_texteditbuffer.h"
#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"

void CKL_TextEditEngine::UsePage(KL_INT32 page) {
  if (params_.event_sink) params_.event_sink->OnPageLoad(this, page, 0);
  if (CKL_TextEditPage* p = GetPage(page)) p->Load();
}

void CKL_TextEditEngine::DoneWithPage(KL_INT32 page) {
  if (CKL_TextEditPage* p = GetPage(page)) p->Unload();
  if (params_.event_sink) params_.event_sink->OnPageUnload(this, page, 0);
}

void CKL_TextEditEngine::UpdateCaretPage(KL_INT32 index) {
  if (pages_.empty()) return;
  if (CKL_TextEditPage* page = GetPage(caret_page_)) {
    UsePage(caret_page_);
    const bool holds =
        page->GetFirstChar() <= index && index < page->GetFirstChar() + page->GetCharCount();
    DoneWithPage(caret_page_);
    if (holds) return;
  }
  const KL_INT32 p = ParagraphOfChar(index);
  KL_INT32 lines_before = 0;
  for (KL_INT32 i = 0; i < p; ++i)
    lines_before += std::max(paragraphs_[static_cast<size_t>(i)]->line_count_, 0);
  CKL_TextEditParagraph* paragraph = paragraphs_[static_cast<size_t>(p)].get();
  LoadParagraph(paragraph);
  KL_INT32 line = 0;
  KL_INT32 first = 0, count = 0;
  while (paragraph->GetLineInfo(line, first, count) && index >= first + count &&
         line + 1 < paragraph->line_count_) {
    ++line;
  }
  UnloadParagraph(paragraph);
  const KL_INT32 page = std::clamp((lines_before + line) / lines_per_page_, 0,
                                   static_cast<KL_INT32>(pages_.size()) - 1);
  if (page != caret_page_) {
    caret_page_ = page;
    if (params_.event_sink) params_.event_sink->OnCaretPageChanged(this, caret_page_);
  }
}

void CKL_TextEditEngine::ComputeCaretBox(KL_INT32 index, bool before) {
  UpdateCaretPage(index);
  CKL_TextEditPage* page = GetPage(caret_page_);
  if (!page) return;
  UsePage(caret_page_);
  const bool comb = params_.layout_styles & KL_TEXTEDIT_LAYOUT_COMB;
  KL_INT32 at = index - page->GetFirstChar();
  // In combs the caret hugs the cell before it.
  if (comb && before && at > 0) {
    before = false;
    --at;
  }
  CKL_RectF box;
  const bool rtl = page->GetCharBox(at, box, comb) & 1;
  const bool far_side = rtl == before;
  if (!IsVertical()) {
    if (far_side) box.left += box.width - 1;
    if (box.width == 0 && box.left > 1) box.left -= 1;
    box.width = 1;
  } else {
    if (far_side) box.top += box.height - 1;
    if (box.height == 0 && box.top > 1) box.top -= 1;
    box.height = 1;
  }
  caret_box_ = box;
  DoneWithPage(caret_page_);
}

void CKL_TextEditEngine::PlaceCaret(KL_INT32 index, bool before, bool by_point) {
  index = std::clamp(index, 0, GetTextLength());
  if (!before && index >= GetTextLength()) before = true;
  ComputeCaretBox(index, before);
  caret_index_ = before ? index : index + 1;
  if (!by_point) preferred_ = IsVertical() ? caret_box_.top : caret_box_.left;
  if (params_.event_sink) params_.event_sink->OnCaretChanged(this, caret_page_, by_point);
}

KL_INT32 CKL_TextEditEngine::SetCaretPos(KL_INT32 index, bool before) {
  if (locked_ || !GetPage(caret_page_)) return 0;
  PlaceCaret(index, before);
  anchor_ = -1;
  return caret_index_;
}

KL_INT32 CKL_TextEditEngine::MoveCaretToPoint(const CKL_PointF& point) {
  if (locked_ || !GetPage(caret_page_)) return 0;
  UsePage(caret_page_);
  bool before = true;
  const KL_INT32 index = GetPage(caret_page_)->HitTest(point, before);
  DoneWithPage(caret_page_);
  PlaceCaret(index, before, true);
  anchor_ = -1;
  return caret_index_;
}

bool CKL_TextEditEngine::MoveCaretLine(bool up) {
  CKL_TextEditPage* page = GetPage(caret_page_);
  if (!page) return false;
  const bool vertical = IsVertical();
  const KL_FLOAT spacing = params_.line_spacing;
  CKL_PointF target;
  KL_FLOAT* along = nullptr;
  if (!vertical) {
    target = {preferred_, caret_box_.top + caret_box_.height / 2 + (up ? -spacing : spacing)};
    along = &target.y;
  } else {
    target = {caret_box_.left + caret_box_.width / 2 + (up ? -spacing : spacing), preferred_};
    along = &target.x;
  }
  UsePage(caret_page_);
  const CKL_RectF box = page->GetContentBox();
  DoneWithPage(caret_page_);
  const KL_FLOAT low = vertical ? box.left : box.top;
  const KL_FLOAT high = low + (vertical ? box.width : box.height);
  KL_INT32 page_index = caret_page_;
  if (*along < low || *along > high) {
    // Off this page: the same distance into the neighbouring page. Lines of
    // vertical text running right to left put the next page to the left.
    bool towards_next = !up;
    if (vertical && (params_.layout_styles & KL_TEXTEDIT_LAYOUT_REVERSELINE)) towards_next = up;
    const KL_INT32 next = caret_page_ + (towards_next ? 1 : -1);
    if (next < 0 || next >= CountPages()) return false;
    page_index = next;
    caret_page_ = next;
    if (params_.event_sink) params_.event_sink->OnCaretPageChanged(this, caret_page_);
    UsePage(caret_page_);
    const CKL_RectF next_box = GetPage(caret_page_)->GetContentBox();
    DoneWithPage(caret_page_);
    const KL_FLOAT next_low = vertical ? next_box.left : next_box.top;
    const KL_FLOAT next_high = next_low + (vertical ? next_box.width : next_box.height);
    *along = *along < low ? next_high + (*along - low) : next_low + (*along - high);
  }
  UsePage(page_index);
  bool before = true;
  const KL_INT32 index = GetPage(page_index)->HitTest(target, before);
  DoneWithPage(page_index);
  PlaceCaret(index, before, true);
  return true;
}

KL_INT32 CKL_TextEditEngine::LineStartOrEnd(KL_INT32 index, bool end) {
  CKL_TextEditParagraph* paragraph = paragraphs_[static_cast<size_t>(ParagraphOfChar(index))].get();
  LoadParagraph(paragraph);
  KL_INT32 line = 0, first = paragraph->first_, count = paragraph->length_;
  while (paragraph->GetLineInfo(line, first, count) && index >= first + count &&
         line + 1 < paragraph->line_count_) {
    ++line;
  }
  UnloadParagraph(paragraph);
  if (!end) return first;
  const KL_INT32 last = first + count - 1;
  const char16_t d = buffer_->GetCharAt(last);
  if (last <= GetTextLength() && (d == 0x000D || d == 0x000A || d == paragraph_mark_)) {
    if (d == 0x000A && count > 1 && buffer_->GetCharAt(last - 1) == 0x000D) return last - 1;
    return last;
  }
  return last + 1;
}

KL_INT32 CKL_TextEditEngine::MoveCaret(KL_INT32 direction, bool extend) {
  if (locked_ || !GetPage(caret_page_)) return 0;
  const bool had_selection = !selections_.empty();
  selections_.clear();
  if (!extend) {
    anchor_ = -1;
  } else if (anchor_ < 0) {
    anchor_ = caret_index_;
  }
  const KL_INT32 length = GetTextLength();
  const KL_INT32 index = caret_index_;
  auto at = [this](KL_INT32 i) { return buffer_->GetCharAt(i); };
  // Vertical text turns the arrows: left and right walk the lines.
  if (IsVertical() && direction >= 1 && direction <= 4)
    direction = direction <= 2 ? direction + 2 : direction - 2;
  switch (direction) {
    case KL_TEXTEDIT_MOVE_PREVCHAR: {
      KL_INT32 target = 0;
      if (index > 0)
        target = index >= 2 && at(index - 2) == 0x000D && at(index - 1) == 0x000A ? index - 2
                                                                                  : index - 1;
      PlaceCaret(target, true);
      break;
    }
    case KL_TEXTEDIT_MOVE_NEXTCHAR:
      if (index < length)
        PlaceCaret(at(index) == 0x000D && at(index + 1) == 0x000A ? index + 2 : index + 1, true);
      break;
    case KL_TEXTEDIT_MOVE_LINEUP:
    case KL_TEXTEDIT_MOVE_LINEDOWN:
      MoveCaretLine(direction == KL_TEXTEDIT_MOVE_LINEUP);
      break;
    case KL_TEXTEDIT_MOVE_LINESTART:
    case KL_TEXTEDIT_MOVE_LINEEND:
      PlaceCaret(LineStartOrEnd(index, direction == KL_TEXTEDIT_MOVE_LINEEND), true);
      break;
    case KL_TEXTEDIT_MOVE_PARASTART:
    case KL_TEXTEDIT_MOVE_PARAEND: {
      const CKL_TextEditParagraph& paragraph = *paragraphs_[static_cast<size_t>(
          ParagraphOfChar(std::min(index, buffer_->GetTextLength() - 1)))];
      KL_INT32 target = paragraph.first_;
      if (direction == KL_TEXTEDIT_MOVE_PARAEND) {
        target = paragraph.first_ + paragraph.length_ - 1;
        if (paragraph.length_ > 1 && at(target) == 0x000A && at(target - 1) == 0x000D) --target;
      }
      PlaceCaret(target, true);
      break;
    }
    case KL_TEXTEDIT_MOVE_TEXTSTART:
      PlaceCaret(0, true);
      break;
    case KL_TEXTEDIT_MOVE_TEXTEND:
      PlaceCaret(length, true);
      break;
    default:
      break;
  }
  if (extend && anchor_ != caret_index_) {
    AddSelection(std::min(anchor_, caret_index_), std::abs(anchor_ - caret_index_));
  } else if (had_selection && params_.event_sink) {
    params_.event_sink->OnSelectionChanged(this);
  }
  return caret_index_;
}

// Selection

void CKL_TextEditEngine::AddSelection(KL_INT32 start, KL_INT32 count) {
  const KL_INT32 length = GetTextLength();
  if (count == -1) count = length - start;
  if (start < 0 || count <= 0 || start > length - count) return;
  const Range range{start, count};
  const KL_INT32 end = start + count;
  if (selections_.empty() || start >= selections_.back().start + selections_.back().count) {
    selections_.push_back(range);
  } else {
    size_t i = 0;
    while (i < selections_.size() && selections_[i].start + selections_[i].count <= start) ++i;
    if (end <= selections_[i].start) {
      selections_.insert(selections_.begin() + static_cast<std::ptrdiff_t>(i), range);
    } else {
      // Every range the new one meets gives way to it.
      size_t j = i;
      while (j < selections_.size() && selections_[j].start < end) ++j;
      selections_.erase(selections_.begin() + static_cast<std::ptrdiff_t>(i),
                        selections_.begin() + static_cast<std::ptrdiff_t>(j));
      selections_.insert(selections_.begin() + static_cast<std::ptrdiff_t>(i), range);
    }
  }
  if (params_.event_sink) params_.event_sink->OnSelectionChanged(this);
}

KL_INT32 CKL_TextEditEngine::GetSelection(KL_INT32 index, KL_INT32& start) const {
  start = 0;
  if (index < 0 || index >= CountSelections()) return 0;
  start = selections_[static_cast<size_t>(index)].start;
  return selections_[static_cast<size_t>(index)].count;
}

void CKL_TextEditEngine::ClearSelections() {
  if (selections_.empty()) return;
  selections_.clear();
  if (params_.event_sink) params_.event_sink->OnSelectionChanged(this);
}

void CKL_TextEditEngine::RemoveSelection(KL_INT32 start, KL_INT32 count) {
  for (size_t i = 0; i < selections_.size(); ++i) {
    if (selections_[i].start == start && selections_[i].count == count) {
      selections_.erase(selections_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}
