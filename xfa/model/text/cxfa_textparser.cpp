#include "xfa/model/text/cxfa_textparser.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/ckl_stringview.h"
#include "xfa/foundation/base/ikl_blockallocator.h"
#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/foundation/css/ckl_csscomputedstyle.h"
#include "xfa/foundation/css/ckl_cssstyleselector.h"
#include "xfa/foundation/css/ckl_cssstylesheet.h"
#include "xfa/foundation/css/kl_csstables.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/text/cxfa_textprovider.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"

namespace xfa_textparser {

constexpr char16_t kUserAgentSheet[] =
    u"html,body,p{display:block}a{color:#0000ff;text-decoration:underline}b{font-weight:bolder}"
    u"i{font-style:italic}sup{vertical-align:+15em;font-size:.66em}sub{vertical-align:-15em;"
    u"font-size:.66em}";

constexpr char16_t kTextNode[] = u"XFA-TEXT-NODE";
constexpr char16_t kRoot[] = u"ROOT";

KL_UINT32 FoldedHash(CKL_WideStringView text) {
  return KL_WideStringHash(text.GetPtr(), text.GetLength(), true);
}

// The hashes of the known tags, sorted as unsigned numbers for the halving
// search.
const std::array<KL_UINT32, 9>& KnownTagHashes() {
  static const std::array<KL_UINT32, 9> hashes = [] {
    std::array<KL_UINT32, 9> list{};
    const char16_t* names[] = {u"a", u"b", u"i", u"p", u"br", u"sub", u"sup", u"span", u"body"};
    for (size_t i = 0; i < list.size(); ++i) list[i] = FoldedHash(CKL_WideStringView(names[i]));
    std::sort(list.begin(), list.end());
    return list;
  }();
  return hashes;
}

bool IsKnownTag(CKL_WideStringView tag) {
  const std::array<KL_UINT32, 9>& hashes = KnownTagHashes();
  return std::binary_search(hashes.begin(), hashes.end(), FoldedHash(tag));
}

KL_UINT32 EnumValue(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(CKL_WideStringView(name));
  return info ? info->value : 0;
}

bool CustomValue(const CKL_CSSComputedStyle* style, const char16_t* name, CKL_WideString& value) {
  return style && style->GetCustomStyle(CKL_WideString(name), value);
}

// A measurement text in points; 0 when it does not parse.
float MeasurementPoints(const CKL_WideString& text) {
  CXFA_Measurement measurement;
  measurement.Parse(CKL_WideStringView(text));
  float points = 0;
  if (measurement.GetUnit() == XFA_UNIT_None) return measurement.GetValue();
  return measurement.ToUnit(XFA_UNIT_Pt, points) ? points : 0;
}

KL_CSSLength PointLength(float points) { return KL_CSSLengthMake(KL_CSSLENGTH_POINT, points); }

}  // namespace xfa_textparser

namespace xfa_tpr = xfa_textparser;

// The element as the style selector reads it: its tag and, for known tags,
// only the style attribute.
struct CXFA_TextParser::TagProvider final : public IKL_CSSTagProvider {
  explicit TagProvider(CXFA_Node* node) : tag(node->GetClassNameString()) {
    known = xfa_tpr::IsKnownTag(CKL_WideStringView(tag)) || tag == xfa_tpr::kTextNode ||
            tag == xfa_tpr::kRoot;
    if (known) has_style = node->GetAttribute(u"style", style, false, false);
  }
  void GetTagName(CKL_WideStringView& name) override { name = CKL_WideStringView(tag); }
  KL_POSITION GetFirstAttribute() override {
    return has_style ? reinterpret_cast<KL_POSITION>(this) : nullptr;
  }
  void GetNextAttribute(KL_POSITION& position, CKL_WideStringView& name,
                        CKL_WideStringView& value) override {
    name = CKL_WideStringView(u"style");
    value = CKL_WideStringView(style);
    position = nullptr;
  }

  CKL_WideString tag;
  bool known = false;
  bool has_style = false;
  CKL_WideString style;
};

