// The abstract bitmap source: size, pixel format, row pitch, palette and
// separate alpha mask, with row access. Every raster of the graphics engine
// and every bitmap the image codecs read or write is one.
//
// Format codes and their pixel layouts:
//   0x001  1 bit, most significant bit first; default palette black, white
//   0x008  1 byte: palette index or gray level; default palette a gray ramp
//   0x018  blue, green, red
//   0x020  blue, green, red and a fourth byte that carries no colour
//   0x101  1 bit: set = opaque          0x108  1 byte of alpha
//   0x208  as 0x008, separate alpha mask
//   0x218  blue, green, red, separate alpha mask
//   0x220  blue, green, red, alpha (the only format with alpha in the pixel)
//   0x401  1 bit; default palette 255 (full black), 0
//   0x408  1 byte; default palette 255 - index (a black value)
//   0x420  cyan, magenta, yellow, black
//   0x608  as 0x408, separate alpha mask
//   0x620  as 0x420, separate alpha mask
// A separate alpha mask is a 0x108 CKL_Bitmap of the source's size, owned by
// the source. Colour values are those of kl_dibcolor.h.
#ifndef PDF_GRAPHICS_CKL_DIBSOURCE_H_
#define PDF_GRAPHICS_CKL_DIBSOURCE_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"

struct KL_RECT;
class CKL_Bitmap;
class CKL_ClipRegion;
class CKL_Matrix;
class IKL_PauseCheck;
struct CKL_IccTransform;

// Format flags: the high byte of a format code.
constexpr KL_INT32 KL_DIB_FLAG_MASK = 1;   // one gray or coverage value per pixel
constexpr KL_INT32 KL_DIB_FLAG_ALPHA = 2;  // has alpha: byte 3 of 0x220, else a separate mask
constexpr KL_INT32 KL_DIB_FLAG_CMYK = 4;   // colour bytes are C, M, Y, K

// Format codes: bits per pixel + 256 x flags. 24- and 32-bit RGB pixels hold
// blue, green, red (and a fourth byte) in that order.
constexpr KL_INT32 KL_DIB_1bppRgb = 0x001;
constexpr KL_INT32 KL_DIB_8bppRgb = 0x008;
constexpr KL_INT32 KL_DIB_Rgb = 0x018;
constexpr KL_INT32 KL_DIB_Rgb32 = 0x020;
constexpr KL_INT32 KL_DIB_1bppMask = 0x101;
constexpr KL_INT32 KL_DIB_8bppMask = 0x108;
constexpr KL_INT32 KL_DIB_8bppRgba = 0x208;
constexpr KL_INT32 KL_DIB_Rgba = 0x218;
constexpr KL_INT32 KL_DIB_Argb = 0x220;
constexpr KL_INT32 KL_DIB_1bppCmyk = 0x401;
constexpr KL_INT32 KL_DIB_8bppCmyk = 0x408;
constexpr KL_INT32 KL_DIB_Cmyk = 0x420;
constexpr KL_INT32 KL_DIB_8bppCmyka = 0x608;
constexpr KL_INT32 KL_DIB_Cmyka = 0x620;

class CKL_DIBSource : public CKL_Object {
 public:
  virtual ~CKL_DIBSource();

  CKL_DIBSource(const CKL_DIBSource&) = delete;
  CKL_DIBSource& operator=(const CKL_DIBSource&) = delete;

