#include "pdf/document/cpdf_objectparser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace cpdf_objectparser_test {

namespace {

std::string Str(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), s.GetLength());
}
std::string Str(const CKL_ByteStringView& s) { return std::string(s.GetPtr(), s.GetLength()); }

// A reader over a string that counts its reads and can be made to fail.
class TestReader final : public IKL_FileRead {
 public:
  explicit TestReader(std::string data) : data_(std::move(data)) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    ++reads;
    if (fail || !buffer || size == 0 || offset < 0 || offset + size > data_.size()) return 0;
    memcpy(buffer, data_.data() + offset, size);
    return 1;
  }
  using IKL_FileRead::ReadBlock;

  int reads = 0;
  bool fail = false;

 private:
  std::string data_;
};

class ObjectParserTest : public ::testing::Test {
 protected:
  CPDF_ObjectParser& Over(const std::string& text, KL_FILESIZE header_offset = 0) {
    reader_ = std::make_unique<TestReader>(text);
    parser_.Attach(reader_.get(), header_offset);
    return parser_;
  }
  CPDF_ObjectPtr<CPDF_Object> Read(const std::string& text, CPDF_ParseOptions* options = nullptr) {
    Over(text);
    return CPDF_ObjectPtr<CPDF_Object>(parser_.ReadObject(nullptr, 0, 0, 0, options));
  }
  CPDF_ObjectPtr<CPDF_Object> ReadStrict(const std::string& text) {
    Over(text);
    return CPDF_ObjectPtr<CPDF_Object>(parser_.ReadObjectStrict(nullptr, 0, 0, 0, nullptr));
  }
  std::vector<std::string> Words(const std::string& text) {
    Over(text);
    std::vector<std::string> words;
    for (parser_.GetNextWord(); !parser_.GetWord().IsEmpty(); parser_.GetNextWord())
      words.push_back(Str(parser_.GetWord()));
    return words;
  }

  std::unique_ptr<TestReader> reader_;
  CPDF_ObjectParser parser_;
};

TEST_F(ObjectParserTest, Words) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"<</Type/Page>>", {"<<", "/Type", "/Page", ">>"}},
      {"[1 2.5 -3]", {"[", "1", "2.5", "-3", "]"}},
      {"< 41 >", {"<", "41", ">"}},
      {"%comment\r\n12%x\n% y\rR", {"12", "R"}},
      {"a\x80"
       "b",
       {"a", "b"}},
      {std::string("a\0b", 3), {"a", "b"}},
      {"/A#20B/", {"/A#20B", "/"}},
      {"{}()", {"{", "}", "(", ")"}},
      {"obj<<", {"obj", "<<"}},
      {"endstream>", {"endstream", ">"}},
      {"  \t\r\n\f", {}},
      {"%only a comment", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
}

TEST_F(ObjectParserTest, WordNumberFlag) {
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {{"12", true}, {"-.5", true}, {"+", true},  {"1.2.3", true}, {"12a", false},
                        {"R", false}, {"/1", false}, {"(", false}, {"1e5", false},  {"", true}};
  for (const Case& c : cases) {
    bool number = false;
    Over(c.text).ReadWord(number);
    EXPECT_EQ(number, c.number) << c.text;
  }
}

TEST_F(ObjectParserTest, LongWordsKeepTheirFirst256Bytes) {
  std::string letters(300, 'x');
  Over(letters + " next");
  EXPECT_EQ(Str(parser_.ReadKeyword()), std::string(256, 'x'));
  EXPECT_EQ(Str(parser_.ReadKeyword()), "next");

  // The same for a name, and a dictionary key made of one.
  CPDF_ObjectPtr<CPDF_Object> dict = Read("<</" + letters + " 1>>");
  ASSERT_TRUE(dict && dict->IsDictionary());
  EXPECT_EQ(dict->AsDictionary()->GetInteger(CKL_ByteString(std::string(255, 'x').c_str())), 1);
}

TEST_F(ObjectParserTest, ReadUnsigned) {
  Over("17 x -4 4294967296 1.9 +8");
  EXPECT_EQ(parser_.ReadUnsigned(), 17u);
  EXPECT_EQ(parser_.ReadUnsigned(), 0u);
  EXPECT_EQ(parser_.ReadUnsigned(), 0u);
  EXPECT_EQ(parser_.ReadUnsigned(), 0xFFFFFFFFu);
  EXPECT_EQ(parser_.ReadUnsigned(), 1u);
  EXPECT_EQ(parser_.ReadUnsigned(), 8u);
}

TEST_F(ObjectParserTest, SkipToEndOfLineAndWhitespace) {
  Over("abc\r\nX abc\rY abc\nZ");
  parser_.SkipToEndOfLine();
  EXPECT_EQ(parser_.GetPosition(), 5);
  parser_.SkipToEndOfLine();
  EXPECT_EQ(parser_.GetPosition(), 11);  // the byte after a lone CR is put back
  parser_.SkipToEndOfLine();
  EXPECT_EQ(parser_.GetPosition(), 17);

  Over("  %c\n %d\r\n\tq");
  parser_.SkipWhitespace();
  KL_BYTE ch;
  ASSERT_TRUE(parser_.GetNextChar(ch));
  EXPECT_EQ(ch, 'q');
}

