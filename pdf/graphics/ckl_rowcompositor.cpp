#include "pdf/graphics/ckl_rowcompositor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/internal/rowcompositor_kernels.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/kl_dibcolor.h"

namespace rowcompositor_detail {

// What a bitmap-source kernel of the dispatch table gets: the caller's row
// and the compositor's state.
struct BitmapRow {
  KL_BYTE* dest;
  const KL_BYTE* src;
  KL_INT32 width;
  const KL_BYTE* clip;
  const KL_BYTE* src_extra;
  KL_BYTE* dest_extra;
  KL_INT32 src_format;
  KL_INT32 dest_format;
  KL_INT32 mode;
  bool swap;
  // At least 5 x width + 4 bytes: up to 4 bytes of converted colour per
  // pixel, then one alpha byte per pixel.
  KL_BYTE* cache;
  IKL_IccTranslator* icc;
  CKL_IccTransform* transform;
};

using BitmapKernelFn = void (*)(const BitmapRow&);

constexpr KL_BYTE kOpaque = 255;

// The alpha row of a source or destination format: byte 3 of 0x220 pixels
// or the separate mask row; null when the format has no alpha or its mask
// row is missing.
inline const KL_BYTE* AlphaOf(KL_INT32 format, const KL_BYTE* scan, const KL_BYTE* extra,
                              KL_INT32& step) {
  if (format == KL_DIB_Argb) {
    step = 4;
    return scan + 3;
  }
  step = 1;
  return (format >> 8) & KL_DIB_FLAG_ALPHA ? extra : nullptr;
}

// Fills the destination side of a kernel's arguments.
inline RowArgs DestArgs(const BitmapRow& row) {
  RowArgs a{};
  a.dest = row.dest;
  a.width = row.width;
  a.clip = row.clip;
  a.dest_bpp = (row.dest_format & 0xFF) / 8;
  a.mode = row.mode;
  a.swap = row.swap;
  const KL_BYTE* alpha = AlphaOf(row.dest_format, row.dest, row.dest_extra, a.dest_alpha_step);
  a.dest_alpha = const_cast<KL_BYTE*>(alpha);
  return a;
}

// Runs the base kernel of kCode on a prepared source; a destination whose
// alpha row is missing is painted as one without alpha, a source whose alpha
// row is missing as an opaque one.
template <int kCode>
void RunBase(RowArgs& a) {
  if constexpr (!(kCode & 2)) {
    if (!a.dest_alpha) return RunBase<kCode | 2>(a);
  }
  if constexpr (!(kCode & 1)) {
    if (!a.src_alpha) {
      a.src_alpha = &kOpaque;
      a.src_alpha_step = 0;
    }
  }
  BaseKernel<kCode>(a);
}

// Codes 0-15 and 48-63: the source row as it stands.
template <int kCode>
void DirectKernel(const BitmapRow& row) {
  RowArgs a = DestArgs(row);
  a.src = row.src;
  a.src_bpp = (row.src_format & 0xFF) / 8;
  a.src_alpha = AlphaOf(row.src_format, row.src, row.src_extra, a.src_alpha_step);
  RunBase<kCode>(a);
}

// The alpha of a source that was converted into the cache: byte 3 of a
// 0x220 source is copied into the cache's alpha row.
inline const KL_BYTE* ConvertedAlpha(const BitmapRow& row, KL_INT32& step) {
  step = 1;
  if (row.src_format == KL_DIB_Argb) {
    KL_BYTE* alpha = row.cache + static_cast<size_t>(row.width) * 4;
    for (KL_INT32 i = 0; i < row.width; ++i) alpha[i] = row.src[i * 4 + 3];
    return alpha;
  }
  return (row.src_format >> 8) & KL_DIB_FLAG_ALPHA ? row.src_extra : nullptr;
}

// Converts the source row into the cache through the ICC translator: whole
// rows for CMYK and 3-byte RGB sources, pixel by pixel for 4-byte RGB ones
// so that their fourth byte never reaches the transform.
inline void TranslateSource(const BitmapRow& row, KL_INT32 out_bpp) {
  const KL_INT32 src_bpp = (row.src_format & 0xFF) / 8;
  if (src_bpp == 4 && !((row.src_format >> 8) & KL_DIB_FLAG_CMYK)) {
    for (KL_INT32 i = 0; i < row.width; ++i)
      row.icc->TranslateScanline(row.transform, row.cache + static_cast<size_t>(i) * out_bpp,
                                 row.src + static_cast<size_t>(i) * 4, 1);
  } else {
    row.icc->TranslateScanline(row.transform, row.cache, row.src, row.width);
  }
}

// Runs the base kernel kCode on the cache, out_bpp bytes per source pixel.
template <int kCode>
void RunOnCache(const BitmapRow& row, KL_INT32 out_bpp) {
  RowArgs a = DestArgs(row);
  a.src = row.cache;
  a.src_bpp = out_bpp;
  a.src_alpha = ConvertedAlpha(row, a.src_alpha_step);
  RunBase<kCode>(a);
}

// Codes 16-31: CMYK onto RGB without transform, through the table.
template <int kCode>
void CmykToRgbKernel(const BitmapRow& row) {
  for (KL_INT32 i = 0; i < row.width; ++i) {
    const KL_BYTE* s = row.src + static_cast<size_t>(i) * 4;
    KL_BYTE* c = row.cache + static_cast<size_t>(i) * 3;
    KL_CmykToRgbBytes(s[0], s[1], s[2], s[3], c[2], c[1], c[0]);
  }
  RunOnCache<kCode - 16>(row, 3);
}

// Codes 64-127: the source converted through the ICC module first. RGB or
// CMYK onto RGB runs the kernel of the code without the transform bit (and
// without the source CMYK bit); RGB onto CMYK runs the CMYK-to-CMYK kernel.
template <int kCode>
void IccKernel(const BitmapRow& row) {
  constexpr bool kDestCmyk = (kCode & 32) != 0;
  if constexpr (kCode == 119) {
    // Normal, no clip, no alpha on either side: straight into the row.
    row.icc->TranslateScanline(row.transform, row.dest, row.src, row.width);
  } else if constexpr (kDestCmyk) {
    TranslateSource(row, 4);
    RunOnCache<(kCode & 15) | 48>(row, 4);
  } else {
    TranslateSource(row, 3);
    RunOnCache<kCode & 15>(row, 3);
  }
}

template <int kCode>
constexpr BitmapKernelFn KernelFor() {
  if constexpr (kCode < 16 || (kCode >= 48 && kCode < 64)) return DirectKernel<kCode>;
  if constexpr (kCode >= 16 && kCode < 32) return CmykToRgbKernel<kCode>;
  if constexpr (kCode >= 64) return IccKernel<kCode>;
  return nullptr;  // RGB onto CMYK without transform: refused by Init
}

template <size_t... kCodes>
constexpr std::array<BitmapKernelFn, sizeof...(kCodes)> MakeKernelTable(
    std::index_sequence<kCodes...>) {
  return {KernelFor<static_cast<int>(kCodes)>()...};
}

// Selection code -> kernel of a bitmap source onto a 24- or 32-bit
// destination.
constexpr std::array<BitmapKernelFn, 128> kBitmapKernels =
    MakeKernelTable(std::make_index_sequence<128>{});

// The gray and coverage kernels by source alpha, destination alpha and clip.
template <bool kGrayInput>
constexpr void (*kGrayKernels[8])(const RowArgs&) = {
    GrayKernel<false, false, false, kGrayInput>, GrayKernel<false, false, true, kGrayInput>,
    GrayKernel<false, true, false, kGrayInput>,  GrayKernel<false, true, true, kGrayInput>,
    GrayKernel<true, false, false, kGrayInput>,  GrayKernel<true, false, true, kGrayInput>,
    GrayKernel<true, true, false, kGrayInput>,   GrayKernel<true, true, true, kGrayInput>,
};
constexpr void (*kCoverageKernels[4])(const RowArgs&) = {
    CoverageKernel<false, false>, CoverageKernel<false, true>, CoverageKernel<true, false>,
    CoverageKernel<true, true>};

inline bool IsCmyk(KL_INT32 format) { return (format >> 8) & KL_DIB_FLAG_CMYK; }
inline bool HasAlpha(KL_INT32 format) { return (format >> 8) & KL_DIB_FLAG_ALPHA; }

inline void InvertBytes(KL_BYTE* row, KL_INT32 width) {
  for (KL_INT32 i = 0; i < width; ++i) row[i] = static_cast<KL_BYTE>(255 - row[i]);
}

}  // namespace rowcompositor_detail

