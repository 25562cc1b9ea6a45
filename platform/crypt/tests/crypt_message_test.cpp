// Enveloped messages checked against the openssl command both ways: what
// the layer encodes decrypts with `openssl cms`, and what `openssl cms
// -encrypt -rc4` makes opens through the layer with a key from "MY".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/crypt/crypt_api.h"
#include "platform/crypt/tests/cert_test_support.h"
#include "platform/system/win_kernel.h"

namespace crypt_message_test {
namespace {

using cert_test::Cert;
using cert_test::Options;

constexpr char kLegacy[] = " -provider legacy -provider default";

PCCERT_CONTEXT Context(const Cert& cert) {
  return CertCreateCertificateContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                                      reinterpret_cast<const BYTE*>(cert.der.data()),
                                      static_cast<DWORD>(cert.der.size()));
}

std::string EncodeFor(const std::vector<PCCERT_CONTEXT>& recipients, const std::string& content,
                      const char* oid = szOID_RSA_RC4) {
  std::vector<PCERT_INFO> infos;
  for (PCCERT_CONTEXT c : recipients) infos.push_back(c->pCertInfo);
  CMSG_ENVELOPED_ENCODE_INFO info{};
  info.cbSize = sizeof(info);
  info.ContentEncryptionAlgorithm.pszObjId = const_cast<char*>(oid);
  info.cRecipients = static_cast<DWORD>(infos.size());
  info.rgpRecipients = infos.data();
  const DWORD bound =
      CryptMsgCalculateEncodedLength(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CMSG_ENVELOPED,
                                     &info, nullptr, static_cast<DWORD>(content.size()));
  EXPECT_GT(bound, content.size());
  HCRYPTMSG message = CryptMsgOpenToEncode(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                           CMSG_ENVELOPED, &info, nullptr, nullptr);
  if (!message) return {};
  std::string out;
  if (CryptMsgUpdate(message, reinterpret_cast<const BYTE*>(content.data()),
                     static_cast<DWORD>(content.size()), TRUE)) {
    DWORD size = 0;
    EXPECT_TRUE(CryptMsgGetParam(message, CMSG_CONTENT_PARAM, 0, nullptr, &size));
    EXPECT_LE(size, bound);
    out.assign(size, '\0');
    EXPECT_TRUE(CryptMsgGetParam(message, CMSG_CONTENT_PARAM, 0, out.data(), &size));
    out.resize(size);
  }
  CryptMsgClose(message);
  return out;
}

std::vector<BYTE> FromHex(const std::string& hex) {
  std::vector<BYTE> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
    folder_ = cert_test::MakeTempFolder("msg");
    Options options;
    options.bits = 1024;
    options.cn = "First";
    options.serial = "0x1001";
    options.key_usage = "keyEncipherment";
    first_ = cert_test::MakeCert(folder_, "first", options);
    options.cn = "Second";
    options.serial = "0x2002";
    second_ = cert_test::MakeCert(folder_, "second", options);
    ASSERT_TRUE(first_.ok && second_.ok);
  }
  void TearDown() override { plat::SetCertificateStoreFolder(""); }

  std::string folder_;
  Cert first_;
  Cert second_;
};

