// The Comments panel's list over a generated file with 5,000 comments on 50
// pages (made by markup/base/tests/data/make_comment_list.py with
// pikepdf): opening the file, loading every page into the list and
// regrouping it by author, next to `qpdf --json` of the same file, the two
// runs interleaved. The counter "vs_qpdf" is the median of the runs' ratios
// of our time over qpdf's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "bench/bench_util.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_markuppanelmodule.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/testing/ui_session.h"

namespace commentlist_bench {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_LoadAndRegroupByAuthor(benchmark::State& state) {
  bench_util::WorkFolder folder("commentlist");
  const std::string made = PAGORY_PYTHON " " PAGORY_SOURCE_DIR
                                         "/markup/base/tests/data/make_comment_list.py " +
                           folder.path() + " 5000 >/dev/null 2>&1";
  if (std::system(made.c_str()) != 0) {
    state.SkipWithError("python3-pikepdf is needed to make the file");
    return;
  }
  const std::string file = folder.path() + "/many.pdf";
  const bool have_qpdf = std::system("qpdf --version >/dev/null 2>&1") == 0;
  const std::string qpdf = "qpdf --json=2 " + file + " >/dev/null 2>&1";

  plat::test::UiSession ui;
  CReader_App app;
  Reader_SetApp(&app);
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_MarkupPanelResData());
  double ours = 0, theirs = 0;
  std::vector<double> ratios;
  int64_t groups = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      CPDF_Parser parser;
      if (parser.OpenFile(file.c_str(), false) != CPDF_Parser::kSuccess) {
        state.SkipWithError("cannot open the generated file");
        break;
      }
      CPDF_Document* core = parser.GetDocument();
      CReader_AnnotListModel model(&app);
      model.FillTypeNames(pack);
      auto view = std::make_unique<CReader_AnnotListView>(&app, core);
      auto loader = std::make_unique<CReader_AnnotListLoader>(&model, core);
      CReader_AnnotListLoader* building = loader.get();
      model.AddView(std::move(view), std::move(loader));
      building->Build();
      model.Regroup(core, kAnnotListByAuthor);
      groups = model.FindView(core)->GetGroupCount();
    }
    const double our_run = Seconds(start);
    ours += our_run;
    if (have_qpdf) {
      start = std::chrono::steady_clock::now();
      if (std::system(qpdf.c_str()) != 0) state.SkipWithError("qpdf failed");
      const double their_run = Seconds(start);
      theirs += their_run;
      if (their_run > 0) ratios.push_back(our_run / their_run);
    }
  }
  if (pack) pack->Release();
  Reader_SetApp(nullptr);
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["groups"] = static_cast<double>(groups);
  state.counters["ms"] = ours / runs * 1e3;
  if (theirs > 0) {
    state.counters["qpdf_ms"] = theirs / runs * 1e3;
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    state.counters["vs_qpdf"] = ratios[ratios.size() / 2];
  }
}
BENCHMARK(BM_LoadAndRegroupByAuthor)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace commentlist_bench

BENCHMARK_MAIN();
