#include "pdf/document/kl_rc4.h"

#include <openssl/rc4.h>

#include <cstddef>

#include "base/kl_cryptolibrary.h"

// libcrypto's RC4 key is laid out as our state (two indices, then the
// permutation in 32-bit cells), so the library works on the caller's record
// itself.
namespace rc4_detail {

static_assert(sizeof(RC4_INT) == sizeof(KL_INT32));
static_assert(sizeof(RC4_KEY) == sizeof(PDF_RC4Context));
static_assert(offsetof(RC4_KEY, x) == offsetof(PDF_RC4Context, i));
static_assert(offsetof(RC4_KEY, y) == offsetof(PDF_RC4Context, j));
static_assert(offsetof(RC4_KEY, data) == offsetof(PDF_RC4Context, S));

RC4_KEY* Key(PDF_RC4Context* context) { return reinterpret_cast<RC4_KEY*>(context); }

}  // namespace rc4_detail

void PDF_RC4Init(PDF_RC4Context* context, const void* key, KL_INT32 key_length) {
  // An empty key schedules zero key bytes, which one zero byte cycled gives
  // too; the library itself needs at least one byte.
  static const KL_BYTE kZeroKey = 0;
  if (!key || key_length <= 0) {
    key = &kZeroKey;
    key_length = 1;
  }
  KL_Crypto().RC4_set_key(rc4_detail::Key(context), key_length,
                          static_cast<const unsigned char*>(key));
}

void PDF_RC4Process(PDF_RC4Context* context, void* buffer, KL_INT32 length) {
  if (length <= 0) return;
  unsigned char* data = static_cast<unsigned char*>(buffer);
  KL_Crypto().RC4(rc4_detail::Key(context), static_cast<size_t>(length), data, data);
}

void PDF_RC4Crypt(void* buffer, KL_INT32 length, const void* key, KL_INT32 key_length) {
  PDF_RC4Context context;
  PDF_RC4Init(&context, key, key_length);
  PDF_RC4Process(&context, buffer, length);
}
