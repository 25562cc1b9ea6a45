// The e-book engine over a generated 300-chapter book: load, lay out and
// render every page at 96 dpi, against mutool drawing the same file at
// 96 dpi (its start-up included, as one run of the command).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ebook/lectrix_api.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace lectrix_bench {

using namespace ebook_test;

const std::string& BookPath() {
  static const std::string path = [] {
    BookSpec spec;
    for (int i = 0; i < 300; ++i) {
      Chapter c{"ch" + std::to_string(i), "Chapter " + std::to_string(i + 1), {}, {}, false};
      const auto words = Prose(i, 1200);
      for (int k = 0; k < 12; ++k) c.paragraphs.push_back(Join(words, k * 100, 100));
      spec.chapters.push_back(c);
    }
    const std::string p = "/tmp/lectrix_bench_book.epub";
    WriteFile(p, MakeEpub(spec));
    return p;
  }();
  return path;
}

void BM_LectrixEveryPage(benchmark::State& state) {
  const std::string bytes = ReadFile(BookPath());
  std::unique_ptr<char[]> block(new char[size_t{256} << 20]);
  YS_Memory_InitFixed(block.get(), 256u << 20, nullptr);
  int pages = 0;
  for (auto _ : state) {
    Book book;
    if (book.OpenEpub(bytes) != 0) {
      state.SkipWithError("the book did not load");
      break;
    }
    pages = book.PageCount();
    for (int n = 0; n < pages; ++n) {
      int w, h, stride;
      benchmark::DoNotOptimize(book.Render(n, 96, 0, &w, &h, &stride, false));
    }
  }
  state.counters["pages"] = pages;
  YS_Memory_Destroy();
}
BENCHMARK(BM_LectrixEveryPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MutoolEveryPage(benchmark::State& state) {
  const std::string command = "mutool draw -q -r 96 -o /dev/null -F pnm " + BookPath();
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("mutool failed");
      break;
    }
}
BENCHMARK(BM_MutoolEveryPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace lectrix_bench

BENCHMARK_MAIN();
