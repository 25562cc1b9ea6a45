#include "pdf/document/pdf_objecttext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"

namespace pdf_objecttext_test {

namespace {

std::string Str(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), s.GetLength());
}

CKL_ByteString Bytes(const std::string& s) {
  return CKL_ByteString(s.data(), static_cast<int>(s.size()));
}

CPDF_ObjectPtr<CPDF_Object> Parse(const std::string& text) {
  return CPDF_ObjectPtr<CPDF_Object>(
      PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), static_cast<int>(text.size()))));
}

std::string Text(const CPDF_Object* object) {
  CKL_ByteTextBuf buffer;
  PDF_AppendObjectText(buffer, object);
  return Str(buffer.GetByteString());
}

TEST(NameEscapeTest, Unescape) {
  struct Case {
    std::string written;
    std::string name;
  };
  const Case cases[] = {
      {"A#20B", "A B"},
      {"Lime#20Green", "Lime Green"},
      {"paired#28#29parentheses", "paired()parentheses"},
      {"The_Key_of_F#23_Minor", "The_Key_of_F#_Minor"},
      {"A#42", "AB"},
      {"#e9t#C3#A9", "\xe9t\xc3\xa9"},
      // A "#" among the last two bytes stays.
      {"A#2", "A#2"},
      {"A#", "A#"},
      {"#", "#"},
      // Bytes that are no hex digits count as 0.
      {"#zz", std::string(1, '\0')},
      {"#4z", "@"},
      {"##41",
       "\x04"
       "1"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case& c : cases) {
    CKL_ByteStringView view(c.written.data(), static_cast<int>(c.written.size()));
    EXPECT_EQ(Str(PDF_UnescapeName(view)), c.name) << c.written;
    EXPECT_EQ(Str(PDF_UnescapeNameString(Bytes(c.written))), c.name) << c.written;
  }
}

TEST(NameEscapeTest, Escape) {
  struct Case {
    std::string name;
    std::string written;
  };
  const Case cases[] = {
      {"A B#", "A#20B#23"},
      {"\xe9", "#E9"},
      {"Type", "Type"},
      {"a/b(c)[d]<e>{f}%g", "a#2Fb#28c#29#5Bd#5D#3Ce#3E#7Bf#7D#25g"},
      {std::string("\0\t\n\f\r\x80", 6), "#00#09#0A#0C#0D#80"},
      {"1.5+-", "1.5+-"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(PDF_EscapeName(Bytes(c.name))), c.written) << c.name;
}

TEST(NameEscapeTest, UnchangedNamesAreShared) {
  CKL_ByteString plain("FontDescriptor");
  EXPECT_EQ(static_cast<const char*>(PDF_EscapeName(plain)), static_cast<const char*>(plain));
  EXPECT_EQ(static_cast<const char*>(PDF_UnescapeNameString(plain)),
            static_cast<const char*>(plain));
}

TEST(NameEscapeTest, EveryByteSurvivesEscaping) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  CKL_ByteString escaped = PDF_EscapeName(Bytes(all));
  EXPECT_EQ(Str(PDF_UnescapeNameString(escaped)), all);
  // The written form is one name word for the tokenizer.
  for (int i = 0; i < escaped.GetLength(); ++i) EXPECT_TRUE(PDF_IsWordByte(escaped[i])) << i;
}

TEST(ObjectTextTest, WritesEveryKind) {
  struct Case {
    const char* source;
    const char* text;
  };
  const Case cases[] = {
      {"true", " true"},
      {"false", " false"},
      {"null", " null"},
      {"42", " 42"},
      {"-7", " -7"},
      {"4.", " 4"},
      {"-.5", " -0.5"},
      {"3.25", " 3.25"},
      {"(a\\(b\\)\\\\c\nd\re)", "(a\\(b\\)\\\\c\\nd\\re)"},
      {"<41420A>", "<41420A>"},
      {"/Lime#20Green", "/Lime#20Green"},
      {"/Type", "/Type"},
      {"12 0 R", " 12 0 R "},
      {"[1 [2] /N (s) 5 0 R]", "[ 1[ 2]/N(s) 5 0 R ]"},
      {"[]", "[]"},
      {"<</Type/Page/Parent 3 0 R>>", "<</Type/Page/Parent 3 0 R >>"},
      {"<< /A << /B null >> /C [true] >>", "<</A<</B null>>/C[ true]>>"},
      {"<<>>", "<<>>"},
      {"<</Length 3>>stream\r\nabc\r\nendstream", "<</Length 3>>stream\r\nabc\r\nendstream"},
  };
  for (const Case& c : cases) {
    CPDF_ObjectPtr<CPDF_Object> object = Parse(c.source);
    ASSERT_TRUE(object) << c.source;
    EXPECT_EQ(Text(object.get()), c.text) << c.source;
  }
  EXPECT_EQ(Text(nullptr), " null");
}

TEST(ObjectTextTest, KeyHeldTwiceIsWrittenOnceWithTheValueLookupsSee) {
  // Strict parsing and large dictionaries append entries without looking
  // for an equal key; lookups then see the first. Writing both would read
  // back with the second (a fuzzed stream came back with Length -4 and
  // failed to read at all).
  for (int others : {1, 40}) {
    CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
    dict->PutInteger("Length", 0);
    std::string expected = "<</Length 0";
    for (int i = 0; i < others; ++i) {
      const std::string key = "K" + std::to_string(i);
      dict->PutNoRelease(CKL_ByteStringView(key.data(), static_cast<int>(key.size())),
                         CPDF_Number::Create(i));
      expected += "/" + key + " " + std::to_string(i);
    }
    dict->PutNoRelease("Length", CPDF_Number::Create(-4));
    dict->PutNoRelease("K0", CPDF_Number::Create(99));
    EXPECT_EQ(Text(dict.get()), expected + ">>") << others;
    CPDF_ObjectPtr<CPDF_Object> again = Parse(Text(dict.get()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetDict()->GetInteger("Length"), 0);
    EXPECT_EQ(again->GetDict()->GetInteger("K0"), 0);
  }
}

TEST(ObjectTextTest, IndirectMembersAreWrittenAsReferences) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
  CPDF_Number* indirect = CPDF_Number::Create(99);
  indirect->SetObjNum(7);
  dict->PutNoRelease("Size", indirect);
  EXPECT_EQ(Text(dict.get()), "<</Size 7 0 R >>");
  dict->Remove("Size");  // leaves the indirect object alone
  indirect->Destroy();
}

TEST(ObjectTextTest, StreamWithoutDictionary) {
  KL_BYTE* data = KL_AllocN<KL_BYTE>(2);
  data[0] = 'h';
  data[1] = 'i';
  CPDF_ObjectPtr<CPDF_Stream> stream(CPDF_Stream::Create(data, 2, nullptr));
  EXPECT_EQ(Text(stream.get()), "<</Length 2>>stream\r\nhi\r\nendstream");
}

// A stream made in memory keeps the dictionary it was made with: written as
// it is, one without data had no Length and one with a stale Length told
// readers a wrong end. The text states the bytes written; a right Length
// stays as it was.
TEST(ObjectTextTest, RegressionAStreamStatesTheLengthOfItsBytes) {
  const struct {
    const char* name;
    const char* dict;  // null: no dictionary
    const char* data;
    const char* expected;
  } cases[] = {
      {"no data", "<< /Type /EmbeddedFile >>", "",
       "<</Type/EmbeddedFile/Length 0>>stream\r\n\r\nendstream"},
      {"no Length", "<< /Type /X >>", "abc", "<</Type/X/Length 3>>stream\r\nabc\r\nendstream"},
      {"stale Length", "<< /Length 10 /Type /X >>", "abc",
       "<</Type/X/Length 3>>stream\r\nabc\r\nendstream"},
      {"a name for Length", "<< /Length /Three >>", "abc",
       "<</Length 3>>stream\r\nabc\r\nendstream"},
      {"right Length", "<< /Length 3 /Type /X >>", "abc",
       "<</Length 3/Type/X>>stream\r\nabc\r\nendstream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Object> dict = Parse(c.dict);
    ASSERT_TRUE(dict && dict->IsDictionary());
    const size_t size = strlen(c.data);
    KL_BYTE* data = size ? KL_AllocN<KL_BYTE>(size) : nullptr;
    if (size) memcpy(data, c.data, size);
    CPDF_ObjectPtr<CPDF_Stream> stream(
        CPDF_Stream::Create(data, static_cast<KL_UINT32>(size), dict.release()->AsDictionary()));
    const std::string text = Text(stream.get());
    EXPECT_EQ(text, c.expected);
    CPDF_ObjectPtr<CPDF_Object> again = Parse(text);
    ASSERT_TRUE(again && again->IsStream());
    EXPECT_EQ(again->AsStream()->GetRawSize(), size);
  }
}

// What the writer writes, the parser reads back as an equal object; the
// writer normalises numbers ("4." becomes "4", read back as an integer).
TEST(ObjectTextTest, WrittenObjectsParseBackEqual) {
  const char* sources[] = {
      "true",
      "-98",
      "34.5",
      "(These \\\ntwo strings \\\nare the same.)",
      "(Strings may contain balanced parentheses ( ) and special characters (*!&}^% and so on).)",
      "(\\0053\\53\\5x\\q\r\n)",
      "<901FA>",
      "< 4 1 4 2 >",
      "/A;Name_With-Various***Characters?",
      "/paired#28#29parentheses",
      "/#00#FF",
      "[549 3.14 false (Ralph) /SomeName [null [[]]] <<>>]",
      "<< /Type /Example /Subtype /DictionaryExample /Version 0.01 /IntegerItem 12 "
      "/StringItem (a string) /Subdictionary << /Item1 0.4 /Item2 true /LastItem (not!) "
      "/VeryLastItem (OK) >> >>",
      "<</Kids [4 0 R 5 0 R] /Count 2 /Parent 1 0 R>>",
      "<</Length 5 /Filter /FlateDecode>>\nstream\r\nx\x01y\nz\nendstream",
      "<</Length 99>>\nstream\nshort body\nendstream",
      // Whole reals beyond the 32-bit range (the first is the largest float)
      // stay reals.
      "[340282346638528859811704183484516925440.0 -4294967296.0 2147483648.0]",
  };
  for (const char* source : sources) {
    CPDF_ObjectPtr<CPDF_Object> object = Parse(source);
    ASSERT_TRUE(object) << source;
    std::string text = Text(object.get());
    CPDF_ObjectPtr<CPDF_Object> again = Parse(text);
    ASSERT_TRUE(again) << text;
    EXPECT_TRUE(object->Equals(again.get())) << source << "\nwritten as\n" << text;
    EXPECT_EQ(Text(again.get()), text);
  }
  CPDF_ObjectPtr<CPDF_Object> real = Parse("4.");
  CPDF_ObjectPtr<CPDF_Object> written = Parse(Text(real.get()));
  EXPECT_EQ(written->GetInteger(), 4);
  EXPECT_TRUE(written->AsNumber()->IsInteger());
}

TEST(ClampUnitTest, Clamps) {
  struct Case {
    float x;
    float clamped;
  };
  const Case cases[] = {{-0.5f, 0}, {1.5f, 1}, {0.25f, 0.25f}, {0, 0}, {1, 1}, {-0.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(PDF_ClampUnit(c.x), c.clamped) << c.x;
  EXPECT_EQ(PDF_ClampUnit(std::nanf("")), 0);
  EXPECT_EQ(PDF_ClampUnit(INFINITY), 1);
  EXPECT_EQ(PDF_ClampUnit(-INFINITY), 0);
}

}  // namespace

}  // namespace pdf_objecttext_test
