#include "js/engine/js_propertyiterator.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_object.h"
#include "js/engine/js_string.h"

namespace js_forin_test {

JSString* Str(const std::u16string& text) { return JSString::FromText(text.data(), text.size()); }

std::u16string KeyText(const JSValue& key) {
  JSString* text = key.ToString();
  return std::u16string(text->units, text->length);
}

class ForInTest : public ::testing::Test {
 protected:
  void SetUp() override { JSEngine_AddRange(kept_, kept_ + kKept); }
  void TearDown() override { JSEngine_RemoveRange(kept_); }
  Dobject* Make(Dobject* prototype, std::initializer_list<const char16_t*> names,
                uint32_t attributes = 0) {
    Dobject* object = new (nullptr) Dobject(prototype);
    kept_[count_++ % kKept] = object;
    for (const char16_t* name : names)
      object->Put(nullptr, Str(name), JSValue::Number(1), attributes);
    return object;
  }
  // Runs a loop; body(key) may change the objects.
  template <typename Body>
  std::vector<std::u16string> Loop(Dobject* object, Body body) {
    std::vector<std::u16string> keys;
    PropertyIterator iterator;
    EXPECT_EQ(JSValue::Object(object).StartEnumeration(&iterator), nullptr);
    while (!iterator.Done()) {
      keys.push_back(KeyText(iterator.Next()));
      body(keys.back());
    }
    return keys;
  }
  std::vector<std::u16string> Loop(Dobject* object) {
    return Loop(object, [](const std::u16string&) {});
  }
  static constexpr size_t kKept = 64;
  void* kept_[kKept] = {};
  size_t count_ = 0;
};

using Keys = std::vector<std::u16string>;

TEST_F(ForInTest, OwnKeysInOrderThenPrototypesWithoutShadowedNames) {
  Dobject* grand = Make(nullptr, {u"g1", u"shared", u"hidden"});
  Dobject* parent = Make(grand, {u"p1", u"shared"});
  Dobject* object = Make(parent, {u"b", u"a"});
  object->Put(nullptr, Str(u"hidden"), JSValue::Number(2), kJSDontEnum);
  object->PutIndex(nullptr, 3, JSValue::Number(3), 0);
  EXPECT_EQ(Loop(object), (Keys{u"b", u"a", u"3", u"p1", u"shared", u"g1"}));
}

TEST_F(ForInTest, OnlyDontEnumPropertiesRunNoPass) {
  Dobject* parent = Make(nullptr, {u"x", u"y"}, kJSDontEnum);
  Dobject* object = Make(parent, {u"z"}, kJSDontEnum);
  EXPECT_TRUE(Loop(object).empty());
  EXPECT_TRUE(Loop(Make(nullptr, {})).empty());
}

TEST_F(ForInTest, DeletingTheNextKeySkipsIt) {
  Dobject* object = Make(nullptr, {u"a", u"b", u"c"});
  Keys keys = Loop(object, [&](const std::u16string& key) {
    if (key == u"a") object->Delete(nullptr, Str(u"b"));
  });
  EXPECT_EQ(keys, (Keys{u"a", u"c"}));
  EXPECT_EQ(Loop(object), (Keys{u"a", u"c"}));
}

TEST_F(ForInTest, AddedKeysAppearLaterInTheSameLoop) {
  Dobject* object = Make(nullptr, {u"a", u"b"});
  Keys keys = Loop(object, [&](const std::u16string& key) {
    if (key == u"a") object->Put(nullptr, Str(u"c"), JSValue::Number(1), 0);
  });
  EXPECT_EQ(keys, (Keys{u"a", u"b", u"c"}));
}

// for (k in o) { delete o.b; delete o.c; } on {a, b, c, d}.
TEST_F(ForInTest, DeletingThePendingKeyAndItsSuccessor) {
  Dobject* object = Make(nullptr, {u"a", u"b", u"c", u"d"});
  Keys keys = Loop(object, [&](const std::u16string&) {
    object->Delete(nullptr, Str(u"b"));
    object->Delete(nullptr, Str(u"c"));
  });
  EXPECT_EQ(keys, (Keys{u"a", u"d"}));
  EXPECT_EQ(Loop(object), (Keys{u"a", u"d"}));
  // The released entries are gone from the insertion list.
  int entries = 0;
  for (JSProperty* e = object->Properties().First(); e; e = e->next) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST_F(ForInTest, NestedLoopsOverOneObjectDeletingInTheInnerBody) {
  Dobject* object = Make(nullptr, {u"a", u"b", u"c", u"d", u"e"});
  Keys outer_keys;
  PropertyIterator outer;
  outer.Start(object);
  while (!outer.Done()) {
    outer_keys.push_back(KeyText(outer.Next()));
    if (outer_keys.size() == 1) {
      // The outer loop now holds "b"; the inner one passes it and deletes it.
      Keys inner = Loop(object, [&](const std::u16string& key) {
        if (key == u"c") object->Delete(nullptr, Str(u"b"));
      });
      EXPECT_EQ(inner, (Keys{u"a", u"b", u"c", u"d", u"e"}));
    }
  }
  EXPECT_EQ(outer_keys, (Keys{u"a", u"c", u"d", u"e"}));
  EXPECT_EQ(Loop(object), (Keys{u"a", u"c", u"d", u"e"}));
}

TEST_F(ForInTest, StoppingEarlyReleasesAHeldDeletedEntry) {
  Dobject* object = Make(nullptr, {u"a", u"b", u"c"});
  PropertyIterator iterator;
  iterator.Start(object);
  ASSERT_FALSE(iterator.Done());
  iterator.Next();  // holds "b"
  object->Delete(nullptr, Str(u"b"));
  iterator.Stop();
  int entries = 0;
  for (JSProperty* e = object->Properties().First(); e; e = e->next) ++entries;
  EXPECT_EQ(entries, 2);
}

// Random deletes and additions during loops: every key yielded exists when
// it is yielded, no key is yielded twice, and every key present from start
// to end is yielded.
TEST_F(ForInTest, RandomChangesDuringIteration) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    Dobject* parent = Make(nullptr, {u"p0", u"p1", u"k3"});
    Dobject* object = Make(parent, {});
    std::set<std::u16string> present;
    int next_name = 0;
    auto add = [&] {
      std::u16string name = u"k" + std::u16string(1, static_cast<char16_t>(u'0' + next_name % 10)) +
                            std::u16string(1, static_cast<char16_t>(u'a' + next_name / 10 % 26));
      ++next_name;
      object->Put(nullptr, Str(name), JSValue::Number(1), 0);
      present.insert(name);
    };
    for (int i = 0; i < 12; ++i) add();
    std::set<std::u16string> at_start = present;
    std::set<std::u16string> deleted_any;
    std::set<std::u16string> yielded;
    PropertyIterator iterator;
    iterator.Start(object);
    while (!iterator.Done()) {
      std::u16string key = KeyText(iterator.Next());
      bool own = present.count(key) != 0;
      bool inherited = key == u"p0" || key == u"p1" || key == u"k3";
      ASSERT_TRUE(own || (inherited && !present.count(key))) << round;
      ASSERT_TRUE(yielded.insert(key).second) << round;
      for (int changes = random() % 4; changes > 0; --changes) {
        if (random() % 2 && !present.empty()) {
          auto it = present.begin();
          std::advance(it, random() % present.size());
          object->Delete(nullptr, Str(*it));
          deleted_any.insert(*it);
          present.erase(it);
        } else {
          add();
        }
      }
    }
    for (const std::u16string& key : at_start) {
      if (present.count(key) && !deleted_any.count(key)) {
        EXPECT_TRUE(yielded.count(key)) << round;
      }
    }
  }
}

}  // namespace js_forin_test
