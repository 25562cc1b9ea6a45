#include "pdf/graphics/ckl_imagetransformer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_weighttable.h"

namespace imagetransformer_detail {

// Whether a width x height bitmap of bpp bits per pixel stays within the
// bitmap limits (rows of at most 0x7fffffe0 bits, at most 0x40000000 bytes).
bool FitsBitmap(double width, double height, KL_INT32 bpp) {
  if (!(width >= 1 && height >= 1)) return false;
  if (width * bpp > 0x7fffffe0) return false;
  const double pitch = std::floor((width * bpp + 31) / 32) * 4;
  return pitch * height <= 0x40000000;
}

// Whether a whole stretch of width x height may be asked for: only its
// clipped part is made, but each side must stay a row the limits allow (a
// quarter turn makes columns rows).
bool FitsStretch(double width, double height, KL_INT32 bpp) {
  return width >= 1 && height >= 1 && width * bpp <= 0x7fffffe0 && height * bpp <= 0x7fffffe0;
}

bool Finite(const CKL_Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.e) && std::isfinite(m.f);
}

// A readable plane of the stretched bitmap.
struct Plane {
  const KL_BYTE* buffer;
  KL_INT64 pitch;
  KL_INT32 step;
  KL_INT32 width;
  KL_INT32 height;
  const KL_BYTE* At(KL_INT32 col, KL_INT32 row) const {
    return buffer + row * pitch + static_cast<KL_INT64>(col) * step;
  }
};

enum class Mode { kNearest, kBilinear, kBicubic };

// Writes `channels` bytes at out sampled at (col, row) + (u, v) / 256.
template <Mode mode>
inline void Sample(const Plane& p, KL_INT32 col, KL_INT32 row, KL_INT32 u, KL_INT32 v,
                   KL_INT32 channels, KL_BYTE* out) {
  if constexpr (mode == Mode::kNearest) {
    std::memcpy(out, p.At(col, row), channels);
  } else if constexpr (mode == Mode::kBilinear) {
    const KL_INT32 c2 = col + 1 < p.width ? col + 1 : col;
    const KL_INT32 r2 = row + 1 < p.height ? row + 1 : row;
    const KL_BYTE* p11 = p.At(col, row);
    const KL_BYTE* p21 = p.At(c2, row);
    const KL_BYTE* p12 = p.At(col, r2);
    const KL_BYTE* p22 = p.At(c2, r2);
    for (KL_INT32 i = 0; i < channels; ++i) {
      const KL_INT32 top = (u * p21[i] + (255 - u) * p11[i]) / 256;
      const KL_INT32 bottom = (u * p22[i] + (255 - u) * p12[i]) / 256;
      out[i] = static_cast<KL_BYTE>((top * (255 - v) + v * bottom) >> 8);
    }
  } else {
    const KL_INT32 hw[4] = {KL_CubicTable[256 + u], KL_CubicTable[u], KL_CubicTable[256 - u],
                            KL_CubicTable[512 - u]};
    const KL_INT32 vw[4] = {KL_CubicTable[256 + v], KL_CubicTable[v], KL_CubicTable[256 - v],
                            KL_CubicTable[512 - v]};
    KL_INT32 cols[4], rows[4];
    for (int k = 0; k < 4; ++k) {
      cols[k] = std::clamp(col - 1 + k, 0, p.width - 1);
      rows[k] = std::clamp(row - 1 + k, 0, p.height - 1);
    }
    for (KL_INT32 i = 0; i < channels; ++i) {
      KL_INT64 s = 0;
      for (int r = 0; r < 4; ++r) {
        KL_INT64 line = 0;
        for (int c = 0; c < 4; ++c) line += KL_INT64{hw[c]} * p.At(cols[c], rows[r])[i];
        s += vw[r] * line;
      }
      out[i] = s < 0 ? 0 : s >= 0x1000000 ? 255 : static_cast<KL_BYTE>(s >> 16);
    }
  }
}

