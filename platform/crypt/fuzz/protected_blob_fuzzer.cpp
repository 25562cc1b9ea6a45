// libFuzzer target over the protected store: random blobs through
// CryptUnprotectData (with and without entropy) under a key file of a
// private settings folder. Nothing but a blob this key protected may
// unprotect; the target protects one text itself first and checks that it
// comes back. An input starting with 'S' is a sealed blob's changes
// instead, so that mutations reach the cipher and the tag rather than
// stopping at the header:
//   'S' FLAGS N (N x: POS_LO POS_HI XOR) PAYLOAD
// the payload is protected under the entropy "salt", each change flips
// bits of the byte at POS (XOR 0 cuts the blob there), and the blob is
// opened with no entropy (FLAGS bit 0), other entropy (bit 1) or the same:
// it must open, whole, exactly when nothing changed and the entropy is the
// same. The seed corpus is
// platform/crypt/tests/data/protected_blob_seeds; the test suite replays
// it through Plat_ProtectedBlobFuzzOne.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/crypt/crypt_api.h"
#include "platform/system/win_kernel.h"

namespace protected_blob_fuzzer_detail {

// A settings folder of this process, so the fuzzer never touches the
// user's key.
void UsePrivateFolder() {
  static const bool done = [] {
    const char* base = getenv("TEST_TMPDIR");
    if (!base || !*base) base = getenv("TMPDIR");
    if (!base || !*base) base = "/tmp";
    const std::string folder =
        std::string(base) + "/protected_blob_fuzzer." + std::to_string(getpid());
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return true;
  }();
  (void)done;
}

// What this process sealed, by hash: the fuzzer's comparison tracing may
// hand one of them back as a plain input, and only those may open.
std::unordered_set<uint64_t>& Sealed() {
  static std::unordered_set<uint64_t> sealed;
  return sealed;
}

uint64_t Hash(const BYTE* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

void Remember(const DATA_BLOB& blob) { Sealed().insert(Hash(blob.pbData, blob.cbData)); }

// The 'S' inputs: a sealed blob, changed. False when the input is too short
// for its header and edits; it is then read as a plain blob.
bool RunSealed(const uint8_t* data, size_t size) {
  if (size < 3) return false;
  const uint8_t flags = data[1];
  const size_t changes = std::min<size_t>(data[2], 8);
  size_t at = 3;
  if (size < at + changes * 3) return false;
  const uint8_t* edits = data + at;
  at += changes * 3;
  std::vector<BYTE> payload(data + at, data + size);
  DATA_BLOB in{static_cast<DWORD>(payload.size()), payload.data()};
  BYTE salt[] = {'s', 'a', 'l', 't'};
  BYTE other[] = {'t', 'l', 'a', 's'};
  DATA_BLOB entropy{sizeof(salt), salt};
  DATA_BLOB sealed{};
  if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &sealed)) return true;
  Remember(sealed);
  const std::vector<BYTE> original(sealed.pbData, sealed.pbData + sealed.cbData);
  std::vector<BYTE> blob = original;
  LocalFree(sealed.pbData);
  for (size_t k = 0; k < changes && !blob.empty(); ++k) {
    const size_t pos = (edits[3 * k] | (edits[3 * k + 1] << 8)) % blob.size();
    if (edits[3 * k + 2] == 0)
      blob.resize(pos);
    else
      blob[pos] ^= edits[3 * k + 2];
  }
  DATA_BLOB changed{static_cast<DWORD>(blob.size()), blob.data()};
  DATA_BLOB wrong{sizeof(other), other};
  DATA_BLOB* open_with = (flags & 1) ? nullptr : (flags & 2) ? &wrong : &entropy;
  DATA_BLOB opened{};
  const bool opens =
      CryptUnprotectData(&changed, nullptr, open_with, nullptr, nullptr, 0, &opened) != FALSE;
  const bool should = blob == original && open_with == &entropy;
  if (opens != should) __builtin_trap();
  if (opens) {
    if (opened.cbData != payload.size() ||
        (!payload.empty() && std::memcmp(opened.pbData, payload.data(), payload.size()) != 0))
      __builtin_trap();
    LocalFree(opened.pbData);
  }
  return true;
}

}  // namespace protected_blob_fuzzer_detail

int Plat_ProtectedBlobFuzzOne(const uint8_t* data, size_t size) {
  protected_blob_fuzzer_detail::UsePrivateFolder();
  if (size > 0 && data[0] == 'S' && protected_blob_fuzzer_detail::RunSealed(data, size)) return 0;
  // Blobs carry 32-bit lengths.
  if (size > UINT32_MAX) return 0;
  std::vector<BYTE> bytes(data, data + size);
  DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
  BYTE salt[] = {'s', 'a', 'l', 't'};
  DATA_BLOB entropy{sizeof(salt), salt};
  for (DATA_BLOB* extra : {static_cast<DATA_BLOB*>(nullptr), &entropy}) {
    DATA_BLOB out{};
    if (CryptUnprotectData(&in, nullptr, extra, nullptr, nullptr, 0, &out)) {
      // Only a blob this process sealed can open.
      if (!protected_blob_fuzzer_detail::Sealed().count(
              protected_blob_fuzzer_detail::Hash(bytes.data(), bytes.size())))
        __builtin_trap();
      LocalFree(out.pbData);
    }
  }
  // The input, protected here, comes back whole.
  DATA_BLOB sealed{};
  if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &sealed)) return 0;
  protected_blob_fuzzer_detail::Remember(sealed);
  DATA_BLOB opened{};
  if (!CryptUnprotectData(&sealed, nullptr, &entropy, nullptr, nullptr, 0, &opened) ||
      opened.cbData != size || (size && std::memcmp(opened.pbData, data, size) != 0))
    __builtin_trap();
  LocalFree(opened.pbData);
  LocalFree(sealed.pbData);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Plat_ProtectedBlobFuzzOne(data, size);
}
#endif
