#include "xfa/model/widgetdata/cxfa_nodedata.h"

#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"

#include <gtest/gtest.h>

#include <string>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/dom/xfa_arrays.h"
#include "xfa/model/schema/xfa_schema.h"

namespace cxfa_nodedata_test {

namespace {

constexpr KL_UINT32 kEdge = 65;
constexpr KL_UINT32 kFill = 157;
constexpr KL_UINT32 kMargin = 21;
constexpr KL_UINT32 kColor = 96;
constexpr KL_UINT32 kSolid = 63;
constexpr KL_UINT32 kExtras = 168;
constexpr KL_UINT32 kLinear = 129;
constexpr KL_UINT32 kValue = 193;
constexpr KL_UINT32 kPresence = 76;

class Parser final : public IXFA_DocumentParser {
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

KL_UINT32 Enum(const char16_t* name) { return XFA_GetEnumByName(name)->value; }

class NodeDataTest : public ::testing::Test {
 protected:
  CXFA_Node* Make(KL_UINT32 element) {
    CXFA_Node* node = new CXFA_Node(&doc, XFA_PACKET_Template, element);
    holder->InsertChild(-1, node);
    return node;
  }
  Parser parser;
  CXFA_Document doc{&parser};
  CXFA_Node* holder = doc.GetOrCreatePacket(u"template");
};

TEST_F(NodeDataTest, NullStrokeAnswersFixedDefaults) {
  CXFA_StrokeData stroke(nullptr);
  EXPECT_EQ(stroke.GetElement(), -1);
  EXPECT_FLOAT_EQ(stroke.GetThickness(), 0.5f);
  EXPECT_EQ(stroke.GetColor(), 0xFF000000u);
  EXPECT_EQ(stroke.GetCapType(), Enum(u"square"));
  EXPECT_EQ(stroke.GetPresence(), Enum(u"invisible"));
  EXPECT_EQ(stroke.GetStrokeType(), Enum(u"solid"));
  EXPECT_FALSE(stroke.IsInverted());
  EXPECT_FALSE(stroke.SetColor(0xFF102030));
}

TEST_F(NodeDataTest, StrokeReadsWritesAndCompares) {
  CXFA_StrokeData a(Make(kEdge)), b(Make(kEdge));
  EXPECT_EQ(a.GetPresence(), Enum(u"visible"));
  EXPECT_EQ(a.GetColor(), 0xFF000000u);
  EXPECT_TRUE(a.SetThickness(2.0f));
  EXPECT_FLOAT_EQ(a.GetThickness(), 2.0f);
  EXPECT_FALSE(a.SameStyles(b, 0));
  EXPECT_TRUE(b.SetThickness(2.0f));
  EXPECT_TRUE(a.SameStyles(b, 0));
  EXPECT_TRUE(a.SetColor(0x80FF0000));
  CXFA_Node* color = a.GetNode()->GetChildByElement(0, kColor, false);
  ASSERT_NE(color, nullptr);
  CKL_WideString text;
  color->GetStringAttribute(kValue, text, false);
  EXPECT_EQ(std::u16string(CKL_WideStringView(text).AsStdView()), u"255,0,0");
  EXPECT_EQ(a.GetColor(), 0xFFFF0000u);  // alpha is not stored
  EXPECT_FALSE(a.SameStyles(b, 0));
  b.SetColor(0xFFFF0000);
  b.GetNode()->SetEnumAttribute(kPresence, XFA_ATTRIBUTETYPE_Enum, Enum(u"hidden"), false);
  EXPECT_FALSE(a.SameStyles(b, 0));
  EXPECT_TRUE(a.SameStyles(b, 1));  // presence ignored
  EXPECT_TRUE(a.SameStyles(a, 0));
}

TEST_F(NodeDataTest, FillColourAndType) {
  CXFA_FillData fill(Make(kFill));
  EXPECT_EQ(fill.GetColor(true), 0xFF000000u);
  EXPECT_EQ(fill.GetColor(false), 0xFFFFFFFFu);
  EXPECT_EQ(fill.GetFillType(), kSolid);
  fill.SetColor(0xFF00FF00);
  fill.GetNode()->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kExtras));
  EXPECT_EQ(fill.GetFillType(), kSolid);  // color and extras do not count
  fill.GetNode()->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kLinear));
  EXPECT_EQ(fill.GetFillType(), kLinear);
  EXPECT_EQ(fill.GetColor(false), 0xFF00FF00u);
}

