// libFuzzer target over dynamic members: the first byte picks the node the
// script runs on, the rest is a FormCalc script (UTF-8) run on the binding
// fixture form by the document's own FormCalc runtime with the stand-in
// classes, under a fixed instruction budget. Scripts read and write
// members by name, make and edit node lists, and run events and
// calculations. The form is opened anew for every input so that runs do
// not depend on each other. Seeds: the rows of
// xfa/script/tests/data/dynamic_member.seeds.txt, replayed by the tests;
// scripts/fuzz-seeds.py writes them out as files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "xfa/formcalc/fm_engine.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"
#include "xfa/script/xfa_scriptglue.h"

namespace dynamic_member_fuzzer_detail {

constexpr int64_t kInstructionBudget = 4000;

const char16_t* const kThisPaths[] = {
    u"xfa[0].form[0].form1[0]",
    u"xfa[0].form[0].form1[0].s1[0]",
    u"xfa[0].form[0].form1[0].s1[0].one[0]",
    u"xfa[0].form[0].form1[0].tap[0]",
    u"xfa[0].form[0].form1[0].loop[0]",
    u"xfa[0].form[0].form1[0].d[0]",
    u"xfa[0].datasets[0].data[0].form1[0]",
    u"xfa",
};

// The services, the stand-ins and the fixture's text, set up once per
// process.
struct Setup {
  Setup() {
    XFA_FillScriptServices(services);
    XFA_SetScriptServices(&services);
    xfa_standin::Install();
    fixture = xfa_script_test::Fixture("bindings.xdp");
  }
  XFA_ScriptServices services{};
  std::string fixture;
};

}  // namespace dynamic_member_fuzzer_detail

int KL_XFADynamicMemberFuzzOne(const uint8_t* data, size_t size) {
  namespace dm = dynamic_member_fuzzer_detail;
  static dm::Setup* setup = new dm::Setup();
  if (setup->fixture.empty() || size < 1) return 0;
  xfa_binding_test::TextHost host;
  xfa_script_test::OpenedForm form(&host);
  if (!form.Open(setup->fixture)) return 0;
  CXFA_ScriptRuntime* runtime = form.form()->GetFormCalcRuntime();
  if (!runtime) return 0;
  FM_SetInstructionBudget(static_cast<CFormcalc_RuntimeKey*>(runtime->GetContextKey()),
                          dm::kInstructionBudget);
  const char16_t* path =
      dm::kThisPaths[data[0] % (sizeof(dm::kThisPaths) / sizeof(dm::kThisPaths[0]))];
  const CKL_WideString script =
      CKL_WideString::FromUTF8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
  {
    xfa_binding_test::RunnerPtr runner(runtime->NewScriptRunner());
    CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
    if (!context) return 0;
    context->SetModelProvider(form.provider());
    CXFA_ScriptNodeRef self;
    context->ResolveSingle({}, path, self, 0x0F);
    context->SetThisNode(runtime, self);
    runtime->SetGlobalClass(runtime->FindClass(u"XFA_SOMGlobal"));
    CXFA_EventParam event;
    runner->SetEventInfo(&event);
    context->SetEventInfo(&event);
    context->SetScriptObjectCache(form.form()->GetScriptObjectCache());
    std::vector<CXFA_ScriptNodeRef> accessed;
    context->SetAccessedNodeList(&accessed);
    xfa_binding_test::ValuePtr value(runtime->NewValue());
    CKL_WideString error;
    runner->RunScript(script, error, value.get(), nullptr);
    context->SetAccessedNodeList(nullptr);
  }
  form.Close();
  // The stand-ins record every native call.
  xfa_standin::ClearLog();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFADynamicMemberFuzzOne(data, size);
}
#endif
