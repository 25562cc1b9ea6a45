/* The check "xml": every entry of categories 123, 124 and 126. */
#include <string.h>

#include "hfttest.h"

/* A shifted alphabet for 123/2 and its reverse for 124/2. */
static char16_t ShiftedChar(uint8_t value) {
  static const char kAlphabet[] =
      "BCDEFGHIJKLMNOPQRSTUVWXYZAbcdefghijklmnopqrstuvwxyza1234567890+/";
  return (char16_t)kAlphabet[value & 63];
}
static uint8_t ShiftedValue(char16_t ch) {
  static const char kAlphabet[] =
      "BCDEFGHIJKLMNOPQRSTUVWXYZAbcdefghijklmnopqrstuvwxyza1234567890+/";
  const char* at = ch < 128 ? strchr(kAlphabet, (char)ch) : NULL;
  return at && ch ? (uint8_t)(at - kAlphabet) : 255;
}

static void Base64(HFTTest_Report* r) {
  HFT_Base64Encoder encoder = E(Base64Encoder, New)(u'=');
  HFT_Base64Decoder decoder = E(Base64Decoder, New)(u'=');
  EXPECT(E(Base64Encoder, Encode)(encoder, (const uint8_t*)"abcd", 4, NULL) == 8);
  char16_t chars[16] = {0};
  EXPECT(E(Base64Encoder, Encode)(encoder, (const uint8_t*)"abcd", 4, chars) == 8);
  EXPECT(memcmp(chars, u"YWJjZA==", 16) == 0);
  uint8_t decoded[8] = {0};
  EXPECT(E(Base64Decoder, Decode)(decoder, u"QQ==", 4, NULL) == 1);
  EXPECT(E(Base64Decoder, Decode)(decoder, u"QQ==", 4, decoded) == 1 && decoded[0] == 'A');

  HFT_ByteString bytes = E(ByteString, NewFromBytes)((const uint8_t*)"\0\xff\x10", 3);
  HFT_WideString wide = E(WideString, New)();
  HFT_ByteString text = E(ByteString, New)();
  EXPECT(E(Base64Encoder, EncodeToWide)(encoder, bytes, &wide) == 4 &&
         HFTTest_WideIs(wide, u"AP8Q"));
  EXPECT(E(Base64Encoder, EncodeToBytes)(encoder, bytes, &text) == 4 &&
         HFTTest_BytesAre(text, "AP8Q", 4));
  HFT_ByteString back = E(ByteString, New)();
  EXPECT(E(Base64Decoder, DecodeWide)(decoder, wide, &back) == 3 &&
         HFTTest_BytesAre(back, "\0\xff\x10", 3));
  E(ByteString, Empty)(back);
  EXPECT(E(Base64Decoder, DecodeBytes)(decoder, text, &back) == 3 &&
         HFTTest_BytesAre(back, "\0\xff\x10", 3));

  /* 123/2 reads the function from the address given; 124/2 takes it. */
  HFT_Base64EncodeMapProc shifted = ShiftedChar;
  E(Base64Encoder, SetMapFunction)(encoder, &shifted);
  E(Base64Encoder, EncodeToWide)(encoder, bytes, &wide);
  EXPECT(HFTTest_WideIs(wide, u"BQ9R"));
  E(Base64Decoder, SetMapFunction)(decoder, ShiftedValue);
  EXPECT(E(Base64Decoder, DecodeWide)(decoder, wide, &back) == 3 &&
         HFTTest_BytesAre(back, "\0\xff\x10", 3));

  E(Base64Encoder, Release)(encoder);
  E(Base64Decoder, Release)(decoder);
  E(ByteString, Release)(bytes);
  E(ByteString, Release)(text);
  E(ByteString, Release)(back);
  E(WideString, Release)(wide);
}

static const char kDocument[] =
    "<?xml version=\"1.0\"?>"
    "<r:root xmlns:r=\"urn:r\" xmlns=\"urn:d\" n=\"42\" f=\"2.5\" r:q=\"&lt;&amp;\">"
    "<item id=\"1\">caf\xC3\xA9 &#x1F600;</item><item id=\"2\"/><r:item/>tail</r:root>";

