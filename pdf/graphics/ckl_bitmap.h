// The in-memory bitmap: rows top-down, each GetPitch() bytes, 4-byte aligned
// when the bitmap allocates them itself.
#ifndef PDF_GRAPHICS_CKL_BITMAP_H_
#define PDF_GRAPHICS_CKL_BITMAP_H_

#include "base/kl_types.h"
#include "pdf/graphics/ckl_dibsource.h"

class CKL_ClipRegion;
struct CKL_IccTransform;

class CKL_Bitmap : public CKL_DIBSource {
 public:
  // An empty bitmap: no buffer, no palette, no alpha mask, all numbers 0.
  CKL_Bitmap();
  // Frees the buffer unless it belongs to the caller.
  ~CKL_Bitmap() override;

  // Makes a bitmap of width x height pixels in format (a KL_DIB_* code).
  // With a buffer, the bitmap works on the caller's rows (borrowed: it must
  // outlive the bitmap, which never frees it) of pitch bytes, or of the
  // 4-byte aligned row size when pitch is 0. Otherwise it allocates
  // pitch x height + 4 bytes (uninitialised). Formats with the alpha flag
  // other than 0x220 also get an opaque alpha mask. False, with no buffer,
  // for a size that is not positive, a row wider than 0x7fffffe0 bits, more
  // than 0x40000000 bytes of pixels, a pitch shorter than a row, or when
  // memory runs out.
  [[nodiscard]] bool Create(KL_INT32 width, KL_INT32 height, KL_INT32 format,
                            KL_BYTE* buffer = nullptr, KL_INT32 pitch = 0);

  // Makes this bitmap, which must have no buffer yet, a copy of src: same
  // size and format, palette, alpha mask and rows. False when this bitmap
  // already has a buffer or Create fails.
  [[nodiscard]] bool Copy(const CKL_DIBSource* src);
  // Frees this bitmap's own buffer, palette and alpha mask and takes over
  // other's buffer, palette, alpha mask, external-buffer flag, format, size
  // and pitch; other is left without buffer, palette or alpha mask.
  void TakeOver(CKL_Bitmap* other);

