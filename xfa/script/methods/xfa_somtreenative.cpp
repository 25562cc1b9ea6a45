#include "xfa/script/methods/xfa_somtreenative.h"

#include <vector>

#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somnodeargs.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somtreenative {

// Releases the found nodes when the method is done with them.
class FoundNodes {
 public:
  FoundNodes() = default;
  ~FoundNodes() { XFA_ReleaseScriptNodeArray(nodes); }
  FoundNodes(const FoundNodes&) = delete;
  FoundNodes& operator=(const FoundNodes&) = delete;
  std::vector<CXFA_ScriptNode*> nodes;
};

CXFA_ScriptNodeRef Share(CXFA_ScriptNode* node) {
  if (node) node->Retain();
  return CXFA_ScriptNodeRef(node);
}

// Reads the expression and resolves it from the base node as a fresh
// lookup; false (error set) only when the argument fails its rule.
bool Resolve(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
             CKL_WideString& error, uint32_t flags, int32_t& answer, FoundNodes& found) {
  answer = 0;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CKL_WideString expression;
  if (!XFA_ReadScriptTextArg(runner, args.GetAt(0), expression, error)) return false;
  if (!context) return true;
  CXFA_ScriptNodeRef base;
  if (self.Node().GetKind() == XFA_SCRIPTKIND_Element)
    base = self.Node();
  else
    context->GetThisNode(base);
  context->SetSecondPass(1);
  context->SetResolutionMode(XFA_RESOLVEMODE_Other);
  if (std::vector<CXFA_ScriptNode*>* stack = context->GetUpSearchStack()) {
    XFA_ReleaseScriptNodeArray(*stack);
    if (CXFA_ScriptNode* own = self.Node().Get()) {
      own->Retain();
      stack->push_back(own);
    }
  }
  std::vector<CXFA_ScriptNode*> start;
  if (!base.IsNull()) start.push_back(base.Get());
  answer = context->ResolveObjects(start, CKL_WideStringView(expression), found.nodes, flags);
  return true;
}

}  // namespace xfa_somtreenative

namespace xstn = xfa_somtreenative;

bool XFA_SOMTreeNative::som_resolveNode(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                        CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                        CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, u"resolveNode", error)) return false;
  result.SetNull();
  int32_t answer = 0;
  xstn::FoundNodes found;
  if (!xstn::Resolve(self, runner, args, error, XFA_RESOLVE_ResolveNode, answer, found))
    return false;
  if (answer <= 0 || found.nodes.empty()) return true;
  if (found.nodes.size() > 1) {
    XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_ListForSingle, error);
    return false;
  }
  const CXFA_ScriptNodeRef node = xstn::Share(found.nodes.front());
  if (XFA_SetScriptNodeResult(runner, node, result)) XFA_RecordAccessedNode(runner, node);
  return true;
}

bool XFA_SOMTreeNative::som_resolveNodes(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, u"resolveNodes", error)) return false;
  int32_t answer = 0;
  xstn::FoundNodes found;
  if (!xstn::Resolve(self, runner, args, error, XFA_RESOLVE_ResolveNodes, answer, found))
    return false;
  CXFA_NodeList* list = XFA_NewNodeListObject(XFA_NODELIST_Array, CXFA_ScriptNodeRef(),
                                              runner ? runner->GetContext() : nullptr);
  if (!list) return true;
  for (CXFA_ScriptNode* node : found.nodes) list->Append(xstn::Share(node));
  if (XFA_SetScriptListResult(runner, list, result)) {
    for (CXFA_ScriptNode* node : found.nodes) XFA_RecordAccessedNode(runner, xstn::Share(node));
  }
  return true;
}
