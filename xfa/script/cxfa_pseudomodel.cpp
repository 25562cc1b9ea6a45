#include "xfa/script/cxfa_pseudomodel.h"

namespace xfa_pseudomodel {

constexpr const char16_t* kHostProperties[] = {
    u"name",     u"className", u"appType", u"calculationsEnabled", u"currentPage", u"language",
    u"numPages", u"platform",  u"title",   u"validationsEnabled",  u"variation",   u"version"};
constexpr const char16_t* kEventProperties[] = {
    u"className",      u"change",  u"commitKey",       u"fullText",        u"keyDown", u"modifier",
    u"newContentType", u"newText", u"prevContentType", u"prevText",        u"reenter", u"selEnd",
    u"selStart",       u"shift",   u"soapFaultCode",   u"soapFaultString", u"target"};
constexpr const char16_t* kLayoutProperties[] = {u"className", u"ready"};
constexpr const char16_t* kSignatureProperties[] = {u"className"};

template <size_t N>
constexpr int32_t CountOf(const char16_t* const (&)[N]) {
  return static_cast<int32_t>(N);
}

}  // namespace xfa_pseudomodel

const XFA_PseudoModelInfo kXFA_HostModelInfo = {
    XFA_SCRIPTKIND_Host, u"hostPseudoModel", u"host", xfa_pseudomodel::kHostProperties,
    xfa_pseudomodel::CountOf(xfa_pseudomodel::kHostProperties)};
const XFA_PseudoModelInfo kXFA_EventModelInfo = {
    XFA_SCRIPTKIND_Event, u"eventPseudoModel", u"event", xfa_pseudomodel::kEventProperties,
    xfa_pseudomodel::CountOf(xfa_pseudomodel::kEventProperties)};
const XFA_PseudoModelInfo kXFA_LayoutModelInfo = {
    XFA_SCRIPTKIND_Layout, u"layoutPseudoModel", u"layout", xfa_pseudomodel::kLayoutProperties,
    xfa_pseudomodel::CountOf(xfa_pseudomodel::kLayoutProperties)};
const XFA_PseudoModelInfo kXFA_SignatureModelInfo = {
    XFA_SCRIPTKIND_Signature, u"signaturePseudoModel", u"signature",
    xfa_pseudomodel::kSignatureProperties,
    xfa_pseudomodel::CountOf(xfa_pseudomodel::kSignatureProperties)};

CXFA_PseudoPropertyObject::CXFA_PseudoPropertyObject(CKL_WideStringView name)
    : CXFA_ScriptObject(nullptr, name, u"", XFA_SCRIPTKIND_Attribute) {}

CXFA_PseudoModelObject::CXFA_PseudoModelObject(const XFA_PseudoModelInfo& info,
                                               CXFA_ScriptNode* xfa)
    : CXFA_ScriptObject(xfa, CKL_WideStringView(info.class_name), CKL_WideStringView(info.name),
                        info.kind),
      info_(info) {}

bool CXFA_PseudoModelObject::IsSame(CXFA_ScriptNode* other) {
  return other && other->GetKind() == info_.kind;
}

CXFA_ScriptNode* CXFA_PseudoModelObject::GetNamedProperty(CKL_WideStringView name) {
  for (int32_t i = 0; i < info_.property_count; ++i) {
    if (name == CKL_WideStringView(info_.properties[i])) return new CXFA_PseudoPropertyObject(name);
  }
  return nullptr;
}

CXFA_ScriptNode* CXFA_PseudoModelObject::GetPropertyAt(int32_t index) {
  if (index < 0 || index >= info_.property_count) return nullptr;
  return new CXFA_PseudoPropertyObject(CKL_WideStringView(info_.properties[index]));
}