// Calls visit(x, y, col, row, u, v) for every result pixel whose centre
// maps into the stretched bitmap. k holds the result-to-stretched matrix in
// 1/256 pixel with the translation of result pixel (0, 0)'s centre, measured
// from the centre of stretched pixel (0, 0), so that integer positions are
// pixel centres: col, row and the fractions u, v select the 2 x 2 (or
// 4 x 4) neighbourhood. Centres up to half a pixel beyond the outer pixel
// centres still lie in the image and take the outer pixels.
template <typename Visit>
void ForEachPosition(const KL_INT64 k[6], KL_INT32 width, KL_INT32 height, KL_INT32 src_width,
                     KL_INT32 src_height, Visit&& visit) {
  const KL_INT64 max_x = KL_INT64{src_width} * 256 - 128;
  const KL_INT64 max_y = KL_INT64{src_height} * 256 - 128;
  for (KL_INT32 y = 0; y < height; ++y) {
    KL_INT64 px = k[4] + y * k[2];
    KL_INT64 py = k[5] + y * k[3];
    for (KL_INT32 x = 0; x < width; ++x, px += k[0], py += k[1]) {
      if (px < -128 || py < -128 || px > max_x || py > max_y) continue;
      const KL_INT32 col = px < 0 ? 0 : static_cast<KL_INT32>(px >> 8);
      const KL_INT32 row = py < 0 ? 0 : static_cast<KL_INT32>(py >> 8);
      const KL_INT32 u = px < 0 ? 0 : static_cast<KL_INT32>(px & 255);
      const KL_INT32 v = py < 0 ? 0 : static_cast<KL_INT32>(py & 255);
      visit(x, y, col, row, u, v);
    }
  }
}

template <Mode mode>
void ResampleAll(const CKL_Bitmap& s, CKL_Bitmap& r, const KL_INT64 k[6]) {
  const KL_INT32 sw = s.GetWidth(), sh = s.GetHeight();
  const KL_INT32 rw = r.GetWidth(), rh = r.GetHeight();
  auto row_of = [](const CKL_Bitmap& b, KL_INT32 y) {
    return b.GetBuffer() + static_cast<size_t>(y) * b.GetPitch();
  };
  // The alpha mask first: from the stretched mask, or opaque everywhere.
  if (CKL_Bitmap* r_mask = r.GetAlphaMask()) {
    if (const CKL_Bitmap* s_mask = s.GetAlphaMask()) {
      const Plane plane{s_mask->GetBuffer(), s_mask->GetPitch(), 1, sw, sh};
      ForEachPosition(k, rw, rh, sw, sh,
                      [&](KL_INT32 x, KL_INT32 y, KL_INT32 c, KL_INT32 w, KL_INT32 u, KL_INT32 v) {
                        Sample<mode>(plane, c, w, u, v, 1, row_of(*r_mask, y) + x);
                      });
    } else {
      std::memset(r_mask->GetBuffer(), 0xFF, static_cast<size_t>(r_mask->GetPitch()) * rh);
    }
  }
  const Plane plane{s.GetBuffer(), s.GetPitch(), s.GetBPP() / 8, sw, sh};
  const KL_INT32 r_format = r.GetFormat();
  if (s.IsAlphaMask()) {
    ForEachPosition(k, rw, rh, sw, sh,
                    [&](KL_INT32 x, KL_INT32 y, KL_INT32 c, KL_INT32 w, KL_INT32 u, KL_INT32 v) {
                      Sample<mode>(plane, c, w, u, v, 1, row_of(r, y) + x);
                    });
    return;
  }
  if (s.GetBPP() == 8) {
    KL_UINT32 palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = s.GetPaletteArgb(i);
    const KL_INT32 r_step = r.GetBPP() / 8;
    ForEachPosition(k, rw, rh, sw, sh,
                    [&](KL_INT32 x, KL_INT32 y, KL_INT32 c, KL_INT32 w, KL_INT32 u, KL_INT32 v) {
                      KL_BYTE index;
                      Sample<mode>(plane, c, w, u, v, 1, &index);
                      const KL_UINT32 colour = palette[index];
                      KL_BYTE* out = row_of(r, y) + static_cast<size_t>(x) * r_step;
                      if (r_format == KL_DIB_Cmyka) {
                        out[0] = static_cast<KL_BYTE>(colour >> 24);
                        out[1] = static_cast<KL_BYTE>(colour >> 16);
                        out[2] = static_cast<KL_BYTE>(colour >> 8);
                        out[3] = static_cast<KL_BYTE>(colour);
                      } else {
                        out[0] = static_cast<KL_BYTE>(colour);
                        out[1] = static_cast<KL_BYTE>(colour >> 8);
                        out[2] = static_cast<KL_BYTE>(colour >> 16);
                        if (r_format == KL_DIB_Argb) out[3] = static_cast<KL_BYTE>(colour >> 24);
                      }
                    });
    return;
  }
  // 24- and 32-bit: byte channel by byte channel.
  const KL_INT32 r_step = r.GetBPP() / 8;
  const bool add_alpha = r_format == KL_DIB_Argb && s.GetFormat() != KL_DIB_Argb;
  const KL_INT32 channels = std::min(plane.step, add_alpha ? 3 : r_step);
  ForEachPosition(k, rw, rh, sw, sh,
                  [&](KL_INT32 x, KL_INT32 y, KL_INT32 c, KL_INT32 w, KL_INT32 u, KL_INT32 v) {
                    KL_BYTE* out = row_of(r, y) + static_cast<size_t>(x) * r_step;
                    Sample<mode>(plane, c, w, u, v, channels, out);
                    if (add_alpha) out[3] = 0xFF;
                  });
}

}  // namespace imagetransformer_detail

