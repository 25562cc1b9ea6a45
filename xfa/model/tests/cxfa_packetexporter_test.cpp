#include "xfa/model/io/cxfa_packetexporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ckl_binarybuf.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_packetexporter_test {

namespace {

using xfa_io_test::Dump;
using xfa_io_test::Load;
using xfa_io_test::MemoryWrite;

const std::string kXdpOpen = "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">";
const std::string kDataNs = "http://www.xfa.org/schema/xfa-data/1.0/";

std::string Package(const std::string& body) { return kXdpOpen + body + "</xdp:xdp>"; }

class ValueNotify final : public IXFA_FormDocNotify {
 public:
  void OnPageEvent(CXFA_LayoutItem*, KL_INT32) override {}
  void OnNodeEvent(CXFA_Node*, KL_INT32, void*, void*) override {}
  void OnLayoutItemEvent(CXFA_LayoutProcessor*, CXFA_LayoutItem*, KL_INT32, KL_DWORD) override {}
  CXFA_Node* ResolveNode(CXFA_Node*, const char16_t*) override { return nullptr; }
  CXFA_DataRefScope* BeginDataRef(CXFA_Node*, KL_INT32&, KL_INT32&, CXFA_DataRefScope*,
                                  KL_INT32) override {
    return nullptr;
  }
  CXFA_DataRefScope* BindInstance(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override {
    return nullptr;
  }
  bool BindByDataRef(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override { return false; }
  void ImportValueXML(CXFA_Node*, CKL_XMLNode*) override {}
  void ExportValueXML(CXFA_Node*, CKL_WideTextBuf& output) override {
    output << u"<value><text>v</text></value>";
  }
  KL_FLOAT MeasureWidget(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT) override { return 0; }
  KL_INT32 FindSplitPos(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT&, KL_FLOAT, KL_DWORD) override {
    return 1;
  }
};

class PacketExporterTest : public ::testing::Test {
 protected:
  std::string Export(CXFA_Document* document, const char16_t* name, KL_DWORD flags,
                     const char* checksum = nullptr, bool* done = nullptr) {
    MemoryWrite sink;
    std::unique_ptr<CXFA_PacketExporter, void (*)(CXFA_PacketExporter*)> exporter(
        XFA_CreatePacketExporter(document), [](CXFA_PacketExporter* e) { e->Release(); });
    const bool result = exporter->Export(name, &sink, flags, checksum);
    if (done) *done = result;
    return sink.data;
  }
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
};

TEST_F(PacketExporterTest, PackageWithSourceAndDatasets) {
  const std::string config =
      "<config xmlns=\"http://www.xfa.org/schema/xci/3.0/\"><present><pdf>"
      "<version>1.7</version></pdf></present></config>";
  const std::string xdp = Package(
      config +
      "<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\"><subform name=\"s\"/>"
      "</template><xfa:datasets xmlns:xfa=\"" +
      kDataNs +
      "\"><xfa:data><root><a>1</a><empty/><img href=\"x.png\" other=\"o\">QQ==</img></root>"
      "<lone/></xfa:data></xfa:datasets>");
  auto loaded = Load(factory.get(), xdp);
  ASSERT_EQ(loaded->progress, 100);
  bool done = false;
  const std::string all = Export(loaded->document(), u"xdp", XFA_EXPORT_Wrapper, nullptr, &done);
  EXPECT_TRUE(done);
  const std::string tree = Dump(loaded->document()->GetRoot());
  EXPECT_EQ(all,
            kXdpOpen + config +
                "<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
                "<subform name=\"s\"/></template>"
                "<xfa:datasets xmlns:xfa=\"" +
                kDataNs +
                "\"\n>"
                "<xfa:data\n><root\n><a\n>1</a><empty\n/><img href=\"x.png\"\n>QQ==</img></root>"
                "<lone xfa:dataNode=\"dataGroup\"\n/></xfa:data></xfa:datasets></xdp:xdp>");

  // A packet without its wrapper; a missing one writes nothing.
  EXPECT_EQ(Export(loaded->document(), u"config", 0),
            "<present><pdf><version>1.7</version></pdf></present>");
  EXPECT_EQ(Export(loaded->document(), u"data", XFA_EXPORT_Wrapper | XFA_EXPORT_DataNamespace),
            "<xfa:data xmlns:xfa=\"" + kDataNs +
                "\"\n><root\n><a\n>1</a><empty\n/><img href=\"x.png\"\n>QQ==</img></root>"
                "<lone xfa:dataNode=\"dataGroup\"\n/></xfa:data>");
  EXPECT_EQ(Export(loaded->document(), u"localeSet", XFA_EXPORT_Wrapper, nullptr, &done), "");
  EXPECT_FALSE(done);
  EXPECT_EQ(Export(loaded->document(), u"preamble", 0), kXdpOpen);
  EXPECT_EQ(Export(loaded->document(), u"postamble", 0), "</xdp:xdp>");
  std::unique_ptr<CXFA_PacketExporter> exporter(XFA_CreatePacketExporter(loaded->document()));
  EXPECT_FALSE(exporter->Export(u"xdp", nullptr, 1, nullptr));

  // The export loads again into the same tree.
  auto again = Load(factory.get(), all);
  ASSERT_EQ(again->progress, 100);
  EXPECT_EQ(Dump(again->document()->GetRoot()), tree);
}

TEST_F(PacketExporterTest, TextEscapesAndTemplateNodes) {
  auto loaded = Load(factory.get(), Package("<template><?acrobat JavaScript strictScoping?>"
                                            "<subform name=\"a&amp;b\" x=\"1\">"
                                            "<draw><value><text/></value></draw>"
                                            "</subform></template>"));
  ASSERT_EQ(loaded->progress, 100);
  CXFA_Node* subform =
      loaded->document()->GetPacket(u"template")->GetChildByClassName(0, u"subform", false);
  CXFA_Node* text =
      subform->GetChildByClassName(0, u"draw", false)->GetFirstChild()->GetFirstChild();
  struct Case {
    std::u16string content;
    std::string written;
  } cases[] = {
      {u"  two", "&#x20;&#x20;two"},
      {u"a  b c", "a &#x20;b c"},
      {u"x\u0001y<\"'&>",
       "x"
       "y&lt;&quot;&apos;&amp;&gt;"},
      {u" ", "&#x20;"},
      // A character beyond the basic plane is written whole; lone or
      // reversed surrogates are not characters and are dropped.
      {u"a\U0001F600 b", "a\xF0\x9F\x98\x80 b"},
      {u" \U00020BB7", "&#x20;\xF0\xA0\xAE\xB7"},
      {u"a\xD83D"
       u"b\xDE00"
       u"c\xDE00\xD83D"
       u"d\xD83D",
       "abcd"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(text->SetContent(std::u16string_view(c.content), false));
    const std::string out =
        Export(loaded->document(), u"template", XFA_EXPORT_Wrapper | XFA_EXPORT_TemplateNodes);
    EXPECT_NE(out.find("<text\n>" + c.written + "</text>"), std::string::npos) << out;
  }
  // Attributes of the template keep a 0x01 character; the loader reads the
  // export back.
  ASSERT_TRUE(subform->SetAttribute(u"name", u"n\u0001m", false));
  const std::string out =
      Export(loaded->document(), u"template", XFA_EXPORT_Wrapper | XFA_EXPORT_TemplateNodes);
  EXPECT_EQ(out.rfind("<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\"\n>"
                      "<?acrobat JavaScript strictScoping?><subform name=\"n\x01m\" "
                      "x=\"0.999000\"\n><draw\n>",
                      0),
            0u)
      << out;
  auto again = Load(factory.get(), Package(out));
  ASSERT_EQ(again->progress, 100) << out;
  CKL_WideString name;
  ASSERT_TRUE(again->document()
                  ->GetPacket(u"template")
                  ->GetChildByClassName(0, u"subform", false)
                  ->GetAttribute(u"name", name, false, false));
  EXPECT_EQ(xfa_io_test::U16(name), u"n\u0001m");
  EXPECT_TRUE(again->document()->HasStrictScoping(1));
}

TEST_F(PacketExporterTest, FormWritesOnlyWhatDiffers) {
  ValueNotify notify;
  auto loaded = Load(factory.get(),
                     Package("<template><subform name=\"s\"><field name=\"f\"><ui/></field>"
                             "<field name=\"g\" w=\"1in\"><items save=\"1\"><text>A</text>"
                             "<text>B</text></items></field></subform></template>"),
                     u"", &notify);
  ASSERT_EQ(loaded->progress, 100);
  CXFA_Document* document = loaded->document();
  CXFA_Node* tsub = document->GetPacket(u"template")->GetFirstChild();
  CXFA_Node* tfield = tsub->GetChildByClassName(0, u"field", false);
  CXFA_Node* gfield = tsub->GetChildByClassName(1, u"field", false);
  // A form built by hand: root, subform, one field made in the form, one
  // from the template.
  CXFA_Node* form = document->GetOrCreatePacket(u"form");
  ASSERT_NE(form, nullptr);
  CXFA_Node* sub = factory->CreateFormNode(tsub);
  form->InsertChild(-1, sub);
  sub->InsertChild(-1, factory->CreateFormNode(tfield));
  CXFA_Node* g = new CXFA_Node(gfield, XFA_PACKET_Form);
  sub->InsertChild(-1, g);
  ASSERT_TRUE(g->SetAttribute(u"w", u"2in", false));
  CXFA_Node* items =
      factory->CloneNode(gfield->GetChildByClassName(0, u"items", false), XFA_PACKET_Form);
  // Its children come from the template's items on first access.
  items->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false);
  g->InsertChild(-1, items);
  EXPECT_EQ(
      Export(document, u"form", XFA_EXPORT_Wrapper, "CS=="),
      "<form checksum=\"CS==\" xmlns=\"http://www.xfa.org/schema/xfa-form/2.8/\"\n>"
      "<subform name=\"s\"\n>"
      "<field name=\"f\"\n><value><text>v</text></value></field\n>"
      "<field name=\"g\" w=\"1.999000in\"\n><items save=\"1\"><text>A</text>\n<text>B</text>\n"
      "</items>\n</field\n>"
      "</subform></form>");
  // A list's binding and prototype references are written with it.
  ASSERT_TRUE(items->SetAttribute(u"ref", u"$record.c[*]", false));
  ASSERT_TRUE(items->SetAttribute(u"usehref", u"f.xdp#som($template.p)", false));
  const std::string bound = Export(document, u"form", XFA_EXPORT_Wrapper, "CS==");
  EXPECT_NE(
      bound.find("<items save=\"1\" ref=\"$record.c[*]\" usehref=\"f.xdp#som($template.p)\">"),
      std::string::npos)
      << bound;
}

// A rich-text data value keeps its text runs and the attributes of its
// markup; an edit through the model writes the new value, not the source.
TEST_F(PacketExporterTest, RichDataValuesKeepTheirMarkup) {
  const std::string body = "<body xmlns=\"http://www.w3.org/1999/xhtml\"";
  struct Case {
    std::string value;
    std::string written;
  } cases[] = {
      {body + "><p>Hello <b>bold</b> text</p></body>",
       body + "\n><p\n>Hello <b\n>bold</b>&#x20;text</p></body>"},
      {body + "><p>a<span>b<i>c</i>d</span>e</p><p>f</p></body>",
       body + "\n><p\n>a<span\n>b<i\n>c</i>d</span>e</p><p\n>f</p></body>"},
      {body + "><p style=\"margin:0\"><span style=\"color:#ff0000\" class=\"c\">r&amp;d</span>"
              "  </p></body>",
       body + "\n><p style=\"margin:0\"\n><span style=\"color:#ff0000\" class=\"c\"\n>r&amp;d"
              "</span>&#x20;&#x20;</p></body>"},
      {body + "/>", body + "\n/>"},
      {body + "></body>", body + "\n/>"},
  };
  for (const Case& c : cases) {
    auto loaded = Load(factory.get(), Package("<xfa:datasets xmlns:xfa=\"" + kDataNs +
                                              "\"><xfa:data><r><f xfa:contentType=\"text/html\">" +
                                              c.value + "</f></r></xfa:data></xfa:datasets>"));
    ASSERT_EQ(loaded->progress, 100) << c.value;
    const std::string out = Export(loaded->document(), u"data", XFA_EXPORT_Wrapper);
    EXPECT_EQ(out, "<xfa:data\n><r\n><f xfa:contentType=\"text/html\"\n>" + c.written +
                       "</f></r></xfa:data>")
        << c.value;
  }

  // Without the content type an XHTML body is rich text as well; other
  // markup stays data nodes.
  for (const auto& [value, written] :
       {std::pair<std::string, std::string>{cases[0].value, cases[0].written},
        {"<p>one <b>two</b> three</p>", "<p\n><b\n>two</b></p>"}}) {
    auto plain =
        Load(factory.get(), Package("<xfa:datasets xmlns:xfa=\"" + kDataNs + "\"><xfa:data><r><f>" +
                                    value + "</f></r></xfa:data></xfa:datasets>"));
    ASSERT_EQ(plain->progress, 100) << value;
    EXPECT_EQ(Export(plain->document(), u"data", XFA_EXPORT_Wrapper),
              "<xfa:data\n><r\n><f\n>" + written + "</f></r></xfa:data>")
        << value;
  }

  auto loaded = Load(factory.get(), Package("<xfa:datasets xmlns:xfa=\"" + kDataNs +
                                            "\"><xfa:data><r><f xfa:contentType=\"text/html\">" +
                                            cases[0].value + "</f></r></xfa:data></xfa:datasets>"));
  ASSERT_EQ(loaded->progress, 100);
  CXFA_Node* value = loaded->document()
                         ->GetPacket(u"data")
                         ->GetChildByClassName(0, u"r", false)
                         ->GetChildByClassName(0, u"f", false);
  ASSERT_NE(value, nullptr);
  CXFA_Node* bold = value->GetFirstChild()->GetFirstChild()->GetChildByClassName(0, u"b", false);
  ASSERT_NE(bold, nullptr);
  ASSERT_TRUE(bold->GetFirstChild()->SetContent(u"strong", false));
  EXPECT_NE(Export(loaded->document(), u"data", XFA_EXPORT_Wrapper).find("<b\n>strong</b>"),
            std::string::npos);
  ASSERT_TRUE(value->RemoveChildAt(0, true));
  ASSERT_TRUE(value->SetContent(u"plain now", false));
  EXPECT_EQ(Export(loaded->document(), u"data", XFA_EXPORT_Wrapper),
            "<xfa:data\n><r\n><f xfa:contentType=\"text/html\"\n>plain now</f></r></xfa:data>");
}

// Data nodes made from a field's name or a ref's step may carry names no
// element can have: they are left out, and the packet stays readable.
TEST_F(PacketExporterTest, DataNodesWithoutAnElementNameAreLeftOut) {
  auto loaded =
      Load(factory.get(), Package("<xfa:datasets xmlns:xfa=\"" + kDataNs +
                                  "\"><xfa:data><r><a>1</a></r></xfa:data></xfa:datasets>"));
  ASSERT_EQ(loaded->progress, 100);
  CXFA_Document* document = loaded->document();
  CXFA_Node* data = document->GetPacket(u"data");
  CXFA_Node* r = data->GetChildByClassName(0, u"r", false);
  ASSERT_NE(r, nullptr);
  for (const char16_t* name : {u"1x", u"a b", u"a<b", u"a\"c", u"a&b", u"x=\"1\"", u"", u"n:ok",
                               u"\u00e9t\u00e9", u"_b-2.c"}) {
    auto* node = new CXFA_XMLNode(document, XFA_PACKET_Data, name);
    r->InsertChild(-1, node);
    node->SetContent(u"v", false);
  }
  auto* group = new CXFA_XMLNode(document, XFA_PACKET_Data, u"bad group");
  data->InsertChild(-1, group);
  group->InsertChild(-1, new CXFA_XMLNode(document, XFA_PACKET_Data, u"inner"));
  const std::string out = Export(document, u"data", XFA_EXPORT_Wrapper);
  EXPECT_EQ(out,
            "<xfa:data\n><r\n><a\n>1</a><n:ok\n>v</n:ok><\xc3\xa9t\xc3\xa9\n>v</\xc3\xa9t\xc3\xa9>"
            "<_b-2.c\n>v</_b-2.c></r></xfa:data>");
  auto again = Load(factory.get(), Package("<xfa:datasets xmlns:xfa=\"" + kDataNs + "\">" + out +
                                           "</xfa:datasets>"));
  EXPECT_EQ(again->progress, 100);
}

}  // namespace

}  // namespace cxfa_packetexporter_test
