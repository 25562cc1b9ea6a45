#include "pdf/document/kl_aes.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <string.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "base/kl_cpufeatures.h"
#include "pdf/document/kl_aes_imp.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KL_AES_FUSED_CBC 1
#endif

// Key schedules and CBC encryption are nettle's, which picks the processor's
// AES instructions at run time where they exist. Its key records are plain
// arrays, so they live in the context and nothing is allocated.
namespace aes_detail {

inline void XorBlock(KL_BYTE* out, const KL_BYTE* a, const KL_BYTE* b) {
  KL_UINT64 x[2], y[2];
  std::memcpy(x, a, 16);
  std::memcpy(y, b, 16);
  x[0] ^= y[0];
  x[1] ^= y[1];
  std::memcpy(out, x, 16);
}

// CBC decryption around nettle's block decryption, which has no chained form:
// blocks are deciphered a chunk at a time into a buffer on the stack, then
// chained from the chunk's last block back to its first, so that in place
// each ciphertext block is read as a chaining value before it is overwritten.
template <typename Keys, void (*Decrypt)(const Keys*, size_t, uint8_t*, const uint8_t*)>
void DecryptChunked(const void* keys, KL_BYTE* chain, size_t length, KL_BYTE* out,
                    const KL_BYTE* in) {
  constexpr size_t kChunk = 2048;
  alignas(16) KL_BYTE plain[kChunk];
  KL_BYTE next[16];
  const size_t used = std::min(length, kChunk);
  while (length > 0) {
    const size_t size = std::min(length, kChunk);
    Decrypt(static_cast<const Keys*>(keys), size, plain, in);
    std::memcpy(next, in + size - 16, 16);
    for (size_t at = size - 16; at > 0; at -= 16) XorBlock(out + at, plain + at, in + at - 16);
    XorBlock(out, plain, chain);
    std::memcpy(chain, next, 16);
    in += size;
    out += size;
    length -= size;
  }
  explicit_bzero(plain, used);
}

#ifdef KL_AES_FUSED_CBC
// CBC decryption with the processor's AES instructions over nettle's
// decryption round keys (the equivalent inverse cipher's, in order, as 16-byte
// blocks). Unlike the chunked form it runs eight independent blocks through
// the rounds together and folds the chaining value into the last round key,
// which is what brings it to the speed of the instructions. All eight
// ciphertext blocks are read before any output is written, so out may be in.
template <int Rounds>
__attribute__((target("aes,sse2"))) void DecryptFused(const void* keys, KL_BYTE* chain,
                                                      size_t length, KL_BYTE* out,
                                                      const KL_BYTE* in) {
  const __m128i* round_keys = static_cast<const __m128i*>(keys);
  auto load = [](const KL_BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  auto store = [](KL_BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
  constexpr int kLanes = 8;
  __m128i previous = load(chain);
  size_t blocks = length / 16;
  for (; blocks >= kLanes; blocks -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
    __m128i key = _mm_loadu_si128(round_keys);
    __m128i x[kLanes];
#pragma GCC unroll 8
    for (int lane = 0; lane < kLanes; ++lane) x[lane] = _mm_xor_si128(load(in + 16 * lane), key);
#pragma GCC unroll 14
    for (int round = 1; round < Rounds; ++round) {
      key = _mm_loadu_si128(round_keys + round);
#pragma GCC unroll 8
      for (int lane = 0; lane < kLanes; ++lane) x[lane] = _mm_aesdec_si128(x[lane], key);
    }
    key = _mm_loadu_si128(round_keys + Rounds);
    x[0] = _mm_aesdeclast_si128(x[0], _mm_xor_si128(key, previous));
#pragma GCC unroll 8
    for (int lane = 1; lane < kLanes; ++lane)
      x[lane] = _mm_aesdeclast_si128(x[lane], _mm_xor_si128(key, load(in + 16 * (lane - 1))));
    previous = load(in + 16 * (kLanes - 1));
#pragma GCC unroll 8
    for (int lane = 0; lane < kLanes; ++lane) store(out + 16 * lane, x[lane]);
  }
  for (; blocks > 0; --blocks, in += 16, out += 16) {
    const __m128i cipher = load(in);
    __m128i x = _mm_xor_si128(cipher, _mm_loadu_si128(round_keys));
    for (int round = 1; round < Rounds; ++round)
      x = _mm_aesdec_si128(x, _mm_loadu_si128(round_keys + round));
    store(out,
          _mm_aesdeclast_si128(x, _mm_xor_si128(_mm_loadu_si128(round_keys + Rounds), previous)));
    previous = cipher;
  }
  store(chain, previous);
}

bool HasAESInstructions() { return KL_CpuHasAES(); }
#endif

template <typename Keys, int Rounds, void (*SetEncryptKey)(Keys*, const uint8_t*),
          void (*InvertKey)(Keys*, const Keys*),
          void (*Decrypt)(const Keys*, size_t, uint8_t*, const uint8_t*),
          void (*EncryptCBC)(const Keys*, uint8_t*, size_t, uint8_t*, const uint8_t*)>
struct KeySize {
  static_assert(sizeof(Keys) == 16 * (Rounds + 1));
  static_assert(sizeof(Keys) <= sizeof(PDF_AESContext::encrypt_keys));
  static_assert(alignof(Keys) <= alignof(KL_UINT32));

  static void SetKey(PDF_AESContext* context, const KL_BYTE* key) {
    Keys* encrypt_keys = new (context->encrypt_keys) Keys;
    Keys* decrypt_keys = new (context->decrypt_keys) Keys;
    SetEncryptKey(encrypt_keys, key);
    InvertKey(decrypt_keys, encrypt_keys);
    context->encrypt_cbc = EncryptChain;
    context->decrypt_cbc = DecryptChunked<Keys, Decrypt>;
#ifdef KL_AES_FUSED_CBC
    if (HasAESInstructions()) context->decrypt_cbc = DecryptFused<Rounds>;
#endif
    context->rounds = Rounds;
  }

  static void EncryptChain(const void* keys, KL_BYTE* chain, size_t length, KL_BYTE* out,
                           const KL_BYTE* in) {
    EncryptCBC(static_cast<const Keys*>(keys), chain, length, out, in);
  }
};

using AES128 = KeySize<aes128_ctx, 10, aes128_set_encrypt_key, aes128_invert_key, aes128_decrypt,
                       cbc_aes128_encrypt>;
using AES192 = KeySize<aes192_ctx, 12, aes192_set_encrypt_key, aes192_invert_key, aes192_decrypt,
                       cbc_aes192_encrypt>;
using AES256 = KeySize<aes256_ctx, 14, aes256_set_encrypt_key, aes256_invert_key, aes256_decrypt,
                       cbc_aes256_encrypt>;

void ClearKey(PDF_AESContext* context) {
  std::memset(context->encrypt_keys, 0, sizeof(context->encrypt_keys));
  std::memset(context->decrypt_keys, 0, sizeof(context->decrypt_keys));
  context->encrypt_cbc = nullptr;
  context->decrypt_cbc = nullptr;
  context->block_words = 0;
  context->rounds = 0;
}

// Whole blocks of a CBC call in bytes; 0 for an unkeyed context, whose output
// is zero-filled so that no plaintext passes through as if processed.
size_t UsableBytes(const PDF_AESContext* context, void* out, KL_INT32 length) {
  if (length < 16) return 0;
  const size_t whole = static_cast<size_t>(length) & ~size_t(15);
  if (context->rounds == 0) {
    std::memset(out, 0, whole);
    return 0;
  }
  return whole;
}

KL_BYTE* Chain(PDF_AESContext* context) { return reinterpret_cast<KL_BYTE*>(context->iv); }

}  // namespace aes_detail

bool PDF_AESSetKey(PDF_AESContext* context, KL_INT32 block_length, const void* key,
                   KL_INT32 key_length) {
  using namespace aes_detail;
  if (block_length != 16 || !key || (key_length != 16 && key_length != 24 && key_length != 32)) {
    ClearKey(context);
    return false;
  }
  const KL_BYTE* key_bytes = static_cast<const KL_BYTE*>(key);
  switch (key_length) {
    case 16:
      AES128::SetKey(context, key_bytes);
      break;
    case 24:
      AES192::SetKey(context, key_bytes);
      break;
    default:
      AES256::SetKey(context, key_bytes);
      break;
  }
  context->block_words = 4;
  return true;
}

void PDF_AESSetIV(PDF_AESContext* context, const void* iv) {
  std::memcpy(aes_detail::Chain(context), iv, 16);
}

void PDF_AESEncryptCBC(PDF_AESContext* context, void* out, const void* in, KL_INT32 length) {
  const size_t size = aes_detail::UsableBytes(context, out, length);
  if (size == 0) return;
  context->encrypt_cbc(context->encrypt_keys, aes_detail::Chain(context), size,
                       static_cast<KL_BYTE*>(out), static_cast<const KL_BYTE*>(in));
}

void PDF_AESDecryptCBC(PDF_AESContext* context, void* out, const void* in, KL_INT32 length) {
  const size_t size = aes_detail::UsableBytes(context, out, length);
  if (size == 0) return;
  context->decrypt_cbc(context->decrypt_keys, aes_detail::Chain(context), size,
                       static_cast<KL_BYTE*>(out), static_cast<const KL_BYTE*>(in));
}

void aes_imp::UseChunkedDecryption(PDF_AESContext* context) {
  using namespace aes_detail;
  switch (context->rounds) {
    case 10:
      context->decrypt_cbc = DecryptChunked<aes128_ctx, aes128_decrypt>;
      break;
    case 12:
      context->decrypt_cbc = DecryptChunked<aes192_ctx, aes192_decrypt>;
      break;
    case 14:
      context->decrypt_cbc = DecryptChunked<aes256_ctx, aes256_decrypt>;
      break;
    default:
      break;
  }
}