TEST_F(NodeDataTest, FillKindsAreCreatedOnRead) {
  CXFA_FillData fill(Make(kFill));
  KL_DWORD color = 0;
  EXPECT_EQ(fill.GetLinear(color), Enum(u"toRight"));
  EXPECT_EQ(color, 0xFF000000u);
  EXPECT_EQ(fill.GetStipple(color), 50);
  EXPECT_TRUE(fill.SetRadial(Enum(u"toCenter"), 0xFF112233));
  EXPECT_EQ(fill.GetRadial(color), Enum(u"toCenter"));
  EXPECT_EQ(color, 0xFF112233u);
  EXPECT_TRUE(fill.SetStipple(25, 0xFF00FF00));
  EXPECT_EQ(fill.GetStipple(color), 25);
  EXPECT_EQ(color, 0xFF00FF00u);
  EXPECT_EQ(fill.GetFillType(), kLinear);  // the first kind read created it
}

TEST_F(NodeDataTest, MarginInsetsOnlyWhenPresent) {
  CXFA_Node* tmpl_margin = Make(kMargin);
  CXFA_MarginData margin(new CXFA_Node(tmpl_margin, XFA_PACKET_Form));
  float inset = 0;
  EXPECT_FALSE(margin.GetLeftInset(inset, 7.0f));
  EXPECT_FLOAT_EQ(inset, 7.0f);
  CXFA_MarginData(tmpl_margin).SetLeftInset(3.5f);
  EXPECT_TRUE(margin.GetLeftInset(inset, 7.0f));  // through the prototype
  EXPECT_FLOAT_EQ(inset, 3.5f);
  EXPECT_TRUE(margin.SetTopInset(72.0f));
  EXPECT_TRUE(margin.GetTopInset(inset));
  EXPECT_FLOAT_EQ(inset, 72.0f);
  delete margin.GetNode();
}

constexpr KL_UINT32 kFont = 158;
constexpr KL_UINT32 kSubform = 80;
constexpr KL_UINT32 kKeep = 97;
constexpr KL_UINT32 kSubmit = 172;
constexpr KL_UINT32 kValidate = 101;
constexpr KL_UINT32 kMessage = 89;
constexpr KL_UINT32 kText = 48;
constexpr KL_UINT32 kFontHorizontalScale = 14;
constexpr KL_UINT32 kLetterSpacing = 99;
constexpr KL_UINT32 kSize = 147;
constexpr KL_UINT32 kLayout = 112;
constexpr KL_UINT32 kTextEncoding = 198;
constexpr KL_UINT32 kNameAttr = 9;

TEST_F(NodeDataTest, FontScalesSpacingAndColour) {
  CXFA_FontData font(Make(kFont));
  struct {
    const char16_t* text;
    KL_INT32 scale;
  } scales[] = {{u"80", 80}, {u"0", 100}, {u"-5", 100}, {u"", 100}, {u"75%", 75}};
  for (const auto& c : scales) {
    SCOPED_TRACE(&c - scales);
    font.GetNode()->SetStringAttribute(kFontHorizontalScale, c.text, false);
    EXPECT_EQ(font.GetHorizontalScale(), c.scale);
  }
  EXPECT_EQ(font.GetVerticalScale(), 100);  // absent
  font.SetHorizontalScale(120.9f);
  EXPECT_EQ(font.GetHorizontalScale(), 120);

  EXPECT_FLOAT_EQ(font.GetLetterSpacing(), 0.0f);
  font.GetNode()->SetMeasureAttribute(kSize, CXFA_Measurement(12000, XFA_UNIT_Pt), false);
  font.GetNode()->SetStringAttribute(kLetterSpacing, u"0.5em", false);
  // The parser keeps 0.499em, as stored files were read.
  EXPECT_NEAR(font.GetLetterSpacing(), 6.0f, 0.02f);
  font.GetNode()->SetStringAttribute(kLetterSpacing, u"2pt", false);
  EXPECT_NEAR(font.GetLetterSpacing(), 2.0f, 0.01f);

  EXPECT_EQ(font.GetColor(), 0xFF000000u);
  EXPECT_TRUE(font.SetColor(0xFF0000FF));
  EXPECT_EQ(font.GetColor(), 0xFF0000FFu);
  EXPECT_FALSE(font.IsBold());
}

