// The bookshelf's pictures: a 32-bit premultiplied DIB section with its
// size, decoded from PNG or JPEG, drawn at its own size or stretched with
// alpha, tiled through a pattern brush, cut, shrunk by area averaging and
// saved as JPEG or PNG; and the caches and cover cuts built on it.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_PICTURE_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_PICTURE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/system/win_types.h"

class CStorePicture {
 public:
  // A picture of that size, every pixel transparent; null when the size is
  // not positive or no bitmap can be made.
  static std::unique_ptr<CStorePicture> Create(int width, int height);
  // PNG or JPEG bytes; null for anything else or damaged data.
  static std::unique_ptr<CStorePicture> Decode(const uint8_t* data, size_t size);
  // PNG bytes that outlive the picture (a resource of the module): the size
  // comes from the header at once and the rows are decoded when the pixels
  // are first used, as most of the bookshelf's pictures wait for a window
  // that is shown. Null for what Decode would refuse by its header alone;
  // rows that turn out damaged leave the picture transparent.
  static std::unique_ptr<CStorePicture> DecodeWhenUsed(const uint8_t* data, size_t size);
  ~CStorePicture();
  CStorePicture(const CStorePicture&) = delete;
  CStorePicture& operator=(const CStorePicture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP Bitmap() const {
    Realise();
    return bitmap_;
  }
  // Premultiplied BGRA rows, top row first, Width() pixels each.
  uint32_t* Pixels() {
    Realise();
    return pixels_;
  }
  const uint32_t* Pixels() const {
    Realise();
    return pixels_;
  }

  // Blends the picture onto dc at its own size, or stretched into target.
  void Draw(HDC dc, int x, int y) const;
  void DrawStretched(HDC dc, const RECT& target) const;
  // Fills area with the picture repeated from origin (pattern brush; the
  // picture's alpha is not blended).
  void Tile(HDC dc, const RECT& area, POINT origin) const;
  // A copy of the rectangle; null when it does not lie inside the picture.
  std::unique_ptr<CStorePicture> Crop(int x, int y, int width, int height) const;
  // The picture shrunk (or grown) to the size by area averaging.
  std::unique_ptr<CStorePicture> Thumbnail(int width, int height) const;
  // The file's bytes; empty on failure. JPEG at quality 75, no alpha.
  std::string EncodeJpeg() const;
  std::string EncodePng() const;

 private:
  CStorePicture() = default;
  // Makes the bitmap of a picture made by DecodeWhenUsed; any thread may
  // be the first to draw or read it.
  void Realise() const {
    if (!realised_.load(std::memory_order_acquire)) DecodePending();
  }
  void DecodePending() const;

  int width_ = 0;
  int height_ = 0;
  // Set once by the maker, or by the first Realise of a pending picture.
  mutable HBITMAP bitmap_ = nullptr;
  mutable uint32_t* pixels_ = nullptr;
  // The encoded bytes still to decode (borrowed), and whether that is done.
  const uint8_t* pending_ = nullptr;
  size_t pending_size_ = 0;
  mutable std::atomic<bool> realised_{true};
  mutable std::once_flag decoded_;
};

// The plug-in's two image encoders, in this order.
enum class Store_ImageFormat { kJpeg = 0, kPng = 1 };
// The index of the encoder whose MIME type is exactly mime ("image/jpeg",
// "image/png") and its format; -1 for any other type.
int Store_GetEncoderClsid(const char16_t* mime, Store_ImageFormat* format);

// A picture of the plug-in's resources, by type ("PNG", "GIF" ...) and
// number, decoded once. Borrowed: owned by the cache until
// Store_ReleaseCaches. Null for a missing, empty or undecodable resource
// (nothing is cached then).
CStorePicture* Store_LoadPngResource(const char16_t* type, int number);
// The pictures several windows share, loaded into the cache at once.
void Store_LoadSharedPictures();
// Empties the picture cache (part of Store_ReleaseCaches).
void Store_ReleasePictureCache();

// A picture file read whole (the file is closed again). Returns an owned
// picture, or null when the file cannot be read or decoded.
std::unique_ptr<CStorePicture> Store_LoadImageFile(const std::u16string& path);
// Cuts the cover area (x 20, y 0, 110 × 150) out of the picture at source
// and stores it at target as JPEG. 1 when written; 0 for a picture that
// cannot be read, is smaller than the area, or cannot be written.
int Store_SaveCoverCrop(const std::u16string& source, const std::u16string& target);

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_PICTURE_H_
