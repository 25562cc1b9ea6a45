// PDF objects: scalars, arrays, dictionaries, references, modification
// marks, equality and copying.
#include "pdf/document/cpdf_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "base/tests/containers_test_allocator.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"

namespace {

template <typename T>
CPDF_ObjectPtr<T> Own(T* object) {
  return CPDF_ObjectPtr<T>(object);
}

std::string Text(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::u16string Wide(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

// Every kind read through the common accessors.
TEST(PdfObjectTest, ScalarsThroughTheCommonAccessors) {
  struct Case {
    const char* what;
    CPDF_Object* object;
    KL_BYTE type;
    const char* text;
    KL_INT32 integer;
    KL_FLOAT number;
  };
  const Case cases[] = {
      {"true", CPDF_Boolean::Create(true), CPDF_Object::kBoolean, "true", 1, 0},
      {"false", CPDF_Boolean::Create(false), CPDF_Object::kBoolean, "false", 0, 0},
      {"integer", CPDF_Number::Create(42), CPDF_Object::kNumber, "42", 42, 42},
      {"negative integer", CPDF_Number::Create(-7), CPDF_Object::kNumber, "-7", -7, -7},
      {"real", CPDF_Number::CreateFloat(-2.7f), CPDF_Object::kNumber, "-2.7", -2, -2.7f},
      {"parsed integer", CPDF_Number::CreateFromString("12"), CPDF_Object::kNumber, "12", 12, 12},
      {"parsed real", CPDF_Number::CreateFromString("3.25"), CPDF_Object::kNumber, "3.25", 3,
       3.25f},
      {"parsed .5", CPDF_Number::CreateFromString("-.5"), CPDF_Object::kNumber, "-0.5", 0, -0.5f},
      {"string", CPDF_String::Create("abc"), CPDF_Object::kString, "abc", 0, 0},
      {"name", CPDF_Name::Create("Type"), CPDF_Object::kName, "Type", 0, 0},
      {"null", CPDF_Null::Create(), CPDF_Object::kNull, "", 0, 0},
      {"array", CPDF_Array::Create(), CPDF_Object::kArray, "", 0, 0},
      {"dictionary", CPDF_Dictionary::Create(), CPDF_Object::kDictionary, "", 0, 0},
      {"stream", CPDF_Stream::Create(nullptr, 0, nullptr), CPDF_Object::kStream, "", 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.object, nullptr) << c.what;
    auto object = Own(c.object);
    EXPECT_EQ(object->GetType(), c.type) << c.what;
    EXPECT_EQ(object->GetDirectType(), c.type) << c.what;
    EXPECT_EQ(Text(object->GetString()), c.text) << c.what;
    EXPECT_EQ(object->GetInteger(), c.integer) << c.what;
    EXPECT_EQ(object->GetNumber(), c.number) << c.what;
    EXPECT_EQ(object->GetObjNum(), 0u) << c.what;
    EXPECT_EQ(object->GetParent(), nullptr) << c.what;
    EXPECT_FALSE(object->IsModified()) << c.what;
    EXPECT_EQ(object->GetDict(), object->AsDictionary()) << c.what;
  }
}

TEST(PdfObjectTest, RealsOutsideTheIntegerRangeSaturate) {
  struct Case {
    KL_FLOAT value;
    KL_INT32 expected;
  };
  const Case cases[] = {
      {1e20f, std::numeric_limits<KL_INT32>::max()},
      {-1e20f, std::numeric_limits<KL_INT32>::min()},
      {std::numeric_limits<KL_FLOAT>::quiet_NaN(), 0},
      {-2147483648.0f, std::numeric_limits<KL_INT32>::min()},
      {2147483520.0f, 2147483520},
      {-0.9f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Own(CPDF_Number::CreateFloat(c.value))->GetInteger(), c.expected) << c.value;
}

// Integers beyond the 32-bit range saturate for every reader but keep their
// low bits for the unsigned masks some producers write.
TEST(PdfObjectTest, IntegersOutsideTheRangeSaturateAndKeepTheirBits) {
  struct Case {
    const char* text;
    KL_INT32 value;
    KL_INT32 bits;
  };
  const Case cases[] = {
      {"4294963392", std::numeric_limits<KL_INT32>::max(), -3904},
      {"+4294967295", std::numeric_limits<KL_INT32>::max(), -1},
      {"2147483648", std::numeric_limits<KL_INT32>::max(), std::numeric_limits<KL_INT32>::min()},
      {"2147483647", std::numeric_limits<KL_INT32>::max(), std::numeric_limits<KL_INT32>::max()},
      {"-2147483649", std::numeric_limits<KL_INT32>::min(), std::numeric_limits<KL_INT32>::max()},
      {"-3904", -3904, -3904},
      {"12", 12, 12},
  };
  for (const Case& c : cases) {
    auto number = Own(CPDF_Number::CreateFromString(c.text));
    EXPECT_EQ(number->GetInteger(), c.value) << c.text;
    EXPECT_EQ(number->GetIntegerBits(), c.bits) << c.text;
    auto copy = Own(number->Clone());
    EXPECT_EQ(copy->AsNumber()->GetIntegerBits(), c.bits) << c.text;
  }
  EXPECT_EQ(Own(CPDF_Number::Create(-7))->GetIntegerBits(), -7);

  auto dict = Own(CPDF_Dictionary::Create());
  dict->Put("P", CPDF_Number::CreateFromString("4294963392"));
  dict->Put("Q", CPDF_Number::CreateFloat(2.5f));
  EXPECT_EQ(dict->GetIntegerBits("P", 0), -3904);
  EXPECT_EQ(dict->GetIntegerDefault("P", 0), std::numeric_limits<KL_INT32>::max());
  EXPECT_EQ(dict->GetIntegerBits("Q", 0), 2);
  EXPECT_EQ(dict->GetIntegerBits("R", -1), -1);
}

TEST(PdfObjectTest, NumberKindsFollowTheText) {
  auto number = Own(CPDF_Number::CreateFromString("7"));
  EXPECT_TRUE(number->IsInteger());
  number->SetString("7.0");
  EXPECT_FALSE(number->IsInteger());
  EXPECT_EQ(number->GetFloatValue(), 7.0f);
  EXPECT_TRUE(number->IsModified());
  number->SetNumber(2);
  EXPECT_FALSE(number->IsInteger());
  EXPECT_EQ(Text(number->GetString()), "2");
}

TEST(PdfObjectTest, SetStringChangesScalarsAndMarksEveryKind) {
  auto yes = Own(CPDF_Boolean::Create(false));
  yes->SetString("true");
  EXPECT_TRUE(yes->GetValue());
  yes->SetString("TRUE");
  EXPECT_FALSE(yes->GetValue());

  auto number = Own(CPDF_Number::Create(1));
  number->CPDF_Object::SetString("-3");
  EXPECT_EQ(number->GetInteger(), -3);

  auto string = Own(CPDF_String::Create("old", true));
  string->SetString("new");
  EXPECT_EQ(Text(string->GetBytes()), "new");

  auto name = Own(CPDF_Name::Create("A"));
  name->SetString("B");
  EXPECT_EQ(Text(name->GetName()), "B");

  auto null = Own(CPDF_Null::Create());
  null->SetString("x");
  EXPECT_TRUE(null->IsNull());
  for (CPDF_Object* object : std::initializer_list<CPDF_Object*>{
           yes.get(), number.get(), string.get(), name.get(), null.get()})
    EXPECT_TRUE(object->IsModified()) << int{object->GetType()};
}

TEST(PdfArrayTest, ReadsElementsAndGivesEmptyResultsOutOfRange) {
  auto array = Own(CPDF_Array::Create());
  array->AppendInteger(5);
  array->AppendNumber(1.5f);
  array->AppendName("N");
  array->AppendString("s");
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  array->Append(dict);
  CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, stream_dict);
  array->Append(stream);

  ASSERT_EQ(array->GetCount(), 6);
  EXPECT_EQ(array->GetInteger(0), 5);
  EXPECT_EQ(array->GetNumber(1), 1.5f);
  EXPECT_FALSE(array->GetRawValue(1)->AsNumber()->IsInteger());
  EXPECT_EQ(Text(array->GetString(2)), "N");
  EXPECT_EQ(Text(array->GetString(3)), "s");
  EXPECT_FALSE(array->GetRawValue(3)->AsString()->IsHex());
  EXPECT_EQ(array->GetDict(4), dict);
  EXPECT_EQ(array->GetDict(5), stream_dict);
  EXPECT_EQ(array->GetStream(5), stream);
  EXPECT_EQ(array->GetStream(4), nullptr);
  EXPECT_EQ(array->GetArray(4), nullptr);
  for (KL_INT32 i = 0; i < array->GetCount(); ++i)
    EXPECT_EQ(array->GetRawValue(i)->GetParent(), array.get());

  for (KL_INT32 index : {-1, 6, 100}) {
    EXPECT_EQ(array->GetRawValue(index), nullptr);
    EXPECT_EQ(array->GetValue(index), nullptr);
    EXPECT_TRUE(array->GetString(index).IsEmpty());
    EXPECT_EQ(array->GetInteger(index), 0);
    EXPECT_EQ(array->GetNumber(index), 0);
    EXPECT_EQ(array->GetDict(index), nullptr);
  }
  array->SetModified(false);
  array->RemoveAt(6);
  EXPECT_EQ(array->GetCount(), 6);
  EXPECT_FALSE(array->IsModified());
  array->RemoveAt(0);
  EXPECT_EQ(array->GetCount(), 5);
  EXPECT_EQ(array->GetNumber(0), 1.5f);
  EXPECT_TRUE(array->IsModified());
}

TEST(PdfArrayTest, RectangleAndMatrixNeedExactSizes) {
  auto MakeArray = [](int count) {
    CPDF_Array* array = CPDF_Array::Create();
    for (int i = 1; i <= count; ++i) array->AppendInteger(i * 10);
    return Own(array);
  };
  CKL_FloatRect rect = MakeArray(4)->GetRect();
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 20);
  EXPECT_EQ(rect.right, 30);
  EXPECT_EQ(rect.top, 40);
  for (int count : {0, 3, 5}) {
    CKL_FloatRect zero = MakeArray(count)->GetRect();
    EXPECT_TRUE(zero.left == 0 && zero.right == 0 && zero.bottom == 0 && zero.top == 0) << count;
  }
  CKL_Matrix matrix = MakeArray(6)->GetMatrix();
  EXPECT_EQ(matrix.a, 10);
  EXPECT_EQ(matrix.d, 40);
  EXPECT_EQ(matrix.f, 60);
  for (int count : {4, 7}) {
    CKL_Matrix identity = MakeArray(count)->GetMatrix();
    EXPECT_TRUE(identity.a == 1 && identity.b == 0 && identity.c == 0 && identity.d == 1 &&
                identity.e == 0 && identity.f == 0)
        << count;
  }
}

// Arrays of up to four elements keep them in place, longer ones in a block:
// edits across that bound keep the order a plain list would, and a failed
// move to the block changes nothing.
TEST(PdfArrayTest, EditsAcrossTheInPlaceBoundKeepTheOrder) {
  struct Step {
    char op;  // 'i'nsert at, 'a'ppend all (count), 'r'emove at, 'p'lace (replace) at
    int index;
  };
  const struct {
    const char* label;
    std::vector<Step> steps;
  } cases[] = {
      {"fill in place, then one more", {{'i', 0}, {'i', 1}, {'i', 0}, {'i', 3}, {'i', 2}}},
      {"remove in place, then grow",
       {{'i', 0}, {'i', 1}, {'i', 2}, {'r', 1}, {'i', 0}, {'i', 3}, {'i', 1}}},
      {"append four at once, then insert in front", {{'a', 4}, {'i', 0}, {'r', 4}}},
      {"append eight at once", {{'a', 8}, {'r', 0}, {'r', 6}, {'p', 3}}},
      {"append past the bound in pieces", {{'a', 3}, {'a', 3}, {'r', 5}, {'r', 0}, {'p', 0}}},
      {"shrink after the move, grow again",
       {{'a', 6}, {'r', 0}, {'r', 0}, {'r', 0}, {'r', 0}, {'a', 2}}},
      {"remove everything in place", {{'a', 4}, {'r', 3}, {'r', 0}, {'r', 1}, {'r', 0}, {'i', 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedTestAllocator allocator;
    auto array = Own(CPDF_Array::Create());
    std::vector<int> model;
    int next = 1;
    for (const Step& step : c.steps) {
      if (step.op == 'i') {
        ASSERT_TRUE(array->InsertAt(step.index, CPDF_Number::Create(next)));
        model.insert(model.begin() + step.index, next++);
      } else if (step.op == 'a') {
        std::vector<CPDF_Object*> objects;
        for (int i = 0; i < step.index; ++i) {
          objects.push_back(CPDF_Number::Create(next));
          model.push_back(next++);
        }
        ASSERT_TRUE(array->AppendAll(objects.data(), static_cast<KL_INT32>(objects.size())));
      } else if (step.op == 'r') {
        array->RemoveAt(step.index);
        model.erase(model.begin() + step.index);
      } else {
        ASSERT_TRUE(array->ReplaceAt(step.index, CPDF_Number::Create(next)));
        model[step.index] = next++;
      }
      ASSERT_EQ(array->GetCount(), static_cast<KL_INT32>(model.size()));
      for (size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(array->GetInteger(static_cast<KL_INT32>(i)), model[i]);
        EXPECT_EQ(array->GetRawValue(static_cast<KL_INT32>(i))->GetParent(), array.get());
      }
      EXPECT_EQ(array->GetRawValue(static_cast<KL_INT32>(model.size())), nullptr);
    }
    array.reset();
    EXPECT_EQ(allocator.live(), 0);
  }

  // In place the elements take no block; the fifth moves them into one.
  ScopedTestAllocator allocator;
  auto array = Own(CPDF_Array::Create());
  CPDF_Object* four[] = {CPDF_Number::Create(1), CPDF_Number::Create(2), CPDF_Number::Create(3),
                         CPDF_Number::Create(4)};
  ASSERT_TRUE(array->AppendAll(four, 4));
  EXPECT_EQ(allocator.live(), 5);  // the array and its numbers
  // A move that cannot get its block leaves the array as it was and
  // releases the element.
  for (bool all_at_once : {false, true}) {
    CPDF_Object* fifth = CPDF_Number::Create(5);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(allocator.live(), 6);
    allocator.FailAll(true);
    EXPECT_FALSE(all_at_once ? array->AppendAll(&fifth, 1) : array->InsertAt(0, fifth));
    allocator.FailAll(false);
    EXPECT_EQ(allocator.live(), 5);
  }
  ASSERT_EQ(array->GetCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(array->GetInteger(i), i + 1);
  EXPECT_EQ(allocator.live(), 5);
  EXPECT_TRUE(array->Append(CPDF_Number::Create(5)));
  EXPECT_EQ(allocator.live(), 7);  // and the block
  EXPECT_EQ(array->GetInteger(4), 5);
}

TEST(PdfArrayTest, InsertAndReplaceCheckTheIndex) {
  auto array = Own(CPDF_Array::Create());
  EXPECT_TRUE(array->InsertAt(0, CPDF_Number::Create(2)));
  EXPECT_TRUE(array->InsertAt(0, CPDF_Number::Create(1)));
  EXPECT_TRUE(array->InsertAt(2, CPDF_Number::Create(3)));  // at the size: appends
  ASSERT_EQ(array->GetCount(), 3);
  EXPECT_EQ(array->GetInteger(0), 1);
  EXPECT_EQ(array->GetInteger(2), 3);

  // Rejected objects stay with the caller.
  auto spare = Own(CPDF_Number::Create(9));
  EXPECT_FALSE(array->InsertAt(4, spare.get()));
  EXPECT_FALSE(array->InsertAt(-1, spare.get()));
  EXPECT_FALSE(array->ReplaceAt(3, spare.get()));
  EXPECT_FALSE(array->ReplaceAt(-1, spare.get()));
  EXPECT_EQ(array->GetCount(), 3);
  EXPECT_EQ(spare->GetParent(), nullptr);

  array->SetModified(false);
  EXPECT_TRUE(array->ReplaceAt(1, spare.release()));
  EXPECT_EQ(array->GetInteger(1), 9);
  EXPECT_EQ(array->GetRawValue(1)->GetParent(), array.get());
  EXPECT_TRUE(array->IsModified());
}

TEST(PdfDictionaryTest, AccessorsAndDefaults) {
  auto dict = Own(CPDF_Dictionary::Create());
  dict->PutInteger("Int", 3);
  dict->PutNumber("Real", 2.5f);
  dict->PutName("Type", "Page");
  dict->PutString("Empty", "");
  dict->PutBoolean("Flag", true);
  dict->PutRect("Box", CKL_FloatRect(1, 3, 2, 4));  // left, right, bottom, top
  dict->PutMatrix("M", CKL_Matrix(1, 2, 3, 4, 5, 6));
  CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
  dict->Put("S", CPDF_Stream::Create(nullptr, 0, stream_dict));

  EXPECT_EQ(dict->GetCount(), 8);
  EXPECT_EQ(dict->GetInteger("Int"), 3);
  EXPECT_EQ(dict->GetNumber("Real"), 2.5f);
  EXPECT_FALSE(dict->GetRawValue("Real")->AsNumber()->IsInteger());
  EXPECT_EQ(Text(dict->GetString("Type")), "Page");
  EXPECT_EQ(dict->GetBoolean("Flag", 0), 1);
  EXPECT_EQ(dict->GetBoolean("Int", 7), 7);  // not a boolean
  EXPECT_EQ(dict->GetBoolean("Missing", 5), 5);
  EXPECT_EQ(Text(dict->GetStringDefault("Empty", "dflt")), "");
  EXPECT_EQ(Text(dict->GetStringDefault("Missing", "dflt")), "dflt");
  EXPECT_EQ(dict->GetIntegerDefault("Type", 8), 0);  // present: its integer
  EXPECT_EQ(dict->GetIntegerDefault("Missing", 8), 8);
  EXPECT_EQ(dict->GetDict("S"), stream_dict);
  EXPECT_NE(dict->GetStream("S"), nullptr);
  EXPECT_EQ(dict->GetArray("Type"), nullptr);
  EXPECT_EQ(dict->GetRawValue("Missing"), nullptr);
  EXPECT_FALSE(dict->HasKey("Missing"));

  CKL_FloatRect box = dict->GetRect("Box");
  EXPECT_TRUE(box.left == 1 && box.right == 3 && box.bottom == 2 && box.top == 4);
  EXPECT_FALSE(dict->GetArray("Box")->GetRawValue(0)->AsNumber()->IsInteger());
  CKL_Matrix m = dict->GetMatrix("M");
  EXPECT_TRUE(m.a == 1 && m.b == 2 && m.c == 3 && m.d == 4 && m.e == 5 && m.f == 6);
  CKL_FloatRect none = dict->GetRect("Missing");
  EXPECT_TRUE(none.left == 0 && none.right == 0 && none.bottom == 0 && none.top == 0);
  EXPECT_EQ(dict->GetMatrix("Type").a, 1);
}

TEST(PdfDictionaryTest, EntriesKeepTheirOrderAndRepeatedKeysFindTheFirst) {
  auto dict = Own(CPDF_Dictionary::Create());
  dict->PutInteger("B", 1);
  dict->PutInteger("A", 2);
  dict->PutNoRelease("K", CPDF_Number::Create(3));
  dict->PutNoRelease("K", CPDF_Number::Create(4));
  EXPECT_EQ(dict->GetInteger("K"), 3);

  std::string keys;
  std::string values;
  KL_POSITION position = dict->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = dict->NextEntry(position, key);
    keys += Text(key);
    values += Text(value->GetString());
  }
  EXPECT_EQ(keys, "BAKK");
  EXPECT_EQ(values, "1234");
  EXPECT_EQ(Own(CPDF_Dictionary::Create())->FirstPosition(), nullptr);
}

TEST(PdfDictionaryTest, PutRemoveAndRename) {
  auto dict = Own(CPDF_Dictionary::Create());
  dict->PutInteger("A", 1);
  dict->PutInteger("B", 2);

  dict->RenameKey("A", "B");  // replaces B's value
  EXPECT_FALSE(dict->HasKey("A"));
  EXPECT_EQ(dict->GetInteger("B"), 1);
  EXPECT_EQ(dict->GetCount(), 1);
  dict->RenameKey("B", "C");
  EXPECT_EQ(dict->GetInteger("C"), 1);

  dict->Put("C", nullptr);
  EXPECT_FALSE(dict->HasKey("C"));
  EXPECT_EQ(dict->GetCount(), 0);

  dict->Put("N", CPDF_Null::Create());
  EXPECT_TRUE(dict->HasKey("N"));
  dict->Remove("N");
  EXPECT_FALSE(dict->HasKey("N"));
}

// Dictionaries are written in the order of their entries: a replaced value
// keeps its key's place, a new key takes the first removed place, and of a
// repeated key (from a parser) only the first is replaced or removed.
TEST(PdfDictionaryTest, PutKeepsPlacesAndFillsTheFirstRemovedOne) {
  auto dict = Own(CPDF_Dictionary::Create());
  auto order = [&dict] {
    std::string entries;
    for (KL_POSITION position = dict->FirstPosition(); position;) {
      CKL_ByteString key;
      CPDF_Object* value = dict->NextEntry(position, key);
      entries += Text(key) + "=" + Text(value->GetString()) + " ";
    }
    return entries;
  };
  for (const char* key : {"Type", "Subtype", "BaseFont", "Encoding"}) dict->PutName(key, key);
  dict->PutNoRelease("K", CPDF_Number::Create(1));
  dict->PutNoRelease("K", CPDF_Number::Create(2));
  dict->PutInteger("Subtype", 7);
  dict->PutInteger("K", 3);
  EXPECT_EQ(order(), "Type=Type Subtype=7 BaseFont=BaseFont Encoding=Encoding K=3 K=2 ");
  dict->Put("Type", nullptr);
  dict->Put("BaseFont", nullptr);
  dict->Put("K", nullptr);
  dict->Put("Absent", nullptr);
  EXPECT_EQ(dict->GetCount(), 3);
  EXPECT_EQ(order(), "Subtype=7 Encoding=Encoding K=2 ");
  dict->PutInteger("FirstChar", 32);
  dict->PutInteger("LastChar", 126);
  dict->PutInteger("Widths", 0);
  dict->PutInteger("FontDescriptor", 1);
  EXPECT_EQ(order(),
            "FirstChar=32 Subtype=7 LastChar=126 Encoding=Encoding Widths=0 K=2 FontDescriptor=1 ");
  EXPECT_EQ(dict->GetCount(), 7);
  EXPECT_EQ(dict->GetInteger("K"), 2);
}

// Only the topmost object's flag means anything: it is what an incremental
// save looks at.
TEST(PdfObjectTest, ChangesMarkTheTopmostObject) {
  auto page = Own(CPDF_Dictionary::Create());
  CPDF_Array* annots = CPDF_Array::Create();
  page->Put("Annots", annots);
  CPDF_Dictionary* annot = CPDF_Dictionary::Create();
  annots->Append(annot);
  CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, stream_dict);
  annot->Put("AP", stream);
  annot->PutString("T", "x");
  for (CPDF_Object* object :
       std::initializer_list<CPDF_Object*>{page.get(), annots, annot, stream, stream_dict})
    object->SetModified(false);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nested put", [&] { annot->PutInteger("F", 4); }},
      {"stream dictionary put", [&] { stream_dict->PutName("Subtype", "Form"); }},
      {"array append", [&] { annots->AppendInteger(1); }},
      {"scalar set", [&] { annot->GetRawValue("F")->SetString("5"); }},
      {"wide text", [&] { annot->GetRawValue("T")->SetWideText(u"y"); }},
  };
  for (const Change& change : changes) {
    page->SetModified(false);
    change.apply();
    EXPECT_TRUE(page->IsModified()) << change.what;
    EXPECT_FALSE(annot->IsModified()) << change.what;
    EXPECT_FALSE(annots->IsModified()) << change.what;
    EXPECT_FALSE(stream->IsModified()) << change.what;
    EXPECT_FALSE(stream_dict->IsModified()) << change.what;
  }
}

TEST(PdfDictionaryTest, ChangesThatChangeNothingMarkNothing) {
  auto dict = Own(CPDF_Dictionary::Create());
  CPDF_Object* value = CPDF_Number::Create(1);
  dict->Put("A", value);
  dict->SetModified(false);
  dict->Put("A", value);
  EXPECT_EQ(dict->GetRawValue("A"), value);
  EXPECT_FALSE(dict->IsModified());
  dict->Remove("Missing");
  dict->RenameKey("Missing", "Other");
  EXPECT_FALSE(dict->IsModified());
  dict->Remove("A");
  EXPECT_TRUE(dict->IsModified());
}

TEST(PdfObjectTest, SetWideTextEncodesAndMarksTheString) {
  auto string = Own(CPDF_String::Create("old", true));
  string->SetWideText(u"caf\u00E9");
  EXPECT_EQ(Text(string->GetBytes()), "caf\xE9");
  EXPECT_FALSE(string->IsHex());
  EXPECT_TRUE(string->IsModified());
  EXPECT_EQ(Wide(string->GetWideText()), u"caf\u00E9");

  string->SetWideText(u"\u4E2D");
  EXPECT_EQ(Text(string->GetBytes()), "\xFE\xFF\x4E\x2D");
  EXPECT_EQ(Wide(string->GetWideText()), u"\u4E2D");

  auto name = Own(CPDF_Name::Create("A\x80"));
  EXPECT_EQ(Wide(name->GetWideText()), u"A\u2022");
  name->SetWideText(u"x");  // names keep their bytes
  EXPECT_EQ(Text(name->GetName()), "A\x80");
  EXPECT_TRUE(Own(CPDF_Number::Create(1))->GetWideText().IsEmpty());
  EXPECT_EQ(Wide(Own(CPDF_String::CreateFromWide(u"\u4E2D"))->GetWideText()), u"\u4E2D");
}

TEST(PdfObjectTest, EqualsComparesKindsAndValues) {
  auto MakeArray = [](std::initializer_list<CPDF_Object*> elements) {
    CPDF_Array* array = CPDF_Array::Create();
    for (CPDF_Object* element : elements) array->Append(element);
    return static_cast<CPDF_Object*>(array);
  };
  auto MakeDict = [](std::initializer_list<std::pair<const char*, CPDF_Object*>> entries) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    for (const auto& [key, value] : entries) dict->Put(key, value);
    return static_cast<CPDF_Object*>(dict);
  };
  auto MakeDictWithout = [&](std::initializer_list<std::pair<const char*, CPDF_Object*>> entries,
                             const char* removed) {
    CPDF_Object* dict = MakeDict(entries);
    dict->AsDictionary()->Put(removed, nullptr);
    return dict;
  };
  CPDF_IndirectObjectTable table_a(nullptr);
  CPDF_IndirectObjectTable table_b(nullptr);
  CPDF_IndirectObjectTable* ta = &table_a;
  CPDF_IndirectObjectTable* tb = &table_b;
  struct Case {
    const char* what;
    CPDF_Object* a;
    CPDF_Object* b;
    bool equal;
  };
  const Case cases[] = {
      {"int 3 / real 3.0", CPDF_Number::Create(3), CPDF_Number::CreateFloat(3), false},
      {"0.0 / -0.0", CPDF_Number::CreateFloat(0.0f), CPDF_Number::CreateFloat(-0.0f), false},
      {"int 3 / int 3", CPDF_Number::Create(3), CPDF_Number::Create(3), true},
      {"real / same real", CPDF_Number::CreateFloat(1.5f), CPDF_Number::CreateFloat(1.5f), true},
      {"hex / literal string", CPDF_String::Create("ab", true), CPDF_String::Create("ab"), true},
      {"string / name", CPDF_String::Create("ab"), CPDF_Name::Create("ab"), false},
      {"true / true", CPDF_Boolean::Create(true), CPDF_Boolean::Create(true), true},
      {"true / false", CPDF_Boolean::Create(true), CPDF_Boolean::Create(false), false},
      {"true / 1", CPDF_Boolean::Create(true), CPDF_Number::Create(1), false},
      {"null / null", CPDF_Null::Create(), CPDF_Null::Create(), true},
      {"arrays", MakeArray({CPDF_Number::Create(1), CPDF_Name::Create("X")}),
       MakeArray({CPDF_Number::Create(1), CPDF_Name::Create("X")}), true},
      {"array sizes", MakeArray({CPDF_Number::Create(1)}),
       MakeArray({CPDF_Number::Create(1), CPDF_Number::Create(1)}), false},
      {"array elements", MakeArray({CPDF_Number::Create(1)}),
       MakeArray({CPDF_Number::CreateFloat(1)}), false},
      {"dictionaries", MakeDict({{"A", CPDF_Number::Create(1)}, {"B", CPDF_Null::Create()}}),
       MakeDict({{"B", CPDF_Null::Create()}, {"A", CPDF_Number::Create(1)}}), true},
      {"dictionary counts", MakeDict({{"A", CPDF_Number::Create(1)}}),
       MakeDict({{"A", CPDF_Number::Create(1)}, {"B", CPDF_Number::Create(1)}}), false},
      {"dictionary keys", MakeDict({{"A", CPDF_Number::Create(1)}}),
       MakeDict({{"B", CPDF_Number::Create(1)}}), false},
      {"long keys", MakeDict({{"BitsPerComponent", CPDF_Number::Create(8)}}),
       MakeDict({{"BitsPerComponent", CPDF_Number::Create(8)}}), true},
      {"long keys differing late", MakeDict({{"BitsPerComponent", CPDF_Number::Create(8)}}),
       MakeDict({{"BitsPerComponenT", CPDF_Number::Create(8)}}), false},
      {"a removed entry is not counted",
       MakeDictWithout({{"A", CPDF_Number::Create(1)}, {"Gone", CPDF_Number::Create(2)}}, "Gone"),
       MakeDict({{"A", CPDF_Number::Create(1)}}), true},
      {"a removed entry is not compared",
       MakeDictWithout({{"Gone", CPDF_Number::Create(1)}, {"A", CPDF_Number::Create(2)}}, "Gone"),
       MakeDict({{"Gone", CPDF_Number::Create(2)}}), false},
      {"references to one number", CPDF_Reference::Create(ta, 5), CPDF_Reference::Create(tb, 5),
       true},
      {"references to two numbers", CPDF_Reference::Create(ta, 5), CPDF_Reference::Create(ta, 6),
       false},
  };
  for (const Case& c : cases) {
    auto a = Own(c.a);
    auto b = Own(c.b);
    EXPECT_EQ(a->Equals(b.get()), c.equal) << c.what;
    EXPECT_EQ(b->Equals(a.get()), c.equal) << c.what;
    EXPECT_TRUE(a->Equals(a.get())) << c.what;
    EXPECT_FALSE(a->Equals(nullptr)) << c.what;
  }
}

TEST(PdfObjectTest, ReleaseLeavesIndirectObjectsToTheirOwner) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  dict->PutInteger("A", 1);
  dict->SetObjNum(7);
  dict->Release();
  EXPECT_EQ(dict->GetInteger("A"), 1);
  dict->Destroy();
}

// A name or string made from a copy of its bytes is one block, which
// copies of its text keep after the record is gone, and which a new text
// put in the record does not free.
TEST(PdfObjectTest, CopiedTextsShareTheirRecordsBlockAndOutliveIt) {
  const std::string long_text(300, 'x');
  const struct {
    const char* label;
    bool name;
    std::string bytes;
    bool hex;
  } cases[] = {
      {"name", true, "Annot", false},
      {"string", false, "note 1", false},
      {"hex string", false, "note 1", true},
      {"zero byte inside", false, std::string("a\0b", 3), false},
      {"one byte", true, "A", false},
      {"long", false, long_text, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedTestAllocator allocator;
    const CKL_ByteStringView bytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    CPDF_Object* record = c.name ? static_cast<CPDF_Object*>(CPDF_Name::CreateCopy(bytes))
                                 : CPDF_String::CreateCopy(bytes, c.hex);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(allocator.requests(), 1);
    EXPECT_EQ(Text(record->GetString()), c.bytes);
    if (!c.name) EXPECT_EQ(record->AsString()->IsHex(), c.hex);
    // Equal to the same text made the other way, and copied alike.
    auto other = Own(c.name ? static_cast<CPDF_Object*>(CPDF_Name::Create(CKL_ByteString(bytes)))
                            : CPDF_String::Create(CKL_ByteString(bytes), c.hex));
    EXPECT_TRUE(record->Equals(other.get()));
    auto clone = Own(record->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->Equals(other.get()));
    clone.reset();
    other.reset();
    const int live = allocator.live();

    // A copy of the text keeps the block after the record is released, and
    // the last copy frees it.
    CKL_ByteString kept = record->GetString();
    CKL_ByteString kept_too = kept;
    EXPECT_EQ(allocator.live(), live);
    record->Release();
    EXPECT_EQ(allocator.live(), live);
    EXPECT_EQ(Text(kept), c.bytes);
    kept.Empty();
    EXPECT_EQ(allocator.live(), live);
    EXPECT_EQ(Text(kept_too), c.bytes);
    kept_too += "!";  // a write after the record is gone
    EXPECT_EQ(Text(kept_too), c.bytes + "!");
    kept_too.Empty();
    EXPECT_EQ(allocator.live(), live - 1);

    // A new text put in the record leaves the block in place until the
    // record goes, while an old copy is still read.
    record = c.name ? static_cast<CPDF_Object*>(CPDF_Name::CreateCopy(bytes))
                    : CPDF_String::CreateCopy(bytes, c.hex);
    ASSERT_NE(record, nullptr);
    record->SetString("o");  // short enough to be written over the bytes
    EXPECT_EQ(Text(record->GetString()), "o");
    CKL_ByteString old_text = record->GetString();
    record->SetString("other");
    EXPECT_EQ(Text(record->GetString()), "other");
    EXPECT_EQ(Text(old_text), "o");
    old_text.Empty();
    EXPECT_EQ(Text(record->GetString()), "other");
    if (!c.name) {
      record->SetWideText(u"wide");
      EXPECT_EQ(Wide(record->GetWideText()), u"wide");
    }
    record->Release();
    EXPECT_EQ(allocator.live(), live - 1);

    // Memory running out: no record, nothing kept.
    allocator.FailAll(true);
    EXPECT_EQ(c.name ? static_cast<CPDF_Object*>(CPDF_Name::CreateCopy(bytes))
                     : CPDF_String::CreateCopy(bytes, c.hex),
              nullptr);
    allocator.FailAll(false);
    EXPECT_EQ(allocator.live(), live - 1);
  }
  // The empty text keeps no bytes.
  auto empty_name = Own(CPDF_Name::CreateCopy(CKL_ByteStringView()));
  ASSERT_NE(empty_name, nullptr);
  EXPECT_TRUE(empty_name->GetName().IsEmpty());
  auto empty_string = Own(CPDF_String::CreateCopy(CKL_ByteStringView(), true));
  ASSERT_NE(empty_string, nullptr);
  EXPECT_TRUE(empty_string->GetBytes().IsEmpty());
  EXPECT_TRUE(empty_string->IsHex());
}

#if defined(__SANITIZE_ADDRESS__)
// A record whose block copies of its text keep alive is still reported when
// it is used after its release.
TEST(PdfObjectDeathTest, ARecordReleasedBeforeItsTextIsReportedWhenUsed) {
  EXPECT_DEATH(
      {
        CPDF_Name* name = CPDF_Name::CreateCopy("Annot");
        const CKL_ByteString kept = name->GetName();
        name->Release();
        volatile KL_UINT32 objnum = name->GetObjNum();
        (void)objnum;
      },
      "use-after-poison");
}
#endif

TEST(PdfObjectTest, CloneWithoutResolutionCopiesDeeply) {
  CPDF_IndirectObjectTable table_storage(nullptr);
  CPDF_IndirectObjectTable* table = &table_storage;
  auto source = Own(CPDF_Dictionary::Create());
  source->PutName("Type", "Page");
  source->PutInteger("Count", 3);
  source->PutNumber("Real", 2.5f);
  source->Put("Hex", CPDF_String::Create("ab", true));
  CPDF_Array* array = CPDF_Array::Create();
  array->AppendInteger(1);
  array->Append(CPDF_Null::Create());
  array->AppendReference(table, 4);
  source->Put("Arr", array);
  CPDF_Dictionary* sub = CPDF_Dictionary::Create();
  sub->PutBoolean("K", true);
  source->Put("Sub", sub);
  source->SetObjNum(12);
  source->SetModified(true);

  auto copy = Own(source->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Equals(source.get()));
  EXPECT_EQ(copy->GetObjNum(), 0u);
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_FALSE(copy->IsModified());
  CPDF_Dictionary* dict = copy->AsDictionary();
  EXPECT_TRUE(dict->GetRawValue("Hex")->AsString()->IsHex());
  CPDF_Reference* reference = dict->GetArray("Arr")->GetRawValue(2)->AsReference();
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->GetTable(), table);
  EXPECT_EQ(reference->GetRefObjNum(), 4u);
  EXPECT_EQ(dict->GetArray("Arr")->GetParent(), dict);
  EXPECT_NE(dict->GetDict("Sub"), sub);

  dict->GetDict("Sub")->PutBoolean("K", false);
  EXPECT_EQ(sub->GetBoolean("K", 0), 1);
  EXPECT_FALSE(copy->Equals(source.get()));
  source->SetObjNum(0);
}

// Arrays are copied in batches of elements: the sizes around a batch's end,
// in order, and a copy that runs out of memory anywhere gives null and frees
// all it made.
TEST(PdfObjectTest, CloneCopiesArraysOfAnySizeInOrder) {
  for (KL_INT32 size : {0, 1, 15, 16, 17, 33, 40}) {
    auto source = Own(CPDF_Array::Create());
    for (KL_INT32 i = 0; i < size; ++i) {
      if (i % 5 == 4) {
        CPDF_Dictionary* element = CPDF_Dictionary::Create();
        element->PutInteger("I", i);
        source->Append(element);
      } else {
        source->AppendInteger(i);
      }
    }
    auto copy = Own(source->Clone());
    ASSERT_NE(copy, nullptr) << size;
    CPDF_Array* array = copy->AsArray();
    ASSERT_EQ(array->GetCount(), size);
    EXPECT_TRUE(copy->Equals(source.get())) << size;
    for (KL_INT32 i = 0; i < size; ++i) {
      EXPECT_EQ(array->GetRawValue(i)->GetParent(), array) << size << " " << i;
      EXPECT_NE(array->GetRawValue(i), source->GetRawValue(i));
    }

    int requests = 0;
    {
      ScopedTestAllocator alloc;
      Own(source->Clone());
      requests = alloc.requests();
    }
    for (int n = 0; n < requests; ++n) {
      ScopedTestAllocator alloc;
      alloc.FailOnly(n);
      auto partial = Own(source->Clone());
      EXPECT_EQ(partial, nullptr) << size << " " << n;
      partial.reset();
      EXPECT_EQ(alloc.live(), 0) << size << " " << n;
    }
  }
}

// Reference resolution through an object table.
class PdfReferenceTest : public testing::Test {
 protected:
  // Puts the object into the table under the number; returns it.
  template <typename T>
  T* Hold(KL_UINT32 objnum, T* object) {
    table_.PutObjectAt(objnum, object);
    return object;
  }

