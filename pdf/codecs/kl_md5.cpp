#include "pdf/codecs/kl_md5.h"

#include <openssl/crypto.h>
#include <openssl/md5.h>

#include <cstring>

#include "base/kl_cryptolibrary.h"

// libcrypto's MD5 runs on a copy of the context on the stack: its context
// holds the same fields as ours (bit count, state, pending block), and the
// copy is wiped afterwards because it carries the input.
namespace md5_detail {

void Load(const PDF_MD5Context& context, MD5_CTX& library) {
  library.A = context.state[0];
  library.B = context.state[1];
  library.C = context.state[2];
  library.D = context.state[3];
  library.Nl = context.bits[0];
  library.Nh = context.bits[1];
  std::memcpy(library.data, context.buffer, sizeof(context.buffer));
  library.num = (context.bits[0] >> 3) & 63;
}

void Store(const MD5_CTX& library, PDF_MD5Context& context) {
  context.state[0] = library.A;
  context.state[1] = library.B;
  context.state[2] = library.C;
  context.state[3] = library.D;
  context.bits[0] = library.Nl;
  context.bits[1] = library.Nh;
  std::memcpy(context.buffer, library.data, sizeof(context.buffer));
}

static_assert(sizeof(MD5_CTX::data) == sizeof(PDF_MD5Context::buffer));

}  // namespace md5_detail

void PDF_MD5Start(PDF_MD5Context* context) {
  MD5_CTX library;
  KL_Crypto().MD5_Init(&library);
  md5_detail::Store(library, *context);
}

void PDF_MD5Update(PDF_MD5Context* context, const void* data, KL_INT32 length) {
  if (length <= 0) return;
  MD5_CTX library;
  md5_detail::Load(*context, library);
  KL_Crypto().MD5_Update(&library, data, static_cast<size_t>(length));
  md5_detail::Store(library, *context);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_MD5Finish(PDF_MD5Context* context, KL_BYTE digest[16]) {
  MD5_CTX library;
  md5_detail::Load(*context, library);
  KL_Crypto().MD5_Final(digest, &library);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}

void PDF_MD5Digest(const void* data, KL_INT32 length, KL_BYTE digest[16]) {
  MD5_CTX library;
  KL_Crypto().MD5_Init(&library);
  if (length > 0) KL_Crypto().MD5_Update(&library, data, static_cast<size_t>(length));
  KL_Crypto().MD5_Final(digest, &library);
  KL_Crypto().OPENSSL_cleanse(&library, sizeof(library));
}
