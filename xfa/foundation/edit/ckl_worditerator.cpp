#include "xfa/foundation/edit/ckl_worditerator.h"

#include <array>

#include "xfa/foundation/edit/ckl_texteditbuffer.h"

namespace kl_wordbreak_detail {

struct KL_WordBreakRun {
  KL_UINT16 first;
  KL_UINT16 last;
  KL_UINT8 value;
};

#include "xfa/foundation/edit/kl_wordbreak_data.inc"

constexpr std::array<KL_UINT8, 32768> PackRuns() {
  std::array<KL_UINT8, 32768> table{};
  for (const KL_WordBreakRun& run : kKL_WordBreakRuns) {
    for (KL_UINT32 c = run.first; c <= run.last; ++c) {
      KL_UINT8& byte = table[c / 2];
      byte = (c & 1) ? static_cast<KL_UINT8>((byte & 0xF0) | run.value)
                     : static_cast<KL_UINT8>((byte & 0x0F) | (run.value << 4));
    }
  }
  return table;
}

constexpr std::array<KL_UINT8, 32768> kTable = PackRuns();

// Bit e of kBoundaries[d]: a word may end between a class-d character and a
// following class-e one.
constexpr KL_UINT16 kBoundaries[16] = {
    0xFFFF, 0xFFF9, 0xFFFB, 0xFFFB, 0xFFFB, 0xFFFB, 0xEFBB, 0xE77B,
    0xFFFB, 0xFFFB, 0xFFFB, 0xE77B, 0xE73B, 0xFFFB, 0xFFFB, 0xFFFB,
};

KL_INT32 ClassAt(IKL_CharIterator* iterator) { return KL_GetWordBreakClass(iterator->GetChar()); }

}  // namespace kl_wordbreak_detail

using namespace kl_wordbreak_detail;

KL_UINT8 KL_GetWordBreakClass(char16_t unit) {
  const KL_UINT8 byte = kTable[unit / 2];
  return (unit & 1) ? (byte & 0x0F) : static_cast<KL_UINT8>(byte >> 4);
}

const KL_UINT8* KL_GetWordBreakTable() { return kTable.data(); }

CKL_WordIterator* KL_CreateWordIterator() { return new CKL_WordIterator; }

bool CKL_WordIterator::SetString(const CKL_WideString& text) {
  CKL_StringCharIterator* chars = new CKL_StringCharIterator(text);
  if (!chars) return false;
  const bool done = SetCharIterator(chars);
  chars->Release();
  return done;
}

bool CKL_WordIterator::SetCharIterator(IKL_CharIterator* iterator) {
  if (!iterator) return false;
  IteratorPtr start(iterator->Clone());
  IteratorPtr end(iterator->Clone());
  if (!start || !end) return false;
  start_ = std::move(start);
  end_ = std::move(end);
  SetAt(iterator->GetAt());
  return true;
}

void CKL_WordIterator::FindBoundary(IKL_CharIterator* iterator, bool backward, bool word_start) {
  KL_INT32 before = -1;
  if (!word_start && iterator->Next(!backward)) {
    before = ClassAt(iterator);
    iterator->Next(backward);
  }
  KL_INT32 current = ClassAt(iterator);
  bool first_step = true;
  for (;;) {
    if (!iterator->Next(backward)) return;
    const KL_INT32 next = ClassAt(iterator);
    if (kBoundaries[current] & (1u << next)) {
      const bool letters = before == KL_WORDBREAK_ALETTER && next == KL_WORDBREAK_ALETTER;
      const bool digits = before == KL_WORDBREAK_NUMERIC && next == KL_WORDBREAK_NUMERIC;
      // A mid character the walk started on, between two of a kind.
      const bool started_inside =
          first_step && ((current == KL_WORDBREAK_MIDLETTER && letters) ||
                         (current == KL_WORDBREAK_MIDNUM && digits) ||
                         (current == KL_WORDBREAK_MIDNUMLET && (letters || digits)));
      if (!started_inside) {
        const bool after_letter =
            current == KL_WORDBREAK_ALETTER &&
            (next == KL_WORDBREAK_MIDLETTER || next == KL_WORDBREAK_MIDNUMLET);
        const bool after_digit = current == KL_WORDBREAK_NUMERIC &&
                                 (next == KL_WORDBREAK_MIDNUM || next == KL_WORDBREAK_MIDNUMLET);
        if (!after_letter && !after_digit) {
          iterator->Next(!backward);
          return;
        }
        // A mid character joins only when the same kind follows it.
        if (iterator->Next(backward)) {
          const KL_INT32 beyond = ClassAt(iterator);
          if ((after_letter && beyond == KL_WORDBREAK_ALETTER) ||
              (after_digit && beyond == KL_WORDBREAK_NUMERIC)) {
            before = next;
            current = beyond;
            first_step = false;
            continue;
          }
          iterator->Next(!backward);
        }
        iterator->Next(!backward);
        return;
      }
    }
    first_step = false;
    before = current;
    current = next;
  }
}

void CKL_WordIterator::SetAt(KL_INT32 index) {
  if (!start_ || !end_) return;
  start_->SetAt(index);
  FindBoundary(start_.get(), true, false);
  IteratorPtr end(start_->Clone());
  if (!end) {
    end_->SetAt(start_->GetAt());
    return;
  }
  FindBoundary(end.get(), false, true);
  end_ = std::move(end);
}

bool CKL_WordIterator::Next(bool backward) {
  if (!start_ || !end_) return false;
  IteratorPtr walker((backward ? start_ : end_)->Clone());
  if (!walker || !walker->Next(backward)) return false;
  IteratorPtr edge(walker->Clone());
  if (!edge) return false;
  FindBoundary(walker.get(), backward, true);
  if (backward) {
    end_ = std::move(edge);
    start_ = std::move(walker);
  } else {
    start_ = std::move(edge);
    end_ = std::move(walker);
  }
  return true;
}

KL_INT32 CKL_WordIterator::GetWordStart() const { return start_ ? start_->GetAt() : 0; }

KL_INT32 CKL_WordIterator::GetWordLength() const {
  return start_ ? end_->GetAt() - start_->GetAt() + 1 : 0;
}

void CKL_WordIterator::GetWord(CKL_WideString& word) const {
  word.Empty();
  if (!start_) return;
  IteratorPtr walker(start_->Clone());
  if (!walker) return;
  const KL_INT32 end = end_->GetAt();
  do {
    word += walker->GetChar();
  } while (walker->GetAt() < end && walker->Next(false));
}

bool CKL_WordIterator::IsAtEnd(bool tail) const {
  if (!start_) return true;
  return tail ? end_->IsAtEnd(true) : start_->IsAtEnd(false);
}
