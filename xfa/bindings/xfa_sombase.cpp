// The hand-written accessors of the base classes: Object, Tree, Node,
// Model, Xfa and List.
#include <string_view>
#include <vector>

#include "xfa/bindings/gen/xfa_bindings_base.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_sombase {
namespace {

constexpr int32_t kTextClassNameReadOnly = 23;
constexpr int32_t kTextLengthReadOnly = 24;
constexpr int32_t kTextNoProperty = 70;

CKL_WideString HostText(CXFA_ScriptRunner* runner, int32_t number) {
  CKL_WideString text;
  XFA_GetScriptErrorText(runner, number, text);
  return text;
}

void SetReadOnlyError(CXFA_ScriptRunner* runner, const char16_t* name, CKL_WideString& error) {
  XFA_SOMSetReadOnlyError(runner, name, error);
}

// Text 70 with the element's name and the property's name in its two places.
void SetNoPropertyError(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node,
                        const char16_t* property, CKL_WideString& error) {
  CKL_WideString element;
  if (!node.IsNull()) node.GetClassName(element);
  const CKL_WideString format = HostText(runner, kTextNoProperty);
  const std::u16string_view pattern(format.IsEmpty() ? u"" : static_cast<const char16_t*>(format));
  error.Empty();
  int filled = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's' && filled < 2) {
      if (filled++ == 0)
        error += element;
      else
        error += property;
      ++i;
      continue;
    }
    error += pattern[i];
  }
}

// Stores a new engine object of the node, or null without one.
void StoreNodeObject(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node,
                     CXFA_ScriptPropertyArg& arg) {
  CXFA_ScriptEngineObject* object = node.IsNull() ? nullptr : XFA_NewScriptObject(runner, node);
  if (!object) {
    arg.SetNull();
    return;
  }
  arg.SetObject(object);
  object->Release();
}

int32_t AssignToNode(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node,
                     CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return XFA_AssignValueToNodes(runner, {node.Get()}, arg.Arg(), error) ? 1 : 0;
}

int32_t MakeNodeList(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& arg,
                     int32_t kind) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!context || self.IsDetached()) return 0;
  CXFA_NodeList* list = XFA_NewNodeListObject(kind, self.Node(), context);
  if (!list) return 0;
  CXFA_ScriptEngineObject* object = XFA_NewListScriptObject(runner, list);
  if (!object) return 0;
  arg.SetObject(object);
  object->Release();
  return 1;
}

int32_t ListProperty(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& arg,
                     CKL_WideString& error, int32_t kind) {
  if (arg.IsSetting()) {
    error = HostText(runner, 13);
    error += u"nodeList ";
    error += HostText(runner, 14);
    return 0;
  }
  return MakeNodeList(self, runner, arg, kind);
}

int32_t IndexProperty(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& arg,
                      CKL_WideString& error, bool by_class, const char16_t* name) {
  const CXFA_ScriptNodeRef& node = self.Node();
  if (arg.IsSetting()) {
    SetNoPropertyError(runner, node, name, error);
    return 0;
  }
  if (node.IsNull()) return 0;
  const int32_t index = by_class ? node.IndexAmongClassmates(true) : node.IndexAmongNamesakes(true);
  if (index < 0) return 0;
  arg.SetInteger(index);
  return 1;
}

bool IsContainerName(std::u16string_view name) {
  for (std::u16string_view container : {u"area", u"contentArea", u"draw", u"field", u"pageArea",
                                        u"pageSet", u"subform", u"subformSet", u"variables"}) {
    if (name == container) return true;
  }
  return false;
}

// The name a model root answers whatever its "name" property says.
const char16_t* ModelName(int32_t kind) {
  switch (kind) {
    case 5:
      return u"xfa";
    case 6:
      return u"form";
    case 7:
      return u"template";
    case 9:
      return u"datasets";
    case 10:
      return u"datadescription";
    case 12:
      return u"data";
  }
  return nullptr;
}

}  // namespace
}  // namespace xfa_sombase

namespace sombase = xfa_sombase;

int32_t XFA_SOMObject::som_className(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  if (arg.IsSetting()) {
    error = sombase::HostText(runner, sombase::kTextClassNameReadOnly);
    return 0;
  }
  CKL_WideString name;
  if (self.IsDetached()) {
    name = u"nodeList";
  } else {
    const CXFA_ScriptNodeRef& node = self.Node();
    if (node.GetKind() == 1)
      XFA_GetSOMClassName(node, name);
    else if (!node.IsNull())
      name = XFA_GetSOMClassNameByKind(node, node.GetKind());
  }
  arg.SetString(name);
  return 1;
}

int32_t XFA_SOMTree::som_all(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sombase::ListProperty(self, runner, arg, error, XFA_NODELIST_SameName);
}

int32_t XFA_SOMTree::som_classAll(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sombase::ListProperty(self, runner, arg, error, XFA_NODELIST_SameClass);
}

int32_t XFA_SOMTree::som_nodes(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptPropertyArg& arg, CKL_WideString& /*error*/) {
  // A write does what a read does.
  return sombase::MakeNodeList(self, runner, arg, XFA_NODELIST_Children);
}

int32_t XFA_SOMTree::som_index(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sombase::IndexProperty(self, runner, arg, error, false, u"index");
}

int32_t XFA_SOMTree::som_classIndex(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sombase::IndexProperty(self, runner, arg, error, true, u"classIndex");
}

int32_t XFA_SOMTree::som_name(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                              CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  const CXFA_ScriptNodeRef& node = self.Node();
  if (arg.IsSetting()) {
    sombase::SetNoPropertyError(runner, node, u"name", error);
    return 0;
  }
  CKL_WideString name;
  if (const char16_t* fixed = sombase::ModelName(node.GetKind())) {
    name = fixed;
  } else if (!node.IsNull()) {
    CXFA_ScriptNodeRef property;
    node.GetNamedProperty(u"name", property);
    if (!property.IsNull()) property.GetString(name);
  }
  arg.SetString(name);
  return 1;
}

