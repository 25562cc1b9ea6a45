// The hand-written accessor of the subform group: a subform's instance
// manager.
#include "xfa/bindings/gen/xfa_bindings_subform.h"
#include "xfa/script/methods/xfa_somruntime.h"

// The nearest instance manager before the subform among its parent's
// ordinary children, found by position, not by name. A write is answered
// the same way and changes nothing.
int32_t XFA_SOMSubform::som_instanceManager(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  const CXFA_ScriptNodeRef& node = self.Node();
  CXFA_ScriptNodeRef parent;
  if (!node.IsNull()) node.GetParent(parent, false);
  CXFA_ScriptNodeRef manager;
  if (!parent.IsNull()) {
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
