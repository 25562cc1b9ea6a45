// Two plain functions the preference store's signature check and the
// plug-in host functions call: an MD5 digest and the decryption of one
// RSAES-PKCS1-v1_5 block under a private key the caller supplies. Neither
// keeps state; any thread may call them; nothing throws out of them.
#ifndef PDF_DOCUMENT_KL_CRYPTO_GLUE_H_
#define PDF_DOCUMENT_KL_CRYPTO_GLUE_H_

#include "base/kl_types.h"

// The MD5 digest (RFC 1321) of length bytes at data into digest. A null
// data with a positive length digests nothing (the empty message).
void Crypto_MD5(KL_BYTE digest[16], const KL_BYTE* data, KL_UINT32 length);

// The private blob: eight integers, each a 4-byte big-endian length N and N
// magnitude bytes, in the order n, e, d, p, q, d mod (p-1), d mod (q-1),
// q^-1 mod p; k is the modulus length in bytes.
//
// Decrypts the first k bytes of input (input_length must be at least k) and
// removes the PKCS#1 v1.5 type 2 padding: writes the message (at most
// k - 11 bytes; the caller sizes output for that) and sets *output_length
// to its length. *output_length is 0, with nothing written, when the block
// does not decode, the input is shorter than k, the blob is damaged (an
// integer running past blob_length, values that do not form a key) or the
// work fails for any other reason.
void Crypto_RSADecrypt(KL_BYTE* output, KL_UINT32* output_length, const KL_BYTE* input,
                       KL_UINT32 input_length, const KL_BYTE* blob, KL_UINT32 blob_length);

#endif  // PDF_DOCUMENT_KL_CRYPTO_GLUE_H_
