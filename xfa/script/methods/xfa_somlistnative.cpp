#include "xfa/script/methods/xfa_somlistnative.h"

#include "xfa/model/script/cxfa_scriptnode.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somnodeargs.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somlistnative {

// Append and remove: the one node argument, then the list operation.
template <bool kAppend>
bool EditList(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
              CKL_WideString& error, const char16_t* method) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, method, error)) return false;
  CXFA_ScriptNodeRef node;
  bool had_object = false;
  if (!XFA_TakeScriptArgNode(runner, args.GetAt(0), node, &had_object, error)) return false;
  CXFA_NodeList* list = self.GetAttachedList();
  if (!had_object || !list) return true;
  if (kAppend)
    list->Append(node);
  else
    list->Remove(node);
  return true;
}

}  // namespace xfa_somlistnative

bool XFA_SOMListNative::som_append(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                   CKL_WideString& error) {
  return xfa_somlistnative::EditList<true>(self, runner, args, error, u"append");
}

bool XFA_SOMListNative::som_remove(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                   CKL_WideString& error) {
  return xfa_somlistnative::EditList<false>(self, runner, args, error, u"remove");
}

bool XFA_SOMListNative::som_insert(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                   CKL_WideString& error) {
  // List objects carry a list and no node, so the list is what must be
  // there (an object of a node has nothing to insert into).
  CXFA_NodeList* list = self.GetAttachedList();
  if (!list) return true;
  if (!XFA_CheckScriptArgCount(runner, args, 2, 2, u"insert", error)) return false;
  CXFA_ScriptNodeRef node;
  bool had_object = false;
  if (!XFA_TakeScriptArgNode(runner, args.GetAt(0), node, &had_object, error)) return false;
  if (!had_object) return true;
  CXFA_ScriptNodeRef before;
  if (!XFA_TakeScriptArgNode(runner, args.GetAt(1), before, &had_object, error)) return false;
  if (!had_object) return true;
  list->Insert(node, before);
  return true;
}

bool XFA_SOMListNative::som_item(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t index = 0;
  if (!in.CheckCount(1, 1, u"item") || !in.Integer(0, index)) return false;
  CXFA_NodeList* list = self.GetAttachedList();
  if (!list) {
    result.SetNull();
    return true;
  }
  CXFA_ScriptNodeRef node;
  list->Item(runner ? runner->GetContext() : nullptr, node, index);
  if (node.IsNull()) {
    XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_IndexOutOfBounds, error);
    return false;
  }
  if (!XFA_SetScriptNodeResult(runner, node, result)) result.SetNull();
  return true;
}

bool XFA_SOMTreelistNative::som_namedItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                          CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString name;
  if (!in.CheckCount(1, 1, u"namedItem") || !in.Text(0, name)) return false;
  CXFA_ScriptNodeRef child;
  if (!self.Node().IsNull()) self.Node().FindFirstChildByName(child, name, false);
  if (!XFA_SetScriptNodeResult(runner, child, result)) result.SetNull();
  return true;
}
