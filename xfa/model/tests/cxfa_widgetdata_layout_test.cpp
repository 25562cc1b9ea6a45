// A container's answers to the layout: automatic sizing by widget kind,
// captions, margins and limits, and split positions by whole lines.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "xfa/foundation/text/ckl_textout.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/schema/xfa_schema.h"

namespace cxfa_widgetdata_layout_test {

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

class EmptyView final : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 0; }
  CXFA_FormDocument* GetDocument() override { return &form; }
  CXFA_FormDocument form;
};

using Attributes = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

class WidgetLayoutTest : public ::testing::Test {
 protected:
  CXFA_Node* Add(CXFA_Node* parent, const char16_t* element, Attributes attributes = {}) {
    auto* node = new CXFA_Node(&doc, XFA_PACKET_Template, XFA_GetElementByName(element)->element);
    parent->InsertChild(-1, node);
    for (const auto& [name, value] : attributes) node->SetAttribute(name, value, false);
    return node;
  }
  // A field whose ui holds the given widget element.
  CXFA_Node* Field(const char16_t* widget, Attributes attributes = {}) {
    CXFA_Node* field = Add(holder, u"field", attributes);
    if (widget) Add(Add(field, u"ui"), widget);
    return field;
  }
  CXFA_Node* Caption(CXFA_Node* container, Attributes attributes) {
    return Add(container, u"caption", attributes);
  }

  NoParser parser;
  CXFA_Document doc{&parser};
  CXFA_Node* holder = doc.GetOrCreatePacket(u"template");
  EmptyView view;
};

TEST_F(WidgetLayoutTest, RecordKindFollowsTheContainer) {
  CXFA_Node* draw = Add(holder, u"draw");
  Add(Add(draw, u"value"), u"text")->SetContent(u"hello", false);
  const struct {
    CXFA_Node* node;
    XFA_WidgetLayoutKind kind;
  } cases[] = {
      {draw, XFA_WidgetLayoutKind::kText},
      {Field(u"textEdit"), XFA_WidgetLayoutKind::kTextEdit},
      {Field(u"checkButton"), XFA_WidgetLayoutKind::kField},
      {Add(holder, u"subform"), XFA_WidgetLayoutKind::kWidget},
  };
  for (const auto& c : cases) {
    CXFA_WidgetData data(&view, c.node);
    ASSERT_NE(data.GetLayoutData(), nullptr);
    EXPECT_EQ(data.GetLayoutData()->kind, c.kind);
    EXPECT_EQ(data.GetLayoutData()->widget_height, -1);
  }
}

TEST_F(WidgetLayoutTest, DrawReadyBeforeItsTextBecomesATextDraw) {
  CXFA_Node* draw = Add(holder, u"draw");
  CXFA_Node* value = Add(draw, u"value");
  CXFA_WidgetData data(&view, draw);
  data.CreateLayoutData();
  ASSERT_NE(data.GetLayoutData(), nullptr);
  EXPECT_EQ(data.GetLayoutData()->kind, XFA_WidgetLayoutKind::kWidget);
  Add(value, u"text")->SetContent(u"late", false);
  EXPECT_EQ(data.GetLayoutData()->kind, XFA_WidgetLayoutKind::kText);
  EXPECT_TRUE(data.EnsureTextLayout());
}

TEST_F(WidgetLayoutTest, FieldWithWidthAndHeightIsNotMeasured) {
  CXFA_Node* field = Field(u"textEdit", {{u"w", u"100pt"}, {u"h", u"20pt"}});
  Add(Add(field, u"value"), u"text")->SetContent(u"a long value that would wrap", false);
  CXFA_WidgetData data(&view, field);
  EXPECT_NEAR(data.CalculateWidthAndHeight(-1), 100, 0.01);
  EXPECT_NEAR(data.GetLayoutData()->widget_height, 20, 0.01);
}

