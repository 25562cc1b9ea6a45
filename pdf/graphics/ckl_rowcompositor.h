// Paints rows of a bitmap, or a colour through a mask, onto rows of another
// bitmap in software. Set up once per operation (Init), then fed one row at
// a time; each row operation picks the kernel for the combination of
// source, destination, blend mode, clip, byte order and ICC conversion.
//
// Pixel arithmetic (all integer, truncating; sa = source coverage, b =
// backdrop, ba = backdrop alpha, B = the blended value):
//  - destination without alpha: b becomes ((255 - sa) b + sa B) / 255;
//  - destination with alpha: a transparent backdrop takes the source colour
//    and alpha sa; otherwise na = ba + sa - ba sa / 255, r = sa 255 / na,
//    and b becomes ((255 - r) b + r s) / 255 for Normal, or (r w + (255 -
//    r) b) / 255 with w = ((255 - ba) s + ba B) / 255 for other modes;
//  - CMYK channels blend inverted (255 - blend(255 - b, 255 - s));
//  - 8-bit destinations work on gray levels (30 R + 59 G + 11 B) / 100; an
//    8-bit CMYK destination (0x408, 0x608) holds ink, 255 - gray: every row
//    operation, palette sources included, paints it in gray terms (the row
//    inverted around the kernel, or the mask colour prepared inverted), so a
//    palette colour and a mask of the same colour give the same byte, and an
//    8-bit CMYK source without palette copies onto it exactly.
#ifndef PDF_GRAPHICS_CKL_ROWCOMPOSITOR_H_
#define PDF_GRAPHICS_CKL_ROWCOMPOSITOR_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"

struct CKL_IccTransform;
class IKL_IccTranslator;

// Bits of the selection code of bitmap sources (more than 8 bits per pixel).
constexpr KL_INT32 KL_COMPOSITE_SRC_OPAQUE = 1;
constexpr KL_INT32 KL_COMPOSITE_DEST_OPAQUE = 2;
constexpr KL_INT32 KL_COMPOSITE_NORMAL = 4;
constexpr KL_INT32 KL_COMPOSITE_CLIP = 8;
constexpr KL_INT32 KL_COMPOSITE_SRC_CMYK = 16;
constexpr KL_INT32 KL_COMPOSITE_DEST_CMYK = 32;
constexpr KL_INT32 KL_COMPOSITE_ICC = 64;

class CKL_RowCompositor {
 public:
  CKL_RowCompositor();
  ~CKL_RowCompositor();
  CKL_RowCompositor(const CKL_RowCompositor&) = delete;
  CKL_RowCompositor& operator=(const CKL_RowCompositor&) = delete;

  // Prepares the compositor; called once. src_format is the source's format
  // code, 0x101 or 0x108 for a mask painted with mask_color (ARGB, or CMYK
  // when bits 8-15 of alpha_flag are set; then bits 0-7 are its alpha).
  // src_palette (borrowed for the call) is the palette of a 1- or 8-bit
  // source, or null for its default. has_clip: clip coverage rows will be
  // given. rgb_byte_order: the destination, 24- or 32-bit RGB, stores R, G,
  // B (and A) in that order. icc_transform (may be null) converts source
  // colours; it is used only when the graphics module has an ICC translator.
  // False, and nothing may be painted, for a 1-bit destination, an RGB or
  // palette source onto a CMYK destination without transform, an ARGB mask
  // colour onto a 32-bit CMYK destination without transform, or when memory
  // for the palette runs out.
  [[nodiscard]] bool Init(KL_INT32 dest_format, KL_INT32 src_format, const KL_UINT32* src_palette,
                          KL_UINT32 mask_color, KL_INT32 blend_type, bool has_clip,
                          bool rgb_byte_order = false, KL_INT32 alpha_flag = 0,
                          CKL_IccTransform* icc_transform = nullptr);

  // Row operations. Every row is valid for width pixels; clip_scan (one
  // coverage byte per pixel) is null when Init was told there is no clip;
  // src_extra_alpha and dest_extra_alpha are the rows of the separate alpha
  // masks (null for formats without one). A combination with no kernel, and
  // a row whose working buffer cannot be allocated, is left unchanged.

