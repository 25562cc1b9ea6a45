// The hand-written accessor of the subform group: a subform's instance
// manager.
#include "xfa/bindings/gen/xfa_bindings_subform.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somsubform {

// The nearest instance manager before the subform among its parent's
// ordinary children, found by position, not by name; null without one.
void NearestManagerBefore(const CXFA_ScriptNodeRef& node, CXFA_ScriptNodeRef& manager) {
  manager.Release();
  CXFA_ScriptNodeRef parent;
  if (!node.IsNull()) node.GetParent(parent, false);
  if (parent.IsNull()) return;
  CXFA_ScriptChildCursor cursor;
  cursor.Init(parent, XFA_SCRIPTFILTER_Ordinary);
  void* position = cursor.First();
  while (position) {
    CXFA_ScriptNodeRef child;
    cursor.Next(child, &position);
    if (child.IsNull()) continue;
    if (child.IsSameNode(node)) break;
    if (child.IsInstanceManager()) manager.Assign(child);
  }
}

}  // namespace xfa_somsubform

// A read answers a new manager object (two reads compare equal) and leaves
// the manager as the context's node for the object's binding. A write
// changes nothing: the value the script assigned is left as it is, and no
// object is made.
int32_t XFA_SOMSubform::som_instanceManager(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  if (arg.IsSetting()) return 1;
  CXFA_ScriptNodeRef manager;
  xfa_somsubform::NearestManagerBefore(self.Node(), manager);
  CXFA_ScriptEngineObject* object =
      manager.IsNull() ? nullptr : XFA_NewScriptObject(runner, manager);
  if (!object) {
    arg.SetNull();
    return 1;
  }
  arg.SetObject(object);
  object->Release();
  return 1;
}
