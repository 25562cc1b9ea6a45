// The edit engine's re-layout, refresh bookkeeping and owner notifications.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "pdf/interactive/cpdf_variabletext.h"
#include "widgets/cpwl_editengineimp.h"

namespace editrefresh_detail {

constexpr KL_FLOAT kEpsilon = 0.0001f;

bool FloatEqual(KL_FLOAT a, KL_FLOAT b) { return std::fabs(a - b) < kEpsilon; }

bool SameRect(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  return FloatEqual(a.left, b.left) && FloatEqual(a.right, b.right) &&
         FloatEqual(a.bottom, b.bottom) && FloatEqual(a.top, b.top);
}

CKL_FloatRect UnionOf(CKL_FloatRect a, const CKL_FloatRect& b) {
  a.Union(b);
  return a;
}

}  // namespace editrefresh_detail

// --- Rectangle arrays --------------------------------------------------------

void CPWL_EditRectArray::Add(const CKL_FloatRect& rect) {
  CKL_FloatRect normal = rect;
  normal.Normalize();
  const bool number = !std::isnan(normal.left) && !std::isnan(normal.right) &&
                      !std::isnan(normal.bottom) && !std::isnan(normal.top);
  // A rectangle with a coordinate that is not a number is inside nothing
  // and holds nothing: it is listed and joins no band.
  if (!number) {
    rects_.push_back(rect);
    return;
  }
  // The margin is far above the rounding of the sums and widths in double,
  // so no band that reaches the top is passed over.
  const double top = normal.top;
  const double lowest = top - tallest_ - 1e-6 * (1.0 + std::fabs(top) + tallest_);
  constexpr KL_FLOAT kInfinity = std::numeric_limits<KL_FLOAT>::infinity();
  KL_FLOAT lowest_bottom = -kInfinity;
  if (lowest >= -std::numeric_limits<KL_FLOAT>::max()) {
    lowest_bottom = static_cast<KL_FLOAT>(lowest);
    if (lowest_bottom > lowest) lowest_bottom = std::nextafter(lowest_bottom, -kInfinity);
  }
  const auto first = bands_.lower_bound({lowest_bottom, -kInfinity});
  const auto last = bands_.upper_bound({normal.bottom, kInfinity});
  for (auto band = first; band != bands_.end() && band != last; ++band) {
    const auto& [bottom, band_top] = band->first;
    if (bottom > normal.bottom || band_top < normal.top) continue;
    // The rectangles starting at or left of this one, nearest first, while
    // one of them could still reach its right.
    const double right = normal.right;
    const double widest = band->second.widest;
    const auto& rights = band->second.right_by_left;
    for (auto it = rights.upper_bound(normal.left); it != rights.begin();) {
      --it;
      const double left = it->first;
      const double margin = 1e-6 * (1.0 + std::fabs(right) + std::fabs(left) + widest);
      if (left + widest < right - margin) break;
      if (it->second >= normal.right) return;
    }
  }
  rects_.push_back(rect);
  Band& own = bands_[{normal.bottom, normal.top}];
  own.widest =
      std::max(own.widest, static_cast<double>(normal.right) - static_cast<double>(normal.left));
  own.right_by_left.emplace(normal.left, normal.right);
  tallest_ =
      std::max(tallest_, static_cast<double>(normal.top) - static_cast<double>(normal.bottom));
}

void CPWL_EditRefresh::BeginRefresh() {
  old_lines_.Swap(new_lines_);
  new_lines_.Clear();
  refresh_rects_.Clear();
}

void CPWL_EditRefresh::RefreshAll() {
  for (KL_INT32 i = 0; i < new_lines_.GetSize(); ++i) AddRefresh(new_lines_.GetAt(i)->rect);
  for (KL_INT32 i = 0; i < old_lines_.GetSize(); ++i) AddRefresh(old_lines_.GetAt(i)->rect);
}

