#include "xfa/model/widgetdata/cxfa_nodedata.h"

#include <cmath>

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/xfa_colortext.h"

namespace xfa_nodedata {

constexpr KL_UINT32 kEnumUnknown = 148;
constexpr KL_UINT32 kElementSolid = 63;
constexpr KL_UINT32 kElementColor = 96;
constexpr KL_UINT32 kElementExtras = 168;
constexpr KL_UINT32 kAttrCap = 17;
constexpr KL_UINT32 kAttrLeftInset = 24;
constexpr KL_UINT32 kAttrBottomInset = 26;
constexpr KL_UINT32 kAttrTopInset = 40;
constexpr KL_UINT32 kAttrStroke = 72;
constexpr KL_UINT32 kAttrPresence = 76;
constexpr KL_UINT32 kAttrInverted = 104;
constexpr KL_UINT32 kAttrRightInset = 117;
constexpr KL_UINT32 kAttrThickness = 130;
constexpr KL_UINT32 kAttrValue = 193;
constexpr KL_UINT32 kAttrJoin = 208;
constexpr KL_UINT32 kAttrRadius = 210;
constexpr KL_DWORD kBlack = 0xFF000000;
constexpr KL_UINT32 kElementPattern = 55;
constexpr KL_UINT32 kElementStipple = 66;
constexpr KL_UINT32 kElementLinear = 129;
constexpr KL_UINT32 kElementRadial = 178;
constexpr KL_UINT32 kAttrRate = 34;
constexpr KL_UINT32 kAttrType = 52;

KL_UINT32 EnumNamed(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : kEnumUnknown;
}

KL_FLOAT ToPoints(const CXFA_Measurement& measure) {
  KL_FLOAT points = 0;
  return measure.ToUnit(XFA_UNIT_Pt, points) ? points : 0;
}

CXFA_Measurement FromPoints(KL_FLOAT points) {
  // Built directly: going through text would lose a thousandth to the
  // parser's truncation.
  return CXFA_Measurement(static_cast<KL_INT32>(std::lround(points * 1000.0f)), XFA_UNIT_Pt);
}

}  // namespace xfa_nodedata

KL_INT32 CXFA_NodeData::GetElement() const {
  return node_ ? static_cast<KL_INT32>(node_->GetElement()) : -1;
}

KL_UINT32 CXFA_NodeData::ReadEnum(KL_UINT32 attr) const {
  KL_UINT32 value = 0;
  return node_->GetEnumAttribute(attr, value, true, true) ? value : xfa_nodedata::kEnumUnknown;
}

KL_FLOAT CXFA_NodeData::ReadPoints(KL_UINT32 attr) const {
  CXFA_Measurement measure;
  return node_->GetMeasureAttribute(attr, measure, true, true) ? xfa_nodedata::ToPoints(measure)
                                                               : 0;
}

bool CXFA_NodeData::WritePoints(KL_UINT32 attr, KL_FLOAT points, bool notify) {
  return node_->SetMeasureAttribute(attr, xfa_nodedata::FromPoints(points), notify);
}

KL_DWORD CXFA_NodeData::ReadColor(KL_DWORD fallback) const {
  CXFA_Node* color = node_->GetChildByElement(0, xfa_nodedata::kElementColor, false);
  if (!color) return fallback;
  CKL_WideStringView text;
  color->GetStringAttribute(xfa_nodedata::kAttrValue, text, true);
  return XFA_ParseColorTriplet(text);
}

bool CXFA_NodeData::WriteColor(KL_DWORD argb) {
  CXFA_Node* color = node_->GetChildByElement(0, xfa_nodedata::kElementColor, false);
  if (!color) {
    color = new CXFA_Node(node_->GetDocument(), node_->GetPacket(), xfa_nodedata::kElementColor);
    node_->InsertChild(-1, color);
    color->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  }
  CKL_WideString text;
  text.Format(u"%d,%d,%d", static_cast<int>((argb >> 16) & 0xFF),
              static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF));
  return color->SetStringAttribute(xfa_nodedata::kAttrValue, text, true);
}

bool CXFA_MarginData::GetInset(KL_UINT32 attr, KL_FLOAT& inset, KL_FLOAT default_value) const {
  inset = default_value;
  CXFA_Measurement measure;
  if (!node_ || !node_->GetMeasureAttribute(attr, measure, false, true)) return false;
  inset = xfa_nodedata::ToPoints(measure);
  return true;
}

