// SHA-1 message digest (FIPS 180-4) over a caller-owned context.
//
// The context is a plain record: place it on the stack or in a structure of
// your own. Nothing here allocates, and contexts may be discarded at any time.
// Call order: PDF_SHA1Start, any number of PDF_SHA1Update, PDF_SHA1Finish; the
// context is then spent until the next PDF_SHA1Start.
#ifndef PDF_DOCUMENT_KL_SHA1_H_
#define PDF_DOCUMENT_KL_SHA1_H_

#include "base/kl_types.h"

struct PDF_SHA1Context {
  KL_UINT32 state[5];
  KL_BYTE buffer[64];     // pending input
  KL_UINT32 pending;      // bytes held in buffer
  KL_UINT32 length_high;  // processed length in bytes
  KL_UINT32 length_low;
};

void PDF_SHA1Start(PDF_SHA1Context* context);
// A length of 0 or below changes nothing.
void PDF_SHA1Update(PDF_SHA1Context* context, const void* data, KL_INT32 length);
// Writes the 20-byte digest to digest.
void PDF_SHA1Finish(PDF_SHA1Context* context, KL_BYTE digest[20]);
// One-shot digest of length bytes into 20 bytes at digest.
void PDF_SHA1Digest(const void* data, KL_INT32 length, KL_BYTE digest[20]);

#endif  // PDF_DOCUMENT_KL_SHA1_H_
