#include "plugins/tanvikstore/entry/store_threads.h"

#include <vector>

#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"

namespace store_threads {

std::vector<HANDLE>& Threads() {
  static std::vector<HANDLE> threads;
  return threads;
}

}  // namespace store_threads

void Store_ThreadRegistry::Add(HANDLE thread) {
  if (thread) store_threads::Threads().push_back(thread);
}

void Store_ThreadRegistry::JoinAll() {
  std::vector<HANDLE>& threads = store_threads::Threads();
  for (HANDLE thread : threads) {
    // A worker may be sending to a window of this thread while it ends.
    plat::WaitDeliveringSends(1, &thread, FALSE, INFINITE);
    CloseHandle(thread);
  }
  threads.clear();
}

int Store_ThreadRegistry::Count() { return static_cast<int>(store_threads::Threads().size()); }
