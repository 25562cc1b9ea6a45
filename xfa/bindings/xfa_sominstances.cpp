// The hand-written accessors of the instances group: an instance
// manager's count and occurrence limits.
#include "xfa/bindings/gen/xfa_bindings_instances.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/methods/xfa_sominstancemanager.h"

int32_t XFA_SOMInstanceManager::som_count(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  CXFA_Node* manager = self.Node().GetXFANode();
  if (!manager) return 0;
  if (arg.IsGetting()) {
    arg.SetInteger(CXFA_Node::CountInstances(manager));
    return 1;
  }
  int32_t count = 0;
  arg.GetInteger(count);
  return XFA_SOMInstanceManagerNative::SetInstanceCount(self, runner, error, count) ? 1 : 0;
}

int32_t XFA_SOMInstanceManager::som_max(CXFA_SOMObject& self, CXFA_ScriptRunner*,
                                        CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  CXFA_Node* manager = self.Node().GetXFANode();
  if (!manager) return 0;
  if (arg.IsGetting()) {
    arg.SetInteger(manager->GetOccurMax());
  } else {
    int32_t value = 0;
    arg.GetInteger(value);
    manager->SetOccurMax(value);
  }
  return 1;
}

int32_t XFA_SOMInstanceManager::som_min(CXFA_SOMObject& self, CXFA_ScriptRunner*,
                                        CXFA_ScriptPropertyArg& arg, CKL_WideString&) {
  CXFA_Node* manager = self.Node().GetXFANode();
  if (!manager) return 0;
  if (arg.IsGetting()) {
    arg.SetInteger(manager->GetOccurMin());
  } else {
    int32_t value = 0;
    arg.GetInteger(value);
    manager->SetOccurMin(value);
  }
  return 1;
}
