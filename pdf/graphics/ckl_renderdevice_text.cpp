// Text output of the render device: glyph runs composed from cached glyph
// bitmaps (mono, grey or LCD sub-pixel), and glyph outlines filled as paths.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphcache.h"
#include "pdf/graphics/ckl_glyphpos.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "pdf/graphics/internal/rowcompositor_kernels.h"
#include "pdf/graphics/kl_composite.h"

namespace ckl_renderdevice_text_detail {

// Substitution-record flags that stand for a face when choosing outlines
// and LCD rendering for a faceless font.
constexpr KL_DWORD kSubstFlagOutlines = 0x04;
constexpr KL_DWORD kSubstFlagLcd = 0x08;

constexpr KL_INT32 kTextFlagLcd = 1;
constexpr KL_INT32 kTextFlagBgr = 2;
constexpr KL_INT32 kTextFlagNoDeviceText = 4;

// Glyphs larger than this (device pixels) are filled as outlines.
constexpr KL_FLOAT kMaxBitmapGlyph = 50;

CKL_FontCache* ResolveCache(CKL_FontCache* cache) {
  if (cache) return cache;
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  return module ? module->GetFontCache() : nullptr;
}

// ORs a 1-bit glyph into the 1-bit run mask at (dest_x, dest_y): glyphs
// whose boxes overlap (kerning, italics, accents) keep all their ink.
void OrMonoGlyph(CKL_Bitmap& mask, const CKL_Bitmap& glyph, KL_INT32 dest_x, KL_INT32 dest_y) {
  const KL_INT32 width = glyph.GetWidth();
  const KL_INT32 height = glyph.GetHeight();
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_INT32 y = dest_y + row;
    if (y < 0 || y >= mask.GetHeight()) continue;
    const KL_BYTE* src = glyph.GetScanline(row);
    KL_BYTE* dest = const_cast<KL_BYTE*>(mask.GetScanline(y));
    for (KL_INT32 col = 0; col < width; ++col) {
      if (!(src[col / 8] >> (7 - col % 8) & 1)) continue;
      const KL_INT32 x = dest_x + col;
      if (x < 0 || x >= mask.GetWidth()) continue;
      dest[x / 8] |= static_cast<KL_BYTE>(0x80 >> (x % 8));
    }
  }
}

// Asks for the run box's rows ahead of their blending: fetched together,
// the rows' cache misses overlap instead of stalling the glyphs one row at
// a time.
void PrefetchRows(const KL_BYTE* rows, KL_INT32 pitch, size_t row_bytes, KL_INT32 height) {
  constexpr size_t kLine = 64;
  for (KL_INT32 y = 0; y < height; ++y) {
    const KL_BYTE* row = rows + static_cast<ptrdiff_t>(y) * pitch;
    for (size_t at = 0; at < row_bytes + kLine; at += kLine)
      __builtin_prefetch(row + std::min(at, row_bytes - 1), 1);
  }
}

// Pixels an opaque LCD row blends at once.
constexpr KL_INT32 kLcdChunk = 32;

#if defined(__SSE2__)
// (w x c + (255 - w) x d) / 255 in 16-bit lanes; with kBlack, c is 0 and
// its product is left out. The sums stay below 65281, so the division as
// (v + 1 + (v >> 8)) >> 8 is exact.
template <bool kBlack>
inline __m128i BlendLanes(__m128i d, __m128i w, __m128i c) {
  __m128i v = _mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), w), d);
  if constexpr (!kBlack) v = _mm_add_epi16(_mm_mullo_epi16(w, c), v);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)),
                        8);
}

template <bool kBlack>
inline __m128i Blend16(const KL_BYTE* dest, const KL_BYTE* weight, const KL_BYTE* colour) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest));
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight));
  const __m128i c = kBlack ? zero : _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour));
  return _mm_packus_epi16(BlendLanes<kBlack>(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(w, zero),
                                             _mm_unpacklo_epi8(c, zero)),
                          BlendLanes<kBlack>(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(w, zero),
                                             _mm_unpackhi_epi8(c, zero)));
}

template <bool kBlack>
inline __m128i Blend8(const KL_BYTE* dest, const KL_BYTE* weight, const KL_BYTE* colour) {
  const __m128i zero = _mm_setzero_si128();
  auto lanes = [&](const KL_BYTE* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  };
  const __m128i v = BlendLanes<kBlack>(lanes(dest), lanes(weight), kBlack ? zero : lanes(colour));
  return _mm_packus_epi16(v, v);
}
#endif

