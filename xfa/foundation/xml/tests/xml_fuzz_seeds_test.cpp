// The XML and markup fuzz targets' seed corpora, run as ordinary tests.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

int KL_XFAXmlFuzzOne(const uint8_t* data, size_t size);
int KL_XFAMarkupFuzzOne(const uint8_t* data, size_t size);

namespace {

int Replay(const char* folder, int (*one)(const uint8_t*, size_t)) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  return seeds;
}

TEST(XMLFuzzTest, SeedCorpora) {
  EXPECT_GT(Replay(XFA_FOUNDATION_DIR "/fuzz/xml_seeds", KL_XFAXmlFuzzOne), 0);
  EXPECT_GT(Replay(XFA_FOUNDATION_DIR "/fuzz/markup_seeds", KL_XFAMarkupFuzzOne), 0);
}

}  // namespace
