// The script engine's collected heap against glibc malloc/free on the same
// workload: build a binary tree of small blocks, drop it, reclaim it. Each
// iteration runs both; the "ratio" counter is collected time / malloc time.
// Then the regexp matcher's step budget: a search whose cost is the square
// of the subject must finish, and a hostile one must give up within a
// second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "js/engine/js_collector.h"
#include "js/engine/js_regexp_matcher.h"

namespace jsengine_bench {

struct TreeNode {
  TreeNode* left;
  TreeNode* right;
  uint64_t value;
};

TreeNode* BuildCollected(JSHeap* heap, int depth, uint64_t* counter) {
  auto* node = static_cast<TreeNode*>(heap->Allocate(sizeof(TreeNode)));
  node->value = ++*counter;
  node->left = depth ? BuildCollected(heap, depth - 1, counter) : nullptr;
  node->right = depth ? BuildCollected(heap, depth - 1, counter) : nullptr;
  return node;
}

TreeNode* BuildMalloc(int depth, uint64_t* counter) {
  auto* node = static_cast<TreeNode*>(std::malloc(sizeof(TreeNode)));
  node->value = ++*counter;
  node->left = depth ? BuildMalloc(depth - 1, counter) : nullptr;
  node->right = depth ? BuildMalloc(depth - 1, counter) : nullptr;
  return node;
}

void FreeMalloc(TreeNode* node) {
  if (!node) return;
  FreeMalloc(node->left);
  FreeMalloc(node->right);
  std::free(node);
}

void BM_TreeCollectedVersusMalloc(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  JSCollector collector;
  if (!collector.Initialize()) {
    state.SkipWithError("no heap");
    return;
  }
  JSHeap* heap = collector.GetHeap();
  double collected_seconds = 0;
  double malloc_seconds = 0;
  uint64_t counter = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    TreeNode* tree = BuildCollected(heap, depth, &counter);
    heap->AddRoot(tree);
    heap->FullCollectNoStack();  // marks the live tree
    heap->RemoveRoot(tree);
    heap->FullCollectNoStack();  // reclaims it
    auto middle = std::chrono::steady_clock::now();
    FreeMalloc(BuildMalloc(depth, &counter));
    auto end = std::chrono::steady_clock::now();
    collected_seconds += std::chrono::duration<double>(middle - start).count();
    malloc_seconds += std::chrono::duration<double>(end - middle).count();
  }
  benchmark::DoNotOptimize(counter);
  state.counters["collected_ms"] =
      benchmark::Counter(collected_seconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["malloc_ms"] =
      benchmark::Counter(malloc_seconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = malloc_seconds > 0 ? collected_seconds / malloc_seconds : 0;
}
BENCHMARK(BM_TreeCollectedVersusMalloc)->Arg(12)->Arg(16)->Arg(18)->Unit(benchmark::kMillisecond);

// Searches `pattern` in `subject` once per iteration; "steps" is the
// matcher's count and "gave_up" is 1 when the budget ended the search.
void SearchOnce(benchmark::State& state, const char16_t* pattern, const std::u16string& subject) {
  std::u16string text = pattern;
  RegExpMatcher* matcher =
      RegExpMatcher::Make(text.data(), static_cast<uint32_t>(text.size()), u"", false);
  if (!matcher) {
    state.SkipWithError("pattern did not compile");
    return;
  }
  bool found = false;
  for (auto _ : state)
    found = matcher->Test(subject.data(), static_cast<uint32_t>(subject.size()), 0);
  state.counters["found"] = found;
  state.counters["gave_up"] = matcher->GaveUp();
  state.counters["steps"] = static_cast<double>(matcher->Steps());
}

// a*b over a run of a's that ends in "cb": the repetition runs to the end
// of the run from every start.
void BM_RegExpQuadraticSearch(benchmark::State& state) {
  std::u16string subject(static_cast<size_t>(state.range(0)), u'a');
  subject += u"cb";
  SearchOnce(state, u"a*b", subject);
}
BENCHMARK(BM_RegExpQuadraticSearch)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// An exponential pattern that never matches: only the budget ends it.
void BM_RegExpHostileGiveUp(benchmark::State& state) {
  std::u16string subject(static_cast<size_t>(state.range(0)), u'a');
  SearchOnce(state, u"a*a*a*a*a*a*a*a*a*a*a*a*c", subject);
}
BENCHMARK(BM_RegExpHostileGiveUp)->Arg(40)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace jsengine_bench