  CPDF_IndirectObjectTable table_{nullptr};
};

TEST_F(PdfReferenceTest, PutOfAnIndirectObjectStoresAReference) {
  CPDF_Dictionary* font = Hold(3, CPDF_Dictionary::Create());
  auto page = Own(CPDF_Dictionary::Create());
  page->Put("Font", font, &table_);
  CPDF_Reference* reference = page->GetRawValue("Font")->AsReference();
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->GetTable(), &table_);
  EXPECT_EQ(reference->GetRefObjNum(), 3u);
  EXPECT_EQ(reference->GetParent(), page.get());
  EXPECT_EQ(font->GetParent(), nullptr);
  EXPECT_EQ(page->GetDict("Font"), font);
  EXPECT_EQ(page->GetValue("Font"), font);

  auto array = Own(CPDF_Array::Create());
  array->Append(font, &table_);
  array->InsertAt(0, font, &table_);
  EXPECT_TRUE(array->ReplaceAt(1, font, &table_));
  for (KL_INT32 i = 0; i < 2; ++i) {
    EXPECT_TRUE(array->GetRawValue(i)->IsReference());
    EXPECT_EQ(array->GetDict(i), font);
  }
  page.reset();
  array.reset();
  font->PutName("Type", "Font");  // still alive: the table owns it
  EXPECT_EQ(table_.GetObject(3), font);
}

