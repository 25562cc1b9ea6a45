#include "js/engine/js_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_function.h"
#include "js/engine/js_names.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"

namespace js_object_test {

JSString* Str(const std::u16string& text) { return JSString::FromText(text.data(), text.size()); }

double NumberAt(Dobject* object, const char16_t* name) {
  JSValue* value = object->Get(nullptr, Str(name));
  return value ? value->number : -1;
}

// Objects made here stay reachable through this root range while a test
// runs (the tests never rely on the stack).
class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { JSEngine_AddRange(kept_, kept_ + kKept); }
  void TearDown() override { JSEngine_RemoveRange(kept_); }
  template <typename T>
  T* Keep(T* object) {
    kept_[count_++ % kKept] = object;
    return object;
  }
  static constexpr size_t kKept = 64;
  void* kept_[kKept] = {};
  size_t count_ = 0;
};

TEST_F(ObjectTest, PutAttributesAndDelete) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  struct Step {
    const char16_t* name;
    double value;
    uint32_t attributes;
    double expected;  // value read back
  };
  const Step steps[] = {
      {u"a", 1, 0, 1},
      {u"a", 2, kJSOnlyIfAbsent, 1},  // only if absent: old value stays
      {u"b", 3, kJSOnlyIfAbsent, 3},  // ... a new name is made
      {u"r", 4, kJSReadOnly, 4},
      {u"r", 5, 0, 4},  // read-only refuses
      {u"q", 6, kJSReadOnly | kJSQuiet, 6},
      {u"q", 7, 0, 6},  // quiet refusal
      {u"d", 8, kJSDontDelete, 8},
      {u"d", 9, 0, 9},  // DontDelete stays with the new value
  };
  for (const Step& s : steps) {
    object->Put(nullptr, Str(s.name), JSValue::Number(s.value), s.attributes);
    EXPECT_EQ(NumberAt(object, s.name), s.expected);
  }
  EXPECT_FALSE(object->CanPut(Str(u"r")));
  EXPECT_TRUE(object->CanPut(Str(u"a")));
  EXPECT_TRUE(object->CanPut(Str(u"missing")));
  EXPECT_FALSE(object->Delete(nullptr, Str(u"d")));
  EXPECT_EQ(NumberAt(object, u"d"), 9);
  EXPECT_TRUE(object->Delete(nullptr, Str(u"missing")));
  EXPECT_TRUE(object->Delete(nullptr, Str(u"a")));
  EXPECT_EQ(object->Get(nullptr, Str(u"a")), nullptr);
  EXPECT_TRUE(object->HasProperty(Str(u"b")));
  // The stored attributes: requested plus the old DontEnum/DontDelete.
  JSValue key = JSValue::String(Str(u"d"));
  JSProperty* entry = object->Properties().FindOwn(key, Dobject::NameHash(Str(u"d")));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->attributes, kJSDontDelete);
  Dobject* empty = Keep(new (nullptr) Dobject(nullptr));
  EXPECT_TRUE(empty->Delete(nullptr, Str(u"x")));
}

TEST_F(ObjectTest, IndexAndNameKeysMeet) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  object->PutIndex(nullptr, 12, JSValue::Number(1), 0);
  EXPECT_EQ(NumberAt(object, u"12"), 1);
  EXPECT_EQ(object->Get(nullptr, Str(u"012")), nullptr);
  object->Put(nullptr, Str(u"7"), JSValue::Number(2), 0);
  ASSERT_NE(object->GetIndex(nullptr, 7), nullptr);
  EXPECT_EQ(object->GetIndex(nullptr, 7)->number, 2);
  EXPECT_TRUE(object->DeleteIndex(nullptr, 12));
  EXPECT_EQ(object->Get(nullptr, Str(u"12")), nullptr);
}

TEST_F(ObjectTest, PrototypeChainLookupsAndReadOnlyInheritance) {
  Dobject* base = Keep(new (nullptr) Dobject(nullptr));
  Dobject* derived = Keep(new (nullptr) Dobject(base));
  base->Put(nullptr, Str(u"shared"), JSValue::Number(1), 0);
  base->Put(nullptr, Str(u"fixed"), JSValue::Number(2), kJSReadOnly);
  EXPECT_EQ(NumberAt(derived, u"shared"), 1);
  EXPECT_FALSE(derived->HasOwnProperty(Str(u"shared")));
  EXPECT_FALSE(derived->CanPut(Str(u"fixed")));
  // A new own entry is made even though the chain's entry is read-only...
  derived->Put(nullptr, Str(u"fixed"), JSValue::Number(3), 0);
  EXPECT_EQ(NumberAt(derived, u"fixed"), 3);
  // ... but a put onto that own entry is refused and marks it read-only.
  derived->Put(nullptr, Str(u"fixed"), JSValue::Number(4), 0);
  EXPECT_EQ(NumberAt(derived, u"fixed"), 3);
  EXPECT_FALSE(derived->CanPut(Str(u"fixed")));
}