TEST_F(NodeDataTest, KeepIntactDependsOnTheContainer) {
  CXFA_Node* row_subform = Make(kSubform);
  row_subform->SetEnumAttribute(kLayout, XFA_ATTRIBUTETYPE_Enum, Enum(u"row"), false);
  CXFA_Node* tb_subform = Make(kSubform);
  tb_subform->SetEnumAttribute(kLayout, XFA_ATTRIBUTETYPE_Enum, Enum(u"tb"), false);
  CXFA_Node* keep = Make(kKeep);
  EXPECT_EQ(CXFA_KeepData(keep, row_subform).GetIntact(), Enum(u"contentArea"));
  EXPECT_EQ(CXFA_KeepData(keep, tb_subform).GetIntact(), Enum(u"none"));
  EXPECT_EQ(CXFA_KeepData(nullptr, Make(kSubform)).GetIntact(), Enum(u"contentArea"));
  CXFA_KeepData(keep, row_subform).SetIntact(Enum(u"none"));
  EXPECT_EQ(CXFA_KeepData(keep, row_subform).GetIntact(), Enum(u"none"));
}

TEST_F(NodeDataTest, SubmitTextEncodings) {
  CXFA_SubmitData submit(Make(kSubmit));
  EXPECT_EQ(submit.GetTextEncoding(), 0);
  for (KL_INT32 code = 1; code <= 11; ++code) {
    submit.SetTextEncoding(code);
    EXPECT_EQ(submit.GetTextEncoding(), code);
  }
  submit.SetTextEncoding(0);
  CKL_WideString text;
  submit.GetNode()->GetStringAttribute(kTextEncoding, text, false);
  EXPECT_TRUE(CKL_WideStringView(text).IsEmpty());
  submit.GetNode()->SetStringAttribute(kTextEncoding, u"utf-8", false);
  EXPECT_EQ(submit.GetTextEncoding(), 0);  // exact comparison
}

TEST_F(NodeDataTest, ValidateMessagesByTestName) {
  CXFA_ValidateData validate(Make(kValidate));
  EXPECT_EQ(validate.GetFormatTest(), Enum(u"warning"));
  EXPECT_FALSE(validate.SetNullTest(u"noSuchValue"));
  EXPECT_TRUE(validate.SetNullTest(u"error"));
  EXPECT_EQ(validate.GetNullTest(), Enum(u"error"));

  CKL_WideString out(u"unchanged");
  validate.GetScriptTestMessage(out);
  EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), u"unchanged");
  CXFA_Node* message = new CXFA_Node(&doc, XFA_PACKET_Template, kMessage);
  validate.GetNode()->InsertChild(-1, message);
  CXFA_Node* format_text = new CXFA_Node(&doc, XFA_PACKET_Template, kText);
  format_text->SetStringAttribute(kNameAttr, u"formatTest", false);
  format_text->SetContent(u"bad format", false);
  message->InsertChild(-1, format_text);
  CXFA_Node* any_text = new CXFA_Node(&doc, XFA_PACKET_Template, kText);
  any_text->SetContent(u"anything", false);
  message->InsertChild(-1, any_text);
  validate.GetFormatTestMessage(out);
  EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), u"bad format");
  validate.GetNullTestMessage(out);  // the unnamed text answers every test
  EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), u"anything");
  validate.SetScriptTestMessage(u"script failed");
  validate.GetNullTestMessage(out);
  EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), u"script failed");
}

constexpr KL_UINT32 kBorder = 45;
constexpr KL_UINT32 kCalculate = 167;
constexpr KL_UINT32 kLine = 186;
constexpr KL_UINT32 kValueElement = 163;

TEST_F(NodeDataTest, BorderEdgesAndDefaults) {
  CXFA_BorderData none(nullptr);
  EXPECT_EQ(none.GetBreak(), Enum(u"close"));
  EXPECT_EQ(none.GetHand(), Enum(u"even"));
  EXPECT_EQ(none.GetPresence(), Enum(u"hidden"));
  EXPECT_EQ(none.CountEdges(), 0);
  EXPECT_EQ(none.GetEdge(0).GetNode(), nullptr);

  CXFA_BorderData border(Make(kBorder));
  EXPECT_EQ(border.GetEdge(1).GetNode(), nullptr);  // only the first is created
  EXPECT_EQ(border.CountEdges(), 0);
  CXFA_StrokeData edge = border.GetEdge(0);
  ASSERT_NE(edge.GetNode(), nullptr);
  EXPECT_EQ(edge.GetElement(), static_cast<KL_INT32>(kEdge));
  EXPECT_EQ(border.CountEdges(), 1);
  EXPECT_EQ(border.GetEdge(0).GetNode(), edge.GetNode());
  EXPECT_EQ(border.GetFill().GetElement(), static_cast<KL_INT32>(kFill));
}

