// Base64 as the base64 command writes it (76-character lines, CR LF),
// digests, key containers and random bytes, and the entries found by name
// through the pseudo-modules.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/kl_random.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/tests/cert_test_support.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"

namespace crypt_provider_test {
namespace {

std::string Encode(const std::string& bytes) {
  DWORD chars = 0;
  EXPECT_TRUE(CryptBinaryToStringA(reinterpret_cast<const BYTE*>(bytes.data()),
                                   static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64, nullptr,
                                   &chars));
  std::string text(chars, '\0');
  EXPECT_TRUE(CryptBinaryToStringA(reinterpret_cast<const BYTE*>(bytes.data()),
                                   static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64,
                                   text.data(), &chars));
  text.resize(chars);
  return text;
}

bool Decode(const std::string& text, std::string* out) {
  DWORD size = 0;
  if (!CryptStringToBinaryA(text.c_str(), 0, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
    return false;
  out->assign(size, '\0');
  if (!CryptStringToBinaryA(text.c_str(), 0, CRYPT_STRING_BASE64,
                            reinterpret_cast<BYTE*>(out->data()), &size, nullptr, nullptr))
    return false;
  out->resize(size);
  return true;
}

TEST(Base64, WritesTheBase64CommandsLinesWithCrLfAndReadsThemBack) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i * 7));
  for (size_t size : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{57}, size_t{58},
                      size_t{114}, size_t{300}}) {
    SCOPED_TRACE(size);
    const std::string data = bytes.substr(0, size);
    const std::string text = Encode(data);
    std::string decoded;
    ASSERT_TRUE(Decode(text, &decoded));
    EXPECT_EQ(decoded, data);
    if (!cert_test::HaveOpenssl() || cert_test::Run("base64 --version") != 0) continue;
    const std::string folder = cert_test::MakeTempFolder("b64");
    cert_test::WriteFile(folder + "/in", data);
    std::string expected;
    ASSERT_EQ(cert_test::Run("base64 -w 76 " + folder + "/in | sed 's/$/\\r/'", &expected), 0);
    EXPECT_EQ(text, expected);
  }
}

TEST(Base64, SkipsWhiteSpaceAndRefusesOtherCharacters) {
  std::string out;
  ASSERT_TRUE(Decode(" QU\r\nJD\tRA==\n", &out));
  EXPECT_EQ(out, "ABCD");
  for (const char* bad : {"QUJD*RA==", "QUJDRA=A", "QUJDR", "QU=JD", "QUJDRA==="}) {
    EXPECT_FALSE(Decode(bad, &out)) << bad;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  }
  DWORD size = 1;
  BYTE small[1];
  EXPECT_FALSE(
      CryptStringToBinaryA("QUJD", 0, CRYPT_STRING_BASE64, small, &size, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  EXPECT_EQ(size, 3u);
}

std::string Hex(const BYTE* data, DWORD size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (DWORD i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

TEST(Providers, HashesMd5AndSha1) {
  HCRYPTPROV prov = 0;
  ASSERT_TRUE(CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  struct Row {
    ALG_ID algorithm;
    const char* digest;
  } rows[] = {{CALG_MD5, "900150983cd24fb0d6963f7d28e17f72"},
              {CALG_SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d"}};
  for (const Row& row : rows) {
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(CryptCreateHash(prov, row.algorithm, 0, 0, &hash));
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("a"), 1, 0));
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("bc"), 2, 0));
    DWORD size = 0;
    ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, nullptr, &size, 0));
    BYTE value[20];
    ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0));
    EXPECT_EQ(Hex(value, size), row.digest);
    // A finished hash takes no more data.
    EXPECT_FALSE(CryptHashData(hash, value, 1, 0));
    EXPECT_TRUE(CryptDestroyHash(hash));
  }
  HCRYPTHASH hash = 0;
  EXPECT_FALSE(CryptCreateHash(prov, 0x660E, 0, 0, &hash));
  EXPECT_EQ(GetLastError(), NTE_BAD_ALGID);
  EXPECT_TRUE(CryptReleaseContext(prov, 0));
  EXPECT_FALSE(CryptReleaseContext(prov, 0));
}