void CXFA_TextParser::ArenaRelease::operator()(IKL_BlockAllocator* arena) const {
  arena->Release();
}

CXFA_TextParser::CXFA_TextParser() = default;

CXFA_TextParser::~CXFA_TextParser() {
  contexts_.clear();
  inline_arena_.reset();
  if (selector_) selector_->Release();
  if (user_agent_sheet_) user_agent_sheet_->Release();
}

bool CXFA_TextParser::SetUpEngine(CXFA_TextProvider* provider) {
  if (!selector_) {
    selector_ = KL_CreateCSSStyleSelector();
    if (!selector_) return false;
    CXFA_WidgetData* data = provider->GetWidgetData();
    CXFA_FormDocument* document = data ? data->GetFormDocument() : nullptr;
    CXFA_App* app = document ? document->GetApp() : nullptr;
    if (app) selector_->SetFontManager(app->GetSystemFontMgr());
    const char16_t* sheet = xfa_tpr::kUserAgentSheet;
    user_agent_sheet_ = KL_CreateCSSStyleSheet(
        CKL_WideString(), sheet, static_cast<KL_INT32>(std::char_traits<char16_t>::length(sheet)),
        65001, KL_CSSMEDIA_ALL);
    if (user_agent_sheet_) selector_->SetStyleSheet(0, user_agent_sheet_);
    selector_->UpdateStyleIndex(KL_CSSMEDIA_ALL);
  }
  CXFA_Node* font = provider->GetFontNode();
  selector_->SetDefaultFontSize(font ? CXFA_FontData(font).GetFontSize() : 10);
  return true;
}

bool CXFA_TextParser::DoParse(CXFA_Node* root, CXFA_TextProvider* provider, bool any_root) {
  if (!root || !provider || parsed_) return false;
  if (!any_root && !(root->GetClassNameString() == xfa_tpr::kRoot)) return false;
  if (!SetUpEngine(provider)) return false;
  CKL_CSSComputedStyle* root_style = CreateRootStyle(provider);
  if (!root_style) return false;
  parsed_ = true;
  ParseTree(root, root_style);
  root_style->Release();
  return true;
}

void CXFA_TextParser::ParseElement(CXFA_Node* node, const CKL_CSSComputedStyle* parent,
                                   CKL_CSSComputedStyle*& style) {
  style = nullptr;
  TagProvider tag(node);
  if (!tag.known) return;
  if (tag.tag == xfa_tpr::kTextNode) {
    contexts_[node].display = XFA_TEXTDISPLAY_Inline;
    return;
  }
  style = CreateStyle(parent);
  if (!style) return;
  Context context;
  CKL_CSSElementStack* stack = selector_->GetElementStack();
  if (stack) {
    stack->OnEnterTag(&tag);
    selector_->MatchDeclarations(stack, context.declarations);
    stack->OnLeaveTag();
  }
  // The element's own style attribute is kept with the matched rules, so
  // that computing the style again later reads nothing from the tree.
  if (!inline_arena_) inline_arena_.reset(KL_CreateAllocator(KL_ALLOCATOR_ARENA, 2048, 0));
  if (const CKL_CSSDeclaration* own = selector_->ReadAttributes(&tag, inline_arena_.get()))
    context.declarations.push_back(own);
  selector_->ComputeStyle(nullptr, context.declarations.data(),
                          static_cast<KL_INT32>(context.declarations.size()), style);
  context.display = style->GetDisplay();
  contexts_[node] = std::move(context);
}

