// SOM resolution, a FormCalc sum and the SOM paths of the fields over a
// 500-row repeating subform, against a direct walk of the same DOM nodes in
// the same run. The
// "ratio" counter of the resolving benchmarks is their time over the
// walk's time (for the SOM resolution, the median ratio of pairs run in
// turn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "xfa/formcalc/fm_engine.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/cxfa_formcalcruntimeimp.h"
#include "xfa/script/cxfa_scriptproviderimp.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"

namespace xfa_som_bench {

constexpr int kRows = 500;

std::string RowsForm() {
  std::string xdp =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">\n"
      "<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
      "<subform name=\"order\" layout=\"tb\"><pageSet><pageArea name=\"p\"><contentArea "
      "w=\"7in\" h=\"9in\"/><medium stock=\"letter\" short=\"8.5in\" long=\"11in\"/></pageArea>"
      "</pageSet><subform name=\"item\" layout=\"tb\"><occur min=\"1\" max=\"-1\"/>"
      "<field name=\"price\" w=\"1in\" h=\"0.3in\"><ui><numericEdit/></ui></field></subform>"
      "<field name=\"total\" w=\"1in\" h=\"0.3in\"><ui><numericEdit/></ui></field>"
      "</subform></template>\n"
      "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><order>";
  for (int i = 0; i < kRows; ++i)
    xdp += "<item><price>" + std::to_string(i % 10) + "</price></item>";
  xdp += "</order></xfa:data></xfa:datasets>\n</xdp:xdp>\n";
  return xdp;
}

struct ContextReleaser {
  void operator()(CXFA_ScriptContext* context) const { context->Release(); }
};

struct Fixture {
  Fixture() {
    ok = form.Open(RowsForm());
    if (!ok) return;
    order = form.Packet(u"form") ? form.Packet(u"form")->GetFirstChild() : nullptr;
    while (order && order->GetClassNameString() != CKL_WideStringView(u"subform"))
      order = order->GetNextSibling();
  }
  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
  CXFA_Node* order = nullptr;
  bool ok = false;
};

Fixture& Shared() {
  static Fixture* fixture = new Fixture();
  return *fixture;
}

// The price fields found by walking the DOM directly. An instance's
// fields take their names from their template nodes, so the names are read
// as the resolver reads them, through the prototype.
double WalkOnce(CXFA_Node* order) {
  double found = 0;
  for (CXFA_Node* item = order ? order->GetFirstChild() : nullptr; item;
       item = item->GetNextSibling()) {
    for (CXFA_Node* child = item->GetFirstChild(); child; child = child->GetNextSibling()) {
      CKL_WideString name;
      if (child->GetAttribute(u"name", name, false, true) && name == u"price") found += 1;
    }
  }
  return found;
}

double WalkSeconds(CXFA_Node* order) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(WalkOnce(order));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 20;
}

void BM_DirectWalk(benchmark::State& state) {
  Fixture& fixture = Shared();
  if (!fixture.ok) return state.SkipWithError("the form did not open");
  if (WalkOnce(fixture.order) != kRows) return state.SkipWithError("the walk misses fields");
  for (auto _ : state) benchmark::DoNotOptimize(WalkOnce(fixture.order));
}

// Each iteration times the resolution, then the direct walk, and the
// ratio counter is the median of the pairs' ratios (a busy machine slows
// both sides of a pair alike).
void BM_ResolvePrices(benchmark::State& state) {
  Fixture& fixture = Shared();
  if (!fixture.ok) return state.SkipWithError("the form did not open");
  std::unique_ptr<CXFA_DocScriptContext, ContextReleaser> context(new CXFA_DocScriptContext());
  context->SetModelProvider(fixture.form.provider());
  CXFA_ScriptNodeRef order;
  context->ResolveSingle({}, u"$form.order", order, 0x6D);
  std::vector<CXFA_ScriptNode*> start{order.Get()};
  std::vector<double> ratios;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    std::vector<CXFA_ScriptNode*> found;
    if (context->ResolveObjects(start, u"item[*].price", found, 0x6D) != kRows)
      state.SkipWithError("wrong count");
    XFA_ReleaseScriptNodeArray(found);
    const double resolve_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.PauseTiming();
    const auto walk_begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(WalkOnce(fixture.order));
    const double walk_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - walk_begin).count();
    state.ResumeTiming();
    if (walk_s > 0) ratios.push_back(resolve_s / walk_s);
  }
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
  }
}

// The SOM path of every price field, as a listing of the form's fields
// asks for them. An attribute written first makes each iteration start
// from a changed form, so that no place is known from the one before.
void BM_PricePaths(benchmark::State& state) {
  Fixture& fixture = Shared();
  if (!fixture.ok) return state.SkipWithError("the form did not open");
  std::vector<CXFA_Node*> prices;
  for (CXFA_Node* item = fixture.order->GetFirstChild(); item; item = item->GetNextSibling()) {
    for (CXFA_Node* child = item->GetFirstChild(); child; child = child->GetNextSibling()) {
      CKL_WideString name;
      if (child->GetAttribute(u"name", name, false, true) && name == u"price")
        prices.push_back(child);
    }
  }
  if (prices.size() != kRows) return state.SkipWithError("wrong count");
  for (auto _ : state) {
    fixture.order->SetAttribute(u"name", u"order", false);
    for (CXFA_Node* price : prices) {
      CKL_WideString path;
      CXFA_ScriptNodeRef::CreateForNode(price).GetSOMExpression(path, 2);
      benchmark::DoNotOptimize(path.GetLength());
    }
  }
}

struct RuntimeDeleter {
  void operator()(CXFA_FormCalcRuntime* runtime) const {
    runtime->DestroyContext();
    XFA_DestroyFormCalcRuntimeImp(runtime);
  }
};

void BM_FormCalcSum(benchmark::State& state) {
  Fixture& fixture = Shared();
  if (!fixture.ok) return state.SkipWithError("the form did not open");
  FM_InitEngine(nullptr);
  xfa_standin::Install();
  CXFA_ScriptProviderImp provider;
  std::unique_ptr<CXFA_FormCalcRuntime, RuntimeDeleter> runtime(XFA_CreateFormCalcRuntimeImp());
  runtime->SetOwner(&provider);
  runtime->CreateContext();
  CXFA_ScriptNodeRef order;
  {
    std::unique_ptr<CXFA_DocScriptContext, ContextReleaser> context(new CXFA_DocScriptContext());
    context->SetModelProvider(fixture.form.provider());
    context->ResolveSingle({}, u"$form.order", order, 0x6D);
  }
  double seconds = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    CXFA_ScriptRunner* runner = runtime->NewScriptRunner();
    CXFA_ScriptContext* context = runner->GetContext();
    context->SetModelProvider(fixture.form.provider());
    context->SetThisNode(runtime.get(), order);
    runtime->SetGlobalClass(runtime->FindClass(u"XFA_SOMGlobal"));
    CXFA_ScriptValue* value = runtime->NewValue();
    CKL_WideString error;
    if (runner->RunScript(CKL_WideString(u"Sum(item[*].price)"), error, value, nullptr) != 1)
      state.SkipWithError("the script failed");
    value->Release();
    runner->Release();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ++runs;
    xfa_standin::ClearLog();
  }
  if (runs) state.counters["ratio"] = (seconds / runs) / WalkSeconds(fixture.order);
  runtime.reset();
  xfa_standin::Uninstall();
  FM_TerminateEngine();
}

BENCHMARK(BM_DirectWalk);
BENCHMARK(BM_ResolvePrices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormCalcSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PricePaths)->Unit(benchmark::kMillisecond);

}  // namespace xfa_som_bench
