#include "base/ckl_mapbytestringtoptr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/containers_test_allocator.h"

namespace ckl_mapbytestringtoptr_test {

namespace {

void* P(KL_UINTPTR v) { return reinterpret_cast<void*>(v); }

std::vector<std::string> Keys(const CKL_MapByteStringToPtr& map) {
  std::vector<std::string> keys;
  KL_POSITION pos = map.GetStartPosition();
  while (pos) {
    CKL_ByteString key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    keys.emplace_back(static_cast<const char*>(key), key.GetLength());
  }
  return keys;
}

TEST(MapByteStringToPtr, HashAndBuckets) {
  struct Case {
    const char* key;
    KL_UINT32 hash;
  } cases[] = {
      {"", 0},
      {"a", 97},
      {"ab", 97 * 33 + 98},  // 3299, bucket 1 of 17
      {"\xff", 255},         // bytes are unsigned
      // Wraps modulo 2^32.
      {"zzzzzzzz",
       [] {
         KL_UINT32 h = 0;
         for (int i = 0; i < 8; ++i) h = h * 33 + 'z';
         return h;
       }()},
  };
  for (const Case& c : cases) EXPECT_EQ(CKL_MapByteStringToPtr::HashKey(c.key), c.hash) << c.key;
  CKL_MapByteStringToPtr map;
  KL_UINT32 bucket = 99;
  EXPECT_EQ(map.GetAssocAt("ab", bucket), nullptr);
  EXPECT_EQ(bucket, 1u);
}

TEST(MapByteStringToPtr, IterationIsByBucketThenNewestFirst) {
  CKL_MapByteStringToPtr map;
  // Buckets of 17: "", "Root", "Prev" 0; "ab", "Size" 1; "Type" 9; "a", "Info" 12.
  for (const char* key : {"ab", "Size", "", "Root", "Prev", "a", "Info", "Type"}) {
    map[key] = P(1);
  }
  EXPECT_EQ(Keys(map),
            (std::vector<std::string>{"Prev", "Root", "", "Size", "ab", "Type", "Info", "a"}));
}

TEST(MapByteStringToPtr, KeysMatchByLengthAndBytes) {
  CKL_MapByteStringToPtr map;
  ASSERT_TRUE(map.SetAt(CKL_ByteStringView("a\0b", 3), P(1)));
  ASSERT_TRUE(map.SetAt("a", P(2)));
  ASSERT_TRUE(map.SetAt("", P(3)));
  void* value = nullptr;
  EXPECT_TRUE(map.Lookup(CKL_ByteStringView("a\0b", 3), value));
  EXPECT_EQ(value, P(1));
  EXPECT_TRUE(map.Lookup("a", value));
  EXPECT_EQ(value, P(2));
  EXPECT_TRUE(map.Lookup(CKL_ByteStringView(static_cast<const char*>(nullptr), 0), value));
  EXPECT_EQ(value, P(3));
  EXPECT_FALSE(map.Lookup("A", value));
  EXPECT_EQ(map.GetCount(), 3);

  // An absent key inserted by operator[] holds null and is then found.
  EXPECT_EQ(map["new"], nullptr);
  EXPECT_EQ(map.GetCount(), 4);
  EXPECT_TRUE(map.Lookup("new", value));
  EXPECT_EQ(value, nullptr);
  EXPECT_FALSE(map.RemoveKey("absent"));
  EXPECT_TRUE(map.RemoveKey("a"));
  EXPECT_FALSE(map.Lookup("a", value));
  EXPECT_TRUE(map.Lookup(CKL_ByteStringView("a\0b", 3), value));
}

TEST(MapByteStringToPtr, KeysAreCopiedAndReleased) {
  ScopedTestAllocator alloc;
  {
    CKL_MapByteStringToPtr map(2);
    {
      CKL_ByteString key("TransientKey");
      map[key] = P(1);
    }
    map["Second"] = P(2);
    map["Third"] = P(3);
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup("TransientKey", value));
    EXPECT_EQ(value, P(1));
    EXPECT_EQ(map.GetCount(), 3);
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(MapByteStringToPtr, RemovalDuringIterationAndFullRelease) {
  ScopedTestAllocator alloc;
  {
    CKL_MapByteStringToPtr map(4);
    for (int i = 0; i < 40; ++i) map[CKL_ByteString::FormatInteger(i)] = P(i + 1);
    const std::vector<std::string> order = Keys(map);
    std::vector<std::string> visited;
    KL_POSITION pos = map.GetStartPosition();
    while (pos) {
      CKL_ByteString key;
      void* value;
      map.GetNextAssoc(pos, key, value);
      visited.emplace_back(static_cast<const char*>(key), key.GetLength());
      EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(visited, order);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(alloc.live(), 0);  // table, blocks and key buffers
    map["again"] = P(1);
    EXPECT_EQ(map.GetCount(), 1);
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(MapByteStringToPtr, InitHashTableKeepsExistingAssociations) {
  CKL_MapByteStringToPtr map;
  for (int i = 0; i < 100; ++i) map[CKL_ByteString::FormatInteger(i)] = P(i + 1);
  map.InitHashTable(253);
  EXPECT_EQ(map.GetHashTableSize(), 253u);
  std::vector<std::string> keys = Keys(map);
  EXPECT_EQ(keys.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup(CKL_ByteString::FormatInteger(i), value));
    EXPECT_EQ(value, P(i + 1));
  }
}

TEST(MapByteStringToPtr, FailedInsertionLeavesMapUnchanged) {
  ScopedTestAllocator alloc;
  CKL_MapByteStringToPtr map(4);
  map["present"] = P(1);
  // The association is available, but the key's copy fails.
  alloc.FailAll(true);
  EXPECT_FALSE(map.SetAt("absent", P(2)));
  map["other"] = P(3);  // lands in scratch
  alloc.FailAll(false);
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"present"}));
  // The empty key needs no copy.
  alloc.FailAll(true);
  EXPECT_TRUE(map.SetAt("", P(4)));
  alloc.FailAll(false);
  EXPECT_EQ(map.GetCount(), 2);
}

}  // namespace

}  // namespace ckl_mapbytestringtoptr_test
