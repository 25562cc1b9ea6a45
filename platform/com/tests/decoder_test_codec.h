// A codec over the program's image-file decoder (BMP, GIF, PNG, TIFF ...),
// for the picture fuzzer and its seed replay: pictures decode as the
// program would decode them once it lends its decoders to the layer.
#ifndef PLATFORM_COM_TESTS_DECODER_TEST_CODEC_H_
#define PLATFORM_COM_TESTS_DECODER_TEST_CODEC_H_

#include <cstdint>
#include <vector>

#include "platform/gdi/image_codecs.h"

namespace com_test {

class DecoderTestCodec final : public plat::ImageCodecs {
 public:
  // Images of more pixels than this are refused before any pixel memory is
  // taken: a hostile header cannot ask for gigabytes, and a fuzz run that
  // decodes and reduces a picture stays within milliseconds.
  static constexpr int64_t kMaxPixels = int64_t{1} << 20;

  // The first frame as top-down BGRA over white; false for anything the
  // decoder refuses.
  bool Decode(const uint8_t* data, size_t size, plat::DecodedImage* out) override;
  bool Encode(const plat::DecodedImage&, const char*, std::vector<uint8_t>*) override {
    return false;
  }
};

}  // namespace com_test

#endif  // PLATFORM_COM_TESTS_DECODER_TEST_CODEC_H_
