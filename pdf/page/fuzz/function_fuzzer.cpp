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
#include <cstddef>
#include <cstdint>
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
