// Draws the decoded rows of an image file into a rectangle of a target
// bitmap, scaled through 16.16 weight tables and converted to the target's
// pixel format, and fills the destination rows between drawn rows by
// copying or blending. The image-file decoder sets the public fields and
// builds the tables before the first row.
#ifndef PDF_CODECS_CKL_IMAGEROWRESAMPLER_H_
#define PDF_CODECS_CKL_IMAGEROWRESAMPLER_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/codecs/ckl_resampleweighttable.h"

class CKL_Bitmap;

class CKL_ImageRowResampler {
 public:
  // Draws src_row (the whole image row; the part from the clip's left edge
  // on is used) into destination row dest_row with `weights` and the
  // transform method. An 8-bit target with a palette is written all the
  // same. Rows outside the bitmap are ignored.
  void ResampleRow(CKL_Bitmap* bitmap, KL_INT32 dest_row, const KL_BYTE* src_row,
                   KL_INT32 src_format) const;
  // The same with the two-tap `horz` table (PNG rows). 8-bit targets with a
  // palette and formats other than 8, 0x108, 24, 32 and 0x220 get nothing.
  void ResamplePngRow(CKL_Bitmap* bitmap, KL_INT32 dest_row, const KL_BYTE* src_row,
                      KL_INT32 src_format) const;

  // Fills after a row drawn at dest_row when the vertical scale sy is above
  // 1: the standard fill, the fill for rows arriving bottom-up, and the
  // fill for interlaced GIF rows.
  void FillRowsBelow(CKL_Bitmap* bitmap, double sy, KL_INT32 dest_row) const;
  void FillRowsBottomUp(CKL_Bitmap* bitmap, double sy, KL_INT32 dest_row) const;
  void FillRowsDoubleLine(CKL_Bitmap* bitmap, double sy, KL_INT32 dest_row) const;

  // Destination rectangle in the target bitmap.
  KL_INT32 start_x = 0;
  KL_INT32 start_y = 0;
  KL_INT32 dest_width = 0;
  KL_INT32 dest_height = 0;
  // Source clip box in image pixels.
  KL_RECT clip;
  bool interpolate = true;
  // Borrowed: 32-bit ARGB entries for palette-index sources. An index at or
  // above palette_count takes entry 0 (black when there is no palette).
  const KL_UINT32* palette = nullptr;
  KL_INT32 palette_count = 0;
  // BMP palettes carry no alpha: method 12 writes alpha 255.
  bool is_bmp = false;
  KL_INT32 transform_method = -1;
  CKL_ResampleWeightTable weights;
  CKL_HorzWeightTable horz;
  CKL_VertWeightTable vert;

 private:
  KL_UINT32 PaletteEntry(KL_BYTE index) const;
  // Writable row, null outside the bitmap or when the destination
  // rectangle's columns do not fit in it.
  KL_BYTE* Row(CKL_Bitmap* bitmap, KL_INT32 row) const;
  void CopyRow(CKL_Bitmap* bitmap, KL_INT32 from, KL_INT32 to) const;
  void CopyRowDown(CKL_Bitmap* bitmap, KL_INT32 from, KL_INT32 last) const;
  void BlendRow(CKL_Bitmap* bitmap, KL_INT32 row) const;
};

#endif  // PDF_CODECS_CKL_IMAGEROWRESAMPLER_H_
