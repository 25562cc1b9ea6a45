#include "widgets/cpwl_wnd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/ckl_binarybuf.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_drawing.h"

namespace wnd_detail {

bool IsIdentity(const CKL_Matrix& m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
}

CKL_FloatRect Normalized(const CKL_FloatRect& rect) {
  return CKL_FloatRect(std::min(rect.left, rect.right), std::max(rect.left, rect.right),
                       std::min(rect.bottom, rect.top), std::max(rect.bottom, rect.top));
}

CKL_FloatRect MapRect(const CKL_Matrix& m, const CKL_FloatRect& rect) {
  KL_FLOAT left = rect.left, right = rect.right, top = rect.top, bottom = rect.bottom;
  m.TransformRect(left, right, top, bottom);
  return CKL_FloatRect(left, right, bottom, top);
}

// The integer part of value + 0.5, truncated toward zero. A widget's matrix
// comes from the file, so NaN gives 0 and values beyond the 32-bit range
// saturate.
KL_INT32 DeviceUnit(KL_FLOAT value) {
  const KL_FLOAT unit = value + 0.5f;
  if (unit != unit) return 0;
  if (unit >= 2147483648.0f) return std::numeric_limits<KL_INT32>::max();
  if (unit <= -2147483648.0f) return std::numeric_limits<KL_INT32>::min();
  return static_cast<KL_INT32>(unit);
}

// value + delta, saturating at the 32-bit range.
KL_INT32 Moved(KL_INT32 value, KL_INT32 delta) {
  return static_cast<KL_INT32>(std::clamp<KL_INT64>(static_cast<KL_INT64>(value) + delta,
                                                    std::numeric_limits<KL_INT32>::min(),
                                                    std::numeric_limits<KL_INT32>::max()));
}

bool Contains(const std::vector<CPWL_Wnd*>& chain, const CPWL_Wnd* widget) {
  return std::find(chain.begin(), chain.end(), widget) != chain.end();
}

}  // namespace wnd_detail

using wnd_detail::IsIdentity;
using wnd_detail::Normalized;

CPWL_Wnd::CPWL_Wnd() = default;

CPWL_Wnd::~CPWL_Wnd() = default;

// --- Lifecycle ---------------------------------------------------------------

void CPWL_Wnd::Create(const CPWL_CreateParam& param) {
  if (created_) return;
  param_ = param;
  OnCreate(param_);
  param_.rect = Normalized(param_.rect);
  window_rect_ = param_.rect;
  clip_rect_ = PWL_InflateRect(window_rect_, 1.0f);
  if (!param_.input_route) param_.input_route = new CPWL_InputRoute(this);
  if (param_.parent) param_.parent->OnNotify(this, PWL_NOTIFY_ADDCHILD, 0, 0);
  CPWL_CreateParam child_param = param_;
  child_param.style &= 0xFFFF0000;
  child_param.child_matrix = CKL_Matrix();
  if (HasFlag(PWL_STYLE_VSCROLL) && !vscroll_bar_) {
    CPWL_CreateParam bar = child_param;
    bar.style = PWL_STYLE_CHILD | PWL_STYLE_BACKGROUND | PWL_STYLE_AUTOTRANSPARENT |
                PWL_STYLE_NOREFRESHCLIP;
    bar.parent = this;
    bar.background_color = CPWL_Color(PWL_COLORTYPE_GRAY, 1);
    bar.cursor_kind = 0;
    bar.transparency = 150;
    vscroll_bar_ = new CPWL_ScrollBar(1);
    vscroll_bar_->Create(bar);
  }
  CreateChildren(child_param);
  visible_ = HasFlag(PWL_STYLE_VISIBLE);
  OnCreated();
  LayoutChildren();
  created_ = true;
}

void CPWL_Wnd::Destroy() {
  KillFocus();
  OnDestroy();
  if (created_) {
    for (KL_INT32 i = CountChildren() - 1; i >= 0; --i) {
      if (i >= CountChildren()) continue;
      CPWL_Wnd* child = children_[i];
      if (!child) continue;
      child->Destroy();
      // A child made outside Create may not have dropped itself.
      RemoveChild(child);
      delete child;
    }
    if (param_.parent) param_.parent->OnNotify(this, PWL_NOTIFY_REMOVECHILD, 0, 0);
    created_ = false;
  }
  if (param_.input_route && param_.input_route->owner == this) delete param_.input_route;
  param_ = CPWL_CreateParam();
  children_.clear();
  vscroll_bar_ = nullptr;
}