// ISO 32000-1, 7.3.4.2 and the escapes around it.
TEST_F(ObjectParserTest, LiteralStrings) {
  struct Case {
    std::string source;
    std::string bytes;
  };
  const Case cases[] = {
      {"(This is a string)", "This is a string"},
      {"(Strings may contain newlines\nand such.)", "Strings may contain newlines\nand such."},
      {"(Strings may contain balanced parentheses ( ) and special characters (*!&}^% and so "
       "on).)",
       "Strings may contain balanced parentheses ( ) and special characters (*!&}^% and so on)."},
      {"()", ""},
      {"(It has zero (0) length.)", "It has zero (0) length."},
      {"(These \\\ntwo strings \\\nare the same.)", "These two strings are the same."},
      {"(a\\\r\nb)", "ab"},
      {"(a\\\rb)", "ab"},
      {"(\\n\\r\\t\\b\\f)", "\n\r\t\b\f"},
      {"(\\\\\\(\\))", "\\()"},
      {"(\\q\\%)", "q%"},
      {"(\\053)", "+"},
      {"(\\53)", "+"},
      {"(\\0053)",
       "\x05"
       "3"},
      {"(\\5x)", "\x05x"},
      {"(\\400)", std::string(1, '\0')},
      {"(\\7\\))", "\x07)"},
      // The byte after a short octal run is ordinary text: here "(" opens a
      // nesting that the last ")" closes, leaving the string unterminated.
      {"(\\1(\\2)", "\x01(\x02)"},
      {"(a\r\nb\rc)", "a\r\nb\rc"},
      {"(unterminated (x", "unterminated (x"},
      {"(\\12", "\n"},
      {"(\\", ""},
  };
  for (const Case& c : cases) {
    CPDF_ObjectPtr<CPDF_Object> object = Read(c.source);
    ASSERT_TRUE(object && object->IsString()) << c.source;
    EXPECT_EQ(Str(object->AsString()->GetBytes()), c.bytes) << c.source;
    EXPECT_FALSE(object->AsString()->IsHex());
  }
  // Reading continues right after the closing parenthesis.
  Over("(a(b)c)d");
  parser_.GetNextWord();
  EXPECT_EQ(Str(parser_.ReadString()), "a(b)c");
  EXPECT_EQ(Str(parser_.ReadKeyword()), "d");
}

TEST_F(ObjectParserTest, HexStrings) {
  struct Case {
    std::string source;
    std::string bytes;
  };
  const Case cases[] = {
      {"<4E6F762073686D6F7A206B6120706F702E>", "Nov shmoz ka pop."},
      {"<901FA3>", "\x90\x1f\xa3"},
      {"<901FA>", "\x90\x1f\xa0"},
      {"<41 42 4>", "AB@"},
      {"<4G1>", "A"},
      {"<\r\n61\t6 2>", "ab"},
      {"<>", ""},
      {"<6162", "ab"},
  };
  for (const Case& c : cases) {
    CPDF_ObjectPtr<CPDF_Object> object = Read(c.source);
    ASSERT_TRUE(object && object->IsString()) << c.source;
    EXPECT_EQ(Str(object->AsString()->GetBytes()), c.bytes) << c.source;
    EXPECT_TRUE(object->AsString()->IsHex());
  }
}

TEST_F(ObjectParserTest, Names) {
  struct Case {
    std::string source;
    std::string name;
  };
  const Case cases[] = {
      {"/Name1", "Name1"},
      {"/A;Name_With-Various***Characters?", "A;Name_With-Various***Characters?"},
      {"/1.2", "1.2"},
      {"/$$", "$$"},
      {"/@pattern", "@pattern"},
      {"/.notdef", ".notdef"},
      {"/Lime#20Green", "Lime Green"},
      {"/paired#28#29parentheses", "paired()parentheses"},
      {"/The_Key_of_F#23_Minor", "The_Key_of_F#_Minor"},
      {"/A#42", "AB"},
      {"/", ""},
      {"/Name(next)", "Name"},
  };
  for (const Case& c : cases) {
    CPDF_ObjectPtr<CPDF_Object> object = Read(c.source);
    ASSERT_TRUE(object && object->IsName()) << c.source;
    EXPECT_EQ(Str(object->AsName()->GetName()), c.name) << c.source;
  }
}

TEST_F(ObjectParserTest, NumbersBooleansAndNull) {
  struct Case {
    const char* source;
    bool integer;
    int value;
    float real;
  };
  const Case numbers[] = {
      {"123", true, 123, 0},       {"43445", true, 43445, 0},
      {"+17", true, 17, 0},        {"-98", true, -98, 0},
      {"0", true, 0, 0},           {"34.5", false, 0, 34.5f},
      {"-3.62", false, 0, -3.62f}, {"+123.6", false, 0, 123.6f},
      {"4.", false, 0, 4},         {"-.002", false, 0, -0.002f},
      {"0.0", false, 0, 0},
  };
  for (const Case& c : numbers) {
    CPDF_ObjectPtr<CPDF_Object> object = Read(c.source);
    ASSERT_TRUE(object && object->IsNumber()) << c.source;
    const CPDF_Number* number = object->AsNumber();
    EXPECT_EQ(number->IsInteger(), c.integer) << c.source;
    if (c.integer)
      EXPECT_EQ(number->GetIntegerValue(), c.value) << c.source;
    else
      EXPECT_FLOAT_EQ(number->GetFloatValue(), c.real) << c.source;
  }

  CPDF_ObjectPtr<CPDF_Object> yes = Read("true");
  CPDF_ObjectPtr<CPDF_Object> no = Read("false");
  ASSERT_TRUE(yes && yes->IsBoolean() && no && no->IsBoolean());
  EXPECT_TRUE(yes->AsBoolean()->GetValue());
  EXPECT_FALSE(no->AsBoolean()->GetValue());
  CPDF_ObjectPtr<CPDF_Object> null = Read("null");
  ASSERT_TRUE(null);
  EXPECT_TRUE(null->IsNull());
}

