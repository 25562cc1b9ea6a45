/* The check "containers": every entry of categories 3 to 9 and 11: a map
 * of 10,000 pointers iterated once each, 1,000 adds to each array kind,
 * the growth rule, the low byte and word of 5 and 6, and the string and
 * rectangle arrays. */
#include <stdint.h>
#include <stdlib.h>

#include "hfttest.h"

static void Map(HFTTest_Report* r) {
  enum { kCount = 10000 };
  HFT_PtrMap map = E(PtrMap, New)(10);
  EXPECT(E(PtrMap, IsEmpty)(map) && E(PtrMap, GetStartPosition)(map) == NULL);
  E(PtrMap, InitHashTable)(map, 1021, 1);
  EXPECT(E(PtrMap, GetHashTableSize)(map) == 1021);
  for (intptr_t i = 1; i <= kCount; ++i) {
    void** slot = E(PtrMap, SetAt)(map, (void*)(i * 16), (void*)(i + 7));
    if (!slot || *slot != (void*)(i + 7)) EXPECT(slot && *slot == (void*)(i + 7));
  }
  EXPECT(E(PtrMap, GetCount)(map) == kCount && !E(PtrMap, IsEmpty)(map));
  void* value = NULL;
  EXPECT(E(PtrMap, Lookup)(map, (void*)(16 * 500), &value) && value == (void*)507);
  EXPECT(!E(PtrMap, Lookup)(map, (void*)3, &value));
  EXPECT(E(PtrMap, GetValueAt)(map, (void*)(16 * 9)) == (void*)16 &&
         E(PtrMap, GetValueAt)(map, (void*)5) == NULL);

  unsigned char* seen = calloc(kCount + 1, 1);
  int visits = 0, wrong = 0;
  HFT_Position position = E(PtrMap, GetStartPosition)(map);
  EXPECT(position == (HFT_Position)(intptr_t)-1);
  while (position) {
    void* key = NULL;
    E(PtrMap, GetNextAssoc)(map, &position, &key, &value);
    intptr_t i = (intptr_t)key / 16;
    if (i < 1 || i > kCount || seen[i] || value != (void*)(i + 7))
      ++wrong;
    else
      seen[i] = 1;
    ++visits;
  }
  free(seen);
  EXPECT(visits == kCount && wrong == 0 && position == NULL);
  EXPECT(E(PtrMap, RemoveKey)(map, (void*)16) && !E(PtrMap, RemoveKey)(map, (void*)16));
  EXPECT(E(PtrMap, GetCount)(map) == kCount - 1);
  E(PtrMap, RemoveAll)(map);
  EXPECT(E(PtrMap, GetCount)(map) == 0);
  E(PtrMap, Release)(map);
  E(PtrMap, Release)(NULL);
}

/* One array category with 32-bit arguments: its value type and the mask
 * the host keeps of a value. */
