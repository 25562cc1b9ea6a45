// A test codec over libpng, standing in for the program's decoders.
#ifndef PLATFORM_COM_TESTS_PNG_TEST_CODEC_H_
#define PLATFORM_COM_TESTS_PNG_TEST_CODEC_H_

#include <cstdint>
#include <vector>

#include "platform/gdi/image_codecs.h"

namespace com_test {

class PngTestCodec final : public plat::ImageCodecs {
 public:
  bool Decode(const uint8_t* data, size_t size, plat::DecodedImage* out) override;
  bool Encode(const plat::DecodedImage&, const char*, std::vector<uint8_t>*) override {
    return false;
  }
};

// The image as PNG bytes (empty on failure).
std::vector<uint8_t> EncodePng(const plat::DecodedImage& image);

}  // namespace com_test

#endif  // PLATFORM_COM_TESTS_PNG_TEST_CODEC_H_
