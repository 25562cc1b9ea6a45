// The certificate layer's fuzz targets' seed corpora, run as ordinary tests.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int Plat_CertContextFuzzOne(const uint8_t* data, size_t size);
int Plat_SerializedStoreFuzzOne(const uint8_t* data, size_t size);
int Plat_ProtectedBlobFuzzOne(const uint8_t* data, size_t size);

namespace crypt_fuzz_seeds_test {
namespace {

int Replay(const char* folder, int (*target)(const uint8_t*, size_t)) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA "/") + folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  return seeds;
}

TEST(CryptFuzzSeeds, CertContext) {
  EXPECT_GT(Replay("cert_context_seeds", Plat_CertContextFuzzOne), 0);
}

TEST(CryptFuzzSeeds, SerializedStore) {
  EXPECT_GT(Replay("serialized_store_seeds", Plat_SerializedStoreFuzzOne), 0);
}

TEST(CryptFuzzSeeds, ProtectedBlob) {
  EXPECT_GT(Replay("protected_blob_seeds", Plat_ProtectedBlobFuzzOne), 0);
}

}  // namespace
}  // namespace crypt_fuzz_seeds_test
