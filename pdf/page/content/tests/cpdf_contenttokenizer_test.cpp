#include "pdf/page/content/cpdf_contenttokenizer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "pdf/codecs/kl_flate.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

class ContentTokenizerTest : public page_test::PageDataSuite {};

// The object as text with dictionary keys sorted, so that the texts do not
// depend on the dictionary's order.
std::string Text(const CPDF_Object* object) {
  if (!object) return "none";
  switch (object->GetType()) {
    case CPDF_Object::kArray: {
      const CPDF_Array* array = object->AsArray();
      std::string out = "[";
      for (KL_INT32 i = 0; i < array->GetCount(); ++i)
        out += (i ? " " : "") + Text(array->GetRawValue(i));
      return out + "]";
    }
    case CPDF_Object::kDictionary: {
      const CPDF_Dictionary* dict = object->AsDictionary();
      std::map<std::string, std::string> entries;
      CKL_ByteString key;
      for (KL_POSITION pos = dict->FirstPosition(); pos;) {
        const CPDF_Object* value = dict->NextEntry(pos, key);
        entries[std::string(static_cast<const char*>(key))] = Text(value);
      }
      std::string out = "<<";
      for (const auto& [k, v] : entries) out += (out.size() > 2 ? " /" : "/") + k + " " + v;
      return out + ">>";
    }
    case CPDF_Object::kName:
      return "/" + std::string(static_cast<const char*>(object->AsName()->GetName()));
    case CPDF_Object::kString:
      return "(" +
             std::string(static_cast<const char*>(object->AsString()->GetBytes()),
                         object->AsString()->GetBytes().GetLength()) +
             ")";
    case CPDF_Object::kNull:
      return "null";
    default:
      return std::string(static_cast<const char*>(object->GetString()));
  }
}

// The elements of the text, one string each: "n:" number, "k:" keyword,
// "/:" name, "o:" object text (or "o:null-object" when there is none).
std::vector<std::string> Elements(const std::string& text) {
  CPDF_ContentTokenizer tokenizer(reinterpret_cast<const KL_BYTE*>(text.data()),
                                  static_cast<KL_UINT32>(text.size()));
  std::vector<std::string> out;
  for (;;) {
    const CPDF_ContentTokenizer::ElementType type = tokenizer.NextElement();
    const std::string word(tokenizer.GetWord().AsStdView());
    switch (type) {
      case CPDF_ContentTokenizer::kEndOfData:
        return out;
      case CPDF_ContentTokenizer::kNumber:
        out.push_back("n:" + word);
        break;
      case CPDF_ContentTokenizer::kKeyword:
        out.push_back("k:" + word);
        break;
      case CPDF_ContentTokenizer::kName:
        out.push_back("/:" + word);
        break;
      case CPDF_ContentTokenizer::kObject: {
        CPDF_Object* object = tokenizer.GetObject();
        out.push_back(object ? "o:" + Text(object) : "o:null-object");
        break;
      }
    }
  }
}