void CXFA_TextParser::ParseTree(CXFA_Node* root, const CKL_CSSComputedStyle* root_style) {
  // Walked with an explicit stack: a hostile tree may be deep.
  struct Frame {
    CXFA_Node* next_child;
    CKL_CSSComputedStyle* style;  // owned; null: the parent's is used
    const CKL_CSSComputedStyle* effective;
  };
  std::vector<Frame> stack;
  stack.push_back({root->GetFirstChild(), nullptr, root_style});
  while (!stack.empty()) {
    Frame& top = stack.back();
    CXFA_Node* node = top.next_child;
    if (!node) {
      if (top.style) top.style->Release();
      stack.pop_back();
      continue;
    }
    top.next_child = node->GetNextSibling();
    const CKL_CSSComputedStyle* parent = top.effective;
    CKL_CSSComputedStyle* style = nullptr;
    if (node->GetClassNameString() == xfa_tpr::kRoot) {
      stack.push_back({node->GetFirstChild(), nullptr, parent});
      continue;
    }
    ParseElement(node, parent, style);
    if (!HasContext(node)) continue;  // unknown tags drop their subtree
    stack.push_back({node->GetFirstChild(), style, style ? style : parent});
  }
}

void CXFA_TextParser::Reset() {
  contexts_.clear();
  inline_arena_.reset();
  parsed_ = false;
}

CKL_CSSComputedStyle* CXFA_TextParser::CreateRootStyle(CXFA_TextProvider* provider) {
  if (!selector_ && (!provider || !SetUpEngine(provider))) return nullptr;
  CKL_CSSComputedStyle* style = selector_->CreateComputedStyle(nullptr);
  if (!style) return nullptr;
  float line_height = 0, font_size = 10;
  CXFA_Node* para = provider ? provider->GetParaNode() : nullptr;
  CXFA_Node* font = provider ? provider->GetFontNode() : nullptr;
  if (para) {
    CXFA_ParaData data(para);
    line_height = data.GetLineHeight();
    style->SetTextIndent(xfa_tpr::PointLength(data.GetTextIndent()));
    const KL_UINT32 align = data.GetHAlign();
    KL_INT32 css_align = 0;
    if (align == xfa_tpr::EnumValue(u"right")) css_align = 1;
    if (align == xfa_tpr::EnumValue(u"center")) css_align = 2;
    if (align == xfa_tpr::EnumValue(u"justify")) css_align = 3;
    if (align == xfa_tpr::EnumValue(u"justifyAll")) css_align = 4;
    style->SetTextAlign(css_align);
    style->SetMarginWidth(KL_CSSRect{
        xfa_tpr::PointLength(data.GetMarginLeft()), xfa_tpr::PointLength(data.GetSpaceAbove()),
        xfa_tpr::PointLength(data.GetMarginRight()), xfa_tpr::PointLength(data.GetSpaceBelow())});
  }
  if (font) {
    CXFA_FontData data(font);
    style->SetColor(data.GetColor());
    style->SetFontStyle(data.IsItalic() ? 1 : 0);
    style->SetFontWeight(data.IsBold() ? 700 : 400);
    style->SetNumberVerticalAlign(-data.GetBaselineShift());
    font_size = data.GetFontSize();
    style->SetLetterSpacing(xfa_tpr::PointLength(data.GetLetterSpacing()));
    KL_UINT32 decoration = 0;
    if (data.GetLineThrough() >= 1) decoration |= KL_CSSDECORATION_LINE_THROUGH;
    const KL_INT32 underline = data.GetUnderline();
    if (underline > 1)
      decoration |= KL_CSSDECORATION_DOUBLE;
    else if (underline == 1)
      decoration |= KL_CSSDECORATION_UNDERLINE;
    style->SetTextDecoration(decoration);
  }
  style->SetLineHeight(line_height);
  style->SetFontSize(font_size);
  return style;
}

CKL_CSSComputedStyle* CXFA_TextParser::CreateStyle(const CKL_CSSComputedStyle* parent) {
  if (!selector_) return nullptr;
  CKL_CSSComputedStyle* style = selector_->CreateComputedStyle(parent);
  if (!style || !parent) return style;
  auto* source = const_cast<CKL_CSSComputedStyle*>(parent);
  style->SetTextDecoration(source->GetTextDecoration());
  if (source->GetVerticalAlign() == 8)
    style->SetNumberVerticalAlign(source->GetNumberVerticalAlign());
  KL_CSSRect margins;
  if (source->GetMarginWidth(&margins)) style->SetMarginWidth(margins);
  return style;
}

