#include "pdf/graphics/kl_convertbuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_palettebuilder.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/kl_dibcolor.h"

namespace convertbuffer_detail {

// One conversion: the rectangle and the colour management in force.
struct Job {
  KL_BYTE* dest;
  KL_INT32 pitch;
  KL_INT32 width;
  KL_INT32 height;
  const CKL_DIBSource* src;
  KL_INT32 left;
  KL_INT32 top;
  IKL_IccTranslator* icc;
  CKL_IccTransform* transform;

  KL_BYTE* DestRow(KL_INT32 row) const { return dest + static_cast<size_t>(row) * pitch; }
  const KL_BYTE* SrcRow(KL_INT32 row) const { return src->GetScanline(top + row); }
  void Translate(KL_BYTE* out, const KL_BYTE* in, KL_INT32 pixels) const {
    icc->TranslateScanline(transform, out, in, pixels);
  }
};

inline bool Bit(const KL_BYTE* row, KL_INT32 x) { return row[x / 8] >> (7 - x % 8) & 1; }

inline void CmykToBgr(KL_UINT32 cmyk, KL_BYTE* bgr) {
  KL_CmykToRgbBytes(static_cast<KL_BYTE>(cmyk >> 24), static_cast<KL_BYTE>(cmyk >> 16),
                    static_cast<KL_BYTE>(cmyk >> 8), static_cast<KL_BYTE>(cmyk), bgr[2], bgr[1],
                    bgr[0]);
}

// The source palette's colours as B, G, R triples: through the transform
// in one call (entries laid out as source pixels), or CMYK entries through
// the table.
std::vector<KL_BYTE> PaletteBgr(const Job& job) {
  const KL_INT32 entries = 1 << job.src->GetBPP();
  const KL_UINT32* palette = job.src->GetPalette();
  const bool cmyk = job.src->IsCmyk();
  std::vector<KL_BYTE> bgr(static_cast<size_t>(entries) * 3);
  if (job.icc) {
    std::vector<KL_BYTE> pixels(static_cast<size_t>(entries) * (cmyk ? 4 : 3));
    for (KL_INT32 i = 0; i < entries; ++i) {
      KL_BYTE* p = pixels.data() + static_cast<size_t>(i) * (cmyk ? 4 : 3);
      for (int k = 0; k < (cmyk ? 4 : 3); ++k)
        p[k] = static_cast<KL_BYTE>(cmyk ? palette[i] >> (24 - 8 * k) : palette[i] >> (8 * k));
    }
    job.Translate(bgr.data(), pixels.data(), entries);
    return bgr;
  }
  for (KL_INT32 i = 0; i < entries; ++i) {
    KL_BYTE* p = bgr.data() + static_cast<size_t>(i) * 3;
    if (cmyk) {
      CmykToBgr(palette[i], p);
    } else {
      p[0] = static_cast<KL_BYTE>(palette[i]);
      p[1] = static_cast<KL_BYTE>(palette[i] >> 8);
      p[2] = static_cast<KL_BYTE>(palette[i] >> 16);
    }
  }
  return bgr;
}

// The source palette's gray levels (converted through the transform as
// pixels when there is one).
std::vector<KL_BYTE> PaletteGray(const Job& job) {
  const KL_INT32 entries = 1 << job.src->GetBPP();
  std::vector<KL_BYTE> gray(entries);
  if (job.icc) {
    const KL_UINT32* palette = job.src->GetPalette();
    const bool cmyk = job.src->IsCmyk();
    std::vector<KL_BYTE> pixels(static_cast<size_t>(entries) * (cmyk ? 4 : 3));
    for (KL_INT32 i = 0; i < entries; ++i)
      for (int k = 0; k < (cmyk ? 4 : 3); ++k)
        pixels[static_cast<size_t>(i) * (cmyk ? 4 : 3) + k] =
            static_cast<KL_BYTE>(cmyk ? palette[i] >> (24 - 8 * k) : palette[i] >> (8 * k));
    job.Translate(gray.data(), pixels.data(), entries);
    return gray;
  }
  const std::vector<KL_BYTE> bgr = PaletteBgr(job);
  for (KL_INT32 i = 0; i < entries; ++i)
    gray[i] = KL_GrayOf(bgr[i * 3 + 2], bgr[i * 3 + 1], bgr[i * 3]);
  return gray;
}

// Destination 0x108: gray levels.
bool ToGray(const Job& job) {
  const KL_INT32 bpp = job.src->GetBPP();
  const bool palette = job.src->GetPalette() != nullptr;
  std::vector<KL_BYTE> levels;
  if (bpp <= 8 && palette) levels = PaletteGray(job);
  const bool cmyk = job.src->IsCmyk();
  const KL_INT32 bytes = bpp / 8;
  for (KL_INT32 row = 0; row < job.height; ++row) {
    const KL_BYTE* s = job.SrcRow(row);
    if (!s) continue;
    KL_BYTE* d = job.DestRow(row);
    if (bpp == 1) {
      for (KL_INT32 x = 0; x < job.width; ++x) {
        const bool on = Bit(s, job.left + x);
        d[x] = palette ? levels[on] : (on ? 255 : 0);
      }
    } else if (bpp == 8) {
      if (palette)
        for (KL_INT32 x = 0; x < job.width; ++x) d[x] = levels[s[job.left + x]];
      else
        std::memcpy(d, s + job.left, job.width);
    } else {
      s += static_cast<size_t>(job.left) * bytes;
      if (job.icc) {
        if (bytes == 3 || cmyk) {
          job.Translate(d, s, job.width);
        } else {
          for (KL_INT32 x = 0; x < job.width; ++x) job.Translate(d + x, s + x * 4, 1);
        }
        continue;
      }
      for (KL_INT32 x = 0; x < job.width; ++x, s += bytes) {
        if (cmyk) {
          KL_BYTE bgr[3];
          KL_CmykToRgbBytes(s[0], s[1], s[2], s[3], bgr[2], bgr[1], bgr[0]);
          d[x] = KL_GrayOf(bgr[2], bgr[1], bgr[0]);
        } else {
          d[x] = KL_GrayOf(s[2], s[1], s[0]);
        }
      }
    }
  }
  return true;
}

// The first three bytes of each of count pixels, src_bytes apart in src,
// to pixels dest_bytes apart in dest; a fourth destination byte is left as
// it is. A page with a transparency group is drawn 32-bit and copied into
// the 24-bit view this way after each of its render steps: a whole page of
// pixels each time.
void CopyColourBytes(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 count, KL_INT32 src_bytes,
                     KL_INT32 dest_bytes) {
  if (count <= 0) return;
  const auto dest_at = reinterpret_cast<KL_UINTPTR>(dest);
  const auto src_at = reinterpret_cast<KL_UINTPTR>(src);
  const bool apart = dest_at + static_cast<size_t>(count) * dest_bytes <= src_at ||
                     src_at + static_cast<size_t>(count) * src_bytes <= dest_at;
  if (apart && dest_bytes == 3 && src_bytes == 3) {
    std::memcpy(dest, src, static_cast<size_t>(count) * 3);
    return;
  }
  KL_INT32 x = 0;
  if (apart && dest_bytes == 3 && src_bytes == 4) {
    // Four bytes at a time: the fourth lands on the next pixel's first
    // byte, which that pixel's own copy then writes; the last pixel takes
    // three, so nothing past the row's end is touched.
    for (; x < count - 1; ++x, src += 4, dest += 3) std::memcpy(dest, src, 4);
  }
  for (; x < count; ++x, src += src_bytes, dest += dest_bytes) std::memcpy(dest, src, 3);
}

// Destination 24- or 32-bit RGB (dest_bytes 3 or 4; the fourth byte is not
// written).
bool ToRgb(const Job& job, KL_INT32 dest_bytes) {
  const KL_INT32 bpp = job.src->GetBPP();
  const bool palette = job.src->GetPalette() != nullptr;
  const bool cmyk = job.src->IsCmyk();
  std::vector<KL_BYTE> table;
  if (bpp <= 8 && palette) table = PaletteBgr(job);
  const KL_INT32 bytes = bpp / 8;
  for (KL_INT32 row = 0; row < job.height; ++row) {
    const KL_BYTE* s = job.SrcRow(row);
    if (!s) continue;
    KL_BYTE* d = job.DestRow(row);
    if (bpp <= 8) {
      for (KL_INT32 x = 0; x < job.width; ++x, d += dest_bytes) {
        const KL_INT32 index = bpp == 1 ? Bit(s, job.left + x) : s[job.left + x];
        if (palette) {
          std::memcpy(d, table.data() + index * 3, 3);
        } else {
          const KL_BYTE level = static_cast<KL_BYTE>(bpp == 1 ? (index ? 255 : 0) : index);
          d[0] = d[1] = d[2] = level;
        }
      }
      continue;
    }
    s += static_cast<size_t>(job.left) * bytes;
    if (cmyk) {
      if (job.icc && dest_bytes == 3) {
        job.Translate(d, s, job.width);
        continue;
      }
      for (KL_INT32 x = 0; x < job.width; ++x, s += 4, d += dest_bytes) {
        if (job.icc)
          job.Translate(d, s, 1);
        else
          KL_CmykToRgbBytes(s[0], s[1], s[2], s[3], d[2], d[1], d[0]);
      }
      continue;
    }
    if (job.icc && dest_bytes == 3) {
      if (bytes == 3) {
        job.Translate(d, s, job.width);
      } else {
        // The first three bytes copied, then the row converted in place.
        for (KL_INT32 x = 0; x < job.width; ++x) std::memcpy(d + x * 3, s + x * 4, 3);
        job.Translate(d, d, job.width);
      }
      continue;
    }
    if (!job.icc) {
      CopyColourBytes(d, s, job.width, bytes, dest_bytes);
      continue;
    }
    for (KL_INT32 x = 0; x < job.width; ++x, s += bytes, d += dest_bytes) job.Translate(d, s, 1);
  }
  return true;
}

// An RGB palette entry (blue, green, red bytes) as a CMYK value through the
// transform.
inline KL_UINT32 RgbToCmykValue(const Job& job, KL_UINT32 argb) {
  const KL_BYTE in[3] = {static_cast<KL_BYTE>(argb), static_cast<KL_BYTE>(argb >> 8),
                         static_cast<KL_BYTE>(argb >> 16)};
  KL_BYTE out[4] = {0, 0, 0, 0};
  job.Translate(out, in, 1);
  return static_cast<KL_UINT32>(out[0]) << 24 | out[1] << 16 | out[2] << 8 | out[3];
}

// Destinations with an 8-bit palette (0x008, 0x208, 0x408, 0x608).
bool ToPalette(const Job& job, bool dest_cmyk, std::unique_ptr<KL_UINT32, KL_FreeDeleter>& out) {
  const KL_INT32 bpp = job.src->GetBPP();
  const KL_UINT32* palette = job.src->GetPalette();
  const bool src_cmyk = job.src->IsCmyk();
  if (bpp == 8 && !palette) return ToGray(job);
  if (bpp == 1 && !palette) return false;
  out.reset(static_cast<KL_UINT32*>(KL_AllocArray(256, sizeof(KL_UINT32))));
  if (!out) return false;
  std::memset(out.get(), 0, 256 * sizeof(KL_UINT32));
  KL_UINT32* colors = out.get();

  if (bpp <= 8) {
    const KL_INT32 entries = 1 << bpp;
    if (dest_cmyk) {
      if (!src_cmyk && !job.icc) return false;
      for (KL_INT32 i = 0; i < entries; ++i)
        colors[i] = src_cmyk ? palette[i] : RgbToCmykValue(job, palette[i]);
    } else if (src_cmyk) {
      const std::vector<KL_BYTE> bgr = PaletteBgr(job);
      for (KL_INT32 i = 0; i < entries; ++i)
        colors[i] = 0xFF000000u | bgr[i * 3 + 2] << 16 | bgr[i * 3 + 1] << 8 | bgr[i * 3];
    } else {
      std::copy(palette, palette + entries, colors);
    }
    for (KL_INT32 row = 0; row < job.height; ++row) {
      const KL_BYTE* s = job.SrcRow(row);
      if (!s) continue;
      KL_BYTE* d = job.DestRow(row);
      for (KL_INT32 x = 0; x < job.width; ++x)
        d[x] = bpp == 1 ? Bit(s, job.left + x) : s[job.left + x];
    }
    return true;
  }
  if (src_cmyk) {
    if (dest_cmyk) return false;
    // Through 24-bit RGB first.
    KL_RECT clip{job.left, job.top, job.left + job.width, job.top + job.height};
    std::unique_ptr<CKL_Bitmap> rgb(job.src->CloneConvert(KL_DIB_Rgb, &clip, job.transform));
    if (!rgb) return false;
    Job inner = job;
    inner.src = rgb.get();
    inner.left = inner.top = 0;
    inner.icc = nullptr;
    inner.transform = nullptr;
    return ToPalette(inner, dest_cmyk, out);
  }
  if (dest_cmyk && !job.icc) return false;
  CKL_PaletteBuilder builder;
  if (!builder.Build(job.src, 1)) return false;
  for (KL_INT32 i = 0; i < 256; ++i) {
    const KL_UINT32 color = builder.GetPalette()[i];
    if (dest_cmyk) {
      colors[i] = RgbToCmykValue(job, color);
    } else if (job.icc) {
      const KL_BYTE in[3] = {static_cast<KL_BYTE>(color), static_cast<KL_BYTE>(color >> 8),
                             static_cast<KL_BYTE>(color >> 16)};
      KL_BYTE bgr[3] = {0, 0, 0};
      job.Translate(bgr, in, 1);
      colors[i] = 0xFF000000u | bgr[2] << 16 | bgr[1] << 8 | bgr[0];
    } else {
      colors[i] = color;
    }
  }
  const KL_INT32 bytes = bpp / 8;
  for (KL_INT32 row = 0; row < job.height; ++row) {
    const KL_BYTE* s = job.SrcRow(row);
    if (!s) continue;
    s += static_cast<size_t>(job.left) * bytes;
    KL_BYTE* d = job.DestRow(row);
    for (KL_INT32 x = 0; x < job.width; ++x, s += bytes) d[x] = builder.IndexOf(s[0], s[1], s[2]);
  }
  return true;
}

// Destination 32-bit CMYK (0x420, 0x620).
bool ToCmyk(const Job& job) {
  const KL_INT32 bpp = job.src->GetBPP();
  const KL_UINT32* palette = job.src->GetPalette();
  const bool src_cmyk = job.src->IsCmyk();
  std::array<KL_UINT32, 256> values{};
  if (bpp <= 8 && palette) {
    if (!src_cmyk && !job.icc) return false;
    for (KL_INT32 i = 0; i < (1 << bpp); ++i)
      values[i] = src_cmyk ? palette[i] : RgbToCmykValue(job, palette[i]);
  }
  if (bpp > 8 && !src_cmyk && !job.icc) return false;
  const KL_INT32 bytes = bpp / 8;
  for (KL_INT32 row = 0; row < job.height; ++row) {
    const KL_BYTE* s = job.SrcRow(row);
    if (!s) continue;
    KL_BYTE* d = job.DestRow(row);
    if (bpp <= 8) {
      for (KL_INT32 x = 0; x < job.width; ++x, d += 4) {
        const KL_INT32 index = bpp == 1 ? Bit(s, job.left + x) : s[job.left + x];
        if (palette) {
          for (int k = 0; k < 4; ++k) d[k] = static_cast<KL_BYTE>(values[index] >> (24 - 8 * k));
        } else {
          d[0] = d[1] = d[2] = 0;
          d[3] = static_cast<KL_BYTE>(bpp == 1 ? (index ? 0 : 255) : 255 - index);
        }
      }
      continue;
    }
    s += static_cast<size_t>(job.left) * bytes;
    if (src_cmyk) {
      if (job.icc)
        job.Translate(d, s, job.width);
      else
        std::memcpy(d, s, static_cast<size_t>(job.width) * 4);
    } else if (bytes == 3) {
      job.Translate(d, s, job.width);
    } else {
      for (KL_INT32 x = 0; x < job.width; ++x) job.Translate(d + x * 4, s + x * 4, 1);
    }
  }
  return true;
}

}  // namespace convertbuffer_detail

