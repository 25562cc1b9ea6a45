// The RC4 stream cipher over a caller-owned state.
//
// The state is a plain record: place it on the stack or in a structure of
// your own. Nothing here allocates. The same call enciphers and deciphers.
// The layout is shared with plug-ins and must not change.
#ifndef PDF_DOCUMENT_KL_RC4_H_
#define PDF_DOCUMENT_KL_RC4_H_

#include "base/kl_types.h"

struct PDF_RC4Context {
  KL_INT32 i;
  KL_INT32 j;
  KL_INT32 S[256];  // permutation of 0-255
};

// Keys the state; the key bytes are cycled over the 256 steps of the key
// schedule. A key length of 0 or below (or a null key) schedules an all-zero
// key byte stream.
void PDF_RC4Init(PDF_RC4Context* context, const void* key, KL_INT32 key_length);
// XORs the key stream into length bytes of buffer in place; consecutive
// calls continue one stream. A length of 0 or below does nothing.
void PDF_RC4Process(PDF_RC4Context* context, void* buffer, KL_INT32 length);
// One-shot: a fresh state keyed with key, then PDF_RC4Process over buffer.
void PDF_RC4Crypt(void* buffer, KL_INT32 length, const void* key, KL_INT32 key_length);

#endif  // PDF_DOCUMENT_KL_RC4_H_
