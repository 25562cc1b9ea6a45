// The binding classes' costs: registering every installed class into a
// FormCalc runtime against making that runtime's context alone, and
// 100,000 reads of a model root's "name" through a FormCalc script against
// 100,000 reads of the form root's "name" attribute through CXFA_Node. The
// "ratio" counters are the first time over the second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/cxfa_formcalcruntimeimp.h"
#include "xfa/script/cxfa_scriptproviderimp.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/xfa_scriptglue.h"
#include "xfa/script/xfa_somclassregistry.h"

namespace xfa_bindings_bench {

constexpr int kReads = 100000;

struct RuntimeDeleter {
  void operator()(CXFA_FormCalcRuntime* runtime) const {
    runtime->DestroyContext();
    XFA_DestroyFormCalcRuntimeImp(runtime);
  }
};
using RuntimePtr = std::unique_ptr<CXFA_FormCalcRuntime, RuntimeDeleter>;

// Seconds to make a runtime's context, with or without the provider that
// registers the classes.
double MakeRuntime(bool with_classes) {
  CXFA_ScriptProviderImp provider;
  const auto begin = std::chrono::steady_clock::now();
  RuntimePtr runtime(XFA_CreateFormCalcRuntimeImp());
  if (with_classes) runtime->SetOwner(&provider);
  runtime->CreateContext();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  runtime.reset();
  return seconds;
}

void BM_RegisterAllClasses(benchmark::State& state) {
  xfa_script_test::ServicesScope services;
  FM_InitEngine(nullptr);
  XFA_InstallSOMBindings();
  double with = 0, without = 0;
  for (auto _ : state) {
    with += MakeRuntime(true);
    without += MakeRuntime(false);
  }
  if (without > 0) state.counters["ratio"] = with / without;
  XFA_UninstallSOMClasses();
  FM_TerminateEngine();
}

const char kForm[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">\n"
    "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\">"
    "<subform name=\"form1\" layout=\"tb\"><pageSet><pageArea name=\"p\"><contentArea "
    "w=\"7in\" h=\"9in\"/><medium stock=\"letter\"/></pageArea></pageSet>"
    "<field name=\"f\" w=\"1in\" h=\"0.3in\"><ui><textEdit/></ui></field>"
    "</subform></template>\n</xdp:xdp>\n";

void BM_NameReads(benchmark::State& state) {
  XFA_ScriptServices services{};
  XFA_FillScriptServices(services);
  XFA_SetScriptServices(&services);
  XFA_InstallSOMBindings();
  {
    xfa_script_test::OpenedForm form;
    if (!form.Open(kForm)) return state.SkipWithError("the form did not open");
    CXFA_ScriptRuntime* runtime = form.form()->GetFormCalcRuntime();
    CXFA_Node* root = form.Packet(u"form") ? form.Packet(u"form")->GetFirstChild() : nullptr;
    while (root && root->GetClassNameString() != CKL_WideStringView(u"subform"))
      root = root->GetNextSibling();
    if (!runtime || !root) return state.SkipWithError("no runtime or form root");
    FM_SetInstructionBudget(static_cast<CFormcalc_RuntimeKey*>(runtime->GetContextKey()), -1);
    const CKL_WideString script(
        u"var n = 0\nfor var i = 1 upto 100000 do\n  n = n + Len(xfa.form.name)\nendfor\nn");
    double scripted = 0, direct = 0;
    for (auto _ : state) {
      auto begin = std::chrono::steady_clock::now();
      CXFA_ScriptRunner* runner = runtime->NewScriptRunner();
      CXFA_ScriptContext* context = runner->GetContext();
      context->SetModelProvider(form.provider());
      context->SetThisNode(runtime, CXFA_ScriptNodeRef::CreateForNode(root));
      runtime->SetGlobalClass(runtime->FindClass(u"XFA_SOMGlobal"));
      CXFA_ScriptValue* value = runtime->NewValue();
      CKL_WideString error;
      if (runner->RunScript(script, error, value, nullptr) != 1)
        state.SkipWithError("the script failed");
      value->Release();
      runner->Release();
      scripted += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      begin = std::chrono::steady_clock::now();
      int64_t length = 0;
      for (int i = 0; i < kReads; ++i) {
        CKL_WideString name;
        root->GetAttribute(u"name", name, false, false);
        length += name.GetLength();
      }
      benchmark::DoNotOptimize(length);
      direct += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    if (direct > 0) state.counters["ratio"] = scripted / direct;
  }
  XFA_UninstallSOMClasses();
  XFA_SetScriptServices(nullptr);
}

BENCHMARK(BM_RegisterAllClasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameReads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace xfa_bindings_bench
