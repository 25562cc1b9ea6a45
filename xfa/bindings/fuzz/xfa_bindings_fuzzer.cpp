// libFuzzer target over the binding classes: the first byte picks the node
// the script runs on, the rest is a FormCalc script (UTF-8) run on one of
// the bindings' fixture forms (the base classes, the element classes, the
// field group and the attribute classes) by the document's own FormCalc
// runtime with the
// installed binding classes, under a fixed instruction budget. Scripts
// read and write members of the base and element classes by name with
// values of every kind, call their methods with any number of arguments,
// and make and edit node lists. Seeds: the rows of
// xfa/bindings/tests/data/bindings.seeds.txt, replayed by the tests, which
// open the form anew for every input; scripts/fuzz-seeds.py writes them
// out as files.
//
// The fuzzer keeps each fixture's opened form for the kInputsPerState
// inputs of a state (base/fuzz/kept_state.h): opening, merging and laying
// out a form, and defining its runtime's classes, were three fifths of a
// run. A form is opened when an input of the state first runs on it; what
// a script left in it (nodes made, moved or removed, a remerge) reaches at
// most the state's later inputs, and a form whose this node a script
// removed is opened again for the input that starts there.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_flags.h"
#include "base/fuzz/kept_state.h"
#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/methods/xfa_somruntime.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/xfa_scriptglue.h"

namespace xfa_bindings_fuzzer_detail {

constexpr int64_t kInstructionBudget = 4000;
constexpr int kFixtures = 8;
constexpr int kInputsPerState = 16;

// The node a script runs on and the fixture it is in: the base classes'
// form, the form with one of each kind of element class member, or the
// repeating rows and the element forms of the instances and subform groups,
// the field group's form, the content and draw groups' forms, or the form
// holding an element of every attribute class of those two groups.
struct ThisPath {
  int fixture;
  const char16_t* path;
};

const ThisPath kThisPaths[] = {
    {0, u"xfa[0].form[0].form1[0]"},
    {0, u"xfa[0].form[0].form1[0].a[0]"},
    {0, u"xfa[0].form[0].form1[0].a[1]"},
    {0, u"xfa[0].form[0].form1[0].r_uuid[0]"},
    {0, u"xfa"},
    {1, u"xfa[0].form[0].form1[0]"},
    {1, u"xfa[0].form[0].form1[0].t[0]"},
    {1, u"xfa[0].form[0].form1[0].t[0].caption[0]"},
    {1, u"xfa[0].form[0].form1[0].t[0].assist[0].speak[0]"},
    {1, u"xfa[0].form[0].form1[0].n[0]"},
    {1, u"xfa[0].form[0].form1[0].g[0]"},
    {1, u"xfa[0].form[0].form1[0].d[0]"},
    {1, u"xfa[0].form[0].form1[0].pic[0].value[0].image[0]"},
    {1, u"xfa[0].form[0].form1[0].row[0]"},
    {1, u"xfa[0].form[0].form1[0].i[0].ui[0].textEdit[0].comb[0]"},
    {1, u"xfa[0].template[0].form1[0].t[0]"},
    {2, u"xfa[0].form[0].form1[0]"},
    {2, u"xfa[0].form[0].form1[0].row[1]"},
    {2, u"xfa[0].form[0].form1[0].g[0]"},
    {2, u"xfa[0].form[0].form1[0].B[0]"},
    {3, u"xfa[0].form[0].form1[0].f[0]"},
    {3, u"xfa[0].form[0].form1[0].s[0]"},
    {3, u"xfa[0].form[0].form1[0].ps[0]"},
    {4, u"xfa[0].form[0].form1[0].ten[0]"},
    {4, u"xfa[0].form[0].form1[0].two[0]"},
    {4, u"xfa[0].form[0].form1[0].multi[0]"},
    {4, u"xfa[0].form[0].form1[0].row[1].c[0]"},
    {5, u"xfa[0].form[0].form1[0].variables[0]"},
    {5, u"xfa[0].form[0].form1[0].s[1]"},
    {5, u"xfa[0].form[0].form1[0].f[0]"},
    {6, u"xfa[0].form[0].form1[0]"},
    {6, u"xfa[0].form[0].form1[0].TextDraw[0]"},
    {6, u"xfa[0].form[0].form1[0].Line1[0]"},
    {6, u"xfa[0].form[0].form1[0].bc[0].ui[0].barcode[0]"},
    {7, u"xfa[0].form[0].form1[0]"},
    {7, u"xfa[0].form[0].form1[0].sig[0].ui[0].signature[0].filter[0]"},
    {7, u"xfa[0].form[0].form1[0].f[0].desc[0]"},
    {7, u"xfa[0].form[0].form1[0].ln[0].value[0].line[0]"},
    {7, u"xfa[0].form[0].form1[0].pageSet[0].Page1[0].medium[0]"},
    {7, u"xfa[0].sourceSet[0].src[0]"},
};

// The services, the installed bindings and the fixtures' texts, set up
// once per process.
struct Setup {
  Setup() {
    XFA_FillScriptServices(services);
    XFA_SetScriptServices(&services);
    XFA_InstallSOMBindings();
    fixtures[0] = xfa_script_test::Fixture("base_classes.xdp");
    fixtures[1] = xfa_script_test::Fixture("element_classes.xdp");
    fixtures[2] = xfa_script_test::Fixture("instances_rows.xdp");
    fixtures[3] = xfa_script_test::Fixture("instances_elements.xdp");
    fixtures[4] = xfa_script_test::Fixture("field_group.xdp");
    fixtures[5] = xfa_script_test::Fixture("content_classes.xdp");
    fixtures[6] = xfa_script_test::Fixture("draw_classes.xdp");
    fixtures[7] = xfa_script_test::Fixture("attribute_classes.xdp");
  }
  XFA_ScriptServices services{};
  std::string fixtures[kFixtures];
};

}  // namespace xfa_bindings_fuzzer_detail

