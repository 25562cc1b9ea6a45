#include "xfa/model/widgetdata/cxfa_formatdata.h"

#include <cmath>

#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_formatdata {

constexpr KL_UINT32 kEnumUnknown = 148;
constexpr KL_UINT32 kElementPara = 25;
constexpr KL_UINT32 kElementText = 48;
constexpr KL_UINT32 kElementSubform = 80;
constexpr KL_UINT32 kElementMessage = 89;
constexpr KL_UINT32 kElementPicture = 92;
constexpr KL_UINT32 kElementScript = 116;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kElementFill = 157;
constexpr KL_UINT32 kElementFont = 158;
constexpr KL_UINT32 kElementValue = 163;
constexpr KL_UINT32 kElementMargin = 21;

enum Attr : KL_UINT32 {
  kLineThrough = 5,
  kHAlign = 6,
  kTypeface = 7,
  kName = 9,
  kNext = 10,
  kHorizontalScale = 14,
  kTextIndent = 15,
  kWidows = 25,
  kFormat = 43,
  kMarginRight = 46,
  kKerningMode = 49,
  kReserve = 53,
  kUnderline = 56,
  kBaselineShift = 66,
  kOverlinePeriod = 67,
  kMarginLeft = 71,
  kPresence = 76,
  kRadixOffset = 77,
  kScriptTest = 82,
  kPrevious = 92,
  kNullTest = 94,
  kSpaceBelow = 96,
  kLetterSpacing = 99,
  kVAlign = 102,
  kLayout = 112,
  kEmbedPDF = 114,
  kLineThroughPeriod = 124,
  kVerticalScale = 129,
  kSize = 147,
  kPosture = 158,
  kOrphans = 160,
  kWeight = 163,
  kUnderlinePeriod = 164,
  kOverline = 169,
  kTarget = 178,
  kLineHeight = 187,
  kTextEncoding = 198,
  kSpaceAbove = 201,
  kFormatTest = 206,
  kPlacement = 217,
  kIntact = 222,
  kXDPContent = 223,
};

KL_UINT32 EnumNamed(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : kEnumUnknown;
}

KL_INT32 ReadInt(const CXFA_Node* node, KL_UINT32 attr) {
  KL_INT32 value = 0;
  node->GetIntegerAttribute(attr, value, true, true);
  return value;
}

// Optional minus and the digits up to the first other character.
KL_INT32 LeadingInteger(CKL_WideStringView text) {
  int i = 0;
  const bool negative = text.GetLength() > 0 && text[0] == u'-';
  if (negative) ++i;
  long long value = 0;
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  return static_cast<KL_INT32>(negative ? -value : value);
}

bool SetInt(CXFA_Node* node, KL_UINT32 attr, KL_INT32 value) {
  return node->SetEnumAttribute(attr, XFA_ATTRIBUTETYPE_Integer, static_cast<KL_UINT32>(value),
                                true);
}

bool SetEnum(CXFA_Node* node, KL_UINT32 attr, KL_UINT32 value) {
  return node->SetEnumAttribute(attr, XFA_ATTRIBUTETYPE_Enum, value, true);
}

const char16_t* const kTextEncodings[] = {
    u"Big-Five", u"fontSpecific", u"GBK",   u"GB-18030", u"GB-2312", u"ISO-8859-NN",
    u"KSC-5601", u"Shift-JIS",    u"UCS-2", u"UTF-16",   u"UTF-8",
};

}  // namespace xfa_formatdata

namespace fd = xfa_formatdata;

// Font.

KL_FLOAT CXFA_FontData::GetBaselineShift() const { return ReadPoints(fd::kBaselineShift); }

KL_INT32 CXFA_FontData::GetHorizontalScale() const {
  CKL_WideStringView text;
  node_->GetStringAttribute(fd::kHorizontalScale, text, true);
  const KL_INT32 scale = fd::LeadingInteger(text);
  return scale > 0 ? scale : 100;
}

