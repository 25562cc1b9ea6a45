// The driver behind a render device: the one kind of target it draws on
// (a bitmap in memory, a display, a printer), with the capability ids,
// render caps and fill-mode bits callers test.
#ifndef PDF_GRAPHICS_IKL_DEVICEDRIVER_H_
#define PDF_GRAPHICS_IKL_DEVICEDRIVER_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CKL_Font;
class CKL_FontCache;
class CKL_GraphStateData;
class CKL_Matrix;
class CKL_PathData;
class IKL_PauseCheck;
struct CKL_IccTransform;
struct CKL_TextCharPos;

// Capability ids.
constexpr KL_INT32 KL_CAPS_DEVICE_CLASS = 1;  // 1 display, 2 printer
constexpr KL_INT32 KL_CAPS_PIXEL_WIDTH = 2;
constexpr KL_INT32 KL_CAPS_PIXEL_HEIGHT = 3;
constexpr KL_INT32 KL_CAPS_BITS_PIXEL = 4;
constexpr KL_INT32 KL_CAPS_HORZ_SIZE = 5;  // millimetres (printers)
constexpr KL_INT32 KL_CAPS_VERT_SIZE = 6;
constexpr KL_INT32 KL_CAPS_RENDER_CAPS = 7;
constexpr KL_INT32 KL_CAPS_DITHER_BITS = 8;

constexpr KL_INT32 KL_DEVICE_DISPLAY = 1;
constexpr KL_INT32 KL_DEVICE_PRINTER = 2;

// Render caps bits.
constexpr KL_INT32 KL_RENDER_GET_BITS = 0x001;      // pixels can be read back
constexpr KL_INT32 KL_RENDER_BIT_MASK = 0x002;      // draws 1-bit masks
constexpr KL_INT32 KL_RENDER_BYTE_MASK = 0x004;     // the target is an 8-bit mask
constexpr KL_INT32 KL_RENDER_ALPHA_PATH = 0x010;    // paths may carry alpha
constexpr KL_INT32 KL_RENDER_ALPHA_IMAGE = 0x020;   // bitmaps with alpha drawn directly
constexpr KL_INT32 KL_RENDER_ALPHA_OUTPUT = 0x040;  // the target keeps alpha
constexpr KL_INT32 KL_RENDER_BLEND_MODE = 0x080;    // blend modes implemented
constexpr KL_INT32 KL_RENDER_SOFT_CLIP = 0x100;     // clips to paths with coverage
constexpr KL_INT32 KL_RENDER_CMYK_OUTPUT = 0x200;   // the target is CMYK

// Fill mode: bits 0-1 the fill type, then flags.
constexpr KL_INT32 KL_FILL_NONE = 0;
constexpr KL_INT32 KL_FILL_ALTERNATE = 1;  // even-odd
constexpr KL_INT32 KL_FILL_WINDING = 2;
constexpr KL_INT32 KL_FILL_FULLCOVER = 0x04;      // every touched pixel fully covered
constexpr KL_INT32 KL_FILL_NO_PATHSMOOTH = 0x08;  // no pixel-snapped rectangle
constexpr KL_INT32 KL_FILL_STROKE = 0x10;         // filled and stroked in one call
constexpr KL_INT32 KL_FILL_ZEROAREA = 0x80;       // no hairlines for zero-area fills

// The alpha flag: with bits 8-15 set the colours are CMYK, the fill alpha
// is bits 0-7 and the stroke alpha bits 16-23.
inline bool KL_IsCmykAlphaFlag(KL_INT32 alpha_flag) { return (alpha_flag >> 8) & 0xFF; }

class IKL_DeviceDriver {
 public:
  virtual ~IKL_DeviceDriver() = default;