CKL_CSSComputedStyle* CXFA_TextParser::ComputeStyle(CXFA_Node* node,
                                                    const CKL_CSSComputedStyle* parent) {
  auto found = contexts_.find(node);
  if (found == contexts_.end() || node->GetClassNameString() == xfa_tpr::kTextNode) return nullptr;
  CKL_CSSComputedStyle* style = CreateStyle(parent);
  if (!style) return nullptr;
  const Context& context = found->second;
  selector_->ComputeStyle(nullptr, context.declarations.data(),
                          static_cast<KL_INT32>(context.declarations.size()), style);
  return style;
}

int32_t CXFA_TextParser::GetDisplay(CXFA_Node* node) const {
  auto found = contexts_.find(node);
  return found == contexts_.end() ? 0 : found->second.display;
}

int32_t CXFA_TextParser::GetText(CXFA_Node* node, CKL_WideString& text, bool tree) {
  text = CKL_WideString();
  if (!node) return 0;
  if (!tree && !(node->GetClassNameString() == xfa_tpr::kRoot)) {
    text = node->GetContentString(true);
    return text.GetLength();
  }
  CXFA_NodeTreeWalker walker(node);
  walker.MoveToNext();  // the root itself
  for (CXFA_Node* each = walker.MoveToNext(); each; each = walker.MoveToNext()) {
    const CKL_WideString name = each->GetClassNameString();
    if (name == u"br")
      text += u"\n";
    else if (name == xfa_tpr::kTextNode)
      text += each->GetContentString(true);
  }
  return text.GetLength();
}

KL_UINT32 CXFA_TextParser::GetVAlign(CXFA_TextProvider* provider) const {
  CXFA_Node* para = provider ? provider->GetParaNode() : nullptr;
  return para ? CXFA_ParaData(para).GetVAlign() : xfa_tpr::EnumValue(u"top");
}

float CXFA_TextParser::GetTabInterval(const CKL_CSSComputedStyle* style) const {
  CKL_WideString value;
  if (xfa_tpr::CustomValue(style, u"tab-interval", value)) return xfa_tpr::MeasurementPoints(value);
  return 36;
}

int32_t CXFA_TextParser::CountTabs(const CKL_CSSComputedStyle* style) const {
  CKL_WideString value;
  if (!xfa_tpr::CustomValue(style, u"xfa-tab-count", value)) return 0;
  return value.GetInteger();
}

bool CXFA_TextParser::IsSpaceRun(const CKL_CSSComputedStyle* style) const {
  CKL_WideString value;
  if (!xfa_tpr::CustomValue(style, u"xfa-spacerun", value)) return false;
  value.MakeLower();
  return value == u"yes";
}

CKL_TextFont* CXFA_TextParser::GetFont(CXFA_TextProvider* provider,
                                       const CKL_CSSComputedStyle* style) const {
  CXFA_WidgetData* data = provider ? provider->GetWidgetData() : nullptr;
  CXFA_FormDocument* document = data ? data->GetFormDocument() : nullptr;
  CXFA_App* app = document ? document->GetApp() : nullptr;
  CXFA_FontManager* fonts = app ? app->GetFontManager() : nullptr;
  if (!fonts) return nullptr;
  CKL_WideString typeface;
  KL_UINT32 styles = 0;
  CXFA_Node* font = provider->GetFontNode();
  if (font) {
    CXFA_FontData font_data(font);
    font_data.GetTypeface(typeface);
    if (font_data.IsBold()) styles |= XFA_FONTSTYLE_Bold;
    if (font_data.IsItalic()) styles |= XFA_FONTSTYLE_Italic;
  }
  if (style) {
    auto* css = const_cast<CKL_CSSComputedStyle*>(style);
    const KL_INT32 families = css->CountFontFamilies();
    // A style without a family keeps the font node's typeface.
    if (families > 0)
      if (const char16_t* family = css->GetFontFamily(families - 1)) typeface = family;
    styles = 0;
    if (css->GetFontWeight() > 400) styles |= XFA_FONTSTYLE_Bold;
    if (css->GetFontStyle() == 1) styles |= XFA_FONTSTYLE_Italic;
  }
  if (typeface.IsEmpty()) typeface = u"Courier";
  return fonts->GetFont(document, typeface, styles, 0xFFFF);
}

