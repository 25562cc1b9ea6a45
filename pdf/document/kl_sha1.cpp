#include "pdf/document/kl_sha1.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstring>

#include "base/kl_cryptolibrary.h"

// libcrypto's SHA-1 runs on a copy of the context on the stack, wiped
// afterwards because it carries the input. Its context counts bits where ours
// counts bytes.
namespace sha1_detail {

void Load(const PDF_SHA1Context& context, SHA_CTX& library) {
  library.h0 = context.state[0];
  library.h1 = context.state[1];
  library.h2 = context.state[2];
  library.h3 = context.state[3];
  library.h4 = context.state[4];
  library.Nl = context.length_low << 3;
  library.Nh = (context.length_high << 3) | (context.length_low >> 29);
  std::memcpy(library.data, context.buffer, sizeof(context.buffer));
  library.num = context.pending;
}

void Store(const SHA_CTX& library, PDF_SHA1Context& context) {
  context.state[0] = library.h0;
  context.state[1] = library.h1;
  context.state[2] = library.h2;
  context.state[3] = library.h3;
  context.state[4] = library.h4;
  context.length_low = (library.Nl >> 3) | (library.Nh << 29);
  context.length_high = library.Nh >> 3;
  std::memcpy(context.buffer, library.data, sizeof(context.buffer));
  context.pending = library.num;
}

static_assert(sizeof(SHA_CTX::data) == sizeof(PDF_SHA1Context::buffer));

}  // namespace sha1_detail

void PDF_SHA1Start(PDF_SHA1Context* context) {
  SHA_CTX library;
  KL_Crypto().SHA1_Init(&library);
  sha1_detail::Store(library, *context);
}

void PDF_SHA1Update(PDF_SHA1Context* context, const void* data, KL_INT32 length) {
  if (length <= 0) return;
  SHA_CTX library;
  sha1_detail::Load(*context, library);
  KL_Crypto().SHA1_Update(&library, data, static_cast<size_t>(length));
  sha1_detail::Store(library, *context);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_SHA1Finish(PDF_SHA1Context* context, KL_BYTE digest[20]) {
  SHA_CTX library;
  sha1_detail::Load(*context, library);
  KL_Crypto().SHA1_Final(digest, &library);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_SHA1Digest(const void* data, KL_INT32 length, KL_BYTE digest[20]) {
  // libcrypto's own one-shot SHA1 goes through its provider layer, which
  // allocates; this stays on the stack.
  SHA_CTX library;
  KL_Crypto().SHA1_Init(&library);
  if (length > 0) KL_Crypto().SHA1_Update(&library, data, static_cast<size_t>(length));
  KL_Crypto().SHA1_Final(digest, &library);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}