// --- Tree ----------------------------------------------------------------------

CPWL_Wnd* CPWL_Wnd::GetRootWindow() {
  CPWL_Wnd* widget = this;
  while (widget->GetParentWindow()) widget = widget->GetParentWindow();
  return widget;
}

bool CPWL_Wnd::IsWndOrDescendant(const CPWL_Wnd* widget) const {
  for (const CPWL_Wnd* at = widget; at; at = at->GetParentWindow()) {
    if (at == this) return true;
  }
  return false;
}

void CPWL_Wnd::AddChild(CPWL_Wnd* child) { children_.push_back(child); }

void CPWL_Wnd::RemoveChild(CPWL_Wnd* child) {
  for (size_t i = children_.size(); i-- > 0;) {
    if (children_[i] == child) {
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

CPWL_Wnd* CPWL_Wnd::GetChild(KL_INT32 index) const {
  return index >= 0 && index < CountChildren() ? children_[index] : nullptr;
}

CPWL_ScrollBar* CPWL_Wnd::GetVScrollBar() const {
  return HasFlag(PWL_STYLE_VSCROLL) ? vscroll_bar_ : nullptr;
}

void CPWL_Wnd::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR, KL_INTPTR) {
  if (message == PWL_NOTIFY_ADDCHILD)
    AddChild(child);
  else if (message == PWL_NOTIFY_REMOVECHILD)
    RemoveChild(child);
}

// --- Geometry --------------------------------------------------------------------

void CPWL_Wnd::Move(const CKL_FloatRect& rect, bool relayout, bool refresh) {
  if (!created_) {
    window_rect_ = Normalized(rect);
    param_.rect = window_rect_;
    return;
  }
  const CKL_FloatRect old = window_rect_;
  window_rect_ = Normalized(rect);
  if (old.left != rect.left || old.right != rect.right || old.bottom != rect.bottom ||
      old.top != rect.top) {
    if (relayout) LayoutChildren();
    if (refresh) InvalidateMove(old, rect);
  }
  param_.rect = window_rect_;
}

void CPWL_Wnd::InvalidateMove(const CKL_FloatRect& old_rect, const CKL_FloatRect& new_rect) {
  CKL_FloatRect area = Normalized(old_rect);
  area.Union(Normalized(new_rect));
  InvalidateRect(&area);
}

void CPWL_Wnd::SetClipRect(const CKL_FloatRect& rect) { clip_rect_ = Normalized(rect); }

CKL_FloatRect CPWL_Wnd::GetClientRect() const {
  const CKL_FloatRect window = GetWindowRect();
  if (PWL_IsEmptyRect(window)) return CKL_FloatRect();
  const KL_FLOAT width = static_cast<KL_FLOAT>(GetBorderWidth() + GetInnerBorderWidth());
  // A border wider than half the window leaves no client area (rather than
  // the swapped rectangle a plain deflate gives).
  const CKL_FloatRect client(window.left + width, window.right - width, window.bottom + width,
                             window.top - width);
  CKL_FloatRect result = client;
  if (vscroll_bar_) result.right -= vscroll_bar_->GetScrollBarWidth();
  if (result.left > result.right || result.bottom > result.top) return CKL_FloatRect();
  if (!PWL_ContainsRect(window, result)) return CKL_FloatRect();
  return result;
}

bool CPWL_Wnd::HitTestWindow(const CKL_PointF& point) const {
  return created_ && visible_ && GetWindowRect().Contains(point.x, point.y);
}

bool CPWL_Wnd::HitTestClient(const CKL_PointF& point) const {
  return created_ && visible_ && GetClientRect().Contains(point.x, point.y);
}

CKL_PointF CPWL_Wnd::GetCenterPoint() const {
  const CKL_FloatRect client = GetClientRect();
  return CKL_PointF{(client.left + client.right) / 2, (client.bottom + client.top) / 2};
}

CKL_FloatRect CPWL_Wnd::GetFocusRect() const { return PWL_InflateRect(GetWindowRect(), 1.0f); }

void CPWL_Wnd::LayoutChildren() {
  if (!vscroll_bar_) return;
  const CKL_FloatRect content = PWL_DeflateRect(
      GetWindowRect(), static_cast<KL_FLOAT>(GetBorderWidth() + GetInnerBorderWidth()));
  vscroll_bar_->Move(CKL_FloatRect(content.right - PWL_SCROLLBAR_WIDTH, content.right - 1,
                                   content.bottom, content.top),
                     true, false);
}

// --- Matrices ----------------------------------------------------------------------

CKL_Matrix CPWL_Wnd::GetChildMatrix() const {
  return HasFlag(PWL_STYLE_CHILD) ? param_.child_matrix : CKL_Matrix();
}

CKL_Matrix CPWL_Wnd::GetChildToRootMatrix() const {
  CKL_Matrix matrix;
  if (!HasFlag(PWL_STYLE_CHILD)) return matrix;
  for (const CPWL_Wnd* at = this; at; at = at->GetParentWindow())
    matrix.Concat(at->GetChildMatrix());
  return matrix;
}

CKL_Matrix CPWL_Wnd::GetWidgetToDeviceMatrix() const {
  CKL_Matrix matrix = GetChildToRootMatrix();
  if (param_.provider) matrix.Concat(param_.provider->GetRootToDeviceMatrix(param_.attached_data));
  return matrix;
}

void CPWL_Wnd::ToDevicePoint(const CKL_PointF& point, KL_INT32& x, KL_INT32& y) const {
  KL_FLOAT fx = point.x, fy = point.y;
  GetWidgetToDeviceMatrix().TransformPoint(fx, fy);
  x = wnd_detail::DeviceUnit(fx);
  y = wnd_detail::DeviceUnit(fy);
}

KL_RECT CPWL_Wnd::ToDeviceRect(const CKL_FloatRect& rect) const {
  const CKL_Matrix matrix = GetWidgetToDeviceMatrix();
  CKL_PointF corners[4] = {{rect.left, rect.bottom},
                           {rect.left, rect.top},
                           {rect.right, rect.bottom},
                           {rect.right, rect.top}};
  KL_FLOAT min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  for (int i = 0; i < 4; ++i) {
    matrix.TransformPoint(corners[i].x, corners[i].y);
    if (i == 0 || corners[i].x < min_x) min_x = corners[i].x;
    if (i == 0 || corners[i].x > max_x) max_x = corners[i].x;
    if (i == 0 || corners[i].y < min_y) min_y = corners[i].y;
    if (i == 0 || corners[i].y > max_y) max_y = corners[i].y;
  }
  return KL_RECT{wnd_detail::DeviceUnit(min_x), wnd_detail::DeviceUnit(min_y),
                 wnd_detail::DeviceUnit(max_x), wnd_detail::DeviceUnit(max_y)};
}

CKL_FloatRect CPWL_Wnd::ChildToParent(const CKL_FloatRect& rect) const {
  const CKL_Matrix matrix = GetChildMatrix();
  return IsIdentity(matrix) ? rect : wnd_detail::MapRect(matrix, rect);
}

CKL_PointF CPWL_Wnd::ChildToParent(const CKL_PointF& point) const {
  const CKL_Matrix matrix = GetChildMatrix();
  if (IsIdentity(matrix)) return point;
  CKL_PointF mapped = point;
  matrix.TransformPoint(mapped.x, mapped.y);
  return mapped;
}

CKL_FloatRect CPWL_Wnd::ParentToChild(const CKL_FloatRect& rect) const {
  const CKL_Matrix matrix = GetChildMatrix();
  if (IsIdentity(matrix)) return rect;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  return wnd_detail::MapRect(inverse, rect);
}

CKL_PointF CPWL_Wnd::ParentToChild(const CKL_PointF& point) const {
  const CKL_Matrix matrix = GetChildMatrix();
  if (IsIdentity(matrix)) return point;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  CKL_PointF mapped = point;
  inverse.TransformPoint(mapped.x, mapped.y);
  return mapped;
}

// --- Invalidation -------------------------------------------------------------------

void CPWL_Wnd::InvalidateRect(const CKL_FloatRect* rect) {
  if (!created_ || !refresh_) return;
  CKL_FloatRect area = rect ? *rect : GetWindowRect();
  if (!HasFlag(PWL_STYLE_NOREFRESHCLIP) && !PWL_IsEmptyRect(clip_rect_)) {
    area.Intersect(clip_rect_);
  }
  KL_RECT device = ToDeviceRect(area);
  device.left = wnd_detail::Moved(device.left, -2);
  device.top = wnd_detail::Moved(device.top, -2);
  device.right = wnd_detail::Moved(device.right, 2);
  device.bottom = wnd_detail::Moved(device.bottom, 2);
  if (param_.system_handle && param_.attached_window)
    param_.system_handle->InvalidateRect(param_.attached_window, device);
}

// --- Routing ------------------------------------------------------------------------

bool CPWL_Wnd::RouteMouse(bool (CPWL_Wnd::*handler)(const CKL_PointF&), const CKL_PointF& point) {
  if (!created_ || !visible_ || !enabled_) return false;
  if (IsCaptureMouse()) {
    for (CPWL_Wnd* child : children_) {
      if (child && IsInMouseCaptureChain(child))
        return (child->*handler)(child->ParentToChild(point));
    }
    SetCursor();
    return false;
  }
  for (CPWL_Wnd* child : children_) {
    if (!child) continue;
    const CKL_PointF local = child->ParentToChild(point);
    if (child->HitTestWindow(local)) return (child->*handler)(local);
  }
  if (HitTestWindow(point)) SetCursor();
  return false;
}

bool CPWL_Wnd::OnLButtonDblClk(const CKL_PointF& p) {
  return RouteMouse(&CPWL_Wnd::OnLButtonDblClk, p);
}
bool CPWL_Wnd::OnLButtonDown(const CKL_PointF& p) {
  return RouteMouse(&CPWL_Wnd::OnLButtonDown, p);
}
bool CPWL_Wnd::OnLButtonUp(const CKL_PointF& p) { return RouteMouse(&CPWL_Wnd::OnLButtonUp, p); }
bool CPWL_Wnd::OnMButtonDblClk(const CKL_PointF& p) {
  return RouteMouse(&CPWL_Wnd::OnMButtonDblClk, p);
}
bool CPWL_Wnd::OnMButtonDown(const CKL_PointF& p) {
  return RouteMouse(&CPWL_Wnd::OnMButtonDown, p);
}
bool CPWL_Wnd::OnMButtonUp(const CKL_PointF& p) { return RouteMouse(&CPWL_Wnd::OnMButtonUp, p); }
bool CPWL_Wnd::OnRButtonDblClk(const CKL_PointF& p) {
  return RouteMouse(&CPWL_Wnd::OnRButtonDblClk, p);
}
bool CPWL_Wnd::OnRButtonDown(const CKL_PointF& p) {
  return RouteMouse(&CPWL_Wnd::OnRButtonDown, p);
}
bool CPWL_Wnd::OnRButtonUp(const CKL_PointF& p) { return RouteMouse(&CPWL_Wnd::OnRButtonUp, p); }
bool CPWL_Wnd::OnMouseMove(const CKL_PointF& p) { return RouteMouse(&CPWL_Wnd::OnMouseMove, p); }

bool CPWL_Wnd::RouteKey(bool (CPWL_Wnd::*handler)(KL_WORD), KL_WORD code) {
  if (!created_ || !visible_ || !enabled_ || !IsInFocusChain(this)) return false;
  for (CPWL_Wnd* child : children_) {
    if (child && IsInFocusChain(child)) return (child->*handler)(code);
  }
  return false;
}

bool CPWL_Wnd::OnKeyDown(KL_WORD code) { return RouteKey(&CPWL_Wnd::OnKeyDown, code); }
bool CPWL_Wnd::OnKeyUp(KL_WORD code) { return RouteKey(&CPWL_Wnd::OnKeyUp, code); }
bool CPWL_Wnd::OnChar(KL_WORD character) { return RouteKey(&CPWL_Wnd::OnChar, character); }

bool CPWL_Wnd::OnMouseWheel(KL_INT16 delta, const CKL_PointF& point) {
  if (!created_ || !visible_ || !enabled_) return false;
  SetCursor();
  if (!IsInFocusChain(this)) return false;
  for (CPWL_Wnd* child : children_) {
    if (child && IsInFocusChain(child))
      return child->OnMouseWheel(delta, child->ParentToChild(point));
  }
  return false;
}

// --- Focus and capture -----------------------------------------------------------------

void CPWL_Wnd::SetFocus() {
  CPWL_InputRoute* route = InputRoute();
  if (!route) return;
  if (route->focus_window != this && !route->focus_chain.empty()) {
    CPWL_Wnd* old = route->focus_chain.front();
    route->focus_window = nullptr;
    route->focus_chain.clear();
    old->OnKillFocus();
  }
  route->focus_chain.clear();
  for (CPWL_Wnd* at = this; at; at = at->GetParentWindow()) route->focus_chain.push_back(at);
  route->focus_window = this;
  OnSetFocus();
}

void CPWL_Wnd::KillFocus() {
  CPWL_InputRoute* route = InputRoute();
  if (!route || !wnd_detail::Contains(route->focus_chain, this)) return;
  CPWL_Wnd* focused = route->focus_chain.front();
  route->focus_window = nullptr;
  route->focus_chain.clear();
  focused->OnKillFocus();
}

void CPWL_Wnd::SetCapture() {
  CPWL_InputRoute* route = InputRoute();
  if (!route) return;
  route->capture_chain.clear();
  for (CPWL_Wnd* at = this; at; at = at->GetParentWindow()) route->capture_chain.push_back(at);
  route->capture_window = this;
}

void CPWL_Wnd::ReleaseCapture() {
  for (CPWL_Wnd* child : children_) {
    if (child) child->ReleaseCapture();
  }
  CPWL_InputRoute* route = InputRoute();
  if (!route) return;
  route->capture_window = nullptr;
  route->capture_chain.clear();
}

bool CPWL_Wnd::IsCaptureMouse() const { return IsInMouseCaptureChain(this); }

bool CPWL_Wnd::IsFocused() const { return InputRoute() && InputRoute()->focus_window == this; }

CPWL_Wnd* CPWL_Wnd::GetFocused() const {
  return InputRoute() ? InputRoute()->focus_window : nullptr;
}

bool CPWL_Wnd::IsInMouseCaptureChain(const CPWL_Wnd* widget) const {
  return InputRoute() && wnd_detail::Contains(InputRoute()->capture_chain, widget);
}

bool CPWL_Wnd::IsInFocusChain(const CPWL_Wnd* widget) const {
  return InputRoute() && wnd_detail::Contains(InputRoute()->focus_chain, widget);
}

bool CPWL_Wnd::IsCtrlKeyDown() const {
  return param_.system_handle && param_.system_handle->IsCtrlKeyDown();
}
bool CPWL_Wnd::IsShiftKeyDown() const {
  return param_.system_handle && param_.system_handle->IsShiftKeyDown();
}
bool CPWL_Wnd::IsAltKeyDown() const {
  return param_.system_handle && param_.system_handle->IsAltKeyDown();
}
bool CPWL_Wnd::IsInsertKeyToggled() const {
  return param_.system_handle && param_.system_handle->IsInsertKeyToggled();
}

void CPWL_Wnd::SetCursor() {
  if (created_ && param_.system_handle) param_.system_handle->SetCursor(param_.cursor_kind);
}

// --- Recursive setters ---------------------------------------------------------------

void CPWL_Wnd::SetVisible(bool visible) {
  if (!created_) return;
  for (CPWL_Wnd* child : children_) {
    if (child) child->SetVisible(visible);
  }
  if (visible == visible_) return;
  visible_ = visible;
  LayoutChildren();
  InvalidateRect(nullptr);
}

void CPWL_Wnd::EnableWindow(bool enable) {
  if (enable == enabled_) return;
  for (CPWL_Wnd* child : children_) {
    if (child) child->EnableWindow(enable);
  }
  enabled_ = enable;
  if (enable)
    OnEnabled();
  else
    OnDisabled();
}

void CPWL_Wnd::SetRefreshEnabled(bool refresh) {
  if (refresh == refresh_) return;
  for (CPWL_Wnd* child : children_) {
    if (child) child->SetRefreshEnabled(refresh);
  }
  refresh_ = refresh;
}

void CPWL_Wnd::SetTransparency(KL_INT32 transparency) {
  for (CPWL_Wnd* child : children_) {
    if (child) child->SetTransparency(transparency);
  }
  param_.transparency = transparency;
}

// --- Appearance values ---------------------------------------------------------------

KL_INT32 CPWL_Wnd::GetBorderWidth() const {
  return HasFlag(PWL_STYLE_BORDER) ? param_.border_width : 0;
}

void CPWL_Wnd::SetBorderWidth(KL_INT32 width) {
  if (HasFlag(PWL_STYLE_BORDER)) param_.border_width = width;
}

void CPWL_Wnd::SetBorderStyle(KL_INT32 style) {
  if (HasFlag(PWL_STYLE_BORDER)) param_.border_style = style;
}

bool CPWL_Wnd::SetBorderColor(const CPWL_Color& color) {
  if (!HasFlag(PWL_STYLE_BORDER)) return false;
  param_.border_color = color;
  return true;
}

void CPWL_Wnd::SetBorderDash(const CPWL_Dash& dash) {
  if (HasFlag(PWL_STYLE_BORDER)) param_.dash = dash;
}

CPWL_Color CPWL_Wnd::GetBorderColor() const {
  return HasFlag(PWL_STYLE_BORDER) ? param_.border_color : CPWL_Color();
}

CPWL_Color CPWL_Wnd::GetUpperLeftBorderColor(KL_INT32 style) const {
  if (style == PWL_BORDER_BEVELED) return CPWL_Color(PWL_COLORTYPE_GRAY, 1);
  if (style == PWL_BORDER_INSET) return CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f);
  return CPWL_Color();
}

CPWL_Color CPWL_Wnd::GetLowerRightBorderColor(KL_INT32 style) const {
  if (style == PWL_BORDER_BEVELED) return PWL_DivideColor(GetBackgroundColor(), 2);
  if (style == PWL_BORDER_INSET) return CPWL_Color(PWL_COLORTYPE_GRAY, 0.75f);
  return CPWL_Color();
}

// --- Output ---------------------------------------------------------------------------

void CPWL_Wnd::DrawAppearance(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  if (!created_ || !visible_) return;
  DrawOwn(device, user_to_device);
  DrawChildren(device, user_to_device);
}

void CPWL_Wnd::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  const CKL_FloatRect rect = GetWindowRect();
  if (PWL_IsEmptyRect(rect)) return;
  const KL_FLOAT width = static_cast<KL_FLOAT>(GetBorderWidth() + GetInnerBorderWidth());
  if (HasFlag(PWL_STYLE_BACKGROUND)) {
    PWL_DrawColorRect(device, user_to_device, PWL_DeflateRect(rect, width), GetBackgroundColor(),
                      GetTransparency());
  }
  if (HasFlag(PWL_STYLE_BORDER)) {
    const KL_INT32 style = GetBorderStyle();
    PWL_DrawBorder(device, user_to_device, rect, static_cast<KL_FLOAT>(GetBorderWidth()),
                   GetBorderColor(), GetUpperLeftBorderColor(style),
                   GetLowerRightBorderColor(style), style, GetBorderDash(), GetTransparency());
  }
}

