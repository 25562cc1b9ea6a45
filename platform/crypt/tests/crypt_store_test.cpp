// Stores and contexts against certificates made by the openssl command:
// names and key usage as openssl prints them, memory stores with shared
// contexts, the serialized form, and the read-only "MY" folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/crypt/crypt_api.h"
#include "platform/crypt/tests/cert_test_support.h"
#include "platform/system/win_kernel.h"

namespace crypt_store_test {
namespace {

using cert_test::Cert;
using cert_test::Options;

#define REQUIRE_OPENSSL() \
  if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing"

PCCERT_CONTEXT Context(const Cert& cert) {
  return CertCreateCertificateContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                                      reinterpret_cast<const BYTE*>(cert.der.data()),
                                      static_cast<DWORD>(cert.der.size()));
}

std::string Name(PCCERT_CONTEXT context, DWORD type, DWORD flags = 0) {
  char buffer[256];
  const DWORD n = CertGetNameStringA(context, type, flags, nullptr, buffer, sizeof(buffer));
  EXPECT_EQ(n, CertGetNameStringA(context, type, flags, nullptr, nullptr, 0));
  return n ? std::string(buffer, n - 1) : std::string("<none>");
}

int CountIn(HCERTSTORE store) {
  int count = 0;
  for (PCCERT_CONTEXT c = CertEnumCertificatesInStore(store, nullptr); c;
       c = CertEnumCertificatesInStore(store, c))
    ++count;
  return count;
}

struct NameRow {
  const char* subject;
  const char* key_usage;
  const char* extra;
  const char* display;  // simple display name
  const char* email;
  int usage_byte;  // -1: no extension
};

TEST(CertificateNames, DisplayNameEmailAndKeyUsageAgreeWithOpenssl) {
  REQUIRE_OPENSSL();
  const std::string folder = cert_test::MakeTempFolder("names");
  Options base;
  base.bits = 1024;
  Cert keyholder = cert_test::MakeCert(folder, "k", base);
  ASSERT_TRUE(keyholder.ok);
  const NameRow rows[] = {
      {"/CN=Alice Example/O=Org One", "dataEncipherment", "", "Alice Example", "", 0x10},
      {"/O=Only Org/C=DE", "keyEncipherment", "subjectAltName=email:org@example.org", "Only Org",
       "org@example.org", 0x20},
      {"/C=DE/L=Town", "digitalSignature", "", "DE", "", 0x80},
      {"/CN=Bob/emailAddress=bob@example.com", "", "", "Bob", "bob@example.com", -1},
      {"/CN=Carol/emailAddress=attr@example.com", "digitalSignature,keyEncipherment",
       "subjectAltName=email:san@example.com", "Carol", "san@example.com", 0xA0},
  };
  int index = 0;
  for (const NameRow& row : rows) {
    SCOPED_TRACE(row.subject);
    Options options;
    options.subject = row.subject;
    options.key_usage = row.key_usage;
    options.extra_ext = row.extra;
    options.key = keyholder.key_pem;
    Cert cert = cert_test::MakeCert(folder, "c" + std::to_string(index++), options);
    ASSERT_TRUE(cert.ok);
    PCCERT_CONTEXT context = Context(cert);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(Name(context, CERT_NAME_SIMPLE_DISPLAY_TYPE), row.display);
    EXPECT_EQ(Name(context, CERT_NAME_EMAIL_TYPE), row.email);
    // Self-signed: the issuer's name is the subject's.
    EXPECT_EQ(Name(context, CERT_NAME_SIMPLE_DISPLAY_TYPE, CERT_NAME_ISSUER_FLAG), row.display);

    std::string printed;
    ASSERT_EQ(
        cert_test::Run("openssl x509 -noout -subject -ext keyUsage,subjectAltName -in " + cert.pem,
                       &printed),
        0);
    BYTE usage[2] = {0xEE, 0xEE};
    const BOOL has_usage = CertGetIntendedKeyUsage(X509_ASN_ENCODING, context->pCertInfo, usage, 2);
    EXPECT_EQ(has_usage != FALSE, printed.find("Key Usage") != std::string::npos);
    EXPECT_EQ(has_usage ? usage[0] : -1, row.usage_byte);
    EXPECT_EQ((usage[0] & 0x10) != 0, printed.find("Data Encipherment") != std::string::npos);
    EXPECT_EQ((usage[0] & 0x20) != 0, printed.find("Key Encipherment") != std::string::npos);
    EXPECT_EQ((usage[0] & 0x80) != 0, printed.find("Digital Signature") != std::string::npos);
    if (*row.email) {
      EXPECT_NE(printed.find(row.email), std::string::npos);
    }
    EXPECT_NE(printed.find(std::string("= ") + row.display), std::string::npos) << printed;
    EXPECT_TRUE(CertFreeCertificateContext(context));
  }
}

TEST(CertificateContexts, RefusesWhatIsNotExactlyOneCertificate) {
  REQUIRE_OPENSSL();
  const std::string folder = cert_test::MakeTempFolder("refuse");
  Options options;
  options.bits = 1024;
  Cert cert = cert_test::MakeCert(folder, "c", options);
  ASSERT_TRUE(cert.ok);
  std::string trailing = cert.der + "x";
  std::string cut = cert.der.substr(0, cert.der.size() - 1);
  for (const std::string& bytes : {trailing, cut, std::string("\x30\x03\x02\x01\x01", 5)}) {
    EXPECT_EQ(
        CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(bytes.data()),
                                     static_cast<DWORD>(bytes.size())),
        nullptr);
    EXPECT_EQ(GetLastError(), CRYPT_E_ASN1_BADTAG);
  }
  EXPECT_EQ(CertCreateCertificateContext(X509_ASN_ENCODING, nullptr, 0), nullptr);
  // The serial number is little-endian, as the recipient lookups compare it.
  options.serial = "0x0102A3";
  options.key = cert.key_pem;
  Cert serial = cert_test::MakeCert(folder, "s", options);
  PCCERT_CONTEXT context = Context(serial);
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(context->pCertInfo->SerialNumber.cbData, 3u);
  EXPECT_EQ(context->pCertInfo->SerialNumber.pbData[0], 0xA3);
  EXPECT_EQ(context->pCertInfo->SerialNumber.pbData[2], 0x01);
  CertFreeCertificateContext(context);
}

