#include "plugins/tanvikstore/entry/store_picture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "plugins/tanvikstore/entry/store_imagecodec.h"
#include "plugins/tanvikstore/entry/store_util.h"

namespace store_picture {

constexpr int kJpegQuality = 75;
constexpr char16_t kPngType[] = u"PNG";

// The pictures that several windows share (the shelf toolbar's texture
// 1102 among them) and the default cover 1065.
constexpr int kSharedPictures[] = {1098, 1097, 1091, 1093, 1090, 1069, 1070, 1147, 1102,
                                   1137, 1136, 1138, 1135, 1134, 1081, 1153, 1065};

// Keyed by resource type and number; the windows look their pictures up on
// every creation, so a lookup builds no key text.
using PictureKey = std::pair<std::u16string, int>;

struct PictureKeyLess {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    const std::u16string_view a_type = a.first, b_type = b.first;
    return a_type != b_type ? a_type < b_type : a.second < b.second;
  }
};

std::map<PictureKey, std::unique_ptr<CStorePicture>, PictureKeyLess>& Cache() {
  static std::map<PictureKey, std::unique_ptr<CStorePicture>, PictureKeyLess> cache;
  return cache;
}

// A memory DC holding the picture's bitmap for the length of a block.
class PictureDC {
 public:
  explicit PictureDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) old_ = SelectObject(dc_, bitmap);
  }
  ~PictureDC() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  PictureDC(const PictureDC&) = delete;
  PictureDC& operator=(const PictureDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto scale = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return (static_cast<uint32_t>(a) << 24) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

// One axis of an area-averaging resample: for each target cell, the source
// cells it covers and how much of each.
struct Span {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Span> Spans(int source, int target) {
  std::vector<Span> spans(static_cast<size_t>(target));
  const double scale = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    const double begin = i * scale, end = (i + 1) * scale;
    Span& span = spans[static_cast<size_t>(i)];
    span.first = static_cast<int>(begin);
    for (int s = span.first; s < source && s < end; ++s) {
      const double lo = s > begin ? s : begin, hi = s + 1 < end ? s + 1 : end;
      span.weights.push_back((hi - lo) / (end - begin));
    }
  }
  return spans;
}

}  // namespace store_picture

std::unique_ptr<CStorePicture> CStorePicture::Create(int width, int height) {
  if (width <= 0 || height <= 0 || int64_t{width} * height > kStoreMaxPicturePixels) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  std::unique_ptr<CStorePicture> picture(new CStorePicture);
  picture->width_ = width;
  picture->height_ = height;
  picture->bitmap_ = bitmap;
  picture->pixels_ = static_cast<uint32_t*>(bits);
  std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
  return picture;
}

std::unique_ptr<CStorePicture> CStorePicture::Decode(const uint8_t* data, size_t size) {
  if (!data || size < 4) return nullptr;
  Store_RgbaImage image;
  const bool png = data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
  const bool jpeg = data[0] == 0xFF && data[1] == 0xD8;
  if (!(png ? Store_DecodePng(data, size, &image) : jpeg && Store_DecodeJpeg(data, size, &image)))
    return nullptr;
  std::unique_ptr<CStorePicture> picture = Create(image.width, image.height);
  if (picture) {
    const uint8_t* source = image.rgba;
    uint32_t* target = picture->pixels_;
    for (int64_t i = 0, n = int64_t{image.width} * image.height; i < n; ++i, source += 4)
      target[i] = store_picture::Premultiply(source[0], source[1], source[2], source[3]);
  }
  std::free(image.rgba);
  return picture;
}

std::unique_ptr<CStorePicture> CStorePicture::DecodeWhenUsed(const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  if (!data || size < 4 || !Store_ReadPngSize(data, size, &width, &height)) return nullptr;
  std::unique_ptr<CStorePicture> picture(new CStorePicture);
  picture->width_ = width;
  picture->height_ = height;
  picture->pending_ = data;
  picture->pending_size_ = size;
  picture->realised_.store(false, std::memory_order_relaxed);
  return picture;
}

