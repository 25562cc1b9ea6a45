#include "xfa/widgets/theme/cywl_themepart.h"

#include <cmath>
#include <cstring>

#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/kl_fontdescriptor.h"
#include "xfa/foundation/text/ckl_textout.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_shading.h"
#include "xfa/widgets/library/cywl_widget.h"

namespace {

constexpr KL_FLOAT kArcPi = 3.14159265358979f;

constexpr KL_UINT32 kSharedColors[2][16] = {
    {0xffcad8f9, 0xffabbee9, 0xff8793db, 0xffaca899, 0xffe1eafe, 0xfffdffff, 0xff6e8ef1, 0xfffefefb,
     0xffafccfb, 0xffb9dafb, 0xffd2deeb, 0xfff3f1ec, 0xff4d6185, 0xff4d6185, 0xff4d6185,
     0xff808080},
    {0xff8e997d, 0xff9dab77, 0xff768361, 0xffaca899, 0xffcbd7ba, 0xffdae8b9, 0xffcbd7ba, 0xfffefefb,
     0xff95a775, 0xffc6d39b, 0xff95a775, 0xfff3f1ec, 0xffffffff, 0xffffffff, 0xffffffff,
     0xff808080},
};

struct SharedColors {
  KL_UINT32 colors[16];
  void Select(KL_UINT32 id) { std::memcpy(colors, kSharedColors[id == 1 ? 1 : 0], sizeof(colors)); }
};

// Process-wide, as every painter and the XFA theme share the button look.
SharedColors* g_shared = nullptr;

SharedColors* Shared() {
  if (!g_shared) {
    g_shared = new SharedColors();
    g_shared->Select(0);
  }
  return g_shared;
}

void FillSolid(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_Path& path, KL_INT32 mode) {
  CYWL_ThemePart::FillSolidPath(graphics, argb, path, mode);
}

void StrokeSolid(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_Path& path) {
  CYWL_ThemePart::StrokeSolidPath(graphics, argb, path, true);
}

void AddPolygon(CKL_Path& path, const CKL_PointF* points, int count) {
  path.MoveTo(points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) path.LineTo(points[i].x, points[i].y);
  path.CloseFigure();
}

// The L-shaped band along the top and left (or bottom and right) of rect.
void AddBand(CKL_Path& path, const CKL_RectF& r, KL_FLOAT t, bool top_left) {
  KL_FLOAT x = r.left, y = r.top, w = r.width, h = r.height;
  if (top_left) {
    CKL_PointF pts[] = {{x, y},         {x + w, y},         {x + w - t, y + t},
                        {x + t, y + t}, {x + t, y + h - t}, {x, y + h}};
    AddPolygon(path, pts, 6);
  } else {
    CKL_PointF pts[] = {{x + w, y},         {x + w, y + h},         {x, y + h},
                        {x + t, y + h - t}, {x + w - t, y + h - t}, {x + w - t, y + t}};
    AddPolygon(path, pts, 6);
  }
}

}  // namespace

void CYWL_ThemePart::TextOutDeleter::operator()(CKL_TextOut* text_out) const {
  text_out->Release();
}

CYWL_ThemePart::CYWL_ThemePart() = default;

CYWL_ThemePart::~CYWL_ThemePart() { Finalize(); }

CKL_TextFont* CYWL_ThemePart::LoadFont(const char16_t* family) {
  KL_FontDescriptor descriptor{};
  for (int i = 0; i < 31 && family[i]; ++i) descriptor.face_name[i] = family[i];
  return KL_LoadTextFont(descriptor, 0, 0, nullptr);
}

KL_INT32 CYWL_ThemePart::Initialize() {
  if (!font_) font_ = LoadFont(u"Arial");
  if (!font_) font_ = LoadFont(u"Helvetica");
  if (!text_out_) text_out_.reset(KL_CreateTextOut());
  if (text_out_) {
    text_out_->SetFont(font_);
    text_out_->SetFontSize(12.0f);
    text_out_->SetTextColor(0xff000000);
  }
  theme_id_ = 0;
  return 0;
}

KL_INT32 CYWL_ThemePart::Finalize() {
  text_out_.reset();
  if (font_) font_->Release();
  font_ = nullptr;
  return 0;
}

bool CYWL_ThemePart::IsWidgetSupported(CYWL_Widget*) { return false; }

KL_UINT32 CYWL_ThemePart::GetThemeID(CYWL_Widget*) { return 0; }

