#include "xfa/model/io/cxfa_documentparser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/cxfa_widestringreadstream.h"
#include "xfa/model/io/cxfa_xmldocparser.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_documentparser_test {

namespace {

using xfa_io_test::Dump;
using xfa_io_test::Load;
using xfa_io_test::Narrow;
using xfa_io_test::StreamPtr;

constexpr char kXdpOpen[] = "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">";

// An XML text shown through the tree builder: one line per node, "!"
// instruction (with its data items), "<" element, "#" text, "[" CDATA.
std::string BuildTree(const std::u16string& text, KL_INT32* progress) {
  StreamPtr stream(XFA_CreateWideStringReadStream(std::u16string_view(text)));
  CKL_XMLDocument* document = KL_CreateXMLDocument();
  auto* builder = new CXFA_XMLDocParser(document->GetRoot(), stream.get());
  EXPECT_TRUE(document->LoadFromParser(builder));
  *progress = document->DoParse(nullptr);
  std::string out;
  std::vector<std::pair<CKL_XMLNode*, int>> stack;
  for (CKL_XMLNode* child = document->GetRoot()->GetNode(KL_XMLNODE_LAST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_PRIOR_SIBLING))
    stack.push_back({child, 0});
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    out.append(static_cast<size_t>(depth), ' ');
    CKL_WideString text;
    switch (node->GetType()) {
      case KL_XMLNODE_INSTRUCTION: {
        auto* instruction = static_cast<CKL_XMLInstructionNode*>(node);
        instruction->GetTarget(text);
        out += "!" + Narrow(text);
        for (KL_INT32 i = 0; instruction->GetData(i, text); ++i) out += " " + Narrow(text);
        break;
      }
      case KL_XMLNODE_ELEMENT:
        static_cast<CKL_XMLElementNode*>(node)->GetTagName(text);
        out += "<" + Narrow(text);
        break;
      case KL_XMLNODE_TEXT:
        static_cast<CKL_XMLTextNode*>(node)->GetText(text);
        out += "#" + Narrow(text);
        break;
      case KL_XMLNODE_CHARDATA:
        static_cast<CKL_XMLTextNode*>(node)->GetText(text);
        out += "[" + Narrow(text);
        break;
    }
    out += "\n";
    for (CKL_XMLNode* child = node->GetNode(KL_XMLNODE_LAST_CHILD); child;
         child = child->GetNode(KL_XMLNODE_PRIOR_SIBLING))
      stack.push_back({child, depth + 1});
  }
  document->Release();
  return out;
}

TEST(XFAXMLDocParserTest, TreeFromTokens) {
  struct Case {
    std::u16string xml;
    KL_INT32 progress;
    std::string tree;
  } cases[] = {
      {u"<?xml version=\"1.0\"?><a/>", 100, "<a\n"},
      {u"<a><?acrobat JavaScript strictScoping?></a>", 100,
       "<a\n !acrobat JavaScript strictScoping\n"},
      {u"<a><?other x y?><b/></a>", 100, "<a\n <b\n"},
      {u"<a><b/><c></c></a>", 100, "<a\n <b\n <c\n"},
      {u"<a> <b>t<![CDATA[<c>]]></b>\n</a>", 100, "<a\n # \n <b\n  #t\n  [<c>\n #\n\n"},
      {u"<x:a><x:b></x:b></x:a>", 100, "<x:a\n <x:b\n"},
      {u"<a><b></c></a>", -1, ""},
      {u"<a><b></a>", -1, ""},
      {u"<a></a></a>", -1, ""},
  };
  for (const Case& c : cases) {
    KL_INT32 progress = 0;
    const std::string tree = BuildTree(c.xml, &progress);
    EXPECT_EQ(progress, c.progress) << Narrow(CKL_WideString(c.xml.c_str()));
    if (c.progress == 100) {
      EXPECT_EQ(tree, c.tree) << Narrow(CKL_WideString(c.xml.c_str()));
    }
  }
}

std::u16string Nested(int depth) {
  std::u16string text;
  for (int i = 0; i < depth; ++i) text += u"<e>";
  for (int i = 0; i < depth; ++i) text += u"</e>";
  return text;
}

TEST(XFAXMLDocParserTest, RefusesNestingBeyondTheLimit) {
  KL_INT32 progress = 0;
  BuildTree(Nested(XFA_MAX_XML_DEPTH), &progress);
  EXPECT_EQ(progress, 100);
  BuildTree(Nested(XFA_MAX_XML_DEPTH + 1), &progress);
  EXPECT_EQ(progress, -1);
}

class CountingPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override {
    ++asked;
    return true;
  }
  int asked = 0;
};

class DocumentParserTest : public ::testing::Test {
 protected:
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
};

std::string Package(const std::string& body) { return std::string(kXdpOpen) + body + "</xdp:xdp>"; }

TEST_F(DocumentParserTest, PackageConversion) {
  const std::string xdp = Package(
      "<config xmlns=\"http://www.xfa.org/schema/xci/3.0/\"><present><pdf/></present></config>"
      "<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
      "<?acrobat JavaScript strictScoping?>"
      "<subform name=\"form1\"><field name=\"a\"><ui><textEdit/></ui></field>"
      "<draw name=\"d\"><value><text>Hello</text></value></draw>"
      "<subform name=\"s\"><field name=\"b\"/></subform></subform></template>"
      "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
      "<xfa:data><form1><a>1</a></form1></xfa:data>"
      "<dd:dataDescription xmlns:dd=\"http://ns.adobe.com/data-description/\"/>"
      "</xfa:datasets>"
      "<form checksum=\"x\"><subform name=\"form1\"/></form>");
  auto loaded = Load(factory.get(), xdp);
  ASSERT_EQ(loaded->progress, 100);
  CXFA_Document* document = loaded->document();
  EXPECT_EQ(Dump(document->GetRoot()),
            "\n"
            " xdp\n"
            "  config *\n"
            "  template\n"
            "   acrobat\n"
            "   subform form1\n"
            "    field a *\n"
            "    draw d *\n"
            "    subform s\n"
            "     field b *\n"
            "  datasets\n"
            "   data\n"
            "    form1\n"
            "     a\n"
            "   dataDescription *\n");
  // The form is kept apart from the package tree.
  ASSERT_NE(document->GetFormRoot(), nullptr);
  EXPECT_EQ(Dump(document->GetFormRoot()), "form\n subform form1\n");
  EXPECT_TRUE(document->HasStrictScoping(1));
  EXPECT_TRUE(document->GetPacket(u"template")->HasFlag(XFA_NODEFLAG_FromXML));
  EXPECT_TRUE(document->GetPacket(u"template")->HasFlag(XFA_NODEFLAG_Initialized));

  // A field stays pending until its first child is asked for; then one
  // level is converted and its children wait in turn.
  CXFA_Node* form1 = document->GetPacket(u"template")->GetChildByClassName(0, u"subform", false);
  CXFA_Node* field = form1->GetChildByClassName(0, u"field", false);
  ASSERT_TRUE(field->HasFlag(XFA_NODEFLAG_ChildrenPending));
  CXFA_Node* ui = field->GetFirstChild();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(Narrow(ui->GetClassNameString()), "ui");
  EXPECT_FALSE(field->HasFlag(XFA_NODEFLAG_ChildrenPending));
  EXPECT_TRUE(ui->HasFlag(XFA_NODEFLAG_ChildrenPending));
  EXPECT_EQ(Dump(field), "field a\n ui *\n");
  EXPECT_EQ(Narrow(ui->GetFirstChild()->GetClassNameString()), "textEdit");

  // Text content comes from the source on demand.
  CXFA_Node* draw = form1->GetChildByClassName(0, u"draw", false);
  CXFA_Node* text = draw->GetFirstChild()->GetFirstChild();
  CKL_WideString content;
  ASSERT_TRUE(text->GetContent(content, true, false));
  EXPECT_EQ(xfa_io_test::U16(content), u"Hello");
  CXFA_Node* value = document->GetPacket(u"data")->GetFirstChild()->GetFirstChild();
  ASSERT_TRUE(value->GetContent(content, true, false));
  EXPECT_EQ(xfa_io_test::U16(content), u"1");

  // A second call answers 100 again and converts nothing twice.
  EXPECT_EQ(loaded->parser->DoParse(nullptr), 100);
  EXPECT_EQ(document->CountPackets(), 3);
}

