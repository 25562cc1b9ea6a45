// The edit engine's caret, selection, navigation and scrolling.
#include <algorithm>
#include <cmath>

#include "pdf/interactive/cpdf_textsection.h"
#include "pdf/interactive/cpdf_variabletext.h"
#include "widgets/cpwl_editengineimp.h"

namespace editcaret_detail {

constexpr KL_FLOAT kEpsilon = 0.0001f;

// Character classes of word-wise moves.
enum class CharClass { kLetter, kSeparator, kOther };

CharClass ClassOf(KL_WORD c) {
  if (c == 0x27 || c == 0x2D || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
      (c >= 0xC0 && c <= 0x2AF)) {
    return CharClass::kLetter;
  }
  if ((c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
      (c >= 0x7B && c <= 0xBF) || (c >= 0x2B0 && c <= 0x385)) {
    return CharClass::kSeparator;
  }
  return CharClass::kOther;
}

}  // namespace editcaret_detail

// --- Caret geometry and reports ---------------------------------------------

CKL_PointF CPWL_EditEngineImp::CaretPoint() const {
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator || !IsValid()) return CKL_PointF();
  iterator->SetAt(caret_);
  CPWL_WordInfo word;
  if (iterator->GetChar(word)) return CKL_PointF{word.position.x + word.width, word.position.y};
  CPWL_LineInfo line;
  if (iterator->GetLine(line)) return line.position;
  return CKL_PointF();
}

void CPWL_EditEngineImp::CaretPoints(CKL_PointF& head, CKL_PointF& foot) const {
  head = foot = CKL_PointF();
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator || !IsValid()) return;
  iterator->SetAt(caret_);
  CPWL_WordInfo word;
  if (iterator->GetChar(word)) {
    head = CKL_PointF{word.position.x + word.width, word.position.y + word.ascent};
    foot = CKL_PointF{word.position.x + word.width, word.position.y + word.descent};
    return;
  }
  CPWL_LineInfo line;
  if (iterator->GetLine(line)) {
    head = CKL_PointF{line.position.x, line.position.y + line.ascent};
    foot = CKL_PointF{line.position.x, line.position.y + line.descent};
  }
}

void CPWL_EditEngineImp::ReportCaret() {
  if (!CanNotify()) return;
  CKL_PointF head;
  CKL_PointF foot;
  CaretPoints(head, foot);
  notify_busy_ = true;
  notify_->SetCaret(IsSelectionEmpty(), LayoutToEdit(head), LayoutToEdit(foot), caret_);
  notify_busy_ = false;
  if (caret_ == old_caret_ || !vt_->IsRichText()) return;
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return;
  iterator->SetAt(caret_);
  CPWL_SectionInfo section;
  CPWL_WordInfo word;
  iterator->GetSection(section);
  CPWL_WordStyle word_style = iterator->GetChar(word) ? word.props : section.char_props;
  notify_busy_ = true;
  notify_->CaretChange(section.section_props, word_style);
  notify_busy_ = false;
}

// --- Scrolling ----------------------------------------------------------------

void CPWL_EditEngineImp::SetScrollPosX(KL_FLOAT x) {
  if (!scroll_enabled_ || std::fabs(x - scroll_pos_.x) < editcaret_detail::kEpsilon) return;
  scroll_pos_.x = x;
  Refresh(PWL_REFRESH_ALL, nullptr, nullptr);
  if (!CanNotify()) return;
  notify_busy_ = true;
  notify_->SetScrollPosX(x);
  notify_busy_ = false;
}

void CPWL_EditEngineImp::SetScrollPosY(KL_FLOAT y) {
  if (!scroll_enabled_ || std::fabs(y - scroll_pos_.y) < editcaret_detail::kEpsilon) return;
  scroll_pos_.y = y;
  Refresh(PWL_REFRESH_ALL, nullptr, nullptr);
  if (!CanNotify()) return;
  notify_busy_ = true;
  notify_->SetScrollPosY(y);
  notify_busy_ = false;
}

void CPWL_EditEngineImp::SetScrollPos(const CKL_PointF& point) {
  if (!IsValid()) return;
  SetScrollPosX(point.x);
  SetScrollPosY(point.y);
  ScrollLimits();
  ReportCaret();
}

