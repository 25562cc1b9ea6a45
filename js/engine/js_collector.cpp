#include "js/engine/js_collector.h"

#include <new>

#include "js/engine/js_callcontext.h"

JSCollector::~JSCollector() { delete heap_; }

__attribute__((noinline)) bool JSCollector::Initialize() {
  if (heap_) return true;
  volatile int here = 0;
  heap_ = new (std::nothrow) JSHeap(reinterpret_cast<uintptr_t>(&here));
  if (!heap_) return false;
  heap_->SetRefusalHook(JSCallContext_HeapRefused);
  return true;
}

void JSCollector::GetStats(JSHeapStats* stats) const {
  if (heap_) {
    heap_->GetStats(stats);
  } else {
    *stats = JSHeapStats{};
  }
}