TEST_F(MessageTest, EnvelopeForTwoDecryptsWithOpensslForEitherRecipient) {
  PCCERT_CONTEXT a = Context(first_);
  PCCERT_CONTEXT b = Context(second_);
  const std::string content = "twenty-four byte seed!!\xff";
  const std::string envelope = EncodeFor({a, b}, content);
  ASSERT_FALSE(envelope.empty());
  const std::string path = folder_ + "/env.der";
  cert_test::WriteFile(path, envelope);
  for (const Cert* cert : {&first_, &second_}) {
    std::string out;
    ASSERT_EQ(cert_test::Run("openssl cms -decrypt -binary -inform DER -in " + path + " -recip " +
                                 cert->pem + " -inkey " + cert->key_pem + kLegacy,
                             &out),
              0);
    EXPECT_EQ(out, content);
  }

  std::string printed;
  ASSERT_EQ(
      cert_test::Run("openssl cms -cmsout -print -inform DER -in " + path + kLegacy, &printed), 0);
  EXPECT_NE(printed.find("rc4"), std::string::npos) << printed;
  size_t recipients = 0;
  for (size_t at = printed.find("d.ktri:"); at != std::string::npos;
       at = printed.find("d.ktri:", at + 1))
    ++recipients;
  EXPECT_EQ(recipients, 2u);
  EXPECT_NE(printed.find("serialNumber: 4097"), std::string::npos);
  EXPECT_NE(printed.find("serialNumber: 8194"), std::string::npos);
  EXPECT_NE(printed.find("CN=First"), std::string::npos);

  // The content key each recipient receives is 128 bits.
  std::string parsed;
  ASSERT_EQ(cert_test::Run("openssl asn1parse -inform DER -in " + path, &parsed), 0);
  const std::string marker = "l= 128 prim: OCTET STRING      [HEX DUMP]:";
  const size_t at = parsed.find(marker);
  ASSERT_NE(at, std::string::npos) << parsed;
  const std::string hex = parsed.substr(at + marker.size(), 256);
  std::vector<BYTE> encrypted_key = FromHex(hex);
  ASSERT_EQ(encrypted_key.size(), 128u);
  cert_test::WriteFile(folder_ + "/ek.bin",
                       std::string(encrypted_key.begin(), encrypted_key.end()));
  std::string key;
  ASSERT_EQ(cert_test::Run(
                "openssl pkeyutl -decrypt -inkey " + first_.key_pem + " -in " + folder_ + "/ek.bin",
                &key),
            0);
  EXPECT_EQ(key.size(), 16u);

  // The same through the single-call form.
  CRYPT_ENCRYPT_MESSAGE_PARA para{};
  para.cbSize = sizeof(para);
  para.dwMsgEncodingType = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
  para.ContentEncryptionAlgorithm.pszObjId = const_cast<char*>(szOID_RSA_RC4);
  PCCERT_CONTEXT both[] = {a, b};
  DWORD size = 0;
  ASSERT_TRUE(CryptEncryptMessage(&para, 2, both, reinterpret_cast<const BYTE*>(content.data()), 24,
                                  nullptr, &size));
  EXPECT_GT(size, 24u);
  CertFreeCertificateContext(a);
  CertFreeCertificateContext(b);
}

