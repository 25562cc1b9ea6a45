// Word boundaries over any character iterator: the word around a character
// and the steps from word to word, by word-break classes of the Unicode 5
// period. Letters and digits run together (also across one apostrophe or
// full stop between two of a kind), each ideograph is a word of its own.
#ifndef XFA_FOUNDATION_EDIT_CKL_WORDITERATOR_H_
#define XFA_FOUNDATION_EDIT_CKL_WORDITERATOR_H_

#include <memory>

#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "xfa/foundation/edit/ikl_chariterator.h"

// Word-break classes.
enum KL_WordBreakClass : KL_UINT8 {
  KL_WORDBREAK_OTHER = 0,
  KL_WORDBREAK_CR = 1,
  KL_WORDBREAK_LF = 2,
  KL_WORDBREAK_NEWLINE = 3,
  KL_WORDBREAK_EXTEND = 4,
  KL_WORDBREAK_FORMAT = 5,
  KL_WORDBREAK_KATAKANA = 6,
  KL_WORDBREAK_ALETTER = 7,
  KL_WORDBREAK_MIDLETTER = 8,
  KL_WORDBREAK_MIDNUM = 9,
  KL_WORDBREAK_MIDNUMLET = 10,
  KL_WORDBREAK_NUMERIC = 11,
  KL_WORDBREAK_EXTENDNUMLET = 12,
};

KL_UINT8 KL_GetWordBreakClass(char16_t unit);
// The packed table: two classes per byte, the even unit in the high half.
const KL_UINT8* KL_GetWordBreakTable();

class CKL_WordIterator : public CKL_Object {
 public:
  CKL_WordIterator() = default;
  ~CKL_WordIterator() = default;
  CKL_WordIterator(const CKL_WordIterator&) = delete;
  CKL_WordIterator& operator=(const CKL_WordIterator&) = delete;

  void Release() { delete this; }
  // Walks a string of its own; the word is the one at index 0. False when
  // memory fails.
  bool SetString(const CKL_WideString& text);
  // Walks clones of iterator (borrowed for the call); the word is the one
  // around the iterator's place. False when memory fails.
  bool SetCharIterator(IKL_CharIterator* iterator);
  // Moves to the next word in that direction; false at the end.
  bool Next(bool backward);
  // The word around index.
  void SetAt(KL_INT32 index);
  KL_INT32 GetWordStart() const;
  KL_INT32 GetWordLength() const;
  void GetWord(CKL_WideString& word) const;
  // The word is the first (tail false) or the last (tail true) one.
  bool IsAtEnd(bool tail) const;

 private:
  using IteratorPtr = std::unique_ptr<IKL_CharIterator, KL_CharIteratorDeleter>;

  // Moves iterator to the last character of the word in that direction.
  static void FindBoundary(IKL_CharIterator* iterator, bool backward, bool word_start);

  IteratorPtr start_;
  IteratorPtr end_;
};

struct KL_WordIteratorDeleter {
  void operator()(CKL_WordIterator* words) const { words->Release(); }
};

// Returns an owned iterator with no text, or null; release with Release().
CKL_WordIterator* KL_CreateWordIterator();

#endif  // XFA_FOUNDATION_EDIT_CKL_WORDITERATOR_H_