KL_INT32 CXFA_FontData::GetVerticalScale() const {
  CKL_WideStringView text;
  node_->GetStringAttribute(fd::kVerticalScale, text, true);
  const KL_INT32 scale = fd::LeadingInteger(text);
  return scale > 0 ? scale : 100;
}

KL_FLOAT CXFA_FontData::GetLetterSpacing() const {
  CKL_WideStringView text;
  if (!node_->GetStringAttribute(fd::kLetterSpacing, text, true)) return 0;
  CXFA_Measurement measure;
  measure.Parse(text);
  if (measure.GetUnit() == XFA_UNIT_Em) return measure.GetValue() * GetFontSize();
  KL_FLOAT points = 0;
  return measure.ToUnit(XFA_UNIT_Pt, points) ? points : 0;
}

KL_INT32 CXFA_FontData::GetLineThrough() const { return fd::ReadInt(node_, fd::kLineThrough); }
KL_INT32 CXFA_FontData::GetOverline() const { return fd::ReadInt(node_, fd::kOverline); }
KL_INT32 CXFA_FontData::GetUnderline() const { return fd::ReadInt(node_, fd::kUnderline); }
KL_UINT32 CXFA_FontData::GetLineThroughPeriod() const { return ReadEnum(fd::kLineThroughPeriod); }
KL_UINT32 CXFA_FontData::GetOverlinePeriod() const { return ReadEnum(fd::kOverlinePeriod); }
KL_UINT32 CXFA_FontData::GetUnderlinePeriod() const { return ReadEnum(fd::kUnderlinePeriod); }
KL_FLOAT CXFA_FontData::GetFontSize() const { return ReadPoints(fd::kSize); }
bool CXFA_FontData::GetTypeface(CKL_WideString& typeface) const {
  return node_->GetStringAttribute(fd::kTypeface, typeface, true);
}
bool CXFA_FontData::IsBold() const { return ReadEnum(fd::kWeight) == fd::EnumNamed(u"bold"); }
bool CXFA_FontData::IsItalic() const { return ReadEnum(fd::kPosture) == fd::EnumNamed(u"italic"); }
bool CXFA_FontData::IsUseKerning() const {
  return ReadEnum(fd::kKerningMode) == fd::EnumNamed(u"pair");
}

KL_DWORD CXFA_FontData::GetColor() const {
  CXFA_Node* fill = node_->GetChildByElement(0, fd::kElementFill, false);
  return fill ? CXFA_FillData(fill).GetColor(true) : 0xFF000000;
}

bool CXFA_FontData::SetColor(KL_DWORD argb) {
  CXFA_Node* fill = node_->GetChildByElement(0, fd::kElementFill, true);
  return fill && CXFA_FillData(fill).SetColor(argb);
}

bool CXFA_FontData::SetBaselineShift(KL_FLOAT points) {
  return WritePoints(fd::kBaselineShift, points);
}

bool CXFA_FontData::SetHorizontalScale(KL_FLOAT scale) {
  CKL_WideString text;
  text.Format(u"%d", static_cast<int>(scale));
  return node_->SetStringAttribute(fd::kHorizontalScale, text, true);
}

bool CXFA_FontData::SetVerticalScale(KL_FLOAT scale) {
  CKL_WideString text;
  text.Format(u"%d", static_cast<int>(scale));
  return node_->SetStringAttribute(fd::kVerticalScale, text, true);
}

bool CXFA_FontData::SetLineThrough(KL_INT32 value) {
  return fd::SetInt(node_, fd::kLineThrough, value);
}
bool CXFA_FontData::SetLineThroughPeriod(KL_UINT32 value) {
  return fd::SetEnum(node_, fd::kLineThroughPeriod, value);
}
bool CXFA_FontData::SetOverline(KL_INT32 value) { return fd::SetInt(node_, fd::kOverline, value); }
bool CXFA_FontData::SetOverlinePeriod(KL_UINT32 value) {
  return fd::SetEnum(node_, fd::kOverlinePeriod, value);
}
bool CXFA_FontData::SetUnderline(KL_INT32 value) {
  return fd::SetInt(node_, fd::kUnderline, value);
}
bool CXFA_FontData::SetUnderlinePeriod(KL_UINT32 value) {
  return fd::SetEnum(node_, fd::kUnderlinePeriod, value);
}

