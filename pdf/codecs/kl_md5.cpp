#include "pdf/codecs/kl_md5.h"

#include <bit>
#include <cstring>

#include "pdf/codecs/kl_crypto_imp.h"

namespace md5_detail {

// Sines of RFC 1321 section 3.4, step by step.
constexpr KL_UINT32 kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void Compress(KL_UINT32 state[4], const KL_BYTE block[64]) {
  KL_UINT32 x[16];
  for (int i = 0; i < 16; ++i) x[i] = crypto_imp::LoadLE32(block + 4 * i);
  KL_UINT32 a = state[0], b = state[1], c = state[2], d = state[3];
  // Fully unrolled, every branch below folds to one round function.
#pragma GCC unroll 64
  for (int i = 0; i < 64; ++i) {
    KL_UINT32 f;
    int word;
    if (i < 16) {
      f = d ^ (b & (c ^ d));
      word = i;
    } else if (i < 32) {
      f = c ^ (d & (b ^ c));
      word = (5 * i + 1) & 15;
    } else if (i < 48) {
      f = b ^ c ^ d;
      word = (3 * i + 5) & 15;
    } else {
      f = c ^ (b | ~d);
      word = (7 * i) & 15;
    }
    KL_UINT32 t = b + std::rotl(a + f + kSines[i] + x[word], kShifts[i / 16][i % 4]);
    a = d;
    d = c;
    c = b;
    b = t;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace md5_detail

void PDF_MD5Start(PDF_MD5Context* context) {
  context->bits[0] = context->bits[1] = 0;
  context->state[0] = 0x67452301;
  context->state[1] = 0xefcdab89;
  context->state[2] = 0x98badcfe;
  context->state[3] = 0x10325476;
}

void PDF_MD5Update(PDF_MD5Context* context, const void* data, KL_INT32 length) {
  if (length <= 0) return;
  const KL_BYTE* input = static_cast<const KL_BYTE*>(data);
  KL_UINT32 size = static_cast<KL_UINT32>(length);
  KL_UINT32 pending = (context->bits[0] >> 3) & 63;
  KL_UINT32 low = context->bits[0] + (size << 3);
  if (low < context->bits[0]) ++context->bits[1];
  context->bits[0] = low;
  context->bits[1] += size >> 29;

  if (pending) {
    KL_UINT32 take = 64 - pending;
    if (size < take) {
      std::memcpy(context->buffer + pending, input, size);
      return;
    }
    std::memcpy(context->buffer + pending, input, take);
    md5_detail::Compress(context->state, context->buffer);
    input += take;
    size -= take;
  }
  for (; size >= 64; input += 64, size -= 64) md5_detail::Compress(context->state, input);
  if (size) std::memcpy(context->buffer, input, size);
}

void PDF_MD5Finish(PDF_MD5Context* context, KL_BYTE digest[16]) {
  KL_BYTE length_bytes[8];
  crypto_imp::StoreLE32(length_bytes, context->bits[0]);
  crypto_imp::StoreLE32(length_bytes + 4, context->bits[1]);
  // Pad with 0x80 and zeros up to 56 bytes modulo 64, then the bit length.
  static constexpr KL_BYTE kPadding[64] = {0x80};
  KL_UINT32 pending = (context->bits[0] >> 3) & 63;
  KL_UINT32 pad = pending < 56 ? 56 - pending : 120 - pending;
  PDF_MD5Update(context, kPadding, static_cast<KL_INT32>(pad));
  PDF_MD5Update(context, length_bytes, 8);
  for (int i = 0; i < 4; ++i) crypto_imp::StoreLE32(digest + 4 * i, context->state[i]);
}

void PDF_MD5Digest(const void* data, KL_INT32 length, KL_BYTE digest[16]) {
  PDF_MD5Context context;
  PDF_MD5Start(&context);
  PDF_MD5Update(&context, data, length);
  PDF_MD5Finish(&context, digest);
}
