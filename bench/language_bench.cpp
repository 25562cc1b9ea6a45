// Translated strings: 100,000 Reader_LoadString calls over a language file
// of 5,000 strings next to 100,000 LoadStringW calls on the program's pack.
// The ratio of the two times is the cost of translation.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/core/config/reader_language.h"
#include "langbench_ids.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"

namespace language_bench {

constexpr int kCalls = 100'000;
constexpr UINT kIds[] = {100, 2500, 4999};

void Setup() {
  static const bool ready = [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), langbench_pack());
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("langbench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "lang");
    std::ofstream file(dir / "lang" / "lang_zh_cn.xml");
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Strings>\n";
    for (int id = 0; id < 5000; ++id)
      file << "<Item id=\"" << id << "\" text=\"文本 " << id << "\\t(&amp;X)\"/>\n";
    file << "</Strings></Language>\n";
    file.close();
    Reader_SetProgramFolder(CKL_WideString::FromUTF8(dir.c_str()));
    Reader_InitLanguage();
    return true;
  }();
  (void)ready;
}

void BM_TranslatedLoadString(benchmark::State& state) {
  Setup();
  Reader_SelectLanguage(49007);
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      CKL_WideString text;
      Reader_LoadString(text, kIds[i % 3]);
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(BM_TranslatedLoadString)->Unit(benchmark::kMillisecond);

void BM_ProgramLoadStringW(benchmark::State& state) {
  Setup();
  HINSTANCE program = GetModuleHandleW(nullptr);
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      char16_t buffer[256];
      benchmark::DoNotOptimize(LoadStringW(program, kIds[i % 3], buffer, 256));
    }
  }
}
BENCHMARK(BM_ProgramLoadStringW)->Unit(benchmark::kMillisecond);

}  // namespace language_bench