TEST_F(ObjectParserTest, ReferencesAndObjectHeaders) {
  CPDF_ObjectPtr<CPDF_Object> ref = Read("12 0 R");
  ASSERT_TRUE(ref && ref->IsReference());
  EXPECT_EQ(ref->AsReference()->GetRefObjNum(), 12u);
  EXPECT_EQ(ref->AsReference()->GetTable(), nullptr);

  // The generation is not kept: any second number will do.
  CPDF_ObjectPtr<CPDF_Object> ref2 = Read("7 3 R");
  ASSERT_TRUE(ref2 && ref2->IsReference());
  EXPECT_EQ(ref2->AsReference()->GetRefObjNum(), 7u);

  // "1 0 obj" is the number 1, and the position stays after it.
  CPDF_ObjectPtr<CPDF_Object> number = Read("1 0 obj");
  ASSERT_TRUE(number && number->IsNumber());
  EXPECT_EQ(number->GetInteger(), 1);
  EXPECT_EQ(parser_.GetPosition(), 1);

  CPDF_ObjectPtr<CPDF_Object> two = Read("5 6");
  ASSERT_TRUE(two && two->IsNumber());
  EXPECT_EQ(parser_.GetPosition(), 1);

  // A reference in an array.
  CPDF_ObjectPtr<CPDF_Object> array = Read("[1 0 R 2 3 4 0 R 5]");
  ASSERT_TRUE(array && array->IsArray());
  const CPDF_Array* elements = array->AsArray();
  ASSERT_EQ(elements->GetCount(), 5);
  EXPECT_TRUE(elements->GetRawValue(0)->IsReference());
  EXPECT_EQ(elements->GetInteger(1), 2);
  EXPECT_EQ(elements->GetInteger(2), 3);  // "3 4 0" is no reference
  EXPECT_EQ(elements->GetRawValue(3)->AsReference()->GetRefObjNum(), 4u);
  EXPECT_EQ(elements->GetInteger(4), 5);
}

