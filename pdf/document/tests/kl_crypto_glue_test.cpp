// The MD5 and RSA glue: RFC 1321's vectors, and blocks that openssl's
// PKCS#1 v1.5 encryption made, with the private blob packed from what
// `openssl rsa -text` prints.
#include "pdf/document/kl_crypto_glue.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kl_made_folder.h"

int PDF_RsaBlobGlueFuzzOne(const uint8_t* data, size_t size);

namespace kl_crypto_glue_test {
namespace {

std::string Hex(const KL_BYTE* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

TEST(CryptoMD5, PassesTheRfc1321Vectors) {
  const struct {
    const char* text;
    const char* digest;
  } kVectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890"
       "1234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& vector : kVectors) {
    KL_BYTE digest[16];
    Crypto_MD5(digest, reinterpret_cast<const KL_BYTE*>(vector.text),
               static_cast<KL_UINT32>(strlen(vector.text)));
    EXPECT_EQ(Hex(digest, 16), vector.digest) << vector.text;
  }
}

int Shell(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
  const int status = pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The eight integers of `openssl rsa -text -noout` as a blob of mpints.
std::string PackBlob(const std::string& printed) {
  const char* kNames[] = {"modulus:", "publicExponent:", "privateExponent:", "prime1:",
                          "prime2:",  "exponent1:",      "exponent2:",       "coefficient:"};
  std::string blob;
  for (const char* name : kNames) {
    const size_t at = printed.find(std::string("\n") + name);
    if (at == std::string::npos) return {};
    std::string hex;
    size_t line_end = printed.find('\n', at + 1);
    const std::string first = printed.substr(at + 1, line_end - at - 1);
    const size_t inline_hex = first.find("(0x");
    if (inline_hex != std::string::npos) {
      hex = first.substr(inline_hex + 3, first.find(')', inline_hex) - inline_hex - 3);
      if (hex.size() % 2) hex = "0" + hex;
    } else {
      size_t pos = line_end + 1;
      while (pos < printed.size() && printed[pos] == ' ') {
        const size_t end = printed.find('\n', pos);
        for (char c : printed.substr(pos, end - pos)) {
          if (isxdigit(static_cast<unsigned char>(c))) hex += c;
        }
        pos = end + 1;
      }
    }
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    blob.push_back(static_cast<char>(n >> 24));
    blob.push_back(static_cast<char>(n >> 16));
    blob.push_back(static_cast<char>(n >> 8));
    blob.push_back(static_cast<char>(n));
    blob += bytes;
  }
  return blob;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class RsaGlueTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (Shell("openssl version") != 0) GTEST_SKIP() << "the openssl command is missing";
    const char* base = getenv("TEST_TMPDIR");
    dir_ = std::string(base && *base ? base : "/tmp") + "/rsaglue." + std::to_string(getpid()) +
           "." + std::to_string(GetParam());
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(Key(GetParam()).CopyInto(dir_));
    ASSERT_TRUE(std::filesystem::exists(dir_ + "/k.pem"));
    std::string printed;
    ASSERT_EQ(Shell("openssl rsa -text -noout -in " + dir_ + "/k.pem", &printed), 0);
    blob_ = PackBlob(printed);
    ASSERT_FALSE(blob_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // The key of each size (k.pem), made once per program: generating one
  // costs openssl more than the tests that use it.
  static kl_test::MadeFolder& Key(int bits) {
    static std::map<int, std::unique_ptr<kl_test::MadeFolder>> keys;
    std::unique_ptr<kl_test::MadeFolder>& key = keys[bits];
    if (!key)
      key = std::make_unique<kl_test::MadeFolder>(
          std::vector<kl_test::MadeFolder::Script>{},
          "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" + std::to_string(bits) +
              " -out k.pem 2>/dev/null");
    return *key;
  }
  std::string Encrypt(const std::string& message) {
    std::ofstream(dir_ + "/m.bin", std::ios::binary) << message;
    if (Shell("openssl pkeyutl -encrypt -inkey " + dir_ +
              "/k.pem -pkeyopt rsa_padding_mode:pkcs1 -in " + dir_ + "/m.bin -out " + dir_ +
              "/c.bin") != 0)
      return {};
    return ReadAll(dir_ + "/c.bin");
  }
  std::string Decrypt(const std::string& input, const std::string& blob, KL_UINT32* length) {
    std::vector<KL_BYTE> out(512, 0xEE);
    Crypto_RSADecrypt(out.data(), length, reinterpret_cast<const KL_BYTE*>(input.data()),
                      static_cast<KL_UINT32>(input.size()),
                      reinterpret_cast<const KL_BYTE*>(blob.data()),
                      static_cast<KL_UINT32>(blob.size()));
    untouched_ = out[0] == 0xEE;
    return std::string(reinterpret_cast<char*>(out.data()), *length);
  }

  std::string dir_;
  std::string blob_;
  bool untouched_ = false;
};

TEST_P(RsaGlueTest, InvertsOpensslPkcs1EncryptionUpToTheLongestMessage) {
  const size_t k = GetParam() / 8;
  for (size_t size : {size_t{0}, size_t{1}, size_t{16}, k - 11}) {
    SCOPED_TRACE(size);
    std::string message;
    for (size_t i = 0; i < size; ++i) message.push_back(static_cast<char>(i * 31 + 1));
    const std::string input = Encrypt(message);
    ASSERT_EQ(input.size(), k);
    KL_UINT32 length = 99;
    EXPECT_EQ(Decrypt(input, blob_, &length), message);
    EXPECT_EQ(length, size);
    // Extra input beyond k bytes is not read.
    EXPECT_EQ(Decrypt(input + "trailing", blob_, &length), message);
  }
}

TEST_P(RsaGlueTest, BadBlocksShortInputsAndDamagedBlobsGiveZero) {
  const size_t k = GetParam() / 8;
  const std::string input = Encrypt("hello");
  ASSERT_EQ(input.size(), k);
  KL_UINT32 length = 99;
  // Random bytes below the modulus almost never decrypt to 0, 2, ...
  std::string other = input;
  other[k / 2] = static_cast<char>(other[k / 2] ^ 0x40);
  EXPECT_EQ(Decrypt(other, blob_, &length), "");
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(untouched_);
  EXPECT_EQ(Decrypt(input.substr(0, k - 1), blob_, &length), "");
  EXPECT_EQ(length, 0u);
  // A block at or above the modulus.
  EXPECT_EQ(Decrypt(std::string(k, '\xff'), blob_, &length), "");
  EXPECT_EQ(length, 0u);
  // Truncated blobs: every cut ends in 0, never a read past the end.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{4 + k / 2}, blob_.size() / 2, blob_.size() - 1}) {
    EXPECT_EQ(Decrypt(input, blob_.substr(0, cut), &length), "") << cut;
    EXPECT_EQ(length, 0u);
  }
  // A length field that runs far past the end.
  std::string huge = blob_;
  huge[0] = '\x7f';
  EXPECT_EQ(Decrypt(input, huge, &length), "");
  EXPECT_EQ(length, 0u);
  // Values Crypto++ rejects (a wrong prime) end in 0, not an exception.
  std::string wrong = blob_;
  wrong[wrong.size() - 2] = static_cast<char>(wrong[wrong.size() - 2] ^ 1);
  EXPECT_EQ(Decrypt(input, wrong, &length), "");
  EXPECT_EQ(length, 0u);
}

INSTANTIATE_TEST_SUITE_P(KeySizes, RsaGlueTest, ::testing::Values(1024, 2048));

TEST(RsaBlobGlueFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/rsablob_seeds")) {
    const std::string bytes = ReadAll(entry.path().string());
    SCOPED_TRACE(entry.path().filename().string());
    PDF_RsaBlobGlueFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
  // The valid seed really opens: the fuzzer starts from a working key.
  const std::string valid = ReadAll(PAGORY_TEST_DATA "/rsablob_seeds/valid");
  ASSERT_GT(valid.size(), 2u);
  const size_t blob_size = (static_cast<uint8_t>(valid[0]) << 8) | static_cast<uint8_t>(valid[1]);
  KL_BYTE out[64];
  KL_UINT32 length = 0;
  Crypto_RSADecrypt(out, &length, reinterpret_cast<const KL_BYTE*>(valid.data()) + 2 + blob_size,
                    static_cast<KL_UINT32>(valid.size() - 2 - blob_size),
                    reinterpret_cast<const KL_BYTE*>(valid.data()) + 2,
                    static_cast<KL_UINT32>(blob_size));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), "seed message");
}

}  // namespace
}  // namespace kl_crypto_glue_test
