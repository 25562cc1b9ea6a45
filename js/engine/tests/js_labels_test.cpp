#include "js/engine/js_labels.h"

#include <gtest/gtest.h>

#include "js/engine/js_nametable.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"

namespace js_labels_test {

TEST(Labels, SameIdentifierComparesUnits) {
  JSString* a = JSString::FromZ(u"L1");
  JSString* b = JSString::FromZ(u"L1");
  JSString* c = JSString::FromZ(u"L2");
  JSString* d = JSString::FromZ(u"L");
  JSString* empty1 = JSString::FromZ(u"");
  JSString* empty2 = JSString::FromZ(u"");
  struct Case {
    const JSString* x;
    const JSString* y;
    bool same;
  } cases[] = {
      {a, a, true},  {a, b, true},        {a, c, false},          {a, d, false},
      {d, a, false}, {a, nullptr, false}, {empty1, empty2, true},
  };
  for (const Case& k : cases) EXPECT_EQ(SameIdentifier(k.x, k.y), k.same);
  // An interned name matches a copy of its text.
  NameTable* names = JSThreadContext_Identifiers();
  ASSERT_NE(names, nullptr);
  EXPECT_TRUE(SameIdentifier(names->Intern(u"L1", 2), a));
}

TEST(Labels, TableKeepsInsertionOrderAndRefusesDuplicates) {
  SymbolTable* table = new (nullptr) SymbolTable;
  ASSERT_NE(table, nullptr);
  JSString* outer = JSString::FromZ(u"outer");
  JSString* inner = JSString::FromZ(u"inner");
  auto* first = new (nullptr) LabelSymbol(3, outer, nullptr);
  auto* second = new (nullptr) LabelSymbol(5, inner, nullptr);
  EXPECT_EQ(table->Insert(first), first);
  EXPECT_EQ(table->Insert(second), second);
  // A second symbol of an equal name from another record is refused.
  auto* again = new (nullptr) LabelSymbol(9, JSString::FromZ(u"outer"), nullptr);
  EXPECT_EQ(table->Insert(again), nullptr);
  ASSERT_EQ(table->Count(), 2u);
  EXPECT_EQ(table->At(0), first);
  EXPECT_EQ(table->At(1), second);
  EXPECT_EQ(table->Lookup(JSString::FromZ(u"inner")), second);
  EXPECT_EQ(table->Lookup(outer), first);
  EXPECT_EQ(table->Lookup(JSString::FromZ(u"none")), nullptr);
  EXPECT_EQ(table->Insert(nullptr), nullptr);
}

}  // namespace js_labels_test