TEST_F(DocumentParserTest, DataElementOnlyInTheDataNamespace) {
  struct Case {
    const char* datasets;
    bool has_data;
  } cases[] = {
      {"<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
       "<xfa:data><r/></xfa:data></xfa:datasets>",
       true},
      {"<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
       "<data xmlns=\"http://example.com/other\"><r/></data></xfa:datasets>",
       false},
      {"<datasets><data><r/></data></datasets>", false},
  };
  for (const Case& c : cases) {
    auto loaded = Load(factory.get(), Package(c.datasets));
    ASSERT_EQ(loaded->progress, 100) << c.datasets;
    EXPECT_EQ(loaded->document()->GetPacket(u"data") != nullptr, c.has_data) << c.datasets;
    EXPECT_NE(loaded->document()->GetPacket(u"datasets"), nullptr);
  }
}

TEST_F(DocumentParserTest, FailuresAndProgress) {
  auto parser = xfa_io_test::ParserPtr(XFA_CreateDocumentParser(factory.get(), nullptr));
  EXPECT_EQ(parser->DoParse(nullptr), -3);
  EXPECT_EQ(parser->StartParse(nullptr, u""), -2);
  EXPECT_EQ(parser->GetDocument(), nullptr);

  auto bad = Load(factory.get(), Package("<template><subform></field></template>"));
  EXPECT_EQ(bad->progress, -1);
  EXPECT_EQ(bad->parser->DoParse(nullptr), -1);
  EXPECT_EQ(bad->document()->GetPacket(u"template"), nullptr);

  // Progress below 50 while the XML is read in pauses, then 100 for good.
  std::string body = "<template><subform>";
  for (int i = 0; i < 3000; ++i) body += "<field name=\"f" + std::to_string(i) + "\"/>";
  body += "</subform></template>";
  xfa_io_test::MemoryRead source(Package(body));
  StreamPtr stream(KL_CreateStreamFromFileRead(&source, KL_STREAM_READ));
  ASSERT_EQ(parser->StartParse(stream.get(), u""), 0);
  CountingPause pause;
  std::vector<KL_INT32> steps;
  KL_INT32 progress = 0;
  while ((progress = parser->DoParse(&pause)) != 100 && steps.size() < 100) {
    ASSERT_GE(progress, 0);
    ASSERT_LT(progress, 50);
    steps.push_back(progress);
  }
  EXPECT_EQ(progress, 100);
  EXPECT_GE(steps.size(), 5u);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_EQ(parser->DoParse(&pause), 100);
  CXFA_Node* subform =
      parser->GetDocument()->GetPacket(u"template")->GetChildByClassName(0, u"subform", false);
  EXPECT_EQ(subform->CountChildren(u"field"), 3000);
}

TEST_F(DocumentParserTest, OtherCodePagesReadAsUtf8) {
  xfa_io_test::MemoryRead source(Package("<template><subform name=\"caf\xC3\xA9\"/></template>"));
  StreamPtr bytes(KL_CreateStreamFromFileRead(&source, KL_STREAM_READ));
  StreamPtr text(KL_CreateTextStream(bytes.get(), false));
  text->SetCodePage(1252);
  auto parser = xfa_io_test::ParserPtr(XFA_CreateDocumentParser(factory.get(), nullptr));
  ASSERT_EQ(parser->StartParse(text.get(), u""), 0);
  ASSERT_EQ(parser->DoParse(nullptr), 100);
  CXFA_Node* subform =
      parser->GetDocument()->GetPacket(u"template")->GetChildByClassName(0, u"subform", false);
  CKL_WideString name;
  ASSERT_TRUE(subform->GetAttribute(u"name", name, false, false));
  EXPECT_EQ(xfa_io_test::U16(name), u"caf\u00E9");
}

TEST_F(DocumentParserTest, NestingLimitThroughThePackage) {
  // xdp and template count: 998 subforms reach 1,000 open elements.
  auto nested = [](int subforms) {
    std::string body = "<template>";
    for (int i = 0; i < subforms; ++i) body += "<subform>";
    for (int i = 0; i < subforms; ++i) body += "</subform>";
    return Package(body + "</template>");
  };
  auto deepest = Load(factory.get(), nested(998));
  ASSERT_EQ(deepest->progress, 100);
  CXFA_Node* node = deepest->document()->GetPacket(u"template");
  int depth = 0;
  while ((node = node->GetFirstChild()) != nullptr) ++depth;
  EXPECT_EQ(depth, 998);
  auto refused = Load(factory.get(), nested(999));
  EXPECT_EQ(refused->progress, -1);
  EXPECT_EQ(refused->document()->GetPacket(u"template"), nullptr);
}

