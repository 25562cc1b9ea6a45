#include "base/ckl_basicarray.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/ckl_rect.h"
#include "base/tests/containers_test_allocator.h"

namespace {

std::vector<KL_DWORD> Contents(const CKL_DWordArray& a) {
  return std::vector<KL_DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

CKL_DWordArray Make(std::initializer_list<KL_DWORD> values) {
  CKL_DWordArray a;
  for (KL_DWORD v : values) EXPECT_TRUE(a.Add(v));
  return a;
}

TEST(BasicArray, BadElementSizeBecomesFour) {
  for (KL_INT32 size : {0, -1, CKL_BasicArray::kMaxBytes + 1}) {
    EXPECT_EQ(CKL_BasicArray(size).GetElementSize(), 4) << size;
  }
  EXPECT_EQ(CKL_BasicArray(CKL_BasicArray::kMaxBytes).GetElementSize(), CKL_BasicArray::kMaxBytes);
}

TEST(BasicArray, SetSizeRejectsNegativeAndOversizedWithoutChange) {
  CKL_DWordArray a = Make({1, 2, 3});
  const KL_INT32 capacity = a.GetCapacity();
  EXPECT_FALSE(a.SetSize(-1, -1));
  EXPECT_FALSE(a.SetSize(CKL_BasicArray::kMaxBytes / 4 + 1, 100));
  EXPECT_EQ(Contents(a), (std::vector<KL_DWORD>{1, 2, 3}));
  EXPECT_EQ(a.GetCapacity(), capacity);
  // The rejected call's grow-by did not stick: the automatic step (4) applies.
  ASSERT_TRUE(a.SetSize(capacity + 1, -1));
  EXPECT_EQ(a.GetCapacity(), capacity + 4);
}

TEST(BasicArray, GrowthSteps) {
  struct Case {
    KL_INT32 from, grow_by, to, capacity;
  } cases[] = {
      {0, -1, 1, 1},              // first block is exact
      {1, -1, 2, 5},              // automatic step: at least 4
      {100, -1, 101, 112},        // an eighth of the size
      {10000, -1, 10001, 11250},  // still an eighth: growth is geometric
      {10, -1, 30, 30},           // a jump past the step takes the new size
      {1, 10, 2, 11},             // explicit step
  };
  for (const Case& c : cases) {
    CKL_DWordArray a;
    ASSERT_TRUE(a.SetSize(c.from, -1));
    ASSERT_TRUE(a.SetSize(c.to, c.grow_by));
    EXPECT_EQ(a.GetSize(), c.to);
    EXPECT_EQ(a.GetCapacity(), c.capacity) << c.from << " -> " << c.to;
  }
}

// A fixed largest step made appending n elements cost n^2 / 1024 copies:
// adding a million elements one by one must move the block only a few
// hundred times.
TEST(BasicArray, AppendingGrowsGeometrically) {
  CKL_DWordArray a;
  int moves = 0;
  KL_INT32 capacity = 0;
  for (KL_DWORD i = 0; i < 1000000; ++i) {
    ASSERT_TRUE(a.Add(i));
    if (a.GetCapacity() != capacity) {
      ++moves;
      capacity = a.GetCapacity();
    }
  }
  EXPECT_LT(moves, 200);
  EXPECT_EQ(a[999999], 999999u);
}

TEST(BasicArray, ElementsComeBackZero) {
  CKL_DWordArray a;
  ASSERT_TRUE(a.SetSize(10, -1));
  for (KL_INT32 i = 0; i < 10; ++i) a[i] = 0xAAAAAAAA;
  ASSERT_TRUE(a.SetSize(3, -1));
  EXPECT_EQ(a.GetCapacity(), 10);
  ASSERT_TRUE(a.SetSize(10, -1));
  for (KL_INT32 i = 3; i < 10; ++i) EXPECT_EQ(a[i], 0u) << i;

  // Growth by reallocation clears the new capacity too, so stale bytes never
  // reappear from within it.
  for (KL_INT32 i = 0; i < 10; ++i) a[i] = 0xAAAAAAAA;
  ASSERT_TRUE(a.SetSize(2, -1));
  ASSERT_TRUE(a.SetSize(11, -1));
  for (KL_INT32 i = 2; i < 11; ++i) EXPECT_EQ(a[i], 0u) << i;
  for (KL_INT32 i = 0; i < 11; ++i) a[i] = 0xAAAAAAAA;
  ASSERT_TRUE(a.SetSize(2, -1));
  ASSERT_TRUE(a.SetSize(a.GetCapacity(), -1));
  for (KL_INT32 i = 2; i < a.GetSize(); ++i) EXPECT_EQ(a[i], 0u) << i;
}

TEST(BasicArray, SizeZeroFreesTheBlock) {
  ScopedTestAllocator alloc;
  {
    CKL_DWordArray a = Make({1, 2});
    EXPECT_EQ(alloc.live(), 1);
    a.RemoveAll();
    EXPECT_EQ(alloc.live(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
  }
}

TEST(BasicArray, InsertSpaceAt) {
  struct Case {
    std::initializer_list<KL_DWORD> before;
    KL_INT32 index, count;
    std::vector<KL_DWORD> after;  // empty: the call fails
  } cases[] = {
      {{1, 2, 3}, 5, 2, {1, 2, 3, 0, 0, 0, 0}},  // past the end: gap and new space zero
      {{1, 2, 3}, 3, 1, {1, 2, 3, 0}},
      {{1, 2, 3}, 1, 2, {1, 0, 0, 2, 3}},
      {{1, 2, 3}, 0, 1, {0, 1, 2, 3}},
      {{1, 2, 3}, -1, 1, {}},
      {{1, 2, 3}, 1, 0, {}},
      {{1, 2, 3}, 1, -2, {}},
      {{1, 2, 3}, 0x7fffffff, 1, {}},  // index + count wraps
      {{}, 2, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    CKL_DWordArray a = Make(c.before);
    void* slot = a.InsertSpaceAt(c.index, c.count);
    if (c.after.empty()) {
      EXPECT_EQ(slot, nullptr) << c.index << "," << c.count;
      EXPECT_EQ(a.GetSize(), static_cast<KL_INT32>(c.before.size()));
      continue;
    }
    EXPECT_EQ(Contents(a), c.after) << c.index << "," << c.count;
    EXPECT_EQ(slot, a.GetDataPtr(c.index));
  }
}

TEST(BasicArray, RemoveAt) {
  struct Case {
    KL_INT32 index, count;
    bool ok;
    std::vector<KL_DWORD> after;
  } cases[] = {
      {2, 2, false, {1, 2, 3}}, {-1, 1, false, {1, 2, 3}},
      {0, 0, false, {1, 2, 3}}, {3, 1, false, {1, 2, 3}},
      {1, 1, true, {1, 3}},     {0, 3, true, {}},
      {2, 1, true, {1, 2}},     {1, 0x7fffffff, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    CKL_DWordArray a = Make({1, 2, 3});
    EXPECT_EQ(a.RemoveAt(c.index, c.count), c.ok) << c.index << "," << c.count;
    EXPECT_EQ(Contents(a), c.after);
    EXPECT_EQ(a.GetCapacity(), 5);
  }
}

// Removing from the front leaves the rest where it stands (a page's list of
// thousands of annotations emptied from its front moved the whole rest
// once per removal), and the array then behaves as one that never had
// those elements: the same capacity, contents through every later change,
// new elements zero, one block freed at the end.
TEST(BasicArray, RemovingFromTheFrontMovesNothingElse) {
  ScopedTestAllocator alloc;
  {
    CKL_DWordArray a;
    for (KL_DWORD v = 0; v < 1000; ++v) ASSERT_TRUE(a.Add(v));
    const KL_INT32 capacity = a.GetCapacity();
    for (KL_INT32 round = 0; round < 10; ++round) {
      const KL_DWORD* second = &a[2];
      ASSERT_TRUE(a.RemoveAt(0, 2));
      EXPECT_EQ(a.GetData(), second);
    }
    EXPECT_EQ(a.GetCapacity(), capacity);
    EXPECT_EQ(a[0], 20u);
    EXPECT_EQ(a.GetSize(), 980);
    EXPECT_EQ(alloc.live(), 1);
  }
  EXPECT_EQ(alloc.live(), 0);

  // Every kind of change after front removals, against a vector.
  struct Step {
    const char* name;
    void (*apply)(CKL_DWordArray&, std::vector<KL_DWORD>&);
  } steps[] = {
      {"add",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>& v) {
         ASSERT_TRUE(a.Add(0x100u + static_cast<KL_DWORD>(v.size())));
         v.push_back(0x100u + static_cast<KL_DWORD>(v.size()));
       }},
      {"front",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>& v) {
         if (v.empty()) return;
         ASSERT_TRUE(a.RemoveAt(0, 1));
         v.erase(v.begin());
       }},
      {"middle",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>& v) {
         if (v.size() < 2) return;
         ASSERT_TRUE(a.RemoveAt(1, 1));
         v.erase(v.begin() + 1);
       }},
      {"insert at front",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>& v) {
         ASSERT_TRUE(a.InsertAt(0, 7u));
         v.insert(v.begin(), 7u);
       }},
      {"fill to capacity",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>& v) {
         ASSERT_TRUE(a.SetSize(a.GetCapacity(), -1));
         v.resize(static_cast<size_t>(a.GetSize()), 0u);
       }},
      {"shrink",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>& v) {
         const KL_INT32 half = a.GetSize() / 2;
         ASSERT_TRUE(a.SetSize(half, -1));
         v.resize(static_cast<size_t>(half));
       }},
      {"append itself",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>& v) {
         ASSERT_TRUE(a.Append(a));
         const std::vector<KL_DWORD> copy = v;
         v.insert(v.end(), copy.begin(), copy.end());
       }},
      {"insert itself",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>& v) {
         ASSERT_TRUE(a.InsertAt(0, &a));
         const std::vector<KL_DWORD> copy = v;
         v.insert(v.begin(), copy.begin(), copy.end());
       }},
      {"copy and move",
       [](CKL_DWordArray& a, std::vector<KL_DWORD>&) {
         CKL_DWordArray b;
         ASSERT_TRUE(b.Copy(a));
         a = std::move(b);
       }},
  };
  const size_t count = sizeof(steps) / sizeof(steps[0]);
  ScopedTestAllocator counted;
  for (size_t first = 0; first < count; ++first) {
    for (size_t second = 0; second < count; ++second) {
      CKL_DWordArray a;
      std::vector<KL_DWORD> v;
      for (KL_DWORD i = 0; i < 12; ++i) {
        ASSERT_TRUE(a.Add(i));
        v.push_back(i);
      }
      for (int i = 0; i < 5; ++i) steps[1].apply(a, v);
      steps[first].apply(a, v);
      steps[second].apply(a, v);
      steps[1].apply(a, v);
      steps[first].apply(a, v);
      EXPECT_EQ(Contents(a), v) << steps[first].name << ", " << steps[second].name;
    }
  }
  EXPECT_EQ(counted.live(), 0);
}

