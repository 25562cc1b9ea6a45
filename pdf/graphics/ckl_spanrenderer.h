// Writes the anti-aliased spans of a filled or stroked path into a bitmap:
// the colour is put into the bitmap's form once per path, then every span
// combines the coverage, the clip mask and the colour alpha and blends the
// colour into the pixels, with one writer per family of formats and one
// that composes against a knockout group's backdrop.
#ifndef PDF_GRAPHICS_CKL_SPANRENDERER_H_
#define PDF_GRAPHICS_CKL_SPANRENDERER_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_sharedbitmap.h"

class CKL_Bitmap;
class CKL_ClipRegion;
struct CKL_IccTransform;

class CKL_SpanRenderer {
 public:
  CKL_SpanRenderer();
  ~CKL_SpanRenderer();
  CKL_SpanRenderer(const CKL_SpanRenderer&) = delete;
  CKL_SpanRenderer& operator=(const CKL_SpanRenderer&) = delete;

  // bitmap, backdrop (may be null: no knockout) and clip_rgn (may be null:
  // the whole bitmap) are borrowed for the renderer's life. color is ARGB,
  // or CMYK when bits 8-15 of alpha_flag are set (the alpha then in bits
  // 0-7). False only for an ARGB colour on a CMYK bitmap without a usable
  // colour transform.
  bool Init(CKL_Bitmap* bitmap, const CKL_Bitmap* backdrop, const CKL_ClipRegion* clip_rgn,
            KL_UINT32 color, bool full_cover, bool rgb_byte_order, KL_INT32 alpha_flag,
            CKL_IccTransform* icc_transform);
  // One span of scan line y: length pixels from x with one coverage byte
  // each. Columns outside the clip box are left alone.
  void RenderSpan(KL_INT32 y, KL_INT32 x, KL_INT32 length, const KL_BYTE* covers);

  // A span as the writers see it: the destination row, the span's first
  // column and length, its coverage, the clip box's columns, the clip mask
  // row (indexed by column - clip left; null without mask) and the alpha
  // mask row (null without).
  struct Span {
    KL_BYTE* row;
    KL_INT32 bytes_per_pixel;  // 0 for 1-bit rows
    KL_INT32 left;
    KL_INT32 length;
    const KL_BYTE* covers;
    KL_INT32 clip_left;
    KL_INT32 clip_right;
    const KL_BYTE* clip_row;
    KL_BYTE* extra_alpha_row;
  };
  void CompositeSpan1bpp(const Span& span);
  void CompositeSpanGray(const Span& span);
  void CompositeSpanARGB(const Span& span);
  void CompositeSpanRGB(const Span& span);
  void CompositeSpanCMYK(const Span& span);
  void CompositeSpanKnockout(const Span& span, const KL_BYTE* backdrop_row, bool dest_has_alpha);

  // The colour as stored at full coverage (for tests): memory bytes.
  const KL_BYTE* GetDeviceColorBytes() const { return color_bytes_; }

 private:
  using Writer = void (CKL_SpanRenderer::*)(const Span&);

  // Source alpha of one column: coverage c, clip-mask byte m.
  KL_INT32 PlainAlpha(KL_INT32 c, const Span& span, KL_INT32 col) const;
  KL_INT32 CoverAlpha(KL_INT32 c, const Span& span, KL_INT32 col) const;
  void ColumnRange(const Span& span, KL_INT32& start, KL_INT32& end) const;
  // Blends columns start .. end of a span of kBytes-byte pixels that has no
  // clip mask and no alpha row, from p, its first column's pixel.
  template <KL_INT32 kBytes>
  void BlendRow(KL_BYTE* p, const KL_BYTE* covers, KL_INT32 start, KL_INT32 end,
                bool constant) const;

  KL_INT32 alpha_ = 0;
  KL_INT32 gray_ = 0;
  KL_BYTE color_bytes_[4] = {0, 0, 0, 0};  // B, G, R, A / R, G, B, A / C, M, Y, K
  KL_UINT32 device_color_ = 0;
  bool full_cover_ = false;
  bool rgb_byte_order_ = false;
  const CKL_Bitmap* backdrop_ = nullptr;
  KL_RECT clip_box_;
  CKL_SharedBitmapRef clip_mask_;
  CKL_Bitmap* bitmap_ = nullptr;
  const CKL_ClipRegion* clip_rgn_ = nullptr;
  Writer writer_ = nullptr;
  bool one_bit_index_ = false;  // the colour's index on a 1-bit bitmap
};

#endif  // PDF_GRAPHICS_CKL_SPANRENDERER_H_
