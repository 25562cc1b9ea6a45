#include "xfa/script/methods/xfa_somruntime.h"

#include <memory>
#include <string_view>
#include <unordered_map>

#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"

namespace xfa_somruntime {

struct ActivityRow {
  const char16_t* activity;
  int32_t code;
};

// Searched in this order.
constexpr ActivityRow kXFA_SOMActivityTable[] = {
    {u"initialize", 8}, {u"enter", 4},       {u"exit", 5},        {u"calculate", 28},
    {u"validate", 29},  {u"preSave", 22},    {u"postSave", 16},   {u"prePrint", 21},
    {u"postPrint", 15}, {u"preSubmit", 24},  {u"postSubmit", 18}, {u"docReady", 3},
    {u"docClose", 2},   {u"indexChange", 7}, {u"click", 0},       {u"mouseEnter", 10},
    {u"mouseExit", 11}, {u"mouseUp", 12},    {u"mouseDown", 9},   {u"full", 6},
    {u"change", 1},     {u"preOpen", 20},    {u"postOpen", 14},   {u"preSign", 23},
    {u"postSign", 17},
};
static_assert(std::size(kXFA_SOMActivityTable) == 25);

struct TextRow {
  int32_t number;
  const char16_t* text;
};

constexpr TextRow kXFA_ScriptErrorTexts[] = {
    {7, u"unknown error is catched!"},
    {8, u"Unable to set "},
    {9, u"value!"},
    {10, u"Invalid enumerated value:"},
    {13, u"Invalid property set operation;"},
    {14, u"doesn't have a default property"},
    {15, u"Unable to set language value!"},
    {16, u"Unable to set numPages value!"},
    {17, u"Unable to set platform value!"},
    {18, u"Unable to set validationsEnabled value!"},
    {19, u"Unable to set variation value!"},
    {20, u"Unable to set version value!"},
    {21, u"Unable to set ready value!"},
    {22, u"The element [%s] has violated its allowable number of occurrences\n"},
    {23, u"Unable to set className value!"},
    {24, u"Unable to set length value!"},
    {64, u"Index value is out of bounds"},
    {65, u"Incorrect number of parameters calling method '%s'"},
    {66, u"Argument mismatch in property or function argument"},
    {67, u"Invalid enumerated value: %s"},
    {69, u"SOM expression returned list when single result was expected"},
    {70, u"'%s' doesn't have property '%s'"},
};

constexpr const char16_t* kValueClasses[] = {
    u"dataValue", u"dateTime", u"exclGroup", u"image",   u"manifest", u"picture",
    u"script",    u"draw",     u"field",     u"boolean", u"date",     u"decimal",
    u"exData",    u"float",    u"integer",   u"text",    u"time",
};

constexpr int32_t kElementDraw = 149;
constexpr KL_UINT32 kPacketData = 32;
constexpr KL_UINT32 kPacketDatasets = 4096;
constexpr KL_UINT32 kPacketDataDescription = 8192;

std::u16string_view View(const CKL_WideString& text) {
  return std::u16string_view(static_cast<const char16_t*>(text),
                             static_cast<size_t>(text.GetLength()));
}

// The printf conversions of a text, in order ("%%" is none): each from
// its "%" to its conversion letter.
std::vector<std::u16string_view> Conversions(std::u16string_view text) {
  std::vector<std::u16string_view> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    if (i + 1 < text.size() && text[i + 1] == u'%') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() &&
           !((text[end] >= u'a' && text[end] <= u'z') || (text[end] >= u'A' && text[end] <= u'Z')))
      ++end;
    const size_t stop = end < text.size() ? end + 1 : end;
    out.push_back(text.substr(i, stop - i));
    i = stop - 1;
  }
  return out;
}

IXFA_AppProvider* HostOf(CXFA_ScriptRunner* runner) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_App* app = context ? context->GetApp() : nullptr;
  return app ? app->GetHost() : nullptr;
}

int32_t LanguageOf(CXFA_ScriptRuntime* runtime) { return runtime ? runtime->GetLanguage() : -1; }