KL_UINT32 CYWL_ThemePart::SetThemeID(CYWL_Widget*, KL_UINT32 id, bool) {
  KL_UINT32 previous = theme_id_;
  theme_id_ = id;
  if (g_shared) g_shared->Select(id);
  return previous;
}

KL_INT32 CYWL_ThemePart::DrawBackground(CYWL_ThemeBackground*) { return 1; }

KL_INT32 CYWL_ThemePart::DrawText(CYWL_ThemeText* params) {
  return DrawTextWithColor(params, 0xff000000);
}

KL_INT32 CYWL_ThemePart::DrawTextWithColor(CYWL_ThemeText* params, KL_UINT32 argb) {
  if (!params || !text_out_ || params->text.IsEmpty() || !params->graphics ||
      !params->graphics->GetRenderDevice())
    return 0;
  text_out_->SetTextColor(argb);
  text_out_->SetRenderDevice(params->graphics->GetRenderDevice());
  text_out_->SetStyles(params->text_styles);
  text_out_->SetAlignment(params->alignment);
  CKL_Matrix* matrix = params->graphics->GetMatrix();
  text_out_->SetMatrix(matrix ? *matrix : CKL_Matrix());
  // The rectangle is in the graphics' current coordinates: the renderer's
  // local drawing maps it through the matrix.
  text_out_->DrawLocalText(params->text, params->text.GetLength(), params->rect);
  return 1;
}

void* CYWL_ThemePart::GetCapacity(CYWL_ThemeParams*, KL_INT32 id) {
  switch (id) {
    case YWL_CAPACITY_BORDER_H:
    case YWL_CAPACITY_BORDER_V:
      float_value_ = 1.0f;
      return &float_value_;
    case YWL_CAPACITY_SCROLLBAR_WIDTH:
      float_value_ = 17.0f;
      return &float_value_;
    case YWL_CAPACITY_EDGE_FLAT:
      float_value_ = 0;
      return &float_value_;
    case YWL_CAPACITY_EDGE_RAISED:
    case YWL_CAPACITY_EDGE_SUNKEN:
      float_value_ = 2.0f;
      return &float_value_;
    case YWL_CAPACITY_FONT:
      pointer_value_ = font_;
      return pointer_value_;
    case YWL_CAPACITY_FONT_SIZE:
    case YWL_CAPACITY_LINE_HEIGHT:
      float_value_ = 12.0f;
      return &float_value_;
    case YWL_CAPACITY_TEXT_COLOR:
      color_value_ = 0xff000000;
      return &color_value_;
    case YWL_CAPACITY_LINE_COLOR:
      color_value_ = theme_id_ == 1 ? 0xff93a070 : 0xff99c1da;
      return &color_value_;
    default:
      float_value_ = -1.0f;
      return &float_value_;
  }
}

KL_INT32 CYWL_ThemePart::IsCustomizedLayout(CYWL_Widget*) { return 0; }

KL_INT32 CYWL_ThemePart::GetPartRect(CYWL_ThemeParams*) { return 0; }

KL_INT32 CYWL_ThemePart::IsInPart(CYWL_ThemeParams*, KL_FLOAT, KL_FLOAT) { return 1; }

KL_INT32 CYWL_ThemePart::CalcTextRect(CYWL_ThemeText* params, CKL_RectF& rect) {
  if (!params || !text_out_) return 0;
  text_out_->SetStyles(params->text_styles);
  text_out_->SetAlignment(params->alignment);
  text_out_->CalcTextSize(params->text, params->text.GetLength(), rect);
  return 1;
}

void CYWL_ThemePart::FreeSharedResources() {
  delete g_shared;
  g_shared = nullptr;
}

KL_UINT32 CYWL_ThemePart::GetSharedColor(KL_INT32 index) {
  return index >= 0 && index < 16 ? Shared()->colors[index] : 0;
}

void CYWL_ThemePart::FillRect(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_RectF* rect) {
  if (!graphics || !rect) return;
  graphics->SaveGraphState();
  CKL_Path path;
  path.Create();
  path.AddRectangle(rect->left, rect->top, rect->width, rect->height);
  FillSolid(graphics, argb, path, KL_FillModeWinding);
  graphics->RestoreGraphState();
}

void CYWL_ThemePart::FillBackground(CKL_Graphics* graphics, const CKL_RectF* rect) {
  FillRect(graphics, 0xffece9d8, rect);
}

