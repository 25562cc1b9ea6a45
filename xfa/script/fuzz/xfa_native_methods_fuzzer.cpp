// libFuzzer target over the native methods of the binding runtime's table:
// the input picks a native, the language whose argument rules apply, the
// node the method is called on (any node, so methods also meet nodes of
// other classes), whether the run has an event record, and the arguments
// with their types and values. It runs on the natives fixture form, opened
// anew for every input, through a runtime of the chosen language whose
// objects carry the binding runtime's holders. Seeds: the rows of
// xfa/script/tests/data/native_methods.seeds.txt, replayed by the tests;
// scripts/fuzz-seeds.py writes them out as files.
//
// Input: [native] [flags: bit 0 JavaScript, bit 1 event record]
// [self node] [argument count], then per argument [type] and its value:
// a string is [length] and that many bytes, a number four bytes (signed,
// little-endian), an object one byte naming a node; bytes past the end
// read as 0.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/methods/xfa_somnatives.h"
#include "xfa/script/methods/xfa_somruntime.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"
#include "xfa/script/xfa_scriptglue.h"

namespace native_methods_fuzzer_detail {

const char16_t* const kNodePaths[] = {
    u"$host",
    u"$event",
    u"$form",
    u"xfa[0].form[0].form1[0]",
    u"xfa[0].form[0].form1[0].list[0]",
    u"xfa[0].form[0].form1[0].plain[0]",
    u"xfa[0].form[0].form1[0].fresh[0]",
    u"xfa[0].form[0].form1[0].nick[0]",
    u"xfa[0].form[0].form1[0].echo[0]",
    u"xfa[0].form[0].form1[0].ask[0]",
    u"xfa[0].form[0].form1[0]._row",
    u"xfa[0].form[0].form1[0]._line",
    u"xfa[0].form[0].form1[0]._four",
    u"xfa[0].form[0].form1[0].row[0]",
    u"xfa[0].form[0].form1[0].s[0]",
    u"xfa[0].form[0].form1[0].grp[0]",
    u"xfa[0].datasets[0].data[0].form1[0]",
    u"xfa",
};
constexpr size_t kNodeCount = sizeof(kNodePaths) / sizeof(kNodePaths[0]);
constexpr int kMaxArguments = 10;

enum ArgType : uint8_t {
  kString,
  kNumber,
  kTrue,
  kFalse,
  kNull,
  kUndefined,
  kObject,
  kTypeCount,
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(value);
  }
  std::string Bytes(size_t count) {
    std::string out;
    for (size_t i = 0; i < count && at_ < size_; ++i) out.push_back(static_cast<char>(Byte()));
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

struct Setup {
  Setup() {
    XFA_FillScriptServices(services);
    XFA_SetScriptServices(&services);
    xfa_standin::Install();
    fixture = xfa_script_test::Fixture("natives.xdp");
  }
  XFA_ScriptServices services{};
  std::string fixture;
};

CXFA_ScriptNodeRef Resolve(xfa_script_test::OpenedForm& form, const char16_t* path) {
  std::unique_ptr<CXFA_ScriptContext, void (*)(CXFA_ScriptContext*)> context(
      new CXFA_DocScriptContext(), [](CXFA_ScriptContext* c) { c->Release(); });
  context->SetModelProvider(form.provider());
  CXFA_ScriptNodeRef node;
  context->ResolveSingle({}, path, node, 0x0F);
  return node;
}

}  // namespace native_methods_fuzzer_detail

int KL_XFANativeMethodsFuzzOne(const uint8_t* data, size_t size) {
  namespace nm = native_methods_fuzzer_detail;
  static nm::Setup* setup = new nm::Setup();
  if (setup->fixture.empty()) return 0;
  nm::Reader in(data, size);
  // The row the input names, or the next method row after it (accessor
  // rows take no arguments list).
  size_t row = in.Byte() % kXFA_SOMNativeMembers.size();
  while (!kXFA_SOMNativeMembers[row].method) row = (row + 1) % kXFA_SOMNativeMembers.size();
  const XFA_SOMNativeMember& member = kXFA_SOMNativeMembers[row];
  const uint8_t flags = in.Byte();
  const uint8_t self_index = in.Byte();
  const int count = in.Byte() % (nm::kMaxArguments + 1);

  xfa_binding_test::TextHost host;
  xfa_script_test::OpenedForm form(&host);
  if (!form.Open(setup->fixture)) return 0;
  {
    xfa_binding_test::FakeRuntime runtime(
        (flags & 1) ? XFA_SCRIPTLANG_JavaScript : XFA_SCRIPTLANG_FormCalc,
        xfa_binding_test::BindingClasses());
    xfa_binding_test::RunnerPtr runner(runtime.NewScriptRunner());
    CXFA_ScriptContext* context = runner->GetContext();
    context->SetModelProvider(form.provider());
    context->SetThisNode(nullptr, nm::Resolve(form, u"xfa[0].form[0].form1[0]"));
    context->SetScriptObjectCache(form.form()->GetScriptObjectCache());
    CXFA_EventParam event;
    event.flag = 1;
    if (flags & 2) {
      event.type = in.Byte() % 31;
      const CXFA_ScriptNodeRef target =
          nm::Resolve(form, nm::kNodePaths[in.Byte() % nm::kNodeCount]);
      event.target = XFA_GetViewWidgetDataOfNode(form.view(), target);
      context->SetEventInfo(&event);
    }
    std::vector<std::unique_ptr<xfa_binding_test::FakeValue>> values;
    CXFA_ScriptArgList args;
    for (int i = 0; i < count; ++i) {
      auto value = std::make_unique<xfa_binding_test::FakeValue>();
      switch (in.Byte() % nm::kTypeCount) {
        case nm::kString: {
          const std::string bytes = in.Bytes(in.Byte() % 32);
          const CKL_WideString text =
              CKL_WideString::FromUTF8(bytes.data(), static_cast<int>(bytes.size()));
          value->SetString(text.IsEmpty() ? u"" : static_cast<const KL_WCHAR*>(text));
          break;
        }
        case nm::kNumber:
          value->SetNumber(in.Int());
          break;
        case nm::kTrue:
          value->SetBoolean(true);
          break;
        case nm::kFalse:
          value->SetBoolean(false);
          break;
        case nm::kNull:
          value->SetNull();
          break;
        case nm::kUndefined:
          break;
        default: {
          const CXFA_ScriptNodeRef node =
              nm::Resolve(form, nm::kNodePaths[in.Byte() % nm::kNodeCount]);
          if (CXFA_ScriptEngineObject* object =
                  node.IsNull() ? nullptr : XFA_NewScriptObject(runner.get(), node)) {
            value->SetObject(object);
            object->Release();
          }
          break;
        }
      }
      args.Add(CXFA_ScriptArg(&runtime, value.get()));
      values.push_back(std::move(value));
    }
    CXFA_SOMObjectHolder holder(0);
    auto* native = new CXFA_SOMObject(&holder);
    holder.SetObject(native);
    native->SetNode(nm::Resolve(form, nm::kNodePaths[self_index % nm::kNodeCount]));
    xfa_binding_test::FakeValue result;
    CXFA_ScriptArg slot(&runtime, &result);
    CKL_WideString error;
    member.method(*native, runner.get(), args, slot, error);
    context->SetEventInfo(nullptr);
  }
  form.Close();
  xfa_standin::ClearLog();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFANativeMethodsFuzzOne(data, size);
}
#endif
