#include "js/engine/js_scratch.h"

#include "base/kl_memory.h"

JSScratch::~JSScratch() {
  if (heap_) KL_Free(heap_);
}

void* JSScratch::Get(size_t size) {
  if (used_) return nullptr;
  used_ = true;
  if (size <= kInlineSize) return inline_;
  heap_ = KL_Alloc(size);
  return heap_;
}
