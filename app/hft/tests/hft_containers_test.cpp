// Categories 3 to 9 and 11 through GetEntry: the growth rule, the bounds of
// the accessors, the element widths and the map's iteration.
#include <gtest/gtest.h>

#include <set>

#include "app/hft/tests/hft_test_support.h"
#include "base/ckl_basicarray.h"

namespace hft_containers_test {

// The host array behind a handle, to read its capacity.
const CKL_BasicArray& HostArray(void* handle) { return *static_cast<CKL_BasicArray*>(handle); }

TEST(HFTPtrArray, GrowthRuleAndBounds) {
  HFT_PtrArray a = HFT_T(PtrArray, New)();
  EXPECT_EQ(HFT_T(PtrArray, GetUpperBound)(a), -1);
  ASSERT_TRUE(HFT_T(PtrArray, Add)(a, reinterpret_cast<void*>(1)));
  // From capacity 0 the automatic step reserves 4.
  EXPECT_EQ(HostArray(a).GetCapacity(), 4);
  for (int i = 0; i < 3; ++i) HFT_T(PtrArray, Add)(a, nullptr);
  EXPECT_EQ(HostArray(a).GetCapacity(), 4);
  HFT_T(PtrArray, Add)(a, nullptr);
  EXPECT_EQ(HostArray(a).GetCapacity(), 8);  // 4 + max(4/8, 4)
  EXPECT_TRUE(HFT_T(PtrArray, SetSize)(a, 100, 0));
  EXPECT_EQ(HostArray(a).GetCapacity(), 100);
  HFT_T(PtrArray, Add)(a, nullptr);
  EXPECT_EQ(HostArray(a).GetCapacity(), 112);  // 100 + 100/8
  EXPECT_TRUE(HFT_T(PtrArray, SetSize)(a, 20000, -1));
  HFT_T(PtrArray, SetSize)(a, 20001, -1);
  EXPECT_EQ(HostArray(a).GetCapacity(), 21024);  // the step stops at 1024
  EXPECT_TRUE(HFT_T(PtrArray, SetSize)(a, 0, 10));
  HFT_T(PtrArray, Add)(a, nullptr);
  EXPECT_EQ(HostArray(a).GetCapacity(), 10);  // a set grow step
  EXPECT_FALSE(HFT_T(PtrArray, SetSize)(a, -1, -1));
  EXPECT_FALSE(HFT_T(PtrArray, SetSize)(a, 0x10000000, -1));

  HFT_T(PtrArray, RemoveAll)(a);
  HFT_T(PtrArray, SetAtGrow)(a, 5, reinterpret_cast<void*>(7));
  EXPECT_EQ(HFT_T(PtrArray, GetSize)(a), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(HFT_T(PtrArray, GetAt)(a, i), nullptr);
  HFT_T(PtrArray, SetAtGrow)(a, -1, reinterpret_cast<void*>(7));
  HFT_T(PtrArray, SetAt)(a, 6, reinterpret_cast<void*>(7));
  EXPECT_EQ(HFT_T(PtrArray, GetSize)(a), 6);
  EXPECT_EQ(HFT_T(PtrArray, GetAt)(a, 6), nullptr);
  EXPECT_EQ(HFT_T(PtrArray, GetAt)(a, -1), nullptr);
  EXPECT_EQ(HFT_T(PtrArray, InsertAt)(a, 0, nullptr, 0), 0);
  EXPECT_EQ(HFT_T(PtrArray, InsertAt)(a, -1, nullptr, 1), 0);
  EXPECT_EQ(HFT_T(PtrArray, Find)(a, reinterpret_cast<void*>(7), 6), -1);
  EXPECT_EQ(HFT_T(PtrArray, Find)(a, reinterpret_cast<void*>(7), -1), -1);
  EXPECT_EQ(HFT_T(PtrArray, Find)(a, reinterpret_cast<void*>(7), 0), 5);
  EXPECT_EQ(HFT_T(PtrArray, GetDataPtr)(a, 6), nullptr);
  EXPECT_FALSE(HFT_T(PtrArray, RemoveAt)(a, 4, 3));
  HFT_T(PtrArray, Release)(a);
  HFT_T(PtrArray, Release)(nullptr);
}

TEST(HFTArrays, ElementWidthsKeepTheLowBits) {
  HFT_ByteArray bytes = HFT_T(ByteArray, New)();
  HFT_WordArray words = HFT_T(WordArray, New)();
  HFT_DWordArray dwords = HFT_T(DWordArray, New)();
  HFT_T(ByteArray, Add)(bytes, 0x1FF);
  HFT_T(WordArray, Add)(words, 0x12345);
  HFT_T(DWordArray, Add)(dwords, 0xFFFFFFFFu);
  EXPECT_EQ(HFT_T(ByteArray, GetAt)(bytes, 0), 0xFF);
  EXPECT_EQ(HFT_T(WordArray, GetAt)(words, 0), 0x2345);
  EXPECT_EQ(HFT_T(DWordArray, GetAt)(dwords, 0), 0xFFFFFFFFu);
  // Find compares the low byte of its value.
  EXPECT_EQ(HFT_T(ByteArray, Find)(bytes, 0x3FF, 0), 0);
  EXPECT_EQ(HFT_T(WordArray, Find)(words, 0x2345, 0), 0);
  EXPECT_EQ(HostArray(bytes).GetElementSize(), 1);
  EXPECT_EQ(HostArray(words).GetElementSize(), 2);
  EXPECT_EQ(HostArray(dwords).GetElementSize(), 4);
  HFT_T(ByteArray, Release)(bytes);
  HFT_T(WordArray, Release)(words);
  HFT_T(DWordArray, Release)(dwords);
}

TEST(HFTFloatRectArray, RectanglesCrossAsLeftBottomRightTop) {
  HFT_FloatRectArray a = HFT_T(FloatRectArray, New)();
  const HFT_FloatRect r{1, 2, 3, 4};
  HFT_T(FloatRectArray, Add)(a, r);
  // Stored left, right, bottom, top.
  const float* stored = static_cast<const float*>(HostArray(a).GetDataPtr(0));
  EXPECT_EQ(stored[0], 1);
  EXPECT_EQ(stored[1], 3);
  EXPECT_EQ(stored[2], 2);
  EXPECT_EQ(stored[3], 4);
  const HFT_FloatRect back = HFT_T(FloatRectArray, GetAt)(a, 0);
  EXPECT_EQ(back.left, 1);
  EXPECT_EQ(back.bottom, 2);
  EXPECT_EQ(back.right, 3);
  EXPECT_EQ(back.top, 4);
  const HFT_FloatRect outside = HFT_T(FloatRectArray, GetAt)(a, 1);
  EXPECT_EQ(outside.left, 0);
  EXPECT_EQ(HFT_T(FloatRectArray, Find)(a, HFT_FloatRect{1, 2, 3, 5}, 0), -1);
  HFT_T(FloatRectArray, Release)(a);
}

TEST(HFTStringArrays, OutOfRangeGivesEmptyAndNothingRemoved) {
  HFT_ByteStringArray bytes = HFT_T(ByteStringArray, New)();
  HFT_T(ByteStringArray, AddText)(bytes, "abcdef", 2);
  HFT_T(ByteStringArray, AddText)(bytes, "xyz", -1);
  HFT_T(ByteStringArray, AddText)(bytes, nullptr, 3);
  hft_test::Bytes out("keep");
  HFT_T(ByteStringArray, GetAt)(bytes, 1, &out.h);
  EXPECT_EQ(out.str(), "xyz");
  HFT_T(ByteStringArray, GetAt)(bytes, 3, &out.h);
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(HFT_T(ByteStringArray, RemoveAt)(bytes, -1));
  EXPECT_EQ(HFT_T(ByteStringArray, GetSize)(bytes), 3);
  HFT_T(ByteStringArray, Release)(bytes);

  HFT_WideStringArray wide = HFT_T(WideStringArray, New)();
  HFT_T(WideStringArray, AddText)(wide, u"a");
  hft_test::Wide w(u"keep");
  HFT_T(WideStringArray, GetAt)(wide, 5, &w.h);
  EXPECT_EQ(w.str(), u"");
  HFT_T(WideStringArray, Release)(wide);
  HFT_T(WideStringArray, Release)(nullptr);
}

TEST(HFTPtrMap, IterationVisitsEachAssociationOnce) {
  HFT_PtrMap map = HFT_T(PtrMap, New)(10);
  EXPECT_EQ(HFT_T(PtrMap, GetStartPosition)(map), nullptr);
  EXPECT_EQ(HFT_T(PtrMap, GetHashTableSize)(map), 17);
  std::set<void*> keys;
  for (intptr_t i = 1; i <= 300; ++i) {
    void* key = reinterpret_cast<void*>(i * 8);
    keys.insert(key);
    void** slot = HFT_T(PtrMap, SetAt)(map, key, reinterpret_cast<void*>(i));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, reinterpret_cast<void*>(i));
  }
  // A replaced value keeps one association.
  HFT_T(PtrMap, SetAt)(map, reinterpret_cast<void*>(8), reinterpret_cast<void*>(99));
  EXPECT_EQ(HFT_T(PtrMap, GetCount)(map), 300);
  HFT_Position position = HFT_T(PtrMap, GetStartPosition)(map);
  EXPECT_EQ(position, reinterpret_cast<HFT_Position>(intptr_t{-1}));
  std::set<void*> seen;
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    HFT_T(PtrMap, GetNextAssoc)(map, &position, &key, &value);
    EXPECT_TRUE(seen.insert(key).second);
  }
  EXPECT_EQ(seen, keys);
  // An ended iteration reads nothing more.
  void* key = reinterpret_cast<void*>(5);
  HFT_T(PtrMap, GetNextAssoc)(map, &position, &key, nullptr);
  EXPECT_EQ(key, reinterpret_cast<void*>(5));
  HFT_T(PtrMap, InitHashTable)(map, -5, 1);
  EXPECT_EQ(HFT_T(PtrMap, GetCount)(map), 300);
  HFT_T(PtrMap, RemoveAll)(map);
  EXPECT_TRUE(HFT_T(PtrMap, IsEmpty)(map));
  HFT_T(PtrMap, Release)(map);
}

}  // namespace hft_containers_test