// The words read after a number to look for "R" are kept and taken again
// when the array goes on: they must read as written, and only from the data
// they were read from.
TEST_F(ObjectParserTest, WordsReadAheadAfterNumbersReadAgainAsWritten) {
  auto describe = [](const CPDF_Object* object) {
    std::string out;
    if (!object || !object->IsArray()) return std::string("not an array");
    const CPDF_Array* array = object->AsArray();
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      const CPDF_Object* element = array->GetRawValue(i);
      if (!out.empty()) out += ' ';
      if (element->IsReference())
        out += "R" + std::to_string(element->AsReference()->GetRefObjNum());
      else if (element->IsNumber())
        out += Str(element->GetString());
      else
        out += "?" + Str(element->GetString());
    }
    return out;
  };
  struct Case {
    std::string text;
    std::string elements;
  } cases[] = {
      {"[1 2 3 4]", "1 2 3 4"},
      {"[1 2 R 3 4 R 5 6 7 R]", "R1 R3 5 R6"},
      {"[1 2%note\r\n 3\t4 0 R 9]", "1 2 3 R4 9"},
      {"[1 2 (x) 3 /N 4 5 R]", "1 2 ?x 3 ?N R4"},
      {"[1 2.5 -3 +4 .5 6]", "1 2.5 -3 4 0.5 6"},
      {"[1 2 3 R]", "1 R2"},
      {"[10 20 30 40 0 obj]", "10 20 30 40 0"},
      // A number longer than a word holds: the words after it still start
      // where its bytes end.
      {"[1 2 " + std::string(300, '0') + " 3 4]", "1 2 0 3 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(Read(c.text).get()), c.elements) << c.text;

  // The same positions in other data read that data.
  EXPECT_EQ(describe(Read("[1 2 3 4]").get()), "1 2 3 4");
  EXPECT_EQ(describe(Read("[5 6 7 R]").get()), "5 R6");
  // Put back after "1 0 obj" and read again word by word.
  Over("1 0 obj 2 0 R");
  CPDF_ObjectPtr<CPDF_Object> number(parser_.ReadObject(nullptr, 0, 0, 0, nullptr));
  ASSERT_TRUE(number && number->IsNumber());
  EXPECT_EQ(Str(parser_.ReadKeyword()), "0");
  EXPECT_EQ(Str(parser_.ReadKeyword()), "obj");
  EXPECT_EQ(parser_.GetPosition(), 7);
  parser_.SetPosition(1);
  bool is_number = false;
  EXPECT_EQ(Str(parser_.ReadWord(is_number)), "0");
  EXPECT_TRUE(is_number);
  EXPECT_EQ(Str(parser_.ReadWord(is_number)), "obj");
  EXPECT_FALSE(is_number);
  CPDF_ObjectPtr<CPDF_Object> ref(parser_.ReadObject(nullptr, 0, 0, 0, nullptr));
  ASSERT_TRUE(ref && ref->IsReference());
  EXPECT_EQ(ref->AsReference()->GetRefObjNum(), 2u);
}

TEST_F(ObjectParserTest, ArraysAndDictionaries) {
  CPDF_ObjectPtr<CPDF_Object> array = Read("[549 3.14 false (Ralph) /SomeName [1 [2]] <</A 1>>]");
  ASSERT_TRUE(array && array->IsArray());
  const CPDF_Array* a = array->AsArray();
  ASSERT_EQ(a->GetCount(), 7);
  EXPECT_EQ(a->GetInteger(0), 549);
  EXPECT_FLOAT_EQ(a->GetNumber(1), 3.14f);
  EXPECT_EQ(Str(a->GetString(3)), "Ralph");
  EXPECT_EQ(Str(a->GetString(4)), "SomeName");
  EXPECT_EQ(a->GetArray(5)->GetArray(1)->GetInteger(0), 2);
  EXPECT_EQ(a->GetDict(6)->GetInteger("A"), 1);
  EXPECT_EQ(a->GetRawValue(5)->GetParent(), a);
  EXPECT_FALSE(array->IsModified());

  CPDF_ObjectPtr<CPDF_Object> dict = Read(
      "<< /Type /Example /Subtype /DictionaryExample /Version 0.01 /IntegerItem 12 "
      "/StringItem (a string) /Subdictionary << /Item1 0.4 /Item2 true /LastItem (not!) "
      "/VeryLastItem (OK) >> >>");
  ASSERT_TRUE(dict && dict->IsDictionary());
  const CPDF_Dictionary* d = dict->AsDictionary();
  EXPECT_EQ(d->GetCount(), 6);
  EXPECT_EQ(Str(d->GetString("Type")), "Example");
  EXPECT_EQ(d->GetInteger("IntegerItem"), 12);
  const CPDF_Dictionary* sub = d->GetDict("Subdictionary");
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->GetBoolean("Item2"), 1);
  EXPECT_EQ(Str(sub->GetString("VeryLastItem")), "OK");
  EXPECT_EQ(sub->GetParent(), d);
  EXPECT_FALSE(dict->IsModified());
  EXPECT_FALSE(sub->IsModified());

  // Keys keep the file's order and are decoded.
  CPDF_ObjectPtr<CPDF_Object> ordered = Read("<</Z 1/A#20B 2/M 3>>");
  std::vector<std::string> keys;
  CKL_ByteString key;
  for (KL_POSITION pos = ordered->AsDictionary()->FirstPosition(); pos;) {
    ordered->AsDictionary()->NextEntry(pos, key);
    keys.push_back(Str(key));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Z", "A B", "M"}));
}

// Arrays are filled a few elements at a time and strings collected in a
// short buffer first: lengths around those steps read whole and in order.
TEST_F(ObjectParserTest, ArraysAndStringsOfEveryLengthReadWhole) {
  for (int count : {0, 1, 7, 8, 9, 16, 17, 40}) {
    std::string source = "[";
    for (int i = 0; i < count; ++i)
      source += i % 3 == 2 ? "/N" + std::to_string(i) + " " : std::to_string(i) + " ";
    CPDF_ObjectPtr<CPDF_Object> array = Read(source + "]");
    ASSERT_TRUE(array && array->IsArray()) << count;
    const CPDF_Array* a = array->AsArray();
    ASSERT_EQ(a->GetCount(), count);
    for (int i = 0; i < count; ++i) {
      if (i % 3 == 2)
        EXPECT_EQ(Str(a->GetString(i)), "N" + std::to_string(i)) << count;
      else
        EXPECT_EQ(a->GetInteger(i), i) << count;
      EXPECT_EQ(a->GetRawValue(i)->GetParent(), a);
    }
    EXPECT_FALSE(array->IsModified());
    // Cut short by the end of the object: what was read stays.
    CPDF_ObjectPtr<CPDF_Object> cut = Read(source + "endobj");
    ASSERT_TRUE(cut && cut->IsArray()) << count;
    EXPECT_EQ(cut->AsArray()->GetCount(), count);
  }
  for (int length : {127, 128, 129, 256, 300}) {
    std::string bytes;
    for (int i = 0; i < length; ++i) bytes += static_cast<char>('a' + i % 26);
    CPDF_ObjectPtr<CPDF_Object> literal = Read("(" + bytes + ")");
    ASSERT_TRUE(literal && literal->IsString()) << length;
    EXPECT_EQ(Str(literal->AsString()->GetBytes()), bytes);
    // An escape across the step, and one unterminated string.
    const std::string escaped = bytes.substr(0, 127) + "\\\\\\051" + bytes.substr(127);
    EXPECT_EQ(Str(Read("(" + escaped + ")")->AsString()->GetBytes()),
              bytes.substr(0, 127) + "\\)" + bytes.substr(127));
    EXPECT_EQ(Str(Read("(" + bytes)->AsString()->GetBytes()), bytes);
    std::string hex;
    for (char c : bytes) {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      hex += kDigits[static_cast<unsigned char>(c) >> 4];
      hex += kDigits[c & 15];
    }
    CPDF_ObjectPtr<CPDF_Object> coded = Read("<" + hex + ">");
    ASSERT_TRUE(coded && coded->IsString()) << length;
    EXPECT_EQ(Str(coded->AsString()->GetBytes()), bytes);
  }
}

// Files key fonts and other resources by the empty name "/".
TEST_F(ObjectParserTest, EmptyNameIsAKey) {
  for (const std::string source : {"<</ 40 /F />>", "<</F/ / 40>>"}) {
    for (bool strict : {false, true}) {
      CPDF_ObjectPtr<CPDF_Object> dict = strict ? ReadStrict(source) : Read(source);
      ASSERT_TRUE(dict && dict->IsDictionary()) << source;
      EXPECT_EQ(dict->AsDictionary()->GetCount(), 2) << source;
      EXPECT_EQ(dict->AsDictionary()->GetInteger(""), 40) << source;
      EXPECT_EQ(Str(dict->AsDictionary()->GetString("F")), "") << source;
    }
  }
}

TEST_F(ObjectParserTest, DamagedArraysAndDictionaries) {
  // An array that runs to the end of the data.
  CPDF_ObjectPtr<CPDF_Object> open = Read("[1 2 3");
  ASSERT_TRUE(open && open->IsArray());
  EXPECT_EQ(open->AsArray()->GetCount(), 3);
  EXPECT_FALSE(ReadStrict("[1 2 3"));
  EXPECT_TRUE(ReadStrict("[1 2 3]"));

  // A key without a value before ">>".
  CPDF_ObjectPtr<CPDF_Object> dict = Read("<</A 1 /B>>");
  ASSERT_TRUE(dict && dict->IsDictionary());
  EXPECT_EQ(dict->AsDictionary()->GetCount(), 1);
  EXPECT_TRUE(dict->AsDictionary()->HasKey("A"));
  EXPECT_FALSE(ReadStrict("<</A 1 /B>>"));

  // A dictionary that runs to the end of the data gives nothing.
  EXPECT_FALSE(Read("<</A 1 /B 2"));
  EXPECT_FALSE(Read("<</A [1 2"));

  // Words that are not keys are skipped; "endobj" ends the dictionary and
  // is left for the caller.
  CPDF_ObjectPtr<CPDF_Object> junk = Read("<</A 1 junk 7 / /B 2 endobj");
  ASSERT_TRUE(junk && junk->IsDictionary());
  EXPECT_EQ(junk->AsDictionary()->GetCount(), 2);
  EXPECT_EQ(Str(parser_.ReadKeyword()), "endobj");

  // An array stops at ">>", which closes the enclosing dictionary.
  CPDF_ObjectPtr<CPDF_Object> nested = Read("<</A [1 2 >> /B 3");
  ASSERT_TRUE(nested && nested->IsDictionary());
  EXPECT_EQ(nested->AsDictionary()->GetArray("A")->GetCount(), 2);
  EXPECT_EQ(Str(parser_.ReadKeyword()), "/B");

  // Misplaced keywords and delimiters are no objects.
  for (const char* word : {"]", ">>", ")", "{", "endobj", "R", "", "   "})
    EXPECT_FALSE(Read(word)) << word;
}

TEST_F(ObjectParserTest, RepeatedKeys) {
  CPDF_ObjectPtr<CPDF_Object> small = Read("<</A 1 /B 2 /A 3>>");
  EXPECT_EQ(small->AsDictionary()->GetCount(), 2);
  EXPECT_EQ(small->AsDictionary()->GetInteger("A"), 3);
  // "AB" and "Ev" share the bit of the parser's mask of keys met: distinct
  // keys, each replaced by its own repeat, in the order first met.
  CPDF_ObjectPtr<CPDF_Object> alike = Read("<</AB 1 /Ev 2 /AB 3 /C 5 /Ev 4>>");
  ASSERT_TRUE(alike && alike->IsDictionary());
  EXPECT_EQ(alike->AsDictionary()->GetCount(), 3);
  EXPECT_EQ(alike->AsDictionary()->GetInteger("AB"), 3);
  EXPECT_EQ(alike->AsDictionary()->GetInteger("Ev"), 4);
  std::string order;
  CKL_ByteStringView key;
  for (KL_POSITION at = alike->AsDictionary()->FirstPosition(); at;) {
    alike->AsDictionary()->NextEntry(at, key);
    order += std::string(key.GetPtr(), key.GetLength()) + " ";
  }
  EXPECT_EQ(order, "AB Ev C ");

  // From the 32nd key on, entries are appended: key 35 repeating key 3
  // gives a second entry, and lookups find the first.
  std::string text = "<<";
  for (int i = 1; i <= 40; ++i) {
    int name = i == 35 ? 3 : i;
    text += "/K" + std::to_string(name) + " " + std::to_string(i) + " ";
  }
  text += ">>";
  CPDF_ObjectPtr<CPDF_Object> large = Read(text);
  ASSERT_TRUE(large && large->IsDictionary());
  EXPECT_EQ(large->AsDictionary()->GetCount(), 40);
  EXPECT_EQ(large->AsDictionary()->GetInteger("K3"), 3);
  EXPECT_EQ(large->AsDictionary()->GetInteger("K40"), 40);

  // The strict reader appends every key.
  CPDF_ObjectPtr<CPDF_Object> strict = ReadStrict("<</A 1 /A 2>>");
  ASSERT_TRUE(strict && strict->IsDictionary());
  EXPECT_EQ(strict->AsDictionary()->GetCount(), 2);
  EXPECT_EQ(strict->AsDictionary()->GetInteger("A"), 1);
}

// Depth of the innermost array in a chain of arrays read from the text.
int ArrayDepth(const CPDF_Object* object) {
  int depth = -1;
  while (object && object->IsArray()) {
    ++depth;
    object = object->AsArray()->GetCount() ? object->AsArray()->GetRawValue(0) : nullptr;
  }
  return depth;
}

TEST_F(ObjectParserTest, NestingLimit) {
  // 33 levels: the innermost array is at depth 32 and is read.
  CPDF_ObjectPtr<CPDF_Object> deep = Read(std::string(33, '[') + std::string(33, ']'));
  EXPECT_EQ(ArrayDepth(deep.get()), 32);
  // 34 levels: the array at depth 33 is not, and its parent ends there.
  CPDF_ObjectPtr<CPDF_Object> deeper = Read(std::string(34, '[') + std::string(34, ']'));
  EXPECT_EQ(ArrayDepth(deeper.get()), 32);

  // An empty array at depth 32 ends at its own "]": its parent keeps the
  // value after it, and every level closes where it should.
  CPDF_ObjectPtr<CPDF_Object> siblings =
      Read(std::string(33, '[') + "] 7" + std::string(32, ']') + " 9]");
  ASSERT_TRUE(siblings && siblings->IsArray());
  EXPECT_EQ(siblings->AsArray()->GetCount(), 1);
  const CPDF_Object* parent = siblings.get();
  for (int i = 0; i < 31; ++i) parent = parent->AsArray()->GetRawValue(0);
  ASSERT_TRUE(parent && parent->IsArray());
  ASSERT_EQ(parent->AsArray()->GetCount(), 2);
  EXPECT_TRUE(parent->AsArray()->GetRawValue(0)->IsArray());
  EXPECT_EQ(parent->AsArray()->GetInteger(1), 7);

  // In a dictionary the too-deep value drops its key.
  std::string dicts;
  for (int i = 0; i < 33; ++i) dicts += "<</K ";
  dicts += "1";
  for (int i = 0; i < 33; ++i) dicts += ">>";
  CPDF_ObjectPtr<CPDF_Object> d = Read(dicts);
  ASSERT_TRUE(d);
  const CPDF_Dictionary* level = d->AsDictionary();
  int levels = 1;
  while (const CPDF_Dictionary* next = level->GetDict("K")) {
    level = next;
    ++levels;
  }
  EXPECT_EQ(levels, 33);
  EXPECT_EQ(level->GetInteger("K"), 0);

  // A hostile depth ends without recursing through it.
  CPDF_ObjectPtr<CPDF_Object> hostile = Read(std::string(200000, '['));
  EXPECT_EQ(ArrayDepth(hostile.get()), 32);
  CPDF_ObjectPtr<CPDF_Object> hostile_dicts = Read(std::string(100000, '<') + "");
  EXPECT_FALSE(hostile_dicts);
}

TEST_F(ObjectParserTest, ObjectTypes) {
  struct Case {
    const char* source;
    KL_BYTE type;
    KL_FILESIZE position;
  };
  const Case cases[] = {
      {"true", CPDF_Object::kBoolean, 4},
      {"7", CPDF_Object::kNumber, 1},
      {"7 0 obj", CPDF_Object::kNumber, 1},
      {"7 0 R", CPDF_Object::kReference, 5},
      {"(x)", CPDF_Object::kString, 1},
      {"<41>", CPDF_Object::kString, 1},
      {"/N", CPDF_Object::kName, 2},
      {"[1 2]", CPDF_Object::kArray, 1},
      {"<</A 1>>", CPDF_Object::kDictionary, 2},
      {"null", CPDF_Object::kNull, 4},
      {"<<>> stream", CPDF_Object::kDictionary, 2},
      {"endobj", 0, 6},
      {">>", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    Over(c.source);
    EXPECT_EQ(parser_.ReadObjectType(), c.type) << c.source;
    EXPECT_EQ(parser_.GetPosition(), c.position) << c.source;
  }
}

// An indirect object "1 0 obj" around the stream, as in a file.
std::string StreamObject(const std::string& dict, const std::string& body) {
  return "1 0 obj\n" + dict + "\nstream\r\n" + body + "\nendstream\nendobj\n";
}

TEST_F(ObjectParserTest, Streams) {
  struct Case {
    std::string dict;
    std::string body;
    std::string data;  // the stream's body as read
    KL_INT32 length;   // the dictionary's Length afterwards
  };
  const std::string body = "0123456789ABCDEFGHIJ";
  const Case cases[] = {
      {"<</Length 20>>", body, body, 20},
      // Length 10 too small: the distance to "endstream", end of line
      // included, becomes the length.
      {"<</Length 10>>", body, body + "\n", 21},
      {"<</Length 25>>", body, body + "\n", 21},
      {"<</Length 500>>", body, body + "\n", 21},
      {"<<>>", body, body + "\n", 21},
      {"<</Length 0>>", "", "", 0},
      {"<</Length (x)>>", "ab", "ab\n", 3},
      // A reference without an object table counts as 0.
      {"<</Length 9 0 R>>", "ab", "ab\n", 3},
      // Binary data holding an "endstream" of its own, with a right Length.
      {"<</Length 20>>", "xxendstreamxxxxxxxxx", "xxendstreamxxxxxxxxx", 20},
  };
  for (const Case& c : cases) {
    std::string text = StreamObject(c.dict, c.body);
    Over(text);
    parser_.SetPosition(8);
    CPDF_ParseOptions options;
    CPDF_ObjectPtr<CPDF_Object> object(parser_.ReadObject(nullptr, 1, 0, 0, &options));
    ASSERT_TRUE(object && object->IsStream()) << c.dict;
    const CPDF_Stream* stream = object->AsStream();
    EXPECT_TRUE(stream->IsMemoryBased());
    EXPECT_EQ(stream->GetDict()->GetParent(), stream);
    EXPECT_FALSE(stream->IsModified());
    ASSERT_EQ(stream->GetRawSize(), c.data.size()) << c.dict;
    if (!c.data.empty()) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->GetRawData()), c.data.size()),
                c.data);
    }
    EXPECT_EQ(stream->GetDict()->GetInteger("Length"), c.length) << c.dict;

    KL_FILESIZE data_start = static_cast<KL_FILESIZE>(text.find("stream\r\n") + 8);
    EXPECT_EQ(options.dict_start, 8);
    EXPECT_EQ(options.dict_end, static_cast<KL_FILESIZE>(8 + c.dict.size()));
    EXPECT_EQ(options.data_start, data_start);
    EXPECT_EQ(options.data_end, data_start + static_cast<KL_FILESIZE>(c.data.size()));
    // "endstream" has been read; "endobj" follows.
    EXPECT_EQ(Str(parser_.ReadKeyword()), "endobj") << c.dict;
  }
}

