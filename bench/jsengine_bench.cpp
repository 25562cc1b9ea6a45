// The script engine's collected heap against glibc malloc/free on the same
// workload: build a binary tree of small blocks, drop it, reclaim it. Each
// iteration runs both; the "ratio" counter is collected time / malloc time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "js/engine/js_collector.h"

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

}  // namespace jsengine_bench
