// libFuzzer target over envelopes: random bytes through the layer's
// message decoder (recipient count, each recipient's issuer and serial
// looked up in "MY") and through CReader_RecipientSet::AddFromEnvelope,
// with "MY" holding one throwaway certificate and its key
// (security/tests/data/envelope_my). At most that one certificate can be
// added. The seed corpus is security/tests/data/envelope_seeds (made by
// tests/data/make_envelope_seeds.sh); the test suite replays it through
// Security_EnvelopeFuzzOne.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "security/creader_recipientset.h"
#include "security/creader_securitymodule.h"

namespace envelope_fuzzer_detail {

CReader_App* App() {
  static CReader_App* app = [] {
    PDF_SetCertificateStorePath(CKL_ByteString(PAGORY_ENVELOPE_MY));
    auto* made = new CReader_App;
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[31] = CReader_SecurityModule::Create;
    made->SetModuleFactoryTable(table);
    made->InitModules();
    return made;
  }();
  return app;
}

void WalkMessage(const std::vector<BYTE>& bytes) {
  HCRYPTMSG message =
      CryptMsgOpenToDecode(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, 0, 0, nullptr, nullptr);
  if (!message) return;
  DWORD count = 0;
  DWORD size = sizeof(count);
  if (CryptMsgUpdate(message, bytes.data(), static_cast<DWORD>(bytes.size()), TRUE) &&
      CryptMsgGetParam(message, CMSG_RECIPIENT_COUNT_PARAM, 0, &count, &size)) {
    HCERTSTORE my = CertOpenSystemStoreA(0, "MY");
    for (DWORD i = 0; i < count && i < 64; ++i) {
      DWORD info_size = 0;
      if (!CryptMsgGetParam(message, CMSG_RECIPIENT_INFO_PARAM, i, nullptr, &info_size)) continue;
      std::vector<BYTE> info(info_size);
      if (!CryptMsgGetParam(message, CMSG_RECIPIENT_INFO_PARAM, i, info.data(), &info_size))
        __builtin_trap();
      PCCERT_CONTEXT mine = CertGetSubjectCertificateFromStore(
          my, X509_ASN_ENCODING, reinterpret_cast<CERT_INFO*>(info.data()));
      CertFreeCertificateContext(mine);
    }
    CertCloseStore(my, 0);
  }
  CryptMsgClose(message);
}

}  // namespace envelope_fuzzer_detail

int Security_EnvelopeFuzzOne(const uint8_t* data, size_t size) {
  using namespace envelope_fuzzer_detail;
  // A byte string holds at most INT32_MAX bytes.
  if (size > INT32_MAX) return 0;
  std::vector<BYTE> bytes(data, data + size);
  WalkMessage(bytes);
  CReader_RecipientSet set(App());
  set.AddFromEnvelope(CKL_ByteString(bytes.data(), static_cast<int>(bytes.size())));
  if (set.Count() > 1) __builtin_trap();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Security_EnvelopeFuzzOne(data, size);
}
#endif
