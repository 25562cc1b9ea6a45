// A list box of 1,000 to 100,000 generated options regenerated through the
// form-filling layer's widget object, with one selection by value (the last
// option, so a lookup scans every option) or a tenth of the options
// selected. The counter "us_per_option" stays level while opening grows
// linearly with the options. BM_ListBoxSelect reads and changes a multiple
// selection of a tenth of the options; BM_ListBoxImportFDF imports a
// selection of every other option; BM_ListBoxStore stores a selection of
// every other option as the list's editor does when it is left.
// BM_ListEngineShiftSelect shift-selects every option of the list's editor
// from the first to the last, then clicks one; BM_ListEngineSelectEach
// selects every option in turn as the list's editor does when it opens on a
// multiple selection. "us_per_option" stays level in both.
#include <benchmark/benchmark.h>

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
#include "bench/forms_bench_owner.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "widgets/cpwl_listengine.h"

namespace forms_listbox_bench {
namespace {

using bench_forms::BenchOwner;

// One page holding one list box of the options; every tenth one selected
// when many is true, else the last one by value.
std::string ListBoxForm(int options, bool many) {
  bench_util::GeneratedPdf pdf;
  std::string opt, values;
  for (int o = 0; o < options; ++o) {
    opt += "(Option " + std::to_string(o) + ") ";
    if (many && o % 10 == 0) values += "(Option " + std::to_string(o) + ") ";
  }
  if (!many) values = "(Option " + std::to_string(options - 1) + ")";
  pdf.Add("<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
  pdf.Add("<< /Type /Pages /Count 1 /Kids [5 0 R] >>");
  pdf.Add("<< /Fields [6 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >>");
  pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [6 0 R] >>");
  pdf.Add("<< /Type /Annot /Subtype /Widget /P 5 0 R /T (list) /Rect [36 36 296 756] /FT /Ch " +
          std::string(many ? "/Ff 2097152 " : "") + "/Opt [" + opt + "] /V " +
          (many ? "[" + values + "]" : values) + " /DA (/Helv 8 Tf 0 g) >>");
  return pdf.Finish();
}

// The time to open the file and build the list box's appearance; negative
// when the file cannot be opened.
double OpenSeconds(const std::string& source) {
  const auto start = std::chrono::steady_clock::now();
  CPDF_Parser parser;
  if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess) return -1;
  BenchOwner owner;
  CReader_Document document(&owner);
  document.Initialize(parser.GetDocument());
  {
    CReader_InterForm form(&document, nullptr, nullptr);
    CReader_Page* page = document.GetPage(0);
    CPDF_Dictionary* page_dict = parser.GetDocument()->PageDictAt(0);
    CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
    if (!page || !annots) return -1;
    CPDF_Annotation annot(annots->GetDict(0));
    CReader_Widget widget(&annot, page, &form, nullptr);
    widget.ResetAppearanceFromValue();
  }
  return bench_util::SecondsSince(start);
}

// The mean of what run gives for the file over the benchmark's iterations,
// with the core modules loaded; an error for the benchmark when a run
// cannot open the file.
double MeanSeconds(benchmark::State& state, const std::string& source,
                   double (*run)(const std::string&)) {
  const forms_bench::CoreModules core;
  double total = 0;
  for (auto _ : state) {
    const double seconds = run(source);
    if (seconds < 0) {
      state.SkipWithError("cannot open the generated file");
      break;
    }
    total += seconds;
  }
  return total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_ListBoxOpen(benchmark::State& state) {
  const int options = static_cast<int>(state.range(0));
  const bool many = state.range(1) != 0;
  bench_util::WorkFolder folder("forms_listbox");
  const std::string source = folder.path() + "/list.pdf";
  std::ofstream(source, std::ios::binary) << ListBoxForm(options, many);

  const double mean = MeanSeconds(state, source, OpenSeconds);
  state.counters["open_ms"] = mean * 1e3;
  state.counters["us_per_option"] = mean * 1e6 / options;
}

BENCHMARK(BM_ListBoxOpen)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// What time gives for the file's list box, opened as the list's editor
// finds it (the widget of the first page's first annotation); negative when
// the file cannot be opened.
template <typename Time>
double OnListBox(const std::string& source, Time time) {
  CPDF_Parser parser;
  if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess) return -1;
  BenchOwner owner;
  CReader_Document document(&owner);
  document.Initialize(parser.GetDocument());
  CReader_InterForm form(&document, nullptr, nullptr);
  CReader_Page* page = document.GetPage(0);
  CPDF_Dictionary* page_dict = parser.GetDocument()->PageDictAt(0);
  CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
  if (!page || !annots) return -1;
  CPDF_Annotation annot(annots->GetDict(0));
  CReader_Widget widget(&annot, page, &form, nullptr);
  return time(widget);
}

// The time to read which options are selected, as the list's editor does
// when it opens, and to add one option to a multiple selection of a tenth
// of the options; negative when the file cannot be opened.
double SelectSeconds(const std::string& source) {
  return OnListBox(source, [](CReader_Widget& widget) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<bool> selections = widget.GetOptionSelections();
    benchmark::DoNotOptimize(selections.size());
    widget.SetOptionSelection(1, true, false);
    return bench_util::SecondsSince(start);
  });
}

// The time to store a selection of every other option as the list's editor
// does when it is left: the field's selection cleared, then the options
// selected in turn.
double StoreSeconds(const std::string& source) {
  return OnListBox(source, [](CReader_Widget& widget) {
    std::vector<int32_t> every_other;
    for (int32_t i = 0; i < widget.CountOptions(); i += 2) every_other.push_back(i);
    const auto start = std::chrono::steady_clock::now();
    widget.ClearSelection(false);
    widget.SetOptionSelectionsInTurn(every_other);
    const double seconds = bench_util::SecondsSince(start);
    return widget.CountSelectedItems() == static_cast<int32_t>(every_other.size()) ? seconds : -1;
  });
}

void BM_ListBoxStore(benchmark::State& state) {
  const int options = static_cast<int>(state.range(0));
  bench_util::WorkFolder folder("forms_listbox_store");
  const std::string source = folder.path() + "/list.pdf";
  std::ofstream(source, std::ios::binary) << ListBoxForm(options, true);

  state.counters["store_ms"] = MeanSeconds(state, source, StoreSeconds) * 1e3;
}

BENCHMARK(BM_ListBoxStore)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ListBoxSelect(benchmark::State& state) {
  const int options = static_cast<int>(state.range(0));
  bench_util::WorkFolder folder("forms_listbox_select");
  const std::string source = folder.path() + "/list.pdf";
  std::ofstream(source, std::ios::binary) << ListBoxForm(options, true);

  state.counters["select_ms"] = MeanSeconds(state, source, SelectSeconds) * 1e3;
}

// The time to import an FDF that selects every other option of the list.
void BM_ListBoxImportFDF(benchmark::State& state) {
  const int options = static_cast<int>(state.range(0));
  bench_util::WorkFolder folder("forms_listbox_fdf");
  const std::string source = folder.path() + "/list.pdf";
  std::ofstream(source, std::ios::binary) << ListBoxForm(options, true);
  std::string values;
  for (int o = 0; o < options; o += 2) values += "(Option " + std::to_string(o) + ") ";
  const std::string fdf_text = "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (list) /V [" + values +
                               "] >>] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";

  const forms_bench::CoreModules core;
  double total = 0;
  for (auto _ : state) {
    CPDF_Parser parser;
    std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseMemory(
        reinterpret_cast<const KL_BYTE*>(fdf_text.data()), static_cast<KL_UINT32>(fdf_text.size()));
    if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess || !fdf) {
      state.SkipWithError("cannot open the generated files");
      break;
    }
    CPDF_InteractiveForm form(parser.GetDocument(), false);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(form.ImportFromFDF(fdf.get(), false));
    total += bench_util::SecondsSince(start);
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["import_ms"] = total / runs * 1e3;
}

BENCHMARK(BM_ListBoxImportFDF)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_ListBoxSelect)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

