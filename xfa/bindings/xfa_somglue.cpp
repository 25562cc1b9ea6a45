#include "xfa/bindings/xfa_somglue.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somglue {
namespace {

constexpr std::u16string_view kClassPrefix = u"XFA_SOM";
constexpr std::u16string_view kMemberPrefix = u"som_";

std::u16string_view Strip(const char16_t* literal, std::u16string_view prefix) {
  std::u16string_view text = literal ? std::u16string_view(literal) : std::u16string_view();
  if (text.substr(0, prefix.size()) == prefix) text.remove_prefix(prefix.size());
  return text;
}

void AppendView(CKL_WideString& out, std::u16string_view text, bool lower) {
  for (char16_t c : text) {
    if (lower && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    out += c;
  }
}

CKL_WideString Where(const char16_t* class_literal, std::u16string_view member, bool lower) {
  CKL_WideString out;
  AppendView(out, Strip(class_literal, kClassPrefix), lower);
  out += u'.';
  AppendView(out, member, false);
  return out;
}

// The native object of a global object resolves a free name from its node
// upwards at once: no first pass over the node's own children.
class XFA_SOMGlobalObject final : public CXFA_SOMObject {
 public:
  using CXFA_SOMObject::CXFA_SOMObject;
  int32_t ResolveDynamicMember(CXFA_ScriptRunner* runner, const CKL_WideString& name) override {
    CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
    if (context) {
      context->SetSecondPass(1);
      if (std::vector<CXFA_ScriptNode*>* stack = context->GetUpSearchStack()) {
        XFA_ReleaseScriptNodeArray(*stack);
        if (CXFA_ScriptNode* self = Node().Get()) {
          self->Retain();
          stack->push_back(self);
        }
      }
    }
    return ResolveChildByName(runner, name, Node(), XFA_RESOLVE_DynamicMemberUp);
  }
};

// The index of a subform or subform set among the instances of the
// nearest instance manager before it; 0 when that manager is not its own
// (or there is none).
int32_t InstanceIndexOf(CXFA_Node* node) {
  CXFA_Node* parent = node ? node->GetParent() : nullptr;
  if (!parent) return 0;
  CXFA_Node* manager = nullptr;
  for (CXFA_Node* child = parent->GetFirstChild(); child && child != node;
       child = child->GetNextSibling()) {
    if (child->GetKind() == XFA_NODEKIND_Form &&
        static_cast<CXFA_FormNode*>(child)->IsInstanceManager())
      manager = child;
  }
  if (!manager) return 0;
  const KL_INT32 count = CXFA_Node::CountInstances(manager);
  for (KL_INT32 index = 0; index < count; ++index) {
    if (CXFA_Node::GetInstanceAt(manager, index) == node) return index;
  }
  return 0;
}

}  // namespace

void Report(CXFA_ScriptRunner* runner, CXFA_ScriptValue* error, const CKL_WideString& where,
            const CKL_WideString& message) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  if (!error || !runtime) return;
  runtime->ReportError(error, where.IsEmpty() ? u"" : static_cast<const KL_WCHAR*>(where),
                       message.IsEmpty() ? u"" : static_cast<const KL_WCHAR*>(message));
}

void ReportException(CXFA_ScriptRunner* runner, CXFA_ScriptValue* error,
                     const CKL_WideString& where) noexcept {
  try {
    if (!error) return;
    CKL_WideString text;
    XFA_GetScriptErrorText(runner, 7, text);
    if (text.IsEmpty()) return;
    Report(runner, error, where, text);
  } catch (...) {
  }
}

