#include <benchmark/benchmark.h>

#include <vector>

#include "pdf/document/kl_aes.h"

// AES-256-CBC decryption of encrypted stream data, in place, as the object
// cipher does it: one key setup per stream, then the whole stream.
static void BM_AES256DecryptCBC(benchmark::State& state) {
  const KL_INT32 size = static_cast<KL_INT32>(state.range(0));
  std::vector<KL_BYTE> data(static_cast<size_t>(size), 0x5a);
  const KL_BYTE key[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  const KL_BYTE iv[16] = {};
  PDF_AESContext context;
  for (auto _ : state) {
    PDF_AESSetKey(&context, 16, key, 32);
    PDF_AESSetIV(&context, iv);
    PDF_AESDecryptCBC(&context, data.data(), data.data(), size);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(size));
}
BENCHMARK(BM_AES256DecryptCBC)->Arg(256)->Arg(64 << 10)->Arg(4 << 20);
