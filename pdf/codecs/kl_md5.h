// MD5 message digest (RFC 1321) over a caller-owned context.
//
// The context is a plain record: place it on the stack or in a structure of
// your own. Nothing here allocates, and contexts may be discarded at any time.
// Call order: PDF_MD5Start, any number of PDF_MD5Update, PDF_MD5Finish; the
// context is then spent until the next PDF_MD5Start.
#ifndef PDF_CODECS_KL_MD5_H_
#define PDF_CODECS_KL_MD5_H_

#include "base/kl_types.h"

struct PDF_MD5Context {
  KL_UINT32 bits[2];  // processed length in bits, low word first
  KL_UINT32 state[4];
  KL_BYTE buffer[64];  // pending input
};

void PDF_MD5Start(PDF_MD5Context* context);
// A length of 0 or below changes nothing.
void PDF_MD5Update(PDF_MD5Context* context, const void* data, KL_INT32 length);
// Writes the 16-byte digest to digest.
void PDF_MD5Finish(PDF_MD5Context* context, KL_BYTE digest[16]);
// One-shot digest of length bytes into 16 bytes at digest.
void PDF_MD5Digest(const void* data, KL_INT32 length, KL_BYTE digest[16]);

#endif  // PDF_CODECS_KL_MD5_H_
