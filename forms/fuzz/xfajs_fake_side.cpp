#include "forms/fuzz/xfajs_fake_side.h"

#include <new>

#include "base/ckl_widestring.h"
#include "forms/cxfa_jsruntime.h"
#include "js/api/cjs_scriptruntime.h"

namespace xfajs_fake {

namespace fake_natives {

FakeSide* g_side = nullptr;

void Log(const std::string& line) {
  if (g_side) g_side->log.push_back(line);
}

std::string NameText(const KL_WCHAR* name) { return name ? Utf8(name) : std::string(); }

std::string TextOf(CXFA_ScriptValue* value) {
  CKL_WideString text;
  if (value) value->ToString(text);
  return Utf8(std::u16string(static_cast<const char16_t*>(text), text.GetLength()));
}

CXFA_ScriptRuntime* RuntimeOf(CXFA_ScriptRunner* runner) {
  return runner ? runner->GetRuntime() : nullptr;
}

int32_t IdOfObject(CXFA_ScriptRuntime* runtime, CXFA_ScriptEngineObject* object) {
  return runtime && object
             ? static_cast<int32_t>(reinterpret_cast<intptr_t>(runtime->GetPrivate(object)))
             : 0;
}

int Construct(CXFA_ScriptRunner* /*runner*/, CXFA_ScriptEngineObject* object,
              CXFA_ScriptEngineObject* /*second*/) {
  CKL_WideString name;
  if (object) object->GetClassName(name);
  Log("construct");
  return 1;
}

int Destroy(CXFA_ScriptEngineObject* /*object*/, CXFA_ScriptRuntime* /*runtime*/) {
  Log("destroy");
  return 1;
}

int GetSize(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue* value,
            CXFA_ScriptValue*, const KL_WCHAR*) {
  Log("get size");
  value->SetInteger(g_side ? g_side->size : 0);
  return 1;
}

int SetSize(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue* value,
            CXFA_ScriptValue*, const KL_WCHAR*) {
  if (g_side) g_side->size = value->ToInteger();
  Log("set size " + std::to_string(value->ToInteger()));
  return 1;
}

int SetHidden(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue* value,
              CXFA_ScriptValue*, const KL_WCHAR*) {
  Log("set hidden " + TextOf(value));
  return 1;
}

int GetBroken(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject*, CXFA_ScriptValue*,
              CXFA_ScriptValue* error, const KL_WCHAR*) {
  Log("get broken");
  if (CXFA_ScriptRuntime* runtime = RuntimeOf(runner))
    runtime->ReportError(error, u"Thing.broken", u"no value");
  return 0;
}

int GetId(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value,
          CXFA_ScriptValue*, const KL_WCHAR*) {
  value->SetInteger(IdOfObject(RuntimeOf(runner), self));
  return 1;
}

int Add3(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject*, CXFA_ScriptValue* result, int argc,
         CXFA_ScriptValue* const* argv, CXFA_ScriptValue* error) {
  Log("add3 argc=" + std::to_string(argc));
  if (argc != 3) {
    if (CXFA_ScriptRuntime* runtime = RuntimeOf(runner))
      runtime->ReportError(error, u"Thing.add3", u"three arguments");
    return 0;
  }
  result->SetNumber(argv[0]->ToNumber() + argv[1]->ToNumber() + argv[2]->ToNumber());
  return 1;
}

int SameId(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* a, CXFA_ScriptEngineObject* b,
           int* out) {
  Log("compare items");
  CXFA_ScriptRuntime* runtime = RuntimeOf(runner);
  *out = IdOfObject(runtime, a) == IdOfObject(runtime, b) ? 1 : 0;
  return 1;
}

int SameOther(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* a, CXFA_ScriptEngineObject* b,
              int* out) {
  Log("compare others");
  CXFA_ScriptRuntime* runtime = RuntimeOf(runner);
  *out = IdOfObject(runtime, a) == IdOfObject(runtime, b) ? 1 : 0;
  return 1;
}

int MakeObject(CXFA_ScriptRunner* runner, int32_t class_id, XFA_ScriptCompareCallback compare,
               CXFA_ScriptValue* result, int argc, CXFA_ScriptValue* const* argv) {
  CXFA_ScriptRuntime* runtime = RuntimeOf(runner);
  CXFA_ScriptEngineObject* object = runtime ? runtime->NewObject(runner, class_id) : nullptr;
  if (!object) return 0;
  const int32_t id = argc > 0 ? argv[0]->ToInteger() : 0;
  runtime->SetPrivate(object, reinterpret_cast<void*>(static_cast<intptr_t>(id)));
  runtime->SetCompareCallback(object, compare);
  result->SetObject(object);
  object->Release();
  return 1;
}

int Make(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject*, CXFA_ScriptValue* result, int argc,
         CXFA_ScriptValue* const* argv, CXFA_ScriptValue*) {
  Log("make");
  return MakeObject(runner, g_side ? g_side->item_class : -1, SameId, result, argc, argv);
}

int Other(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject*, CXFA_ScriptValue* result, int argc,
          CXFA_ScriptValue* const* argv, CXFA_ScriptValue*) {
  Log("other");
  return MakeObject(runner, g_side ? g_side->other_class : -1, SameOther, result, argc, argv);
}

int Drop(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject*, CXFA_ScriptValue*, int argc,
         CXFA_ScriptValue* const* argv, CXFA_ScriptValue*) {
  CXFA_ScriptRuntime* runtime = RuntimeOf(runner);
  CXFA_ScriptEngineObject* object = argc > 0 ? argv[0]->ToObject() : nullptr;
  if (!runtime || !object) {
    if (object) object->Release();
    Log("drop nothing");
    return 1;
  }
  Log("drop");
  runtime->ReleaseObject(object);
  return 1;
}

int IdOf(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject*, CXFA_ScriptValue* result, int argc,
         CXFA_ScriptValue* const* argv, CXFA_ScriptValue*) {
  CXFA_ScriptEngineObject* object = argc > 0 ? argv[0]->ToObject() : nullptr;
  result->SetInteger(IdOfObject(RuntimeOf(runner), object));
  if (object) object->Release();
  return 1;
}

int HasDynamic(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, const KL_WCHAR* name) {
  return NameText(name).rfind("dyn", 0) == 0 ? 1 : 0;
}

int GetDynamic(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue* value,
               CXFA_ScriptValue*, const KL_WCHAR* name) {
  Log("dynamic get " + NameText(name));
  value->SetString(Wide("dynamic:" + NameText(name)).c_str());
  return 1;
}

int PutDynamic(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue* value,
               CXFA_ScriptValue*, const KL_WCHAR* name) {
  Log("dynamic put " + NameText(name) + "=" + TextOf(value));
  return 1;
}

int DeleteDynamic(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, const KL_WCHAR* name) {
  Log("dynamic delete " + NameText(name));
  return 1;
}

int Twice(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue* result, int argc,
          CXFA_ScriptValue* const* argv, CXFA_ScriptValue*) {
  Log("twice argc=" + std::to_string(argc));
  result->SetNumber(argv[0]->ToNumber() * 2);
  return 1;
}

// The script context the owner gives every runner.
class FakeContext final : public CXFA_ScriptContext {
 public:
  void Release() override { delete this; }
};

}  // namespace fake_natives

std::string Utf8(const std::u16string& text) {
  const CKL_ByteString bytes =
      CKL_WideString(text.data(), static_cast<int>(text.size())).UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

std::u16string Wide(const std::string& text) {
  const CKL_WideString wide = CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
  return std::u16string(static_cast<const char16_t*>(wide), wide.GetLength());
}

CJS_ScriptRuntime* FakeRuntimeProvider::CreateRuntime(IReader_App* /*app*/, intptr_t a,
                                                      intptr_t b) {
  last_a = a;
  last_b = b;
  auto* runtime = new (std::nothrow) CJS_ScriptRuntime(host, a != 0, reinterpret_cast<void*>(b));
  if (runtime) ++made;
  return runtime;
}

void FakeRuntimeProvider::ReleaseRuntime(CJS_ScriptRuntime* runtime) {
  if (!runtime) return;
  ++released;
  delete runtime;
}

FakeSide::FakeSide() { fake_natives::g_side = this; }

FakeSide::~FakeSide() {
  if (fake_natives::g_side == this) fake_natives::g_side = nullptr;
}

FakeSide* FakeSide::Current() { return fake_natives::g_side; }

int32_t FakeSide::RegisterClasses(CXFA_ScriptRuntime* target) {
  using namespace fake_natives;
  runtime = target;
  ++registered;
  thing_class = target->DefineClass(u"Thing", 1, Construct, Destroy, nullptr);
  item_class = target->DefineClass(u"Item", 0, Construct, Destroy, nullptr);
  other_class = target->DefineClass(u"Other", 0, Construct, Destroy, nullptr);
  if (thing_class < 0 || item_class < 0 || other_class < 0) return -1;
  target->DefineProperty(thing_class, u"size", GetSize, SetSize);
  target->DefineProperty(thing_class, u"hidden", nullptr, SetHidden);
  target->DefineProperty(thing_class, u"broken", GetBroken, nullptr);
  target->DefineMethod(thing_class, u"add3", Add3, 3);
  target->DefineMethod(thing_class, u"make", Make, 1);
  target->DefineMethod(thing_class, u"other", Other, 1);
  target->DefineMethod(thing_class, u"drop", Drop, 1);
  target->DefineMethod(thing_class, u"idOf", IdOf, 1);
  target->SetDynamicHandlers(thing_class, HasDynamic, GetDynamic, PutDynamic, DeleteDynamic);
  target->DefineProperty(item_class, u"id", GetId, nullptr);
  target->DefineProperty(other_class, u"id", GetId, nullptr);
  if (CXFA_ScriptValue* kind = target->NewInteger(7)) {
    target->DefineClassConstant(thing_class, u"KIND", kind);
    kind->Release();
  }
  if (CXFA_ScriptValue* version = target->NewString(u"1.0")) {
    target->DefineGlobalConstant(u"VERSION", version);
    version->Release();
  }
  return target->DefineGlobalFunction(u"twice", Twice, 1) ? 0 : -1;
}

void FakeSide::CreateScriptContext(CXFA_ScriptRunner* runner) {
  ++runners_made;
  if (runner) runner->SetContext(new (std::nothrow) fake_natives::FakeContext());
}

void FakeSide::DestroyScriptContext(CXFA_ScriptRunner* runner) {
  ++runners_released;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (context) context->Release();
}

Binding::Binding(IJS_ScriptHost* host)
    : runtime(std::make_unique<CXFA_JSRuntime>(nullptr, &provider, nullptr)) {
  provider.host = host;
  runtime->SetOwner(&side);
  runtime->CreateContext();
}

Binding::~Binding() { runtime.reset(); }

std::string Binding::Run(const std::u16string& script) {
  CXFA_ScriptRunner* runner = runtime->NewScriptRunner();
  if (!runner) return "error: no runner";
  CXFA_ScriptValue* value = runtime->NewValue();
  CKL_WideString error;
  const int32_t ran = runner->RunScript(
      CKL_WideString(script.data(), static_cast<int>(script.size())), error, value, nullptr);
  std::string text = ran == 1 ? fake_natives::TextOf(value)
                              : "error: " + Utf8(std::u16string(static_cast<const char16_t*>(error),
                                                                error.GetLength()));
  if (value) value->Release();
  runner->Release();
  return text;
}

}  // namespace xfajs_fake
