// RSA key operations over key blobs: key-pair generation, raw encryption and
// decryption, signing and verification of a SHA-1 digest, and a validity
// check of key blobs.
//
// A key blob is a sequence of non-negative integers, each a 4-byte
// big-endian length L followed by L magnitude bytes, most significant first:
//   public key:  n, e
//   private key: p, q, d mod (p - 1), d mod (q - 1), q^-1 mod p
// Blobs are read with their sizes checked: a blob too short for the integers
// it announces makes the operation fail; bytes after the last integer are
// ignored.
//
// The operations are raw RSA (no PKCS #1 padding, no digest identifier):
// results are big-endian magnitudes without leading zero bytes, so a message
// that starts with zero bytes loses them in an encrypt-decrypt round trip.
// Inputs to the RSA primitive must be smaller than the modulus, as in
// PKCS #1; larger ones fail.
//
// Failure leaves the output strings as they were. Nothing here throws. The
// functions may run on several threads at once.
#ifndef PDF_DOCUMENT_KL_RSA_H_
#define PDF_DOCUMENT_KL_RSA_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_types.h"

// Generates an RSA key pair with a modulus of modulus_bits bits and the
// public exponent 17. The randomness comes from the cryptographic random
// source (KL_Random_GenerateCrypto), with seed mixed in as extra input: a
// weak or empty seed never weakens the key, and the same seed gives the same
// key only when the random source repeats itself (a test source). The
// private blob's five integers are each written with the byte length of the
// larger prime (leading zero bytes where needed), the layout
// PDF_CheckKeyBlob expects. False when the random source fails, for a
// modulus size below 16 bits, or when memory runs out.
[[nodiscard]] bool PDF_RSAGenerateKeyPair(KL_INT32 modulus_bits, CKL_ByteStringView seed,
                                          CKL_ByteString& public_blob,
                                          CKL_ByteString& private_blob);

// Derives an RSA key pair of modulus_bits bits from seed alone: the same
// size and seed always give the same two blobs. The key is exactly as secret
// as the seed, so this is for callers whose protocol fixes the key by a
// shared text; the host's own keys come from PDF_RSAGenerateKeyPair. extra
// is not read. The random stream is the twister (KL_Random_MT_*) seeded with
// the sum of the five little-endian words of the seed's SHA-1 digest, each
// low byte XORed with digest byte k mod 20; the primes are drawn from it in
// [182 x 2^(bits/2 - 8), 2^(bits/2) - 1] for an even size and
// [2^((bits - 1)/2), 181 x 2^((bits + 1)/2 - 8)] for an odd one, e is the
// first odd number from 17 coprime with lcm(p - 1, q - 1) and d its inverse
// modulo that lcm. The public blob holds n and e with minimal lengths; the
// private blob's five integers are each written with bits/16 bytes (the
// larger prime's length when that is more), leading zero bytes where
// needed, the layout PDF_CheckKeyBlob expects. False, with both blobs
// unchanged, for a size below 16 or above 16384 bits or when memory runs
// out.
[[nodiscard]] bool PDF_RSADeriveKeyPair(KL_INT32 modulus_bits, CKL_ByteStringView seed,
                                        CKL_ByteStringView extra, CKL_ByteString& public_blob,
                                        CKL_ByteString& private_blob);

// value mod n as a minimal big-endian magnitude, n being the public blob's
// modulus or the product of the private blob's primes, so that inputs the
// operations below refuse for not being smaller than the modulus can be
// brought into range first. False, with reduced unchanged, for an
// unreadable blob or a modulus (or prime) below 2.
[[nodiscard]] bool PDF_RSAReduceModulo(CKL_ByteStringView value, CKL_ByteStringView blob,
                                       bool is_public, CKL_ByteString& reduced);

// ciphertext = m^e mod n, m being message read as a big-endian number. The
// message may be at most 4 * (32-bit words of n) - 11 bytes long (117 bytes
// for a 1024-bit modulus). False for a longer message or an unreadable blob.
[[nodiscard]] bool PDF_RSAEncrypt(CKL_ByteStringView message, CKL_ByteStringView public_blob,
                                  CKL_ByteString& ciphertext);

// message = c^d mod n by the Chinese remainder theorem, c being ciphertext
// read as a big-endian number. False for an unreadable blob, a prime below
// 2, or c not smaller than p * q.
[[nodiscard]] bool PDF_RSADecrypt(CKL_ByteStringView ciphertext, CKL_ByteStringView private_blob,
                                  CKL_ByteString& message);

// signature = h^d mod n, h being the SHA-1 digest of data read as a
// big-endian number. False for an unreadable blob, a prime below 2, or a
// modulus not larger than h.
[[nodiscard]] bool PDF_RSASignSHA1(CKL_ByteStringView data, CKL_ByteStringView private_blob,
                                   CKL_ByteString& signature);

// True when s^e mod n equals the SHA-1 digest of data read as a number, s
// being signature read as a big-endian number. False for any mismatch, an
// unreadable blob, a modulus below 2, or s not smaller than n.
bool PDF_RSAVerifySHA1(CKL_ByteStringView data, CKL_ByteStringView signature,
                       CKL_ByteStringView public_blob);

// Checks the shape of an RSA key blob of a key_bits-bit key. error_code is
// set to 0, then to the first failed test:
//   public blob (is_public true):
//     1  shorter than key_bits / 8 + 9 bytes, or e reaching past the end;
//     2  the first length field differs from key_bits / 8;
//     3  n even, or else e even (an empty integer counts as even);
//   private blob, h = key_bits / 16:
//     1  not exactly 5h + 20 bytes long;
//     2  the length field of p differs from h;  3  p even;
//     2  the length field of q differs from h;  3  q even;
//     2  the length field of dp, dq or u differs from h;
//     4  (q^-1 mod p) * q mod p is not 1.
// A negative key_bits or length, or a null blob, fails with code 1. True only
// for a blob that passes every test; false with code 0 when memory runs out.
bool PDF_CheckKeyBlob(const KL_BYTE* blob, KL_INT32 length, KL_INT32 key_bits, bool is_public,
                      KL_INT32& error_code);

#endif  // PDF_DOCUMENT_KL_RSA_H_