void CYWL_ThemePart::DrawBorder(CKL_Graphics* graphics, const CKL_RectF* rect) {
  DrawRing(graphics, 0xff000000, rect, 1);
}

void CYWL_ThemePart::DrawEdge(CKL_Graphics* graphics, KL_UINT32, const CKL_RectF* rect) {
  if (!graphics || !rect) return;
  graphics->SaveGraphState();
  CKL_Path outer;
  outer.Create();
  outer.AddRectangle(rect->left, rect->top, rect->width - 1, rect->height - 1);
  StrokeSolid(graphics, theme_id_ == 1 ? 0xff93a070 : 0xff7f9db9, outer);
  CKL_Path inner;
  inner.Create();
  inner.AddRectangle(rect->left + 1, rect->top + 1, rect->width - 3, rect->height - 3);
  StrokeSolid(graphics, 0xffffffff, inner);
  graphics->RestoreGraphState();
}

void CYWL_ThemePart::DrawFocus(CKL_Graphics* graphics, const CKL_RectF* rect) {
  if (!graphics || !rect) return;
  graphics->SaveGraphState();
  CKL_Path path;
  path.Create();
  path.AddRectangle(rect->left, rect->top, rect->width, rect->height);
  graphics->SetLineWidth(1, 0);
  const KL_FLOAT dashes[] = {1, 1};
  // Dots start on a pixel boundary of the half-pixel-shifted frame.
  graphics->SetLineDash_1(0.5f, dashes, 2);
  StrokeSolid(graphics, 0xff000000, path);
  graphics->RestoreGraphState();
}

void CYWL_ThemePart::FillGradient(CKL_Graphics* graphics, KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2,
                                  KL_FLOAT y2, KL_UINT32 argb1, KL_UINT32 argb2,
                                  const CKL_Path* path, KL_INT32 fill_mode) {
  if (!graphics || !path) return;
  graphics->SaveGraphState();
  CKL_Shading shading;
  shading.CreateAxial({x1, y1}, {x2, y2}, 0, 0, argb1, argb2);
  CKL_Color color(&shading);
  graphics->SetFillColor(&color);
  graphics->FillPath(path, fill_mode);
  graphics->RestoreGraphState();
}

void CYWL_ThemePart::DrawRing(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_RectF* rect,
                              KL_FLOAT width) {
  if (!graphics || !rect) return;
  graphics->SaveGraphState();
  CKL_Path path;
  path.Create();
  path.AddRectangle(rect->left, rect->top, rect->width, rect->height);
  path.AddRectangle(rect->left + width, rect->top + width, rect->width - 2 * width,
                    rect->height - 2 * width);
  FillSolid(graphics, argb, path, KL_FillModeAlternate);
  graphics->RestoreGraphState();
}

void CYWL_ThemePart::DrawCircleRing(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_RectF* rect,
                                    KL_FLOAT width) {
  if (!graphics || !rect || rect->width / 2 < width) return;
  graphics->SaveGraphState();
  CKL_Path path;
  path.Create();
  path.AddEllipse(*rect);
  path.AddEllipse(rect->left + width, rect->top + width, rect->width - 2 * width,
                  rect->height - 2 * width);
  FillSolid(graphics, argb, path, KL_FillModeAlternate);
  graphics->RestoreGraphState();
}

void CYWL_ThemePart::DrawSunken3DRect(CKL_Graphics* graphics, KL_FLOAT width, const CKL_RectF* rect,
                                      KL_UINT32 c1, KL_UINT32 c2, KL_UINT32 c3, KL_UINT32 c4) {
  if (!graphics || !rect) return;
  graphics->SaveGraphState();
  KL_FLOAT t = width / 2;
  CKL_RectF inner{rect->left + t, rect->top + t, rect->width - 2 * t, rect->height - 2 * t};
  struct Band {
    const CKL_RectF* r;
    bool top_left;
    KL_UINT32 argb;
  } bands[] = {{rect, true, c1}, {&inner, true, c2}, {&inner, false, c3}, {rect, false, c4}};
  for (const Band& band : bands) {
    CKL_Path path;
    path.Create();
    AddBand(path, *band.r, t, band.top_left);
    FillSolid(graphics, band.argb, path, KL_FillModeWinding);
  }
  graphics->RestoreGraphState();
}