TEST_F(PdfReferenceTest, AppendAllAddsInOrderAndStoresReferences) {
  CPDF_Dictionary* font = Hold(3, CPDF_Dictionary::Create());
  auto array = Own(CPDF_Array::Create());
  array->AppendInteger(1);
  array->SetModified(false);
  CPDF_Object* objects[] = {CPDF_Number::Create(2), font, CPDF_Name::Create("Three")};
  EXPECT_TRUE(array->AppendAll(objects, 3, &table_));
  ASSERT_EQ(array->GetCount(), 4);
  EXPECT_EQ(array->GetInteger(0), 1);
  EXPECT_EQ(array->GetInteger(1), 2);
  ASSERT_TRUE(array->GetRawValue(2)->IsReference());
  EXPECT_EQ(array->GetDict(2), font);
  EXPECT_EQ(font->GetParent(), nullptr);
  EXPECT_EQ(Text(array->GetString(3)), "Three");
  for (KL_INT32 i = 0; i < 4; ++i) EXPECT_EQ(array->GetRawValue(i)->GetParent(), array.get());
  EXPECT_TRUE(array->IsModified());
  EXPECT_TRUE(array->AppendAll(objects, 0, &table_));
  EXPECT_EQ(array->GetCount(), 4);
  // The rectangle and matrix put as arrays of reals.
  auto dict = Own(CPDF_Dictionary::Create());
  dict->PutMatrix("M", CKL_Matrix(1, 2, 3, 4, 5, 6.5f));
  const CPDF_Array* matrix = dict->GetArray("M");
  ASSERT_TRUE(matrix && matrix->GetCount() == 6);
  EXPECT_EQ(matrix->GetRawValue(5)->GetParent(), matrix);
  EXPECT_FLOAT_EQ(matrix->GetMatrix().f, 6.5f);
}

