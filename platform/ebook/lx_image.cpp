#include "platform/ebook/lx_image.h"

#include <jpeglib.h>
#include <png.h>
#include <csetjmp>
#include <cstdio>

namespace lx {
namespace {

constexpr int kMaxSide = 8192;
constexpr int64_t kMaxPixels = int64_t{64} << 20;

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void JpegExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

// No C++ object lives in this frame across the jump: the rows go to a
// block taken before it.
bool DecodeJpeg(const uint8_t* data, size_t size, uint8_t** rows, int* w, int* h) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = &JpegExit;
  error.mgr.output_message = &JpegQuiet;
  uint8_t* volatile buffer = nullptr;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    Free(buffer);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) longjmp(error.jump, 1);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
      info.image_height > kMaxSide || int64_t{info.image_width} * info.image_height > kMaxPixels)
    longjmp(error.jump, 1);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) longjmp(error.jump, 1);
  const size_t stride = size_t{info.output_width} * 3;
  buffer = static_cast<uint8_t*>(Alloc(stride * info.output_height));
  if (!buffer) longjmp(error.jump, 1);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = buffer + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  *w = static_cast<int>(info.output_width);
  *h = static_cast<int>(info.output_height);
  jpeg_destroy_decompress(&info);
  *rows = buffer;
  return true;
}

}  // namespace

bool DecodePicture(const uint8_t* data, size_t size, PictureFormat format, Pixels* out) {
  if (format == PictureFormat::kJpeg) {
    uint8_t* rows = nullptr;
    int w = 0, h = 0;
    if (!DecodeJpeg(data, size, &rows, &w, &h)) return false;
    try {
      out->rgb.assign(rows, rows + size_t(w) * 3 * h);
    } catch (...) {
      Free(rows);
      throw;
    }
    Free(rows);
    out->width = w;
    out->height = h;
    return true;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      int64_t{image.width} * image.height > kMaxPixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  // Transparent parts show over white, as on the page.
  png_color white{255, 255, 255};
  try {
    out->rgb.resize(PNG_IMAGE_SIZE(image));
  } catch (...) {
    png_image_free(&image);
    throw;
  }
  if (!png_image_finish_read(&image, &white, out->rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    out->rgb.clear();
    return false;
  }
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  return true;
}

}  // namespace lx
