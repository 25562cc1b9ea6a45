#include "js/engine/js_collectortable.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <new>

#include "base/kl_memory.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/js_trace.h"

namespace js_collectortable {

struct Entry {
  long threadId;
  JSCollector* collector;
};

struct Table {
  CKL_CriticalSection section;
  Entry entries[kJSCollectorTableSize] = {};
  long cachedThread = 0;
  int cachedIndex = -1;
};

Table& GetTable() {
  // Never destroyed: threads may still release their entry while the
  // process exits.
  static Table* table = new Table;
  return *table;
}

// A thread's id never changes: asked of the system once per thread.
long CurrentThreadId() {
  thread_local const long id = static_cast<long>(syscall(SYS_gettid));
  return id;
}

// Releases the thread's entry when the thread ends, so that its heap is not
// left behind and the entry can serve another thread. A thread that started
// the engine and never ended it keeps its context slot, whose records live
// on this heap: the heap stays with it.
struct ThreadReleaser {
  bool armed = false;
  ~ThreadReleaser() {
    if (armed && !JSThreadContext_Find()) JSCollectorTable_Release();
  }
};

thread_local ThreadReleaser t_releaser;
}  // namespace js_collectortable

thread_local constinit JSCollector* g_JSThreadCollector = nullptr;

JSCollector* JSCollectorTable_Make() {
  using namespace js_collectortable;
  if (g_JSThreadCollector) return g_JSThreadCollector;
  Table& table = GetTable();
  long thread = CurrentThreadId();
  JSCollector* collector = nullptr;
  {
    KL_ScopedLock lock(&table.section);
    int index = -1;
    if (table.cachedIndex >= 0 && table.cachedThread == thread) {
      index = table.cachedIndex;
    } else {
      int free_index = -1;
      for (int i = 0; i < kJSCollectorTableSize; ++i) {
        if (table.entries[i].threadId == thread) {
          index = i;
          break;
        }
        if (free_index < 0 && table.entries[i].threadId == 0) free_index = i;
      }
      if (index < 0) {
        if (free_index < 0) {
          EngineTrace("gccontext is full\n");
          return nullptr;
        }
        JSCollector* made = new (std::nothrow) JSCollector;
        if (!made || !made->Initialize()) {
          delete made;
          return nullptr;
        }
        table.entries[free_index] = {thread, made};
        index = free_index;
      }
      table.cachedThread = thread;
      table.cachedIndex = index;
    }
    collector = table.entries[index].collector;
  }
  g_JSThreadCollector = collector;
  t_releaser.armed = true;
  return collector;
}

void JSCollectorTable_Release() {
  using namespace js_collectortable;
  Table& table = GetTable();
  long thread = CurrentThreadId();
  JSCollector* collector = nullptr;
  int index = -1;
  {
    KL_ScopedLock lock(&table.section);
    for (int i = 0; i < kJSCollectorTableSize; ++i) {
      if (table.entries[i].threadId == thread) {
        index = i;
        collector = table.entries[i].collector;
        break;
      }
    }
  }
  g_JSThreadCollector = nullptr;
  if (index < 0) return;
  // The collection may run finalisers, which may still look up this
  // thread's collector: the entry stays until the heap is gone.
  collector->FullCollect();
  delete collector;
  g_JSThreadCollector = nullptr;
  KL_ScopedLock lock(&table.section);
  table.entries[index] = {0, nullptr};
  table.cachedThread = 0;
  table.cachedIndex = -1;
}

int JSCollectorTable_UsedEntries() {
  using namespace js_collectortable;
  Table& table = GetTable();
  KL_ScopedLock lock(&table.section);
  int used = 0;
  for (const Entry& entry : table.entries) used += entry.threadId != 0;
  return used;
}
