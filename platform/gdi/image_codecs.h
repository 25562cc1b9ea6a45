// The hook through which the program lends its image decoders and encoders
// to the layer at start-up (the COM imaging objects and GDI+ use it). The
// layer itself carries no codec beyond libpng for its icons.
#ifndef PLATFORM_GDI_IMAGE_CODECS_H_
#define PLATFORM_GDI_IMAGE_CODECS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

namespace plat {

// A decoded image: 32-bit BGRA, top-down, straight (not premultiplied) alpha.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class ImageCodecs {
 public:
  virtual ~ImageCodecs() = default;
  // False when the bytes are no image this codec set knows.
  virtual bool Decode(const uint8_t* data, size_t size, DecodedImage* out) = 0;
  // `format` is a lower-case extension without the dot ("png", "jpg" ...).
  virtual bool Encode(const DecodedImage& image, const char* format, std::vector<uint8_t>* out) = 0;
  // The program's own picture resource `id` of module (null: the current
  // resource module) as an owned 32-bit DIB section, tried before the
  // layer's bitmap resources; null when it has none.
  virtual HBITMAP LoadById(UINT id, HMODULE module) {
    (void)id;
    (void)module;
    return nullptr;
  }

  // Installs the program's codecs (borrowed: they must outlive every use;
  // null uninstalls). Returns the installed set, null when none.
  static void Install(ImageCodecs* codecs);
  static ImageCodecs* Installed();
};

}  // namespace plat

#endif  // PLATFORM_GDI_IMAGE_CODECS_H_
