// Whole-word and substring search over the edit engine's text.
#include <algorithm>
#include <memory>
#include <vector>

#include "xfa/foundation/edit/ckl_texteditbuffer.h"
#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_worditerator.h"

namespace kl_textedit_find {

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Knuth-Morris-Pratt matching, one character at a time; after a full match
// it goes on from the pattern's longest border, so overlapping matches are
// found too.
class SubstringMatcher {
 public:
  SubstringMatcher(const CKL_WideString& pattern, bool ignore_case)
      : pattern_(pattern), ignore_case_(ignore_case) {
    const KL_INT32 n = pattern_.GetLength();
    failure_.assign(static_cast<size_t>(n) + 1, -1);
    for (KL_INT32 i = 0; i < n; ++i) {
      KL_INT32 k = failure_[static_cast<size_t>(i)];
      while (k >= 0 && !Same(pattern_[k], pattern_[i])) k = failure_[static_cast<size_t>(k)];
      failure_[static_cast<size_t>(i) + 1] = k + 1;
    }
  }

  // True when c completes a match.
  bool Step(char16_t c) {
    const KL_INT32 n = pattern_.GetLength();
    if (n == 0) return false;
    while (state_ >= 0 && (state_ == n || !Same(pattern_[state_], c)))
      state_ = failure_[static_cast<size_t>(state_)];
    ++state_;
    return state_ == n;
  }

 private:
  bool Same(char16_t a, char16_t b) const {
    return a == b || (ignore_case_ && FoldAscii(a) == FoldAscii(b));
  }

  CKL_WideString pattern_;
  bool ignore_case_;
  std::vector<KL_INT32> failure_;
  KL_INT32 state_ = 0;
};

}  // namespace kl_textedit_find

using kl_textedit_find::SubstringMatcher;

class CKL_FindContext : public CKL_Object {
 public:
  bool whole_words = false;
  // Whole words.
  std::unique_ptr<CKL_WordIterator, KL_WordIteratorDeleter> words;
  CKL_WideString pattern;
  bool forward = true;
  bool exact = false;
  // Substrings.
  std::unique_ptr<SubstringMatcher> matcher;
  std::unique_ptr<CKL_TextEditBufferIterator> chars;
};

CKL_FindContext* CKL_TextEditEngine::BeginFind(const CKL_WideString& pattern, KL_INT32 start,
                                               KL_UINT32 flags) {
  std::unique_ptr<CKL_FindContext> context(new CKL_FindContext);
  if (!context) return nullptr;
  CKL_TextEditBufferIterator chars(buffer_);
  chars.SetAt(start);
  if (flags & KL_TEXTEDIT_FIND_WHOLEWORD) {
    context->whole_words = true;
    context->words.reset(KL_CreateWordIterator());
    if (!context->words || !context->words->SetCharIterator(&chars)) return nullptr;
    context->pattern = pattern;
    context->forward = flags & KL_TEXTEDIT_FIND_FORWARD;
    context->exact = flags & KL_TEXTEDIT_FIND_CASE;
  } else {
    context->matcher = std::make_unique<SubstringMatcher>(pattern, flags & KL_TEXTEDIT_FIND_CASE);
    context->chars.reset(static_cast<CKL_TextEditBufferIterator*>(chars.Clone()));
    if (!context->chars) return nullptr;
  }
  return context.release();
}

KL_INT32 CKL_TextEditEngine::FindNext(CKL_FindContext* context) {
  if (!context) return -1;
  if (context->whole_words) {
    CKL_WordIterator& words = *context->words;
    const bool backward = !context->forward;
    const KL_INT32 length = context->pattern.GetLength();
    if (length == 0) return -1;
    const KL_INT32 text_length = GetTextLength();
    while (!words.IsAtEnd(!backward) && words.Next(backward)) {
      // The final paragraph mark is not text: a word never takes it in.
      const KL_INT32 start = words.GetWordStart();
      if (std::min(words.GetWordLength(), text_length - start) != length) continue;
      CKL_WideString word;
      words.GetWord(word);
      word = word.Left(length);
      const bool same =
          context->exact ? word == context->pattern : word.CompareNoCase(context->pattern) == 0;
      if (same) return words.GetWordStart();
    }
    return -1;
  }
  CKL_TextEditBufferIterator& chars = *context->chars;
  // The last user character ends the walk; the paragraph mark is not text.
  while (chars.GetAt() < GetTextLength() - 1 && chars.Next(false)) {
    if (context->matcher->Step(chars.GetChar())) return chars.GetAt();
  }
  return -1;
}

void CKL_TextEditEngine::EndFind(CKL_FindContext* context) { delete context; }
