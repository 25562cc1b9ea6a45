// AES (FIPS 197) in CBC mode (NIST SP 800-38A) over a caller-owned context.
//
// The context is a plain record: place it on the stack or in a structure of
// your own. Nothing here allocates, and a context may be discarded at any time
// or reused after a new key setup.
//
// Call order: PDF_AESSetKey, PDF_AESSetIV, then any number of encryption or
// decryption calls. The context keeps its chaining value between calls, so a
// second CBC call continues the chain of the first. PDF_AESSetKey leaves the
// chaining value alone: call PDF_AESSetIV after every key setup whose chain
// matters. Neither CBC call pads.
#ifndef PDF_DOCUMENT_KL_AES_H_
#define PDF_DOCUMENT_KL_AES_H_

#include <cstddef>

#include "base/kl_types.h"

struct PDF_AESContext {
  // Round keys in the cipher library's own layout for the key size, held
  // here so that nothing is allocated.
  KL_UINT32 encrypt_keys[120];
  KL_UINT32 decrypt_keys[120];  // reversed, passed through InvMixColumns
  // CBC operations on the round keys above, chosen at key setup by the key
  // size and the processor: whole blocks from in to out (which may be the
  // same buffer), updating the 16-byte chaining value.
  void (*encrypt_cbc)(const void* keys, KL_BYTE* chain, size_t length, KL_BYTE* out,
                      const KL_BYTE* in);
  void (*decrypt_cbc)(const void* keys, KL_BYTE* chain, size_t length, KL_BYTE* out,
                      const KL_BYTE* in);
  KL_UINT32 iv[8];  // chaining value: its first 16 bytes as they stand
  KL_INT32 block_words;
  KL_INT32 rounds;  // 0 while the context holds no valid key
};

// Keys the context for AES: block_length must be 16 and key_length 16, 24 or
// 32 (AES-128, -192, -256). Returns false for any other length (or a null
// key) and leaves the context unkeyed: CBC calls on it then write zero bytes.
bool PDF_AESSetKey(PDF_AESContext* context, KL_INT32 block_length, const void* key,
                   KL_INT32 key_length);
// Sets the chaining value from 16 bytes at iv.
void PDF_AESSetIV(PDF_AESContext* context, const void* iv);
// CBC over length bytes from in to out; out and in may be the same buffer.
// length must be a multiple of 16: only whole blocks are processed, and out
// beyond them is left untouched. The last block becomes the chaining value.
void PDF_AESEncryptCBC(PDF_AESContext* context, void* out, const void* in, KL_INT32 length);
void PDF_AESDecryptCBC(PDF_AESContext* context, void* out, const void* in, KL_INT32 length);

#endif  // PDF_DOCUMENT_KL_AES_H_
