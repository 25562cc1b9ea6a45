#include "base/ckl_ptrlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/tests/containers_test_allocator.h"

namespace ckl_ptrlist_test {

namespace {

void* P(KL_UINTPTR v) { return reinterpret_cast<void*>(v); }

// The values head to tail, checked against a tail-to-head walk.
std::vector<KL_UINTPTR> Values(const CKL_PtrList& list) {
  std::vector<KL_UINTPTR> forward;
  for (KL_POSITION pos = list.GetHeadPosition(); pos;) {
    forward.push_back(reinterpret_cast<KL_UINTPTR>(list.GetNext(pos)));
  }
  std::vector<KL_UINTPTR> backward;
  for (KL_POSITION pos = list.GetTailPosition(); pos;) {
    backward.insert(backward.begin(), reinterpret_cast<KL_UINTPTR>(list.GetPrev(pos)));
  }
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward.size(), static_cast<size_t>(list.GetCount()));
  return forward;
}

TEST(PtrList, InsertAndRemoveKeepLinksConsistent) {
  CKL_PtrList list;
  KL_POSITION two = list.AddTail(P(2));
  list.AddHead(P(1));
  KL_POSITION four = list.InsertAfter(nullptr, P(4));  // null: at the tail
  list.InsertAfter(two, P(3));
  list.InsertAfter(four, P(5));
  EXPECT_EQ(Values(list), (std::vector<KL_UINTPTR>{1, 2, 3, 4, 5}));

  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  list.RemoveAt(list.FindIndex(1));
  EXPECT_EQ(Values(list), (std::vector<KL_UINTPTR>{2, 4}));
  list.SetAt(list.GetHeadPosition(), P(9));
  EXPECT_EQ(list.GetAt(list.FindIndex(0)), P(9));
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetHeadPosition());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
  list.AddHead(P(7));
  EXPECT_EQ(Values(list), (std::vector<KL_UINTPTR>{7}));
}

TEST(PtrList, FindIndexAndFind) {
  CKL_PtrList list;
  for (KL_UINTPTR v : {1, 2, 1, 3, 1}) list.AddTail(P(v));
  EXPECT_EQ(list.FindIndex(-1), nullptr);
  EXPECT_EQ(list.FindIndex(5), nullptr);
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), P(3));

  std::vector<KL_POSITION> ones;
  for (KL_POSITION pos = list.Find(P(1)); pos; pos = list.Find(P(1), pos)) ones.push_back(pos);
  EXPECT_EQ(ones,
            (std::vector<KL_POSITION>{list.FindIndex(0), list.FindIndex(2), list.FindIndex(4)}));
  EXPECT_EQ(list.Find(P(1), list.GetTailPosition()), nullptr);
  EXPECT_EQ(list.Find(P(8)), nullptr);
}

TEST(PtrList, NodeBlocksAreReturnedWhenEmpty) {
  ScopedTestAllocator alloc;
  {
    CKL_PtrList list(10);
    for (KL_UINTPTR v = 0; v < 25; ++v) list.AddTail(P(v));
    EXPECT_EQ(alloc.live(), 3);
    // Removed nodes are recycled before a new block is taken.
    list.RemoveAt(list.FindIndex(7));
    list.AddHead(P(100));
    list.AddHead(P(101));
    list.AddHead(P(102));
    list.AddHead(P(103));
    list.AddHead(P(104));
    list.AddHead(P(105));
    EXPECT_EQ(alloc.live(), 3);
    list.AddHead(P(106));
    EXPECT_EQ(alloc.live(), 4);
    while (list.GetCount() > 0) list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(alloc.live(), 0);
    list.AddTail(P(1));
    EXPECT_EQ(alloc.live(), 1);
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(PtrList, FailedAddLeavesListUnchanged) {
  ScopedTestAllocator alloc;
  CKL_PtrList list(2);
  alloc.FailAll(true);
  EXPECT_EQ(list.AddTail(P(1)), nullptr);
  alloc.FailAll(false);
  list.AddTail(P(1));
  KL_POSITION second = list.AddTail(P(2));
  alloc.FailAll(true);
  EXPECT_EQ(list.AddHead(P(0)), nullptr);
  EXPECT_EQ(list.InsertAfter(second, P(3)), nullptr);
  alloc.FailAll(false);
  EXPECT_EQ(Values(list), (std::vector<KL_UINTPTR>{1, 2}));
}

}  // namespace

}  // namespace ckl_ptrlist_test