TEST_F(PdfReferenceTest, AccessorsFollowReferences) {
  Hold(5, CPDF_Number::Create(42));
  Hold(6, CPDF_Reference::Create(&table_, 5));
  Hold(10, CPDF_Boolean::Create(false));
  CPDF_Dictionary* target = Hold(11, CPDF_Dictionary::Create());
  auto dict = Own(CPDF_Dictionary::Create());
  dict->PutReference("Direct", &table_, 5);
  dict->PutReference("Chain", &table_, 6);
  dict->PutReference("False", &table_, 10);
  dict->PutReference("Dict", &table_, 11);
  dict->PutReference("Missing", &table_, 99);
  dict->PutReference("NoTable", nullptr, 5);

  for (const char* key : {"Direct", "Chain"}) {
    EXPECT_EQ(dict->GetInteger(key), 42) << key;
    EXPECT_EQ(dict->GetNumber(key), 42) << key;
    EXPECT_EQ(Text(dict->GetString(key)), "42") << key;
  }
  EXPECT_EQ(dict->GetRawValue("Direct")->GetDirectType(), CPDF_Object::kNumber);
  EXPECT_EQ(dict->GetRawValue("Chain")->GetDirectType(), CPDF_Object::kReference);
  EXPECT_EQ(dict->GetRawValue("Missing")->GetDirectType(), 0);
  EXPECT_EQ(dict->GetRawValue("NoTable")->GetDirectType(), 0);
  // A boolean behind a reference is not a stored boolean.
  EXPECT_EQ(dict->GetBoolean("False", 1), 1);
  EXPECT_EQ(dict->GetInteger("False"), 0);
  EXPECT_EQ(dict->GetDict("Dict"), target);
  EXPECT_EQ(dict->GetRawValue("Dict")->GetDict(), target);
  for (const char* key : {"Missing", "NoTable"}) {
    EXPECT_EQ(dict->GetValue(key), nullptr) << key;
    EXPECT_EQ(dict->GetInteger(key), 0) << key;
    EXPECT_TRUE(dict->GetString(key).IsEmpty()) << key;
  }

  table_.DeleteObject(11);
  EXPECT_EQ(dict->GetDict("Dict"), nullptr);
}

