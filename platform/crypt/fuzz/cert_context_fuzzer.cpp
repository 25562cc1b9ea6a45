// libFuzzer target over certificate contexts: random DER through
// CertCreateCertificateContext, then the names, the key usage, a memory
// store and its serialized form, which must read back to one certificate.
// The seed corpus is platform/crypt/tests/data/cert_context_seeds; the
// test suite replays it through Plat_CertContextFuzzOne.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/crypt/crypt_api.h"

int Plat_CertContextFuzzOne(const uint8_t* data, size_t size) {
  // The entry takes a 32-bit length.
  if (size > UINT32_MAX) return 0;
  std::vector<BYTE> bytes(data, data + size);
  PCCERT_CONTEXT context = CertCreateCertificateContext(
      X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, bytes.data(), static_cast<DWORD>(bytes.size()));
  if (!context) return 0;
  char name[64];
  for (DWORD type : {CERT_NAME_SIMPLE_DISPLAY_TYPE, CERT_NAME_EMAIL_TYPE}) {
    for (DWORD flags : {DWORD{0}, CERT_NAME_ISSUER_FLAG}) {
      const DWORD needed = CertGetNameStringA(context, type, flags, nullptr, nullptr, 0);
      const DWORD written = CertGetNameStringA(context, type, flags, nullptr, name, sizeof(name));
      if (written == 0 || written > sizeof(name) || (needed <= sizeof(name) && needed != written))
        __builtin_trap();
    }
  }
  BYTE usage[2];
  CertGetIntendedKeyUsage(X509_ASN_ENCODING, context->pCertInfo, usage, sizeof(usage));
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  if (store && CertAddCertificateContextToStore(store, context, CERT_STORE_ADD_NEW, nullptr)) {
    CRYPT_DATA_BLOB blob{0, nullptr};
    if (CertSaveStore(store, 0, CERT_STORE_SAVE_AS_STORE, CERT_STORE_SAVE_TO_MEMORY, &blob, 0)) {
      std::vector<BYTE> saved(blob.cbData);
      blob.pbData = saved.data();
      if (!CertSaveStore(store, 0, CERT_STORE_SAVE_AS_STORE, CERT_STORE_SAVE_TO_MEMORY, &blob, 0))
        __builtin_trap();
      HCERTSTORE again = CertOpenStore(CERT_STORE_PROV_SERIALIZED, 0, 0, 0, &blob);
      if (!again) __builtin_trap();
      PCCERT_CONTEXT first = CertEnumCertificatesInStore(again, nullptr);
      if (!first ||
          !CertCompareCertificate(X509_ASN_ENCODING, first->pCertInfo, context->pCertInfo))
        __builtin_trap();
      CertFreeCertificateContext(first);
      CertCloseStore(again, 0);
    }
  }
  CertCloseStore(store, CERT_CLOSE_STORE_FORCE_FLAG);
  CertFreeCertificateContext(context);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Plat_CertContextFuzzOne(data, size);
}
#endif
