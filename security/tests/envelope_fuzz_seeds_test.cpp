// The envelope fuzz target's seed corpus, run as an ordinary test. The
// seeds open with the folder's own certificate, so the fuzzer starts on the
// decrypting path.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "platform/crypt/crypt_api.h"

int Security_EnvelopeFuzzOne(const uint8_t* data, size_t size);

namespace envelope_fuzz_seeds_test {
namespace {

TEST(EnvelopeFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_TEST_DATA "/envelope_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    Security_EnvelopeFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
  std::ifstream in(PAGORY_TEST_DATA "/envelope_seeds/rc4", std::ios::binary);
  const std::string rc4((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  KL_BYTE content[32];
  KL_UINT32 size = sizeof(content);
  EXPECT_TRUE(PDF_DecodeRecipientOpenSSL(reinterpret_cast<const KL_BYTE*>(rc4.data()),
                                         static_cast<KL_UINT32>(rc4.size()), content, &size));
  EXPECT_EQ(size, 24u);
  PDF_SetCertificateStorePath(CKL_ByteString());
  plat::SetCertificateStoreFolder("");
}

}  // namespace
}  // namespace envelope_fuzz_seeds_test
