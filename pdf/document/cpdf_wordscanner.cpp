#include "pdf/document/cpdf_wordscanner.h"

#include <memory>
#include <new>

#include "pdf/document/cpdf_objectparser.h"

CKL_ByteStringView CPDF_WordScanner::NextToken() {
  for (;;) {
    while (pos_ < size_ && PDF_IsWhitespace(data_[pos_])) ++pos_;
    if (pos_ >= size_) return CKL_ByteStringView();
    if (data_[pos_] != '%') break;
    while (pos_ < size_ && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
    if (pos_ < size_) ++pos_;
  }
  const KL_UINT32 start = pos_;
  const KL_BYTE first = data_[pos_++];
  if (first == '/') {
    while (pos_ < size_ && PDF_IsWordByte(data_[pos_])) ++pos_;
  } else if (PDF_IsDelimiter(first)) {
    if ((first == '<' || first == '>') && pos_ < size_ && data_[pos_] == first) ++pos_;
  } else {
    while (pos_ < size_ && PDF_IsWordByte(data_[pos_])) ++pos_;
  }
  return View(start);
}

CKL_ByteStringView CPDF_WordScanner::NextWord() {
  CKL_ByteStringView token = NextToken();
  if (token == "<") {
    const KL_UINT32 start = pos_ - 1;
    while (pos_ < size_ && data_[pos_++] != '>') {
    }
    return View(start);
  }
  if (token == "(") {
    const KL_UINT32 start = pos_ - 1;
    int nesting = 0;
    while (pos_ < size_) {
      KL_BYTE ch = data_[pos_++];
      if (ch == '\\') {
        if (pos_ < size_) ++pos_;
      } else if (ch == '(') {
        ++nesting;
      } else if (ch == ')' && nesting-- == 0) {
        break;
      }
    }
    return View(start);
  }
  return token;
}

bool CPDF_WordScanner::SkipPastToken(const CKL_ByteStringView& token) {
  for (;;) {
    CKL_ByteStringView word = NextWord();
    if (word.IsEmpty()) return false;
    if (word == token) return true;
  }
}

bool CPDF_WordScanner::SeekOperands(const CKL_ByteStringView& token, KL_INT32 n) {
  if (n < 0) return false;
  // The positions before the last n + 1 words, word i at ring[i % (n + 1)].
  constexpr KL_INT32 kInlineRing = 8;
  KL_UINT32 inline_ring[kInlineRing];
  std::unique_ptr<KL_UINT32[]> heap_ring;
  KL_UINT32* ring = inline_ring;
  const KL_UINT32 ring_size = static_cast<KL_UINT32>(n) + 1;
  if (ring_size > kInlineRing) {
    heap_ring.reset(new (std::nothrow) KL_UINT32[ring_size]);
    if (!heap_ring) return false;
    ring = heap_ring.get();
  }
  for (KL_UINT32 count = 0;; ++count) {
    ring[count % ring_size] = pos_;
    CKL_ByteStringView word = NextWord();
    if (word.IsEmpty()) return false;
    if (word == token && count >= static_cast<KL_UINT32>(n)) {
      pos_ = ring[(count - n) % ring_size];
      return true;
    }
  }
}
