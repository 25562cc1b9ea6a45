#include "xfa/widgets/graphics/ckl_graphics.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "base/ckl_widestring.h"
#include "base/ckl_xmlelement.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "pdf/graphics/ckl_unicodeencoding.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_gdiplusrenderer.h"
#include "xfa/widgets/graphics/ckl_graphicsrecorder.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/kl_metafile.h"

using metafile::Value;

namespace graphics_layer {

// The frame's answer that the call is to be recorded.
constexpr KL_INT32 kRecord = 1;

}  // namespace graphics_layer

struct CKL_Graphics::SavedState {
  CKL_GraphStateData graph_state;
  KL_BOOL antialias;
  KL_INT32 stroke_alignment;
  CKL_Matrix matrix;
  KL_BOOL act_on_dash;
  CKL_Color* stroke_color;
  CKL_Color* fill_color;
  CKL_Font* font;
  KL_FLOAT font_size;
  KL_FLOAT font_hscale;
  KL_FLOAT char_spacing;
};

std::unique_ptr<CKL_Bitmap> CKL_Graphics::CopySurface(CKL_RenderDevice* device) {
  const CKL_Bitmap* surface = device->GetBitmap();
  if (!surface) return nullptr;
  auto copy = std::make_unique<CKL_Bitmap>();
  if (!copy->Create(surface->GetWidth(), surface->GetHeight(), KL_DIB_Argb) ||
      !device->GetDIBits(copy.get(), 0, 0))
    return nullptr;
  if (!surface->HasAlpha()) {
    // Read from a surface without alpha, the copy is opaque.
    for (KL_INT32 y = 0; y < copy->GetHeight(); ++y) {
      KL_BYTE* row = copy->GetBuffer() + static_cast<size_t>(y) * copy->GetPitch();
      for (KL_INT32 x = 0; x < copy->GetWidth(); ++x) row[x * 4 + 3] = 0xFF;
    }
  }
  return copy;
}

CKL_Graphics::CKL_Graphics() = default;

CKL_Graphics::~CKL_Graphics() {
  renderer_.reset();
  owned_device_.reset();
  device_ = nullptr;
  graph_state_.SetDashCount(0);
  mode_ = kModeNone;
  states_.clear();
}

void CKL_Graphics::EnterRecordMode(CKL_XMLElement* metafile) {
  metafile_ = metafile;
  if (metafile) mode_ = kModeRecord;
}

