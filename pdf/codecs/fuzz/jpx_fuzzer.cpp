// libFuzzer target over the JPEG 2000 module: the input is the JPXDecode
// data (a JP2/JPX file or a raw codestream). Every image small enough is
// decoded both with the file's channels and with one channel per component.
// The seed corpus is pdf/codecs/tests/data/jpx_seeds; the test suite
// replays it on every build through KL_JpxFuzzOne.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/codecs/ckl_jpxmodule.h"

namespace jpx_fuzzer_detail {

// Bounds the work one input may cause: decoded bytes per pass.
constexpr uint64_t kMaxBytes = 1 << 24;

}  // namespace jpx_fuzzer_detail

int KL_JpxFuzzOne(const uint8_t* data, size_t size) {
  using namespace jpx_fuzzer_detail;
  if (size > (1 << 20)) return 0;
  CKL_JpxModule module;
  KL_JpxContext* context = module.CreateDecoder(data, static_cast<KL_UINT32>(size));
  if (!context) return 0;
  KL_UINT32 width = 0, height = 0, components = 0, channels = 0;
  module.GetImageInfo(context, &width, &height, &components, &channels, nullptr);
  for (bool file_channels : {true, false}) {
    const KL_UINT32 n = file_channels && channels ? channels : components;
    if (!width || !height || !n || uint64_t{width} * height * n > kMaxBytes) continue;
    std::vector<KL_INT32> offsets(n);
    for (KL_UINT32 i = 0; i < n; ++i) offsets[i] = static_cast<KL_INT32>(n - 1 - i);
    std::vector<KL_BYTE> out(size_t{width} * n * height);
    (void)module.Decode(context, out.data(), static_cast<KL_INT32>(width * n), file_channels,
                        offsets.data());
  }
  module.DestroyDecoder(context);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_JpxFuzzOne(data, size);
}
#endif
