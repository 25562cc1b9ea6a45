#include "xfa/model/widgetdata/cxfa_contentdata.h"

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_contentdata {

constexpr KL_UINT32 kEnumUnknown = 148;
constexpr KL_UINT32 kElementText = 48;
constexpr KL_UINT32 kElementEdge = 65;
constexpr KL_UINT32 kElementToolTip = 71;
constexpr KL_UINT32 kElementMessage = 89;
constexpr KL_UINT32 kElementPicture = 92;
constexpr KL_UINT32 kElementCorner = 94;
constexpr KL_UINT32 kElementScript = 116;
constexpr KL_UINT32 kElementFill = 157;

constexpr KL_UINT32 kAttrName = 9;
constexpr KL_UINT32 kAttrBreak = 12;
constexpr KL_UINT32 kAttrRef = 20;
constexpr KL_UINT32 kAttrRid = 21;
constexpr KL_UINT32 kAttrContentType = 61;
constexpr KL_UINT32 kAttrConnection = 65;
constexpr KL_UINT32 kAttrTransferEncoding = 74;
constexpr KL_UINT32 kAttrMaxLength = 174;
constexpr KL_UINT32 kAttrAspect = 185;
constexpr KL_UINT32 kAttrHref = 197;
constexpr KL_UINT32 kEnumBase64 = 194;
constexpr KL_UINT32 kAttrPresence = 76;
constexpr KL_UINT32 kAttrMaxChars = 118;
constexpr KL_UINT32 kAttrSlope = 149;
constexpr KL_UINT32 kAttrLabelRef = 172;
constexpr KL_UINT32 kAttrValueRef = 189;
constexpr KL_UINT32 kAttrHand = 196;
constexpr KL_UINT32 kAttrOverride = 212;
constexpr KL_UINT32 kAttrMatch = 216;

KL_UINT32 EnumNamed(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : kEnumUnknown;
}

KL_UINT32 ReadEnumOr(const CXFA_Node* node, KL_UINT32 attr, const char16_t* no_node) {
  if (!node) return EnumNamed(no_node);
  KL_UINT32 value = 0;
  return node->GetEnumAttribute(attr, value, true, true) ? value : kEnumUnknown;
}

bool SetEnum(CXFA_Node* node, KL_UINT32 attr, KL_UINT32 value) {
  return node->SetEnumAttribute(attr, XFA_ATTRIBUTETYPE_Enum, value, true);
}

}  // namespace xfa_contentdata

namespace cd = xfa_contentdata;

bool CXFA_TextData::GetName(CKL_WideString& name) const {
  return node_->GetStringAttribute(cd::kAttrName, name, true);
}
KL_INT32 CXFA_TextData::GetMaxChars() const {
  KL_INT32 value = 0;
  return node_->GetIntegerAttribute(cd::kAttrMaxChars, value, true, true) ? value : 0;
}
bool CXFA_TextData::GetRid(CKL_WideString& rid) const {
  return node_->GetStringAttribute(cd::kAttrRid, rid, true);
}
bool CXFA_TextData::GetContent(CKL_WideString& content) const {
  return node_->GetContent(content, true, false);
}
bool CXFA_TextData::SetContent(CKL_WideStringView content, bool notify) {
  return node_->SetContent(content, notify);
}
bool CXFA_TextData::SetName(CKL_WideStringView name) {
  return node_->SetStringAttribute(cd::kAttrName, name, true);
}
bool CXFA_TextData::SetMaxChars(KL_INT32 max_chars) {
  return node_->SetEnumAttribute(cd::kAttrMaxChars, XFA_ATTRIBUTETYPE_Integer,
                                 static_cast<KL_UINT32>(max_chars), true);
}
bool CXFA_TextData::SetRid(CKL_WideStringView rid) {
  return node_->SetStringAttribute(cd::kAttrRid, rid, true);
}

bool CXFA_ExDataData::GetContentType(CKL_WideString& content_type) const {
  return node_->GetStringAttribute(cd::kAttrContentType, content_type, true);
}
bool CXFA_ExDataData::GetHref(CKL_WideString& href) const {
  return node_->GetStringAttribute(cd::kAttrHref, href, true);
}
KL_INT32 CXFA_ExDataData::GetMaxLength() const {
  KL_INT32 value = 0;
  return node_->GetIntegerAttribute(cd::kAttrMaxLength, value, true, true) ? value : 0;
}
bool CXFA_ExDataData::GetRid(CKL_WideString& rid) const {
  return node_->GetStringAttribute(cd::kAttrRid, rid, true);
}
KL_UINT32 CXFA_ExDataData::GetTransferEncoding() const {
  KL_UINT32 value = 0;
  return node_->GetEnumAttribute(cd::kAttrTransferEncoding, value, true, true) ? value
                                                                               : cd::kEnumUnknown;
}
bool CXFA_ExDataData::GetContent(CKL_WideString& content) const {
  return node_->GetContent(content, true, false);
}
bool CXFA_ExDataData::SetContentType(CKL_WideStringView content_type) {
  return node_->SetStringAttribute(cd::kAttrContentType, content_type, true);
}
bool CXFA_ExDataData::SetHref(CKL_WideStringView href) {
  return node_->SetStringAttribute(cd::kAttrHref, href, true);
}
bool CXFA_ExDataData::SetMaxLength(KL_INT32 max_length) {
  return node_->SetEnumAttribute(cd::kAttrMaxLength, XFA_ATTRIBUTETYPE_Integer,
                                 static_cast<KL_UINT32>(max_length), true);
}
bool CXFA_ExDataData::SetRid(CKL_WideStringView rid) {
  return node_->SetStringAttribute(cd::kAttrRid, rid, true);
}
bool CXFA_ExDataData::SetTransferEncoding(KL_UINT32 value) {
  return cd::SetEnum(node_, cd::kAttrTransferEncoding, value);
}
bool CXFA_ExDataData::SetContent(CKL_WideStringView content) {
  return node_->SetContent(content, true);
}

