#include "tools/text/model/creader_pagetextselection.h"

#include <map>

#include "tools/text/ireader_pagetext.h"

namespace textselection {

bool IsEmptyRange(const CReader_CharRange& range) { return range.last < range.first; }

void CopyRanges(const CReader_CharRangeArray& from, CReader_CharRangeArray& to) {
  to.RemoveAll();
  for (int32_t i = 0; i < from.GetSize(); ++i) (void)to.Add(from[i]);
}

void Append(CReader_CharRangeArray& to, int32_t first, int32_t last) {
  (void)to.Add({first, last});
}

}  // namespace textselection

using namespace textselection;

IReader_PageText* CReader_PageTextSelection::SetPageText(IReader_PageText* text) {
  IReader_PageText* previous = text_;
  text_ = text;
  return previous;
}

void CReader_PageTextSelection::AppendDifference(const CReader_CharRange& old_range,
                                                 const CReader_CharRange& new_range) {
  const int32_t a = old_range.first, b = old_range.last;
  const int32_t c = new_range.first, d = new_range.last;
  if (a < c) Append(removed_, a, b < c ? b : c - 1);
  if (d < b) {
    if (d < a) {
      Append(removed_, a, b);
    } else {
      Append(removed_, d + 1, b);
    }
  }
  if (c < a) Append(added_, c, d < a ? d : a - 1);
  if (b < d) {
    if (b < c) {
      Append(added_, c, d);
    } else {
      Append(added_, b + 1, d);
    }
  }
}

void CReader_PageTextSelection::SetRange(int32_t first, int32_t last) {
  const int32_t count = text_ ? text_->CountChars() : 0;
  if (!text_ || first < 0 || first > last || last > count) {
    ClearSelection();
    return;
  }
  added_.RemoveAll();
  removed_.RemoveAll();
  if (selected_.GetSize() > 0) {
    AppendDifference(selected_[0], {first, last});
    // A rectangle selection leaves one range per line: the ranges after
    // the first are no longer selected either.
    for (int32_t i = 1; i < selected_.GetSize(); ++i) (void)removed_.Add(selected_[i]);
    selected_.RemoveAll();
    Append(selected_, first, last);
    return;
  }
  Append(selected_, first, last);
  Append(added_, first, last);
}

void CReader_PageTextSelection::SelectRect(const CKL_FloatRect& rect) {
  added_.RemoveAll();
  removed_.RemoveAll();
  CReader_CharRangeArray fresh;
  if (text_) (void)text_->GetRangesInRect(rect, fresh);
  if (fresh.GetSize() == 0) {
    CopyRanges(selected_, removed_);
    selected_.RemoveAll();
    return;
  }
  if (selected_.GetSize() == 0) {
    CopyRanges(fresh, selected_);
    CopyRanges(fresh, added_);
    return;
  }
  // The first new range of each line.
  std::map<int32_t, int32_t> new_by_line;
  for (int32_t i = 0; i < fresh.GetSize(); ++i)
    new_by_line.emplace(text_->GetLineIndex(fresh[i].first), i);
  std::map<int32_t, bool> old_lines;
  for (int32_t i = 0; i < selected_.GetSize(); ++i) {
    const int32_t line = text_->GetLineIndex(selected_[i].first);
    old_lines[line] = true;
    const auto found = new_by_line.find(line);
    if (found == new_by_line.end()) {
      (void)removed_.Add(selected_[i]);
    } else {
      AppendDifference(selected_[i], fresh[found->second]);
    }
  }
  for (int32_t i = 0; i < fresh.GetSize(); ++i)
    if (!old_lines.count(text_->GetLineIndex(fresh[i].first))) (void)added_.Add(fresh[i]);
  CopyRanges(fresh, selected_);
}

void CReader_PageTextSelection::SelectAll() {
  CopyRanges(selected_, removed_);
  added_.RemoveAll();
  selected_.RemoveAll();
  const int32_t count = text_ ? text_->CountChars() : 0;
  Append(selected_, 0, count - 1);
  Append(added_, 0, count - 1);
}

bool CReader_PageTextSelection::HasSelection() const { return selected_.GetSize() > 0; }

int32_t CReader_PageTextSelection::RectsOf(const CReader_CharRangeArray& ranges,
                                           CKL_RectArray& rects) const {
  rects.RemoveAll();
  if (!text_) return 0;
  for (int32_t i = 0; i < ranges.GetSize(); ++i) {
    if (IsEmptyRange(ranges[i])) continue;
    (void)text_->GetCharRects(ranges[i].first, ranges[i].last - ranges[i].first + 1, rects);
  }
  return rects.GetSize();
}

int32_t CReader_PageTextSelection::GetRects(CKL_RectArray& rects) const {
  return RectsOf(selected_, rects);
}

int32_t CReader_PageTextSelection::GetAddedRects(CKL_RectArray& rects) const {
  return RectsOf(added_, rects);
}

int32_t CReader_PageTextSelection::GetRemovedRects(CKL_RectArray& rects) const {
  return RectsOf(removed_, rects);
}

int32_t CReader_PageTextSelection::GetQuads(CReader_QuadArray& quads) const {
  quads.RemoveAll();
  if (!text_) return 0;
  for (int32_t i = 0; i < selected_.GetSize(); ++i) {
    if (IsEmptyRange(selected_[i])) continue;
    (void)text_->GetCharQuads(selected_[i].first, selected_[i].last - selected_[i].first + 1,
                              quads);
  }
  return quads.GetSize();
}

CKL_WideString CReader_PageTextSelection::GetText() const {
  CKL_WideString text;
  if (!text_) return text;
  bool first = true;
  for (int32_t i = 0; i < selected_.GetSize(); ++i) {
    if (IsEmptyRange(selected_[i])) continue;
    if (!first) text += u"\r\n";
    first = false;
    text += text_->GetText(selected_[i].first, selected_[i].last - selected_[i].first + 1);
  }
  return text;
}

void CReader_PageTextSelection::ClearChanges() {
  added_.RemoveAll();
  removed_.RemoveAll();
}

void CReader_PageTextSelection::ClearSelection() {
  CopyRanges(selected_, removed_);
  added_.RemoveAll();
  selected_.RemoveAll();
}

void CReader_PageTextSelection::Reset() {
  selected_.RemoveAll();
  added_.RemoveAll();
  removed_.RemoveAll();
}

bool CReader_PageTextSelection::GetFirstCaret(CReader_TextCaretPos& caret) const {
  caret.char_index = -1;
  caret.text_object = nullptr;
  if (!text_) return false;
  for (int32_t i = 0; i < selected_.GetSize(); ++i) {
    if (IsEmptyRange(selected_[i])) continue;
    return text_->GetCaretAtChar(selected_[i].first, caret, true);
  }
  return false;
}