void CPWL_Wnd::DrawChildren(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  for (CPWL_Wnd* child : children_) {
    if (!child) continue;
    CKL_Matrix matrix = child->GetChildMatrix();
    if (IsIdentity(matrix)) {
      child->DrawAppearance(device, user_to_device);
    } else {
      if (user_to_device) matrix.Concat(*user_to_device);
      child->DrawAppearance(device, &matrix);
    }
  }
}

void CPWL_Wnd::WriteAppearance(CKL_ByteTextBuf& buf) {
  if (!created_ || !visible_) return;
  WriteOwnAppearance(buf);
  WriteChildAppearance(buf);
}

void CPWL_Wnd::WriteOwnAppearance(CKL_ByteTextBuf& buf) {
  const CKL_FloatRect rect = GetWindowRect();
  if (PWL_IsEmptyRect(rect)) return;
  if (HasFlag(PWL_STYLE_BACKGROUND)) buf << PWL_GetRectFillAppStream(rect, GetBackgroundColor());
  if (HasFlag(PWL_STYLE_BORDER)) {
    const KL_INT32 style = GetBorderStyle();
    buf << PWL_GetBorderAppStream(rect, static_cast<KL_FLOAT>(GetBorderWidth()), GetBorderColor(),
                                  GetUpperLeftBorderColor(style), GetLowerRightBorderColor(style),
                                  style, GetBorderDash());
  }
}

void CPWL_Wnd::WriteChildAppearance(CKL_ByteTextBuf& buf) {
  for (CPWL_Wnd* child : children_) {
    if (child) child->WriteAppearance(buf);
  }
}
