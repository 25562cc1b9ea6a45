// The model's fuzz targets' seed corpora, run as ordinary tests.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int KL_XFAXdpFuzzOne(const uint8_t* data, size_t size);
int KL_XFAMergeFuzzOne(const uint8_t* data, size_t size);
int KL_XFALayoutFuzzOne(const uint8_t* data, size_t size);
int KL_XFAFormFuzzOne(const uint8_t* data, size_t size);
int KL_XFAHandlerFuzzOne(const uint8_t* data, size_t size);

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

TEST(XFAModelFuzzTest, SeedCorpora) {
  EXPECT_GT(Replay(XFA_MODEL_DIR "/fuzz/xdp_seeds", KL_XFAXdpFuzzOne), 0);
  EXPECT_GT(Replay(XFA_MODEL_DIR "/fuzz/merge_seeds", KL_XFAMergeFuzzOne), 0);
  // The layout fixtures are the layout target's seeds.
  EXPECT_GT(Replay(XFA_MODEL_DIR "/tests/data/layout", KL_XFALayoutFuzzOne), 0);
  // Inputs the layout target found.
  EXPECT_GT(Replay(XFA_MODEL_DIR "/fuzz/layout_seeds", KL_XFALayoutFuzzOne), 0);
  EXPECT_GT(Replay(XFA_MODEL_DIR "/fuzz/form_seeds", KL_XFAFormFuzzOne), 0);
  EXPECT_GT(Replay(XFA_MODEL_DIR "/fuzz/handler_seeds", KL_XFAHandlerFuzzOne), 0);
}

}  // namespace