CKL_RowCompositor::CKL_RowCompositor() = default;

CKL_RowCompositor::~CKL_RowCompositor() = default;

const KL_BYTE* CKL_RowCompositor::GetGrayPalette() const {
  return (dest_format_ & 0xFF) == 8 ? palette_.get() : nullptr;
}

const KL_UINT32* CKL_RowCompositor::GetArgbPalette() const {
  return (dest_format_ & 0xFF) == 8 ? nullptr : reinterpret_cast<const KL_UINT32*>(palette_.get());
}

void CKL_RowCompositor::Translate(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels) const {
  icc_->TranslateScanline(icc_transform_, dest, src, pixels);
}

bool CKL_RowCompositor::Init(KL_INT32 dest_format, KL_INT32 src_format,
                             const KL_UINT32* src_palette, KL_UINT32 mask_color,
                             KL_INT32 blend_type, bool has_clip, bool rgb_byte_order,
                             KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) {
  using namespace rowcompositor_detail;
  src_format_ = src_format;
  dest_format_ = dest_format;
  blend_type_ = blend_type;
  rgb_byte_order_ = rgb_byte_order;
  has_clip_ = has_clip;
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  icc_ = module ? module->GetIccTranslator() : nullptr;
  icc_transform_ = icc_ && icc_transform ? icc_transform : nullptr;
  if (!icc_transform_) icc_ = nullptr;

  if ((dest_format & 0xFF) == 1) return false;
  if (src_format == KL_DIB_1bppMask || src_format == KL_DIB_8bppMask)
    return PrepareMaskColor(mask_color, alpha_flag);
  if (!icc_transform_ && !IsCmyk(src_format) && IsCmyk(dest_format)) return false;
  if ((src_format & 0xFF) > 8) {
    code_ = 0;
    if (!HasAlpha(src_format)) code_ |= KL_COMPOSITE_SRC_OPAQUE;
    if (!HasAlpha(dest_format)) code_ |= KL_COMPOSITE_DEST_OPAQUE;
    if (blend_type == KL_BLEND_NORMAL) code_ |= KL_COMPOSITE_NORMAL;
    if (has_clip) code_ |= KL_COMPOSITE_CLIP;
    if (IsCmyk(src_format)) code_ |= KL_COMPOSITE_SRC_CMYK;
    if (IsCmyk(dest_format)) code_ |= KL_COMPOSITE_DEST_CMYK;
    if (icc_transform_) code_ |= KL_COMPOSITE_ICC;
    return true;
  }
  if (dest_format == KL_DIB_8bppMask) return true;
  if (!PreparePalette(src_palette)) return false;
  code_ = 0;
  if (dest_format == KL_DIB_Argb) code_ |= 1;
  if (HasAlpha(dest_format)) code_ |= 2;
  if (IsCmyk(dest_format)) code_ |= 4;
  if ((src_format & 0xFF) == 1) code_ |= 8;
  return true;
}