TEST_F(ObjectParserTest, StreamsThatCannotBeRead) {
  for (const char* length : {"2147483648", "-1", "1073741825"}) {
    Over(StreamObject(std::string("<</Length ") + length + ">>", "data"));
    parser_.SetPosition(8);
    EXPECT_FALSE(CPDF_ObjectPtr<CPDF_Object>(parser_.ReadObject(nullptr, 1, 0, 0, nullptr)))
        << length;
  }
  // Neither "endstream" nor "endobj" after the data.
  EXPECT_FALSE(Read("<</Length 100>> stream\r\nshort"));
  // No "endstream", but an "endobj": the declared length is kept, and runs
  // past the end of the data.
  EXPECT_FALSE(Read("<</Length 100>> stream\r\nshort endobj"));
  // A file read failure is the end of the data.
  Over(StreamObject("<</Length 4>>", "data"));
  parser_.SetPosition(8);
  reader_->fail = true;
  EXPECT_FALSE(CPDF_ObjectPtr<CPDF_Object>(parser_.ReadObject(nullptr, 1, 0, 0, nullptr)));
}

// Streams with a wrong Length search for their end; in a file of many such
// streams the searches must not each read the rest of the file again.
TEST_F(ObjectParserTest, ManyDamagedStreamsReadTheFileOnce) {
  struct Case {
    const char* object;
    const char* tail;
    bool streams;
  };
  const Case cases[] = {
      {"<<>>stream\n", "", false},                       // no end anywhere
      {"<</Length 1>>stream\nxy\n", "endstream", true},  // one end far away
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += c.object;
    text += c.tail;
    Over(text);
    int objects = 0;
    int streams = 0;
    for (;;) {
      KL_FILESIZE before = parser_.GetPosition();
      CPDF_ObjectPtr<CPDF_Object> object(parser_.ReadObject(nullptr, 0, 0, 0, nullptr));
      if (!object && parser_.GetPosition() == before) break;
      ++objects;
      streams += object && object->IsStream();
    }
    EXPECT_GT(objects, 0) << c.object;
    EXPECT_EQ(streams > 0, c.streams) << c.object;
    int windows = static_cast<int>(text.size()) / parser_.GetBufferSize() + 1;
    EXPECT_LT(reader_->reads, 20 * windows) << c.object;
  }
}