struct RunnerReleaser {
  void operator()(CXFA_ScriptRunner* runner) const { runner->Release(); }
};
struct ValueReleaser {
  void operator()(CXFA_ScriptValue* value) const { value->Release(); }
};

// Nested runs of XFA_ExecuteNodeEvent per document (scripting runs on one
// thread); an entry lives only while a run is under way.
std::unordered_map<const void*, int32_t>& NestedRuns() {
  static std::unordered_map<const void*, int32_t> runs;
  return runs;
}

class NestedRun {
 public:
  explicit NestedRun(const void* key) : key_(key) { ++NestedRuns()[key_]; }
  ~NestedRun() {
    auto it = NestedRuns().find(key_);
    if (it != NestedRuns().end() && --it->second <= 0) NestedRuns().erase(it);
  }
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;
  static int32_t Depth(const void* key) {
    auto it = NestedRuns().find(key);
    return it == NestedRuns().end() ? 0 : it->second;
  }

 private:
  const void* key_;
};

void Record(CXFA_ScriptContext* context, const CXFA_ScriptNodeRef& node) {
  std::vector<CXFA_ScriptNodeRef>* accessed = context ? context->GetAccessedNodeList() : nullptr;
  if (accessed && !node.IsNull()) accessed->push_back(node);
}

CXFA_ScriptNodeRef Share(CXFA_ScriptNode* node) {
  if (node) node->Retain();
  return CXFA_ScriptNodeRef(node);
}

}  // namespace xfa_somruntime

namespace xsr = xfa_somruntime;

void XFA_GetSOMClassName(const CXFA_ScriptNodeRef& node, CKL_WideString& out) {
  CXFA_Node* xfa = XFA_GetScriptNodeXFANode(node.Get());
  if (!xfa) return;
  const KL_UINT32 packet = xfa->GetPacket();
  if (packet == xsr::kPacketData || packet == xsr::kPacketDataDescription) {
    CKL_WideString kind;
    xfa->GetAttribute(u"xfa:dataNode", kind, false, false);
    if (!kind.IsEmpty()) {
      if (kind == CKL_WideStringView(u"dataGroup") || kind == CKL_WideStringView(u"dataValue"))
        out = kind;
      return;
    }
    out = xfa->GetFirstChild() ? CKL_WideString(u"dataGroup") : CKL_WideString(u"dataValue");
    return;
  }
  if (packet == xsr::kPacketDatasets) {
    out = CKL_WideString(u"dataModel");
    return;
  }
  if (node.IsInstanceManager()) {
    out = CKL_WideString(u"InstanceManager");
    return;
  }
  node.GetClassName(out);
}

CKL_WideString XFA_GetSOMClassNameByKind(const CXFA_ScriptNodeRef& node, int32_t kind) {
  switch (kind) {
    case XFA_SCRIPTKIND_Host:
      return CKL_WideString(u"Host");
    case XFA_SCRIPTKIND_Event:
      return CKL_WideString(u"EventPseudoModel");
    case XFA_SCRIPTKIND_Layout:
      return CKL_WideString(u"Layout");
    case XFA_SCRIPTKIND_Xfa:
      return CKL_WideString(u"Xfa");
    case XFA_SCRIPTKIND_Form:
      return CKL_WideString(u"Form");
    case XFA_SCRIPTKIND_Template:
      return CKL_WideString(u"template");
    case XFA_SCRIPTKIND_Config:
      return CKL_WideString(u"Config");
    case XFA_SCRIPTKIND_Datasets:
      return CKL_WideString(u"dataModel");
    case XFA_SCRIPTKIND_Record: {
      CKL_WideString name;
      XFA_GetSOMClassName(node, name);
      return name;
    }
    case XFA_SCRIPTKIND_Data:
      return CKL_WideString(u"dataGroup");
    case XFA_SCRIPTKIND_NodeList:
      return CKL_WideString(u"nodeList");
    case XFA_SCRIPTKIND_Signature:
      return CKL_WideString(u"SignaturePseudoModel");
    default:
      return CKL_WideString();
  }
}