TEST(BasicArray, AppendCopyInsertArrays) {
  CKL_DWordArray a = Make({1, 2});
  CKL_DWordArray b = Make({7, 8, 9});
  ASSERT_TRUE(a.Append(b));
  EXPECT_EQ(Contents(a), (std::vector<KL_DWORD>{1, 2, 7, 8, 9}));
  ASSERT_TRUE(a.Append(a));  // the source moves while the array grows
  EXPECT_EQ(Contents(a), (std::vector<KL_DWORD>{1, 2, 7, 8, 9, 1, 2, 7, 8, 9}));

  ASSERT_TRUE(a.Copy(b));
  EXPECT_EQ(Contents(a), (std::vector<KL_DWORD>{7, 8, 9}));
  CKL_DWordArray empty;
  ASSERT_TRUE(a.Copy(empty));
  EXPECT_EQ(a.GetSize(), 0);

  CKL_DWordArray c = Make({1, 2, 3});
  EXPECT_FALSE(c.InsertAt(1, nullptr));
  EXPECT_TRUE(c.InsertAt(1, &empty));
  ASSERT_TRUE(c.InsertAt(1, &b));
  EXPECT_EQ(Contents(c), (std::vector<KL_DWORD>{1, 7, 8, 9, 2, 3}));
  CKL_DWordArray d = Make({1, 2, 3});
  ASSERT_TRUE(d.InsertAt(1, &d));
  EXPECT_EQ(Contents(d), (std::vector<KL_DWORD>{1, 1, 2, 3, 2, 3}));
}