static void Elements(HFTTest_Report* r) {
  uint32_t parsed = 0;
  HFT_XMLElement root = E(XMLElement, Parse)(kDocument, (uint32_t)strlen(kDocument), 0, &parsed);
  EXPECT(root != NULL && parsed == (uint32_t)strlen(kDocument));
  if (!root) return;
  HFT_ByteString b = E(ByteString, New)();
  HFT_ByteString name = E(ByteString, New)();
  HFT_WideString w = E(WideString, New)();
  E(XMLElement, GetTagName)(root, 0, &b);
  EXPECT(HFTTest_BytesAre(b, "root", 4));
  E(XMLElement, GetTagName)(root, 1, &b);
  EXPECT(HFTTest_BytesAre(b, "r:root", 6));
  E(XMLElement, GetNamespace)(root, 1, &b);
  EXPECT(HFTTest_BytesAre(b, "r", 1));
  E(XMLElement, GetNamespace)(root, 0, &b);
  EXPECT(HFTTest_BytesAre(b, "urn:r", 5));
  E(XMLElement, GetNamespaceURI)(root, "", &b);
  EXPECT(E(ByteString, GetLength)(b) > 0);
  EXPECT(E(XMLElement, GetParent)(root) == NULL && E(XMLElement, CountAttrs)(root) == 5);
  E(XMLElement, GetAttrByIndex)(root, 0, &b, &name, &w);
  EXPECT(HFTTest_BytesAre(b, "xmlns", 5) && HFTTest_BytesAre(name, "r", 1) &&
         HFTTest_WideIs(w, u"urn:r"));
  EXPECT(E(XMLElement, HasAttr)(root, "n") && !E(XMLElement, HasAttr)(root, "zz"));
  EXPECT(E(XMLElement, GetAttrValue)(root, "r:q", &w) && HFTTest_WideIs(w, u"<&"));
  EXPECT(E(XMLElement, GetAttrValueNS)(root, "r", "q", &w) &&
         !E(XMLElement, GetAttrValue)(root, "x", &w));
  int32_t n = 0;
  float f = 0;
  EXPECT(E(XMLElement, GetAttrInteger)(root, "n", &n) && n == 42);
  EXPECT(E(XMLElement, GetAttrIntegerNS)(root, "", "n", &n) && n == 42);
  EXPECT(E(XMLElement, GetAttrFloat)(root, "f", &f) && f == 2.5f);
  EXPECT(E(XMLElement, GetAttrFloatNS)(root, "", "f", &f) &&
         !E(XMLElement, GetAttrFloat)(root, "no", &f));

  EXPECT(E(XMLElement, CountChildren)(root) == 4);
  EXPECT(E(XMLElement, GetChildType)(root, 0) == 1 && E(XMLElement, GetChildType)(root, 3) == 2);
  EXPECT(E(XMLElement, GetChildType)(root, 4) == 0 && E(XMLElement, GetElement)(root, 3) == NULL);
  E(XMLElement, GetContent)(root, 3, &w);
  EXPECT(HFTTest_WideIs(w, u"tail"));
  HFT_XMLElement item = E(XMLElement, GetElement)(root, 0);
  E(XMLElement, GetContent)(item, 0, &w);
  EXPECT(HFTTest_WideIs(w, u"caf\u00e9 \U0001F600"));
  EXPECT(E(XMLElement, GetParent)(item) == root);
  EXPECT(E(XMLElement, GetElementByTag)(root, "", "item") == item);
  EXPECT(E(XMLElement, GetElementByTagIndex)(root, "", "item", 1) ==
         E(XMLElement, GetElement)(root, 1));
  EXPECT(E(XMLElement, CountElements)(root, "", "item") == 3 &&
         E(XMLElement, CountElements)(root, "r", "item") == 1);
  EXPECT(E(XMLElement, FindElement)(root, item) == 0 &&
         E(XMLElement, FindElement)(item, root) == -1);

  /* A tree made here: the root owns what is added to it. */
  HFT_XMLElement made = E(XMLElement, NewNS)("p", "t");
  HFT_XMLElement child = E(XMLElement, New)();
  HFT_XMLElement other = E(XMLElement, NewQualified)("x:y");
  E(XMLElement, GetTagName)(other, 1, &b);
  EXPECT(HFTTest_BytesAre(b, "x:y", 3));
  E(XMLElement, GetTagName)(made, 0, &b);
  EXPECT(HFTTest_BytesAre(b, "t", 1));
  E(XMLElement, SetTagNS)(child, "c", "kid");
  E(XMLElement, SetTag)(other, "z");
  E(WideString, SetText)(w, u"\"v\"");
  E(XMLElement, SetAttrValue)(made, "a", w);
  E(XMLElement, SetAttrInteger)(made, "i", -3);
  E(XMLElement, SetAttrFloat)(made, "f", 1.25f);
  E(XMLElement, SetAttrInteger)(made, "gone", 1);
  E(XMLElement, RemoveAttr)(made, "gone");
  E(XMLElement, AddChildElement)(made, child);
  E(WideString, SetText)(w, u"a<b");
  E(XMLElement, AddChildContent)(made, w, 0);
  E(XMLElement, InsertChildElement)(made, 0, other);
  E(XMLElement, InsertChildContent)(made, 1, w, 1);
  EXPECT(E(XMLElement, CountChildren)(made) == 4 && E(XMLElement, GetParent)(child) == made);
  E(XMLElement, OutputStream)(made, &b);
  static const char kMade[] =
      "<p:t a=\"&quot;v&quot;\" i=\"-3\" "
      "f=\"1.25\"><z/>\r\n<![CDATA[a<b]]><c:kid/>\r\na&lt;b</p:t>\r\n";
  EXPECT(HFTTest_BytesAre(b, kMade, (int)strlen(kMade)));
  if (!HFTTest_BytesAre(b, kMade, (int)strlen(kMade)))
    HFTTest_Say(r, "output: %s\n", E(ByteString, GetText)(b));
  E(XMLElement, RemoveChild)(made, 0);
  EXPECT(E(XMLElement, CountChildren)(made) == 3);
  E(XMLElement, Empty)(made);
  EXPECT(E(XMLElement, CountChildren)(made) == 0);
  E(XMLElement, Release)(made);
  E(XMLElement, Release)(NULL);

  E(XMLElement, Release)(root);
  E(ByteString, Release)(b);
  E(ByteString, Release)(name);
  E(WideString, Release)(w);
}

