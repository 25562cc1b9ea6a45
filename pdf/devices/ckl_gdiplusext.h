// Smooth drawing and image decoding for the Windows side of the engine:
// anti-aliased and dashed paths and alpha-blended bitmaps on device
// contexts, and image files decoded into engine bitmaps. Drawing runs on
// AGG into a premultiplied scratch bitmap that AlphaBlend puts on the DC, so
// the DC's clip region is honoured exactly; decoding goes through the codec
// module set the graphics module holds.
//
// The extension belongs to the graphics module's platform record, which
// owns it once KL_InitWindowsDevices has installed it. Callers test
// CKL_WinPlatform::IsGdiplusLoaded before every use and take their plain GDI
// route otherwise.
#ifndef PDF_DEVICES_CKL_GDIPLUSEXT_H_
#define PDF_DEVICES_CKL_GDIPLUSEXT_H_

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "platform/system/win_fwd.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CKL_GraphStateData;
class CKL_Matrix;
class CKL_PathData;
namespace gdiplusext_detail {
class Scratch;
}

// The pen a stroke is drawn with. Dash values and the offset are in units of
// the pen's width, as the pen rules make them.
struct KL_GdipPen {
  // Line caps and dash caps.
  static constexpr KL_INT32 kCapFlat = 0;
  static constexpr KL_INT32 kCapSquare = 1;
  static constexpr KL_INT32 kCapRound = 2;
  // Line joins.
  static constexpr KL_INT32 kJoinBevel = 1;
  static constexpr KL_INT32 kJoinRound = 2;
  static constexpr KL_INT32 kJoinMiterClipped = 3;

  KL_UINT32 argb = 0;
  // In path units (the matrix maps them to the device).
  KL_FLOAT width = 1;
  KL_INT32 line_cap = kCapFlat;
  KL_INT32 dash_cap = kCapFlat;
  KL_INT32 line_join = kJoinMiterClipped;
  KL_FLOAT miter_limit = 10;
  // (on, off) pairs; empty for a solid line.
  std::vector<KL_FLOAT> dashes;
  KL_FLOAT dash_offset = 0;
};

// Makes the pen of graph_state for a stroke through matrix (null: identity)
// in argb. Without stroke_adjust the width is raised to one device pixel. A
// zero width with stroke_adjust draws one-pixel lines whose dashes count as
// relative to a width of 1. False when nothing can be stroked: a matrix
// whose unit lengths are 0 or not finite, or a width or dash value that is
// not finite.
bool KL_GdipCreatePen(const CKL_GraphStateData* graph_state, const CKL_Matrix* matrix,
                      KL_UINT32 argb, bool stroke_adjust, KL_GdipPen* pen);

// A brush for FillPathWithBrush. Colours are ARGB and blend by their alpha.
struct KL_GdipBrush {
  enum Kind : KL_INT32 {
    // An 8 x 8 cell (hatch_cell, one byte per row, the most significant bit
    // leftmost) of foreground over background, anchored at the device
    // origin whatever the world transform.
    kHatch,
    // The texture's pixels tiled from the origin of the world space.
    kTexture,
    // From begin_argb at (x0, y0) to end_argb at (x1, y1), repeated both
    // ways along the line.
    kLinearGradient,
    // From begin_argb at the centre (x0, y0) to end_argb on the circle of
    // radius r1 round (x1, y1), along the ray from the centre through each
    // pixel; nothing outside the circle.
    kPathGradient,
  };
  Kind kind = kHatch;
  const KL_BYTE* hatch_cell = nullptr;
  KL_UINT32 foreground_argb = 0;
  KL_UINT32 background_argb = 0;
  // Borrowed for the call; any format (converted to 0x220 when not).
  const CKL_DIBSource* texture = nullptr;
  KL_FLOAT x0 = 0, y0 = 0, x1 = 0, y1 = 0, r1 = 0;
  KL_UINT32 begin_argb = 0;
  KL_UINT32 end_argb = 0;
};

class CKL_GdiplusExt : public CKL_Object {
 public:
  // DecodeBitmap's kind that names a file.
  static constexpr KL_INT32 kDecodeFile = 2;

  // The bytes of drawings kept by default (see kept_drawing_bytes).
  static constexpr size_t kKeptDrawingBytes = 16 << 20;