void CPWL_EditRefresh::Analyse(KL_INT32 alignment) {
  using namespace editrefresh_detail;
  bool moved = false;
  const KL_INT32 count = std::max(old_lines_.GetSize(), new_lines_.GetSize());
  for (KL_INT32 i = 0; i < count; ++i) {
    const CPWL_EditLineRect* old_line = old_lines_.GetAt(i);
    const CPWL_EditLineRect* new_line = new_lines_.GetAt(i);
    if (!old_line || !new_line) {
      AddRefresh((old_line ? old_line : new_line)->rect);
      continue;
    }
    const CKL_FloatRect& o = old_line->rect;
    const CKL_FloatRect& n = new_line->rect;
    if (!moved && old_line->range.begin == new_line->range.begin &&
        old_line->range.end == new_line->range.end && SameRect(o, n)) {
      continue;
    }
    if (!moved && (!FloatEqual(n.top, o.top) || !FloatEqual(n.top - n.bottom, o.top - o.bottom)))
      moved = true;
    if (moved) {
      // Every later line may have shifted.
      AddRefresh(UnionOf(o, n));
      continue;
    }
    if (alignment != 0 || old_line->range.begin != new_line->range.begin ||
        !FloatEqual(n.left, o.left)) {
      AddRefresh(UnionOf(o, n));
      continue;
    }
    // Same start and left edge: only the changed tail needs painting.
    const KL_FLOAT grown = (n.right - n.left) - (o.right - o.left);
    if (grown > 0)
      AddRefresh(CKL_FloatRect(n.right - grown, n.right, n.bottom, n.top));
    else
      AddRefresh(CKL_FloatRect(n.right, n.right - grown, n.bottom, n.top));
  }
}

// --- Layout and reports ------------------------------------------------------

void CPWL_EditEngineImp::RelayoutAll() {
  vt_->NormalizePlace(caret_);
  vt_->LayoutAll();
  vt_->NormalizePlace(caret_);
  NotifyScrollInfo();
  NotifyContentChange();
}

void CPWL_EditEngineImp::RelayoutRange(const CPWL_TextRange& range) {
  vt_->NormalizePlace(caret_);
  // Undo items carry ranges recorded before the text changed outside the
  // history; a range past the text would lay out nothing.
  vt_->LayoutRange(CPWL_TextRange(ClampToText(range.begin), ClampToText(range.end)));
  vt_->NormalizePlace(caret_);
  NotifyScrollInfo();
  NotifyContentChange();
}

void CPWL_EditEngineImp::NotifyScrollInfo() {
  if (!CanNotify()) return;
  const CKL_FloatRect layout = vt_->GetLayoutRect();
  const CKL_FloatRect content = vt_->GetContentRect();
  const KL_FLOAT width = layout.right - layout.left;
  const KL_FLOAT height = layout.top - layout.bottom;
  notify_busy_ = true;
  notify_->SetScrollInfoX(layout.left, layout.right, content.left, content.right,
                          width * 0.33333334f, width);
  notify_->SetScrollInfoY(layout.bottom, layout.top, content.bottom, content.top,
                          height * 0.33333334f, height);
  notify_busy_ = false;
}

void CPWL_EditEngineImp::NotifyContentChange() {
  using editrefresh_detail::FloatEqual;
  if (!notify_enabled_ || !notify_) return;
  const CKL_FloatRect content = vt_->GetContentRect();
  const CKL_FloatRect& last = last_content_rect_;
  if (FloatEqual(content.right - content.left, last.right - last.left) &&
      FloatEqual(content.top - content.bottom, last.top - last.bottom)) {
    return;
  }
  if (!notify_busy_) {
    notify_busy_ = true;
    notify_->ContentChange(content);
    notify_busy_ = false;
  }
  last_content_rect_ = content;
}

void CPWL_EditEngineImp::SendInvalidate(const CKL_FloatRect& rect) {
  if (!CanNotify()) return;
  notify_busy_ = true;
  notify_->InvalidateRect(rect);
  notify_busy_ = false;
}

