// The font mapper next to fontconfig's own matching, as a ratio in one run:
// FindSubstFont over 200 names (standard, Windows, unknown and CJK, with
// styles; 10,000 calls after a warm-up that caches their faces) against
// FcFontMatch of the same names (pattern substitution included). The system's
// fontconfig configuration serves both.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_graphicsmodule.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Request {
  std::string name;
  bool truetype;
  int code_page;
};

std::vector<Request> Requests() {
  std::vector<Request> requests;
  const char* standard[] = {
      "Courier",     "Courier-Bold",   "Courier-BoldOblique",   "Courier-Oblique",
      "Helvetica",   "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
      "Times-Roman", "Times-Bold",     "Times-BoldItalic",      "Times-Italic",
      "Symbol",      "ZapfDingbats"};
  for (const char* name : standard) requests.push_back({name, false, 0});
  const char* windows[] = {"Arial",   "Times New Roman", "Courier New", "Verdana",  "Tahoma",
                           "Georgia", "Calibri",         "Cambria",     "Segoe UI", "Trebuchet MS"};
  const char* styles[] = {"", ",Bold", ",Italic", ",BoldItalic", "-Bold", "-Italic", "Regular"};
  for (const char* name : windows) {
    for (const char* style : styles) requests.push_back({std::string(name) + style, true, 0});
  }
  const char* cjk[][2] = {{"MS Mincho", "932"},  {"MS PGothic", "932"}, {"HGSGothicM-W5", "932"},
                          {"SimSun", "936"},     {"SimHei", "936"},     {"KaiTi_GB2312", "936"},
                          {"Gulim", "949"},      {"Batang", "949"},     {"MingLiU", "950"},
                          {"MSung-Light", "950"}};
  for (const auto& row : cjk) {
    for (const char* style : {"", ",Bold", "-Italic"}) {
      requests.push_back({std::string(row[0]) + style, false, std::stoi(row[1])});
    }
  }
  for (int i = 0; requests.size() < 200; ++i) {
    requests.push_back({"Unknown" + std::to_string(i) + (i % 2 ? "-Bold" : ""), false, 0});
  }
  return requests;
}

void BM_FindSubstFontVersusFcFontMatch(benchmark::State& state) {
  KL_InitGraphicsEngine();
  CKL_FontMgr* mgr = KL_GetFontMgr();
  std::vector<Request> requests = Requests();
  // Warm-up: every face is opened once and stays cached while these live.
  std::vector<std::unique_ptr<CKL_Font>> warm;
  for (const Request& request : requests) {
    warm.push_back(std::make_unique<CKL_Font>());
    warm.back()->LoadSubst(request.name.c_str(), request.truetype, 0, 0, 0, request.code_page);
  }
  // The same system configuration, loaded for the comparison.
  FcConfig* config = FcInitLoadConfigAndFonts();
  double mapper_seconds = 0, fontconfig_seconds = 0;
  constexpr int kCalls = 10000;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
      const Request& request = requests[i % requests.size()];
      CKL_SubstFont subst;
      FT_Face face = mgr->FindSubstFont(request.name.c_str(), request.truetype, 0, 0, 0,
                                        request.code_page, &subst);
      benchmark::DoNotOptimize(face);
    }
    mapper_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
      const Request& request = requests[i % requests.size()];
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY,
                         reinterpret_cast<const FcChar8*>(request.name.c_str()));
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result;
      FcPattern* match = FcFontMatch(config, pattern, &result);
      benchmark::DoNotOptimize(match);
      if (match) FcPatternDestroy(match);
      FcPatternDestroy(pattern);
    }
    fontconfig_seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double calls = double(kCalls) * state.iterations();
  state.counters["mapper_us"] = mapper_seconds * 1e6 / calls;
  state.counters["fcmatch_us"] = fontconfig_seconds * 1e6 / calls;
  state.counters["ratio"] = mapper_seconds / fontconfig_seconds;
  FcConfigDestroy(config);
  warm.clear();
  KL_DestroyGraphicsEngine();
}
BENCHMARK(BM_FindSubstFontVersusFcFontMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