TEST_F(NodeDataTest, ValueCalculateAndLine) {
  CXFA_ValueData value(Make(kValueElement));
  EXPECT_EQ(value.GetChildValueClassID(), XFA_ELEMENT_Unknown);
  EXPECT_FALSE(value.SetChildValueContent(u"x"));
  value.GetNode()->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kText));
  EXPECT_EQ(value.GetChildValueClassID(), kText);
  EXPECT_TRUE(value.SetChildValueContent(u"42"));
  CKL_WideString out;
  ASSERT_TRUE(value.GetText().GetContent(out));
  EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), u"42");

  CXFA_CalculateData calculate(Make(kCalculate));
  EXPECT_EQ(calculate.GetOverride(), Enum(u"disabled"));
  EXPECT_FALSE(calculate.SetMessageText(u"no message child"));
  calculate.GetNode()->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kMessage));
  EXPECT_TRUE(calculate.SetMessageText(u"computed"));
  ASSERT_TRUE(calculate.GetMessageText(out));
  EXPECT_EQ(std::u16string(CKL_WideStringView(out).AsStdView()), u"computed");

  CXFA_LineData line(Make(kLine));
  EXPECT_FALSE(line.GetSlope());
  line.SetSlope(true);
  EXPECT_TRUE(line.GetSlope());
  EXPECT_NE(line.GetEdge().GetNode(), nullptr);
}

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(CKL_WideStringView(text).AsStdView());
}

TEST_F(NodeDataTest, ExDataReadsOwnPrototypeAndDefaultValues) {
  constexpr KL_UINT32 kExData = 124;
  CXFA_Node* proto = Make(kExData);
  CXFA_Node* derived = new CXFA_Node(proto, XFA_PACKET_Form);
  holder->InsertChild(-1, derived);
  CXFA_ExDataData from_proto(derived);
  CXFA_ExDataData own(Make(kExData));
  CXFA_ExDataData defaults(Make(kExData));
  CXFA_ExDataData wrong_element(Make(kMargin));
  CXFA_ExDataData proto_view(proto);
  ASSERT_TRUE(proto_view.SetContentType(u"text/html"));
  ASSERT_TRUE(proto_view.SetMaxLength(20));
  ASSERT_TRUE(proto_view.SetTransferEncoding(Enum(u"base64")));
  ASSERT_TRUE(own.SetContentType(u"text/xml"));
  ASSERT_TRUE(own.SetHref(u"a.xml"));
  ASSERT_TRUE(own.SetRid(u"r1"));
  ASSERT_TRUE(own.SetMaxLength(7));
  ASSERT_TRUE(own.SetTransferEncoding(Enum(u"package")));
  ASSERT_TRUE(own.SetContent(u"<p>hi</p>"));

  CKL_WideString out;
  EXPECT_FALSE(defaults.GetContentType(out));
  EXPECT_FALSE(defaults.GetHref(out));
  EXPECT_EQ(defaults.GetMaxLength(), -1);
  EXPECT_EQ(defaults.GetTransferEncoding(), Enum(u"none"));
  EXPECT_EQ(wrong_element.GetTransferEncoding(), Enum(u"unknown"));

  ASSERT_TRUE(from_proto.GetContentType(out));
  EXPECT_EQ(Text(out), u"text/html");
  EXPECT_EQ(from_proto.GetMaxLength(), 20);
  EXPECT_EQ(from_proto.GetTransferEncoding(), Enum(u"base64"));

  ASSERT_TRUE(own.GetContentType(out));
  EXPECT_EQ(Text(out), u"text/xml");
  ASSERT_TRUE(own.GetHref(out));
  EXPECT_EQ(Text(out), u"a.xml");
  ASSERT_TRUE(own.GetRid(out));
  EXPECT_EQ(Text(out), u"r1");
  EXPECT_EQ(own.GetMaxLength(), 7);
  EXPECT_EQ(own.GetTransferEncoding(), Enum(u"package"));
  ASSERT_TRUE(own.GetContent(out));
  EXPECT_EQ(Text(out), u"<p>hi</p>");
}