TEST_F(ContentTokenizerTest, SplitsElements) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"numbers, names, keywords", "1 -2.5 /F1 Tf", {"n:1", "n:-2.5", "/:/F1", "k:Tf"}},
      {"numeric-only words are numbers", "+ . 1.2.3 1a", {"n:+", "n:.", "n:1.2.3", "k:1a"}},
      {"comments between and at the end", "1%x y z\r2 %c\n w%end", {"n:1", "n:2", "k:w"}},
      {"byte 0x80 separates words", std::string("1\x80") + "2\x80w", {"n:1", "n:2", "k:w"}},
      {"literal keywords are objects", "true false null", {"o:true", "o:false", "o:null"}},
      {"a slash before a delimiter is an empty name", "/[", {"/:/", "o:[]"}},
      {"stray closers are null objects",
       ") ] } >",
       {"o:null-object", "o:null-object", "o:null-object", "o:null-object"}},
      {"nested operand array is flattened",
       "[1 [2 3] 4] TJ",
       {"o:[1 2 3]", "n:4", "o:null-object", "k:TJ"}},
      {"dictionaries nest freely",
       "<</A [1 [2]] /B <</C 3>>>> BDC",
       {"o:<</A [1 [2]] /B <</C 3>>>>", "k:BDC"}},
      {"strings end at their closers",
       "(a) (b(c)d) (e\\)f)Tj",
       {"o:(a)", "o:(b(c)d)", "o:(e)f)", "k:Tj"}},
      {"a malformed dictionary is dropped with its bad word",
       "<</A 1 2>> x",
       {"o:null-object", "o:null-object", "k:x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Elements(c.text), c.expected) << c.what;
}

CKL_ByteString StringOf(const std::string& text) {
  CPDF_ContentTokenizer tokenizer(reinterpret_cast<const KL_BYTE*>(text.data()),
                                  static_cast<KL_UINT32>(text.size()));
  EXPECT_EQ(tokenizer.NextElement(), CPDF_ContentTokenizer::kObject);
  CPDF_Object* object = tokenizer.GetObject();
  return object && object->IsString() ? object->AsString()->GetBytes() : CKL_ByteString("<none>");
}

TEST_F(ContentTokenizerTest, ReadsStrings) {
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain bytes",
       "(a b\x80"
       "d)",
       "a b\x80"
       "d"},
      {"empty", "()", ""},
      {"balanced parentheses", "(a(b)c)", "a(b)c"},
      {"an escaped closer", "(a\\)b)", "a)b"},
      {"named escapes", "(\\n\\r\\t\\b\\f\\q\\\\)", "\n\r\t\b\fq\\"},
      {"line continuation with LF", "(ab\\\ncd)", "abcd"},
      {"line continuation with CRLF", "(ab\\\r\ncd)", "abcd"},
      {"four octal digits", "(\\1011)", "A1"},
      {"octal ended by another byte", "(\\53x)", "+x"},
      {"octal truncated to a byte", "(\\777)", "\xFF"},
      {"open octal at the end is dropped", "(a\\12", "a"},
      {"unterminated literal", "(abc", "abc"},
      {"hex digits of either case", "<48 65 6c6C>", "Hell"},
      {"odd hex digit count", "<414>", "A@"},
      {"unterminated hex", "<41", "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(StringOf(c.text)), c.expected) << c.what;
  }
}

TEST_F(ContentTokenizerTest, CutsLongWordsAndStrings) {
  const std::string word(300, 'x');
  const std::vector<std::string> elements = Elements(word + " 1");
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0], "k:" + std::string(256, 'x'));
  const std::string literal = "(" + std::string(40000, 'a') + ")";
  EXPECT_EQ(StringOf(literal).GetLength(), CPDF_ContentTokenizer::kMaxStringSize);
  const std::string hex = "<" + std::string(80000, 'b') + ">";
  EXPECT_EQ(StringOf(hex).GetLength(), CPDF_ContentTokenizer::kMaxStringSize);
}

TEST_F(ContentTokenizerTest, DeepNestingReadsAsMalformed) {
  // 32 levels of dictionaries are kept, 33 read as malformed.
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<</A ";
    text += "1";
    for (int i = 0; i < levels; ++i) text += ">>";
    return text;
  };
  EXPECT_NE(Elements(nested(32))[0], "o:null-object");
  EXPECT_EQ(Elements(nested(33))[0], "o:null-object");
  // A hundred thousand openers end without exhausting the stack.
  const std::string deep(200000, '<');
  CPDF_ContentTokenizer tokenizer(reinterpret_cast<const KL_BYTE*>(deep.data()),
                                  static_cast<KL_UINT32>(deep.size()));
  int elements = 0;
  while (tokenizer.NextElement() != CPDF_ContentTokenizer::kEndOfData) ++elements;
  EXPECT_GT(elements, 0);
}

