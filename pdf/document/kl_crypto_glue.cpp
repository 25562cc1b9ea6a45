#include "pdf/document/kl_crypto_glue.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/md5.h>
#include <crypto++/rsa.h>

#include <cstring>

#include "pdf/document/kl_pubkey_imp.h"

void Crypto_MD5(KL_BYTE digest[16], const KL_BYTE* data, KL_UINT32 length) {
  if (!digest) return;
  try {
    CryptoPP::Weak::MD5 md5;
    if (data && length) md5.Update(data, length);
    md5.Final(digest);
  } catch (...) {
    // Only allocation can fail here; the digest of nothing is what is left.
    std::memset(digest, 0, 16);
  }
}

namespace crypto_glue_detail {

// Crypto++ reports rejected key values and failed self-checks by throwing;
// a blob from a plug-in must not end the program, so every failure ends in
// length 0 at the boundary below.
bool DecryptBlock(KL_BYTE* output, KL_UINT32* output_length, const KL_BYTE* input,
                  KL_UINT32 input_length, const KL_BYTE* blob, KL_UINT32 blob_length) {
  if (!blob || blob_length > 0x7fffffff) return false;
  pubkey_imp::KeyBlobReader reader(CKL_ByteStringView(blob, static_cast<int>(blob_length)));
  CryptoPP::Integer n, e, d, p, q, dp, dq, u;
  for (CryptoPP::Integer* value : {&n, &e, &d, &p, &q, &dp, &dq, &u}) {
    if (!reader.Read(*value)) return false;
  }
  const size_t k = n.ByteCount();
  if (k < 11 || !input || input_length < k) return false;
  CryptoPP::InvertibleRSAFunction key;
  key.Initialize(n, e, d, p, q, dp, dq, u);
  pubkey_imp::CryptoSource rng;
  const CryptoPP::Integer c(input, k);
  if (c >= n) return false;
  const CryptoPP::Integer m = key.CalculateInverse(rng, c);
  CryptoPP::SecByteBlock block(k);
  m.Encode(block, k);
  if (block[0] != 0 || block[1] != 2) return false;
  size_t zero = 2;
  while (zero < k && block[zero] != 0) ++zero;
  // At least eight bytes of padding, so the message is at most k - 11.
  if (zero == k || zero < 10) return false;
  const size_t size = k - zero - 1;
  if (size) std::memcpy(output, block.data() + zero + 1, size);
  *output_length = static_cast<KL_UINT32>(size);
  return true;
}

}  // namespace crypto_glue_detail

void Crypto_RSADecrypt(KL_BYTE* output, KL_UINT32* output_length, const KL_BYTE* input,
                       KL_UINT32 input_length, const KL_BYTE* blob, KL_UINT32 blob_length) {
  if (!output_length) return;
  *output_length = 0;
  if (!output) return;
  try {
    if (!crypto_glue_detail::DecryptBlock(output, output_length, input, input_length, blob,
                                          blob_length))
      *output_length = 0;
  } catch (...) {
    *output_length = 0;
  }
}