void XFA_GetSOMObjectByKind(CXFA_ScriptNodeRef& out, CXFA_ScriptRunner* runner,
                            const CXFA_ScriptNodeRef& node) {
  out.Release();
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!context) return;
  switch (node.GetKind()) {
    case XFA_SCRIPTKIND_Element: {
      CXFA_Node* xfa = node.GetXFANode();
      const KL_UINT32 packet = xfa ? xfa->GetPacket() : 0;
      if (packet == xsr::kPacketData || packet == xsr::kPacketDatasets ||
          packet == xsr::kPacketDataDescription)
        context->GetDatasetsRoot(out);
      else
        context->GetFormRoot(out);
      break;
    }
    case XFA_SCRIPTKIND_Host:
      context->GetHostRoot(out);
      break;
    case XFA_SCRIPTKIND_Event:
      context->GetEventRoot(out);
      break;
    case XFA_SCRIPTKIND_Layout:
      context->GetLayoutRoot(out);
      break;
    case XFA_SCRIPTKIND_Xfa:
      context->GetXFARoot(out);
      break;
    case XFA_SCRIPTKIND_Form:
      context->GetFormRoot(out);
      break;
    case XFA_SCRIPTKIND_Template:
      context->GetTemplateRoot(out);
      break;
    case XFA_SCRIPTKIND_Config:
      context->GetConfigRoot(out);
      break;
    case XFA_SCRIPTKIND_Datasets:
      context->GetDatasetsRoot(out);
      break;
    case XFA_SCRIPTKIND_Record:
      context->GetRecordRoot(out);
      break;
    case XFA_SCRIPTKIND_Signature:
      context->GetSignatureRoot(out);
      break;
    default:
      break;
  }
}

CXFA_ScriptEngineObject* XFA_NewScriptObject(CXFA_ScriptRunner* runner,
                                             const CXFA_ScriptNodeRef& node) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!runtime || !context || node.IsNull()) return nullptr;
  const int32_t kind = node.GetKind();
  CKL_WideString name;
  if (kind == XFA_SCRIPTKIND_Element) {
    CKL_WideString own;
    node.GetClassName(own);
    if (own == CKL_WideStringView(u"script")) {
      CXFA_ScriptNodeRef parent;
      node.GetParent(parent, false);
      CKL_WideString parent_class;
      if (!parent.IsNull()) parent.GetClassName(parent_class);
      if (parent_class == CKL_WideStringView(u"variables")) {
        if (CXFA_ScriptEngineObject* object = XFA_NewVariablesScriptObject(runtime, runner, node))
          return object;
      }
    }
    XFA_GetSOMClassName(node, name);
  } else {
    name = XFA_GetSOMClassNameByKind(node, kind);
  }
  XFA_MakeSOMClassName(name);
  if (name.IsEmpty()) return nullptr;
  const int32_t id = runtime->FindClass(static_cast<const KL_WCHAR*>(name));
  if (id < 0) return nullptr;
  // Read by the class's construct callback (Bind) inside NewObject.
  context->SetPendingNode(node);
  return runtime->NewObject(runner, id);
}

CXFA_ScriptEngineObject* XFA_NewListScriptObject(CXFA_ScriptRunner* runner, CXFA_NodeList* list) {
  if (!list) return nullptr;
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  const int32_t id = runtime && context ? runtime->FindClass(u"XFA_SOMList") : -1;
  // Without the class the pending list would bind the next object made in
  // this run, so nothing is parked.
  if (id < 0) {
    list->Release();
    return nullptr;
  }
  context->SetPendingListFlag(1);
  context->SetPendingList(list);
  CXFA_ScriptEngineObject* object = runtime->NewObject(runner, id);
  if (context->HasPendingList()) {
    // No object took the list.
    CXFA_ScriptEngineObject* left = context->GetPendingList();
    context->SetPendingListFlag(0);
    context->SetPendingList(nullptr);
    if (left) left->Release();
  }
  return object;
}

