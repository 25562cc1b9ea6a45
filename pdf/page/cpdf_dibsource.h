// The bitmap source of an image stream: rows produced on demand from the
// image data, decoded by the codec of its last image filter, converted from
// the image's colour space to palette indices or 24-bit blue, green, red,
// with the Decode array applied and a colour-key Mask turned into alpha. It
// also loads the image's soft mask or stencil mask as a second source.
//
// Row formats: image masks 0x101 (set = painted); images of one bit 0x001
// and of up to 8 bits per pixel 0x008, with a palette unless the samples
// are plain gray levels; deeper images 0x018; with a colour-key Mask
// always 0x220.
#ifndef PDF_PAGE_CPDF_DIBSOURCE_H_
#define PDF_PAGE_CPDF_DIBSOURCE_H_

#include <memory>
#include <vector>

#include "base/kl_types.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/fwd.h"
#include "pdf/graphics/ckl_dibsource.h"

class CKL_Bitmap;
class CKL_ScanlineReader;
class CPDF_ColorSpace;

class CPDF_DIBSource final : public CKL_DIBSource {
 public:
  // Width and Height beyond this fail to load.
  static constexpr KL_INT32 kMaxSize = 65535;
  // The Matte output when the soft mask has none.
  static constexpr KL_UINT32 kNoMatte = 0xFFFFFFFF;

  CPDF_DIBSource();
  ~CPDF_DIBSource() override;

  // Reads the image stream's dictionary and prepares its decoder. Borrowed:
  // document and stream must outlive the source; resources (may be null)
  // supply DefaultGray, DefaultRGB and DefaultCMYK. With mask, *mask
  // receives an owned source of the soft mask (SMask) or stencil mask (a
  // Mask stream), or null; with matte, *matte the soft mask's Matte colour
  // as 0x00RRGGBB, or kNoMatte. std_cs asks the colour space for cheaper
  // conversions while the palette is built; a load_mask source in a group of
  // family 3 keeps CMYK images of family 3 in their own terms. False when
  // the image cannot be drawn (sizes, colour space, filter, decoder).
  [[nodiscard]] bool Load(CPDF_Document* document, const CPDF_Stream* stream,
                          std::unique_ptr<CPDF_DIBSource>* mask, KL_UINT32* matte,
                          const CPDF_Dictionary* resources, bool std_cs, KL_INT32 group_family,
                          bool load_mask);

  // Rows only: always null.
  KL_BYTE* GetBuffer() const override { return nullptr; }
  // A row that cannot be produced reads as 0xFF samples.
  const KL_BYTE* GetScanline(KL_INT32 line) const override;
  KL_BOOL SkipToScanline(KL_INT32 line, IKL_PauseCheck* pause) const override;
  // 8-bit RGB samples with the default decode and no colour key: the
  // decoded row itself, red first.
  const KL_BYTE* GetReversedScanline(KL_INT32 line) const override;
  void DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 dest_bpp, KL_INT32 dest_width,
                          bool flip, KL_INT32 clip_left, KL_INT32 clip_width) const override;
  // Asks a scanline decoder for a smaller output; the source takes the size
  // it chooses.
  void SetDownSampleSize(KL_INT32 width, KL_INT32 height) const override;
  // Drops the row cache of the scanline decoder (rows are decoded again).
  void ClearImageData();

  // Borrowed: the image's colour space, null for masks and images whose
  // colour comes from the JPEG 2000 data.
  CPDF_ColorSpace* GetColorSpace() const { return color_space_; }
  KL_INT32 GetComponents() const { return components_; }
  KL_INT32 GetBitsPerComponent() const { return bpc_; }
  bool IsImageMask() const { return image_mask_; }
  bool HasColorKey() const { return color_key_; }
  bool IsDefaultDecode() const { return default_decode_; }

 private:
  struct Component {
    KL_FLOAT decode_min = 0;
    KL_FLOAT decode_step = 0;
    // An empty range until a Mask array gives one: nothing is keyed.
    KL_INT32 key_min = 0x7FFFFFFF;
    KL_INT32 key_max = -1;
  };

  bool LoadColorInfo(const CPDF_Dictionary* resources);
  // The decode minimum and step of every component for the sample depth.
  void LoadDecode();
  bool OpenScanlineReader();
  bool LoadJpxBitmap();
  bool LoadJbig2Bitmap();
  void LoadPalette();
  bool LoadMask(std::unique_ptr<CPDF_DIBSource>* mask, KL_UINT32* matte);
  // The samples of row `line` as stored (before conversion), or null.
  const KL_BYTE* GetSourceRow(KL_INT32 line) const;
  // Component j of pixel x of a sample row.
  KL_UINT32 Sample(const KL_BYTE* row, KL_INT64 x, KL_INT32 j) const;
  // The palette index of pixel x: its components packed, component j at
  // bit j x bpc.
  KL_UINT32 PackedIndex(const KL_BYTE* row, KL_INT64 x) const;
  KL_UINT32 PaletteArgb(KL_UINT32 index) const;
  void TranslateScanline24bpp(KL_BYTE* dest, const KL_BYTE* src) const;
  // The decoded row `line`, or a row of 0xFF samples when it cannot be
  // produced; null only when memory runs out.
  const KL_BYTE* SourceRowOrMissing(KL_INT32 line) const;
  // The scanline of the source row src, in line_buf_ or argb_buf_.
  const KL_BYTE* ScanlineFromRow(const KL_BYTE* src) const;
  // One pixel of more than 8 bits to blue, green, red.
  void TranslatePixel(KL_BYTE* bgr, const KL_BYTE* row, KL_INT64 x) const;
  bool IsKeyed3x8(const KL_BYTE* pixel) const;
  bool IsCmykInCmykGroup() const;

  CPDF_Document* document_ = nullptr;
  const CPDF_Stream* stream_ = nullptr;
  const CPDF_Dictionary* dict_ = nullptr;
  CPDF_StreamAccessor accessor_;
  CPDF_ColorSpace* color_space_ = nullptr;
  KL_INT32 family_ = 0;
  KL_INT32 components_ = 0;
  KL_INT32 bpc_ = 0;
  KL_INT32 group_family_ = 0;
  bool load_mask_ = false;
  bool default_decode_ = true;
  bool image_mask_ = false;
  bool color_key_ = false;
  std::vector<Component> comps_;
  // The palette of images up to 8 bits per pixel (also when keyed rows are
  // 32-bit ARGB).
  std::vector<KL_UINT32> palette_entries_;
  // Bytes of one row of samples as stored.
  KL_UINT32 src_pitch_ = 0;
  mutable std::unique_ptr<KL_BYTE[]> line_buf_;
  mutable std::unique_ptr<KL_BYTE[]> argb_buf_;
  mutable std::unique_ptr<KL_BYTE[]> missing_row_;
  // The scanline GetScanline last made from missing_row_, while no other
  // row has been converted since; null otherwise.
  mutable const KL_BYTE* missing_scanline_ = nullptr;
  // Per-pixel conversion scratch.
  mutable std::vector<KL_FLOAT> values_;
  std::unique_ptr<CKL_Bitmap> cached_bitmap_;
  std::unique_ptr<CKL_ScanlineReader> decoder_;
};

#endif  // PDF_PAGE_CPDF_DIBSOURCE_H_
