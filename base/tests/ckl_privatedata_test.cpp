#include "base/ckl_privatedata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/containers_test_allocator.h"

namespace {

// What the free callbacks and destructors saw, in order.
std::vector<std::string> g_events;

struct Record {
  std::string name;
};

void FreeRecord(void* data) {
  auto* record = static_cast<Record*>(data);
  g_events.push_back("free " + record->name);
  delete record;
}

class Tracked : public CKL_PrivateObject {
 public:
  explicit Tracked(std::string name) : name_(std::move(name)) {}
  ~Tracked() override { g_events.push_back("delete " + name_); }

 private:
  std::string name_;
};

class PrivateDataTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  int key_a_ = 0;
  int key_b_ = 0;
  int key_c_ = 0;
};

TEST_F(PrivateDataTest, ReplacingFreesTheOldDataOnceBeforeStoring) {
  {
    CKL_PrivateData store;
    ASSERT_TRUE(store.SetPrivateData(&key_a_, new Record{"first"}, FreeRecord));
    ASSERT_TRUE(store.SetPrivateData(&key_a_, new Record{"second"}, FreeRecord));
    EXPECT_EQ(g_events, (std::vector<std::string>{"free first"}));
    EXPECT_EQ(static_cast<Record*>(store.GetPrivateData(&key_a_))->name, "second");
  }
  EXPECT_EQ(g_events, (std::vector<std::string>{"free first", "free second"}));
}

TEST_F(PrivateDataTest, OwnedObjectReplacedByCallbackData) {
  {
    CKL_PrivateData store;
    ASSERT_TRUE(store.SetPrivateObj(&key_a_, new Tracked("object")));
    ASSERT_TRUE(store.SetPrivateData(&key_a_, new Record{"plain"}, FreeRecord));
    EXPECT_EQ(g_events, (std::vector<std::string>{"delete object"}));
  }
  // Freed through the callback, not deleted as an object.
  EXPECT_EQ(g_events, (std::vector<std::string>{"delete object", "free plain"}));
}

TEST_F(PrivateDataTest, RemovedDataIsNotFreed) {
  auto* kept = new Record{"kept"};
  {
    CKL_PrivateData store;
    store.SetPrivateData(&key_a_, kept, FreeRecord);
    store.SetPrivateData(&key_b_, new Record{"b"}, FreeRecord);
    store.RemovePrivateData(&key_a_);
    EXPECT_EQ(store.GetPrivateData(&key_a_), nullptr);
    store.RemovePrivateData(nullptr);
  }
  EXPECT_EQ(g_events, (std::vector<std::string>{"free b"}));
  delete kept;
}

TEST_F(PrivateDataTest, NullKeyAndNullData) {
  CKL_PrivateData store;
  auto* record = new Record{"x"};
  EXPECT_FALSE(store.SetPrivateData(nullptr, record, FreeRecord));
  EXPECT_EQ(store.GetPrivateData(nullptr), nullptr);
  delete record;
  EXPECT_EQ(store.GetPrivateData(&key_a_), nullptr);
  EXPECT_TRUE(store.SetPrivateData(&key_a_, nullptr, FreeRecord));
  store.ClearAll();  // null data: the callback is not called
  EXPECT_TRUE(g_events.empty());
}

TEST_F(PrivateDataTest, ClearAllFreesInOrderExactlyOnce) {
  CKL_PrivateData store;
  store.SetPrivateData(&key_a_, new Record{"a"}, FreeRecord);
  store.SetPrivateObj(&key_b_, new Tracked("b"));
  store.SetPrivateData(&key_c_, new Record{"c"}, FreeRecord);
  store.SetPrivateData(&key_a_, new Record{"a2"}, FreeRecord);  // keeps its place
  store.ClearAll();
  EXPECT_EQ(g_events, (std::vector<std::string>{"free a", "free a2", "delete b", "free c"}));
  EXPECT_EQ(store.GetPrivateData(&key_b_), nullptr);
  store.ClearAll();
  EXPECT_EQ(g_events.size(), 4u);
}

// A free callback that stores new data on the store being cleared: that data
// is freed too, once.
CKL_PrivateData* g_store = nullptr;
int g_reentry_key = 0;

void FreeAndStoreMore(void* data) {
  FreeRecord(data);
  g_store->SetPrivateData(&g_reentry_key, new Record{"late"}, FreeRecord);
}

TEST_F(PrivateDataTest, CallbackMayUseTheStore) {
  {
    CKL_PrivateData store;
    g_store = &store;
    store.SetPrivateData(&key_a_, new Record{"a"}, FreeAndStoreMore);
    // Replacing runs the callback, which adds an item under another key.
    store.SetPrivateData(&key_a_, new Record{"b"}, FreeRecord);
    EXPECT_EQ(static_cast<Record*>(store.GetPrivateData(&key_a_))->name, "b");
    EXPECT_EQ(static_cast<Record*>(store.GetPrivateData(&g_reentry_key))->name, "late");
    store.SetPrivateData(&key_c_, new Record{"c"}, FreeAndStoreMore);
  }
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"free a", "free b", "free late", "free c", "free late"}));
  g_store = nullptr;
}

TEST_F(PrivateDataTest, FailedSetLeavesDataWithCaller) {
  ScopedTestAllocator alloc;
  auto* record = new Record{"x"};
  {
    CKL_PrivateData store;
    alloc.FailAll(true);
    EXPECT_FALSE(store.SetPrivateData(&key_a_, record, FreeRecord));
    alloc.FailAll(false);
    EXPECT_EQ(store.GetPrivateData(&key_a_), nullptr);
  }
  EXPECT_TRUE(g_events.empty());
  delete record;
}

}  // namespace
