// Categories 61 to 67, 71 and 72 through GetEntry: the object kinds, their
// equality and text, ownership on release, modified marks, and arrays and
// dictionaries with their keys, rectangles and positions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/hft/tests/hft_test_support.h"

namespace hft_pdfobjects_test {

using hft_test::Bytes;
using hft_test::Wide;

using hft_test::O;
HFT_PDFDictionary D(HFT_PDFObject o) { return reinterpret_cast<HFT_PDFDictionary>(o); }

using hft_test::Text;

TEST(HFTPDFObjects, KindsValuesAndText) {
  const struct {
    HFT_PDFObject object;
    int32_t type;
    std::string text;
    int32_t integer;
    float number;
  } cases[] = {
      {HFT_T(PDFBoolean, New)(1), 1, "true", 1, 0},
      {HFT_T(PDFNumber, NewInteger)(-7), 2, "-7", -7, -7},
      {HFT_T(PDFNumber, NewFloat)(-2.7f), 2, "-2.7", -2, -2.7f},
      {HFT_T(PDFNumber, NewFromString)("12"), 2, "12", 12, 12},
      {HFT_T(PDFNumber, NewFromString)("1.5"), 2, "1.5", 1, 1.5f},
      {HFT_T(PDFString, New)("abc", 1), 3, "abc", 0, 0},
      {HFT_T(PDFName, New)("Type"), 4, "Type", 0, 0},
      {HFT_T(PDFNull, New)(), 8, "", 0, 0},
      {HFT_T(PDFObject, ParseFromString)("[1 (x) /N]"), 5, "", 0, 0},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.object, nullptr);
    EXPECT_EQ(HFT_T(PDFObject, GetType)(c.object), c.type) << c.text;
    EXPECT_EQ(HFT_T(PDFObject, GetObjNum)(c.object), 0u);
    EXPECT_EQ(Text(c.object), c.text);
    EXPECT_EQ(HFT_T(PDFObject, GetInteger)(c.object), c.integer) << c.text;
    if (c.type == 2) {
      EXPECT_FLOAT_EQ(HFT_T(PDFObject, GetNumber)(c.object), c.number);
    }
    HFT_T(PDFObject, Release)(c.object);
  }
  EXPECT_EQ(HFT_T(PDFObject, ParseFromString)(""), nullptr);
  EXPECT_EQ(HFT_T(PDFObject, GetDirect)(nullptr), nullptr);
  EXPECT_EQ(HFT_T(PDFObject, GetArray)(nullptr), nullptr);
  HFT_T(PDFObject, SetUnicodeText)(nullptr, u"x", -1);
}

TEST(HFTPDFObjects, NumbersCompareByKindAndBytes) {
  HFT_PDFObject two = HFT_T(PDFNumber, NewInteger)(2);
  HFT_PDFObject real = HFT_T(PDFNumber, NewFloat)(2.0f);
  const int32_t raw = 2;
  HFT_PDFObject copy = HFT_T(PDFNumber, NewFromValue)(1, &raw);
  EXPECT_EQ(HFT_T(PDFNumber, IsEqual)(two, real), 0);
  EXPECT_EQ(HFT_T(PDFObject, IsEqual)(two, real), 0);
  EXPECT_EQ(HFT_T(PDFNumber, IsEqual)(two, copy), 1);
  EXPECT_EQ(HFT_T(PDFNumber, IsInteger)(real), 0);
  Bytes text;
  HFT_T(PDFNumber, GetString)(real, &text.h);
  EXPECT_EQ(text.str(), "2");
  HFT_T(PDFNumber, SetNumber)(two, 0.25f);
  EXPECT_EQ(HFT_T(PDFNumber, IsInteger)(two), 0);
  EXPECT_FLOAT_EQ(HFT_T(PDFNumber, GetFloat)(two), 0.25f);
  EXPECT_EQ(HFT_T(PDFObject, IsModified)(two), 1);
  for (HFT_PDFObject o : {two, real, copy}) HFT_T(PDFObject, Release)(o);
}