TEST_F(NodeDataTest, ImageTemplateAndDataForms) {
  constexpr KL_UINT32 kImage = 76;
  CXFA_ImageData image(Make(kImage));
  EXPECT_FALSE(image.IsDataForm());
  EXPECT_EQ(image.GetAspect(), Enum(u"fit"));
  EXPECT_EQ(image.GetTransferEncoding(), Enum(u"base64"));
  ASSERT_TRUE(image.SetTransferEncoding(Enum(u"none")));
  EXPECT_EQ(image.GetTransferEncoding(), Enum(u"none"));
  ASSERT_TRUE(image.SetAspect(Enum(u"none")));
  EXPECT_EQ(image.GetAspect(), Enum(u"none"));
  ASSERT_TRUE(image.SetContentType(u"image/png"));
  ASSERT_TRUE(image.SetHref(u"logo.png"));
  ASSERT_TRUE(image.SetContent(u"iVBORw0K"));
  CKL_WideString out;
  ASSERT_TRUE(image.GetContentType(out));
  EXPECT_EQ(Text(out), u"image/png");
  ASSERT_TRUE(image.GetHref(out));
  EXPECT_EQ(Text(out), u"logo.png");
  ASSERT_TRUE(image.GetContent(out));
  EXPECT_EQ(Text(out), u"iVBORw0K");

  // The value's first child read as an image is a template-form view.
  CXFA_ValueData value(Make(kValueElement));
  value.GetNode()->InsertChild(-1, new CXFA_Node(&doc, XFA_PACKET_Template, kImage));
  EXPECT_FALSE(value.GetImage().IsDataForm());
  EXPECT_EQ(value.GetImage().GetElement(), static_cast<KL_INT32>(kImage));

  // Data form: the data node's XML attributes, always base64.
  CXFA_Node* data = new CXFA_XMLNode(&doc, XFA_PACKET_Data, u"logo");
  holder->InsertChild(-1, data);
  CXFA_ImageData stored(data, true);
  EXPECT_TRUE(stored.IsDataForm());
  EXPECT_EQ(stored.GetTransferEncoding(), Enum(u"base64"));
  data->SetAttribute(u"transferEncoding", u"none", false);
  stored.SetTransferEncoding(Enum(u"none"));
  EXPECT_EQ(stored.GetTransferEncoding(), Enum(u"base64"));
  EXPECT_FALSE(stored.GetContentType(out));
  ASSERT_TRUE(stored.SetContentType(u"image/jpeg"));
  ASSERT_TRUE(stored.SetHref(u"http://example.invalid/a.jpg"));
  ASSERT_TRUE(data->GetAttribute(u"xfa:contentType", out, false, false));
  EXPECT_EQ(Text(out), u"image/jpeg");
  ASSERT_TRUE(stored.GetHref(out));
  EXPECT_EQ(Text(out), u"http://example.invalid/a.jpg");
  ASSERT_TRUE(stored.GetContentType(out));
  EXPECT_EQ(Text(out), u"image/jpeg");
  EXPECT_FALSE(data->GetAttribute(u"contentType", out, false, false));
  ASSERT_TRUE(stored.SetContent(u"/9j/4AAQ"));
  ASSERT_TRUE(stored.GetContent(out));
  EXPECT_EQ(Text(out), u"/9j/4AAQ");
}

TEST(NodeArrayTest, SetAtOnlyInsideTheArray) {
  CXFA_NodeArray nodes;
  CXFA_Node* marker = reinterpret_cast<CXFA_Node*>(&nodes);
  EXPECT_FALSE(nodes.SetAt(0, marker));
  nodes.Add(nullptr);
  nodes.Add(nullptr);
  EXPECT_FALSE(nodes.SetAt(-1, marker));
  EXPECT_FALSE(nodes.SetAt(2, marker));
  EXPECT_TRUE(nodes.SetAt(1, marker));
  EXPECT_EQ(nodes[1], marker);
  EXPECT_EQ(nodes.GetSize(), 2);
}

}  // namespace

}  // namespace cxfa_nodedata_test
