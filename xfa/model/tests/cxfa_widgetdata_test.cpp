// The widget data of one container: its widget kind, its attribute readers
// with their defaults, and its value through the picture clauses of the
// built-in locales.
#include "xfa/model/cxfa_widgetdata.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <random>
#include <string>
#include "base/ckl_rect.h"

#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/tests/xfa_random_values.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/xfa_plaintext.h"

namespace cxfa_widgetdata_test {

class NullParser final : public IXFA_DocumentParser {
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

// A view over an empty form document: the built-in locales only.
class LocaleView final : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 0; }
  CXFA_FormDocument* GetDocument() override { return &form; }
  CXFA_FormDocument form;
};

KL_UINT32 Element(const char16_t* name) { return XFA_GetElementByName(name)->element; }
KL_UINT32 Enum(const char16_t* name) { return XFA_GetEnumByName(name)->value; }

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}
std::string Narrow(const CKL_WideString& text) {
  return Narrow(std::u16string(static_cast<const char16_t*>(text), text.GetLength()));
}

class WidgetDataTest : public ::testing::Test {
 protected:
  CXFA_Node* Add(CXFA_Node* parent, const char16_t* element) {
    auto* node = new CXFA_Node(&doc, XFA_PACKET_Template, Element(element));
    parent->InsertChild(-1, node);
    return node;
  }
  CXFA_Node* Field() { return Add(holder, u"field"); }
  // value/<content> holding text; returns the content node.
  CXFA_Node* SetValue(CXFA_Node* field, const char16_t* content, const char16_t* text) {
    CXFA_Node* value = Add(field, u"value");
    CXFA_Node* node = Add(value, content);
    if (text) node->SetContent(text, false);
    return node;
  }
  NullParser parser;
  CXFA_Document doc{&parser};
  CXFA_Node* holder = doc.GetOrCreatePacket(u"template");
  LocaleView view;
};

TEST_F(WidgetDataTest, ResolvesTheWidgetKind) {
  CXFA_Node* numeric = Field();
  CXFA_Node* ui = Add(numeric, u"ui");
  Add(ui, u"picture");
  Add(ui, u"extras");
  SetValue(numeric, u"decimal", u"1");
  CXFA_Node* explicit_ui = Field();
  Add(Add(explicit_ui, u"ui"), u"choiceList");
  CXFA_Node* empty = Field();
  CXFA_Node* date = Field();
  SetValue(date, u"date", nullptr);
  CXFA_Node* boolean = Field();
  SetValue(boolean, u"boolean", nullptr);
  CXFA_Node* image_draw = Add(holder, u"draw");
  Add(Add(image_draw, u"ui"), u"imageEdit");
  CXFA_Node* bare_draw = Add(holder, u"draw");
  CXFA_Node* subform = Add(holder, u"subform");
  const struct {
    CXFA_Node* node;
    const char16_t* kind;
    bool has_ui_node;
  } cases[] = {
      {numeric, u"numericEdit", false}, {explicit_ui, u"choiceList", true},
      {empty, u"textEdit", false},      {date, u"dateTimeEdit", false},
      {boolean, u"checkButton", false}, {image_draw, u"image", true},
      {bare_draw, u"text", false},      {subform, u"subform", false},
  };
  for (const auto& c : cases) {
    CXFA_WidgetData data(&view, c.node);
    EXPECT_EQ(data.GetUIType(), Element(c.kind)) << Narrow(std::u16string(c.kind));
    EXPECT_EQ(data.GetUINode() != nullptr, c.has_ui_node) << Narrow(std::u16string(c.kind));
  }
}

TEST_F(WidgetDataTest, DrawWithEmptyValueResolvesAgainOnEveryRequest) {
  CXFA_Node* draw = Add(holder, u"draw");
  CXFA_Node* value = Add(draw, u"value");
  CXFA_WidgetData data(&view, draw);
  EXPECT_EQ(data.GetUIType(), XFA_ELEMENT_Unknown);
  Add(value, u"line");
  EXPECT_EQ(data.GetUIType(), Element(u"line"));
}