TEST(HFTPDFObjects, StringsNamesAndUnicodeText) {
  HFT_PDFObject a = HFT_T(PDFString, New)("", 0);
  HFT_PDFObject b = HFT_T(PDFString, New)(nullptr, 1);
  EXPECT_EQ(HFT_T(PDFString, IsEqual)(a, b), 1);  // the hex flag is not compared
  HFT_T(PDFString, SetHex)(a, 1);
  EXPECT_EQ(HFT_T(PDFString, IsHex)(a), 1);
  EXPECT_EQ(HFT_T(PDFObject, IsModified)(a), 0);

  HFT_PDFObject doc = HFT_T(PDFString, NewFromUnicode)(u"caf\u00e9");
  Bytes bytes;
  HFT_T(PDFString, GetString)(doc, &bytes.h);
  EXPECT_EQ(bytes.str(), "caf\xe9");
  HFT_PDFObject utf16 = HFT_T(PDFString, NewFromUnicode)(u"\u4e2d");
  HFT_T(PDFString, GetString)(utf16, &bytes.h);
  EXPECT_EQ(bytes.str(), std::string("\xfe\xff\x4e\x2d", 4));
  Wide wide;
  HFT_T(PDFObject, GetUnicodeText)(utf16, &wide.h);
  EXPECT_EQ(wide.str(), u"\u4e2d");

  // Length 2 of a longer text.
  HFT_T(PDFObject, SetUnicodeText)(a, u"xyz", 2);
  HFT_T(PDFString, GetString)(a, &bytes.h);
  EXPECT_EQ(bytes.str(), "xy");

  // Names, numbers and arrays are left alone.
  HFT_PDFObject name = HFT_T(PDFName, New)("N");
  HFT_PDFObject number = HFT_T(PDFNumber, NewInteger)(4);
  HFT_PDFObject array = O(HFT_T(PDFArray, New)());
  for (HFT_PDFObject o : {name, number, array}) {
    const std::string before = Text(o);
    HFT_T(PDFObject, SetUnicodeText)(o, u"changed", -1);
    EXPECT_EQ(Text(o), before);
    EXPECT_EQ(HFT_T(PDFObject, IsModified)(o), 0);
  }
  HFT_PDFObject other = HFT_T(PDFName, New)("N");
  EXPECT_EQ(HFT_T(PDFName, IsEqual)(name, other), 1);
  for (HFT_PDFObject o : {a, b, doc, utf16, name, number, array, other})
    HFT_T(PDFObject, Release)(o);
}

TEST(HFTPDFObjects, UnicodeTextOnAStreamDropsItsFilters) {
  HFT_PDFStream stream = HFT_T(PDFStream, New)();
  HFT_PDFDictionary dict = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetName)(dict, "Filter", "FlateDecode");
  HFT_T(PDFDictionary, SetInteger)(dict, "DecodeParms", 1);
  HFT_T(PDFStream, Reset)(stream, "zz", 2, dict);
  HFT_T(PDFObject, SetUnicodeText)(O(stream), u"hi", -1);
  EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(dict, "Filter"), 0);
  EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(dict, "DecodeParms"), 0);
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(dict, "Length"), 2);
  char data[2] = {};
  EXPECT_EQ(HFT_T(PDFStream, ReadRawData)(stream, 0, data, 2), 1);
  EXPECT_EQ(std::string(data, 2), "hi");
  HFT_T(PDFObject, Release)(O(stream));
}

TEST(HFTPDFObjects, ModifiedMarksAndContainers) {
  HFT_PDFDictionary top = HFT_T(PDFDictionary, New)();
  HFT_PDFArray child = HFT_T(PDFArray, New)();
  HFT_T(PDFDictionary, SetAt)(top, "A", O(child));
  HFT_T(PDFArray, AddInteger)(child, 1);
  HFT_PDFObject element = HFT_T(PDFArray, GetElement)(child, 0);
  EXPECT_EQ(HFT_T(PDFObject, GetContainer)(element), O(child));
  EXPECT_EQ(HFT_T(PDFObject, GetContainer)(O(child)), O(top));

  HFT_T(PDFObject, SetModified)(O(top), 0);
  HFT_T(PDFObject, SetModified)(element, 0x101);  // the low byte only
  EXPECT_EQ(HFT_T(PDFObject, IsModified)(element), 1);
  EXPECT_EQ(HFT_T(PDFObject, IsModified)(O(top)), 0);
  HFT_T(PDFObject, SetModified)(element, 0x100);
  EXPECT_EQ(HFT_T(PDFObject, IsModified)(element), 0);

  HFT_T(PDFObject, SetString)(element, "9");
  EXPECT_EQ(HFT_T(PDFObject, IsModified)(O(top)), 1);
  EXPECT_EQ(HFT_T(PDFObject, GetInteger)(element), 9);

  HFT_T(PDFObject, SetContainer)(element, nullptr);
  EXPECT_EQ(HFT_T(PDFObject, GetContainer)(element), nullptr);
  HFT_T(PDFObject, SetContainer)(element, O(child));
  HFT_T(PDFObject, Release)(O(top));
}

