#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/ckl_binarybuf.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_stream.h"

namespace ckl_xmlelement_write_test {

namespace {

using Tree = std::unique_ptr<CKL_XMLElement>;

std::string Str(const CKL_ByteString& bytes) { return std::string(bytes, bytes.GetLength()); }

CKL_WideString Wide(const char* utf8) { return CKL_WideString::FromUTF8(utf8); }

TEST(XmlWriter, Forms) {
  CKL_XMLElement spaced("a");
  ASSERT_TRUE(spaced.SetAttrValue("x", Wide("1 2")));
  EXPECT_EQ(Str(spaced.OutputStream()), "<a x=\"1&#x20;2\"/>\r\n");

  CKL_XMLElement text("a");
  ASSERT_TRUE(text.AddChildContent(Wide(" a b ")));
  EXPECT_EQ(Str(text.OutputStream()), "<a>&#x20;a b&#x20;</a>\r\n");

  CKL_XMLElement nested("p", "t");
  ASSERT_TRUE(nested.AddChildElement(new CKL_XMLElement("c")));
  EXPECT_EQ(Str(nested.OutputStream()), "<p:t><c/>\r\n</p:t>\r\n");

  CKL_XMLElement mixed("r");
  ASSERT_TRUE(mixed.SetAttrValue("q:id", 7));
  ASSERT_TRUE(mixed.AddChildContent(Wide("caf\xC3\xA9")));
  ASSERT_TRUE(mixed.AddChildElement(new CKL_XMLElement("e")));
  ASSERT_TRUE(mixed.AddChildContent(Wide("caf\xC3\xA9 ]]> x"), true));
  EXPECT_EQ(Str(mixed.OutputStream()),
            "<r q:id=\"7\">caf\xC3\xA9<e/>\r\n<![CDATA[caf\xC3\xA9 ]]]]><![CDATA[> x]]></r>\r\n");
}

TEST(XmlWriter, CDataSectionsNeverEndEarly) {
  const char* const texts[] = {"]]>", "a]]>b]]>c", "]]]]>>", "]]", ">"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    CKL_XMLElement e("a");
    ASSERT_TRUE(e.AddChildContent(Wide(t), true));
    const std::string out = Str(e.OutputStream());
    // Undo the splits: the sections' contents joined give the text back.
    std::string joined;
    size_t pos = 0;
    while ((pos = out.find("<![CDATA[", pos)) != std::string::npos) {
      pos += 9;
      const size_t end = out.find("]]>", pos);
      ASSERT_NE(end, std::string::npos);
      joined += out.substr(pos, end - pos);
      pos = end + 3;
    }
    EXPECT_EQ(joined, t);
  }
}

struct Releaser {
  void operator()(IKL_MemoryStream* s) const { s->Release(); }
};

std::string StreamContents(IKL_MemoryStream* stream) {
  return std::string(reinterpret_cast<const char*>(stream->GetBuffer()),
                     static_cast<size_t>(stream->GetSize()));
}

Tree SampleTree() {
  const char xml[] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!DOCTYPE lang>\r\n"
      "<lang:strings xmlns:lang=\"urn:l\" version=\"1.0\">\r\n"
      "  <string id=\"101\" text=\"Open&#x20;&amp;&#x0A;Save\"> lead and trail&#x09; </string>\r\n"
      "  <string id=\"102\"><![CDATA[skipped]]>plain\xE4\xB8\xAD&#x1F600;</string>\r\n"
      "  <group><item/><item k='&quot;'/>tail</group>\r\n"
      "</lang:strings>\r\n";
  return Tree(CKL_XMLElement::Parse(xml, sizeof(xml) - 1, true));
}

TEST(XmlWriter, FileOutputMatchesStringOutput) {
  Tree tree = SampleTree();
  ASSERT_TRUE(tree);
  const std::string text = Str(tree->OutputStream());
  ASSERT_FALSE(text.empty());

  std::unique_ptr<IKL_MemoryStream, Releaser> file(KL_CreateMemoryStream(true));
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->WriteBlock("prefix:", 7));
  EXPECT_TRUE(tree->OutputStream(file.get()));
  EXPECT_EQ(StreamContents(file.get()), "prefix:" + text);

