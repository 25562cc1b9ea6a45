#include "base/kl_threadplace.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <future>
#include <thread>
#include <vector>

namespace {

cpu_set_t SetOf(std::initializer_list<int> cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : cpus) CPU_SET(cpu, &set);
  return set;
}

std::vector<int> Members(const cpu_set_t& set) {
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

// The caller runs on processor A of two it may use, A and B; the new thread
// starts with the set of each case. Only a thread that may run on A and
// somewhere else is changed, and then it keeps the rest of its set.
TEST(MoveOffCallersProcessor, TakesOnlyTheCallersProcessorOutOfTheThreadsSet) {
  cpu_set_t original;
  ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
  const std::vector<int> usable = Members(original);
  if (usable.size() < 2) GTEST_SKIP() << "one processor: nothing to move to";
  const int a = usable[0];
  const int b = usable[1];
  const struct {
    const char* name;
    cpu_set_t thread_set;
    bool moved;
    std::vector<int> after;
  } kCases[] = {
      {"both", SetOf({a, b}), true, {b}},
      {"only the caller's", SetOf({a}), false, {a}},
      {"another already", SetOf({b}), false, {b}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread thread([released] { released.wait(); });
    // Every way out of a case, a failed check included, lets the thread end
    // and gives the test its processors back: a thread still joinable when
    // its object goes would end the whole test program.
    struct EndOfCase {
      std::promise<void>& release;
      std::thread& thread;
      const cpu_set_t& original;
      ~EndOfCase() {
        release.set_value();
        thread.join();
        sched_setaffinity(0, sizeof original, &original);
      }
    } end_of_case{release, thread, original};
    ASSERT_EQ(pthread_setaffinity_np(thread.native_handle(), sizeof c.thread_set, &c.thread_set),
              0);
    const cpu_set_t caller = SetOf({a});
    ASSERT_EQ(sched_setaffinity(0, sizeof caller, &caller), 0);
    EXPECT_EQ(KL_MoveOffCallersProcessor(thread.native_handle()), c.moved);
    cpu_set_t now;
    ASSERT_EQ(pthread_getaffinity_np(thread.native_handle(), sizeof now, &now), 0);
    EXPECT_EQ(Members(now), c.after);
  }
}

}  // namespace