float CXFA_TextParser::GetFontSize(CXFA_TextProvider* provider,
                                   const CKL_CSSComputedStyle* style) const {
  if (style) return const_cast<CKL_CSSComputedStyle*>(style)->GetFontSize();
  CXFA_Node* font = provider ? provider->GetFontNode() : nullptr;
  return font ? CXFA_FontData(font).GetFontSize() : 10;
}

int32_t CXFA_TextParser::GetHorizontalScale(CXFA_TextProvider* provider,
                                            const CKL_CSSComputedStyle* style) const {
  CKL_WideString value;
  if (xfa_tpr::CustomValue(style, u"xfa-font-horizontal-scale", value)) return value.GetInteger();
  CXFA_Node* font = provider ? provider->GetFontNode() : nullptr;
  return font ? CXFA_FontData(font).GetHorizontalScale() : 100;
}

int32_t CXFA_TextParser::GetVerticalScale(CXFA_TextProvider* provider,
                                          const CKL_CSSComputedStyle* style) const {
  CKL_WideString value;
  if (xfa_tpr::CustomValue(style, u"xfa-font-vertical-scale", value)) return value.GetInteger();
  CXFA_Node* font = provider ? provider->GetFontNode() : nullptr;
  return font ? CXFA_FontData(font).GetVerticalScale() : 100;
}

void CXFA_TextParser::GetUnderline(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style,
                                   int32_t& count, int32_t& period) const {
  count = 0;
  period = XFA_UNDERLINEPERIOD_All;
  CXFA_Node* font = provider ? provider->GetFontNode() : nullptr;
  const bool font_word =
      font && CXFA_FontData(font).GetUnderlinePeriod() == xfa_tpr::EnumValue(u"word");
  if (style) {
    const KL_UINT32 decoration = const_cast<CKL_CSSComputedStyle*>(style)->GetTextDecoration();
    if (decoration & KL_CSSDECORATION_DOUBLE)
      count = 2;
    else if (decoration & KL_CSSDECORATION_UNDERLINE)
      count = 1;
    CKL_WideString value;
    if (xfa_tpr::CustomValue(style, u"underlinePeriod", value))
      period = value == u"word" ? XFA_UNDERLINEPERIOD_Word : XFA_UNDERLINEPERIOD_All;
    else if (font_word)
      period = XFA_UNDERLINEPERIOD_Word;
    return;
  }
  if (!font) return;
  count = CXFA_FontData(font).GetUnderline();
  if (font_word) period = XFA_UNDERLINEPERIOD_Word;
}

int32_t CXFA_TextParser::GetLinethrough(CXFA_TextProvider* provider,
                                        const CKL_CSSComputedStyle* style) const {
  if (style)
    return (const_cast<CKL_CSSComputedStyle*>(style)->GetTextDecoration() &
            KL_CSSDECORATION_LINE_THROUGH)
               ? 1
               : 0;
  CXFA_Node* font = provider ? provider->GetFontNode() : nullptr;
  return font ? CXFA_FontData(font).GetLineThrough() : 0;
}

KL_UINT32 CXFA_TextParser::GetColor(CXFA_TextProvider* provider,
                                    const CKL_CSSComputedStyle* style) const {
  if (style) return const_cast<CKL_CSSComputedStyle*>(style)->GetColor();
  CXFA_Node* font = provider ? provider->GetFontNode() : nullptr;
  return font ? CXFA_FontData(font).GetColor() : 0xFF000000;
}

float CXFA_TextParser::GetBaselineShift(CXFA_TextProvider* provider,
                                        const CKL_CSSComputedStyle* style) const {
  if (style) {
    auto* css = const_cast<CKL_CSSComputedStyle*>(style);
    return css->GetVerticalAlign() == 8 ? css->GetNumberVerticalAlign() : 0;
  }
  CXFA_Node* font = provider ? provider->GetFontNode() : nullptr;
  return font ? CXFA_FontData(font).GetBaselineShift() : 0;
}