#define ARRAY_CHECK(Category, Value, Mask)                                                    \
  static void Category##Check(HFTTest_Report* r) {                                            \
    HFT_##Category a = E(Category, New)();                                                    \
    HFT_##Category b = E(Category, New)();                                                    \
    EXPECT(E(Category, GetSize)(a) == 0 && E(Category, GetUpperBound)(a) == -1);              \
    EXPECT(E(Category, GetDataPtr)(a, 0) == NULL);                                            \
    int wrong = 0;                                                                            \
    for (uint32_t i = 0; i < 1000; ++i) wrong += !E(Category, Add)(a, (Value)(i * 0x10101));  \
    EXPECT(wrong == 0 && E(Category, GetSize)(a) == 1000);                                    \
    for (uint32_t i = 0; i < 1000; ++i)                                                       \
      wrong += (uint64_t)E(Category, GetAt)(a, (int32_t)i) != ((i * 0x10101) & (Mask));       \
    EXPECT(wrong == 0);                                                                       \
    EXPECT(E(Category, Find)(a, (Value)(5 * 0x10101), 0) == 5);                               \
    EXPECT(E(Category, Find)(a, (Value)0, 1000) == -1 &&                                      \
           E(Category, Find)(a, (Value)0, -1) == -1);                                         \
    EXPECT(E(Category, SetSize)(a, 3, -1) && E(Category, GetUpperBound)(a) == 2);             \
    E(Category, SetAt)(a, 1, (Value)0x1FF);                                                   \
    E(Category, SetAt)(a, 7, (Value)1);                                                       \
    EXPECT((uint64_t)E(Category, GetAt)(a, 1) == (0x1FF & (Mask)) &&                          \
           E(Category, GetSize)(a) == 3);                                                     \
    E(Category, SetAtGrow)(b, 5, (Value)9);                                                   \
    EXPECT(E(Category, GetSize)(b) == 6 && E(Category, GetAt)(b, 0) == 0 &&                   \
           E(Category, GetAt)(b, 5) == 9);                                                    \
    EXPECT(E(Category, InsertAt)(b, 1, (Value)4, 2) != 0 && E(Category, GetSize)(b) == 8);    \
    EXPECT(E(Category, InsertAt)(b, 1, (Value)4, 0) == 0);                                    \
    EXPECT(E(Category, GetAt)(b, 2) == 4 && E(Category, GetAt)(b, 7) == 9);                   \
    EXPECT(E(Category, RemoveAt)(b, 0, 3) && !E(Category, RemoveAt)(b, 4, 9));                \
    EXPECT(E(Category, Append)(a, b) && E(Category, GetSize)(a) == 8);                        \
    EXPECT(E(Category, InsertArrayAt)(a, 0, b) && E(Category, GetSize)(a) == 13);             \
    EXPECT(E(Category, GetDataPtr)(a, 12) != NULL && E(Category, GetDataPtr)(a, 13) == NULL); \
    EXPECT(E(Category, Copy)(b, a) && E(Category, GetSize)(b) == 13);                         \
    EXPECT(E(Category, RemoveAll)(a) && E(Category, GetSize)(a) == 0);                        \
    E(Category, Release)(a);                                                                  \
    E(Category, Release)(b);                                                                  \
    E(Category, Release)(NULL);                                                               \
  }

ARRAY_CHECK(ByteArray, uint32_t, 0xFFu)
ARRAY_CHECK(WordArray, uint32_t, 0xFFFFu)
ARRAY_CHECK(DWordArray, uint32_t, 0xFFFFFFFFu)

static void PtrArrays(HFTTest_Report* r) {
  HFT_PtrArray a = E(PtrArray, New)();
  HFT_PtrArray b = E(PtrArray, New)();
  EXPECT(E(PtrArray, GetUpperBound)(a) == -1);
  int wrong = 0;
  /* Pointer-sized elements: values above 32 bits survive. */
  for (uintptr_t i = 0; i < 1000; ++i) wrong += !E(PtrArray, Add)(a, (void*)(i << 33 | i));
  for (uintptr_t i = 0; i < 1000; ++i)
    wrong += E(PtrArray, GetAt)(a, (int32_t)i) != (void*)(i << 33 | i);
  EXPECT(wrong == 0 && E(PtrArray, GetSize)(a) == 1000);
  EXPECT(E(PtrArray, Find)(a, (void*)((uintptr_t)7 << 33 | 7), 3) == 7);
  EXPECT(E(PtrArray, SetSize)(a, 2, 0) && E(PtrArray, GetSize)(a) == 2);
  E(PtrArray, SetAt)(a, 0, (void*)r);
  E(PtrArray, SetAtGrow)(a, 3, (void*)r);
  EXPECT(E(PtrArray, GetAt)(a, 0) == r && E(PtrArray, GetAt)(a, 2) == NULL &&
         E(PtrArray, GetSize)(a) == 4);
  EXPECT(E(PtrArray, InsertAt)(b, 0, (void*)r, 3) && E(PtrArray, RemoveAt)(b, 0, 1));
  EXPECT(E(PtrArray, Append)(a, b) && E(PtrArray, InsertArrayAt)(a, 1, b) &&
         E(PtrArray, GetSize)(a) == 8);
  EXPECT(E(PtrArray, Copy)(b, a) && *(void**)E(PtrArray, GetDataPtr)(b, 0) == r);
  EXPECT(E(PtrArray, RemoveAll)(b) && E(PtrArray, GetSize)(b) == 0);
  E(PtrArray, Release)(a);
  E(PtrArray, Release)(b);
}