TEST(MemoryStore, AddsFindsDeletesAndKeepsHeldContextsAlive) {
  REQUIRE_OPENSSL();
  const std::string folder = cert_test::MakeTempFolder("memory");
  Options options;
  options.bits = 1024;
  options.cn = "One";
  options.serial = "7";
  Cert one = cert_test::MakeCert(folder, "one", options);
  options.cn = "Two";
  options.serial = "8";
  options.key = one.key_pem;
  Cert two = cert_test::MakeCert(folder, "two", options);
  ASSERT_TRUE(one.ok && two.ok);

  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  ASSERT_NE(store, nullptr);
  PCCERT_CONTEXT a = Context(one);
  PCCERT_CONTEXT b = Context(two);
  PCCERT_CONTEXT stored_a = nullptr;
  ASSERT_TRUE(CertAddCertificateContextToStore(store, a, CERT_STORE_ADD_NEW, &stored_a));
  EXPECT_NE(stored_a, a);  // the store keeps a copy
  EXPECT_EQ(stored_a->hCertStore, store);
  EXPECT_FALSE(CertAddCertificateContextToStore(store, a, CERT_STORE_ADD_NEW, nullptr));
  EXPECT_EQ(GetLastError(), CRYPT_E_EXISTS);
  ASSERT_TRUE(CertAddCertificateContextToStore(store, b, CERT_STORE_ADD_NEW, nullptr));
  EXPECT_EQ(CountIn(store), 2);

  // By existing certificate, and by issuer and serial number.
  PCCERT_CONTEXT found =
      CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, b, nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Name(found, CERT_NAME_SIMPLE_DISPLAY_TYPE), "Two");
  CERT_INFO wanted{};
  wanted.Issuer = a->pCertInfo->Issuer;
  wanted.SerialNumber = a->pCertInfo->SerialNumber;
  PCCERT_CONTEXT subject = CertGetSubjectCertificateFromStore(store, X509_ASN_ENCODING, &wanted);
  EXPECT_EQ(subject, stored_a);
  EXPECT_TRUE(CertCompareCertificate(X509_ASN_ENCODING, a->pCertInfo, subject->pCertInfo));
  EXPECT_FALSE(CertCompareCertificate(X509_ASN_ENCODING, a->pCertInfo, b->pCertInfo));
  CertFreeCertificateContext(subject);

  // Deleting releases the store's copy; a held duplicate stays readable.
  PCCERT_CONTEXT held = CertDuplicateCertificateContext(found);
  EXPECT_TRUE(CertDeleteCertificateFromStore(found));
  EXPECT_EQ(CountIn(store), 1);
  EXPECT_EQ(Name(held, CERT_NAME_SIMPLE_DISPLAY_TYPE), "Two");
  // Closing with force frees nothing that is still held.
  EXPECT_TRUE(CertCloseStore(store, CERT_CLOSE_STORE_FORCE_FLAG));
  EXPECT_EQ(Name(stored_a, CERT_NAME_SIMPLE_DISPLAY_TYPE), "One");
  EXPECT_EQ(CertEnumCertificatesInStore(store, nullptr), nullptr);
  for (PCCERT_CONTEXT c : {held, stored_a, a, b}) EXPECT_TRUE(CertFreeCertificateContext(c));
  // Released contexts are no longer contexts.
  EXPECT_EQ(CertDuplicateCertificateContext(a), nullptr);
}