namespace xfa_bindings_fuzzer_detail {

Setup& TheSetup() {
  static Setup* setup = new Setup();
  return *setup;
}

const ThisPath& StartOf(const uint8_t* data, size_t size) {
  // An empty input runs an empty script on the first path.
  const uint8_t first = size ? data[0] : 0;
  return kThisPaths[first % std::size(kThisPaths)];
}

// Runs the input's script on the opened form from the start node. On a kept
// form (not fresh) whose start node an earlier script removed it runs
// nothing and answers false.
bool RunScript(xfa_script_test::OpenedForm& form, bool fresh, const ThisPath& start,
               const uint8_t* data, size_t size) {
  CXFA_ScriptRuntime* runtime = form.form()->GetFormCalcRuntime();
  if (!runtime) return true;
  FM_SetInstructionBudget(static_cast<CFormcalc_RuntimeKey*>(runtime->GetContextKey()),
                          kInstructionBudget);
  const CKL_WideString script =
      size ? CKL_WideString::FromUTF8(reinterpret_cast<const char*>(data + 1),
                                      static_cast<int>(size - 1))
           : CKL_WideString();
  xfa_binding_test::RunnerPtr runner(runtime->NewScriptRunner());
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!context) return true;
  context->SetModelProvider(form.provider());
  CXFA_ScriptNodeRef self;
  context->ResolveSingle({}, start.path, self, 0x0F);
  if (self.IsNull() && !fresh) return false;
  context->SetThisNode(runtime, self);
  runtime->SetGlobalClass(runtime->FindClass(u"XFA_SOMGlobal"));
  // The event is aimed at the this node's field, when it is one, so
  // that target, emit and reset meet a real target.
  CXFA_EventParam event;
  event.modifier = 1;
  event.target = XFA_GetViewWidgetDataOfNode(form.view(), self);
  runner->SetEventInfo(&event);
  context->SetEventInfo(&event);
  context->SetScriptObjectCache(form.form()->GetScriptObjectCache());
  xfa_binding_test::ValuePtr value(runtime->NewValue());
  CKL_WideString error;
  runner->RunScript(script, error, value.get(), nullptr);
  return true;
}

// A form of each fixture, opened when an input first needs it; each has
// a host of its own.
struct KeptForms {
  struct Kept {
    xfa_binding_test::TextHost host;
    std::unique_ptr<xfa_script_test::OpenedForm> form;
  };
  // The fixture's opened form; null when it cannot be opened.
  xfa_script_test::OpenedForm* Reopen(int fixture) {
    Kept& kept = forms[fixture];
    kept.form.reset();
    kept.form = std::make_unique<xfa_script_test::OpenedForm>(&kept.host);
    if (!kept.form->Open(TheSetup().fixtures[fixture])) kept.form.reset();
    return kept.form.get();
  }
  xfa_script_test::OpenedForm* Get(int fixture) {
    Kept& kept = forms[fixture];
    return kept.form ? kept.form.get() : Reopen(fixture);
  }
  Kept forms[kFixtures];
};

}  // namespace xfa_bindings_fuzzer_detail

int KL_XFABindingsFuzzOne(const uint8_t* data, size_t size) {
  namespace bf = xfa_bindings_fuzzer_detail;
  const bf::ThisPath& start = bf::StartOf(data, size);
  const std::string& fixture = bf::TheSetup().fixtures[start.fixture];
  if (fixture.empty()) return 0;
  xfa_binding_test::TextHost host;
  xfa_script_test::OpenedForm form(&host);
  if (!form.Open(fixture)) return 0;
  bf::RunScript(form, true, start, data, size);
  form.Close();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace bf = xfa_bindings_fuzzer_detail;
  // libFuzzer's first call is an empty input whose coverage it does not
  // count: were the kept state built there, the setup's one-time start-up
  // would go uncounted.
  if (size == 0) return 0;
  static kl_fuzz::KeptState<bf::KeptForms> kept(bf::kInputsPerState, [] {
    bf::TheSetup();
    return std::make_unique<bf::KeptForms>();
  });
  return kept.Run(data, size, [](bf::KeptForms& forms, const uint8_t* d, size_t n) {
    const bf::ThisPath& start = bf::StartOf(d, n);
    if (bf::TheSetup().fixtures[start.fixture].empty()) return 0;
    xfa_script_test::OpenedForm* form = forms.Get(start.fixture);
    if (form && !bf::RunScript(*form, false, start, d, n)) {
      // An earlier script removed the start node: a fresh form has it.
      form = forms.Reopen(start.fixture);
      if (form) bf::RunScript(*form, true, start, d, n);
    }
    return 0;
  });
}
#endif