// libcrypto is no part of the process until a call needs it, and then
// answers through the table as it would linked.
TEST(Providers, LibcryptoOpensAtTheFirstHash) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool before = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD) != nullptr;
        HCRYPTPROV prov = 0;
        HCRYPTHASH hash = 0;
        BYTE value[20] = {};
        DWORD size = sizeof(value);
        const bool hashed =
            CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
            CryptCreateHash(prov, CALG_SHA1, 0, 0, &hash) &&
            CryptHashData(hash, reinterpret_cast<const BYTE*>("abc"), 3, 0) &&
            CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0);
        const bool after = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD) != nullptr;
        std::fprintf(stderr, "before %d after %d digest %s\n", before, after,
                     hashed ? Hex(value, size).c_str() : "none");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "before 0 after 1 digest a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Providers, KeyContainersMustBeMadeBeforeTheyOpen) {
  HCRYPTPROV prov = 0;
  CryptAcquireContextA(&prov, "pagory-test", nullptr, PROV_RSA_FULL, CRYPT_DELETEKEYSET);
  EXPECT_FALSE(CryptAcquireContextA(&prov, "pagory-test", nullptr, PROV_RSA_FULL, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_KEYSET);
  ASSERT_TRUE(CryptAcquireContextA(&prov, "pagory-test", nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET));
  CryptReleaseContext(prov, 0);
  EXPECT_FALSE(
      CryptAcquireContextW(&prov, u"pagory-test", nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET));
  EXPECT_EQ(GetLastError(), NTE_EXISTS);
  ASSERT_TRUE(CryptAcquireContextW(&prov, u"pagory-test", nullptr, PROV_RSA_FULL, 0));
  BYTE random[40] = {};
  ASSERT_TRUE(CryptGenRandom(prov, sizeof(random), random));
  EXPECT_NE(std::string(reinterpret_cast<char*>(random), 40), std::string(40, '\0'));
  CryptReleaseContext(prov, 0);
  EXPECT_TRUE(
      CryptAcquireContextA(&prov, "pagory-test", nullptr, PROV_RSA_FULL, CRYPT_DELETEKEYSET));
  EXPECT_FALSE(CryptAcquireContextA(&prov, "pagory-test", nullptr, 99, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_PROV_TYPE);
}

bool FailingSource(KL_UINT32*, KL_INT32) { return false; }

TEST(Providers, AFailedRandomDrawAnswersFalseAndLeavesNoBytes) {
  HCRYPTPROV prov = 0;
  ASSERT_TRUE(CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  KL_Random_SetTestSource(FailingSource);
  BYTE buffer[20];
  std::memset(buffer, 0x5A, sizeof(buffer));
  EXPECT_FALSE(CryptGenRandom(prov, sizeof(buffer), buffer));
  KL_Random_SetTestSource(nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 20), std::string(20, '\0'));
  EXPECT_FALSE(CryptGenRandom(0, sizeof(buffer), buffer));
  CryptReleaseContext(prov, 0);
}

TEST(PseudoModules, EveryCryptEntryIsFoundByName) {
  for (const char* name : {"crypt32.dll", "cryptui.dll", "advapi32.dll"}) {
    HMODULE module = LoadLibraryW(plat::Utf8ToUtf16(name).c_str());
    ASSERT_NE(module, nullptr) << name;
    for (const plat::PseudoExport& row : plat::PseudoModuleExports(name)) {
      if (std::string(row.library) == "libplat_crypt.so") {
        EXPECT_NE(GetProcAddress(module, row.name), nullptr) << name << " " << row.name;
      }
    }
  }
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(u"crypt32.dll"), "CertOpenStore")),
            reinterpret_cast<void*>(&CertOpenStore));
}

}  // namespace
}  // namespace crypt_provider_test