  // Borrowed: the first row of the pixels (row r at GetBuffer() + r x pitch),
  // valid while the bitmap lives; null when the source keeps no pixels in
  // memory.
  virtual KL_BYTE* GetBuffer() const;
  // Borrowed: row `line` (0 = top), GetPitch() bytes, valid until the next
  // call on the source; null when there is no such row.
  virtual const KL_BYTE* GetScanline(KL_INT32 line) const = 0;
  // Borrowed: for a 24-bit source, row `line` with each pixel's three bytes
  // in the reverse of GetScanline's order, valid until the next call on the
  // source; null when the source has no such row at hand (then GetScanline
  // gives the row). Lets a reader that handles channels one by one skip
  // reordering every pixel. The base answers null.
  virtual const KL_BYTE* GetReversedScanline(KL_INT32 line) const;
  // For progressive sources: non-zero while row `line` is not yet available
  // and the caller should yield (pause may be null: never pause). The base
  // answers 0.
  virtual KL_BOOL SkipToScanline(KL_INT32 line, IKL_PauseCheck* pause) const;
  // Writes clip_width pixels of row `line` resampled to dest_width pixels:
  // output pixel i comes from source column (clip_left + i) x width /
  // dest_width, mirrored when flip is set. The bytes per output pixel follow
  // the source (see CKL_Bitmap::DownSampleScanline); dest_bpp names them.
  virtual void DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 dest_bpp,
                                  KL_INT32 dest_width, bool flip, KL_INT32 clip_left,
                                  KL_INT32 clip_width) const = 0;
  // Tells a decoding source the output size a caller will ask for. The base
  // does nothing.
  virtual void SetDownSampleSize(KL_INT32 width, KL_INT32 height) const;

  KL_INT32 GetWidth() const { return width_; }
  KL_INT32 GetHeight() const { return height_; }
  KL_INT32 GetBPP() const { return bpp_; }
  KL_INT32 GetFormat() const { return bpp_ + 256 * flags_; }
  KL_INT32 GetPitch() const { return pitch_; }
  bool IsAlphaMask() const { return flags_ & KL_DIB_FLAG_MASK; }
  bool HasAlpha() const { return flags_ & KL_DIB_FLAG_ALPHA; }
  bool IsCmyk() const { return flags_ & KL_DIB_FLAG_CMYK; }

  // Borrowed: the stored palette (2 entries for 1 bit per pixel, 256 for 8,
  // colours 0xAARRGGBB), or null for the format's default palette.
  const KL_UINT32* GetPalette() const { return palette_.get(); }
  // Entry index of the stored palette, or of the default one: 1 bit RGB
  // black and white, 8 bits RGB a gray ramp, 1 bit CMYK 255 (black) and 0,
  // 8 bits CMYK 255 - index.
  KL_UINT32 GetPaletteArgb(KL_INT32 index) const;
  // Stores the default palette when none is stored (2 entries for 1 bit per
  // pixel, 256 for 8; nothing for other depths). False when memory runs out.
  bool BuildPalette();
  // Stores entry index (0 .. 2^bpp - 1), building the default palette first.
  // Ignored for other depths, other indexes or when memory runs out.
  void SetPaletteEntry(KL_INT32 index, KL_UINT32 colour);
  // With a stored palette, the first entry equal to colour, else -1. Without
  // one the index follows from the colour's low byte b: 1-bit RGB 1 when b
  // is 255, else 0; 8-bit RGB b; 1-bit CMYK 0 when b is 255, else 1; 8-bit
  // CMYK 255 - b. -1 for depths above 8.
  KL_INT32 FindPalette(KL_UINT32 colour) const;
  // A null palette frees the stored one. Otherwise 2^bpp entries are
  // allocated when none are stored, and min(size, 2^bpp) are copied. Does
  // nothing for sources of more than 8 bits per pixel.
  void CopyPalette(const KL_UINT32* palette, KL_INT32 size);

  // Borrowed: the separate 8-bit alpha mask (formats with the alpha flag
  // other than 0x220), valid while the source lives; null otherwise.
  CKL_Bitmap* GetAlphaMask() const { return alpha_mask_.get(); }
  // Fills the alpha mask from mask cut to clip (null: the whole mask), which
  // must then have this source's size; a null mask makes it opaque (255).
  // False when this format owns no separate mask or the sizes differ.
  bool SetAlphaMask(const CKL_DIBSource* mask, const KL_RECT* clip = nullptr);

  // The colour of pixel (x, y), which must lie inside the source (not
  // checked): palette formats give their palette entry (stored or default),
  // RGB formats 0xFF000000 | red, green, blue, 0x220 its ARGB word, 0x101
  // 0xFF000000 or 0, 0x108 alpha << 24, CMYK formats their CMYK value. The
  // alpha mask is not consulted. 0 without buffer.
  KL_UINT32 GetPixel(KL_INT32 x, KL_INT32 y) const;

  // For 0x220 only: returns a new 0x108 bitmap of the clip rectangle (null:
  // the whole source) holding the fourth byte of every pixel; release with
  // delete. Null for other formats, an empty rectangle or a failed Create.
  std::unique_ptr<CKL_Bitmap> CloneAlphaMask(const KL_RECT* clip = nullptr) const;

  // Clips a transfer of width x height pixels from (src_left, src_top) of a
  // src_width x src_height source to (dest_left, dest_top) of this source:
  // the source rectangle is cut to the source, the destination rectangle
  // (moved alike) to this source and to the clip region's box when one is
  // given. All six in-out values describe the clipped transfer; width and
  // height become 0 when nothing is left. Nothing happens for a zero width
  // or height.
  void GetOverlapRect(KL_INT32& dest_left, KL_INT32& dest_top, KL_INT32& width, KL_INT32& height,
                      KL_INT32 src_width, KL_INT32 src_height, KL_INT32& src_left,
                      KL_INT32& src_top, const CKL_ClipRegion* clip_rgn) const;

  // Returns a new bitmap of the clip rectangle (null: all of it) converted
  // to dest_format (see KL_ConvertBuffer), with the alpha carried over; its
  // palette is the converter's. Release with delete. Null when the pair
  // cannot be converted or memory runs out.
  std::unique_ptr<CKL_Bitmap> CloneConvert(KL_INT32 dest_format, const KL_RECT* clip = nullptr,
                                           CKL_IccTransform* icc_transform = nullptr) const;

  // Returns a new bitmap holding the clip rectangle (null: the whole
  // source) in the same format, with the palette and the alpha mask; release
  // with delete (or let the unique_ptr do it). Null when the rectangle is
  // empty or the bitmap cannot be created.
  std::unique_ptr<CKL_Bitmap> Clone(const KL_RECT* clip = nullptr) const;

  // Returns a new bitmap of the same size, format and palette mirrored
  // left to right (mirror_x) and top to bottom (mirror_y), its alpha mask
  // alike. Null when it cannot be created.
  std::unique_ptr<CKL_Bitmap> FlipImage(bool mirror_x, bool mirror_y) const;
  // Returns the clip part (null: all) of this source with rows and columns
  // exchanged: result pixel (X, Y) is source column Y (width - 1 - Y with
  // mirror_y) of row X (height - 1 - X with mirror_x). Same format and
  // palette; the alpha mask goes alike. Null when the clip is empty or the
  // bitmap cannot be created.
  std::unique_ptr<CKL_Bitmap> SwapXY(bool mirror_x, bool mirror_y,
                                     const KL_RECT* clip = nullptr) const;
  // Returns the clip part (null: all) of this source stretched to
  // |width| x |height| (negative sizes mirror) with KL_STRETCH_* flags; a
  // clone when the size is the source's. Null when nothing results.
  std::unique_ptr<CKL_Bitmap> StretchTo(KL_INT32 width, KL_INT32 height, KL_INT32 flags,
                                        const KL_RECT* clip = nullptr) const;
  // Returns this source mapped through matrix (the unit square onto the
  // device) and cut to the clip (null: no cut), placed at (*left, *top).
  // Null when nothing results or the matrix is unusable.
  std::unique_ptr<CKL_Bitmap> TransformTo(const CKL_Matrix* matrix, KL_INT32& left, KL_INT32& top,
                                          KL_INT32 flags, const KL_RECT* clip = nullptr) const;

 protected:
  CKL_DIBSource();

  std::unique_ptr<CKL_Bitmap> alpha_mask_;
  KL_INT32 width_ = 0;
  KL_INT32 height_ = 0;
  KL_INT32 bpp_ = 0;
  KL_INT32 flags_ = 0;
  KL_INT32 pitch_ = 0;
  std::unique_ptr<KL_UINT32, KL_FreeDeleter> palette_;
};

#endif  // PDF_GRAPHICS_CKL_DIBSOURCE_H_
