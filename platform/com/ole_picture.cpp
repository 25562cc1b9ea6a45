// Pictures over DIB sections, decoded by the program's codecs.
#include "platform/com/ole_picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/image_codecs.h"

namespace {

constexpr size_t kMaxPictureBytes = size_t{256} << 20;
constexpr ULONG kReadBlock = 64 * 1024;
// The layer's screen resolution, which HIMETRIC sizes are taken against.
constexpr LONG kPixelsPerInch = 96;
// Larger renders with alpha would need an intermediate beyond any screen.
constexpr int64_t kMaxRenderPixels = int64_t{1} << 26;

LONG PixelsToHimetric(int pixels) {
  return static_cast<LONG>((static_cast<int64_t>(pixels) * 2540 + kPixelsPerInch - 1) /
                           kPixelsPerInch);
}

// a * b / c rounded half away from zero, kept within +-2^29 so that sums
// of two results cannot overflow (GDI refuses such sizes anyway).
int ScaleRounded(int64_t a, int64_t b, int64_t c) {
  const int64_t n = a * b;
  const int64_t q = (n >= 0 ? n + c / 2 : n - c / 2) / c;
  return static_cast<int>(std::clamp<int64_t>(q, -(int64_t{1} << 29), int64_t{1} << 29));
}

// Clips one axis of a stretch, destination [d0, d0 + dn) from source
// [s0, s0 + sn) (either extent may be negative, mirroring), to the source
// range [0, size). False when nothing is left to draw.
bool ClipAxis(int size, int* d0, int* dn, int* s0, int* sn) {
  const int lo = std::min(*s0, *s0 + *sn), hi = std::max(*s0, *s0 + *sn);
  const int clip_lo = std::max(lo, 0), clip_hi = std::min(hi, size);
  if (clip_lo >= clip_hi) return false;
  if (clip_lo == lo && clip_hi == hi) return true;
  const int new_s0 = *sn > 0 ? clip_lo : clip_hi;
  const int new_sn = *sn > 0 ? clip_hi - clip_lo : clip_lo - clip_hi;
  const double scale = static_cast<double>(*dn) / *sn;
  const int new_d0 = *d0 + static_cast<int>(std::lround((new_s0 - *s0) * scale));
  const int new_d1 = *d0 + static_cast<int>(std::lround((new_s0 + new_sn - *s0) * scale));
  if (new_d0 == new_d1) return false;
  *d0 = new_d0;
  *dn = new_d1 - new_d0;
  *s0 = new_s0;
  *sn = new_sn;
  return true;
}

// A 32-bit top-down DIB section; its bits through *bits.
HBITMAP MakeDib(int width, int height, void** bits) {
  BITMAPINFO info = plat::TopDown32BitmapInfo(width, height);
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// A memory DC with a bitmap selected for the life of the object.
class SelectedDc {
 public:
  SelectedDc(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) old_ = SelectObject(dc_, bitmap);
  }
  ~SelectedDc() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

class Picture final : public plat::ComObject<IPicture> {
 public:
  Picture(HBITMAP bitmap, HBITMAP premultiplied, int width, int height, BOOL keep)
      : bitmap_(bitmap),
        premultiplied_(premultiplied),
        width_(width),
        height_(height),
        hm_width_(PixelsToHimetric(width)),
        hm_height_(PixelsToHimetric(height)),
        keep_(keep) {}

  HRESULT get_Handle(OLE_HANDLE* handle) override {
    if (!handle) return E_POINTER;
    // The layer's handles are small tagged values that fit the 32-bit field.
    *handle = static_cast<OLE_HANDLE>(reinterpret_cast<uintptr_t>(bitmap_));
    return S_OK;
  }
  HRESULT get_hPal(OLE_HANDLE* palette) override {
    if (!palette) return E_POINTER;
    *palette = 0;
    return S_OK;
  }
  HRESULT get_Type(SHORT* type) override {
    if (!type) return E_POINTER;
    *type = PICTYPE_BITMAP;
    return S_OK;
  }
  HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override {
    if (!width) return E_POINTER;
    *width = hm_width_;
    return S_OK;
  }
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override {
    if (!height) return E_POINTER;
    *height = hm_height_;
    return S_OK;
  }
  HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC x_src,
                 OLE_YPOS_HIMETRIC y_src, OLE_XSIZE_HIMETRIC cx_src, OLE_YSIZE_HIMETRIC cy_src,
                 LPCRECT bounds) override;
  HRESULT set_hPal(OLE_HANDLE) override { return E_NOTIMPL; }
  HRESULT get_CurDC(HDC* dc) override {
    if (dc) *dc = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SelectPicture(HDC, HDC* dc_out, OLE_HANDLE* bitmap) override {
    if (dc_out) *dc_out = nullptr;
    if (bitmap) *bitmap = 0;
    return E_NOTIMPL;
  }
  HRESULT get_KeepOriginalFormat(BOOL* keep) override {
    if (!keep) return E_POINTER;
    *keep = keep_.load();
    return S_OK;
  }
  HRESULT put_KeepOriginalFormat(BOOL keep) override {
    keep_ = keep;
    return S_OK;
  }
  HRESULT PictureChanged() override { return S_OK; }
  HRESULT SaveAsFile(IStream*, BOOL, LONG* size) override {
    if (size) *size = 0;
    return E_NOTIMPL;
  }
  HRESULT get_Attributes(DWORD* attributes) override {
    if (!attributes) return E_POINTER;
    *attributes = premultiplied_ ? PICTURE_TRANSPARENT : 0;
    return S_OK;
  }

 private:
  ~Picture() {
    DeleteObject(bitmap_);
    if (premultiplied_) DeleteObject(premultiplied_);
  }

  std::mutex render_mutex_;  // a DIB section is selected into one DC at a time
  const HBITMAP bitmap_;
  const HBITMAP premultiplied_;  // null when every pixel is opaque
  const int width_, height_;
  const LONG hm_width_, hm_height_;
  std::atomic<BOOL> keep_;
};

HRESULT Picture::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC x_src,
                        OLE_YPOS_HIMETRIC y_src, OLE_XSIZE_HIMETRIC cx_src,
                        OLE_YSIZE_HIMETRIC cy_src, LPCRECT) {
  if (!dc || cx == 0 || cy == 0 || cx_src == 0 || cy_src == 0) return E_INVALIDARG;
  // Far beyond any device, and small enough that the arithmetic below
  // cannot overflow.
  constexpr LONG kMaxCoordinate = LONG{1} << 29;
  for (LONG v : {x, y, cx, cy})
    if (v < -kMaxCoordinate || v > kMaxCoordinate) return E_INVALIDARG;
  // HIMETRIC counts y from the bottom; bitmap rows count from the top.
  int sx = ScaleRounded(x_src, width_, hm_width_);
  int sw = ScaleRounded(cx_src, width_, hm_width_);
  int sy = ScaleRounded(static_cast<int64_t>(hm_height_) - y_src, height_, hm_height_);
  int sh = ScaleRounded(-static_cast<int64_t>(cy_src), height_, hm_height_);
  if (sw == 0 || sh == 0) return S_OK;
  // Only the part of the source inside the picture is drawn, so no stretch
  // ever walks a source far larger than the picture.
  if (!ClipAxis(width_, &x, &cx, &sx, &sw) || !ClipAxis(height_, &y, &cy, &sy, &sh)) return S_OK;
  std::lock_guard<std::mutex> lock(render_mutex_);
  if (!premultiplied_) {
    SelectedDc source(bitmap_);
    if (!source.Get()) return E_OUTOFMEMORY;
    return StretchBlt(dc, x, y, cx, cy, source.Get(), sx, sy, sw, sh, SRCCOPY) ? S_OK : E_FAIL;
  }
  // With alpha: stretch (and mirror) the premultiplied pixels into an
  // intermediate of the destination's size, then blend that unscaled.
  if (cx < 0) {
    x += cx;
    cx = -cx;
    sx += sw;
    sw = -sw;
  }
  if (cy < 0) {
    y += cy;
    cy = -cy;
    sy += sh;
    sh = -sh;
  }
  if (static_cast<int64_t>(cx) * cy > kMaxRenderPixels) return E_OUTOFMEMORY;
  void* bits = nullptr;
  HBITMAP staging = MakeDib(cx, cy, &bits);
  if (!staging) return E_OUTOFMEMORY;
  HRESULT hr = E_FAIL;
  {
    SelectedDc source(premultiplied_);
    SelectedDc target(staging);
    if (source.Get() && target.Get()) {
      SetStretchBltMode(target.Get(), GetStretchBltMode(dc));
      const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      if (StretchBlt(target.Get(), 0, 0, cx, cy, source.Get(), sx, sy, sw, sh, SRCCOPY) &&
          AlphaBlend(dc, x, y, cx, cy, target.Get(), 0, 0, cx, cy, blend))
        hr = S_OK;
    }
  }
  DeleteObject(staging);
  return hr;
}

// The stream's bytes: `size` of them, or with 0 all to the end; false when
// more than the limit.
bool ReadPictureBytes(IStream* stream, LONG size, std::vector<uint8_t>* out) {
  if (size > 0) {
    if (static_cast<size_t>(size) > kMaxPictureBytes) return false;
    out->resize(static_cast<size_t>(size));
    size_t total = 0;
    while (total < out->size()) {
      ULONG got = 0;
      const ULONG want = static_cast<ULONG>(std::min<size_t>(out->size() - total, kReadBlock));
      if (FAILED(stream->Read(out->data() + total, want, &got)) || got == 0) break;
      total += got;
    }
    out->resize(total);
    return true;
  }
  // Block reads until a short one: never a size taken from the data or
  // from Stat.
  for (;;) {
    const size_t at = out->size();
    if (at >= kMaxPictureBytes + 1) return false;
    out->resize(at + kReadBlock);
    ULONG got = 0;
    const HRESULT hr = stream->Read(out->data() + at, kReadBlock, &got);
    out->resize(at + (SUCCEEDED(hr) ? got : 0));
    if (FAILED(hr) || got < kReadBlock) break;
  }
  return out->size() <= kMaxPictureBytes;
}

}  // namespace

