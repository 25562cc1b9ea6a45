// The content generator on a generated 200-page file: every page parsed and
// its content regenerated (open included), next to `qpdf --qdf` rewriting
// the same file, measured in the same run. The counter "ratio_to_qpdf" is
// our wall time over qpdf's; "write_ms" is the share spent writing content
// (the rest is opening and parsing). qpdf only rewrites (it normalises the
// streams and does not parse their operators), so the ratio is a trend to
// watch, not a target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace {

constexpr int kPages = 200;

// Pages of text lines in two fonts, filled and stroked paths in changing
// colours and widths, a clipped group, transparency and marked content.
std::string GeneratePdf(int pages) {
  bench_util::GeneratedPdf pdf;
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(6 + 2 * i) + " 0 R ";
  pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids +
          "] /Resources 3 0 R >>");
  pdf.Add("<< /Font << /F1 4 0 R /F2 5 0 R >> /ExtGState << /A << /ca 0.5 /CA 0.5 >> >> >>");
  pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  for (int i = 0; i < pages; ++i) {
    pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
            std::to_string(7 + 2 * i) + " 0 R >>");
    std::string content;
    for (int line = 0; line < 40; ++line) {
      content += "BT /F" + std::to_string(1 + line % 2) + " 10 Tf 72 " +
                 std::to_string(740 - 12 * line) + " Td [(Line " + std::to_string(line) +
                 " of page ) -120 (" + std::to_string(i) + ")] TJ ET\n";
    }
    for (int k = 0; k < 60; ++k) {
      const int x = 300 + (k % 10) * 28, y = 100 + (k / 10) * 40;
      content += std::to_string(k % 3) + " 0." + std::to_string(k % 10) + " 0.5 rg " +
                 std::to_string(1 + k % 4) + " w " + std::to_string(x) + " " + std::to_string(y) +
                 " m " + std::to_string(x + 20) + " " + std::to_string(y) + " l " +
                 std::to_string(x + 10) + " " + std::to_string(y + 30) + " l h B\n";
    }
    content +=
        "q 72 72 200 200 re W n /A gs /Span <</MCID 1>> BDC 0 0 1 rg 50 50 300 300 re f EMC Q\n";
    pdf.Add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
            "\nendstream");
  }
  return pdf.Finish();
}

void BM_RegenerateAllPagesVersusQpdf(benchmark::State& state) {
  bench_util::WorkFolder folder("contentwriter");
  const std::string source = folder.path() + "/source.pdf";
  std::ofstream(source, std::ios::binary) << GeneratePdf(kPages);

  double qpdf_seconds = -1;
  if (std::system("qpdf --version >/dev/null 2>&1") == 0) {
    qpdf_seconds =
        bench_util::BestWallSeconds("qpdf --qdf " + source + " " + folder.path() + "/qdf.pdf");
  }

  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_CodecModules* modules = CKL_CodecModules::New();
  registry->SetCodecModules(modules);
  registry->InitPageModule(new CPDF_PageDataModule);
  double total = 0;
  double writing = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CPDF_Parser parser;
    if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess) {
      state.SkipWithError("cannot open the generated file");
      break;
    }
    CPDF_Document* document = parser.GetDocument();
    for (int i = 0; i < document->PageCount(); ++i) {
      CPDF_Page page;
      page.Bind(document, document->PageDictAt(i), false);
      CPDF_ContentParseFlags flags;
      page.ParseAll(&flags);
      const auto write_start = std::chrono::steady_clock::now();
      CPDF_ContentWriter writer(&page);
      writer.WriteContent();
      writing += bench_util::SecondsSince(write_start);
    }
    total += bench_util::SecondsSince(start);
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["write_ms"] = writing / runs * 1e3;
  if (qpdf_seconds > 0) state.counters["ratio_to_qpdf"] = total / runs / qpdf_seconds;
  registry->InitPageModule(new CPDF_PageModule);
  registry->SetCodecModules(nullptr);
  CKL_CodecModules::Delete(modules);
  CPDF_ModuleRegistry::DestroyInstance();
}

BENCHMARK(BM_RegenerateAllPagesVersusQpdf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
