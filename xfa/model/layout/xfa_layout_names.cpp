#include "xfa/model/layout/xfa_layout_names.h"

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"

namespace {

KL_UINT32 ElementId(const char16_t* name) {
  const XFA_ElementInfo* info = XFA_GetElementByName(name);
  return info ? info->element : XFA_ELEMENT_Unknown;
}
KL_UINT32 AttributeId(const char16_t* name) {
  const XFA_AttributeInfo* info = XFA_GetAttributeByName(name);
  return info ? info->attribute : 0xFFFFFFFFu;
}
KL_UINT32 EnumId(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

}  // namespace

const XFA_LayoutIds& XFA_GetLayoutIds() {
  static const XFA_LayoutIds ids = {
      ElementId(u"subform"),     ElementId(u"pageSet"),    ElementId(u"pageArea"),
      ElementId(u"contentArea"), ElementId(u"medium"),     ElementId(u"occur"),
      AttributeId(u"id"),        AttributeId(u"name"),     AttributeId(u"max"),
      AttributeId(u"short"),     AttributeId(u"long"),     AttributeId(u"orientation"),
      AttributeId(u"x"),         AttributeId(u"y"),        AttributeId(u"w"),
      AttributeId(u"h"),         AttributeId(u"presence"), EnumId(u"landscape"),
      EnumId(u"visible")};
  return ids;
}

KL_FLOAT XFA_LayoutMeasure(CXFA_Node* node, KL_UINT32 attribute) {
  CXFA_Measurement measure;
  KL_FLOAT points = 0;
  if (!node || !node->GetMeasureAttribute(attribute, measure, true, true) ||
      !measure.ToUnit(XFA_UNIT_Pt, points))
    return 0;
  return points;
}

bool XFA_LayoutHasId(CXFA_Node* node, CKL_WideStringView id) {
  CKL_WideStringView value;
  return node && node->GetStringAttribute(XFA_GetLayoutIds().attr_id, value, true) && value == id;
}
