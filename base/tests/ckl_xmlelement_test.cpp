#include "base/ckl_xmlelement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ikl_bufferread.h"
#include "base/kl_stream.h"
#include "base/tests/containers_test_allocator.h"

namespace ckl_xmlelement_test {

namespace {

using Tree = std::unique_ptr<CKL_XMLElement>;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(bytes, bytes.GetLength());
}

std::string Str(const CKL_ByteString& bytes) { return std::string(bytes, bytes.GetLength()); }

// A compact picture of a tree: tag[attr=value ...]{children}, text in
// single quotes. With merge_texts, texts side by side show as one.
std::string Dump(const CKL_XMLElement* e, bool merge_texts = false) {
  if (!e) return "null";
  std::string out = Str(e->GetTagName(true));
  CKL_ByteString space, name;
  CKL_WideString value;
  std::string attrs;
  for (int i = 0; e->GetAttrByIndex(i, space, name, value); ++i) {
    if (!attrs.empty()) attrs += ' ';
    if (!space.IsEmpty()) attrs += Str(space) + ':';
    attrs += Str(name) + '=' + Utf8(value);
  }
  if (!attrs.empty()) out += '[' + attrs + ']';
  if (e->CountChildren() == 0) return out;
  out += '{';
  bool in_text = false;
  for (int i = 0; i < e->CountChildren(); ++i) {
    const bool text = e->GetChildType(i) == CKL_XMLElement::Content;
    if (merge_texts && text && in_text) {
      out.insert(out.size() - 1, Utf8(e->GetContent(i)));
      continue;
    }
    if (i) out += ',';
    out += text ? '\'' + Utf8(e->GetContent(i)) + '\'' : Dump(e->GetElement(i), merge_texts);
    in_text = text;
  }
  return out + '}';
}

Tree ParseText(const std::string& text, bool keep_whitespace = false,
               size_t* parsed_size = nullptr) {
  return Tree(CKL_XMLElement::Parse(text.data(), text.size(), keep_whitespace, parsed_size));
}

struct ReadCase {
  const char* name;
  const char* xml;
  bool keep_whitespace;
  const char* tree;
};

const ReadCase kReadCases[] = {
    // Text runs and white space.
    {"trailing space dropped", "<a>  x  </a>", false, "a{'x'}"},
    {"trailing space kept", "<a>  x  </a>", true, "a{'x  '}"},
    {"space between elements dropped", "<a>\r\n  <b/>\r\n  <c/>\r\n</a>", true, "a{b,c}"},
    {"mixed content", "<a>x<b/>y<c>z</c> w </a>", false, "a{'x',b,'y',c{'z'},'w'}"},
    {"space after empty child", "<a><b/> t</a>", false, "a{b,'t'}"},
    {"bytes FE FF count as space", "<a>\xFE\xFFx</a>", false, "a{'x'}"},
    {"UTF-8 text", "<a>h\xC3\xA9 \xE2\x82\xAC</a>", false, "a{'h\xC3\xA9 \xE2\x82\xAC'}"},
    // Markup skipped inside content.
    {"comment joins the run", "<a>p<!-- c -->q</a>", false, "a{'pq'}"},
    {"CDATA skipped", "<a>x<![CDATA[y<b/>]]>z</a>", false, "a{'xz'}"},
    {"processing instruction", "<a>x<?pi data?>y</a>", false, "a{'xy'}"},
    {"CDATA ending in a bracket", "<a><![CDATA[x]]]>y</a>", false, "a{'y'}"},
    {"comment ending in a dash", "<a><!-- c --->y</a>", false, "a{'y'}"},
    {"PI ending in a question mark", "<a><?p ?\?>y</a>", false, "a{'y'}"},
    // Prolog.
    {"declaration and BOM", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>", false,
     "r"},
    {"garbage before the root", "junk > text <!-- c --> <r/>", false, "r"},
    {"doctype", "<!DOCTYPE r SYSTEM \"r.dtd\"><r>x</r>", false, "r{'x'}"},
    {"doctype with internal subset",
     "<?xml version='1.0'?><!DOCTYPE r [ <!ENTITY e \"a>]b\"> <!-- ] > ' --> <?p ]>?> ]>"
     "<r a='1'/>",
     false, "r[a=1]"},
    {"doctype with public id", "<!DOCTYPE html PUBLIC \"-//A//B>\" 'x'>\n<html/>", false, "html"},
    // Names.
    {"prefixes", "<p:a q:x='1' y=\"2\"><p:b/></p:a>", false, "p:a[q:x=1 y=2]{p:b}"},
    {"each colon restarts the name", "<a:b:c d:e:f='1'/>", false, "b:c[e:f=1]"},
    {"end tag names are not compared", "<a><b>t</c></a>", false, "a{b{'t'}}"},
    // Attributes.
    {"both quotes and references", "<a x='&lt;2&#x41;' y=\"'&quot;\"/>", false, "a[x=<2A y='\"]"},
    {"repeated attribute keeps the last value", "<a x='1' y='2' x='3'/>", false, "a[x=3 y=2]"},
    {"prefixed and plain attributes stay apart", "<a p:x='1' x='2' xmlns:x='u'/>", false,
     "a[p:x=1 x=2 xmlns:x=u]"},
    {"attribute without value is dropped", "<a b>t</a>", false, "a{'t'}"},
    {"attribute without value ends the list", "<a b c='1'>t</a>", false, "null"},
    {"space around equals", "<a x = '1' />", false, "a[x=1]"},
    // References in text.
    {"predefined entities", "<a>&lt;&gt;&amp;&apos;&quot;</a>", false, "a{'<>&'\"'}"},
    {"numeric references", "<a>&#233;&#xe9;&#x1F600;</a>", false,
     "a{'\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80'}"},
    {"highest code point and leading zeros", "<a>&#x10FFFF;&#0000065;&#x0000000042;</a>", false,
     "a{'\xF4\x8F\xBF\xBF"
     "AB'}"},
    // A numeric reference that names no character stays literal text.
    {"reference beyond U+10FFFF", "<a>x&#x110000;y&#1114112;</a>", false,
     "a{'x&#x110000;y&#1114112;'}"},
    {"reference with many digits", "<a>&#x123456789;&#99999999999;</a>", false,
     "a{'&#x123456789;&#99999999999;'}"},
    {"zero and empty references", "<a>&#0;&#;&#x;&#x0000;</a>", false, "a{'&#0;&#;&#x;&#x0000;'}"},
    {"malformed references", "<a>&#xZZ;&#1z2;&#X41;</a>", false, "a{'&#xZZ;&#1z2;&#X41;'}"},
    {"surrogates", "<a>&#xD800;&#xdfff;&#55296;</a>", false, "a{'&#xD800;&#xdfff;&#55296;'}"},
    {"unclosed reference ends before markup", "<a>&#65 <b/>&#x42</a>", false,
     "a{'&#65',b,'&#x42'}"},
    {"references in attribute values", "<a x='&#0;&#x41;&#xD800;'/>", false, "a[x=&#0;A&#xD800;]"},
    {"unknown entities stay as text", "<a>&nbsp;x&copy;&verylongname;</a>", false,
     "a{'&nbsp;x&copy;&verylongname;'}"},
    {"ampersand without a reference", "<a>AT&T <b/>&amp</a>", false, "a{'AT&T',b,'&amp'}"},
    // Unfinished and malformed input.
    {"unclosed element", "<a><b>text", false, "a{b{'text'}}"},
    {"name at the end", "<a", false, "a"},
    {"unquoted attribute", "<a x=1/>", false, "null"},
    {"malformed root start tag", "<a x='1' ?>", false, "null"},
    {"starts with an end tag", "</a><b/>", false, "null"},
    {"empty name", "< a/>", false, "null"},
    {"no element", "just text", false, "null"},
    {"only a declaration", "<?xml version='1.0'?>", false, "null"},
    {"empty input", "", false, "null"},
};

TEST(XmlReader, Cases) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dump(ParseText(c.xml, c.keep_whitespace).get()), c.tree);
  }
}