// dest[i] = (weight[i] x colour[i] + (255 - weight[i]) x dest[i]) / 255 for
// count bytes: a weight of 0 keeps the byte, 255 gives the colour. kBlack:
// every colour byte is 0 (colour is not read), the commonest text colour,
// which saves the colour's product. Inlined into the row loops: a glyph row
// is two or three blocks, and a call per row cost as much as its blending.
template <bool kBlack>
[[gnu::always_inline]] inline void BlendBytesToward(KL_BYTE* dest, const KL_BYTE* weight,
                                                    const KL_BYTE* colour, KL_INT32 count) {
#if defined(__SSE2__)
  // A row that is not a whole number of blocks ends with a block that
  // overlaps the one before it; it is blended from the bytes as they were
  // and stored last, so each byte is blended once.
  if (count >= 16) {
    const KL_INT32 tail = count - 16;
    const __m128i last = Blend16<kBlack>(dest + tail, weight + tail, colour + tail);
    for (KL_INT32 i = 0; i < tail; i += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i),
                       Blend16<kBlack>(dest + i, weight + i, colour + i));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + tail), last);
    return;
  }
  if (count >= 8) {
    const KL_INT32 tail = count - 8;
    const __m128i first = Blend8<kBlack>(dest, weight, colour);
    const __m128i last = Blend8<kBlack>(dest + tail, weight + tail, colour + tail);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dest), first);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + tail), last);
    return;
  }
#endif
  for (KL_INT32 i = 0; i < count; ++i) {
    const int k = weight[i];
    const int c = kBlack ? 0 : colour[i];
    dest[i] = static_cast<KL_BYTE>((k * c + (255 - k) * dest[i]) / 255);
  }
}

// A packed 24-bit row's pixels from col up to end_col, each byte toward its
// colour (colours: kLcdChunk pixels of it) by its weight in memory order, a
// chunk at a time. Inlined into the glyph's row loop like the blend itself:
// a call per row kept the blend's constants out of registers.
template <bool kBlack>
[[gnu::always_inline]] inline void BlendRowFrom(KL_INT32 col, KL_INT32 end_col,
                                                const KL_BYTE* colours, KL_BYTE* pixel,
                                                const KL_BYTE* weights) {
  while (col < end_col) {
    const KL_INT32 count = std::min(end_col - col, kLcdChunk);
    BlendBytesToward<kBlack>(pixel, weights, colours, 3 * count);
    col += count;
    pixel += 3 * count;
    weights += 3 * count;
  }
}

// The rows of a glyph in memory order (ordered_row bytes apart, from the
// first column that lands) over the work bitmap's rows (pitch apart), one
// blend a row where the glyph is no wider than a chunk, as text almost
// always is.
template <bool kBlack>
void BlendOrderedRows(KL_BYTE* pixel_row, ptrdiff_t pitch, const KL_BYTE* weight_row,
                      size_t ordered_row, KL_INT32 rows, KL_INT32 first_col, KL_INT32 end_col,
                      const KL_BYTE* colours) {
  if (end_col - first_col <= kLcdChunk) {
    const KL_INT32 count = 3 * (end_col - first_col);
    for (KL_INT32 row = 0; row < rows; ++row, pixel_row += pitch, weight_row += ordered_row)
      BlendBytesToward<kBlack>(pixel_row, weight_row, colours, count);
    return;
  }
  for (KL_INT32 row = 0; row < rows; ++row, pixel_row += pitch, weight_row += ordered_row)
    BlendRowFrom<kBlack>(first_col, end_col, colours, pixel_row, weight_row);
}

