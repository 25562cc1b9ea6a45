#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_namemap.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_ptrlist.h"
#include "js/engine/js_scratch.h"
#include "js/engine/js_string.h"
#include "js/engine/js_trace.h"

namespace js_support_test {

JSString* Str(const char16_t* text) { return JSString::FromZ(text); }

std::u16string Units(const uint8_t* data, size_t bytes) {
  std::u16string text(bytes / 2, u'\0');
  std::memcpy(text.data(), data, bytes / 2 * 2);
  return text;
}

TEST(JSStringMakers, CopyWidenAndLimits) {
  JSString* copy = JSString::FromText(u"abc", 3);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->length, 3u);
  EXPECT_EQ(std::u16string(copy->units), u"abc");
  EXPECT_EQ(copy->units[3], 0);
  JSString* empty = JSString::FromZ(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->length, 0u);
  JSString* wide = JSString::Widen("msg\xE9");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->units[3], 0xE9);
  EXPECT_EQ(JSString::Alloc(JSString::kMaxLength + 1), nullptr);
}

TEST(JSStringMakers, FindUnit) {
  const char16_t* text = u"hello";
  EXPECT_EQ(JSFindUnit(text, 5, u'l'), text + 2);
  EXPECT_EQ(JSFindUnit(text, 2, u'l'), nullptr);
  EXPECT_EQ(JSFindUnit(text, 0, u'h'), nullptr);
}

TEST(JSPtrArray, ReserveGrowsToExactlyTheCountNeeded) {
  JSPtrArray* array = new (nullptr) JSPtrArray;
  ASSERT_NE(array, nullptr);
  ASSERT_TRUE(array->Reserve(5));
  EXPECT_EQ(array->Capacity(), 5u);
  ASSERT_TRUE(array->Reserve(3));
  EXPECT_EQ(array->Capacity(), 5u);
  int values[10];
  for (int& v : values) ASSERT_TRUE(array->Append(&v));
  EXPECT_EQ(array->Count(), 10u);
  EXPECT_EQ(array->Capacity(), 10u);
  ASSERT_TRUE(array->SetSize(4));
  EXPECT_EQ(array->Count(), 4u);
  JSPtrArray other;
  ASSERT_TRUE(other.Append(&values[9]));
  ASSERT_TRUE(array->AppendAll(other));
  EXPECT_EQ(array->Count(), 5u);
  EXPECT_EQ((*array)[4], &values[9]);
  EXPECT_EQ((*array)[3], &values[3]);
  array->Destroy(true);
}

TEST(JSPtrList, AppendAndPopFromTheEnd) {
  JSPtrList list;
  int a, b;
  EXPECT_EQ(list.Pop(), nullptr);
  ASSERT_TRUE(list.Append(&a));
  ASSERT_TRUE(list.Append(&b));
  EXPECT_EQ(list.First()->element, &a);
  EXPECT_EQ(list.Pop(), &b);
  EXPECT_EQ(list.Pop(), &a);
  EXPECT_TRUE(list.IsEmpty());
  ASSERT_TRUE(list.Append(&a));
  list.Release();
  EXPECT_TRUE(list.IsEmpty());
}