TEST_F(WidgetDataTest, RotateIsBroughtToQuarterTurns) {
  const struct {
    const char16_t* stored;
    int32_t degrees;
  } cases[] = {{u"-90", 270}, {u"359", 270}, {u"45.5", 0}, {u"90.5", 90},
               {u"180", 180}, {u"450", 90},  {u"-1", 270}, {u"0", 0}};
  for (const auto& c : cases) {
    CXFA_Node* field = Field();
    field->SetAttribute(u"rotate", c.stored, false);
    CXFA_WidgetData data(&view, field);
    EXPECT_EQ(data.GetRotate(), c.degrees) << Narrow(std::u16string(c.stored));
  }
  CXFA_WidgetData unrotated(&view, Field());
  EXPECT_EQ(unrotated.GetRotate(), 0);
  ASSERT_TRUE(unrotated.SetRotate(-90));
  EXPECT_EQ(unrotated.GetRotate(), 270);
}

TEST_F(WidgetDataTest, RelevantFlagsCompareExactly) {
  const struct {
    const char16_t* relevant;
    uint32_t flags;
  } cases[] = {{u"", 0x230},       {u"print", 0x220},  {u"+print", 0x220},
               {u"-print", 0x210}, {u" print", 0x230}, {u"Print", 0x230}};
  for (const auto& c : cases) {
    CXFA_Node* field = Field();
    if (*c.relevant) field->SetAttribute(u"relevant", c.relevant, false);
    CXFA_WidgetData data(&view, field);
    EXPECT_EQ(data.GetRelevantFlags(), c.flags) << Narrow(std::u16string(c.relevant));
  }
}

TEST_F(WidgetDataTest, SizesWithoutTableDefaultLeaveTheOutputAlone) {
  CXFA_Node* field = Field();
  field->SetAttribute(u"w", u"72pt", false);
  CXFA_WidgetData data(&view, field);
  float value = -5;
  EXPECT_FALSE(data.GetMinWidth(value));
  EXPECT_EQ(value, -5);
  EXPECT_TRUE(data.GetWidth(value));
  EXPECT_NEAR(value, 72, 0.01);
  EXPECT_EQ(data.GetPresence(), Enum(u"visible"));
  EXPECT_TRUE(data.PresenceTakesSpace());
  EXPECT_EQ(data.GetColSpan(), 1);
}

TEST_F(WidgetDataTest, EffectiveAccessClimbsTheFormContainers) {
  CXFA_Node* template_subform = Add(holder, u"subform");
  CXFA_Node* template_field = Add(template_subform, u"field");
  auto* form_subform = new CXFA_FormNode(template_subform);
  auto* form_field = new CXFA_FormNode(template_field);
  CXFA_Node* form_packet = doc.GetOrCreatePacket(u"form");
  form_packet->InsertChild(-1, form_subform);
  form_subform->InsertChild(-1, form_field);
  CXFA_WidgetData data(&view, form_field);
  EXPECT_EQ(data.GetEffectiveAccess(), Enum(u"open"));
  form_subform->SetAttribute(u"access", u"readOnly", false);
  EXPECT_EQ(data.GetEffectiveAccess(), Enum(u"readOnly"));
  form_field->SetAttribute(u"access", u"protected", false);
  EXPECT_EQ(data.GetEffectiveAccess(), Enum(u"protected"));
}

