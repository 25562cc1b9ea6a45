#include "base/ckl_mapptrtoptr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/tests/containers_test_allocator.h"

namespace {

void* P(KL_UINTPTR v) { return reinterpret_cast<void*>(v); }

std::vector<KL_UINTPTR> Keys(const CKL_MapPtrToPtr& map) {
  std::vector<KL_UINTPTR> keys;
  KL_POSITION pos = map.GetStartPosition();
  while (pos) {
    void* key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    keys.push_back(reinterpret_cast<KL_UINTPTR>(key));
  }
  return keys;
}

TEST(MapPtrToPtr, IterationIsByBucketThenNewestFirst) {
  CKL_MapPtrToPtr map;
  // (0x10 >> 4) % 17 = 1 = (0x120 >> 4) % 17; 0x0..0xF all land in bucket 0;
  // 0x20 in bucket 2.
  for (KL_UINTPTR key : {0x20, 0x10, 0x3, 0x120, 0x7}) map[P(key)] = P(key + 1);
  EXPECT_EQ(Keys(map), (std::vector<KL_UINTPTR>{0x7, 0x3, 0x120, 0x10, 0x20}));
  KL_UINT32 bucket = 99;
  EXPECT_NE(map.GetAssocAt(P(0x120), bucket), nullptr);
  EXPECT_EQ(bucket, 1u);
  EXPECT_EQ(map.GetAssocAt(P(0x130), bucket), nullptr);
  EXPECT_EQ(bucket, 2u);
}

TEST(MapPtrToPtr, ObjectNumberKeysFollowTheTableSize) {
  CKL_MapPtrToPtr map(10);
  map.InitHashTable(1013);
  std::vector<KL_UINTPTR> inserted;
  for (KL_UINTPTR n = 1; n < 40000; n += 997) {
    map[P(n)] = P(n);
    inserted.push_back(n);
  }
  std::vector<KL_UINTPTR> expected = inserted;
  // Later insertions come first within a bucket, so sort stably from newest.
  std::reverse(expected.begin(), expected.end());
  std::stable_sort(expected.begin(), expected.end(),
                   [](KL_UINTPTR a, KL_UINTPTR b) { return (a >> 4) % 1013 < (b >> 4) % 1013; });
  EXPECT_EQ(Keys(map), expected);
}

TEST(MapPtrToPtr, LookupInsertAndRemove) {
  CKL_MapPtrToPtr map;
  void* value = P(1);
  EXPECT_FALSE(map.Lookup(P(5), value));
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  void*& slot = map[P(5)];
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_TRUE(map.Lookup(P(5), value));
  EXPECT_EQ(value, nullptr);
  slot = P(50);
  EXPECT_EQ(map.GetValueAt(P(5)), P(50));
  EXPECT_EQ(map.GetValueAt(P(6)), nullptr);
  EXPECT_TRUE(map.SetAt(P(5), P(55)));
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map[P(5)], P(55));
  EXPECT_FALSE(map.RemoveKey(P(6)));
  EXPECT_TRUE(map.RemoveKey(P(5)));
  EXPECT_FALSE(map.RemoveKey(P(5)));
  EXPECT_EQ(map.GetCount(), 0);
}

TEST(MapPtrToPtr, SingleAssociationIteratesToEnd) {
  CKL_MapPtrToPtr map;
  map[P(0x40)] = P(4);
  KL_POSITION pos = map.GetStartPosition();
  ASSERT_NE(pos, nullptr);
  void* key = nullptr;
  void* value = nullptr;
  map.GetNextAssoc(pos, key, value);
  EXPECT_EQ(key, P(0x40));
  EXPECT_EQ(value, P(4));
  EXPECT_EQ(pos, nullptr);
}

TEST(MapPtrToPtr, RemovingTheReturnedAssociationDuringIteration) {
  CKL_MapPtrToPtr map(3);
  for (KL_UINTPTR key = 0; key < 200; key += 3) map[P(key)] = P(key);
  const std::vector<KL_UINTPTR> order = Keys(map);
  std::vector<KL_UINTPTR> visited;
  KL_POSITION pos = map.GetStartPosition();
  while (pos) {
    void* key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    visited.push_back(reinterpret_cast<KL_UINTPTR>(key));
    if (reinterpret_cast<KL_UINTPTR>(key) % 2 == 0) {
      EXPECT_TRUE(map.RemoveKey(key));
    }
  }
  EXPECT_EQ(visited, order);
  for (KL_UINTPTR key = 0; key < 200; key += 3) {
    EXPECT_EQ(map.GetValueAt(P(key)) != nullptr, key % 2 == 1) << key;
  }
}

TEST(MapPtrToPtr, AssociationBlocksAndFreeList) {
  ScopedTestAllocator alloc;
  {
    CKL_MapPtrToPtr map(4);
    map[P(1)] = P(1);
    EXPECT_EQ(alloc.live(), 2);  // the table and one block
    for (KL_UINTPTR key = 2; key <= 4; ++key) map[P(key)] = P(key);
    EXPECT_EQ(alloc.live(), 2);
    map.RemoveKey(P(2));
    map[P(5)] = P(5);  // reuses the freed association
    EXPECT_EQ(alloc.live(), 2);
    map[P(6)] = P(6);
    EXPECT_EQ(alloc.live(), 3);

    // The last removal gives everything back; the table size stays.
    map.InitHashTable(31);
    for (KL_UINTPTR key : {1, 3, 4, 5, 6}) EXPECT_TRUE(map.RemoveKey(P(key)));
    EXPECT_EQ(alloc.live(), 0);
    EXPECT_EQ(map.GetHashTableSize(), 31u);
    map[P(0x10 * 20)] = P(1);
    EXPECT_EQ(alloc.live(), 2);
    KL_UINT32 bucket;
    map.GetAssocAt(P(0x10 * 20), bucket);
    EXPECT_EQ(bucket, 20u);
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(MapPtrToPtr, InitHashTableKeepsExistingAssociations) {
  CKL_MapPtrToPtr map;
  for (KL_UINTPTR key = 0; key < 500; key += 7) map[P(key)] = P(key + 1);
  map.InitHashTable(101, false);
  map.InitHashTable(0);  // ignored
  EXPECT_EQ(map.GetHashTableSize(), 101u);
  for (KL_UINTPTR key = 0; key < 500; key += 7) EXPECT_EQ(map.GetValueAt(P(key)), P(key + 1));
  EXPECT_EQ(Keys(map).size(), static_cast<size_t>(map.GetCount()));
}

TEST(MapPtrToPtr, FailedInsertionLeavesMapUnchanged) {
  ScopedTestAllocator alloc;
  CKL_MapPtrToPtr map(1);
  alloc.FailAll(true);
  EXPECT_FALSE(map.SetAt(P(1), P(1)));
  map[P(2)] = P(2);  // lands in scratch
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(alloc.live(), 0);
  alloc.FailAll(false);
  ASSERT_TRUE(map.SetAt(P(1), P(1)));
  alloc.FailAfter(0);
  EXPECT_FALSE(map.SetAt(P(3), P(3)));  // needs a second block
  void* value;
  EXPECT_FALSE(map.Lookup(P(2), value));
  EXPECT_FALSE(map.Lookup(P(3), value));
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map[P(1)], P(1));
}

}  // namespace
