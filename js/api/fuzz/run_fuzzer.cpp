// The input of scripting_run_fuzzer (its entry point is in scripting/fields/fuzz,
// which also runs it over a document with fields): it prepares an event of
// a context in a runtime with every class installed so far, and the rest of
// it runs as a script, once read as UTF-8 and once as UTF-16, under an
// instruction budget (so runs are reproducible) and a heap cap.
//
// Input: [0] event code (mod 38; 0 = no event), [1] flags (key down,
// modifier, shift, will commit, field full, rc, with references, empty
// target), [2..5] selection start, [6..9] selection end (little-endian,
// negative allowed), [10] commit key (signed), [11] length of the value
// text taken from the front of the rest, then the script.
#include "js/api/fuzz/run_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "js/api/cjs_eventdata.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_threadcontext.h"

namespace api_run_fuzzer {

// Small enough that scripts growing host texts quadratically stay quick;
// the time limit bounds what the instruction count does not see (copies of
// long texts through the host's variables).
constexpr uint64_t kInstructionBudget = 20000;
constexpr uint32_t kMilliseconds = 1000;
constexpr size_t kHeapCap = size_t{128} << 20;
constexpr size_t kHeader = 12;

class QuietHost final : public IJS_ScriptHost {
 public:
  bool IsSecureReadingMode() override { return secure; }
  int32_t GetFormKind(CReader_Document*) override { return formKind; }
  uint32_t GetRunBudget() override { return kMilliseconds; }
  // Dialogs and menus answer at once, as apirun's host does: nothing is shown.
  int32_t ShowAlertDialog(CReader_PageView*, const CKL_WideString&, const CKL_WideString&, int32_t,
                          int32_t) override {
    return 4;
  }
  bool ShowResponseDialog(CReader_PageView*, const CKL_WideString&, const CKL_WideString&,
                          const CKL_WideString& default_answer, const CKL_WideString&, bool,
                          CKL_WideString& answer) override {
    answer = default_answer;
    return true;
  }
  // The first entry inserted, so that the choice path runs too.
  uint32_t TrackPopupMenu(HMENU, int32_t, int32_t) override { return 1; }
  bool BrowseForDocument(bool, const CKL_WideString&, CKL_WideString& path) override {
    path = u"/fuzz/chosen.pdf";
    return true;
  }
  int32_t formKind = 0;
  bool secure = true;
};

int32_t Read32(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return static_cast<int32_t>(value);
}

// document: the events' document (a stand-in pointer when the runtime has
// no document).
void Prepare(CJS_ScriptContext* context, CReader_Document* document, int32_t code, uint8_t flags,
             CKL_WideString* value, CKL_WideString* change, int32_t* sel_start, int32_t* sel_end,
             int32_t* rc, int32_t commit_key) {
  const bool key_down = flags & 1, modifier = flags & 2, shift = flags & 4;
  const bool will_commit = flags & 8, field_full = flags & 16;
  const bool references = flags & 64;
  const CKL_WideString target(flags & 128 ? u"" : u"field");
  CKL_WideString* value_ref = references ? value : nullptr;
  CKL_WideString* change_ref = references ? change : nullptr;
  int32_t* start_ref = references ? sel_start : nullptr;
  int32_t* end_ref = references ? sel_end : nullptr;
  int32_t* rc_ref = references ? rc : nullptr;
  switch (code) {
    case 0:
      break;
    case kJSEventAppInit:
      context->OnApp_Init();
      break;
    case kJSEventDocOpen:
      context->OnDoc_Open(document, target);
      break;
    case kJSEventMenuExec:
      context->OnMenu_Exec(document, target);
      break;
    case kJSEventFieldFocus:
      context->OnField_Focus(modifier, shift, target, value_ref);
      break;
    case kJSEventFieldBlur:
      context->OnField_Blur(modifier, shift, target, value_ref);
      break;
    case kJSEventFieldKeystroke:
      context->OnField_Keystroke(commit_key, change_ref, *change, key_down, modifier, end_ref,
                                 start_ref, shift, target, value_ref, will_commit, field_full,
                                 rc_ref);
      break;
    case kJSEventFieldValidate:
      context->OnField_Validate(change_ref, *change, key_down, modifier, shift, target, value_ref,
                                rc_ref);
      break;
    case kJSEventFieldCalculate:
      context->OnField_Calculate(*change, target, value_ref, rc_ref);
      break;
    case kJSEventFieldFormat:
      context->OnField_Format(commit_key, target, value_ref, will_commit);
      break;
    case kJSEventDocWillPrint:
      context->OnDoc_WillPrint(document);
      break;
    case kJSEventDocDidPrint:
      context->OnDoc_DidPrint(document);
      break;
    case kJSEventDocWillSave:
      context->OnDoc_WillSave(document);
      break;
    case kJSEventDocDidSave:
      context->OnDoc_DidSave(document);
      break;
    case kJSEventDocWillClose:
      context->OnDoc_WillClose(document);
      break;
    case kJSEventPageOpen:
      context->OnPage_Open(document);
      break;
    case kJSEventPageClose:
      context->OnPage_Close(document);
      break;
    case kJSEventPageInView:
      context->OnPage_InView(document);
      break;
    case kJSEventPageOutView:
      context->OnPage_OutView(document);
      break;
    case kJSEventFieldMouseDown:
      context->OnField_MouseDown(modifier, shift, target);
      break;
    case kJSEventFieldMouseUp:
      context->OnField_MouseUp(modifier, shift, target);
      break;
    case kJSEventFieldMouseEnter:
      context->OnField_MouseEnter(modifier, shift, target);
      break;
    case kJSEventFieldMouseExit:
      context->OnField_MouseExit(modifier, shift, target);
      break;
    case kJSEventBatchExec:
      context->OnBatch_Exec(document);
      break;
    case kJSEventConsoleExec:
      context->OnConsole_Exec();
      break;
    case kJSEventExternalExec:
      context->OnExternal_Exec();
      break;
    case kJSEventBookmarkMouseUp:
      context->OnBookmark_MouseUp(nullptr);
      break;
    case kJSEventLinkMouseUp:
      context->OnLink_MouseUp(document);
      break;
    default:
      context->GetEventData()->OnScreen(code, modifier, shift, nullptr);
      break;
  }
}

// The prepared event and the script in a context of the runtime.
void RunIn(CJS_ScriptRuntime* runtime, CReader_Document* document, const uint8_t* data, size_t size,
           const CKL_WideString& script) {
  if (JSEngineRuntime* engine = JSEngine_FindRuntime(runtime))
    engine->runInstructions = kInstructionBudget;
  CJS_ScriptContext* context = runtime->NewContext();
  if (!context) return;
  context->SetOptionA((data[1] & 1) != 0);
  const size_t value_length = std::min<size_t>(data[11], size - kHeader);
  CKL_WideString value = CKL_WideString::FromUTF8(reinterpret_cast<const char*>(data + kHeader),
                                                  static_cast<int>(value_length));
  CKL_WideString change = value;
  int32_t sel_start = Read32(data + 2), sel_end = Read32(data + 6), rc = data[1] & 32;
  Prepare(context, document, data[0] % 38, data[1], &value, &change, &sel_start, &sel_end, &rc,
          static_cast<int8_t>(data[10]));
  CKL_WideString info(u"x");
  context->RunScript(script, info);
  runtime->ReleaseContext(context);
}

void Run(const uint8_t* data, size_t size, const CKL_WideString& script, bool with_document,
         bool stand_in_documents) {
  QuietHost host;
  host.formKind = (data[1] & 32) ? 1 : 0;
  // Event codes wrap at 38; every other wrap leaves secure reading mode, so
  // the privileged app methods reach the host too.
  host.secure = (data[0] / 38) % 2 == 0;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  if (with_document && stand_in_documents)
    runtime.SetCurrentDocument(reinterpret_cast<CReader_Document*>(uintptr_t{0x2000}));
  RunIn(&runtime,
        stand_in_documents ? reinterpret_cast<CReader_Document*>(uintptr_t{0x1000}) : nullptr, data,
        size, script);
}

// A short input reads zeros for the header it does not fill.
const uint8_t* Padded(const uint8_t* data, size_t* size, std::vector<uint8_t>* padded) {
  if (*size >= kHeader) return data;
  padded->assign(data, data + *size);
  padded->resize(kHeader, 0);
  *size = padded->size();
  return padded->data();
}

// The script read as UTF-16 little-endian units, to the first zero unit.
CKL_WideString Utf16Script(const uint8_t* body, size_t length) {
  CKL_WideString units;
  for (size_t i = 0; i + 1 < length; i += 2) {
    const auto unit = static_cast<char16_t>(body[i] | (body[i + 1] << 8));
    if (unit == 0) break;
    units += unit;
  }
  return units;
}

bool StartEngine() {
  JSThreadContext* thread = JSThreadContext_Find();
  if ((!thread || !thread->runtimes) && !JSEngine_Initialize()) return false;
  if (JSCollector* collector = JSCollectorTable_Get()) collector->SetPoolByteLimit(kHeapCap);
  return true;
}

}  // namespace api_run_fuzzer