int32_t CKL_Graphics::Create(CKL_RenderDevice* device, bool antialias) {
  if (!device) return KL_GRAPHICS_BAD_ARGUMENT;
  if (mode_ != kModeNone) return KL_GRAPHICS_WRONG_STATE;
  mode_ = kModeDevice;
  antialias_ = antialias ? 1 : 0;
  device_ = device;
  if (device->GetDeviceCaps(KL_CAPS_RENDER_CAPS) & KL_RENDER_SOFT_CLIP) return KL_GRAPHICS_OK;
  renderer_ = std::make_unique<CKL_GdiplusRenderer>();
  renderer_->Attach(this);
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::Create(KL_INT32 width, KL_INT32 height, KL_INT32 bit_count, KL_BOOL use_gdi,
                              KL_BOOL antialias) {
  if (mode_ != kModeNone) return KL_GRAPHICS_WRONG_STATE;
  mode_ = kModeDevice;
  antialias_ = antialias;
  if (use_gdi) {
    renderer_ = std::make_unique<CKL_GdiplusRenderer>();
    return renderer_->CreateOwnedDevice(this, width, height, bit_count) == KL_GRAPHICS_OK
               ? KL_GRAPHICS_OK
               : KL_GRAPHICS_FAILED;
  }
  auto device = std::make_unique<CKL_BitmapDevice>();
  if (!device->Create(width, height, bit_count, 0, nullptr)) return KL_GRAPHICS_FAILED;
  device->GetBitmap()->Clear(0xFFFFFFFF);
  device_ = device.get();
  owned_device_ = std::move(device);
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::Frame() const {
  switch (mode_) {
    case kModeDevice:
      return device_ ? KL_GRAPHICS_OK : KL_GRAPHICS_WRONG_STATE;
    case kModeRecord:
      return metafile_ ? graphics_layer::kRecord : KL_GRAPHICS_WRONG_STATE;
    default:
      return KL_GRAPHICS_WRONG_STATE;
  }
}

KL_INT32 CKL_Graphics::QueryFrame() const {
  if (mode_ == kModeRecord) return KL_GRAPHICS_NOT_AVAILABLE;
  if (mode_ != kModeDevice || !device_) return KL_GRAPHICS_WRONG_STATE;
  return KL_GRAPHICS_OK;
}

bool CKL_Graphics::Intercept(KL_INT32 call, std::initializer_list<metafile::Value> values,
                             KL_INT32* result) {
  const KL_INT32 frame = Frame();
  if (frame == KL_GRAPHICS_OK) return false;
  if (frame != graphics_layer::kRecord) {
    *result = frame;
    return true;
  }
  // A recording that runs out of memory fails the call.
  *result = metafile::Record(metafile_, static_cast<metafile::CallId>(call), values)
                ? KL_GRAPHICS_OK
                : KL_GRAPHICS_FAILED;
  return true;
}

KL_INT32 CKL_Graphics::GetDeviceCap(KL_INT32 capability, KL_INT32& value) const {
  const KL_INT32 frame = QueryFrame();
  if (frame != KL_GRAPHICS_OK) return frame;
  value = device_->GetDeviceCaps(capability);
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::IsPrinterDevice(KL_BOOL& printer) const {
  const KL_INT32 frame = QueryFrame();
  if (frame != KL_GRAPHICS_OK) return frame;
  printer = device_->GetDeviceClass() == KL_DEVICE_PRINTER ? 1 : 0;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::EnableAntialiasing(KL_BOOL antialias) {
  const KL_INT32 frame = QueryFrame();
  if (frame != KL_GRAPHICS_OK) return frame;
  antialias_ = antialias;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::GetLineCap(KL_INT32& cap) const {
  const KL_INT32 frame = QueryFrame();
  if (frame == KL_GRAPHICS_OK) cap = graph_state_.line_cap_;
  return frame;
}

KL_INT32 CKL_Graphics::GetLineJoin(KL_INT32& join) const {
  const KL_INT32 frame = QueryFrame();
  if (frame == KL_GRAPHICS_OK) join = graph_state_.line_join_;
  return frame;
}

KL_INT32 CKL_Graphics::GetMiterLimit(KL_FLOAT& limit) const {
  const KL_INT32 frame = QueryFrame();
  if (frame == KL_GRAPHICS_OK) limit = graph_state_.miter_limit_;
  return frame;
}

KL_INT32 CKL_Graphics::GetLineWidth(KL_FLOAT& width) const {
  const KL_INT32 frame = QueryFrame();
  if (frame == KL_GRAPHICS_OK) width = graph_state_.line_width_;
  return frame;
}

KL_INT32 CKL_Graphics::GetStrokeAlignment(KL_INT32& alignment) const {
  const KL_INT32 frame = QueryFrame();
  if (frame == KL_GRAPHICS_OK) alignment = stroke_alignment_;
  return frame;
}

KL_INT32 CKL_Graphics::GetDashCount(KL_INT32& count) const {
  const KL_INT32 frame = QueryFrame();
  if (frame == KL_GRAPHICS_OK) count = graph_state_.dash_count_;
  return frame;
}

KL_INT32 CKL_Graphics::GetLineDash(KL_FLOAT& phase, KL_FLOAT* array) const {
  if (!array) return KL_GRAPHICS_BAD_ARGUMENT;
  const KL_INT32 frame = QueryFrame();
  if (frame != KL_GRAPHICS_OK) return frame;
  phase = graph_state_.dash_phase_;
  for (KL_INT32 i = 0; i < graph_state_.dash_count_; ++i) array[i] = graph_state_.dash_array_[i];
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::GetClipRect(CKL_RectF& rect) const {
  const KL_INT32 frame = QueryFrame();
  if (frame != KL_GRAPHICS_OK) return frame;
  const KL_RECT& box = device_->GetClipBox();
  rect = CKL_RectF{static_cast<KL_FLOAT>(box.left), static_cast<KL_FLOAT>(box.top),
                   static_cast<KL_FLOAT>(box.right - box.left),
                   static_cast<KL_FLOAT>(box.bottom - box.top)};
  return KL_GRAPHICS_OK;
}

CKL_Matrix* CKL_Graphics::GetMatrix() {
  return mode_ == kModeDevice && device_ ? &matrix_ : nullptr;
}

KL_INT32 CKL_Graphics::SaveGraphState() {
  KL_INT32 result;
  if (Intercept(metafile::kSaveGraphState, {}, &result)) return result;
  device_->SaveState();
  try {
    auto state = std::make_unique<SavedState>();
    state->graph_state.Copy(graph_state_);
    state->antialias = antialias_;
    state->stroke_alignment = stroke_alignment_;
    state->matrix = matrix_;
    state->act_on_dash = act_on_dash_;
    state->stroke_color = stroke_color_;
    state->fill_color = fill_color_;
    state->font = font_;
    state->font_size = font_size_;
    state->font_hscale = font_hscale_;
    state->char_spacing = char_spacing_;
    states_.push_back(std::move(state));
  } catch (const std::bad_alloc&) {
    // The device's clip state was saved; the graphics' own stays unsaved.
  }
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::RestoreGraphState() {
  KL_INT32 result;
  if (Intercept(metafile::kRestoreGraphState, {}, &result)) return result;
  device_->RestoreState(false);
  if (states_.empty()) return KL_GRAPHICS_FAILED;
  const SavedState& state = *states_.back();
  graph_state_.Copy(state.graph_state);
  antialias_ = state.antialias;
  stroke_alignment_ = state.stroke_alignment;
  matrix_ = state.matrix;
  act_on_dash_ = state.act_on_dash;
  stroke_color_ = state.stroke_color;
  fill_color_ = state.fill_color;
  font_ = state.font;
  font_size_ = state.font_size;
  font_hscale_ = state.font_hscale;
  char_spacing_ = state.char_spacing;
  states_.pop_back();
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetLineCap(KL_INT32 cap) {
  KL_INT32 result;
  if (Intercept(metafile::kSetLineCap, {Value::Int(cap)}, &result)) return result;
  graph_state_.line_cap_ = cap;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetLineDash_1(KL_FLOAT phase, const KL_FLOAT* array, KL_INT32 count) {
  if (count > 0 && !array) return KL_GRAPHICS_BAD_ARGUMENT;
  if (count < 0) count = 0;
  KL_INT32 result;
  if (Intercept(metafile::kSetLineDash_1,
                {Value::Float(phase), Value::Ptr(array), Value::Int(count)}, &result))
    return result;
  // The width now: a later SetLineWidth does not rescale this dash.
  const KL_FLOAT factor = act_on_dash_ ? graph_state_.line_width_ : 1.0f;
  graph_state_.dash_phase_ = phase;
  if (!graph_state_.SetDashCount(count)) return KL_GRAPHICS_FAILED;
  for (KL_INT32 i = 0; i < count; ++i) graph_state_.dash_array_[i] = factor * array[i];
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetLineDash_2(KL_INT32 style) {
  static constexpr KL_FLOAT kDash[] = {3, 1};
  static constexpr KL_FLOAT kDot[] = {1, 1};
  static constexpr KL_FLOAT kDashDot[] = {3, 1, 1, 1};
  static constexpr KL_FLOAT kDashDotDot[] = {4, 1, 2, 1, 2, 1};
  if (style < KL_DashSolid || style > KL_DashDashDotDot) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kSetLineDash_2, {Value::Int(style)}, &result)) return result;
  switch (style) {
    case KL_DashDash:
      return SetLineDash_1(0, kDash, 2);
    case KL_DashDot:
      return SetLineDash_1(0, kDot, 2);
    case KL_DashDashDot:
      return SetLineDash_1(0, kDashDot, 4);
    case KL_DashDashDotDot:
      return SetLineDash_1(0, kDashDotDot, 6);
    default:
      graph_state_.SetDashCount(0);
      return KL_GRAPHICS_OK;
  }
}

KL_INT32 CKL_Graphics::SetLineJoin(KL_INT32 join) {
  KL_INT32 result;
  if (Intercept(metafile::kSetLineJoin, {Value::Int(join)}, &result)) return result;
  graph_state_.line_join_ = join;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetMiterLimit(KL_FLOAT limit) {
  KL_INT32 result;
  if (Intercept(metafile::kSetMiterLimit, {Value::Float(limit)}, &result)) return result;
  graph_state_.miter_limit_ = limit;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetLineWidth(KL_FLOAT width, KL_BOOL act_on_dash) {
  KL_INT32 result;
  if (Intercept(metafile::kSetLineWidth, {Value::Float(width), Value::Int(act_on_dash)}, &result))
    return result;
  graph_state_.line_width_ = width;
  act_on_dash_ = act_on_dash;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetStrokeAlignment(KL_INT32 alignment) {
  KL_INT32 result;
  if (Intercept(metafile::kSetStrokeAlignment, {Value::Int(alignment)}, &result)) return result;
  stroke_alignment_ = alignment;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetStrokeColor(CKL_Color* color) {
  if (!color) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kSetStrokeColor, {Value::Ptr(color)}, &result)) return result;
  stroke_color_ = color;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetFillColor(CKL_Color* color) {
  if (!color) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kSetFillColor, {Value::Ptr(color)}, &result)) return result;
  fill_color_ = color;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::ConcatMatrix(const CKL_Matrix* matrix) {
  if (!matrix) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kConcatMatrix, {Value::Ptr(matrix)}, &result)) return result;
  matrix_.Concat(*matrix);
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetClipRect(const CKL_RectF* rect) {
  if (!rect) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kSetClipRect, {Value::Ptr(rect)}, &result)) return result;
  const KL_RECT box{KL_Round(rect->left), KL_Round(rect->top), KL_Round(rect->left + rect->width),
                    KL_Round(rect->top + rect->height)};
  return device_->SetClipRect(box) ? KL_GRAPHICS_OK : KL_GRAPHICS_NOT_AVAILABLE;
}

KL_INT32 CKL_Graphics::ClearClip() {
  KL_INT32 result;
  if (Intercept(metafile::kClearClip, {}, &result)) return result;
  return device_->ResetClip() ? KL_GRAPHICS_OK : KL_GRAPHICS_NOT_AVAILABLE;
}

KL_INT32 CKL_Graphics::SetFont(CKL_Font* font) {
  if (!font) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kSetFont, {Value::Ptr(font)}, &result)) return result;
  font_ = font;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetFontSize(KL_FLOAT size) {
  if (!(size > 0)) size = 1.0f;
  KL_INT32 result;
  if (Intercept(metafile::kSetFontSize, {Value::Float(size)}, &result)) return result;
  font_size_ = size;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetFontHScale(KL_FLOAT scale) {
  if (!(scale > 0)) scale = 1.0f;
  KL_INT32 result;
  if (Intercept(metafile::kSetFontHScale, {Value::Float(scale)}, &result)) return result;
  font_hscale_ = scale;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetCharSpacing(KL_FLOAT spacing) {
  if (!(spacing >= 0)) spacing = 0;
  KL_INT32 result;
  if (Intercept(metafile::kSetCharSpacing, {Value::Float(spacing)}, &result)) return result;
  char_spacing_ = spacing;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::SetTextDrawingMode(KL_INT32 mode) {
  KL_INT32 result;
  if (Intercept(metafile::kSetTextDrawingMode, {Value::Int(mode)}, &result)) return result;
  return KL_GRAPHICS_OK;
}

CKL_Matrix CKL_Graphics::Effective(const CKL_Matrix* matrix) const {
  CKL_Matrix effective = matrix_;
  if (matrix) effective.Concat(*matrix);
  return effective;
}

KL_INT32 CKL_Graphics::StrokePath(const CKL_Path* path, const CKL_Matrix* matrix) {
  if (!path) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kStrokePath, {Value::Ptr(path), Value::Ptr(matrix)}, &result))
    return result;
  if (!stroke_color_) return KL_GRAPHICS_WRONG_STATE;
  switch (stroke_color_->GetType()) {
    case CKL_Color::kSolid: {
      const CKL_Matrix effective = Effective(matrix);
      return device_->DrawPath(path->GetPathData(), &effective, &graph_state_, 0,
                               stroke_color_->GetArgb(), 0, antialias_)
                 ? KL_GRAPHICS_OK
                 : -1;
    }
    case CKL_Color::kPattern:
    case CKL_Color::kShading:
      return KL_GRAPHICS_NOT_AVAILABLE;
    default:
      return KL_GRAPHICS_WRONG_STATE;
  }
}

KL_INT32 CKL_Graphics::FillPath(const CKL_Path* path, KL_INT32 fill_mode,
                                const CKL_Matrix* matrix) {
  if (!path) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kFillPath, {Value::Ptr(path), Value::Int(fill_mode), Value::Ptr(matrix)},
                &result))
    return result;
  if (!fill_color_) return KL_GRAPHICS_WRONG_STATE;
  const CKL_Matrix effective = Effective(matrix);
  switch (fill_color_->GetType()) {
    case CKL_Color::kSolid:
      return device_->DrawPath(path->GetPathData(), &effective, &graph_state_,
                               fill_color_->GetArgb(), 0, fill_mode, antialias_)
                 ? KL_GRAPHICS_OK
                 : -1;
    case CKL_Color::kPattern:
      return renderer_ ? renderer_->FillPathWithPattern(path, fill_mode, &effective)
                       : RasterPatternFill(path, fill_mode, effective);
    case CKL_Color::kShading:
      return renderer_ ? renderer_->FillPathWithShading(path, fill_mode, &effective)
                       : RasterShadingFill(path, fill_mode, effective);
    default:
      return KL_GRAPHICS_WRONG_STATE;
  }
}

KL_INT32 CKL_Graphics::ClipPath(const CKL_Path* path, KL_INT32 fill_mode,
                                const CKL_Matrix* matrix) {
  if (!path) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kClipPath, {Value::Ptr(path), Value::Int(fill_mode), Value::Ptr(matrix)},
                &result))
    return result;
  return device_->SetClipPathFill(path->GetPathData(), matrix, fill_mode) ? KL_GRAPHICS_OK : -1;
}

KL_INT32 CKL_Graphics::DrawImage(const CKL_DIBSource* source, const CKL_PointF* point,
                                 const CKL_Matrix* matrix) {
  if (!source || !point) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kDrawImage, {Value::Ptr(source), Value::Ptr(point), Value::Ptr(matrix)},
                &result))
    return result;
  CKL_Matrix image(static_cast<KL_FLOAT>(source->GetWidth()), 0, 0,
                   static_cast<KL_FLOAT>(source->GetHeight()), point->x, point->y);
  image.Concat(Effective(matrix));
  std::unique_ptr<CKL_Bitmap> flipped = source->FlipImage(false, true);
  if (!flipped) return KL_GRAPHICS_FAILED;
  KL_INT32 left = 0, top = 0;
  std::unique_ptr<CKL_Bitmap> placed = flipped->TransformTo(&image, left, top, 0, nullptr);
  if (!placed) return KL_GRAPHICS_OK;
  if (renderer_) return renderer_->DrawBitmap(placed.get(), left, top);
  CKL_Bitmap* surface = device_->GetBitmap();
  if (!surface) return KL_GRAPHICS_FAILED;
  if (placed->GetFormat() != KL_DIB_Argb) {
    // Kept with its alpha, so the parts outside a turned image stay clear.
    std::unique_ptr<CKL_Bitmap> argb = placed->CloneConvert(KL_DIB_Argb);
    if (!argb) return KL_GRAPHICS_FAILED;
    placed = std::move(argb);
  }
  std::unique_ptr<CKL_Bitmap> copy = CopySurface(device_);
  if (!copy) return KL_GRAPHICS_FAILED;
  const KL_RECT& clip = device_->GetClipBox();
  copy->TransferBitmap(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                       placed.get(), clip.left - left, clip.top - top);
  device_->SetDIBits(copy.get(), 0, 0);
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::StretchImage(const CKL_DIBSource* source, const CKL_RectF* rect,
                                    const CKL_Matrix* matrix) {
  if (!source || !rect) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kStretchImage, {Value::Ptr(source), Value::Ptr(rect), Value::Ptr(matrix)},
                &result))
    return result;
  std::unique_ptr<CKL_Bitmap> stretched = source->StretchTo(
      static_cast<KL_INT32>(rect->width), static_cast<KL_INT32>(rect->height), 0, nullptr);
  if (!stretched) return KL_GRAPHICS_OK;
  CKL_Matrix image(rect->width, 0, 0, rect->height, rect->left, rect->top);
  image.Concat(Effective(matrix));
  std::unique_ptr<CKL_Bitmap> flipped = stretched->FlipImage(false, true);
  if (!flipped) return KL_GRAPHICS_FAILED;
  KL_INT32 left = 0, top = 0;
  std::unique_ptr<CKL_Bitmap> placed = flipped->TransformTo(&image, left, top, 0, nullptr);
  if (!placed) return KL_GRAPHICS_OK;
  if (renderer_) return renderer_->DrawBitmap(placed.get(), left, top);
  CKL_Bitmap* surface = device_->GetBitmap();
  if (!surface) return KL_GRAPHICS_FAILED;
  const KL_RECT& clip = device_->GetClipBox();
  surface->CompositeBitmap(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                           placed.get(), clip.left - left, clip.top - top, 0, nullptr);
  return KL_GRAPHICS_OK;
}