TEST_F(ObjectTest, DeletingAnEntryWithTwoChildrenKeepsTheBucket) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  // Digit keys hash to their value ^ 0x55555555: keys 16 apart share a bucket
  // while the table has at most 16.
  std::vector<uint32_t> keys;
  for (uint32_t k : {800u, 400u, 1200u, 200u, 600u, 1000u, 1400u, 1600u, 96u})
    keys.push_back(k * 16 + 5);
  for (uint32_t k : keys) object->PutIndex(nullptr, k, JSValue::Number(k), 0);
  const uint32_t buckets = object->Properties().BucketCount();
  ASSERT_LE(buckets, 16u);
  uint32_t bucket = (keys[0] ^ 0x55555555u) % buckets;
  for (uint32_t k : keys) ASSERT_EQ((k ^ 0x55555555u) % buckets, bucket);
  // The tree's shape depends on the entries' priorities: take any entry
  // with two children.
  JSProperty* victim_entry = nullptr;
  for (JSProperty* e = object->Properties().First(); e; e = e->next) {
    if (e->left && e->right) victim_entry = e;
  }
  ASSERT_NE(victim_entry, nullptr);
  uint32_t victim = static_cast<uint32_t>(victim_entry->key.number);
  EXPECT_TRUE(object->DeleteIndex(nullptr, victim));
  for (uint32_t k : keys) {
    JSValue* value = object->GetIndex(nullptr, k);
    if (k == victim) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr) << k;
      EXPECT_EQ(value->number, k);
    }
  }
}

size_t TreeDepth(const JSProperty* node) {
  if (!node) return 0;
  return 1 + std::max(TreeDepth(node->left), TreeDepth(node->right));
}

// Index keys come in hash order; the bucket trees must stay shallow (a fill
// of 100,000 elements used to take quadratic time), and deleting every other
// key must keep lookups, trees and the insertion order right.
// Growing the buckets moves every entry but one deleted while an iteration
// holds it: that one stays out of the lookups and in the insertion order
// until the hold is released.
TEST_F(ObjectTest, GrowingTablesKeepLookupsOrderAndHeldDeletions) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  object->PutIndex(nullptr, 0, JSValue::Number(0), 0);
  object->PutIndex(nullptr, 1, JSValue::Number(1), 0);
  const uint32_t first_buckets = object->Properties().BucketCount();
  JSProperty* held = object->Properties().First();
  JSPropTable::Hold(held);
  EXPECT_TRUE(object->DeleteIndex(nullptr, 0));
  constexpr uint32_t kCount = 5000;
  for (uint32_t k = 1; k < kCount; ++k) object->PutIndex(nullptr, k, JSValue::Number(k * 2), 0);
  EXPECT_GT(object->Properties().BucketCount(), first_buckets * 16);
  EXPECT_EQ(object->GetIndex(nullptr, 0), nullptr);
  for (uint32_t k = 1; k < kCount; ++k) {
    JSValue* value = object->GetIndex(nullptr, k);
    ASSERT_NE(value, nullptr) << k;
    EXPECT_EQ(value->number, k * 2);
  }
  // A new entry for the deleted key is a new entry, at the end.
  object->PutIndex(nullptr, 0, JSValue::Number(7), 0);
  ASSERT_NE(object->GetIndex(nullptr, 0), nullptr);
  EXPECT_EQ(object->GetIndex(nullptr, 0)->number, 7);
  ASSERT_EQ(object->Properties().First(), held);
  JSProperty* next = JSPropTable::ReleaseHold(&object->Properties(), held);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->key.ToNumber(), 1);
  uint32_t expected = 1;
  for (JSProperty* e = next; e; e = e->next) {
    ASSERT_EQ(e->key.ToNumber(), expected == kCount ? 0 : expected);
    ++expected;
  }
  EXPECT_EQ(expected, kCount + 1);
}

