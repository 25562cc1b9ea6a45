// The hand-written accessors of the content group.
#include "xfa/bindings/gen/xfa_bindings_content.h"

// An integer through the node's named property of that name. No element
// carries "instanceIndex", so a read gives 0 and a write changes nothing;
// the lookup stays so that a node that does answer the name is served.
int32_t XFA_SOMSubformSet::som_instanceIndex(CXFA_SOMObject& self, CXFA_ScriptRunner*,
                                             CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  CXFA_ScriptNodeRef property;
  if (!self.Node().IsNull()) self.Node().GetNamedProperty(u"instanceIndex", property);
  int32_t number = 0;
  if (arg.IsSetting()) {
    arg.GetInteger(number);
    if (!property.IsNull()) property.SetInteger(number);
  } else {
    if (!property.IsNull()) number = property.GetInteger();
    arg.SetInteger(number);
  }
  return 1;
}
