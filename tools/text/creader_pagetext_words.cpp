// The word and caret operations of CReader_PageText.
#include <cmath>
#include <limits>

#include "tools/text/creader_pagetext.h"
#include "tools/text/model/creader_pagetextrun.h"
#include "tools/text/model/reader_wordchars.h"

namespace pagetext_words {

bool Meets(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  CKL_FloatRect overlap = a;
  overlap.Intersect(b);
  return overlap.left < overlap.right && overlap.bottom < overlap.top;
}

// The position of the first (forward) or last (backward) unit that is no
// word character; -1 when all are.
int32_t NonWordUnit(const CKL_WideStringView& text, bool forward) {
  const int32_t length = text.GetLength();
  for (int32_t n = 0; n < length; ++n) {
    const int32_t i = forward ? n : length - 1 - n;
    if (!Reader_IsWordChar(text[i])) return i;
  }
  return -1;
}

}  // namespace pagetext_words

// A start at the line's first character may continue the word of a
// hyphenated line end above; the walk over such lines is a loop, however
// many lines are joined. Lines share no index, so the last character of
// the line above is the one before this line's first.
int32_t CReader_PageText::WordStart(int32_t c) const {
  int32_t fallback = -1;
  int32_t line = LineIndexLocked(c);
  for (;;) {
    const CKL_WideStringView own = CharTextLocked(c);
    if (own.GetLength() == 0) return c;
    const int32_t non_word = pagetext_words::NonWordUnit(own, false);
    if (non_word >= 0) return non_word == own.GetLength() - 1 ? fallback : c;
    const int32_t line_first = LineFirstChar(line);
    for (int32_t i = c - 1; i >= line_first; --i) {
      const CKL_WideStringView text = CharTextLocked(i);
      const int32_t at = pagetext_words::NonWordUnit(text, false);
      if (at < 0) continue;
      const int32_t start = at == text.GetLength() - 1 ? i + 1 : i;
      if (start != line_first) return start;
      break;
    }
    if (line <= 0) return line_first;
    const int32_t previous_last = line_first - 1;
    const CKL_WideStringView first_text = CharTextLocked(line_first);
    const CKL_WideStringView last_text = CharTextLocked(previous_last);
    const bool joined = (first_text.GetLength() > 0 && first_text[0] == u'-') ||
                        (last_text.GetLength() > 0 && last_text[last_text.GetLength() - 1] == u'-');
    if (!joined) return line_first;
    fallback = line_first;
    c = previous_last;
    --line;
  }
}

int32_t CReader_PageText::WordEnd(int32_t c) const {
  int32_t fallback = -1;
  int32_t line = LineIndexLocked(c);
  for (;;) {
    const CKL_WideStringView own = CharTextLocked(c);
    if (own.GetLength() == 0) return c;
    const int32_t non_word = pagetext_words::NonWordUnit(own, true);
    if (non_word >= 0) return non_word == 0 ? fallback : c;
    const int32_t line_last = LineLastChar(line);
    for (int32_t i = c + 1; i <= line_last; ++i) {
      const CKL_WideStringView text = CharTextLocked(i);
      const int32_t at = pagetext_words::NonWordUnit(text, true);
      if (at < 0) continue;
      const int32_t end = at == 0 ? i - 1 : i;
      if (end != line_last) return end;
      break;
    }
    if (line < 0 || line >= line_count_ - 1) return line_last;
    const int32_t next_first = line_last + 1;
    const CKL_WideStringView last_text = CharTextLocked(line_last);
    const CKL_WideStringView next_text = CharTextLocked(next_first);
    const bool joined =
        (last_text.GetLength() > 0 && last_text[last_text.GetLength() - 1] == u'-') ||
        (next_text.GetLength() > 0 && next_text[0] == u'-');
    if (!joined) return line_last;
    fallback = line_last;
    c = next_first;
    ++line;
  }
}

void CReader_PageText::WordBreakLocked(int32_t char_index, int32_t& start, int32_t& end) const {
  start = WordStart(char_index);
  end = WordEnd(char_index);
  if (start == -1 || end == -1) start = end = char_index;
}

