// PNG and JPEG through libpng and libjpeg, for the plug-in's pictures.
// Plain buffers only: libjpeg reports errors by a long jump, so nothing
// here holds an object with a destructor across the library's calls.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_IMAGECODEC_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_IMAGECODEC_H_

#include <cstddef>
#include <cstdint>

// Straight RGBA rows, top first. Owned: release with std::free.
struct Store_RgbaImage {
  uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
};

// Pictures larger than this many pixels are refused (damaged or hostile
// sizes would otherwise ask for gigabytes).
inline constexpr int64_t kStoreMaxPicturePixels = int64_t{1} << 26;

bool Store_DecodePng(const uint8_t* data, size_t size, Store_RgbaImage* out);
// The size a PNG's header gives, checked as Store_DecodePng checks it,
// without decoding a row; false for what is no PNG or too large.
bool Store_ReadPngSize(const uint8_t* data, size_t size, int* width, int* height);
bool Store_DecodeJpeg(const uint8_t* data, size_t size, Store_RgbaImage* out);
// Encoded file bytes, owned: release with std::free. The JPEG takes RGB
// rows, the PNG RGBA rows.
bool Store_EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, uint8_t** out,
                      size_t* size);
bool Store_EncodePng(const uint8_t* rgba, int width, int height, uint8_t** out, size_t* size);

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_IMAGECODEC_H_
