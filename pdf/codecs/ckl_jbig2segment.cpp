#include "pdf/codecs/ckl_jbig2segment.h"

#include "pdf/codecs/ckl_jbig2huffmantable.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/ckl_jbig2patterndict.h"
#include "pdf/codecs/ckl_jbig2symboldict.h"

void CKL_JBig2Segment::ReleaseResult() {
  allocator_->Free(referred_numbers);
  referred_numbers = nullptr;
  ReleaseResultOnly();
}

void CKL_JBig2Segment::ReleaseResultOnly() {
  switch (result_kind) {
    case KL_JBIG2_RESULT_NONE:
      allocator_->Free(result_);
      break;
    case KL_JBIG2_RESULT_IMAGE:
      KL_JBig2Delete(static_cast<CKL_JBig2Image*>(result_));
      break;
    case KL_JBIG2_RESULT_SYMBOL_DICT:
      KL_JBig2Delete(static_cast<CKL_JBig2SymbolDict*>(result_));
      break;
    case KL_JBIG2_RESULT_PATTERN_DICT:
      KL_JBig2Delete(static_cast<CKL_JBig2PatternDict*>(result_));
      break;
    case KL_JBIG2_RESULT_HUFFMAN_TABLE:
      KL_JBig2Delete(static_cast<CKL_JBig2HuffmanTable*>(result_));
      break;
  }
  result_ = nullptr;
  result_kind = KL_JBIG2_RESULT_NONE;
}

void CKL_JBig2Segment::SetResult(KL_JBig2Ptr<CKL_JBig2Image> image) {
  ReleaseResultOnly();
  result_ = image.release();
  result_kind = KL_JBIG2_RESULT_IMAGE;
}

void CKL_JBig2Segment::SetResult(KL_JBig2Ptr<CKL_JBig2SymbolDict> dict) {
  ReleaseResultOnly();
  result_ = dict.release();
  result_kind = KL_JBIG2_RESULT_SYMBOL_DICT;
}

void CKL_JBig2Segment::SetResult(KL_JBig2Ptr<CKL_JBig2PatternDict> dict) {
  ReleaseResultOnly();
  result_ = dict.release();
  result_kind = KL_JBIG2_RESULT_PATTERN_DICT;
}

void CKL_JBig2Segment::SetResult(KL_JBig2Ptr<CKL_JBig2HuffmanTable> table) {
  ReleaseResultOnly();
  result_ = table.release();
  result_kind = KL_JBIG2_RESULT_HUFFMAN_TABLE;
}

CKL_JBig2Image* CKL_JBig2Segment::GetImage() const {
  return result_kind == KL_JBIG2_RESULT_IMAGE ? static_cast<CKL_JBig2Image*>(result_) : nullptr;
}

CKL_JBig2SymbolDict* CKL_JBig2Segment::GetSymbolDict() const {
  return result_kind == KL_JBIG2_RESULT_SYMBOL_DICT ? static_cast<CKL_JBig2SymbolDict*>(result_)
                                                    : nullptr;
}

CKL_JBig2PatternDict* CKL_JBig2Segment::GetPatternDict() const {
  return result_kind == KL_JBIG2_RESULT_PATTERN_DICT ? static_cast<CKL_JBig2PatternDict*>(result_)
                                                     : nullptr;
}

CKL_JBig2HuffmanTable* CKL_JBig2Segment::GetHuffmanTable() const {
  return result_kind == KL_JBIG2_RESULT_HUFFMAN_TABLE ? static_cast<CKL_JBig2HuffmanTable*>(result_)
                                                      : nullptr;
}
