#include "xfa/script/methods/cxfa_somobject.h"

#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somobject {

int32_t LanguageOf(CXFA_ScriptRunner* runner) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  return runtime ? runtime->GetLanguage() : -1;
}

// A counted copy of the context's resolved nodes: reading objects or
// assigning values may run code that replaces the context's list.
class NodeCopy {
 public:
  explicit NodeCopy(const std::vector<CXFA_ScriptNode*>& nodes) : nodes_(nodes) {
    for (CXFA_ScriptNode* node : nodes_) {
      if (node) node->Retain();
    }
  }
  ~NodeCopy() { XFA_ReleaseScriptNodeArray(nodes_); }
  NodeCopy(const NodeCopy&) = delete;
  NodeCopy& operator=(const NodeCopy&) = delete;
  const std::vector<CXFA_ScriptNode*>& Get() const { return nodes_; }

 private:
  std::vector<CXFA_ScriptNode*> nodes_;
};

}  // namespace xfa_somobject

CXFA_SOMObjectHolder::~CXFA_SOMObjectHolder() { delete object; }

void CXFA_SOMObjectHolder::SetObject(CXFA_SOMObject* native) {
  if (native == object) return;
  delete object;
  object = native;
}

bool CXFA_SOMObjectHolder::Bind(CXFA_ScriptRunner* runner) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!object || !context) return true;
  if (context->HasPendingList()) {
    auto* list = static_cast<CXFA_NodeList*>(context->GetPendingList());
    context->SetPendingListFlag(0);
    context->SetPendingList(nullptr);
    object->AttachList(list);
    return true;
  }
  CXFA_ScriptNodeRef pending;
  context->GetPendingNode(pending);
  object->SetNode(pending);
  return true;
}

bool CXFA_SOMObjectHolder::IsSameNode(const CXFA_SOMObjectHolder* other) const {
  if (!other || !object || !other->object) return false;
  return object->Node().IsSameNode(other->object->Node());
}

CXFA_SOMObject::~CXFA_SOMObject() {
  if (attachedList) attachedList->Release();
}

void CXFA_SOMObject::AttachList(CXFA_NodeList* list) {
  if (attachedList && attachedList != list) attachedList->Release();
  attachedList = list;
  detached = 1;
}

int32_t CXFA_SOMObject::ResolveDynamicMember(CXFA_ScriptRunner* runner,
                                             const CKL_WideString& name) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!context) return 0;
  context->SetSecondPass(0);
  if (int32_t found = ResolveChildByName(runner, name, node, XFA_RESOLVE_DynamicMember))
    return found;
  if (xfa_somobject::LanguageOf(runner) != XFA_SCRIPTLANG_JavaScript ||
      context->HasStrictScoping()) {
    CXFA_ScriptNodeRef this_node;
    context->GetThisNode(this_node);
    if (node.IsNull() || !node.IsSameNode(this_node)) return 0;
  }
  context->SetSecondPass(1);
  std::vector<CXFA_ScriptNode*>* stack = context->GetUpSearchStack();
  if (stack) {
    XFA_ReleaseScriptNodeArray(*stack);
    if (CXFA_ScriptNode* self = node.Get()) {
      self->Retain();
      stack->push_back(self);
    }
  }
  return ResolveChildByName(runner, name, node, XFA_RESOLVE_DynamicMemberUp);
}