TEST(JSNameMap, DigitKeysHashByValueButStayApart) {
  JSNameMap* map = new (nullptr) JSNameMap;
  ASSERT_NE(map, nullptr);
  JSAllocContext context;
  int twelve, oh_twelve, name;
  JSString* key12 = Str(u"12");
  JSString* key012 = Str(u"012");
  EXPECT_EQ(JSNameMap::KeyHash(key12), 12u ^ 0x55555555u);
  EXPECT_EQ(JSNameMap::KeyHash(key012), 12u ^ 0x55555555u);
  EXPECT_EQ(JSNameMap::KeyHash(Str(u"ab")), JSEngine_HashName(u"ab", 2));
  ASSERT_TRUE(map->Insert(key12, &twelve, &context));
  ASSERT_TRUE(map->Insert(key012, &oh_twelve, &context));
  ASSERT_TRUE(map->Insert(Str(u"name"), &name, &context));
  EXPECT_EQ(map->Lookup(Str(u"12")), &twelve);
  EXPECT_EQ(map->Lookup(Str(u"012")), &oh_twelve);
  EXPECT_EQ(map->Lookup(Str(u"name")), &name);
  EXPECT_EQ(map->Lookup(Str(u"nam")), nullptr);
  // Insertion order.
  std::vector<void*> order;
  for (JSNameMapNode* node = map->First(); node; node = node->next) order.push_back(node->value);
  EXPECT_EQ(order, (std::vector<void*>{&twelve, &oh_twelve, &name}));
  // Without a context a new key is ignored, an existing one replaced.
  ASSERT_TRUE(map->Insert(Str(u"other"), &name, nullptr));
  EXPECT_EQ(map->Lookup(Str(u"other")), nullptr);
  ASSERT_TRUE(map->Insert(Str(u"12"), nullptr, nullptr));
  EXPECT_EQ(map->Lookup(key12), nullptr);
  map->Destroy(true);
}

TEST(JSNameMap, EmptyMapWithoutContextStaysEmpty) {
  JSNameMap map;
  EXPECT_EQ(map.Lookup(Str(u"a")), nullptr);
  ASSERT_TRUE(map.Insert(Str(u"a"), &map, nullptr));
  EXPECT_EQ(map.Lookup(Str(u"a")), nullptr);
  EXPECT_EQ(map.First(), nullptr);
}

TEST(JSNameMap, ManyKeysWithWrappingHashOrder) {
  JSNameMap map;
  JSAllocContext context;
  std::vector<JSString*> keys;
  for (int i = 0; i < 5000; ++i) {
    std::u16string text = u"k";
    for (char c : std::to_string(i * 7919)) text += static_cast<char16_t>(c);
    keys.push_back(JSString::FromText(text.data(), text.size()));
    ASSERT_TRUE(map.Insert(keys.back(), keys.back(), &context));
    // Digit keys whose values wrap around 32 bits share the tree too.
    std::u16string digits;
    for (char c : std::to_string(uint64_t{4294967296} * (i % 7) + i)) digits += c;
    JSString* digit_key = JSString::FromText(digits.data(), digits.size());
    keys.push_back(digit_key);
    ASSERT_TRUE(map.Insert(digit_key, digit_key, &context));
  }
  for (JSString* key : keys) ASSERT_EQ(map.Lookup(key), key);
}

TEST(JSNameMap, RemoveKeepsTheOtherKeysAndTheirOrder) {
  // All in one bucket: digit keys hash by value, and 12 + 256 k leaves the
  // bucket alike; "12", "012" and "0012" share one hash and sort by length.
  // Inserted in this order they make a tree whose nodes have two, one and
  // no children, so the orders below remove each kind, the root included.
  const char16_t* const texts[] = {u"524", u"12", u"780", u"012", u"268", u"1036", u"0012"};
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {1, 0, 3, 5, 2, 6, 4}, {3, 6, 1, 0, 4, 2, 5}};
  for (const std::vector<int>& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    JSNameMap map;
    JSAllocContext context;
    int values[std::size(texts)];
    for (size_t i = 0; i < std::size(texts); ++i)
      ASSERT_TRUE(map.Insert(Str(texts[i]), &values[i], &context));
    std::vector<bool> present(std::size(texts), true);
    for (int removed : order) {
      ASSERT_TRUE(map.Remove(Str(texts[removed])));
      EXPECT_FALSE(map.Remove(Str(texts[removed])));
      present[removed] = false;
      std::vector<void*> expected;
      for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(map.Lookup(Str(texts[i])), present[i] ? &values[i] : nullptr) << i;
        if (present[i]) expected.push_back(&values[i]);
      }
      std::vector<void*> listed;
      for (JSNameMapNode* node = map.First(); node; node = node->next)
        listed.push_back(node->value);
      EXPECT_EQ(listed, expected);
    }
    // The emptied map takes keys again.
    ASSERT_TRUE(map.Insert(Str(u"12"), &values[0], &context));
    EXPECT_EQ(map.Lookup(Str(u"12")), &values[0]);
    EXPECT_EQ(map.First()->next, nullptr);
  }
}

