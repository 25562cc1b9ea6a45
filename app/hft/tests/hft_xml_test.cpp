// Categories 123, 124 and 126 through GetEntry: the edge cases of the
// Base64 entries and of the element tree's ownership and navigation.
#include <gtest/gtest.h>

#include <string>

#include "app/hft/tests/hft_test_support.h"

namespace hft_xml_test {

using hft_test::Bytes;
using hft_test::Wide;

TEST(HFTBase64, LengthsAndPadding) {
  HFT_Base64Encoder encoder = HFT_T(Base64Encoder, New)(u'=');
  HFT_Base64Decoder decoder = HFT_T(Base64Decoder, New)(u'=');
  EXPECT_EQ(
      HFT_T(Base64Encoder, Encode)(encoder, reinterpret_cast<const uint8_t*>("abcd"), 4, nullptr),
      8);
  EXPECT_EQ(HFT_T(Base64Decoder, Decode)(decoder, u"QQ==", 4, nullptr), 1);
  uint8_t byte = 0;
  EXPECT_EQ(HFT_T(Base64Decoder, Decode)(decoder, u"QQ==", 4, &byte), 1);
  EXPECT_EQ(byte, 'A');
  // A negative length reads the text up to its terminating zero.
  EXPECT_EQ(HFT_T(Base64Decoder, Decode)(decoder, u"QUJD", -1, nullptr), 3);
  uint8_t three[3] = {};
  EXPECT_EQ(HFT_T(Base64Decoder, Decode)(decoder, u"QUJD", -1, three), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(three), 3), "ABC");
  EXPECT_EQ(HFT_T(Base64Decoder, Decode)(decoder, u"", -1, nullptr), 0);
  // 123/2 ignores a null address and a null function at the address.
  HFT_T(Base64Encoder, SetMapFunction)(encoder, nullptr);
  HFT_Base64EncodeMapProc none = nullptr;
  HFT_T(Base64Encoder, SetMapFunction)(encoder, &none);
  HFT_T(Base64Decoder, SetMapFunction)(decoder, nullptr);
  Bytes source("A"), out;
  EXPECT_EQ(HFT_T(Base64Encoder, EncodeToBytes)(encoder, source.h, &out.h), 4);
  EXPECT_EQ(out.str(), "QQ==");
  // Source and destination may be one string.
  EXPECT_EQ(HFT_T(Base64Decoder, DecodeBytes)(decoder, out.h, &out.h), 1);
  EXPECT_EQ(out.str(), "A");
  HFT_T(Base64Encoder, Release)(encoder);
  HFT_T(Base64Decoder, Release)(decoder);
}

