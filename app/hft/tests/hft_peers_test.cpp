// The encodings of categories 10, 123, 124 and 126 against Python's own:
// base64, zlib, pikepdf's names, strings and text strings, and
// xml.dom.minidom. Skipped when /usr/bin/python3 or a module is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/hft/tests/hft_test_support.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace hft_peers_test {

namespace fs = std::filesystem;
using hft_test::Bytes;
using hft_test::Wide;

class HFTPeers : public pdf_test::CodecRegistrySuite<HFTPeers> {
 protected:
  void SetUp() override {
    if (!hft_test::HavePython("base64, zlib, xml.dom.minidom"))
      GTEST_SKIP() << "/usr/bin/python3 is missing";
    dir_ = hft_test::MakeTempDir("hft_peers_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  // Runs the script in the test's folder; its standard output.
  std::string Python(const std::string& script) {
    hft_test::WriteFile(dir_ / "peer.py", script);
    const hft_test::Run run = hft_test::RunIn(dir_, PAGORY_PYTHON " peer.py");
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out;
  }
  fs::path dir_;
};

using hft_test::Hex;

std::string Encode(HFT_Base64Encoder encoder, const std::string& data) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  const int32_t length = static_cast<int32_t>(data.size());
  std::u16string chars(
      static_cast<size_t>(HFT_T(Base64Encoder, Encode)(encoder, bytes, length, nullptr)), u'\0');
  HFT_T(Base64Encoder, Encode)(encoder, bytes, length, chars.data());
  return std::string(chars.begin(), chars.end());
}

std::string Decode(HFT_Base64Decoder decoder, const std::string& text) {
  const std::u16string chars(text.begin(), text.end());
  const int32_t length = static_cast<int32_t>(chars.size());
  std::string out(
      static_cast<size_t>(HFT_T(Base64Decoder, Decode)(decoder, chars.data(), length, nullptr)),
      '\0');
  HFT_T(Base64Decoder, Decode)
  (decoder, chars.data(), length, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

TEST_F(HFTPeers, Base64MatchesPythonOnTheRfcVectorsAndRandomBuffers) {
  std::vector<std::string> inputs = {"", "f", "fo", "foo", "foob", "fooba", "foobar"};
  std::mt19937 random(219);
  for (int i = 0; i < 1000; ++i) {
    std::string data(random() % 200, '\0');
    for (char& c : data) c = static_cast<char>(random());
    inputs.push_back(data);
  }
  std::string hex;
  for (const std::string& data : inputs) hex += Hex(data) + "\n";
  hft_test::WriteFile(dir_ / "inputs.txt", hex);
  std::istringstream expected(
      Python("import base64\n"
             "for line in open('inputs.txt').read().split('\\n')[:-1]:\n"
             "    print(base64.b64encode(bytes.fromhex(line)).decode())\n"));
  HFT_Base64Encoder encoder = HFT_T(Base64Encoder, New)(u'=');
  HFT_Base64Decoder decoder = HFT_T(Base64Decoder, New)(u'=');
  std::string line;
  size_t checked = 0, wrong = 0;
  for (const std::string& data : inputs) {
    if (!std::getline(expected, line)) break;
    ++checked;
    std::string unpadded = line;
    while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
    if (Encode(encoder, data) != line || Decode(decoder, line) != data ||
        Decode(decoder, unpadded) != data)
      ++wrong;
  }
  EXPECT_EQ(checked, inputs.size());
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(Encode(encoder, "foobar"), "Zm9vYmFy");
  HFT_T(Base64Encoder, Release)(encoder);
  HFT_T(Base64Decoder, Release)(decoder);
}

TEST_F(HFTPeers, FlateRoundTripsWithPythonZlib) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
  uint8_t* packed = nullptr;
  uint32_t packed_size = 0;
  HFT_T(PDFEncoding, Deflate)
  (reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()), &packed,
   &packed_size);
  ASSERT_NE(packed, nullptr);
  hft_test::WriteFile(dir_ / "ours.z",
                      std::string(reinterpret_cast<const char*>(packed), packed_size));
  HFT_T(PDFEncoding, FreeBuffer)(packed);
  hft_test::WriteFile(dir_ / "text.txt", text);
  Python(
      "import zlib\n"
      "open('inflated.txt','wb').write(zlib.decompress(open('ours.z','rb').read()))\n"
      "open('theirs.z','wb').write(zlib.compress(open('text.txt','rb').read(), 9))\n");
  EXPECT_EQ(hft_test::ReadFile(dir_ / "inflated.txt"), text);
  const std::string theirs = hft_test::ReadFile(dir_ / "theirs.z");
  uint8_t* inflated = nullptr;
  uint32_t inflated_size = 0;
  EXPECT_EQ(
      HFT_T(PDFEncoding, Inflate)(reinterpret_cast<const uint8_t*>(theirs.data()),
                                  static_cast<uint32_t>(theirs.size()), &inflated, &inflated_size),
      static_cast<int32_t>(theirs.size()));
  ASSERT_NE(inflated, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(inflated), inflated_size), text);
  HFT_T(PDFEncoding, FreeBuffer)(inflated);
}