TEST(JSOutBuffer, OneByteAtATimeKeepsEveryByte) {
  JSOutBuffer buffer;
  size_t reallocations = 0;
  size_t capacity = buffer.Capacity();
  for (int i = 0; i < 100000; ++i) {
    ASSERT_TRUE(buffer.AppendByte(static_cast<uint8_t>(i * 31)));
    if (buffer.Capacity() != capacity) {
      // A single byte grows the capacity to size x 2 + 2.
      EXPECT_EQ(buffer.Capacity(), static_cast<size_t>(i) * 2 + 2);
      capacity = buffer.Capacity();
      ++reallocations;
    }
  }
  EXPECT_GT(reallocations, 10u);
  ASSERT_EQ(buffer.Size(), 100000u);
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(buffer.Data()[i], static_cast<uint8_t>(i * 31));
}

TEST(JSOutBuffer, GrowthRulesOfEachAppend) {
  struct Case {
    const char* name;
    bool (*append)(JSOutBuffer*);
    size_t capacity;  // after the append into a full 12-byte buffer
  };
  const Case cases[] = {
      {"byte", [](JSOutBuffer* b) { return b->AppendByte(1); }, 12 * 2 + 2},
      {"unit", [](JSOutBuffer* b) { return b->AppendUnit(u'x'); }, 12 * 2 + 4},
      {"word", [](JSOutBuffer* b) { return b->AppendWord(7); }, 12 * 2 + 8},
      {"bytes", [](JSOutBuffer* b) { return b->AppendBytes("abc", 3); }, (12 + 3) * 2},
      {"zeros", [](JSOutBuffer* b) { return b->AppendZeros(10); }, (12 + 10) * 2},
  };
  for (const Case& c : cases) {
    JSOutBuffer buffer;
    ASSERT_TRUE(buffer.AppendBytes("123456", 6));  // capacity (0 + 6) x 2
    ASSERT_TRUE(buffer.AppendBytes("123456", 6));  // exactly full
    ASSERT_EQ(buffer.Capacity(), 12u) << c.name;
    ASSERT_TRUE(c.append(&buffer));
    EXPECT_EQ(buffer.Capacity(), c.capacity) << c.name;
  }
}

TEST(JSOutBuffer, TextAppendsGapAndTake) {
  JSOutBuffer buffer;
  ASSERT_TRUE(buffer.AppendTextWidened("ab"));
  ASSERT_TRUE(buffer.AppendWide(u"cd"));
  ASSERT_TRUE(buffer.AppendLineEnd());
  ASSERT_TRUE(buffer.AppendUnit(u'e'));
  EXPECT_EQ(Units(buffer.Data(), buffer.Size()), u"abcd\r\ne");
  ASSERT_TRUE(buffer.OpenGap(2, 4));
  std::memcpy(const_cast<uint8_t*>(buffer.Data()) + 2, u"XY", 4);
  EXPECT_EQ(Units(buffer.Data(), buffer.Size()), u"aXYbcd\r\ne");
  EXPECT_FALSE(buffer.OpenGap(buffer.Size() + 1, 2));

  JSOutBuffer narrow;
  ASSERT_TRUE(narrow.AppendText("xyz"));
  uint8_t* data = narrow.TakeData();
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(reinterpret_cast<char*>(data), "xyz");
  EXPECT_EQ(narrow.Size(), 0u);
  EXPECT_EQ(narrow.Data(), nullptr);
}

// Text is never scanned for pointers, however often the buffer grew.
TEST(JSOutBuffer, ItsBlocksAreNeverScanned) {
  JSHeap* heap = JSCollectorTable_Get()->GetHeap();
  auto no_scan = [heap](const void* block) {
    const JSHeapPool* pool = heap->FindPool(block);
    return pool &&
           pool->noScan.Test((static_cast<const uint8_t*>(block) - pool->base) / kJSUnitSize);
  };
  JSOutBuffer buffer;
  ASSERT_TRUE(buffer.AppendText("a"));
  EXPECT_TRUE(no_scan(buffer.Data()));
  std::string text(5000, 'x');
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(buffer.AppendText(text.c_str()));
  EXPECT_GT(heap->Capacity(buffer.Data()), 4096u);
  EXPECT_TRUE(no_scan(buffer.Data()));
}

