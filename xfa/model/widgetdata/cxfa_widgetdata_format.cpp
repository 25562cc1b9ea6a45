// The property children of a container, its font and text readers, the
// attributes of its ui element and the attribute writers.
#include <cmath>

#include "base/ckl_rect.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"

namespace xfa_widgetdata_format {

enum Element : KL_UINT32 {
  kUi = 1,
  kMargin = 21,
  kPara = 25,
  kEvent = 28,
  kImage = 76,
  kAssist = 91,
  kKeep = 97,
  kCaption = 122,
  kExData = 124,
  kBorder = 45,
  kFont = 158,
  kValue = 163,
  kBindItems = 166,
  kVariables = 179,
};

enum Attr : KL_UINT32 {
  kX = 2,
  kY = 3,
  kName = 9,
  kTypeface = 7,
  kVScrollPolicy = 13,
  kLeftInset = 24,
  kBottomInset = 26,
  kAllowRichText = 35,
  kTopInset = 40,
  kAllowNeutral = 64,
  kPresence = 76,
  kMaxH = 106,
  kMaxW = 107,
  kMinH = 109,
  kMinW = 110,
  kMark = 105,
  kRightInset = 117,
  kRelevant = 122,
  kShape = 125,
  kCommitOn = 131,
  kSize = 147,
  kColSpan = 151,
  kTextEntry = 156,
  kPosture = 158,
  kWeight = 163,
  kAnchorType = 171,
  kAccessKey = 175,
  kLineHeight = 187,
  kHighlight = 188,
  kHScrollPolicy = 207,
};

constexpr KL_UINT32 kEnumUnknown = 148;
constexpr KL_UINT32 kEnumDefault = 41;
constexpr KL_UINT32 kEnumAuto = 63;
constexpr KL_UINT32 kEnumSelect = 97;
constexpr KL_UINT32 kEnumInverted = 125;
constexpr KL_UINT32 kEnumBold = 168;
constexpr KL_UINT32 kEnumItalic = 209;
constexpr KL_UINT32 kEnumSquare = 217;
constexpr KL_UINT32 kEnumVisible = 32;
constexpr float kDefaultFontSize = 10;

// Whether the element's schema lists the attribute: the table default
// alone would answer for any element.
bool Carries(const CXFA_Node* node, KL_UINT32 attr) {
  KL_INT32 count = 0;
  const KL_UINT8* ids = XFA_GetElementAttributeIds(node->GetElement(), count);
  for (KL_INT32 i = 0; ids && i < count; ++i)
    if (ids[i] == attr) return true;
  return false;
}

// An enumerated ui attribute: none without a ui node, unknown where the
// element cannot carry it.
KL_UINT32 UIEnum(CXFA_Node* ui, KL_UINT32 attr, KL_UINT32 none) {
  if (!ui) return none;
  KL_UINT32 value = 0;
  return Carries(ui, attr) && ui->GetEnumAttribute(attr, value, true, true) ? value : kEnumUnknown;
}

bool UIFlag(CXFA_Node* ui, KL_UINT32 attr) {
  bool value = false;
  return ui && Carries(ui, attr) && ui->GetBooleanAttribute(attr, value, true, true) && value;
}

bool WriteEnum(CXFA_Node* node, KL_UINT32 attr, KL_UINT32 value) {
  return node && node->SetEnumAttribute(attr, XFA_ATTRIBUTETYPE_Enum, value, true);
}

bool WritePoints(CXFA_Node* node, KL_UINT32 attr, float points) {
  return node &&
         node->SetMeasureAttribute(
             attr,
             CXFA_Measurement(static_cast<KL_INT32>(std::lround(points * 1000.0f)), XFA_UNIT_Pt),
             true);
}

}  // namespace xfa_widgetdata_format

namespace xfa_wdf = xfa_widgetdata_format;

// Property children.