bool CXFA_MarginData::GetLeftInset(KL_FLOAT& inset, KL_FLOAT default_value) const {
  return GetInset(xfa_nodedata::kAttrLeftInset, inset, default_value);
}
bool CXFA_MarginData::GetTopInset(KL_FLOAT& inset, KL_FLOAT default_value) const {
  return GetInset(xfa_nodedata::kAttrTopInset, inset, default_value);
}
bool CXFA_MarginData::GetRightInset(KL_FLOAT& inset, KL_FLOAT default_value) const {
  return GetInset(xfa_nodedata::kAttrRightInset, inset, default_value);
}
bool CXFA_MarginData::GetBottomInset(KL_FLOAT& inset, KL_FLOAT default_value) const {
  return GetInset(xfa_nodedata::kAttrBottomInset, inset, default_value);
}
bool CXFA_MarginData::SetLeftInset(KL_FLOAT inset) {
  return WritePoints(xfa_nodedata::kAttrLeftInset, inset);
}
bool CXFA_MarginData::SetTopInset(KL_FLOAT inset) {
  return WritePoints(xfa_nodedata::kAttrTopInset, inset);
}
bool CXFA_MarginData::SetRightInset(KL_FLOAT inset) {
  return WritePoints(xfa_nodedata::kAttrRightInset, inset);
}
bool CXFA_MarginData::SetBottomInset(KL_FLOAT inset) {
  return WritePoints(xfa_nodedata::kAttrBottomInset, inset);
}

KL_UINT32 CXFA_StrokeData::GetPresence() const {
  return node_ ? ReadEnum(xfa_nodedata::kAttrPresence) : xfa_nodedata::EnumNamed(u"invisible");
}
KL_UINT32 CXFA_StrokeData::GetCapType() const {
  return node_ ? ReadEnum(xfa_nodedata::kAttrCap) : xfa_nodedata::EnumNamed(u"square");
}
KL_UINT32 CXFA_StrokeData::GetStrokeType() const {
  return node_ ? ReadEnum(xfa_nodedata::kAttrStroke) : xfa_nodedata::EnumNamed(u"solid");
}
KL_UINT32 CXFA_StrokeData::GetJoinType() const {
  return node_ ? ReadEnum(xfa_nodedata::kAttrJoin) : xfa_nodedata::EnumNamed(u"square");
}
KL_FLOAT CXFA_StrokeData::GetThickness() const {
  return node_ ? ReadPoints(xfa_nodedata::kAttrThickness) : 0.5f;
}
bool CXFA_StrokeData::SetThickness(KL_FLOAT points, bool notify) {
  return node_ && WritePoints(xfa_nodedata::kAttrThickness, points, notify);
}
KL_DWORD CXFA_StrokeData::GetColor() const {
  return node_ ? ReadColor(xfa_nodedata::kBlack) : xfa_nodedata::kBlack;
}
bool CXFA_StrokeData::SetColor(KL_DWORD argb) { return node_ && WriteColor(argb); }
bool CXFA_StrokeData::IsInverted() const {
  bool inverted = false;
  return node_ && node_->GetBooleanAttribute(xfa_nodedata::kAttrInverted, inverted, true, true) &&
         inverted;
}
KL_FLOAT CXFA_StrokeData::GetRadius() const {
  return node_ ? ReadPoints(xfa_nodedata::kAttrRadius) : 0;
}

bool CXFA_StrokeData::SameStyles(const CXFA_StrokeData& other, KL_DWORD flags) const {
  if (node_ == other.node_) return true;
  if (std::fabs(GetThickness() - other.GetThickness()) >= 0.001f) return false;
  const KL_UINT32 visible = xfa_nodedata::EnumNamed(u"visible");
  if (!(flags & 1) && (GetPresence() == visible) != (other.GetPresence() == visible)) return false;
  if (GetStrokeType() != other.GetStrokeType()) return false;
  if (GetColor() != other.GetColor()) return false;
  if ((flags & 2) && std::fabs(GetRadius() - other.GetRadius()) >= 0.001f) return false;
  return true;
}

