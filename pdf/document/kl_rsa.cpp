#include "pdf/document/kl_rsa.h"

#include <crypto++/modarith.h>
#include <crypto++/nbtheory.h>
#include <crypto++/rsa.h>

#include <algorithm>

#include "base/kl_random.h"
#include "pdf/codecs/kl_crypto_imp.h"
#include "pdf/document/kl_pubkey_imp.h"
#include "pdf/document/kl_sha1.h"

namespace rsa_detail {

using CryptoPP::Integer;

constexpr long kPublicExponent = 17;

struct PublicKey {
  Integer n;
  Integer e;
};

struct PrivateKey {
  Integer p;
  Integer q;
  Integer dp;    // d mod (p - 1)
  Integer dq;    // d mod (q - 1)
  Integer qinv;  // q^-1 mod p
};

bool ReadPublicKey(CKL_ByteStringView blob, PublicKey& key) {
  pubkey_imp::KeyBlobReader reader(blob);
  return reader.Read(key.n) && reader.Read(key.e) && key.n > Integer::One();
}

bool ReadPrivateKey(CKL_ByteStringView blob, PrivateKey& key) {
  pubkey_imp::KeyBlobReader reader(blob);
  return reader.Read(key.p) && reader.Read(key.q) && reader.Read(key.dp) && reader.Read(key.dq) &&
         reader.Read(key.qinv) && key.p > Integer::One() && key.q > Integer::One();
}

Integer Digest(CKL_ByteStringView data) {
  KL_BYTE digest[20];
  PDF_SHA1Digest(data.GetPtr(), data.GetLength(), digest);
  return Integer(digest, sizeof(digest));
}

// x^d mod pq from the key's Chinese-remainder form (PKCS #1 RSADP). False
// when x is not smaller than pq.
bool PrivateOperation(const PrivateKey& key, const Integer& x, Integer& result) {
  if (x >= key.p * key.q) return false;
  const Integer m1 = a_exp_b_mod_c(x, key.dp, key.p);
  const Integer m2 = a_exp_b_mod_c(x, key.dq, key.q);
  const CryptoPP::ModularArithmetic mod_p(key.p);
  const Integer h = mod_p.Multiply(key.qinv, mod_p.Subtract(m1, m2 % key.p));
  result = m2 + h * key.q;
  return true;
}

// The byte stream of a seed-derived key: byte k is the low byte of the
// twister's next value XORed with digest byte k mod 20. Prime searches
// consume it through GenerateBlock only, so one seed gives one stream.
class SeedStream final : public CryptoPP::RandomNumberGenerator {
 public:
  SeedStream(KL_MTState* state, const KL_BYTE (&digest)[20]) : state_(state), digest_(digest) {}
  void GenerateBlock(CryptoPP::byte* output, size_t size) override {
    for (size_t i = 0; i < size; ++i, ++count_)
      output[i] =
          static_cast<CryptoPP::byte>(KL_Random_MT_Generate(state_) & 0xFF) ^ digest_[count_ % 20];
  }

 private:
  KL_MTState* state_;
  const KL_BYTE (&digest_)[20];
  size_t count_ = 0;
};

struct MTCloser {
  void operator()(KL_MTState* state) const { KL_Random_MT_Close(state); }
};

constexpr KL_INT32 kMaxDerivedBits = 16384;

}  // namespace rsa_detail