// Sizes of fields without w or h: (width, height) the layout receives.
TEST_F(WidgetLayoutTest, AutomaticSizesByKind) {
  struct Case {
    const char* what;
    CXFA_Node* field;
    float width, height;
  };
  // An empty text edit is one font size high plus the insets of its ui
  // margin inside a visible ui border; the right inset the margin leaves
  // out is twice the default edge's thickness (0.499pt).
  CXFA_Node* empty_edit = Field(nullptr);
  CXFA_Node* edit = Add(Add(empty_edit, u"ui"), u"textEdit");
  Add(edit, u"border", {{u"presence", u"visible"}});
  Add(edit, u"margin", {{u"topInset", u"2pt"}, {u"bottomInset", u"3pt"}, {u"leftInset", u"1pt"}});
  // minW raises the width; a maxW of 0 is ignored.
  CXFA_Node* limited = Field(u"checkButton", {{u"minW", u"50pt"}, {u"maxW", u"0pt"}});
  CXFA_Node* capped = Field(u"checkButton", {{u"maxW", u"4pt"}, {u"minH", u"30pt"}});
  // A check button with a left caption of reserve 20: the caption's width
  // is added, the height is the larger of box and caption.
  CXFA_Node* captioned = Field(u"checkButton");
  Caption(captioned, {{u"placement", u"left"}, {u"reserve", u"20pt"}});
  // A push button is its caption: top reserve 15 gives the height.
  CXFA_Node* button = Field(u"button");
  Caption(button, {{u"placement", u"top"}, {u"reserve", u"15pt"}});
  // A hidden caption takes no room.
  CXFA_Node* hidden = Field(u"checkButton");
  Caption(hidden, {{u"placement", u"left"}, {u"reserve", u"20pt"}, {u"presence", u"hidden"}});
  // Container margins add around the content.
  CXFA_Node* margined = Field(u"checkButton");
  Add(margined, u"margin",
      {{u"leftInset", u"3pt"}, {u"rightInset", u"3pt"}, {u"topInset", u"1pt"}});
  const Case cases[] = {
      {"empty text edit", empty_edit, 1.998f, 15}, {"minW raises, maxW 0 ignored", limited, 50, 10},
      {"maxW lowers, minH raises", capped, 4, 30}, {"left caption reserve", captioned, 30, 10},
      {"push button caption", button, 0, 15},      {"hidden caption", hidden, 10, 10},
      {"container margins", margined, 16, 11},
  };
  for (const Case& c : cases) {
    CXFA_WidgetData data(&view, c.field);
    EXPECT_NEAR(data.CalculateWidthAndHeight(-1), c.width, 0.01) << c.what;
    EXPECT_NEAR(data.GetLayoutData()->widget_height, c.height, 0.01) << c.what;
  }
}

TEST_F(WidgetLayoutTest, CaptionSizeByPlacementReserveAndMargin) {
  struct Case {
    const char* what;
    const char16_t* placement;
    const char16_t* reserve;
    bool margin;
    float width, height;
  };
  // The caption's margin is 1 left, 2 right, 4 top, 8 bottom.
  const Case cases[] = {
      {"left with reserve", u"left", u"30pt", false, 30, 10},
      {"left with reserve and margin", u"left", u"30pt", true, 30, 22},
      {"left without reserve, margin", u"left", nullptr, true, 3, 22},
      {"top with reserve", u"top", u"20pt", false, 0, 20},
      {"top with reserve and margin", u"top", u"20pt", true, 3, 20},
      {"bottom without reserve", u"bottom", nullptr, false, 0, 10},
      {"inline with reserve", u"inline", u"12pt", false, 12, 10},
  };
  for (const Case& c : cases) {
    CXFA_Node* field = Field(u"textEdit");
    CXFA_Node* caption = Caption(field, {{u"placement", c.placement}});
    if (c.reserve) caption->SetAttribute(u"reserve", c.reserve, false);
    if (c.margin)
      Add(caption, u"margin",
          {{u"leftInset", u"1pt"},
           {u"rightInset", u"2pt"},
           {u"topInset", u"4pt"},
           {u"bottomInset", u"8pt"}});
    CXFA_WidgetData data(&view, field);
    CKL_SizeF size;
    data.CalcCaptionSize(size);
    EXPECT_NEAR(size.width, c.width, 0.01) << c.what;
    EXPECT_NEAR(size.height, c.height, 0.01) << c.what;
    EXPECT_NEAR(data.GetLayoutData()->caption_width, c.width, 0.01) << c.what;
    EXPECT_NEAR(data.GetLayoutData()->caption_height, c.height, 0.01) << c.what;
  }
}

TEST_F(WidgetLayoutTest, MarginOperations) {
  CXFA_Node* field = Field(u"textEdit", {{u"minH", u"40pt"}, {u"maxW", u"25pt"}});
  Add(field, u"margin",
      {{u"leftInset", u"2pt"},
       {u"rightInset", u"3pt"},
       {u"topInset", u"4pt"},
       {u"bottomInset", u"5pt"}});
  CXFA_WidgetData data(&view, field);
  EXPECT_NEAR(data.AddWidthMargins(10), 15, 0.01);
  EXPECT_NEAR(data.AddWidthMargins(30), 25, 0.01);
  EXPECT_NEAR(data.RemoveWidthMargins(15), 10, 0.01);
  EXPECT_NEAR(data.AddHeightMargins(10), 40, 0.01);
  EXPECT_NEAR(data.AddHeightMargins(50), 59, 0.01);
  EXPECT_NEAR(data.RemoveHeightMargins(59), 50, 0.01);
}

