#include "xfa/widgets/library/cywl_picturebox.h"

#include <algorithm>
#include <cmath>

#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

namespace {
constexpr KL_FLOAT kPi = 3.14159265358979f;

// The bounding box of rect mapped through matrix.
CKL_RectF MapBounds(const CKL_Matrix& m, const CKL_RectF& rect) {
  CKL_PointF corners[4] = {{rect.left, rect.top},
                           {rect.left + rect.width, rect.top},
                           {rect.left, rect.top + rect.height},
                           {rect.left + rect.width, rect.top + rect.height}};
  m.TransformPoints(corners, 4);
  KL_FLOAT l = corners[0].x, r = l, t = corners[0].y, b = t;
  for (const CKL_PointF& p : corners) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  return {l, t, r - l, b - t};
}
}  // namespace

KL_INT32 CYWL_PictureBoxImpl::GetClassName(CKL_WideString& out) const {
  out = u"YWL_PICTUREBOX";
  return 0;
}

CKL_Bitmap* CYWL_PictureBoxImpl::Picture() const {
  IYWL_PictureBoxDP* provider = Provider();
  CKL_Bitmap* picture =
      provider ? provider->GetPicture(const_cast<CYWL_PictureBoxImpl*>(this)) : nullptr;
  return picture && picture->GetBuffer() ? picture : nullptr;
}

KL_INT32 CYWL_PictureBoxImpl::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) return CYWL_Widget::GetWidgetRect(rect, false);
  if (!Provider()) return -1;
  CKL_Bitmap* picture = Picture();
  rect = picture ? CKL_RectF{0, 0, static_cast<KL_FLOAT>(picture->GetWidth()),
                             static_cast<KL_FLOAT>(picture->GetHeight())}
                 : CKL_RectF{};
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_PictureBoxImpl::Update() {
  if (IsLocked()) return 0;
  properties_->theme = ResolveThemeProvider();
  client_rect_ = GetClientRect();
  CKL_Bitmap* picture = Picture();
  if (!picture) return 0;
  IYWL_PictureBoxDP* provider = Provider();
  KL_INT32 flip = provider->GetFlipMode(this);
  KL_FLOAT sx = 1, sy = 1, dx = 0, dy = 0;
  provider->GetScale(this, sx, sy);
  provider->GetOffset(this, dx, dy);
  KL_INT32 rotation = provider->GetRotation(this);
  image_matrix_ = CKL_Matrix((flip & YWL_PICTURE_FLIP_X) ? -1 : 1, 0, 0,
                             (flip & YWL_PICTURE_FLIP_Y) ? -1 : 1, 0, 0);
  image_matrix_.Scale(sx, sy);
  image_matrix_.Rotate((360 - rotation) * kPi / 180);

  CKL_RectF scaled{0, 0, picture->GetWidth() * sx, picture->GetHeight() * sy};
  CKL_Matrix turn;
  turn.Rotate(rotation * kPi / 180);
  CKL_RectF bounds = MapBounds(turn, scaled);
  image_rect_ = {client_rect_.left + dx, client_rect_.top + dy, bounds.width, bounds.height};
  return 0;
}

void CYWL_PictureBoxImpl::DrawImage(CKL_Graphics* graphics) {
  CKL_Bitmap* picture = Picture();
  if (!picture) return;
  // The graphics clips in device space.
  CKL_Matrix* current = graphics->GetMatrix();
  CKL_RectF clip = current ? MapBounds(*current, client_rect_) : client_rect_;
  graphics->SetClipRect(&clip);
  CKL_Matrix inverse;
  if (image_matrix_.IsInvertible()) inverse.SetReverse(image_matrix_);
  CKL_RectF target = MapBounds(inverse, image_rect_);
  // The image matrix works in widget space, under the graphics' matrix (a
  // call's matrix would apply after it, in device space).
  if (!current) {
    graphics->StretchImage(picture, &target, &image_matrix_);
    return;
  }
  const CKL_Matrix saved = *current;
  CKL_Matrix combined = image_matrix_;
  combined.Concat(saved);
  *current = combined;
  graphics->StretchImage(picture, &target);
  *current = saved;
}

KL_INT32 CYWL_PictureBoxImpl::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme) return -1;
  graphics->SaveGraphState();
  if (matrix) graphics->ConcatMatrix(matrix);
  if (HasBorder()) DrawBorder(graphics, theme);
  if (HasEdge()) DrawEdge(graphics, theme);
  DrawImage(graphics);
  graphics->RestoreGraphState();
  return 0;
}
