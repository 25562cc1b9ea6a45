#include "plugins/tanvikstore/entry/store_threads.h"

#include <mutex>
#include <vector>

#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"

namespace store_threads {

struct Registry {
  std::mutex mutex;
  std::vector<HANDLE> threads;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace store_threads

void Store_ThreadRegistry::Add(HANDLE thread) {
  if (!thread) return;
  auto& registry = store_threads::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // Threads that have ended are forgotten here, so that a long session of
  // downloads does not pile up their handles.
  std::erase_if(registry.threads, [](HANDLE old) {
    if (WaitForSingleObject(old, 0) != WAIT_OBJECT_0) return false;
    CloseHandle(old);
    return true;
  });
  registry.threads.push_back(thread);
}

void Store_ThreadRegistry::JoinAll() {
  auto& registry = store_threads::TheRegistry();
  // A thread being joined may start others (a dispatcher its downloads):
  // take them in turns until none is left.
  for (;;) {
    std::vector<HANDLE> threads;
    {
      std::lock_guard<std::mutex> lock(registry.mutex);
      threads.swap(registry.threads);
    }
    if (threads.empty()) return;
    for (HANDLE thread : threads) {
      // A worker may be sending to a window of this thread while it ends.
      plat::WaitDeliveringSends(1, &thread, FALSE, INFINITE);
      CloseHandle(thread);
    }
  }
}

int Store_ThreadRegistry::Count() {
  auto& registry = store_threads::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  return static_cast<int>(registry.threads.size());
}