KL_UINT32 CXFA_ImageData::GetAspect() const {
  KL_UINT32 value = 0;
  return node_->GetEnumAttribute(cd::kAttrAspect, value, true, true) ? value : cd::kEnumUnknown;
}
bool CXFA_ImageData::SetAspect(KL_UINT32 value) {
  return cd::SetEnum(node_, cd::kAttrAspect, value);
}
bool CXFA_ImageData::GetContentType(CKL_WideString& content_type) const {
  if (data_form_) return node_->GetAttribute(u"xfa:contentType", content_type, false, false);
  return node_->GetStringAttribute(cd::kAttrContentType, content_type, true);
}
bool CXFA_ImageData::GetHref(CKL_WideString& href) const {
  if (data_form_) return node_->GetAttribute(u"href", href, false, false);
  return node_->GetStringAttribute(cd::kAttrHref, href, true);
}
KL_UINT32 CXFA_ImageData::GetTransferEncoding() const {
  if (data_form_) return cd::kEnumBase64;
  KL_UINT32 value = 0;
  return node_->GetEnumAttribute(cd::kAttrTransferEncoding, value, true, true) ? value
                                                                               : cd::kEnumUnknown;
}
bool CXFA_ImageData::SetContentType(CKL_WideStringView content_type) {
  if (data_form_) return node_->SetAttribute(u"xfa:contentType", content_type, true);
  return node_->SetStringAttribute(cd::kAttrContentType, content_type, true);
}
bool CXFA_ImageData::SetHref(CKL_WideStringView href) {
  if (data_form_) return node_->SetAttribute(u"href", href, true);
  return node_->SetStringAttribute(cd::kAttrHref, href, true);
}
bool CXFA_ImageData::SetTransferEncoding(KL_UINT32 value) {
  // Data nodes keep image values Base64-encoded whatever is asked.
  return cd::SetEnum(node_, cd::kAttrTransferEncoding, data_form_ ? cd::kEnumBase64 : value);
}
bool CXFA_ImageData::GetContent(CKL_WideString& content) const {
  return node_->GetContent(content, true, false);
}
bool CXFA_ImageData::SetContent(CKL_WideStringView content) {
  return node_->SetContent(content, true);
}

CXFA_Node* CXFA_ValueData::FirstChild() const {
  return node_ ? node_->GetRelatedNode(XFA_RELATION_FirstChild) : nullptr;
}
KL_UINT32 CXFA_ValueData::GetChildValueClassID() const {
  CXFA_Node* child = FirstChild();
  return child ? child->GetElement() : XFA_ELEMENT_Unknown;
}
bool CXFA_ValueData::GetChildValueContent(CKL_WideString& content) const {
  CXFA_Node* child = FirstChild();
  return child && child->GetContent(content, true, false);
}
bool CXFA_ValueData::SetChildValueContent(CKL_WideStringView content) {
  CXFA_Node* child = FirstChild();
  return child && child->SetContent(content, true);
}

KL_UINT32 CXFA_CalculateData::GetOverride() const {
  KL_UINT32 value = 0;
  return node_->GetEnumAttribute(cd::kAttrOverride, value, false, true)
             ? value
             : cd::EnumNamed(u"disabled");
}
CXFA_Node* CXFA_CalculateData::GetScript() const {
  return node_->GetChildByElement(0, cd::kElementScript, false);
}
bool CXFA_CalculateData::GetMessageText(CKL_WideString& text) const {
  CXFA_Node* message = node_->GetChildByElement(0, cd::kElementMessage, false);
  CXFA_Node* child = message ? message->GetChildByElement(0, cd::kElementText, false) : nullptr;
  return child && child->GetContent(text, true, false);
}
bool CXFA_CalculateData::SetOverride(KL_UINT32 value) {
  return cd::SetEnum(node_, cd::kAttrOverride, value);
}
bool CXFA_CalculateData::SetMessageText(CKL_WideStringView text) {
  CXFA_Node* message = node_->GetChildByElement(0, cd::kElementMessage, false);
  if (!message) return false;
  CXFA_Node* child = message->GetChildByElement(0, cd::kElementText, false);
  if (!child) {
    // text is a repeatable child of message, not a property, so the
    // property creation path does not make it.
    child = new CXFA_Node(message->GetDocument(), message->GetPacket(), cd::kElementText);
    message->InsertChild(-1, child);
    child->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  }
  return child->SetContent(text, true);
}

