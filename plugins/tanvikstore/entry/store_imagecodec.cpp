#include "plugins/tanvikstore/entry/store_imagecodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "plugins/tanvikstore/entry/store_jpeglibrary.h"

namespace store_imagecodec {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

bool SizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width * height <= kStoreMaxPicturePixels;
}

}  // namespace store_imagecodec

bool Store_DecodePng(const uint8_t* data, size_t size, Store_RgbaImage* out) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (!store_imagecodec::SizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  auto* pixels = static_cast<uint8_t*>(std::malloc(PNG_IMAGE_SIZE(image)));
  if (!pixels) {
    png_image_free(&image);
    return false;
  }
  if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
    std::free(pixels);
    return false;
  }
  out->rgba = pixels;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  return true;
}

bool Store_ReadPngSize(const uint8_t* data, size_t size, int* width, int* height) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  const bool allowed = store_imagecodec::SizeAllowed(image.width, image.height);
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  png_image_free(&image);
  return allowed;
}

bool Store_DecodeJpeg(const uint8_t* data, size_t size, Store_RgbaImage* out) {
  const Store_JpegLibrary* const jpeg = Store_Jpeg();
  if (!jpeg) return false;
  jpeg_decompress_struct info;
  store_imagecodec::JpegError error;
  uint8_t* volatile pixels = nullptr;
  uint8_t* volatile row = nullptr;
  info.err = jpeg->std_error(&error.manager);
  error.manager.error_exit = store_imagecodec::OnJpegError;
  error.manager.output_message = store_imagecodec::OnJpegMessage;
  if (setjmp(error.jump)) {
    jpeg->destroy_decompress(&info);
    std::free(pixels);
    std::free(row);
    return false;
  }
  jpeg->create_decompress(&info, JPEG_LIB_VERSION, sizeof(info));
  jpeg->mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg->read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg->start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  if (!store_imagecodec::SizeAllowed(width, height) || info.output_components != 3) {
    jpeg->destroy_decompress(&info);
    return false;
  }
  pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * height * 4));
  row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * 3));
  if (!pixels || !row) {
    jpeg->destroy_decompress(&info);
    std::free(pixels);
    std::free(row);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {row};
    if (jpeg->read_scanlines(&info, rows, 1) != 1) break;
    uint8_t* target = pixels + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      target[x * 4] = row[x * 3];
      target[x * 4 + 1] = row[x * 3 + 1];
      target[x * 4 + 2] = row[x * 3 + 2];
      target[x * 4 + 3] = 255;
    }
  }
  // A file cut short keeps the rows that arrived; the rest stays grey.
  for (int y = static_cast<int>(info.output_scanline); y < height; ++y)
    std::memset(pixels + static_cast<size_t>(y) * width * 4, 0x80, static_cast<size_t>(width) * 4);
  jpeg->finish_decompress(&info);
  jpeg->destroy_decompress(&info);
  std::free(row);
  out->rgba = pixels;
  out->width = width;
  out->height = height;
  return true;
}

bool Store_EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, uint8_t** out,
                      size_t* size) {
  const Store_JpegLibrary* const jpeg = Store_Jpeg();
  if (!jpeg) return false;
  jpeg_compress_struct info;
  store_imagecodec::JpegError error;
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  info.err = jpeg->std_error(&error.manager);
  error.manager.error_exit = store_imagecodec::OnJpegError;
  error.manager.output_message = store_imagecodec::OnJpegMessage;
  if (setjmp(error.jump)) {
    jpeg->destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg->create_compress(&info, JPEG_LIB_VERSION, sizeof(info));
  jpeg->mem_dest(&info, &buffer, &length);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg->set_defaults(&info);
  jpeg->set_quality(&info, quality, TRUE);
  jpeg->start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {
        const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) * width * 3)};
    jpeg->write_scanlines(&info, rows, 1);
  }
  jpeg->finish_compress(&info);
  jpeg->destroy_compress(&info);
  *out = buffer;
  *size = length;
  return true;
}

bool Store_EncodePng(const uint8_t* rgba, int width, int height, uint8_t** out, size_t* size) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t length = 0;
  if (!png_image_write_to_memory(&image, nullptr, &length, 0, rgba, 0, nullptr)) return false;
  auto* buffer = static_cast<uint8_t*>(std::malloc(length));
  if (!buffer) return false;
  if (!png_image_write_to_memory(&image, buffer, &length, 0, rgba, 0, nullptr)) {
    std::free(buffer);
    return false;
  }
  *out = buffer;
  *size = length;
  return true;
}
