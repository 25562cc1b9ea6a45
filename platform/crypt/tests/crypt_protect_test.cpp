// The protected store: round trips, tampering, other keys and entropy, and
// key files that are not what the layer made.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/crypt/crypt_api.h"
#include "platform/crypt/tests/cert_test_support.h"
#include "platform/system/win_kernel.h"

namespace crypt_protect_test {
namespace {

class ProtectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_CONFIG_HOME");
    had_old_ = old != nullptr;
    if (old) old_ = old;
    UseConfig(cert_test::MakeTempFolder("protect"));
  }
  void TearDown() override {
    if (had_old_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  void UseConfig(const std::string& folder) {
    config_ = folder;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  std::string KeyPath() const { return config_ + "/kelstreader/protect.key"; }

  static bool Protect(const std::string& plain, const std::string& entropy, std::string* out) {
    DATA_BLOB in{static_cast<DWORD>(plain.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
    DATA_BLOB extra{static_cast<DWORD>(entropy.size()),
                    reinterpret_cast<BYTE*>(const_cast<char*>(entropy.data()))};
    DATA_BLOB blob{};
    if (!CryptProtectData(&in, u"test", entropy.empty() ? nullptr : &extra, nullptr, nullptr, 0,
                          &blob))
      return false;
    out->assign(reinterpret_cast<char*>(blob.pbData), blob.cbData);
    LocalFree(blob.pbData);
    return true;
  }
  static bool Unprotect(const std::string& bytes, const std::string& entropy, std::string* out) {
    DATA_BLOB in{static_cast<DWORD>(bytes.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
    DATA_BLOB extra{static_cast<DWORD>(entropy.size()),
                    reinterpret_cast<BYTE*>(const_cast<char*>(entropy.data()))};
    DATA_BLOB plain{};
    if (!CryptUnprotectData(&in, nullptr, entropy.empty() ? nullptr : &extra, nullptr, nullptr, 0,
                            &plain))
      return false;
    out->assign(reinterpret_cast<char*>(plain.pbData), plain.cbData);
    LocalFree(plain.pbData);
    return true;
  }

  std::string config_;
  std::string old_;
  bool had_old_ = false;
};

TEST_F(ProtectTest, RoundTripsAndRefusesChangedBytesOtherEntropyAndAnotherKey) {
  const std::string secret = "open sesame";
  std::string blob;
  ASSERT_TRUE(Protect(secret, "", &blob));
  struct stat st {};
  ASSERT_EQ(stat(KeyPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  ASSERT_EQ(stat((config_ + "/kelstreader").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(blob.find(secret), std::string::npos);
  EXPECT_EQ(blob.size(), 1 + 12 + secret.size() + 16);
  std::string plain;
  ASSERT_TRUE(Unprotect(blob, "", &plain));
  EXPECT_EQ(plain, secret);
  // Two protections of one text differ (a fresh nonce each).
  std::string again;
  ASSERT_TRUE(Protect(secret, "", &again));
  EXPECT_NE(again, blob);

  for (size_t i = 0; i < blob.size(); ++i) {
    std::string changed = blob;
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    EXPECT_FALSE(Unprotect(changed, "", &plain)) << i;
  }
  EXPECT_FALSE(Unprotect(blob.substr(0, blob.size() - 1), "", &plain));
  std::string with_entropy;
  ASSERT_TRUE(Protect(secret, "salt", &with_entropy));
  EXPECT_TRUE(Unprotect(with_entropy, "salt", &plain));
  EXPECT_FALSE(Unprotect(with_entropy, "pepper", &plain));
  EXPECT_FALSE(Unprotect(with_entropy, "", &plain));

  // Another user's key file (another settings folder) opens nothing.
  UseConfig(cert_test::MakeTempFolder("protect-other"));
  EXPECT_FALSE(Unprotect(blob, "", &plain));

  std::string text;
  ASSERT_TRUE(plat::ProtectToBase64("proxy password", &text));
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  ASSERT_TRUE(plat::UnprotectFromBase64(text, &plain));
  EXPECT_EQ(plain, "proxy password");
  EXPECT_FALSE(plat::UnprotectFromBase64("not base64 !", &plain));
}

TEST_F(ProtectTest, KeyFilesOpenToOthersOrLinkedElsewhereAreRefusedAndLeftAlone) {
  std::string blob;
  ASSERT_TRUE(Protect("x", "", &blob));
  const std::string key = cert_test::ReadFile(KeyPath());
  std::string plain;

  ASSERT_EQ(chmod(KeyPath().c_str(), 0644), 0);
  EXPECT_FALSE(Protect("x", "", &blob));
  EXPECT_FALSE(Unprotect(blob, "", &plain));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  struct stat st {};
  ASSERT_EQ(stat(KeyPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(cert_test::ReadFile(KeyPath()), key);
  ASSERT_EQ(chmod(KeyPath().c_str(), 0600), 0);
  EXPECT_TRUE(Unprotect(blob, "", &plain));

  // A symbolic link to a file of the right shape is refused too.
  const std::string elsewhere = config_ + "/elsewhere.key";
  std::filesystem::rename(KeyPath(), elsewhere);
  ASSERT_EQ(symlink(elsewhere.c_str(), KeyPath().c_str()), 0);
  EXPECT_FALSE(Protect("x", "", &blob));
  EXPECT_FALSE(Unprotect(blob, "", &plain));
  EXPECT_TRUE(std::filesystem::is_symlink(KeyPath()));
  EXPECT_EQ(cert_test::ReadFile(elsewhere), key);

  // A key file of the wrong length.
  std::filesystem::remove(KeyPath());
  cert_test::WriteFile(KeyPath(), key.substr(0, 31));
  chmod(KeyPath().c_str(), 0600);
  EXPECT_FALSE(Protect("x", "", &blob));
  EXPECT_EQ(cert_test::ReadFile(KeyPath()), key.substr(0, 31));
}

}  // namespace
}  // namespace crypt_protect_test