bool CKL_RowCompositor::PrepareMaskColor(KL_UINT32 mask_color, KL_INT32 alpha_flag) {
  const bool cmyk_color = (alpha_flag >> 8) & 0xFF;
  mask_alpha_ = cmyk_color ? alpha_flag & 0xFF : mask_color >> 24;
  // The colour's bytes: C, M, Y, K, or R, G, B.
  const KL_INT32 c[4] = {static_cast<KL_INT32>(mask_color >> 24),
                         static_cast<KL_INT32>((mask_color >> 16) & 0xFF),
                         static_cast<KL_INT32>((mask_color >> 8) & 0xFF),
                         static_cast<KL_INT32>(mask_color & 0xFF)};
  if (cmyk_color) {
    std::copy(c, c + 4, mask_channels_);
  } else {
    mask_channels_[0] = c[1];
    mask_channels_[1] = c[2];
    mask_channels_[2] = c[3];
  }
  if (dest_format_ == KL_DIB_8bppMask) return true;
  // The bytes the ICC module reads: C, M, Y, K, or B, G, R, A.
  const KL_BYTE color_bytes[4] = {
      static_cast<KL_BYTE>(cmyk_color ? c[0] : c[3]), static_cast<KL_BYTE>(c[cmyk_color ? 1 : 2]),
      static_cast<KL_BYTE>(c[cmyk_color ? 2 : 1]), static_cast<KL_BYTE>(cmyk_color ? c[3] : c[0])};
  const bool dest_cmyk = rowcompositor_detail::IsCmyk(dest_format_);
  if ((dest_format_ & 0xFF) == 8) {
    KL_INT32 gray;
    if (icc_transform_) {
      KL_BYTE out = 0;
      Translate(&out, color_bytes, 1);
      gray = out;
    } else if (cmyk_color) {
      KL_BYTE r, g, b;
      KL_CmykToRgbBytes(c[0], c[1], c[2], c[3], r, g, b);
      gray = KL_GrayOf(r, g, b);
    } else {
      gray = KL_GrayOf(c[1], c[2], c[3]);
    }
    mask_channels_[0] = dest_cmyk ? 255 - gray : gray;
    return true;
  }
  if (dest_cmyk) {
    if (!icc_transform_) return cmyk_color;
    KL_BYTE out[4] = {};
    Translate(out, color_bytes, 1);
    for (int i = 0; i < 4; ++i) mask_channels_[i] = out[i];
    return true;
  }
  if (icc_transform_) {
    KL_BYTE out[4] = {};
    Translate(out, color_bytes, 1);
    mask_channels_[0] = out[2];
    mask_channels_[1] = out[1];
    mask_channels_[2] = out[0];
  } else if (cmyk_color) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(c[0], c[1], c[2], c[3], r, g, b);
    mask_channels_[0] = r;
    mask_channels_[1] = g;
    mask_channels_[2] = b;
  }
  return true;
}

