#include "pdf/document/kl_aes.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <string.h>

#include <algorithm>
#include <cstring>
#include <new>

// The block cipher is nettle's, which picks the processor's AES instructions
// at run time where they exist. Its key records are plain arrays, so they
// live in the context and nothing is allocated.
namespace aes_detail {

template <typename Keys, void (*SetEncryptKey)(Keys*, const uint8_t*),
          void (*InvertKey)(Keys*, const Keys*),
          void (*Decrypt)(const Keys*, size_t, uint8_t*, const uint8_t*),
          void (*EncryptCBC)(const Keys*, uint8_t*, size_t, uint8_t*, const uint8_t*)>
struct KeySize {
  static_assert(sizeof(Keys) <= sizeof(PDF_AESContext::encrypt_keys));
  static_assert(alignof(Keys) <= alignof(KL_UINT32));

  static void SetKey(PDF_AESContext* context, const KL_BYTE* key) {
    Keys* encrypt_keys = new (context->encrypt_keys) Keys;
    Keys* decrypt_keys = new (context->decrypt_keys) Keys;
    SetEncryptKey(encrypt_keys, key);
    InvertKey(decrypt_keys, encrypt_keys);
    context->encrypt_cbc = EncryptChain;
    context->decrypt_blocks = DecryptBlocks;
  }

  static void EncryptChain(const void* keys, KL_BYTE* chain, size_t length, KL_BYTE* out,
                           const KL_BYTE* in) {
    EncryptCBC(static_cast<const Keys*>(keys), chain, length, out, in);
  }

  static void DecryptBlocks(const void* keys, size_t length, KL_BYTE* out, const KL_BYTE* in) {
    Decrypt(static_cast<const Keys*>(keys), length, out, in);
  }
};

using AES128 = KeySize<aes128_ctx, aes128_set_encrypt_key, aes128_invert_key, aes128_decrypt,
                       cbc_aes128_encrypt>;
using AES192 = KeySize<aes192_ctx, aes192_set_encrypt_key, aes192_invert_key, aes192_decrypt,
                       cbc_aes192_encrypt>;
using AES256 = KeySize<aes256_ctx, aes256_set_encrypt_key, aes256_invert_key, aes256_decrypt,
                       cbc_aes256_encrypt>;

void ClearKey(PDF_AESContext* context) {
  std::memset(context->encrypt_keys, 0, sizeof(context->encrypt_keys));
  std::memset(context->decrypt_keys, 0, sizeof(context->decrypt_keys));
  context->encrypt_cbc = nullptr;
  context->decrypt_blocks = nullptr;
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

// out = a ^ b over one block.
inline void XorBlock(KL_BYTE* out, const KL_BYTE* a, const KL_BYTE* b) {
  KL_UINT64 x[2], y[2];
  std::memcpy(x, a, 16);
  std::memcpy(y, b, 16);
  x[0] ^= y[0];
  x[1] ^= y[1];
  std::memcpy(out, x, 16);
}

// Blocks are deciphered a chunk at a time into a buffer on the stack, then
// chained from the chunk's last block back to its first: in place, each
// ciphertext block is read as the chaining value before it is overwritten.
void DecryptCBC(PDF_AESContext* context, KL_BYTE* out, const KL_BYTE* in, size_t length) {
  constexpr size_t kChunk = 2048;
  alignas(16) KL_BYTE plain[kChunk];
  KL_BYTE* chain = Chain(context);
  KL_BYTE next[16];
  const size_t used = std::min(length, kChunk);
  while (length > 0) {
    const size_t size = std::min(length, kChunk);
    context->decrypt_blocks(context->decrypt_keys, size, plain, in);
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
  context->rounds = key_length / 4 + 6;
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
  aes_detail::DecryptCBC(context, static_cast<KL_BYTE*>(out), static_cast<const KL_BYTE*>(in),
                         size);
}
