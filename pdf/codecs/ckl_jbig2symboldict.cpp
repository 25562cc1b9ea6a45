#include "pdf/codecs/ckl_jbig2symboldict.h"

#include <cstring>

CKL_JBig2SymbolDict::~CKL_JBig2SymbolDict() {
  for (KL_INT32 i = 0; i < count_; ++i) KL_JBig2Delete(symbols_[i]);
  allocator_->Free(symbols_);
  if (contexts_retained_) {
    allocator_->Free(generic_contexts_);
    allocator_->Free(refinement_contexts_);
  }
}

bool CKL_JBig2SymbolDict::Reserve(KL_INT32 capacity) {
  if (capacity <= capacity_) return true;
  size_t size = static_cast<size_t>(capacity) * sizeof(CKL_JBig2Image*);
  void* grown = symbols_ ? allocator_->Realloc(symbols_, size) : allocator_->Alloc(size);
  if (!grown) return false;
  symbols_ = static_cast<CKL_JBig2Image**>(grown);
  memset(symbols_ + capacity_, 0, (capacity - capacity_) * sizeof(CKL_JBig2Image*));
  capacity_ = capacity;
  return true;
}

void CKL_JBig2SymbolDict::Append(KL_JBig2Ptr<CKL_JBig2Image> symbol) {
  if (count_ < capacity_) symbols_[count_++] = symbol.release();
}

void CKL_JBig2SymbolDict::RetainContexts(KL_JBig2Array<CKL_JBig2ArithCtx> generic,
                                         size_t generic_count,
                                         KL_JBig2Array<CKL_JBig2ArithCtx> refinement,
                                         size_t refinement_count) {
  if (contexts_retained_) {
    allocator_->Free(generic_contexts_);
    allocator_->Free(refinement_contexts_);
  }
  generic_contexts_ = generic.release();
  refinement_contexts_ = refinement.release();
  generic_count_ = generic_contexts_ ? generic_count : 0;
  refinement_count_ = refinement_contexts_ ? refinement_count : 0;
  contexts_retained_ = true;
}
