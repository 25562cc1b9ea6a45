#include "js/engine/js_nametable.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <string>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_string.h"

namespace js_nametable_test {

// The name hash written another way: the text's bytes as little-endian
// 32-bit words (a zero-padded last word for odd lengths) in 64-bit
// arithmetic, reduced at the end.
uint32_t ReferenceHash(const std::u16string& text) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  while (bytes.size() % 4) bytes.push_back(0);
  uint64_t h = 0;
  size_t words = bytes.size() / 4;
  for (size_t w = 0; w < words; ++w) {
    uint64_t word = bytes[w * 4] | bytes[w * 4 + 1] << 8 | bytes[w * 4 + 2] << 16 |
                    uint64_t{bytes[w * 4 + 3]} << 24;
    h = (h + word) % 4294967296u;
    if (w + 1 < words) h = h * 37 % 4294967296u;
  }
  return static_cast<uint32_t>(h);
}

TEST(NameHash, AgreesWithAnIndependentComputation) {
  const std::u16string texts[] = {u"",
                                  u"a",
                                  u"ab",
                                  u"abc",
                                  u"length",
                                  u"prototype",
                                  u"toString",
                                  u"x1",
                                  u"\uffff",
                                  u"\uffff\uffff\uffff",
                                  u"\u00e9t\u00e9",
                                  u"a_very_long_identifier_name_that_wraps_the_hash_many_times"};
  for (const std::u16string& text : texts)
    EXPECT_EQ(JSEngine_HashName(text.data(), text.size()), ReferenceHash(text))
        << std::string(text.begin(), text.end());
  // Fixed points: the last word is only added, an odd last unit as 16 bits.
  EXPECT_EQ(JSEngine_HashName(u"", 0), 0u);
  EXPECT_EQ(JSEngine_HashName(u"a", 1), 0x61u);
  EXPECT_EQ(JSEngine_HashName(u"ab", 2), 0x00620061u);
  EXPECT_EQ(JSEngine_HashName(u"abc", 3), 0x00620061u * 37 + 0x63);
}

class NameTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = new (nullptr) NameTable(kJSNameTableBuckets);
    ASSERT_NE(table_, nullptr);
    JSEngine_AddRoot(table_);
  }
  void TearDown() override {
    JSEngine_RemoveRoot(table_);
    table_->Destroy(true);
  }
  NameTable* table_ = nullptr;
};

TEST_F(NameTableTest, SameTextGivesTheSamePointer) {
  std::u16string first_script = u"var total = total + 1;";
  std::u16string second_script = u"print(total)";
  JSString* a = table_->Intern(first_script.data() + 4, 5);
  JSString* b = table_->Intern(second_script.data() + 6, 5);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->length, 5u);
  EXPECT_EQ(std::u16string(a->units), u"total");
  EXPECT_EQ(table_->EntryCount(), 1u);
  // The same text followed by a zero unit is another name.
  const char16_t with_zero[] = {u't', u'o', u't', u'a', u'l', 0};
  JSString* c = table_->Intern(with_zero, 6);
  EXPECT_NE(c, a);
  EXPECT_EQ(c->length, 6u);
  EXPECT_EQ(table_->EntryCount(), 2u);
  // Names survive collections while the table is reachable.
  JSEngine_FullCollect();
  EXPECT_EQ(table_->Intern(u"total", 5), a);
  EXPECT_EQ(std::u16string(a->units), u"total");
}

TEST_F(NameTableTest, EmptyNameLandsInBucketZero) {
  JSString* empty = table_->Intern(u"", 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->length, 0u);
  EXPECT_EQ(empty->units[0], 0);
  ASSERT_NE(table_->BucketRoot(0), nullptr);
  EXPECT_EQ(table_->BucketRoot(0)->AsString(), empty);
  EXPECT_EQ(table_->Intern(u"", 0), empty);
}

TEST_F(NameTableTest, OddLengthNamesAndCollisions) {
  // "a" (hash 0x61) and a two-unit name of the same hash share a bucket and
  // are told apart by length.
  const char16_t same_hash[] = {0x61, 0};
  JSString* one = table_->Intern(u"a", 1);
  JSString* two = table_->Intern(same_hash, 2);
  EXPECT_NE(one, two);
  EXPECT_EQ(table_->BucketRoot(0x61 % kJSNameTableBuckets)->AsString(), one);
  EXPECT_EQ(table_->Intern(u"a", 1), one);
  EXPECT_EQ(table_->Intern(same_hash, 2), two);
}

TEST_F(NameTableTest, ManyNamesAreAllFoundAgain) {
  std::vector<std::pair<std::u16string, JSString*>> names;
  for (int i = 0; i < 20000; ++i) {
    std::u16string text = u"id";
    for (char c : std::to_string(i * 2654435761u)) text += static_cast<char16_t>(c);
    names.emplace_back(text, table_->Intern(text.data(), text.size()));
  }
  JSEngine_FullCollect();
  for (const auto& [text, interned] : names) {
    ASSERT_EQ(table_->Intern(text.data(), text.size()), interned);
    ASSERT_EQ(std::u16string(interned->units), text);
  }
}

// Two-unit names hash to their one word, so names can be chosen to land in
// one bucket with falling hashes: every new entry hangs left of the last,
// building a left spine as long as the name count. Interning such names costs
// the square of their count, so the test uses 20,000 of them on a thread with
// a 256 KiB stack, where destroying the table by recursion would need at least
// 20,000 frames.
constexpr uint32_t kSpineNames = 20000;

void* BuildAndDestroySpine(void* outcome) {
  auto* depth = static_cast<size_t*>(outcome);
  NameTable* table = new (nullptr) NameTable(kJSNameTableBuckets);
  if (!table) return nullptr;
  for (uint32_t k = 0; k < kSpineNames; ++k) {
    uint32_t hash = kJSNameTableBuckets * (4000000 - k);
    const char16_t units[2] = {static_cast<char16_t>(hash & 0xFFFF),
                               static_cast<char16_t>(hash >> 16)};
    if (!table->Intern(units, 2)) return nullptr;
  }
  for (const NameEntry* e = table->BucketRoot(0); e; e = e->left) ++*depth;
  const NameEntry* root = table->BucketRoot(0);
  table->Destroy(true);
  depth[1] = root->left == nullptr && root->right == nullptr;
  return nullptr;
}

TEST(NameTableSpine, DeepLeftSpineIsDestroyedWithoutRecursion) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  size_t outcome[2] = {0, 0};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, BuildAndDestroySpine, outcome), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(outcome[0], kSpineNames);
  EXPECT_EQ(outcome[1], 1u);  // links cleared
}

}  // namespace js_nametable_test
