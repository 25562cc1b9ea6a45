#include "base/kl_delayedlibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "base/tests/kl_delayedtest_library.h"

// The record of the stubs base_tests is linked with.
extern "C" KL_DelayedLibrary kl_delayed_kl_delayedtest;

namespace {

constexpr char kSoname[] = "libkl_delayedtest.so";

bool Loaded() {
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

void* Slot(const char* name) {
  for (std::size_t i = 0; i < kl_delayed_kl_delayedtest.count; ++i) {
    const KL_DelayedLibrary& library = kl_delayed_kl_delayedtest;
    if (std::strcmp(library.names + library.name_offsets[i], name) == 0)
      return kl_delayed_kl_delayedtest.slots[i];
  }
  return &kl_delayed_kl_delayedtest;  // not a stubbed function at all
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  _exit(1);
}

// Seven integers and nine doubles: the integer registers, every vector
// register and stack slots, each argument weighed by its place.
double ExpectedWeigh() {
  double sum = 0;
  double weight = 1;
  for (int i = 1; i <= 16; ++i) sum += (i <= 7 ? i : i + 0.5) * (weight *= 2);
  return sum;
}

double CallWeigh() {
  return DelayedWeigh(1, 2, 3, 4, 5, 6, 7, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5, 16.5);
}

// In a process of its own (the threadsafe style runs the test program again
// for the child), as the library opens at the process's first call.
TEST(DelayedLibrary, OpensOnTheFirstCallAndPassesTheCallAsMade) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (Loaded()) Fail("loaded before the first call");
        if (Slot("_Z12DelayedWeighiiiiiiiddddddddd") != nullptr) Fail("resolved before the call");
        if (CallWeigh() != ExpectedWeigh()) Fail("arguments reached the function changed");
        if (!Loaded()) Fail("not loaded after the first call");
        // Only the function called is looked up.
        if (Slot("_Z12DelayedWeighiiiiiiiddddddddd") == nullptr) Fail("first call not kept");
        if (Slot("_Z12DelayedSumOfiz") != nullptr) Fail("a function not called was looked up");
        if (DelayedSumOf(3, 0.5, 1.25, 2.0) != 3.75) Fail("variadic call changed");
        if (DelayedSumOf(0) != 0) Fail("empty variadic call changed");
        if (DelayedJoin("left", "right") != "left+right") Fail("returned class changed");
        if (CallWeigh() != ExpectedWeigh()) Fail("second call changed");
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// What the process opens by the library's name afterwards (a plug-in's own
// stubs, a module that names it as a dependency) is the copy the stubs
// reach: its state is one.
TEST(DelayedLibrary, OtherUsersReachTheCopyTheStubsOpened) {
  const int first = DelayedCount();
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto count = reinterpret_cast<int (*)()>(dlsym(handle, "_Z12DelayedCountv"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), first + 1);
  EXPECT_EQ(DelayedCount(), first + 2);
  dlclose(handle);
}

TEST(DelayedLibrary, FirstCallsFromManyThreadsAllArrive) {
  std::vector<std::thread> threads;
  std::vector<double> sums(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&sums, i] { sums[i] = DelayedSumOf(2, 1.0 * i, 0.25); });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(sums[i], i + 0.25) << i;
}

// As the loader ends a program whose library is missing at start: a stub
// has no failure value to give its caller.
TEST(DelayedLibrary, AMissingLibraryOrFunctionEndsTheProcessWithTheLoadersStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char names[] = "_Z12DelayedCountv\0NoSuchFunction";
  const std::uint32_t offsets[] = {0, 18};
  void* slots[2] = {};
  KL_DelayedLibrary missing_library = {
      "libkl_no_such_library.so", names, offsets, slots, 2, nullptr};
  EXPECT_EXIT(KL_ResolveDelayedFunction(&missing_library, 0), testing::ExitedWithCode(127),
              "libkl_no_such_library.so");
  KL_DelayedLibrary missing_function = {kSoname, names, offsets, slots, 2, nullptr};
  EXPECT_EXIT(KL_ResolveDelayedFunction(&missing_function, 1), testing::ExitedWithCode(127),
              "NoSuchFunction");
  EXPECT_NE(KL_ResolveDelayedFunction(&missing_function, 0), nullptr);
  EXPECT_EQ(slots[1], nullptr);
}

}  // namespace
