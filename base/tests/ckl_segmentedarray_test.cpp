#include "base/ckl_segmentedarray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/tests/containers_test_allocator.h"

namespace {

// Appends values 0..n-1 and records the address Add returned for each.
std::vector<void*> Fill(CKL_SegmentedArray& a, int n) {
  std::vector<void*> addresses;
  for (int i = 0; i < n; ++i) {
    void* slot = a.Add();
    EXPECT_NE(slot, nullptr);
    if (!slot) break;
    std::memcpy(slot, &i, sizeof(int));
    addresses.push_back(slot);
  }
  return addresses;
}

int ValueAt(const CKL_SegmentedArray& a, int index) {
  int value;
  std::memcpy(&value, a.GetAt(index), sizeof(int));
  return value;
}

TEST(SegmentedArray, DepthGrowsAtSegmentAndIndexBoundaries) {
  struct Case {
    int adds;
    int depth;
  } cases[] = {{1, 0}, {8, 0}, {9, 1}, {64, 1}, {65, 2}, {512, 2}, {513, 3}, {4097, 4}};
  for (const Case& c : cases) {
    CKL_SegmentedArray a(sizeof(int), 8, 8);
    std::vector<void*> addresses = Fill(a, c.adds);
    EXPECT_EQ(a.GetIndexDepth(), c.depth) << c.adds;
    ASSERT_EQ(a.GetSize(), c.adds);
    for (int i = 0; i < c.adds; ++i) {
      ASSERT_EQ(a.GetAt(i), addresses[i]) << i;
      ASSERT_EQ(ValueAt(a, i), i);
    }
    EXPECT_EQ(a.GetAt(-1), nullptr);
    EXPECT_EQ(a.GetAt(c.adds), nullptr);
  }
}

TEST(SegmentedArray, OddParametersKeepElementsInPlace) {
  // Segments of 3 and index blocks of 2 make a deep tree quickly.
  CKL_SegmentedArray a(sizeof(int), 3, 2);
  std::vector<void*> addresses = Fill(a, 1000);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(a.GetAt(i), addresses[i]) << i;
    ASSERT_EQ(ValueAt(a, i), i);
  }
}

TEST(SegmentedArray, IterateVisitsInOrderAndStops) {
  CKL_SegmentedArray a(sizeof(int), 8, 8);
  Fill(a, 100);
  struct Visit {
    std::vector<int> seen;
    int stop_at;
  } visit{{}, 70};
  auto callback = [](void* param, void* element) -> KL_BOOL {
    auto* v = static_cast<Visit*>(param);
    int value;
    std::memcpy(&value, element, sizeof(int));
    v->seen.push_back(value);
    return value != v->stop_at;
  };
  EXPECT_EQ(a.Iterate(callback, &visit), a.GetAt(70));
  ASSERT_EQ(visit.seen.size(), 71u);
  for (int i = 0; i <= 70; ++i) EXPECT_EQ(visit.seen[i], i);

  visit = {{}, -1};
  EXPECT_EQ(a.Iterate(callback, &visit), nullptr);
  EXPECT_EQ(visit.seen.size(), 100u);  // not the rest of the last segment
}

TEST(SegmentedArray, DeleteMovesLaterElementsDown) {
  CKL_SegmentedArray a(sizeof(int), 8, 8);
  Fill(a, 100);
  a.Delete(5, 10);
  ASSERT_EQ(a.GetSize(), 90);
  for (int i = 0; i < 90; ++i) ASSERT_EQ(ValueAt(a, i), i < 5 ? i : i + 10) << i;
  // Ranges outside the array change nothing.
  for (auto [index, count] : {std::pair{-1, 1}, {0, 0}, {89, 2}, {0, 91}}) a.Delete(index, count);
  EXPECT_EQ(a.GetSize(), 90);
}

TEST(SegmentedArray, DeleteFreesUnusedSegments) {
  ScopedTestAllocator alloc;
  {
    CKL_SegmentedArray a(sizeof(int), 8, 8);
    Fill(a, 17);  // three segments and one index block
    EXPECT_EQ(alloc.live(), 4);
    a.Delete(16);  // the last element of the third segment
    EXPECT_EQ(alloc.live(), 3);
    a.Delete(0, 8);  // the second segment is no longer needed
    EXPECT_EQ(alloc.live(), 2);
    a.Delete(0, 8);  // index blocks stay
    EXPECT_EQ(alloc.live(), 1);
    Fill(a, 20);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(ValueAt(a, i), i);

    CKL_SegmentedArray flat(sizeof(int), 8, 8);
    Fill(flat, 3);
    flat.Delete(0, 3);  // depth 0: the root goes
    EXPECT_EQ(flat.GetAt(0), nullptr);
    EXPECT_EQ(alloc.live(), 4);
    Fill(flat, 2);
    EXPECT_EQ(ValueAt(flat, 1), 1);
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(SegmentedArray, FailedAddLeavesArrayUsable) {
  ScopedTestAllocator alloc;
  CKL_SegmentedArray a(sizeof(int), 8, 8);
  struct Case {
    int size;       // where the failing Add happens
    int successes;  // requests that succeed before the failure
    int kept;       // blocks made before the failure that stay in the tree
  } cases[] = {
      {0, 0, 0},    // the first segment
      {8, 1, 0},    // the first index block
      {64, 1, 0},   // a new root
      {128, 1, 0},  // a lower index block
      {512, 2, 1},  // a lower index block under a new (kept, empty) root
  };
  for (const Case& c : cases) {
    while (a.GetSize() < c.size) {
      int n = a.GetSize();
      std::memcpy(a.Add(), &n, sizeof(int));
    }
    const int live = alloc.live();
    alloc.FailAfter(c.successes);
    EXPECT_EQ(a.Add(), nullptr) << c.size;
    alloc.FailAll(false);
    EXPECT_EQ(a.GetSize(), c.size);
    EXPECT_EQ(alloc.live(), live + c.kept) << c.size;
    for (int i = 0; i < c.size; ++i) ASSERT_EQ(ValueAt(a, i), i);
  }
  Fill(a, 600);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(ValueAt(a, i), i);
  for (int i = 512; i < a.GetSize(); ++i) ASSERT_EQ(ValueAt(a, i), i - 512);
}

TEST(SegmentedArray, UnusableParametersRefuseToAdd) {
  for (auto [unit, per_segment, index] : {std::tuple{0, 8, 8}, {4, 0, 8}, {4, 8, 1}, {4, -3, 8}}) {
    CKL_SegmentedArray a(unit, static_cast<KL_INT16>(per_segment), static_cast<KL_UINT8>(index));
    EXPECT_EQ(a.Add(), nullptr);
  }
  CKL_SegmentedArray a(0, 0, 0);
  a.Init(sizeof(int), 4, 4);
  Fill(a, 40);
  EXPECT_EQ(ValueAt(a, 39), 39);
}

}  // namespace
