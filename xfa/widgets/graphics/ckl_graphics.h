// The 2-D graphics layer the XFA engine, the widget theme and the
// application's page views draw through: a stateful drawing model (graph
// state, current matrix, stroke and fill colours that are solid, hatched,
// tiled or graded, a clip, a font) over a render device, or, in record
// mode, a recording of the calls to be replayed later.
//
// Results are KL_GRAPHICS_* codes (kl_graphicstypes.h); null arguments are
// checked before the mode. Colours, fonts and every object passed to a call
// stay the caller's; the colours and the font set on the graphics are
// borrowed for as long as they are current.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_GRAPHICS_H_
#define XFA_WIDGETS_GRAPHICS_CKL_GRAPHICS_H_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "xfa/widgets/graphics/kl_graphicstypes.h"

class CKL_Bitmap;
class CKL_BitmapDevice;
class CKL_Color;
class CKL_DIBSource;
class CKL_Font;
class CKL_GdiplusRenderer;
class CKL_GraphicsRecorder;
class CKL_Path;
class CKL_RenderDevice;
class CKL_WideString;
class CKL_XMLElement;
struct CKL_TextCharPos;
namespace metafile {
struct Value;
}

class CKL_Graphics {
 public:
  static constexpr int32_t kOk = KL_GRAPHICS_OK;
  static constexpr int32_t kNullArgument = KL_GRAPHICS_BAD_ARGUMENT;
  static constexpr int32_t kAlreadyCreated = KL_GRAPHICS_WRONG_STATE;

  enum Mode : KL_INT32 { kModeNone = 0, kModeDevice = 1, kModeRecord = 2 };

  CKL_Graphics();
  virtual ~CKL_Graphics();
  CKL_Graphics(const CKL_Graphics&) = delete;
  CKL_Graphics& operator=(const CKL_Graphics&) = delete;

  // Device mode over the caller's device (borrowed: it must outlive the
  // graphics). A device without the rasteriser's capability (render caps
  // bit 0x100) gets a GDI+ renderer over its drawing context. kNullArgument
  // for a null device, kAlreadyCreated when created.
  virtual int32_t Create(CKL_RenderDevice* device, bool antialias);
  // Device mode over a device of its own, cleared to opaque white: a DIB
  // section of bit_count bits drawn through GDI+ with use_gdi, else a
  // bitmap device of format bit_count. KL_GRAPHICS_FAILED when the device
  // cannot be made.
  KL_INT32 Create(KL_INT32 width, KL_INT32 height, KL_INT32 bit_count, KL_BOOL use_gdi,
                  KL_BOOL antialias);
  // Borrowed: the device drawn on; null before Create and in record mode.
  CKL_RenderDevice* GetRenderDevice() const { return device_; }
  bool IsAntialiased() const { return antialias_ != 0; }
  KL_INT32 GetMode() const { return mode_; }
  // Borrowed: the renderer of a device without raster capabilities.
  CKL_GdiplusRenderer* GetGdiplusRenderer() const { return renderer_.get(); }

  // Queries: KL_GRAPHICS_WRONG_STATE when not in device mode or without a
  // device, KL_GRAPHICS_NOT_AVAILABLE in record mode.
  KL_INT32 GetDeviceCap(KL_INT32 capability, KL_INT32& value) const;
  KL_INT32 IsPrinterDevice(KL_BOOL& printer) const;
  KL_INT32 EnableAntialiasing(KL_BOOL antialias);
  KL_INT32 GetLineCap(KL_INT32& cap) const;
  KL_INT32 GetLineJoin(KL_INT32& join) const;
  KL_INT32 GetMiterLimit(KL_FLOAT& limit) const;
  KL_INT32 GetLineWidth(KL_FLOAT& width) const;
  KL_INT32 GetStrokeAlignment(KL_INT32& alignment) const;
  KL_INT32 GetDashCount(KL_INT32& count) const;
  // Copies the dashes into array, which holds GetDashCount values.
  KL_INT32 GetLineDash(KL_FLOAT& phase, KL_FLOAT* array) const;
  KL_INT32 GetClipRect(CKL_RectF& rect) const;
  // Borrowed: the current matrix, valid while the graphics lives; null when
  // not in device mode or without a device.
  CKL_Matrix* GetMatrix();

  // State. In record mode each is recorded instead.
  KL_INT32 SaveGraphState();
  KL_INT32 RestoreGraphState();
  KL_INT32 SetLineCap(KL_INT32 cap);
  // Dashes count values of array, times the line width when dash scaling
  // is on (the width at this call). A negative count is 0.
  KL_INT32 SetLineDash_1(KL_FLOAT phase, const KL_FLOAT* array, KL_INT32 count);
  KL_INT32 SetLineDash_2(KL_INT32 style);
  KL_INT32 SetLineJoin(KL_INT32 join);
  KL_INT32 SetMiterLimit(KL_FLOAT limit);
  KL_INT32 SetLineWidth(KL_FLOAT width, KL_BOOL act_on_dash);
  KL_INT32 SetStrokeAlignment(KL_INT32 alignment);
  KL_INT32 SetStrokeColor(CKL_Color* color);
  KL_INT32 SetFillColor(CKL_Color* color);
  // current := current x matrix.
  KL_INT32 ConcatMatrix(const CKL_Matrix* matrix);
  // Intersects the device clip with the rounded device rectangle; the
  // current matrix is not applied.
  KL_INT32 SetClipRect(const CKL_RectF* rect);
  // The whole surface again.
  KL_INT32 ClearClip();
  KL_INT32 SetFont(CKL_Font* font);
  KL_INT32 SetFontSize(KL_FLOAT size);
  KL_INT32 SetFontHScale(KL_FLOAT scale);
  KL_INT32 SetCharSpacing(KL_FLOAT spacing);
  KL_INT32 SetTextDrawingMode(KL_INT32 mode);

