#include "xfa/model/dom/cxfa_nodedatastore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_node.h"

namespace {

// Four-character keys as the nodes build them.
constexpr KL_UINT32 FourCC(const char (&code)[5]) {
  return static_cast<KL_UINT32>(code[0]) << 24 | static_cast<KL_UINT32>(code[1]) << 16 |
         static_cast<KL_UINT32>(code[2]) << 8 | static_cast<KL_UINT32>(code[3]);
}
constexpr KL_UINT32 kScriptKey = FourCC("XFAP");
constexpr KL_UINT32 kBindingKey = FourCC("XFAD");

std::vector<void*> g_freed;
void CountFree(void* data) { g_freed.push_back(data); }

class NodeDataStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { g_freed.clear(); }
  int node_a_ = 0;
  int node_b_ = 0;
};

TEST_F(NodeDataStoreTest, ValuesByNodeAndKey) {
  CXFA_NodeDataStore store;
  KL_UINT32 value = 0;
  EXPECT_FALSE(store.GetValue(&node_a_, 5, value));
  store.SetValue(&node_a_, 5, 77);
  store.SetValue(&node_b_, 5, 88);
  EXPECT_TRUE(store.GetValue(&node_a_, 5, value));
  EXPECT_EQ(77u, value);
  EXPECT_FALSE(store.GetValue(&node_a_, 6, value));
  store.SetValue(&node_a_, 5, 99);
  EXPECT_TRUE(store.GetValue(&node_a_, 5, value));
  EXPECT_EQ(99u, value);
  EXPECT_TRUE(store.GetValue(&node_b_, 5, value));
  EXPECT_EQ(88u, value);
}

TEST_F(NodeDataStoreTest, StringsReplaceTheirBuffer) {
  CXFA_NodeDataStore store;
  store.SetString(&node_a_, 1, u"hello");
  store.SetString(&node_a_, 1, u"hi");
  CKL_WideStringView text;
  ASSERT_TRUE(store.GetString(&node_a_, 1, text));
  EXPECT_EQ(u"hi", text.AsStdView());
  const void* data = nullptr;
  KL_INT32 length = 0;
  ASSERT_TRUE(store.GetBuffer(&node_a_, 1, data, length));
  EXPECT_EQ(4, length);
  store.SetString(&node_a_, 2, u"");
  ASSERT_TRUE(store.GetString(&node_a_, 2, text));
  EXPECT_EQ(0, text.GetLength());
}

TEST_F(NodeDataStoreTest, UserDataKeepsWholePointersAndIsFreedOnce) {
  void* const high = reinterpret_cast<void*>(std::uintptr_t{0x123456789ABCDEF0});
  void* const other = reinterpret_cast<void*>(std::uintptr_t{0x500000010});
  {
    CXFA_NodeDataStore store;
    store.SetPointer(&node_a_, kScriptKey, high, CountFree);
    void* read = nullptr;
    ASSERT_TRUE(store.GetPointer(&node_a_, kScriptKey, read));
    EXPECT_EQ(high, read);
    // Overwriting frees the old pointer exactly once.
    store.SetPointer(&node_a_, kScriptKey, other, CountFree);
    ASSERT_EQ(1u, g_freed.size());
    EXPECT_EQ(high, g_freed[0]);
    // A text is no user data (6 bytes, not a pointer's length).
    store.SetString(&node_a_, kBindingKey, u"abc");
    EXPECT_FALSE(store.GetPointer(&node_a_, kBindingKey, read));
    store.SetPointer(&node_b_, kScriptKey, high, CountFree);
    store.RemoveData(&node_b_, kScriptKey);
    ASSERT_EQ(2u, g_freed.size());
    EXPECT_EQ(high, g_freed[1]);
    EXPECT_FALSE(store.GetPointer(&node_b_, kScriptKey, read));
  }
  // The store's end releases what is left.
  ASSERT_EQ(3u, g_freed.size());
  EXPECT_EQ(other, g_freed[2]);
}