KL_UINT32 CXFA_BindData::GetMatch() const { return cd::ReadEnumOr(node_, cd::kAttrMatch, u"once"); }
bool CXFA_BindData::GetRef(CKL_WideString& ref) const {
  return node_->GetStringAttribute(cd::kAttrRef, ref, true);
}
bool CXFA_BindData::GetPicture(CKL_WideString& picture) const {
  CXFA_Node* child = node_->GetChildByElement(0, cd::kElementPicture, false);
  return child && child->GetContent(picture, true, false);
}
bool CXFA_BindData::SetMatch(KL_UINT32 value) { return cd::SetEnum(node_, cd::kAttrMatch, value); }
bool CXFA_BindData::SetRef(CKL_WideStringView ref) {
  return node_->SetStringAttribute(cd::kAttrRef, ref, true);
}
bool CXFA_BindData::SetPicture(CKL_WideStringView picture) {
  CXFA_Node* child = node_->GetChildByElement(0, cd::kElementPicture, false);
  return child && child->SetContent(picture, true);
}

bool CXFA_BindItemsData::GetConnection(CKL_WideString& connection) const {
  return node_->GetStringAttribute(cd::kAttrConnection, connection, true);
}
bool CXFA_BindItemsData::GetLabelRef(CKL_WideString& label_ref) const {
  return node_->GetStringAttribute(cd::kAttrLabelRef, label_ref, true);
}
bool CXFA_BindItemsData::GetValueRef(CKL_WideString& value_ref) const {
  return node_->GetStringAttribute(cd::kAttrValueRef, value_ref, true);
}

bool CXFA_ToolTipData::GetTip(CKL_WideString& tip) const {
  return node_ && node_->GetContent(tip, true, false);
}
bool CXFA_ToolTipData::SetTip(CKL_WideStringView tip) {
  return node_ && node_->SetContent(tip, true);
}
CXFA_ToolTipData CXFA_AssistData::GetToolTip() const {
  return CXFA_ToolTipData(node_ ? node_->GetChildByElement(0, cd::kElementToolTip, false)
                                : nullptr);
}

KL_INT32 CXFA_VariablesData::CountScripts() const {
  return node_->CountChildrenByElement(cd::kElementScript);
}
CXFA_Node* CXFA_VariablesData::GetScript(KL_INT32 index) const {
  return node_->GetChildByElement(index, cd::kElementScript, false);
}

KL_UINT32 CXFA_BorderData::GetBreak() const {
  return cd::ReadEnumOr(node_, cd::kAttrBreak, u"close");
}
KL_UINT32 CXFA_BorderData::GetHand() const { return cd::ReadEnumOr(node_, cd::kAttrHand, u"even"); }
KL_UINT32 CXFA_BorderData::GetPresence() const {
  return cd::ReadEnumOr(node_, cd::kAttrPresence, u"hidden");
}
KL_INT32 CXFA_BorderData::CountEdges() const {
  return node_ ? node_->CountChildrenOfClassId(cd::kElementEdge) : 0;
}
CXFA_StrokeData CXFA_BorderData::GetEdge(KL_INT32 index) const {
  return CXFA_StrokeData(node_ ? node_->GetChildByElement(index, cd::kElementEdge, index == 0)
                               : nullptr);
}
KL_INT32 CXFA_BorderData::CountCorners() const {
  return node_ ? node_->CountChildrenOfClassId(cd::kElementCorner) : 0;
}
CXFA_StrokeData CXFA_BorderData::GetCorner(KL_INT32 index) const {
  return CXFA_StrokeData(node_ ? node_->GetChildByElement(index, cd::kElementCorner, index == 0)
                               : nullptr);
}
CXFA_FillData CXFA_BorderData::GetFill() const {
  return CXFA_FillData(node_ ? node_->GetChildByElement(0, cd::kElementFill, true) : nullptr);
}

KL_UINT32 CXFA_LineData::GetHand() const { return cd::ReadEnumOr(node_, cd::kAttrHand, u"even"); }
bool CXFA_LineData::GetSlope() const {
  KL_UINT32 value = 0;
  return node_->GetEnumAttribute(cd::kAttrSlope, value, true, true) && value == cd::EnumNamed(u"/");
}
CXFA_StrokeData CXFA_LineData::GetEdge() const {
  return CXFA_StrokeData(node_->GetChildByElement(0, cd::kElementEdge, true));
}
bool CXFA_LineData::SetHand(KL_UINT32 value) { return cd::SetEnum(node_, cd::kAttrHand, value); }
bool CXFA_LineData::SetSlope(bool rising) {
  return cd::SetEnum(node_, cd::kAttrSlope, cd::EnumNamed(rising ? u"/" : u"\\"));
}
