// PDF function evaluation: one million calls each of a 256-sample
// three-output sampled function, an exponential function, a three-way
// stitching function and a 20-operator calculator program, each next to the
// same computation written directly in C++ in the same run. Counters:
// ns_per_call, direct_ns_per_call and ratio (function / direct).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/page/functions/cpdf_function.h"

namespace {

constexpr int kCalls = 1000000;

// Reads the objects into a table and loads the first as a function.
class LoadedFunction {
 public:
  explicit LoadedFunction(const std::vector<std::string>& objects) {
    const CPDF_Object* first = nullptr;
    for (const std::string& text : objects) {
      const CPDF_Object* object = table_.ParseObjectFromBuffer(
          reinterpret_cast<const KL_BYTE*>(text.data()), static_cast<KL_UINT32>(text.size()));
      if (!first) first = object;
    }
    function_ = CPDF_Function::Load(first);
  }
  const CPDF_Function* get() const { return function_.get(); }

 private:
  CPDF_IndirectObjectTable table_{nullptr};
  std::unique_ptr<CPDF_Function> function_;
};

std::string SampleData() {
  std::string data;
  for (int i = 0; i < 256; ++i) {
    data.push_back(static_cast<char>(i));
    data.push_back(static_cast<char>(255 - i));
    data.push_back(static_cast<char>((i * 7) & 255));
  }
  return data;
}

std::string Stream(int num, const std::string& dict, const std::string& data) {
  return std::to_string(num) + " 0 obj <<" + dict + " /Length " + std::to_string(data.size()) +
         ">> stream\n" + data + "\nendstream endobj";
}

// Times one million calls of the function and of the direct form; the
// direct form writes three floats for an input.
template <typename Direct>
void RunPair(benchmark::State& state, const CPDF_Function* function, Direct direct) {
  if (!function) {
    state.SkipWithError("the function did not load");
    return;
  }
  double function_ns = 0, direct_ns = 0;
  for (auto _ : state) {
    KL_FLOAT results[3] = {0, 0, 0};
    KL_INT32 count = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
      KL_FLOAT x = static_cast<KL_FLOAT>(i) / kCalls;
      function->Call(&x, 1, results, count);
      benchmark::DoNotOptimize(results);
    }
    auto middle = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
      direct(static_cast<KL_FLOAT>(i) / kCalls, results);
      benchmark::DoNotOptimize(results);
    }
    auto end = std::chrono::steady_clock::now();
    function_ns += std::chrono::duration<double, std::nano>(middle - start).count();
    direct_ns += std::chrono::duration<double, std::nano>(end - middle).count();
  }
  const double calls = static_cast<double>(state.iterations()) * kCalls;
  state.counters["ns_per_call"] = function_ns / calls;
  state.counters["direct_ns_per_call"] = direct_ns / calls;
  state.counters["ratio"] = direct_ns > 0 ? function_ns / direct_ns : 0;
}

void BM_SampledFunction(benchmark::State& state) {
  LoadedFunction function({Stream(1,
                                  " /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [256] "
                                  "/BitsPerSample 8",
                                  SampleData())});
  const std::string data = SampleData();
  const auto* samples = reinterpret_cast<const unsigned char*>(data.data());
  RunPair(state, function.get(), [samples](KL_FLOAT x, KL_FLOAT* out) {
    const KL_FLOAT e = x * 255;
    const int i = e >= 255 ? 255 : static_cast<int>(e);
    for (int j = 0; j < 3; ++j) {
      KL_FLOAT s = samples[i * 3 + j];
      if (i < 255) s += (e - i) * (samples[i * 3 + 3 + j] - s);
      out[j] = s / 255;
    }
  });
}
BENCHMARK(BM_SampledFunction)->Unit(benchmark::kMillisecond);

void BM_ExponentialFunction(benchmark::State& state) {
  LoadedFunction function(
      {"1 0 obj << /FunctionType 2 /Domain [0 1] /C0 [0.1 0.2 0.3] /C1 [0.9 0.5 0] /N 2.2 >> "
       "endobj"});
  RunPair(state, function.get(), [](KL_FLOAT x, KL_FLOAT* out) {
    const KL_FLOAT p = std::pow(x, 2.2f);
    out[0] = 0.1f + p * 0.8f;
    out[1] = 0.2f + p * 0.3f;
    out[2] = 0.3f - p * 0.3f;
  });
}
BENCHMARK(BM_ExponentialFunction)->Unit(benchmark::kMillisecond);

void BM_StitchingFunction(benchmark::State& state) {
  LoadedFunction function(
      {"1 0 obj << /FunctionType 3 /Domain [0 1] /Functions [2 0 R 3 0 R 2 0 R] /Bounds [0.3 "
       "0.6] /Encode [0 1 1 0 0 1] >> endobj",
       "2 0 obj << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0.5 0.25] /N 1 >> endobj",
       "3 0 obj << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 >> endobj"});
  RunPair(state, function.get(), [](KL_FLOAT x, KL_FLOAT* out) {
    if (x < 0.3f) {
      const KL_FLOAT t = x / 0.3f;
      out[0] = t, out[1] = t * 0.5f, out[2] = t * 0.25f;
    } else if (x < 0.6f) {
      const KL_FLOAT t = 1 - (x - 0.3f) / 0.3f;
      out[0] = out[1] = out[2] = 1 - t;
    } else {
      const KL_FLOAT t = (x - 0.6f) / 0.4f;
      out[0] = t, out[1] = t * 0.5f, out[2] = t * 0.25f;
    }
  });
}
BENCHMARK(BM_StitchingFunction)->Unit(benchmark::kMillisecond);

void BM_CalculatorFunction(benchmark::State& state) {
  // 20 operators: g = x^2 + 0.5 (less 1 above 1), |0.3 x| and 1 - sqrt(x).
  LoadedFunction function({Stream(1, " /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]",
                                  "{ dup 0.3 mul exch dup dup mul exch sqrt 1 exch sub "
                                  "exch 0.5 add dup 1 gt { 1 sub } if 3 1 roll exch abs exch }")});
  RunPair(state, function.get(), [](KL_FLOAT x, KL_FLOAT* out) {
    KL_FLOAT g = x * x + 0.5f;
    if (g > 1) g -= 1;
    out[0] = g;
    out[1] = std::fabs(0.3f * x);
    out[2] = 1 - std::sqrt(x);
  });
}
BENCHMARK(BM_CalculatorFunction)->Unit(benchmark::kMillisecond);

}  // namespace