std::string Serialize(HCERTSTORE store) {
  CRYPT_DATA_BLOB blob{0, nullptr};
  EXPECT_TRUE(CertSaveStore(store, X509_ASN_ENCODING, CERT_STORE_SAVE_AS_STORE,
                            CERT_STORE_SAVE_TO_MEMORY, &blob, 0));
  std::string bytes(blob.cbData, '\0');
  blob.pbData = reinterpret_cast<BYTE*>(bytes.data());
  EXPECT_TRUE(CertSaveStore(store, X509_ASN_ENCODING, CERT_STORE_SAVE_AS_STORE,
                            CERT_STORE_SAVE_TO_MEMORY, &blob, 0));
  bytes.resize(blob.cbData);
  return bytes;
}

HCERTSTORE OpenSerialized(const std::string& bytes) {
  CRYPT_DATA_BLOB blob{static_cast<DWORD>(bytes.size()),
                       reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
  return CertOpenStore(CERT_STORE_PROV_SERIALIZED, X509_ASN_ENCODING, 0, 0, &blob);
}

TEST(SerializedStore, RoundTripsZeroOneAndTwentyCertificatesWithoutKeys) {
  REQUIRE_OPENSSL();
  const std::string folder = cert_test::MakeTempFolder("serialized");
  Options options;
  options.bits = 1024;
  Cert first = cert_test::MakeCert(folder, "c0", options);
  ASSERT_TRUE(first.ok);
  std::vector<Cert> certs{first};
  for (int i = 1; i < 20; ++i) {
    options.key = first.key_pem;
    options.cn = "Recipient " + std::to_string(i);
    options.serial = std::to_string(100 + i);
    certs.push_back(cert_test::MakeCert(folder, "c" + std::to_string(i), options));
    ASSERT_TRUE(certs.back().ok);
  }
  std::string key_der;
  ASSERT_EQ(cert_test::Run("openssl pkey -in " + first.key_pem + " -outform DER", &key_der), 0);
  ASSERT_GT(key_der.size(), 100u);

  for (size_t count : {size_t{0}, size_t{1}, size_t{20}}) {
    SCOPED_TRACE(count);
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
    for (size_t i = 0; i < count; ++i) {
      PCCERT_CONTEXT c = Context(certs[i]);
      ASSERT_TRUE(CertAddCertificateContextToStore(store, c, CERT_STORE_ADD_NEW, nullptr));
      CertFreeCertificateContext(c);
    }
    const std::string bytes = Serialize(store);
    EXPECT_EQ(bytes.substr(0, 8), std::string("KRCS\x01\0\0\0", 8));
    // Certificates alone: no part of the private key.
    EXPECT_EQ(bytes.find(key_der.substr(key_der.size() - 64)), std::string::npos);
    HCERTSTORE again = OpenSerialized(bytes);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CountIn(again), static_cast<int>(count));
    EXPECT_EQ(Serialize(again), bytes);
    CertCloseStore(again, 0);
    CertCloseStore(store, 0);

    if (count == 1) {
      // Every damaged form is refused whole.
      std::string longer = bytes;
      longer[8] = static_cast<char>(longer[8] + 1);
      std::string shorter = bytes;
      shorter[8] = static_cast<char>(shorter[8] - 1);
      std::string huge = bytes;
      huge[11] = '\x7f';
      std::string magic = bytes;
      magic[0] = 'X';
      std::string version = bytes;
      version[4] = 2;
      for (const std::string& bad : {longer, shorter, huge, magic, version, bytes.substr(0, 10),
                                     bytes + std::string("\0\0\0", 3), bytes.substr(0, 7)}) {
        EXPECT_EQ(OpenSerialized(bad), nullptr);
      }
    }
  }
}

class SystemStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::SetCertificateStoreFolder(""); }
};

TEST_F(SystemStoreTest, MyIsTheReadOnlyFolderWithKeysBesideTheCertificates) {
  REQUIRE_OPENSSL();
  plat::SetCertificateStoreFolder("");
  EXPECT_EQ(CertOpenSystemStoreA(0, "MY"), nullptr);

  const std::string work = cert_test::MakeTempFolder("mywork");
  const std::string my = cert_test::MakeTempFolder("my");
  Options options;
  options.bits = 1024;
  options.cn = "Pem Holder";
  Cert pem = cert_test::MakeCert(work, "pem", options);
  options.cn = "P12 Holder";
  Cert p12 = cert_test::MakeCert(work, "p12", options);
  options.cn = "Locked Holder";
  Cert locked = cert_test::MakeCert(work, "locked", options);
  options.cn = "No Key";
  Cert nokey = cert_test::MakeCert(work, "nokey", options);
  ASSERT_TRUE(pem.ok && p12.ok && locked.ok && nokey.ok);
  cert_test::WriteFile(my + "/a.pem",
                       cert_test::ReadFile(pem.pem) + cert_test::ReadFile(pem.key_pem));
  ASSERT_TRUE(cert_test::MakePkcs12(p12, my + "/b.p12", ""));
  ASSERT_TRUE(cert_test::MakePkcs12(locked, my + "/c.p12", "secret"));
  cert_test::WriteFile(my + "/d.pem", cert_test::ReadFile(nokey.pem));
  plat::SetCertificateStoreFolder(my);

  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  ASSERT_NE(store, nullptr);
  std::vector<std::string> names;
  std::vector<bool> keys;
  for (PCCERT_CONTEXT c = CertEnumCertificatesInStore(store, nullptr); c;
       c = CertEnumCertificatesInStore(store, c)) {
    names.push_back(Name(c, CERT_NAME_SIMPLE_DISPLAY_TYPE));
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE key = 0;
    DWORD spec = 0;
    BOOL free_key = FALSE;
    keys.push_back(CryptAcquireCertificatePrivateKey(c, 0, nullptr, &key, &spec, &free_key) != 0);
    if (key) {
      EXPECT_TRUE(CryptReleaseContext(key, 0));
    }
  }
  // The passphrase-protected file is skipped without a passphrase source.
  EXPECT_EQ(names, (std::vector<std::string>{"Pem Holder", "P12 Holder", "No Key"}));
  EXPECT_EQ(keys, (std::vector<bool>{true, true, false}));

  PCCERT_CONTEXT outside = Context(nokey);
  EXPECT_FALSE(CertAddCertificateContextToStore(store, outside, CERT_STORE_ADD_ALWAYS, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  PCCERT_CONTEXT first = CertEnumCertificatesInStore(store, nullptr);
  EXPECT_FALSE(CertDeleteCertificateFromStore(first));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(CountIn(store), 3);
  CertFreeCertificateContext(outside);
  CertCloseStore(store, 0);
  // Other system stores do not exist here.
  EXPECT_EQ(CertOpenSystemStoreA(0, "ROOT"), nullptr);
}

}  // namespace
}  // namespace crypt_store_test