// What an LCD run's glyphs share: the colour and how it blends into the
// work bitmap's pixels, worked out once a run instead of once a glyph.
struct LcdPaint {
  LcdPaint(const CKL_Bitmap& work, KL_UINT32 argb, bool bgr)
      : alpha(static_cast<int>(argb >> 24)),
        bytes(work.GetBPP() / 8),
        set_alpha(work.HasAlpha()),
        bgr(bgr),
        // Memory order of a pixel: blue, green, red (, alpha). The first
        // sample drives red, or blue on B, G, R screens.
        channel_of_sample{bgr ? 0 : 2, 1, bgr ? 2 : 0},
        colour_of_channel{static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                          static_cast<int>(argb >> 16 & 0xFF)},
        opaque(alpha == 255),
        // An opaque colour over packed 24-bit pixels blends whole rows a
        // chunk at a time: every byte by its sample's weight, the pixels
        // without coverage (weight 0) and with full coverage (the colour)
        // included.
        whole_rows(opaque && bytes == 3 && !set_alpha),
        black(whole_rows && !bgr && (argb & 0xFFFFFF) == 0) {
    if (!whole_rows || black) return;
    for (KL_INT32 p = 0; p < kLcdChunk; ++p) {
      colours[3 * p] = static_cast<KL_BYTE>(colour_of_channel[0]);
      colours[3 * p + 1] = static_cast<KL_BYTE>(colour_of_channel[1]);
      colours[3 * p + 2] = static_cast<KL_BYTE>(colour_of_channel[2]);
    }
  }

  int alpha;
  KL_INT32 bytes;
  bool set_alpha;
  bool bgr;
  int channel_of_sample[3];
  int colour_of_channel[3];
  bool opaque;
  bool whole_rows;
  // whole_rows in black on R, G, B screens: the rows blend in memory
  // order leaving the colour's product out, so colours is not made.
  bool black;
  // whole_rows but not black: kLcdChunk pixels of the colour in memory
  // order.
  KL_BYTE colours[3 * kLcdChunk];
};

// The indexes [first, end) of a glyph's columns or rows (count of them, the
// first at `at`) that land inside the bitmap's `limit`.
struct Landing {
  KL_INT32 first;
  KL_INT32 end;
};

Landing LandingOf(KL_INT32 at, KL_INT64 count, KL_INT64 limit) {
  return {static_cast<KL_INT32>(std::max<KL_INT64>(0, -KL_INT64{at})),
          static_cast<KL_INT32>(std::min<KL_INT64>(count, limit - at))};
}

