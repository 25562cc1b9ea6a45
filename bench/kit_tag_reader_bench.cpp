// Reads of a whole skin over hostile text (unclosed tags, 1 in 10 bytes a
// '<') at growing sizes: the time per byte must stay flat, as a reader
// rescanning the rest for every tag would grow with the size.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/kit/kit_tag_reader.h"

namespace {

std::string Hostile(size_t bytes) {
  std::string text;
  const std::string unit = "<CAPTION><Text>";
  while (text.size() + unit.size() + 1 < bytes)
    text += (text.size() / unit.size()) % 2 ? "<Text>" : unit;
  text.resize(bytes, ' ');
  return text;
}

void BM_KitTagReaderUnclosedTags(benchmark::State& state) {
  const std::string text = Hostile(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    KitTagReader reader(text);
    KitTagReader section;
    for (const char* name : {"GLOBALS", "CAPTION", "PANEL", "MENU", "Text"}) {
      benchmark::DoNotOptimize(reader.ReadSection(name, &section));
      COLORREF c = 0;
      benchmark::DoNotOptimize(reader.ReadColor(name, &c));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KitTagReaderUnclosedTags)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Complexity();

}  // namespace