void CStorePicture::DecodePending() const {
  std::call_once(decoded_, [this] {
    // The rows as Decode makes them; a body that fails to decode (or a
    // size that disagrees with the header's) leaves the picture clear.
    std::unique_ptr<CStorePicture> decoded = Decode(pending_, pending_size_);
    if (!decoded || decoded->width_ != width_ || decoded->height_ != height_)
      decoded = Create(width_, height_);
    if (decoded) {
      bitmap_ = std::exchange(decoded->bitmap_, nullptr);
      pixels_ = std::exchange(decoded->pixels_, nullptr);
    }
    realised_.store(true, std::memory_order_release);
  });
}

CStorePicture::~CStorePicture() {
  if (bitmap_) DeleteObject(bitmap_);
}

void CStorePicture::Draw(HDC dc, int x, int y) const {
  DrawStretched(dc, RECT{x, y, x + width_, y + height_});
}

void CStorePicture::DrawStretched(HDC dc, const RECT& target) const {
  Realise();
  store_picture::PictureDC source(bitmap_);
  if (!source.Get()) return;
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
             source.Get(), 0, 0, width_, height_, blend);
}

void CStorePicture::Tile(HDC dc, const RECT& area, POINT origin) const {
  Realise();
  HBRUSH brush = CreatePatternBrush(bitmap_);
  if (!brush) return;
  POINT old{};
  SetBrushOrgEx(dc, origin.x, origin.y, &old);
  FillRect(dc, &area, brush);
  SetBrushOrgEx(dc, old.x, old.y, nullptr);
  DeleteObject(brush);
}

std::unique_ptr<CStorePicture> CStorePicture::Crop(int x, int y, int width, int height) const {
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > width_ - width || y > height_ - height)
    return nullptr;
  Realise();
  std::unique_ptr<CStorePicture> cut = Create(width, height);
  if (!cut) return nullptr;
  for (int row = 0; row < height; ++row)
    std::memcpy(cut->pixels_ + static_cast<size_t>(row) * width,
                pixels_ + static_cast<size_t>(y + row) * width_ + x,
                static_cast<size_t>(width) * 4);
  return cut;
}

std::unique_ptr<CStorePicture> CStorePicture::Thumbnail(int width, int height) const {
  std::unique_ptr<CStorePicture> small = Create(width, height);
  if (!small) return nullptr;
  Realise();
  using store_picture::Span;
  const std::vector<Span> columns = store_picture::Spans(width_, width);
  const std::vector<Span> rows = store_picture::Spans(height_, height);
  // Premultiplied channels average correctly: a transparent pixel adds no
  // colour to its neighbours.
  std::vector<double> line(static_cast<size_t>(width) * 4);
  for (int ty = 0; ty < height; ++ty) {
    std::fill(line.begin(), line.end(), 0.0);
    const Span& row = rows[static_cast<size_t>(ty)];
    for (size_t r = 0; r < row.weights.size(); ++r) {
      const uint32_t* source = pixels_ + static_cast<size_t>(row.first + r) * width_;
      for (int tx = 0; tx < width; ++tx) {
        const Span& column = columns[static_cast<size_t>(tx)];
        for (size_t c = 0; c < column.weights.size(); ++c) {
          const uint32_t pixel = source[column.first + static_cast<int>(c)];
          const double weight = row.weights[r] * column.weights[c];
          for (int channel = 0; channel < 4; ++channel)
            line[static_cast<size_t>(tx) * 4 + channel] +=
                weight * ((pixel >> (channel * 8)) & 0xFF);
        }
      }
    }
    uint32_t* target = small->pixels_ + static_cast<size_t>(ty) * width;
    for (int tx = 0; tx < width; ++tx) {
      uint32_t pixel = 0;
      for (int channel = 0; channel < 4; ++channel) {
        const double value = line[static_cast<size_t>(tx) * 4 + channel] + 0.5;
        pixel |= static_cast<uint32_t>(value > 255 ? 255 : value) << (channel * 8);
      }
      target[tx] = pixel;
    }
  }
  return small;
}