void CPWL_EditEngineImp::ScrollLimits() {
  using editcaret_detail::kEpsilon;
  const CKL_FloatRect content = vt_->GetContentRect();
  const CKL_FloatRect layout = vt_->GetLayoutRect();
  const KL_FLOAT width = layout.right - layout.left;
  const KL_FLOAT height = layout.top - layout.bottom;
  if (content.right - content.left < width) {
    SetScrollPosX(layout.left);
  } else if (content.left - scroll_pos_.x >= kEpsilon) {
    SetScrollPosX(content.left);
  } else if (scroll_pos_.x - (content.right - width) >= kEpsilon) {
    SetScrollPosX(content.right - width);
  }
  if (content.top - content.bottom < height) {
    SetScrollPosY(layout.top);
  } else if (content.bottom + height - scroll_pos_.y >= kEpsilon) {
    SetScrollPosY(content.bottom + height);
  } else if (scroll_pos_.y - content.top >= kEpsilon) {
    SetScrollPosY(content.top);
  }
}

void CPWL_EditEngineImp::ScrollToCaret() {
  using editcaret_detail::kEpsilon;
  if (!IsValid()) return;
  ScrollLimits();
  CKL_PointF head;
  CKL_PointF foot;
  CaretPoints(head, foot);
  const CKL_PointF edit_head = LayoutToEdit(head);
  const CKL_PointF edit_foot = LayoutToEdit(foot);
  const CKL_FloatRect layout = vt_->GetLayoutRect();
  const KL_FLOAT width = layout.right - layout.left;
  const KL_FLOAT height = layout.top - layout.bottom;
  if (width >= kEpsilon) {
    if (edit_head.x - layout.left >= kEpsilon) {
      if (edit_head.x - layout.right >= kEpsilon) SetScrollPosX(head.x - width);
    } else {
      SetScrollPosX(head.x);
    }
  }
  if (height >= kEpsilon) {
    if (edit_foot.y - layout.bottom < kEpsilon) {
      if (layout.top - edit_head.y >= kEpsilon) SetScrollPosY(foot.y + height);
    } else if (edit_head.y - layout.top >= kEpsilon && edit_foot.y - layout.bottom >= kEpsilon) {
      SetScrollPosY(head.y);
    }
  }
}

// --- Selection ------------------------------------------------------------------

bool CPWL_EditEngineImp::IsSelected() const { return IsValid() && !IsSelectionEmpty(); }

KL_INT32 CPWL_EditEngineImp::GetCaret() const { return PositionToIndex(caret_); }

void CPWL_EditEngineImp::GetSel(KL_INT32& start, KL_INT32& end) const {
  if (!IsValid()) {
    start = end = -1;
    return;
  }
  if (IsSelectionEmpty()) {
    start = end = PositionToIndex(caret_);
    return;
  }
  start = PositionToIndex(OrderedSelectionBegin());
  end = PositionToIndex(OrderedSelectionEnd());
}

CPWL_TextPosition CPWL_EditEngineImp::ClampToText(const CPWL_TextPosition& position) const {
  const CPDF_TextSection* section = vt_->GetSection(position.section);
  if (section && position.char_index >= -1 && position.char_index < section->CountChars() &&
      position.line >= 0 && position.line < std::max(section->CountLines(), 1)) {
    return position;
  }
  // A place recorded before the text changed outside the undo history.
  if (!section) return position.section < 0 ? vt_->GetBeginPlace() : vt_->GetEndPlace();
  CPWL_TextPosition clamped = position;
  clamped.char_index = std::clamp(position.char_index, -1, section->CountChars() - 1);
  clamped.line = 0;
  vt_->NormalizePlace(clamped);
  return clamped;
}

void CPWL_EditEngineImp::SetCaretPosition(const CPWL_TextPosition& position) {
  old_caret_ = caret_;
  caret_ = ClampToText(position);
}

void CPWL_EditEngineImp::SetSelectionPositions(const CPWL_TextPosition& begin,
                                               const CPWL_TextPosition& end) {
  sel_begin_ = ClampToText(begin);
  sel_end_ = ClampToText(end);
  SetCaretPosition(end);
}

void CPWL_EditEngineImp::SelectNoneSilently() { sel_begin_ = sel_end_ = CPWL_TextPosition(); }

void CPWL_EditEngineImp::SelectNone() {
  if (!IsValid() || IsSelectionEmpty()) return;
  const CPWL_TextRange range(sel_begin_, sel_end_);
  SelectNoneSilently();
  Refresh(PWL_REFRESH_OPTIONAL, &range, nullptr);
}

void CPWL_EditEngineImp::SelectAll() {
  if (!IsValid()) return;
  const CPWL_TextRange whole = GetWholeRange();
  SetSelectionPositions(whole.begin, whole.end);
  ScrollToCaret();
  const CPWL_TextRange visible = GetVisibleRange();
  Refresh(PWL_REFRESH_OPTIONAL, &visible, nullptr);
  ReportCaret();
}

