#include "xfa/model/layout/xfa_layoutwidth.h"

#include <algorithm>

#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/schema/xfa_schema.h"

namespace {

struct WidthIds {
  KL_UINT32 subform, subform_set, excl_group, field, draw;
  KL_UINT32 attr_w, attr_max_w, attr_x, attr_layout;
  KL_UINT32 tb, table, position, row, lr_tb, rl_tb;
};

const WidthIds& Ids() {
  auto element = [](const char16_t* name) {
    const XFA_ElementInfo* info = XFA_GetElementByName(name);
    return info ? info->element : XFA_ELEMENT_Unknown;
  };
  auto attribute = [](const char16_t* name) {
    const XFA_AttributeInfo* info = XFA_GetAttributeByName(name);
    return info ? info->attribute : 0xFFFFFFFFu;
  };
  auto value = [](const char16_t* name) {
    const XFA_EnumInfo* info = XFA_GetEnumByName(name);
    return info ? info->value : 0xFFFFFFFFu;
  };
  static const WidthIds ids = {element(u"subform"), element(u"subformSet"), element(u"exclGroup"),
                               element(u"field"),   element(u"draw"),       attribute(u"w"),
                               attribute(u"maxW"),  attribute(u"x"),        attribute(u"layout"),
                               value(u"tb"),        value(u"table"),        value(u"position"),
                               value(u"row"),       value(u"lr-tb"),        value(u"rl-tb")};
  return ids;
}

// The attribute in points when the node (or its prototype) sets it.
bool SetMeasure(CXFA_Node* node, KL_UINT32 attribute, KL_FLOAT& points) {
  CXFA_Measurement measure;
  return node->GetMeasureAttribute(attribute, measure, false, true) &&
         measure.ToUnit(XFA_UNIT_Pt, points);
}

}  // namespace

KL_FLOAT XFA_MeasuredLayoutWidth(CXFA_LayoutProcessor* layout, IXFA_FormDocNotify* notify,
                                 CXFA_Node* node) {
  const WidthIds& ids = Ids();
  if (!node) return 0;
  KL_FLOAT width = 0;
  if (SetMeasure(node, ids.attr_w, width)) return width;
  KL_UINT32 element = node->GetElement();
  if (element == ids.field || element == ids.draw)
    return notify ? notify->MeasureWidget(layout, node, -1) : 0;
  if (element != ids.subform && element != ids.subform_set && element != ids.excl_group) return 0;

  KL_UINT32 kind = ids.position;
  node->GetEnumAttribute(ids.attr_layout, kind, true, true);
  KL_FLOAT max_w = 0;
  bool has_max_w = SetMeasure(node, ids.attr_max_w, max_w);
  KL_FLOAT result = 0, line = 0;
  bool line_open = false;
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetKind() != XFA_NODEKIND_Form) continue;
    KL_FLOAT child_width = XFA_MeasuredLayoutWidth(layout, notify, child);
    if (kind == ids.tb || kind == ids.table) {
      result = std::max(result, child_width);
    } else if (kind == ids.position) {
      KL_FLOAT x = 0;
      SetMeasure(child, ids.attr_x, x);
      result = std::max(result, x + child_width);
    } else if (kind == ids.row) {
      result += child_width;
    } else if (kind == ids.lr_tb || kind == ids.rl_tb) {
      if (line_open && (!has_max_w || line + child_width > max_w)) line = 0;
      line += child_width;
      line_open = true;
      result = std::max(result, line);
    }
  }
  return result;
}
