// The XML classes against independent readers: Python's expat for token
// sequences and xmllint's canonical form for load-and-save round trips, on
// generated documents and the XML files of an installed package.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xfa/foundation/xml/ckl_markuptokenizer.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/foundation/xml/ckl_xmlsyntaxparser.h"
#include "xfa/foundation/xml/tests/xml_test_util.h"

namespace xml_conformance_test {

namespace {

namespace fs = std::filesystem;
using xml_test::DocumentPtr;
using xml_test::MemoryRead;
using xml_test::StreamPtr;
using xml_test::Utf8;

std::string Show(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects events in the reference script's form.
class Events {
 public:
  void Start(const std::string& name) {
    Flush();
    lines_.push_back("S:" + name);
    stack_.push_back(name);
  }
  void Attribute(const std::string& name, const std::string& value) {
    lines_.push_back("A:" + name + "=" + Show(value));
  }
  void End() {
    Flush();
    lines_.push_back("E:" + (stack_.empty() ? std::string("?") : stack_.back()));
    if (!stack_.empty()) stack_.pop_back();
  }
  void Text(const std::string& text) { text_ += text; }
  void CData(const std::string& text) {
    Flush();
    lines_.push_back("C:" + Show(text));
  }
  void Instruction(const std::string& target, const std::string& data) {
    Flush();
    if (target != "xml") lines_.push_back("P:" + target + " " + Show(data));
  }
  std::string Join() {
    Flush();
    std::string out;
    for (const auto& line : lines_) out += line + "\n";
    return out;
  }

 private:
  void Flush() {
    if (!text_.empty() && !stack_.empty()) lines_.push_back("T:" + Show(text_));
    text_.clear();
  }
  std::vector<std::string> lines_;
  std::vector<std::string> stack_;
  std::string text_;
};

std::string SyntaxEvents(const std::string& bytes) {
  MemoryRead source(bytes);
  StreamPtr stream = xml_test::ReadStream(source);
  stream->SetCodePage(65001);
  CKL_XMLSyntaxParser* parser = KL_CreateXMLSyntaxParser();
  parser->Init(stream.get(), 4096, 64);
  Events events;
  CKL_WideString text;
  std::string target, name, data;
  bool in_instruction = false;
  for (KL_INT32 token; (token = parser->DoSyntaxParse()) < 254;) {
    parser->GetTextData(text);
    const std::string t = Utf8(text);
    switch (token) {
      case KL_XMLTOKEN_TAG_NAME:
        events.Start(t);
        break;
      case KL_XMLTOKEN_TARGET_NAME:
        target = t;
        data.clear();
        in_instruction = true;
        break;
      case KL_XMLTOKEN_ATTRIBUTE_NAME:
        name = t;
        break;
      case KL_XMLTOKEN_ATTRIBUTE_VALUE:
        if (in_instruction) {
          data += (data.empty() ? "" : " ") + name + "=\"" + t + "\"";
        } else {
          events.Attribute(name, t);
        }
        break;
      case KL_XMLTOKEN_TARGET_DATA:
        data += (data.empty() ? "" : " ") + t;
        break;
      case KL_XMLTOKEN_INSTRUCTION_CLOSE:
        events.Instruction(target, data);
        in_instruction = false;
        break;
      case KL_XMLTOKEN_ELEMENT_CLOSE:
        events.End();
        break;
      case KL_XMLTOKEN_TEXT:
        events.Text(t);
        break;
      case KL_XMLTOKEN_CDATA:
        events.CData(t);
        break;
      default:
        break;
    }
  }
  parser->Release();
  return events.Join();
}

void TreeEvents(const CKL_XMLNode* node, Events& events) {
  CKL_WideString a, b;
  switch (node->GetType()) {
    case KL_XMLNODE_INSTRUCTION: {
      const auto* pi = static_cast<const CKL_XMLInstructionNode*>(node);
      std::string data;
      for (KL_INT32 i = 0; pi->GetAttribute(i, a, b); ++i) {
        data += (data.empty() ? "" : " ") + Utf8(a) + "=\"" + Utf8(b) + "\"";
      }
      for (KL_INT32 i = 0; pi->GetData(i, a); ++i) data += (data.empty() ? "" : " ") + Utf8(a);
      pi->GetTarget(a);
      events.Instruction(Utf8(a), data);
      return;
    }
    case KL_XMLNODE_TEXT:
      static_cast<const CKL_XMLTextNode*>(node)->GetText(a);
      events.Text(Utf8(a));
      return;
    case KL_XMLNODE_CHARDATA:
      static_cast<const CKL_XMLTextNode*>(node)->GetText(a);
      events.CData(Utf8(a));
      return;
    case KL_XMLNODE_ELEMENT: {
      const auto* e = static_cast<const CKL_XMLElementNode*>(node);
      e->GetTagName(a);
      events.Start(Utf8(a));
      for (KL_INT32 i = 0; e->GetAttribute(i, a, b); ++i) events.Attribute(Utf8(a), Utf8(b));
      break;
    }
    default:
      break;
  }
  for (CKL_XMLNode* child = node->GetNode(KL_XMLNODE_FIRST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
    TreeEvents(child, events);
  }
  if (node->GetType() == KL_XMLNODE_ELEMENT) events.End();
}

struct HandlerEvents {
  KL_XMLParserHandler handler;
  Events events;
  std::string target, data;
};

HandlerEvents* Of(KL_XMLParserHandler* h) { return reinterpret_cast<HandlerEvents*>(h); }

std::string HandlerParse(const std::string& bytes) {
  HandlerEvents recorder{};
  recorder.handler.OnTagEnter = [](KL_XMLParserHandler* h, KL_INT32 kind, KL_XMLTag* tag) {
    if (kind == 2) {
      Of(h)->events.Start(Utf8(tag->name));
    } else {
      Of(h)->target = Utf8(tag->name);
      Of(h)->data.clear();
    }
  };
  recorder.handler.OnTagExit = [](KL_XMLParserHandler* h, KL_XMLTag*) { Of(h)->events.End(); };
  recorder.handler.OnAttribute = [](KL_XMLParserHandler* h, const CKL_WideString& n,
                                    const CKL_WideString& v) {
    Of(h)->events.Attribute(Utf8(n), Utf8(v));
  };
  recorder.handler.OnData = [](KL_XMLParserHandler* h, KL_INT32 kind, const CKL_WideString& t) {
    if (kind == 3) Of(h)->events.Text(Utf8(t));
    if (kind == 4) Of(h)->events.CData(Utf8(t));
  };
  MemoryRead source(bytes);
  StreamPtr stream = xml_test::ReadStream(source);
  DocumentPtr document(KL_CreateXMLDocument());
  document->LoadXML(stream.get(), 0, 0, &recorder.handler);
  EXPECT_EQ(document->DoParse(nullptr), 100);
  return recorder.events.Join();
}

// Removes the instruction lines, which the handler is not told about, and
// joins the texts they separated.
std::string WithoutInstructions(const std::string& events) {
  std::istringstream in(events);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("P:", 0) == 0) continue;
    if (line.rfind("T:", 0) == 0 && !lines.empty() && lines.back().rfind("T:", 0) == 0) {
      lines.back() += line.substr(2);
    } else {
      lines.push_back(line);
    }
  }
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

class XMLConformanceTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/xfa_xmlref_XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    const std::string command =
        "python3 " XFA_FOUNDATION_DIR "/xml/tests/xml_reference.py " + dir_.string() + " 1000";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return;
    std::string all;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) all.append(buffer, n);
    if (pclose(pipe) != 0) return;
    std::istringstream in(all);
    int current = -1;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] == '#') {
        current = std::stoi(line.substr(1));
        expected_[current];
      } else if (current >= 0) {
        expected_[current] += line + "\n";
      }
    }
  }
  static void TearDownTestSuite() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  static fs::path Doc(int n) { return dir_ / ("doc-" + std::to_string(n) + ".xml"); }

  static inline fs::path dir_;
  static inline std::map<int, std::string> expected_;
};

