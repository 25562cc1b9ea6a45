#include "widgets/cpwl_scrollbar.h"

#include <cmath>
#include <cstring>

#include "widgets/pwl_appstream.h"
#include "widgets/pwl_drawing.h"

namespace scrollbar_detail {

constexpr KL_FLOAT kEpsilon = 0.0001f;
constexpr KL_FLOAT kMinThumb = 2.0f;

KL_UINT32 Gray(KL_INT32 alpha, KL_INT32 g) {
  return (static_cast<KL_UINT32>(alpha & 0xFF) << 24) | (static_cast<KL_UINT32>(g) << 16) |
         (static_cast<KL_UINT32>(g) << 8) | static_cast<KL_UINT32>(g);
}

bool Differs(KL_FLOAT a, KL_FLOAT b) { return std::fabs(a - b) >= kEpsilon; }

}  // namespace scrollbar_detail

using scrollbar_detail::Differs;
using scrollbar_detail::Gray;
using scrollbar_detail::kEpsilon;

// --- Model -----------------------------------------------------------------------

void CPWL_ScrollData::SetRange(KL_FLOAT min, KL_FLOAT max) {
  range_min = std::fmin(min, max);
  range_max = std::fmax(min, max);
  if (range_min - position >= kEpsilon) position = range_min;
  if (position - range_max >= kEpsilon) position = range_max;
}

bool CPWL_ScrollData::In(KL_FLOAT x) const {
  return x - range_min > -kEpsilon && x - range_max < kEpsilon;
}

bool CPWL_ScrollData::SetPos(KL_FLOAT x) {
  if (!In(x)) return false;
  position = x;
  return true;
}

void CPWL_ScrollData::SubSmall() {
  if (!SetPos(position - small_step)) SetPos(range_min);
}
void CPWL_ScrollData::AddSmall() {
  if (!SetPos(position + small_step)) SetPos(range_max);
}
void CPWL_ScrollData::SubBig() {
  if (!SetPos(position - big_step)) SetPos(range_min);
}
void CPWL_ScrollData::AddBig() {
  if (!SetPos(position + big_step)) SetPos(range_max);
}

// --- Buttons -----------------------------------------------------------------------

bool CPWL_SBButton::OnLButtonDown(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonDown(point);
  if (CPWL_Wnd* parent = GetParentWindow())
    parent->OnNotify(this, PWL_NOTIFY_LBUTTONDOWN, 0, reinterpret_cast<KL_INTPTR>(&point));
  SetCapture();
  return true;
}

bool CPWL_SBButton::OnLButtonUp(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonUp(point);
  if (CPWL_Wnd* parent = GetParentWindow())
    parent->OnNotify(this, PWL_NOTIFY_LBUTTONUP, 0, reinterpret_cast<KL_INTPTR>(&point));
  ReleaseCapture();
  return true;
}

bool CPWL_SBButton::OnMouseMove(const CKL_PointF& point) {
  CPWL_Wnd::OnMouseMove(point);
  if (CPWL_Wnd* parent = GetParentWindow())
    parent->OnNotify(this, PWL_NOTIFY_MOUSEMOVE, 0, reinterpret_cast<KL_INTPTR>(&point));
  return true;
}

