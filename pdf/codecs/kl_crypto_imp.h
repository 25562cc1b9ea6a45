// Byte-order helpers of the PDF core's RSA and DSA key code.
#ifndef PDF_CODECS_KL_CRYPTO_IMP_H_
#define PDF_CODECS_KL_CRYPTO_IMP_H_

#include "base/kl_types.h"

namespace crypto_imp {

inline KL_UINT32 LoadLE32(const KL_BYTE* p) {
  return KL_UINT32(p[0]) | (KL_UINT32(p[1]) << 8) | (KL_UINT32(p[2]) << 16) |
         (KL_UINT32(p[3]) << 24);
}

inline void StoreLE32(KL_BYTE* p, KL_UINT32 v) {
  p[0] = KL_BYTE(v);
  p[1] = KL_BYTE(v >> 8);
  p[2] = KL_BYTE(v >> 16);
  p[3] = KL_BYTE(v >> 24);
}

inline KL_UINT32 LoadBE32(const KL_BYTE* p) {
  return (KL_UINT32(p[0]) << 24) | (KL_UINT32(p[1]) << 16) | (KL_UINT32(p[2]) << 8) |
         KL_UINT32(p[3]);
}

inline void StoreBE32(KL_BYTE* p, KL_UINT32 v) {
  p[0] = KL_BYTE(v >> 24);
  p[1] = KL_BYTE(v >> 16);
  p[2] = KL_BYTE(v >> 8);
  p[3] = KL_BYTE(v);
}

inline KL_UINT64 LoadBE64(const KL_BYTE* p) {
  return (KL_UINT64(LoadBE32(p)) << 32) | LoadBE32(p + 4);
}

inline void StoreBE64(KL_BYTE* p, KL_UINT64 v) {
  StoreBE32(p, KL_UINT32(v >> 32));
  StoreBE32(p + 4, KL_UINT32(v));
}

}  // namespace crypto_imp

#endif  // PDF_CODECS_KL_CRYPTO_IMP_H_
