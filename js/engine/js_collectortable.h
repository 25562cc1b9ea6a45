// The process-wide table that gives each thread its own collector: 64
// entries {thread id, collector} under one critical section, with a
// one-entry cache of the last lookup.
#ifndef JS_ENGINE_JS_COLLECTORTABLE_H_
#define JS_ENGINE_JS_COLLECTORTABLE_H_

class JSCollector;

constexpr int kJSCollectorTableSize = 64;

// The calling thread's collector once it has one: every allocation asks,
// so the answer is read here without a call.
extern thread_local constinit JSCollector* g_JSThreadCollector;

// The calling thread's collector when it has none yet: see
// JSCollectorTable_Get.
JSCollector* JSCollectorTable_Make();

// The calling thread's collector, made (and initialised) on first use.
// Borrowed: valid until JSCollectorTable_Release on this thread or the
// thread's end. Null when all 64 entries belong to other threads ("gccontext
// is full" goes to the diagnostic output) or memory runs out.
inline JSCollector* JSCollectorTable_Get() {
  if (JSCollector* collector = g_JSThreadCollector) return collector;
  return JSCollectorTable_Make();
}

// Releases the calling thread's collector: a full collection, then the
// collector and its heap are destroyed and the entry is freed. Nothing when
// the thread has none. Runs by itself when a thread with a collector ends,
// unless the thread started the engine and never ended it.
void JSCollectorTable_Release();

// Entries in use, for tests and diagnostics.
int JSCollectorTable_UsedEntries();

#endif  // JS_ENGINE_JS_COLLECTORTABLE_H_
