// DSA key operations over key blobs (FIPS 186): key-pair generation and
// signing and verification of a SHA-1 digest.
//
// A key blob is a sequence of non-negative integers, each a 4-byte
// big-endian length L followed by L magnitude bytes, most significant first:
//   public key:  p, q, g, y
//   private key: p, q, g, y, x
// Blobs are read with their sizes checked: a blob too short for the integers
// it announces makes the operation fail; bytes after the last integer are
// ignored. The domain parameters must have one of the FIPS 186 sizes (p of
// 1024 bits with q of 160, p of 2048 with q of 224 or 256, p of 3072 with q
// of 256).
//
// A signature is r followed by s, each big-endian and padded with leading
// zero bytes to the byte length of q (40 bytes for a 1024-bit key).
//
// Failure leaves the output strings as they were. Nothing here throws. The
// functions may run on several threads at once.
#ifndef PDF_DOCUMENT_KL_DSA_H_
#define PDF_DOCUMENT_KL_DSA_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"

// Generates a DSA key pair with a 1024-bit p and a 160-bit q. The randomness
// comes from the cryptographic random source (KL_Random_GenerateCrypto),
// with seed mixed in as extra input: a weak or empty seed never weakens the
// key, and the same seed gives the same key only when the random source
// repeats itself (a test source). False when the random source fails or
// memory runs out.
[[nodiscard]] bool PDF_DSAGenerateKeyPair(CKL_ByteStringView seed, CKL_ByteString& public_blob,
                                          CKL_ByteString& private_blob);

// Signs the SHA-1 digest of data; the per-signature secret comes from
// KL_Random_GenerateCrypto. False for an unreadable or invalid blob, or when
// the random source fails.
[[nodiscard]] bool PDF_DSASignSHA1(CKL_ByteStringView data, CKL_ByteStringView private_blob,
                                   CKL_ByteString& signature);

// True when signature is a valid DSA signature of the SHA-1 digest of data
// under the public key. False for any mismatch, a signature of the wrong
// length, or an unreadable or invalid blob.
bool PDF_DSAVerifySHA1(CKL_ByteStringView data, CKL_ByteStringView signature,
                       CKL_ByteStringView public_blob);

#endif  // PDF_DOCUMENT_KL_DSA_H_