void CYWL_ThemePart::DrawSunken3DCircle(CKL_Graphics* graphics, const CKL_RectF* rect, KL_UINT32 c1,
                                        KL_UINT32 c2, KL_UINT32 c3, KL_UINT32 c4) {
  if (!graphics || !rect) return;
  graphics->SaveGraphState();
  CKL_RectF inner{rect->left + rect->width / 4, rect->top + rect->height / 4, rect->width / 2,
                  rect->height / 2};
  struct Half {
    const CKL_RectF* r;
    KL_FLOAT start;
    KL_UINT32 argb;
  } halves[] = {{rect, 135, c1}, {&inner, 135, c2}, {rect, 315, c3}, {&inner, 315, c4}};
  for (const Half& half : halves) {
    CKL_Path path;
    path.Create();
    path.AddArc(half.r->left, half.r->top, half.r->width, half.r->height, half.start * kArcPi / 180,
                kArcPi);
    path.CloseFigure();
    FillSolid(graphics, half.argb, path, KL_FillModeWinding);
  }
  graphics->RestoreGraphState();
}

void CYWL_ThemePart::DrawArrowGlyph(CKL_Graphics* graphics, const CKL_RectF* rect,
                                    KL_INT32 direction, KL_UINT32 argb) {
  if (!graphics || !rect || direction < 0 || direction > 3) return;
  bool vertical = direction <= YWL_ARROW_DOWN;
  KL_FLOAT gx = rect->left + (rect->width - (vertical ? 9 : 6)) / 2 + 1;
  KL_FLOAT gy = rect->top + (rect->height - (vertical ? 6 : 9)) / 2 + 1;
  static constexpr KL_FLOAT kGlyphs[4][12] = {
      {0, 4, 4, 0, 8, 4, 7, 5, 4, 2, 1, 5},  // up
      {0, 1, 4, 5, 8, 1, 7, 0, 4, 3, 1, 0},  // down
      {0, 4, 4, 0, 5, 1, 2, 4, 5, 7, 4, 8},  // left
      {1, 0, 5, 4, 1, 8, 0, 7, 3, 4, 0, 1},  // right
  };
  CKL_PointF points[6];
  for (int i = 0; i < 6; ++i)
    points[i] = {gx + kGlyphs[direction][2 * i], gy + kGlyphs[direction][2 * i + 1]};
  CKL_Path path;
  path.Create();
  AddPolygon(path, points, 6);
  FillSolid(graphics, argb, path, KL_FillModeWinding);
}

void CYWL_ThemePart::DrawButtonFace(CKL_Graphics* graphics, const CKL_RectF* rect, KL_INT32 state) {
  if (!graphics || !rect || state < 1 || state > 4) return;
  CKL_Path path;
  path.Create();
  path.AddRectangle(rect->left, rect->top, rect->width, rect->height);
  FillGradient(graphics, rect->left, rect->top, rect->left + rect->width, rect->top + rect->height,
               GetSharedColor(state + 3), GetSharedColor(state + 7), &path, KL_FillModeWinding);
  StrokeSolid(graphics, GetSharedColor(state - 1), path);
}

void CYWL_ThemePart::DrawArrowButton(CKL_Graphics* graphics, const CKL_RectF* rect,
                                     KL_INT32 direction, KL_INT32 state) {
  if (!graphics || !rect || state < 1 || state > 4) return;
  DrawButtonFace(graphics, rect, state);
  DrawArrowGlyph(graphics, rect, direction, GetSharedColor(state + 11));
}

void CYWL_ThemePart::FillSolidPath(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_Path& path,
                                   KL_INT32 fill_mode) {
  CKL_Color color(argb);
  graphics->SetFillColor(&color);
  graphics->FillPath(&path, fill_mode);
}

void CYWL_ThemePart::StrokeSolidPath(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_Path& path,
                                     bool pixel_frame) {
  CKL_Color color(argb);
  graphics->SetStrokeColor(&color);
  // A one-pixel line along x covers the pixel column x when it runs through
  // the pixels' centres.
  const CKL_Matrix half_pixel(1, 0, 0, 1, 0.5f, 0.5f);
  graphics->StrokePath(&path, pixel_frame ? &half_pixel : nullptr);
}

bool CYWL_ThemePart::DrawFrameParts(CYWL_ThemeBackground* params) {
  if (params->part == 1) {
    DrawBorder(params->graphics, &params->rect);
    return true;
  }
  if (params->part == 2) {
    KL_UINT32 styles = params->widget ? params->widget->GetStyles() : 0;
    DrawEdge(params->graphics, styles, &params->rect);
    return true;
  }
  return false;
}