// Paints paint's colour through an LCD glyph (three samples a pixel,
// weighed by glyph.lcd_weights_) into the 24- or 32-bit work bitmap paint
// was made for, the glyph's first pixel at (dest_x, dest_y).
void CompositeLcdGlyph(CKL_Bitmap& work, const LcdPaint& paint, const CKL_GlyphBitmap& glyph,
                       KL_INT32 dest_x, KL_INT32 dest_y, KL_FLOAT origin_x) {
  const CKL_Bitmap& coverage = glyph.bitmap_;
  if (!glyph.HasLcdWeights()) {
    // A glyph not made by the glyph cache: weigh its samples here.
    CKL_GlyphBitmap weighed;
    if (!weighed.bitmap_.Copy(&coverage)) return;
    weighed.MakeLcdWeights();
    CompositeLcdGlyph(work, paint, weighed, dest_x, dest_y, origin_x);
    return;
  }
  const int alpha = paint.alpha;
  const KL_INT32 bytes = paint.bytes;
  const bool set_alpha = paint.set_alpha;
  const KL_INT32 samples = coverage.GetWidth();
  const KL_INT32 pixels = samples / 3;
  // A glyph placed beyond the 32-bit range (or at NaN) misses the bitmap
  // whatever its phase; the cast is taken only inside the range.
  const KL_FLOAT scaled_x = origin_x * 3;
  KL_INT32 phase = scaled_x > -2147483648.0f && scaled_x < 2147483648.0f
                       ? static_cast<KL_INT32>(scaled_x) % 3
                       : 0;
  if (phase < 0) phase = 2;
  const int* channel_of_sample = paint.channel_of_sample;
  const int* colour_of_channel = paint.colour_of_channel;
  const int c0 = channel_of_sample[0], c1 = channel_of_sample[1], c2 = channel_of_sample[2];
  const int colour0 = colour_of_channel[c0], colour1 = colour_of_channel[c1],
            colour2 = colour_of_channel[c2];
  // The glyph's columns that land inside the bitmap; a sample past the last
  // whole pixel is never read (3 x pixels - 1 - phase < samples).
  const auto [first_col, end_col] = LandingOf(dest_x, pixels, work.GetWidth());
  if (first_col >= end_col) return;
  const KL_BYTE* weight_rows = glyph.lcd_weights_.data();
  KL_BYTE* work_rows = work.GetBuffer();
  if (!coverage.GetBuffer() || !work_rows) return;
  // A weight of 0 leaves a channel as it is, (255 x old) / 255, so each
  // pixel with any coverage blends all three channels without a test; most
  // pixels of a glyph have none and are passed over whole. Only coverage 0
  // weighs 0 and only full coverage 255.
  // An opaque colour weighs each sample by its gamma value as it is.
  const bool opaque = paint.opaque;
  auto weight = [&](int w) { return opaque ? w : w * alpha / 255; };
  auto blend = [](KL_BYTE* value, int k, int colour) {
    *value = static_cast<KL_BYTE>((k * colour + (255 - k) * *value) / 255);
  };
  const bool whole_rows = paint.whole_rows;
  const bool bgr = paint.bgr;
  const KL_BYTE* colours = paint.colours;
  // On R, G, B screens the glyph's rows in memory order at this phase,
  // where the cache made them: a row is then one blend, its first pixel's
  // missing samples weighing 0.
  const size_t ordered_row = 3 * static_cast<size_t>(pixels);
  const KL_BYTE* ordered_rows = whole_rows && !bgr ? glyph.LcdRgbWeights(phase) : nullptr;
  // The glyph's rows that land inside the bitmap, and where the first one
  // starts: the rows then step by their pitches, with no test a row.
  const auto [first_row, end_row] = LandingOf(dest_y, coverage.GetHeight(), work.GetHeight());
  if (first_row >= end_row) return;
  const ptrdiff_t pitch = work.GetPitch();
  KL_BYTE* pixel_row = work_rows + static_cast<ptrdiff_t>(dest_y + first_row) * pitch +
                       static_cast<ptrdiff_t>(dest_x + first_col) * bytes;
  if (ordered_rows) {
    const KL_BYTE* weight_row =
        ordered_rows + static_cast<size_t>(first_row) * ordered_row + 3 * first_col;
    if (paint.black) {
      BlendOrderedRows<true>(pixel_row, pitch, weight_row, ordered_row, end_row - first_row,
                             first_col, end_col, colours);
    } else {
      BlendOrderedRows<false>(pixel_row, pitch, weight_row, ordered_row, end_row - first_row,
                              first_col, end_col, colours);
    }
    return;
  }
  for (KL_INT32 row = first_row; row < end_row; ++row, pixel_row += pitch) {
    const KL_BYTE* src = weight_rows + static_cast<size_t>(row) * samples;
    KL_BYTE* pixel = pixel_row;
    KL_INT32 col = first_col;
    if (col == 0 && phase > 0) {
      // The first pixel's leading samples lie before the glyph's first.
      for (int i = phase; i < 3; ++i)
        blend(pixel + channel_of_sample[i], weight(src[i - phase]),
              colour_of_channel[channel_of_sample[i]]);
      if (set_alpha) pixel[3] = 255;
      ++col;
      pixel += bytes;
    }
    const KL_BYTE* sample = src + 3 * col - phase;
    if (whole_rows) {
      // On B, G, R screens the samples' weights are already in memory order.
      BlendRowFrom<false>(col, end_col, colours, pixel, sample);
      continue;
    }
    for (; col < end_col; ++col, pixel += bytes, sample += 3) {
      if (opaque && (sample[0] & sample[1] & sample[2]) == 255) {
        // Full coverage of an opaque colour: the colour itself.
        pixel[c0] = static_cast<KL_BYTE>(colour0);
        pixel[c1] = static_cast<KL_BYTE>(colour1);
        pixel[c2] = static_cast<KL_BYTE>(colour2);
      } else if (sample[0] | sample[1] | sample[2]) {
        blend(pixel + c0, weight(sample[0]), colour0);
        blend(pixel + c1, weight(sample[1]), colour1);
        blend(pixel + c2, weight(sample[2]), colour2);
      }
      if (set_alpha) pixel[3] = 255;
    }
  }
}

