#include "base/ckl_compactstringmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/containers_test_allocator.h"

namespace ckl_compactstringmap_test {

namespace {

void* P(KL_UINTPTR v) { return reinterpret_cast<void*>(v); }
CKL_ByteStringView V(const std::string& s) { return CKL_ByteStringView(std::string_view(s)); }

using Entries = std::vector<std::pair<std::string, KL_UINTPTR>>;

Entries Contents(const CKL_CompactStringMap& map) {
  Entries entries;
  KL_POSITION pos = map.GetStartPosition();
  while (pos) {
    CKL_ByteString key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    entries.emplace_back(std::string(static_cast<const char*>(key), key.GetLength()),
                         reinterpret_cast<KL_UINTPTR>(value));
  }
  EXPECT_EQ(entries.size(), static_cast<size_t>(map.GetCount()));
  // The walk with key views sees the same entries.
  Entries viewed;
  for (KL_POSITION pos = map.GetStartPosition(); pos;) {
    CKL_ByteStringView key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    viewed.emplace_back(std::string(key.AsStdView()), reinterpret_cast<KL_UINTPTR>(value));
  }
  EXPECT_EQ(viewed, entries);
  return entries;
}

TEST(CompactString, InlineAndLongKeys) {
  struct Case {
    std::string key;
    int tag;
  } cases[] = {
      {"", 0},
      {"Type", 4},
      {"1234567", 7},
      {"12345678", 8},
      {"ExtGState", 9},
      {"123456789012345", 15},
      {"1234567890123456", 255},
      {std::string("a\0b", 3), 3},
      {std::string(65535, 'k'), 255},
  };
  for (const Case& c : cases) {
    CKL_CompactString s{};
    const auto* bytes = reinterpret_cast<const KL_BYTE*>(c.key.data());
    const int length = static_cast<int>(c.key.size());
    ASSERT_TRUE(s.Set(bytes, length)) << c.key.size();
    EXPECT_EQ(s.tag, c.tag);
    EXPECT_TRUE(s.Equal(bytes, length));
    EXPECT_FALSE(s.Equal(bytes, length + 1));
    if (length) {
      EXPECT_FALSE(s.Equal(bytes, length - 1));
    }
    CKL_ByteString back = s.ToByteString();
    EXPECT_EQ(std::string(static_cast<const char*>(back), back.GetLength()), c.key);
    s.Free();
  }
  // Keys agreeing in their first bytes differ, inline and long.
  CKL_CompactString s{};
  for (const char* key : {"ABCDEFGHI", "ABCDEFGHIJKLMNOPQ"}) {
    const int length = static_cast<int>(std::strlen(key));
    std::string other(key);
    other.back() = 'Z';
    ASSERT_TRUE(s.Set(reinterpret_cast<const KL_BYTE*>(key), length));
    EXPECT_FALSE(s.Equal(reinterpret_cast<const KL_BYTE*>(other.data()), length)) << key;
    s.Free();
  }
  std::string too_long(65536, 'x');
  EXPECT_FALSE(s.Set(reinterpret_cast<const KL_BYTE*>(too_long.data()), 65536));
}

TEST(CompactStringMap, SetAtKeepsInsertionOrder) {
  CKL_CompactStringMap map;
  ASSERT_TRUE(map.SetAt("", P(1)));
  ASSERT_TRUE(map.SetAt("Type", P(2)));
  ASSERT_TRUE(map.SetAt("Size", P(3)));
  EXPECT_EQ(Contents(map), (Entries{{"", 1}, {"Type", 2}, {"Size", 3}}));
  ASSERT_TRUE(map.SetAt("Type", P(20)));  // replaced in place
  EXPECT_EQ(Contents(map), (Entries{{"", 1}, {"Type", 20}, {"Size", 3}}));
  void* value = nullptr;
  EXPECT_TRUE(map.Lookup(CKL_ByteStringView(static_cast<const char*>(nullptr), 0), value));
  EXPECT_EQ(value, P(1));
  EXPECT_FALSE(map.Lookup("type", value));
  EXPECT_FALSE(map.Lookup("Typ", value));
}

TEST(CompactStringMap, LookupFindsOnlyTheSameBytesOfTheSameLength) {
  // Keys that agree in their bytes but not their length (a trailing zero
  // byte, a prefix), at every length up to and past the inline limit, and
  // in entries reused after a longer or removed key.
  const std::vector<std::string> keys = {
      "",
      "a",
      std::string("a\0", 2),
      std::string("\0", 1),
      "Type",
      "Type1",
      "Typ",
      "12345678",
      "123456789",
      "123456789012345",
      "1234567890123456",
      "12345678901234567",
      std::string("12345678901234\0", 15),
  };
  CKL_CompactStringMap map;
  // A long key and then an inline one in the same removed entry.
  ASSERT_TRUE(map.SetAt("AnExtraordinarilyLongKey", P(99)));
  map.RemoveKey("AnExtraordinarilyLongKey");
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(map.SetAt(V(keys[i]), P(i + 1)));
  for (size_t i = 0; i < keys.size(); ++i) {
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup(V(keys[i]), value)) << i;
    EXPECT_EQ(value, P(i + 1)) << i;
    EXPECT_EQ(map.GetValueAt(map.Find(V(keys[i]))), P(i + 1)) << i;
  }
  for (const char* absent : {"b", "type", "Type2", "1234567", "1234567890123", "12345678901234",
                             "1234567890123457", "AnExtraordinarilyLongKey"}) {
    void* value = nullptr;
    EXPECT_FALSE(map.Lookup(absent, value)) << absent;
    EXPECT_EQ(map.Find(absent), nullptr) << absent;
  }
}

// What AllEntriesMatch hands its callback, in order.
std::vector<std::pair<KL_UINTPTR, KL_UINTPTR>> g_matched;
bool RecordMatch(void* value, void* other_value) {
  g_matched.emplace_back(reinterpret_cast<KL_UINTPTR>(value),
                         reinterpret_cast<KL_UINTPTR>(other_value));
  return reinterpret_cast<KL_UINTPTR>(value) != 3;
}

TEST(CompactStringMap, AllEntriesMatchPairsEachEntryWithTheOneALookupFinds) {
  using Build = void (*)(CKL_CompactStringMap&);
  struct Case {
    const char* name;
    Build mine;
    Build theirs;
  } cases[] = {
      {"same order",
       [](CKL_CompactStringMap& m) {
         for (const char* key : {"Type", "BBox", "Matrix", "Resources"}) m.SetAt(key, P(1));
       },
       [](CKL_CompactStringMap& m) {
         for (const char* key : {"Type", "BBox", "Matrix", "Resources"}) m.SetAt(key, P(2));
       }},
      {"other order, one key absent",
       [](CKL_CompactStringMap& m) {
         for (const char* key : {"Type", "BBox", "Matrix", "Absent"}) m.SetAt(key, P(1));
       },
       [](CKL_CompactStringMap& m) {
         for (const char* key : {"Matrix", "Type", "BBox", "Other"}) m.SetAt(key, P(2));
       }},
      // The first of a repeated key is the one found, not the one in the
      // same place.
      {"repeated key in the other",
       [](CKL_CompactStringMap& m) {
         m.SetAt("Y", P(1));
         m.SetAt("K", P(1));
       },
       [](CKL_CompactStringMap& m) {
         m.AddValue("K", P(5));
         m.AddValue("K", P(6));
       }},
      {"repeated key in mine",
       [](CKL_CompactStringMap& m) {
         m.AddValue("K", P(1));
         m.AddValue("K", P(2));
       },
       [](CKL_CompactStringMap& m) {
         m.SetAt("K", P(5));
         m.SetAt("Z", P(6));
       }},
      {"removed and reused entries",
       [](CKL_CompactStringMap& m) {
         for (const char* key : {"A", "B", "C"}) m.SetAt(key, P(1));
         m.RemoveKey("B");
       },
       [](CKL_CompactStringMap& m) {
         for (const char* key : {"A", "B", "C"}) m.SetAt(key, P(2));
         m.RemoveKey("A");
         m.SetAt("B", P(7));
         m.SetAt("A", P(8));
       }},
      {"long keys and many entries",
       [](CKL_CompactStringMap& m) {
         for (int i = 0; i < 20; ++i) m.SetAt(V(std::string(20 + i, 'k')), P(1 + (i == 15) * 9));
         m.SetAt("", P(1));
       },
       [](CKL_CompactStringMap& m) {
         for (int i = 0; i < 20; ++i) m.SetAt(V(std::string(20 + i, 'k')), P(100 + i));
         m.SetAt(V(std::string(21, 'k')), P(50));
         m.SetAt("", P(60));
       }},
      {"stops at the first mismatch",
       [](CKL_CompactStringMap& m) {
         for (KL_UINTPTR i = 1; i <= 5; ++i) m.SetAt(V(std::to_string(i)), P(i));
       },
       [](CKL_CompactStringMap& m) {
         for (KL_UINTPTR i = 1; i <= 5; ++i) m.SetAt(V(std::to_string(i)), P(i * 10));
       }},
  };
  for (const Case& c : cases) {
    CKL_CompactStringMap mine;
    CKL_CompactStringMap theirs;
    c.mine(mine);
    c.theirs(theirs);
    // The pairs a walk and a look-up of each key give, up to value 3.
    std::vector<std::pair<KL_UINTPTR, KL_UINTPTR>> expected;
    bool all = true;
    for (KL_POSITION pos = mine.GetStartPosition(); pos;) {
      CKL_ByteStringView key;
      void* value = nullptr;
      mine.GetNextAssoc(pos, key, value);
      void* other_value = nullptr;
      theirs.Lookup(key, other_value);
      expected.emplace_back(reinterpret_cast<KL_UINTPTR>(value),
                            reinterpret_cast<KL_UINTPTR>(other_value));
      if (reinterpret_cast<KL_UINTPTR>(value) == 3) {
        all = false;
        break;
      }
    }
    g_matched.clear();
    EXPECT_EQ(mine.AllEntriesMatch(theirs, RecordMatch), all) << c.name;
    EXPECT_EQ(g_matched, expected) << c.name;
  }
}

std::vector<KL_UINTPTR> g_visited;
void RecordValue(void* value) { g_visited.push_back(reinterpret_cast<KL_UINTPTR>(value)); }

TEST(CompactStringMap, ForEachValueVisitsTheEntriesAWalkGives) {
  ScopedTestAllocator alloc;
  {
    CKL_CompactStringMap map;
    g_visited.clear();
    map.ForEachValue(RecordValue);
    EXPECT_TRUE(g_visited.empty());
    // Inline entries and two segments, long keys, removed entries in both
    // parts and one of them reused.
    for (KL_UINTPTR i = 1; i <= 20; ++i) map.SetAt(V("key" + std::to_string(i)), P(i));
    map.SetAt(V(std::string(30, 'L')), P(21));
    for (const char* key : {"key2", "key9", "key17"}) map.RemoveKey(key);
    map.SetAt("reused", P(22));
    std::vector<KL_UINTPTR> walked;
    for (const auto& entry : Contents(map)) walked.push_back(entry.second);
    map.ForEachValue(RecordValue);
    EXPECT_EQ(g_visited, walked);
    EXPECT_EQ(g_visited.size(), 19u);
    // Emptied and filled again: the long keys of each filling are freed.
    map.RemoveAll();
    map.SetAt("short", P(1));
    map.SetAt(V(std::string(40, 'M')), P(2));
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(CompactStringMap, RemovedEntryIsSkippedThenReused) {
  CKL_CompactStringMap map;
  for (const char* key : {"Type", "Subtype", "BaseFont", "Encoding"}) map.SetAt(key, P(1));
  map.RemoveKey("Type");
  map.RemoveKey("BaseFont");
  map.RemoveKey("Absent");
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_EQ(Contents(map), (Entries{{"Subtype", 1}, {"Encoding", 1}}));
  void* value;
  EXPECT_FALSE(map.Lookup("BaseFont", value));
  // A new key takes the first removed entry's place.
  map.SetAt("FirstChar", P(7));
  EXPECT_EQ(Contents(map), (Entries{{"FirstChar", 7}, {"Subtype", 1}, {"Encoding", 1}}));
  map.SetAt("W", P(8));
  EXPECT_EQ(Contents(map), (Entries{{"FirstChar", 7}, {"Subtype", 1}, {"W", 8}, {"Encoding", 1}}));
  map.SetAt("Widths", P(9));
  EXPECT_EQ(Contents(map).back(), (std::pair<std::string, KL_UINTPTR>{"Widths", 9}));
}

TEST(CompactStringMap, OnlyEntryRemovedGivesNoStartPosition) {
  CKL_CompactStringMap map;
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map.SetAt("LongerThanSeven", P(1));
  map.RemoveKey("LongerThanSeven");
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  EXPECT_EQ(map.GetCount(), 0);
  KL_POSITION pos = nullptr;
  EXPECT_EQ(map.GetNextValue(pos), nullptr);
}

TEST(CompactStringMap, AddValueDoesNotLookForTheKey) {
  CKL_CompactStringMap map;
  map.AddValue("Kids", P(1));
  map.AddValue("Kids", P(2));
  EXPECT_EQ(map.GetCount(), 2);
  void* value = nullptr;
  EXPECT_TRUE(map.Lookup("Kids", value));
  EXPECT_EQ(value, P(1));
  // The first of the two is the one removed.
  map.RemoveKey("Kids");
  EXPECT_TRUE(map.Lookup("Kids", value));
  EXPECT_EQ(value, P(2));
}

TEST(CompactStringMap, ManyEntriesAcrossSegments) {
  ScopedTestAllocator alloc;
  {
    CKL_CompactStringMap map;
    std::vector<std::string> keys;
    for (int i = 0; i < 600; ++i)
      keys.push_back((i % 2 ? "LongKeyNumber" : "K") + std::to_string(i));
    for (int i = 0; i < 600; ++i) ASSERT_TRUE(map.AddValue(V(keys[i]), P(i + 1)));
    for (int i = 0; i < 600; i += 7) {
      void* value = nullptr;
      ASSERT_TRUE(map.Lookup(V(keys[i]), value)) << keys[i];
      EXPECT_EQ(value, P(i + 1));
    }
    for (int i = 0; i < 600; i += 3) map.RemoveKey(V(keys[i]));
    std::vector<void*> expected;
    for (int i = 0; i < 600; ++i) {
      if (i % 3) expected.push_back(P(i + 1));
    }
    std::vector<void*> values;
    for (KL_POSITION pos = map.GetStartPosition(); pos;) values.push_back(map.GetNextValue(pos));
    EXPECT_EQ(values, expected);
    EXPECT_EQ(map.GetCount(), 400);
  }
  EXPECT_EQ(alloc.live(), 0);  // long keys and segments freed
}

TEST(CompactStringMap, RemovingDuringIteration) {
  CKL_CompactStringMap map;
  for (const char* key : {"A", "B", "C", "D"}) map.SetAt(key, P(1));
  KL_POSITION pos = map.GetStartPosition();
  std::vector<std::string> seen;
  while (pos) {
    CKL_ByteString key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    seen.emplace_back(static_cast<const char*>(key));
    map.RemoveKey(key);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(map.GetCount(), 0);
}

TEST(CompactStringMap, FindThenChangeTheSameEntry) {
  CKL_CompactStringMap map;
  map.SetAt("Type", P(1));
  map.AddValue("Kids", P(2));
  map.AddValue("Kids", P(3));
  map.SetAt("LongerThanSeven", P(4));
  EXPECT_EQ(map.Find("Absent"), nullptr);
  EXPECT_EQ(map.GetValueAt(nullptr), nullptr);

  KL_POSITION kids = map.Find("Kids");
  ASSERT_NE(kids, nullptr);
  EXPECT_EQ(map.GetValueAt(kids), P(2));  // the first of the repeated key
  map.SetValueAt(kids, P(20));
  EXPECT_EQ(Contents(map),
            (Entries{{"Type", 1}, {"Kids", 20}, {"Kids", 3}, {"LongerThanSeven", 4}}));

  map.RemoveAt(kids);
  map.RemoveAt(kids);  // already removed: counted once
  EXPECT_EQ(Contents(map), (Entries{{"Type", 1}, {"Kids", 3}, {"LongerThanSeven", 4}}));
  EXPECT_EQ(map.GetValueAt(map.Find("Kids")), P(3));
  KL_POSITION long_key = map.Find("LongerThanSeven");
  EXPECT_EQ(map.GetValueAt(long_key), P(4));
  map.RemoveAt(long_key);
  EXPECT_EQ(map.Find("LongerThanSeven"), nullptr);
  EXPECT_EQ(Contents(map), (Entries{{"Type", 1}, {"Kids", 3}}));
}

// Random edits against a plain list of the expected entries: the count, the
// order, removed places taken again, whichever call made the change.
TEST(CompactStringMap, EditsAgreeWithAnOrderedList) {
  ScopedTestAllocator alloc;
  {
    CKL_CompactStringMap map;
    // Each slot of the list is an entry in place: removed ones stay as gaps.
    std::vector<std::pair<std::string, KL_UINTPTR>> slots;
    const std::string gap = "\x01gap";
    auto expected = [&] {
      Entries live;
      for (const auto& slot : slots) {
        if (slot.first != gap) live.push_back(slot);
      }
      return live;
    };
    auto slot_of = [&](const std::string& key) {
      for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].first == key) return static_cast<int>(i);
      }
      return -1;
    };
    auto store_new = [&](const std::string& key, KL_UINTPTR value) {
      const int reused = slot_of(gap);
      if (reused >= 0) {
        slots[reused] = {key, value};
      } else {
        slots.emplace_back(key, value);
      }
    };
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (KL_UINTPTR step = 1; step <= 3000; ++step) {
      const unsigned pick = next() % 40;
      const std::string key = (pick % 3 ? "K" : "SomeLongerKey") + std::to_string(pick);
      const int at = slot_of(key);
      switch (next() % 5) {
        case 0:
          ASSERT_TRUE(map.SetAt(V(key), P(step)));
          if (at >= 0) {
            slots[at].second = step;
          } else {
            store_new(key, step);
          }
          break;
        case 1:
          map.RemoveKey(V(key));
          if (at >= 0) slots[at].first = gap;
          break;
        case 2: {
          KL_POSITION position = map.Find(V(key));
          ASSERT_EQ(position != nullptr, at >= 0) << key;
          if (!position) {
            ASSERT_TRUE(map.SetAbsent(V(key), P(step)));
            store_new(key, step);
          } else if (next() % 2) {
            EXPECT_EQ(map.GetValueAt(position), P(slots[at].second));
            map.SetValueAt(position, P(step));
            slots[at].second = step;
          } else {
            map.RemoveAt(position);
            slots[at].first = gap;
          }
          break;
        }
        case 3: {
          void* value = nullptr;
          ASSERT_EQ(map.Lookup(V(key), value), at >= 0) << key;
          if (at >= 0) {
            EXPECT_EQ(value, P(slots[at].second));
          }
          break;
        }
        default:
          if (next() % 50 == 0) {
            map.RemoveAll();
            slots.clear();
          }
          break;
      }
      ASSERT_EQ(map.GetCount(), static_cast<KL_INT32>(expected().size())) << step;
      if (step % 100 == 0) {
        ASSERT_EQ(Contents(map), expected()) << step;
      }
    }
  }
  EXPECT_EQ(alloc.live(), 0);
}

TEST(CompactStringMap, FailuresChangeNothing) {
  ScopedTestAllocator alloc;
  CKL_CompactStringMap map;
  map.SetAt("Type", P(1));
  map.SetAt("Gone", P(2));
  map.RemoveKey("Gone");
  std::string too_long(65536, 'x');
  EXPECT_FALSE(map.SetAt(V(too_long), P(3)));
  EXPECT_FALSE(map.AddValue(V(too_long), P(3)));
  alloc.FailAll(true);
  EXPECT_FALSE(map.SetAt("AVeryLongKeyName", P(4)));  // the key copy fails
  EXPECT_TRUE(map.SetAt("Short", P(5)));              // reuses the removed entry
  alloc.FailAll(false);
  Entries expected = {{"Type", 1}, {"Short", 5}};
  for (KL_UINTPTR i = 2; i < 8; ++i) {
    std::string key = "K" + std::to_string(i);
    map.AddValue(V(key), P(i));
    expected.emplace_back(key, i);
  }
  alloc.FailAll(true);  // the segment is full: a new one is needed
  EXPECT_FALSE(map.AddValue("Next", P(9)));
  EXPECT_FALSE(map.SetAt("Next", P(9)));
  EXPECT_FALSE(map.SetAbsent("Next", P(9)));
  alloc.FailAll(false);
  EXPECT_EQ(Contents(map), expected);
}

}  // namespace

}  // namespace ckl_compactstringmap_test
