// Objects, property tables, host classes and the global scope, and who
// releases what.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "xfa/formcalc/cformcalc_codeunit.h"
#include "xfa/formcalc/cformcalc_syntax.h"
#include "xfa/formcalc/fm_builtins.h"
#include "xfa/formcalc/fm_interpreter.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/tests/fm_assembler.h"
#include "xfa/formcalc/tests/fm_test_host.h"

namespace {

// Counts its own destruction.
class CountedObject : public CFormcalc_Object {
 public:
  explicit CountedObject(int* deleted) : deleted_(deleted) {}
  ~CountedObject() override { ++*deleted_; }

 private:
  int* deleted_;
};

int CountEntries(CFormcalc_PropertyTable& table) {
  int count = 0;
  table.ForEach([&](std::u16string_view, CFormcalc_Value&) { ++count; });
  return count;
}

TEST(FormcalcPropertyTableTest, InsertReplaceAndReadOnly) {
  CFormcalc_PropertyTable table;
  CFormcalc_Value one, two;
  one.SetNumber(1);
  two.SetNumber(2);
  EXPECT_EQ(table.Insert(u"x", one, 0), FM_SET_STORED);
  EXPECT_EQ(table.Insert(u"x", two, 0x01), FM_SET_STORED);
  EXPECT_EQ(CountEntries(table), 1);
  uint32_t flags = 7;
  CFormcalc_Value out;
  EXPECT_TRUE(table.Lookup(u"x", &out, &flags));
  EXPECT_EQ(out.Number(), 2);
  EXPECT_EQ(flags, 0u);  // a replaced entry keeps its flags
  EXPECT_FALSE(table.Lookup(u"X", &out, &flags));
  EXPECT_EQ(out.Type(), FM_VT_UNSET);
  EXPECT_EQ(flags, 0u);

  for (uint32_t read_only : {0x01u, 0x40u, 70u, 71u}) {
    std::u16string name = u"ro" + std::u16string(1, char16_t(u'a' + read_only % 26));
    EXPECT_EQ(table.Insert(name, one, read_only), FM_SET_STORED);
    EXPECT_EQ(table.Insert(name, two, 0), FM_SET_READONLY);
  }
  // Many names share the 16 buckets.
  for (int i = 0; i < 100; ++i) table.Insert(u"n" + std::u16string(1, char16_t(i + 40)), one, 0);
  EXPECT_EQ(CountEntries(table), 105);
}

// Sixteen fixed buckets made a script of 40,000 variables walk chains of
// thousands per declaration; the table grows with its entries instead, and
// every entry stays reachable across the regrowths.
TEST(FormcalcPropertyTableTest, GrowsWithItsEntries) {
  CFormcalc_PropertyTable table;
  EXPECT_EQ(table.BucketCount(), 16u);
  constexpr int kCount = 40000;
  auto name_of = [](int i) { return u"v" + std::u16string(FM_Utf8ToUtf16(std::to_string(i))); };
  for (int i = 0; i < kCount; ++i) {
    CFormcalc_Value value;
    value.SetNumber(i);
    ASSERT_EQ(table.Insert(name_of(i), value, i == 7 ? 0x01 : 0), FM_SET_STORED);
  }
  EXPECT_EQ(table.Count(), static_cast<size_t>(kCount));
  EXPECT_GE(table.BucketCount(), static_cast<size_t>(kCount / 2));
  EXPECT_EQ(CountEntries(table), kCount);
  for (int i = 0; i < kCount; i += 97) {
    CFormcalc_Value out;
    uint32_t flags = 0;
    ASSERT_TRUE(table.Lookup(name_of(i), &out, &flags)) << i;
    EXPECT_EQ(out.Number(), i);
  }
  CFormcalc_Value two;
  two.SetNumber(2);
  EXPECT_EQ(table.Insert(name_of(7), two, 0), FM_SET_READONLY);  // flags survive regrowth
  EXPECT_EQ(table.Insert(name_of(8), two, 0), FM_SET_STORED);
  EXPECT_EQ(table.Count(), static_cast<size_t>(kCount));
}

TEST(FormcalcPropertyTableTest, DeletesOnlyTheObjectsItOwns) {
  int deleted = 0;
  auto borrowed = std::make_unique<CountedObject>(&deleted);
  {
    CFormcalc_PropertyTable table;
    CFormcalc_Value value;
    value.SetObject(borrowed.get());
    table.Insert(u"script", value, 0);
    CFormcalc_Value number;
    number.SetNumber(1);
    table.Insert(u"script", number, 0);
    table.Insert(u"script", value, 0);
    EXPECT_EQ(deleted, 0);

    // A replaced owned object is still the table's: values copied from its
    // entry may point at it until the table goes.
    table.InsertOwned(u"own", std::make_unique<CountedObject>(&deleted), 0);
    table.Insert(u"own", number, 0);
    EXPECT_EQ(deleted, 0);
    table.InsertOwned(u"own", std::make_unique<CountedObject>(&deleted), 0);
    table.Insert(u"own", value, 0);  // now a borrowed value
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 2);
}

TEST(FormcalcPropertyTableTest, ForgetObjectsNullsBorrowedValuesDeeply) {
  int deleted = 0;
  CountedObject dead(&deleted);
  CFormcalc_Object owner;
  auto function_decl = std::make_shared<CFormcalc_FunctionDecl>();
  function_decl->scope = std::make_unique<CFormcalc_Object>();
  CFormcalc_Value dead_value;
  dead_value.SetObject(&dead);
  function_decl->scope->Table().Insert(u"param", dead_value, 0);
  owner.Table().InsertOwned(u"f", std::make_unique<CFormcalc_FunctionObject>(function_decl), 0);
  owner.Table().Insert(u"v", dead_value, 0);
  CFormcalc_Value array;
  array.ArrayAppend(new CFormcalc_Value);
  array.ArrayItem(0)->SetObject(&dead);
  owner.Table().Insert(u"a", array, 0);

  owner.ForgetObjects({&dead});
  EXPECT_EQ(owner.Table().Find(u"v")->Type(), FM_VT_NULL);
  EXPECT_EQ(owner.Table().Find(u"a")->ArrayItem(0)->Type(), FM_VT_NULL);
  EXPECT_EQ(function_decl->scope->Table().Find(u"param")->Type(), FM_VT_NULL);
  EXPECT_EQ(owner.Table().Find(u"f")->Type(), FM_VT_OBJECT);
  EXPECT_EQ(deleted, 0);
}

TEST(FormcalcBuiltinTableTest, RowsAndGlobalScope) {
  const auto& table = FM_GetBuiltinTable();
  EXPECT_EQ(std::u16string(table[0].name), u"abs");
  EXPECT_EQ(std::u16string(table[10].name), u"date");
  EXPECT_EQ(std::u16string(table[61].name), u"ref");
  EXPECT_EQ(std::u16string(table[64].name), u"if");
  EXPECT_EQ(table[59].minimum, 2);
  EXPECT_EQ(table[59].maximum, 5);
  EXPECT_EQ(FM_FindBuiltin(u"ABS"), nullptr);
  ASSERT_NE(FM_FindBuiltin(u"wordnum"), nullptr);
  EXPECT_EQ(FM_FindBuiltin(u"wordnum")->maximum, 3);

  FakeHost host;
  FM_DefineClass(&host.key, u"Global", 1, nullptr, nullptr);
  CFormcalc_Object* global = host.context->GetGlobalScope();
  EXPECT_EQ(CountEntries(global->Table()), FM_BUILTIN_COUNT + 1);
  CFormcalc_Value value;
  uint32_t flags = 0;
  ASSERT_TRUE(global->GetProperty(nullptr, u"npv", &value, &flags));
  EXPECT_EQ(flags, FM_PROP_BUILTIN_FLAGS);
  CFormcalc_Object* npv = value.Object();
  ASSERT_NE(npv, nullptr);
  EXPECT_EQ(npv->GetKind(), CFormcalc_Object::kCallable);
  CFormcalc_Value bound;
  npv->GetProperty(nullptr, u"length", &bound, nullptr);
  EXPECT_EQ(bound.Number(), 2);
  npv->GetProperty(nullptr, u"maxlength", &bound, nullptr);
  EXPECT_EQ(bound.Number(), -1);
  ASSERT_TRUE(global->GetProperty(nullptr, u"Global", &value, &flags));
  EXPECT_EQ(flags, FM_PROP_GLOBAL_CLASS_FLAGS);
  // The class's singleton, made with the global scope.
  ASSERT_EQ(value.Type(), FM_VT_OBJECT);
  EXPECT_NE(dynamic_cast<CFormcalc_ClassSingleton*>(value.Object()), nullptr);
}

TEST(FormcalcClassTest, DefinitionsAndLookups) {
  FakeHost host;
  EXPECT_EQ(FM_DefineClass(&host.key, u"Node", 0, nullptr, nullptr), -1);
  int lower = FM_DefineClass(&host.key, u"node", 0, nullptr, nullptr);
  EXPECT_EQ(lower, host.node_class + 1);
  EXPECT_EQ(FM_FindClass(&host.key, u"node"), lower);
  EXPECT_EQ(FM_FindClass(&host.key, u"Node"), host.node_class);
  EXPECT_EQ(FM_FindClass(&host.key, u"None"), -1);
  EXPECT_EQ(FM_DefineProperty(&host.key, 99, u"p", nullptr, nullptr), 1);
  EXPECT_EQ(FM_DefineMethod(&host.key, -1, u"m", nullptr, 0), 1);
  FakeKey other;
  EXPECT_EQ(FM_DefineClass(&other, u"X", 0, nullptr, nullptr), -1);
  EXPECT_EQ(FM_CreateObject(&host.key, &other, host.node_class, 0), nullptr);
}

TEST(FormcalcHostObjectTest, GetValueNeedsARun) {
  FakeHost host;
  CFormcalc_Object* kept = host.NewNode(u"kept text");
  ASSERT_NE(kept, nullptr);
  CFormcalc_Value value;
  value.SetNumber(3);
  kept->GetValue(&value);
  EXPECT_EQ(value.Type(), FM_VT_UNSET);
  CFormcalc_Value object;
  object.SetObject(kept);
  EXPECT_EQ(U8(object.ToStringValue().View()), "undefine");

  host.BeginRun();
  kept->GetValue(&value);
  EXPECT_EQ(U8(value.ToStringValue().View()), "kept text");
  CFormcalc_Value text;
  text.SetString(u"");
  kept->SetValue(text);
  EXPECT_TRUE(object.IsNull());  // an empty default value is null
}

TEST(FormcalcHostObjectTest, HandlersSeeFullNamesAndGettersBareNames) {
  FakeHost host;
  host.BeginRun();
  CFormcalc_Object* node = host.NewNode();
  host.NodeOf(node)->declared = u"d";
  CFormcalc_Value value;
  uint32_t flags = 0;
  EXPECT_TRUE(node->GetProperty(host.run.get(), u".#declared", &value, &flags));
  EXPECT_EQ(host.has_calls, std::vector<std::u16string>{u".#declared"});
  EXPECT_EQ(host.getter_calls, std::vector<std::u16string>{u"declared"});
  EXPECT_EQ(U8(value.ToStringValue().View()), "d");

  // Method objects are own properties, found before any handler.
  host.has_calls.clear();
  EXPECT_TRUE(node->GetProperty(host.run.get(), u"add", &value, &flags));
  EXPECT_TRUE(host.has_calls.empty());
  CFormcalc_Value bound;
  value.Object()->GetProperty(nullptr, u"length", &bound, nullptr);
  EXPECT_EQ(bound.Number(), 0);  // arguments are optional
  value.Object()->GetProperty(nullptr, u"maxlength", &bound, nullptr);
  EXPECT_EQ(bound.Number(), 2);

  // Without a run only the own table answers.
  EXPECT_FALSE(node->GetProperty(nullptr, u"declared", &value, &flags));
}

TEST(FormcalcHostObjectTest, FailingGetterIsNotFoundAndNotReported) {
  FakeHost host;
  host.BeginRun();
  CFormcalc_Object* node = host.NewNode();
  host.NodeOf(node)->getter_fails = true;
  host.NodeOf(node)->getter_error = u"no access";
  CFormcalc_Value value;
  uint32_t flags = 0;
  EXPECT_FALSE(node->GetProperty(host.run.get(), u"declared", &value, &flags));
  EXPECT_FALSE(host.sink.HasError());
}

TEST(FormcalcHostObjectTest, RefusingPutHandler) {
  FakeHost host;
  host.BeginRun();
  CFormcalc_Object* node = host.NewNode();
  FakeNode* fake = host.NodeOf(node);
  fake->claims_everything = true;
  fake->refuse_put = true;
  CFormcalc_Value value;
  value.SetNumber(1);
  EXPECT_EQ(node->SetProperty(host.run.get(), u"x", value, 0), FM_SET_FAILED);
  EXPECT_FALSE(host.sink.HasError());
  fake->put_error = u"read only field";
  EXPECT_EQ(node->SetProperty(host.run.get(), u"x", value, 0), FM_SET_FAILED);
  EXPECT_EQ(host.sink.Code(), 38);
  EXPECT_EQ(U8(host.sink.Text()), "read only field");
  // Without handlers in reach the own table takes the value.
  EXPECT_EQ(node->SetProperty(nullptr, u"x", value, 0), FM_SET_STORED);
  EXPECT_NE(node->Table().Find(u"x"), nullptr);
}

// A node object's methods are the class's when the object was made:
// each read of one gives the same method object, a value the script stored
// under a method's name is what it reads, and methods defined or redefined
// later belong to the objects made after.
TEST(FormcalcHostObjectTest, MethodsAreTheClassesAsTheObjectWasMade) {
  FakeHost host;
  host.BeginRun();
  CFormcalc_Object* node = host.NewNode();
  CFormcalc_Object* stored = host.NewNode();
  CFormcalc_Value first, second, bound;
  uint32_t flags = 7;
  ASSERT_TRUE(node->GetProperty(host.run.get(), u"add", &first, &flags));
  EXPECT_EQ(flags, 0u);
  ASSERT_TRUE(node->GetProperty(host.run.get(), u"#add", &second, nullptr));
  ASSERT_EQ(first.Type(), FM_VT_OBJECT);
  EXPECT_EQ(first.Object(), second.Object());

  CFormcalc_Value five;
  five.SetNumber(5);
  EXPECT_EQ(stored->SetProperty(host.run.get(), u"none", five, 0), FM_SET_STORED);
  CFormcalc_Value read;
  ASSERT_TRUE(stored->GetProperty(host.run.get(), u"none", &read, nullptr));
  EXPECT_EQ(read.Type(), FM_VT_NUMBER);
  EXPECT_EQ(read.Number(), 5);

  ASSERT_EQ(FM_DefineMethod(&host.key, host.node_class, u"late", nullptr, 1), 0);
  ASSERT_EQ(FM_DefineMethod(&host.key, host.node_class, u"add", nullptr, 7), 0);
  CFormcalc_Object* later = host.NewNode();
  CFormcalc_Value method;
  host.has_calls.clear();
  EXPECT_FALSE(node->GetProperty(host.run.get(), u"late", &method, nullptr));
  EXPECT_EQ(host.has_calls, std::vector<std::u16string>{u"late"});
  ASSERT_TRUE(node->GetProperty(host.run.get(), u"add", &method, nullptr));
  method.Object()->GetProperty(nullptr, u"maxlength", &bound, nullptr);
  EXPECT_EQ(bound.Number(), 2);
  ASSERT_TRUE(later->GetProperty(host.run.get(), u"late", &method, nullptr));
  ASSERT_TRUE(later->GetProperty(host.run.get(), u"add", &method, nullptr));
  method.Object()->GetProperty(nullptr, u"maxlength", &bound, nullptr);
  EXPECT_EQ(bound.Number(), 7);
}

int CompareByPrivate(void*, CFormcalc_Object* first, CFormcalc_Object* second, int* same) {
  *same = FM_GetObjectPrivate(first) == FM_GetObjectPrivate(second);
  return 0;
}

TEST(FormcalcHostObjectTest, IdentityThroughTheCompareCallback) {
  FakeHost host;
  CFormcalc_GlobalScope a(host.context), b(host.context);
  int shared = 0;
  FM_SetObjectPrivate(&a, &shared);
  FM_SetObjectPrivate(&b, &shared);
  EXPECT_FALSE(FM_CompareHostObjects(nullptr, &a, &b));
  FM_SetObjectCompare(&a, CompareByPrivate);
  EXPECT_TRUE(FM_CompareHostObjects(nullptr, &a, &b));
  // Class objects are not host objects for identity.
  CFormcalc_ClassObject c(host.context, host.node_class);
  FM_SetObjectCompare(&c, CompareByPrivate);
  EXPECT_FALSE(FM_CompareHostObjects(nullptr, &c, &c));
}

// The run's objects are released once, whatever scripts stored them in.
TEST(FormcalcOwnershipTest, ScriptStoredObjectsAreReleasedOnceAcrossRuns) {
  FakeHost host;
  CFormcalc_Object* receiver = host.NewNode();  // kept by the context
  auto decl = std::make_shared<CFormcalc_FunctionDecl>();
  decl->name = u"keep";
  decl->parameters = {u"p"};
  decl->code = std::make_unique<CFormcalc_CodeUnit>(FM_AssembleOrDie("END"));
  decl->scope = std::make_unique<CFormcalc_Object>();
  host.context->GetGlobalScope()->Table().InsertOwned(
      u"keep", std::make_unique<CFormcalc_FunctionObject>(decl), 0);

  const char* script = R"(
    DECLARE f
    LOAD_OBJECT r1, 0
    STORE_NAME r1, f
    LOAD_NUMBER r2, 1
    STORE_NAME r2, f
    STORE_NAME r1, f
    CALL keep, 1, r3, r1
    LOAD_OBJECT r4, 1
    CALL keep, 1, r3, r4
    CALL keep, 1, r3, r1
  )";
  for (int round = 0; round < 2; ++round) {
    host.BeginRun();
    host.destroyed.clear();  // freed objects' addresses come back
    CFormcalc_Object* field = host.NewNode(u"field");
    CFormcalc_CodeUnit unit = FM_AssembleOrDie(script);
    unit.objects = {field, receiver};
    EXPECT_EQ(host.Execute(unit, nullptr), "");
    // The variables go to the receiving object, then reset to unset.
    host.root->Table().ForEach([&](std::u16string_view name, CFormcalc_Value& value) {
      if (value.Type() == FM_VT_OBJECT && value.Object() &&
          value.Object()->GetKind() != CFormcalc_Object::kScope) {
        return;  // the this object's own methods
      }
      receiver->SetProperty(nullptr, name, value, 0);
      value.SetUnset();
    });
    EXPECT_EQ(receiver->Table().Find(u"f")->Object(), field);
    host.EndRun();
    EXPECT_EQ(host.destroyed[field], 1);
    // Nothing that outlives the run still points at the field.
    EXPECT_EQ(receiver->Table().Find(u"f")->Type(), FM_VT_NULL);
    EXPECT_EQ(decl->scope->Table().Find(u"p")->Type(), FM_VT_NULL);
  }
  // The function is still callable from a third run.
  host.BeginRun();
  CFormcalc_Value result;
  EXPECT_EQ(host.Execute("LOAD_NUMBER r1, 4\nCALL keep, 1, r2, r1", &result), "");
}

