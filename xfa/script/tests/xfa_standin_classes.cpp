#include "xfa/script/tests/xfa_standin_classes.h"

#include <cstdlib>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somnatives.h"
#include "xfa/script/methods/xfa_somruntime.h"
#include "xfa/script/xfa_somclassregistry.h"

namespace xfa_standin {

const char16_t* const kStandInNames[kStandInCount] = {u"XFA_SOMGlobal",
                                                      u"XFA_SOMObject",
                                                      u"XFA_SOMNode",
                                                      u"XFA_SOMSubform",
                                                      u"XFA_SOMField",
                                                      u"XFA_SOMForm",
                                                      u"XFA_SOMXfa",
                                                      u"XFA_SOMHost",
                                                      u"XFA_SOMDraw",
                                                      u"XFA_SOMExclGroup",
                                                      u"XFA_SOMArea",
                                                      u"XFA_SOMScript",
                                                      u"XFA_SOMList",
                                                      u"XFA_SOMDataValue",
                                                      u"XFA_SOMDataGroup",
                                                      u"XFA_SOMDataModel",
                                                      u"XFA_SOMLayout",
                                                      u"XFA_SOMFont",
                                                      u"XMLData",
                                                      u"XFA_SOMInstanceManager",
                                                      u"XFA_SOMEventPseudoModel"};

std::vector<std::string> g_log;
// Every holder a construct made and no destroy freed yet; the engine does
// not destroy every object it made (a run's this object).
std::unordered_set<CXFA_SOMObjectHolder*> g_holders;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}
std::string Utf8(const char16_t* text) { return Utf8(CKL_WideString(text)); }

CXFA_SOMObject* ObjectOf(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* object) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  auto* holder =
      runtime ? static_cast<CXFA_SOMObjectHolder*>(runtime->GetPrivate(object)) : nullptr;
  return holder && g_holders.count(holder) ? holder->GetObject() : nullptr;
}

const CXFA_ScriptNodeRef* NodeOf(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* object) {
  CXFA_SOMObject* native = ObjectOf(runner, object);
  return native ? &native->Node() : nullptr;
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

void Report(CXFA_ScriptRunner* runner, CXFA_ScriptValue* error, const char16_t* where,
            const CKL_WideString& message) {
  runner->GetRuntime()->ReportError(
      error, where, message.IsEmpty() ? u"" : static_cast<const KL_WCHAR*>(message));
}

int Construct(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* object,
              CXFA_ScriptEngineObject* /*second*/) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  if (!runtime || !runner->GetContext()) return 0;
  CKL_WideString class_name;
  object->GetClassName(class_name);
  auto* holder = new CXFA_SOMObjectHolder(runtime->FindClass(class_name));
  holder->SetObject(new CXFA_SOMObject(holder));
  g_holders.insert(holder);
  runtime->SetPrivate(object, holder);
  runtime->SetCompareCallback(object, &XFA_CompareScriptObjects);
  holder->Bind(runner);
  const CXFA_SOMObject* native = holder->GetObject();
  g_log.push_back("construct " + Utf8(class_name) + " " +
                  (native->IsDetached() ? std::string("(list)") : NameOf(native->Node())));
  return 1;
}

int Destroy(CXFA_ScriptEngineObject* object, CXFA_ScriptRuntime* runtime) {
  auto* holder =
      runtime ? static_cast<CXFA_SOMObjectHolder*>(runtime->GetPrivate(object)) : nullptr;
  if (!holder || !g_holders.erase(holder)) return 1;
  runtime->SetPrivate(object, nullptr);
  holder->AlwaysTrue();
  delete holder;
  return 1;
}

int GetName(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
            CXFA_ScriptValue* /*error*/, const KL_WCHAR* /*name*/) {
  const CXFA_ScriptNodeRef* node = NodeOf(runner, self);
  if (!node) return 0;
  const std::string name = NameOf(*node);
  g_log.push_back("get name " + name);
  value->SetString(CKL_WideString::FromUTF8(name.c_str()));
  return 1;
}

int GetRawValue(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
                CXFA_ScriptValue* /*error*/, const KL_WCHAR* /*name*/) {
  const CXFA_ScriptNodeRef* node = NodeOf(runner, self);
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
  const CXFA_ScriptNodeRef* node = NodeOf(runner, self);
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
  const CXFA_ScriptNodeRef* node = NodeOf(runner, self);
  g_log.push_back("call addUp " + std::to_string(argc));
  double sum = 0;
  for (int i = 0; i < argc; ++i) sum += argv[i]->ToNumber();
  result->SetNumber(sum + (node && !node->IsNull() ? node->CountChildren(nullptr, 0) : 0));
  return 1;
}

