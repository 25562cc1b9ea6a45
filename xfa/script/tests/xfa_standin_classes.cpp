#include "xfa/script/tests/xfa_standin_classes.h"

#include <cstdlib>
#include <memory>

#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/xfa_somclassregistry.h"

namespace xfa_standin {

const char16_t* const kStandInNames[9] = {u"XFA_SOMGlobal",  u"XFA_SOMObject", u"XFA_SOMNode",
                                          u"XFA_SOMSubform", u"XFA_SOMField",  u"XFA_SOMForm",
                                          u"XFA_SOMXfa",     u"XFA_SOMHost",   u"XMLData"};

std::vector<std::string> g_log;
// The node each native object stands for; freed by Uninstall, since the
// engine does not destroy every object it made (a run's this object).
std::vector<std::unique_ptr<CXFA_ScriptNodeRef>> g_holders;

std::string Utf8(const CKL_WideString& text) { return xfa_script_test::Narrow(text); }
std::string Utf8(const char16_t* text) { return Utf8(CKL_WideString(text)); }

CXFA_ScriptNodeRef* HolderOf(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* object) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  return runtime ? static_cast<CXFA_ScriptNodeRef*>(runtime->GetPrivate(object)) : nullptr;
}

std::string NameOf(const CXFA_ScriptNodeRef& node) {
  CKL_WideString name;
  node.GetNamedValue(u"name", name);
  return Utf8(name);
}

void Touch(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node) {
  CXFA_ScriptContext* context = runner->GetContext();
  if (context && context->GetAccessedNodeList()) context->GetAccessedNodeList()->push_back(node);
}

int Construct(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* object,
              CXFA_ScriptEngineObject* /*second*/) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!context) return 0;
  auto holder = std::make_unique<CXFA_ScriptNodeRef>();
  context->GetPendingNode(*holder);
  CKL_WideString class_name;
  object->GetClassName(class_name);
  g_log.push_back("construct " + Utf8(class_name) + " " + NameOf(*holder));
  runner->GetRuntime()->SetPrivate(object, holder.get());
  g_holders.push_back(std::move(holder));
  return 1;
}

int Destroy(CXFA_ScriptEngineObject* /*object*/, CXFA_ScriptRuntime* /*runtime*/) { return 1; }

int GetName(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
            CXFA_ScriptValue* /*error*/, const KL_WCHAR* /*name*/) {
  CXFA_ScriptNodeRef* node = HolderOf(runner, self);
  if (!node) return 0;
  const std::string name = NameOf(*node);
  g_log.push_back("get name " + name);
  value->SetString(CKL_WideString::FromUTF8(name.c_str()));
  return 1;
}

int GetRawValue(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
                CXFA_ScriptValue* /*error*/, const KL_WCHAR* /*name*/) {
  CXFA_ScriptNodeRef* node = HolderOf(runner, self);
  if (!node || node->IsNull()) return 0;
  CKL_WideString text;
  node->GetString(text);
  g_log.push_back("get rawValue " + NameOf(*node));
  Touch(runner, *node);
  value->SetString(text);
  return 1;
}

int SetRawValue(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
                CXFA_ScriptValue* /*error*/, const KL_WCHAR* /*name*/) {
  CXFA_ScriptNodeRef* node = HolderOf(runner, self);
  if (!node || node->IsNull()) return 0;
  CKL_WideString text;
  value->ToString(text);
  g_log.push_back("set rawValue " + NameOf(*node) + " " + Utf8(text));
  Touch(runner, *node);
  node->SetString(text);
  return 1;
}

// A member whose read always fails with a script error.
int GetFailing(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* /*self*/,
               CXFA_ScriptValue* /*value*/, CXFA_ScriptValue* error, const KL_WCHAR* /*name*/) {
  g_log.push_back("get x");
  runner->GetRuntime()->ReportError(error, u"node.x", u"message");
  return 0;
}

// A method that always fails with a script error.
int Fail(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* /*self*/, CXFA_ScriptValue* /*result*/,
         int /*argc*/, CXFA_ScriptValue* const* /*argv*/, CXFA_ScriptValue* error) {
  g_log.push_back("call fail");
  runner->GetRuntime()->ReportError(error, u"node.fail", u"message");
  return 0;
}

int Count(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* result,
          int argc, CXFA_ScriptValue* const* argv, CXFA_ScriptValue* /*error*/) {
  CXFA_ScriptNodeRef* node = HolderOf(runner, self);
  g_log.push_back("call addUp " + std::to_string(argc));
  double sum = 0;
  for (int i = 0; i < argc; ++i) sum += argv[i]->ToNumber();
  result->SetNumber(sum + (node ? node->CountChildren(nullptr, 0) : 0));
  return 1;
}

int Has(CXFA_ScriptRunner* /*runner*/, CXFA_ScriptEngineObject* /*self*/, const KL_WCHAR* name) {
  const std::u16string_view text(name);
  // Declared members are answered by their callbacks.
  return text != u"name" && text != u"rawValue" && text != u"x" && text != u"addUp" &&
         text != u"fail";
}

// The value a node gives as a plain value: its number, else its text.
void PlainValue(const CXFA_ScriptNodeRef& node, CXFA_ScriptValue* value) {
  CKL_WideString text;
  node.GetString(text);
  const std::string narrow = Utf8(text);
  char* end = nullptr;
  const double number = std::strtod(narrow.c_str(), &end);
  if (!narrow.empty() && end && *end == 0)
    value->SetNumber(number);
  else
    value->SetString(text);
}

