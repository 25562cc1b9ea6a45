#include "pdf/document/kl_sha2.h"

#include <bit>
#include <cstring>

#include "pdf/codecs/kl_crypto_imp.h"

namespace sha2_detail {

constexpr KL_UINT32 kRound256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr KL_UINT64 kRound512[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

constexpr KL_UINT32 kInit256[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr KL_UINT64 kInit384[8] = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                   0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                   0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
constexpr KL_UINT64 kInit512[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                   0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                   0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};

// One compression function for both word sizes: Word is the 32- or 64-bit
// word, Rounds and the rotation amounts the per-size constants of FIPS 180-4.
struct Params256 {
  using Word = KL_UINT32;
  static constexpr int kRounds = 64;
  static constexpr int kBlock = 64;
  static constexpr int S0[3] = {2, 13, 22}, S1[3] = {6, 11, 25};
  static constexpr int s0[3] = {7, 18, 3}, s1[3] = {17, 19, 10};
  static constexpr const Word* K = kRound256;
  static Word Load(const KL_BYTE* p) { return crypto_imp::LoadBE32(p); }
};

struct Params512 {
  using Word = KL_UINT64;
  static constexpr int kRounds = 80;
  static constexpr int kBlock = 128;
  static constexpr int S0[3] = {28, 34, 39}, S1[3] = {14, 18, 41};
  static constexpr int s0[3] = {1, 8, 7}, s1[3] = {19, 61, 6};
  static constexpr const Word* K = kRound512;
  static Word Load(const KL_BYTE* p) { return crypto_imp::LoadBE64(p); }
};

template <typename P>
void Compress(typename P::Word state[8], const KL_BYTE* block) {
  using Word = typename P::Word;
  Word w[16];
  for (int t = 0; t < 16; ++t) w[t] = P::Load(block + t * int(sizeof(Word)));
  Word a = state[0], b = state[1], c = state[2], d = state[3];
  Word e = state[4], f = state[5], g = state[6], h = state[7];
  // The schedule is kept in a ring of 16 words; fully unrolled, every index
  // below is a constant.
#pragma GCC unroll 80
  for (int t = 0; t < P::kRounds; ++t) {
    if (t >= 16) {
      Word x = w[(t - 15) & 15], y = w[(t - 2) & 15];
      Word sigma0 = std::rotr(x, P::s0[0]) ^ std::rotr(x, P::s0[1]) ^ (x >> P::s0[2]);
      Word sigma1 = std::rotr(y, P::s1[0]) ^ std::rotr(y, P::s1[1]) ^ (y >> P::s1[2]);
      w[t & 15] += sigma0 + sigma1 + w[(t - 7) & 15];
    }
    Word big1 = std::rotr(e, P::S1[0]) ^ std::rotr(e, P::S1[1]) ^ std::rotr(e, P::S1[2]);
    Word t1 = h + big1 + (g ^ (e & (f ^ g))) + P::K[t] + w[t & 15];
    Word big0 = std::rotr(a, P::S0[0]) ^ std::rotr(a, P::S0[1]) ^ std::rotr(a, P::S0[2]);
    Word t2 = big0 + ((a & b) | (c & (a | b)));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

// Fills the pending buffer and compresses each complete block. pending is
// the number of bytes already in the buffer before this call.
template <typename P>
void Absorb(typename P::Word state[8], KL_BYTE* buffer, KL_UINT32 pending, const KL_BYTE* input,
            KL_UINT32 size) {
  if (pending) {
    KL_UINT32 take = P::kBlock - pending;
    if (size < take) {
      std::memcpy(buffer + pending, input, size);
      return;
    }
    std::memcpy(buffer + pending, input, take);
    Compress<P>(state, buffer);
    input += take;
    size -= take;
  }
  for (; size >= P::kBlock; input += P::kBlock, size -= P::kBlock) Compress<P>(state, input);
  if (size) std::memcpy(buffer, input, size);
}

void Start512(PDF_SHA384Context* context, const KL_UINT64 init[8]) {
  std::memset(context, 0, sizeof(*context));
  std::memcpy(context->state, init, sizeof(context->state));
}

void Finish512(PDF_SHA384Context* context, KL_BYTE* digest, int words) {
  // Padding up to 112 bytes modulo 128, then the length in bits as a
  // big-endian 128-bit number.
  KL_BYTE length_bytes[16];
  for (int i = 0; i < 4; ++i) {
    KL_UINT32 bits = context->length[i] << 3;
    if (i > 0) bits |= context->length[i - 1] >> 29;
    crypto_imp::StoreBE32(length_bytes + 12 - 4 * i, bits);
  }
  static constexpr KL_BYTE kPadding[128] = {0x80};
  KL_UINT32 pending = context->length[0] & 127;
  KL_UINT32 pad = pending < 112 ? 112 - pending : 240 - pending;
  PDF_SHA512Update(context, kPadding, static_cast<KL_INT32>(pad));
  PDF_SHA512Update(context, length_bytes, 16);
  for (int i = 0; i < words; ++i) crypto_imp::StoreBE64(digest + 8 * i, context->state[i]);
}

}  // namespace sha2_detail

void PDF_SHA256Start(PDF_SHA256Context* context) {
  context->length_low = 0;
  context->length_high = 0;
  std::memcpy(context->state, sha2_detail::kInit256, sizeof(context->state));
}

void PDF_SHA256Update(PDF_SHA256Context* context, const void* data, KL_INT32 length) {
  if (length <= 0) return;
  KL_UINT32 size = static_cast<KL_UINT32>(length);
  KL_UINT32 pending = context->length_low & 63;
  KL_UINT32 low = context->length_low + size;
  if (low < context->length_low) ++context->length_high;
  context->length_low = low;
  sha2_detail::Absorb<sha2_detail::Params256>(context->state, context->buffer, pending,
                                              static_cast<const KL_BYTE*>(data), size);
}

void PDF_SHA256Finish(PDF_SHA256Context* context, KL_BYTE digest[32]) {
  KL_BYTE length_bytes[8];
  crypto_imp::StoreBE32(length_bytes, (context->length_high << 3) | (context->length_low >> 29));
  crypto_imp::StoreBE32(length_bytes + 4, context->length_low << 3);
  static constexpr KL_BYTE kPadding[64] = {0x80};
  KL_UINT32 pending = context->length_low & 63;
  KL_UINT32 pad = pending < 56 ? 56 - pending : 120 - pending;
  PDF_SHA256Update(context, kPadding, static_cast<KL_INT32>(pad));
  PDF_SHA256Update(context, length_bytes, 8);
  for (int i = 0; i < 8; ++i) crypto_imp::StoreBE32(digest + 4 * i, context->state[i]);
}

void PDF_SHA256Digest(const void* data, KL_INT32 length, KL_BYTE digest[32]) {
  PDF_SHA256Context context;
  PDF_SHA256Start(&context);
  PDF_SHA256Update(&context, data, length);
  PDF_SHA256Finish(&context, digest);
}

void PDF_SHA384Start(PDF_SHA384Context* context) {
  sha2_detail::Start512(context, sha2_detail::kInit384);
}

void PDF_SHA384Update(PDF_SHA384Context* context, const void* data, KL_INT32 length) {
  if (length <= 0) return;
  KL_UINT32 size = static_cast<KL_UINT32>(length);
  KL_UINT32 pending = context->length[0] & 127;
  KL_UINT32 low = context->length[0] + size;
  if (low < context->length[0]) {
    for (int i = 1; i < 4 && ++context->length[i] == 0; ++i) {
    }
  }
  context->length[0] = low;
  sha2_detail::Absorb<sha2_detail::Params512>(context->state, context->buffer, pending,
                                              static_cast<const KL_BYTE*>(data), size);
}

void PDF_SHA384Finish(PDF_SHA384Context* context, KL_BYTE digest[48]) {
  sha2_detail::Finish512(context, digest, 6);
}

void PDF_SHA384Digest(const void* data, KL_INT32 length, KL_BYTE digest[48]) {
  PDF_SHA384Context context;
  PDF_SHA384Start(&context);
  PDF_SHA384Update(&context, data, length);
  PDF_SHA384Finish(&context, digest);
}

void PDF_SHA512Start(PDF_SHA512Context* context) {
  sha2_detail::Start512(context, sha2_detail::kInit512);
}

void PDF_SHA512Update(PDF_SHA512Context* context, const void* data, KL_INT32 length) {
  PDF_SHA384Update(context, data, length);
}

void PDF_SHA512Finish(PDF_SHA512Context* context, KL_BYTE digest[64]) {
  sha2_detail::Finish512(context, digest, 8);
}

void PDF_SHA512Digest(const void* data, KL_INT32 length, KL_BYTE digest[64]) {
  PDF_SHA512Context context;
  PDF_SHA512Start(&context);
  PDF_SHA512Update(&context, data, length);
  PDF_SHA512Finish(&context, digest);
}