// Para.

KL_UINT32 CXFA_ParaData::GetHAlign() const { return ReadEnum(fd::kHAlign); }
KL_UINT32 CXFA_ParaData::GetVAlign() const { return ReadEnum(fd::kVAlign); }
KL_FLOAT CXFA_ParaData::GetLineHeight() const { return ReadPoints(fd::kLineHeight); }
KL_FLOAT CXFA_ParaData::GetMarginLeft() const { return ReadPoints(fd::kMarginLeft); }
KL_FLOAT CXFA_ParaData::GetMarginRight() const { return ReadPoints(fd::kMarginRight); }
KL_FLOAT CXFA_ParaData::GetRadixOffset() const { return ReadPoints(fd::kRadixOffset); }
KL_FLOAT CXFA_ParaData::GetSpaceAbove() const { return ReadPoints(fd::kSpaceAbove); }
KL_FLOAT CXFA_ParaData::GetSpaceBelow() const { return ReadPoints(fd::kSpaceBelow); }
KL_FLOAT CXFA_ParaData::GetTextIndent() const { return ReadPoints(fd::kTextIndent); }
KL_INT32 CXFA_ParaData::GetOrphans() const { return fd::ReadInt(node_, fd::kOrphans); }
KL_INT32 CXFA_ParaData::GetWidows() const { return fd::ReadInt(node_, fd::kWidows); }
bool CXFA_ParaData::SetHAlign(KL_UINT32 value) { return fd::SetEnum(node_, fd::kHAlign, value); }
bool CXFA_ParaData::SetVAlign(KL_UINT32 value) { return fd::SetEnum(node_, fd::kVAlign, value); }
bool CXFA_ParaData::SetLineHeight(KL_FLOAT points) { return WritePoints(fd::kLineHeight, points); }
bool CXFA_ParaData::SetMarginLeft(KL_FLOAT points) { return WritePoints(fd::kMarginLeft, points); }
bool CXFA_ParaData::SetMarginRight(KL_FLOAT points) {
  return WritePoints(fd::kMarginRight, points);
}
bool CXFA_ParaData::SetRadixOffset(KL_FLOAT points) {
  return WritePoints(fd::kRadixOffset, points);
}
bool CXFA_ParaData::SetSpaceAbove(KL_FLOAT points) { return WritePoints(fd::kSpaceAbove, points); }
bool CXFA_ParaData::SetSpaceBelow(KL_FLOAT points) { return WritePoints(fd::kSpaceBelow, points); }
bool CXFA_ParaData::SetTextIndent(KL_FLOAT points) { return WritePoints(fd::kTextIndent, points); }
bool CXFA_ParaData::SetOrphans(KL_INT32 value) { return fd::SetInt(node_, fd::kOrphans, value); }
bool CXFA_ParaData::SetWidows(KL_INT32 value) { return fd::SetInt(node_, fd::kWidows, value); }

// Caption.

