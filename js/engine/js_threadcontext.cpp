#include "js/engine/js_threadcontext.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "base/kl_memory.h"
#include "js/engine/js_nametable.h"
#include "js/engine/js_trace.h"

namespace js_threadcontext {

// Static storage: the collector scans it as a root range.
JSThreadContext g_slots[kJSThreadContextCount];

struct Guard {
  CKL_CriticalSection section;
  long cachedThread = 0;
  int cachedIndex = -1;
};

Guard& GetGuard() {
  static Guard* guard = new Guard;
  return *guard;
}

// A thread's id never changes: asked of the system once per thread.
long CurrentThreadId() {
  thread_local const long id = static_cast<long>(syscall(SYS_gettid));
  return id;
}

int FindIndex(long thread, bool make) {
  Guard& guard = GetGuard();
  KL_ScopedLock lock(&guard.section);
  if (guard.cachedIndex >= 0 && guard.cachedThread == thread) return guard.cachedIndex;
  int index = -1;
  int free_index = -1;
  for (int i = 0; i < kJSThreadContextCount; ++i) {
    if (g_slots[i].threadId == thread) {
      index = i;
      break;
    }
    if (free_index < 0 && g_slots[i].threadId == 0) free_index = i;
  }
  if (index < 0) {
    if (!make) return -1;
    if (free_index < 0) {
      EngineTrace("threadcontext is full\n");
      return -1;
    }
    std::memset(static_cast<void*>(&g_slots[free_index]), 0, sizeof(JSThreadContext));
    g_slots[free_index].threadId = thread;
    index = free_index;
  }
  guard.cachedThread = thread;
  guard.cachedIndex = index;
  return index;
}

}  // namespace js_threadcontext

JSThreadContext* JSThreadContext_Get() {
  int index = js_threadcontext::FindIndex(js_threadcontext::CurrentThreadId(), true);
  return index < 0 ? nullptr : &js_threadcontext::g_slots[index];
}

JSThreadContext* JSThreadContext_Find() {
  int index = js_threadcontext::FindIndex(js_threadcontext::CurrentThreadId(), false);
  return index < 0 ? nullptr : &js_threadcontext::g_slots[index];
}

void JSThreadContext_Release() {
  using namespace js_threadcontext;
  long thread = CurrentThreadId();
  Guard& guard = GetGuard();
  KL_ScopedLock lock(&guard.section);
  for (JSThreadContext& slot : g_slots) {
    if (slot.threadId == thread) std::memset(static_cast<void*>(&slot), 0, sizeof(JSThreadContext));
  }
  guard.cachedThread = 0;
  guard.cachedIndex = -1;
}

NameTable* JSThreadContext_Identifiers() {
  JSThreadContext* context = JSThreadContext_Get();
  if (!context) return nullptr;
  if (!context->identifiers) context->identifiers = new (nullptr) NameTable(kJSNameTableBuckets);
  return context->identifiers;
}

const void* JSThreadContext_TableBegin() { return js_threadcontext::g_slots; }
const void* JSThreadContext_TableEnd() { return js_threadcontext::g_slots + kJSThreadContextCount; }

int JSThreadContext_UsedSlots() {
  using namespace js_threadcontext;
  KL_ScopedLock lock(&GetGuard().section);
  int used = 0;
  for (const JSThreadContext& slot : g_slots) used += slot.threadId != 0;
  return used;
}