TEST_F(PdfReferenceTest, ReferenceCyclesEnd) {
  Hold(7, CPDF_Reference::Create(&table_, 7));  // refers to itself
  Hold(8, CPDF_Reference::Create(&table_, 9));
  Hold(9, CPDF_Reference::Create(&table_, 8));
  auto dict = Own(CPDF_Dictionary::Create());
  dict->PutReference("Self", &table_, 7);
  dict->PutReference("Loop", &table_, 8);
  auto number = Own(CPDF_Number::Create(1));
  for (const char* key : {"Self", "Loop"}) {
    EXPECT_EQ(dict->GetInteger(key), 0) << key;
    EXPECT_EQ(dict->GetNumber(key), 0) << key;
    EXPECT_TRUE(dict->GetString(key).IsEmpty()) << key;
    EXPECT_EQ(dict->GetRawValue(key)->GetDict(), nullptr) << key;
    EXPECT_FALSE(dict->GetRawValue(key)->Equals(number.get())) << key;
    EXPECT_FALSE(number->Equals(dict->GetRawValue(key))) << key;
    auto copy = Own(dict->GetRawValue(key)->Clone(true));
    ASSERT_NE(copy, nullptr) << key;
    EXPECT_TRUE(copy->IsReference()) << key;
  }
}

