// Array.prototype.sort under hostile comparisons: comparisons that answer
// at random, always 1, NaN, throw, change the array or sort another array
// end with exactly the values taken; nested sorts sort both arrays; two
// threads sort at once without waiting for each other; the sort fuzz
// target's seeds and their mutants replay clean.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "js/engine/js_array.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_builtins_harness.h"
#include "js/engine/tests/js_interp_runner.h"

#include "js/engine/tests/js_fuzz_seeds.h"

int KL_JSSortFuzzOne(const uint8_t* data, size_t size);

namespace js_sort_test {

using js_builtins_harness::BuiltinsTest;
using js_builtins_harness::RunScript;

// Each script sorts a copy of `values` and prints whether the sorted array
// holds the same multiset (as sorted texts) and its length.
std::string SortWith(const std::string& comparator) {
  return RunScript(
      "var values = [5, 3, 'b', 9, 1, undefined, 7, 'a', 2, 8, 6, 4, 0, 3, 'c', null];\n"
      "var a = values.slice(); var calls = 0;\n"
      "var cmp = " +
      comparator +
      ";\n"
      "try { a.sort(cmp); } catch (e) { print('threw'); }\n"
      "function texts(x) { var t = []; for (var i = 0; i < x.length; i++) t[i] = String(x[i]);"
      " return t.sort().join(); }\n"
      "print(texts(a) == texts(values), a.length, a[a.length - 1]);");
}

TEST_F(BuiltinsTest, SortKeepsTheValuesWhateverTheComparisonAnswers) {
  static const char* const kComparators[] = {
      "function (x, y) { return Math.random() - 0.5; }",
      "function (x, y) { return 1; }",
      "function (x, y) { return NaN; }",
      "function (x, y) { if (++calls % 3 == 0) throw new Error('no'); return x < y ? -1 : 1; }",
      "function (x, y) { a[calls++ % 20] = 'junk'; delete a[3]; a.length = 2; return 0; }",
      "function (x, y) { var b = [3, 1, 2]; b.sort(function (p, q) { return p - q; }); return "
      "String(x) < String(y) ? -1 : 1; }",
      "{}",
      "'not a function'",
  };
  for (const char* comparator : kComparators)
    EXPECT_EQ(SortWith(comparator), "true 16 undefined") << comparator;
}

TEST_F(BuiltinsTest, SortInsideForInKeepsTheHeldElement) {
  EXPECT_EQ(RunScript("var a = [3, 1, 2]; var seen = 0;\n"
                      "for (var i in a) { if (seen++ == 0) a.sort(); }\n"
                      "print(a.join(), a.length);"),
            "1,2,3 3");
}

TEST_F(BuiltinsTest, HostStopInsideAComparisonEndsTheRun) {
  js_interp_runner::Outcome outcome = js_interp_runner::RunWithWatchdog(
      "var a = [3, 1, 2];\n"
      "try { a.sort(function (x, y) { for (;;) {} }); } catch (e) { print('caught'); }\n"
      "print('after');",
      200);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.output.find("after"), std::string::npos) << outcome.output;
}

TEST_F(BuiltinsTest, NestedSortsSortBothArrays) {
  EXPECT_EQ(RunScript("var inner = [9, 8, 7, 6, 5, 4, 3, 2, 1];\n"
                      "var outer = [30, 10, 20, 50, 40];\n"
                      "outer.sort(function (x, y) { inner.sort(function (p, q) { return p - q; });"
                      " return x - y; });\n"
                      "print(outer.join(), inner.join());"),
            "10,20,30,40,50 1,2,3,4,5,6,7,8,9");
}

TEST_F(BuiltinsTest, SortOrdersLargeArraysAndTextByUnits) {
  EXPECT_EQ(RunScript("var a = []; for (var i = 0; i < 3000; i++) a[i] = (i * 7919) % 3001;\n"
                      "a.sort(function (x, y) { return x - y; }); var ok = true;\n"
                      "for (var i = 1; i < a.length; i++) if (a[i - 1] > a[i]) ok = false;\n"
                      "var b = ['b', 'a\\u0000c', 'a', 'a\\u0000b']; b.sort();\n"
                      "print(ok, a.length, b.join('|').length, b[0], b[3]);"),
            "true 3000 11 a b");
  // Non-arrays take only the indices below their length.
  EXPECT_EQ(RunScript("var o = {length: 2}; o[0] = 'z'; o[1] = 'y'; o[5] = 'a';\n"
                      "Array.prototype.sort.call(o); print(o[0], o[1], o[5]);"),
            "y z a");
}

// A native comparison that waits, on its first call, until the other
// thread's sort has called its own comparison: a process-wide sort lock
// would make both wait until the timeout.
std::atomic<int> g_started{0};

JSValue* WaitingCompare(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                        JSValue* arguments, uint32_t) {
  thread_local bool first = true;
  if (first) {
    first = false;
    ++g_started;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_started.load() < 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
  }
  double d = arguments[0].ToNumber() - arguments[1].ToNumber();
  *result = JSValue::Number(d);
  return nullptr;
}

TEST(ArraySortThreads, TwoThreadsSortAtOnce) {
  std::atomic<int> sorted{0};
  auto work = [&sorted](uint32_t seed) {
    JSEngine_Initialize();
    SetUpBuiltins(JSThreadContext_Find());
    Darray* array = JSArray_New();
    std::mt19937 random(seed);
    for (uint32_t i = 0; i < 2000; ++i)
      array->PutIndex(nullptr, i, JSValue::Number(static_cast<double>(random() % 10000)), 0);
    auto* comparator = new (nullptr) NativeFunction(WaitingCompare, u"compare", 2, nullptr);
    EXPECT_EQ(JSArray_Sort(nullptr, array, comparator), nullptr);
    bool ordered = true;
    for (uint32_t i = 1; i < 2000; ++i)
      if (array->GetIndex(nullptr, i - 1)->number > array->GetIndex(nullptr, i)->number)
        ordered = false;
    if (ordered) ++sorted;
    JSEngine_Terminate();
  };
  auto begin = std::chrono::steady_clock::now();
  std::thread a(work, 1), b(work, 2);
  a.join();
  b.join();
  EXPECT_EQ(sorted.load(), 2);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(8));
}

std::vector<std::string> Seeds() { return js_fuzz_test::ReadSeeds(PAGORY_TEST_DATA "/sort_seeds"); }

void RunOne(const std::string& input) {
  KL_JSSortFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(SortFuzzReplay, SeedsAndMutants) {
  std::vector<std::string> seeds = Seeds();
  ASSERT_GE(seeds.size(), 5u);
  for (const std::string& seed : seeds) RunOne(seed);
  std::mt19937 random(4711);
  for (int round = 0; round < 2000; ++round) {
    std::string text = seeds[random() % seeds.size()];
    for (int edits = 1 + random() % 6; edits > 0; --edits) {
      size_t at = text.empty() ? 0 : random() % text.size();
      switch (random() % 3) {
        case 0:
          if (!text.empty()) text[at] = static_cast<char>(random());
          break;
        case 1:
          text.insert(at, 1, static_cast<char>(random()));
          break;
        default:
          if (!text.empty()) text.erase(at, 1);
          break;
      }
    }
    RunOne(text);
  }
  JSEngine_Terminate();
}

}  // namespace js_sort_test