TEST(FormcalcOwnershipTest, OverwrittenFunctionVariableLeavesTheFunctionCallable) {
  FakeHost host;
  auto decl = std::make_shared<CFormcalc_FunctionDecl>();
  decl->name = u"seven";
  decl->code = std::make_unique<CFormcalc_CodeUnit>(
      FM_AssembleOrDie("LOAD_NUMBER r1, 7\nSET_RESULT r1\nEND"));
  decl->scope = std::make_unique<CFormcalc_Object>();
  host.context->GetGlobalScope()->Table().InsertOwned(
      u"seven", std::make_unique<CFormcalc_FunctionObject>(decl), 0);
  host.BeginRun();
  CFormcalc_Value result;
  EXPECT_EQ(host.Execute(R"(
    DECLARE h
    LOAD_NAME r1, seven
    STORE_NAME r1, h
    CALL h, 0, r2
    LOAD_NUMBER r3, 1
    STORE_NAME r3, h
    CALL seven, 0, r4
    ADD r2, r4, r5
    SET_RESULT r5
  )",
                         &result),
            "");
  EXPECT_EQ(result.Number(), 14);
}

}  // namespace

TEST(FormcalcClassTest, NamesAreFoundWhateverTheirOrderAndListedAsDefined) {
  CFormcalc_NameTable table;
  const std::u16string names[] = {u"zeta", u"alpha", u"mid", u"Alpha", std::u16string(u"a\0b", 3),
                                  u"a"};
  for (size_t i = 0; i < std::size(names); ++i) {
    CFormcalc_MemberDef member;
    member.max_args = static_cast<int>(i);
    table.Insert(names[i], member);
  }
  std::shared_ptr<const CFormcalc_NameTable::Entries> before = table.Snapshot();
  CFormcalc_MemberDef again;
  again.max_args = 99;
  table.Insert(u"alpha", again);

  std::vector<std::u16string> listed;
  table.ForEach(
      [&](std::u16string_view name, const CFormcalc_MemberDef&) { listed.emplace_back(name); });
  EXPECT_EQ(listed, std::vector<std::u16string>(std::begin(names), std::end(names)));
  for (size_t i = 0; i < std::size(names); ++i) {
    const CFormcalc_MemberDef* found = table.Find(names[i]);
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->max_args, i == 1 ? 99 : static_cast<int>(i));
  }
  for (const char16_t* absent : {u"", u"alph", u"alphaa", u"ALPHA", u"zz", u"b"})
    EXPECT_EQ(table.Find(absent), nullptr) << U8(absent);
  // A snapshot keeps what the table held when it was taken.
  EXPECT_EQ(CFormcalc_NameTable::FindIn(*before, u"alpha")->max_args, 1);
}