bool CKL_Graphics::LayoutText(const CKL_WideString& text, KL_FLOAT x, KL_FLOAT y,
                              std::vector<CKL_TextCharPos>& positions, KL_FLOAT& end_x) const {
  std::unique_ptr<IKL_FontEncoding> encoding(KL_CreateUnicodeEncoding(font_));
  if (!encoding) return false;
  const KL_INT32 length = text.GetLength();
  const char16_t* units = text;
  positions.resize(static_cast<size_t>(length));
  // Each glyph costs the font a lookup and a glyph load; a line repeats
  // few characters.
  std::unordered_map<char16_t, std::pair<KL_UINT32, int>> glyphs;
  for (KL_INT32 i = 0; i < length; ++i) {
    CKL_TextCharPos& pos = positions[static_cast<size_t>(i)];
    auto known = glyphs.find(units[i]);
    if (known == glyphs.end()) {
      const KL_UINT32 glyph = encoding->GlyphFromCharCode(units[i]);
      known = glyphs.emplace(units[i], std::make_pair(glyph, font_->GetGlyphWidth(glyph))).first;
    }
    pos.glyph_index = known->second.first;
    const KL_INT32 width = KL_Round(known->second.second * font_hscale_);
    pos.origin_x = x;
    pos.origin_y = y;
    pos.font_char_width = width;
    pos.glyph_adjust = 1;
    pos.adjust_matrix[0] = -1;
    pos.adjust_matrix[1] = 0;
    pos.adjust_matrix[2] = 0;
    pos.adjust_matrix[3] = 1;
    x += width * font_size_ * 0.001f + char_spacing_;
  }
  end_x = x;
  return true;
}