TEST_F(NodeDataStoreTest, RemoveData) {
  CXFA_NodeDataStore store;
  store.RemoveData(&node_a_, 0);  // no record: nothing happens
  store.SetValue(&node_a_, 1, 10);
  store.SetValue(&node_a_, 2, 20);
  store.SetString(&node_a_, 2, u"x");
  store.SetPointer(&node_a_, 3, &node_b_, CountFree);

  store.RemoveData(&node_a_, 2);
  KL_UINT32 value = 0;
  CKL_WideStringView text;
  EXPECT_FALSE(store.GetValue(&node_a_, 2, value));
  EXPECT_FALSE(store.GetString(&node_a_, 2, text));
  EXPECT_TRUE(store.GetValue(&node_a_, 1, value));
  EXPECT_TRUE(g_freed.empty());

  store.RemoveData(&node_a_, 0);
  EXPECT_FALSE(store.HasData(&node_a_));
  EXPECT_FALSE(store.GetValue(&node_a_, 1, value));
  ASSERT_EQ(1u, g_freed.size());
  EXPECT_EQ(&node_b_, g_freed[0]);
}

TEST_F(NodeDataStoreTest, CopyDataCopiesWithoutCallbacks) {
  CXFA_NodeDataStore store;
  store.CopyData(&node_b_, &node_a_);  // empty source
  EXPECT_FALSE(store.HasData(&node_b_));

  store.SetValue(&node_a_, 1, 10);
  store.SetString(&node_a_, 2, u"text");
  store.SetPointer(&node_a_, 3, &node_a_, CountFree);
  store.SetPointer(&node_b_, 3, &node_b_, CountFree);
  store.SetValue(&node_b_, 9, 90);
  store.CopyData(&node_b_, &node_a_);
  // The destination's old user data was released.
  ASSERT_EQ(1u, g_freed.size());
  EXPECT_EQ(&node_b_, g_freed[0]);

  KL_UINT32 value = 0;
  EXPECT_TRUE(store.GetValue(&node_b_, 1, value));
  EXPECT_EQ(10u, value);
  EXPECT_TRUE(store.GetValue(&node_b_, 9, value));
  CKL_WideStringView text;
  ASSERT_TRUE(store.GetString(&node_b_, 2, text));
  EXPECT_EQ(u"text", text.AsStdView());
  void* read = nullptr;
  ASSERT_TRUE(store.GetPointer(&node_b_, 3, read));
  EXPECT_EQ(&node_a_, read);

  // The copy carries no callback: removing it frees nothing.
  store.RemoveData(&node_b_, 0);
  EXPECT_EQ(1u, g_freed.size());
  store.RemoveData(&node_a_, 0);
  ASSERT_EQ(2u, g_freed.size());
  EXPECT_EQ(&node_a_, g_freed[1]);
}

// A DOM node keeps the address of its entries: they are found through it
// while they last, forgotten when removed or when the store goes, and a
// copy gets values of its own.
TEST_F(NodeDataStoreTest, NodesReachTheirEntriesThroughTheirOwnRecord) {
  CXFA_Node node(nullptr, 0x0400, 80);
  CXFA_Node copy(nullptr, 0x0400, 80);
  {
    CXFA_NodeDataStore store;
    EXPECT_FALSE(store.HasData(&node));
    store.SetValue(&node, 7, 5);
    store.SetPointer(&node, kScriptKey, &node_a_, CountFree);
    KL_UINT32 value = 0;
    ASSERT_TRUE(store.GetValue(&node, 7, value));
    EXPECT_EQ(5u, value);
    store.CopyData(&copy, &node);
    value = 0;
    EXPECT_TRUE(store.GetValue(&copy, 7, value));
    EXPECT_EQ(5u, value);
    store.SetValue(&copy, 7, 6);
    EXPECT_TRUE(store.GetValue(&node, 7, value));
    EXPECT_EQ(5u, value);
    store.RemoveData(&node, 0);
    EXPECT_EQ(std::vector<void*>{&node_a_}, g_freed);
    EXPECT_FALSE(store.HasData(&node));
    EXPECT_FALSE(store.GetValue(&node, 7, value));
    store.SetValue(&node, 8, 1);
    EXPECT_TRUE(store.GetValue(&node, 8, value));
    EXPECT_FALSE(store.GetValue(&node, 7, value));
  }
  // The store that held them is gone: a new one knows nothing of them.
  CXFA_NodeDataStore other;
  EXPECT_FALSE(other.HasData(&node));
  EXPECT_FALSE(other.HasData(&copy));
  other.SetValue(&node, 7, 9);
  KL_UINT32 value = 0;
  EXPECT_TRUE(other.GetValue(&node, 7, value));
  EXPECT_EQ(9u, value);
  other.RemoveData(&node, 0);
}

}  // namespace