TEST(FormcalcClassTest, ASharedClassIsCopiedBeforeAnyContextChangesIt) {
  FakeHost first;
  FakeHost second;
  const int made = FM_DefineClass(&first.key, u"Shared", 0, nullptr, nullptr);
  ASSERT_GE(made, 0);
  FM_DefineMethod(&first.key, made, u"m", nullptr, 2);
  std::shared_ptr<const CFormcalc_ClassDef> def = FM_GetSharedClass(&first.key, made);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(FM_GetSharedClass(&first.key, made + 1), nullptr);

  const int shared = FM_AddSharedClass(&second.key, def);
  ASSERT_GE(shared, 0);
  EXPECT_EQ(second.context->GetClass(shared), def.get());
  EXPECT_EQ(FM_FindClass(&second.key, u"Shared"), shared);
  EXPECT_EQ(FM_AddSharedClass(&second.key, def), -1);  // the name is taken
  EXPECT_EQ(FM_AddSharedClass(&second.key, nullptr), -1);
  FakeKey none;
  EXPECT_EQ(FM_AddSharedClass(&none, def), -1);

  // Either context's change goes into a copy of its own; the name still
  // finds the class.
  EXPECT_EQ(FM_DefineMethod(&second.key, shared, u"m", nullptr, 5), 0);
  EXPECT_EQ(FM_DefineProperty(&first.key, made, u"p", nullptr, nullptr), 0);
  const CFormcalc_ClassDef* in_second = second.context->GetClass(shared);
  const CFormcalc_ClassDef* in_first = first.context->GetClass(made);
  EXPECT_NE(in_second, def.get());
  EXPECT_NE(in_first, def.get());
  EXPECT_EQ(def->methods.Find(u"m")->max_args, 2);
  EXPECT_EQ(def->properties.Find(u"p"), nullptr);
  EXPECT_EQ(in_second->methods.Find(u"m")->max_args, 5);
  EXPECT_EQ(in_second->properties.Find(u"p"), nullptr);
  EXPECT_EQ(in_first->methods.Find(u"m")->max_args, 2);
  EXPECT_NE(in_first->properties.Find(u"p"), nullptr);
  EXPECT_EQ(FM_FindClass(&second.key, u"Shared"), shared);
  EXPECT_EQ(FM_FindClass(&first.key, u"Shared"), made);
  EXPECT_EQ(FM_SetDynamicHandlers(&second.key, shared, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(second.context->GetClass(shared), in_second);  // copied once only

  // Class names count as far as their first zero; the first class answers.
  const int cut =
      FM_DefineClass(&second.key, std::u16string_view(u"Cut\0a", 5), 0, nullptr, nullptr);
  ASSERT_GE(cut, 0);
  EXPECT_EQ(FM_DefineClass(&second.key, std::u16string_view(u"Cut\0b", 5), 0, nullptr, nullptr),
            cut + 1);
  EXPECT_EQ(FM_FindClass(&second.key, u"Cut"), cut);
  EXPECT_EQ(FM_FindClass(&second.key, std::u16string_view(u"Cut\0a", 5)), -1);
}