TEST_F(PdfReferenceTest, EqualsResolvesAReferenceAgainstAnotherKind) {
  Hold(3, CPDF_Number::Create(3));
  auto reference = Own(CPDF_Reference::Create(&table_, 3));
  auto three = Own(CPDF_Number::Create(3));
  auto four = Own(CPDF_Number::Create(4));
  auto missing = Own(CPDF_Reference::Create(&table_, 30));
  EXPECT_TRUE(reference->Equals(three.get()));
  EXPECT_TRUE(three->Equals(reference.get()));
  EXPECT_FALSE(reference->Equals(four.get()));
  EXPECT_FALSE(missing->Equals(three.get()));
}

TEST_F(PdfReferenceTest, CloneResolvesReferencesOnRequest) {
  CPDF_Dictionary* font = Hold(3, CPDF_Dictionary::Create());
  font->PutName("BaseFont", "Helvetica");
  auto dict = Own(CPDF_Dictionary::Create());
  dict->PutReference("F", &table_, 3);
  CPDF_Array* array = CPDF_Array::Create();
  array->AppendReference(&table_, 99);  // cannot be loaded
  array->AppendInteger(1);
  dict->Put("A", array);

  auto plain = Own(dict->Clone(false));
  EXPECT_TRUE(plain->AsDictionary()->GetRawValue("F")->IsReference());

  auto resolved = Own(dict->Clone(true));
  CPDF_Dictionary* copy = resolved->AsDictionary();
  CPDF_Object* f = copy->GetRawValue("F");
  ASSERT_TRUE(f->IsDictionary());
  EXPECT_NE(f, font);
  EXPECT_TRUE(f->Equals(font));
  EXPECT_EQ(f->GetParent(), copy);
  CPDF_Array* array_copy = copy->GetArray("A");
  ASSERT_EQ(array_copy->GetCount(), 2);
  EXPECT_TRUE(array_copy->GetRawValue(0)->IsNull());
  EXPECT_EQ(array_copy->GetInteger(1), 1);

  auto ref = Own(font->CloneRef(&table_));
  EXPECT_EQ(ref->AsReference()->GetRefObjNum(), 3u);
  auto direct = Own(copy->CloneRef(&table_));
  EXPECT_TRUE(direct->IsDictionary());
}