void CPWL_EditEngineImp::SetSel(KL_INT32 start, KL_INT32 end) {
  if (!IsValid()) return;
  if (start == 0 && end < 0) {
    SelectAll();
    return;
  }
  if (start < 0) {
    SelectNone();
    return;
  }
  if (start > end) std::swap(start, end);
  SelectNone();
  SetSelectionPositions(vt_->IndexToPlace(start), vt_->IndexToPlace(end));
  ScrollToCaret();
  const CPWL_TextRange range(sel_begin_, sel_end_);
  Refresh(PWL_REFRESH_OPTIONAL, &range, nullptr);
  ReportCaret();
}

void CPWL_EditEngineImp::SetCaret(KL_INT32 index) {
  if (!IsValid()) return;
  SelectNone();
  SetCaretPosition(vt_->IndexToPlace(index));
  sel_begin_ = sel_end_ = caret_;
  ScrollToCaret();
  RememberCaretPoint();
  ReportCaret();
}

// After a move with shift: the anchor is the old caret when nothing was
// selected, the moving end the caret.
void CPWL_EditEngineImp::ExtendSelection(bool skip_unmoved) {
  if (IsSelectionEmpty()) sel_begin_ = old_caret_;
  sel_end_ = caret_;
  if (!(skip_unmoved && caret_ == old_caret_)) {
    ScrollToCaret();
    const CPWL_TextRange range(old_caret_, caret_);
    Refresh(PWL_REFRESH_OPTIONAL, &range, nullptr);
  }
  ReportCaret();
}

// --- Mouse ----------------------------------------------------------------------

void CPWL_EditEngineImp::OnMouseDown(const CKL_PointF& point, bool, bool) {
  if (!IsValid()) return;
  SelectNone();
  SetCaretPosition(SearchPosition(point));
  sel_begin_ = sel_end_ = caret_;
  ScrollToCaret();
  RememberCaretPoint();
  ReportCaret();
}

void CPWL_EditEngineImp::OnMouseMove(const CKL_PointF& point, bool, bool) {
  if (!IsValid()) return;
  SetCaretPosition(SearchPosition(point));
  if (caret_ == old_caret_) return;
  sel_end_ = caret_;
  ScrollToCaret();
  const CPWL_TextRange range(old_caret_, caret_);
  Refresh(PWL_REFRESH_OPTIONAL, &range, nullptr);
  RememberCaretPoint();
  ReportCaret();
}

// --- Keys -----------------------------------------------------------------------

bool CPWL_EditEngineImp::IsLineHeadOfWrappedLine(const CPWL_TextPosition& position) const {
  return position.char_index < 0 && position.line > 0;
}

bool CPWL_EditEngineImp::IsLineEndOfWrappedLine(const CPWL_TextPosition& position) const {
  return position == vt_->LineEnd(position) && position != vt_->SectionEnd(position);
}

KL_WORD CPWL_EditEngineImp::WordBefore(const CPWL_TextPosition& position) const {
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return 0;
  iterator->SetAt(position);
  CPWL_WordInfo word;
  return iterator->GetChar(word) ? word.character : 0;
}

CPWL_TextPosition CPWL_EditEngineImp::WordLeft(const CPWL_TextPosition& start) const {
  using editcaret_detail::CharClass;
  using editcaret_detail::ClassOf;
  const CPWL_TextPosition begin = vt_->GetBeginPlace();
  CPWL_TextPosition position = start;
  CPWL_TextPosition result = begin;
  bool taken = false;
  while (position != begin) {
    const CharClass char_class = ClassOf(WordBefore(position));
    const CPWL_TextPosition prev = vt_->GetPrevPlace(position);
    if (!taken) {
      if (char_class != CharClass::kSeparator) {
        taken = true;
        result = prev;
        if (char_class == CharClass::kOther) break;
      }
    } else {
      if (char_class != CharClass::kLetter) break;
      result = prev;
    }
    if (prev == position) break;
    position = prev;
  }
  return result;
}

