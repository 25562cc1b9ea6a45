#include "tools/text/model/reader_textfind.h"

#include "tools/text/model/reader_ligatures.h"

namespace textfind {

bool IsAsciiLetter(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

// The unit at i is the CR or the LF of a "\r\n" pair.
bool IsLineBreakUnit(const char16_t* text, int32_t length, int32_t i) {
  if (text[i] == u'\r') return i + 1 < length && text[i + 1] == u'\n';
  if (text[i] == u'\n') return i > 0 && text[i - 1] == u'\r';
  return false;
}

// Whether pattern unit p (at index k of m) meets text unit i: equal units,
// a line break for a space, or a boundary space against anything that is no
// letter.
bool UnitsMeet(const char16_t* text, int32_t n, int32_t i, char16_t p, int32_t k, int32_t m) {
  const char16_t t = text[i];
  if (t == p) return true;
  if (p != u' ') return false;
  if (IsLineBreakUnit(text, n, i)) return true;
  return (k == 0 || k == m - 1) && !IsAsciiLetter(t);
}

}  // namespace textfind

bool Reader_TolerantMatchForward(const CKL_WideString& pattern, const CKL_WideString& text,
                                 int32_t start, int32_t& first, int32_t& last) {
  using namespace textfind;
  const int32_t m = pattern.GetLength();
  const int32_t n = text.GetLength();
  if (m == 0 || n == 0 || start < 0 || start >= n) return false;
  const char16_t* P = pattern;
  const char16_t* T = text;
  int32_t c = start, k = 0, i = start;
  while (i < n) {
    if (k >= m) break;
    if (UnitsMeet(T, n, i, P[k], k, m)) {
      if (k == 0) c = i;
      ++i;
      ++k;
      continue;
    }
    if (k > 0) {
      const char16_t t = T[i];
      const bool hyphen = t == u'-' && !(i > 0 && T[i - 1] == u'-');
      const bool line_break = IsLineBreakUnit(T, n, i) && !(k == 1 && P[0] == u' ');
      const bool extra_space = t == u' ' && k > 1 && P[k - 1] == u' ';
      if (hyphen || line_break || extra_space) {
        ++i;
        continue;
      }
    }
    ++c;
    k = 0;
    i = c;
  }
  if (k < m) return false;
  first = c;
  last = i - 1;
  return true;
}

bool Reader_TolerantMatchBackward(const CKL_WideString& pattern, const CKL_WideString& text,
                                  int32_t start, int32_t& first, int32_t& last) {
  using namespace textfind;
  const int32_t m = pattern.GetLength();
  const int32_t n = text.GetLength();
  if (m == 0 || n == 0 || start < 0) return false;
  if (start >= n) start = n - 1;
  const char16_t* P = pattern;
  const char16_t* T = text;
  int32_t end = start, k = 0, i = start;
  while (i >= 0) {
    if (k >= m) break;
    const int32_t j = m - 1 - k;
    if (UnitsMeet(T, n, i, P[j], j, m)) {
      if (k == 0) end = i;
      --i;
      ++k;
      continue;
    }
    if (k > 0) {
      const char16_t t = T[i];
      const bool line_break = IsLineBreakUnit(T, n, i) && !(k == 1 && P[m - 1] == u' ');
      const bool extra_space = t == u' ' && k >= 2 && P[m - k] == u' ';
      // As forward, only the first hyphen met of a run is passed over, so
      // a line of hyphens costs no rescan per candidate.
      const bool hyphen = t == u'-' && !(i + 1 < n && T[i + 1] == u'-');
      if (hyphen || line_break || extra_space) {
        --i;
        continue;
      }
    }
    --end;
    k = 0;
    i = end;
  }
  if (k < m) return false;
  first = i + 1;
  last = end;
  return true;
}

CKL_WideString Reader_PrepareFindPattern(const CKL_WideString& pattern, bool match_case) {
  CKL_WideString trimmed = pattern;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  CKL_WideString expanded;
  for (int i = 0; i < trimmed.GetLength(); ++i) {
    const char16_t* letters = Reader_ExpandLigature(trimmed[i]);
    if (letters) {
      expanded += letters;
    } else {
      expanded += trimmed[i];
    }
  }
  if (!match_case) expanded.MakeLower();
  CKL_WideString out;
  for (int i = 0; i < expanded.GetLength(); ++i) {
    if (expanded[i] == u' ' && i + 1 < expanded.GetLength() && expanded[i + 1] == u' ') continue;
    out += expanded[i];
  }
  return out;
}
