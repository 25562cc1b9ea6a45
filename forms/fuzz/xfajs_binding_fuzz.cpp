#include "forms/fuzz/xfajs_binding_fuzz.h"

#include <algorithm>
#include <climits>

#include "base/ckl_widestring.h"
#include "forms/cxfa_jsruntime.h"
#include "forms/fuzz/xfajs_fake_side.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_threadcontext.h"
#include "xfa/model/cxfa_eventparam.h"

namespace xfajs_binding_fuzz {

// Runs are bounded by instructions (reproducible) and by time (long texts
// copied through host values), the heap by a cap.
constexpr uint64_t kInstructionBudget = 20000;
constexpr uint32_t kMilliseconds = 1000;
constexpr size_t kHeapCap = size_t{128} << 20;
constexpr size_t kHeader = 2;

enum : uint8_t {
  kFireEvent = 1,
  kClearAndRerun = 2,
  kThisObject = 4,
  kEndEngineRuntime = 8,
};

// Dialogs and menus answer at once: nothing is shown.
class QuietHost final : public IJS_ScriptHost {
 public:
  bool IsSecureReadingMode() override { return true; }
  uint32_t GetRunBudget() override { return kMilliseconds; }
  int32_t ShowAlertDialog(CReader_PageView*, const CKL_WideString&, const CKL_WideString&, int32_t,
                          int32_t) override {
    return 4;
  }
  bool ShowResponseDialog(CReader_PageView*, const CKL_WideString&, const CKL_WideString&,
                          const CKL_WideString&, const CKL_WideString&, bool,
                          CKL_WideString&) override {
    return false;
  }
  uint32_t TrackPopupMenu(HMENU, int32_t, int32_t) override { return 0; }
  bool BrowseForDocument(bool, const CKL_WideString&, CKL_WideString&) override { return false; }
};

bool StartEngine() {
  JSThreadContext* thread = JSThreadContext_Find();
  if ((!thread || !thread->runtimes) && !JSEngine_Initialize()) return false;
  if (JSCollector* collector = JSCollectorTable_Get()) collector->SetPoolByteLimit(kHeapCap);
  return true;
}

// Reads the script's value through every operation of the handles.
void Inspect(CXFA_JSRuntime& runtime, CXFA_ScriptValue* value, int depth) {
  CKL_WideString text;
  value->GetType();
  value->ToBoolean();
  value->ToNumber();
  value->ToInteger64();
  value->ToInteger();
  value->ToUnsigned();
  value->ToUInt16();
  value->ToString(text);
  if (CXFA_ScriptEngineObject* object = value->ToObject()) {
    object->GetTypeName(text);
    object->GetClassName(text);
    runtime.GetPrivate(object);
    runtime.GetCompareCallback(object);
    if (CXFA_ScriptValue* id = object->GetProperty(u"id")) {
      if (depth < 2) Inspect(runtime, id, depth + 1);
      id->Release();
    }
    object->Release();
  }
  if (CXFA_ScriptArray* array = value->ToArray()) {
    const int32_t count = std::min(array->GetCount(), 8);
    for (int32_t i = 0; i < count && depth < 2; ++i) {
      if (CXFA_ScriptValue* element = array->GetAt(i)) {
        Inspect(runtime, element, depth + 1);
        element->Release();
      }
    }
    array->Release();
  }
}

void RunOnce(xfajs_fake::Binding& binding, uint8_t flags, const CKL_WideString& script,
             CXFA_EventParam& record) {
  CXFA_JSRuntime& runtime = *binding.runtime;
  CXFA_ScriptRunner* runner = runtime.NewScriptRunner();
  if (!runner) return;
  if (JSEngineRuntime* engine = JSEngine_FindRuntime(runtime.GetJavaScriptRuntime()))
    engine->runInstructions = kInstructionBudget;
  if (flags & kFireEvent) runner->FireEvent(&record);
  CXFA_ScriptEngineObject* self =
      (flags & kThisObject) ? runtime.NewObjectInRunner(runner, binding.side.item_class) : nullptr;
  CXFA_ScriptValue* result = runtime.NewValue();
  CKL_WideString error;
  runner->RunScript(script, error, result, self);
  if (result) {
    Inspect(runtime, result, 0);
    result->Release();
  }
  if (self) runtime.ReleaseObject(self);
  if (flags & kEndEngineRuntime) runtime.DestroyContext();
  runner->Release();
}

}  // namespace xfajs_binding_fuzz

int KL_XFAJSBindingFuzzOne(const uint8_t* data, size_t size) {
  using namespace xfajs_binding_fuzz;
  if (!StartEngine()) return 0;
  // A short input reads its missing header bytes as 0.
  const uint8_t kind = size > 0 ? data[0] : 0;
  const uint8_t flags = size > 1 ? data[1] : 0;
  const size_t header = size < kHeader ? size : kHeader;
  // The text's length is an int: a longer input is cut there.
  const size_t length = std::min(size - header, static_cast<size_t>(INT_MAX));
  CXFA_EventParam record;
  record.type = kind % 32;
  record.result = u"1";
  record.new_text = u"abc";
  record.change = u"b";
  record.sel_start = 1;
  record.sel_end = 2;
  record.flags = flags >> 4;
  const CKL_WideString script = CKL_WideString::FromUTF8(
      reinterpret_cast<const char*>(data + header), static_cast<int>(length));
  QuietHost host;
  xfajs_fake::Binding binding(&host);
  RunOnce(binding, flags, script, record);
  if (flags & kClearAndRerun) {
    binding.runtime->ClearRegistries();
    RunOnce(binding, flags, script, record);
  }
  return 0;
}
