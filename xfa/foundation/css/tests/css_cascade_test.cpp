// The style selector's cascade over small rich-text trees and the computed
// style's property application.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/ckl_widestring.h"
#include "xfa/foundation/css/ckl_csscomputedstyle.h"
#include "xfa/foundation/css/ckl_cssdeclaration.h"
#include "xfa/foundation/css/ckl_cssstyleselector.h"
#include "xfa/foundation/css/ckl_cssstylesheet.h"

namespace {

// One element of a rich-text tree as the selector reads it.
class Element final : public IKL_CSSTagProvider {
 public:
  Element(std::u16string tag,
          std::vector<std::pair<std::u16string, std::u16string>> attributes = {})
      : tag_(std::move(tag)), attributes_(std::move(attributes)) {}
  void GetTagName(CKL_WideStringView& name) override {
    name = CKL_WideStringView(tag_.data(), static_cast<int>(tag_.size()));
  }
  KL_POSITION GetFirstAttribute() override {
    return attributes_.empty() ? nullptr : reinterpret_cast<KL_POSITION>(uintptr_t{1});
  }
  void GetNextAttribute(KL_POSITION& position, CKL_WideStringView& name,
                        CKL_WideStringView& value) override {
    const size_t i = reinterpret_cast<uintptr_t>(position) - 1;
    name = CKL_WideStringView(attributes_[i].first.data(),
                              static_cast<int>(attributes_[i].first.size()));
    value = CKL_WideStringView(attributes_[i].second.data(),
                               static_cast<int>(attributes_[i].second.size()));
    position =
        i + 1 < attributes_.size() ? reinterpret_cast<KL_POSITION>(uintptr_t{i + 2}) : nullptr;
  }

 private:
  std::u16string tag_;
  std::vector<std::pair<std::u16string, std::u16string>> attributes_;
};

CKL_CSSStyleSheet* Sheet(const std::u16string& text) {
  return KL_CreateCSSStyleSheet(CKL_WideString(), text.data(), static_cast<KL_INT32>(text.size()),
                                65001, KL_CSSMEDIA_ALL);
}

// A selector with up to three sheets and a walk over an element path.
class Cascade {
 public:
  explicit Cascade(KL_FLOAT default_size = 10) : selector_(KL_CreateCSSStyleSelector()) {
    selector_->SetDefaultFontSize(default_size);
  }
  ~Cascade() {
    for (CKL_CSSComputedStyle* style : styles_) style->Release();
    selector_->Release();
    for (CKL_CSSStyleSheet* sheet : sheets_) sheet->Release();
  }
  void AddSheet(KL_INT32 origin, const std::u16string& text) {
    CKL_CSSStyleSheet* sheet = Sheet(text);
    ASSERT_NE(sheet, nullptr);
    sheets_.push_back(sheet);
    selector_->SetStyleSheet(origin, sheet);
  }
  CKL_CSSStyleSelector* selector() { return selector_; }

  // Styles every element of the path (outermost first) and returns the
  // innermost one's style; parent is the style of the path's parent.
  CKL_CSSComputedStyle* Walk(std::vector<Element*> path, KL_UINT32 media = KL_CSSMEDIA_ALL,
                             const CKL_CSSComputedStyle* parent = nullptr) {
    selector_->UpdateStyleIndex(media);
    CKL_CSSElementStack* stack = selector_->GetElementStack();
    const CKL_CSSComputedStyle* style = parent;
    for (Element* element : path) {
      stack->OnEnterTag(element);
      std::vector<const CKL_CSSDeclaration*> declarations;
      const KL_INT32 count = selector_->MatchDeclarations(stack, declarations);
      CKL_CSSComputedStyle* next = selector_->CreateComputedStyle(style);
      styles_.push_back(next);
      selector_->ComputeStyle(element, declarations.data(), count, next);
      style = next;
    }
    return styles_.back();
  }