// A page's Parent leads through Kids back to the page: a resolving copy
// keeps a reference where it would loop.
TEST_F(PdfReferenceTest, CloneEndsOnParentKidsCycles) {
  CPDF_Dictionary* pages = Hold(3, CPDF_Dictionary::Create());
  CPDF_Dictionary* page = Hold(4, CPDF_Dictionary::Create());
  pages->PutName("Type", "Pages");
  CPDF_Array* kids = CPDF_Array::Create();
  kids->AppendReference(&table_, 4);
  pages->Put("Kids", kids);
  page->PutName("Type", "Page");
  page->PutReference("Parent", &table_, 3);

  auto copy = Own(page->Clone(true));
  ASSERT_NE(copy, nullptr);
  CPDF_Dictionary* parent = copy->AsDictionary()->GetRawValue("Parent")->AsDictionary();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Text(parent->GetString("Type")), "Pages");
  CPDF_Reference* back = parent->GetArray("Kids")->GetRawValue(0)->AsReference();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetRefObjNum(), 4u);
  EXPECT_EQ(back->GetTable(), &table_);

  // The same source object reached twice without a loop is copied twice.
  auto holder = Own(CPDF_Array::Create());
  holder->AppendReference(&table_, 3);
  holder->AppendReference(&table_, 3);
  auto twice = Own(holder->Clone(true));
  EXPECT_TRUE(twice->AsArray()->GetRawValue(0)->IsDictionary());
  EXPECT_TRUE(twice->AsArray()->GetRawValue(1)->IsDictionary());
}

}  // namespace