CXFA_Node* CXFA_WidgetData::GetBorder() const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kBorder, false) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetCaption(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kCaption, create) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetFont() const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kFont, true) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetMargin(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kMargin, create) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetPara(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kPara, create) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetKeep(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kKeep, create) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetVariables(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kVariables, create) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetAssist(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kAssist, create) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetBindItems(bool create) const {
  return node_ ? node_->GetChildByElement(0, xfa_wdf::kBindItems, create) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetUIBorder(bool create) {
  CXFA_Node* ui = GetUINode();
  return ui ? ui->GetChildByElement(0, xfa_wdf::kBorder, create) : nullptr;
}
CXFA_Node* CXFA_WidgetData::GetUIMargin(bool create) {
  CXFA_Node* ui = GetUINode();
  return ui ? ui->GetChildByElement(0, xfa_wdf::kMargin, create) : nullptr;
}

int32_t CXFA_WidgetData::GetEventList(std::vector<CXFA_Node*>& events) const {
  if (!node_) return 0;
  for (CXFA_Node* child = node_->GetFirstChild(); child; child = child->GetNextSibling())
    if (child->GetElement() == xfa_wdf::kEvent) events.push_back(child);
  return static_cast<int32_t>(events.size());
}

// Font and text.

CKL_TextFont* CXFA_WidgetData::GetRenderFont() {
  CXFA_Node* font = GetFont();
  CKL_WideString typeface;
  if (!font || !font->GetStringAttribute(xfa_wdf::kTypeface, typeface, true) || typeface.IsEmpty())
    typeface = u"Courier";
  KL_UINT32 styles = 0;
  KL_UINT32 value = 0;
  if (font && font->GetEnumAttribute(xfa_wdf::kWeight, value, true, true) &&
      value == xfa_wdf::kEnumBold)
    styles |= XFA_FONTSTYLE_Bold;
  if (font && font->GetEnumAttribute(xfa_wdf::kPosture, value, true, true) &&
      value == xfa_wdf::kEnumItalic)
    styles |= XFA_FONTSTYLE_Italic;
  CXFA_FormDocument* document = GetFormDocument();
  CXFA_App* app = document ? document->GetApp() : nullptr;
  CXFA_FontManager* fonts = app ? app->GetFontManager() : nullptr;
  return fonts ? fonts->GetFont(document, typeface, styles, 0xFFFF) : nullptr;
}

float CXFA_WidgetData::GetFontSize() const {
  CXFA_Node* font = GetFont();
  CXFA_Measurement size;
  KL_FLOAT points = xfa_wdf::kDefaultFontSize;
  if (font && font->GetMeasureAttribute(xfa_wdf::kSize, size, true, true) &&
      !size.ToUnit(XFA_UNIT_Pt, points))
    points = xfa_wdf::kDefaultFontSize;
  return points;
}

float CXFA_WidgetData::GetLineHeight() const {
  CXFA_Node* para = GetPara(false);
  CXFA_Measurement height;
  KL_FLOAT points = 0;
  if (para && para->GetMeasureAttribute(xfa_wdf::kLineHeight, height, true, true) &&
      height.ToUnit(XFA_UNIT_Pt, points) && points >= 1)
    return points;
  return 1.2f * GetFontSize();
}

uint32_t CXFA_WidgetData::GetTextColor() const {
  CXFA_Node* font = GetFont();
  return font ? CXFA_FontData(font).GetColor() : 0xFF000000;
}

// Attributes of the ui element.

uint32_t CXFA_WidgetData::GetButtonHighlight() {
  return xfa_wdf::UIEnum(GetUINode(), xfa_wdf::kHighlight, xfa_wdf::kEnumInverted);
}
uint32_t CXFA_WidgetData::GetCheckButtonShape() {
  return xfa_wdf::UIEnum(GetUINode(), xfa_wdf::kShape, xfa_wdf::kEnumSquare);
}
uint32_t CXFA_WidgetData::GetCheckButtonMark() {
  return xfa_wdf::UIEnum(GetUINode(), xfa_wdf::kMark, xfa_wdf::kEnumDefault);
}
float CXFA_WidgetData::GetCheckButtonSize() {
  CXFA_Node* ui = GetUINode();
  if (!ui) return xfa_wdf::kDefaultFontSize;
  CXFA_Measurement size;
  KL_FLOAT points = 0;
  if (!xfa_wdf::Carries(ui, xfa_wdf::kSize) ||
      !ui->GetMeasureAttribute(xfa_wdf::kSize, size, true, true) ||
      !size.ToUnit(XFA_UNIT_Pt, points))
    return 0;
  return points;
}
bool CXFA_WidgetData::IsAllowNeutral() {
  return xfa_wdf::UIFlag(GetUINode(), xfa_wdf::kAllowNeutral);
}
uint32_t CXFA_WidgetData::GetChoiceListCommitOn() {
  return xfa_wdf::UIEnum(GetUINode(), xfa_wdf::kCommitOn, xfa_wdf::kEnumSelect);
}
bool CXFA_WidgetData::IsChoiceListAllowTextEntry() {
  return xfa_wdf::UIFlag(GetUINode(), xfa_wdf::kTextEntry);
}
uint32_t CXFA_WidgetData::GetHorizontalScrollPolicy() {
  return xfa_wdf::UIEnum(GetUINode(), xfa_wdf::kHScrollPolicy, xfa_wdf::kEnumAuto);
}
uint32_t CXFA_WidgetData::GetVerticalScrollPolicy() {
  return xfa_wdf::UIEnum(GetUINode(), xfa_wdf::kVScrollPolicy, xfa_wdf::kEnumAuto);
}

bool CXFA_WidgetData::IsAllowRichText() {
  CXFA_Node* ui = GetUINode();
  bool allow = false;
  // Only a value given to the ui element (in the form or its template)
  // counts, not the table default; otherwise the kind of the value decides.
  if (ui && ui->GetBooleanAttribute(xfa_wdf::kAllowRichText, allow, false, true)) return allow;
  CXFA_Node* value = GetValue(false);
  CXFA_Node* content = value ? value->GetFirstChild() : nullptr;
  return content && content->GetElement() == xfa_wdf::kExData;
}

void CXFA_WidgetData::GetUIMarginRect(CKL_RectF& insets) {
  insets = CKL_RectF();
  CXFA_Node* border = GetUIBorder(false);
  CXFA_Node* margin = GetUIMargin(false);
  if (!border || !margin) return;
  KL_UINT32 presence = 0;
  if (!border->GetEnumAttribute(xfa_wdf::kPresence, presence, true, true) ||
      presence != xfa_wdf::kEnumVisible)
    return;
  CXFA_MarginData data(margin);
  KL_FLOAT given[4] = {0, 0, 0, 0};  // top, right, bottom, left: the edge order
  const bool has[4] = {data.GetTopInset(given[0]), data.GetRightInset(given[1]),
                       data.GetBottomInset(given[2]), data.GetLeftInset(given[3])};
  if (!(has[0] && has[1] && has[2] && has[3])) {
    // Insets the margin leaves out make room for the border's edges.
    CXFA_BorderData box(border);
    std::vector<CXFA_StrokeData> strokes;
    box.GetStrokes(strokes, false);
    bool corner_visible = false;
    KL_FLOAT thickness = 0;
    const bool visible_3d = box.Get3DStyle(corner_visible, thickness) != 0 && corner_visible;
    for (int k = 0; k < 4; ++k)
      if (!has[k]) given[k] = XFA_GetEdgeInset(strokes, visible_3d, k);
  }
  insets.top = given[0];
  insets.width = given[1];
  insets.height = given[2];
  insets.left = given[3];
}

CXFA_ImageData CXFA_WidgetData::GetImageData() {
  if (CXFA_Node* data = GetBoundDataNode()) return CXFA_ImageData(data, true);
  CXFA_Node* value = GetValue(false);
  CXFA_Node* image = value ? value->GetChildByElement(0, xfa_wdf::kImage, false) : nullptr;
  return CXFA_ImageData(image, false);
}

// Attribute writers.

bool CXFA_WidgetData::SetAccessKey(const CKL_WideString& key) {
  return node_ && node_->SetStringAttribute(xfa_wdf::kAccessKey, key, true);
}
bool CXFA_WidgetData::SetAnchorType(uint32_t anchor) {
  return xfa_wdf::WriteEnum(node_, xfa_wdf::kAnchorType, anchor);
}
bool CXFA_WidgetData::SetColSpan(int32_t span) {
  return node_ && node_->SetEnumAttribute(xfa_wdf::kColSpan, XFA_ATTRIBUTETYPE_Integer,
                                          static_cast<KL_UINT32>(span), true);
}
bool CXFA_WidgetData::SetRelevant(const CKL_WideString& relevant) {
  return node_ && node_->SetStringAttribute(xfa_wdf::kRelevant, relevant, true);
}
bool CXFA_WidgetData::SetMinWidth(float points) {
  return xfa_wdf::WritePoints(node_, xfa_wdf::kMinW, points);
}
bool CXFA_WidgetData::SetMinHeight(float points) {
  return xfa_wdf::WritePoints(node_, xfa_wdf::kMinH, points);
}
bool CXFA_WidgetData::SetMaxWidth(float points) {
  return xfa_wdf::WritePoints(node_, xfa_wdf::kMaxW, points);
}
bool CXFA_WidgetData::SetMaxHeight(float points) {
  return xfa_wdf::WritePoints(node_, xfa_wdf::kMaxH, points);
}
bool CXFA_WidgetData::SetPosition(float x, float y) {
  const bool x_set = xfa_wdf::WritePoints(node_, xfa_wdf::kX, x);
  const bool y_set = xfa_wdf::WritePoints(node_, xfa_wdf::kY, y);
  return x_set && y_set;
}
bool CXFA_WidgetData::SetName(const CKL_WideString& name) {
  return node_ && node_->SetStringAttribute(xfa_wdf::kName, name, true);
}
bool CXFA_WidgetData::SetButtonHighlight(uint32_t highlight) {
  return xfa_wdf::WriteEnum(GetUINode(), xfa_wdf::kHighlight, highlight);
}
bool CXFA_WidgetData::SetCheckButtonShape(uint32_t shape) {
  return xfa_wdf::WriteEnum(GetUINode(), xfa_wdf::kShape, shape);
}
bool CXFA_WidgetData::SetCheckButtonMark(uint32_t mark) {
  return xfa_wdf::WriteEnum(GetUINode(), xfa_wdf::kMark, mark);
}
bool CXFA_WidgetData::SetCheckButtonSize(float points) {
  return xfa_wdf::WritePoints(GetUINode(), xfa_wdf::kSize, points);
}
