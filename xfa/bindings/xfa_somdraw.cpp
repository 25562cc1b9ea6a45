// The hand-written accessor of the draw group: a text draw's raw value.
#include "xfa/bindings/gen/xfa_bindings_draw.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/widgetdata/xfa_plaintext.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somdraw {

constexpr uint32_t kElementText = 48;
constexpr KL_UINT32 kElementValue = 163;

// The text of the draw's value element: the plain text of a content
// element with children (rich text, exData markup), else its content.
// Reading it makes the value element when the draw has none.
CKL_WideString ValueText(CXFA_WidgetData* widget_data, CXFA_Node* draw) {
  CKL_WideString text;
  CXFA_Node* value = draw ? draw->GetChildByElement(0, kElementValue, true) : nullptr;
  CXFA_Node* content = value ? value->GetRelatedNode(XFA_RELATION_FirstChild) : nullptr;
  if (!content) return text;
  if (content->GetFirstChild())
    XFA_GetPlainText(widget_data, text, false, content);
  else
    content->GetContent(text, true, false);
  return text;
}

}  // namespace xfa_somdraw

int32_t XFA_SOMDraw::som_rawValue(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  const CXFA_ScriptNodeRef& node = self.Node();
  CXFA_WidgetData* widget_data = node.IsNull() ? nullptr : XFA_GetWidgetDataOfNode(runner, node);
  if (!widget_data || widget_data->GetUIType() != xfa_somdraw::kElementText) return 1;
  if (arg.IsSetting()) {
    const int32_t type = arg.Arg().GetType();
    if (type == XFA_SCRIPTVALUE_Object || type == XFA_SCRIPTVALUE_Null ||
        type == XFA_SCRIPTVALUE_Undefined)
      return 1;
    CKL_WideString text;
    arg.GetString(text);
    node.SetString(text);
    return 1;
  }
  CKL_WideString text;
  node.GetString(text);
  if (text.IsEmpty()) text = xfa_somdraw::ValueText(widget_data, node.GetXFANode());
  if (text.IsEmpty())
    arg.SetNull();
  else
    arg.SetString(text);
  return 1;
}