// Paints an opaque colour (blue, green, red) through a grey glyph's
// coverage into packed 24-bit rows, the glyph's first pixel at (dest_x,
// dest_y): each covered pixel as Normal compositing paints a byte mask, the
// colour itself where the coverage is full. Text on a page is mostly this,
// and the general compositor's set-up and dispatch cost more than the
// painting.
void CompositeGreyGlyph(CKL_Bitmap& work, const CKL_Bitmap& coverage, KL_INT32 dest_x,
                        KL_INT32 dest_y, const KL_BYTE (&colour)[3]) {
  const auto [first_col, end_col] = LandingOf(dest_x, coverage.GetWidth(), work.GetWidth());
  const auto [first_row, end_row] = LandingOf(dest_y, coverage.GetHeight(), work.GetHeight());
  KL_BYTE* work_rows = work.GetBuffer();
  if (first_col >= end_col || first_row >= end_row || !work_rows) return;
  const ptrdiff_t pitch = work.GetPitch();
  KL_BYTE* pixel_row = work_rows + static_cast<ptrdiff_t>(dest_y + first_row) * pitch +
                       static_cast<ptrdiff_t>(dest_x + first_col) * 3;
  for (KL_INT32 row = first_row; row < end_row; ++row, pixel_row += pitch) {
    const KL_BYTE* mask = coverage.GetScanline(row);
    if (!mask) continue;
    rowcompositor_masks_detail::PaintByteMaskRgb(pixel_row, 3, mask + first_col, nullptr,
                                                 end_col - first_col, 255, colour);
  }
}

}  // namespace ckl_renderdevice_text_detail

