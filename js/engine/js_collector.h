// The per-thread collector handle: one pointer to its heap (js_heap.h),
// whose operations it forwards. The engine reaches the calling thread's
// collector through the collector table (js_collectortable.h) and the heap
// access functions (js_alloc.h).
#ifndef JS_ENGINE_JS_COLLECTOR_H_
#define JS_ENGINE_JS_COLLECTOR_H_

#include <cstddef>

#include "js/engine/js_heap.h"

class JSCollector {
 public:
  JSCollector() = default;
  // Destroys the heap: every pool is decommitted and released. Blocks are
  // not finalised.
  ~JSCollector();
  JSCollector(const JSCollector&) = delete;
  JSCollector& operator=(const JSCollector&) = delete;

  // Creates the empty heap; its stack bound starts at a local of this call.
  // False when memory runs out. Calling it again does nothing.
  [[nodiscard]] bool Initialize();
  // Borrowed: valid while the collector lives; null before Initialize.
  JSHeap* GetHeap() const { return heap_; }

  // See JSHeap for each operation; before Initialize they answer null, 0 or
  // nothing.
  void* Allocate(size_t size) { return heap_ ? heap_->Allocate(size) : nullptr; }
  void* AllocateNoScan(size_t size) { return heap_ ? heap_->AllocateNoScan(size) : nullptr; }
  void* AllocateZeroed(size_t count, size_t size) {
    return heap_ ? heap_->AllocateZeroed(count, size) : nullptr;
  }
  void* AllocateCopy(const void* source, size_t length) {
    return heap_ ? heap_->AllocateCopy(source, length) : nullptr;
  }
  char* DuplicateString(const char* text) { return heap_ ? heap_->DuplicateString(text) : nullptr; }
  void* Reallocate(void* block, size_t size) {
    return heap_ ? heap_->Reallocate(block, size) : nullptr;
  }
  void Free(void* block) {
    if (heap_) heap_->Free(block);
  }
  size_t Capacity(const void* block) const { return heap_ ? heap_->Capacity(block) : 0; }
  void AddRoot(void* pointer) {
    if (heap_) heap_->AddRoot(pointer);
  }
  void RemoveRoot(void* pointer) {
    if (heap_) heap_->RemoveRoot(pointer);
  }
  void AddRange(const void* low, const void* high) {
    if (heap_) heap_->AddRange(low, high);
  }
  void RemoveRange(const void* low) {
    if (heap_) heap_->RemoveRange(low);
  }
  void SetFinalizer(void* block, JSFinalizer fn) {
    if (heap_) heap_->SetFinalizer(block, fn);
  }
  void SetStackBottom(const void* address) {
    if (heap_) heap_->SetStackBottom(address);
  }
  size_t FullCollect() { return heap_ ? heap_->FullCollect() : 0; }
  void FullCollectNoStack() {
    if (heap_) heap_->FullCollectNoStack();
  }
  void GetStats(JSHeapStats* stats) const;
  void SetPoolByteLimit(size_t bytes) {
    if (heap_) heap_->SetPoolByteLimit(bytes);
  }
  size_t PoolByteLimit() const { return heap_ ? heap_->PoolByteLimit() : 0; }

 private:
  JSHeap* heap_ = nullptr;
};

#endif  // JS_ENGINE_JS_COLLECTOR_H_
