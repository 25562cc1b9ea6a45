#include "base/ckl_objectarray.h"

#include <gtest/gtest.h>

#include "base/tests/containers_test_allocator.h"

namespace {

TEST(ObjectArray, StringsAreSharedAndReleased) {
  ScopedTestAllocator alloc;
  {
    CKL_ByteString shared("a text long enough to have a buffer");
    const int before = alloc.live();
    CKL_ByteStringArray array;
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(array.Add(shared));
    EXPECT_EQ(alloc.live(), before + 1);  // the block; the strings share one buffer
    EXPECT_EQ(static_cast<const char*>(array[49]), static_cast<const char*>(shared));
    // Adding an element of the array itself, across reallocations.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(array.Add(array[0]));
    EXPECT_EQ(array.GetSize(), 100);
    EXPECT_TRUE(array[99] == shared);
    array.RemoveAll();
    EXPECT_EQ(alloc.live(), before);
    EXPECT_EQ(array.GetSize(), 0);
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(ObjectArray, RemoveAtReleasesAndCloses) {
  ScopedTestAllocator alloc;
  {
    CKL_WideStringArray array;
    for (const char16_t* text : {u"zero", u"one", u"two", u"three"})
      array.Add(CKL_WideString(text));
    const int with_four = alloc.live();
    EXPECT_FALSE(array.RemoveAt(3, 2));
    EXPECT_FALSE(array.RemoveAt(-1));
    ASSERT_TRUE(array.RemoveAt(1, 2));
    EXPECT_EQ(alloc.live(), with_four - 2);
    ASSERT_EQ(array.GetSize(), 2);
    EXPECT_TRUE(array[0] == CKL_WideStringView(u"zero"));
    EXPECT_TRUE(array.GetAt(1) == CKL_WideStringView(u"three"));
    EXPECT_EQ(array.GetDataPtr(2), nullptr);
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(ObjectArray, FailedAddLeavesArrayUnchanged) {
  ScopedTestAllocator alloc;
  CKL_ByteString text("kept");
  CKL_ByteStringArray array;
  alloc.FailAll(true);
  EXPECT_FALSE(array.Add(text));
  alloc.FailAll(false);
  EXPECT_EQ(array.GetSize(), 0);
}

}  // namespace