TEST_F(DocumentParserTest, SourceContentAndRichText) {
  const std::string xdp = Package(
      "<template><subform><field name=\"f\"><value>"
      "<exData contentType=\"text/html\"><body xmlns=\"http://www.w3.org/1999/xhtml\">"
      "<p>a<b>b</b></p></body></exData></value></field></subform></template>");
  auto loaded = Load(factory.get(), xdp);
  ASSERT_EQ(loaded->progress, 100);
  CXFA_Node* field = loaded->document()
                         ->GetPacket(u"template")
                         ->GetFirstChild()
                         ->GetChildByClassName(0, u"field", false);
  CXFA_Node* exdata = field->GetFirstChild()->GetFirstChild();
  ASSERT_EQ(Narrow(exdata->GetClassNameString()), "exData");
  EXPECT_EQ(Dump(exdata), "exData\n body\n  p\n   XFA-TEXT-NODE\n   b\n    XFA-TEXT-NODE\n");
  CKL_WideString markup;
  ASSERT_TRUE(loaded->parser->GetNodeSourceContent(exdata, markup, false));
  const std::string text = Narrow(markup);
  EXPECT_NE(text.find("<p>a<b>b</b></p>"), std::string::npos) << text;
  EXPECT_EQ(text.rfind("<body", 0), 0u) << text;

  StreamPtr stream(loaded->parser->OpenNodeSourceContent(exdata, true));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetLength(), markup.GetLength() * 2);
  EXPECT_EQ(loaded->parser->OpenNodeSourceContent(loaded->document()->GetRoot(), false), nullptr);

  xfa_io_test::MemoryWrite sink;
  StreamPtr out(KL_CreateStreamFromFileWrite(&sink, KL_STREAM_WRITE | KL_STREAM_TEXT));
  out->SetCodePage(65001);
  ASSERT_TRUE(loaded->parser->SaveNodeSource(field, out.get()));
  EXPECT_FALSE(loaded->parser->SaveNodeSource(field, nullptr));
  out.reset();
  EXPECT_EQ(sink.data.rfind("<field name=\"f\">", 0), 0u) << sink.data;
}

TEST_F(DocumentParserTest, ParseXMLDataGivesAnUnlinkedRoot) {
  auto loaded = Load(factory.get(), Package("<template/>"));
  ASSERT_EQ(loaded->progress, 100);
  CXFA_DocumentParser* parser = loaded->parser.get();
  std::unique_ptr<CXFA_Node> root(
      parser->ParseXMLData(u"<subform name=\"x\"><field name=\"y\"><ui/></field></subform>",
                           XFA_PACKET_Template, false));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_EQ(Dump(root.get()), "ROOT\n subform x\n  field y *\n");
  // The pending field still loads from the parsed text.
  EXPECT_EQ(Dump(root->GetFirstChild()->GetFirstChild()->GetFirstChild()), "ui *\n");

  std::unique_ptr<CXFA_Node> rich(
      parser->ParseXMLData(u"<p>one <span>two</span></p>", XFA_PACKET_Template, true));
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(Dump(rich.get()), "ROOT\n p\n  XFA-TEXT-NODE\n  span\n   XFA-TEXT-NODE\n");
  CKL_WideString content;
  ASSERT_TRUE(rich->GetFirstChild()->GetFirstChild()->GetContent(content, false, false));
  EXPECT_EQ(xfa_io_test::U16(content), u"one ");

  EXPECT_EQ(parser->ParseXMLData(u"<a><b></a>", XFA_PACKET_Template, false), nullptr);
}

TEST_F(DocumentParserTest, PacketTargets) {
  // A datasets text into the datasets packet, a subform into the template.
  auto datasets = Load(factory.get(),
                       "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
                       "<xfa:data><r><v>1</v></r></xfa:data></xfa:datasets>",
                       u"datasets");
  ASSERT_EQ(datasets->progress, 100);
  // The datasets element itself is converted under the datasets packet.
  EXPECT_EQ(Dump(datasets->document()->GetPacket(u"datasets")), "datasets\n datasets *\n");

  auto sub = Load(factory.get(), "<subform name=\"s\"><field name=\"f\"/></subform>", u"template");
  ASSERT_EQ(sub->progress, 100);
  EXPECT_EQ(Dump(sub->document()->GetPacket(u"template")), "template\n subform s\n  field f *\n");
}

}  // namespace

}  // namespace cxfa_documentparser_test