bool PDF_RSADeriveKeyPair(KL_INT32 modulus_bits, CKL_ByteStringView seed, CKL_ByteStringView,
                          CKL_ByteString& public_blob, CKL_ByteString& private_blob) {
  using CryptoPP::Integer;
  if (modulus_bits < 16 || modulus_bits > rsa_detail::kMaxDerivedBits) return false;
  KL_BYTE digest[20];
  PDF_SHA1Digest(seed.GetPtr(), seed.GetLength(), digest);
  KL_UINT32 seed32 = 0;
  for (int k = 0; k < 5; ++k) seed32 += crypto_imp::LoadLE32(digest + 4 * k);
  std::unique_ptr<KL_MTState, rsa_detail::MTCloser> state(KL_Random_MT_Start(seed32));
  if (!state) return false;
  try {
    rsa_detail::SeedStream stream(state.get(), digest);
    const unsigned bits = static_cast<unsigned>(modulus_bits);
    Integer min, max;
    if (bits % 2 == 0) {
      min = Integer(182) << (bits / 2 - 8);
      max = Integer::Power2(bits / 2) - Integer::One();
    } else {
      min = Integer::Power2((bits - 1) / 2);
      max = Integer(181) << ((bits + 1) / 2 - 8);
    }
    const Integer p(stream, min, max, Integer::PRIME);
    const Integer q(stream, min, max, Integer::PRIME);
    const Integer lcm = CryptoPP::LCM(p - Integer::One(), q - Integer::One());
    Integer e(17);
    while (Integer::Gcd(e, lcm) != Integer::One()) e += 2;
    const Integer d = e.InverseMod(lcm);
    const Integer n = p * q;
    const Integer dp = d % (p - Integer::One());
    const Integer dq = d % (q - Integer::One());
    const Integer u = q.InverseMod(p);
    const size_t width = std::max<size_t>({bits / 16, p.ByteCount(), q.ByteCount()});
    CKL_ByteString public_result;
    CKL_ByteString private_result;
    if (!pubkey_imp::WriteKeyBlob({&n, &e}, 0, public_result) ||
        !pubkey_imp::WriteKeyBlob({&p, &q, &dp, &dq, &u}, width, private_result)) {
      return false;
    }
    public_blob = std::move(public_result);
    private_blob = std::move(private_result);
    return true;
  } catch (...) {
    return false;
  }
}

bool PDF_RSAReduceModulo(CKL_ByteStringView value, CKL_ByteStringView blob, bool is_public,
                         CKL_ByteString& reduced) {
  try {
    CryptoPP::Integer modulus;
    if (is_public) {
      rsa_detail::PublicKey key;
      if (!rsa_detail::ReadPublicKey(blob, key)) return false;
      modulus = key.n;
    } else {
      rsa_detail::PrivateKey key;
      if (!rsa_detail::ReadPrivateKey(blob, key)) return false;
      modulus = key.p * key.q;
    }
    return pubkey_imp::EncodeMagnitude(pubkey_imp::DecodeMagnitude(value) % modulus, reduced);
  } catch (...) {
    return false;
  }
}

bool PDF_RSAGenerateKeyPair(KL_INT32 modulus_bits, CKL_ByteStringView seed,
                            CKL_ByteString& public_blob, CKL_ByteString& private_blob) {
  if (modulus_bits < 16) return false;
  try {
    std::unique_ptr<pubkey_imp::KeyGenerator> generator = pubkey_imp::NewKeyGenerator(seed);
    CryptoPP::InvertibleRSAFunction key;
    key.Initialize(*generator, static_cast<unsigned int>(modulus_bits),
                   rsa_detail::kPublicExponent);
    const CryptoPP::Integer& p = key.GetPrime1();
    const CryptoPP::Integer& q = key.GetPrime2();
    const size_t width = std::max(p.ByteCount(), q.ByteCount());
    CKL_ByteString public_result;
    CKL_ByteString private_result;
    if (!pubkey_imp::WriteKeyBlob({&key.GetModulus(), &key.GetPublicExponent()}, 0,
                                  public_result) ||
        !pubkey_imp::WriteKeyBlob(
            {&p, &q, &key.GetModPrime1PrivateExponent(), &key.GetModPrime2PrivateExponent(),
             &key.GetMultiplicativeInverseOfPrime2ModPrime1()},
            width, private_result)) {
      return false;
    }
    public_blob = std::move(public_result);
    private_blob = std::move(private_result);
    return true;
  } catch (...) {
    return false;
  }
}

bool PDF_RSAEncrypt(CKL_ByteStringView message, CKL_ByteStringView public_blob,
                    CKL_ByteString& ciphertext) {
  try {
    rsa_detail::PublicKey key;
    if (!rsa_detail::ReadPublicKey(public_blob, key)) return false;
    // The limit keeps m below n: n has more than 32 * (words - 1) bits, m at
    // most 32 * words - 88.
    const size_t modulus_bytes = (key.n.BitCount() + 31) / 32 * 4;
    if (static_cast<size_t>(message.GetLength()) + 11 > modulus_bytes) return false;
    const CryptoPP::Integer m = pubkey_imp::DecodeMagnitude(message);
    return pubkey_imp::EncodeMagnitude(a_exp_b_mod_c(m, key.e, key.n), ciphertext);
  } catch (...) {
    return false;
  }
}