bool CReader_PageText::GetWordBreak(int32_t char_index, int32_t& start, int32_t& end) const {
  std::shared_lock guard(lock_);
  if (char_index < 0 || char_index >= CountCharsLocked()) return false;
  WordBreakLocked(char_index, start, end);
  return true;
}

CKL_WideString CReader_PageText::WordAtPointLocked(float x, float y, int32_t& offset) const {
  offset = -1;
  const int32_t c = CharIndexAtPointLocked(x, y);
  if (c < 0) return CKL_WideString();
  int32_t s = 0, e = 0;
  WordBreakLocked(c, s, e);
  if (s == e) {
    offset = c - s;
    return TextLocked(c, 1);
  }
  // The outer characters give only their letters and digits: a hyphen or
  // dot that opens or closes the word is left out.
  CKL_WideString word;
  const CKL_WideStringView first = CharTextLocked(s);
  int32_t from = first.GetLength();
  while (from > 0 && Reader_IsAlphaNumeric(first[from - 1])) --from;
  word += CKL_WideStringView(first.GetPtr() + from, first.GetLength() - from);
  for (int32_t i = s + 1; i < c; ++i) word += CharTextLocked(i);
  offset = c == s ? 0 : word.GetLength();
  for (int32_t i = c == s ? s + 1 : c; i < e; ++i) word += CharTextLocked(i);
  const CKL_WideStringView last = CharTextLocked(e);
  int32_t to = 0;
  while (to < last.GetLength() && Reader_IsAlphaNumeric(last[to])) ++to;
  word += CKL_WideStringView(last.GetPtr(), to);
  return word;
}

CKL_WideString CReader_PageText::GetWordAtPoint(float x, float y, int32_t& offset) const {
  std::shared_lock guard(lock_);
  return WordAtPointLocked(x, y, offset);
}

CKL_WideString CReader_PageText::GetWordTextAtPoint(float x, float y) {
  std::shared_lock guard(lock_);
  int32_t offset = -1;
  return WordAtPointLocked(x, y, offset);
}

int32_t CReader_PageText::GetWordRectsAtPoint(float x, float y, CKL_RectArray& rects) const {
  int32_t s = 0, e = 0;
  {
    std::shared_lock guard(lock_);
    const int32_t c = CharIndexAtPointLocked(x, y);
    if (c < 0) return 0;
    WordBreakLocked(c, s, e);
  }
  return GetCharRects(s, e - s + 1, rects);
}

bool CReader_PageText::CaretAtCharLocked(int32_t char_index, CReader_TextCaretPos& caret,
                                         bool leading) const {
  const int32_t k = EntryOfChar(char_index);
  if (k < 0) return false;
  const CReader_PageTextEntry& entry = entries_[k];
  if (!entry.run->GetCaretAtChar(char_index - entry.first_char, caret, leading)) return false;
  caret.char_index += entry.first_char;
  return true;
}

bool CReader_PageText::GetCaretAtChar(int32_t char_index, CReader_TextCaretPos& caret,
                                      bool leading) const {
  std::shared_lock guard(lock_);
  return CaretAtCharLocked(char_index, caret, leading);
}

bool CReader_PageText::GetCaretAtPoint(float x, float y, CReader_TextCaretPos& caret) const {
  std::shared_lock guard(lock_);
  for (const CReader_PageTextEntry& entry : entries_) {
    if (!entry.run->GetRect().Contains(x, y)) continue;
    if (!entry.run->GetCaretAtPoint(x, y, caret)) return false;
    caret.char_index += entry.first_char;
    return true;
  }
  return false;
}