int32_t AccessProperty(const XFA_SOMPropertyRecord& record, CXFA_SOMObject& self,
                       CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& arg,
                       CKL_WideString& error, XFA_SOMNativeAccessor native) {
  const CXFA_ScriptNodeRef& node = self.Node();
  switch (record.kind) {
    case XFA_SOMPropertyKind::kAttribute: {
      CXFA_ScriptNodeRef attribute;
      if (!node.IsNull()) node.GetNamedProperty(record.attribute, attribute);
      if (arg.IsSetting()) {
        CKL_WideString text;
        arg.GetString(text);
        if (!attribute.IsNull()) attribute.SetString(text);
      } else {
        CKL_WideString text;
        if (!attribute.IsNull()) attribute.GetString(text);
        arg.SetString(text);
      }
      return 1;
    }
    case XFA_SOMPropertyKind::kUnreachable:
      if (arg.IsGetting()) arg.SetString(CKL_WideString());
      return 1;
    case XFA_SOMPropertyKind::kContent: {
      if (arg.IsSetting()) {
        const int32_t type = arg.Arg().GetType();
        CKL_WideString text;
        if (type != XFA_SCRIPTVALUE_Object && type != XFA_SCRIPTVALUE_Null &&
            type != XFA_SCRIPTVALUE_Undefined)
          arg.GetString(text);
        if (!node.IsNull()) node.SetString(text);
      } else {
        CKL_WideString text;
        node.GetString(text);
        arg.SetString(text);
      }
      return 1;
    }
    case XFA_SOMPropertyKind::kValue: {
      CKL_WideString text;
      if (arg.IsSetting()) {
        arg.GetString(text);
        if (!node.IsNull()) node.SetString(text);
      } else {
        node.GetString(text);
        arg.SetString(text);
      }
      return 1;
    }
    case XFA_SOMPropertyKind::kInteger: {
      if (arg.IsSetting()) {
        double number = 0;
        arg.GetNumber(number);
        if (!node.IsNull()) node.SetInteger(XFA_SOMWrapInteger(number));
      } else {
        CKL_WideString text;
        if (!node.IsNull()) node.GetString(text);
        arg.SetInteger(XFA_SOMIntegerOfContent(text));
      }
      return 1;
    }
    case XFA_SOMPropertyKind::kBoolean: {
      if (arg.IsSetting()) {
        int32_t number = 0;
        arg.GetInteger(number);
        if (!node.IsNull()) node.SetInteger(number);
      } else {
        arg.SetBoolean(node.IsNull() ? false : node.GetBoolean());
      }
      return 1;
    }
    case XFA_SOMPropertyKind::kDecimal: {
      if (arg.IsSetting()) {
        double number = 0;
        arg.GetNumber(number);
        CKL_WideString text;
        if (!node.IsNull() && XFA_SOMDecimalText(number, text)) node.SetString(text);
      } else {
        CKL_WideString text;
        if (!node.IsNull()) node.GetString(text);
        arg.SetNumber(XFA_SOMDecimalNumber(text));
      }
      return 1;
    }
    case XFA_SOMPropertyKind::kInstanceIndex:
      // Writes are accepted and change nothing: an instance moves through
      // its manager, not by renumbering itself.
      if (arg.IsGetting()) arg.SetInteger(InstanceIndexOf(node.GetXFANode()));
      return 1;
    case XFA_SOMPropertyKind::kIntAttribute: {
      CXFA_ScriptNodeRef attribute;
      if (!node.IsNull()) node.GetNamedProperty(record.attribute, attribute);
      int32_t number = 0;
      if (arg.IsSetting()) {
        arg.GetInteger(number);
        if (!attribute.IsNull()) attribute.SetInteger(number);
      } else {
        if (!attribute.IsNull()) number = attribute.GetInteger();
        arg.SetInteger(number);
      }
      return 1;
    }
    case XFA_SOMPropertyKind::kBoolAttribute: {
      CXFA_ScriptNodeRef attribute;
      if (!node.IsNull()) node.GetNamedProperty(record.attribute, attribute);
      if (arg.IsSetting()) {
        int32_t number = 0;
        arg.GetInteger(number);
        if (!attribute.IsNull()) attribute.SetInteger(number);
      } else {
        arg.SetBoolean(attribute.IsNull() ? false : attribute.GetBoolean());
      }
      return 1;
    }
    case XFA_SOMPropertyKind::kReadOnlyInt:
    case XFA_SOMPropertyKind::kReadOnlyBool: {
      if (arg.IsSetting()) {
        XFA_SOMSetReadOnlyError(runner, record.member, error);
        return 0;
      }
      CXFA_ScriptNodeRef attribute;
      if (!node.IsNull()) node.GetNamedProperty(record.attribute, attribute);
      if (record.kind == XFA_SOMPropertyKind::kReadOnlyInt)
        arg.SetInteger(attribute.IsNull() ? 0 : attribute.GetInteger());
      else
        arg.SetBoolean(attribute.IsNull() ? false : attribute.GetBoolean());
      return 1;
    }
    case XFA_SOMPropertyKind::kReadOnly:
    case XFA_SOMPropertyKind::kReadOnlyContent: {
      if (arg.IsSetting()) {
        XFA_SOMSetReadOnlyError(runner, record.member, error);
        return 0;
      }
      CKL_WideString text;
      if (record.kind == XFA_SOMPropertyKind::kReadOnlyContent) {
        node.GetString(text);
      } else {
        CXFA_ScriptNodeRef attribute;
        if (!node.IsNull()) node.GetNamedProperty(record.attribute, attribute);
        if (!attribute.IsNull()) attribute.GetString(text);
      }
      arg.SetString(text);
      return 1;
    }
    case XFA_SOMPropertyKind::kRefuse:
      return 0;
    case XFA_SOMPropertyKind::kSpecial:
      return record.special ? record.special(self, runner, arg, error) : 0;
    case XFA_SOMPropertyKind::kNative:
      return native && native(runner, arg, error, node) ? 1 : 0;
  }
  return 0;
}