using ExecMethod = bool (CXFA_SOMObject::*)(CXFA_ScriptRunner*, CXFA_ScriptArgList&,
                                            CXFA_ScriptArg&, CKL_WideString&);

template <ExecMethod kMethod>
int Exec(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* result,
         int argc, CXFA_ScriptValue* const* argv, CXFA_ScriptValue* error) {
  CXFA_SOMObject* native = ObjectOf(runner, self);
  if (!native) return 0;
  CXFA_ScriptRuntime* runtime = runner->GetRuntime();
  CXFA_ScriptArgList args(runtime, argc, argv);
  CXFA_ScriptArg slot(runtime, result);
  CKL_WideString message;
  g_log.push_back("call exec " + NameOf(native->Node()));
  if ((native->*kMethod)(runner, args, slot, message)) return 1;
  Report(runner, error, u"exec", message);
  return 0;
}

// The tree's list properties: the children, the namesakes and the
// classmates of the node.
template <int32_t kKind>
int GetList(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
            CXFA_ScriptValue* /*error*/, const KL_WCHAR* /*name*/) {
  CXFA_SOMObject* native = ObjectOf(runner, self);
  if (!native || native->IsDetached()) return 0;
  CXFA_ScriptEngineObject* object = XFA_NewListScriptObject(
      runner, XFA_NewNodeListObject(kKind, native->Node(), runner->GetContext()));
  if (!object) return 0;
  value->SetObject(object);
  object->Release();
  return 1;
}

// "length" of a list object: the list answers with this run's context.
int GetLength(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
              CXFA_ScriptValue* /*error*/, const KL_WCHAR* /*name*/) {
  CXFA_SOMObject* native = ObjectOf(runner, self);
  CXFA_NodeList* list = native ? native->GetAttachedList() : nullptr;
  if (!list) return 0;
  value->SetNumber(list->Count(runner->GetContext()));
  return 1;
}

int Item(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* result,
         int argc, CXFA_ScriptValue* const* argv, CXFA_ScriptValue* /*error*/) {
  CXFA_SOMObject* native = ObjectOf(runner, self);
  CXFA_NodeList* list = native ? native->GetAttachedList() : nullptr;
  if (!list || argc != 1) return 0;
  CXFA_ScriptNodeRef node;
  list->Item(runner->GetContext(), node, argv[0]->ToInteger());
  CXFA_ScriptEngineObject* object = node.IsNull() ? nullptr : XFA_NewScriptObject(runner, node);
  if (object) {
    result->SetObject(object);
    object->Release();
  } else {
    result->SetNull();
  }
  return 1;
}

// The node behind an argument that is an object of a binding class.
CXFA_ScriptNodeRef ArgumentNode(CXFA_ScriptRunner* runner, CXFA_ScriptValue* value) {
  CXFA_ScriptNodeRef node;
  CXFA_ScriptEngineObject* object = value ? value->ToObject() : nullptr;
  if (!object) return node;
  XFA_GetScriptObjectNode(node, runner, object);
  object->Release();
  return node;
}

// "append" and "insert" of a list object.
template <int kArguments>
int ListEdit(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* /*result*/,
             int argc, CXFA_ScriptValue* const* argv, CXFA_ScriptValue* /*error*/) {
  CXFA_SOMObject* native = ObjectOf(runner, self);
  CXFA_NodeList* list = native ? native->GetAttachedList() : nullptr;
  if (!list || argc != kArguments) return 0;
  const CXFA_ScriptNodeRef node = ArgumentNode(runner, argv[0]);
  if (node.IsNull()) return 0;
  if (kArguments == 2)
    list->Insert(node, ArgumentNode(runner, argv[1]));
  else
    list->Append(node);
  return 1;
}

int ListRemove(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
               CXFA_ScriptValue* /*result*/, int argc, CXFA_ScriptValue* const* argv,
               CXFA_ScriptValue* /*error*/) {
  CXFA_SOMObject* native = ObjectOf(runner, self);
  CXFA_NodeList* list = native ? native->GetAttachedList() : nullptr;
  if (!list || argc != 1) return 0;
  list->Remove(ArgumentNode(runner, argv[0]));
  return 1;
}

