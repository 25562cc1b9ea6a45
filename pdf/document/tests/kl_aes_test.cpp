// AES against FIPS 197 appendix C and NIST SP 800-38A appendix F.2 (CBC).
#include "pdf/document/kl_aes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <string>

#include "pdf/document/kl_aes_imp.h"
#include "pdf/document/tests/kl_crypto_test_util.h"

namespace {

using crypto_test::FromHex;
using crypto_test::Pattern;
using crypto_test::ToHex;

void Key(PDF_AESContext* context, const std::string& key, const std::string& iv) {
  ASSERT_TRUE(PDF_AESSetKey(context, 16, key.data(), static_cast<KL_INT32>(key.size())));
  PDF_AESSetIV(context, iv.data());
}

std::string Encrypt(const std::string& key, const std::string& iv, const std::string& plain) {
  PDF_AESContext context;
  Key(&context, key, iv);
  std::string out(plain.size(), '\0');
  PDF_AESEncryptCBC(&context, out.data(), plain.data(), static_cast<KL_INT32>(plain.size()));
  return out;
}

std::string Decrypt(const std::string& key, const std::string& iv, const std::string& cipher) {
  PDF_AESContext context;
  Key(&context, key, iv);
  std::string out(cipher.size(), '\0');
  PDF_AESDecryptCBC(&context, out.data(), cipher.data(), static_cast<KL_INT32>(cipher.size()));
  return out;
}

// A single block under a zero chaining value is the plain block cipher.
TEST(AESTest, SingleBlockVectorsOfFips197) {
  struct Case {
    const char* key;
    const char* cipher;
  };
  const Case cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "8ea2b7ca516745bfeafc49904b496089"},
  };
  const std::string plain = FromHex("00112233445566778899aabbccddeeff");
  const std::string zero_iv(16, '\0');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ToHex(Encrypt(FromHex(c.key), zero_iv, plain)), c.cipher);
    EXPECT_EQ(Decrypt(FromHex(c.key), zero_iv, FromHex(c.cipher)), plain);
  }
}

struct CbcCase {
  const char* key;
  const char* cipher;
};

const CbcCase kSp800_38a[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2 "
     "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7"},
    {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8 b4d9ada9ad7dedf4e5e738763f69145a "
     "571b242012fb7ae07fa9baac3df102e0 08b0e27988598881d920a9e64f5615cd"},
    {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d "
     "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b"},
};
const std::string kSpIv = FromHex("000102030405060708090a0b0c0d0e0f");
const std::string kSpPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51 "
    "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");

TEST(AESTest, CbcVectorsOfSp800_38a) {
  for (const CbcCase& c : kSp800_38a) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Encrypt(FromHex(c.key), kSpIv, kSpPlain), FromHex(c.cipher));
    EXPECT_EQ(Decrypt(FromHex(c.key), kSpIv, FromHex(c.cipher)), kSpPlain);
  }
}

// The chaining value carries over between calls, and out may be in.
TEST(AESTest, BlockByBlockInPlaceCallsContinueTheChain) {
  for (const CbcCase& c : kSp800_38a) {
    SCOPED_TRACE(c.key);
    PDF_AESContext encryptor, decryptor;
    Key(&encryptor, FromHex(c.key), kSpIv);
    Key(&decryptor, FromHex(c.key), kSpIv);
    std::string data = kSpPlain;
    for (size_t at = 0; at < data.size(); at += 16)
      PDF_AESEncryptCBC(&encryptor, data.data() + at, data.data() + at, 16);
    EXPECT_EQ(data, FromHex(c.cipher));
    for (size_t at = 0; at < data.size(); at += 16)
      PDF_AESDecryptCBC(&decryptor, data.data() + at, data.data() + at, 16);
    EXPECT_EQ(data, kSpPlain);
  }
}

TEST(AESTest, NewKeyKeepsTheChainingValue) {
  const CbcCase& c = kSp800_38a[0];
  PDF_AESContext context;
  Key(&context, FromHex(kSp800_38a[2].key), kSpIv);
  const std::string key = FromHex(c.key);
  ASSERT_TRUE(PDF_AESSetKey(&context, 16, key.data(), 16));
  std::string out(64, '\0');
  PDF_AESEncryptCBC(&context, out.data(), kSpPlain.data(), 64);
  EXPECT_EQ(out, FromHex(c.cipher));
}

TEST(AESTest, RoundTripOfManyBlocksWithEveryKeySize) {
  const std::string plain = Pattern(4096);
  const std::string iv = Pattern(16);
  for (int key_size : {16, 24, 32}) {
    SCOPED_TRACE(key_size);
    const std::string key = Pattern(key_size + 5).substr(5);
    std::string cipher = Encrypt(key, iv, plain);
    EXPECT_NE(cipher, plain);
    EXPECT_EQ(Decrypt(key, iv, cipher), plain);
  }
}