/* The document served through 14/0 for 126/1. */
static KL_BOOL DocRead(void* client, void* buffer, uint32_t offset, uint32_t size) {
  const char* text = client;
  uint32_t length = (uint32_t)strlen(text);
  if (offset > length || size > length - offset) return 0;
  memcpy(buffer, text + offset, size);
  return 1;
}
static uint32_t DocSize(void* client) { return (uint32_t)strlen((const char*)client); }
static void DocRelease(void* client) { (void)client; }

static void FromStream(HFTTest_Report* r) {
  HFT_FileReadRecord record = {sizeof record, (void*)kDocument, DocRead, DocSize, DocRelease};
  HFT_FileRead file = E(FileRead, New)(&record);
  uint32_t parsed = 0;
  HFT_XMLElement root = E(XMLElement, ParseFile)(file, 1, &parsed);
  EXPECT(root != NULL && E(XMLElement, CountChildren)(root) == 4);
  E(XMLElement, Release)(root);
  E(FileRead, Release)(file);
}

int HFTTest_Xml(const char* argument, char* report, int capacity) {
  (void)argument;
  HFTTest_Report state;
  HFTTest_Report* r = &state;
  HFTTest_Begin(r, report, capacity);
  Base64(r);
  Elements(r);
  FromStream(r);
  return HFTTest_End(r, "xml");
}
