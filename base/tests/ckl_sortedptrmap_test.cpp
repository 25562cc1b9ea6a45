#include "base/ckl_sortedptrmap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/tests/containers_test_allocator.h"

namespace ckl_sortedptrmap_test {

namespace {

void* P(KL_UINTPTR v) { return reinterpret_cast<void*>(v); }

std::vector<std::pair<KL_UINT32, void*>> Pairs(const CKL_SortedPtrMap& map) {
  std::vector<std::pair<KL_UINT32, void*>> pairs;
  for (KL_POSITION pos = map.GetStartPosition(); pos;) {
    KL_UINT32 key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    pairs.emplace_back(key, value);
  }
  return pairs;
}

TEST(SortedPtrMap, KeysStayAscendingAsUnsigned) {
  CKL_SortedPtrMap map;
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  for (KL_UINT32 key : {5u, 1u, 3u}) ASSERT_TRUE(map.SetAt(key, P(key)));
  ASSERT_TRUE(map.SetAt(3, P(33)));
  ASSERT_TRUE(map.SetAt(0x80000001u, P(8)));
  ASSERT_TRUE(map.SetAt(0, P(10)));
  EXPECT_EQ(Pairs(map), (std::vector<std::pair<KL_UINT32, void*>>{
                            {0, P(10)}, {1, P(1)}, {3, P(33)}, {5, P(5)}, {0x80000001u, P(8)}}));
  void* value = nullptr;
  EXPECT_TRUE(map.Lookup(0x80000001u, value));
  EXPECT_EQ(value, P(8));
  EXPECT_FALSE(map.Lookup(4, value));
  EXPECT_FALSE(map.Lookup(0xffffffffu, value));
}

TEST(SortedPtrMap, MatchesAReferenceOnShuffledKeys) {
  CKL_SortedPtrMap map;
  ASSERT_TRUE(map.EstimateSize(1000, 64));
  std::vector<KL_UINT32> keys;
  // A fixed permutation of 0..996 (997 is prime), spread over the range.
  for (KL_UINT32 i = 0; i < 997; ++i) keys.push_back(((i * 389) % 997) * 4300000u);
  for (KL_UINT32 key : keys) ASSERT_TRUE(map.SetAt(key, P(key + 1)));
  EXPECT_EQ(map.GetCount(), 997);
  auto pairs = Pairs(map);
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].first, i * 4300000u);
    void* value = nullptr;
    ASSERT_TRUE(map.Lookup(pairs[i].first, value));
    EXPECT_EQ(value, P(pairs[i].first + 1));
    EXPECT_FALSE(map.Lookup(pairs[i].first + 1, value));
  }
}

TEST(SortedPtrMap, FailedInsertionLeavesMapUnchanged) {
  ScopedTestAllocator alloc;
  CKL_SortedPtrMap map;
  EXPECT_FALSE(map.EstimateSize(-1, 0));
  EXPECT_FALSE(map.EstimateSize(0x7fffffff, 0));
  ASSERT_TRUE(map.SetAt(2, P(2)));
  alloc.FailAll(true);
  // Fill whatever room the buffer has; the first insertion needing more fails.
  KL_UINT32 key = 3;
  while (map.SetAt(key, P(key))) ++key;
  const auto before = Pairs(map);
  EXPECT_FALSE(map.SetAt(1, P(1)));
  EXPECT_TRUE(map.SetAt(2, P(22)));  // replacing needs no room
  alloc.FailAll(false);
  auto after = Pairs(map);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0], (std::pair<KL_UINT32, void*>{2, P(22)}));
}

}  // namespace

}  // namespace ckl_sortedptrmap_test