CPWL_TextPosition CPWL_EditEngineImp::WordRight(const CPWL_TextPosition& start) const {
  using editcaret_detail::CharClass;
  using editcaret_detail::ClassOf;
  const CPWL_TextPosition end = vt_->GetEndPlace();
  if (start == end) return end;
  // position is the place after the character ch.
  CPWL_TextPosition position = vt_->GetNextPlace(start);
  CharClass char_class = ClassOf(WordBefore(position));
  bool stepped = false;
  if (char_class == CharClass::kLetter) {
    while (char_class == CharClass::kLetter && position != end) {
      const CPWL_TextPosition next = vt_->GetNextPlace(position);
      if (next == position) break;
      position = next;
      char_class = ClassOf(WordBefore(position));
      stepped = true;
    }
    if (char_class == CharClass::kLetter) return end;
  }
  if (char_class != CharClass::kSeparator) {
    if (stepped) return vt_->GetPrevPlace(position);
    if (position == end) return end;
  }
  while (position != end) {
    const CPWL_TextPosition next = vt_->GetNextPlace(position);
    if (next == position) break;
    position = next;
    if (ClassOf(WordBefore(position)) != CharClass::kSeparator) return vt_->GetPrevPlace(position);
  }
  return end;
}

void CPWL_EditEngineImp::MoveLeft(bool shift, bool ctrl) {
  if (!IsValid()) return;
  if (shift) {
    CPWL_TextPosition target = caret_;
    if (IsLineHeadOfWrappedLine(target)) target = vt_->GetPrevPlace(target);
    SetCaretPosition(vt_->GetPrevPlace(target));
    ExtendSelection(true);
    return;
  }
  if (ctrl) {
    SetCaretPosition(WordLeft(caret_));
    SelectNone();
    ScrollToCaret();
    ReportCaret();
    return;
  }
  if (IsSelectionEmpty()) {
    CPWL_TextPosition target = caret_;
    if (IsLineHeadOfWrappedLine(target)) target = vt_->GetPrevPlace(target);
    SetCaretPosition(vt_->GetPrevPlace(target));
    ScrollToCaret();
    RememberCaretPoint();
  } else {
    SetCaretPosition(OrderedSelectionBegin());
    SelectNone();
    ScrollToCaret();
  }
  ReportCaret();
}

void CPWL_EditEngineImp::MoveRight(bool shift, bool ctrl) {
  if (!IsValid()) return;
  if (shift) {
    CPWL_TextPosition target = vt_->GetNextPlace(caret_);
    if (IsLineEndOfWrappedLine(target)) target = vt_->GetNextPlace(target);
    SetCaretPosition(target);
    ExtendSelection(true);
    return;
  }
  if (ctrl) {
    SetCaretPosition(WordRight(caret_));
    SelectNone();
    ScrollToCaret();
    ReportCaret();
    return;
  }
  if (IsSelectionEmpty()) {
    CPWL_TextPosition target = vt_->GetNextPlace(caret_);
    if (IsLineEndOfWrappedLine(target)) target = vt_->GetNextPlace(target);
    SetCaretPosition(target);
    ScrollToCaret();
    RememberCaretPoint();
  } else {
    SetCaretPosition(OrderedSelectionEnd());
    SelectNone();
    ScrollToCaret();
  }
  ReportCaret();
}

// Home and End differ only in where they go and which end of a selection
// they collapse to; the rest of the caret handling is the same.
void CPWL_EditEngineImp::MoveToEdge(const CPWL_TextPosition& target, bool shift, bool to_end) {
  if (shift) {
    SetCaretPosition(target);
    ExtendSelection(false);
    return;
  }
  if (IsSelectionEmpty()) {
    SetCaretPosition(target);
    ScrollToCaret();
    RememberCaretPoint();
  } else {
    SetCaretPosition(to_end ? OrderedSelectionEnd() : OrderedSelectionBegin());
    SelectNone();
    ScrollToCaret();
  }
  ReportCaret();
}

void CPWL_EditEngineImp::MoveHome(bool shift, bool ctrl) {
  if (!IsValid()) return;
  MoveToEdge(ctrl ? vt_->GetBeginPlace() : vt_->LineStart(caret_), shift, false);
}

void CPWL_EditEngineImp::MoveEnd(bool shift, bool ctrl) {
  if (!IsValid()) return;
  MoveToEdge(ctrl ? vt_->GetEndPlace() : vt_->LineEnd(caret_), shift, true);
}

void CPWL_EditEngineImp::MoveUp(bool shift, bool) {
  if (!IsValid()) return;
  SetCaretPosition(vt_->PlaceAbove(caret_, caret_point_));
  if (shift) {
    ExtendSelection(true);
    return;
  }
  SelectNone();
  ScrollToCaret();
  ReportCaret();
}

void CPWL_EditEngineImp::MoveDown(bool shift, bool) {
  if (!IsValid()) return;
  SetCaretPosition(vt_->PlaceBelow(caret_, caret_point_));
  if (shift) {
    ExtendSelection(true);
    return;
  }
  SelectNone();
  ScrollToCaret();
  ReportCaret();
}
