#include "pdf/document/kl_rc4.h"

#include <utility>

void PDF_RC4Init(PDF_RC4Context* context, const void* key, KL_INT32 key_length) {
  const KL_BYTE* key_bytes = static_cast<const KL_BYTE*>(key);
  if (!key_bytes) key_length = 0;
  for (int k = 0; k < 256; ++k) context->S[k] = k;
  int j = 0;
  for (int k = 0, key_index = 0; k < 256; ++k) {
    int key_byte = 0;
    if (key_length > 0) {
      key_byte = key_bytes[key_index];
      if (++key_index == key_length) key_index = 0;
    }
    j = (j + context->S[k] + key_byte) & 255;
    std::swap(context->S[k], context->S[j]);
  }
  context->i = 0;
  context->j = 0;
}

void PDF_RC4Process(PDF_RC4Context* context, void* buffer, KL_INT32 length) {
  KL_BYTE* data = static_cast<KL_BYTE*>(buffer);
  KL_INT32* S = context->S;
  int i = context->i & 255, j = context->j & 255;
  for (KL_INT32 n = 0; n < length; ++n) {
    i = (i + 1) & 255;
    int si = S[i];
    j = (j + si) & 255;
    int sj = S[j];
    S[i] = sj;
    S[j] = si;
    data[n] ^= static_cast<KL_BYTE>(S[(si + sj) & 255]);
  }
  context->i = i;
  context->j = j;
}

void PDF_RC4Crypt(void* buffer, KL_INT32 length, const void* key, KL_INT32 key_length) {
  PDF_RC4Context context;
  PDF_RC4Init(&context, key, key_length);
  PDF_RC4Process(&context, buffer, length);
}