void CPWL_SBButton::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  if (!IsVisible()) return;
  const CKL_FloatRect r = GetWindowRect();
  if (PWL_IsEmptyRect(r)) return;
  const KL_INT32 t = GetTransparency();
  PWL_DrawStrokeRect(device, user_to_device, r, Gray(t, 100), 0);
  PWL_DrawStrokeRect(device, user_to_device, PWL_DeflateRect(r, 0.5f), Gray(t, 255), 1);
  if (kind_ == PWL_SBBUTTON_THUMB) {
    if (IsEnabled()) {
      const KL_INT32 levels[10] = {210, 220, 240, 240, 210, 180, 150, 150, 180, 210};
      for (int i = 0; i < 10; ++i) {
        const KL_FLOAT x = r.left + 1.5f + i;
        PWL_DrawStrokeLine(device, user_to_device, {x, r.top - 1}, {x, r.bottom + 1},
                           Gray(t, levels[i]), 1);
      }
    } else {
      PWL_DrawFillRect(device, user_to_device, PWL_DeflateRect(r, 0.5f), 0xFFFFFFFF);
    }
    if (r.top - r.bottom > 8) {
      const CKL_FloatRect client = GetClientRect();
      const KL_FLOAT cx = (client.left + client.right) / 2, cy = (client.bottom + client.top) / 2;
      const KL_UINT32 color = IsEnabled() ? Gray(t, 120) : Gray(255, 127);
      for (KL_FLOAT dy : {-2.25f, -0.25f, 1.75f}) {
        PWL_DrawStrokeLine(device, user_to_device, {cx - 2.5f, cy + dy}, {cx + 2.5f, cy + dy},
                           color, 1);
      }
    }
    return;
  }
  const CKL_FloatRect inner = PWL_DeflateRect(r, 1.0f);
  if (IsEnabled())
    PWL_DrawGrayGradient(device, user_to_device, true, false, inner, t, 80, 220);
  else
    PWL_DrawFillRect(device, user_to_device, inner, 0xFFFFFFFF);
  if (r.top - r.bottom <= 6) return;
  const KL_FLOAT x0 = r.left + 1.5f, y0 = r.bottom;
  const CKL_PointF up[7] = {{x0 + 2.5f, y0 + 4}, {x0 + 2.5f, y0 + 3}, {x0 + 4.5f, y0 + 5},
                            {x0 + 6.5f, y0 + 3}, {x0 + 6.5f, y0 + 4}, {x0 + 4.5f, y0 + 6},
                            {x0 + 2.5f, y0 + 4}};
  const CKL_PointF down[7] = {{x0 + 2.5f, y0 + 5}, {x0 + 2.5f, y0 + 6}, {x0 + 4.5f, y0 + 4},
                              {x0 + 6.5f, y0 + 6}, {x0 + 6.5f, y0 + 5}, {x0 + 4.5f, y0 + 3},
                              {x0 + 2.5f, y0 + 5}};
  PWL_DrawFillArea(device, user_to_device, kind_ == PWL_SBBUTTON_UP ? up : down, 7,
                   IsEnabled() ? Gray(t, 255) : Gray(255, 127));
}

// --- Scroll bar ----------------------------------------------------------------------

CPWL_SBButton* CPWL_ScrollBar::GetButton(KL_INT32 kind) const {
  return kind == PWL_SBBUTTON_UP ? up_ : kind == PWL_SBBUTTON_DOWN ? down_ : thumb_;
}

void CPWL_ScrollBar::CreateChildren(const CPWL_CreateParam& param) {
  CPWL_CreateParam button = param;
  button.parent = this;
  button.style = PWL_STYLE_CHILD | PWL_STYLE_BORDER | PWL_STYLE_BACKGROUND | PWL_STYLE_VISIBLE |
                 PWL_STYLE_NOREFRESHCLIP;
  button.border_width = 2;
  button.border_style = PWL_BORDER_BEVELED;
  up_ = new CPWL_SBButton(orientation_, PWL_SBBUTTON_UP);
  up_->Create(button);
  down_ = new CPWL_SBButton(orientation_, PWL_SBBUTTON_DOWN);
  down_->Create(button);
  thumb_ = new CPWL_SBButton(orientation_, PWL_SBBUTTON_THUMB);
  thumb_->Create(button);
}

void CPWL_ScrollBar::LayoutChildren() {
  if (!up_ || !down_ || !thumb_) return;
  const CKL_FloatRect c = GetClientRect();
  const KL_FLOAT h = c.top - c.bottom;
  KL_FLOAT button = PWL_SCROLLBAR_BUTTON_HEIGHT;
  CKL_FloatRect up_rect, down_rect;
  if (!(h > 22 && Differs(h, 22))) {
    button = (h - 2 - 2) / 2;
    if (!(button > 0 && Differs(button, 0))) {
      SetVisible(false);
      up_->Move(CKL_FloatRect(), true, false);
      down_->Move(CKL_FloatRect(), true, false);
      MoveThumb(false);
      return;
    }
  }
  up_rect = CKL_FloatRect(c.left, c.right, c.top - button, c.top);
  down_rect = CKL_FloatRect(c.left, c.right, c.bottom, c.bottom + button);
  up_->Move(up_rect, true, false);
  down_->Move(down_rect, true, false);
  MoveThumb(false);
}