// The binding classes whose natives each stand-in publishes: its own and
// those of the classes it stands in for as their base.
struct NativeHome {
  std::u16string_view standIn;
  std::u16string_view classes[4];
};
constexpr NativeHome kNativeHomes[] = {
    {u"XFA_SOMLayout", {u"XFA_SOMLayout"}},
    {u"XFA_SOMForm", {u"XFA_SOMForm", u"XFA_SOMModel", u"XFA_SOMTree"}},
    {u"XFA_SOMDataModel", {u"XFA_SOMModel", u"XFA_SOMTree"}},
    {u"XFA_SOMSubform", {u"XFA_SOMSubform", u"XFA_SOMContainer", u"XFA_SOMTree", u"XFA_SOMNode"}},
    {u"XFA_SOMField", {u"XFA_SOMField", u"XFA_SOMContainer", u"XFA_SOMTree", u"XFA_SOMNode"}},
    {u"XFA_SOMExclGroup",
     {u"XFA_SOMExclGroup", u"XFA_SOMContainer", u"XFA_SOMTree", u"XFA_SOMNode"}},
    {u"XFA_SOMDraw", {u"XFA_SOMContainer", u"XFA_SOMTree", u"XFA_SOMNode"}},
    {u"XFA_SOMHost", {u"XFA_SOMHost", u"XFA_SOMTree"}},
    {u"XFA_SOMInstanceManager", {u"XFA_SOMInstanceManager"}},
    {u"XFA_SOMEventPseudoModel", {u"XFA_SOMEventPseudoModel"}},
    {u"XFA_SOMXfa", {u"XFA_SOMTree"}},
};

// Whether the stand-in publishes the native member row.
bool Publishes(std::u16string_view stand_in, const XFA_SOMNativeMember& row) {
  for (const NativeHome& home : kNativeHomes) {
    if (home.standIn != stand_in) continue;
    for (std::u16string_view owner : home.classes) {
      if (!owner.empty() && owner == row.className) return true;
    }
  }
  return false;
}

bool PublishesMember(std::u16string_view stand_in, std::u16string_view member) {
  for (const XFA_SOMNativeMember& row : kXFA_SOMNativeMembers) {
    if (row.memberName == member && Publishes(stand_in, row)) return true;
  }
  return false;
}

template <size_t kRow>
int CallNative(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* result,
               int argc, CXFA_ScriptValue* const* argv, CXFA_ScriptValue* error) {
  constexpr const XFA_SOMNativeMember& row = kXFA_SOMNativeMembers[kRow];
  CXFA_SOMObject* native = ObjectOf(runner, self);
  if (!native) return 0;
  CXFA_ScriptRuntime* runtime = runner->GetRuntime();
  CXFA_ScriptArgList args(runtime, argc, argv);
  CXFA_ScriptArg slot(runtime, result);
  CKL_WideString message;
  g_log.push_back("native " + Utf8(row.memberName));
  if (row.method(*native, runner, args, slot, message)) return 1;
  Report(runner, error, row.memberName, message);
  return 0;
}

template <size_t kRow, bool kSetting>
int AccessNative(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
                 CXFA_ScriptValue* error, const KL_WCHAR* /*name*/) {
  constexpr const XFA_SOMNativeMember& row = kXFA_SOMNativeMembers[kRow];
  CXFA_SOMObject* native = ObjectOf(runner, self);
  if (!native) return 0;
  CXFA_ScriptRuntime* runtime = runner->GetRuntime();
  CXFA_ScriptPropertyArg slot(runtime, CXFA_ScriptArg(runtime, value));
  if (kSetting)
    slot.MarkSetting();
  else
    slot.MarkGetting();
  CKL_WideString message;
  g_log.push_back(std::string(kSetting ? "set " : "get ") + Utf8(row.memberName));
  if (row.accessor(runner, slot, message, native->Node())) return 1;
  Report(runner, error, row.memberName, message);
  return 0;
}

struct NativeCallbacks {
  XFA_ScriptMethodCallback method;
  XFA_ScriptPropertyCallback getter;
  XFA_ScriptPropertyCallback setter;
};

template <size_t... kRows>
constexpr std::array<NativeCallbacks, sizeof...(kRows)> MakeNativeCallbacks(
    std::index_sequence<kRows...>) {
  return {NativeCallbacks{&CallNative<kRows>, &AccessNative<kRows, false>,
                          &AccessNative<kRows, true>}...};
}