KL_RECT KL_GetFlippedRect(const KL_RECT& rect, KL_INT32 width, KL_INT32 height, bool mirror_x,
                          bool mirror_y) {
  KL_RECT out;
  if (mirror_y) {
    out.left = height - rect.bottom;
    out.right = height - rect.top;
  } else {
    out.left = rect.top;
    out.right = rect.bottom;
  }
  if (mirror_x) {
    out.top = width - rect.right;
    out.bottom = width - rect.left;
  } else {
    out.top = rect.left;
    out.bottom = rect.right;
  }
  out.Normalize();
  return out;
}

KL_INT32 KL_GetTransformedFormat(const CKL_DIBSource* src) {
  const KL_INT32 format = src->GetFormat();
  if (src->IsAlphaMask()) return KL_DIB_8bppMask;
  if (format >= 0x400) return KL_DIB_Cmyka;
  if (format <= 32 || format == KL_DIB_Argb) return KL_DIB_Argb;
  return KL_DIB_Rgba;
}

CKL_ImageTransformer::CKL_ImageTransformer() = default;

CKL_ImageTransformer::~CKL_ImageTransformer() = default;

bool CKL_ImageTransformer::Start(const CKL_DIBSource* src, const CKL_Matrix* matrix, KL_INT32 flags,
                                 const KL_RECT* clip) {
  using namespace imagetransformer_detail;
  if (!src || !matrix || !Finite(*matrix)) return false;
  const CKL_Matrix& m = *matrix;
  const KL_RECT image = m.GetUnitRect().GetClosestRect();
  KL_RECT result = image;
  if (clip) result.Intersect(*clip);
  if (result.right <= result.left || result.bottom <= result.top) return false;
  const double result_width = static_cast<double>(result.right) - result.left;
  const double result_height = static_cast<double>(result.bottom) - result.top;
  const KL_INT32 stretched_bpp = KL_GetStretchedFormat(src) & 0xFF;
  if (!FitsBitmap(result_width, result_height, 32)) return false;
  matrix_ = matrix;
  source_ = src;
  flags_ = flags;
  result_left_ = result.left;
  result_top_ = result.top;
  result_width_ = static_cast<KL_INT32>(result_width);
  result_height_ = static_cast<KL_INT32>(result_height);
  // The part of the whole image the (clipped) result shows, relative to the
  // image's own rectangle; used once the image's size is known to fit.
  auto part = [&result, &image] {
    return KL_RECT{static_cast<KL_INT32>(KL_INT64{result.left} - image.left),
                   static_cast<KL_INT32>(KL_INT64{result.top} - image.top),
                   static_cast<KL_INT32>(KL_INT64{result.right} - image.left),
                   static_cast<KL_INT32>(KL_INT64{result.bottom} - image.top)};
  };
  const double image_width = static_cast<double>(image.right) - image.left;
  const double image_height = static_cast<double>(image.bottom) - image.top;

  const double a = m.a, b = m.b, c = m.c, d = m.d;
  if (std::fabs(a) < std::fabs(b) / 20 && std::fabs(d) < std::fabs(c) / 20 && std::fabs(a) < 0.5 &&
      std::fabs(d) < 0.5) {
    if (!FitsStretch(image_height, image_width, stretched_bpp)) return false;
    const KL_RECT flipped = KL_GetFlippedRect(part(), static_cast<KL_INT32>(image_width),
                                              static_cast<KL_INT32>(image_height), c > 0, b < 0);
    method_ = 1;
    stretching_ = stretcher_.Start(&storer_, src, static_cast<KL_INT32>(image_height),
                                   static_cast<KL_INT32>(image_width), flipped, flags);
    return true;
  }
  if (std::fabs(b) < 0.05 && std::fabs(c) < 0.05) {
    const double width = a > 0 ? std::ceil(a) : std::floor(a);
    const double height = -(d > 0 ? std::ceil(d) : std::floor(d));
    if (!FitsStretch(std::fabs(width), std::fabs(height), stretched_bpp) ||
        !FitsStretch(image_width, image_height, stretched_bpp)) {
      return false;
    }
    method_ = 2;
    stretching_ = stretcher_.Start(&storer_, src, static_cast<KL_INT32>(width),
                                   static_cast<KL_INT32>(height), part(), flags);
    return true;
  }
  const double sw = std::ceil(std::sqrt(a * a + b * b));
  const double sh = std::ceil(std::sqrt(c * c + d * d));
  // A flat image (a unit vector of length 0) covers no area; a stretch
  // beyond the bitmap limits cannot be made.
  if (!FitsStretch(sw, sh, stretched_bpp)) return false;
  CKL_Matrix stretch_to_dest(1, 0, 0, -1, 0, static_cast<KL_FLOAT>(sh));
  stretch_to_dest.Concat(static_cast<KL_FLOAT>(a / sw), static_cast<KL_FLOAT>(b / sw),
                         static_cast<KL_FLOAT>(c / sh), static_cast<KL_FLOAT>(d / sh), m.e, m.f);
  if (stretch_to_dest.a * stretch_to_dest.d == stretch_to_dest.b * stretch_to_dest.c) return false;
  dest_to_stretch_.SetReverse(stretch_to_dest);
  if (!Finite(dest_to_stretch_)) return false;
  CKL_FloatRect area(result);
  area.Transform(dest_to_stretch_);
  stretch_clip_ = area.GetOuterRect();
  stretch_clip_.Intersect(KL_RECT{0, 0, static_cast<KL_INT32>(sw), static_cast<KL_INT32>(sh)});
  if (!FitsBitmap(static_cast<double>(stretch_clip_.right) - stretch_clip_.left,
                  static_cast<double>(stretch_clip_.bottom) - stretch_clip_.top, stretched_bpp)) {
    return false;
  }
  // Result pixel to stretched pixel, in 1/256 pixel.
  CKL_Matrix to_stretch(1, 0, 0, 1, static_cast<KL_FLOAT>(result_left_),
                        static_cast<KL_FLOAT>(result_top_));
  to_stretch.Concat(dest_to_stretch_);
  to_stretch.Concat(1, 0, 0, 1, static_cast<KL_FLOAT>(-stretch_clip_.left),
                    static_cast<KL_FLOAT>(-stretch_clip_.top));
  // Positions of pixel centres: result pixel (0, 0)'s centre, measured from
  // stretched pixel (0, 0)'s centre.
  const double coefficients[6] = {
      to_stretch.a,
      to_stretch.b,
      to_stretch.c,
      to_stretch.d,
      to_stretch.e + (static_cast<double>(to_stretch.a) + to_stretch.c) / 2 - 0.5,
      to_stretch.f + (static_cast<double>(to_stretch.b) + to_stretch.d) / 2 - 0.5};
  for (int i = 0; i < 6; ++i) {
    const double fixed = coefficients[i] * 256;
    // Beyond 32 bits the positions say nothing a pixel could show.
    if (!(std::fabs(fixed) < 2147483647.0)) return false;
    fixed_[i] = KL_Round(fixed);
  }
  method_ = 3;
  stretching_ = stretcher_.Start(&storer_, src, static_cast<KL_INT32>(sw),
                                 static_cast<KL_INT32>(sh), stretch_clip_, flags);
  return true;
}

