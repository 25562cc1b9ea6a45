// The 2,000 widgets of the core appearance benchmark's form regenerated
// through the widget objects of the form-filling layer (each from its
// value, with the form font resolver and the edit engine) and, in the same
// run, through the core generator. The counter "vs_core" is the widget
// objects' time over the core generator's. BM_EditEngineLongText pastes a
// text of many short lines (argument 0) or one long wrapped word (1) into a
// multi-line edit engine; "us_per_kchar" stays level as the text grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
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
#include "pdf/interactive/ipdf_variabletextprovider.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "widgets/cpwl_editengine.h"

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

// Every character 500 thousandths wide in one font.
class FixedWidths : public IPDF_VariableTextProvider {
 public:
  KL_INT32 GetCharWidth(KL_INT32, KL_WORD, KL_INT32) override { return 500; }
  KL_INT32 GetTypeAscent(KL_INT32) override { return 800; }
  KL_INT32 GetTypeDescent(KL_INT32) override { return -200; }
  KL_INT32 GetCharFontIndex(KL_WORD, KL_INT32, KL_INT32) override { return 0; }
  KL_BOOL IsLatinChar(KL_WORD) override { return false; }
  KL_INT32 GetDefaultFontIndex() override { return 0; }
};

void BM_EditEngineLongText(benchmark::State& state) {
  const bool one_word = state.range(0) == 1;
  const int length = static_cast<int>(state.range(1));
  std::u16string text;
  for (int i = 0; i < length; ++i) text += !one_word && i % 10 == 9 ? u'\n' : u'w';
  const CKL_WideString value(text.data(), length);
  struct Deleter {
    void operator()(CPWL_EditEngine* engine) const { PWL_DeleteEditEngine(engine); }
  };
  FixedWidths widths;
  double total = 0;
  for (auto _ : state) {
    std::unique_ptr<CPWL_EditEngine, Deleter> engine(PWL_NewEditEngine());
    engine->SetLayoutProvider(&widths);
    engine->SetLayoutRect(CKL_FloatRect(0, 100, 0, 100), false);
    engine->SetFontSize(10, false);
    engine->SetMultiLine(true, false);
    engine->SetAutoWrap(true, false);
    engine->EnableScroll(true, false);
    engine->Initialize();
    engine->Paint();
    const auto start = std::chrono::steady_clock::now();
    engine->InsertText(value, 0, nullptr, nullptr);
    total += bench_util::SecondsSince(start);
    benchmark::DoNotOptimize(engine->GetWordCount());
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["us_per_kchar"] = total / runs * 1e9 / length;
}

BENCHMARK(BM_EditEngineLongText)
    ->ArgsProduct({{0, 1}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