static void StringArrays(HFTTest_Report* r) {
  HFT_ByteStringArray bytes = E(ByteStringArray, New)();
  HFT_ByteString one = E(ByteString, NewFromText)("one", -1);
  for (int i = 0; i < 1000; ++i) E(ByteStringArray, AddText)(bytes, "a\0b", 3);
  E(ByteStringArray, Add)(bytes, one);
  EXPECT(E(ByteStringArray, GetSize)(bytes) == 1001);
  HFT_ByteString out = E(ByteString, New)();
  E(ByteStringArray, GetAt)(bytes, 1000, &out);
  EXPECT(HFTTest_BytesAre(out, "one", 3));
  E(ByteStringArray, GetAt)(bytes, 3, &out);
  EXPECT(HFTTest_BytesAre(out, "a\0b", 3));
  EXPECT(E(ByteStringArray, RemoveAt)(bytes, 0) && !E(ByteStringArray, RemoveAt)(bytes, 5000));
  EXPECT(E(ByteStringArray, RemoveAll)(bytes) && E(ByteStringArray, GetSize)(bytes) == 0);
  E(ByteStringArray, Release)(bytes);
  E(ByteStringArray, Release)(NULL);

  HFT_WideStringArray wide = E(WideStringArray, New)();
  for (int i = 0; i < 1000; ++i) E(WideStringArray, AddText)(wide, u"\U0001F600");
  EXPECT(E(WideStringArray, GetSize)(wide) == 1000);
  HFT_WideString w = E(WideString, New)();
  E(WideStringArray, GetAt)(wide, 999, &w);
  EXPECT(HFTTest_WideIs(w, u"\U0001F600"));
  EXPECT(E(WideStringArray, RemoveAt)(wide, 999) && E(WideStringArray, GetSize)(wide) == 999);
  EXPECT(E(WideStringArray, RemoveAll)(wide) && E(WideStringArray, GetSize)(wide) == 0);
  E(WideStringArray, Release)(wide);
  E(WideString, Release)(w);
  E(ByteString, Release)(one);
  E(ByteString, Release)(out);
}

static int SameRect(HFT_FloatRect a, HFT_FloatRect b) {
  return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

static void Rects(HFTTest_Report* r) {
  HFT_FloatRectArray a = E(FloatRectArray, New)();
  HFT_FloatRectArray b = E(FloatRectArray, New)();
  int wrong = 0;
  for (int i = 0; i < 1000; ++i) {
    HFT_FloatRect rect = {(float)i, (float)i + 1, (float)i + 2, (float)i + 3};
    wrong += !E(FloatRectArray, Add)(a, rect);
  }
  for (int i = 0; i < 1000; ++i) {
    HFT_FloatRect rect = {(float)i, (float)i + 1, (float)i + 2, (float)i + 3};
    wrong += !SameRect(E(FloatRectArray, GetAt)(a, i), rect);
  }
  EXPECT(wrong == 0 && E(FloatRectArray, GetSize)(a) == 1000);
  HFT_FloatRect ten = {10, 11, 12, 13};
  EXPECT(E(FloatRectArray, Find)(a, ten, 0) == 10 && E(FloatRectArray, Find)(a, ten, 11) == -1);
  EXPECT(E(FloatRectArray, SetSize)(a, 2, -1) && E(FloatRectArray, GetUpperBound)(a) == 1);
  E(FloatRectArray, SetAt)(a, 1, ten);
  E(FloatRectArray, SetAtGrow)(b, 2, ten);
  EXPECT(SameRect(E(FloatRectArray, GetAt)(a, 1), ten) && E(FloatRectArray, GetSize)(b) == 3);
  EXPECT(E(FloatRectArray, InsertAt)(b, 0, ten, 2) && E(FloatRectArray, RemoveAt)(b, 0, 1));
  EXPECT(E(FloatRectArray, Append)(a, b) && E(FloatRectArray, InsertArrayAt)(a, 0, b));
  EXPECT(E(FloatRectArray, GetSize)(a) == 10 && E(FloatRectArray, Copy)(b, a));
  EXPECT(E(FloatRectArray, RemoveAll)(a) && E(FloatRectArray, GetSize)(b) == 10);
  E(FloatRectArray, Release)(a);
  E(FloatRectArray, Release)(b);
}

int HFTTest_Containers(const char* argument, char* report, int capacity) {
  (void)argument;
  HFTTest_Report state;
  HFTTest_Report* r = &state;
  HFTTest_Begin(r, report, capacity);
  Map(r);
  PtrArrays(r);
  ByteArrayCheck(r);
  WordArrayCheck(r);
  DWordArrayCheck(r);
  StringArrays(r);
  Rects(r);
  return HFTTest_End(r, "containers");
}