TEST_F(WidgetDataTest, FontSizeLineHeightAndTextColour) {
  CXFA_Node* plain = Field();
  CXFA_WidgetData plain_data(&view, plain);
  // The font is made on first request; the para is not.
  EXPECT_NEAR(plain_data.GetFontSize(), 10, 0.01);
  EXPECT_NE(plain->GetChildByElement(0, Element(u"font"), false), nullptr);
  EXPECT_EQ(plain_data.GetPara(false), nullptr);
  EXPECT_NEAR(plain_data.GetLineHeight(), 12, 0.01);
  EXPECT_EQ(plain_data.GetTextColor(), 0xFF000000u);

  const struct {
    const char16_t* size;
    const char16_t* line_height;
    float expected;
  } cases[] = {{u"14pt", u"20pt", 20}, {u"14pt", u"0.5pt", 16.8f}, {u"36pt", nullptr, 43.2f}};
  for (const auto& c : cases) {
    CXFA_Node* field = Field();
    CXFA_Node* font = Add(field, u"font");
    font->SetAttribute(u"size", c.size, false);
    if (c.line_height) Add(field, u"para")->SetAttribute(u"lineHeight", c.line_height, false);
    CXFA_WidgetData data(&view, field);
    EXPECT_NEAR(data.GetLineHeight(), c.expected, 0.01) << Narrow(std::u16string(c.size));
  }
  CXFA_Node* coloured = Field();
  Add(Add(Add(coloured, u"font"), u"fill"), u"color")->SetAttribute(u"value", u"255,0,0", false);
  EXPECT_EQ(CXFA_WidgetData(&view, coloured).GetTextColor(), 0xFFFF0000u);
}

// Each ui reader without ui node, on a ui element that takes the
// attribute without setting it, and on one that cannot carry it.
TEST_F(WidgetDataTest, UIAttributesHaveTheirDefaults) {
  CXFA_Node* none = Field();
  CXFA_Node* check = Field();
  Add(Add(check, u"ui"), u"checkButton");
  CXFA_Node* list = Field();
  Add(Add(list, u"ui"), u"choiceList");
  CXFA_Node* button = Field();
  Add(Add(button, u"ui"), u"button");
  CXFA_Node* text = Field();
  CXFA_Node* text_ui = Add(Add(text, u"ui"), u"textEdit");
  CXFA_WidgetData n(&view, none), c(&view, check), l(&view, list), b(&view, button), t(&view, text);
  const uint32_t unknown = Enum(u"unknown");
  EXPECT_EQ(n.GetButtonHighlight(), Enum(u"inverted"));
  EXPECT_EQ(b.GetButtonHighlight(), Enum(u"inverted"));
  EXPECT_EQ(t.GetButtonHighlight(), unknown);
  EXPECT_EQ(n.GetCheckButtonShape(), Enum(u"square"));
  EXPECT_EQ(c.GetCheckButtonShape(), Enum(u"square"));
  EXPECT_EQ(t.GetCheckButtonShape(), unknown);
  EXPECT_EQ(n.GetCheckButtonMark(), Enum(u"default"));
  EXPECT_EQ(c.GetCheckButtonMark(), Enum(u"default"));
  EXPECT_EQ(t.GetCheckButtonMark(), unknown);
  EXPECT_FLOAT_EQ(n.GetCheckButtonSize(), 10);
  EXPECT_NEAR(c.GetCheckButtonSize(), 10, 0.01);
  EXPECT_FLOAT_EQ(t.GetCheckButtonSize(), 0);
  EXPECT_EQ(n.GetChoiceListCommitOn(), Enum(u"select"));
  EXPECT_EQ(l.GetChoiceListCommitOn(), Enum(u"select"));
  EXPECT_EQ(t.GetChoiceListCommitOn(), unknown);
  EXPECT_EQ(n.GetHorizontalScrollPolicy(), Enum(u"auto"));
  EXPECT_EQ(t.GetVerticalScrollPolicy(), Enum(u"auto"));
  EXPECT_EQ(c.GetVerticalScrollPolicy(), unknown);
  EXPECT_FALSE(n.IsAllowNeutral());
  EXPECT_FALSE(t.IsAllowNeutral());
  EXPECT_FALSE(l.IsChoiceListAllowTextEntry());

  // Writers go to the ui element, and fail without one.
  ASSERT_TRUE(c.SetCheckButtonShape(Enum(u"round")));
  EXPECT_EQ(c.GetCheckButtonShape(), Enum(u"round"));
  ASSERT_TRUE(c.SetCheckButtonSize(14));
  EXPECT_NEAR(c.GetCheckButtonSize(), 14, 0.01);
  EXPECT_FALSE(n.SetCheckButtonMark(Enum(u"cross")));
  EXPECT_FALSE(n.SetButtonHighlight(Enum(u"push")));

  // Rich text: the ui element's own value first, then the value's kind.
  EXPECT_FALSE(t.IsAllowRichText());
  SetValue(text, u"exData", nullptr);
  EXPECT_TRUE(t.IsAllowRichText());
  text_ui->SetAttribute(u"allowRichText", u"0", false);
  EXPECT_FALSE(t.IsAllowRichText());
}