bool CReader_PageText::GetCaretInRect(const CKL_FloatRect& rect, const CKL_PointF& point,
                                      CReader_TextCaretPos& caret) const {
  std::shared_lock guard(lock_);
  for (const CReader_PageTextEntry& entry : entries_) {
    const CKL_FloatRect run_rect = entry.run->GetRect();
    if (!pagetext_words::Meets(run_rect, rect)) continue;
    CKL_FloatRect inside = run_rect;
    inside.Intersect(rect);
    CKL_PointF probe = point;
    if (probe.x > inside.right) {
      probe.x = inside.right;
    } else if (probe.x < inside.left) {
      probe.x = inside.left;
    }
    if (probe.y > inside.top) probe.y = inside.top - 1;
    if (!entry.run->GetCaretAtPoint(probe.x, probe.y, caret)) return false;
    caret.char_index += entry.first_char;
    return true;
  }
  return false;
}

bool CReader_PageText::GetCaretAtRectEdge(const CKL_FloatRect& rect, bool from_start,
                                          CReader_TextCaretPos& caret) const {
  std::shared_lock guard(lock_);
  const CReader_PageTextEntry* chosen = nullptr;
  for (const CReader_PageTextEntry& entry : entries_) {
    if (!pagetext_words::Meets(entry.run->GetRect(), rect)) continue;
    chosen = &entry;
    if (from_start) break;
  }
  if (!chosen) return false;
  CKL_FloatRect inside = chosen->run->GetRect();
  inside.Intersect(rect);
  const float x = from_start ? inside.left + 1 : inside.right - 1;
  const float y = from_start ? inside.top + 1 : inside.bottom - 1;
  if (!chosen->run->GetCaretAtPoint(x, y, caret)) return false;
  caret.char_index += chosen->first_char;
  return true;
}

bool CReader_PageText::GetFirstCaret(CReader_TextCaretPos& caret) const {
  std::shared_lock guard(lock_);
  if (entries_.empty()) return false;
  return CaretAtCharLocked(0, caret, true);
}

bool CReader_PageText::GetLastCaret(CReader_TextCaretPos& caret) const {
  std::shared_lock guard(lock_);
  if (entries_.empty()) return false;
  return CaretAtCharLocked(LastCharOf(entries_.back()), caret, false);
}

bool CReader_PageText::MoveCaretNext(const CReader_TextCaretPos& in,
                                     CReader_TextCaretPos& out) const {
  std::shared_lock guard(lock_);
  out = in;
  const int32_t c = in.char_index;
  const int32_t k = EntryOfChar(c);
  if (k < 0) return false;
  const bool leading = in.leading != 0;
  const int32_t last = CountCharsLocked() - 1;
  int32_t target = c + 1;
  bool target_leading = leading;
  if (c == last) {
    if (!leading) return false;
    target = c;
    target_leading = false;
  } else if (c == LineLastChar(entries_[k].line)) {
    target = leading ? c : entries_[k + 1].first_char;
    target_leading = !leading;
  } else if (IsVirtualSpace(c + 1)) {
    target = leading ? c : c + 2;
    target_leading = !leading;
  }
  CReader_TextCaretPos moved;
  if (!CaretAtCharLocked(target, moved, target_leading)) return false;
  out = moved;
  return true;
}

bool CReader_PageText::MoveCaretPrev(const CReader_TextCaretPos& in,
                                     CReader_TextCaretPos& out) const {
  std::shared_lock guard(lock_);
  out = in;
  const int32_t c = in.char_index;
  const int32_t k = EntryOfChar(c);
  if (k < 0) return false;
  const bool leading = in.leading != 0;
  int32_t target = c - 1;
  bool target_leading = leading;
  if (c == 0) {
    if (leading) return false;
    target = 0;
    target_leading = true;
  } else if (c == LineFirstChar(entries_[k].line)) {
    target = leading ? LastCharOf(entries_[k - 1]) : c;
    target_leading = !leading;
  } else if (IsVirtualSpace(c - 1)) {
    target = leading ? c - 2 : c;
    target_leading = !leading;
  }
  CReader_TextCaretPos moved;
  if (!CaretAtCharLocked(target, moved, target_leading)) return false;
  out = moved;
  return true;
}

