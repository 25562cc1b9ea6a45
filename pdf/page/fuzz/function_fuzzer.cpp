// libFuzzer target over PDF function loading and evaluation.
//
// The input is PDF syntax: "n g obj ... endobj" pieces read one after another
// into an object table, so that stitching functions can refer to the other
// pieces (and to themselves). Every object read is loaded as a function and
// called with edge inputs: 0, 1, halves, negative and huge values, the
// infinities and NaN.
// The seed corpus is pdf/page/tests/data/function_seeds (written by
// make_function_seeds.py); the test suite replays it on every build through
// PDF_FunctionFuzzOne.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/functions/cpdf_function.h"

namespace function_fuzzer_detail {

constexpr KL_FLOAT kEdgeInputs[] = {0.0f,
                                    1.0f,
                                    0.5f,
                                    -0.25f,
                                    3.0f,
                                    1e30f,
                                    -1e30f,
                                    std::numeric_limits<KL_FLOAT>::infinity(),
                                    -std::numeric_limits<KL_FLOAT>::infinity(),
                                    std::numeric_limits<KL_FLOAT>::quiet_NaN()};

// Functions with more inputs than this are called with no inputs (the wrong
// count) only, so that one input does not cost unbounded time.
constexpr KL_INT32 kMaxInputs = 64;

// Every mix of edge values at once through CallMany: what it gives must be
// what Call gives point by point, and it fails only when a point fails.
void ExerciseMany(const CPDF_Function& function, std::vector<KL_FLOAT>& values,
                  std::vector<KL_FLOAT>& results) {
  const KL_INT32 inputs = function.CountInputs();
  const KL_INT32 outputs = function.CountOutputs();
  const KL_INT32 points = static_cast<KL_INT32>(std::size(kEdgeInputs)) * 5;
  std::vector<KL_FLOAT> many_inputs(static_cast<size_t>(points) * inputs);
  for (size_t i = 0; i < many_inputs.size(); ++i)
    many_inputs[i] = kEdgeInputs[(i * 3 + i / 7) % std::size(kEdgeInputs)];
  const std::vector<KL_FLOAT> original = many_inputs;
  std::vector<KL_FLOAT> many_results(static_cast<size_t>(points) * outputs + 1);
  const bool all = function.CallMany(many_inputs.data(), points, many_results.data());
  bool any_failed = false;
  for (KL_INT32 p = 0; p < points; ++p) {
    std::copy(original.begin() + p * inputs, original.begin() + (p + 1) * inputs, values.begin());
    KL_INT32 count = 0;
    if (!function.Call(values.data(), inputs, results.data(), count)) {
      any_failed = true;
      continue;
    }
    if (!all) continue;
    if (std::memcmp(results.data(), many_results.data() + static_cast<size_t>(p) * outputs,
                    static_cast<size_t>(outputs) * sizeof(KL_FLOAT)) != 0) {
      __builtin_trap();
    }
  }
  if (all == any_failed) __builtin_trap();
}

void Exercise(const CPDF_Function& function) {
  const KL_INT32 inputs = function.CountInputs();
  std::vector<KL_FLOAT> results(static_cast<size_t>(function.CountOutputs()) + 1);
  KL_INT32 count = 0;
  KL_FLOAT none = 0;
  if (function.Call(&none, 0, results.data(), count) != (inputs == 0)) __builtin_trap();
  if (inputs > kMaxInputs) return;
  std::vector<KL_FLOAT> values(inputs);
  const size_t edge_count = std::size(kEdgeInputs);
  for (size_t e = 0; e < edge_count; ++e) {
    // All inputs the same edge value, then a mix of them.
    for (int mix = 0; mix < 2; ++mix) {
      for (KL_INT32 i = 0; i < inputs; ++i) {
        values[i] = kEdgeInputs[mix ? (e + i) % edge_count : e];
      }
      if (!function.Call(values.data(), inputs, results.data(), count)) continue;
      if (count != function.CountOutputs()) __builtin_trap();
      for (KL_INT32 j = 0; j < count; ++j) {
        if (results[j] != results[j]) __builtin_trap();  // NaN must not come out
      }
    }
  }
  ExerciseMany(function, values, results);
}

}  // namespace function_fuzzer_detail

int PDF_FunctionFuzzOne(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  CPDF_IndirectObjectTable table(nullptr);
  std::vector<const CPDF_Object*> objects;
  const CKL_ByteStringView endobj("endobj");
  size_t start = 0;
  while (start < size) {
    const uint8_t* end = KL_FindBytes(data + start, static_cast<int>(size - start),
                                      endobj.GetRawPtr(), endobj.GetLength());
    const size_t piece = end ? static_cast<size_t>(end - data) - start : size - start;
    if (const CPDF_Object* object =
            table.ParseObjectFromBuffer(data + start, static_cast<KL_UINT32>(piece))) {
      objects.push_back(object);
    }
    start += piece + endobj.GetLength();
  }
  for (const CPDF_Object* object : objects) {
    if (std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(object)) {
      function_fuzzer_detail::Exercise(*function);
    }
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_FunctionFuzzOne(data, size);
}
#endif