CKL_FloatRect CPWL_ScrollBar::GetThumbArea() const {
  const CKL_FloatRect c = GetClientRect();
  if (!up_ || !down_) return c;
  const CKL_FloatRect u = up_->GetWindowRect();
  const CKL_FloatRect d = down_->GetWindowRect();
  const KL_FLOAT up_height = u.top - u.bottom, down_height = d.top - d.bottom;
  const KL_FLOAT h = c.top - c.bottom;
  CKL_FloatRect area;
  if (h > up_height + down_height + 2) {
    area = CKL_FloatRect(c.left, c.right, c.bottom + up_height + 1, c.top - down_height - 1);
  } else {
    const KL_FLOAT y = c.bottom + up_height + 1;
    area = CKL_FloatRect(c.left, c.right, y, y);
  }
  return CKL_FloatRect(std::fmin(area.left, area.right), std::fmax(area.left, area.right),
                       std::fmin(area.bottom, area.top), std::fmax(area.bottom, area.top));
}

KL_FLOAT CPWL_ScrollBar::PositionToTrack(KL_FLOAT position) const {
  const CKL_FloatRect a = GetThumbArea();
  KL_FLOAT w = data_.range_max - data_.range_min + data_.client_width;
  if (w == 0) w = 1;
  return a.top - position * (a.top - a.bottom) / w;
}

KL_FLOAT CPWL_ScrollBar::TrackToPosition(KL_FLOAT y) const {
  const CKL_FloatRect a = GetThumbArea();
  KL_FLOAT w = data_.range_max - data_.range_min + data_.client_width;
  if (w == 0) w = 1;
  const KL_FLOAT height = a.top - a.bottom;
  return height == 0 ? 0 : w * (a.top - y) / height;
}

void CPWL_ScrollBar::MoveThumb(bool refresh) {
  if (!thumb_ || !thumb_->IsVisible()) return;
  const CKL_FloatRect a = GetThumbArea();
  KL_FLOAT top = PositionToTrack(data_.position);
  KL_FLOAT bottom = PositionToTrack(data_.position + data_.client_width);
  if (top - bottom < scrollbar_detail::kMinThumb && Differs(top - bottom, 2)) bottom = top - 2;
  if (bottom < a.bottom && Differs(bottom, a.bottom)) {
    bottom = a.bottom;
    top = bottom + 2;
  }
  thumb_->Move(CKL_FloatRect(a.left, a.right, bottom, top), true, refresh);
}

void CPWL_ScrollBar::NotifyScroll() {
  CPWL_Wnd* parent = GetParentWindow();
  if (!parent) return;
  KL_FLOAT position = info_.content_max - data_.position;
  parent->OnNotify(this, PWL_NOTIFY_SCROLLWINDOW, 1, reinterpret_cast<KL_INTPTR>(&position));
}

void CPWL_ScrollBar::SetScrollRange(KL_FLOAT min, KL_FLOAT max, KL_FLOAT client_width) {
  data_.SetRange(min, max);
  data_.client_width = client_width;
  if (thumb_) thumb_->SetVisible(true);
  MoveThumb(true);
}

