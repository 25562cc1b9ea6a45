// The content interpreter on a generated page of 10^6 path operators and
// 10^5 text operators, next to `mutool trace` on the same page written to
// /dev/null, measured in the same run.
// The counter "vs_mutool" is our processor time per parse divided by
// mutool's wall time per trace less its start-up on a one-operator page.
// mutool does more work (it also resolves fonts and formats its output), so
// the ratio is a trend to watch, not a target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/cpdf_pageobjectlist.h"

namespace {

constexpr int kPathOperators = 1000000;
constexpr int kTextOperators = 100000;

// Helvetica-like fixed metrics, so that text objects are made and measured.
class BenchFont final : public CPDF_Font {
 public:
  BenchFont() { font_type_ = kType1; }
  KL_INT32 CodeToGlyph(KL_DWORD code, bool*) override { return static_cast<KL_INT32>(code); }
  KL_INT32 CodeAdvance(KL_DWORD code, KL_INT32) override { return 278 + (code & 0x7F) * 3; }
  void CodeBox(KL_DWORD, PDF_FontRect& rect, KL_INT32) override {
    rect = PDF_FontRect{0, 718, 556, -207};
  }
  bool LoadFontDict() override { return true; }
  char16_t CodeToUnicode(KL_DWORD code) const override { return static_cast<char16_t>(code); }
  KL_INT32 UnicodeToCode(KL_DWORD unicode) const override { return static_cast<KL_INT32>(unicode); }
};

std::string MakeContent(int path_operators, int text_operators) {
  std::string content;
  content.reserve(static_cast<size_t>(path_operators) * 12 + text_operators * 24);
  char line[96];
  int n = 0;
  for (int i = 0; n < path_operators; ++i) {
    const int x = i % 500, y = (i / 500) % 700;
    snprintf(line, sizeof(line), "%d %d m %d.5 %d l %d %d.25 l %d %d %d %d %d %d c h f\n", x, y,
             x + 10, y, x + 10, y + 10, x + 5, y + 12, x + 2, y + 12, x, y + 10);
    content += line;
    n += 6;
    if (i % 7 == 0) {
      content += "0.5 0.2 0.1 rg 2 w ";
      n += 2;
    }
  }
  content += "BT /F1 9 Tf 14 TL 72 720 Td\n";
  for (int i = 0; i < text_operators; i += 4) {
    snprintf(line, sizeof(line), "(Line %d of text) Tj T* [(Ke) 120 (rn) -40 (ed)] TJ 0 -2 Td\n",
             i);
    content += line;
  }
  content += "ET\n";
  return content;
}

std::string MakePdf(const std::string& content) {
  std::string data = "%PDF-1.4\n";
  std::vector<size_t> offsets(6);
  offsets[1] = data.size();
  data += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  offsets[2] = data.size();
  data += "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n";
  offsets[3] = data.size();
  data +=
      "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
      "/Resources << /Font << /F1 5 0 R >> >> >>\nendobj\n";
  offsets[4] = data.size();
  data += "4 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
          "\nendstream\nendobj\n";
  offsets[5] = data.size();
  data += "5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n";
  bench_util::AppendClassicXref(data, offsets);
  return data;
}

double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

double BestRunSeconds(const std::string& command, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (system(command.c_str()) != 0) return -1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

void BM_ParsePageVersusMutoolTrace(benchmark::State& state) {
  bench_util::WorkFolder folder("content");
  const std::string content = MakeContent(kPathOperators, kTextOperators);
  const std::string page = folder.path() + "/page.pdf";
  const std::string tiny = folder.path() + "/tiny.pdf";
  std::ofstream(page, std::ios::binary) << MakePdf(content);
  std::ofstream(tiny, std::ios::binary) << MakePdf("0 0 m\n");

  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_CodecModules* modules = CKL_CodecModules::New();
  registry->SetCodecModules(modules);
  registry->InitPageModule(new CPDF_PageDataModule);
  {
    std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
    const std::string objects[] = {
        "10 0 obj\n<< /Font << /F1 11 0 R >> >>\nendobj\n",
        "11 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n"};
    for (const std::string& text : objects) {
      document->GetObjectTable()->ParseObjectFromBuffer(
          reinterpret_cast<const KL_BYTE*>(text.data()), static_cast<KL_UINT32>(text.size()));
    }
    CPDF_Dictionary* resources = document->GetObjectTable()->GetObject(10)->AsDictionary();
    document->GetPageData()->AddFont(document->GetObjectTable()->GetObject(11), new BenchFont);
    double ours = 0;
    KL_INT32 objects_made = 0;
    for (auto _ : state) {
      CPDF_PageObjectList list;
      list.document_ = document.get();
      list.resources_ = list.page_resources_ = resources;
      const double start = ThreadSeconds();
      CPDF_ContentInterpreter interpreter;
      interpreter.Initialize(document.get(), resources, nullptr, &list, nullptr, nullptr, nullptr,
                             nullptr, 0);
      interpreter.Parse(reinterpret_cast<const KL_BYTE*>(content.data()),
                        static_cast<KL_UINT32>(content.size()), 0);
      ours += ThreadSeconds() - start;
      objects_made = list.CountObjects();
    }
    ours /= static_cast<double>(state.iterations());
    state.counters["objects"] = objects_made;
    state.counters["ours_ms"] = ours * 1e3;
    const std::string command = "mutool trace ";
    const double startup = BestRunSeconds(command + tiny + " >/dev/null 2>&1", 3);
    const double total = BestRunSeconds(command + page + " >/dev/null 2>&1", 3);
    if (startup >= 0 && total >= 0) {
      const double mutool = std::max(total - startup, 1e-6);
      state.counters["mutool_ms"] = mutool * 1e3;
      state.counters["vs_mutool"] = ours / mutool;
    } else {
      state.SkipWithError("mutool trace did not run (mupdf-tools not installed?)");
    }
  }
  registry->InitPageModule(new CPDF_PageModule);
  CPDF_ModuleRegistry::DestroyInstance();
  CKL_CodecModules::Delete(modules);
}

BENCHMARK(BM_ParsePageVersusMutoolTrace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
