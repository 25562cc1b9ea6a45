#include "js/engine/js_collectortable.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <thread>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_stack.h"

namespace js_collectortable_test {

struct ThreadResult {
  JSCollector* collector = nullptr;
  bool intact = false;
  int usedWhileRunning = 0;
};

// Builds linked lists on the thread's own heap, collecting between rounds,
// and checks them.
void AllocateAndCollect(ThreadResult* result, std::atomic<int>* started) {
  result->collector = JSCollectorTable_Get();
  ++*started;
  while (started->load() < 2) std::this_thread::yield();
  result->usedWhileRunning = JSCollectorTable_UsedEntries();
  bool intact = true;
  for (int round = 0; round < 20; ++round) {
    void** head = nullptr;
    for (int i = 0; i < 5000; ++i) {
      auto** node = static_cast<void**>(JSEngine_Alloc(32));
      if (!node) return;
      node[0] = head;
      node[1] = reinterpret_cast<void*>(static_cast<uintptr_t>(i));
      node[2] = JSEngine_Alloc(100 + i % 300);  // a second block per node
      head = node;
    }
    JSEngine_AddRoot(head);
    JSEngine_FullCollect();
    int expected = 4999;
    for (void** node = head; node; node = static_cast<void**>(node[0]))
      intact &= reinterpret_cast<uintptr_t>(node[1]) == static_cast<uintptr_t>(expected--);
    intact &= expected == -1;
    JSEngine_RemoveRoot(head);
  }
  result->intact = intact;
}

TEST(CollectorTable, TwoThreadsUseTheirOwnHeapsAndFreeTheirEntriesAtTheEnd) {
  int before = JSCollectorTable_UsedEntries();
  ThreadResult first, second;
  std::atomic<int> started{0};
  std::thread a(AllocateAndCollect, &first, &started);
  std::thread b(AllocateAndCollect, &second, &started);
  a.join();
  b.join();
  EXPECT_TRUE(first.intact);
  EXPECT_TRUE(second.intact);
  ASSERT_NE(first.collector, nullptr);
  EXPECT_NE(first.collector, second.collector);
  EXPECT_EQ(first.usedWhileRunning, before + 2);
  EXPECT_EQ(JSCollectorTable_UsedEntries(), before);
}

TEST(CollectorTable, ReleaseFreesTheEntryAndANewCollectorComesNextTime) {
  std::thread worker([] {
    int before = JSCollectorTable_UsedEntries();
    JSCollector* collector = JSCollectorTable_Get();
    EXPECT_NE(collector, nullptr);
    EXPECT_EQ(JSCollectorTable_Get(), collector);
    EXPECT_EQ(JSCollectorTable_UsedEntries(), before + 1);
    JSCollectorTable_Release();
    EXPECT_EQ(JSCollectorTable_UsedEntries(), before);
    JSCollectorTable_Release();  // nothing left to release
    EXPECT_NE(JSCollectorTable_Get(), nullptr);
    EXPECT_EQ(JSCollectorTable_UsedEntries(), before + 1);
  });
  worker.join();
}

TEST(CollectorTable, AllocationContextCachesTheThreadsCollector) {
  JSAllocContext context;
  EXPECT_NE(JSEngine_Allocate(&context, 10), nullptr);
  EXPECT_EQ(context.collector, JSCollectorTable_Get());
  EXPECT_NE(JSEngine_Allocate(&g_JSGlobalAllocContext, 10), nullptr);
  EXPECT_EQ(g_JSGlobalAllocContext.collector, nullptr);
}

void* RoomCheck(void* answer) {
  auto* result = static_cast<bool*>(answer);
  result[0] = JSStack_HasRoom(16 * 1024);
  result[1] = JSStack_HasRoom(1024 * 1024);
  return nullptr;
}

TEST(StackGuard, AnswersFromTheThreadsOwnStackSize) {
  EXPECT_TRUE(JSStack_HasRoom(4096));
  EXPECT_FALSE(JSStack_HasRoom(size_t{1} << 40));
  JSStackBounds bounds;
  ASSERT_TRUE(JSStack_GetBounds(&bounds));
  int local = 0;
  EXPECT_GT(reinterpret_cast<uintptr_t>(&local), bounds.low);
  EXPECT_LT(reinterpret_cast<uintptr_t>(&local), bounds.high);

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  bool answers[2] = {false, true};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, RoomCheck, answers), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_TRUE(answers[0]);
  EXPECT_FALSE(answers[1]);
}

}  // namespace js_collectortable_test