bool PDF_RSADecrypt(CKL_ByteStringView ciphertext, CKL_ByteStringView private_blob,
                    CKL_ByteString& message) {
  try {
    rsa_detail::PrivateKey key;
    CryptoPP::Integer m;
    return rsa_detail::ReadPrivateKey(private_blob, key) &&
           rsa_detail::PrivateOperation(key, pubkey_imp::DecodeMagnitude(ciphertext), m) &&
           pubkey_imp::EncodeMagnitude(m, message);
  } catch (...) {
    return false;
  }
}

bool PDF_RSASignSHA1(CKL_ByteStringView data, CKL_ByteStringView private_blob,
                     CKL_ByteString& signature) {
  try {
    rsa_detail::PrivateKey key;
    CryptoPP::Integer s;
    return rsa_detail::ReadPrivateKey(private_blob, key) &&
           rsa_detail::PrivateOperation(key, rsa_detail::Digest(data), s) &&
           pubkey_imp::EncodeMagnitude(s, signature);
  } catch (...) {
    return false;
  }
}

bool PDF_RSAVerifySHA1(CKL_ByteStringView data, CKL_ByteStringView signature,
                       CKL_ByteStringView public_blob) {
  try {
    rsa_detail::PublicKey key;
    if (!rsa_detail::ReadPublicKey(public_blob, key)) return false;
    const CryptoPP::Integer s = pubkey_imp::DecodeMagnitude(signature);
    if (s >= key.n) return false;
    return a_exp_b_mod_c(s, key.e, key.n) == rsa_detail::Digest(data);
  } catch (...) {
    return false;
  }
}

bool PDF_CheckKeyBlob(const KL_BYTE* blob, KL_INT32 length, KL_INT32 key_bits, bool is_public,
                      KL_INT32& error_code) {
  error_code = 0;
  if (!blob || length < 0 || key_bits < 0) {
    error_code = 1;
    return false;
  }
  using crypto_imp::LoadBE32;
  const KL_INT64 size = length;
  if (is_public) {
    const KL_INT64 n_size = key_bits / 8;
    if (size < n_size + 9) {
      error_code = 1;
      return false;
    }
    if (LoadBE32(blob) != n_size) {
      error_code = 2;
      return false;
    }
    if (n_size == 0 || !(blob[4 + n_size - 1] & 1)) {
      error_code = 3;
      return false;
    }
    const KL_INT64 e_field = 4 + n_size;
    const KL_INT64 e_size = LoadBE32(blob + e_field);
    if (e_size > size - e_field - 4) {
      error_code = 1;
      return false;
    }
    if (e_size == 0 || !(blob[e_field + 4 + e_size - 1] & 1)) {
      error_code = 3;
      return false;
    }
    return true;
  }
  const KL_INT64 h = key_bits / 16;
  if (size != 5 * h + 20) {
    error_code = 1;
    return false;
  }
  // p and q are each looked at whole (length, then parity) before the next
  // field; the lengths of dp, dq and u come after both primes.
  for (int i = 0; i < 5; ++i) {
    const KL_BYTE* field = blob + i * (h + 4);
    if (LoadBE32(field) != h) {
      error_code = 2;
      return false;
    }
    if (i < 2 && (h == 0 || !(field[4 + h - 1] & 1))) {
      error_code = 3;
      return false;
    }
  }
  const KL_BYTE* p = blob + 4;
  const KL_BYTE* q = p + h + 4;
  const KL_BYTE* qinv = q + 3 * (h + 4);
  try {
    const CryptoPP::Integer p_value(p, static_cast<size_t>(h));
    if (a_times_b_mod_c(CryptoPP::Integer(qinv, static_cast<size_t>(h)),
                        CryptoPP::Integer(q, static_cast<size_t>(h)),
                        p_value) != CryptoPP::Integer::One()) {
      error_code = 4;
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}
