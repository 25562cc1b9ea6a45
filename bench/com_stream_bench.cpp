// A memory stream next to a std::vector: 64 MiB written in 4 KiB blocks
// through IStream::Write on a new global block, and the same blocks appended
// to a std::vector<uint8_t>, in one run. The ratio shows whether the
// stream's block grows geometrically (a small constant) or linearly (a
// ratio that grows with the size).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/com/ole_api.h"

namespace {

constexpr size_t kBlock = 4096;
constexpr size_t kTotal = size_t{64} << 20;

void StreamNextToVector(benchmark::State& state) {
  std::vector<uint8_t> block(kBlock);
  for (size_t i = 0; i < kBlock; ++i) block[i] = static_cast<uint8_t>(i * 31);
  double stream_s = 0, vector_s = 0;
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    {
      plat::ComPtr<IStream> stream;
      CreateStreamOnHGlobal(nullptr, TRUE, stream.Put());
      for (size_t done = 0; done < kTotal; done += kBlock)
        stream->Write(block.data(), static_cast<ULONG>(kBlock), nullptr);
      benchmark::DoNotOptimize(stream.Get());
    }
    const auto t1 = Clock::now();
    {
      std::vector<uint8_t> out;
      for (size_t done = 0; done < kTotal; done += kBlock)
        out.insert(out.end(), block.begin(), block.end());
      benchmark::DoNotOptimize(out.data());
    }
    const auto t2 = Clock::now();
    stream_s += std::chrono::duration<double>(t1 - t0).count();
    vector_s += std::chrono::duration<double>(t2 - t1).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["stream_ms"] = stream_s * 1000 / runs;
  state.counters["vector_ms"] = vector_s * 1000 / runs;
  state.counters["ratio"] = stream_s / vector_s;
}
BENCHMARK(StreamNextToVector)->Unit(benchmark::kMillisecond);

}  // namespace
