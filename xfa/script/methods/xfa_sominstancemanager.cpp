#include "xfa/script/methods/xfa_sominstancemanager.h"

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptnode.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_sominstancemanager {

CXFA_Node* ManagerOf(const CXFA_SOMObject& self) { return self.Node().GetXFANode(); }

bool Occurrences(CXFA_ScriptRunner* runner, const char16_t* bound, CKL_WideString& error) {
  XFA_FormatScriptErrorText(runner, XFA_SCRIPTTEXT_OccurrenceViolation, CKL_WideString(bound),
                            error);
  return false;
}

// No room for one more instance: the maximum is reached, or an unbounded
// manager holds as many as a script may make.
bool AtMaximum(CXFA_Node* manager) {
  const int32_t max = manager->GetOccurMax();
  const int32_t count = CXFA_Node::CountInstances(manager);
  if (max < 0) return count >= XFA_MAX_UNBOUNDED_INSTANCES;
  return count == max;
}

// Inserts one instance and makes it the result; no instance (the document
// model refused it) leaves the result unset.
void Insert(CXFA_ScriptRunner* runner, CXFA_Node* manager, int32_t index, bool merge,
            CXFA_ScriptArg& result) {
  CXFA_Node* instance = CXFA_Node::InsertInstance(manager, index, merge);
  if (!instance) return;
  const CXFA_ScriptNodeRef node = CXFA_ScriptNodeRef::CreateForNode(instance);
  if (CXFA_ScriptEngineObject* object = XFA_NewScriptObject(runner, node)) {
    result.SetObject(object);
    object->Release();
  }
}

}  // namespace xfa_sominstancemanager

namespace xsim = xfa_sominstancemanager;

bool XFA_SOMInstanceManagerNative::som_addInstance(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                                   CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                                   CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  if (!in.CheckCount(0, 1, u"addInstance")) return false;
  CXFA_Node* manager = xsim::ManagerOf(self);
  if (!manager) return true;
  if (xsim::AtMaximum(manager)) return xsim::Occurrences(runner, u"max", error);
  bool merge = true;
  if (!in.Switch(0, merge)) return false;
  xsim::Insert(runner, manager, CXFA_Node::CountInstances(manager), merge, result);
  return true;
}

bool XFA_SOMInstanceManagerNative::som_insertInstance(CXFA_SOMObject& self,
                                                      CXFA_ScriptRunner* runner,
                                                      CXFA_ScriptArgList& args,
                                                      CXFA_ScriptArg& result,
                                                      CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  if (!in.CheckCount(1, 2, u"insertInstance")) return false;
  CXFA_Node* manager = xsim::ManagerOf(self);
  if (!manager) return true;
  if (xsim::AtMaximum(manager)) return xsim::Occurrences(runner, u"max", error);
  int32_t index = 0;
  bool merge = false;
  if (!in.Integer(0, index) || !in.Switch(1, merge)) return false;
  xsim::Insert(runner, manager, index, merge, result);
  return true;
}

bool XFA_SOMInstanceManagerNative::som_moveInstance(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                                    CXFA_ScriptArgList& args,
                                                    CXFA_ScriptArg& /*result*/,
                                                    CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t from = 0;
  int32_t to = 0;
  if (!in.CheckCount(2, 2, u"moveInstance") || !in.Integer(0, from) || !in.Integer(1, to))
    return false;
  CXFA_Node* manager = xsim::ManagerOf(self);
  if (!manager) return true;
  const int32_t count = CXFA_Node::CountInstances(manager);
  if (from >= count || to >= count) {
    XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_IndexOutOfBounds, error);
    return false;
  }
  CXFA_Node::MoveInstance(manager, from, to);
  return true;
}

bool XFA_SOMInstanceManagerNative::som_removeInstance(CXFA_SOMObject& self,
                                                      CXFA_ScriptRunner* runner,
                                                      CXFA_ScriptArgList& args,
                                                      CXFA_ScriptArg& /*result*/,
                                                      CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t index = 0;
  if (!in.CheckCount(1, 1, u"removeInstance") || !in.Integer(0, index)) return false;
  CXFA_Node* manager = xsim::ManagerOf(self);
  if (!manager) return true;
  const int32_t count = CXFA_Node::CountInstances(manager);
  // A negative index names no instance; the document model would remove
  // nothing and the script would be told one went.
  if (index < 0 || index >= count) {
    XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_IndexOutOfBounds, error);
    return false;
  }
  if (count - 1 < manager->GetOccurMin()) return xsim::Occurrences(runner, u"min", error);
  CXFA_Node::RemoveInstance(manager, index);
  return true;
}

bool XFA_SOMInstanceManagerNative::som_setInstances(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                                    CXFA_ScriptArgList& args,
                                                    CXFA_ScriptArg& /*result*/,
                                                    CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t count = 0;
  if (!in.CheckCount(1, 1, u"setInstances") || !in.Integer(0, count)) return false;
  return SetInstanceCount(self, runner, error, count);
}

bool XFA_SOMInstanceManagerNative::SetInstanceCount(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                                    CKL_WideString& error, int32_t count) {
  CXFA_Node* manager = xsim::ManagerOf(self);
  if (!manager) return true;
  if (count < manager->GetOccurMin()) return xsim::Occurrences(runner, u"min", error);
  // Without an upper bound a large count would make instances until memory
  // runs out.
  if (manager->GetOccurMax() < 0 && count > XFA_MAX_UNBOUNDED_INSTANCES)
    return xsim::Occurrences(runner, u"max", error);
  // A refused step would be refused again on every later turn, so each
  // loop ends at the first one: at the maximum, or at a removal the
  // minimum forbids (a minimum below 0 lets the count fall to 0 and no
  // further).
  while (CXFA_Node::CountInstances(manager) < count) {
    if (!CXFA_Node::InsertInstance(manager, CXFA_Node::CountInstances(manager), true)) break;
  }
  while (CXFA_Node::CountInstances(manager) > count) {
    if (!CXFA_Node::RemoveInstance(manager, CXFA_Node::CountInstances(manager) - 1)) break;
  }
  return true;
}