 private:
  CKL_CSSStyleSelector* selector_;
  std::vector<CKL_CSSStyleSheet*> sheets_;
  std::vector<CKL_CSSComputedStyle*> styles_;
};

KL_FLOAT Points(KL_CSSLength length) {
  KL_FLOAT value = -1;
  EXPECT_TRUE(KL_CSSLengthGetValue(length, 0, &value));
  return value;
}

// "l,t,r,b" in points, or "unset".
std::string Margins(const CKL_CSSComputedStyle* style) {
  KL_CSSRect rect;
  if (!const_cast<CKL_CSSComputedStyle*>(style)->GetBoundaryStyles()->GetMarginWidth(&rect))
    return "unset";
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%g,%g,%g,%g", Points(rect.left), Points(rect.top),
           Points(rect.right), Points(rect.bottom));
  return buffer;
}

constexpr char16_t kRichTextSheet[] =
    u"body{font-size:10pt;color:black;margin:0pt}\n"
    u"p{margin-bottom:6pt;line-height:12pt}\n"
    u"p{text-align:left}\n"
    u".lead{font-size:14pt;font-style:italic}\n"
    u"#intro{color:navy}\n"
    u"p.lead{color:maroon !important}\n"
    u"span{font-weight:normal}\n"
    u".em{font-weight:bolder;text-decoration:overline}\n"
    u"p .em{color:green}\n"
    u"body p span{letter-spacing:1pt}\n"
    u".note{margin-left:10pt;font-size:8pt}\n"
    u"p.note span{font-style:oblique}\n"
    u".small{font-size:smaller}\n"
    u"#missing{color:red}\n"
    u"div p{color:red}\n"
    u"a:hover{color:red}\n"
    u"p > span{color:red}\n"
    u"@media print{p{color:purple}}\n"
    u"@media screen{p{text-decoration:line-through}}\n"
    u"*{vertical-align:baseline}\n"
    u"* .small{vertical-align:super}\n"
    u"span.small{font-variant:small-caps}\n"
    u".Lead{color:red}\n"
    u"P{margin-right:1pt}\n"
    u"#intro span{font-size:2em}\n"
    u"p{color:gray}\n"
    u"body{text-align:justify}\n"
    u".note span{color:olive !important}\n"
    u"span{line-height:1.5}\n"
    u"/* the last of thirty */ p.note{text-align:right}\n";