TEST(XmlReader, ManyAttributesKeepFirstPlaceAndLastValue) {
  // Far more attributes than an element usually has, repeated with and
  // without a prefix, early and late.
  std::string xml = "<a";
  std::string tree = "a[";
  for (int i = 0; i < 40; ++i) {
    xml += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
    if (i == 3) xml += " p:n3='p'";
  }
  xml += " n3='x' n39='y' p:n3='q' n0='z' n40='w' n40='v'/>";
  for (int i = 0; i < 40; ++i) {
    const std::string value = i == 0 ? "z" : i == 3 ? "x" : i == 39 ? "y" : std::to_string(i);
    tree += (i ? " n" : "n") + std::to_string(i) + "=" + value;
    if (i == 3) tree += " p:n3=q";
  }
  tree += " n40=v]";
  EXPECT_EQ(Dump(ParseText(xml).get()), tree);
}

TEST(XmlReader, EmbeddedZeroByteInText) {
  // A zero byte is a control and skipped as space only at the start of a run.
  const std::string xml("<a>x\0y</a>", 10);
  Tree tree = ParseText(xml);
  ASSERT_TRUE(tree);
  const CKL_WideString text = tree->GetContent(0);
  ASSERT_EQ(text.GetLength(), 3);
  EXPECT_EQ(text[1], u'\0');
}