CXFA_ScriptEngineObject* XFA_NewVariablesScriptObject(CXFA_ScriptRuntime* runtime,
                                                      CXFA_ScriptRunner* runner,
                                                      const CXFA_ScriptNodeRef& script) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_ScriptObjectCache* cache = context ? context->GetScriptObjectCache() : nullptr;
  CXFA_Node* xfa = script.GetXFANode();
  if (!runtime || !xfa || !cache) return nullptr;
  const bool runtime_js = xsr::LanguageOf(runtime) == XFA_SCRIPTLANG_JavaScript;
  void* cached = nullptr;
  bool java_script = false;
  if (!cache->Lookup(script, cached, java_script)) {
    const CXFA_ScriptData data(xfa);
    CKL_WideString text;
    data.GetScriptText(text);
    java_script = data.GetContentType() == XFA_SCRIPTTYPE_JavaScript;
    // The cache's flag names the runtime that releases the object at
    // close, so only the script's own runtime makes it; the other one
    // answers null until then, and after that by the check below.
    if (java_script != runtime_js) return nullptr;
    std::unique_ptr<CXFA_ScriptRunner, xsr::RunnerReleaser> own(runtime->NewScriptRunner());
    if (!own) return nullptr;
    CXFA_ScriptContext* own_context = own->GetContext();
    if (!own_context) return nullptr;
    CXFA_EventParam param;
    param.type = XFA_EVENT_ScriptObject;
    param.flag = 1;
    own->SetEventInfo(&param);
    own_context->SetEventInfo(&param);
    CXFA_DocView* view = context->GetDocView();
    CXFA_FormDocument* form = view ? view->GetDocument() : nullptr;
    own_context->SetModelProvider(form ? form->GetScriptModelProvider() : nullptr);
    CXFA_ScriptNodeRef variables;
    script.GetParent(variables, false);
    CXFA_ScriptNodeRef container;
    if (!variables.IsNull()) variables.GetParent(container, false);
    own_context->SetThisNode(runtime, container);
    own_context->SetScriptObjectCache(cache);
    // The object outlives this run (the cache keeps it), so it is made
    // outside any run: in the script's own runner, which is not running
    // yet, and bound through that runner's context.
    own_context->SetPendingNode(container);
    const int32_t id = runtime->FindClass(u"XFA_SOMSubform");
    CXFA_ScriptEngineObject* object = id >= 0 ? runtime->NewObjectInRunner(own.get(), id) : nullptr;
    if (!object) return nullptr;
    cache->Add(script, object, java_script);
    std::unique_ptr<CXFA_ScriptValue, xsr::ValueReleaser> result(runtime->NewValue());
    CKL_WideString error;
    own->RunScript(text, error, result.get(), object);
    cached = object;
  }
  if (java_script != runtime_js || !cached) return nullptr;
  std::unique_ptr<CXFA_ScriptValue, xsr::ValueReleaser> value(
      runtime->NewObjectValue(static_cast<CXFA_ScriptEngineObject*>(cached)));
  return value ? value->ToObject() : nullptr;
}

int32_t XFA_GetSOMActivityCode(CKL_WideStringView activity) {
  const std::u16string_view text = activity.AsStdView();
  for (const xsr::ActivityRow& row : xsr::kXFA_SOMActivityTable) {
    if (text == row.activity) return row.code;
  }
  return -1;
}

CXFA_WidgetData* XFA_GetViewWidgetDataOfNode(CXFA_DocView* view, const CXFA_ScriptNodeRef& node) {
  auto* form_view = dynamic_cast<CXFA_FormDocView*>(view);
  return form_view && !node.IsNull() ? form_view->GetWidgetDataOfScriptNode(node.Get()) : nullptr;
}

CXFA_WidgetData* XFA_GetWidgetDataOfNode(CXFA_ScriptRunner* runner,
                                         const CXFA_ScriptNodeRef& node) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  return XFA_GetViewWidgetDataOfNode(context ? context->GetDocView() : nullptr, node);
}

