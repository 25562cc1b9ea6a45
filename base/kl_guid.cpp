#include "base/kl_guid.h"

#include <cstring>

#include "base/ckl_bytestring.h"
#include "base/kl_random.h"

void KL_GUID_CreateV4(KL_BYTE guid[16]) {
  KL_UINT32 words[4];
  if (!KL_Random_GenerateCrypto(words, 4)) KL_Random_GenerateMT(words, 4);
  std::memcpy(guid, words, 16);
  guid[6] = static_cast<KL_BYTE>((guid[6] & 0x0f) | 0x40);
}

void KL_GUID_ToString(const KL_BYTE guid[16], CKL_ByteString& text, bool dashes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char out[36];
  int length = 0;
  for (int i = 0; i < 16; ++i) {
    if (dashes && (i == 4 || i == 6 || i == 8 || i == 10)) out[length++] = '-';
    out[length++] = kDigits[guid[i] >> 4];
    out[length++] = kDigits[guid[i] & 15];
  }
  text = CKL_ByteString(out, length);
}