bool KL_ConvertBuffer(KL_INT32 dest_format, KL_BYTE* dest_buf, KL_INT32 dest_pitch, KL_INT32 width,
                      KL_INT32 height, const CKL_DIBSource* src, KL_INT32 src_left,
                      KL_INT32 src_top, KL_UINT32** out_palette, CKL_IccTransform* icc_transform) {
  using namespace convertbuffer_detail;
  if (out_palette) *out_palette = nullptr;
  if (!dest_buf || !src || width <= 0 || height <= 0) return false;
  const KL_INT32 src_bpp = src->GetBPP();
  if (src_bpp != 1 && src_bpp != 8 && src_bpp != 24 && src_bpp != 32) return false;
  if (src_bpp == 24 && src->IsCmyk()) return false;
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  IKL_IccTranslator* icc = icc_transform && module ? module->GetIccTranslator() : nullptr;
  const Job job{dest_buf, dest_pitch, width,
                height,   src,        src_left,
                src_top,  icc,        icc ? icc_transform : nullptr};
  std::unique_ptr<KL_UINT32, KL_FreeDeleter> palette;
  bool ok;
  switch (dest_format) {
    case KL_DIB_8bppMask:
      ok = ToGray(job);
      break;
    case KL_DIB_8bppRgb:
    case KL_DIB_8bppRgba:
      ok = ToPalette(job, false, palette);
      break;
    case KL_DIB_8bppCmyk:
    case KL_DIB_8bppCmyka:
      if (src_bpp == 32 && src->IsCmyk()) return false;
      ok = ToPalette(job, true, palette);
      break;
    case KL_DIB_Rgb:
    case KL_DIB_Rgba:
      ok = ToRgb(job, 3);
      break;
    case KL_DIB_Rgb32:
    case KL_DIB_Argb:
      ok = ToRgb(job, 4);
      break;
    case KL_DIB_Cmyk:
    case KL_DIB_Cmyka:
      ok = ToCmyk(job);
      break;
    default:
      return false;
  }
  if (!ok) return false;
  if (out_palette) *out_palette = palette.release();
  return true;
}