int32_t XFA_SOMTree::som_parent(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  CXFA_ScriptNodeRef parent;
  if (!self.Node().IsNull()) self.Node().GetParent(parent, false);
  if (parent.IsNull()) {
    arg.SetNull();
    return 1;
  }
  if (arg.IsSetting()) return sombase::AssignToNode(runner, parent, arg, error);
  sombase::StoreNodeObject(runner, parent, arg);
  return 1;
}

int32_t XFA_SOMTree::som_somExpression(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  const CXFA_ScriptNodeRef& node = self.Node();
  if (arg.IsSetting()) {
    sombase::SetNoPropertyError(runner, node, u"somExpression", error);
    return 0;
  }
  CKL_WideString expression;
  if (!node.IsNull()) node.GetSOMExpression(expression, 2);
  arg.SetString(expression);
  return 1;
}

int32_t XFA_SOMNode::som_isContainer(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  if (arg.IsSetting()) {
    sombase::SetReadOnlyError(runner, u"isContainer", error);
    return 0;
  }
  CKL_WideString name;
  const CXFA_ScriptNodeRef& node = self.Node();
  if (node.GetKind() == 1)
    node.GetClassName(name);
  else if (!node.IsNull())
    node.GetNamedValue(u"name", name);
  arg.SetBoolean(
      sombase::IsContainerName(name.IsEmpty() ? u"" : static_cast<const char16_t*>(name)));
  return 1;
}

int32_t XFA_SOMNode::som_isNull(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  if (arg.IsSetting()) {
    sombase::SetReadOnlyError(runner, u"isNull", error);
    return 0;
  }
  CKL_WideString text;
  self.Node().GetString(text);
  arg.SetBoolean(text.IsEmpty());
  return 1;
}

int32_t XFA_SOMNode::som_model(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  if (arg.IsSetting()) {
    sombase::SetReadOnlyError(runner, u"model", error);
    return 0;
  }
  const CXFA_ScriptNodeRef& node = self.Node();
  // The data root (kind 12) and the kinds without a model table entry have
  // no model to ask; they read null.
  const int32_t kind = node.GetKind();
  if (node.IsNull() || kind == 0 || kind == 10 || kind == 12 || kind == 13) {
    arg.SetNull();
    return 1;
  }
  CXFA_ScriptNodeRef root;
  XFA_GetSOMObjectByKind(root, runner, node);
  sombase::StoreNodeObject(runner, root, arg);
  return 1;
}

int32_t XFA_SOMNode::som_ns(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* /*runner*/,
                            CXFA_ScriptPropertyArg& /*arg*/, CKL_WideString& /*error*/) {
  return 1;
}

int32_t XFA_SOMNode::som_oneOfChild(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  const CXFA_ScriptNodeRef& node = self.Node();
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_Node* element = node.GetKind() == 1 ? node.GetXFANode() : nullptr;
  auto* view = context ? dynamic_cast<CXFA_FormDocView*>(context->GetDocView()) : nullptr;
  // Without a view, or for a node without a one-of child, nothing is read
  // or written.
  CXFA_Node* one_of = view && element ? view->GetOneOfChild(element) : nullptr;
  if (!one_of) return 1;
  const CXFA_ScriptNodeRef child = CXFA_ScriptNodeRef::CreateForNode(one_of);
  if (child.IsNull()) return 1;
  if (arg.IsSetting()) {
    CXFA_ScriptRuntime* runtime = runner->GetRuntime();
    if (runtime && runtime->GetLanguage() == XFA_SCRIPTLANG_JavaScript) return 1;
    return sombase::AssignToNode(runner, child, arg, error);
  }
  sombase::StoreNodeObject(runner, child, arg);
  return 1;
}

namespace xfa_sombase {
namespace {

int32_t AliasAccess(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node,
                    CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  if (arg.IsSetting()) return AssignToNode(runner, node, arg, error);
  StoreNodeObject(runner, node, arg);
  return 1;
}

}  // namespace
}  // namespace xfa_sombase

int32_t XFA_SOMModel::som_aliasNode(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  return sombase::AliasAccess(runner, self.Node(), arg, error);
}

int32_t XFA_SOMModel::som_context(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  CXFA_ScriptNodeRef node = self.Node();
  if (node.GetKind() == 5) {
    CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
    node.Release();
    if (context) context->GetThisNode(node);
  }
  return sombase::AliasAccess(runner, node, arg, error);
}

int32_t XFA_SOMXfa::som_thisNode(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  if (arg.IsSetting()) {
    sombase::SetReadOnlyError(runner, u"thisNode", error);
    return 0;
  }
  CXFA_ScriptNodeRef property;
  if (!self.Node().IsNull()) self.Node().GetNamedProperty(u"thisNode", property);
  auto* object =
      property.IsNull() ? nullptr : static_cast<CXFA_ScriptEngineObject*>(property.GetUserData(0));
  if (object)
    arg.SetObject(object);
  else
    arg.SetNull();
  return 1;
}

int32_t XFA_SOMList::som_length(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                CXFA_ScriptPropertyArg& arg, CKL_WideString& error) {
  if (arg.IsSetting()) {
    error = sombase::HostText(runner, sombase::kTextLengthReadOnly);
    return 0;
  }
  CXFA_NodeList* list = self.GetAttachedList();
  arg.SetInteger(list ? list->Count(runner ? runner->GetContext() : nullptr) : 0);
  return 1;
}
