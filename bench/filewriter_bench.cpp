// Full save of a large generated file, timed against qpdf rewriting the same
// file in the same run: the counter "ratio_to_qpdf" is our time over qpdf's
// (below 1 is faster). Needs qpdf on the PATH for the ratio.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_stream.h"
#include "bench/bench_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"

namespace {

// pages pages, each with a content stream of about 2 KB and a font
// dictionary; a classic table with exact offsets.
std::string GeneratePdf(int pages) {
  bench_util::GeneratedPdf pdf;
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(3 + 3 * i) + " 0 R ";
  pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
  for (int i = 0; i < pages; ++i) {
    int page = 3 + 3 * i;
    pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
            std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 " +
            std::to_string(page + 2) + " 0 R >> >> >>");
    std::string content;
    for (int line = 0; line < 40; ++line) {
      content += "BT /F1 12 Tf 72 " + std::to_string(720 - 14 * line) + " Td (Line " +
                 std::to_string(line) + " of page " + std::to_string(i) + ") Tj ET\n";
    }
    pdf.Add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
            "\nendstream");
    pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Name (F" + std::to_string(i) +
            ") >>");
  }
  return pdf.Finish();
}

void BM_FullSaveVersusQpdf(benchmark::State& state) {
  CPDF_ModuleRegistry::CreateInstance();
  CKL_CodecModules* modules = CKL_CodecModules::New();
  CPDF_ModuleRegistry::Instance()->SetCodecModules(modules);
  std::string dir = (std::filesystem::temp_directory_path() / "pagory_wbench_XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string source = dir + "/source.pdf";
  std::ofstream(source, std::ios::binary) << GeneratePdf(static_cast<int>(state.range(0)));

  double qpdf_seconds = 0;
  if (system("qpdf --version >/dev/null 2>&1") == 0) {
    auto start = std::chrono::steady_clock::now();
    int status = system(("qpdf " + source + " " + dir + "/qpdf.pdf").c_str());
    if (status == 0) {
      qpdf_seconds = bench_util::SecondsSince(start);
    }
  }

  double ours = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      CPDF_Parser parser;
      if (parser.OpenFile(source.c_str(), false) != CPDF_Parser::kSuccess) {
        state.SkipWithError("cannot open the generated file");
        break;
      }
      CPDF_FileWriter writer(parser.GetDocument());
      if (!writer.BeginFileA((dir + "/ours.pdf").c_str(), 0)) {
        state.SkipWithError("save failed");
        break;
      }
    }
    ours += bench_util::SecondsSince(start);
  }
  if (state.iterations() > 0 && qpdf_seconds > 0) {
    state.counters["ratio_to_qpdf"] = ours / static_cast<double>(state.iterations()) / qpdf_seconds;
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(source)));
  std::filesystem::remove_all(dir);
  CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
  CKL_CodecModules::Delete(modules);
  CPDF_ModuleRegistry::DestroyInstance();
}
// Open and full save, both timed: qpdf also reads the file it rewrites.
BENCHMARK(BM_FullSaveVersusQpdf)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
