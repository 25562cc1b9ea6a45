#include "js/engine/js_alloc.h"

#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_trace.h"

JSAllocContext g_JSGlobalAllocContext;

JSCollector* JSAllocContext_Collector(JSAllocContext* context) {
  if (!context || context == &g_JSGlobalAllocContext) return JSCollectorTable_Get();
  if (!context->collector) context->collector = JSCollectorTable_Get();
  return context->collector;
}

void* JSEngine_Allocate(JSAllocContext* context, size_t size) {
  JSCollector* collector = JSAllocContext_Collector(context);
  return collector ? collector->Allocate(size) : nullptr;
}

void* JSEngine_AllocateNoScan(JSAllocContext* context, size_t size) {
  JSCollector* collector = JSAllocContext_Collector(context);
  return collector ? collector->AllocateNoScan(size) : nullptr;
}

void* JSEngine_AllocateNoScanPastLimit(size_t size) {
  JSCollector* collector = JSCollectorTable_Get();
  JSHeap* heap = collector ? collector->GetHeap() : nullptr;
  if (!heap) return nullptr;
  size_t limit = heap->PoolByteLimit();
  heap->SetPoolByteLimit(0);
  void* block = heap->AllocateNoScan(size);
  heap->SetPoolByteLimit(limit);
  return block;
}

void* JSEngine_Alloc(size_t size) { return JSEngine_Allocate(nullptr, size); }

void* JSEngine_AllocNoScan(size_t size) { return JSEngine_AllocateNoScan(nullptr, size); }

void* JSEngine_AllocZeroed(size_t count, size_t size) {
  JSCollector* collector = JSCollectorTable_Get();
  return collector ? collector->AllocateZeroed(count, size) : nullptr;
}

void* JSEngine_Realloc(void* block, size_t size) {
  JSCollector* collector = JSCollectorTable_Get();
  return collector ? collector->Reallocate(block, size) : nullptr;
}

void JSEngine_Free(void* block) {
  if (!block) return;
  if (JSCollector* collector = JSCollectorTable_Get()) collector->Free(block);
}

size_t JSEngine_FullCollect() {
  JSCollector* collector = JSCollectorTable_Get();
  return collector ? collector->FullCollect() : 0;
}

void JSEngine_AddRoot(void* pointer) {
  if (JSCollector* collector = JSCollectorTable_Get()) collector->AddRoot(pointer);
}

void JSEngine_RemoveRoot(void* pointer) {
  if (JSCollector* collector = JSCollectorTable_Get()) collector->RemoveRoot(pointer);
}

void JSEngine_AddRange(const void* low, const void* high) {
  if (JSCollector* collector = JSCollectorTable_Get()) collector->AddRange(low, high);
}

void JSEngine_RemoveRange(const void* low) {
  if (JSCollector* collector = JSCollectorTable_Get()) collector->RemoveRange(low);
}

void JSEngine_SetFinalizer(void* block, JSFinalizer fn) {
  if (JSCollector* collector = JSCollectorTable_Get()) collector->SetFinalizer(block, fn);
}

void JSEngine_SetStackBottom(const void* address) {
  if (JSCollector* collector = JSCollectorTable_Get()) collector->SetStackBottom(address);
}

void* JSEngine_AllocFrom(JSCollector* collector, size_t size) {
  if (!collector) {
    EngineTrace("gc is NULL\n");
    JSAssert("", 0);
  }
  return collector->Allocate(size);
}