TEST_F(HFTPeers, NamesStringsAndTextStringsAgreeWithPikepdf) {
  if (!hft_test::HavePython("pikepdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::vector<std::string> names = {"A B",      "Type",    "a#b",        "x/y(z)",
                                          "tab\tend", "<>[]{}%", "caf\xC3\xA9"};
  const std::vector<std::string> strings = {
      "a(b", "back\\slash", "line\nfeed\r", std::string("zero\0byte", 9), "\xFF\xFE\x80", ""};
  const std::vector<std::u16string> texts = {u"plain", u"caf\u00e9 \u2022", u"\u263A smile",
                                             u"\U0001F600", u""};
  std::string out;
  for (const std::string& name : names) {
    Bytes raw(name), escaped;
    HFT_T(PDFEncoding, EscapeName)(raw.h, &escaped.h);
    out += "name " + Hex(name) + " " + Hex(escaped.str()) + "\n";
  }
  for (const std::string& s : strings) {
    Bytes raw(s), literal, hex;
    HFT_T(PDFEncoding, QuoteString)(raw.h, 0, &literal.h);
    HFT_T(PDFEncoding, QuoteString)(raw.h, 1, &hex.h);
    out += "string " + Hex(s) + " " + Hex(literal.str()) + " " + Hex(hex.str()) + "\n";
  }
  for (const std::u16string& text : texts) {
    Bytes encoded;
    HFT_T(PDFEncoding, WideToTextString)(text.c_str(), -1, nullptr, &encoded.h);
    Bytes utf8;
    Wide wide(text);
    HFT_T(WideString, UTF8Encode)(wide.h, &utf8.h);
    out += "text " + Hex(utf8.str()) + " " + Hex(encoded.str()) + "\n";
  }
  hft_test::WriteFile(dir_ / "ours.txt", out);
  // Python reads ours back and answers with its own forms.
  std::istringstream answers(Python(
      "import pikepdf\n"
      "for line in open('ours.txt').read().split('\\n')[:-1]:\n"
      "    kind, *fields = line.split(' ')\n"
      "    raw = bytes.fromhex(fields[0])\n"
      "    if kind == 'name':\n"
      "        parsed = pikepdf.Object.parse(b'/' + bytes.fromhex(fields[1]))\n"
      "        mine = pikepdf.Name('/' + raw.decode('utf-8')).unparse()[1:]\n"
      "        print('name', str(parsed)[1:].encode('utf-8') == raw, mine.hex())\n"
      "    elif kind == 'string':\n"
      "        ok = all(bytes(pikepdf.Object.parse(bytes.fromhex(f))) == raw for f in fields[1:])\n"
      "        print('string', ok)\n"
      "    else:\n"
      "        text = raw.decode('utf-8')\n"
      "        ok = str(pikepdf.String(bytes.fromhex(fields[1]))) == text\n"
      "        print('text', ok, bytes(pikepdf.String(text)).hex())\n"));
  std::string kind, ok, field;
  for (const std::string& name : names) {
    ASSERT_TRUE(answers >> kind >> ok >> field);
    EXPECT_EQ(ok, "True") << "pikepdf reads our escape of " << name;
    // Their escape of the name, unescaped by 10/0 and 10/1.
    std::string theirs;
    for (size_t i = 0; i + 1 < field.size(); i += 2)
      theirs += static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16));
    Bytes unescaped, escaped(theirs);
    HFT_T(PDFEncoding, UnescapeName)(theirs.c_str(), &unescaped.h);
    EXPECT_EQ(unescaped.str(), name);
    HFT_T(PDFEncoding, UnescapeNameString)(escaped.h, &unescaped.h);
    EXPECT_EQ(unescaped.str(), name);
  }
  for (const std::string& s : strings) {
    ASSERT_TRUE(answers >> kind >> ok);
    EXPECT_EQ(ok, "True") << "pikepdf reads our quoting of " << Hex(s);
  }
  for (const std::u16string& text : texts) {
    ASSERT_TRUE(answers >> kind >> ok);
    EXPECT_EQ(ok, "True") << "pikepdf decodes our text string";
    std::string theirs;
    if (!text.empty()) {
      ASSERT_TRUE(answers >> field);
    }
    for (size_t i = 0; i + 1 < field.size() && !text.empty(); i += 2)
      theirs += static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16));
    Bytes encoded(theirs);
    Wide decoded;
    HFT_T(PDFEncoding, TextStringToWide)(encoded.h, nullptr, &decoded.h);
    EXPECT_EQ(decoded.str(), text);
    Wide from_bytes;
    HFT_T(PDFEncoding, TextBytesToWide)
    (reinterpret_cast<const uint8_t*>(theirs.data()), static_cast<int32_t>(theirs.size()), nullptr,
     &from_bytes.h);
    EXPECT_EQ(from_bytes.str(), text);
  }
}

