#include "pdf/page/cpdf_pagecharsfind.h"

#include <algorithm>

#include "pdf/page/cpdf_pagechars.h"

namespace pdf_pagecharsfind {

bool IsWhite(char16_t c) { return c == 0x0A || c == 0x0D || c == 0x20 || c == 0xA0; }

bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Letters, "[\]^_`" and the Latin ligatures continue a word.
bool IsWordChar(char16_t c) {
  return (c >= 0x41 && c <= 0x60) || (c >= 0x61 && c <= 0x7A) || (c >= 0xFB01 && c <= 0xFB05);
}

}  // namespace pdf_pagecharsfind

using pdf_pagecharsfind::IsWhite;

std::unique_ptr<CPDF_PageCharsFind> CPDF_PageCharsFind::Create(IPDF_PageChars* chars) {
  if (!chars) return nullptr;
  return std::make_unique<CPDF_PageCharsFind>(chars);
}

CPDF_PageCharsFind::CPDF_PageCharsFind(IPDF_PageChars* chars) : chars_(chars) {
  if (!chars_) return;
  page_text_ = chars_->GetText(0, -1);
  // Built the way the text page builds its own, so that the search maps
  // positions the same way whatever the text page does.
  text_index_.assign(1, 0);
  const KL_INT32 count = chars_->GetCharCount();
  for (KL_INT32 i = 0; i < count; ++i) {
    PDF_CharInfo info;
    chars_->GetCharInfo(i, &info);
    PDF_AddToTextIndex(text_index_, i, info.kind == 0 || info.kind == 1);
  }
}

CPDF_PageCharsFind::~CPDF_PageCharsFind() = default;

KL_INT32 CPDF_PageCharsFind::TextPosToCharIndex(KL_INT32 pos) const {
  return PDF_TextIndexToCharIndex(text_index_, pos);
}

std::vector<CKL_WideString> CPDF_PageCharsFind::SplitFindText(const CKL_WideString& text) {
  std::vector<CKL_WideString> words;
  const int n = text.GetLength();
  bool other = false;
  for (int i = 0; i < n && !other; ++i) other = text[i] != u' ';
  if (!other) {
    if (n > 0) words.push_back(text);
    return words;
  }
  // Parts between runs of spaces; a leading or trailing run gives an empty
  // part.
  std::vector<CKL_WideString> parts;
  int begin = 0;
  for (int i = 0; i <= n; ++i) {
    if (i < n && text[i] != u' ') continue;
    parts.push_back(text.Mid(begin, i - begin));
    while (i + 1 < n && text[i + 1] == u' ') ++i;
    begin = i + 1;
  }
  for (const CKL_WideString& part : parts) {
    if (part.IsEmpty()) {
      words.push_back(part);
      continue;
    }
    CKL_WideString current;
    for (int k = 0; k < part.GetLength(); ++k) {
      const char16_t c = part[k];
      // A right single quotation mark inside a word does not split it.
      if (PDF_IsStandaloneChar(c) && !(c == 0x2019 && k > 0)) {
        if (!current.IsEmpty()) words.push_back(current);
        words.push_back(CKL_WideString(c));
        current.Empty();
      } else {
        current += c;
      }
    }
    if (!current.IsEmpty()) words.push_back(current);
  }
  return words;
}

bool CPDF_PageCharsFind::IsWholeWord(const CKL_WideString& text, KL_INT32 first, KL_INT32 last) {
  const KL_INT32 length = text.GetLength();
  if (first < 0 || last >= length || first > last) return false;
  if (first == last && text[first] > 0xFF) return true;
  const char16_t left = first > 0 ? text[first - 1] : 0;
  const char16_t right = last + 1 < length ? text[last + 1] : 0;
  if (pdf_pagecharsfind::IsWordChar(left) || pdf_pagecharsfind::IsWordChar(right)) return false;
  if (pdf_pagecharsfind::IsDigit(text[first]) && pdf_pagecharsfind::IsDigit(left)) return false;
  if (pdf_pagecharsfind::IsDigit(text[last]) && pdf_pagecharsfind::IsDigit(right)) return false;
  return true;
}

bool CPDF_PageCharsFind::FindFirst(const CKL_WideString& text, KL_INT32 flags, KL_INT32 start) {
  if (!chars_) return false;
  const bool match_case = (flags & 1) != 0;
  // A lower-cased copy must not serve a case-sensitive search.
  if (page_text_.IsEmpty() || match_case_ != match_case) page_text_ = chars_->GetText(0, -1);
  find_text_ = text;
  flags_ = flags;
  match_case_ = match_case;
  if (page_text_.IsEmpty()) {
    found_ = false;
    return true;
  }
  if (!match_case) {
    find_text_.MakeLower();
    page_text_.MakeLower();
  }
  whole_words_ = (flags & 2) != 0;
  next_start_ = start;
  previous_start_ = start == -1 ? page_text_.GetLength() - 1 : start;
  words_ = SplitFindText(find_text_);
  const bool searchable = std::any_of(words_.begin(), words_.end(),
                                      [](const CKL_WideString& w) { return !w.IsEmpty(); });
  if (!searchable) {
    words_.clear();
    return false;
  }
  found_ = true;
  match_start_ = 0;
  match_end_ = -1;
  return true;
}