bool XFA_ProcessNestedEvent(CXFA_ScriptRunner* runner, CXFA_EventParam* param) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  if (!handler || !param || !param->target) return false;
  // The run's own record is vouched for by its node's life record; any
  // other record by the caller that hands it in.
  CXFA_WidgetData* target =
      param == context->GetEventInfo() ? XFA_GetEventTarget(runner) : param->target;
  if (!target) return false;
  CXFA_FormDocument* document = view->GetDocument();
  const void* key = document ? static_cast<const void*>(document) : view;
  if (xsr::NestedRun::Depth(key) >= XFA_MAX_NESTED_EVENT_RUNS) return false;
  const xsr::NestedRun run(key);
  handler->ProcessEvent(target, param);
  return true;
}

CXFA_WidgetData* XFA_GetEventTarget(CXFA_ScriptRunner* runner) {
  auto* context = dynamic_cast<CXFA_DocScriptContext*>(runner ? runner->GetContext() : nullptr);
  CXFA_Node* node = context ? context->GetEventTargetNode() : nullptr;
  if (!node) return nullptr;
  CXFA_WidgetData* data =
      XFA_GetViewWidgetDataOfNode(context->GetDocView(), CXFA_ScriptNodeRef::CreateForNode(node));
  // The view may have made new widget data for the same node: follow it.
  if (data && data != context->GetEventInfo()->target) context->SetEventTarget(data);
  return data;
}

bool XFA_SetEventTarget(CXFA_ScriptRunner* runner, CXFA_WidgetData* data) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_EventParam* param = context ? context->GetEventInfo() : nullptr;
  if (!param) return false;
  if (auto* own = dynamic_cast<CXFA_DocScriptContext*>(context))
    own->SetEventTarget(data);
  else
    param->target = data;
  return true;
}

bool XFA_ExecuteNodeEvent(int32_t code, CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  CXFA_WidgetData* data = XFA_GetViewWidgetDataOfNode(view, node);
  if (!handler || !data) return false;
  // A script that runs its own event again (or two that run each other's)
  // would otherwise recurse until the stack overflows.
  CXFA_FormDocument* document = view->GetDocument();
  const void* key = document ? static_cast<const void*>(document) : view;
  if (xsr::NestedRun::Depth(key) >= XFA_MAX_NESTED_EVENT_RUNS) return false;
  const xsr::NestedRun run(key);
  CXFA_EventParam param;
  param.type = code;
  param.flag = 1;
  param.target = data;
  const int32_t answer = handler->ProcessEvent(data, &param);
  // A calculation reports -1 also when it ran without dependents; only
  // calculations switched off by the host did not run. Any other event
  // answers -1 when the node has no script for it, which is no failure:
  // a script may run a neighbour's events without knowing which it has.
  if (code == XFA_EVENT_Calculate) return answer != -2;
  return answer != 0;
}

int XFA_CompareScriptObjects(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* a,
                             CXFA_ScriptEngineObject* b, int* out) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  auto* first = runtime && a ? static_cast<CXFA_SOMObjectHolder*>(runtime->GetPrivate(a)) : nullptr;
  auto* second =
      runtime && b ? static_cast<CXFA_SOMObjectHolder*>(runtime->GetPrivate(b)) : nullptr;
  bool same = false;
  if (first && first == second) {
    same = true;
  } else if (first && second) {
    CXFA_SOMObject* one = first->GetObject();
    CXFA_SOMObject* two = second->GetObject();
    same = one && two && !one->IsDetached() && !two->IsDetached() && first->IsSameNode(second);
  }
  if (out) *out = same ? 1 : 0;
  return 1;
}

void XFA_GetScriptObjectNode(CXFA_ScriptNodeRef& out, CXFA_ScriptRunner* runner,
                             CXFA_ScriptEngineObject* object) {
  out.Release();
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  auto* holder =
      runtime && object ? static_cast<CXFA_SOMObjectHolder*>(runtime->GetPrivate(object)) : nullptr;
  CXFA_SOMObject* native = holder ? holder->GetObject() : nullptr;
  if (native) native->GetNode(out);
}

const char16_t* XFA_GetBuiltInScriptErrorText(int32_t number) {
  for (const xsr::TextRow& row : xsr::kXFA_ScriptErrorTexts) {
    if (row.number == number) return row.text;
  }
  return nullptr;
}

