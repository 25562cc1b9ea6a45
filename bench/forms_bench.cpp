// Generated widget appearances on a form of 2,000 widgets with
// NeedAppearances true (1,000 single-line text fields, 500 multiline fields
// of 300 characters, 250 comb fields and 250 list boxes of 20 options):
// loading the form, building every appearance in process and saving to
// memory, next to `qpdf --generate-appearances` on the same file in the same
// run. The counter "vs_qpdf" is our time over qpdf's with qpdf's start-up
// (a blank one-page file through the same command) taken off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/ckl_memorystream.h"
#include "bench/bench_util.h"
#include "bench/forms_bench_core.h"
#include "bench/forms_bench_form.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace {

using bench_forms::GenerateForm;

void BM_BuildAllAppearancesVersusQpdf(benchmark::State& state) {
  bench_util::WorkFolder folder("forms");
  const std::string source = folder.path() + "/form.pdf";
  const std::string blank = folder.path() + "/blank.pdf";
  std::ofstream(source, std::ios::binary) << GenerateForm(false);
  std::ofstream(blank, std::ios::binary) << GenerateForm(true);
  double qpdf_seconds = -1;
  if (std::system("qpdf --version >/dev/null 2>&1") == 0) {
    const double full = bench_util::BestWallSeconds("qpdf --generate-appearances " + source + " " +
                                                    folder.path() + "/qpdf.pdf");
    const double start_up = bench_util::BestWallSeconds("qpdf --generate-appearances " + blank +
                                                        " " + folder.path() + "/qpdf_blank.pdf");
    if (full > 0 && start_up >= 0) qpdf_seconds = std::max(full - start_up, 1e-6);
  }

  const forms_bench::CoreModules core;
  double total = 0;
  int built = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CPDF_Parser parser;
    if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess) {
      state.SkipWithError("cannot open the generated file");
      break;
    }
    CPDF_Document* document = parser.GetDocument();
    built = 0;
    {
      CPDF_InteractiveForm form(document, true);
      for (KL_INT32 i = 0;; ++i) {
        CPDF_Field* field = form.GetField(i);
        if (!field) break;
        for (KL_INT32 c = 0; c < field->CountControls(); ++c)
          built += PDF_BuildWidgetAppearance(document, field->GetControl(c)->GetWidget());
      }
    }
    CKL_MemoryStream* memory = CKL_MemoryStream::Create(true);
    CPDF_FileWriter writer(document);
    writer.Begin(memory, 0);
    memory->Release();
    total += bench_util::SecondsSince(start);
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["built"] = built;
  state.counters["ms"] = total / runs * 1e3;
  if (qpdf_seconds > 0) state.counters["vs_qpdf"] = total / runs / qpdf_seconds;
}

BENCHMARK(BM_BuildAllAppearancesVersusQpdf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A form of n text fields, 100 widgets to a page: every tenth field is a
// top-level one, the others are kids of 1,000 groups, so both the top level
// and the groups hold many children.
std::string GenerateFields(int n) {
  bench_util::GeneratedPdf pdf;
  const int pages = (n + 99) / 100;
  const int groups = std::min(1000, n);
  // 1 catalog, 2 pages, 3 AcroForm, then the groups, the pages and the
  // widgets.
  const int first_group = 4, first_page = first_group + groups, first_widget = first_page + pages;
  std::string kids, fields;
  for (int p = 0; p < pages; ++p) kids += std::to_string(first_page + p) + " 0 R ";
  for (int g = 0; g < groups; ++g) fields += std::to_string(first_group + g) + " 0 R ";
  std::vector<std::string> group_kids(groups);
  for (int w = 0; w < n; ++w) {
    if (w % 10 == 0) {
      fields += std::to_string(first_widget + w) + " 0 R ";
    } else {
      group_kids[w % groups] += std::to_string(first_widget + w) + " 0 R ";
    }
  }
  pdf.Add("<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
  pdf.Add("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
  pdf.Add("<< /Fields [" + fields + "] /DA (/Helv 0 Tf 0 g) >>");
  for (int g = 0; g < groups; ++g)
    pdf.Add("<< /T (group" + std::to_string(g) + ") /Kids [" + group_kids[g] + "] >>");
  for (int p = 0; p < pages; ++p) {
    std::string annots;
    for (int w = p * 100; w < std::min(n, p * 100 + 100); ++w)
      annots += std::to_string(first_widget + w) + " 0 R ";
    pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
  }
  for (int w = 0; w < n; ++w) {
    const std::string parent =
        w % 10 == 0 ? "" : " /Parent " + std::to_string(first_group + w % groups) + " 0 R";
    pdf.Add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (field" + std::to_string(w) + ") /V (v" +
            std::to_string(w) + ") /P " + std::to_string(first_page + w / 100) +
            " 0 R /Rect [10 10 100 30]" + parent + " >>");
  }
  return pdf.Finish();
}

// Loading a form and listing its fields (pdfprobe fields) next to qpdf's
// JSON of the form on the same file; "vs_qpdf" is our wall time over
// qpdf's, each with its start-up on a blank file taken off.
void BM_LoadFieldsVersusQpdf(benchmark::State& state) {
  bench_util::WorkFolder folder("fields");
  const std::string source = folder.path() + "/fields.pdf";
  const std::string blank = folder.path() + "/blank.pdf";
  std::ofstream(source, std::ios::binary) << GenerateFields(static_cast<int>(state.range(0)));
  std::ofstream(blank, std::ios::binary) << GenerateForm(true);
  const std::string probe = std::string(PAGORY_BIN_DIR) + "/pdfprobe fields ";
  const std::string qpdf = "qpdf --json --json-key=acroform ";
  auto net = [](const std::string& command, const std::string& file, const std::string& empty) {
    const double full = bench_util::BestWallSeconds(command + file + " >/dev/null");
    const double start_up = bench_util::BestWallSeconds(command + empty + " >/dev/null");
    return full > 0 && start_up >= 0 ? std::max(full - start_up, 1e-6) : -1.0;
  };
  double ours = -1, theirs = -1;
  for (auto _ : state) ours = net(probe, source, blank);
  if (ours < 0) {
    state.SkipWithError("pdfprobe fields failed");
    return;
  }
  state.counters["ms"] = ours * 1e3;
  if (std::system("qpdf --version >/dev/null 2>&1") == 0) theirs = net(qpdf, source, blank);
  if (theirs > 0) state.counters["vs_qpdf"] = ours / theirs;
}

BENCHMARK(BM_LoadFieldsVersusQpdf)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