TEST_F(WidgetLayoutTest, TextDrawWidthTakesWElseMarginsAndLimits) {
  CXFA_Node* sized = Add(holder, u"draw", {{u"w", u"80pt"}, {u"h", u"12pt"}});
  Add(Add(sized, u"value"), u"text")->SetContent(u"caption text", false);
  CXFA_WidgetData sized_data(&view, sized);
  EXPECT_NEAR(sized_data.CalculateWidthAndHeight(-1), 80, 0.01);
  EXPECT_NEAR(sized_data.GetLayoutData()->widget_height, 12, 0.01);

  CXFA_Node* free = Add(holder, u"draw", {{u"minW", u"6pt"}});
  Add(Add(free, u"value"), u"text")->SetContent(u"x", false);
  Add(free, u"margin", {{u"leftInset", u"2pt"}});
  CXFA_WidgetData free_data(&view, free);
  EXPECT_NEAR(free_data.CalculateWidthAndHeight(-1), 6, 0.01);
}

// Split requests on a field of height 100 unless said otherwise.
TEST_F(WidgetLayoutTest, SplitPositions) {
  struct Case {
    const char* what;
    CXFA_Node* field;
    float position, available;
    uint32_t flags;
    int32_t result;
    float out;
  };
  auto edit = [&](Attributes font, const char16_t* top_margin, const char16_t* intact) {
    CXFA_Node* field = Field(u"textEdit", {{u"w", u"50pt"}, {u"h", u"100pt"}});
    Add(field, u"font", font);
    Add(field, u"para", {{u"lineHeight", u"12pt"}});
    if (top_margin) Add(field, u"margin", {{u"topInset", top_margin}});
    if (intact) Add(field, u"keep", {{u"intact", intact}});
    return field;
  };
  CXFA_Node* plain = edit({}, nullptr, nullptr);
  CXFA_Node* margined = edit({}, u"5pt", nullptr);
  CXFA_Node* intact = edit({}, nullptr, u"contentArea");
  CXFA_Node* list = Field(u"choiceList", {{u"w", u"50pt"}, {u"h", u"100pt"}});
  // Without lineHeight a font of size 0 has no line height.
  CXFA_Node* flat = Field(u"textEdit", {{u"w", u"50pt"}, {u"h", u"100pt"}});
  Add(flat, u"font", {{u"size", u"0pt"}});
  CXFA_Node* top_caption = edit({}, nullptr, nullptr);
  Caption(top_caption, {{u"placement", u"top"}, {u"reserve", u"40pt"}});
  const Case cases[] = {
      {"two lines fit", plain, 0, 35, 0, 0, 24},
      {"two lines below a top margin", margined, 0, 35, 0, 0, 29},
      {"the rest fits", plain, 70, 35, 0, 1, 30},
      {"splitting not asked", plain, 0, 35, 1, 1, 35},
      {"whole height asked", plain, 0, -1, 0, 1, 100},
      {"keep intact contentArea", intact, 0, 35, 0, 2, 100},
      {"parent not breakable", plain, 0, 35, 2, 2, 100},
      {"not a text edit", list, 0, 35, 0, 2, 100},
      {"top caption reserve above the room", top_caption, 0, 35, 0, 2, 100},
      {"not one line fits", plain, 0, 11, 0, 2, 100},
      {"not one line below the margin", margined, 0, 16, 0, 2, 100},
      {"font size 0 without lineHeight", flat, 0, 35, 0, 2, 100},
  };
  for (const Case& c : cases) {
    CXFA_WidgetData data(&view, c.field);
    data.CalculateWidthAndHeight(-1);
    float position = c.position;
    EXPECT_EQ(data.FindSplitPos(position, c.available, c.flags), c.result) << c.what;
    EXPECT_NEAR(position, c.out, 0.01) << c.what;
  }
}

TEST_F(WidgetLayoutTest, SplitGrowsTheHeightByTheMargins) {
  CXFA_Node* field = Field(u"textEdit", {{u"w", u"50pt"}, {u"h", u"100pt"}});
  Add(field, u"para", {{u"lineHeight", u"12pt"}});
  Add(field, u"margin", {{u"topInset", u"3pt"}, {u"bottomInset", u"2pt"}});
  CXFA_WidgetData data(&view, field);
  data.CalculateWidthAndHeight(-1);
  float position = 0;
  ASSERT_EQ(data.FindSplitPos(position, 40, 0), 0);
  EXPECT_NEAR(position, 29, 0.01);
  EXPECT_NEAR(data.GetLayoutData()->widget_height, 105, 0.01);
  // The rest of the grown height then fits.
  position = 29;
  EXPECT_EQ(data.FindSplitPos(position, 100, 0), 1);
  EXPECT_NEAR(position, 76, 0.01);
}

}  // namespace cxfa_widgetdata_layout_test