TEST(CSSCascade, RichTextTreeMatchesTheHandWorkedTable) {
  Cascade cascade;
  cascade.AddSheet(0, kRichTextSheet);
  Element body(u"body", {{u"xmlns", u"http://www.w3.org/1999/xhtml"}});
  Element intro(
      u"p",
      {{u"id", u"intro"}, {u"class", u"lead"}, {u"style", u"text-align:center;margin-top:2pt"}});
  Element em(u"span", {{u"class", u"em"}, {u"style", u"font-weight:bold"}});
  Element note(u"p", {{u"class", u"note"}});
  Element blue(u"span", {{u"style", u"color:#0000ff;text-decoration:underline"}});
  Element small(u"span", {{u"class", u"small"}});
  Element last(u"P", {{u"style", u"font-size:150%;line-height:1.5"}, {u"align", u"right"}});

  struct Row {
    const char* name;
    std::vector<Element*> path;
    KL_FLOAT size;
    KL_UINT16 weight;
    KL_INT32 italic;
    KL_UINT32 color;
    const char* margins;
    KL_INT32 align;
    KL_UINT32 decoration;
    KL_FLOAT line_height;
  } rows[] = {
      {"body", {&body}, 10, 400, 0, 0xFF000000, "unset", 3, 0, 14},
      {"p#intro.lead", {&body, &intro}, 14, 400, 1, 0xFF800000, "0,2,1,6", 2, 0, 12},
      {"span.em", {&body, &intro, &em}, 28, 700, 1, 0xFF008000, "unset", 2, 0x02, 42},
      {"p.note", {&body, &note}, 8, 400, 0, 0xFF808080, "10,0,1,6", 1, 0, 12},
      {"span inline", {&body, &note, &blue}, 8, 400, 1, 0xFF808000, "unset", 1, 0x01, 12},
      {"span.small", {&body, &note, &small}, 8 * 0.8333333f, 400, 1, 0xFF808000, "unset", 1, 0, 10},
      {"P styled", {&body, &last}, 15, 400, 0, 0xFF808080, "0,0,1,6", 1, 0, 22.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CKL_CSSComputedStyle* style = cascade.Walk(row.path, KL_CSSMEDIA_PRINT);
    IKL_CSSFontStyle* font = style->GetFontStyles();
    IKL_CSSParagraphStyle* paragraph = style->GetParagraphStyles();
    EXPECT_FLOAT_EQ(font->GetFontSize(), row.size);
    EXPECT_EQ(font->GetFontWeight(), row.weight);
    EXPECT_EQ(font->GetFontStyle(), row.italic);
    EXPECT_EQ(font->GetColor(), row.color);
    EXPECT_EQ(Margins(style), row.margins);
    EXPECT_EQ(paragraph->GetTextAlign(), row.align);
    EXPECT_EQ(paragraph->GetTextDecoration(), row.decoration);
    EXPECT_FLOAT_EQ(paragraph->GetLineHeight(), row.line_height);
  }
  // The rules of the small span only: super from "* .small", small caps.
  CKL_CSSComputedStyle* style = cascade.Walk({&body, &note, &small}, KL_CSSMEDIA_PRINT);
  EXPECT_EQ(style->GetParagraphStyles()->GetVerticalAlign(), 2);
  EXPECT_EQ(style->GetFontStyles()->GetFontVariant(), 1);
  // For the screen, the print rule gives way and the screen one strikes out.
  style = cascade.Walk({&body, &note}, 0x20);
  EXPECT_EQ(style->GetFontStyles()->GetColor(), 0xFF808080u);
  EXPECT_EQ(style->GetParagraphStyles()->GetTextDecoration(), 0x04u);
}

TEST(CSSCascade, OrderOfRulesOriginsAndImportance) {
  Element px(u"p", {{u"class", u"x"}});
  Element two_classes(u"p", {{u"class", u"x y"}});
  Element inline_red(u"p", {{u"class", u"x"}, {u"style", u"color:red"}});
  Element inline_red_important(u"p", {{u"class", u"x"}, {u"style", u"color:red!important"}});
  Element inline_size(u"p", {{u"class", u"x"}, {u"style", u"font-size:10pt"}});
  {
    Cascade cascade;
    cascade.AddSheet(0, u"p{color:red} .x{color:blue} p{color:lime} p{color:yellow}");
    // The class rule outweighs both type rules; the later of two equal ones wins.
    EXPECT_EQ(cascade.Walk({&px})->GetFontStyles()->GetColor(), 0xFF0000FFu);
    // The whole class attribute is one class name.
    EXPECT_EQ(cascade.Walk({&two_classes})->GetFontStyles()->GetColor(), 0xFFFFFF00u);
    std::vector<const CKL_CSSDeclaration*> declarations;
    CKL_CSSElementStack* stack = cascade.selector()->GetElementStack();
    stack->OnEnterTag(&px);
    EXPECT_EQ(cascade.selector()->MatchDeclarations(stack, declarations), 4);
    stack->OnLeaveTag();
    EXPECT_EQ(cascade.selector()->MatchDeclarations(stack, declarations), 0);
  }
  {
    Cascade cascade;
    cascade.AddSheet(0, u"p.x#a{color:red}");
    cascade.AddSheet(2, u"p{color:blue}");
    // Origin 2 comes last whatever the specificity.
    Element pxa(u"p", {{u"class", u"x"}, {u"id", u"a"}});
    EXPECT_EQ(cascade.Walk({&pxa})->GetFontStyles()->GetColor(), 0xFF0000FFu);
  }
  {
    Cascade cascade;
    cascade.AddSheet(0, u".x{font-size:2em; color:green !important} p{color:blue}");
    EXPECT_EQ(cascade.Walk({&px})->GetFontStyles()->GetColor(), 0xFF008000u);
    // A normal inline colour loses to an important sheet one; an important
    // inline one wins.
    EXPECT_EQ(cascade.Walk({&inline_red})->GetFontStyles()->GetColor(), 0xFF008000u);
    EXPECT_EQ(cascade.Walk({&inline_red_important})->GetFontStyles()->GetColor(), 0xFFFF0000u);
    // The inline font size comes last and is the one applied.
    EXPECT_FLOAT_EQ(cascade.Walk({&inline_size})->GetFontStyles()->GetFontSize(), 10);
    EXPECT_FLOAT_EQ(cascade.Walk({&px})->GetFontStyles()->GetFontSize(), 24);
  }
  {
    Cascade cascade;
    cascade.AddSheet(0, u".x{color:red}");
    cascade.AddSheet(2, u"p{color:blue}");
    EXPECT_EQ(cascade.Walk({&px})->GetFontStyles()->GetColor(), 0xFF0000FFu);
    // Origin 0 made the strongest.
    cascade.selector()->SetStylePriority(0, 0);
    cascade.selector()->SetStylePriority(2, 2);
    EXPECT_EQ(cascade.Walk({&px})->GetFontStyles()->GetColor(), 0xFFFF0000u);
  }
}

TEST(CSSCascade, DescendantSelectorsSearchEveryAncestor) {
  Cascade cascade;
  cascade.AddSheet(0,
                   u"div.note p{color:red} div p.x span{font-weight:bold} "
                   u"#main * span{font-style:italic}");
  Element div(u"DIV", {{u"class", u"note"}, {u"id", u"main"}});
  Element plain_div(u"div");
  Element p(u"p", {{u"class", u"x"}});
  Element span(u"span");
  Element b(u"b");
  EXPECT_EQ(cascade.Walk({&div, &p})->GetFontStyles()->GetColor(), 0xFFFF0000u);
  EXPECT_EQ(cascade.Walk({&plain_div, &p})->GetFontStyles()->GetColor(), 0xFF000000u);
  CKL_CSSComputedStyle* style = cascade.Walk({&div, &b, &p, &b, &span});
  EXPECT_EQ(style->GetFontStyles()->GetFontWeight(), 700);
  EXPECT_EQ(style->GetFontStyles()->GetFontStyle(), 1);
  EXPECT_EQ(cascade.Walk({&div, &span})->GetFontStyles()->GetFontStyle(), 0);
}

// One element with an inline style under a parent of the given size.
CKL_CSSComputedStyle* StyleOf(Cascade& cascade, const std::u16string& css, KL_FLOAT parent_size) {
  CKL_CSSComputedStyle* base = cascade.selector()->CreateComputedStyle(nullptr);
  base->GetFontStyles()->SetFontSize(parent_size);
  base->GetFontStyles()->SetFontWeight(700);
  Element element(u"p", {{u"style", css}});
  CKL_CSSComputedStyle* style = cascade.Walk({&element}, KL_CSSMEDIA_ALL, base);
  base->Release();
  return style;
}

TEST(CSSComputedStyle, PropertyApplication) {
  Cascade cascade(9);
  struct FontCase {
    const char16_t* css;
    KL_FLOAT parent_size;
    KL_FLOAT size;
    KL_FLOAT line_height;
    KL_UINT16 weight;
  } cases[] = {
      {u"font-size:150%", 10, 15, 14, 700},
      {u"font-size:2em", 10, 20, 14, 700},
      {u"font-size:larger", 10, 12, 14, 700},
      {u"font-size:smaller", 12, 10, 14, 700},
      {u"font-size:medium", 10, 9, 14, 700},
      {u"font-size:xx-large", 10, 9 * 1.728f, 14, 700},
      {u"font-size:12px", 10, 9, 14, 700},
      {u"line-height:1.5", 12, 12, 18, 700},
      {u"line-height:150%", 12, 12, 18, 700},
      {u"line-height:normal", 12, 12, 14, 700},
      {u"line-height:2em; font-size:10pt", 12, 10, 20, 700},
      {u"font-weight:450", 12, 12, 14, 400},
      {u"font-weight:99", 12, 12, 14, 700},
      {u"font-weight:1000", 12, 12, 14, 700},
      {u"font-weight:bolder", 12, 12, 14, 900},
      {u"font-weight:lighter", 12, 12, 14, 200},
      {u"font-weight:normal", 12, 12, 14, 400},
      {u"font:italic 8pt/10pt serif", 12, 8, 10, 400},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(std::u16string(c.css).size());
    CKL_CSSComputedStyle* style = StyleOf(cascade, c.css, c.parent_size);
    EXPECT_FLOAT_EQ(style->GetFontStyles()->GetFontSize(), c.size);
    EXPECT_FLOAT_EQ(style->GetParagraphStyles()->GetLineHeight(), c.line_height);
    EXPECT_EQ(style->GetFontStyles()->GetFontWeight(), c.weight);
  }

  struct LengthCase {
    const char16_t* margin;
    KL_FLOAT points;
  } lengths[] = {{u"1pc", 12},       {u"1in", 72}, {u"1px", 0.75f}, {u"10mm", 28.346f},
                 {u"1cm", 28.3464f}, {u"2", 1.5f}, {u"1.5em", 18},  {u"2ex", 24}};
  for (const LengthCase& c : lengths) {
    CKL_CSSComputedStyle* style = StyleOf(cascade, u"margin-left:" + std::u16string(c.margin), 12);
    KL_CSSRect rect;
    ASSERT_TRUE(style->GetBoundaryStyles()->GetMarginWidth(&rect));
    EXPECT_NEAR(Points(rect.left), c.points, 0.001);
  }

  CKL_CSSComputedStyle* style = StyleOf(cascade, u"vertical-align:50%", 12);
  EXPECT_EQ(style->GetParagraphStyles()->GetVerticalAlign(), 8);
  EXPECT_FLOAT_EQ(style->GetParagraphStyles()->GetNumberVerticalAlign(), 6);

  KL_CSSRect rect;
  EXPECT_FALSE(StyleOf(cascade, u"margin-left:0", 12)->GetBoundaryStyles()->GetMarginWidth(&rect));
  EXPECT_TRUE(StyleOf(cascade, u"margin-left:1pt;margin-left:0", 12)
                  ->GetBoundaryStyles()
                  ->GetMarginWidth(&rect));
  EXPECT_FLOAT_EQ(Points(rect.left), 0);
  EXPECT_TRUE(StyleOf(cascade, u"border-width:thin medium", 12)
                  ->GetBoundaryStyles()
                  ->GetBorderWidth(&rect));
  EXPECT_FLOAT_EQ(Points(rect.left), 3);
  EXPECT_FLOAT_EQ(Points(rect.top), 2);

  style = StyleOf(cascade, u"width:50%; height:2em; max-width:none; text-indent:1in", 10);
  KL_CSSLength width, height;
  style->GetPositionStyles()->GetBoxSize(&width, &height);
  KL_FLOAT value = 0;
  ASSERT_TRUE(KL_CSSLengthGetValue(width, 200, &value));
  EXPECT_FLOAT_EQ(value, 100);
  EXPECT_FLOAT_EQ(Points(height), 20);
  style->GetPositionStyles()->GetMaxBoxSize(&width, &height);
  EXPECT_EQ(KL_CSSLengthGetUnit(width), KL_CSSLENGTH_NONE);
  EXPECT_FALSE(KL_CSSLengthGetValue(width, 1, &value));
  EXPECT_FLOAT_EQ(Points(style->GetParagraphStyles()->GetTextIndent()), 72);

  style = StyleOf(cascade,
                  u"display:block; visibility:hidden; white-space:pre-wrap; "
                  u"text-transform:uppercase; list-style:upper-roman inside; "
                  u"border-left:dashed 1pt #123456; background-color:transparent; "
                  u"text-decoration:underline blink double; font-family:A, 'B C'",
                  12);
  EXPECT_EQ(style->GetPositionStyles()->GetDisplay(), 3);
  EXPECT_EQ(style->GetVisualStyles()->GetVisibility(), 1);
  EXPECT_EQ(style->GetParagraphStyles()->GetWhiteSpace(), 3);
  EXPECT_EQ(style->GetParagraphStyles()->GetTextTransform(), 2);
  EXPECT_EQ(style->GetListStyles()->GetListStyleType(), 6);
  EXPECT_EQ(style->GetListStyles()->GetListStylePosition(), 1);
  EXPECT_EQ(style->GetBoundaryStyles()->GetBorderLeftStyle(), 3);
  EXPECT_EQ(style->GetBoundaryStyles()->GetBorderLeftColor(), 0xFF123456u);
  EXPECT_EQ(style->GetBackgroundStyles()->GetBackgroundColor(), 0u);
  EXPECT_EQ(style->GetParagraphStyles()->GetTextDecoration(), 0x19u);
  ASSERT_EQ(style->GetFontStyles()->CountFontFamilies(), 2);
  EXPECT_EQ(std::u16string(style->GetFontStyles()->GetFontFamily(1)), u"B C");
}

TEST(CSSComputedStyle, InheritanceDefaultsAndCustomStyles) {
  Cascade cascade;
  cascade.AddSheet(0, u"p{x-tone:warm; color:red} .y{x-tone:cool}");
  Element parent(u"div", {{u"style", u"font-size:20pt;color:red;margin:3pt;display:block"}});
  Element child(u"p", {{u"class", u"y"}, {u"style", u"x-tone:inline; x-other:1"}});
  CKL_CSSComputedStyle* style = cascade.Walk({&parent, &child});
  EXPECT_FLOAT_EQ(style->GetFontStyles()->GetFontSize(), 20);
  EXPECT_EQ(style->GetFontStyles()->GetColor(), 0xFFFF0000u);
  KL_CSSRect rect;
  EXPECT_FALSE(style->GetBoundaryStyles()->GetMarginWidth(&rect));
  EXPECT_EQ(style->GetPositionStyles()->GetDisplay(), 4);
  CKL_WideString value;
  ASSERT_TRUE(style->GetCustomStyle(u"x-tone", value));
  EXPECT_EQ(std::u16string(value), u"inline");
  ASSERT_TRUE(style->GetCustomStyle(u"x-other", value));
  EXPECT_FALSE(style->GetCustomStyle(u"X-TONE", value));
  EXPECT_EQ(style->Retain(), 2);
  style->Release();
  style->ResetToDefaults();
  EXPECT_FLOAT_EQ(style->GetFontStyles()->GetFontSize(), 12);
  EXPECT_FALSE(style->GetCustomStyle(u"x-tone", value));
}

class RecordingLoader final : public IKL_CSSFontLoader {
 public:
  IKL_CSSLoadedFont* LoadFontFile(KL_INT32 kind, const CKL_WideString& path,
                                  KL_INT32 flags) override {
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(flags, 1);
    paths.push_back(std::u16string(path));
    return nullptr;
  }
  std::vector<std::u16string> paths;
};

TEST(CSSCascade, FontFacesGoToTheLoaderOnlyWithAFontManager) {
  const std::u16string text =
      u"@font-face {font-family:'Face'; src:url(fonts/face.ttf)} "
      u"@font-face {font-family:NoSource} @font-face {src:url(x.ttf); font-family:1pt}";
  CKL_CSSStyleSheet* sheet = KL_CreateCSSStyleSheet(CKL_WideString(u"/forms/rich.css"), text.data(),
                                                    static_cast<KL_INT32>(text.size()), 65001, 255);
  ASSERT_NE(sheet, nullptr);
  CKL_CSSStyleSelector* selector = KL_CreateCSSStyleSelector();
  RecordingLoader loader;
  selector->SetFontLoader(&loader);
  selector->SetStyleSheet(0, sheet);
  selector->UpdateStyleIndex(255);
  EXPECT_TRUE(loader.paths.empty());
  selector->SetFontManager(reinterpret_cast<CKL_TextFontManager*>(&loader));
  selector->UpdateStyleIndex(255);
  ASSERT_EQ(loader.paths.size(), 1u);
  EXPECT_EQ(loader.paths[0], u"/forms/fonts/face.ttf");
  selector->Release();
  sheet->Release();
}

}  // namespace
