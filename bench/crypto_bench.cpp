// Throughput of the hash and cipher primitives, each next to the same
// operation through libcrypto's EVP interface in the same run (the
// "libcrypto/" benchmarks), and the revision-6 password hash that every open
// of an AES-256 file pays.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "base/ckl_stringview.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/cpdf_standardsecurityhandler.h"
#include "pdf/document/kl_aes.h"
#include "pdf/document/kl_rc4.h"
#include "pdf/document/kl_sha1.h"
#include "pdf/document/kl_sha2.h"

namespace crypto_bench {

constexpr KL_BYTE kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
constexpr KL_BYTE kIV[16] = {};

std::vector<KL_BYTE> Data(const benchmark::State& state) {
  return std::vector<KL_BYTE>(static_cast<size_t>(state.range(0)), 0x5a);
}

void Count(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// One key setup per stream, then the whole stream in place, as the object
// cipher does it.
void AESCBC(benchmark::State& state, bool decrypt) {
  std::vector<KL_BYTE> data = Data(state);
  const KL_INT32 size = static_cast<KL_INT32>(data.size());
  PDF_AESContext context;
  for (auto _ : state) {
    PDF_AESSetKey(&context, 16, kKey, 32);
    PDF_AESSetIV(&context, kIV);
    if (decrypt)
      PDF_AESDecryptCBC(&context, data.data(), data.data(), size);
    else
      PDF_AESEncryptCBC(&context, data.data(), data.data(), size);
    benchmark::DoNotOptimize(data.data());
  }
  Count(state);
}

void EvpAESCBC(benchmark::State& state, bool decrypt) {
  std::vector<KL_BYTE> data = Data(state);
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  int written = 0;
  for (auto _ : state) {
    EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, kKey, kIV, decrypt ? 0 : 1);
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    EVP_CipherUpdate(context.get(), data.data(), &written, data.data(),
                     static_cast<int>(data.size()));
    benchmark::DoNotOptimize(data.data());
  }
  Count(state);
}

void BM_AES256DecryptCBC(benchmark::State& state) { AESCBC(state, true); }
void BM_AES256EncryptCBC(benchmark::State& state) { AESCBC(state, false); }
void BM_libcrypto_AES256DecryptCBC(benchmark::State& state) { EvpAESCBC(state, true); }
void BM_libcrypto_AES256EncryptCBC(benchmark::State& state) { EvpAESCBC(state, false); }

template <typename Context, int Size, void (*Start)(Context*),
          void (*Update)(Context*, const void*, KL_INT32), void (*Finish)(Context*, KL_BYTE*)>
void Digest(benchmark::State& state) {
  std::vector<KL_BYTE> data = Data(state);
  KL_BYTE digest[Size];
  Context context;
  for (auto _ : state) {
    Start(&context);
    Update(&context, data.data(), static_cast<KL_INT32>(data.size()));
    Finish(&context, digest);
    benchmark::DoNotOptimize(digest);
  }
  Count(state);
}

void EvpDigest(benchmark::State& state, const EVP_MD* md) {
  std::vector<KL_BYTE> data = Data(state);
  std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_DigestInit_ex(context.get(), md, nullptr);
    EVP_DigestUpdate(context.get(), data.data(), data.size());
    EVP_DigestFinal_ex(context.get(), digest, &length);
    benchmark::DoNotOptimize(digest);
  }
  Count(state);
}

void BM_MD5(benchmark::State& state) {
  Digest<PDF_MD5Context, 16, PDF_MD5Start, PDF_MD5Update, PDF_MD5Finish>(state);
}
void BM_SHA1(benchmark::State& state) {
  Digest<PDF_SHA1Context, 20, PDF_SHA1Start, PDF_SHA1Update, PDF_SHA1Finish>(state);
}
void BM_SHA256(benchmark::State& state) {
  Digest<PDF_SHA256Context, 32, PDF_SHA256Start, PDF_SHA256Update, PDF_SHA256Finish>(state);
}
void BM_SHA512(benchmark::State& state) {
  Digest<PDF_SHA512Context, 64, PDF_SHA512Start, PDF_SHA512Update, PDF_SHA512Finish>(state);
}
void BM_libcrypto_MD5(benchmark::State& state) { EvpDigest(state, EVP_md5()); }
void BM_libcrypto_SHA1(benchmark::State& state) { EvpDigest(state, EVP_sha1()); }
void BM_libcrypto_SHA256(benchmark::State& state) { EvpDigest(state, EVP_sha256()); }
void BM_libcrypto_SHA512(benchmark::State& state) { EvpDigest(state, EVP_sha512()); }

// RC4 has no EVP form in libcrypto's default provider, so it stands alone.
void BM_RC4(benchmark::State& state) {
  std::vector<KL_BYTE> data = Data(state);
  PDF_RC4Context context;
  for (auto _ : state) {
    PDF_RC4Init(&context, kKey, 16);
    PDF_RC4Process(&context, data.data(), static_cast<KL_INT32>(data.size()));
    benchmark::DoNotOptimize(data.data());
  }
  Count(state);
}

// The hash of a revision-6 password check: at least 64 rounds of AES-128-CBC
// over 64 copies of password, K and (for the owner) the 48-byte U entry,
// each followed by a SHA-256, -384 or -512 digest.
void BM_PasswordHashR6(benchmark::State& state) {
  const CKL_ByteStringView password("correct horse battery");
  const KL_BYTE salt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  KL_BYTE user_entry[48];
  for (int i = 0; i < 48; ++i) user_entry[i] = static_cast<KL_BYTE>(i * 37);
  const bool owner = state.range(0) != 0;
  KL_BYTE hash[32];
  for (auto _ : state) {
    bool ok = PDF_ComputeHashR6(password, salt, owner ? user_entry : nullptr, hash);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(hash);
  }
}

}  // namespace crypto_bench

using namespace crypto_bench;

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(256)->Arg(64 << 10)->Arg(4 << 20); }

BENCHMARK(BM_AES256DecryptCBC)->Apply(Sizes);
BENCHMARK(BM_libcrypto_AES256DecryptCBC)->Apply(Sizes);
BENCHMARK(BM_AES256EncryptCBC)->Apply(Sizes);
BENCHMARK(BM_libcrypto_AES256EncryptCBC)->Apply(Sizes);
BENCHMARK(BM_SHA256)->Apply(Sizes);
BENCHMARK(BM_libcrypto_SHA256)->Apply(Sizes);
BENCHMARK(BM_SHA512)->Apply(Sizes);
BENCHMARK(BM_libcrypto_SHA512)->Apply(Sizes);
BENCHMARK(BM_SHA1)->Apply(Sizes);
BENCHMARK(BM_libcrypto_SHA1)->Apply(Sizes);
BENCHMARK(BM_MD5)->Apply(Sizes);
BENCHMARK(BM_libcrypto_MD5)->Apply(Sizes);
BENCHMARK(BM_RC4)->Apply(Sizes);
BENCHMARK(BM_PasswordHashR6)->ArgName("owner")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