// XML written by Python (namespaces, entities, CDATA, 1,000 elements in a
// nested tree), parsed by 126/0 and written back by 126/39, compares equal
// under minidom. The reader drops CDATA sections' text, as the base
// library's reader does, so the reference is the input without them.
TEST_F(HFTPeers, XmlRoundTripEqualsTheInputUnderMinidom) {
  const std::string script =
      "import random, sys, xml.dom.minidom as m\n"
      "random.seed(219)\n"
      "def make(depth, budget):\n"
      "    parts = []\n"
      "    while budget[0] > 0 and random.random() < 0.8:\n"
      "        budget[0] -= 1\n"
      "        tag = random.choice(['a', 'p:b', 'c'])\n"
      "        attrs = ' k=\"%d &amp; &lt;&quot;\" p:q=\"\\u00e9\"' % budget[0]\n"
      "        inner = make(depth + 1, budget) if depth < 40 else ''\n"
      "        text = random.choice(['', 'x &gt; y', '\\u20ac\\U0001F600', '&#x41;b'])\n"
      "        cdata = random.choice(['', '<![CDATA[<raw>]]>'])\n"
      "        parts.append('<%s%s>%s%s%s</%s>' % (tag, attrs, text, cdata, inner, tag))\n"
      "    return ''.join(parts)\n"
      "budget = [1000]\n"
      "body = ''\n"
      "while budget[0] > 0:\n"
      "    body += make(0, budget)\n"
      "doc = '<root xmlns=\"urn:d\" xmlns:p=\"urn:p\">' + body + '</root>'\n"
      "open('input.xml', 'w', encoding='utf-8').write(doc)\n"
      "if len(sys.argv) > 1:\n"
      "    pass\n";
  Python(script);
  const std::string input = hft_test::ReadFile(dir_ / "input.xml");
  ASSERT_FALSE(input.empty());
  uint32_t parsed = 0;
  HFT_XMLElement root =
      HFT_T(XMLElement, Parse)(input.data(), static_cast<uint32_t>(input.size()), 1, &parsed);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(parsed, input.size());
  Bytes written;
  HFT_T(XMLElement, OutputStream)(root, &written.h);
  HFT_T(XMLElement, Release)(root);
  hft_test::WriteFile(dir_ / "written.xml", written.str());
  const std::string verdict = Python(
      "import re, xml.dom.minidom as m\n"
      "def norm(node):\n"
      "    if node.nodeType == node.TEXT_NODE:\n"
      "        return ('t', node.data)\n"
      "    if node.nodeType != node.ELEMENT_NODE:\n"
      "        return None\n"
      "    kids, text = [], ''\n"
      "    for c in node.childNodes:\n"
      "        if c.nodeType == c.TEXT_NODE:\n"
      "            text += c.data\n"
      "            continue\n"
      "        if text.strip(): kids.append(('t', text.strip()))\n"
      "        text = ''\n"
      "        n = norm(c)\n"
      "        if n: kids.append(n)\n"
      "    if text.strip(): kids.append(('t', text.strip()))\n"
      "    return (node.tagName, sorted(node.attributes.items()), kids)\n"
      "src = open('input.xml', encoding='utf-8').read()\n"
      "src = re.sub(r'<!\\[CDATA\\[.*?\\]\\]>', '', src)\n"
      "ours = open('written.xml', encoding='utf-8').read()\n"
      "a = norm(m.parseString(src.encode()).documentElement)\n"
      "b = norm(m.parseString(ours.encode()).documentElement)\n"
      "count = src.count('<') - src.count('</')\n"
      "print('equal' if a == b else 'different', count)\n");
  EXPECT_EQ(verdict.substr(0, 5), "equal") << verdict;
  EXPECT_GE(std::atoi(verdict.c_str() + verdict.find(' ')), 1000) << verdict;
}

}  // namespace hft_peers_test
