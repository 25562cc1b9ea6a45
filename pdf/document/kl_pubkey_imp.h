// Helpers shared by the RSA and DSA key operations: key blobs, big-endian
// magnitudes and the random generators behind key generation and signing.
//
// Private to this folder: it brings in Crypto++ headers, which stay out of
// the public ones. Everything here may throw (Crypto++ exceptions,
// std::bad_alloc); the public functions catch at their boundary.
#ifndef PDF_DOCUMENT_KL_PUBKEY_IMP_H_
#define PDF_DOCUMENT_KL_PUBKEY_IMP_H_

#include <crypto++/cryptlib.h>
#include <crypto++/drbg.h>
#include <crypto++/integer.h>
#include <crypto++/sha.h>

#include <initializer_list>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"

namespace pubkey_imp {

// Reads the integers of a key blob in order. Each is a 4-byte big-endian
// length L followed by L magnitude bytes, most significant first. Bytes after
// the last integer read are ignored.
class KeyBlobReader {
 public:
  // Borrowed: blob must outlive the reader.
  explicit KeyBlobReader(CKL_ByteStringView blob) : blob_(blob) {}

  // The next integer. False, with value unchanged, when its length field or
  // the bytes it announces would reach past the end of the blob.
  bool Read(CryptoPP::Integer& value);

 private:
  CKL_ByteStringView blob_;
  size_t offset_ = 0;
};

// Writes values (non-negative) as a key blob into out, each magnitude padded
// with leading zero bytes to width bytes (0: no padding; a wider value is
// written whole). False when memory runs out; out is then unchanged.
bool WriteKeyBlob(std::initializer_list<const CryptoPP::Integer*> values, size_t width,
                  CKL_ByteString& out);

// bytes read as a big-endian magnitude; the empty view gives 0.
CryptoPP::Integer DecodeMagnitude(CKL_ByteStringView bytes);

// Writes bytes into out. False when memory runs out; out is then unchanged.
bool AssignBytes(const CryptoPP::byte* bytes, size_t size, CKL_ByteString& out);

// The big-endian magnitude of a non-negative value without leading zero
// bytes (0 gives the empty string) into out. False when memory runs out; out
// is then unchanged.
bool EncodeMagnitude(const CryptoPP::Integer& value, CKL_ByteString& out);

// Crypto++'s view of KL_Random_GenerateCrypto (and so of its test source).
// GenerateBlock throws when the source fails: a key or a signature nonce is
// never drawn from anything predictable.
class CryptoSource : public CryptoPP::RandomNumberGenerator {
 public:
  void GenerateBlock(CryptoPP::byte* output, size_t size) override;
};

using KeyGenerator = CryptoPP::Hash_DRBG<CryptoPP::SHA256, 256 / 8, 440 / 8>;

// Returns an owned generator for key generation: a Hash_DRBG (NIST SP
// 800-90A) instantiated with 256 bits of entropy and a 128-bit nonce from
// CryptoSource and with seed as its personalization string, so the caller's
// seed adds to the entropy without ever being its only source. The same
// source output and seed give the same stream. Throws when the source fails.
std::unique_ptr<KeyGenerator> NewKeyGenerator(CKL_ByteStringView seed);

}  // namespace pubkey_imp

#endif  // PDF_DOCUMENT_KL_PUBKEY_IMP_H_
