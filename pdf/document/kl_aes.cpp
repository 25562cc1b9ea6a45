#include "pdf/document/kl_aes.h"

#include <array>
#include <bit>
#include <cstring>

#include "pdf/codecs/kl_crypto_imp.h"

namespace aes_detail {

// The tables are computed at compile time from the field arithmetic of
// FIPS 197 section 4 rather than copied as 2,560 literals.
constexpr KL_BYTE Mul(KL_BYTE a, KL_BYTE b) {
  KL_BYTE product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = KL_BYTE((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
    b >>= 1;
  }
  return product;
}

// The multiplicative inverse is x^254 in GF(2^8); 0 maps to 0.
constexpr KL_BYTE Inverse(KL_BYTE x) {
  KL_BYTE result = 1, power = x;
  for (int e = 254; e; e >>= 1) {
    if (e & 1) result = Mul(result, power);
    power = Mul(power, power);
  }
  return x ? result : 0;
}

constexpr std::array<KL_BYTE, 256> MakeSBox() {
  std::array<KL_BYTE, 256> box{};
  for (int x = 0; x < 256; ++x) {
    KL_BYTE inverse = Inverse(KL_BYTE(x));
    KL_BYTE s = inverse;
    for (int r = 1; r <= 4; ++r) s ^= KL_BYTE((inverse << r) | (inverse >> (8 - r)));
    box[x] = KL_BYTE(s ^ 0x63);
  }
  return box;
}

constexpr std::array<KL_BYTE, 256> kSBox = MakeSBox();

constexpr std::array<KL_BYTE, 256> MakeInverseSBox() {
  std::array<KL_BYTE, 256> box{};
  for (int x = 0; x < 256; ++x) box[kSBox[x]] = KL_BYTE(x);
  return box;
}

constexpr std::array<KL_BYTE, 256> kInverseSBox = MakeInverseSBox();

constexpr KL_UINT32 Word(KL_BYTE b0, KL_BYTE b1, KL_BYTE b2, KL_BYTE b3) {
  return (KL_UINT32(b0) << 24) | (KL_UINT32(b1) << 16) | (KL_UINT32(b2) << 8) | b3;
}

using Table = std::array<std::array<KL_UINT32, 256>, 4>;

// Round tables: SubBytes and MixColumns of one byte in each row position;
// table r is table 0 rotated right by 8r bits.
constexpr Table MakeEncryptTables() {
  Table t{};
  for (int x = 0; x < 256; ++x) {
    KL_BYTE s = kSBox[x];
    t[0][x] = Word(Mul(s, 2), s, s, Mul(s, 3));
    for (int r = 1; r < 4; ++r) t[r][x] = std::rotr(t[0][x], 8 * r);
  }
  return t;
}

constexpr Table MakeDecryptTables() {
  Table t{};
  for (int x = 0; x < 256; ++x) {
    KL_BYTE s = kInverseSBox[x];
    t[0][x] = Word(Mul(s, 14), Mul(s, 9), Mul(s, 13), Mul(s, 11));
    for (int r = 1; r < 4; ++r) t[r][x] = std::rotr(t[0][x], 8 * r);
  }
  return t;
}

constexpr Table kTe = MakeEncryptTables();
constexpr Table kTd = MakeDecryptTables();

constexpr KL_BYTE kRoundConstants[10] = {0x01, 0x02, 0x04, 0x08, 0x10,
                                         0x20, 0x40, 0x80, 0x1b, 0x36};

inline KL_UINT32 Byte(KL_UINT32 w, int n) { return (w >> (24 - 8 * n)) & 0xff; }

inline KL_UINT32 SubWord(KL_UINT32 w) {
  return Word(kSBox[Byte(w, 0)], kSBox[Byte(w, 1)], kSBox[Byte(w, 2)], kSBox[Byte(w, 3)]);
}

inline KL_UINT32 InvMixColumn(KL_UINT32 w) {
  // kTd composes InvSubBytes with InvMixColumns, so undo the substitution
  // first.
  return kTd[0][kSBox[Byte(w, 0)]] ^ kTd[1][kSBox[Byte(w, 1)]] ^ kTd[2][kSBox[Byte(w, 2)]] ^
         kTd[3][kSBox[Byte(w, 3)]];
}

template <int Rounds>
void EncryptBlock(const KL_UINT32* rk, KL_UINT32 block[4]) {
  KL_UINT32 s0 = block[0] ^ rk[0], s1 = block[1] ^ rk[1];
  KL_UINT32 s2 = block[2] ^ rk[2], s3 = block[3] ^ rk[3];
#pragma GCC unroll 14
  for (int round = 1; round < Rounds; ++round) {
    rk += 4;
    KL_UINT32 t0 = kTe[0][s0 >> 24] ^ kTe[1][(s1 >> 16) & 0xff] ^ kTe[2][(s2 >> 8) & 0xff] ^
                   kTe[3][s3 & 0xff] ^ rk[0];
    KL_UINT32 t1 = kTe[0][s1 >> 24] ^ kTe[1][(s2 >> 16) & 0xff] ^ kTe[2][(s3 >> 8) & 0xff] ^
                   kTe[3][s0 & 0xff] ^ rk[1];
    KL_UINT32 t2 = kTe[0][s2 >> 24] ^ kTe[1][(s3 >> 16) & 0xff] ^ kTe[2][(s0 >> 8) & 0xff] ^
                   kTe[3][s1 & 0xff] ^ rk[2];
    KL_UINT32 t3 = kTe[0][s3 >> 24] ^ kTe[1][(s0 >> 16) & 0xff] ^ kTe[2][(s1 >> 8) & 0xff] ^
                   kTe[3][s2 & 0xff] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  block[0] =
      Word(kSBox[s0 >> 24], kSBox[(s1 >> 16) & 0xff], kSBox[(s2 >> 8) & 0xff], kSBox[s3 & 0xff]) ^
      rk[0];
  block[1] =
      Word(kSBox[s1 >> 24], kSBox[(s2 >> 16) & 0xff], kSBox[(s3 >> 8) & 0xff], kSBox[s0 & 0xff]) ^
      rk[1];
  block[2] =
      Word(kSBox[s2 >> 24], kSBox[(s3 >> 16) & 0xff], kSBox[(s0 >> 8) & 0xff], kSBox[s1 & 0xff]) ^
      rk[2];
  block[3] =
      Word(kSBox[s3 >> 24], kSBox[(s0 >> 16) & 0xff], kSBox[(s1 >> 8) & 0xff], kSBox[s2 & 0xff]) ^
      rk[3];
}

// The equivalent inverse cipher (FIPS 197 section 5.3.5): the same round
// structure as encryption, over the transformed decryption round keys.
template <int Rounds>
void DecryptBlock(const KL_UINT32* rk, KL_UINT32 block[4]) {
  KL_UINT32 s0 = block[0] ^ rk[0], s1 = block[1] ^ rk[1];
  KL_UINT32 s2 = block[2] ^ rk[2], s3 = block[3] ^ rk[3];
#pragma GCC unroll 14
  for (int round = 1; round < Rounds; ++round) {
    rk += 4;
    KL_UINT32 t0 = kTd[0][s0 >> 24] ^ kTd[1][(s3 >> 16) & 0xff] ^ kTd[2][(s2 >> 8) & 0xff] ^
                   kTd[3][s1 & 0xff] ^ rk[0];
    KL_UINT32 t1 = kTd[0][s1 >> 24] ^ kTd[1][(s0 >> 16) & 0xff] ^ kTd[2][(s3 >> 8) & 0xff] ^
                   kTd[3][s2 & 0xff] ^ rk[1];
    KL_UINT32 t2 = kTd[0][s2 >> 24] ^ kTd[1][(s1 >> 16) & 0xff] ^ kTd[2][(s0 >> 8) & 0xff] ^
                   kTd[3][s3 & 0xff] ^ rk[2];
    KL_UINT32 t3 = kTd[0][s3 >> 24] ^ kTd[1][(s2 >> 16) & 0xff] ^ kTd[2][(s1 >> 8) & 0xff] ^
                   kTd[3][s0 & 0xff] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  block[0] = Word(kInverseSBox[s0 >> 24], kInverseSBox[(s3 >> 16) & 0xff],
                  kInverseSBox[(s2 >> 8) & 0xff], kInverseSBox[s1 & 0xff]) ^
             rk[0];
  block[1] = Word(kInverseSBox[s1 >> 24], kInverseSBox[(s0 >> 16) & 0xff],
                  kInverseSBox[(s3 >> 8) & 0xff], kInverseSBox[s2 & 0xff]) ^
             rk[1];
  block[2] = Word(kInverseSBox[s2 >> 24], kInverseSBox[(s1 >> 16) & 0xff],
                  kInverseSBox[(s0 >> 8) & 0xff], kInverseSBox[s3 & 0xff]) ^
             rk[2];
  block[3] = Word(kInverseSBox[s3 >> 24], kInverseSBox[(s2 >> 16) & 0xff],
                  kInverseSBox[(s1 >> 8) & 0xff], kInverseSBox[s0 & 0xff]) ^
             rk[3];
}

void ClearKey(PDF_AESContext* context) {
  std::memset(context->encrypt_keys, 0, sizeof(context->encrypt_keys));
  std::memset(context->decrypt_keys, 0, sizeof(context->decrypt_keys));
  context->encrypt_block = nullptr;
  context->decrypt_block = nullptr;
  context->block_words = 0;
  context->rounds = 0;
}

// Whole blocks of a CBC call; 0 for an unkeyed context, whose output is
// zero-filled so that no plaintext passes through as if processed.
KL_INT32 UsableBlocks(const PDF_AESContext* context, void* out, KL_INT32 length) {
  if (length < 16) return 0;
  if (context->rounds == 0) {
    std::memset(out, 0, static_cast<size_t>(length & ~15));
    return 0;
  }
  return length / 16;
}

}  // namespace aes_detail

bool PDF_AESSetKey(PDF_AESContext* context, KL_INT32 block_length, const void* key,
                   KL_INT32 key_length) {
  using namespace aes_detail;
  if (block_length != 16 || !key || (key_length != 16 && key_length != 24 && key_length != 32)) {
    ClearKey(context);
    return false;
  }
  const int nk = key_length / 4;
  const int rounds = nk + 6;
  const int total = 4 * (rounds + 1);
  KL_UINT32* w = context->encrypt_keys;
  const KL_BYTE* key_bytes = static_cast<const KL_BYTE*>(key);
  for (int i = 0; i < nk; ++i) w[i] = crypto_imp::LoadBE32(key_bytes + 4 * i);
  for (int i = nk; i < total; ++i) {
    KL_UINT32 temp = w[i - 1];
    if (i % nk == 0)
      temp = SubWord(std::rotl(temp, 8)) ^ (KL_UINT32(kRoundConstants[i / nk - 1]) << 24);
    else if (nk > 6 && i % nk == 4)
      temp = SubWord(temp);
    w[i] = w[i - nk] ^ temp;
  }

  KL_UINT32* dk = context->decrypt_keys;
  for (int round = 0; round <= rounds; ++round) {
    for (int c = 0; c < 4; ++c) {
      KL_UINT32 word = w[4 * (rounds - round) + c];
      dk[4 * round + c] = (round == 0 || round == rounds) ? word : InvMixColumn(word);
    }
  }

  switch (rounds) {
    case 10:
      context->encrypt_block = EncryptBlock<10>;
      context->decrypt_block = DecryptBlock<10>;
      break;
    case 12:
      context->encrypt_block = EncryptBlock<12>;
      context->decrypt_block = DecryptBlock<12>;
      break;
    default:
      context->encrypt_block = EncryptBlock<14>;
      context->decrypt_block = DecryptBlock<14>;
      break;
  }
  context->block_words = 4;
  context->rounds = rounds;
  return true;
}

void PDF_AESSetIV(PDF_AESContext* context, const void* iv) {
  const KL_BYTE* bytes = static_cast<const KL_BYTE*>(iv);
  for (int i = 0; i < 4; ++i) context->iv[i] = crypto_imp::LoadBE32(bytes + 4 * i);
}

void PDF_AESEncryptCBC(PDF_AESContext* context, void* out, const void* in, KL_INT32 length) {
  KL_INT32 blocks = aes_detail::UsableBlocks(context, out, length);
  const KL_BYTE* src = static_cast<const KL_BYTE*>(in);
  KL_BYTE* dst = static_cast<KL_BYTE*>(out);
  KL_UINT32* chain = context->iv;
  for (KL_INT32 b = 0; b < blocks; ++b, src += 16, dst += 16) {
    for (int i = 0; i < 4; ++i) chain[i] ^= crypto_imp::LoadBE32(src + 4 * i);
    context->encrypt_block(context->encrypt_keys, chain);
    for (int i = 0; i < 4; ++i) crypto_imp::StoreBE32(dst + 4 * i, chain[i]);
  }
}

void PDF_AESDecryptCBC(PDF_AESContext* context, void* out, const void* in, KL_INT32 length) {
  KL_INT32 blocks = aes_detail::UsableBlocks(context, out, length);
  const KL_BYTE* src = static_cast<const KL_BYTE*>(in);
  KL_BYTE* dst = static_cast<KL_BYTE*>(out);
  KL_UINT32* chain = context->iv;
  for (KL_INT32 b = 0; b < blocks; ++b, src += 16, dst += 16) {
    // Read the whole ciphertext block before writing: out may be in.
    KL_UINT32 cipher[4], plain[4];
    for (int i = 0; i < 4; ++i) plain[i] = cipher[i] = crypto_imp::LoadBE32(src + 4 * i);
    context->decrypt_block(context->decrypt_keys, plain);
    for (int i = 0; i < 4; ++i) {
      crypto_imp::StoreBE32(dst + 4 * i, plain[i] ^ chain[i]);
      chain[i] = cipher[i];
    }
  }
}