// Lengths outside AES leave the context unkeyed; it must not pass data
// through as if it had enciphered it.
TEST(AESTest, UnsupportedKeyOrBlockLengthsFailAndOutputNoPlaintext) {
  struct Case {
    int block_length;
    int key_length;
  };
  const Case cases[] = {{16, 0}, {16, 15}, {16, 20}, {16, 33}, {24, 16}, {32, 32}, {8, 16}};
  const std::string key = Pattern(64);
  const std::string plain = Pattern(32);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.block_length) + "/" + std::to_string(c.key_length));
    PDF_AESContext context;
    EXPECT_FALSE(PDF_AESSetKey(&context, c.block_length, key.data(), c.key_length));
    PDF_AESSetIV(&context, key.data());
    std::string out = plain;
    PDF_AESEncryptCBC(&context, out.data(), out.data(), 32);
    EXPECT_EQ(out, std::string(32, '\0'));
    out = plain;
    PDF_AESDecryptCBC(&context, out.data(), out.data(), 32);
    EXPECT_EQ(out, std::string(32, '\0'));
  }
  PDF_AESContext context;
  EXPECT_FALSE(PDF_AESSetKey(&context, 16, nullptr, 16));
}

TEST(AESTest, APartialFinalBlockIsLeftUntouched) {
  const std::string key = FromHex(kSp800_38a[0].key);
  std::string out(40, '*');
  PDF_AESContext context;
  Key(&context, key, kSpIv);
  PDF_AESEncryptCBC(&context, out.data(), kSpPlain.data(), 40);
  EXPECT_EQ(out.substr(0, 32), FromHex(kSp800_38a[0].cipher).substr(0, 32));
  EXPECT_EQ(out.substr(32), std::string(8, '*'));
}

// libcrypto's CBC as the independent reference for long inputs.
std::string ReferenceCBC(const std::string& key, const std::string& iv, const std::string& in,
                         bool encrypt) {
  const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                             : key.size() == 24 ? EVP_aes_192_cbc()
                                                : EVP_aes_256_cbc();
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                     EVP_CIPHER_CTX_free);
  std::string out(in.size(), '\0');
  int written = 0;
  EVP_CipherInit_ex(context.get(), cipher, nullptr, reinterpret_cast<const KL_BYTE*>(key.data()),
                    reinterpret_cast<const KL_BYTE*>(iv.data()), encrypt ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  EVP_CipherUpdate(context.get(), reinterpret_cast<KL_BYTE*>(out.data()), &written,
                   reinterpret_cast<const KL_BYTE*>(in.data()), static_cast<int>(in.size()));
  return out;
}

// Lengths around the eight blocks that run through the rounds together and
// around the 2048-byte chunks of the other decryption form; both forms, in
// place and apart, in one call and split at an odd block.
TEST(AESTest, LongInputsMatchLibcryptoInEveryDecryptionForm) {
  const size_t lengths[] = {16, 112, 128, 144, 2032, 2048, 2064, 4096 + 48};
  const std::string iv = Pattern(21).substr(5);
  for (int key_size : {16, 24, 32}) {
    const std::string key = Pattern(key_size + 3).substr(3);
    for (size_t length : lengths) {
      const std::string plain = Pattern(length + 9).substr(9);
      const std::string cipher = ReferenceCBC(key, iv, plain, true);
      ASSERT_EQ(ReferenceCBC(key, iv, cipher, false), plain);
      EXPECT_EQ(Encrypt(key, iv, plain), cipher) << key_size << "/" << length;
      for (bool chunked : {false, true}) {
        for (bool in_place : {false, true}) {
          for (size_t split : {length, length / 32 * 16 + 16}) {
            SCOPED_TRACE(::testing::Message() << key_size << "/" << length << " chunked " << chunked
                                              << " in place " << in_place << " split " << split);
            PDF_AESContext context;
            Key(&context, key, iv);
            if (chunked) aes_imp::UseChunkedDecryption(&context);
            std::string out = in_place ? cipher : std::string(length, '*');
            const char* in = in_place ? out.data() : cipher.data();
            PDF_AESDecryptCBC(&context, out.data(), in, static_cast<KL_INT32>(split));
            PDF_AESDecryptCBC(&context, out.data() + split, in + split,
                              static_cast<KL_INT32>(length - split));
            EXPECT_EQ(out, plain);
          }
        }
      }
    }
  }
}

}  // namespace