TEST_F(ObjectParserTest, StreamEndingAtEndObj) {
  // "endobj" found but no "endstream": the declared length stays.
  CPDF_ObjectPtr<CPDF_Object> object = Read("<</Length 3>> stream\nabcdef endobj");
  ASSERT_TRUE(object && object->IsStream());
  EXPECT_EQ(object->AsStream()->GetRawSize(), 3u);
}

TEST_F(ObjectParserTest, StreamsStayInTheFile) {
  std::string text = "%PDF-1.4\n" + StreamObject("<</Length 10>>", "0123456789ABCDEFGHIJ");
  Over(text, 9);
  parser_.SetFileStreams(true);
  parser_.SetPosition(8);
  CPDF_ParseOptions options;
  CPDF_ObjectPtr<CPDF_Object> object(parser_.ReadObject(nullptr, 1, 3, 0, &options));
  ASSERT_TRUE(object && object->IsStream());
  const CPDF_Stream* stream = object->AsStream();
  EXPECT_FALSE(stream->IsMemoryBased());
  EXPECT_EQ(stream->GetFileReader(), reader_.get());
  EXPECT_EQ(stream->GetFileOffset(), text.find("0123"));
  EXPECT_EQ(stream->GetRawSize(), 21u);
  EXPECT_EQ(stream->GetGeneration(), 3);
  EXPECT_EQ(stream->GetCipher(), nullptr);
  EXPECT_EQ(stream->GetDict()->GetInteger("Length"), 21);
  EXPECT_EQ(options.data_start + 9, static_cast<KL_FILESIZE>(text.find("0123")));
  CPDF_StreamAccessor accessor;
  ASSERT_TRUE(accessor.Load(stream, true));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()),
            "0123456789ABCDEFGHIJ\n");
  EXPECT_EQ(Str(parser_.ReadKeyword()), "endobj");
}