KL_INT32 CKL_Graphics::ShowText(const CKL_PointF* point, const CKL_WideString* text,
                                const CKL_Matrix* matrix) {
  if (!point || !text) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kShowText, {Value::Ptr(point), Value::Ptr(text), Value::Ptr(matrix)},
                &result))
    return result;
  if (!fill_color_ || !font_) return KL_GRAPHICS_WRONG_STATE;
  if (text->IsEmpty()) return KL_GRAPHICS_OK;
  std::vector<CKL_TextCharPos> positions;
  KL_FLOAT end_x = 0;
  if (!LayoutText(*text, point->x, point->y, positions, end_x)) return KL_GRAPHICS_FAILED;
  const KL_FLOAT height = font_size_ * font_hscale_;
  CKL_Matrix text_matrix = matrix_;
  text_matrix.f += height;
  if (matrix) text_matrix.Concat(*matrix);
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  const bool drawn =
      device_->DrawNormalText(static_cast<KL_INT32>(positions.size()), positions.data(), font_,
                              module ? module->GetFontCache() : nullptr, -height, &text_matrix,
                              fill_color_->GetArgb(), 1, 0, nullptr);
  return drawn ? KL_GRAPHICS_OK : -1;
}

KL_INT32 CKL_Graphics::CalcTextRect(CKL_RectF& rect, const CKL_WideString* text) {
  if (!text) return KL_GRAPHICS_BAD_ARGUMENT;
  if (mode_ == kModeRecord) return KL_GRAPHICS_NOT_AVAILABLE;
  if (mode_ != kModeDevice || !device_) return KL_GRAPHICS_WRONG_STATE;
  KL_FLOAT end_x = rect.left;
  if (!text->IsEmpty()) {
    if (!font_) return KL_GRAPHICS_WRONG_STATE;
    std::vector<CKL_TextCharPos> positions;
    if (!LayoutText(*text, rect.left, rect.top, positions, end_x)) return KL_GRAPHICS_FAILED;
  }
  rect.width = end_x - rect.left;
  rect.height = font_size_ * font_hscale_;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Graphics::Transfer_1(const CKL_Graphics* source, const CKL_Matrix* matrix) {
  if (!source) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kTransfer_1, {Value::Ptr(source), Value::Ptr(matrix)}, &result))
    return result;
  if (renderer_ && source->renderer_) {
    const CKL_Matrix effective = Effective(matrix);
    return renderer_->TransferFrom(source, &effective);
  }
  // A device without a bitmap of its own (a display or printer) has
  // nothing to hand over here.
  const CKL_Bitmap* pixels = source->device_ ? source->device_->GetBitmap() : nullptr;
  if (!pixels) return KL_GRAPHICS_BAD_ARGUMENT;
  return device_->SetDIBits(pixels, 0, 0) ? KL_GRAPHICS_OK : KL_GRAPHICS_NOT_AVAILABLE;
}