std::string CStorePicture::EncodeJpeg() const {
  Realise();
  std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
  // Transparent parts come out black, as a picture without alpha shows them.
  for (int64_t i = 0, n = int64_t{width_} * height_; i < n; ++i) {
    rgb[i * 3] = static_cast<uint8_t>(pixels_[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(pixels_[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(pixels_[i]);
  }
  uint8_t* bytes = nullptr;
  size_t size = 0;
  if (!Store_EncodeJpeg(rgb.data(), width_, height_, store_picture::kJpegQuality, &bytes, &size))
    return {};
  std::string out(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return out;
}

std::string CStorePicture::EncodePng() const {
  Realise();
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
  for (int64_t i = 0, n = int64_t{width_} * height_; i < n; ++i) {
    const uint32_t pixel = pixels_[i];
    const uint32_t a = pixel >> 24;
    auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
    rgba[i * 4] = straight((pixel >> 16) & 0xFF);
    rgba[i * 4 + 1] = straight((pixel >> 8) & 0xFF);
    rgba[i * 4 + 2] = straight(pixel & 0xFF);
    rgba[i * 4 + 3] = static_cast<uint8_t>(a);
  }
  uint8_t* bytes = nullptr;
  size_t size = 0;
  if (!Store_EncodePng(rgba.data(), width_, height_, &bytes, &size)) return {};
  std::string out(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return out;
}

int Store_GetEncoderClsid(const char16_t* mime, Store_ImageFormat* format) {
  static constexpr std::u16string_view kTypes[] = {u"image/jpeg", u"image/png"};
  if (!mime) return -1;
  for (int i = 0; i < 2; ++i) {
    if (kTypes[i] == mime) {
      if (format) *format = static_cast<Store_ImageFormat>(i);
      return i;
    }
  }
  return -1;
}

CStorePicture* Store_LoadPngResource(const char16_t* type, int number) {
  if (!type) return nullptr;
  auto& cache = store_picture::Cache();
  const std::pair<std::u16string_view, int> key(type, number);
  if (auto found = cache.find(key); found != cache.end()) return found->second.get();
  HMODULE module = Store_GetModuleHandle();
  HRSRC resource =
      module ? FindResourceW(module, MAKEINTRESOURCEW(number), reinterpret_cast<LPCWSTR>(type))
             : nullptr;
  const DWORD size = resource ? SizeofResource(module, resource) : 0;
  HGLOBAL data = size ? LoadResource(module, resource) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return nullptr;
  // The module's resources stay until the cache is emptied at unload.
  std::unique_ptr<CStorePicture> picture =
      CStorePicture::DecodeWhenUsed(static_cast<const uint8_t*>(bytes), size);
  if (!picture) picture = CStorePicture::Decode(static_cast<const uint8_t*>(bytes), size);
  if (!picture) return nullptr;
  return cache.emplace(store_picture::PictureKey(type, number), std::move(picture))
      .first->second.get();
}

void Store_LoadSharedPictures() {
  for (const int number : store_picture::kSharedPictures)
    Store_LoadPngResource(store_picture::kPngType, number);
}

void Store_ReleasePictureCache() { store_picture::Cache().clear(); }

std::unique_ptr<CStorePicture> Store_LoadImageFile(const std::u16string& path) {
  std::ifstream file(Store_FilePath(path), std::ios::binary);
  if (!file) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return CStorePicture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int Store_SaveCoverCrop(const std::u16string& source, const std::u16string& target) {
  std::unique_ptr<CStorePicture> picture = Store_LoadImageFile(source);
  if (!picture || picture->Width() == 0 || picture->Height() == 0) return 0;
  std::unique_ptr<CStorePicture> cover = picture->Crop(20, 0, 110, 150);
  if (!cover) return 0;
  Store_ImageFormat format = Store_ImageFormat::kJpeg;
  if (Store_GetEncoderClsid(u"image/jpeg", &format) < 0) return 0;
  const std::string bytes = cover->EncodeJpeg();
  return !bytes.empty() && Store_ReplaceFile(target, bytes) ? 1 : 0;
}