constexpr auto kNativeCallbacks =
    MakeNativeCallbacks(std::make_index_sequence<kXFA_SOMNativeMembers.size()>());

// The FormCalc engine takes a method's declared count as its maximum and
// asks for at least one argument unless that is 0; the natives that take
// none are declared so.
bool TakesNoArguments(std::u16string_view member) {
  for (std::u16string_view name :
       {u"absPageCount", u"absPageCountInBatch", u"pageCount", u"relayout", u"sheetCount",
        u"sheetCountInBatch", u"getDeltas", u"restore", u"evaluate", u"saveXML",
        u"documentCountInBatch", u"documentInBatch", u"getFocus", u"pageDown", u"pageUp",
        u"clearItems", u"emit", u"reset"}) {
    if (member == name) return true;
  }
  return false;
}

bool Declared(std::u16string_view name);

// Defines the natives the stand-in publishes; false when one is refused.
// The members a stand-in declares itself (the exec methods) keep its own,
// unless its members are its natives alone.
bool DefineNatives(CXFA_ScriptRuntime* runtime, int32_t id, std::u16string_view stand_in,
                   bool natives_alone = false) {
  for (size_t i = 0; i < kXFA_SOMNativeMembers.size(); ++i) {
    const XFA_SOMNativeMember& row = kXFA_SOMNativeMembers[i];
    if (!Publishes(stand_in, row) || (!natives_alone && Declared(row.memberName))) continue;
    const int32_t answer =
        row.method ? runtime->DefineMethod(id, row.memberName, kNativeCallbacks[i].method,
                                           TakesNoArguments(row.memberName) ? 0 : -1)
                   : runtime->DefineProperty(id, row.memberName, kNativeCallbacks[i].getter,
                                             kNativeCallbacks[i].setter);
    if (answer <= 0) return false;
  }
  return true;
}

bool Declared(std::u16string_view name) {
  for (const char16_t* member :
       {u"name", u"rawValue", u"x", u"addUp", u"fail", u"execEvent", u"execCalculate",
        u"execInitialize", u"execValidate", u"nodes", u"all", u"classAll", u"length", u"item"}) {
    if (name == member) return true;
  }
  return false;
}

