#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_objectcipher.h"

namespace {

// An AES-256 object cipher and size bytes of stream data encrypted with it.
struct EncryptedStream {
  explicit EncryptedStream(KL_UINT32 size) {
    KL_BYTE key[32];
    for (int i = 0; i < 32; ++i) key[i] = static_cast<KL_BYTE>(i * 7 + 1);
    if (!cipher.SetupWithKey(PDF_CIPHER_AES, key, 32)) return;
    std::vector<KL_BYTE> plain(size, 0x5a);
    KL_UINT32 bound = cipher.CipherSizeBound(1, 0, plain.data(), size);
    data.resize(bound);
    KL_UINT32 data_size = bound;
    if (!cipher.Encrypt(1, 0, plain.data(), size, data.data(), data_size)) data.clear();
    data.resize(data_size);
  }

  CPDF_StandardObjectCipher cipher;
  std::vector<KL_BYTE> data;
};

}  // namespace

// A whole stream in one pass, as the stream accessor decrypts it.
static void BM_ObjectCipherAES256Stream(benchmark::State& state) {
  EncryptedStream stream(static_cast<KL_UINT32>(state.range(0)));
  if (stream.data.empty()) return state.SkipWithError("encryption failed");
  for (auto _ : state) {
    CKL_BinaryBuf plain;
    bool ok = stream.cipher.DecryptData(1, 0, stream.data.data(),
                                        static_cast<KL_UINT32>(stream.data.size()), plain);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(plain.GetBuffer());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(stream.data.size()));
}
BENCHMARK(BM_ObjectCipherAES256Stream)->Arg(256)->Arg(64 << 10)->Arg(4 << 20);

// The same stream fed in the block reader's 20480-byte steps.
static void BM_ObjectCipherAES256StreamInSteps(benchmark::State& state) {
  EncryptedStream stream(static_cast<KL_UINT32>(state.range(0)));
  if (stream.data.empty()) return state.SkipWithError("encryption failed");
  constexpr size_t kStep = 20480;
  CKL_BinaryBuf plain;
  for (auto _ : state) {
    void* context = stream.cipher.BeginDecrypt(1, 0);
    bool ok = true;
    for (size_t at = 0; at < stream.data.size(); at += kStep) {
      plain.Clear();
      KL_UINT32 size = static_cast<KL_UINT32>(std::min(kStep, stream.data.size() - at));
      ok = stream.cipher.DecryptChunk(context, stream.data.data() + at, size, plain) && ok;
    }
    ok = stream.cipher.EndDecrypt(context, plain) && ok;
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(stream.data.size()));
}
BENCHMARK(BM_ObjectCipherAES256StreamInSteps)->Arg(64 << 10)->Arg(4 << 20);