int KL_JSApiRunFuzzOne(const uint8_t* data, size_t size, bool stand_in_documents) {
  using namespace api_run_fuzzer;
  std::vector<uint8_t> padded;
  data = Padded(data, &size, &padded);
  if (!StartEngine()) return 0;
  const uint8_t* body = data + kHeader;
  const size_t length = size - kHeader;
  Run(data, size,
      CKL_WideString::FromUTF8(reinterpret_cast<const char*>(body), static_cast<int>(length)),
      false, stand_in_documents);
  Run(data, size, Utf16Script(body, length), true, stand_in_documents);
  return 0;
}

CJS_ScriptRuntime* KL_JSApiNewQuietRuntime(bool secure_reading) {
  // The hosts outlive every runtime made over them.
  static auto* secure = new api_run_fuzzer::QuietHost;
  static auto* open = [] {
    auto* host = new api_run_fuzzer::QuietHost;
    host->secure = false;
    return host;
  }();
  return new CJS_ScriptRuntime(secure_reading ? secure : open, true, nullptr);
}

int KL_JSApiRunFuzzInRuntime(CJS_ScriptRuntime* runtime, CReader_Document* document,
                             const uint8_t* data, size_t size) {
  using namespace api_run_fuzzer;
  if (!runtime || !document) return 0;
  std::vector<uint8_t> padded;
  data = Padded(data, &size, &padded);
  if (!StartEngine()) return 0;
  const uint8_t* body = data + kHeader;
  const size_t length = size - kHeader;
  runtime->SetCurrentDocument(document);
  RunIn(runtime, document, data, size,
        CKL_WideString::FromUTF8(reinterpret_cast<const char*>(body), static_cast<int>(length)));
  RunIn(runtime, document, data, size, Utf16Script(body, length));
  return 0;
}
