#include "pdf/codecs/ckl_jbig2patterndict.h"

#include <cstring>

CKL_JBig2PatternDict::~CKL_JBig2PatternDict() {
  for (KL_INT32 i = 0; i < count_; ++i) KL_JBig2Delete(patterns_[i]);
  allocator_->Free(patterns_);
}

bool CKL_JBig2PatternDict::Init(KL_INT32 count) {
  if (count <= 0 || patterns_) return false;
  size_t size = static_cast<size_t>(count) * sizeof(CKL_JBig2Image*);
  patterns_ = static_cast<CKL_JBig2Image**>(allocator_->Alloc(size));
  if (!patterns_) return false;
  memset(patterns_, 0, size);
  count_ = count;
  return true;
}

void CKL_JBig2PatternDict::SetPattern(KL_INT32 index, KL_JBig2Ptr<CKL_JBig2Image> pattern) {
  if (index < 0 || index >= count_) return;
  KL_JBig2Delete(patterns_[index]);
  patterns_[index] = pattern.release();
}