TEST_F(XMLConformanceTest, TokensAndTreesMatchExpat) {
  if (std::system("python3 -c 'import xml.parsers.expat' > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 with expat is not available";
  }
  ASSERT_EQ(expected_.size(), 1000u) << "the reference script failed";
  for (const auto& [n, expected] : expected_) {
    SCOPED_TRACE(Doc(n).string());
    const std::string bytes = ReadFile(Doc(n));
    ASSERT_EQ(SyntaxEvents(bytes), expected);
    MemoryRead source(bytes);
    StreamPtr stream;
    KL_INT32 progress = 0;
    DocumentPtr document = xml_test::Load(source, stream, &progress);
    ASSERT_EQ(progress, 100);
    Events tree;
    TreeEvents(document->GetRoot(), tree);
    ASSERT_EQ(tree.Join(), expected);
    ASSERT_EQ(HandlerParse(bytes), WithoutInstructions(expected));
  }
}

// The markup tokenizer's events in the reference script's form.
class TokenizerEvents final : public IKL_MarkupHandler {
 public:
  void* OnTagStart(const KL_ByteSpan& name, KL_INT32 kind, KL_INT32) override {
    if (kind == KL_MARKUP_ELEMENT) {
      events.Start(S(name));
    } else {
      target_ = S(name);
      data_.clear();
    }
    return reinterpret_cast<void*>(static_cast<intptr_t>(kind));
  }
  void OnAttribute(void* node, const KL_ByteSpan& name, const KL_ByteSpan& value) override {
    if (reinterpret_cast<intptr_t>(node) == KL_MARKUP_ELEMENT) {
      events.Attribute(S(name), S(value));
    } else {
      data_ += (data_.empty() ? "" : " ") + S(name) + "=\"" + S(value) + "\"";
    }
  }
  void OnTagClose(void*) override {}
  void OnText(void*, KL_INT32 kind, const KL_ByteSpan& text, KL_INT32) override {
    if (kind == KL_MARKUP_CDATA) {
      events.CData(S(text));
    } else {
      events.Text(S(text));
    }
  }
  void OnTagEnd(void* node, KL_INT32) override {
    if (reinterpret_cast<intptr_t>(node) == KL_MARKUP_ELEMENT) {
      events.End();
    } else {
      events.Instruction(target_, data_);
    }
  }
  void OnEndTag(void*, const KL_ByteSpan&, KL_INT32) override { events.End(); }
  void OnData(void*, KL_INT32 kind, const KL_ByteSpan& text, KL_INT32) override {
    if (kind == KL_MARKUP_INSTRUCTION && text.length) data_ += (data_.empty() ? "" : " ") + S(text);
  }
  Events events;

 private:
  static std::string S(const KL_ByteSpan& span) {
    return std::string(reinterpret_cast<const char*>(span.data), static_cast<size_t>(span.length));
  }
  std::string target_, data_;
};

// Whether a document holds what the tokenizer reads differently by design:
// a character reference above 0x7F (decoded to one byte) or a CDATA section
// holding quotes or brackets (declaration nesting drops quoted bytes).
bool HasByteRuleDifferences(const std::string& bytes) {
  for (size_t at = bytes.find("&#"); at != std::string::npos; at = bytes.find("&#", at + 2)) {
    const bool hex = bytes[at + 2] == 'x';
    const unsigned long value =
        std::strtoul(bytes.c_str() + at + (hex ? 3 : 2), nullptr, hex ? 16 : 10);
    if (value > 0x7F) return true;
  }
  for (size_t at = bytes.find("<![CDATA["); at != std::string::npos;
       at = bytes.find("<![CDATA[", at + 9)) {
    const std::string body = bytes.substr(at + 9, bytes.find("]]>", at) - at - 9);
    if (body.find_first_of("\"'(<[") != std::string::npos) return true;
  }
  return false;
}

TEST_F(XMLConformanceTest, TokenizerMatchesExpatApartFromItsByteRules) {
  ASSERT_EQ(expected_.size(), 1000u) << "the reference script failed";
  int compared = 0;
  for (const auto& [n, expected] : expected_) {
    const std::string bytes = ReadFile(Doc(n));
    if (HasByteRuleDifferences(bytes)) continue;
    SCOPED_TRACE(Doc(n).string());
    MemoryRead source(bytes);
    CKL_MarkupTokenizer* tokenizer = KL_CreateMarkupTokenizer();
    TokenizerEvents handler;
    tokenizer->SetHandler(&handler);
    ASSERT_EQ(tokenizer->Begin(&source, 0, -1, KL_MARKUP_KEEP_WHITESPACE), 0);
    ASSERT_EQ(tokenizer->Continue(nullptr), 100);
    tokenizer->Release();
    ASSERT_EQ(handler.events.Join(), expected);
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// The canonical form xmllint wrote beside a file; comments, which our tree
// does not keep, are taken out (with the line feed that separates one at
// the top level).
std::string Canonical(const fs::path& path) {
  std::string text = ReadFile(path.string() + ".c14n");
  for (size_t at; (at = text.find("<!--")) != std::string::npos;) {
    const size_t end = text.find("-->", at);
    if (end == std::string::npos) break;
    text.erase(at, end + 3 - at);
  }
  const size_t first = text.find_first_not_of('\n');
  return first == std::string::npos ? std::string() : text.substr(first);
}

TEST_F(XMLConformanceTest, RoundTripsAgreeWithXmllint) {
  if (std::system("xmllint --version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  }
  ASSERT_EQ(expected_.size(), 1000u) << "the reference script failed";
  std::vector<fs::path> inputs;
  for (int n = 0; n < 1000; ++n) inputs.push_back(Doc(n));
  const fs::path packages = dir_ / "packages";
  fs::create_directory(packages);
  for (const char* folder : {"/etc/fonts", "/usr/share/fontconfig/conf.avail"}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".conf") continue;
      const fs::path copy = packages / (entry.path().filename().string() + ".xml");
      fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
      inputs.push_back(copy);
    }
  }
  ASSERT_GT(inputs.size(), 1000u) << "no fontconfig configuration files found";
  // Load and save each input in UTF-8 and in UTF-16LE with a mark.
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    MemoryRead source(ReadFile(input));
    StreamPtr stream;
    KL_INT32 progress = 0;
    DocumentPtr document = xml_test::Load(source, stream, &progress);
    ASSERT_EQ(progress, 100);
    std::ofstream(input.string() + ".out8", std::ios::binary)
        << xml_test::Save(document.get(), 65001, false);
    std::ofstream(input.string() + ".out16", std::ios::binary)
        << xml_test::Save(document.get(), 1200, true);
  }
  // The canonical form of every file, as `xmllint --c14n` writes it (empty
  // when the file does not parse). With lxml at hand all files go through
  // libxml2's canonical writer in one Python process, parsed with the
  // options xmllint sets for --c14n (entities substituted, the DTD loaded
  // and its default attributes added): the same bytes without three
  // thousand process starts. Without it, one xmllint per file, three at a
  // time.
  const std::string files = "cd '" + dir_.string() +
                            "' && find . -type f \\( -name '*.xml' -o -name '*.out8' -o "
                            "-name '*.out16' \\) -print0 | ";
  std::string command;
  if (std::system(PAGORY_PYTHON " -c 'import lxml.etree' 2>/dev/null") == 0) {
    std::ofstream(dir_ / "c14n.py") << R"(import sys
import lxml.etree as etree
parser = etree.XMLParser(resolve_entities=True, load_dtd=True, attribute_defaults=True,
                         no_network=False, strip_cdata=False)
for path in sys.stdin.buffer.read().decode().split("\0"):
    if not path:
        continue
    try:
        out = etree.tostring(etree.parse(path, parser), method="c14n", with_comments=True)
    except etree.Error:
        out = b""
    with open(path + ".c14n", "wb") as f:
        f.write(out)
)";
    command = files + PAGORY_PYTHON " c14n.py";
  } else {
    command = files + "xargs -0 -P 3 -I{} sh -c 'xmllint --c14n \"{}\" > \"{}.c14n\" 2>/dev/null'";
  }
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string original = Canonical(input);
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(Canonical(input.string() + ".out8"), original);
    EXPECT_EQ(Canonical(input.string() + ".out16"), original);
  }
}

}  // namespace

}  // namespace xml_conformance_test