KL_UINT32 CXFA_CaptionData::GetPresence() const {
  KL_UINT32 value = 0;
  return node_->GetEnumAttribute(fd::kPresence, value, true, true) ? value
                                                                   : fd::EnumNamed(u"visible");
}
KL_UINT32 CXFA_CaptionData::GetPlacement() const { return ReadEnum(fd::kPlacement); }
KL_FLOAT CXFA_CaptionData::GetReserve() const {
  CXFA_Measurement measure;
  KL_FLOAT points = 0;
  if (node_->GetMeasureAttribute(fd::kReserve, measure, false, true))
    measure.ToUnit(XFA_UNIT_Pt, points);
  return points;
}
CXFA_Node* CXFA_CaptionData::GetMargin() const {
  return node_->GetChildByElement(0, fd::kElementMargin, false);
}
CXFA_Node* CXFA_CaptionData::GetFont() const {
  return node_->GetChildByElement(0, fd::kElementFont, true);
}
CXFA_Node* CXFA_CaptionData::GetValue() const {
  return node_->GetChildByElement(0, fd::kElementValue, false);
}
CXFA_Node* CXFA_CaptionData::GetPara() const {
  return node_->GetChildByElement(0, fd::kElementPara, false);
}
bool CXFA_CaptionData::SetPresence(KL_UINT32 value) {
  return fd::SetEnum(node_, fd::kPresence, value);
}
bool CXFA_CaptionData::SetPlacement(KL_UINT32 value) {
  return fd::SetEnum(node_, fd::kPlacement, value);
}
bool CXFA_CaptionData::SetReserve(KL_FLOAT points) { return WritePoints(fd::kReserve, points); }

// Keep.

KL_UINT32 CXFA_KeepData::GetIntact() const {
  KL_UINT32 intact = fd::EnumNamed(u"none");
  if (container_) {
    const KL_UINT32 element = container_->GetElement();
    KL_UINT32 layout = 0;
    if (element == fd::kElementDraw) {
      intact = fd::EnumNamed(u"contentArea");
    } else if (element == fd::kElementSubform &&
               container_->GetEnumAttribute(fd::kLayout, layout, true, true) &&
               (layout == fd::EnumNamed(u"position") || layout == fd::EnumNamed(u"row"))) {
      intact = fd::EnumNamed(u"contentArea");
    }
  }
  KL_UINT32 own = 0;
  if (node_ && node_->GetEnumAttribute(fd::kIntact, own, false, true)) intact = own;
  return intact;
}
KL_UINT32 CXFA_KeepData::GetNext() const {
  return node_ ? ReadEnum(fd::kNext) : fd::EnumNamed(u"none");
}
KL_UINT32 CXFA_KeepData::GetPrevious() const {
  return node_ ? ReadEnum(fd::kPrevious) : fd::EnumNamed(u"none");
}
bool CXFA_KeepData::SetIntact(KL_UINT32 value) {
  return node_ && fd::SetEnum(node_, fd::kIntact, value);
}
bool CXFA_KeepData::SetNext(KL_UINT32 value) {
  return node_ && fd::SetEnum(node_, fd::kNext, value);
}
bool CXFA_KeepData::SetPrevious(KL_UINT32 value) {
  return node_ && fd::SetEnum(node_, fd::kPrevious, value);
}

// Submit.

CKL_WideString CXFA_SubmitData::GetTarget() {
  CKL_WideString target;
  if (node_) static_cast<const CXFA_SubmitData*>(this)->GetTarget(target);
  return target;
}
int32_t CXFA_SubmitData::GetFormat() {
  return node_ ? static_cast<int32_t>(static_cast<const CXFA_SubmitData*>(this)->GetFormat()) : 0;
}
CKL_WideString CXFA_SubmitData::GetXDPContent() {
  CKL_WideString content;
  if (node_) static_cast<const CXFA_SubmitData*>(this)->GetXDPContent(content);
  return content;
}
int32_t CXFA_SubmitData::IsEmbedPDF() {
  return node_ && static_cast<const CXFA_SubmitData*>(this)->IsEmbedPDF() ? 1 : 0;
}