KL_INT32 CKL_Graphics::Transfer_2(const CKL_Graphics* source, KL_FLOAT src_left, KL_FLOAT src_top,
                                  const CKL_RectF* dst_rect, const CKL_Matrix* matrix) {
  if (!source || !dst_rect) return KL_GRAPHICS_BAD_ARGUMENT;
  KL_INT32 result;
  if (Intercept(metafile::kTransfer_2,
                {Value::Ptr(source), Value::Float(src_left), Value::Float(src_top),
                 Value::Ptr(dst_rect), Value::Ptr(matrix)},
                &result))
    return result;
  if (renderer_ && source->renderer_) {
    const CKL_Matrix effective = Effective(matrix);
    return renderer_->TransferRegion(source, src_left, src_top, dst_rect, &effective);
  }
  const CKL_Bitmap* pixels = source->device_ ? source->device_->GetBitmap() : nullptr;
  if (!pixels) return KL_GRAPHICS_BAD_ARGUMENT;
  CKL_Bitmap region;
  if (!region.Create(static_cast<KL_INT32>(dst_rect->width),
                     static_cast<KL_INT32>(dst_rect->height), pixels->GetFormat()))
    return KL_GRAPHICS_FAILED;
  if (!source->device_->GetDIBits(&region, static_cast<KL_INT32>(src_left),
                                  static_cast<KL_INT32>(src_top)))
    return KL_GRAPHICS_NOT_AVAILABLE;
  return device_->SetDIBits(&region, static_cast<KL_INT32>(dst_rect->left),
                            static_cast<KL_INT32>(dst_rect->top))
             ? KL_GRAPHICS_OK
             : KL_GRAPHICS_NOT_AVAILABLE;
}