namespace rowcompositor_detail {

inline KL_UINT32 SwapBytes(KL_UINT32 v) {
  return v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24;
}

inline KL_UINT32 CmykToArgb(KL_UINT32 cmyk) {
  KL_BYTE r, g, b;
  KL_CmykToRgbBytes(static_cast<KL_BYTE>(cmyk >> 24), static_cast<KL_BYTE>(cmyk >> 16),
                    static_cast<KL_BYTE>(cmyk >> 8), static_cast<KL_BYTE>(cmyk), r, g, b);
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// Little-endian bytes of a 32-bit value and back.
inline void PutWord(KL_BYTE* out, KL_UINT32 v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<KL_BYTE>(v >> (8 * i));
}
inline KL_UINT32 GetWord(const KL_BYTE* in) {
  return in[0] | in[1] << 8 | in[2] << 16 | static_cast<KL_UINT32>(in[3]) << 24;
}

}  // namespace rowcompositor_detail

bool CKL_RowCompositor::PreparePalette(const KL_UINT32* src_palette) {
  using namespace rowcompositor_detail;
  const KL_INT32 entries = (src_format_ & 0xFF) == 1 ? 2 : 256;
  const bool src_cmyk = IsCmyk(src_format_);
  const bool dest_cmyk = IsCmyk(dest_format_);
  const bool gray_dest = (dest_format_ & 0xFF) == 8;
  palette_.reset(static_cast<KL_BYTE*>(KL_AllocArray(entries, gray_dest ? 1 : 4)));
  if (!palette_) return false;
  KL_BYTE* gray = palette_.get();
  auto* argb = reinterpret_cast<KL_UINT32*>(palette_.get());
  auto level = [entries](KL_INT32 i) { return entries == 2 ? i * 255 : i; };

  if (icc_transform_) {
    for (KL_INT32 i = 0; i < entries; ++i) {
      KL_BYTE in[4], out[4] = {0, 0, 0, 0xFF};
      if (src_palette) {
        // CMYK entries reach the module as C, M, Y, K bytes.
        PutWord(in, src_cmyk ? SwapBytes(src_palette[i]) : src_palette[i]);
      } else {
        in[0] = in[1] = in[2] = in[3] = static_cast<KL_BYTE>(level(i));
      }
      Translate(out, in, 1);
      if (gray_dest)
        gray[i] = out[0];
      else
        argb[i] = dest_cmyk ? SwapBytes(GetWord(out)) : GetWord(out);
    }
    return true;
  }
  if (src_palette) {
    for (KL_INT32 i = 0; i < entries; ++i) {
      const KL_UINT32 entry = src_cmyk ? CmykToArgb(src_palette[i]) : src_palette[i];
      if (gray_dest)
        gray[i] = static_cast<KL_BYTE>(
            (59 * (entry >> 8 & 0xFF) + 30 * (entry >> 16 & 0xFF) + 11 * (entry & 0xFF)) / 100);
      else
        argb[i] = src_cmyk == dest_cmyk ? src_palette[i] : entry;
    }
    return true;
  }
  for (KL_INT32 i = 0; i < entries; ++i) {
    if (gray_dest) {
      // An 8-bit CMYK destination holds ink and is painted in gray terms, so
      // the levels of an 8-bit CMYK source are inverted there: the copy of
      // one onto the other stays exact.
      gray[i] = static_cast<KL_BYTE>(src_cmyk && dest_cmyk && entries == 256 ? 255 - i : level(i));
      continue;
    }
    KL_UINT32 value;
    if (entries == 2)
      value = src_cmyk ? (i ? 0u : 255u) : (i ? 0xFFFFFFFFu : 0xFF000000u);
    else
      value = src_cmyk ? static_cast<KL_UINT32>(255 - i) : static_cast<KL_UINT32>(i) * 0x010101;
    argb[i] = src_cmyk && !dest_cmyk ? CmykToArgb(value) : value;
  }
  return true;
}

bool CKL_RowCompositor::GrowCache(size_t size) {
  if (size > 0x7fffffff) return false;
  if (cache_ && static_cast<size_t>(cache_size_) >= size) return true;
  auto* grown = static_cast<KL_BYTE*>(KL_Realloc(cache_.get(), size));
  if (!grown) return false;
  cache_.release();
  cache_.reset(grown);
  cache_size_ = static_cast<KL_INT32>(size);
  return true;
}

void CKL_RowCompositor::CompositeRgbRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 width,
                                        const KL_BYTE* clip_scan, const KL_BYTE* src_extra_alpha,
                                        KL_BYTE* dest_extra_alpha) {
  if ((src_format_ & 0xFF) <= 8 || (code_ & KL_COMPOSITE_SRC_CMYK)) return;
  CompositeBitmapRow(dest_scan, src_scan, width, clip_scan, src_extra_alpha, dest_extra_alpha,
                     false);
}

