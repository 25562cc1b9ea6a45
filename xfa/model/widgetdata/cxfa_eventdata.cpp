#include "xfa/model/widgetdata/cxfa_eventdata.h"

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_eventdata {

constexpr KL_UINT32 kEnumUnknown = 148;
constexpr KL_UINT32 kElementExtras = 168;
constexpr KL_UINT32 kElementScript = 116;
constexpr KL_UINT32 kElementSubmit = 172;
constexpr KL_UINT32 kAttrRef = 20;
constexpr KL_UINT32 kAttrContentType = 61;
constexpr KL_UINT32 kAttrRunAt = 95;
constexpr KL_UINT32 kAttrBinding = 152;
constexpr KL_UINT32 kAttrActivity = 191;

// The activities of event types 0-25, in type order.
constexpr const char16_t* kActivityNames[] = {
    u"click",      u"change",      u"docClose",   u"docReady",  u"enter",      u"exit",
    u"full",       u"indexChange", u"initialize", u"mouseDown", u"mouseEnter", u"mouseExit",
    u"mouseUp",    u"postExecute", u"postOpen",   u"postPrint", u"postSave",   u"postSign",
    u"postSubmit", u"preExecute",  u"preOpen",    u"prePrint",  u"preSave",    u"preSign",
    u"preSubmit",  u"ready",
};
static_assert(sizeof(kActivityNames) / sizeof(kActivityNames[0]) == 26);

}  // namespace xfa_eventdata

KL_UINT32 XFA_GetEventActivity(KL_INT32 type) {
  if (type == 26) return xfa_eventdata::kEnumUnknown;
  if (type < 0 || type >= 26) return 0;
  const XFA_EnumInfo* info = XFA_GetEnumByName(xfa_eventdata::kActivityNames[type]);
  return info ? info->value : 0;
}

KL_UINT32 CXFA_EventData::GetActivity() const {
  return node_ ? ReadEnum(xfa_eventdata::kAttrActivity) : xfa_eventdata::kEnumUnknown;
}

bool CXFA_EventData::SetActivity(KL_UINT32 activity) {
  return node_ && node_->SetEnumAttribute(xfa_eventdata::kAttrActivity, XFA_ATTRIBUTETYPE_Enum,
                                          activity, true);
}

KL_UINT32 CXFA_EventData::GetEventType() const {
  for (CXFA_Node* child = node_ ? node_->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    if (child->GetElement() != xfa_eventdata::kElementExtras) return child->GetElement();
  }
  return XFA_ELEMENT_Unknown;
}

void CXFA_EventData::GetRef(CKL_WideString& ref) const {
  if (node_) node_->GetStringAttribute(xfa_eventdata::kAttrRef, ref, true);
}

CXFA_Node* CXFA_EventData::GetScript() const {
  return node_ ? node_->GetChildByElement(0, xfa_eventdata::kElementScript, false) : nullptr;
}

CXFA_Node* CXFA_EventData::GetSubmit() const {
  return node_ ? node_->GetChildByElement(0, xfa_eventdata::kElementSubmit, false) : nullptr;
}

KL_INT32 CXFA_ScriptData::GetContentType() const {
  CKL_WideString type;
  if (!node_ || !node_->GetStringAttribute(xfa_eventdata::kAttrContentType, type, true) ||
      type.IsEmpty() || type == u"application/x-formcalc")
    return XFA_SCRIPTTYPE_FormCalc;
  if (type == u"application/x-javascript") return XFA_SCRIPTTYPE_JavaScript;
  return XFA_SCRIPTTYPE_Other;
}

bool CXFA_ScriptData::SetContentType(KL_INT32 type) {
  const char16_t* text = type == XFA_SCRIPTTYPE_FormCalc     ? u"application/x-formcalc"
                         : type == XFA_SCRIPTTYPE_JavaScript ? u"application/x-javascript"
                                                             : u"";
  return node_ && node_->SetStringAttribute(xfa_eventdata::kAttrContentType, text, true);
}

void CXFA_ScriptData::GetBinding(CKL_WideString& binding) const {
  if (node_) node_->GetStringAttribute(xfa_eventdata::kAttrBinding, binding, true);
}

bool CXFA_ScriptData::SetBinding(CKL_WideStringView binding) {
  return node_ && node_->SetStringAttribute(xfa_eventdata::kAttrBinding, binding, true);
}

KL_UINT32 CXFA_ScriptData::GetRunAt() const {
  return node_ ? ReadEnum(xfa_eventdata::kAttrRunAt) : xfa_eventdata::kEnumUnknown;
}

bool CXFA_ScriptData::SetRunAt(KL_UINT32 run_at) {
  return node_ &&
         node_->SetEnumAttribute(xfa_eventdata::kAttrRunAt, XFA_ATTRIBUTETYPE_Enum, run_at, true);
}

void CXFA_ScriptData::GetScriptText(CKL_WideString& text) const {
  if (node_) node_->GetContent(text, true, false);
}

bool CXFA_ScriptData::SetScriptText(CKL_WideStringView text) {
  return node_ && node_->SetContent(text, true);
}