KL_INT32 CKL_Graphics::PlayMetafile(const CKL_GraphicsRecorder* recorder) {
  using namespace metafile;
  if (!recorder) return KL_GRAPHICS_BAD_ARGUMENT;
  if (mode_ == kModeRecord) return KL_GRAPHICS_NOT_AVAILABLE;
  if (mode_ != kModeDevice || !device_) return KL_GRAPHICS_WRONG_STATE;
  const CKL_XMLElement* root = recorder->GetMetafile();
  if (!root) return KL_GRAPHICS_OK;
  for (KL_INT32 i = 0; i < root->CountChildren(); ++i) {
    const CKL_XMLElement* call = root->GetElement(i);
    if (!call) continue;
    const CallId id = ReplayedCall(*call);
    if (id == kCallCount) continue;
    Value v[kMaxArgs];
    if (!ReadArgs(*call, id, v)) return KL_GRAPHICS_FAILED;
    const KL_INT32 n0 = static_cast<KL_INT32>(v[0].i);
    switch (id) {
      case kSaveGraphState:
        SaveGraphState();
        break;
      case kRestoreGraphState:
        RestoreGraphState();
        break;
      case kSetLineCap:
        SetLineCap(n0);
        break;
      case kSetLineDash_1:
        SetLineDash_1(v[0].f, v[1].As<const KL_FLOAT>(), static_cast<KL_INT32>(v[2].i));
        break;
      case kSetLineDash_2:
        SetLineDash_2(n0);
        break;
      case kSetLineJoin:
        SetLineJoin(n0);
        break;
      case kSetMiterLimit:
        SetMiterLimit(v[0].f);
        break;
      case kSetLineWidth:
        SetLineWidth(v[0].f, static_cast<KL_BOOL>(v[1].i));
        break;
      case kSetStrokeColor:
        SetStrokeColor(v[0].As<CKL_Color>());
        break;
      case kSetFillColor:
        SetFillColor(v[0].As<CKL_Color>());
        break;
      case kStrokePath:
        StrokePath(v[0].As<const CKL_Path>(), v[1].As<const CKL_Matrix>());
        break;
      case kFillPath:
        FillPath(v[0].As<const CKL_Path>(), static_cast<KL_INT32>(v[1].i),
                 v[2].As<const CKL_Matrix>());
        break;
      case kClipPath:
        ClipPath(v[0].As<const CKL_Path>(), static_cast<KL_INT32>(v[1].i),
                 v[2].As<const CKL_Matrix>());
        break;
      case kDrawImage:
        DrawImage(v[0].As<const CKL_DIBSource>(), v[1].As<const CKL_PointF>(),
                  v[2].As<const CKL_Matrix>());
        break;
      case kStretchImage:
        StretchImage(v[0].As<const CKL_DIBSource>(), v[1].As<const CKL_RectF>(),
                     v[2].As<const CKL_Matrix>());
        break;
      case kConcatMatrix:
        ConcatMatrix(v[0].As<const CKL_Matrix>());
        break;
      case kSetClipRect:
        SetClipRect(v[0].As<const CKL_RectF>());
        break;
      case kClearClip:
        ClearClip();
        break;
      case kSetFont:
        SetFont(v[0].As<CKL_Font>());
        break;
      case kSetFontSize:
        SetFontSize(v[0].f);
        break;
      case kSetFontHScale:
        SetFontHScale(v[0].f);
        break;
      case kSetCharSpacing:
        SetCharSpacing(v[0].f);
        break;
      case kSetTextDrawingMode:
        SetTextDrawingMode(n0);
        break;
      case kShowText:
        ShowText(v[0].As<const CKL_PointF>(), v[1].As<const CKL_WideString>(),
                 v[2].As<const CKL_Matrix>());
        break;
      case kTransfer_1:
        Transfer_1(v[0].As<const CKL_Graphics>(), v[1].As<const CKL_Matrix>());
        break;
      case kTransfer_2:
        Transfer_2(v[0].As<const CKL_Graphics>(), v[1].f, v[2].f, v[3].As<const CKL_RectF>(),
                   v[4].As<const CKL_Matrix>());
        break;
      default:
        break;
    }
  }
  return KL_GRAPHICS_OK;
}
