// JPEG and PNG pictures decoded into the engine's memory as 8-bit RGB.
#ifndef PLATFORM_EBOOK_LX_IMAGE_H_
#define PLATFORM_EBOOK_LX_IMAGE_H_

#include "platform/ebook/lx_flow.h"
#include "platform/ebook/lx_memory.h"

namespace lx {

struct Pixels {
  int width = 0, height = 0;
  Vector<uint8_t> rgb;  // rows of width * 3 bytes
};

// False for data that does not decode within 8,192 pixels a side and
// 64 Mpx (std::bad_alloc when the pool is spent).
bool DecodePicture(const uint8_t* data, size_t size, PictureFormat format, Pixels* out);

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_IMAGE_H_
