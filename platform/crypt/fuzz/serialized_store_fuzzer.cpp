// libFuzzer target over serialized stores with the Base64 decoder in front:
// the input is read as CryptStringToBinaryA's Base64 text (and, when that
// refuses it, as the store's bytes themselves); a store that opens is
// walked and saved again, and the saved form must reopen with as many
// certificates. The seed corpus is
// platform/crypt/tests/data/serialized_store_seeds; the test suite replays
// it through Plat_SerializedStoreFuzzOne.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/crypt/crypt_api.h"

namespace serialized_store_fuzzer_detail {

int Count(HCERTSTORE store) {
  int count = 0;
  for (PCCERT_CONTEXT c = CertEnumCertificatesInStore(store, nullptr); c;
       c = CertEnumCertificatesInStore(store, c)) {
    char name[32];
    CertGetNameStringA(c, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof(name));
    ++count;
  }
  return count;
}

void OpenStore(std::vector<BYTE>& bytes) {
  CRYPT_DATA_BLOB blob{static_cast<DWORD>(bytes.size()), bytes.data()};
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SERIALIZED, 0, 0, 0, &blob);
  if (!store) return;
  const int count = Count(store);
  CRYPT_DATA_BLOB saved{0, nullptr};
  if (!CertSaveStore(store, 0, CERT_STORE_SAVE_AS_STORE, CERT_STORE_SAVE_TO_MEMORY, &saved, 0))
    __builtin_trap();
  std::vector<BYTE> again(saved.cbData);
  saved.pbData = again.data();
  CertSaveStore(store, 0, CERT_STORE_SAVE_AS_STORE, CERT_STORE_SAVE_TO_MEMORY, &saved, 0);
  HCERTSTORE reopened = CertOpenStore(CERT_STORE_PROV_SERIALIZED, 0, 0, 0, &saved);
  if (!reopened || Count(reopened) != count) __builtin_trap();
  CertCloseStore(reopened, 0);
  CertCloseStore(store, 0);
}

}  // namespace serialized_store_fuzzer_detail

int Plat_SerializedStoreFuzzOne(const uint8_t* data, size_t size) {
  using namespace serialized_store_fuzzer_detail;
  // The entry takes a 32-bit length.
  if (size > UINT32_MAX) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  DWORD decoded = 0;
  if (CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                           nullptr, &decoded, nullptr, nullptr)) {
    std::vector<BYTE> bytes(decoded);
    DWORD written = decoded;
    if (!CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                              bytes.data(), &written, nullptr, nullptr) ||
        written != decoded)
      __builtin_trap();
    OpenStore(bytes);
  } else {
    std::vector<BYTE> bytes(data, data + size);
    OpenStore(bytes);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Plat_SerializedStoreFuzzOne(data, size);
}
#endif