TEST_F(ObjectParserTest, NoStreamDataStopsAfterTheDictionary) {
  Over(StreamObject("<</Length 4>>", "data"));
  parser_.SetPosition(8);
  CPDF_ParseOptions options;
  options.flags = CPDF_ParseOptions::kNoStreamData;
  CPDF_ObjectPtr<CPDF_Object> object(parser_.ReadObject(nullptr, 1, 0, 0, &options));
  ASSERT_TRUE(object && object->IsDictionary());
  EXPECT_EQ(options.dict_end, 21);
  EXPECT_EQ(Str(parser_.ReadKeyword()), "stream");

  // Without the flag a dictionary not followed by "stream" is returned, and
  // the word after it is left.
  CPDF_ObjectPtr<CPDF_Object> plain = Read("<</A 1>> endobj");
  ASSERT_TRUE(plain && plain->IsDictionary());
  EXPECT_EQ(Str(parser_.ReadKeyword()), "endobj");
}

// Bytes are read in windows of the buffer size, not one call per byte;
// backward searches refill windows that end at the byte asked for.
TEST_F(ObjectParserTest, ReadsThroughAWindow) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += std::to_string(i) + " ";
  Over(text);
  int count = 0;
  for (parser_.GetNextWord(); !parser_.GetWord().IsEmpty(); parser_.GetNextWord()) {
    EXPECT_EQ(Str(parser_.GetWord()), std::to_string(count));
    ++count;
  }
  EXPECT_EQ(count, 1000);
  ASSERT_EQ(parser_.GetBufferSize(), CPDF_ModuleRegistry::kDefaultFileBufferSize);
  int windows = static_cast<int>(text.size()) / parser_.GetBufferSize() + 1;
  EXPECT_LE(reader_->reads, windows + 1);

  reader_->reads = 0;
  parser_.SetPosition(static_cast<KL_FILESIZE>(text.size()) - 1);
  ASSERT_TRUE(parser_.FindKeyword("0 1 ", false, false, 0));
  EXPECT_EQ(parser_.GetPosition(), 0);
  EXPECT_LE(reader_->reads, windows + 1);

  // Positions count from the header offset.
  Over("garbageABC obj", 7);
  EXPECT_EQ(Str(parser_.ReadKeyword()), "ABC");
  KL_BYTE ch;
  EXPECT_TRUE(parser_.GetCharAt(0, ch));
  EXPECT_EQ(ch, 'A');
  EXPECT_FALSE(parser_.GetCharAt(7, ch));
  EXPECT_FALSE(parser_.GetCharAt(-1, ch));
  EXPECT_TRUE(parser_.GetCharAtBackward(6, ch));
  EXPECT_EQ(ch, 'j');
  EXPECT_EQ(parser_.GetFileSize(), 14);
}