struct ListEngineDeleter {
  void operator()(CPWL_ListEngine* engine) const { PWL_DeleteListEngine(engine); }
};
using ListEnginePtr = std::unique_ptr<CPWL_ListEngine, ListEngineDeleter>;

// A multiple-selection list engine of `options` equal options, laid out.
ListEnginePtr MultiSelectList(int options) {
  ListEnginePtr list(PWL_NewListEngine());
  list->SetFontSize(10);
  list->SetMultiSelect(true);
  for (int i = 0; i < options; ++i) list->AddItem(CKL_WideString(u"option", 6));
  list->SetLayoutRect(CKL_FloatRect(0, 100, 0, 100));
  return list;
}

void BM_ListEngineShiftSelect(benchmark::State& state) {
  const int options = static_cast<int>(state.range(0));
  double total = 0;
  for (auto _ : state) {
    const ListEnginePtr list = MultiSelectList(options);
    list->OnKeySelect(0, false, false);
    const auto start = std::chrono::steady_clock::now();
    list->OnKeySelect(options - 1, true, false);
    list->OnKeySelect(options / 2, false, false);
    total += bench_util::SecondsSince(start);
    benchmark::DoNotOptimize(list->IsIndexSelected(options / 2));
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["us_per_option"] = total / runs * 1e6 / options;
}

void BM_ListEngineSelectEach(benchmark::State& state) {
  const int options = static_cast<int>(state.range(0));
  double total = 0;
  for (auto _ : state) {
    const ListEnginePtr list = MultiSelectList(options);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < options; ++i) list->Select(i);
    total += bench_util::SecondsSince(start);
    benchmark::DoNotOptimize(list->IsIndexSelected(options - 1));
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["us_per_option"] = total / runs * 1e6 / options;
}

BENCHMARK(BM_ListEngineSelectEach)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_ListEngineShiftSelect)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace forms_listbox_bench