void CKL_RowCompositor::CompositeCmykRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan,
                                         KL_INT32 width, const KL_BYTE* clip_scan,
                                         const KL_BYTE* src_extra_alpha,
                                         KL_BYTE* dest_extra_alpha) {
  if ((src_format_ & 0xFF) != 32 || !(code_ & KL_COMPOSITE_SRC_CMYK)) return;
  CompositeBitmapRow(dest_scan, src_scan, width, clip_scan, src_extra_alpha, dest_extra_alpha,
                     true);
}

void CKL_RowCompositor::CompositeBitmapRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan,
                                           KL_INT32 width, const KL_BYTE* clip_scan,
                                           const KL_BYTE* src_extra_alpha,
                                           KL_BYTE* dest_extra_alpha, bool cmyk_source) {
  using namespace rowcompositor_detail;
  if (!dest_scan || !src_scan || width <= 0) return;
  if (has_clip_ && !clip_scan) return;
  const KL_INT32 dest_bpp = dest_format_ & 0xFF;
  if (rgb_byte_order_) {
    // R, G, B destinations exist only among the 24- and 32-bit RGB formats,
    // and only plain RGB sources have kernels for them.
    if ((dest_bpp != 24 && dest_bpp != 32) || IsCmyk(dest_format_) || code_ > 15) return;
  }
  if (dest_format_ == KL_DIB_8bppMask || dest_bpp == 8) {
    CompositeGrayDestRow(dest_scan, src_scan, width, clip_scan, src_extra_alpha, dest_extra_alpha,
                         cmyk_source);
    return;
  }
  const BitmapKernelFn kernel = kBitmapKernels[code_ & 127];
  if (!kernel) return;
  if (!GrowCache(static_cast<size_t>(width) * 5 + 4)) return;
  KL_INT32 src_format = src_format_;
  KL_INT32 dest_format = dest_format_;
  if (rgb_byte_order_) {
    // Alpha lives in byte 3 in this mode; a 0x218 row (3 bytes a pixel, its
    // alpha in a mask row that is not read) is painted as an opaque one.
    if (src_format == KL_DIB_Rgba) src_format = KL_DIB_Rgb;
    if (dest_format == KL_DIB_Rgba) dest_format = KL_DIB_Rgb;
    src_extra_alpha = nullptr;
    dest_extra_alpha = nullptr;
  }
  const BitmapRow row{dest_scan,        src_scan,   width,         clip_scan,   src_extra_alpha,
                      dest_extra_alpha, src_format, dest_format,   blend_type_, rgb_byte_order_,
                      cache_.get(),     icc_,       icc_transform_};
  kernel(row);
}

