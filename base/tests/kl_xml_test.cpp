#include "base/kl_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

namespace kl_xml_test {

namespace {

std::string Str(const CKL_ByteString& bytes) { return std::string(bytes, bytes.GetLength()); }

CKL_WideString Wide(const char* utf8) { return CKL_WideString::FromUTF8(utf8); }

TEST(XmlEscaping, SplitsQualifiedNames) {
  struct Case {
    const char* qualified;
    const char* space;
    const char* name;
  };
  const Case cases[] = {{"a", "", "a"},  {"p:a", "p", "a"}, {"p:a:b", "p", "a:b"},
                        {":a", "", "a"}, {"p:", "p", ""},   {"", "", ""}};
  for (const Case& c : cases) {
    CKL_ByteStringView space("stale"), name("stale");
    KL_XML_SplitQualifiedName(c.qualified, space, name);
    EXPECT_EQ(std::string(space.AsStdView()), c.space) << c.qualified;
    EXPECT_EQ(std::string(name.AsStdView()), c.name) << c.qualified;
  }
}

TEST(XmlEscaping, ByteClasses) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const bool letter =
        (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0x80 && b <= 0xFD);
    const bool digit = b >= '0' && b <= '9';
    EXPECT_EQ(KL_XML_IsSpace(b), b <= 0x20 || b >= 0xFE);
    EXPECT_EQ(KL_XML_IsLetter(b), letter);
    EXPECT_EQ(KL_XML_IsDigit(b), digit);
    EXPECT_EQ(KL_XML_IsNameIntro(b), letter || b == ':' || b == '_');
    EXPECT_EQ(KL_XML_IsNameChar(b), letter || digit || b == '-' || b == '.' || b == '_');
    EXPECT_EQ(KL_XML_IsHexChar(b), digit || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'));
  }
}

TEST(XmlEscaping, EntityTable) {
  struct Case {
    char16_t ch;
    const char* entity;
  };
  const Case cases[] = {
      {0x00, "&#x00;"}, {0x09, "&#x09;"}, {0x0A, "&#x0A;"}, {0x1F, "&#x1F;"}, {0x20, "&#x20;"},
      {'"', "&quot;"},  {'&', "&amp;"},   {'\'', "&apos;"}, {'<', "&lt;"},    {'>', "&gt;"},
      {'a', ""},        {0x7F, ""},       {0xE9, ""},       {0x2028, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.ch));
    EXPECT_EQ(KL_XML_HasEntity(c.ch), *c.entity != 0);
    const CKL_ByteStringView entity = KL_XML_GetEntity(c.ch);
    EXPECT_EQ(std::string(entity.GetPtr() ? entity.GetPtr() : "", entity.GetLength()), c.entity);
  }
}

TEST(XmlEscaping, AttributeValuesAndContent) {
  struct Case {
    const char* text;
    const char* attribute;
    const char* content;
  };
  const Case cases[] = {
      {"1 2", "1&#x20;2", "1 2"},
      {" a b ", "&#x20;a&#x20;b&#x20;", "&#x20;a b&#x20;"},
      {" ", "&#x20;", "&#x20;"},
      {"a\tb\nc\r", "a&#x09;b&#x0A;c&#x0D;", "a&#x09;b&#x0A;c&#x0D;"},
      {"<\"&'>", "&lt;&quot;&amp;&apos;&gt;", "&lt;&quot;&amp;&apos;&gt;"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Str(KL_XML_EncodeAttrValue(Wide(c.text))), c.attribute);
    EXPECT_EQ(Str(KL_XML_EncodeContent(Wide(c.text))), c.content);
  }
  // An unpaired high surrogate is dropped, also before an escaped character.
  const char16_t broken[] = {u'a', 0xD800, u'<', 0xD83D, 0xDE00, 0};
  EXPECT_EQ(Str(KL_XML_EncodeContent(broken)), "a&lt;\xF0\x9F\x98\x80");
}

}  // namespace

}  // namespace kl_xml_test