TEST(HFTPDFObjects, ReferencesTablesAndRelease) {
  HFT_PDFDocument doc = HFT_T(PDFDocument, New)();
  HFT_PDFDocument other = HFT_T(PDFDocument, New)();
  ASSERT_NE(doc, nullptr);
  HFT_PDFDictionary held = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetInteger)(held, "V", 5);
  const uint32_t number = HFT_T(PDFDocument, AddIndirectObject)(doc, O(held));
  ASSERT_NE(number, 0u);
  EXPECT_EQ(HFT_T(PDFDocument, AddIndirectObject)(doc, O(held)), number);

  // Release leaves an indirect object with its table.
  HFT_T(PDFObject, Release)(O(held));
  EXPECT_EQ(HFT_T(PDFDocument, GetIndirectObject)(doc, number), O(held));

  HFT_PDFObject ref = HFT_T(PDFReference, New)(doc, number);
  HFT_PDFObject elsewhere = HFT_T(PDFReference, New)(other, number);
  HFT_PDFObject loose = HFT_T(PDFReference, New)(nullptr, number);
  EXPECT_EQ(HFT_T(PDFReference, IsEqual)(ref, elsewhere), 1);
  EXPECT_EQ(HFT_T(PDFObject, GetDirect)(ref), O(held));
  EXPECT_EQ(HFT_T(PDFObject, GetDirect)(loose), nullptr);
  EXPECT_EQ(HFT_T(PDFObject, GetDirectType)(ref), 6);
  EXPECT_EQ(HFT_T(PDFObject, GetDict)(ref), held);
  EXPECT_EQ(Text(HFT_T(PDFDictionary, GetElement)(held, "V")), "5");

  // CloneRef: a reference for an indirect object, a copy for a direct one.
  HFT_PDFObject again = HFT_T(PDFObject, CloneRef)(O(held), doc);
  EXPECT_EQ(HFT_T(PDFObject, GetType)(again), 9);
  EXPECT_EQ(HFT_T(PDFReference, GetObjNum)(again), number);
  HFT_PDFObject deep = HFT_T(PDFObject, Clone)(ref, 1);
  EXPECT_EQ(HFT_T(PDFObject, GetType)(deep), 6);
  EXPECT_EQ(HFT_T(PDFObject, IsEqual)(deep, O(held)), 1);

  HFT_T(PDFReference, SetRefInTable)
  (loose, reinterpret_cast<HFT_PDFObjectTable>(HFT_T(PDFDocument, GetParser)(doc)), 0);
  HFT_T(PDFReference, SetRef)(loose, doc, number);
  EXPECT_EQ(HFT_T(PDFObject, GetDirect)(loose), O(held));

  // A freed number: the table reports it without loading anything.
  HFT_T(PDFDocument, ReleaseIndirectObject)(doc, number);
  EXPECT_EQ(HFT_T(PDFObject, GetDirectType)(ref), 0);
  EXPECT_EQ(HFT_T(PDFObject, GetDirect)(ref), nullptr);

  for (HFT_PDFObject o : {ref, elsewhere, loose, again, deep}) HFT_T(PDFObject, Release)(o);
  HFT_T(PDFDocument, Destroy)(doc);
  HFT_T(PDFDocument, Destroy)(other);
}

