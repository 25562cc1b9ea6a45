// Forms of 500 to 8,000 single-line text fields, each widget with its own
// appearance stream, regenerated widget by widget from their values through
// the form-filling layer, as a reset, an import or a calculation run does.
// Each rewrite asks whether the widget's stream is shared before writing
// it, so a question that costs the form's size makes the whole run
// quadratic. The counters give the milliseconds per form size and
// "growth", the median ratio of one size's time to the half size's: about
// 2 for a run that grows linearly, about 4 for a quadratic one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "bench/bench_util.h"
#include "bench/forms_bench_core.h"
#include "bench/forms_bench_owner.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace {

constexpr int kPerPage = 40;

// 1 catalog, 2 pages, 3 AcroForm, 4 font, then per page the page, its 40
// widgets and their 40 appearance streams.
std::string GenerateTextForm(int widgets) {
  bench_util::GeneratedPdf pdf;
  const int pages = (widgets + kPerPage - 1) / kPerPage;
  const int per_page_objects = 1 + 2 * kPerPage;
  auto page_obj = [&](int p) { return 5 + p * per_page_objects; };
  std::string kids, fields;
  for (int p = 0; p < pages; ++p) kids += std::to_string(page_obj(p)) + " 0 R ";
  for (int w = 0; w < widgets; ++w)
    fields += std::to_string(page_obj(w / kPerPage) + 1 + w % kPerPage) + " 0 R ";
  pdf.Add("<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
  pdf.Add("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
  pdf.Add("<< /Fields [" + fields + "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >>");
  pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (int p = 0; p < pages; ++p) {
    const int on_page = std::min(kPerPage, widgets - p * kPerPage);
    std::string annots;
    for (int k = 0; k < on_page; ++k) annots += std::to_string(page_obj(p) + 1 + k) + " 0 R ";
    pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
    for (int k = 0; k < on_page; ++k) {
      const int w = p * kPerPage + k;
      const std::string rect =
          "/Rect [" + std::to_string(36 + (k % 2) * 280) + " " + std::to_string(30 + (k / 2) * 37) +
          " " + std::to_string(296 + (k % 2) * 280) + " " + std::to_string(62 + (k / 2) * 37) + "]";
      pdf.Add("<< /Type /Annot /Subtype /Widget /P " + std::to_string(page_obj(p)) + " 0 R /T (f" +
              std::to_string(w) + ") " + rect + " /FT /Tx /V (Value " + std::to_string(w) +
              ") /AP << /N " + std::to_string(page_obj(p) + 1 + kPerPage + k) + " 0 R >> >>");
    }
    for (int k = 0; k < on_page; ++k)
      pdf.Add(
          "<< /Type /XObject /Subtype /Form /BBox [0 0 260 32] /Length 0 >>\nstream\n\n"
          "endstream");
  }
  return pdf.Finish();
}

// Seconds to regenerate every widget of the file once; negative when the
// file does not open.
double RegenerateSeconds(const std::string& source, int& built) {
  CPDF_Parser parser;
  if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess) return -1;
  bench_forms::BenchOwner owner;
  CReader_Document document(&owner);
  document.Initialize(parser.GetDocument());
  built = 0;
  CReader_InterForm form(&document, nullptr, nullptr);
  std::vector<std::unique_ptr<CPDF_Annotation>> annots;
  std::vector<CReader_Page*> pages;
  for (int32_t p = 0; p < document.GetPageCount(); ++p) {
    CReader_Page* page = document.GetPage(p);
    CPDF_Dictionary* page_dict = parser.GetDocument()->PageDictAt(p);
    CPDF_Array* list = page_dict ? page_dict->GetArray("Annots") : nullptr;
    for (KL_INT32 i = 0; page && list && i < list->GetCount(); ++i) {
      annots.push_back(std::make_unique<CPDF_Annotation>(list->GetDict(i)));
      pages.push_back(page);
    }
  }
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < annots.size(); ++i) {
    CReader_Widget widget(annots[i].get(), pages[i], &form, nullptr);
    widget.ResetAppearanceFromValue();
    built += widget.GetAppearanceAge();
  }
  return bench_util::SecondsSince(start);
}

void BM_RegenerateFormGrowth(benchmark::State& state) {
  bench_util::WorkFolder folder("forms_regen_growth");
  const forms_bench::CoreModules core;
  const std::vector<int> sizes{500, 1000, 2000, 4000, 8000};
  std::vector<std::string> sources;
  for (int size : sizes) {
    sources.push_back(folder.path() + "/form" + std::to_string(size) + ".pdf");
    std::ofstream(sources.back(), std::ios::binary) << GenerateTextForm(size);
  }
  std::vector<double> totals(sizes.size(), 0);
  int built = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < sizes.size(); ++i) {
      const double seconds = RegenerateSeconds(sources[i], built);
      if (seconds < 0 || built != sizes[i]) {
        state.SkipWithError("the generated form did not regenerate");
        return;
      }
      totals[i] += seconds;
    }
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  std::vector<double> ratios;
  for (size_t i = 0; i < sizes.size(); ++i) {
    state.counters["ms_" + std::to_string(sizes[i])] = totals[i] / runs * 1e3;
    if (i > 0 && totals[i - 1] > 0) ratios.push_back(totals[i] / totals[i - 1]);
  }
  std::sort(ratios.begin(), ratios.end());
  if (!ratios.empty()) state.counters["growth"] = ratios[ratios.size() / 2];
}

BENCHMARK(BM_RegenerateFormGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