TEST_F(ObjectTest, LargeIndexTablesStayBalanced) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  constexpr uint32_t kCount = 100000;
  for (uint32_t k = 0; k < kCount; ++k) object->PutIndex(nullptr, k, JSValue::Number(k), 0);
  // Large tables keep few entries a bucket: their nodes are far apart.
  EXPECT_GE(object->Properties().BucketCount(), kCount / kJSPropLargeBucketLoad);
  for (uint32_t bucket = 0; bucket < object->Properties().BucketCount(); ++bucket)
    EXPECT_LT(TreeDepth(object->Properties().BucketRoot(bucket)), 64u) << bucket;
  for (uint32_t k = 0; k < kCount; k += 2) EXPECT_TRUE(object->DeleteIndex(nullptr, k));
  for (uint32_t k = 0; k < kCount; ++k) {
    JSValue* value = object->GetIndex(nullptr, k);
    if (k % 2 == 0) {
      EXPECT_EQ(value, nullptr) << k;
    } else {
      ASSERT_NE(value, nullptr) << k;
      EXPECT_EQ(value->number, k);
    }
  }
  for (uint32_t bucket = 0; bucket < object->Properties().BucketCount(); ++bucket)
    EXPECT_LT(TreeDepth(object->Properties().BucketRoot(bucket)), 64u) << bucket;
  uint32_t expected = 1;
  for (JSProperty* e = object->Properties().First(); e; e = e->next, expected += 2)
    ASSERT_EQ(e->key.ToNumber(), expected);
  EXPECT_EQ(expected, kCount + 1);
}

// Puts and deletes against a std::map for lookups and a list for insertion
// order.
TEST_F(ObjectTest, RandomPutsAndDeletesMatchAModel) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  std::mt19937 random(20);
  std::map<std::u16string, double> model;
  std::vector<std::u16string> order;
  std::vector<JSString*> names;
  JSPtrArray* name_roots = new (nullptr) JSPtrArray;
  Keep(name_roots);
  for (int i = 0; i < 600; ++i) {
    std::u16string text;
    if (i % 3 == 0) {
      for (char c : std::to_string(i * 37)) text += static_cast<char16_t>(c);
    } else {
      text = u"p" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
      for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
    }
    names.push_back(Str(text));
    ASSERT_TRUE(name_roots->Append(names.back()));
  }
  for (int step = 0; step < 100000; ++step) {
    size_t pick = random() % names.size();
    JSString* name = names[pick];
    std::u16string text(name->units, name->length);
    if (random() % 3) {
      double value = step;
      object->Put(nullptr, name, JSValue::Number(value), 0);
      if (!model.count(text)) order.push_back(text);
      model[text] = value;
    } else {
      EXPECT_TRUE(object->Delete(nullptr, name));
      if (model.erase(text)) order.erase(std::find(order.begin(), order.end(), text));
    }
    if (step % 997 == 0) {
      for (JSString* n : names) {
        std::u16string t(n->units, n->length);
        JSValue* value = object->Get(nullptr, n);
        auto it = model.find(t);
        if (it == model.end()) {
          ASSERT_EQ(value, nullptr);
        } else {
          ASSERT_NE(value, nullptr);
          ASSERT_EQ(value->number, it->second);
        }
      }
      std::vector<std::u16string> listed;
      for (JSProperty* e = object->Properties().First(); e; e = e->next)
        listed.emplace_back(e->key.string->units, e->key.string->length);
      ASSERT_EQ(listed, order);
    }
  }
}

TEST_F(ObjectTest, ClearPropertiesEmptiesTheTable) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  object->Put(nullptr, Str(u"a"), JSValue::Number(1), kJSDontDelete);
  object->ClearProperties();
  EXPECT_EQ(object->Get(nullptr, Str(u"a")), nullptr);
  EXPECT_EQ(object->Properties().First(), nullptr);
  object->Put(nullptr, Str(u"a"), JSValue::Number(2), 0);
  EXPECT_EQ(NumberAt(object, u"a"), 2);
}

