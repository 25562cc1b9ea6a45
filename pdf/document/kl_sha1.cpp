#include "pdf/document/kl_sha1.h"

#include <bit>
#include <cstring>

#include "pdf/codecs/kl_crypto_imp.h"

namespace sha1_detail {

void Compress(KL_UINT32 state[5], const KL_BYTE block[64]) {
  // The schedule is kept in a ring of 16 words and expanded as the steps go:
  // precomputing all 80 words first runs several times slower (each word
  // depends on one stored three steps earlier).
  KL_UINT32 w[16];
  for (int t = 0; t < 16; ++t) w[t] = crypto_imp::LoadBE32(block + 4 * t);
  KL_UINT32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
#pragma GCC unroll 80
  for (int t = 0; t < 80; ++t) {
    if (t >= 16) {
      w[t & 15] =
          std::rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[(t - 16) & 15], 1);
    }
    KL_UINT32 f, k;
    if (t < 20) {
      f = d ^ (b & (c ^ d));
      k = 0x5a827999;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ed9eba1;
    } else if (t < 60) {
      f = (b & c) | (d & (b | c));
      k = 0x8f1bbcdc;
    } else {
      f = b ^ c ^ d;
      k = 0xca62c1d6;
    }
    KL_UINT32 temp = std::rotl(a, 5) + f + e + k + w[t & 15];
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = temp;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace sha1_detail

void PDF_SHA1Start(PDF_SHA1Context* context) {
  context->state[0] = 0x67452301;
  context->state[1] = 0xefcdab89;
  context->state[2] = 0x98badcfe;
  context->state[3] = 0x10325476;
  context->state[4] = 0xc3d2e1f0;
  context->pending = 0;
  context->length_high = 0;
  context->length_low = 0;
}

void PDF_SHA1Update(PDF_SHA1Context* context, const void* data, KL_INT32 length) {
  if (length <= 0) return;
  const KL_BYTE* input = static_cast<const KL_BYTE*>(data);
  KL_UINT32 size = static_cast<KL_UINT32>(length);
  KL_UINT32 low = context->length_low + size;
  if (low < context->length_low) ++context->length_high;
  context->length_low = low;

  if (context->pending) {
    KL_UINT32 take = 64 - context->pending;
    if (size < take) {
      std::memcpy(context->buffer + context->pending, input, size);
      context->pending += size;
      return;
    }
    std::memcpy(context->buffer + context->pending, input, take);
    sha1_detail::Compress(context->state, context->buffer);
    input += take;
    size -= take;
  }
  for (; size >= 64; input += 64, size -= 64) sha1_detail::Compress(context->state, input);
  if (size) std::memcpy(context->buffer, input, size);
  context->pending = size;
}

void PDF_SHA1Finish(PDF_SHA1Context* context, KL_BYTE digest[20]) {
  KL_BYTE length_bytes[8];
  crypto_imp::StoreBE32(length_bytes, (context->length_high << 3) | (context->length_low >> 29));
  crypto_imp::StoreBE32(length_bytes + 4, context->length_low << 3);
  static constexpr KL_BYTE kPadding[64] = {0x80};
  KL_UINT32 pending = context->pending;
  KL_UINT32 pad = pending < 56 ? 56 - pending : 120 - pending;
  PDF_SHA1Update(context, kPadding, static_cast<KL_INT32>(pad));
  PDF_SHA1Update(context, length_bytes, 8);
  for (int i = 0; i < 5; ++i) crypto_imp::StoreBE32(digest + 4 * i, context->state[i]);
}

void PDF_SHA1Digest(const void* data, KL_INT32 length, KL_BYTE digest[20]) {
  PDF_SHA1Context context;
  PDF_SHA1Start(&context);
  PDF_SHA1Update(&context, data, length);
  PDF_SHA1Finish(&context, digest);
}
