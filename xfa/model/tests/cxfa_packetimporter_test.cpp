#include "xfa/model/io/cxfa_packetimporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_packetimporter_test {

namespace {

using xfa_io_test::Load;
using xfa_io_test::Narrow;

const std::string kXdpOpen = "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">";
const std::string kDatasetsOpen =
    "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">";

std::string Datasets(const std::string& data) {
  return kXdpOpen + kDatasetsOpen + "<xfa:data>" + data + "</xfa:data></xfa:datasets></xdp:xdp>";
}

// "name=content" per data node, groups as name(...).
std::string DataText(CXFA_Node* group) {
  std::string out;
  for (CXFA_Node* node = group->GetFirstChild(); node; node = node->GetNextSibling()) {
    if (!out.empty()) out += " ";
    out += Narrow(node->GetClassNameString());
    CKL_WideString value;
    if (node->GetAttribute(u"dd:minOccur", value, false, false)) out += "[" + Narrow(value) + "]";
    if (node->GetFirstChild()) {
      out += "(" + DataText(node) + ")";
    } else if (node->GetContent(value, true, false)) {
      out += "=" + Narrow(value);
    }
  }
  return out;
}

class RecordingNotify final : public IXFA_FormDocNotify {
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
  void ImportValueXML(CXFA_Node* container, CKL_XMLNode* values) override {
    CKL_WideString name, text;
    container->GetAttribute(u"name", name, false, true);
    auto* value = static_cast<CKL_XMLElementNode*>(values);
    auto* first = static_cast<CKL_XMLElementNode*>(value->GetNode(KL_XMLNODE_FIRST_CHILD));
    if (first) first->GetTextData(text);
    imported.push_back(Narrow(name) + "=" + Narrow(text));
  }
  void ExportValueXML(CXFA_Node*, CKL_WideTextBuf&) override {}
  KL_FLOAT MeasureWidget(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT) override { return 0; }
  KL_INT32 FindSplitPos(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT&, KL_FLOAT, KL_DWORD) override {
    return 1;
  }
  std::vector<std::string> imported;
};

class PacketImporterTest : public ::testing::Test {
 protected:
  std::string ImportData(const std::string& target, const std::string& source) {
    auto to = Load(factory.get(), Datasets(target));
    auto from = Load(factory.get(), Datasets(source));
    EXPECT_EQ(to->progress, 100);
    EXPECT_EQ(from->progress, 100);
    std::unique_ptr<CXFA_PacketImporter> importer(XFA_CreatePacketImporter(to->document()));
    EXPECT_TRUE(importer->ImportAll(from->document()));
    return DataText(to->document()->GetPacket(u"data"));
  }
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
};

TEST_F(PacketImporterTest, DataMergeByCursor) {
  struct Case {
    std::string target, source, merged;
  } cases[] = {
      {"<a>1</a><c>3</c>", "<a>x</a><b>y</b><c>z</c>", "a=x b=y c=z"},
      {"<a>1</a><c>3</c>", "<c>z</c>", "c=z a=1 c=3"},
      {"<r><v>1</v><w>2</w></r>", "<r><v>9</v></r>", "r(v=9 w=2)"},
      {"<r><v>1</v></r>", "<r><v/></r>", "r(v=)"},
      {"", "<g><h>1</h></g>", "g(h=1)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImportData(c.target, c.source), c.merged) << c.target << " <- " << c.source;
}

TEST_F(PacketImporterTest, DataDescriptionAddsItsGroups) {
  auto to = Load(factory.get(), Datasets("<root><a>1</a></root>"));
  auto from = Load(factory.get(),
                   kXdpOpen + kDatasetsOpen +
                       "<dd:dataDescription xmlns:dd=\"http://example.com/dd\" dd:name=\"root\">"
                       "<root><a dd:minOccur=\"0\" dd:maxOccur=\"-1\"/></root>"
                       "</dd:dataDescription></xfa:datasets></xdp:xdp>");
  ASSERT_EQ(from->progress, 100);
  std::unique_ptr<CXFA_PacketImporter> importer(XFA_CreatePacketImporter(to->document()));
  // A package's datasets bring only their data.
  ASSERT_TRUE(importer->ImportAll(from->document()));
  EXPECT_EQ(DataText(to->document()->GetPacket(u"data")), "root(a=1)");
  ASSERT_TRUE(
      importer->ImportPacket(u"dataDescription", from->document()->GetPacket(u"dataDescription")));
  EXPECT_EQ(DataText(to->document()->GetPacket(u"data")), "root(a[0]=)");
  CKL_WideString max;
  ASSERT_TRUE(to->document()->GetPacket(u"data")->GetFirstChild()->GetFirstChild()->GetAttribute(
      u"dd:maxOccur", max, false, false));
  EXPECT_EQ(Narrow(max), "-1");

  EXPECT_FALSE(importer->ImportPacket(u"config", to->document()->GetPacket(u"data")));
  EXPECT_FALSE(importer->ImportPacket(u"data", nullptr));
  EXPECT_FALSE(importer->ImportAll(nullptr));
}

// The markup of an imported rich value keeps its attributes, written with
// a content type or without one; plain data nodes still take only the
// data-description ones.
TEST_F(PacketImporterTest, RichDataValueKeepsItsMarkup) {
  for (const char* typed : {" xfa:contentType=\"text/html\"", ""}) {
    SCOPED_TRACE(*typed ? "typed" : "untyped");
    auto to = Load(factory.get(), Datasets("<r><f>x</f><g/></r>"));
    auto from = Load(factory.get(),
                     Datasets(std::string("<r><f") + typed +
                              "><body xmlns=\"http://www.w3.org/1999/xhtml\"><p>Hello <b "
                              "style=\"s\">bold</b> text</p></body></f><g other=\"o\">1</g></r>"));
    ASSERT_EQ(to->progress, 100);
    ASSERT_EQ(from->progress, 100);
    std::unique_ptr<CXFA_PacketImporter> importer(XFA_CreatePacketImporter(to->document()));
    ASSERT_TRUE(importer->ImportAll(from->document()));
    CXFA_Node* record = to->document()->GetPacket(u"data")->GetFirstChild();
    EXPECT_EQ(DataText(record),
              "f(body(p(XFA-TEXT-NODE=Hello  b(XFA-TEXT-NODE=bold) XFA-TEXT-NODE= text))) g=1");
    CXFA_Node* body = record->GetFirstChild()->GetFirstChild();
    CKL_WideString value;
    // The save writes the value as markup only while the body keeps its
    // namespace: without it the text runs became elements of their own.
    ASSERT_TRUE(body->GetAttribute(u"xmlns", value, false, false));
    EXPECT_EQ(Narrow(value), "http://www.w3.org/1999/xhtml");
    ASSERT_TRUE(body->GetFirstChild()
                    ->GetChildByClassName(0, u"b", false)
                    ->GetAttribute(u"style", value, false, false));
    EXPECT_EQ(Narrow(value), "s");
    EXPECT_FALSE(
        record->GetChildByClassName(0, u"g", false)->GetAttribute(u"other", value, false, false));
  }
}

TEST_F(PacketImporterTest, FormValuesItemsAndMatching) {
  RecordingNotify notify;
  auto to = Load(factory.get(),
                 kXdpOpen +
                     "<template><subform name=\"root\"><subform name=\"s\"><occur max=\"-1\" "
                     "initial=\"2\"/><field name=\"f\"/></subform>"
                     "<field name=\"list\"><items><text>1</text><text>2</text><text>3</text>"
                     "<text>4</text><text>5</text></items></field>"
                     "<field name=\"keep\"/></subform></template></xdp:xdp>",
                 u"", &notify);
  ASSERT_EQ(to->progress, 100);
  CXFA_Node* form = CXFA_FormBuilder(to->document()).BuildForm(false);
  ASSERT_NE(form, nullptr);
  auto from = Load(factory.get(),
                   kXdpOpen +
                       "<form><subform name=\"root\">"
                       "<subform name=\"s\"><field name=\"f\" w=\"2in\"><value><text>one</text>"
                       "</value></field></subform>"
                       "<subform name=\"s\"><field name=\"f\"><value><text>two</text></value>"
                       "</field></subform>"
                       "<subform name=\"s\"><field name=\"f\"><value><text>three</text></value>"
                       "</field></subform>"
                       "<field name=\"list\"><items save=\"1\"><text>A</text></items>"
                       "<items><text>x</text><text>y</text><text>z</text></items></field>"
                       "</subform></form></xdp:xdp>");
  ASSERT_EQ(from->progress, 100);
  std::unique_ptr<CXFA_PacketImporter> importer(XFA_CreatePacketImporter(to->document()));
  ASSERT_TRUE(importer->ImportForm(from->document()->GetFormRoot(), false));

  // Two source subforms met the two instances; the third was not created.
  EXPECT_EQ(notify.imported, (std::vector<std::string>{"f=one", "f=two"}));
  CXFA_Node* root = form->GetChildByElement(0, 80, false);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->CountChildrenByElement(80), 2);
  CKL_WideString w;
  CXFA_Node* first_field = root->GetChildByElement(0, 80, false)->GetChildByElement(0, 58, false);
  ASSERT_TRUE(first_field->GetAttribute(u"w", w, false, false));
  EXPECT_EQ(Narrow(w), "1.999000in");

  // The saved list landed in a new saved items; the display list kept three.
  CXFA_Node* list = root->GetChildByElement(0, 58, false) == first_field
                        ? nullptr
                        : root->GetChildByElement(0, 58, false);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->CountChildrenByElement(193), 2);
  CXFA_Node* display = list->GetChildByElement(0, 193, false);
  CXFA_Node* saved = list->GetChildByElement(1, 193, false);
  std::string texts;
  for (CXFA_Node* item = display->GetFirstChild(); item; item = item->GetNextSibling()) {
    CKL_WideString text;
    item->GetContent(text, true, false);
    texts += Narrow(text);
  }
  EXPECT_EQ(texts, "xyz");
  CKL_WideString save;
  ASSERT_TRUE(saved->GetAttribute(u"save", save, false, false));
  EXPECT_EQ(Narrow(save), "1");
  ASSERT_NE(saved->GetFirstChild(), nullptr);
  CKL_WideString a;
  saved->GetFirstChild()->GetContent(a, true, false);
  EXPECT_EQ(Narrow(a), "A");
}

// Regression: a field's only list saved with a save flag a script set came
// back as a second list beside the template's, and lost its binding.
TEST_F(PacketImporterTest, AnOnlyListKeepsItsPlaceWhenItsSaveFlagChanged) {
  auto to = Load(factory.get(),
                 kXdpOpen +
                     "<template><subform name=\"root\"><field name=\"list\"><items>"
                     "<text>1</text><text>2</text></items></field></subform></template></xdp:xdp>");
  ASSERT_EQ(to->progress, 100);
  CXFA_Node* form = CXFA_FormBuilder(to->document()).BuildForm(false);
  ASSERT_NE(form, nullptr);
  auto from = Load(factory.get(),
                   kXdpOpen +
                       "<form><subform name=\"root\"><field name=\"list\"><items save=\"1\" "
                       "ref=\"$record.choices[*]\" use=\"#p\" usehref=\"f.xdp#som($template.p)\">"
                       "<text>A</text><text>B</text></items></field></subform></form></xdp:xdp>");
  ASSERT_EQ(from->progress, 100);
  std::unique_ptr<CXFA_PacketImporter> importer(XFA_CreatePacketImporter(to->document()));
  ASSERT_TRUE(importer->ImportForm(from->document()->GetFormRoot(), false));
  CXFA_Node* root = form->GetChildByElement(0, 80, false);
  ASSERT_NE(root, nullptr);
  CXFA_Node* list = root->GetChildByElement(0, 58, false);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->CountChildrenByElement(193), 1);
  CXFA_Node* items = list->GetChildByElement(0, 193, false);
  std::string texts;
  for (CXFA_Node* item = items->GetFirstChild(); item; item = item->GetNextSibling()) {
    CKL_WideString text;
    item->GetContent(text, true, false);
    texts += Narrow(text);
  }
  EXPECT_EQ(texts, "AB");
  for (const auto& [attr, want] : std::vector<std::pair<const char16_t*, std::string>>{
           {u"save", "1"},
           {u"ref", "$record.choices[*]"},
           {u"use", "#p"},
           {u"usehref", "f.xdp#som($template.p)"}}) {
    CKL_WideString value;
    EXPECT_TRUE(items->GetAttribute(attr, value, false, false)) << Narrow(CKL_WideString(attr));
    EXPECT_EQ(Narrow(value), want);
  }
}

}  // namespace

}  // namespace cxfa_packetimporter_test
