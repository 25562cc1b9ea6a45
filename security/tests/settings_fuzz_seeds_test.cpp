// The settings fuzz target's seed corpus, run as an ordinary test, and the
// records it reads from the seeds opened with their passwords: the fuzzer
// starts on the paths that read real dictionaries.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "platform/crypt/crypt_api.h"

int Security_SettingsFuzzOne(const uint8_t* data, size_t size);

namespace settings_fuzz_seeds_test {
namespace {

TEST(SettingsFuzzTest, SeedCorpus) {
  int seeds = 0;
  int read = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_TEST_DATA "/settings_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    const bool opened =
        Security_SettingsFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0;
    // Every seed opens with its own password; an empty one opens only
    // files without an open password, which the seeds do not have.
    const std::string name = entry.path().filename().string();
    if (name.back() != '0') {
      EXPECT_TRUE(opened) << name;
    }
    read += opened;
    ++seeds;
  }
  EXPECT_GE(seeds, 26);
  EXPECT_GE(read, 17);
  // The fuzz runs chose the store; the other tests choose their own.
  PDF_SetCertificateStorePath(CKL_ByteString());
  plat::SetCertificateStoreFolder("");
}

}  // namespace
}  // namespace settings_fuzz_seeds_test
