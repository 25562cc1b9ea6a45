// The decoded result of a JBIG2 pattern dictionary segment: GRAYMAX + 1
// patterns of one size.
#ifndef PDF_CODECS_CKL_JBIG2PATTERNDICT_H_
#define PDF_CODECS_CKL_JBIG2PATTERNDICT_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2PatternDict {
 public:
  explicit CKL_JBig2PatternDict(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}
  // Frees every pattern and the array.
  ~CKL_JBig2PatternDict();
  CKL_JBig2PatternDict(const CKL_JBig2PatternDict&) = delete;
  CKL_JBig2PatternDict& operator=(const CKL_JBig2PatternDict&) = delete;

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Makes the array of count null patterns (count > 0). False when memory
  // runs out.
  [[nodiscard]] bool Init(KL_INT32 count);
  // Takes ownership of the pattern for gray value index.
  void SetPattern(KL_INT32 index, KL_JBig2Ptr<CKL_JBig2Image> pattern);

  KL_INT32 GetCount() const { return count_; }
  // Borrowed: valid for the dictionary's life; may be null.
  CKL_JBig2Image* GetPattern(KL_INT32 index) const { return patterns_[index]; }
  CKL_JBig2Image* const* GetPatterns() const { return patterns_; }

 private:
  IKL_JBig2Allocator* allocator_;
  KL_INT32 count_ = 0;
  CKL_JBig2Image** patterns_ = nullptr;
};

#endif  // PDF_CODECS_CKL_JBIG2PATTERNDICT_H_
