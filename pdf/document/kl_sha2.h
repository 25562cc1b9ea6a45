// SHA-256, SHA-384 and SHA-512 message digests (FIPS 180-4) over
// caller-owned contexts.
//
// Contexts are plain records: place them on the stack or in a structure of
// your own. Nothing here allocates, and contexts may be discarded at any time.
// Call order: Start, any number of Update, Finish; the context is then spent
// until the next Start. PDF_SHA256Context is shared with plug-ins, which own
// it: its layout (104 bytes) must not change.
#ifndef PDF_DOCUMENT_KL_SHA2_H_
#define PDF_DOCUMENT_KL_SHA2_H_

#include "base/kl_types.h"

struct PDF_SHA256Context {
  KL_UINT32 length_low;  // processed length in bytes
  KL_UINT32 length_high;
  KL_UINT32 state[8];
  KL_BYTE buffer[64];  // pending input
};

// One context type serves SHA-384 and SHA-512; the Start call picks the
// algorithm.
struct PDF_SHA384Context {
  KL_UINT32 length[4];  // processed length in bytes, 128 bits, low word first
  KL_UINT64 state[8];
  KL_BYTE buffer[128];  // pending input
};
using PDF_SHA512Context = PDF_SHA384Context;

void PDF_SHA256Start(PDF_SHA256Context* context);
// A length of 0 or below changes nothing.
void PDF_SHA256Update(PDF_SHA256Context* context, const void* data, KL_INT32 length);
// Writes the 32-byte digest to digest.
void PDF_SHA256Finish(PDF_SHA256Context* context, KL_BYTE digest[32]);
void PDF_SHA256Digest(const void* data, KL_INT32 length, KL_BYTE digest[32]);

void PDF_SHA384Start(PDF_SHA384Context* context);
// A length of 0 or below changes nothing.
void PDF_SHA384Update(PDF_SHA384Context* context, const void* data, KL_INT32 length);
// Writes the 48-byte digest to digest.
void PDF_SHA384Finish(PDF_SHA384Context* context, KL_BYTE digest[48]);
void PDF_SHA384Digest(const void* data, KL_INT32 length, KL_BYTE digest[48]);

void PDF_SHA512Start(PDF_SHA512Context* context);
// The same absorption as PDF_SHA384Update.
void PDF_SHA512Update(PDF_SHA512Context* context, const void* data, KL_INT32 length);
// Writes the 64-byte digest to digest.
void PDF_SHA512Finish(PDF_SHA512Context* context, KL_BYTE digest[64]);
void PDF_SHA512Digest(const void* data, KL_INT32 length, KL_BYTE digest[64]);

#endif  // PDF_DOCUMENT_KL_SHA2_H_