TEST_F(WidgetDataTest, UIMarginRectTakesTheMarginInsideAVisibleBorder) {
  auto make = [this](bool border, const char16_t* presence, bool margin) {
    CXFA_Node* field = Field();
    CXFA_Node* edit = Add(Add(field, u"ui"), u"textEdit");
    if (border) {
      CXFA_Node* node = Add(edit, u"border");
      if (presence) node->SetAttribute(u"presence", presence, false);
    }
    if (margin) {
      CXFA_Node* node = Add(edit, u"margin");
      node->SetAttribute(u"leftInset", u"3pt", false);
      node->SetAttribute(u"topInset", u"4pt", false);
      node->SetAttribute(u"bottomInset", u"7.2pt", false);
    }
    return field;
  };
  const struct {
    CXFA_Node* field;
    CKL_RectF insets;
  } cases[] = {
      // The missing right inset leaves room for the default edge: twice
      // its 0.499pt.
      {make(true, nullptr, true), {3, 4, 0.998f, 7.2f}},
      {make(true, u"hidden", true), {}},
      {make(false, nullptr, true), {}},
      {make(true, nullptr, false), {}},
      {Field(), {}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CXFA_WidgetData data(&view, cases[i].field);
    CKL_RectF insets{9, 9, 9, 9};
    data.GetUIMarginRect(insets);
    EXPECT_NEAR(insets.left, cases[i].insets.left, 0.01) << i;
    EXPECT_NEAR(insets.top, cases[i].insets.top, 0.01) << i;
    EXPECT_NEAR(insets.width, cases[i].insets.width, 0.01) << i;
    EXPECT_NEAR(insets.height, cases[i].insets.height, 0.01) << i;
  }
}

TEST_F(WidgetDataTest, PropertyChildrenAreMadeWhereAsked) {
  CXFA_Node* field = Field();
  CXFA_WidgetData data(&view, field);
  EXPECT_EQ(data.GetCaption(false), nullptr);
  CXFA_Node* caption = data.GetCaption(true);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(data.GetCaption(false), caption);
  EXPECT_EQ(data.GetBorder(), nullptr);
  EXPECT_EQ(data.GetMargin(false), nullptr);
  EXPECT_NE(data.GetMargin(true), nullptr);
  EXPECT_NE(data.GetKeep(true), nullptr);
  EXPECT_EQ(data.GetBindItems(false), nullptr);
  EXPECT_EQ(data.GetUIBorder(true), nullptr);  // no ui element
  Add(Add(field, u"ui"), u"textEdit");
  CXFA_WidgetData with_ui(&view, field);
  EXPECT_NE(with_ui.GetUIMargin(true), nullptr);
  Add(field, u"event");
  Add(field, u"event");
  std::vector<CXFA_Node*> events;
  EXPECT_EQ(with_ui.GetEventList(events), 2);

  ASSERT_TRUE(data.SetPosition(10, 20));
  ASSERT_TRUE(data.SetMinWidth(30));
  float value = 0;
  EXPECT_TRUE(data.GetMinWidth(value));
  EXPECT_NEAR(value, 30, 0.01);
  ASSERT_TRUE(data.SetColSpan(3));
  EXPECT_EQ(data.GetColSpan(), 3);
  ASSERT_TRUE(data.SetRelevant(u"-print"));
  EXPECT_EQ(data.GetRelevantFlags(), 0x210u);
  ASSERT_TRUE(data.SetName(u"renamed"));
  CKL_WideString name;
  EXPECT_TRUE(data.GetName(name, 0));
  EXPECT_EQ(Narrow(name), "renamed");
}

// Rich trees give their text runs and a line feed per br; plain nodes
// their content; a nameless field's text from its value.
TEST_F(WidgetDataTest, PlainTextOfRichAndPlainContent) {
  auto element = [this](CXFA_Node* parent, const char16_t* tag, const char16_t* text) {
    auto* node = new CXFA_XMLNode(&doc, XFA_PACKET_Template, tag);
    parent->InsertChild(-1, node);
    if (text) node->SetContent(text, false);
    return node;
  };
  CXFA_Node* field = Field();
  CXFA_Node* exdata = SetValue(field, u"exData", nullptr);
  CXFA_Node* p = element(element(exdata, u"body", nullptr), u"p", nullptr);
  element(p, u"XFA-TEXT-NODE", u"one ");
  element(element(p, u"b", nullptr), u"XFA-TEXT-NODE", u"bold");
  element(p, u"br", nullptr);
  element(p, u"XFA-TEXT-NODE", u"two");
  CKL_WideString text;
  XFA_AppendPlainText(exdata, text);
  EXPECT_EQ(Narrow(text), "one bold\ntwo");
  CXFA_WidgetData data(&view, field);
  ASSERT_TRUE(XFA_GetPlainText(&data, text, true, nullptr));
  EXPECT_EQ(Narrow(text), "one bold\ntwo");

  CXFA_Node* plain = Field();
  CXFA_Node* content = SetValue(plain, u"text", u"just text");
  CXFA_WidgetData plain_data(&view, plain);
  ASSERT_TRUE(XFA_GetPlainText(&plain_data, text, true, nullptr));
  EXPECT_EQ(Narrow(text), "just text");
  ASSERT_TRUE(XFA_GetPlainText(nullptr, text, false, content));
  EXPECT_EQ(Narrow(text), "just text");
  CXFA_WidgetData empty(&view, Field());
  EXPECT_FALSE(XFA_GetPlainText(&empty, text, true, nullptr));
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(WidgetDataTest, NormallyBoundNeedsANameAndNoSpecialBinding) {
  CXFA_Node* named = Field();
  named->SetAttribute(u"name", u"a", false);
  CXFA_Node* nameless = Field();
  CXFA_Node* password = Field();
  password->SetAttribute(u"name", u"p", false);
  Add(Add(password, u"ui"), u"passwordEdit");
  CXFA_Node* global = Field();
  global->SetAttribute(u"name", u"g", false);
  Add(global, u"bind")->SetAttribute(u"match", u"global", false);
  CXFA_Node* once = Field();
  once->SetAttribute(u"name", u"o", false);
  Add(once, u"bind")->SetAttribute(u"match", u"once", false);
  const struct {
    CXFA_Node* node;
    bool bound;
  } cases[] = {{named, true}, {nameless, false}, {password, false}, {global, false}, {once, true}};
  for (const auto& c : cases) {
    CXFA_WidgetData data(&view, c.node);
    EXPECT_EQ(data.IsNormallyBound(), c.bound);
  }
}

// A numeric field without picture: the value as the locale writes numbers.
class NumericValueTest : public WidgetDataTest {
 protected:
  CXFA_Node* Numeric(const char16_t* locale, const char16_t* frac_digits,
                     CXFA_Node* parent = nullptr) {
    CXFA_Node* field = parent ? Add(parent, u"field") : Field();
    if (locale) field->SetAttribute(u"locale", locale, false);
    Add(Add(field, u"ui"), u"numericEdit");
    CXFA_Node* decimal = SetValue(field, u"decimal", nullptr);
    if (frac_digits) decimal->SetAttribute(u"fracDigits", frac_digits, false);
    return field;
  }
  std::string Typed(CXFA_Node* field, const char16_t* text) {
    CXFA_WidgetData data(&view, field);
    data.UpdateValueFromText(text, kXFAValueRaw);
    return Narrow(data.GetValueCache().GetText());
  }
};

TEST_F(NumericValueTest, TypedNumbersAreNormalised) {
  EXPECT_EQ(Typed(Numeric(u"de_DE", u"-1"), u"1,5"), "1.5");
  EXPECT_EQ(Typed(Numeric(u"de_DE", u"-1"), u"1,5,2"), "0");
  EXPECT_EQ(Typed(Numeric(nullptr, u"-1"), u" -3 "), "-3");
  EXPECT_EQ(Typed(Numeric(nullptr, nullptr), u"3.14159"), "3.14");
}

// A number the edit picture does not take stays as typed, and invalid; a
// plain number still becomes the value. It was stored as 0.
TEST_F(NumericValueTest, TextTheEditPictureRefusesStaysAsTyped) {
  CXFA_Node* field = Numeric(u"de_DE", nullptr);
  Add(field->GetChildByElement(0, Element(u"ui"), false), u"picture")
      ->SetContent(u"num{zz9.99}", false);
  CXFA_WidgetData data(&view, field);
  data.UpdateValueFromText(u"1.234,5", kXFAValueEdit);
  EXPECT_EQ(Narrow(data.GetValueCache().GetText()), "1.234,5");
  EXPECT_FALSE(data.GetValueCache().IsValid());
  data.UpdateValueFromText(u"12.5", kXFAValueEdit);  // a plain number
  EXPECT_EQ(Narrow(data.GetValueCache().GetText()), "12.50");
}

// A field without a locale of its own takes its subforms'; de_DE reads
// "1,5" as 1.5, the default en_US as no number.
TEST_F(NumericValueTest, TheLocaleComesFromTheEnclosingSubforms) {
  CXFA_Node* outer = Add(holder, u"subform");
  outer->SetAttribute(u"locale", u"de_DE", false);
  CXFA_Node* inner = Add(outer, u"subform");
  EXPECT_EQ(Typed(Numeric(nullptr, u"-1", inner), u"1,5"), "1.5");
  EXPECT_EQ(Typed(Numeric(u"en_US", u"-1", inner), u"1,5"), "0");

  EXPECT_EQ(Typed(Numeric(nullptr, u"-1"), u"1,5"), "0");
}

TEST_F(WidgetDataTest, EmptyTextClearsAndInvalidates) {
  CXFA_Node* field = Field();
  SetValue(field, u"text", u"old");
  CXFA_WidgetData data(&view, field);
  ASSERT_TRUE(data.SetValueText(CKL_WideString(u""), kXFAValueRaw, -1));
  EXPECT_TRUE(data.GetValueCache().IsTextEmpty());
  EXPECT_FALSE(data.GetValueCache().IsValid());
  CKL_WideString shown(u"x");
  data.GetFormattedValue(shown, kXFAValueDisplay);
  EXPECT_TRUE(shown.IsEmpty());
}

TEST_F(WidgetDataTest, DateTimeNeedsBothParts) {
  CXFA_Node* field = Field();
  SetValue(field, u"dateTime", nullptr);
  CXFA_WidgetData data(&view, field);
  data.SetValueText(CKL_WideString(u"2009-12-24"), kXFAValueRaw, -1);
  EXPECT_FALSE(data.GetValueCache().IsValid());
  data.SetValueText(CKL_WideString(u"2009-12-24T10:00:00"), kXFAValueRaw, -1);
  EXPECT_TRUE(data.GetValueCache().IsValid());
}

TEST_F(WidgetDataTest, DisplayPictureAlternativesAndTheDatePartOfADateTime) {
  CXFA_Node* field = Field();
  SetValue(field, u"date", nullptr);
  Add(Add(field, u"format"), u"picture")->SetContent(u"date{MM/D/YYYY}|date{D.M.YYYY}", false);
  CXFA_WidgetData data(&view, field);
  std::u16string matched;
  EXPECT_TRUE(CXFA_WidgetData::MatchPicture(u"24.12.2009", u"date{MM/D/YYYY}|date{D.M.YYYY}",
                                            data.GetLocale(), XFA_VT_DATE, false, matched));
  EXPECT_EQ(Narrow(matched), "date{D.M.YYYY}");
  data.SetValueText(CKL_WideString(u"24.12.2009"), kXFAValueDisplay, -1);
  EXPECT_EQ(Narrow(data.GetValueCache().GetText()), "2009-12-24");
  EXPECT_TRUE(data.GetValueCache().IsValid());

  data.SetValueText(CKL_WideString(u"2009-12-24T10:00:00"), kXFAValueRaw, -1);
  CKL_WideString shown;
  data.GetFormattedValue(shown, kXFAValueDisplay);
  EXPECT_EQ(Narrow(shown), "12/24/2009");
}

// The first alternative that fits wins, whatever fits after it; repeated,
// empty and refused alternatives before it change nothing.
TEST(WidgetDataMatchPicture, TakesTheFirstFittingAlternative) {
  auto en = XFA_CreateBuiltinLocale(0);
  struct Case {
    int type;
    const char16_t* text;
    const char16_t* pictures;
    bool fits;
    const char16_t* matched;
  };
  const Case cases[] = {
      {XFA_VT_DECIMAL, u"12.5", u"99|zz9.9|z9.9", true, u"zz9.9"},
      {XFA_VT_DECIMAL, u"12.5", u"99|99||99|z9.9|zz9.9|99", true, u"z9.9"},
      {XFA_VT_INTEGER, u"50", u"zz9%|zz9%|zz9|99", true, u"zz9"},
      {XFA_VT_FLOAT, u"1.5E3", u"9.9|9.9E|8.8E", true, u"9.9E"},
      {XFA_VT_INTEGER, u"123x", u"8|8|8'x'|8'x'8|999'x'", true, u"8'x'"},
      {XFA_VT_INTEGER, u"123x", u"8|99|zz9|8", false, nullptr},
      {XFA_VT_TEXT, u"ab12", u"99AA|AA99|XXXX", true, u"AA99"},
      {XFA_VT_TEXT, u"ab12", u"99AA|99AA|XXXX|AA99", true, u"XXXX"},
      {XFA_VT_DATE, u"24.12.2009", u"date{MM/D/YYYY}|date{D.M.YYYY}|date{DD.MM.YYYY}", true,
       u"date{D.M.YYYY}"},
      {XFA_VT_DATE, u"24.12.2009", u"date{MM/D/YYYY}|date{MM/D/YYYY}|DD.MM.YYYY", true,
       u"DD.MM.YYYY"},
      {XFA_VT_TIME, u"10:20", u"HH:MM:SS|HH:MM:SS|HH:MM|H:MM", true, u"HH:MM"},
      {XFA_VT_DATETIME, u"2009-12-24T10:20", u"YYYY-MM-DDTHH:MM:SS|YYYY-MM-DDTHH:MM|YYYY-MM-DDTHH",
       true, u"YYYY-MM-DDTHH:MM"},
      {XFA_VT_DATETIME, u"2009-12-24 10:20",
       u"date{YYYY-MM-DD} time{HH}|date{YYYY-MM-DD} time{HH}|date{YYYY-MM-DD} time{HH:MM}", true,
       u"date{YYYY-MM-DD} time{HH:MM}"},
      {XFA_VT_DATETIME, u"2009-12-24", u"YYYY-MM-DDTHH:MM|date{YYYY-MM-DD}", false, nullptr},
      {XFA_VT_DATETIME, u"2009-12-24 10:20", u"|YYYY-MM-DD HH:MM", false, nullptr},
  };
  for (const Case& c : cases) {
    std::u16string matched = u"untouched";
    EXPECT_EQ(CXFA_WidgetData::MatchPicture(c.text, c.pictures, en.get(), c.type, false, matched),
              c.fits)
        << Narrow(std::u16string(c.text)) << " " << Narrow(std::u16string(c.pictures));
    EXPECT_EQ(Narrow(matched), Narrow(std::u16string(c.fits ? c.matched : u"untouched")))
        << Narrow(std::u16string(c.pictures));
  }
}

// Thousands of distinct alternatives, each reading a long entry before it is
// refused, still find the one that fits.
TEST(WidgetDataMatchPicture, ManyAlternativesAgainstALongEntry) {
  auto en = XFA_CreateBuiltinLocale(0);
  const std::u16string digits(20000, u'7');
  std::u16string numbers;
  std::u16string date_times;
  for (int i = 0; i < 2000; ++i) {
    const std::string ascii = std::to_string(i);
    const std::u16string n(ascii.begin(), ascii.end());
    numbers += u"8'a" + n + u"'|";
    date_times += u"date{YYYY-MM-DD} time{HH}'" + n + u"'|";
  }
  std::u16string matched;
  EXPECT_FALSE(CXFA_WidgetData::MatchPicture(digits + u"x", numbers + u"8'b'", en.get(),
                                             XFA_VT_DECIMAL, false, matched));
  EXPECT_TRUE(CXFA_WidgetData::MatchPicture(digits + u"x", numbers + u"8'x'|8", en.get(),
                                            XFA_VT_DECIMAL, false, matched));
  EXPECT_EQ(Narrow(matched), "8'x'");
  EXPECT_TRUE(CXFA_WidgetData::MatchPicture(u"1." + digits, numbers + u"9|9.8", en.get(),
                                            XFA_VT_DECIMAL, false, matched));
  EXPECT_EQ(Narrow(matched), "9.8");

  EXPECT_FALSE(CXFA_WidgetData::MatchPicture(u"1 " + digits, date_times + u"YYYYTHH", en.get(),
                                             XFA_VT_DATETIME, false, matched));
  EXPECT_TRUE(CXFA_WidgetData::MatchPicture(u"2009-12-24 10:20",
                                            date_times + u"date{YYYY-MM-DD} time{HH:MM}", en.get(),
                                            XFA_VT_DATETIME, false, matched));
  EXPECT_EQ(Narrow(matched), "date{YYYY-MM-DD} time{HH:MM}");
}

TEST_F(WidgetDataTest, UnfitDateStaysAsTypedAndInvalid) {
  CXFA_Node* field = Field();
  SetValue(field, u"date", nullptr);
  Add(Add(field, u"format"), u"picture")->SetContent(u"date{D.M.YYYY}", false);
  CXFA_WidgetData data(&view, field);
  data.SetValueText(CKL_WideString(u"hello"), kXFAValueDisplay, -1);
  EXPECT_EQ(Narrow(data.GetValueCache().GetText()), "hello");
  EXPECT_FALSE(data.GetValueCache().IsValid());
  CKL_WideString shown;
  data.GetFormattedValue(shown, kXFAValueDisplay);
  EXPECT_EQ(Narrow(shown), "hello");
}

// Random values of each type under the built-in locales: the edit text of
// a value, typed back through the edit picture, gives the same edit text.
TEST_F(WidgetDataTest, EditTextRoundTripsUnderBuiltinLocales) {
  const char16_t* locales[] = {u"en_US", u"de_DE", u"fr_FR", u"zh_CN"};
  const struct {
    const char16_t* content;
    const char16_t* ui;
  } kinds[] = {{u"date", u"dateTimeEdit"},
               {u"time", u"dateTimeEdit"},
               {u"dateTime", u"dateTimeEdit"},
               {u"float", u"numericEdit"},
               {u"text", u"textEdit"}};
  std::mt19937 random(228);
  for (const char16_t* locale : locales) {
    for (const auto& kind : kinds) {
      CXFA_Node* field = Field();
      field->SetAttribute(u"locale", locale, false);
      Add(Add(field, u"ui"), kind.ui);
      SetValue(field, kind.content, nullptr);
      CXFA_WidgetData data(&view, field);
      const std::u16string content(kind.content);
      int localized = 0;
      for (int i = 0; i < 1000; ++i) {
        const std::string canonical = xfa_random_values::Canonical(random, content);
        data.SetValueText(
            CKL_WideString(std::u16string(canonical.begin(), canonical.end()).c_str()),
            kXFAValueRaw, -1);
        CKL_WideString edit;
        data.GetFormattedValue(edit, kXFAValueEdit);
        if (Narrow(edit) != canonical) ++localized;
        data.SetValueText(edit, kXFAValueEdit, -1);
        CKL_WideString again;
        data.GetFormattedValue(again, kXFAValueEdit);
        ASSERT_EQ(Narrow(again), Narrow(edit))
            << Narrow(std::u16string(locale)) << " " << canonical << " cache "
            << Narrow(data.GetValueCache().GetText());
      }
      // The calendar types are edited in the locale's own short forms.
      if (content == u"date" || content == u"dateTime") {
        EXPECT_GT(localized, 0);
      }
    }
  }
}

}  // namespace cxfa_widgetdata_test
