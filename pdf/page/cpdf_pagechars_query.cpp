// Read-only questions asked of a parsed text page: range rectangles, hit
// tests, caret movement, word boundaries and text by range or rectangle.
#include <algorithm>
#include <cmath>

#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/cpdf_textobject.h"

bool PDF_RectsIntersect(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  CKL_FloatRect r = a;
  r.Intersect(b);
  return r.left < r.right && r.bottom < r.top;
}

bool PDF_IsAsciiLetter(KL_WCHAR c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

template <typename Visit>
void CPDF_PageChars::AppendRects(KL_INT32 first, KL_INT32 end, Visit visit,
                                 CKL_RectArray& rects) const {
  CKL_FloatRect r;
  CPDF_TextObject* r_object = nullptr;
  bool started = false;
  for (KL_INT32 i = first; i < end; ++i) {
    const PDF_CharRecord& rec = chars_[static_cast<size_t>(i)];
    if (rec.generated || !visit(i)) continue;
    if (!started || rec.text_object != r_object) {
      if (started) rects.Add(r);
      started = true;
      r_object = rec.text_object;
      r = CKL_FloatRect(rec.box.left, rec.box.right, rec.box.bottom, rec.box.top);
      CPDF_TextObject* object = rec.text_object;
      const CPDF_TextStateParams* state = object ? object->text_state_.GetObject() : nullptr;
      CPDF_Font* font = state ? state->font_ : nullptr;
      if (font) {
        const KL_FLOAT size = state->font_size_;
        CKL_Matrix text_matrix;
        object->BuildTextMatrix(text_matrix);
        CKL_Matrix reverse;
        reverse.SetReverse(text_matrix);
        KL_FLOAT tx = rec.origin_x;
        KL_FLOAT ty = rec.origin_y;
        reverse.TransformPoint(tx, ty);
        if (font->GetDescent() != 0) {
          KL_FLOAT x = tx;
          KL_FLOAT y = ty + font->GetDescent() * size / 1000;
          text_matrix.TransformPoint(x, y);
          r.bottom = y;
        }
        if (font->GetAscent() != 0) {
          KL_FLOAT x = tx + CharWidth(rec.char_code, font) * size / 1000;
          KL_FLOAT y = ty + font->GetAscent() * size / 1000;
          text_matrix.TransformPoint(x, y);
          r.top = y;
        }
      }
      r.Normalize();
      continue;
    }
    CKL_FloatRect box = rec.box;
    box.Normalize();
    r.left = std::min(r.left, box.left);
    r.right = std::max(r.right, box.right);
    r.top = std::max(r.top, box.top);
    r.bottom = std::min(r.bottom, box.bottom);
  }
  rects.Add(r);
}

void CPDF_PageChars::GetRangeRects(KL_INT32 first, KL_INT32 count, CKL_RectArray& rects) const {
  const KL_INT32 total = GetCharCount();
  if (first < 0 || count == 0 || !parsed_) return;
  if (count == -1 || static_cast<KL_INT64>(first) + count > total) count = total - first;
  if (count <= 0) count = 0;
  AppendRects(
      first, first + count, [](KL_INT32) { return true; }, rects);
}

void CPDF_PageChars::GetRectsInRect(const CKL_FloatRect& rect, CKL_RectArray& rects) const {
  if (!parsed_) return;
  AppendRects(
      0, GetCharCount(),
      [&](KL_INT32 i) { return PDF_RectsIntersect(chars_[static_cast<size_t>(i)].box, rect); },
      rects);
}

KL_INT32 CPDF_PageChars::CountRangeRects(KL_INT32 first, KL_INT32 count) {
  if (!parsed_) return -1;
  if (first < 0) first = 0;
  const KL_INT32 total = GetCharCount();
  if (count == -1 || static_cast<KL_INT64>(first) + count > total) count = total - first;
  rect_results_.RemoveAll();
  GetRangeRects(first, count, rect_results_);
  return rect_results_.GetSize();
}

void CPDF_PageChars::GetRangeRect(KL_INT32 index, KL_FLOAT& left, KL_FLOAT& top, KL_FLOAT& right,
                                  KL_FLOAT& bottom) const {
  if (!parsed_ || index < 0 || index >= rect_results_.GetSize()) return;
  const CKL_FloatRect& r = rect_results_[index];
  left = r.left;
  top = r.top;
  right = r.right;
  bottom = r.bottom;
}

KL_INT32 CPDF_PageChars::HitTestPoint(CKL_PointF point, KL_FLOAT x_tol, KL_FLOAT y_tol) const {
  return HitTest(point.x, point.y, x_tol, y_tol);
}

KL_INT32 CPDF_PageChars::HitTest(KL_FLOAT x, KL_FLOAT y, KL_FLOAT x_tol, KL_FLOAT y_tol) const {
  if (!parsed_) return -3;
  KL_INT32 best = -1;
  KL_FLOAT best_dx = 5000;
  KL_FLOAT best_dy = 5000;
  for (KL_INT32 i = 0; i < GetCharCount(); ++i) {
    const PDF_CharRecord& rec = chars_[static_cast<size_t>(i)];
    if (rec.box.Contains(x, y)) return i;
    if (x_tol <= 0 && y_tol <= 0) continue;
    CKL_FloatRect box = rec.box;
    box.Normalize();
    CKL_FloatRect grown(box.left - x_tol / 2, box.right + x_tol / 2, box.bottom - y_tol / 2,
                        box.top + y_tol / 2);
    if (!grown.Contains(x, y)) continue;
    const KL_FLOAT dx = std::min(std::fabs(x - box.left), std::fabs(x - box.right));
    const KL_FLOAT dy = std::min(std::fabs(y - box.bottom), std::fabs(y - box.top));
    if (dx + dy < best_dx + best_dy) {
      best = i;
      best_dx = dx;
      best_dy = dy;
    }
  }
  return best;
}

KL_INT32 CPDF_PageChars::MoveToLine(KL_INT32 index, bool up) const {
  const KL_INT32 total = GetCharCount();
  const KL_INT32 step = up ? -1 : 1;
  const PDF_CharRecord& start = chars_[static_cast<size_t>(index)];
  const KL_FLOAT start_height = start.box.top - start.box.bottom;
  KL_INT32 i = index + step;
  // Leave the start line.
  for (; i >= 0 && i < total; i += step) {
    const PDF_CharRecord& rec = chars_[static_cast<size_t>(i)];
    const KL_FLOAT h = rec.box.top - rec.box.bottom;
    if (std::fabs(rec.origin_y - start.origin_y) > 0.5f * std::max(start_height, h)) break;
  }
  if (i < 0 || i >= total) return -1;
  const KL_FLOAT line_y = chars_[static_cast<size_t>(i)].origin_y;
  KL_FLOAT prev_d = chars_[static_cast<size_t>(i)].origin_x - start.origin_x;
  if (prev_d == 0) return i;
  KL_INT32 nearest = i;
  KL_FLOAT nearest_d = std::fabs(prev_d);
  KL_INT32 prev_index = i;
  for (i += step; i >= 0 && i < total; i += step) {
    const PDF_CharRecord& rec = chars_[static_cast<size_t>(i)];
    if (rec.origin_y != line_y) break;
    const KL_FLOAT d = rec.origin_x - start.origin_x;
    if (d == 0) return i;
    if ((d > 0) != (prev_d > 0)) return std::fabs(d) <= std::fabs(prev_d) ? i : prev_index;
    if (std::fabs(d) < nearest_d) {
      nearest = i;
      nearest_d = std::fabs(d);
    }
    prev_d = d;
    prev_index = i;
  }
  return nearest;
}

KL_INT32 CPDF_PageChars::NextCharInDirection(KL_INT32 index, KL_INT32 direction) const {
  if (!parsed_) return -3;
  const KL_INT32 total = GetCharCount();
  if (index < 0 || index >= total) return -1;
  if (direction == -1 || direction == 1) {
    for (KL_INT32 i = index + direction; i >= 0; i += direction) {
      if (i >= total) return -2;
      const PDF_CharRecord& rec = chars_[static_cast<size_t>(i)];
      if (!rec.generated || (rec.unicode != u'\n' && rec.unicode != u'\r')) return i;
    }
    return -1;
  }
  return MoveToLine(index, direction == -2);
}

KL_INT32 CPDF_PageChars::FindWordBoundary(KL_INT32 index, KL_INT32 direction) const {
  const KL_INT32 total = GetCharCount();
  if (!parsed_ || (direction != -1 && direction != 1) || index < 0 || index >= total) return -1;
  const PDF_CharRecord& rec = chars_[static_cast<size_t>(index)];
  if (rec.text_pos == -1 || rec.generated || !PDF_IsAsciiLetter(rec.unicode)) return index;
  if (direction == -1) {
    if (index == 0) return -1;
    for (KL_INT32 i = index - 1; i >= 1; --i) {
      if (!PDF_IsAsciiLetter(chars_[static_cast<size_t>(i)].unicode)) return i;
    }
    return 0;
  }
  for (KL_INT32 i = index + 1; i < total; ++i) {
    if (!PDF_IsAsciiLetter(chars_[static_cast<size_t>(i)].unicode)) return i;
  }
  return total;
}

CKL_WideString CPDF_PageChars::GetText(KL_INT32 first, KL_INT32 count) const {
  const KL_INT32 total = GetCharCount();
  if (!parsed_ || count == 0) return CKL_WideString();
  if (first < 0) first = 0;
  const auto text_len = static_cast<KL_INT32>(page_text_.size());
  if (count == -1 || static_cast<KL_INT64>(first) + count > total - 1) {
    // The record index is turned into its page-text position first.
    KL_INT32 pos = -1;
    for (KL_INT32 i = first; i < total && pos == -1; ++i) {
      pos = chars_[static_cast<size_t>(i)].text_pos;
    }
    if (pos < 0 || pos >= text_len) return CKL_WideString();
    return CKL_WideString(page_text_.data() + pos, text_len - pos);
  }
  KL_INT32 start = -1;
  for (KL_INT32 i = first; i < first + count && start == -1; ++i) {
    start = chars_[static_cast<size_t>(i)].text_pos;
  }
  KL_INT32 end = -1;
  for (KL_INT32 i = first + count - 1; i >= first && end == -1; --i) {
    end = chars_[static_cast<size_t>(i)].text_pos;
  }
  if (start < 0 || end < start) return CKL_WideString();
  end = std::min(end, text_len - 1);
  return CKL_WideString(page_text_.data() + start, end - start + 1);
}

CKL_WideString CPDF_PageChars::GetTextInRect(const CKL_FloatRect& rect) const {
  if (!parsed_) return CKL_WideString();
  std::u16string text;
  bool inside = false;
  bool pending_break = false;
  KL_FLOAT break_y = 0;
  for (const PDF_CharRecord& rec : chars_) {
    if (PDF_RectsIntersect(rec.box, rect)) {
      if (rec.origin_y != break_y && !inside && pending_break) {
        break_y = rec.origin_y;
        if (!text.empty()) text += u"\r\n";
      }
      if (rec.unicode != 0) text.push_back(rec.unicode);
      inside = true;
      pending_break = false;
    } else if (rec.unicode == u' ') {
      if (inside) text.push_back(u' ');
      inside = false;
      pending_break = false;
    } else {
      inside = false;
      pending_break = true;
    }
  }
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

KL_INT32 CPDF_PageChars::CountSegmentsInRect(KL_FLOAT left, KL_FLOAT top, KL_FLOAT right,
                                             KL_FLOAT bottom) {
  segments_.clear();
  if (!parsed_) return -1;
  const CKL_FloatRect rect(left, right, bottom, top);
  KL_INT32 start = -1;
  bool space_taken = false;
  const KL_INT32 total = GetCharCount();
  for (KL_INT32 i = 0; i < total; ++i) {
    const PDF_CharRecord& rec = chars_[static_cast<size_t>(i)];
    const bool in = PDF_RectsIntersect(rec.box, rect) || rect.Contains(rec.origin_x, rec.origin_y);
    if (in) {
      if (start == -1) start = i;
      space_taken = false;
      continue;
    }
    if (start != -1 && rec.unicode == u' ' && !space_taken) {
      space_taken = true;
      continue;
    }
    if (start != -1) segments_.emplace_back(start, i - start);
    start = -1;
    space_taken = false;
  }
  if (start != -1) segments_.emplace_back(start, total - start);
  return static_cast<KL_INT32>(segments_.size());
}

void CPDF_PageChars::GetSegmentInRect(KL_INT32 index, KL_INT32& start, KL_INT32& count) const {
  if (index < 0 || index >= static_cast<KL_INT32>(segments_.size())) return;
  start = segments_[static_cast<size_t>(index)].first;
  count = segments_[static_cast<size_t>(index)].second;
}
