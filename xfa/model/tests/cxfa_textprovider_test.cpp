// Which nodes a text provider answers for each source kind.
#include "xfa/model/text/cxfa_textprovider.h"

#include <gtest/gtest.h>

#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/schema/xfa_schema.h"

namespace cxfa_textprovider_test {

class NoParser final : public IXFA_DocumentParser {
 public:
  void Release() override {}
  KL_INT32 StartParse(CKL_Stream*, CKL_WideStringView) override { return -1; }
  KL_INT32 DoParse(IKL_PauseCheck*) override { return -1; }
  CXFA_Node* ParseXMLData(CKL_WideStringView, KL_UINT32, bool) override { return nullptr; }
  bool LoadChildren(CXFA_Node*, KL_INT32) override { return false; }
  bool SaveNodeSource(CXFA_Node*, CKL_Stream*) override { return false; }
  bool GetNodeSourceContent(CXFA_Node*, CKL_WideString&, bool) override { return false; }
  CKL_Stream* OpenNodeSourceContent(CXFA_Node*, bool) override { return nullptr; }
  CXFA_Document* GetDocument() override { return nullptr; }
  CXFA_NodeFactory* GetFactory() override { return &factory; }
  IXFA_FormDocNotify* GetNotify() override { return nullptr; }
  void CloseParser() override {}
  CXFA_NodeFactory factory;
};

class PlainView final : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 0; }
  CXFA_FormDocument* GetDocument() override { return &form; }
  CXFA_FormDocument form;
};

KL_UINT32 Element(const char16_t* name) { return XFA_GetElementByName(name)->element; }

class TextProviderTest : public ::testing::Test {
 protected:
  CXFA_Node* Add(CXFA_Node* parent, const char16_t* element, const char16_t* name = nullptr) {
    auto* node = new CXFA_Node(&doc, XFA_PACKET_Template, Element(element));
    parent->InsertChild(-1, node);
    if (name) node->SetAttribute(u"name", name, false);
    return node;
  }
  CXFA_Node* Value(CXFA_Node* parent, const char16_t* content) {
    return Add(Add(parent, u"value"), content);
  }

  NoParser parser;
  CXFA_Document doc{&parser};
  CXFA_Node* holder = doc.GetOrCreatePacket(u"template");
  PlainView view;
};

TEST_F(TextProviderTest, TextNodeOfEachSource) {
  CXFA_Node* rich_draw = Add(holder, u"draw");
  CXFA_Node* ex_data = Value(rich_draw, u"exData");
  CXFA_Node* plain_draw = Add(holder, u"draw");
  CXFA_Node* text = Value(plain_draw, u"text");
  text->SetContent(u"plain", false);
  CXFA_Node* empty_draw = Add(holder, u"draw");
  CXFA_Node* captioned = Add(holder, u"field");
  CXFA_Node* caption_text = Value(Add(captioned, u"caption"), u"text");
  CXFA_Node* rich_caption = Add(holder, u"field");
  CXFA_Node* caption_rich = Value(Add(rich_caption, u"caption"), u"exData");
  // The rollover item sits in the second items list.
  CXFA_Node* button = Add(holder, u"field");
  Add(Add(button, u"items"), u"text", u"normal");
  CXFA_Node* second = Add(button, u"items");
  Add(second, u"text", u"down")->SetContent(u"pressed", false);
  CXFA_Node* rollover = Add(second, u"exData", u"rollover");
  CXFA_Node* no_items = Add(holder, u"field");

  const struct {
    const char* what;
    CXFA_Node* container;
    int source;
    CXFA_Node* expected;
    bool rich;
  } cases[] = {
      {"exData value", rich_draw, XFA_TEXTPROVIDER_Text, ex_data, true},
      {"plain value", plain_draw, XFA_TEXTPROVIDER_Text, text, false},
      {"no value", empty_draw, XFA_TEXTPROVIDER_Text, nullptr, false},
      {"caption text", captioned, XFA_TEXTPROVIDER_Caption, caption_text, false},
      {"rich caption", rich_caption, XFA_TEXTPROVIDER_Caption, caption_rich, true},
      {"no caption", plain_draw, XFA_TEXTPROVIDER_Caption, nullptr, false},
      {"rollover in the second items", button, XFA_TEXTPROVIDER_Rollover, rollover, false},
      {"down item", button, XFA_TEXTPROVIDER_Down, second->GetFirstChild(), false},
      {"no items", no_items, XFA_TEXTPROVIDER_Rollover, nullptr, false},
  };
  for (const auto& c : cases) {
    CXFA_WidgetData data(&view, c.container);
    CXFA_TextProvider provider(&data, c.source);
    bool rich = !c.rich;
    EXPECT_EQ(provider.GetTextNode(rich), c.expected) << c.what;
    EXPECT_EQ(rich, c.rich) << c.what;
  }
  // An explicit text node wins over the source.
  CXFA_WidgetData data(&view, plain_draw);
  CXFA_TextProvider explicit_node(&data, XFA_TEXTPROVIDER_Caption, ex_data);
  bool rich = false;
  EXPECT_EQ(explicit_node.GetTextNode(rich), ex_data);
  EXPECT_TRUE(rich);
}

TEST_F(TextProviderTest, ParaAndFontNodes) {
  CXFA_Node* field = Add(holder, u"field");
  CXFA_Node* own_para = Add(field, u"para");
  CXFA_Node* own_font = Add(field, u"font");
  CXFA_WidgetData data(&view, field);
  CXFA_TextProvider text(&data, XFA_TEXTPROVIDER_Text);
  CXFA_TextProvider caption(&data, XFA_TEXTPROVIDER_Caption);
  EXPECT_EQ(text.GetParaNode(), own_para);
  EXPECT_EQ(text.GetFontNode(), own_font);
  // The caption is made on the first question; its para and font are not,
  // and the container's font stands in for a missing one.
  EXPECT_EQ(caption.GetParaNode(), nullptr);
  CXFA_Node* made = field->GetChildByElement(0, Element(u"caption"), false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(caption.GetFontNode(), own_font);
  CXFA_Node* caption_para = Add(made, u"para");
  CXFA_Node* caption_font = Add(made, u"font");
  EXPECT_EQ(caption.GetParaNode(), caption_para);
  EXPECT_EQ(caption.GetFontNode(), caption_font);
  EXPECT_EQ(text.GetDocument(), &doc);
}

TEST_F(TextProviderTest, EmbeddedObjectsOnlyForTheOwnText) {
  CXFA_Node* draw = Add(holder, u"draw");
  CXFA_WidgetData data(&view, draw);
  CKL_WideString value(u"unchanged");
  EXPECT_FALSE(CXFA_TextProvider(&data, XFA_TEXTPROVIDER_Caption)
                   .GetEmbeddedObject(false, false, u"f", value));
  CXFA_TextProvider own(&data, XFA_TEXTPROVIDER_Text);
  EXPECT_TRUE(own.GetEmbeddedObject(false, false, u"f", value));
  EXPECT_TRUE(value == u"unchanged");
  // A view without an id map finds nothing.
  EXPECT_FALSE(own.GetEmbeddedObject(true, false, u"f", value));
}

}  // namespace cxfa_textprovider_test