TEST_F(ObjectParserTest, ReadBlockAndChars) {
  Over("0123456789");
  parser_.SetPosition(2);
  KL_BYTE block[4];
  ASSERT_TRUE(parser_.ReadBlock(block, 4));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 4), "2345");
  EXPECT_EQ(parser_.GetPosition(), 6);
  EXPECT_FALSE(parser_.ReadBlock(block, 5));
  EXPECT_EQ(parser_.GetPosition(), 6);
  ASSERT_TRUE(parser_.ReadChars(block, 4));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 4), "6789");
  EXPECT_FALSE(parser_.ReadChars(block, 1));

  CPDF_ObjectParser detached;
  KL_BYTE ch;
  EXPECT_FALSE(detached.GetNextChar(ch));
  EXPECT_FALSE(CPDF_ObjectPtr<CPDF_Object>(detached.ReadObject(nullptr, 0, 0, 0, nullptr)));
}

TEST_F(ObjectParserTest, FindKeyword) {
  struct Case {
    const char* text;
    KL_FILESIZE start;
    const char* keyword;
    bool whole_word;
    bool forward;
    KL_FILESIZE limit;
    KL_FILESIZE found;  // -1: not found
  };
  const Case cases[] = {
      {"abc endobj xyz", 0, "endobj", false, true, 0, 4},
      {"abc endobj xyz", 5, "endobj", false, true, 0, -1},
      {"xendobj endobj", 0, "endobj", true, true, 0, 8},
      {"endobjx endobj", 0, "endobj", true, true, 0, 8},
      {"xendobj", 0, "endobj", false, true, 0, 1},
      // The limit counts the bytes examined.
      {"abc endobj", 0, "endobj", false, true, 9, -1},
      {"abc endobj", 0, "endobj", false, true, 10, 4},
      // A keyword starting with a delimiter has no word check before it.
      {"x%%EOF", 0, "%%EOF", true, true, 0, 1},
      // Overlapping prefixes are not missed.
      {"%%%EOF", 0, "%%EOF", false, true, 0, 1},
      {"endsendstream", 0, "endstream", false, true, 0, 4},
      {"aaab", 0, "aab", false, true, 0, 1},
      // Backwards: the keyword's last byte is first tried at the start.
      {"startxref 12 startxref 34 %%EOF", 28, "startxref", true, false, 0, 13},
      {"startxref 12 startxref 34 %%EOF", 21, "startxref", true, false, 0, 13},
      {"startxref 12 startxref 34 %%EOF", 20, "startxref", true, false, 0, 0},
      {"startxref 12 startxref 34 %%EOF", 28, "startxref", true, false, 14, -1},
      {"startxref 12 startxref 34 %%EOF", 28, "startxref", true, false, 15, 13},
      {"xstartxref startxref", 19, "startxref", true, false, 0, 11},
      {"xstartxref", 9, "startxref", true, false, 0, -1},
      {"aaab", 3, "aab", false, false, 0, 1},
  };
  for (const Case& c : cases) {
    Over(c.text);
    parser_.SetPosition(c.start);
    bool found = parser_.FindKeyword(c.keyword, c.whole_word, c.forward, c.limit);
    EXPECT_EQ(found, c.found >= 0) << c.text << " / " << c.keyword << " from " << c.start;
    EXPECT_EQ(parser_.GetPosition(), found ? c.found : c.start) << c.text;
  }
}

TEST_F(ObjectParserTest, FindAnyKeywordAndSearchForward) {
  const CKL_ByteStringView keywords("/Form\0stream", 12);
  Over("<</Subtype/Form/Length 3>>stream");
  EXPECT_EQ(parser_.FindAnyKeyword(keywords, true, 0), 0);
  Over("<</Subtype/Image/Length 3>>stream\r\n");
  EXPECT_EQ(parser_.FindAnyKeyword(keywords, true, 0), 1);
  Over("<</Subtype/FormType>>streams stream");
  EXPECT_EQ(parser_.FindAnyKeyword(keywords, true, 0), 1);
  EXPECT_EQ(parser_.GetPosition(), 35);
  Over("<</Subtype/Form>>");
  EXPECT_EQ(parser_.FindAnyKeyword(keywords, true, 10), -1);
  Over("nothing here");
  EXPECT_EQ(parser_.FindAnyKeyword(keywords, false, 0), -1);

  Over("0123 xref 99");
  parser_.SetPosition(2);
  EXPECT_EQ(parser_.SearchForward("xref", 0), 3);
  EXPECT_EQ(parser_.GetPosition(), 9);
  parser_.SetPosition(2);
  EXPECT_EQ(parser_.SearchForward("xref", 5), -1);
  parser_.SetPosition(0);
  EXPECT_EQ(parser_.SearchForward("trailer", 0), -1);
}

TEST_F(ObjectParserTest, IsWholeWord) {
  Over("1 obj2 obj (obj)");
  EXPECT_TRUE(parser_.IsWholeWord(2, "obj") == false);
  EXPECT_TRUE(parser_.IsWholeWord(7, "obj"));
  EXPECT_TRUE(parser_.IsWholeWord(12, "obj"));
  EXPECT_TRUE(parser_.IsWholeWord(0, "1"));
}

TEST(ParseObjectFromStringTest, ParsesOneObject) {
  CPDF_ObjectPtr<CPDF_Object> object(PDF_ParseObjectFromString("<</A [1 2 0 R]>> trailing"));
  ASSERT_TRUE(object && object->IsDictionary());
  EXPECT_EQ(object->GetObjNum(), 0u);
  const CPDF_Object* ref = object->AsDictionary()->GetArray("A")->GetRawValue(1);
  ASSERT_TRUE(ref && ref->IsReference());
  EXPECT_EQ(ref->AsReference()->GetTable(), nullptr);
  EXPECT_EQ(ref->Resolve(), nullptr);
  EXPECT_FALSE(CPDF_ObjectPtr<CPDF_Object>(PDF_ParseObjectFromString("")));
  EXPECT_FALSE(CPDF_ObjectPtr<CPDF_Object>(PDF_ParseObjectFromString("]")));
}

// The fuzz target's seed corpus, run as an ordinary test.
TEST(ObjectParserFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_TEST_DATA "/objectparser_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace

}  // namespace cpdf_objectparser_test
