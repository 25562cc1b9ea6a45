// Recipients for the certificate security tests: certificates with their
// keys made by openssl, each in a "MY" folder of its own under a settings
// folder (XDG_CONFIG_HOME), and the switch of the in-process store.
#ifndef SECURITY_TESTS_CERTIFICATE_TEST_SUPPORT_H_
#define SECURITY_TESTS_CERTIFICATE_TEST_SUPPORT_H_

#include <filesystem>
#include <string>

#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/tests/cert_test_support.h"

namespace certificate_test {

struct Recipient {
  cert_test::Cert cert;
  std::string config;  // XDG_CONFIG_HOME whose store holds the key
  std::string store;   // the store folder itself
};

// A certificate named name (common name cn, e-mail email) with its key in
// folder/name-config/pagory/certificates.
inline Recipient MakeRecipient(const std::string& folder, const std::string& name,
                               const std::string& cn, const std::string& key_usage,
                               int days = 365) {
  Recipient recipient;
  cert_test::Options options;
  options.bits = 1024;
  options.cn = cn;
  options.key_usage = key_usage;
  options.days = days;
  options.extra_ext = "subjectAltName=email:" + name + "@example.org";
  recipient.cert = cert_test::MakeCert(folder, name, options);
  recipient.config = folder + "/" + name + "-config";
  recipient.store = recipient.config + "/pagory/certificates";
  std::filesystem::create_directories(recipient.store);
  if (recipient.cert.ok)
    cert_test::WriteFile(
        recipient.store + "/" + name + ".pem",
        cert_test::ReadFile(recipient.cert.pem) + cert_test::ReadFile(recipient.cert.key_pem));
  return recipient;
}

// The store the core's decoder and the layer's "MY" read; empty for none.
inline void UseStore(const std::string& store) {
  PDF_SetCertificateStorePath(CKL_ByteString(store.c_str()));
  plat::SetCertificateStoreFolder(store);
}

}  // namespace certificate_test

#endif  // SECURITY_TESTS_CERTIFICATE_TEST_SUPPORT_H_
