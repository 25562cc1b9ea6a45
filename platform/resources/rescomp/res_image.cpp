#include "platform/resources/rescomp/res_image.h"

#include <png.h>

#include <cstring>

namespace rescomp {

namespace image_detail {

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutHeader(std::vector<uint8_t>& b, uint32_t w, uint32_t h, uint16_t bpp, uint32_t image_size,
               uint32_t colors) {
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);  // positive: bottom-up rows
  Put16(b, 1);
  Put16(b, bpp);
  Put32(b, 0);  // BI_RGB
  Put32(b, image_size);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, colors);
  Put32(b, 0);
}

}  // namespace image_detail

bool PngSize(const std::vector<uint8_t>& png, uint32_t* width, uint32_t* height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0) return false;
  *width = uint32_t{png[16]} << 24 | uint32_t{png[17]} << 16 | uint32_t{png[18]} << 8 | png[19];
  *height = uint32_t{png[20]} << 24 | uint32_t{png[21]} << 16 | uint32_t{png[22]} << 8 | png[23];
  return true;
}

bool PngToDib(const std::vector<uint8_t>& png, std::vector<uint8_t>* dib, std::string* error) {
  using namespace image_detail;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    *error = std::string("not a PNG picture: ") + image.message;
    return false;
  }
  const uint32_t w = image.width, h = image.height;
  dib->clear();
  const bool palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  if (palette && !alpha && image.colormap_entries <= 16) {
    image.format = PNG_FORMAT_BGR_COLORMAP;
    std::vector<uint8_t> indexes(size_t{w} * h);
    std::vector<uint8_t> colormap(3 * 256);
    if (!png_image_finish_read(&image, nullptr, indexes.data(), static_cast<png_int_32>(w),
                               colormap.data())) {
      *error = std::string("PNG does not decode: ") + image.message;
      return false;
    }
    const uint32_t stride = ((w * 4 + 31) / 32) * 4;
    PutHeader(*dib, w, h, 4, stride * h, 16);
    for (uint32_t i = 0; i < 16; ++i) {
      const bool used = i < image.colormap_entries;
      dib->push_back(used ? colormap[i * 3] : 0);
      dib->push_back(used ? colormap[i * 3 + 1] : 0);
      dib->push_back(used ? colormap[i * 3 + 2] : 0);
      dib->push_back(0);
    }
    for (uint32_t row = h; row-- > 0;) {
      std::vector<uint8_t> line(stride, 0);
      for (uint32_t x = 0; x < w; ++x) {
        const uint8_t index = indexes[size_t{row} * w + x] & 0x0F;
        line[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
      }
      dib->insert(dib->end(), line.begin(), line.end());
    }
    png_image_free(&image);
    return true;
  }
  const uint32_t channels = alpha ? 4 : 3;
  image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  std::vector<uint8_t> pixels(size_t{w} * h * channels);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    *error = std::string("PNG does not decode: ") + image.message;
    return false;
  }
  const uint32_t stride = ((w * channels * 8 + 31) / 32) * 4;
  PutHeader(*dib, w, h, static_cast<uint16_t>(channels * 8), stride * h, 0);
  for (uint32_t row = h; row-- > 0;) {
    const uint8_t* src = pixels.data() + size_t{row} * w * channels;
    dib->insert(dib->end(), src, src + size_t{w} * channels);
    dib->insert(dib->end(), stride - w * channels, 0);
  }
  return true;
}

}  // namespace rescomp