bool CKL_RenderDevice::DrawNormalText(KL_INT32 char_count, const CKL_TextCharPos* char_pos,
                                      CKL_Font* font, CKL_FontCache* cache, KL_FLOAT font_size,
                                      const CKL_Matrix* text_matrix, KL_UINT32 color,
                                      KL_INT32 text_flags, KL_INT32 alpha_flag,
                                      CKL_IccTransform* icc_transform) {
  using namespace ckl_renderdevice_text_detail;
  if (!driver_ || !font) return false;
  if (char_count <= 0 || !char_pos) return true;
  if (device_class_ != KL_DEVICE_DISPLAY) {
    if (!(text_flags & kTextFlagNoDeviceText) &&
        driver_->DrawDeviceText(char_count, char_pos, font, cache, text_matrix, font_size, color,
                                alpha_flag, icc_transform)) {
      return true;
    }
    const KL_UINT32 alpha =
        (alpha_flag >> 8 & 0xFF) ? static_cast<KL_UINT32>(alpha_flag & 0xFF) : color >> 24;
    if (alpha < 255) return false;
  }
  CKL_Matrix glyph_matrix;
  if (text_matrix) glyph_matrix = *text_matrix;
  glyph_matrix.Scale(font_size, -font_size);
  const CKL_SubstFont* subst = font->GetSubstFont();
  const KL_DWORD subst_flags = subst ? subst->flags_ : 0;
  if ((font->GetFace() || (subst_flags & kSubstFlagOutlines)) &&
      (std::fabs(glyph_matrix.a) + std::fabs(glyph_matrix.b) > kMaxBitmapGlyph ||
       (device_class_ == KL_DEVICE_PRINTER && !driver_->IsPSPrintDriver()))) {
    return DrawTextPath(char_count, char_pos, font, cache, font_size, text_matrix, nullptr, nullptr,
                        color, 0, nullptr, KL_FILL_NONE, alpha_flag, icc_transform);
  }
  KL_INT32 mode = KL_GLYPH_AA_MONO;
  if (device_class_ == KL_DEVICE_DISPLAY && bpp_ > 1) {
    // Sub-pixels only sharpen the stems of text on a level baseline: on
    // a turned line (a rotated page) they fall across the glyphs' other
    // strokes and show as colour fringes, so such text is smoothed grey.
    const KL_FLOAT level = std::fabs(glyph_matrix.a) + std::fabs(glyph_matrix.d);
    const bool upright =
        std::fabs(glyph_matrix.b) + std::fabs(glyph_matrix.c) <= level * KL_FLOAT{1e-4};
    if ((font->GetFace() || (subst_flags & kSubstFlagLcd)) && (text_flags & kTextFlagLcd) &&
        upright && bpp_ >= 16 &&
        !(render_caps_ & (KL_RENDER_ALPHA_OUTPUT | KL_RENDER_CMYK_OUTPUT))) {
      mode = KL_GLYPH_AA_LCD;
    } else {
      mode = KL_GLYPH_AA_GREY;
    }
  }
  CKL_FontCache* font_cache = ResolveCache(cache);
  CKL_GlyphCache* glyph_cache = font_cache ? font_cache->GetGlyphCache(font) : nullptr;
  // A font with neither a face nor a substitution record has no glyphs.
  if (!glyph_cache) return true;

  std::vector<CKL_GlyphPos> glyphs(static_cast<size_t>(char_count));
  for (KL_INT32 i = 0; i < char_count; ++i) {
    const CKL_TextCharPos& cp = char_pos[i];
    CKL_GlyphPos& gp = glyphs[static_cast<size_t>(i)];
    KL_FLOAT x = cp.origin_x, y = cp.origin_y;
    if (text_matrix) text_matrix->TransformPoint(x, y);
    gp.fx = x;
    gp.fy = y;
    gp.origin_x = KL_GlyphOriginFloor(x);
    gp.origin_y = KL_GlyphOriginRound(y);
  }
  glyph_cache->LoadGlyphBitmaps(font, char_pos, char_count, glyph_matrix, mode, glyphs.data());
  KL_RECT box = KL_GetGlyphsBBox(glyphs.data(), char_count, mode);
  box.Intersect(clip_box_);
  const KL_INT32 width = box.right - box.left;
  const KL_INT32 height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return true;

  if (mode == KL_GLYPH_AA_MONO) {
    CKL_Bitmap mask;
    if (!mask.Create(width, height, KL_DIB_1bppMask)) return false;
    mask.Clear(0);
    for (const CKL_GlyphPos& gp : glyphs) {
      if (!gp.glyph) continue;
      OrMonoGlyph(mask, gp.glyph->bitmap_, gp.origin_x + gp.glyph->left_ - box.left,
                  gp.origin_y - gp.glyph->top_ - box.top);
    }
    return SetBitMask(&mask, box.left, box.top, color, alpha_flag, icc_transform);
  }

  CKL_Bitmap work;
  KL_UINT32 argb = 0;
  if (mode == KL_GLYPH_AA_LCD) KL_ColorToArgb(argb, color, alpha_flag | (1 << 24), icc_transform);
  // Grey text goes through a copy of the run's box only to read it back:
  // where that copy would be an opaque 24-bit bitmap like the device's own,
  // the device's rows serve as well.
  const bool grey_direct =
      mode == KL_GLYPH_AA_GREY && (render_caps_ & KL_RENDER_GET_BITS) &&
      !(render_caps_ & (KL_RENDER_ALPHA_OUTPUT | KL_RENDER_CMYK_OUTPUT | KL_RENDER_BYTE_MASK));
  CKL_Bitmap* target =
      (mode == KL_GLYPH_AA_LCD || grey_direct) && bpp_ != 8 ? driver_->GetCopyTarget() : nullptr;
  if (target && target->GetFormat() == KL_DIB_Rgb && box.left >= 0 && box.top >= 0 &&
      box.right <= target->GetWidth() && box.bottom <= target->GetHeight()) {
    // The run's box of the device's own rows: the glyphs blend there as
    // they would over a copy that went back unchanged around them.
    KL_BYTE* rows = target->GetBuffer() + static_cast<size_t>(box.top) * target->GetPitch() +
                    static_cast<size_t>(box.left) * 3;
    if (!work.Create(width, height, KL_DIB_Rgb, rows, target->GetPitch())) return false;
    PrefetchRows(rows, target->GetPitch(), static_cast<size_t>(width) * 3, height);
    std::optional<LcdPaint> lcd;
    if (mode == KL_GLYPH_AA_LCD) lcd.emplace(work, argb, (text_flags & kTextFlagBgr) != 0);
    // An opaque colour given as B, G, R bytes, with no colour transform,
    // paints grey glyphs directly.
    const bool plain_grey = mode == KL_GLYPH_AA_GREY && !icc_transform &&
                            !((alpha_flag >> 8) & 0xFF) && (color >> 24) == 0xFF;
    const KL_BYTE grey_colour[3] = {static_cast<KL_BYTE>(color), static_cast<KL_BYTE>(color >> 8),
                                    static_cast<KL_BYTE>(color >> 16)};
    for (const CKL_GlyphPos& gp : glyphs) {
      if (!gp.glyph) continue;
      const KL_INT32 dest_x = gp.origin_x + gp.glyph->left_ - box.left;
      const KL_INT32 dest_y = gp.origin_y - gp.glyph->top_ - box.top;
      if (lcd) {
        CompositeLcdGlyph(work, *lcd, *gp.glyph, dest_x, dest_y, gp.fx);
        continue;
      }
      const CKL_Bitmap& bitmap = gp.glyph->bitmap_;
      if (plain_grey && bitmap.GetFormat() == KL_DIB_8bppMask) {
        CompositeGreyGlyph(work, bitmap, dest_x, dest_y, grey_colour);
        continue;
      }
      if (!work.CompositeMask(dest_x, dest_y, bitmap.GetWidth(), bitmap.GetHeight(), &bitmap, color,
                              0, 0, 0, nullptr, false, alpha_flag, icc_transform)) {
        return false;
      }
    }
    return true;
  }
  if (bpp_ == 8) {
    if (!work.Create(width, height, KL_DIB_8bppMask)) return false;
  } else if (!CreateCompatibleBitmap(&work, width, height)) {
    return false;
  }
  if (work.HasAlpha() || work.IsAlphaMask()) {
    work.Clear(0);
    if (CKL_Bitmap* alpha_mask = work.GetAlphaMask()) alpha_mask->Clear(0);
  } else {
    work.Clear(0xFFFFFFFF);
    if (!GetDIBits(&work, box.left, box.top)) return false;
  }
  std::optional<LcdPaint> lcd;
  if (mode == KL_GLYPH_AA_LCD) lcd.emplace(work, argb, (text_flags & kTextFlagBgr) != 0);
  for (const CKL_GlyphPos& gp : glyphs) {
    if (!gp.glyph) continue;
    const CKL_Bitmap& bitmap = gp.glyph->bitmap_;
    const KL_INT32 dest_x = gp.origin_x + gp.glyph->left_ - box.left;
    const KL_INT32 dest_y = gp.origin_y - gp.glyph->top_ - box.top;
    if (lcd) {
      CompositeLcdGlyph(work, *lcd, *gp.glyph, dest_x, dest_y, gp.fx);
    } else if (!work.CompositeMask(dest_x, dest_y, bitmap.GetWidth(), bitmap.GetHeight(), &bitmap,
                                   color, 0, 0, 0, nullptr, false, alpha_flag, icc_transform)) {
      return false;
    }
  }
  if (work.IsAlphaMask()) {
    return SetBitMask(&work, box.left, box.top, color, alpha_flag, icc_transform);
  }
  SetDIBits(&work, box.left, box.top, 0, nullptr);
  return true;
}