  KL_BYTE* GetBuffer() const override;
  const KL_BYTE* GetScanline(KL_INT32 line) const override;
  // Output bytes per pixel by source: 1 bit: one byte, 0xFF for a set bit,
  // 0 for a clear one; 8 bits without palette: the byte; 8 bits with a
  // palette: the entry as cyan, magenta, yellow, black (CMYK formats) or
  // blue, green, red; 24 and 32 bits: the pixel's bytes. Nothing without
  // buffer or for dest_width <= 0.
  void DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 dest_bpp, KL_INT32 dest_width,
                          bool flip, KL_INT32 clip_left, KL_INT32 clip_width) const override;
  // The bytes DownSampleScanline writes per pixel, by the rule above.
  KL_INT32 DownSampledPixelBytes() const;

  // Writes colour at (x, y); positions outside the bitmap are ignored, as is
  // a bitmap without buffer. By format: 1-bit: set when colour equals
  // palette entry 1; 8-bit RGB: the first equal palette entry (0 when none)
  // or, without palette, the gray level; 0x018 and 0x020: blended over the
  // stored pixel with the colour's alpha a as (old x (255 - a) + new x a) /
  // 255 (the fourth byte untouched); 0x101: set when alpha is not 0; 0x108:
  // the alpha; 0x218: blue, green, red as they are; 0x220: the value; 0x408:
  // the palette index, or the gray level of the CMYK value through
  // KL_CmykToRgbBytes; 0x420 and 0x620: the CMYK bytes. 0x608 is left
  // unchanged. The alpha mask is not touched.
  void SetPixel(KL_INT32 x, KL_INT32 y, KL_UINT32 colour);
  // Fills every pixel with colour: 1-bit formats with 0xFF bytes when
  // FindPalette(colour) is not 0 (-1 included), else 0; 8-bit colour formats
  // with the byte FindPalette(colour); 24-bit with blue, green, red; 32-bit
  // with the value (the CMYK bytes for CMYK formats); 0x101 with 0xFF when
  // alpha is not 0; 0x108 with the alpha. The alpha mask is not touched.
  void Clear(KL_UINT32 colour);

  // Gives a format with a separate alpha mask an opaque (255) one when it has
  // none. True when a mask exists afterwards.
  bool BuildAlphaMask();

  // Paints the width x height rectangle of src at (src_left, src_top) onto
  // (dest_left, dest_top) of this bitmap with blend_type (KL_BLEND_*),
  // clipped to both bitmaps and to clip_rgn (may be null; a mask region
  // also gives coverage). rgb_byte_order: this bitmap's colour bytes are R,
  // G, B. icc_transform (may be null) converts the source's colours. False
  // without buffer, for a mask source, a destination below 8 bits per pixel
  // or a combination the row compositor refuses; true with nothing painted
  // when nothing overlaps.
  bool CompositeBitmap(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width, KL_INT32 height,
                       const CKL_DIBSource* src, KL_INT32 src_left, KL_INT32 src_top,
                       KL_INT32 blend_type = 0, const CKL_ClipRegion* clip_rgn = nullptr,
                       bool rgb_byte_order = false, CKL_IccTransform* icc_transform = nullptr);
  // Paints color (ARGB, or CMYK when bits 8-15 of alpha_flag are set, then
  // with the alpha in bits 0-7) through the mask (0x101 or 0x108) as
  // CompositeBitmap paints a bitmap. False also when mask is no mask; true
  // at once for a zero alpha.
  bool CompositeMask(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width, KL_INT32 height,
                     const CKL_DIBSource* mask, KL_UINT32 color, KL_INT32 src_left,
                     KL_INT32 src_top, KL_INT32 blend_type = 0,
                     const CKL_ClipRegion* clip_rgn = nullptr, bool rgb_byte_order = false,
                     KL_INT32 alpha_flag = 0, CKL_IccTransform* icc_transform = nullptr);
  // Fills the rectangle, cut to the bitmap, with color (as CompositeMask)
  // at its alpha. 1-bit bitmaps take the palette index of the colour; 8-bit
  // ones its gray level (255 for masks; 255 minus it for CMYK); 24- and
  // 32-bit ones the colour, blended. False without buffer, for 2 to 23 bits
  // per pixel other than 8, or an ARGB colour onto CMYK without transform.
  bool CompositeRect(KL_INT32 left, KL_INT32 top, KL_INT32 width, KL_INT32 height, KL_UINT32 color,
                     KL_INT32 alpha_flag = 0, CKL_IccTransform* icc_transform = nullptr);

  // Converts this bitmap to dest_format in place (see KL_ConvertBuffer),
  // keeping or making the alpha the new format needs. 0x008 without palette
  // to 0x108 and 0x020 to 0x220 only change the format. False, with the
  // bitmap unchanged, when the pair cannot be converted or memory runs out.
  bool ConvertFormat(KL_INT32 dest_format, CKL_IccTransform* icc_transform = nullptr);

  // Copies the width x height rectangle of src at (src_left, src_top) to
  // (dest_left, dest_top), clipped to both bitmaps. Equal formats without a
  // transform are copied as they are; otherwise the rows are converted by
  // KL_ConvertBuffer to this format (every 8-bit target receiving gray
  // levels). The alpha mask is not transferred. False without buffer, for a
  // conversion into a bitmap with a palette, or when the conversion fails;
  // true when nothing overlaps.
  bool TransferBitmap(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width, KL_INT32 height,
                      const CKL_DIBSource* src, KL_INT32 src_left, KL_INT32 src_top,
                      CKL_IccTransform* icc_transform = nullptr);
  // Paints color through a 1- or 8-bit mask (format flags exactly 1) into
  // the rectangle: pixels take the colour bytes and the alpha mask value x
  // the colour's alpha / 255 (a 1-bit mask: the alpha where set, 0 bytes
  // and alpha where clear). color is ARGB with alpha_flag below 256, else
  // CMYK with the alpha in the flag's low byte. False without buffer, for a
  // format without alpha or below 24 bits per pixel, a non-mask, or an ARGB
  // colour on CMYK without transform.
  bool TransferMask(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width, KL_INT32 height,
                    const CKL_DIBSource* mask, KL_UINT32 color, KL_INT32 src_left, KL_INT32 src_top,
                    KL_INT32 alpha_flag = 0, CKL_IccTransform* icc_transform = nullptr);
  // Copies channel src_channel of src (KL_CHANNEL_*) into channel
  // dest_channel of this bitmap, converting either side to a format that
  // has the channel and stretching the source to this size. False without
  // buffer, for a missing channel or when a conversion fails (a conversion
  // of this bitmap made before the failure stays).
  bool LoadChannel(KL_INT32 dest_channel, const CKL_DIBSource* src, KL_INT32 src_channel);
  // Sets one channel (KL_CHANNEL_*) of every pixel to value, converting
  // first to a format with the channel (see LoadChannel). False without
  // buffer, for a missing channel or when the conversion fails.
  bool FillChannel(KL_INT32 channel, KL_INT32 value);
  // Multiplies the alpha by mask (format flags exactly 1, stretched to this
  // size); a bitmap without alpha takes the mask as its alpha.
  bool MultiplyAlphaByMask(const CKL_DIBSource* mask);
  // Multiplies the alpha (or, for masks, the coverage) by alpha / 255,
  // converting to a format with alpha first.
  bool MultiplyAlpha(KL_INT32 alpha);
  // 8-bit bitmaps only: maps every byte through the sRGB encoding curve
  // (inverse) or its decoding curve.
  bool GammaAdjust(bool inverse);
  // Maps each pixel's brightness onto first (black) .. second (white):
  // COLORREF values (red in the low byte) for RGB, CMYK values for CMYK;
  // bitmaps of 8 bits and less map their palette.
  bool ConvertColorScale(KL_UINT32 first, KL_UINT32 second);
  // Floyd-Steinberg error diffusion of a 0x008 bitmap without palette onto
  // the gray levels (low bytes) of palette, inside rect (null: everywhere).
  bool DitherFS(const KL_UINT32* palette, KL_INT32 palette_size, const KL_RECT* rect = nullptr);

 private:
  void FreeBuffer();

  KL_BYTE* buffer_ = nullptr;
  // The block allocated for the pixels when buffer_ lies inside it (large
  // buffers start at a huge-page boundary), else null.
  KL_BYTE* block_ = nullptr;
  bool external_buffer_ = false;
};

#endif  // PDF_GRAPHICS_CKL_BITMAP_H_