  // Drawing; the call's matrix (may be null) follows the current matrix.
  KL_INT32 StrokePath(const CKL_Path* path, const CKL_Matrix* matrix = nullptr);
  KL_INT32 FillPath(const CKL_Path* path, KL_INT32 fill_mode = KL_FillModeWinding,
                    const CKL_Matrix* matrix = nullptr);
  // Under the call's matrix alone; -1 when the device refuses.
  KL_INT32 ClipPath(const CKL_Path* path, KL_INT32 fill_mode = KL_FillModeWinding,
                    const CKL_Matrix* matrix = nullptr);
  KL_INT32 DrawImage(const CKL_DIBSource* source, const CKL_PointF* point,
                     const CKL_Matrix* matrix = nullptr);
  KL_INT32 StretchImage(const CKL_DIBSource* source, const CKL_RectF* rect,
                        const CKL_Matrix* matrix = nullptr);
  // One glyph per UTF-16 unit, point at the top left of the line; -1 when
  // the device fails.
  KL_INT32 ShowText(const CKL_PointF* point, const CKL_WideString* text,
                    const CKL_Matrix* matrix = nullptr);
  // The extent ShowText gives text at the rectangle's left and top, in its
  // width and height. Not recorded.
  KL_INT32 CalcTextRect(CKL_RectF& rect, const CKL_WideString* text);
  KL_INT32 Transfer_1(const CKL_Graphics* source, const CKL_Matrix* matrix = nullptr);
  KL_INT32 Transfer_2(const CKL_Graphics* source, KL_FLOAT src_left, KL_FLOAT src_top,
                      const CKL_RectF* dst_rect, const CKL_Matrix* matrix = nullptr);
  // Replays the recording onto this device-mode graphics.
  KL_INT32 PlayMetafile(const CKL_GraphicsRecorder* recorder);

  // The graph state, colours and font as they stand (for the back-ends).
  const CKL_GraphStateData& GetGraphState() const { return graph_state_; }
  CKL_Color* GetStrokeColor() const { return stroke_color_; }
  CKL_Color* GetFillColor() const { return fill_color_; }
  KL_FLOAT GetFontSize() const { return font_size_; }
  KL_FLOAT GetFontHScale() const { return font_hscale_; }
  KL_FLOAT GetCharSpacing() const { return char_spacing_; }
  CKL_Font* GetFont() const { return font_; }
  KL_BOOL IsActOnDash() const { return act_on_dash_; }

 protected:
  // The recorder's entry into record mode; metafile is borrowed from it
  // (null forgets it).
  void EnterRecordMode(CKL_XMLElement* metafile);

 private:
  // Borrowed: the recording of a recorder, null for others.
  CKL_XMLElement* metafile_ = nullptr;
  struct SavedState;

  // The common frame: KL_GRAPHICS_OK to draw now, 1 to record, else the
  // error to answer.
  KL_INT32 Frame() const;
  KL_INT32 QueryFrame() const;
  // The frame of a state or drawing call: false when it is to be done on
  // the device now; true with the answer in result when it was recorded or
  // cannot be done.
  bool Intercept(KL_INT32 call, std::initializer_list<metafile::Value> values, KL_INT32* result);
  bool Recording() const { return mode_ == kModeRecord; }
  CKL_Matrix Effective(const CKL_Matrix* matrix) const;
  // Returns an owned ARGB copy of the device's pixels (opaque when the
  // device has no alpha); null without a bitmap or memory.
  static std::unique_ptr<CKL_Bitmap> CopySurface(CKL_RenderDevice* device);
  KL_INT32 RasterPatternFill(const CKL_Path* path, KL_INT32 fill_mode, const CKL_Matrix& matrix);
  KL_INT32 RasterShadingFill(const CKL_Path* path, KL_INT32 fill_mode, const CKL_Matrix& matrix);
  KL_INT32 PutBackThrough(const CKL_Path* path, KL_INT32 fill_mode, const CKL_Matrix& fill_matrix,
                          const CKL_Matrix& put_matrix, const CKL_DIBSource& copy);
  // Lays text out from (x, y): glyph positions and the final x.
  bool LayoutText(const CKL_WideString& text, KL_FLOAT x, KL_FLOAT y,
                  std::vector<CKL_TextCharPos>& positions, KL_FLOAT& end_x) const;

  KL_INT32 mode_ = kModeNone;
  CKL_GraphStateData graph_state_;
  KL_BOOL antialias_ = 1;
  KL_INT32 stroke_alignment_ = 0;
  CKL_Matrix matrix_;
  KL_BOOL act_on_dash_ = 0;
  CKL_Color* stroke_color_ = nullptr;
  CKL_Color* fill_color_ = nullptr;
  CKL_Font* font_ = nullptr;
  KL_FLOAT font_size_ = 40;
  KL_FLOAT font_hscale_ = 1;
  KL_FLOAT char_spacing_ = 0;
  CKL_RenderDevice* device_ = nullptr;
  std::vector<std::unique_ptr<SavedState>> states_;
  std::unique_ptr<CKL_GdiplusRenderer> renderer_;
  std::unique_ptr<CKL_BitmapDevice> owned_device_;

  friend class CKL_GdiplusRenderer;
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_GRAPHICS_H_