TEST_F(ContentTokenizerTest, SkipsPathRuns) {
  const struct {
    std::string text;
    std::string rest;  // what follows the skipped run
  } cases[] = {
      {"10 20 l 1 2 3 4 5 6 c 0 0 5 5 re h f", "h f"},
      {"1 2 3 4 v 1 2 3 4 y S", "S"},
      {"1 2 l 3 Tf", "3 Tf"},
      {"1 2 lx", "1 2 lx"},
      {"1 2 m", ""},
      {"1 2", ""},
  };
  for (const auto& c : cases) {
    CPDF_ContentTokenizer tokenizer(reinterpret_cast<const KL_BYTE*>(c.text.data()),
                                    static_cast<KL_UINT32>(c.text.size()));
    tokenizer.SkipPathRun();
    std::string rest = c.text.substr(tokenizer.GetPos());
    rest.erase(0, rest.find_first_not_of(' '));
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

CPDF_Dictionary* DictOf(const std::string& text) {
  CPDF_ContentTokenizer tokenizer(reinterpret_cast<const KL_BYTE*>(text.data()),
                                  static_cast<KL_UINT32>(text.size()));
  CPDF_Object* object = tokenizer.ReadObject(true, false);
  return object ? object->AsDictionary() : nullptr;
}

TEST_F(ContentTokenizerTest, ExpandsAndContractsAbbreviations) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict(
      DictOf("<</W 4 /H 2 /CS /G /BPC 8 /F [/AHx /Fl] /DP [null <</BPC 8 /CS /RGB>>] /IM true>>"));
  ASSERT_TRUE(dict);
  CPDF_ContentTokenizer::ExpandAbbreviations(dict.get());
  EXPECT_EQ(
      Text(dict.get()),
      "<</BitsPerComponent 8 /ColorSpace /DeviceGray /DecodeParms [null <</BitsPerComponent 8 "
      "/ColorSpace /DeviceRGB>>] /Filter [/ASCIIHexDecode /FlateDecode] /Height 2 /ImageMask "
      "true /Width 4>>");
  CPDF_ContentTokenizer::ContractNames(dict.get());
  EXPECT_EQ(Text(dict.get()),
            "<</BPC 8 /CS /G /DP [null <</BPC 8 /CS /RGB>>] /F [/AHx /Fl] /H 2 /IM true /W 4>>");
}

struct InlineResult {
  bool made = false;
  std::string data;
  std::string dict;
  std::string rest;
};

InlineResult ReadInline(CPDF_Document* document, const std::string& dict_text,
                        const std::string& data, bool decode) {
  InlineResult result;
  CPDF_Dictionary* dict = DictOf(dict_text);
  EXPECT_TRUE(dict) << dict_text;
  CPDF_ContentTokenizer::ExpandAbbreviations(dict);
  CPDF_ContentTokenizer tokenizer(reinterpret_cast<const KL_BYTE*>(data.data()),
                                  static_cast<KL_UINT32>(data.size()));
  CPDF_ObjectPtr<CPDF_Stream> stream(tokenizer.ReadInlineImageData(document, dict, decode));
  if (!stream) {
    dict->Release();
    return result;
  }
  result.made = true;
  CPDF_StreamAccessor accessor;
  EXPECT_TRUE(accessor.Load(stream.get(), true));
  result.data = std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
  result.dict = Text(stream->GetDict());
  result.rest = data.substr(tokenizer.GetPos());
  return result;
}

TEST_F(ContentTokenizerTest, ReadsInlineImageData) {
  page_test::TestDocument doc;
  const std::string raw = "ab EI\x01\x02\x03";  // 8 bytes of which "EI" is a part
  const std::string deflated = [] {
    std::string plain(1 << 20, 'z');
    std::vector<KL_BYTE> out(plain.size());
    KL_UINT32 size = static_cast<KL_UINT32>(out.size());
    EXPECT_EQ(KL_Compress(out.data(), &size, reinterpret_cast<const KL_BYTE*>(plain.data()),
                          static_cast<KL_UINT32>(plain.size())),
              0);
    return std::string(reinterpret_cast<const char*>(out.data()), size);
  }();
  const struct {
    const char* what;
    std::string dict;
    std::string data;
    bool decode;
    InlineResult expected;
  } cases[] = {
      {"unfiltered data holding EI reads the expected size",
       "<</W 8 /H 1 /BPC 8 /CS /G>>",
       " " + raw + "\nEI Q",
       false,
       {true, raw, "<</Width 8/Height 1/BitsPerComponent 8/ColorSpace /DeviceGray/Length 8>>",
        "\nEI Q"}},
      {"an image mask counts one bit a pixel",
       "<</W 9 /H 2 /IM true>>",
       " abcdefgh EI",
       false,
       {true, "abcd", "<</Width 9/Height 2/ImageMask true/Length 4>>", "efgh EI"}},
      {"short data takes what is left",
       "<</W 100 /H 100 /BPC 8 /CS /RGB>>",
       " xyz",
       false,
       {true, "xyz", "<</Width 100/Height 100/BitsPerComponent 8/ColorSpace /DeviceRGB/Length 3>>",
        ""}},
      {"negative sizes read nothing",
       "<</W -4 /H 2 /BPC 8 /CS /G>>",
       " abcd EI",
       false,
       {true, "", "<</Width -4/Height 2/BitsPerComponent 8/ColorSpace /DeviceGray/Length 0>>",
        "abcd EI"}},
      {"an overflowing size takes the span",
       "<</W 2147483647 /H 2147483647 /BPC 32 /CS /CMYK>>",
       " abcd",
       false,
       {true, "abcd",
        "<</Width 2147483647/Height 2147483647/BitsPerComponent 32/ColorSpace /DeviceCMYK"
        "/Length 4>>",
        ""}},
      {"AHx without decoding keeps the hex text up to EI",
       "<</W 2 /H 1 /BPC 8 /CS /G /F /AHx>>",
       " 41 42> EI Q",
       false,
       {true, "41 42>",
        "<</Width 2/Height 1/BitsPerComponent 8/ColorSpace /DeviceGray"
        "/Filter /ASCIIHexDecode/Length 6>>",
        " EI Q"}},
      {"AHx with decoding gives the bytes without the filter",
       "<</W 2 /H 1 /BPC 8 /CS /G /F /AHx>>",
       " 41 42> EI Q",
       true,
       {true, "AB", "<</Width 2/Height 1/BitsPerComponent 8/ColorSpace /DeviceGray/Length 2>>",
        " EI Q"}},
      {"filter arrays lose their first filter",
       "<</W 2 /H 1 /BPC 8 /CS /G /F [/A85 /RL] /DP [null null]>>",
       " 5sdp~> EI",
       true,
       {true, "ABC",
        "<</Width 2/Height 1/BitsPerComponent 8/ColorSpace /DeviceGray"
        "/Filter [/RunLengthDecode]/DecodeParms [null]/Length 3>>",
        " EI"}},
      {"a last filter keeps the expected size",
       "<</W 2 /H 1 /BPC 8 /CS /G /F /A85>>",
       " 5sdp~> EI",
       true,
       {true, "AB", "<</Width 2/Height 1/BitsPerComponent 8/ColorSpace /DeviceGray/Length 2>>",
        " EI"}},
      {"an unknown filter with decoding gives an empty image",
       "<</W 2 /H 1 /BPC 8 /CS /G /F /Foo>>",
       " 4142 EI",
       true,
       {true, "",
        "<</Width 2/Height 1/BitsPerComponent 8/ColorSpace /DeviceGray/Filter /Foo"
        "/Length 0>>",
        "4142 EI"}},
      {"flate keeps only the expected size but uses all its bytes",
       "<</W 4 /H 1 /BPC 8 /CS /G /F /Fl>>",
       " " + deflated + "\nEI",
       true,
       {true, "zzzz", "<</Width 4/Height 1/BitsPerComponent 8/ColorSpace /DeviceGray/Length 4>>",
        "\nEI"}},
      {"at the end of the data nothing is made", "<</W 2 /H 1>>", "", false, {}},
  };
  for (const auto& c : cases) {
    const InlineResult got = ReadInline(doc.get(), c.dict, c.data, c.decode);
    EXPECT_EQ(got.made, c.expected.made) << c.what;
    EXPECT_EQ(got.data, c.expected.data) << c.what;
    if (got.made && c.expected.made) {
      CPDF_ObjectPtr<CPDF_Dictionary> expected(DictOf(c.expected.dict));
      EXPECT_EQ(got.dict, Text(expected.get())) << c.what;
    }
    EXPECT_EQ(got.rest, c.expected.rest) << c.what;
  }
}

}  // namespace

