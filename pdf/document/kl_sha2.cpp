#include "pdf/document/kl_sha2.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstring>

#include "base/kl_cryptolibrary.h"

// libcrypto's SHA-2 digests run on a copy of the context on the stack, wiped
// afterwards because it carries the input. Its contexts count bits where ours
// count bytes.
namespace sha2_detail {

void Load(const PDF_SHA256Context& context, SHA256_CTX& library) {
  std::memcpy(library.h, context.state, sizeof(context.state));
  library.Nl = context.length_low << 3;
  library.Nh = (context.length_high << 3) | (context.length_low >> 29);
  std::memcpy(library.data, context.buffer, sizeof(context.buffer));
  library.num = context.length_low & 63;
  library.md_len = SHA256_DIGEST_LENGTH;
}

void Store(const SHA256_CTX& library, PDF_SHA256Context& context) {
  std::memcpy(context.state, library.h, sizeof(context.state));
  context.length_low = (library.Nl >> 3) | (library.Nh << 29);
  context.length_high = library.Nh >> 3;
  std::memcpy(context.buffer, library.data, sizeof(context.buffer));
}

// The 128-bit byte count is four 32-bit words, low first; the library keeps
// the bit count in two 64-bit words.
void Load(const PDF_SHA512Context& context, SHA512_CTX& library, unsigned digest_length) {
  std::memcpy(library.h, context.state, sizeof(context.state));
  const KL_UINT64 low = context.length[0] | (KL_UINT64(context.length[1]) << 32);
  const KL_UINT64 high = context.length[2] | (KL_UINT64(context.length[3]) << 32);
  library.Nl = low << 3;
  library.Nh = (high << 3) | (low >> 61);
  std::memcpy(library.u.p, context.buffer, sizeof(context.buffer));
  library.num = context.length[0] & 127;
  library.md_len = digest_length;
}

void Store(const SHA512_CTX& library, PDF_SHA512Context& context) {
  std::memcpy(context.state, library.h, sizeof(context.state));
  const KL_UINT64 low = (library.Nl >> 3) | (library.Nh << 61);
  const KL_UINT64 high = library.Nh >> 3;
  context.length[0] = KL_UINT32(low);
  context.length[1] = KL_UINT32(low >> 32);
  context.length[2] = KL_UINT32(high);
  context.length[3] = KL_UINT32(high >> 32);
  std::memcpy(context.buffer, library.u.p, sizeof(context.buffer));
}

static_assert(sizeof(SHA256_CTX::h) == sizeof(PDF_SHA256Context::state));
static_assert(sizeof(SHA256_CTX::data) == sizeof(PDF_SHA256Context::buffer));
static_assert(sizeof(SHA512_CTX::h) == sizeof(PDF_SHA512Context::state));
static_assert(sizeof(SHA512_CTX::u) == sizeof(PDF_SHA512Context::buffer));

// libcrypto's own one-shot digests go through its provider layer, which
// allocates; these stay on the stack.
template <typename Library>
void OneShot(int (*init)(Library*), int (*update)(Library*, const void*, size_t),
             int (*final)(unsigned char*, Library*), const void* data, KL_INT32 length,
             KL_BYTE* digest) {
  Library library;
  init(&library);
  if (length > 0) update(&library, data, static_cast<size_t>(length));
  final(digest, &library);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

}  // namespace sha2_detail

void PDF_SHA256Start(PDF_SHA256Context* context) {
  SHA256_CTX library;
  KL_Crypto().SHA256_Init(&library);
  sha2_detail::Store(library, *context);
}

void PDF_SHA256Update(PDF_SHA256Context* context, const void* data, KL_INT32 length) {
  if (length <= 0) return;
  SHA256_CTX library;
  sha2_detail::Load(*context, library);
  KL_Crypto().SHA256_Update(&library, data, static_cast<size_t>(length));
  sha2_detail::Store(library, *context);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_SHA256Finish(PDF_SHA256Context* context, KL_BYTE digest[32]) {
  SHA256_CTX library;
  sha2_detail::Load(*context, library);
  KL_Crypto().SHA256_Final(digest, &library);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_SHA256Digest(const void* data, KL_INT32 length, KL_BYTE digest[32]) {
  const KL_CryptoLibrary& crypto = KL_Crypto();
  sha2_detail::OneShot<SHA256_CTX>(crypto.SHA256_Init, crypto.SHA256_Update, crypto.SHA256_Final,
                                   data, length, digest);
}

void PDF_SHA384Start(PDF_SHA384Context* context) {
  std::memset(context, 0, sizeof(*context));
  SHA512_CTX library;
  KL_Crypto().SHA384_Init(&library);
  sha2_detail::Store(library, *context);
}

void PDF_SHA384Update(PDF_SHA384Context* context, const void* data, KL_INT32 length) {
  if (length <= 0) return;
  SHA512_CTX library;
  // The digest length only matters to Finish.
  sha2_detail::Load(*context, library, SHA512_DIGEST_LENGTH);
  KL_Crypto().SHA512_Update(&library, data, static_cast<size_t>(length));
  sha2_detail::Store(library, *context);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_SHA384Finish(PDF_SHA384Context* context, KL_BYTE digest[48]) {
  SHA512_CTX library;
  sha2_detail::Load(*context, library, SHA384_DIGEST_LENGTH);
  KL_Crypto().SHA384_Final(digest, &library);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_SHA384Digest(const void* data, KL_INT32 length, KL_BYTE digest[48]) {
  const KL_CryptoLibrary& crypto = KL_Crypto();
  sha2_detail::OneShot<SHA512_CTX>(crypto.SHA384_Init, crypto.SHA384_Update, crypto.SHA384_Final,
                                   data, length, digest);
}

void PDF_SHA512Start(PDF_SHA512Context* context) {
  SHA512_CTX library;
  KL_Crypto().SHA512_Init(&library);
  sha2_detail::Store(library, *context);
}

void PDF_SHA512Update(PDF_SHA512Context* context, const void* data, KL_INT32 length) {
  PDF_SHA384Update(context, data, length);
}

void PDF_SHA512Finish(PDF_SHA512Context* context, KL_BYTE digest[64]) {
  SHA512_CTX library;
  sha2_detail::Load(*context, library, SHA512_DIGEST_LENGTH);
  KL_Crypto().SHA512_Final(digest, &library);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_SHA512Digest(const void* data, KL_INT32 length, KL_BYTE digest[64]) {
  const KL_CryptoLibrary& crypto = KL_Crypto();
  sha2_detail::OneShot<SHA512_CTX>(crypto.SHA512_Init, crypto.SHA512_Update, crypto.SHA512_Final,
                                   data, length, digest);
}