bool CKL_ImageTransformer::Continue(IKL_PauseCheck* pause) {
  switch (method_) {
    case 1:
      if (stretching_ && (stretching_ = stretcher_.Continue(pause))) return true;
      if (storer_.GetBitmap())
        storer_.Replace(storer_.GetBitmap()->SwapXY(matrix_->c > 0, matrix_->b < 0));
      method_ = 0;
      return false;
    case 2:
      if (stretching_ && (stretching_ = stretcher_.Continue(pause))) return true;
      method_ = 0;
      return false;
    case 3:
      if (stretching_ && (stretching_ = stretcher_.Continue(pause))) return true;
      Resample();
      method_ = 0;
      return false;
    default:
      return false;
  }
}

void CKL_ImageTransformer::Resample() {
  using namespace imagetransformer_detail;
  const CKL_Bitmap* stretched = storer_.GetBitmap();
  if (!stretched || !stretched->GetBuffer()) return;
  auto result = std::make_unique<CKL_Bitmap>();
  if (!result->Create(result_width_, result_height_, KL_GetTransformedFormat(source_))) return;
  std::memset(result->GetBuffer(), 0, static_cast<size_t>(result->GetPitch()) * result_height_);
  if (CKL_Bitmap* mask = result->GetAlphaMask())
    std::memset(mask->GetBuffer(), 0, static_cast<size_t>(mask->GetPitch()) * result_height_);
  if (flags_ & KL_STRETCH_CUBIC)
    ResampleAll<Mode::kBicubic>(*stretched, *result, fixed_);
  else if (flags_ & KL_STRETCH_QUICK)
    ResampleAll<Mode::kNearest>(*stretched, *result, fixed_);
  else
    ResampleAll<Mode::kBilinear>(*stretched, *result, fixed_);
  storer_.Replace(std::move(result));
}