  // One row of a 24- or 32-bit RGB source.
  void CompositeRgbRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 width,
                       const KL_BYTE* clip_scan, const KL_BYTE* src_extra_alpha = nullptr,
                       KL_BYTE* dest_extra_alpha = nullptr);
  // One row of a 32-bit CMYK source (0x420, 0x620).
  void CompositeCmykRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 width,
                        const KL_BYTE* clip_scan, const KL_BYTE* src_extra_alpha = nullptr,
                        KL_BYTE* dest_extra_alpha = nullptr);
  // One row of a 1- or 8-bit source; src_left is the bit offset of the
  // first pixel of a 1-bit row (8-bit callers pass the advanced row and 0).
  void CompositePaletteRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 src_left,
                           KL_INT32 width, const KL_BYTE* clip_scan,
                           const KL_BYTE* src_extra_alpha = nullptr,
                           KL_BYTE* dest_extra_alpha = nullptr);
  // One row of an 8-bit mask painted with the mask colour.
  void CompositeByteMaskRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 width,
                            const KL_BYTE* clip_scan, KL_BYTE* dest_extra_alpha = nullptr);
  // One row of a 1-bit mask painted with the mask colour; src_left is the
  // bit index of the first pixel.
  void CompositeBitMaskRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 src_left,
                           KL_INT32 width, const KL_BYTE* clip_scan,
                           KL_BYTE* dest_extra_alpha = nullptr);

  KL_INT32 GetSelectionCode() const { return code_; }
  KL_INT32 GetSrcFormat() const { return src_format_; }
  KL_INT32 GetDestFormat() const { return dest_format_; }
  KL_INT32 GetBlendType() const { return blend_type_; }
  // The mask colour in the destination's terms: alpha, and R, G, B or C, M,
  // Y, K, or the gray level in channel 0.
  KL_INT32 GetMaskAlpha() const { return mask_alpha_; }
  KL_INT32 GetMaskChannel(int index) const { return mask_channels_[index]; }
  // Borrowed: the prepared palette of a 1- or 8-bit source (gray bytes for
  // an 8-bit destination, else 32-bit values), valid while the compositor
  // lives; null before Init or when none is needed.
  const KL_BYTE* GetGrayPalette() const;
  const KL_UINT32* GetArgbPalette() const;

 private:
  bool PrepareMaskColor(KL_UINT32 mask_color, KL_INT32 alpha_flag);
  bool PreparePalette(const KL_UINT32* src_palette);
  // Converts pixels through the ICC translator.
  void Translate(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels) const;
  // Makes the row cache hold at least size bytes; false when it cannot.
  bool GrowCache(size_t size);
  void CompositeBitmapRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 width,
                          const KL_BYTE* clip_scan, const KL_BYTE* src_extra_alpha,
                          KL_BYTE* dest_extra_alpha, bool cmyk_source);
  void CompositeGrayDestRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 width,
                            const KL_BYTE* clip_scan, const KL_BYTE* src_extra_alpha,
                            KL_BYTE* dest_extra_alpha, bool cmyk_source);
  void CompositeMaskRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan, KL_INT32 src_left,
                        KL_INT32 width, const KL_BYTE* clip_scan, KL_BYTE* dest_extra_alpha,
                        bool bit_mask);

  KL_INT32 code_ = 0;
  KL_INT32 src_format_ = 0;
  KL_INT32 dest_format_ = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> palette_;
  KL_INT32 mask_alpha_ = 0;
  KL_INT32 mask_channels_[4] = {0, 0, 0, 0};
  KL_INT32 blend_type_ = 0;
  CKL_IccTransform* icc_transform_ = nullptr;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> cache_;
  KL_INT32 cache_size_ = 0;
  bool rgb_byte_order_ = false;
  bool has_clip_ = false;
  IKL_IccTranslator* icc_ = nullptr;
};

#endif  // PDF_GRAPHICS_CKL_ROWCOMPOSITOR_H_