TEST(JSOutBuffer, FormattingAndItsSingleQuestionMark) {
  setlocale(LC_NUMERIC, "de_DE.UTF-8");  // the engine's numbers ignore it
  JSOutBuffer narrow;
  ASSERT_TRUE(narrow.Format("%d-%s-%.2f", 42, "ab", 1.5));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(narrow.Data()), narrow.Size()), "42-ab-1.50");
  std::string huge(kJSFormatNarrowLimit, 'x');
  narrow.Reset();
  ASSERT_TRUE(narrow.Format("%s", huge.c_str()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(narrow.Data()), narrow.Size()), "?");
  narrow.Reset();
  ASSERT_TRUE(narrow.Format("%s", huge.substr(1).c_str()));
  EXPECT_EQ(narrow.Size(), kJSFormatNarrowLimit - 1);

  JSOutBuffer wide;
  ASSERT_TRUE(wide.FormatWide(u"%s=%d %g", u"n", 7, 0.25));
  EXPECT_EQ(Units(wide.Data(), wide.Size()), u"n=7 0.25");
  std::u16string long_wide(kJSFormatWideLimit, u'w');
  wide.Reset();
  ASSERT_TRUE(wide.FormatWide(u"%s", long_wide.c_str()));
  EXPECT_EQ(Units(wide.Data(), wide.Size()), u"?");
  setlocale(LC_NUMERIC, "C");
}

TEST(JSScratch, HandsOutOneBlockOnly) {
  JSScratch small;
  void* block = small.Get(1024);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(small.Get(1), nullptr);
  JSScratch large;
  auto* big = static_cast<char*>(large.Get(5000));
  ASSERT_NE(big, nullptr);
  std::memset(big, 1, 5000);
  EXPECT_EQ(large.Get(10), nullptr);
}

TEST(JSRecord, DefaultOperations) {
  JSPtrArray* a = new (nullptr) JSPtrArray;
  JSPtrArray* b = new (nullptr) JSPtrArray;
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->Equals(a));
  EXPECT_FALSE(a->Equals(b));
  EXPECT_EQ(a->Hash(), reinterpret_cast<uintptr_t>(a));
  EXPECT_EQ(a->Compare(b), (reinterpret_cast<intptr_t>(a) - reinterpret_cast<intptr_t>(b)) / 4);
  EXPECT_EQ(std::u16string(a->ClassNameWide()), u"JSPtrArray");
  JSOutBuffer buffer;
  a->AppendClassName(&buffer);
  EXPECT_EQ(buffer.Size(), std::strlen("JSPtrArray"));
}

TEST(EngineTrace, ModesZeroOffTwoStdout) {
  ASSERT_EQ(JSTrace_GetMode(), kJSTraceOff);
  ::testing::internal::CaptureStdout();
  EngineTrace("hidden %d\n", 1);
  JSTrace_SetMode(kJSTraceStdout);
  EngineTrace("shown %d\n", 2);
  EngineTraceWide(u"wide %s\n", u"\u00e9");
  JSTrace_SetMode(7);  // unknown modes are off
  EngineTrace("hidden again\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "shown 2\nwide \xC3\xA9\n");
  EXPECT_EQ(JSTrace_GetMode(), kJSTraceOff);
}

TEST(EngineTrace, AssertionsEndTheProcessAbnormallyWithTheirLine) {
  // The line goes to standard output, which the child sends to standard
  // error for the death test to read.
  JSTrace_SetMode(kJSTraceStdout);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        JSAssert("", 418);
      },
      ::testing::KilledBySignal(SIGABRT), "assert fail: \\(418\\)");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        JSGCAssert(1595);
      },
      ::testing::KilledBySignal(SIGABRT), "GC assert fail: gc\\(1595\\)");
  JSTrace_SetMode(kJSTraceOff);
}

}  // namespace js_support_test