  // kept_drawing_bytes bounds the memory of the small drawings kept, so that
  // a path drawn again with the same inputs on a DC of the same clip box (an
  // annotation repainted where it was), or one that rasterises to a kept
  // drawing moved by whole pixels (the same icon on many annotations), puts
  // the pixels made before; 0 keeps none.
  explicit CKL_GdiplusExt(size_t kept_drawing_bytes = kKeptDrawingBytes);
  ~CKL_GdiplusExt();
  CKL_GdiplusExt(const CKL_GdiplusExt&) = delete;
  CKL_GdiplusExt& operator=(const CKL_GdiplusExt&) = delete;

  // Makes the extension usable. Everything it needs is linked in, so it
  // never fails; called once before the extension is installed.
  bool Load();
  bool IsLoaded() const { return loaded_; }

  // Fills and/or strokes path (mapped through matrix, null: identity) on
  // hdc. fill_mode: bits 0-1 the fill rule (0 none, 1 even-odd, 2 winding),
  // value 4 (full cover) no anti-aliasing, 0x40 (stroke adjustment) keeps a
  // pen below one device pixel. A null graph_state or a stroke_argb of 0
  // means no stroke. Colours are ARGB and blend by their alpha. False only
  // when no path can be built (memory); a path that cannot be placed (a
  // coordinate that is not finite) or a stroke of no area draws nothing and
  // answers true.
  bool DrawPath(HDC hdc, const CKL_PathData* path, const CKL_Matrix* matrix,
                const CKL_GraphStateData* graph_state, KL_UINT32 fill_argb, KL_UINT32 stroke_argb,
                KL_INT32 fill_mode);

  // Draws the whole bitmap stretched onto the dest_width x dest_height
  // rectangle at (dest_left, dest_top); a negative extent mirrors and covers
  // the pixels before the position (a width of -w at x covers x - w .. x - 1).
  // 0x220 blends by its alpha; 1-, 8-, 24- and 32-bit RGB are opaque; other
  // formats are converted to 0x220 first. 1 when drawn (nothing to draw
  // counts as drawn), 0 when the bitmap cannot be converted or memory runs
  // out, so the caller draws it another way.
  KL_INT32 StretchBitmap(HDC hdc, const CKL_DIBSource* bitmap, KL_INT32 dest_left,
                         KL_INT32 dest_top, KL_INT32 dest_width, KL_INT32 dest_height);

  // Fills path, mapped through the world matrix (null: identity), with the
  // brush by the even-odd rule, anti-aliased. False when the brush cannot
  // be used (no hatch cell or texture, a texture that cannot be converted)
  // or memory runs out; a path that cannot be placed or a degenerate
  // gradient (both points equal, a radius of 0) draws nothing and answers
  // true.
  bool FillPathWithBrush(HDC hdc, const CKL_PathData* path, const CKL_Matrix* world,
                         const KL_GdipBrush& brush);

  // Draws bitmap with its top-left pixel at (dest_left, dest_top) of the
  // world space mapped through world (null: identity), through the engine's
  // image transformer. 24-bit and 32-bit RGB bitmaps are opaque, others are
  // blended by their alpha. False when the bitmap cannot be transformed or
  // converted or memory runs out; nothing to draw counts as drawn.
  bool DrawBitmapTransformed(HDC hdc, const CKL_DIBSource* bitmap, KL_FLOAT dest_left,
                             KL_FLOAT dest_top, const CKL_Matrix* world);

  // Returns an owned bitmap decoded from the file at path (kind 2; path is
  // UTF-16, null-terminated) or from size bytes at data (any other kind):
  // 0x220 when the image has alpha or transparency, else 24-bit. Release
  // with delete. Null when the graphics module has no codec module set, the
  // data is null or empty, the file cannot be read or the image cannot be
  // decoded.
  std::unique_ptr<CKL_Bitmap> DecodeBitmap(KL_INT32 kind, const KL_BYTE* data, KL_UINT32 size,
                                           const char16_t* path);

 private:
  bool loaded_ = false;
  // The drawing raster kept between calls, lent to one call at a time.
  std::unique_ptr<gdiplusext_detail::Scratch> scratch_;
  std::mutex scratch_lock_;
};

// Creates the GDI+ extension, loads it when load_gdiplus is set and hands it
// to the graphics module's platform record. The program calls it right after
// KL_InitGraphicsEngine and KL_SetGraphicsCodecModules. Tests that want the
// plain GDI routes call it with false, or uninstall the extension with
// CKL_WinPlatform::SetGdiplusExt(nullptr, nullptr). False when the graphics
// engine is not running or memory runs out.
bool KL_InitWindowsDevices(bool load_gdiplus = true);

#endif  // PDF_DEVICES_CKL_GDIPLUSEXT_H_
