// The syntax parser's token sequences.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xfa/foundation/xml/ckl_xmlsyntaxparser.h"
#include "xfa/foundation/xml/tests/xml_test_util.h"

namespace xml_syntax_test {

namespace {

using xml_test::MemoryRead;
using xml_test::StreamPtr;

// "token" or "token:text" for the tokens that carry text, joined by spaces,
// up to and including 254 or 255.
std::string Tokens(const std::string& bytes, KL_UINT16 code_page = 65001) {
  MemoryRead source(bytes);
  StreamPtr stream = xml_test::ReadStream(source);
  if (stream->GetByteOrderMark(nullptr) == 0) stream->SetCodePage(code_page);
  CKL_XMLSyntaxParser* parser = KL_CreateXMLSyntaxParser();
  EXPECT_TRUE(parser->Init(stream.get(), 4096, 64));
  std::string out;
  for (int guard = 0; guard < 10000; ++guard) {
    const KL_INT32 token = parser->DoSyntaxParse();
    if (!out.empty()) out += " ";
    out += std::to_string(token);
    if (token >= 5 && token <= 12) {
      CKL_WideString text;
      parser->GetTextData(text);
      out += ":" + xml_test::Utf8(text);
    }
    if (token == KL_XMLTOKEN_ERROR || token == KL_XMLTOKEN_EOS) break;
  }
  parser->Release();
  return out;
}

TEST(XMLSyntaxTest, TokenSequences) {
  const struct {
    const char* input;
    const char* tokens;
  } cases[] = {
      {"<a>A&amp;B&#x41;&#65;&foo;</a>", "3 7:a 4 10:A&BAA 5:a 255"},
      {"<a>x & y</a>", "3 7:a 4 10:x & y 5:a 255"},
      {"<a b='x&y'/>", "3 7:a 8:b 254"},
      {"<a b=\"1\" c='2'/>", "3 7:a 8:b 9:1 8:c 9:2 5: 255"},
      {"<a>\n  <b/>\n</a>", "3 7:a 4 10:\n   3 7:b 5: 10:\n 5:a 255"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
       "1 6:xml 8:version 9:1.0 8:encoding 9:UTF-8 2 255"},
      {"<?pi some data?>", "1 6:pi 8:some 12:data 2 255"},
      {"<?pi \"quoted part\"?>", "1 6:pi 12:quoted part 2 255"},
      {"<?pi a?b?>", "1 6:pi 12:a?b 2 255"},
      {"<a><!-- x -- y --></a>", "3 7:a 4 5:a 255"},
      {"<a><!-- x ->--></a>", "3 7:a 4 5:a 255"},
      {"<a><![CDATA[x]]y]]></a>", "3 7:a 4 11:x]]y 5:a 255"},
      {"<a><![CDATA[]]></a>", "3 7:a 4 11: 5:a 255"},
      {"<a><![CDATA[if (a < b) s = 'x';]]></a><b/>",
       "3 7:a 4 11:if (a < b) s = 'x'; 5:a 3 7:b 5: 255"},
      {"<a><![CDATA[x]] >]]></a>", "3 7:a 4 11:x]] > 5:a 255"},
      {"<!DOCTYPE a [<!ENTITY e \"v>\">]><a/>", "3 7:a 5: 255"},
      {"</a>", "254"},
      {"<1a/>", "3 254"},
      {"<a b=c/>", "3 7:a 8:b 254"},
      {"<a></b>", "3 7:a 4 5:b 255"},
      {"text only", "255"},
      {"", "255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Tokens(c.input), c.tokens);
  }
}

TEST(XMLSyntaxTest, CharacterReferencesBeyondTheBmp) {
  MemoryRead source("<a>&#x1F600;&#65536;&#x110000;&#0;</a>");
  StreamPtr stream = xml_test::ReadStream(source);
  stream->SetCodePage(65001);
  CKL_XMLSyntaxParser* parser = KL_CreateXMLSyntaxParser();
  ASSERT_TRUE(parser->Init(stream.get(), 4096, 16));
  KL_INT32 token;
  while ((token = parser->DoSyntaxParse()) != KL_XMLTOKEN_TEXT && token < 254) {
  }
  CKL_WideString text;
  parser->GetTextData(text);
  // U+1F600 and U+10000 as pairs; 0x110000 keeps its low 16 bits (0, nothing).
  EXPECT_EQ(xml_test::U16(text), u"\U0001F600\U00010000");
  parser->Release();
}

TEST(XMLSyntaxTest, ByteOrderMarkAndProgress) {
  EXPECT_EQ(Tokens("\xEF\xBB\xBF<a/>"), "3 7:a 5: 255");
  EXPECT_EQ(Tokens(std::string("\xFF\xFE<\0a\0/\0>\0", 10)), "3 7:a 5: 255");
  // Progress runs on the byte position of used-up blocks and ends at 100.
  std::string big = "<r>";
  for (int i = 0; i < 20000; ++i) big += "<e>x</e>";
  big += "</r>";
  MemoryRead source(big);
  StreamPtr stream = xml_test::ReadStream(source);
  stream->SetCodePage(65001);
  CKL_XMLSyntaxParser* parser = KL_CreateXMLSyntaxParser();
  ASSERT_TRUE(parser->Init(stream.get(), 4096, 64));
  KL_INT32 last = 0;
  KL_INT32 token;
  while ((token = parser->DoSyntaxParse()) < 254) {
    const KL_INT32 status = parser->GetStatus();
    ASSERT_GE(status, last);
    ASSERT_LT(status, 100);
    last = status;
  }
  EXPECT_EQ(token, 255);
  EXPECT_GT(last, 90);
  EXPECT_EQ(parser->GetStatus(), 100);
  EXPECT_EQ(parser->GetLastNodeNumber(), 20001);
  parser->Release();
}

}  // namespace

}  // namespace xml_syntax_test