float CXFA_TextParser::GetLineHeight(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style,
                                     bool first_line, float factor, float font_size) const {
  float line_height = 0;
  if (style) {
    line_height = const_cast<CKL_CSSComputedStyle*>(style)->GetLineHeight();
  } else {
    CXFA_Node* para = provider ? provider->GetParaNode() : nullptr;
    if (para) line_height = CXFA_ParaData(para).GetLineHeight();
  }
  const bool set = line_height >= 0.1f;
  if (font_size < 0) font_size = GetFontSize(provider, style);
  if (first_line)
    return (!set || line_height >= font_size) ? font_size * factor : line_height * factor;
  return set ? line_height * factor : 1.2f * font_size * factor;
}

bool CXFA_TextParser::GetTabStops(const CKL_CSSComputedStyle* style,
                                  std::vector<CXFA_TextTabStop>& stops) const {
  stops.clear();
  CKL_WideString text;
  if (!xfa_tpr::CustomValue(style, u"xfa-tab-stops", text) &&
      !xfa_tpr::CustomValue(style, u"tab-stops", text))
    return false;
  text.TrimLeft();
  text.TrimRight();
  // Words are read in place, one pass over the value: the property may be
  // megabytes long.
  const CKL_WideStringView value(text);
  const int length = static_cast<int>(value.GetLength());
  auto is_blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
  // The word from at to the next space; at moves past that space and the
  // blanks after it.
  auto next_word = [&](int& at) {
    int end = at;
    while (end < length && value[end] != u' ') ++end;
    const CKL_WideStringView word(value.GetPtr() + at, end - at);
    at = end < length ? end + 1 : length;
    while (at < length && is_blank(value[at])) ++at;
    return word;
  };
  int at = 0;
  while (at < length) {
    const CKL_WideStringView word = next_word(at);
    if (word.GetLength() < 4) break;
    const KL_UINT32 alignment = xfa_tpr::FoldedHash(word);
    const CKL_WideString position_text(next_word(at));
    stops.push_back({alignment, xfa_tpr::MeasurementPoints(position_text)});
  }
  std::stable_sort(
      stops.begin(), stops.end(),
      [](const CXFA_TextTabStop& a, const CXFA_TextTabStop& b) { return a.position < b.position; });
  return true;
}

bool CXFA_TextParser::GetEmbeddedObject(CXFA_TextProvider* provider, CXFA_Node* node,
                                        CKL_WideString& text) const {
  text = CKL_WideString();
  if (!provider || !node) return false;
  CKL_WideString reference;
  if (!node->GetAttribute(u"xfa:embed", reference, false, false) || reference.IsEmpty())
    return false;
  if (reference.GetAt(0) == u'#') reference = reference.Mid(1);
  CKL_WideString type = u"som", mode = u"formatted";
  node->GetAttribute(u"xfa:embedType", type, false, false);
  node->GetAttribute(u"xfa:embedMode", mode, false, false);
  const bool uri = type == u"uri";
  const bool raw = mode == u"raw";
  if ((!uri && !(type == u"som")) || (!raw && !(mode == u"formatted"))) return false;
  // A reference by id is resolved by the provider; a SOM expression from
  // the container, once the provider has agreed that this text may embed.
  if (!provider->GetEmbeddedObject(uri, raw, reference, text)) return false;
  if (uri) return true;
  CXFA_WidgetData* data = provider->GetWidgetData();
  CXFA_Node* container = data ? data->GetNode() : nullptr;
  CXFA_Document* document = container ? container->GetDocument() : nullptr;
  IXFA_FormDocNotify* notify = document ? document->GetNotify() : nullptr;
  CXFA_Node* target = notify ? notify->ResolveNode(container, reference) : nullptr;
  CXFA_WidgetData* found = target ? CXFA_WidgetData::FromNode(target) : nullptr;
  if (!found) return false;
  found->GetFormattedValue(text, raw ? kXFAValueRaw : kXFAValueDisplay);
  return true;
}