TEST_F(MessageTest, OpensslRc4EnvelopeOpensWithTheKeyFromMy) {
  const std::string my = cert_test::MakeTempFolder("msgmy");
  ASSERT_TRUE(cert_test::MakePkcs12(second_, my + "/second.p12", ""));
  plat::SetCertificateStoreFolder(my);
  const std::string content = std::string(20, '\x11') + std::string("\x00\x00\x07\xfd", 4);
  cert_test::WriteFile(folder_ + "/plain", content);
  ASSERT_EQ(cert_test::Run("openssl cms -encrypt -binary -rc4 -outform DER -in " + folder_ +
                           "/plain -out " + folder_ + "/env.der" + kLegacy + " " + first_.pem +
                           " " + second_.pem),
            0);
  const std::string envelope = cert_test::ReadFile(folder_ + "/env.der");

  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  ASSERT_NE(store, nullptr);
  HCRYPTMSG message =
      CryptMsgOpenToDecode(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, 0, 0, nullptr, nullptr);
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(CryptMsgUpdate(message, reinterpret_cast<const BYTE*>(envelope.data()),
                             static_cast<DWORD>(envelope.size()), TRUE));
  DWORD count = 0;
  DWORD size = sizeof(count);
  ASSERT_TRUE(CryptMsgGetParam(message, CMSG_RECIPIENT_COUNT_PARAM, 0, &count, &size));
  ASSERT_EQ(count, 2u);
  // Nothing to read before a decryption.
  size = 0;
  EXPECT_FALSE(CryptMsgGetParam(message, CMSG_CONTENT_PARAM, 0, nullptr, &size));
  int opened = 0;
  for (DWORD i = 0; i < count; ++i) {
    size = 0;
    ASSERT_TRUE(CryptMsgGetParam(message, CMSG_RECIPIENT_INFO_PARAM, i, nullptr, &size));
    std::vector<BYTE> buffer(size);
    ASSERT_TRUE(CryptMsgGetParam(message, CMSG_RECIPIENT_INFO_PARAM, i, buffer.data(), &size));
    auto* info = reinterpret_cast<CERT_INFO*>(buffer.data());
    PCCERT_CONTEXT mine =
        CertGetSubjectCertificateFromStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, info);
    if (!mine) continue;
    EXPECT_EQ(i, 1u);
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE key = 0;
    DWORD spec = 0;
    BOOL free_key = FALSE;
    ASSERT_TRUE(CryptAcquireCertificatePrivateKey(mine, 0, nullptr, &key, &spec, &free_key));
    CMSG_CTRL_DECRYPT_PARA para{sizeof(para), key, spec, 0};
    // The wrong recipient index does not decrypt with this key.
    EXPECT_FALSE(CryptMsgControl(message, 0, CMSG_CTRL_DECRYPT, &para));
    para.dwRecipientIndex = i;
    ASSERT_TRUE(CryptMsgControl(message, 0, CMSG_CTRL_DECRYPT, &para));
    BYTE out[64];
    size = sizeof(out);
    ASSERT_TRUE(CryptMsgGetParam(message, CMSG_CONTENT_PARAM, 0, out, &size));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size), content);
    CryptReleaseContext(key, 0);
    CertFreeCertificateContext(mine);
    ++opened;
  }
  EXPECT_EQ(opened, 1);
  size = 0;
  EXPECT_FALSE(CryptMsgGetParam(message, CMSG_RECIPIENT_INFO_PARAM, 2, nullptr, &size));
  CryptMsgClose(message);
  CertCloseStore(store, 0);
}

TEST_F(MessageTest, RefusesWhatIsNotAnEnvelopeAndUnknownCiphers) {
  for (const std::string& bytes :
       {std::string("garbage"), std::string("\x30\x03\x06\x01\x00", 5), std::string()}) {
    HCRYPTMSG message =
        CryptMsgOpenToDecode(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, 0, 0, nullptr, nullptr);
    EXPECT_FALSE(CryptMsgUpdate(message, reinterpret_cast<const BYTE*>(bytes.data()),
                                static_cast<DWORD>(bytes.size()), TRUE));
    DWORD count = 0;
    DWORD size = sizeof(count);
    EXPECT_FALSE(CryptMsgGetParam(message, CMSG_RECIPIENT_COUNT_PARAM, 0, &count, &size));
    CryptMsgClose(message);
  }
  PCCERT_CONTEXT a = Context(first_);
  EXPECT_EQ(EncodeFor({a}, "x", "1.2.3.4"), "");
  // Another content cipher goes through as well.
  EXPECT_FALSE(EncodeFor({a}, "x", szOID_NIST_AES256_CBC).empty());
  CertFreeCertificateContext(a);
  CERT_INFO stray{};
  PCERT_INFO infos[] = {&stray};
  CMSG_ENVELOPED_ENCODE_INFO info{sizeof(info), 0, {const_cast<char*>(szOID_RSA_RC4), {}},
                                  nullptr,      1, infos};
  EXPECT_EQ(CryptMsgOpenToEncode(X509_ASN_ENCODING, 0, CMSG_ENVELOPED, &info, nullptr, nullptr),
            nullptr);
}

}  // namespace
}  // namespace crypt_message_test
