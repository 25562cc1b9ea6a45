// The block array and stack, the fixed array and the sparse array.
#include <cstring>

#include <gtest/gtest.h>

#include "xfa/foundation/base/ckl_blockarray.h"
#include "xfa/foundation/base/ckl_fixedarray.h"
#include "xfa/foundation/base/ckl_sparsearray.h"

namespace {

template <typename Array>
void Fill(Array& array, int count) {
  for (int i = 0; i < count; ++i) *static_cast<int*>(array.EnsureItem(i)) = i * 10;
}

TEST(BlockArrayTest, ItemsNeverMoveAndLowerEnsureShortens) {
  CKL_BlockArray array(4, sizeof(int));
  Fill(array, 10);
  void* first = array.GetAt(0);
  Fill(array, 100);
  EXPECT_EQ(array.GetAt(0), first);
  EXPECT_EQ(*static_cast<int*>(array.GetAt(57)), 570);
  array.EnsureItem(3);
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_EQ(array.RemoveLast(1), 3);
  EXPECT_EQ(array.RemoveLast(-1), 0);
  Fill(array, 10);
  EXPECT_EQ(array.RemoveLast(10), 0);
  array.RemoveAll(true);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.EnsureItem(-1), nullptr);
}

TEST(BlockArrayTest, CopyAcrossBlockBoundaries) {
  CKL_BlockArray source(3, sizeof(int));
  Fill(source, 20);
  CKL_BlockArray target(5, sizeof(int));
  EXPECT_EQ(target.Copy(source, 20, -1), 0);
  EXPECT_EQ(target.Copy(source, 2, 11), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(*static_cast<int*>(target.GetAt(i)), (i + 2) * 10);
  EXPECT_EQ(target.Copy(source, 15, -1), 5);
  EXPECT_EQ(*static_cast<int*>(target.GetAt(4)), 190);
  EXPECT_EQ(target.Copy(source, 15, 100), 5);
}

TEST(BlockStackTest, PushPopAndRemoveFrom) {
  CKL_BlockStack stack(2, sizeof(int));
  EXPECT_EQ(stack.GetTop(), nullptr);
  stack.Pop();
  EXPECT_EQ(stack.GetSize(), 0);
  for (int i = 0; i < 7; ++i) *static_cast<int*>(stack.Push()) = i;
  EXPECT_EQ(*static_cast<int*>(stack.GetTop()), 6);
  stack.Pop();
  EXPECT_EQ(*static_cast<int*>(stack.GetTop()), 5);
  stack.RemoveFrom(3);
  EXPECT_EQ(stack.GetSize(), 3);
  EXPECT_EQ(*static_cast<int*>(stack.GetTop()), 2);
  stack.RemoveFrom(10);
  EXPECT_EQ(stack.GetSize(), 3);
  stack.RemoveAll(false);
  EXPECT_EQ(stack.GetTop(), nullptr);
}

TEST(FixedArrayTest, GrowsInStepsAndNeverShortensOnEnsure) {
  CKL_FixedArray array(16, sizeof(int));
  Fill(array, 10);
  array.EnsureItem(3);
  EXPECT_EQ(array.GetSize(), 10);
  EXPECT_EQ(*static_cast<int*>(array.GetAt(9)), 90);
  EXPECT_EQ(array.RemoveLast(2), 2);
  EXPECT_EQ(array.GetSize(), 8);
  EXPECT_EQ(array.RemoveLast(-1), 8);
  EXPECT_EQ(array.GetSize(), 0);
  Fill(array, 40);
  CKL_FixedArray copy(16, sizeof(int));
  EXPECT_EQ(copy.Copy(array, 35, -1), 5);
  EXPECT_EQ(*reinterpret_cast<int*>(copy.GetBuffer()), 350);
  EXPECT_EQ(copy.Copy(array, 40, -1), 0);
  EXPECT_EQ(copy.GetSize(), 5);  // unchanged
  copy.RemoveAll(false);
  EXPECT_EQ(copy.GetBuffer(), nullptr);
}

TEST(SparseArrayTest, BlocksAppearZeroFilled) {
  CKL_SparseArray array(1024, 2);
  EXPECT_EQ(array.GetAt(5000), nullptr);
  auto* item = static_cast<KL_UINT16*>(array.GetOrCreateAt(5000));
  ASSERT_NE(item, nullptr);
  *item = 7;
  for (int i = 4096; i < 5120; ++i) {
    if (i != 5000) {
      EXPECT_EQ(*static_cast<KL_UINT16*>(array.GetAt(i)), 0) << i;
    }
  }
  EXPECT_EQ(array.GetAt(100), nullptr);
  EXPECT_EQ(*static_cast<KL_UINT16*>(array.GetOrCreateAt(5000)), 7);
  EXPECT_NE(array.GetOrCreateAt(100000), nullptr);
  array.RemoveAll();
  EXPECT_EQ(array.GetAt(5000), nullptr);
}

}  // namespace