int32_t CXFA_SOMObject::ResolveChildByName(CXFA_ScriptRunner* runner, const CKL_WideString& name,
                                           const CXFA_ScriptNodeRef& from, int32_t flags) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (from.IsNull() || !runtime || !context) return 0;
  const int32_t language = runtime->GetLanguage();
  if (language == XFA_SCRIPTLANG_JavaScript && name == CKL_WideStringView(u"parent")) {
    CXFA_ScriptNodeRef parent;
    from.GetParent(parent, false);
    context->SetResolvedNodes({parent.Get()});
    return 1;
  }
  context->SetResolutionMode(language == XFA_SCRIPTLANG_FormCalc     ? XFA_RESOLVEMODE_FormCalc
                             : language == XFA_SCRIPTLANG_JavaScript ? XFA_RESOLVEMODE_JavaScript
                                                                     : XFA_RESOLVEMODE_Other);
  const std::vector<CXFA_ScriptNode*> start{from.Get()};
  std::vector<CXFA_ScriptNode*> found;
  const int32_t answer =
      context->ResolveObjects(start, CKL_WideStringView(name), found, static_cast<uint32_t>(flags));
  if (answer <= 0 || found.empty()) {
    XFA_ReleaseScriptNodeArray(found);
    return 0;
  }
  context->SetResolvedNodes(found);
  XFA_ReleaseScriptNodeArray(found);
  return 1;
}

bool CXFA_SOMObject::AccessDynamicMember(CXFA_ScriptRunner* runner, const CKL_WideString& /*name*/,
                                         CXFA_ScriptPropertyArg& value, CKL_WideString& error) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  std::vector<CXFA_ScriptNode*>* resolved = context ? context->GetResolvedNodes() : nullptr;
  if (!resolved || resolved->empty()) return false;
  if (resolved->size() == 1) {
    CXFA_ScriptNode* only = resolved->front();
    if (!only) return false;
    // An attribute found by name takes no value and reads as nothing.
    if (only->GetKind() == XFA_SCRIPTKIND_Attribute) return value.IsSetting();
  }
  const xfa_somobject::NodeCopy nodes(*resolved);
  if (value.IsSetting()) return XFA_AssignValueToNodes(runner, nodes.Get(), value.Arg(), error);
  XFA_ReturnNodesAsObjects(runner, value, nodes.Get());
  return true;
}

bool CXFA_SOMObject::RunContainerEvent(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                                       CKL_WideString& error, const char16_t* method,
                                       int32_t code) {
  if (args.Count() != 0) {
    XFA_FormatScriptErrorText(runner, XFA_SCRIPTTEXT_ParameterCount, CKL_WideString(method), error);
    return false;
  }
  const CXFA_ScriptNodeRef target = node;
  return XFA_ExecuteNodeEvent(code, runner, target);
}

bool CXFA_SOMObject::execCalculate(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                                   CXFA_ScriptArg& /*result*/, CKL_WideString& error) {
  return RunContainerEvent(runner, args, error, u"execCalculate", 28);
}

bool CXFA_SOMObject::execInitialize(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                                    CXFA_ScriptArg& /*result*/, CKL_WideString& error) {
  return RunContainerEvent(runner, args, error, u"execInitialize", 8);
}

bool CXFA_SOMObject::execValidate(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                                  CXFA_ScriptArg& /*result*/, CKL_WideString& error) {
  return RunContainerEvent(runner, args, error, u"execValidate", 29);
}

bool CXFA_SOMObject::execEvent(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                               CXFA_ScriptArg& /*result*/, CKL_WideString& error) {
  if (args.Count() != 1) {
    XFA_FormatScriptErrorText(runner, XFA_SCRIPTTEXT_ParameterCount, CKL_WideString(u"execEvent"),
                              error);
    return false;
  }
  const CXFA_ScriptArg argument = args.GetAt(0);
  if (xfa_somobject::LanguageOf(runner) == XFA_SCRIPTLANG_JavaScript &&
      argument.GetType() != XFA_SCRIPTVALUE_String) {
    XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_ArgumentMismatch, error);
    return false;
  }
  const CKL_WideString activity = argument.ToString();
  const int32_t code = XFA_GetSOMActivityCode(CKL_WideStringView(activity));
  if (code < 0) {
    CKL_WideString text;
    XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_InvalidEnumeratedValue, text);
    error = text + activity;
    return false;
  }
  const CXFA_ScriptNodeRef target = node;
  return XFA_ExecuteNodeEvent(code, runner, target);
}
