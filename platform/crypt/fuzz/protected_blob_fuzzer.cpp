// libFuzzer target over the protected store: random blobs through
// CryptUnprotectData (with and without entropy) under a key file of a
// private settings folder. Nothing but a blob this key protected may
// unprotect; the target protects one text itself first and checks that it
// comes back. The seed corpus is
// platform/crypt/tests/data/protected_blob_seeds; the test suite replays
// it through Plat_ProtectedBlobFuzzOne.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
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

}  // namespace protected_blob_fuzzer_detail

int Plat_ProtectedBlobFuzzOne(const uint8_t* data, size_t size) {
  protected_blob_fuzzer_detail::UsePrivateFolder();
  // Blobs carry 32-bit lengths.
  if (size > UINT32_MAX) return 0;
  std::vector<BYTE> bytes(data, data + size);
  DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
  BYTE salt[] = {'s', 'a', 'l', 't'};
  DATA_BLOB entropy{sizeof(salt), salt};
  for (DATA_BLOB* extra : {static_cast<DATA_BLOB*>(nullptr), &entropy}) {
    DATA_BLOB out{};
    if (CryptUnprotectData(&in, nullptr, extra, nullptr, nullptr, 0, &out)) {
      // Only a blob of this key can open, and the fuzzer has none.
      __builtin_trap();
    }
  }
  // The input, protected here, comes back whole.
  DATA_BLOB sealed{};
  if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &sealed)) return 0;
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
