// Random object graphs built and changed between collections: every block
// reachable from the roots must keep its contents, and once the live set is
// stable the pools must stop growing.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "js/engine/js_collector.h"
#include "js/engine/js_heap.h"

namespace js_heap_stress_test {

// A block: id, child count, payload length, then the children, then the
// payload bytes (derived from the id). No-scan blocks have no children.
struct Node {
  uint64_t id;
  uint32_t childCount;
  uint32_t payloadLength;
  Node* children[1];
};

size_t NodeSize(uint32_t children, uint32_t payload) {
  return offsetof(Node, children) + children * sizeof(Node*) + payload;
}

uint8_t* Payload(Node* node) {
  return reinterpret_cast<uint8_t*>(node) + offsetof(Node, children) +
         node->childCount * sizeof(Node*);
}

uint8_t PayloadByte(uint64_t id, uint32_t i) { return static_cast<uint8_t>(id * 131 + i * 7 + 3); }

struct ModelNode {
  Node* block;
  std::vector<uint64_t> children;  // 0 = empty slot
};

class Stress {
 public:
  explicit Stress(uint32_t seed) : random_(seed) {
    EXPECT_TRUE(collector_.Initialize());
    heap_ = collector_.GetHeap();
    heap_->AddRange(roots_, roots_ + kRoots);
  }
  ~Stress() { heap_->RemoveRange(roots_); }

  Node* Make() {
    uint32_t kind = random_() % 100;
    bool no_scan = kind < 20;
    uint32_t children = no_scan ? 0 : random_() % 6;
    uint32_t payload = kind >= 95 ? 3000 + random_() % 20000 : random_() % 200;
    if (kind >= 90 && kind < 95) payload = 1500 + random_() % 600;  // near the slot limit
    size_t size = NodeSize(children, payload);
    auto* node = static_cast<Node*>(no_scan ? heap_->AllocateNoScan(size) : heap_->Allocate(size));
    if (!node) return nullptr;
    node->id = ++lastId_;
    node->childCount = children;
    node->payloadLength = payload;
    for (uint32_t i = 0; i < children; ++i) node->children[i] = nullptr;
    uint8_t* bytes = Payload(node);
    for (uint32_t i = 0; i < payload; ++i) bytes[i] = PayloadByte(node->id, i);
    model_[node->id] = {node, std::vector<uint64_t>(children, 0)};
    return node;
  }

  // Stores `child` at a random place reachable from the roots.
  void Link(Node* child) {
    if (random_() % 3 == 0 || model_.empty()) {
      size_t r = random_() % kRoots;
      roots_[r] = child;
      rootIds_[r] = child ? child->id : 0;
      return;
    }
    std::vector<uint64_t> reachable = Reachable();
    for (int attempt = 0; attempt < 4 && !reachable.empty(); ++attempt) {
      ModelNode& parent = model_[reachable[random_() % reachable.size()]];
      if (parent.children.empty()) continue;
      size_t slot = random_() % parent.children.size();
      parent.block->children[slot] = child;
      parent.children[slot] = child ? child->id : 0;
      return;
    }
  }

  // Links new blocks, drops links and relinks reachable blocks; past
  // kLiveCap reachable blocks it only drops links, which bounds the live set.
  void Step() {
    uint32_t op = random_() % 10;
    if (op < 6 && Reachable().size() > kLiveCap) op = 6;
    if (op < 6) {
      if (Node* node = Make()) Link(node);
    } else if (op < 8) {
      Link(nullptr);
    } else {
      std::vector<uint64_t> reachable = Reachable();
      if (!reachable.empty()) Link(model_[reachable[random_() % reachable.size()]].block);
    }
  }

  std::vector<uint64_t> Reachable() {
    std::set<uint64_t> seen;
    std::vector<uint64_t> stack;
    for (uint64_t id : rootIds_)
      if (id) stack.push_back(id);
    while (!stack.empty()) {
      uint64_t id = stack.back();
      stack.pop_back();
      if (!seen.insert(id).second) continue;
      for (uint64_t child : model_[id].children)
        if (child) stack.push_back(child);
    }
    return std::vector<uint64_t>(seen.begin(), seen.end());
  }

  // Collects, checks every reachable block against the model and forgets the
  // unreachable ones.
  void CollectAndCheck() {
    heap_->FullCollectNoStack();
    std::vector<uint64_t> reachable = Reachable();
    for (size_t r = 0; r < kRoots; ++r) ASSERT_EQ(roots_[r] ? roots_[r]->id : 0, rootIds_[r]);
    for (uint64_t id : reachable) {
      const ModelNode& expected = model_[id];
      Node* node = expected.block;
      ASSERT_EQ(node->id, id);
      ASSERT_EQ(node->childCount, expected.children.size());
      for (size_t i = 0; i < expected.children.size(); ++i)
        ASSERT_EQ(node->children[i] ? node->children[i]->id : 0, expected.children[i]);
      uint8_t* bytes = Payload(node);
      for (uint32_t i = 0; i < node->payloadLength; ++i)
        ASSERT_EQ(bytes[i], PayloadByte(id, i)) << "block " << id << " byte " << i;
    }
    std::set<uint64_t> live(reachable.begin(), reachable.end());
    for (auto it = model_.begin(); it != model_.end();)
      it = live.count(it->first) ? std::next(it) : model_.erase(it);
  }

  size_t PoolBytes() const {
    size_t bytes = 0;
    for (size_t i = 0; i < heap_->PoolCount(); ++i) bytes += heap_->Pool(i)->pageCount * 4096;
    return bytes;
  }
  size_t LiveCount() const { return model_.size(); }

 private:
  static constexpr size_t kRoots = 32;
  static constexpr size_t kLiveCap = 1500;
  std::mt19937 random_;
  JSCollector collector_;
  JSHeap* heap_ = nullptr;
  Node* roots_[kRoots] = {};
  uint64_t rootIds_[kRoots] = {};
  std::map<uint64_t, ModelNode> model_;
  uint64_t lastId_ = 0;
};

TEST(HeapStress, ReachableBlocksKeepTheirContentsAndPoolsStopGrowing) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    Stress stress(seed);
    for (int round = 0; round < 150; ++round) {
      for (int step = 0; step < 200; ++step) stress.Step();
      stress.CollectAndCheck();
      if (::testing::Test::HasFatalFailure()) return;
    }
    // The live set is now bounded by the mix of links and unlinks; churn on
    // and watch the pools.
    size_t settled = stress.PoolBytes();
    for (int round = 0; round < 150; ++round) {
      for (int step = 0; step < 200; ++step) stress.Step();
      stress.CollectAndCheck();
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(stress.PoolBytes(), settled) << "seed " << seed << ", live " << stress.LiveCount();
  }
}

}  // namespace js_heap_stress_test