TEST(BasicArray, ArraysOfOtherElementSizesAreRefused) {
  CKL_DWordArray a = Make({1, 2});
  CKL_ByteArray bytes;
  ASSERT_TRUE(bytes.Add(5));
  EXPECT_FALSE(a.Append(bytes));
  EXPECT_FALSE(a.Copy(bytes));
  EXPECT_FALSE(a.InsertAt(0, &bytes));
  EXPECT_EQ(Contents(a), (std::vector<KL_DWORD>{1, 2}));
}

TEST(BasicArray, GetDataPtrBounds) {
  CKL_DWordArray a;
  EXPECT_EQ(a.GetDataPtr(0), nullptr);
  a.Add(4);
  EXPECT_EQ(a.GetDataPtr(-1), nullptr);
  EXPECT_EQ(a.GetDataPtr(1), nullptr);
  EXPECT_EQ(a.GetDataPtr(0), a.GetData());
}

TEST(ArrayTemplate, TypedOperations) {
  CKL_WordArray a;
  EXPECT_EQ(a.GetElementSize(), 2);
  ASSERT_TRUE(a.SetAtGrow(3, 7));
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a.GetAt(3), 7);
  EXPECT_FALSE(a.SetAtGrow(-1, 1));
  EXPECT_TRUE(a.SetAt(0, 5));
  EXPECT_FALSE(a.SetAt(4, 5));
  ASSERT_TRUE(a.InsertAt(1, 9));
  EXPECT_EQ(a.GetSize(), 5);
  EXPECT_EQ(a[1], 9);
  EXPECT_EQ(a[4], 7);
  ASSERT_TRUE(a.RemoveAt(0));
  EXPECT_EQ(a[0], 9);

  // An element of the array itself may be added although the block moves.
  CKL_DWordArray d = Make({42});
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(d.Add(d[0]));
  EXPECT_EQ(d[100], 42u);
}