TEST(HFTPDFArrays, ElementsRectsAndOwnership) {
  HFT_PDFArray array = HFT_T(PDFArray, New)();
  for (int32_t v : {10, 20, 30, 40}) HFT_T(PDFArray, AddInteger)(array, v);
  const HFT_FloatRect rect = HFT_T(PDFArray, GetRect)(array);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 20);
  EXPECT_EQ(rect.right, 30);
  EXPECT_EQ(rect.top, 40);
  const HFT_Matrix identity = HFT_T(PDFArray, GetMatrix)(array);
  EXPECT_EQ(identity.a, 1);
  EXPECT_EQ(identity.e, 0);

  // SetAt at the count does nothing and leaves the object the caller's.
  HFT_PDFObject mine = HFT_T(PDFName, New)("Mine");
  HFT_T(PDFArray, SetAt)(array, 4, mine);
  EXPECT_EQ(HFT_T(PDFArray, GetCount)(array), 4);
  EXPECT_EQ(HFT_T(PDFObject, GetContainer)(mine), nullptr);
  HFT_T(PDFArray, SetAt)(array, 0, mine);
  EXPECT_EQ(HFT_T(PDFArray, GetElement)(array, 0), mine);
  EXPECT_EQ(HFT_T(PDFObject, GetContainer)(mine), O(array));
  HFT_T(PDFArray, InsertAt)(array, 1, HFT_T(PDFBoolean, New)(0));
  HFT_T(PDFArray, RemoveAt)(array, 9);
  HFT_T(PDFArray, RemoveAt)(array, 2);
  EXPECT_EQ(HFT_T(PDFArray, GetCount)(array), 4);
  EXPECT_EQ(HFT_T(PDFArray, GetElement)(array, -1), nullptr);
  EXPECT_EQ(HFT_T(PDFArray, GetElement)(array, 4), nullptr);

  HFT_T(PDFArray, AddString)(array, "abcdef", -1);
  HFT_T(PDFArray, AddString)(array, "a\0bcd", 3);
  HFT_T(PDFArray, AddNumber)(array, 2.5f);
  HFT_T(PDFArray, AddName)(array, "Nm");
  Bytes text;
  HFT_T(PDFArray, GetString)(array, 4, &text.h);
  EXPECT_EQ(text.str(), "abcdef");
  HFT_T(PDFArray, GetString)(array, 5, &text.h);
  EXPECT_EQ(text.str(), std::string("a\0b", 3));
  HFT_T(PDFArray, GetString)(array, 99, &text.h);
  EXPECT_EQ(text.str(), "");
  EXPECT_FLOAT_EQ(HFT_T(PDFArray, GetFloat)(array, 6), 2.5f);
  EXPECT_EQ(HFT_T(PDFArray, GetInteger)(array, 6), 2);

  HFT_PDFArray copy = reinterpret_cast<HFT_PDFArray>(HFT_T(PDFObject, Clone)(O(array), 0));
  EXPECT_EQ(HFT_T(PDFArray, IsEqual)(array, copy), 1);
  HFT_T(PDFArray, RemoveAt)(copy, 0);
  EXPECT_EQ(HFT_T(PDFArray, IsEqual)(array, copy), 0);
  HFT_T(PDFObject, Release)(O(copy));
  HFT_T(PDFObject, Release)(O(array));
}

TEST(HFTPDFArrays, IndirectObjectsAndReferenceEntries) {
  HFT_PDFDocument doc = HFT_T(PDFDocument, New)();
  HFT_PDFDictionary held = HFT_T(PDFDictionary, New)();
  const uint32_t number = HFT_T(PDFDocument, AddIndirectObject)(doc, O(held));
  HFT_PDFArray array = HFT_T(PDFArray, New)();
  // Without a table the reference resolves to nothing.
  HFT_T(PDFArray, Add)(array, O(held));
  HFT_T(PDFArray, AddReferenceToObject)(array, doc, O(held));
  HFT_T(PDFArray, AddReference)(array, doc, number);
  HFT_T(PDFArray, AddReference)(array, nullptr, number);
  ASSERT_EQ(HFT_T(PDFArray, GetCount)(array), 4);
  EXPECT_EQ(HFT_T(PDFObject, GetType)(HFT_T(PDFArray, GetElement)(array, 0)), 9);
  EXPECT_EQ(HFT_T(PDFArray, GetDirectElement)(array, 0), nullptr);
  EXPECT_EQ(HFT_T(PDFArray, GetDirectElement)(array, 1), O(held));
  EXPECT_EQ(HFT_T(PDFArray, GetDict)(array, 2), held);
  EXPECT_EQ(HFT_T(PDFArray, GetDict)(array, 3), nullptr);
  HFT_T(PDFObject, Release)(O(array));
  EXPECT_EQ(HFT_T(PDFDocument, GetIndirectObject)(doc, number), O(held));
  HFT_T(PDFDocument, Destroy)(doc);
}