TEST(XmlReader, ParsedSizeStopsAfterTheRoot) {
  // "|" marks where reading stops.
  const char* const cases[] = {
      "<a/>|trailing",
      "<?xml version='1.0'?>\n<a></a >|\n<b/>",
      "  <a x='1'>t</a>|<a/>",
      "<a><b>|",
      "<|/a>",
      "<a x=1|/>",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    std::string xml(c);
    const size_t mark = xml.find('|');
    xml.erase(mark, 1);
    size_t parsed = 99;
    ParseText(xml, false, &parsed);
    EXPECT_EQ(parsed, mark);
  }
}

// A block source over a string, handing out blocks of a fixed size and
// counting the blocks asked for.
class StringBlocks final : public IKL_BufferRead {
 public:
  StringBlocks(std::string data, size_t block) : data_(std::move(data)), block_(block) {}
  ~StringBlocks() override = default;
  void Release() override {}
  KL_BOOL IsEOF() override { return offset_ + size_ >= data_.size(); }
  KL_FILESIZE GetPosition() override { return static_cast<KL_FILESIZE>(offset_ + size_); }
  bool ReadNextBlock(bool restart) override {
    const size_t next = restart ? 0 : offset_ + size_;
    if (next >= data_.size()) return false;
    ++blocks_read_;
    offset_ = next;
    size_ = std::min(block_, data_.size() - next);
    // A fresh copy per block, so reading past a block's end shows up under
    // the address sanitizer.
    current_.assign(data_.begin() + offset_, data_.begin() + offset_ + size_);
    return true;
  }
  const KL_BYTE* GetBlockBuffer() override { return current_.data(); }
  size_t GetBlockSize() override { return size_; }
  size_t GetBlockOffset() override { return offset_; }
  int blocks_read() const { return blocks_read_; }

 private:
  std::string data_;
  size_t block_;
  size_t offset_ = 0;
  size_t size_ = 0;
  std::vector<KL_BYTE> current_;
  int blocks_read_ = 0;
};