int Has(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, const KL_WCHAR* name) {
  const std::u16string_view text(name);
  if (Declared(text)) return 0;
  CKL_WideString class_name;
  self->GetClassName(class_name);
  if (PublishesMember(std::u16string_view(static_cast<const char16_t*>(class_name),
                                          static_cast<size_t>(class_name.GetLength())),
                      text))
    return 0;
  if (text == u"{default}") return 1;
  CXFA_SOMObject* native = ObjectOf(runner, self);
  if (!native || native->IsDetached()) return 0;
  return native->ResolveDynamicMember(runner, CKL_WideString(name)) != 0;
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

int DynamicGet(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
               CXFA_ScriptValue* error, const KL_WCHAR* name) {
  CXFA_SOMObject* native = ObjectOf(runner, self);
  if (!native) return 0;
  const std::u16string_view text(name);
  g_log.push_back("dynamic get " + Utf8(name));
  if (text == u"{default}") {
    if (native->Node().IsNull()) return 0;
    Touch(runner, native->Node());
    PlainValue(native->Node(), value);
    return 1;
  }
  CXFA_ScriptRuntime* runtime = runner->GetRuntime();
  CXFA_ScriptPropertyArg slot(runtime, CXFA_ScriptArg(runtime, value));
  slot.MarkGetting();
  CKL_WideString message;
  if (native->AccessDynamicMember(runner, CKL_WideString(name), slot, message)) return 1;
  Report(runner, error, name, message);
  return 0;
}

int DynamicPut(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
               CXFA_ScriptValue* error, const KL_WCHAR* name) {
  CXFA_SOMObject* native = ObjectOf(runner, self);
  if (!native) return 0;
  const std::u16string_view text(name);
  if (text == u"{default}") {
    if (native->Node().IsNull()) return 0;
    CKL_WideString content;
    value->ToString(content);
    g_log.push_back("dynamic put " + NameOf(native->Node()) + " " + Utf8(content));
    native->Node().SetString(content);
    return 1;
  }
  g_log.push_back("dynamic put " + Utf8(name));
  CXFA_ScriptRuntime* runtime = runner->GetRuntime();
  CXFA_ScriptPropertyArg slot(runtime, CXFA_ScriptArg(runtime, value));
  slot.MarkSetting();
  CKL_WideString message;
  if (native->AccessDynamicMember(runner, CKL_WideString(name), slot, message)) return 1;
  Report(runner, error, name, message);
  return 0;
}

int32_t RegisterNamed(const char16_t* name, CXFA_ScriptRuntime* runtime, int32_t global) {
  g_log.push_back("register " + Utf8(name) + " " + std::to_string(global));
  const int32_t id = runtime->DefineClass(name, global, &Construct, &Destroy, nullptr);
  if (id < 0) return -1;
  if (std::u16string_view(name) == u"XFA_SOMList") {
    if (runtime->DefineProperty(id, u"length", &GetLength, nullptr) <= 0 ||
        runtime->DefineMethod(id, u"item", &Item, 1) <= 0 ||
        runtime->DefineMethod(id, u"append", &ListEdit<1>, 1) <= 0 ||
        runtime->DefineMethod(id, u"insert", &ListEdit<2>, 2) <= 0 ||
        runtime->DefineMethod(id, u"remove", &ListRemove, 1) <= 0)
      return -1;
    return id;
  }
  // The layout's members are its natives alone (its "x" is a method).
  if (std::u16string_view(name) == u"XFA_SOMLayout")
    return DefineNatives(runtime, id, name, true) ? id : -1;
  if (!DefineNatives(runtime, id, name)) return -1;
  if (runtime->DefineProperty(id, u"name", &GetName, nullptr) <= 0 ||
      runtime->DefineProperty(id, u"rawValue", &GetRawValue, &SetRawValue) <= 0 ||
      runtime->DefineProperty(id, u"x", &GetFailing, nullptr) <= 0 ||
      runtime->DefineProperty(id, u"nodes", &GetList<XFA_NODELIST_Children>, nullptr) <= 0 ||
      runtime->DefineProperty(id, u"all", &GetList<XFA_NODELIST_SameName>, nullptr) <= 0 ||
      runtime->DefineProperty(id, u"classAll", &GetList<XFA_NODELIST_SameClass>, nullptr) <= 0 ||
      runtime->DefineMethod(id, u"addUp", &Count, 4) <= 0 ||
      runtime->DefineMethod(id, u"fail", &Fail, 0) <= 0 ||
      runtime->DefineMethod(id, u"execEvent", &Exec<&CXFA_SOMObject::execEvent>, -1) <= 0 ||
      runtime->DefineMethod(id, u"execCalculate", &Exec<&CXFA_SOMObject::execCalculate>, 0) <= 0 ||
      runtime->DefineMethod(id, u"execInitialize", &Exec<&CXFA_SOMObject::execInitialize>, 0) <=
          0 ||
      runtime->DefineMethod(id, u"execValidate", &Exec<&CXFA_SOMObject::execValidate>, 0) <= 0 ||
      runtime->SetDynamicHandlers(id, &Has, &DynamicGet, &DynamicPut, nullptr) <= 0)
    return -1;
  return id;
}

template <int N>
int32_t RegisterStandIn(CXFA_ScriptRuntime* runtime, int32_t global, void* /*extra*/) {
  return RegisterNamed(kStandInNames[N], runtime, global);
}

template <int... N>
constexpr std::array<XFA_SOMRegisterFunction, sizeof...(N)> MakeRegisters(
    std::integer_sequence<int, N...>) {
  return {&RegisterStandIn<N>...};
}

constexpr auto kRegisters = MakeRegisters(std::make_integer_sequence<int, kStandInCount>());

void Install(bool with_xml_data) {
  for (int i = 0; i < kStandInCount; ++i) {
    if (!with_xml_data && std::u16string_view(kStandInNames[i]) == u"XMLData") continue;
    XFA_InstallSOMClass(XFA_SOMClassInfo{kStandInNames[i], kRegisters[i]});
  }
}

void Uninstall() {
  XFA_UninstallSOMClasses();
  for (CXFA_SOMObjectHolder* holder : g_holders) delete holder;
  g_holders.clear();
}

int LiveObjects() { return static_cast<int>(g_holders.size()); }

std::vector<std::string>& Log() { return g_log; }
void ClearLog() { g_log.clear(); }

}  // namespace xfa_standin