TEST_F(ObjectTest, DefaultOperationsRaiseTheirMessages) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  JSValue result = JSValue::Undefined();
  auto message = [](JSValue* exception) {
    JSErrorInfo info{};
    exception->GetErrorInfo(&info, 0);
    return std::u16string(info.message);
  };
  EXPECT_EQ(message(object->Construct(nullptr, &result, nullptr, 0)),
            u"Object does not have a [[Construct]] property");
  EXPECT_EQ(message(object->Call(nullptr, object, &result, nullptr, 0)),
            u"Object does not have a [[Call]] property");
  bool instance = true;
  EXPECT_EQ(message(object->HasInstance(nullptr, JSValue::Null(), &instance)),
            u"Object does not have a [[HasInstance]] property");
  EXPECT_EQ(message(object->PutDefault(JSValue::Null())), u"no Default Put for object");
  EXPECT_EQ(message(object->PutToCallResult(&result, JSValue::Null())),
            u"cannot assign to function");
  JSErrorInfo info{};
  object->GetErrorInfo(&info, 5);
  EXPECT_EQ(std::u16string(info.message), u"Object");
  EXPECT_TRUE(object->ImplementsDelete());
  EXPECT_FALSE(object->IsRooted());
}

TEST_F(ObjectTest, FunctionObjectsLengthArityTypeAndInstanceOf) {
  Dobject* proto = Keep(new (nullptr) Dobject(nullptr));
  auto* function = Keep(new (nullptr) JSFunctionObject(2, nullptr));
  EXPECT_EQ(NumberAt(function, u"length"), 2);
  EXPECT_EQ(NumberAt(function, u"arity"), 2);
  function->Put(nullptr, Str(u"length"), JSValue::Number(9), 0);
  EXPECT_EQ(NumberAt(function, u"length"), 2);
  EXPECT_FALSE(function->Delete(nullptr, Str(u"arity")));
  EXPECT_EQ(std::u16string(function->GetTypeName()->units), u"function");
  EXPECT_EQ(IsFunctionObject(JSValue::Object(function)), function);
  EXPECT_EQ(IsFunctionObject(JSValue::Object(proto)), nullptr);
  EXPECT_EQ(IsFunctionObject(JSValue::Number(1)), nullptr);
  function->SetName(u"abs");
  EXPECT_EQ(std::u16string(function->SourceText()->units), u"function abs() { [native code] }");

  bool instance = true;
  JSValue* exception = function->HasInstance(nullptr, JSValue::Object(proto), &instance);
  ASSERT_NE(exception, nullptr);  // no "prototype"
  JSErrorInfo info{};
  exception->GetErrorInfo(&info, 0);
  EXPECT_EQ(std::u16string(info.message), u".prototype must be an Object, not a Undefined");
  EXPECT_EQ(function->HasInstance(nullptr, JSValue::Number(3), &instance), nullptr);
  EXPECT_FALSE(instance);
  function->Put(nullptr, JSName(kJSN_prototype), JSValue::Object(proto), 0);
  Dobject* made = Keep(new (nullptr) Dobject(proto));
  EXPECT_EQ(function->HasInstance(nullptr, JSValue::Object(made), &instance), nullptr);
  EXPECT_TRUE(instance);
  EXPECT_EQ(function->HasInstance(nullptr, JSValue::Object(proto), &instance), nullptr);
  EXPECT_FALSE(instance);  // the chain starts at the value's prototype
}

TEST_F(ObjectTest, StoringAFunctionRepeatedlyKeepsItsScopeListAtTheChainsLength) {
  auto* function = Keep(new (nullptr) JSFunctionObject(0, nullptr));
  Dobject* holder = Keep(new (nullptr) Dobject(nullptr));
  JSPtrArray* chain = new (nullptr) JSPtrArray;
  Keep(chain);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(chain->Append(Keep(new (nullptr) Dobject(nullptr))));
  JSCallContext context;
  context.scopeChain = chain;
  for (int i = 0; i < 100000; ++i) holder->Put(&context, Str(u"f"), JSValue::Object(function), 0);
  ASSERT_EQ(function->Scope().Count(), 3u);
  // A second chain that shares an object: the shared one moves innermost.
  JSPtrArray* inner = new (nullptr) JSPtrArray;
  Keep(inner);
  Dobject* fresh = Keep(new (nullptr) Dobject(nullptr));
  ASSERT_TRUE(inner->Append((*chain)[0]));
  ASSERT_TRUE(inner->Append(fresh));
  ASSERT_TRUE(function->AppendScope(*inner));
  ASSERT_EQ(function->Scope().Count(), 4u);
  EXPECT_EQ(function->Scope()[0], (*chain)[1]);
  EXPECT_EQ(function->Scope()[1], (*chain)[2]);
  EXPECT_EQ(function->Scope()[2], (*chain)[0]);
  EXPECT_EQ(function->Scope()[3], fresh);
}

