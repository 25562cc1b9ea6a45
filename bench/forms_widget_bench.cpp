// The 2,000 widgets of the core appearance benchmark's form regenerated
// through the widget objects of the form-filling layer (each from its
// value, with the form font resolver and the edit engine) and, in the same
// run, through the core generator. The counter "vs_core" is the widget
// objects' time over the core generator's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docowner.h"
#include "bench/bench_util.h"
#include "bench/forms_bench_core.h"
#include "bench/forms_bench_form.h"
#include "bench/forms_bench_owner.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace {

using bench_forms::BenchOwner;

double CoreSeconds(const std::string& source, int& built) {
  const auto start = std::chrono::steady_clock::now();
  CPDF_Parser parser;
  if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess) return -1;
  CPDF_Document* document = parser.GetDocument();
  CPDF_InteractiveForm form(document, false);
  built = 0;
  for (KL_INT32 i = 0;; ++i) {
    CPDF_Field* field = form.GetField(i);
    if (!field) break;
    for (KL_INT32 c = 0; c < field->CountControls(); ++c)
      built += PDF_BuildWidgetAppearance(document, field->GetControl(c)->GetWidget());
  }
  return bench_util::SecondsSince(start);
}

double WidgetSeconds(const std::string& source, int& built) {
  const auto start = std::chrono::steady_clock::now();
  CPDF_Parser parser;
  if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess) return -1;
  BenchOwner owner;
  CReader_Document document(&owner);
  document.Initialize(parser.GetDocument());
  built = 0;
  {
    CReader_InterForm form(&document, nullptr, nullptr);
    for (int32_t p = 0; p < document.GetPageCount(); ++p) {
      CReader_Page* page = document.GetPage(p);
      CPDF_Dictionary* page_dict = parser.GetDocument()->PageDictAt(p);
      CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
      for (KL_INT32 i = 0; page && annots && i < annots->GetCount(); ++i) {
        CPDF_Annotation annot(annots->GetDict(i));
        CReader_Widget widget(&annot, page, &form, nullptr);
        widget.ResetAppearanceFromValue();
        built += widget.GetAppearanceAge();
      }
    }
  }
  return bench_util::SecondsSince(start);
}

void BM_WidgetAppearancesVersusCore(benchmark::State& state) {
  bench_util::WorkFolder folder("forms_widget");
  const std::string source = folder.path() + "/form.pdf";
  std::ofstream(source, std::ios::binary) << bench_forms::GenerateForm(false);

  const forms_bench::CoreModules core;
  double widget_total = 0, core_total = 0;
  int widget_built = 0, core_built = 0;
  for (auto _ : state) {
    const double widget = WidgetSeconds(source, widget_built);
    const double core = CoreSeconds(source, core_built);
    if (widget < 0 || core < 0) {
      state.SkipWithError("cannot open the generated file");
      break;
    }
    widget_total += widget;
    core_total += core;
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["widgets"] = widget_built;
  state.counters["core_built"] = core_built;
  state.counters["widget_ms"] = widget_total / runs * 1e3;
  state.counters["core_ms"] = core_total / runs * 1e3;
  if (core_total > 0) state.counters["vs_core"] = widget_total / core_total;
}

BENCHMARK(BM_WidgetAppearancesVersusCore)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
