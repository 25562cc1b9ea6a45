// libFuzzer target over the RSA entries 143/1 to 143/4 and 143/8 with
// blobs, sizes and data from the input.
//
// Input: bytes 0-1 the key size in bits (big-endian, signed), byte 2 the
// public flag of 143/8 (bit 0), bytes 3-4 the blob's length (big-endian,
// cut to what follows), then the blob, then the data. The blob lives in a
// byte string of exactly its bytes, so a read past it is an ASan report.
// 143/8 must answer 1 exactly when it leaves error 0, and an error from 1 to
// 4 otherwise. The seed corpus is app/hft/tests/data/rsablob_seeds (made by
// its make_seeds.py), replayed by the test suite through HFT_RsaBlobFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/hft/hft_table_bytestring.h"
#include "app/hft/hft_table_crypto.h"
#include "base/fuzz/fuzz_entry.h"

namespace rsablob_fuzzer {

void Expect(bool condition) {
  if (!condition) std::abort();
}

// A byte string of exactly these bytes, released on scope exit.
struct Str {
  HFT_ByteString h;
  Str(const uint8_t* data, size_t size)
      : h(HFT_ByteString_NewFromBytes(data, static_cast<int32_t>(size))) {}
  ~Str() { HFT_ByteString_Release(h); }
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
};

}  // namespace rsablob_fuzzer

int HFT_RsaBlobFuzzOne(const uint8_t* data, size_t size) {
  using rsablob_fuzzer::Expect;
  using rsablob_fuzzer::Str;
  if (size < 5) return 0;
  const int32_t bits = static_cast<int16_t>((data[0] << 8) | data[1]);
  const int32_t is_public = data[2] & 1;
  size_t blob_size = (size_t{data[3]} << 8) | data[4];
  const uint8_t* rest = data + 5;
  size_t rest_size = size - 5;
  if (blob_size > rest_size) blob_size = rest_size;
  Str blob(rest, blob_size);
  Str input(rest + blob_size, rest_size - blob_size);
  const uint8_t kOld[] = "old";
  for (auto entry : {HFT_RSA_EncryptRaw, HFT_RSA_DecryptRaw, HFT_RSA_SignSHA1}) {
    Str out(kOld, 3);
    entry(input.h, blob.h, out.h);
  }
  (void)HFT_RSA_VerifySHA1(input.h, input.h, blob.h);
  int32_t error = -1;
  const int32_t good = HFT_RSA_CheckKeyBlob(blob.h, bits, is_public, &error);
  Expect(good == 1 ? error == 0 : good == 0 && error >= 1 && error <= 4);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(HFT_RsaBlobFuzzOne)