void CPWL_ScrollBar::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  CPWL_Wnd::OnNotify(child, message, w, l);
  switch (message) {
    case PWL_NOTIFY_SETSCROLLINFO: {
      const CPWL_ScrollInfo* info = reinterpret_cast<const CPWL_ScrollInfo*>(l);
      if (!info || memcmp(info, &info_, sizeof(info_)) == 0) return;
      info_ = *info;
      SetScrollRange(0, std::fmax(0.0f, info->content_max - info->content_min - info->plate_width),
                     info->plate_width);
      data_.big_step = info->big_step;
      data_.small_step = info->small_step;
      return;
    }
    case PWL_NOTIFY_SETSCROLLPOS: {
      const KL_FLOAT* value = reinterpret_cast<const KL_FLOAT*>(l);
      if (!value) return;
      const KL_FLOAT before = data_.position;
      data_.SetPos(info_.content_max - *value);
      if (Differs(data_.position, before)) MoveThumb(true);
      return;
    }
    case PWL_NOTIFY_LBUTTONDOWN: {
      const CKL_PointF* point = reinterpret_cast<const CKL_PointF*>(l);
      if (child == up_ || child == down_) {
        if (child == up_)
          data_.SubSmall();
        else
          data_.AddSmall();
        MoveThumb(true);
        NotifyScroll();
        repeat_up_ = child == up_;
        EndTimer();
        BeginTimer(100);
      } else if (child == thumb_ && point) {
        dragging_ = true;
        press_y_ = point->y;
        press_thumb_top_ = thumb_->GetWindowRect().top;
      }
      return;
    }
    case PWL_NOTIFY_LBUTTONUP:
      if (child == thumb_) dragging_ = false;
      return;
    case PWL_NOTIFY_MOUSEMOVE: {
      const CKL_PointF* point = reinterpret_cast<const CKL_PointF*>(l);
      if (child != thumb_ || !point || std::fabs(point->y - press_y_) < 1) return;
      KL_FLOAT target = TrackToPosition(press_thumb_top_ + point->y - press_y_);
      if (!dragging_) return;
      if (data_.range_min - target >= kEpsilon) target = data_.range_min;
      if (target - data_.range_max >= kEpsilon) target = data_.range_max;
      const KL_FLOAT before = data_.position;
      data_.SetPos(target);
      if (Differs(data_.position, before)) {
        MoveThumb(true);
        NotifyScroll();
      }
      return;
    }
    default:
      return;
  }
}

void CPWL_ScrollBar::OnTimer() {
  const CPWL_ScrollData before = data_;
  if (repeat_up_)
    data_.SubSmall();
  else
    data_.AddSmall();
  if (memcmp(&before, &data_, sizeof(data_)) != 0) {
    MoveThumb(true);
    NotifyScroll();
  }
}

bool CPWL_ScrollBar::OnLButtonDown(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonDown(point);
  if (HasFlag(PWL_STYLE_AUTOTRANSPARENT) && GetTransparency() != 255) {
    SetTransparency(255);
    InvalidateRect(nullptr);
  }
  if (thumb_ && thumb_->IsVisible()) {
    const CKL_FloatRect c = GetClientRect();
    const CKL_FloatRect thumb = thumb_->GetWindowRect();
    const CKL_FloatRect above(c.left, c.right, std::fmin(thumb.top, c.top - 9),
                              std::fmax(thumb.top, c.top - 9));
    const CKL_FloatRect below(c.left, c.right, std::fmin(c.bottom + 9, thumb.bottom),
                              std::fmax(c.bottom + 9, thumb.bottom));
    if (above.Contains(point.x, point.y)) {
      data_.SubBig();
      MoveThumb(true);
      NotifyScroll();
    }
    if (below.Contains(point.x, point.y)) {
      data_.AddBig();
      MoveThumb(true);
      NotifyScroll();
    }
  }
  return true;
}

bool CPWL_ScrollBar::OnLButtonUp(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonUp(point);
  if (HasFlag(PWL_STYLE_AUTOTRANSPARENT) && GetTransparency() != 150) {
    SetTransparency(150);
    InvalidateRect(nullptr);
  }
  EndTimer();
  dragging_ = false;
  return true;
}

void CPWL_ScrollBar::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  if (!IsVisible()) return;
  const CKL_FloatRect r = GetWindowRect();
  if (PWL_IsEmptyRect(r)) return;
  const KL_INT32 t = GetTransparency();
  PWL_DrawColorRect(device, user_to_device, r, GetBackgroundColor(), t);
  PWL_DrawStrokeLine(device, user_to_device, {r.left + 2, r.top - 2}, {r.left + 2, r.bottom + 2},
                     Gray(t, 100), 1);
  PWL_DrawStrokeLine(device, user_to_device, {r.right - 2, r.top - 2}, {r.right - 2, r.bottom + 2},
                     Gray(t, 100), 1);
}