TEST(HFTPDFDictionaries, KeysValuesAndMisses) {
  HFT_PDFDictionary dict = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetInteger)(dict, "One", 1);
  HFT_T(PDFDictionary, SetBoolean)(dict, "Yes", 1);
  HFT_T(PDFDictionary, SetNumber)(dict, "Half", 0.5f);
  HFT_T(PDFDictionary, SetName)(dict, "Type", "Thing");
  Bytes value("bytes");
  HFT_T(PDFDictionary, SetString)(dict, "S", value.h);
  HFT_T(PDFDictionary, SetRect)(dict, "R", HFT_FloatRect{10, 20, 30, 40});
  HFT_T(PDFDictionary, SetMatrix)(dict, "M", HFT_Matrix{1, 2, 3, 4, 5, 6});
  HFT_T(PDFDictionary, SetAt)(dict, nullptr, HFT_T(PDFNumber, NewInteger)(3));

  EXPECT_EQ(HFT_T(PDFDictionary, GetBoolean)(dict, "One"), 0);  // only booleans count
  EXPECT_EQ(HFT_T(PDFDictionary, GetBoolean)(dict, "Yes"), 1);
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(dict, ""), 3);
  EXPECT_EQ(HFT_T(PDFDictionary, GetIntegerDefault)(dict, "None", -4), -4);
  EXPECT_EQ(HFT_T(PDFDictionary, GetIntegerDefault)(dict, "One", -4), 1);
  EXPECT_FLOAT_EQ(HFT_T(PDFDictionary, GetFloat)(dict, "Half"), 0.5f);
  EXPECT_EQ(HFT_T(PDFDictionary, GetNumber)(dict, "None"), 0);
  Bytes text;
  HFT_T(PDFDictionary, GetString)(dict, "S", &text.h);
  EXPECT_EQ(text.str(), "bytes");
  HFT_T(PDFDictionary, GetString)(dict, "None", &text.h);
  EXPECT_EQ(text.str(), "");
  Wide wide;
  HFT_T(PDFDictionary, GetUnicodeText)(dict, "S", &wide.h);
  EXPECT_EQ(wide.str(), u"bytes");
  EXPECT_EQ(Text(HFT_T(PDFDictionary, GetElement)(dict, "R")), "");
  HFT_PDFArray r = HFT_T(PDFDictionary, GetArray)(dict, "R");
  ASSERT_NE(r, nullptr);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(HFT_T(PDFArray, GetInteger)(r, i), 10 * (i + 1)) << i;
  const HFT_FloatRect back = HFT_T(PDFDictionary, GetRect)(dict, "R");
  EXPECT_EQ(back.bottom, 20);
  EXPECT_EQ(back.right, 30);
  const HFT_Matrix m = HFT_T(PDFDictionary, GetMatrix)(dict, "M");
  EXPECT_EQ(m.b, 2);
  EXPECT_EQ(m.f, 6);
  EXPECT_EQ(HFT_T(PDFDictionary, GetMatrix)(dict, "None").d, 1);
  EXPECT_EQ(HFT_T(PDFDictionary, GetRect)(dict, "None").top, 0);
  EXPECT_EQ(HFT_T(PDFDictionary, GetDict)(dict, "One"), nullptr);
  EXPECT_EQ(HFT_T(PDFDictionary, GetStream)(dict, "One"), nullptr);

  HFT_T(PDFDictionary, ReplaceKey)(dict, "One", "Uno");
  EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(dict, "One"), 0);
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(dict, "Uno"), 1);

  // SetAt with the stored object does nothing; a null object removes.
  HFT_PDFObject stored = HFT_T(PDFDictionary, GetElement)(dict, "Type");
  HFT_T(PDFDictionary, SetAt)(dict, "Type", stored);
  EXPECT_EQ(HFT_T(PDFDictionary, GetElement)(dict, "Type"), stored);
  HFT_T(PDFDictionary, SetAt)(dict, "Type", nullptr);
  EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(dict, "Type"), 0);

  HFT_PDFDictionary copy = D(HFT_T(PDFObject, Clone)(O(dict), 0));
  EXPECT_EQ(HFT_T(PDFDictionary, IsEqual)(dict, copy), 1);
  HFT_T(PDFObject, Release)(O(copy));
  HFT_T(PDFObject, Release)(O(dict));
}

TEST(HFTPDFDictionaries, IterationRemovalAndDuplicateKeys) {
  HFT_PDFDictionary dict = HFT_T(PDFDictionary, New)();
  EXPECT_EQ(HFT_T(PDFDictionary, GetStartPosition)(dict), nullptr);
  HFT_Position none = nullptr;
  Bytes key;
  EXPECT_EQ(HFT_T(PDFDictionary, GetNextElement)(dict, &none, &key.h), nullptr);
  for (const char* k : {"A", "B", "C"}) HFT_T(PDFDictionary, SetInteger)(dict, k, k[0]);
  HFT_T(PDFDictionary, RemoveAt)(dict, "B");
  HFT_T(PDFDictionary, AddValue)(dict, "A", HFT_T(PDFNumber, NewInteger)(99));
  EXPECT_EQ(HFT_T(PDFDictionary, GetCount)(dict), 3);
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(dict, "A"), 'A');  // the first entry

  std::string walk;
  HFT_Position at = HFT_T(PDFDictionary, GetStartPosition)(dict);
  while (at) {
    HFT_PDFObject value = HFT_T(PDFDictionary, GetNextElement)(dict, &at, &key.h);
    walk += key.str() + "=" + Text(value) + ";";
  }
  EXPECT_EQ(walk, "A=65;C=67;A=99;");
  HFT_T(PDFObject, Release)(O(dict));
}

}  // namespace hft_pdfobjects_test
