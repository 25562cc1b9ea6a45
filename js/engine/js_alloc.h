// Access to the calling thread's collected heap, for every part of the
// engine.
//
// An allocation context is a word that caches a collector. Allocating
// through an empty context takes the calling thread's collector and stores
// it in the word; the one global context (g_JSGlobalAllocContext) is never
// written, so allocations through it always use the calling thread's
// collector. A null context behaves as the global one.
//
// Engine memory is left to the collector: nothing here needs to be freed,
// and JSEngine_Free only returns a block early.
#ifndef JS_ENGINE_JS_ALLOC_H_
#define JS_ENGINE_JS_ALLOC_H_

#include <cstddef>

#include "js/engine/js_heap.h"

class JSCollector;

struct JSAllocContext {
  JSCollector* collector = nullptr;
};

extern JSAllocContext g_JSGlobalAllocContext;

// The collector of the context (filling an empty one), or of the calling
// thread. Null when the thread cannot have one (see JSCollectorTable_Get).
JSCollector* JSAllocContext_Collector(JSAllocContext* context);

// Blocks from the context's collector; null on exhaustion (see
// JSHeap::Allocate).
void* JSEngine_Allocate(JSAllocContext* context, size_t size);
void* JSEngine_AllocateNoScan(JSAllocContext* context, size_t size);

// As JSEngine_AllocateNoScan from the calling thread's collector, past the
// heap's pool cap when it is set: for the few blocks that cannot be refused.
void* JSEngine_AllocateNoScanPastLimit(size_t size);

// Blocks from the calling thread's collector.
void* JSEngine_Alloc(size_t size);
// Holds no references: never scanned (strings and other pointer-free data).
void* JSEngine_AllocNoScan(size_t size);
// count x size bytes, all zero; null on overflow.
void* JSEngine_AllocZeroed(size_t count, size_t size);
void* JSEngine_Realloc(void* block, size_t size);
// Returns a block of the calling thread's heap at once; anything else is
// ignored.
void JSEngine_Free(void* block);
// A full collection with the stack; returns the pages regained.
size_t JSEngine_FullCollect();
void JSEngine_AddRoot(void* pointer);
void JSEngine_RemoveRoot(void* pointer);
void JSEngine_AddRange(const void* low, const void* high);
void JSEngine_RemoveRange(const void* low);
void JSEngine_SetFinalizer(void* block, JSFinalizer fn);
// The engine passes the address of a frame of its own at each entry.
void JSEngine_SetStackBottom(const void* address);

// From an explicitly given collector: a null collector writes "gc is NULL"
// and is an internal assertion.
void* JSEngine_AllocFrom(JSCollector* collector, size_t size);

#endif  // JS_ENGINE_JS_ALLOC_H_