namespace {

// The decode of an inline fax image is what finds the end of its data: it
// must stop after the lines the data holds, whatever the image's height.
TEST_F(ContentTokenizerTest, InlineFaxDataEndsAfterItsRows) {
  page_test::TestDocument doc;
  // Group 4, 40 x 10 (a bar over the left half, the right half black from
  // line 5), with its end-of-block code.
  const std::string g4("\x26\xa1\xa3\xff\xf2\x0d\x86\xbf\xe0\x02\x00\x20", 12);
  const struct {
    const char* dict;
    size_t lines;
  } cases[] = {
      // Rows below the Height: the operators after the image were decoded as
      // lines 10 to 19.
      {"<</W 40 /H 20 /IM true /F /CCF /DP <</K -1 /Columns 40 /Rows 10>>>>", 10},
      {"<</W 40 /H 10 /IM true /F /CCF /DP <</K -1 /Columns 40 /Rows 10>>>>", 10},
      {"<</W 40 /H 10 /IM true /F /CCF /DP <</K -1 /Columns 40>>>>", 10},
      {"<</W 40 /H 5 /IM true /F /CCF /DP <</K -1 /Columns 40 /Rows 10>>>>", 5},
  };
  for (const auto& c : cases) {
    const InlineResult got = ReadInline(doc.get(), c.dict, g4 + "\nEI Q 0 0 5 5 re f", true);
    ASSERT_TRUE(got.made) << c.dict;
    EXPECT_EQ(got.data.size(), c.lines * 5) << c.dict;
    EXPECT_NE(got.rest.find("EI Q 0 0 5 5 re f"), std::string::npos) << c.dict << ": " << got.rest;
    if (got.data.size() >= 50) {
      EXPECT_EQ(got.data.substr(0, 5), std::string("\x00\x00\x0f\xff\xff", 5)) << c.dict;
      EXPECT_EQ(got.data.substr(45, 5), std::string(5, '\x00')) << c.dict;
    }
  }
}

TEST_F(ContentTokenizerTest, ReadsInlineJpegData) {
  const std::string path = std::filesystem::temp_directory_path() /
                           ("content_inline_" + std::to_string(getpid()) + ".jpg");
  if (system(("convert -size 2x1 xc:gray50 -quality 100 'jpg:" + path + "' 2>/dev/null").c_str()) !=
      0) {
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
  std::ifstream in(path, std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  ASSERT_FALSE(jpeg.empty());
  page_test::TestDocument doc;
  const std::string dict = "<</W 2 /H 1 /BPC 8 /CS /G /F /DCT>>";
  // Decoded: the samples, the filter gone, the position after the JPEG data.
  const InlineResult decoded = ReadInline(doc.get(), dict, " " + jpeg + "\nEI Q", true);
  EXPECT_EQ(decoded.data, std::string("\x7f\x7f"));
  EXPECT_EQ(decoded.dict.find("Filter"), std::string::npos);
  EXPECT_EQ(decoded.rest, "\nEI Q");
  // Kept encoded: the JPEG bytes up to "EI" with the filter.
  const InlineResult raw = ReadInline(doc.get(), dict, " " + jpeg + "\nEI Q", false);
  EXPECT_EQ(raw.data, jpeg);
  EXPECT_NE(raw.dict.find("/Filter /DCTDecode"), std::string::npos);
  EXPECT_EQ(raw.rest, "\nEI Q");
}

}  // namespace