extern "C" {

HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL keep_original_format, REFIID riid,
                       LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!stream) return E_INVALIDARG;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPicture)) return E_NOINTERFACE;
  if (size < 0) return CTL_E_INVALIDPICTURE;
  std::vector<uint8_t> data;
  if (!ReadPictureBytes(stream, size, &data)) return CTL_E_INVALIDPICTURE;
  plat::ImageCodecs* codecs = plat::ImageCodecs::Installed();
  if (!codecs || data.empty()) return CTL_E_INVALIDPICTURE;
  plat::DecodedImage image;
  if (!codecs->Decode(data.data(), data.size(), &image)) return CTL_E_INVALIDPICTURE;
  if (image.width <= 0 || image.height <= 0 || image.width > 0x7FFF || image.height > 0x7FFF ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    return CTL_E_INVALIDPICTURE;
  void* bits = nullptr;
  HBITMAP bitmap = MakeDib(image.width, image.height, &bits);
  if (!bitmap) return E_OUTOFMEMORY;
  std::memcpy(bits, image.pixels.data(), image.pixels.size());
  bool opaque = true;
  for (size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
  HBITMAP premultiplied = nullptr;
  if (!opaque) {
    void* pm = nullptr;
    premultiplied = MakeDib(image.width, image.height, &pm);
    if (!premultiplied) {
      DeleteObject(bitmap);
      return E_OUTOFMEMORY;
    }
    auto* dst = static_cast<uint8_t*>(pm);
    const uint8_t* src = image.pixels.data();
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
      const unsigned a = src[i + 3];
      for (int k = 0; k < 3; ++k) dst[i + k] = static_cast<uint8_t>((src[i + k] * a + 127) / 255);
      dst[i + 3] = static_cast<uint8_t>(a);
    }
  }
  *out = static_cast<IPicture*>(
      new Picture(bitmap, premultiplied, image.width, image.height, keep_original_format));
  return S_OK;
}

}  // extern "C"