void XFA_GetScriptErrorText(CXFA_ScriptRunner* runner, int32_t number, CKL_WideString& out) {
  out.Empty();
  IXFA_AppProvider* host = xsr::HostOf(runner);
  if (!host) return;
  host->LoadString(number, out);
  const char16_t* built_in = XFA_GetBuiltInScriptErrorText(number);
  if (out.IsEmpty() || !built_in) return;
  // A translated text is filled with the built-in text's arguments; with
  // other conversions that would read arguments that are not there.
  const auto expected = xsr::Conversions(built_in);
  if (expected.empty()) return;
  if (xsr::Conversions(xsr::View(out)) != expected) out = CKL_WideString(built_in);
}

void XFA_FormatScriptErrorText(CXFA_ScriptRunner* runner, int32_t number,
                               const CKL_WideString& argument, CKL_WideString& out) {
  CKL_WideString format;
  XFA_GetScriptErrorText(runner, number, format);
  std::u16string text;
  const std::u16string_view pattern = xsr::View(format);
  bool filled = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == u'%') {
        text.push_back(u'%');
        ++i;
        continue;
      }
      if (pattern[i + 1] == u's' && !filled) {
        text.append(xsr::View(argument));
        filled = true;
        ++i;
        continue;
      }
    }
    text.push_back(pattern[i]);
  }
  out = CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

bool XFA_IsValueNode(const CXFA_ScriptNodeRef& node) {
  if (node.IsNull()) return false;
  CKL_WideString name;
  node.GetClassName(name);
  const std::u16string_view text = xsr::View(name);
  for (const char16_t* value_class : xsr::kValueClasses) {
    if (text == value_class) return true;
  }
  return false;
}

bool XFA_AssignValueToNodes(CXFA_ScriptRunner* runner, const std::vector<CXFA_ScriptNode*>& nodes,
                            const CXFA_ScriptArg& value, CKL_WideString& error) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  if (xsr::LanguageOf(runtime) == XFA_SCRIPTLANG_JavaScript) return true;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  const int32_t type = value.GetType();
  const bool empty = type == XFA_SCRIPTVALUE_Object || type == XFA_SCRIPTVALUE_Null ||
                     type == XFA_SCRIPTVALUE_Undefined;
  for (CXFA_ScriptNode* raw : nodes) {
    if (!raw) continue;
    const CXFA_ScriptNodeRef node = xsr::Share(raw);
    if (!XFA_IsValueNode(node)) {
      CKL_WideString first;
      CKL_WideString last;
      CKL_WideString name;
      XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_InvalidPropertySet, first);
      XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_NoDefaultProperty, last);
      node.GetClassName(name);
      error = first + name + last;
      return false;
    }
    xsr::Record(context, node);
    if (empty && node.GetElementType() == xsr::kElementDraw) continue;
    const CKL_WideString text = value.ToString();
    node.SetString(CKL_WideStringView(text));
  }
  return true;
}

void XFA_ReturnNodesAsObjects(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& result,
                              const std::vector<CXFA_ScriptNode*>& nodes) {
  if (nodes.empty()) return;
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!runtime) return;
  if (nodes.size() == 1) {
    const CXFA_ScriptNodeRef node = xsr::Share(nodes.front());
    if (node.IsNull()) return;
    xsr::Record(context, node);
    if (CXFA_ScriptEngineObject* object = XFA_NewScriptObject(runner, node)) {
      result.SetObject(object);
      object->Release();
    }
    return;
  }
  CXFA_ScriptArray* array = runtime->NewArray();
  if (!array) return;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const CXFA_ScriptNodeRef node = xsr::Share(nodes[i]);
    xsr::Record(context, node);
    CXFA_ScriptEngineObject* object = node.IsNull() ? nullptr : XFA_NewScriptObject(runner, node);
    // A node without an object keeps its slot, so indexes match the nodes.
    CXFA_ScriptValue* element = object ? runtime->NewObjectValue(object) : runtime->NewNull();
    if (element) {
      array->SetAt(static_cast<int32_t>(i), element);
      element->Release();
    }
    if (object) object->Release();
  }
  result.SetArray(array);
  array->Release();
}