bool CKL_RenderDevice::DrawTextPath(KL_INT32 char_count, const CKL_TextCharPos* char_pos,
                                    CKL_Font* font, CKL_FontCache* cache, KL_FLOAT font_size,
                                    const CKL_Matrix* text_matrix, const CKL_Matrix* user_matrix,
                                    const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                                    KL_UINT32 stroke_color, CKL_PathData* clip_path,
                                    KL_INT32 fill_mode, KL_INT32 alpha_flag,
                                    CKL_IccTransform* icc_transform) {
  using namespace ckl_renderdevice_text_detail;
  if (!font) return false;
  if (char_count <= 0 || !char_pos) return true;
  CKL_FontCache* font_cache = ResolveCache(cache);
  CKL_GlyphCache* glyph_cache = font_cache ? font_cache->GetGlyphCache(font) : nullptr;
  if (!glyph_cache) return true;
  const bool cmyk = (alpha_flag >> 8 & 0xFF) != 0;
  const bool has_fill = cmyk ? (alpha_flag & 0xFF) != 0 : fill_color != 0;
  const bool has_stroke = cmyk ? (alpha_flag >> 16 & 0xFF) != 0 : stroke_color != 0;
  for (KL_INT32 i = 0; i < char_count; ++i) {
    const CKL_TextCharPos& cp = char_pos[i];
    CKL_Matrix matrix;
    if (cp.glyph_adjust) {
      matrix.Set(cp.adjust_matrix[0], cp.adjust_matrix[1], cp.adjust_matrix[2], cp.adjust_matrix[3],
                 0, 0);
    }
    matrix.Concat(font_size, 0, 0, font_size, cp.origin_x, cp.origin_y);
    if (text_matrix) matrix.Concat(*text_matrix);
    const CKL_PathData* path = glyph_cache->LoadGlyphPath(font, cp.glyph_index, cp.font_char_width);
    if (!path) continue;
    CKL_PathData copy;
    if (!copy.Append(path, &matrix)) return false;
    if (has_fill || has_stroke) {
      KL_INT32 mode = fill_mode | KL_FILL_ZEROAREA;
      if (has_fill) mode |= KL_FILL_WINDING;
      if (!DrawPath(&copy, user_matrix, graph_state, fill_color, stroke_color, mode, alpha_flag,
                    icc_transform)) {
        return false;
      }
    }
    if (clip_path) clip_path->Append(&copy, user_matrix);
  }
  return true;
}
