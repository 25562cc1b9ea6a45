// Element, attribute and enumerated-value ids the layout looks up by name.
#ifndef XFA_MODEL_LAYOUT_XFA_LAYOUT_NAMES_H_
#define XFA_MODEL_LAYOUT_XFA_LAYOUT_NAMES_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

class CXFA_Node;

// Ids resolved once from the schema tables, so that the layout code reads
// by name rather than by magic number.
struct XFA_LayoutIds {
  KL_UINT32 subform, page_set, page_area, content_area, medium, occur;
  KL_UINT32 attr_id, attr_name, attr_max, attr_short, attr_long, attr_orientation, attr_x, attr_y,
      attr_w, attr_h, attr_presence;
  KL_UINT32 enum_landscape, enum_visible;
};
const XFA_LayoutIds& XFA_GetLayoutIds();

// The attribute in points; 0 when absent or not a measurement.
KL_FLOAT XFA_LayoutMeasure(CXFA_Node* node, KL_UINT32 attribute);
// The child's `id` attribute equals id.
bool XFA_LayoutHasId(CXFA_Node* node, CKL_WideStringView id);

#endif  // XFA_MODEL_LAYOUT_XFA_LAYOUT_NAMES_H_