bool CPDF_PageCharsFind::FindNext() {
  if (!chars_) return false;
  match_rects_.RemoveAll();
  const KL_INT32 length = page_text_.GetLength();
  if (length == 0 || next_start_ > length - 1 || words_.empty()) {
    found_ = false;
    return false;
  }
  const auto count = static_cast<KL_INT32>(words_.size());
  KL_INT32 pos = std::max(next_start_, 0);
  bool leading = false;
  // Where the first non-empty word was found in the current attempt; a
  // rejected attempt goes on right after it.
  KL_INT32 first_word_at = -1;
  KL_INT32 first_word_length = 0;
  KL_INT32 end = -1;
  for (KL_INT32 i = 0; i < count;) {
    const CKL_WideString& word = words_[static_cast<size_t>(i)];
    if (word.IsEmpty()) {
      if (i == count - 1) {
        if (pos < length && IsWhite(page_text_[pos])) {
          end = pos;
          break;
        }
        i = 0;
        leading = false;
        first_word_at = -1;
        continue;
      }
      if (i == 0) leading = true;
      ++i;
      continue;
    }
    const KL_INT32 s = page_text_.Find(static_cast<const char16_t*>(word), pos);
    if (s < 0) {
      found_ = false;
      return false;
    }
    const KL_INT32 e = s + word.GetLength() - 1;
    if (i == 0) match_start_ = s;
    bool accepted = true;
    if (first_word_at < 0) {
      first_word_at = s;
      first_word_length = word.GetLength();
      if (leading) {
        // The space in front belongs to the match.
        if (s > 0 && IsWhite(page_text_[s - 1])) {
          match_start_ = s - 1;
        } else {
          accepted = false;
          match_start_ = s;
        }
      }
    } else if (s == pos) {
      // Words of scripts written without spaces may touch.
      accepted = PDF_IsStandaloneChar(word[0]);
    } else {
      for (KL_INT32 k = pos; k < s && accepted; ++k) accepted = IsWhite(page_text_[k]);
    }
    if (accepted && whole_words_) accepted = IsWholeWord(page_text_, s, e);
    if (!accepted) {
      pos = first_word_at + first_word_length;
      i = 0;
      leading = false;
      first_word_at = -1;
      if (pos > length - 1) {
        found_ = false;
        return false;
      }
      continue;
    }
    pos = e + 1;
    end = e;
    ++i;
  }
  match_end_ = end;
  found_ = true;
  SetMatchRects();
  next_start_ = match_end_ + 1;
  previous_start_ = match_start_ - 1;
  return true;
}

void CPDF_PageCharsFind::SetMatchRects() {
  match_rects_.RemoveAll();
  const KL_INT32 first = TextPosToCharIndex(match_start_);
  const KL_INT32 last = TextPosToCharIndex(match_end_);
  if (first < 0 || last < first) return;
  chars_->GetRangeRects(first, last - first + 1, match_rects_);
}

bool CPDF_PageCharsFind::FindPrevious() {
  match_rects_.RemoveAll();
  if (!chars_) return false;
  if (page_text_.IsEmpty() || previous_start_ < 0) {
    found_ = false;
    return false;
  }
  CPDF_PageCharsFind forward(chars_);
  KL_INT32 first = -1;
  KL_INT32 count = 0;
  if (forward.FindFirst(find_text_, flags_, 0)) {
    while (forward.FindNext()) {
      const KL_INT32 r = forward.GetMatchStart();
      const KL_INT32 n = forward.GetMatchCount();
      // Compared as page-text positions: records without text before the
      // match would shift a record index.
      if (chars_->CharIndexToTextPos(r + n - 1) > previous_start_) break;
      first = r;
      count = n;
    }
  }
  if (first < 0) {
    found_ = false;
    return false;
  }
  match_start_ = chars_->CharIndexToTextPos(first);
  match_end_ = chars_->CharIndexToTextPos(first + count - 1);
  found_ = true;
  chars_->GetRangeRects(first, count, match_rects_);
  if (flags_ & 4) {
    next_start_ = match_start_ + 1;
    previous_start_ = match_end_ - 1;
  } else {
    next_start_ = match_end_ + 1;
    previous_start_ = match_start_ - 1;
  }
  return found_;
}

bool CPDF_PageCharsFind::GetMatchRects(CKL_RectArray& rects) const {
  return rects.Copy(match_rects_);
}

KL_INT32 CPDF_PageCharsFind::GetMatchStart() const { return TextPosToCharIndex(match_start_); }

KL_INT32 CPDF_PageCharsFind::GetMatchCount() const {
  return TextPosToCharIndex(match_end_) - TextPosToCharIndex(match_start_) + 1;
}