  std::unique_ptr<IKL_MemoryStream, Releaser> second(KL_CreateMemoryStream(true));
  CKL_ByteTextBuf buffer;
  buffer << CKL_ByteStringView("head ");
  EXPECT_TRUE(tree->OutputToBuffer(buffer, second.get()).IsEmpty());
  EXPECT_EQ(StreamContents(second.get()), "head " + text);
  EXPECT_EQ(buffer.GetSize(), 0);

  CKL_ByteTextBuf plain;
  plain << CKL_ByteStringView("head ");
  EXPECT_EQ(Str(tree->OutputToBuffer(plain, nullptr)), "head " + text);
  EXPECT_FALSE(tree->OutputStream(nullptr));
}

TEST(XmlWriter, ParsedTreeWrittenAndReadBackIsEqual) {
  Tree tree = SampleTree();
  ASSERT_TRUE(tree);
  const std::string first = Str(tree->OutputStream());
  Tree again(CKL_XMLElement::Parse(first.data(), first.size(), true));
  ASSERT_TRUE(again);
  EXPECT_EQ(Str(again->OutputStream()), first);
  EXPECT_EQ(first,
            "<lang:strings xmlns:lang=\"urn:l\" version=\"1.0\">"
            "<string id=\"101\" text=\"Open&#x20;&amp;&#x0A;Save\">lead and trail&#x09;&#x20;"
            "</string>\r\n"
            "<string id=\"102\">plain\xE4\xB8\xAD\xF0\x9F\x98\x80</string>\r\n"
            "<group><item/>\r\n<item k=\"&quot;\"/>\r\ntail</group>\r\n"
            "</lang:strings>\r\n");
}

TEST(XmlWriter, BuiltTreeSurvivesTheRoundTrip) {
  const char* const texts[] = {
      "  spaces at both ends  ", "\ttab\r\nand line breaks\n", "<&>\"'", "\xE2\x82\xAC 5", "x",
  };
  CKL_XMLElement root("ns", "root");
  ASSERT_TRUE(root.SetAttrValue("ns:attr", Wide(" v\t1\n")));
  for (const char* t : texts) {
    auto* child = new CKL_XMLElement("item");
    ASSERT_TRUE(child->SetAttrValue("value", Wide(t)));
    ASSERT_TRUE(child->AddChildContent(Wide(t)));
    auto* grandchild = new CKL_XMLElement("sub");
    ASSERT_TRUE(child->AddChildElement(grandchild));
    ASSERT_TRUE(child->AddChildContent(Wide(t)));
    ASSERT_TRUE(root.AddChildElement(child));
  }
  const CKL_ByteString out = root.OutputStream();
  Tree back(CKL_XMLElement::Parse(out, out.GetLength(), true));
  ASSERT_TRUE(back);
  EXPECT_EQ(Str(back->GetTagName(true)), "ns:root");
  EXPECT_EQ(back->GetAttrString("ns:attr"), Wide(" v\t1\n"));
  ASSERT_EQ(back->CountChildren(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(texts[i]);
    const CKL_XMLElement* item = back->GetElement(i);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetAttrString("value"), Wide(texts[i]));
    ASSERT_EQ(item->CountChildren(), 3);
    EXPECT_EQ(item->GetContent(0), Wide(texts[i]));
    EXPECT_EQ(Str(item->GetElement(1)->GetTagName()), "sub");
    EXPECT_EQ(item->GetContent(2), Wide(texts[i]));
  }
  EXPECT_EQ(Str(back->OutputStream()), Str(out));
}

// A file name whose bytes are not UTF-8 carries each such byte as a lone
// low surrogate; XML can hold none, so the written file must name the
// replacement character instead of the encoder's three bytes (ED B3 A9),
// which every other reader rejects, taking the whole file with them.
TEST(XmlWriter, LoneLowSurrogatesAreWrittenAsTheReplacementCharacter) {
  struct Case {
    const char* name;
    std::u16string text;
    const char* written;
  };
  const Case cases[] = {
      {"a carried byte", u"caf\xDCE9", "caf\xEF\xBF\xBD"},
      {"carried bytes at both ends", u"\xDC80x\xDCFF", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
      {"a low surrogate beyond the carried ones", u"\xDFFF", "\xEF\xBF\xBD"},
      {"a pair stays the character", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"a lone high surrogate is still dropped",
       u"a\xD800"
       u"z",
       "az"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CKL_WideString text(c.text.data(), static_cast<int>(c.text.size()));
    CKL_XMLElement root("Book");
    ASSERT_TRUE(root.SetAttrValue("productId", text));
    ASSERT_TRUE(root.AddChildContent(text));
    ASSERT_TRUE(root.AddChildContent(text, true));
    const std::string w = c.written;
    EXPECT_EQ(Str(root.OutputStream()),
              "<Book productId=\"" + w + "\">" + w + "<![CDATA[" + w + "]]></Book>\r\n");
  }
}

// Unpaired high surrogates are dropped; a text made of nothing else writes
// no bytes, which must not pass for memory running out and lose the file.
TEST(XmlWriter, TextOfOnlyUnpairedHighSurrogatesStillWritesTheTree) {
  const char16_t units[] = {0xD800, 0xDBFF};
  const CKL_WideString text(units, 2);
  CKL_XMLElement root("Book");
  ASSERT_TRUE(root.SetAttrValue("productId", text));
  ASSERT_TRUE(root.AddChildContent(text));
  ASSERT_TRUE(root.AddChildContent(text, true));
  EXPECT_EQ(Str(root.OutputStream()), "<Book productId=\"\"><![CDATA[]]></Book>\r\n");
}

}  // namespace

TEST(XmlWriter, AttributeWithANulReadsBackAsWritten) {
  // As a book id of a hostile bookmark file has it: NULs inside and at
  // both ends of the value.
  const char16_t text[] = {0, u'a', 0, 0, u'&', u'b', 0};
  const CKL_WideString value(text, 7);
  CKL_XMLElement root("Book");
  ASSERT_TRUE(root.SetAttrValue("productId", value));
  const CKL_ByteString out = root.OutputStream();
  Tree back(CKL_XMLElement::Parse(out, out.GetLength()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetAttrString("productId"), value);
}

TEST(XmlWriter, NamelessAttributeDoesNotTurnItsElementIntoText) {
  // A lone ":" reads as an attribute without a name, "x:4:" as one whose
  // written name starts with a digit; the elements must come back as
  // elements, with their other attributes.
  const char* const inputs[] = {
      "<s><Book :=\"x\" a=\"1\"/><Book a=\"2\"/></s>",
      "<s><Book a=\"1\" :=\"\" :=\"y\"/><Book a=\"2\"/></s>",
      "<s><Book a=\"1\"/><Book a=\"2\" :=",
      "<s><Book a=\"1\" x:4:=\"z\"/><Book a=\"2\" x:-:=\"z\"/></s>",
      "<s><Book a=\"1\" x\xC3\xA9:04:=\"z\"/><Book a=\"2\" ::=\"z\"/></s>",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    Tree tree(CKL_XMLElement::Parse(input, strlen(input)));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->CountElements("", "Book"), 2);
    const CKL_ByteString out = tree->OutputStream();
    Tree back(CKL_XMLElement::Parse(out, out.GetLength()));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->CountElements("", "Book"), 2) << Str(out);
    EXPECT_EQ(back->GetElement("", "Book", 0)->GetAttrString("a"), Wide("1"));
    EXPECT_EQ(back->GetElement("", "Book", 1)->GetAttrString("a"), Wide("2"));
  }
}

}  // namespace ckl_xmlelement_write_test
