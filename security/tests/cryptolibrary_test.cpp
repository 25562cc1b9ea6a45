// The binding by name: entries found through the pseudo-modules, the
// layer's store folder handed over, and missing libraries answering 0.
#include "security/creader_cryptolibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf/document/cpdf_publickeysecurityhandler.h"

namespace cryptolibrary_test {
namespace {

TEST(CryptoLibrary, ForwardsToTheLayerAndHandsItTheCoresStoreFolder) {
  PDF_SetCertificateStorePath(CKL_ByteString("/tmp/pagory-binding-store"));
  {
    CReader_CryptoLibrary crypto;
    EXPECT_EQ(plat::GetCertificateStoreFolder(), "/tmp/pagory-binding-store");
    HCRYPTPROV prov = 0;
    ASSERT_TRUE(
        crypto.CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(crypto.CryptCreateHash(prov, CALG_MD5, 0, 0, &hash));
    ASSERT_TRUE(crypto.CryptHashData(hash, reinterpret_cast<const BYTE*>("abc"), 3, 0));
    BYTE digest[16];
    DWORD size = sizeof(digest);
    ASSERT_TRUE(crypto.CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0));
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_TRUE(crypto.CryptDestroyHash(hash));
    BYTE seed[20];
    EXPECT_TRUE(crypto.CryptGenRandom(prov, sizeof(seed), seed));
    EXPECT_TRUE(crypto.CryptReleaseContext(prov, 0));

    HCERTSTORE store = crypto.CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(crypto.CertEnumCertificatesInStore(store, nullptr), nullptr);
    CRYPT_DATA_BLOB blob{0, nullptr};
    EXPECT_TRUE(crypto.CertSaveStore(store, 0, CERT_STORE_SAVE_AS_STORE, CERT_STORE_SAVE_TO_MEMORY,
                                     &blob, 0));
    EXPECT_EQ(blob.cbData, 8u);  // an empty store still has its form
    EXPECT_TRUE(crypto.CertCloseStore(store, 0));
    DWORD chars = 0;
    EXPECT_TRUE(crypto.CryptBinaryToStringA(seed, 3, CRYPT_STRING_BASE64, nullptr, &chars));
    EXPECT_EQ(chars, 7u);  // 4 characters, CR LF and the terminator
    // The folder does not exist: "MY" does not open.
    EXPECT_EQ(crypto.CertOpenSystemStoreA(0, "MY"), nullptr);
    for (auto library : {CReader_CryptoLibrary::kCrypt32, CReader_CryptoLibrary::kCryptUI,
                         CReader_CryptoLibrary::kAdvapi32})
      EXPECT_NE(crypto.GetLibrary(library), nullptr);
  }
  PDF_SetCertificateStorePath(CKL_ByteString());
  plat::SetCertificateStoreFolder("");
}

TEST(CryptoLibrary, AMissingLibraryAnswersZeroAndIsTriedOnce) {
  CReader_CryptoLibrary crypto;
  crypto.SetLibraryNameForTesting(CReader_CryptoLibrary::kCryptUI, u"no-such-cryptui.dll");
  HCERTSTORE store = crypto.CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(
      crypto.CryptUIDlgSelectCertificateFromStore(store, nullptr, nullptr, nullptr, 0, 0, nullptr),
      nullptr);
  EXPECT_FALSE(crypto.CryptUIDlgViewContext(CERT_STORE_CERTIFICATE_CONTEXT, nullptr, nullptr,
                                            nullptr, 0, nullptr));
  // Once tried, the library is not tried again, even under a good name.
  crypto.SetLibraryNameForTesting(CReader_CryptoLibrary::kCryptUI, u"cryptui.dll");
  EXPECT_EQ(crypto.GetLibrary(CReader_CryptoLibrary::kCryptUI), nullptr);
  // Hashing and stores keep working.
  HCRYPTPROV prov = 0;
  EXPECT_TRUE(
      crypto.CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  crypto.CryptReleaseContext(prov, 0);
  EXPECT_TRUE(crypto.CertCloseStore(store, 0));

  CReader_CryptoLibrary without_crypt32;
  without_crypt32.SetLibraryNameForTesting(CReader_CryptoLibrary::kCrypt32, u"missing.dll");
  EXPECT_EQ(without_crypt32.CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr), nullptr);
  EXPECT_EQ(
      without_crypt32.CryptMsgCalculateEncodedLength(0, 0, CMSG_ENVELOPED, nullptr, nullptr, 24),
      0u);
}

}  // namespace
}  // namespace cryptolibrary_test