bool CReader_PageText::MoveCaretWordNext(const CReader_TextCaretPos& in,
                                         CReader_TextCaretPos& out) const {
  std::shared_lock guard(lock_);
  out = in;
  const int32_t c = in.char_index;
  const int32_t k = EntryOfChar(c);
  if (k < 0) return false;
  int32_t s = 0, e = 0;
  WordBreakLocked(c, s, e);
  int32_t target = e;
  bool target_leading = false;
  if (in.leading == 0 && c == e) {
    if (e == CountCharsLocked() - 1) return false;
    int32_t ws = 0, we = 0;
    if (e == LineLastChar(LineIndexLocked(e))) {
      WordBreakLocked(e + 1, ws, we);
      target = ws;
      target_leading = true;
    } else if (IsVirtualSpace(e + 1)) {
      WordBreakLocked(e + 2, ws, we);
      target = ws;
      target_leading = true;
    } else {
      WordBreakLocked(e + 1, ws, we);
      target = we;
    }
  }
  CReader_TextCaretPos moved;
  if (!CaretAtCharLocked(target, moved, target_leading)) return false;
  out = moved;
  return true;
}

bool CReader_PageText::MoveCaretWordPrev(const CReader_TextCaretPos& in,
                                         CReader_TextCaretPos& out) const {
  std::shared_lock guard(lock_);
  out = in;
  const int32_t c = in.char_index;
  const int32_t k = EntryOfChar(c);
  if (k < 0) return false;
  int32_t s = 0, e = 0;
  WordBreakLocked(c, s, e);
  int32_t target = s;
  bool target_leading = true;
  if (in.leading != 0 && c == s) {
    if (c == 0) return false;
    int32_t ws = 0, we = 0;
    if (s == LineFirstChar(LineIndexLocked(s))) {
      WordBreakLocked(s - 1, ws, we);
      target = we;
      target_leading = false;
    } else if (IsVirtualSpace(s - 1)) {
      WordBreakLocked(s - 2, ws, we);
      target = we;
      target_leading = false;
    } else {
      WordBreakLocked(s - 1, ws, we);
      target = ws;
    }
  }
  CReader_TextCaretPos moved;
  if (!CaretAtCharLocked(target, moved, target_leading)) return false;
  out = moved;
  return true;
}

bool CReader_PageText::MoveToLine(const CReader_TextCaretPos& in, CReader_TextCaretPos& out,
                                  int32_t step) const {
  std::shared_lock guard(lock_);
  out = in;
  const int32_t k = EntryOfChar(in.char_index);
  if (k < 0) return false;
  const int32_t line = entries_[k].line + step;
  int32_t first = 0, last = 0;
  if (line < 0 || line >= line_count_ || !LineRunsLocked(line, first, last)) return false;
  float best = std::numeric_limits<float>::max();
  CReader_TextCaretPos chosen;
  bool found = false;
  for (int32_t r = first; r <= last; ++r) {
    const CReader_PageTextEntry& entry = entries_[r];
    const int32_t chars = entry.run->CountChars();
    for (int32_t i = 0; i < chars; ++i) {
      for (bool leading : {true, false}) {
        CReader_TextCaretPos candidate;
        if (!entry.run->GetCaretAtChar(i, candidate, leading)) continue;
        const float distance = candidate.box.left == candidate.box.right
                                   ? std::fabs(candidate.box.left - in.box.left)
                                   : std::fabs(candidate.box.top - in.box.top);
        if (!(distance < best)) continue;
        best = distance;
        candidate.char_index += entry.first_char;
        chosen = candidate;
        found = true;
      }
    }
  }
  if (!found) return false;
  out = chosen;
  return true;
}

bool CReader_PageText::MoveCaretLineDown(const CReader_TextCaretPos& in,
                                         CReader_TextCaretPos& out) const {
  return MoveToLine(in, out, 1);
}

bool CReader_PageText::MoveCaretLineUp(const CReader_TextCaretPos& in,
                                       CReader_TextCaretPos& out) const {
  return MoveToLine(in, out, -1);
}