bool CXFA_SubmitData::IsEmbedPDF() const {
  bool embed = false;
  return node_->GetBooleanAttribute(fd::kEmbedPDF, embed, true, true) && embed;
}
KL_UINT32 CXFA_SubmitData::GetFormat() const { return ReadEnum(fd::kFormat); }
bool CXFA_SubmitData::GetTarget(CKL_WideString& target) const {
  return node_->GetStringAttribute(fd::kTarget, target, true);
}
bool CXFA_SubmitData::GetXDPContent(CKL_WideString& content) const {
  return node_->GetStringAttribute(fd::kXDPContent, content, true);
}
KL_INT32 CXFA_SubmitData::GetTextEncoding() const {
  CKL_WideStringView text;
  if (!node_->GetStringAttribute(fd::kTextEncoding, text, true)) return 0;
  for (KL_INT32 i = 0; i < 11; ++i)
    if (text == CKL_WideStringView(fd::kTextEncodings[i])) return i + 1;
  return 0;
}
bool CXFA_SubmitData::SetFormat(KL_UINT32 value) { return fd::SetEnum(node_, fd::kFormat, value); }
bool CXFA_SubmitData::SetTarget(CKL_WideStringView target) {
  return node_->SetStringAttribute(fd::kTarget, target, true);
}
bool CXFA_SubmitData::SetTextEncoding(KL_INT32 code) {
  const char16_t* text = code >= 1 && code <= 11 ? fd::kTextEncodings[code - 1] : u"";
  return node_->SetStringAttribute(fd::kTextEncoding, text, true);
}
bool CXFA_SubmitData::SetXDPContent(CKL_WideStringView content) {
  return node_->SetStringAttribute(fd::kXDPContent, content, true);
}

// Validate.

KL_UINT32 CXFA_ValidateData::GetFormatTest() const { return ReadEnum(fd::kFormatTest); }
KL_UINT32 CXFA_ValidateData::GetNullTest() const { return ReadEnum(fd::kNullTest); }
KL_UINT32 CXFA_ValidateData::GetScriptTest() const { return ReadEnum(fd::kScriptTest); }

bool CXFA_ValidateData::SetFormatTest(CKL_WideStringView name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info &&
         node_->SetEnumAttribute(fd::kFormatTest, XFA_ATTRIBUTETYPE_Enum, info->value, false);
}

bool CXFA_ValidateData::SetNullTest(CKL_WideStringView name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info && node_->SetEnumAttribute(fd::kNullTest, XFA_ATTRIBUTETYPE_Enum, info->value, false);
}

CXFA_Node* CXFA_ValidateData::FindMessage(CKL_WideStringView test) const {
  CXFA_Node* message = node_->GetChildByElement(0, fd::kElementMessage, false);
  if (!message) return nullptr;
  for (CXFA_Node* child = message->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetElement() != fd::kElementText) continue;
    CKL_WideStringView name;
    if (!child->GetStringAttribute(fd::kName, name, true) || name.IsEmpty() || name == test)
      return child;
  }
  return nullptr;
}

void CXFA_ValidateData::GetFormatTestMessage(CKL_WideString& message) const {
  if (CXFA_Node* text = FindMessage(u"formatTest")) text->GetContent(message, true, false);
}
void CXFA_ValidateData::GetNullTestMessage(CKL_WideString& message) const {
  if (CXFA_Node* text = FindMessage(u"nullTest")) text->GetContent(message, true, false);
}
void CXFA_ValidateData::GetScriptTestMessage(CKL_WideString& message) const {
  if (CXFA_Node* text = FindMessage(u"scriptTest")) text->GetContent(message, true, false);
}
void CXFA_ValidateData::SetFormatTestMessage(CKL_WideStringView message) {
  if (CXFA_Node* text = FindMessage(u"formatTest")) text->SetContent(message, true);
}
void CXFA_ValidateData::SetNullTestMessage(CKL_WideStringView message) {
  if (CXFA_Node* text = FindMessage(u"nullTest")) text->SetContent(message, true);
}
void CXFA_ValidateData::SetScriptTestMessage(CKL_WideStringView message) {
  if (CXFA_Node* text = FindMessage(u"scriptTest")) text->SetContent(message, true);
}

bool CXFA_ValidateData::GetPicture(CKL_WideString& picture) const {
  CXFA_Node* node = node_->GetChildByElement(0, fd::kElementPicture, false);
  return node && node->GetContent(picture, true, false);
}

CXFA_Node* CXFA_ValidateData::GetScript() const {
  return node_->GetChildByElement(0, fd::kElementScript, false);
}