int32_t PropertyThunk(const XFA_SOMPropertyRecord& record, XFA_SOMNativeAccessor native,
                      bool setting, CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                      CXFA_ScriptValue* value, CXFA_ScriptValue* error) {
  try {
    CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
    CXFA_SOMObject* object = XFA_SOMNativeOf(runner, self);
    CKL_WideString message;
    if (object) {
      CXFA_ScriptPropertyArg arg(runtime, CXFA_ScriptArg(runtime, value));
      if (setting)
        arg.MarkSetting();
      else
        arg.MarkGetting();
      if (AccessProperty(record, *object, runner, arg, message, native)) return 1;
    }
    Report(runner, error, XFA_SOMPropertyWhere(record.classLiteral, record.nativeLiteral), message);
    return 0;
  } catch (...) {
    try {
      ReportException(runner, error,
                      XFA_SOMPropertyWhere(record.classLiteral, record.nativeLiteral));
    } catch (...) {
    }
    return 0;
  }
}

int32_t MethodThunk(const XFA_SOMMethodRecord& record, XFA_SOMNativeMethod native,
                    CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                    CXFA_ScriptValue* result, int argc, CXFA_ScriptValue* const* argv,
                    CXFA_ScriptValue* error) {
  try {
    CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
    CXFA_SOMObject* object = XFA_SOMNativeOf(runner, self);
    CKL_WideString message;
    if (object) {
      if (record.kind == XFA_SOMMethodKind::kStub) return 1;
      // Every argument the engine passes is kept, also beyond the maximum;
      // a lost one throws and ends the call before the native runs.
      CXFA_ScriptArgList args;
      for (int i = 0; i < argc; ++i) args.Add(CXFA_ScriptArg(runtime, argv ? argv[i] : nullptr));
      CXFA_ScriptArg slot(runtime, result);
      bool done = false;
      if (record.kind == XFA_SOMMethodKind::kSpecial)
        done = record.special && record.special(*object, runner, args, slot, message);
      else
        done = native && native(*object, runner, args, slot, message);
      if (done) return 1;
    }
    Report(runner, error, XFA_SOMMethodWhere(record.classLiteral, record.nativeLiteral), message);
    return 0;
  } catch (...) {
    try {
      ReportException(runner, error, XFA_SOMMethodWhere(record.classLiteral, record.nativeLiteral));
    } catch (...) {
    }
    return 0;
  }
}

bool DeclaresProperty(const XFA_SOMClassDescriptor* cls, std::u16string_view name) {
  for (; cls; cls = cls->base) {
    for (const XFA_SOMPropertySpec& property : cls->properties) {
      if (name == property.name) return true;
    }
  }
  return false;
}