const char kDocument[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!DOCTYPE config [ <!ENTITY x \"]>\"> ]>\r\n"
    "<!-- settings -->\r\n"
    "<cfg:config xmlns:cfg=\"urn:c\" version=\"1.0.6\">\r\n"
    "  <item name=\"a&amp;b\" value='&#x20;&#x41;&#66;'>caf\xC3\xA9 &lt;x&gt; &nbsp;</item>\r\n"
    "  <item name=\"empty\"/>\r\n"
    "  <?pi skipped ?\?>\r\n"
    "  <list><v>1</v><v>2</v><![CDATA[hidden]]]></list>\r\n"
    "  text after &#x1F600;\r\n"
    "</cfg:config>\r\n";

TEST(XmlReader, BlockBoundariesAnywhereGiveTheSameTree) {
  const std::string document(kDocument);
  size_t whole_size = 0;
  const std::string expected = Dump(ParseText(document, false, &whole_size).get());
  ASSERT_EQ(expected,
            "cfg:config[xmlns:cfg=urn:c version=1.0.6]{item[name=a&b value= AB]{'caf\xC3\xA9 "
            "<x> &nbsp;'},item[name=empty],list{v{'1'},v{'2'}},'text after \xF0\x9F\x98\x80'}");
  for (size_t block : {1, 2, 3, 5, 7, 64}) {
    SCOPED_TRACE(block);
    StringBlocks source(document, block);
    size_t parsed = 0;
    Tree tree(CKL_XMLElement::Parse(&source, false, &parsed));
    EXPECT_EQ(Dump(tree.get()), expected);
    EXPECT_EQ(parsed, whole_size);
  }
}

TEST(XmlReader, DoesNotAskForBlocksAfterTheRoot) {
  StringBlocks source("<a>x</a>" + std::string(100, ' ') + "<b/>", 8);
  size_t parsed = 0;
  Tree tree(CKL_XMLElement::Parse(&source, false, &parsed));
  EXPECT_EQ(Dump(tree.get()), "a{'x'}");
  EXPECT_EQ(parsed, 8u);
  EXPECT_EQ(source.blocks_read(), 1);
}

TEST(XmlReader, BlockSourceIsRestartedAndReusable) {
  StringBlocks source("<a>x</a>", 3);
  Tree first(CKL_XMLElement::Parse(&source));
  Tree second(CKL_XMLElement::Parse(&source));
  EXPECT_EQ(Dump(first.get()), "a{'x'}");
  EXPECT_EQ(Dump(second.get()), "a{'x'}");
}

struct Releaser {
  void operator()(IKL_MemoryStream* s) const { s->Release(); }
};

// Large files are read in 32 KiB blocks; the boundary is moved across a
// name, an attribute value, a reference and a multi-byte character.
TEST(XmlReader, FileLargerThanOneBlockMatchesMemory) {
  for (int shift = 0; shift < 64; ++shift) {
    std::string doc = "<root>";
    doc += "<!--" + std::string(32768 - 78 + shift, '-').replace(0, 1, " ") + " -->";
    doc += "<element attribute=\"v&amp;lue\">t&#x41;xt \xE2\x82\xAC &lt;</element>";
    doc += "<tail/></root>";
    std::unique_ptr<IKL_MemoryStream, Releaser> file(
        KL_CreateMemoryStream(reinterpret_cast<KL_BYTE*>(doc.data()), doc.size(), false));
    ASSERT_TRUE(file);
    size_t parsed = 0;
    Tree from_file(CKL_XMLElement::Parse(file.get(), false, &parsed));
    const std::string dump = Dump(from_file.get());
    ASSERT_EQ(dump, "root{element[attribute=v&lue]{'tAxt \xE2\x82\xAC <'},tail}") << shift;
    EXPECT_EQ(parsed, doc.size());
  }
}

std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<e>";
  xml += "x";
  for (int i = 0; i < depth; ++i) xml += "</e>";
  return xml;
}

TEST(XmlReader, NestingIsCappedAt256Levels) {
  Tree deepest = ParseText(Nested(CKL_XMLElement::kMaxDepth));
  ASSERT_TRUE(deepest);
  const CKL_XMLElement* e = deepest.get();
  int levels = 1;
  while (e->GetElement(0)) {
    e = e->GetElement(0);
    ++levels;
  }
  EXPECT_EQ(levels, CKL_XMLElement::kMaxDepth);
  EXPECT_EQ(Utf8(e->GetContent(0)), "x");

  EXPECT_FALSE(ParseText(Nested(CKL_XMLElement::kMaxDepth + 1)));
  // Deep nesting further in, after completed siblings, also fails whole.
  EXPECT_FALSE(ParseText("<r><a><b/>t</a>" + Nested(100000) + "</r>"));
}

TEST(XmlReader, OutOfMemoryAnywhereNeitherCrashesNorLeaks) {
  const std::string document(kDocument);
  const std::string expected = Dump(ParseText(document).get());
  ScopedTestAllocator alloc;
  int completed = 0;
  for (int n = 0; n < 400; ++n) {
    alloc.FailAfter(n);
    Tree tree = ParseText(document);
    alloc.FailAll(false);
    if (tree && Dump(tree.get()) == expected) ++completed;
    tree.reset();
    ASSERT_EQ(alloc.live(), 0) << n;
  }
  EXPECT_GT(completed, 0);
}

// Damaged copies of a real document: truncated, with bytes replaced and
// with markup characters sprinkled in. Whatever the reader makes of them
// must write out and read back to the same tree (a dropped malformed child
// can leave two texts side by side, which come back as one). A raw zero
// byte stays in the text, and the writer spells it "&#x00;", which names no
// character and so reads back as that literal text.
TEST(XmlReader, DamagedDocumentsReadWriteAndReadBack) {
  const std::string document(kDocument);
  std::mt19937 rng(12345);
  const char markup[] = "<>&;/!?[]-'\"=: \x00\xC3\xFF";
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = document.substr(0, rng() % (document.size() + 1));
    const int edits = 1 + rng() % 4;
    for (int e = 0; e < edits && !damaged.empty(); ++e) {
      damaged[rng() % damaged.size()] = markup[rng() % (sizeof(markup) - 1)];
    }
    Tree tree = ParseText(damaged, true);
    if (!tree) continue;
    const CKL_ByteString written = tree->OutputStream();
    Tree again(CKL_XMLElement::Parse(written, written.GetLength(), true));
    // NULs included: the writer keeps them as the raw bytes the reader reads.
    ASSERT_EQ(Dump(again.get(), true), Dump(tree.get(), true)) << damaged;
  }
}