  virtual KL_INT32 GetDeviceCaps(KL_INT32 caps_id) = 0;
  virtual bool IsPSPrintDriver() { return false; }
  virtual bool StartRendering() { return true; }
  virtual void EndRendering() {}
  virtual void SaveState() = 0;
  virtual void RestoreState(bool keep_saved) = 0;
  virtual bool SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                               KL_INT32 fill_mode) = 0;
  // Lifts the clip: the whole surface again (saved states are kept). False
  // when the driver cannot.
  virtual bool ResetClip() { return false; }
  virtual bool SetClipPathStroke(const CKL_PathData* /*path*/, const CKL_Matrix* /*matrix*/,
                                 const CKL_GraphStateData* /*graph_state*/) {
    return false;
  }
  virtual bool DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                        const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                        KL_UINT32 stroke_color, KL_INT32 fill_mode, KL_INT32 alpha_flag,
                        CKL_IccTransform* icc_transform) = 0;
  virtual bool SetPixel(KL_INT32 /*x*/, KL_INT32 /*y*/, KL_UINT32 /*color*/,
                        KL_INT32 /*alpha_flag*/, CKL_IccTransform* /*icc_transform*/) {
    return false;
  }
  virtual bool FillRect(const KL_RECT& /*rect*/, KL_UINT32 /*color*/, KL_INT32 /*alpha_flag*/,
                        CKL_IccTransform* /*icc_transform*/) {
    return false;
  }
  virtual bool DrawCosmeticLine(KL_FLOAT /*x1*/, KL_FLOAT /*y1*/, KL_FLOAT /*x2*/, KL_FLOAT /*y2*/,
                                KL_UINT32 /*color*/, KL_INT32 /*alpha_flag*/,
                                CKL_IccTransform* /*icc_transform*/) {
    return false;
  }
  virtual bool GetClipBox(KL_RECT* rect) = 0;
  virtual bool GetDIBits(CKL_Bitmap* /*bitmap*/, KL_INT32 /*left*/, KL_INT32 /*top*/,
                         CKL_IccTransform* /*icc_transform*/) {
    return false;
  }
  virtual CKL_Bitmap* GetBackDrop() { return nullptr; }
  // The bitmap an opaque SetDIBits (normal blend) copies into as it is,
  // with no clip mask nor byte-order swap on the way, so that drawing into
  // its rows inside the clip box gives the same pixels; null otherwise.
  virtual CKL_Bitmap* GetCopyTarget() { return nullptr; }
  virtual bool SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, const KL_RECT* src_rect,
                         KL_INT32 left, KL_INT32 top, KL_INT32 blend_type, KL_INT32 alpha_flag,
                         CKL_IccTransform* icc_transform) = 0;
  virtual bool StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 dest_left,
                             KL_INT32 dest_top, KL_INT32 dest_width, KL_INT32 dest_height,
                             const KL_RECT* clip_rect, KL_INT32 flags, KL_INT32 alpha_flag,
                             CKL_IccTransform* icc_transform) = 0;
  // handle receives what ContinueDIBits and CancelDIBits take (may stay
  // null when the drawing is complete).
  virtual bool StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha, KL_UINT32 color,
                           const CKL_Matrix* matrix, KL_INT32 render_flags, void** handle,
                           KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) = 0;
  virtual bool ContinueDIBits(void* /*handle*/, IKL_PauseCheck* /*pause*/) { return false; }
  virtual void CancelDIBits(void* /*handle*/) {}
  virtual bool DrawDeviceText(KL_INT32 /*char_count*/, const CKL_TextCharPos* /*char_pos*/,
                              CKL_Font* /*font*/, CKL_FontCache* /*cache*/,
                              const CKL_Matrix* /*text_matrix*/, KL_FLOAT /*font_size*/,
                              KL_UINT32 /*color*/, KL_INT32 /*alpha_flag*/,
                              CKL_IccTransform* /*icc_transform*/) {
    return false;
  }
  // The platform's drawing context, a pointer-sized value; null here.
  virtual void* GetPlatformSurface() { return nullptr; }
};

#endif  // PDF_GRAPHICS_IKL_DEVICEDRIVER_H_