KL_UINT32 CXFA_FillData::GetPresence() const { return ReadEnum(xfa_nodedata::kAttrPresence); }
bool CXFA_FillData::SetPresence(KL_UINT32 presence) {
  return node_->SetEnumAttribute(xfa_nodedata::kAttrPresence, XFA_ATTRIBUTETYPE_Enum, presence,
                                 true);
}
KL_DWORD CXFA_FillData::GetColor(bool default_black) const {
  return ReadColor(default_black ? xfa_nodedata::kBlack : 0xFFFFFFFF);
}
bool CXFA_FillData::SetColor(KL_DWORD argb) { return WriteColor(argb); }
KL_UINT32 CXFA_FillData::GetFillType() const {
  for (CXFA_Node* child = node_->GetFirstChild(); child; child = child->GetNextSibling()) {
    const KL_UINT32 element = child->GetElement();
    if (element != xfa_nodedata::kElementColor && element != xfa_nodedata::kElementExtras)
      return element;
  }
  return xfa_nodedata::kElementSolid;
}

CXFA_Node* CXFA_FillData::Child(KL_UINT32 element) const {
  return node_->GetChildByElement(0, element, true);
}

KL_UINT32 CXFA_FillData::GetTyped(KL_UINT32 element, const char16_t* unreadable, KL_DWORD& color) {
  color = xfa_nodedata::kBlack;
  CXFA_Node* child = Child(element);
  if (!child) return xfa_nodedata::EnumNamed(unreadable);
  CXFA_FillData typed(child);
  color = typed.ReadColor(xfa_nodedata::kBlack);
  KL_UINT32 value = 0;
  return child->GetEnumAttribute(xfa_nodedata::kAttrType, value, true, true)
             ? value
             : xfa_nodedata::EnumNamed(unreadable);
}

KL_UINT32 CXFA_FillData::GetPattern(KL_DWORD& color) {
  return GetTyped(xfa_nodedata::kElementPattern, u"unknown", color);
}

KL_INT32 CXFA_FillData::GetStipple(KL_DWORD& color) {
  color = xfa_nodedata::kBlack;
  CXFA_Node* child = Child(xfa_nodedata::kElementStipple);
  if (!child) return 50;
  color = CXFA_FillData(child).ReadColor(xfa_nodedata::kBlack);
  KL_INT32 rate = 50;
  child->GetIntegerAttribute(xfa_nodedata::kAttrRate, rate, true, true);
  return rate;
}

KL_UINT32 CXFA_FillData::GetLinear(KL_DWORD& color) {
  return GetTyped(xfa_nodedata::kElementLinear, u"toRight", color);
}

KL_UINT32 CXFA_FillData::GetRadial(KL_DWORD& color) {
  return GetTyped(xfa_nodedata::kElementRadial, u"toEdge", color);
}

bool CXFA_FillData::SetTyped(KL_UINT32 element, KL_UINT32 attr, KL_UINT32 type, KL_UINT32 value,
                             KL_DWORD color) {
  CXFA_Node* child = Child(element);
  if (!child) return false;
  CXFA_FillData(child).WriteColor(color);
  return child->SetEnumAttribute(attr, type, value, true);
}

bool CXFA_FillData::SetPattern(KL_UINT32 type, KL_DWORD color) {
  return SetTyped(xfa_nodedata::kElementPattern, xfa_nodedata::kAttrType, XFA_ATTRIBUTETYPE_Enum,
                  type, color);
}

bool CXFA_FillData::SetStipple(KL_INT32 rate, KL_DWORD color) {
  return SetTyped(xfa_nodedata::kElementStipple, xfa_nodedata::kAttrRate, XFA_ATTRIBUTETYPE_Integer,
                  static_cast<KL_UINT32>(rate), color);
}

bool CXFA_FillData::SetLinear(KL_UINT32 type, KL_DWORD color) {
  return SetTyped(xfa_nodedata::kElementLinear, xfa_nodedata::kAttrType, XFA_ATTRIBUTETYPE_Enum,
                  type, color);
}

bool CXFA_FillData::SetRadial(KL_UINT32 type, KL_DWORD color) {
  return SetTyped(xfa_nodedata::kElementRadial, xfa_nodedata::kAttrType, XFA_ATTRIBUTETYPE_Enum,
                  type, color);
}