// A declared property is never a dynamic member: an engine that asks
// here before it looks at the class's own table (FormCalc does) then
// reaches the property's thunks, not a SOM lookup of the same name that
// would find the attribute and drop a write to it.
int HasProperty(const XFA_SOMHandlerRecord& record, CXFA_ScriptRunner* runner,
                CXFA_ScriptEngineObject* self, const KL_WCHAR* name) {
  try {
    CXFA_SOMObject* object = XFA_SOMNativeOf(runner, self);
    if (!object || !name) return 0;
    if (DeclaresProperty(record.cls, name)) return 0;
    return object->ResolveDynamicMember(runner, CKL_WideString(name)) != 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int GetProperty(const XFA_SOMHandlerRecord& record, CXFA_ScriptRunner* runner,
                CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value, CXFA_ScriptValue* error,
                const KL_WCHAR* name) {
  try {
    CXFA_SOMObject* object = XFA_SOMNativeOf(runner, self);
    if (!object || !name) return 0;
    CXFA_ScriptRuntime* runtime = runner->GetRuntime();
    CXFA_ScriptPropertyArg arg(runtime, CXFA_ScriptArg(runtime, value));
    arg.MarkGetting();
    CKL_WideString message;
    return object->AccessDynamicMember(runner, CKL_WideString(name), arg, message) ? 1 : 0;
  } catch (...) {
    try {
      ReportException(runner, error,
                      XFA_SOMHandlerWhere(record.classLiteral, name, u" GetProperty"));
    } catch (...) {
    }
    return 0;
  }
}

int PutProperty(const XFA_SOMHandlerRecord& record, CXFA_ScriptRunner* runner,
                CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value, CXFA_ScriptValue* error,
                const KL_WCHAR* name) {
  try {
    CXFA_SOMObject* object = XFA_SOMNativeOf(runner, self);
    if (!object || !name) return 0;
    CXFA_ScriptRuntime* runtime = runner->GetRuntime();
    CXFA_ScriptPropertyArg arg(runtime, CXFA_ScriptArg(runtime, value));
    arg.MarkSetting();
    CKL_WideString message;
    if (object->AccessDynamicMember(runner, CKL_WideString(name), arg, message)) return 1;
    Report(runner, error, XFA_SOMHandlerWhere(record.classLiteral, name, u" PutProperty"), message);
    return 0;
  } catch (...) {
    try {
      ReportException(runner, error,
                      XFA_SOMHandlerWhere(record.classLiteral, name, u" PutProperty"));
    } catch (...) {
    }
    return 0;
  }
}

int DynamicCall(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, const KL_WCHAR* name) {
  try {
    CXFA_SOMObject* object = XFA_SOMNativeOf(runner, self);
    if (!object || !name) return 0;
    CKL_WideString ignored;
    return object->OnDynamicCallback(runner, CKL_WideString(name), ignored) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int Construct(const XFA_SOMHandlerRecord& record, CXFA_ScriptRunner* runner,
              CXFA_ScriptEngineObject* object) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  if (!runtime || !object) return 0;
  CXFA_SOMObjectHolder* holder = nullptr;
  try {
    holder = new CXFA_SOMObjectHolder(runtime->FindClass(record.classLiteral));
    if (record.global)
      holder->SetObject(new XFA_SOMGlobalObject(holder));
    else
      holder->SetObject(new CXFA_SOMObject(holder));
  } catch (...) {
    delete holder;
    return 0;
  }
  runtime->SetPrivate(object, holder);
  runtime->SetCompareCallback(object, &XFA_CompareScriptObjects);
  try {
    holder->Bind(runner);
  } catch (...) {
  }
  return 1;
}

int Destroy(CXFA_ScriptEngineObject* object, CXFA_ScriptRuntime* runtime) {
  if (!runtime || !object) return 1;
  auto* holder = static_cast<CXFA_SOMObjectHolder*>(runtime->GetPrivate(object));
  if (!holder) return 1;
  runtime->SetPrivate(object, nullptr);
  delete holder;
  return 1;
}

}  // namespace xfa_somglue

CKL_WideString XFA_SOMPropertyWhere(const char16_t* class_literal, const char16_t* native_literal) {
  return xfa_somglue::Where(class_literal,
                            xfa_somglue::Strip(native_literal, xfa_somglue::kMemberPrefix), true);
}

CKL_WideString XFA_SOMMethodWhere(const char16_t* class_literal, const char16_t* native_literal) {
  return xfa_somglue::Where(class_literal,
                            xfa_somglue::Strip(native_literal, xfa_somglue::kMemberPrefix), false);
}

CKL_WideString XFA_SOMHandlerWhere(const char16_t* class_literal, const KL_WCHAR* name,
                                   const char16_t* suffix) {
  CKL_WideString out =
      xfa_somglue::Where(class_literal, name ? std::u16string_view(name) : u"", true);
  out += suffix;
  return out;
}

void XFA_SOMSetReadOnlyError(CXFA_ScriptRunner* runner, std::u16string_view name,
                             CKL_WideString& error) {
  CKL_WideString text;
  XFA_GetScriptErrorText(runner, 8, text);
  error = text;
  for (char16_t c : name) error += c;
  XFA_GetScriptErrorText(runner, 9, text);
  error += text;
}

CXFA_SOMObject* XFA_SOMNativeOf(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  if (!runtime || !self) return nullptr;
  auto* holder = static_cast<CXFA_SOMObjectHolder*>(runtime->GetPrivate(self));
  return holder ? holder->GetObject() : nullptr;
}

void XFA_SOMCollectProperties(const XFA_SOMClassDescriptor& cls, XFA_SOMPropertyList& list) {
  for (const XFA_SOMClassDescriptor* c = &cls; c; c = c->base) {
    for (const XFA_SOMPropertySpec& spec : c->properties) list.push_back(&spec);
  }
}

void XFA_SOMCollectMethods(const XFA_SOMClassDescriptor& cls, XFA_SOMMethodList& list) {
  for (const XFA_SOMClassDescriptor* c = &cls; c; c = c->base) {
    for (const XFA_SOMMethodSpec& spec : c->methods) list.push_back(&spec);
  }
}

namespace xfa_somglue {
namespace {

// The inherited members of one class, flattened once per process.
struct InheritedMembers {
  XFA_SOMPropertyList properties;
  XFA_SOMMethodList methods;
};

struct InheritedCache {
  std::mutex mutex;
  std::unordered_map<const XFA_SOMClassDescriptor*, std::unique_ptr<InheritedMembers>> lists;
};

InheritedCache& Cache() {
  static InheritedCache cache;
  return cache;
}

// Borrowed until XFA_SOMForgetInheritedMembers; null when the lists could
// not grow (nothing is kept then, so a later registration tries again).
const InheritedMembers* InheritedOf(const XFA_SOMClassDescriptor& cls) {
  InheritedCache& cache = Cache();
  try {
    std::lock_guard<std::mutex> lock(cache.mutex);
    std::unique_ptr<InheritedMembers>& entry = cache.lists[&cls];
    if (!entry) {
      auto members = std::make_unique<InheritedMembers>();
      if (cls.base) {
        XFA_SOMCollectProperties(*cls.base, members->properties);
        XFA_SOMCollectMethods(*cls.base, members->methods);
      }
      entry = std::move(members);
    }
    return entry.get();
  } catch (const std::bad_alloc&) {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.lists.find(&cls);
    if (it != cache.lists.end() && !it->second) cache.lists.erase(it);
    return nullptr;
  }
}

}  // namespace
}  // namespace xfa_somglue

void XFA_SOMForgetInheritedMembers() {
  xfa_somglue::InheritedCache& cache = xfa_somglue::Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.lists.clear();
}

namespace xfa_somglue {
namespace {

int32_t DefineClassOf(CXFA_ScriptRuntime* runtime, const void* identity, int32_t object_type,
                      void* extra) {
  const auto& cls = *static_cast<const XFA_SOMClassDescriptor*>(identity);
  // The inherited members come flattened before anything is defined: lists
  // that cannot grow end the registration instead of leaving a member out.
  const InheritedMembers* inherited = InheritedOf(cls);
  if (!inherited) return -1;
  const int32_t id = runtime->DefineClass(cls.name, object_type, cls.construct, cls.destroy, extra);
  if (id < 0) return -1;
  for (const XFA_SOMPropertySpec& spec : cls.properties) {
    if (runtime->DefineProperty(id, spec.name, spec.getter, spec.setter) < 0) return -1;
  }
  for (const XFA_SOMMethodSpec& spec : cls.methods) {
    if (runtime->DefineMethod(id, spec.name, spec.method, spec.maxArguments) < 0) return -1;
  }
  if (runtime->SetDynamicHandlers(id, cls.has, cls.get, cls.put, cls.call) < 0) return -1;
  for (const XFA_SOMPropertySpec* spec : inherited->properties) {
    if (runtime->DefineProperty(id, spec->name, spec->getter, spec->setter) < 0) return -1;
  }
  for (const XFA_SOMMethodSpec* spec : inherited->methods) {
    if (runtime->DefineMethod(id, spec->name, spec->method, spec->maxArguments) < 0) return -1;
  }
  return id;
}

}  // namespace
}  // namespace xfa_somglue

// A descriptor is static and never changes, so a runtime may define the
// class once for the process.
int32_t XFA_SOMRegisterClass(const XFA_SOMClassDescriptor& cls, CXFA_ScriptRuntime* runtime,
                             int32_t object_type, void* extra) {
  if (!runtime) return -1;
  return runtime->DefineStaticClass(&cls, object_type, extra, &xfa_somglue::DefineClassOf);
}

// The stored text of a decimal written from a script. Stored files hold
// thousandths scaled by the float just below 1000 and truncated, printed
// through the single-precision 0.001, so a written 2 reads back as 1.999.
// Amounts beyond what a packed measurement holds take the same arithmetic
// in 64 bits; a number without thousandths in that range (NaN, the
// infinities, huge values) stores nothing.
bool XFA_SOMDecimalText(double number, CKL_WideString& text) {
  const double scaled = number * static_cast<double>(999.99994f);
  if (!std::isfinite(scaled) || scaled >= 9223372036854775807.0 || scaled < -9223372036854775808.0)
    return false;
  const auto thousandths = static_cast<int64_t>(scaled);
  text.Format(u"%f", static_cast<double>(thousandths) * static_cast<double>(0.001f));
  return true;
}

// The measurement parse's arithmetic (single precision, truncated,
// saturated to 32 bits) without packing the thousandths into a
// measurement's 28 bits: a stored amount above 134,217.727 would read back
// with the wrong sign.
double XFA_SOMDecimalNumber(const CKL_WideString& content) {
  const char16_t* text = content;
  KL_INT32 length = content.GetLength();
  if (length > 0 && text[0] == u'=') {
    ++text;
    --length;
  }
  if (length <= 0) return 0;
  const KL_FLOAT scaled = KL_WideStringToFloat(text, length, nullptr) * 999.99994f;
  KL_INT32 thousandths = 0;
  if (scaled >= 2147483520.0f)
    thousandths = INT32_MAX;
  else if (scaled <= -2147483648.0f)
    thousandths = INT32_MIN;
  else if (scaled == scaled)
    thousandths = static_cast<KL_INT32>(scaled);
  return static_cast<double>(thousandths) * static_cast<double>(0.001f);
}

int32_t XFA_SOMWrapInteger(double number) {
  if (!std::isfinite(number)) return 0;
  // fmod is exact, so every integral double keeps its low 32 bits.
  const auto low = static_cast<int64_t>(std::fmod(std::trunc(number), 4294967296.0));
  return static_cast<int32_t>(static_cast<uint32_t>(low));
}

int32_t XFA_SOMIntegerOfContent(const CKL_WideString& content) {
  const std::u16string_view text(static_cast<const char16_t*>(content),
                                 static_cast<size_t>(content.GetLength()));
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  uint32_t value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
    value = value * 10u + static_cast<uint32_t>(text[at] - u'0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}
