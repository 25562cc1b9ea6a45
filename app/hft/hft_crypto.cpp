// Categories 142 and 143: the document layer's RC4, SHA-256, MD5 and RSA
// over the plug-in's own buffers, contexts and byte strings. Nothing here
// keeps state between calls.
#include <algorithm>
#include <limits>

#include "app/hft/hft_table_crypto.h"
#include "app/hft/internal/hft_objects.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/kl_rc4.h"
#include "pdf/document/kl_rsa.h"
#include "pdf/document/kl_sha1.h"
#include "pdf/document/kl_sha2.h"

using hft_objects::Bytes;

namespace hft_crypto {

PDF_RC4Context* Rc4(HFT_RC4Context* context) { return reinterpret_cast<PDF_RC4Context*>(context); }
PDF_SHA256Context* Sha(HFT_SHA256Context* context) {
  return reinterpret_cast<PDF_SHA256Context*>(context);
}
CKL_ByteStringView View(HFT_ByteString string) { return Bytes(string); }

}  // namespace hft_crypto

using hft_crypto::View;

// Category 142.
void HFT_Crypto_CryptRC4(void* data, int32_t length, const void* key, int32_t keyLength) {
  PDF_RC4Crypt(data, length, key, keyLength);
}
void HFT_Crypto_InitRC4(HFT_RC4Context* context, const void* key, int32_t keyLength) {
  PDF_RC4Init(hft_crypto::Rc4(context), key, keyLength);
}
void HFT_Crypto_ProcessRC4(HFT_RC4Context* context, void* data, int32_t length) {
  PDF_RC4Process(hft_crypto::Rc4(context), data, length);
}
void HFT_Crypto_StartSHA256(HFT_SHA256Context* context) {
  PDF_SHA256Start(hft_crypto::Sha(context));
}
void HFT_Crypto_UpdateSHA256(HFT_SHA256Context* context, const void* data, uint32_t length) {
  // The core takes signed lengths: longer inputs go in pieces.
  const KL_BYTE* bytes = static_cast<const KL_BYTE*>(data);
  constexpr uint32_t kPiece = 1u << 30;
  while (length > 0) {
    const uint32_t piece = std::min(length, kPiece);
    PDF_SHA256Update(hft_crypto::Sha(context), bytes, static_cast<KL_INT32>(piece));
    bytes += piece;
    length -= piece;
  }
}
uint8_t* HFT_Crypto_FinishSHA256(HFT_SHA256Context* context, uint8_t* digest) {
  // The plug-in starts the context again for the next message, so the
  // padding goes into a copy and the context stays as it was.
  PDF_SHA256Context copy = *hft_crypto::Sha(context);
  PDF_SHA256Finish(&copy, digest);
  return digest;
}
int32_t HFT_Crypto_DigestMD5(const void* data, int32_t length, HFT_ByteString out) {
  KL_BYTE digest[16];
  PDF_MD5Digest(data, length, digest);
  Bytes(out) = CKL_ByteString(reinterpret_cast<const char*>(digest), sizeof(digest));
  return Bytes(out).GetLength();
}

// Category 143.
void HFT_RSA_DeriveKeyPair(int32_t bits, const char* seed, const char*, HFT_ByteString publicKey,
                           HFT_ByteString privateKey) {
  (void)PDF_RSADeriveKeyPair(bits, CKL_ByteStringView(seed ? seed : ""), CKL_ByteStringView(),
                             Bytes(publicKey), Bytes(privateKey));
}
void HFT_RSA_EncryptRaw(HFT_ByteString data, HFT_ByteString publicKey, HFT_ByteString out) {
  (void)PDF_RSAEncrypt(View(data), View(publicKey), Bytes(out));
}
void HFT_RSA_DecryptRaw(HFT_ByteString data, HFT_ByteString privateKey, HFT_ByteString out) {
  // The core refuses inputs not below n; the entry takes any and computes
  // with their remainder, which gives the same power.
  CKL_ByteString reduced;
  if (!PDF_RSAReduceModulo(View(data), View(privateKey), false, reduced)) return;
  (void)PDF_RSADecrypt(reduced, View(privateKey), Bytes(out));
}
void HFT_RSA_SignSHA1(HFT_ByteString data, HFT_ByteString privateKey, HFT_ByteString out) {
  const CKL_ByteStringView bytes = View(data);
  KL_BYTE digest[20];
  PDF_SHA1Digest(bytes.GetPtr(), bytes.GetLength(), digest);
  CKL_ByteString reduced;
  if (!PDF_RSAReduceModulo(CKL_ByteStringView(reinterpret_cast<const char*>(digest), 20),
                           View(privateKey), false, reduced)) {
    return;
  }
  (void)PDF_RSADecrypt(reduced, View(privateKey), Bytes(out));
}
int32_t HFT_RSA_VerifySHA1(HFT_ByteString data, HFT_ByteString signature,
                           HFT_ByteString publicKey) {
  CKL_ByteString reduced;
  if (!PDF_RSAReduceModulo(View(signature), View(publicKey), true, reduced)) return 0;
  return PDF_RSAVerifySHA1(View(data), reduced, View(publicKey)) ? 1 : 0;
}
int32_t HFT_RSA_CheckKeyBlob(HFT_ByteString key, int32_t bits, int32_t isPublic, int32_t* error) {
  const CKL_ByteStringView blob = View(key);
  KL_INT32 code = 0;
  const bool good = PDF_CheckKeyBlob(reinterpret_cast<const KL_BYTE*>(blob.GetPtr()),
                                     blob.GetLength(), bits, isPublic != 0, code);
  if (error) *error = code;
  return good ? 1 : 0;
}
int32_t HFT_RSA_ReturnZero(void) { return 0; }