std::unique_ptr<CKL_Bitmap> CKL_DIBSource::SwapXY(bool mirror_x, bool mirror_y,
                                                  const KL_RECT* clip) const {
  KL_RECT rect{0, 0, height_, width_};
  if (clip) rect.Intersect(*clip);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return nullptr;
  auto result = std::make_unique<CKL_Bitmap>();
  if (!result->Create(rect.right - rect.left, rect.bottom - rect.top, GetFormat())) return nullptr;
  if (palette_) result->CopyPalette(palette_.get(), bpp_ == 1 ? 2 : 256);
  const KL_INT32 rw = result->GetWidth(), rh = result->GetHeight();
  auto swap = [&](const CKL_DIBSource& from, CKL_Bitmap& to) {
    const KL_INT32 bpp = from.GetBPP();
    const KL_INT32 bytes = bpp / 8;
    if (bpp == 1) std::memset(to.GetBuffer(), 0xFF, static_cast<size_t>(to.GetPitch()) * rh);
    for (KL_INT32 y = 0; y < rh; ++y) {
      const KL_INT32 Y = rect.top + y;
      const KL_INT32 col = mirror_y ? width_ - 1 - Y : Y;
      KL_BYTE* d = to.GetBuffer() + static_cast<size_t>(y) * to.GetPitch();
      for (KL_INT32 x = 0; x < rw; ++x) {
        const KL_INT32 X = rect.left + x;
        const KL_BYTE* s = from.GetScanline(mirror_x ? height_ - 1 - X : X);
        if (!s) continue;
        if (bpp == 1) {
          if (!(s[col / 8] >> (7 - col % 8) & 1))
            d[x / 8] &= static_cast<KL_BYTE>(~(0x80 >> (x % 8)));
        } else {
          std::memcpy(d + static_cast<size_t>(x) * bytes, s + static_cast<size_t>(col) * bytes,
                      bytes);
        }
      }
    }
  };
  swap(*this, *result);
  if (alpha_mask_ && result->GetAlphaMask()) swap(*alpha_mask_, *result->GetAlphaMask());
  return result;
}

std::unique_ptr<CKL_Bitmap> CKL_DIBSource::StretchTo(KL_INT32 width, KL_INT32 height,
                                                     KL_INT32 flags, const KL_RECT* clip) const {
  const KL_INT64 abs_width = width < 0 ? -KL_INT64{width} : width;
  const KL_INT64 abs_height = height < 0 ? -KL_INT64{height} : height;
  KL_RECT rect{0, 0, static_cast<KL_INT32>(std::min<KL_INT64>(abs_width, 0x7fffffff)),
               static_cast<KL_INT32>(std::min<KL_INT64>(abs_height, 0x7fffffff))};
  if (clip) rect.Intersect(*clip);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return nullptr;
  if (width == width_ && height == height_) return Clone(&rect);
  CKL_BitmapStorer storer;
  CKL_ImageStretcher stretcher;
  if (stretcher.Start(&storer, this, width, height, rect, flags)) stretcher.Continue(nullptr);
  return storer.Detach();
}

std::unique_ptr<CKL_Bitmap> CKL_DIBSource::TransformTo(const CKL_Matrix* matrix, KL_INT32& left,
                                                       KL_INT32& top, KL_INT32 flags,
                                                       const KL_RECT* clip) const {
  CKL_ImageTransformer transformer;
  if (!transformer.Start(this, matrix, flags, clip)) return nullptr;
  transformer.Continue(nullptr);
  left = transformer.GetResultLeft();
  top = transformer.GetResultTop();
  return transformer.GetStorer().Detach();
}