TEST(ArrayTemplate, RectanglesKeepTheirFields) {
  CKL_RectArray rects;
  EXPECT_EQ(rects.GetElementSize(), 16);
  ASSERT_TRUE(rects.SetAtGrow(2, CKL_FloatRect(1, 2, 3, 4)));
  EXPECT_EQ(rects[0].left, 0.0f);  // grown elements are zero
  EXPECT_EQ(rects[2].top, 4.0f);
}

TEST(BasicArray, FailedGrowthLeavesArrayAsItWas) {
  ScopedTestAllocator alloc;
  CKL_DWordArray a = Make({1, 2, 3});
  CKL_DWordArray more = Make({4, 5, 6, 7, 8});
  const KL_INT32 capacity = a.GetCapacity();
  alloc.FailAll(true);
  EXPECT_TRUE(a.Add(4));  // within capacity: no request
  EXPECT_TRUE(a.RemoveAt(3, 1));
  EXPECT_FALSE(a.SetSize(capacity + 1, 100));
  EXPECT_FALSE(a.Append(more));
  EXPECT_EQ(a.InsertSpaceAt(1, 10), nullptr);
  EXPECT_FALSE(a.InsertAt(0, &a));
  EXPECT_FALSE(a.SetAtGrow(100, 1));
  EXPECT_EQ(Contents(a), (std::vector<KL_DWORD>{1, 2, 3}));
  EXPECT_EQ(a.GetCapacity(), capacity);
  CKL_DWordArray fresh;
  EXPECT_FALSE(fresh.Add(1));
  EXPECT_EQ(fresh.GetSize(), 0);
  alloc.FailAll(false);
  {
    // After removals from the front, a failed growth leaves the elements
    // where they stand: a borrowed address still reads its element.
    CKL_DWordArray front = Make({1, 2, 3, 4, 5});
    ASSERT_TRUE(front.RemoveAt(0, 2));
    const KL_DWORD* first = front.GetData();
    alloc.FailAll(true);
    EXPECT_FALSE(front.SetSize(front.GetCapacity() + 1, -1));
    alloc.FailAll(false);
    EXPECT_EQ(front.GetData(), first);
    EXPECT_EQ(*first, 3u);
    EXPECT_EQ(Contents(front), (std::vector<KL_DWORD>{3, 4, 5}));
  }
  // The failed SetSize's grow-by (100) was not kept.
  ASSERT_TRUE(a.SetSize(capacity + 1, -1));
  EXPECT_EQ(a.GetCapacity(), capacity + 4);
}

TEST(BasicArray, MoveTransfersTheBlock) {
  CKL_DWordArray a = Make({1, 2});
  CKL_DWordArray b = std::move(a);
  EXPECT_EQ(a.GetSize(), 0);  // NOLINT: a moved-from array is left empty
  EXPECT_EQ(Contents(b), (std::vector<KL_DWORD>{1, 2}));
}

}  // namespace