TEST(HFTXMLElement, NavigationAnswersNothingOutsideTheChildren) {
  const std::string text = "<p:t xmlns:p=\"urn:x\"><a/>text<a/></p:t>";
  HFT_XMLElement root =
      HFT_T(XMLElement, Parse)(text.data(), static_cast<uint32_t>(text.size()), 0, nullptr);
  ASSERT_NE(root, nullptr);
  Bytes tag;
  HFT_T(XMLElement, GetTagName)(root, 0, &tag.h);
  EXPECT_EQ(tag.str(), "t");
  HFT_T(XMLElement, GetTagName)(root, 1, &tag.h);
  EXPECT_EQ(tag.str(), "p:t");
  HFT_T(XMLElement, GetNamespace)(root, 0, &tag.h);
  EXPECT_EQ(tag.str(), "urn:x");
  const int32_t count = HFT_T(XMLElement, CountChildren)(root);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(HFT_T(XMLElement, GetChildType)(root, count), 0);
  EXPECT_EQ(HFT_T(XMLElement, GetChildType)(root, -1), 0);
  EXPECT_EQ(HFT_T(XMLElement, GetElement)(root, count), nullptr);
  EXPECT_EQ(HFT_T(XMLElement, GetElement)(root, 1), nullptr);  // the text
  Wide content(u"keep");
  HFT_T(XMLElement, GetContent)(root, 0, &content.h);
  EXPECT_EQ(content.str(), u"");
  EXPECT_EQ(HFT_T(XMLElement, GetElementByTagIndex)(root, "", "a", 2), nullptr);
  EXPECT_EQ(HFT_T(XMLElement, GetElementByTagIndex)(root, "", "a", -1), nullptr);
  Bytes space("s"), name("n");
  Wide value(u"v");
  HFT_T(XMLElement, GetAttrByIndex)(root, 5, &space.h, &name.h, &value.h);
  EXPECT_EQ(space.str(), "");
  EXPECT_EQ(value.str(), u"");
  int32_t number = 17;
  EXPECT_FALSE(HFT_T(XMLElement, GetAttrInteger)(root, "missing", &number));
  EXPECT_EQ(number, 17);
  HFT_T(XMLElement, RemoveChild)(root, 99);
  HFT_T(XMLElement, InsertChildContent)(root, 99, content.h, 0);
  EXPECT_EQ(HFT_T(XMLElement, CountChildren)(root), 4);
  HFT_T(XMLElement, Release)(root);

  // Not XML at all, and a null size pointer.
  EXPECT_EQ(HFT_T(XMLElement, Parse)("just text", 9, 0, nullptr), nullptr);
  EXPECT_EQ(HFT_T(XMLElement, Parse)(nullptr, 4, 0, nullptr), nullptr);
}

TEST(HFTXMLElement, ChildrenBelongToTheirParent) {
  HFT_XMLElement parent = HFT_T(XMLElement, NewQualified)("p");
  HFT_XMLElement child = HFT_T(XMLElement, NewNS)("x", "c");
  HFT_XMLElement grandchild = HFT_T(XMLElement, New)();
  HFT_T(XMLElement, AddChildElement)(parent, child);
  HFT_T(XMLElement, AddChildElement)(child, grandchild);
  EXPECT_EQ(HFT_T(XMLElement, GetParent)(grandchild), child);
  // An element with a parent, or an ancestor, is not adopted again.
  HFT_T(XMLElement, AddChildElement)(grandchild, parent);
  HFT_T(XMLElement, InsertChildElement)(parent, 0, grandchild);
  EXPECT_EQ(HFT_T(XMLElement, CountChildren)(parent), 1);
  EXPECT_EQ(HFT_T(XMLElement, CountChildren)(grandchild), 0);
  // Releasing a child that still has a parent takes it out of the parent.
  HFT_T(XMLElement, Release)(grandchild);
  EXPECT_EQ(HFT_T(XMLElement, CountChildren)(child), 0);
  // The parent deletes its children with itself (ASan would see a leak).
  HFT_T(XMLElement, Release)(parent);
}

TEST(HFTXMLElement, DeepNestingWithinTheReadersLimitRoundTrips) {
  // The reader takes 256 levels; deeper documents read as null, never as a
  // crash.
  const struct {
    int depth;
    bool parsed;
  } cases[] = {{200, true}, {1000, false}};
  for (const auto& c : cases) {
    std::string text;
    for (int i = 0; i < c.depth; ++i) text += "<e" + std::to_string(i % 7) + ">";
    text += "x";
    for (int i = c.depth; i-- > 0;) text += "</e" + std::to_string(i % 7) + ">";
    HFT_XMLElement root =
        HFT_T(XMLElement, Parse)(text.data(), static_cast<uint32_t>(text.size()), 0, nullptr);
    EXPECT_EQ(root != nullptr, c.parsed) << c.depth;
    if (!root) continue;
    Bytes out;
    HFT_T(XMLElement, OutputStream)(root, &out.h);
    std::string compact;
    for (char ch : out.str())
      if (ch != '\r' && ch != '\n') compact += ch;
    EXPECT_EQ(compact, text);
    HFT_T(XMLElement, Release)(root);
  }
}

}  // namespace hft_xml_test
