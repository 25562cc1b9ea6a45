// The fills and copies of a graphics whose device has no rasteriser (GDI
// display, printer and DIB-section devices): they go through the engine's
// GDI+ extension on the device's drawing context, under a world transform
// the renderer's context keeps.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_GDIPLUSRENDERER_H_
#define XFA_WIDGETS_GRAPHICS_CKL_GDIPLUSRENDERER_H_

#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "platform/system/win_fwd.h"

class CKL_DIBSource;
class CKL_Graphics;
class CKL_Path;
class CKL_PathData;
class CKL_RenderDevice;

// A path in GDI+ form: per point a type byte, 0 start, 1 line, 3 Bezier,
// with 0x80 on the point that closes its figure.
struct KL_GdipPathForm {
  std::vector<CKL_PointF> points;
  std::vector<KL_BYTE> types;
};

// Converts path; a line back onto the start of a one-segment figure is
// moved 0.01 to the right so that the figure is not empty. False for a null
// path or one without points.
bool KL_GdipConvertPath(const CKL_PathData* path, KL_GdipPathForm* form);

// The drawing context of the route: the device context, the world
// transform of the fill under way, pixels as page unit, and the last
// failure status.
class CKL_GdipContext {
 public:
  static constexpr KL_INT32 kUnitPixel = 2;
  // A status that means "the call failed".
  static constexpr KL_INT32 kStatusFailed = 1;

  explicit CKL_GdipContext(HDC hdc) : hdc_(hdc) {}
  HDC GetDC() const { return hdc_; }
  const CKL_Matrix& GetWorldTransform() const { return world_; }
  void SetWorldTransform(const CKL_Matrix& matrix) { world_ = matrix; }
  void ResetWorldTransform() { world_ = CKL_Matrix(); }
  KL_INT32 GetPageUnit() const { return kUnitPixel; }
  // The last non-zero status kept; 0 when every call succeeded.
  KL_INT32 GetLastStatus() const { return last_status_; }
  void Report(bool ok) {
    if (!ok) last_status_ = kStatusFailed;
  }

 private:
  HDC hdc_;
  CKL_Matrix world_;
  KL_INT32 last_status_ = 0;
};

class CKL_GdiplusRenderer {
 public:
  CKL_GdiplusRenderer();
  // Deletes the device it made for its owner.
  virtual ~CKL_GdiplusRenderer();
  CKL_GdiplusRenderer(const CKL_GdiplusRenderer&) = delete;
  CKL_GdiplusRenderer& operator=(const CKL_GdiplusRenderer&) = delete;

  // Binds to the drawing context of owner's device (owner borrowed: it owns
  // the renderer). KL_GRAPHICS_BAD_ARGUMENT when the owner has no device,
  // KL_GRAPHICS_WRONG_STATE when attached.
  KL_INT32 Attach(CKL_Graphics* owner);
  // Makes a DIB section device of the size and bit count, cleared to opaque
  // white, for owner, and binds to it. KL_GRAPHICS_BAD_ARGUMENT when the
  // owner has a device, KL_GRAPHICS_WRONG_STATE when attached,
  // KL_GRAPHICS_FAILED when the section cannot be made.
  KL_INT32 CreateOwnedDevice(CKL_Graphics* owner, KL_INT32 width, KL_INT32 height,
                             KL_INT32 bit_count);
  // Draws bitmap at (left, top) through the owner's device.
  KL_INT32 DrawBitmap(const CKL_DIBSource* bitmap, KL_INT32 left, KL_INT32 top);
  // Fill the path with the owner's fill colour, even-odd whatever the fill
  // mode. A recorded-tile pattern answers KL_GRAPHICS_NOT_AVAILABLE.
  KL_INT32 FillPathWithPattern(const CKL_Path* path, KL_INT32 fill_mode, const CKL_Matrix* matrix);
  KL_INT32 FillPathWithShading(const CKL_Path* path, KL_INT32 fill_mode, const CKL_Matrix* matrix);
  KL_INT32 TransferFrom(const CKL_Graphics* source, const CKL_Matrix* matrix);
  KL_INT32 TransferRegion(const CKL_Graphics* source, KL_FLOAT src_left, KL_FLOAT src_top,
                          const CKL_RectF* dst_rect, const CKL_Matrix* matrix);

  // Borrowed: the context, null before Attach.
  CKL_GdipContext* GetContext() const { return context_.get(); }

 private:
  KL_INT32 Copy(const CKL_Graphics* source, bool region, KL_FLOAT src_left, KL_FLOAT src_top,
                const CKL_RectF* dst_rect, const CKL_Matrix* matrix);
  // Sets the world transform for a fill with matrix (identity when null).
  void BeginFill(const CKL_Matrix* matrix);

  CKL_Graphics* owner_ = nullptr;
  std::unique_ptr<CKL_RenderDevice> owned_device_;
  std::unique_ptr<CKL_GdipContext> context_;
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_GDIPLUSRENDERER_H_