// The same keys in a table with an element vector and in one without: every
// probe (numbers, index texts, texts that are names, NaN, -0) finds the same
// entry's key in both, and the vector holds the dense indices only.
TEST_F(ObjectTest, ElementVectorAnswersAsTheTrees) {
  Dobject* plain = Keep(new (nullptr) Dobject(nullptr));
  Dobject* vector = Keep(new (nullptr) Dobject(nullptr));
  vector->Properties().AllowElements();
  for (Dobject* object : {plain, vector}) {
    for (uint32_t k = 0; k < 40; ++k) object->PutIndex(nullptr, k, JSValue::Number(k), 0);
    object->PutIndex(nullptr, 1000000, JSValue::Number(-1), 0);
    for (const char16_t* name : {u"x", u"-1", u"NaN", u"1.5", u"05", u"4294967295"})
      object->Put(nullptr, Str(name), JSValue::Number(-2), 0);
    // A text index names the element of that number.
    object->Put(nullptr, Str(u"7"), JSValue::Number(77), 0);
    object->Put(nullptr, Str(u"40"), JSValue::Number(40), 0);
  }
  EXPECT_GE(vector->Properties().ElementCapacity(), 41u);
  EXPECT_LT(vector->Properties().ElementCapacity(), 1000000u);
  std::vector<JSValue> probes;
  for (double n :
       {0.0, -0.0, 5.0, 7.0, 39.0, 40.0, 41.0, 1.5, 1000000.0, 4294967295.0, std::nan("")})
    probes.push_back(JSValue::Number(n));
  for (const char16_t* name : {u"7", u"07", u"40", u"x", u"-1", u"NaN", u"1.5", u"1000000", u"y"})
    probes.push_back(JSValue::String(Str(name)));
  for (JSValue probe : probes) {
    const uint32_t hash = probe.GetHash();
    JSProperty* a = plain->Properties().FindOwn(probe, hash);
    JSProperty* b = vector->Properties().FindOwn(probe, hash);
    ASSERT_EQ(a == nullptr, b == nullptr) << probe.ToNumber();
    if (a) {
      EXPECT_EQ(a->key.CompareTo(b->key), 0) << probe.ToNumber();
      EXPECT_EQ(a->value.number, b->value.number) << probe.ToNumber();
    }
  }
  EXPECT_EQ(vector->GetIndex(nullptr, 7)->number, 77);
  // Both list the same keys in the same order.
  JSProperty* e = plain->Properties().First();
  JSProperty* f = vector->Properties().First();
  for (; e && f; e = e->next, f = f->next) EXPECT_EQ(e->key.CompareTo(f->key), 0);
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(f, nullptr);
}

// An element deleted while an iteration holds it leaves the lookups at once
// and the insertion order when released; a new element of that index goes
// to the end. Clearing drops the vector, and the table works afterwards.
TEST_F(ObjectTest, ElementVectorDeletionsHoldsAndClear) {
  Dobject* object = Keep(new (nullptr) Dobject(nullptr));
  JSPropTable& table = object->Properties();
  table.AllowElements();
  for (uint32_t k = 0; k < 4; ++k) object->PutIndex(nullptr, k, JSValue::Number(k), 0);
  object->PutIndex(nullptr, 2, JSValue::Number(20), kJSDontDelete);
  EXPECT_FALSE(object->DeleteIndex(nullptr, 2));
  JSProperty* held = table.First()->next;  // index 1
  JSPropTable::Hold(held);
  EXPECT_TRUE(object->DeleteIndex(nullptr, 1));
  EXPECT_EQ(object->GetIndex(nullptr, 1), nullptr);
  object->PutIndex(nullptr, 1, JSValue::Number(10), 0);
  EXPECT_EQ(object->GetIndex(nullptr, 1)->number, 10);
  JSProperty* next = JSPropTable::ReleaseHold(&table, held);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->key.number, 2);
  std::vector<double> order;
  for (JSProperty* e = table.First(); e; e = e->next) order.push_back(e->key.number);
  EXPECT_EQ(order, (std::vector<double>{0, 2, 3, 1}));
  table.Clear();
  EXPECT_EQ(table.First(), nullptr);
  EXPECT_EQ(table.ElementCapacity(), 0u);
  EXPECT_EQ(object->GetIndex(nullptr, 0), nullptr);
  object->PutIndex(nullptr, 0, JSValue::Number(5), 0);
  EXPECT_EQ(object->GetIndex(nullptr, 0)->number, 5);
}

}  // namespace js_object_test
