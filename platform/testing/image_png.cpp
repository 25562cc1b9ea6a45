// PNG files of test images, through libpng's simplified API.
#include <png.h>

#include <cstring>

#include "platform/testing/ui_session.h"

namespace plat {
namespace test {

bool UiSession::SavePng(const Image& image, const std::string& path, bool compact) {
  if (image.width <= 0 || image.height <= 0) return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  // The fourth byte of window pixels is not coverage: saved as opaque RGB.
  png.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> opaque(image.pixels);
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  png.format = PNG_FORMAT_BGRA;
  // Most shots are read back at once: libpng's default filtering made
  // writing one take ten times as long.
  if (!compact) png.flags |= PNG_IMAGE_FLAG_FAST;
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, opaque.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

bool UiSession::LoadPng(const std::string& path, Image* image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_BGRA;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->pixels.assign(static_cast<size_t>(png.width) * png.height, 0);
  const int ok = png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr);
  png_image_free(&png);
  // Compared as RGB: the fourth byte is left as the window pixels have it.
  for (uint32_t& p : image->pixels) p &= 0x00FFFFFFu;
  return ok != 0;
}

}  // namespace test
}  // namespace plat