// Navigation and editing.

TEST(XmlTree, NamesAndNamespaces) {
  Tree tree = ParseText(
      "<r xmlns='urn:default' xmlns:p='urn:p'><p:a><b xmlns:p='urn:inner'><p:c/></b></p:a></r>");
  ASSERT_TRUE(tree);
  CKL_XMLElement* a = tree->GetElement(0);
  CKL_XMLElement* b = a->GetElement(0);
  CKL_XMLElement* c = b->GetElement(0);
  EXPECT_EQ(Str(a->GetTagName()), "a");
  EXPECT_EQ(Str(a->GetTagName(true)), "p:a");
  EXPECT_EQ(Str(b->GetTagName(true)), "b");
  EXPECT_EQ(Str(a->GetNamespace(true)), "p");
  EXPECT_EQ(Str(a->GetNamespace()), "urn:p");
  EXPECT_EQ(Str(c->GetNamespace()), "urn:inner");
  EXPECT_EQ(Str(b->GetNamespace()), "urn:default");
  EXPECT_EQ(Str(c->GetNamespaceURI("q")), "");
}

TEST(XmlTree, ChildQueries) {
  Tree tree = ParseText("<r>t<a i='0'/><p:a i='1'/><b/><q:a i='2'/>u</r>");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->CountChildren(), 6);
  EXPECT_EQ(tree->GetChildType(0), CKL_XMLElement::Content);
  EXPECT_EQ(tree->GetChildType(1), CKL_XMLElement::Element);
  EXPECT_EQ(tree->GetChildType(6), CKL_XMLElement::Invalid);
  EXPECT_EQ(tree->GetChildType(-1), CKL_XMLElement::Invalid);
  EXPECT_EQ(Utf8(tree->GetContent(1)), "");
  EXPECT_EQ(tree->GetElement(0), nullptr);
  EXPECT_EQ(tree->GetElement(9), nullptr);

  EXPECT_EQ(tree->CountElements("", "a"), 3);
  EXPECT_EQ(tree->CountElements("p", "a"), 1);
  EXPECT_EQ(tree->CountElements("", "zz"), 0);
  EXPECT_EQ(Utf8(tree->GetElement("", "a", 2)->GetAttrString("i")), "2");
  EXPECT_EQ(Utf8(tree->GetElement("q", "a", 0)->GetAttrString("i")), "2");
  EXPECT_EQ(tree->GetElement("", "a", 3), nullptr);
  EXPECT_EQ(tree->GetElement("", "a", -1), nullptr);

  CKL_XMLElement* b = tree->GetElement("", "b", 0);
  EXPECT_EQ(tree->FindElement(b), 3);
  CKL_XMLElement stranger("b");
  EXPECT_EQ(tree->FindElement(&stranger), -1);
}

TEST(XmlTree, AttributeLookupRules) {
  Tree tree = ParseText("<a p:x='1' x='2' n='-42' f='2.5' s='  7'/>");
  ASSERT_TRUE(tree);
  CKL_WideString value(u"unchanged");
  EXPECT_TRUE(tree->HasAttr("x"));
  EXPECT_TRUE(tree->GetAttrValue("x", value));
  EXPECT_EQ(Utf8(value), "1");  // an empty prefix matches any, first in order
  EXPECT_TRUE(tree->GetAttrValue("p", "x", value));
  EXPECT_EQ(Utf8(value), "1");
  value = u"unchanged";
  EXPECT_FALSE(tree->GetAttrValue("q:x", value));
  EXPECT_FALSE(tree->HasAttr("y"));
  EXPECT_EQ(Utf8(value), "unchanged");
  EXPECT_EQ(Utf8(tree->GetAttrString("missing")), "");

  int n = 5;
  EXPECT_TRUE(tree->GetAttrInteger("n", n));
  EXPECT_EQ(n, -42);
  EXPECT_FALSE(tree->GetAttrInteger("none", n));
  EXPECT_EQ(n, -42);
  KL_FLOAT f = 0;
  EXPECT_TRUE(tree->GetAttrFloat("", "f", f));
  EXPECT_FLOAT_EQ(f, 2.5f);

  CKL_ByteString space("s"), name("n");
  EXPECT_FALSE(tree->GetAttrByIndex(5, space, name, value));
  EXPECT_FALSE(tree->GetAttrByIndex(-1, space, name, value));
  EXPECT_EQ(Str(space), "s");
  EXPECT_TRUE(tree->GetAttrByIndex(0, space, name, value));
  EXPECT_EQ(Str(space) + ":" + Str(name) + "=" + Utf8(value), "p:x=1");
}