void CKL_RowCompositor::CompositeGrayDestRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan,
                                             KL_INT32 width, const KL_BYTE* clip_scan,
                                             const KL_BYTE* src_extra_alpha,
                                             KL_BYTE* dest_extra_alpha, bool cmyk_source) {
  using namespace rowcompositor_detail;
  RowArgs a{};
  a.dest = dest_scan;
  a.src = src_scan;
  a.width = width;
  a.clip = clip_scan;
  a.mode = blend_type_;
  a.dest_bpp = 1;
  a.src_bpp = (src_format_ & 0xFF) / 8;
  a.src_alpha = AlphaOf(src_format_, src_scan, src_extra_alpha, a.src_alpha_step);
  if (HasAlpha(src_format_) && !a.src_alpha) {
    a.src_alpha = &kOpaque;
    a.src_alpha_step = 0;
  }
  const int clip_bit = has_clip_ ? 1 : 0;
  const int src_alpha_bit = a.src_alpha ? 4 : 0;
  if (dest_format_ == KL_DIB_8bppMask) {
    kCoverageKernels[clip_bit | src_alpha_bit / 2](a);
    return;
  }
  a.dest_alpha = HasAlpha(dest_format_) ? dest_extra_alpha : nullptr;
  a.dest_alpha_step = 1;
  const int dest_alpha_bit = a.dest_alpha ? 2 : 0;
  const int index = clip_bit | dest_alpha_bit | src_alpha_bit;

  bool gray_input = false;
  if (cmyk_source || icc_transform_) {
    // Gray levels of the row first: one pixel per ICC call, or through the
    // CMYK table.
    if (!GrowCache(static_cast<size_t>(width) * 5 + 4)) return;
    KL_BYTE* gray = cache_.get();
    for (KL_INT32 i = 0; i < width; ++i) {
      const KL_BYTE* s = src_scan + static_cast<size_t>(i) * a.src_bpp;
      if (icc_transform_) {
        Translate(gray + i, s, 1);
      } else {
        KL_BYTE r, g, b;
        KL_CmykToRgbBytes(s[0], s[1], s[2], s[3], r, g, b);
        gray[i] = static_cast<KL_BYTE>((59 * g + 30 * r + 11 * b) / 100);
      }
    }
    a.src = gray;
    a.src_bpp = 1;
    gray_input = true;
  }
  const bool invert = IsCmyk(dest_format_);
  if (invert) InvertBytes(dest_scan, width);
  if (gray_input)
    kGrayKernels<true>[index](a);
  else
    kGrayKernels<false>[index](a);
  if (invert) InvertBytes(dest_scan, width);
}