// An object of the node's binding class (the node is the pending node
// while it is made); null when the class is not defined.
CXFA_ScriptEngineObject* ObjectFor(CXFA_ScriptRunner* runner, CXFA_ScriptNode* node) {
  CXFA_ScriptRuntime* runtime = runner->GetRuntime();
  CXFA_ScriptContext* context = runner->GetContext();
  node->Retain();
  CXFA_ScriptNodeRef handle(node);
  CKL_WideString class_name;
  handle.GetClassName(class_name);
  XFA_MakeSOMClassName(class_name);
  int32_t id = runtime->FindClass(static_cast<const KL_WCHAR*>(class_name));
  if (id < 0) id = runtime->FindClass(u"XFA_SOMNode");
  if (id < 0) return nullptr;
  CXFA_ScriptNodeRef previous;
  context->GetPendingNode(previous);
  context->SetPendingNode(handle);
  CXFA_ScriptEngineObject* object = runtime->NewObject(runner, id);
  context->SetPendingNode(previous);
  return object;
}

int DynamicGet(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
               CXFA_ScriptValue* /*error*/, const KL_WCHAR* name) {
  CXFA_ScriptNodeRef* node = HolderOf(runner, self);
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!node || node->IsNull() || !context) return 0;
  const std::u16string_view text(name);
  g_log.push_back("dynamic get " + Utf8(CKL_WideString(CKL_WideStringView(text))));
  if (text == u"{default}") {
    Touch(runner, *node);
    PlainValue(*node, value);
    return 1;
  }
  std::vector<CXFA_ScriptNode*> start{node->Get()};
  std::vector<CXFA_ScriptNode*> found;
  context->SetResolutionMode(XFA_RESOLVEMODE_FormCalc);
  if (context->ResolveObjects(start, text, found, XFA_RESOLVE_DynamicMember) <= 0) {
    XFA_ReleaseScriptNodeArray(found);
    XFA_ReleaseScriptNodeArray(*context->GetUpSearchStack());
    context->ResolveObjects(start, text, found, XFA_RESOLVE_DynamicMemberUp);
  }
  context->SetResolvedNodes(found);
  int answer = 0;
  if (found.size() == 1 && found[0]) {
    found[0]->Retain();
    Touch(runner, CXFA_ScriptNodeRef(found[0]));
    if (CXFA_ScriptEngineObject* object = ObjectFor(runner, found[0])) {
      value->SetObject(object);
      object->Release();
      answer = 1;
    }
  } else if (found.size() > 1) {
    CXFA_ScriptArray* array = runner->GetRuntime()->NewArray();
    for (size_t i = 0; array && i < found.size(); ++i) {
      if (!found[i]) continue;
      found[i]->Retain();
      Touch(runner, CXFA_ScriptNodeRef(found[i]));
      CXFA_ScriptEngineObject* object = ObjectFor(runner, found[i]);
      CXFA_ScriptValue* element = runner->GetRuntime()->NewObjectValue(object);
      if (element) {
        array->SetAt(static_cast<int32_t>(i), element);
        element->Release();
      }
      if (object) object->Release();
    }
    if (array) {
      value->SetArray(array);
      array->Release();
      answer = 1;
    }
  }
  XFA_ReleaseScriptNodeArray(found);
  return answer;
}

int DynamicPut(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
               CXFA_ScriptValue* /*error*/, const KL_WCHAR* name) {
  CXFA_ScriptNodeRef* node = HolderOf(runner, self);
  if (!node || node->IsNull()) return 0;
  if (std::u16string_view(name) != u"{default}") return 0;
  CKL_WideString text;
  value->ToString(text);
  g_log.push_back("dynamic put " + NameOf(*node) + " " + Utf8(text));
  node->SetString(text);
  return 1;
}

int32_t RegisterNamed(const char16_t* name, CXFA_ScriptRuntime* runtime, int32_t global) {
  g_log.push_back("register " + Utf8(name) + " " + std::to_string(global));
  const int32_t id = runtime->DefineClass(name, global, &Construct, &Destroy, nullptr);
  if (id < 0) return -1;
  if (runtime->DefineProperty(id, u"name", &GetName, nullptr) <= 0 ||
      runtime->DefineProperty(id, u"rawValue", &GetRawValue, &SetRawValue) <= 0 ||
      runtime->DefineProperty(id, u"x", &GetFailing, nullptr) <= 0 ||
      runtime->DefineMethod(id, u"addUp", &Count, 4) <= 0 ||
      runtime->DefineMethod(id, u"fail", &Fail, 0) <= 0 ||
      runtime->SetDynamicHandlers(id, &Has, &DynamicGet, &DynamicPut, nullptr) <= 0)
    return -1;
  return id;
}

template <int N>
int32_t RegisterStandIn(CXFA_ScriptRuntime* runtime, int32_t global, void* /*extra*/) {
  return RegisterNamed(kStandInNames[N], runtime, global);
}

constexpr XFA_SOMRegisterFunction kRegisters[9] = {
    &RegisterStandIn<0>, &RegisterStandIn<1>, &RegisterStandIn<2>,
    &RegisterStandIn<3>, &RegisterStandIn<4>, &RegisterStandIn<5>,
    &RegisterStandIn<6>, &RegisterStandIn<7>, &RegisterStandIn<8>};

void Install(bool with_xml_data) {
  for (int i = 0; i < 9; ++i) {
    if (!with_xml_data && std::u16string_view(kStandInNames[i]) == u"XMLData") continue;
    XFA_InstallSOMClass(XFA_SOMClassInfo{kStandInNames[i], kRegisters[i]});
  }
}

void Uninstall() {
  XFA_UninstallSOMClasses();
  g_holders.clear();
}

std::vector<std::string>& Log() { return g_log; }
void ClearLog() { g_log.clear(); }

}  // namespace xfa_standin