TEST(XmlTree, SixtyFourBitAttributesKeepEveryDigit) {
  CKL_XMLElement root("root");
  const KL_INT64 cases[] = {
      0, -1, 0x7FFFFFFF, 0x100000000LL, 0x7FFF12345678ABCDLL, -0x7FFFFFFFFFFFFFFFLL - 1};
  for (KL_INT64 value : cases) {
    EXPECT_TRUE(root.SetAttrValue("Type::Name *", value));
    KL_INT64 back = 12345;
    EXPECT_TRUE(root.GetAttrInteger64("Type::Name *", back));
    EXPECT_EQ(back, value);
  }
  EXPECT_TRUE(root.SetAttrValue("v", KL_INT64{0x100000000LL}));
  EXPECT_EQ(Dump(&root), "root[Type::Name *=-9223372036854775808 v=4294967296]");
  KL_INT64 missing = 7;
  EXPECT_FALSE(root.GetAttrInteger64("none", missing));
  EXPECT_EQ(missing, 7);
}

TEST(XmlTree, Editing) {
  CKL_XMLElement root("ns:root");
  EXPECT_EQ(Str(root.GetTagName(true)), "ns:root");
  root.SetTag("plain");
  EXPECT_EQ(Str(root.GetTagName(true)), "plain");

  EXPECT_TRUE(root.SetAttrValue("a", CKL_WideString(u"v")));
  EXPECT_TRUE(root.SetAttrValue("p:b", -7));
  EXPECT_TRUE(root.SetAttrValue("c", 1.5f));
  EXPECT_TRUE(root.SetAttrValue("b", 8));  // replaces p:b, the attribute "b" finds
  EXPECT_EQ(Dump(&root), "plain[a=v p:b=8 c=1.5]");
  root.RemoveAttr("q:b");
  root.RemoveAttr("a");
  EXPECT_EQ(Dump(&root), "plain[p:b=8 c=1.5]");

  EXPECT_TRUE(root.AddChildContent(u"one"));
  EXPECT_TRUE(root.AddChildElement(new CKL_XMLElement("x", "child")));
  EXPECT_TRUE(root.AddChildElement(nullptr));
  EXPECT_TRUE(root.InsertChildElement(0, new CKL_XMLElement("first")));
  EXPECT_TRUE(root.InsertChildContent(99, u"last", true));
  EXPECT_TRUE(root.InsertChildContent(-3, u"front"));
  EXPECT_EQ(Dump(&root), "plain[p:b=8 c=1.5]{'front',first,'one',x:child,'last'}");
  EXPECT_EQ(Str(root.GetElement(3)->GetNamespaceURI("")), "");

  root.RemoveChild(1);
  root.RemoveChild(17);
  root.RemoveChild(-1);
  EXPECT_EQ(Dump(&root), "plain[p:b=8 c=1.5]{'front','one',x:child,'last'}");
  root.Empty();
  EXPECT_EQ(root.CountChildren(), 0);
}

TEST(XmlTree, AddedChildSeesItsNewParentsNamespaces) {
  CKL_XMLElement root("r");
  ASSERT_TRUE(root.SetAttrValue("xmlns:p", CKL_WideString(u"urn:p")));
  auto* child = new CKL_XMLElement("p:c");
  ASSERT_TRUE(root.AddChildElement(child));
  EXPECT_EQ(Str(child->GetNamespace()), "urn:p");
}

}  // namespace

}  // namespace ckl_xmlelement_test