void CPWL_EditEngineImp::RefreshPushLineRects(const CPWL_TextRange& visible) {
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return;
  CPWL_TextPosition begin = visible.begin;
  CPWL_TextPosition end = visible.end;
  vt_->NormalizePlace(begin);
  vt_->NormalizePlace(end);
  iterator->SetAt(begin);
  do {
    CPWL_LineInfo line;
    if (!iterator->GetLine(line) || line.place > end) break;
    const CKL_FloatRect rect(line.position.x, line.position.x + line.width,
                             line.position.y + line.descent, line.position.y + line.ascent);
    refresh_.Push(CPWL_TextRange(line.place, line.end_place), LayoutToEditRect(rect));
  } while (iterator->NextLine());
}

// The characters of the range (those after its begin): word boxes on its
// first and last lines, whole line boxes between them.
void CPWL_EditEngineImp::RefreshPushRangeRects(const CPWL_TextRange& range,
                                               CPWL_EditRectArray& out) {
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return;
  iterator->SetAt(range.begin);
  while (iterator->NextChar()) {
    const CPWL_TextPosition position = iterator->GetAt();
    if (position > range.end) break;
    CPWL_LineInfo line;
    if (!iterator->GetLine(line)) continue;
    const bool first_line =
        position.section == range.begin.section && position.line == range.begin.line;
    const bool last_line = position.section == range.end.section && position.line == range.end.line;
    if (first_line || last_line) {
      CPWL_WordInfo word;
      if (iterator->GetChar(word)) {
        out.Add(LayoutToEditRect(CKL_FloatRect(word.position.x, word.position.x + word.width,
                                               line.position.y + line.descent,
                                               line.position.y + line.ascent)));
      }
      continue;
    }
    out.Add(LayoutToEditRect(CKL_FloatRect(line.position.x, line.position.x + line.width,
                                           line.position.y + line.descent,
                                           line.position.y + line.ascent)));
    if (!iterator->NextLine()) break;
  }
}

void CPWL_EditEngineImp::Refresh(KL_INT32 kind, const CPWL_TextRange* range1,
                                 const CPWL_TextRange* range2) {
  using editrefresh_detail::kEpsilon;
  if (!refresh_enabled_ || !IsValid()) return;
  refresh_.BeginRefresh();
  RefreshPushLineRects(GetVisibleRange());
  if (std::fabs(scroll_pos_.x - old_scroll_pos_.x) >= kEpsilon ||
      std::fabs(scroll_pos_.y - old_scroll_pos_.y) >= kEpsilon) {
    refresh_.RefreshAll();
    old_scroll_pos_ = scroll_pos_;
  } else {
    switch (kind) {
      case PWL_REFRESH_ANALYSE:
        refresh_.Analyse(vt_->GetAlignment());
        if (range1) RefreshPushRangeRects(*range1, refresh_.RefreshRects());
        if (range2) RefreshPushRangeRects(*range2, refresh_.RefreshRects());
        break;
      case PWL_REFRESH_ALL:
        refresh_.RefreshAll();
        break;
      default:
        if (range1) RefreshPushRangeRects(*range1, refresh_.RefreshRects());
        if (range2) RefreshPushRangeRects(*range2, refresh_.RefreshRects());
        break;
    }
  }
  // A receiver may call back into the engine, which refreshes again: send
  // from a copy.
  const std::vector<CKL_FloatRect> rects = refresh_.Rects();
  refresh_.EndRefresh();
  for (const CKL_FloatRect& rect : rects) SendInvalidate(rect);
}

void CPWL_EditEngineImp::RefreshRange(const CPWL_TextRange& range) {
  if (!IsValid()) return;
  CPWL_EditRectArray collected;
  RefreshPushRangeRects(range, collected);
  const std::vector<CKL_FloatRect> rects = collected.Rects();
  for (const CKL_FloatRect& rect : rects) SendInvalidate(rect);
}

void CPWL_EditEngineImp::Paint() {
  if (!IsValid()) return;
  RelayoutAll();
  ScrollToCaret();
  Refresh(PWL_REFRESH_ALL, nullptr, nullptr);
  RememberCaretPoint();
  ReportCaret();
}
