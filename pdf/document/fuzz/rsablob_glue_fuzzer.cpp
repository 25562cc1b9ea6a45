// libFuzzer target over the RSA and MD5 glue: the input's first two bytes
// (big-endian) give the blob's length, the blob follows, and the rest is the
// block to decrypt. No exception may escape and nothing outside the inputs
// may be read; a decoded message is never longer than k - 11 bytes.
// The seed corpus is pdf/document/tests/data/rsablob_seeds (made by
// tests/data/make_rsablob_seeds.sh); the test suite replays it through
// PDF_RsaBlobGlueFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pdf/document/kl_crypto_glue.h"

int PDF_RsaBlobGlueFuzzOne(const uint8_t* data, size_t size) {
  // The glue takes 32-bit lengths.
  if (size > UINT32_MAX) return 0;
  // Two leading bytes give the blob's length; shorter inputs are all input.
  const size_t head = size < 2 ? 0 : 2;
  const size_t blob_size = head ? std::min<size_t>((data[0] << 8) | data[1], size - 2) : 0;
  // Copies of exactly the sizes given, so a read past either shows.
  std::vector<KL_BYTE> blob(data + head, data + head + blob_size);
  std::vector<KL_BYTE> input(data + head + blob_size, data + size);
  std::vector<KL_BYTE> output(input.size() + 1);
  KL_UINT32 length = 12345;
  Crypto_RSADecrypt(output.data(), &length, input.data(), static_cast<KL_UINT32>(input.size()),
                    blob.data(), static_cast<KL_UINT32>(blob.size()));
  if (length != 0 && (length + 11 > input.size())) __builtin_trap();
  KL_BYTE digest[16];
  Crypto_MD5(digest, blob.data(), static_cast<KL_UINT32>(blob.size()));
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_RsaBlobGlueFuzzOne(data, size);
}
#endif
