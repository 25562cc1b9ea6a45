#include "xfa/widgets/library/cywl_widget.h"

#include <algorithm>

#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_app.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_notedriver.h"
#include "xfa/widgets/library/cywl_widgetmgr.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

bool YWL_RectContains(const CKL_RectF& rect, KL_FLOAT x, KL_FLOAT y) {
  return x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
         y < rect.top + rect.height;
}

bool YWL_RectIsEmpty(const CKL_RectF& rect) { return rect.width <= 0 || rect.height <= 0; }

CKL_RectF YWL_RectIntersect(const CKL_RectF& a, const CKL_RectF& b) {
  KL_FLOAT left = std::max(a.left, b.left);
  KL_FLOAT top = std::max(a.top, b.top);
  KL_FLOAT right = std::min(a.left + a.width, b.left + b.width);
  KL_FLOAT bottom = std::min(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

CKL_RectF YWL_RectUnion(const CKL_RectF& a, const CKL_RectF& b) {
  KL_FLOAT left = std::min(a.left, b.left);
  KL_FLOAT top = std::min(a.top, b.top);
  KL_FLOAT right = std::max(a.left + a.width, b.left + b.width);
  KL_FLOAT bottom = std::max(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

CKL_RectF YWL_RectInflate(const CKL_RectF& rect, KL_FLOAT dx, KL_FLOAT dy) {
  return {rect.left - dx, rect.top - dy, rect.width + 2 * dx, rect.height + 2 * dy};
}

CYWL_Widget::CYWL_Widget(CYWL_Widget* outer)
    : properties_(std::make_unique<CYWL_WidgetProperties>()), outer_(outer) {}

CYWL_Widget::CYWL_Widget(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
    : properties_(std::make_unique<CYWL_WidgetProperties>(properties)), outer_(outer) {}

CYWL_Widget::~CYWL_Widget() = default;

CYWL_WidgetMgr* CYWL_Widget::GetWidgetMgr() const {
  CYWL_App* app = app_ ? app_ : XFA_GetYWLApp();
  return app ? app->GetWidgetMgr() : nullptr;
}

KL_INT32 CYWL_Widget::Initialize() {
  app_ = XFA_GetYWLApp();
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  manager->InsertWidget(properties_->parent, this, -1);
  bool popup = properties_->styles & YWL_STYLE_POPUP;
  if (popup && properties_->owner) manager->SetOwner(properties_->owner, this);
  if (popup) manager->NotifyCreate(this);
  return 0;
}

KL_INT32 CYWL_Widget::Finalize() {
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  manager->RemoveWidget(this);
  return 0;
}

void CYWL_Widget::InflateByFrame(CKL_RectF& rect) {
  if (HasEdge()) {
    KL_FLOAT edge = GetEdgeWidth();
    rect = YWL_RectInflate(rect, edge, edge);
  }
  if (HasBorder()) rect = YWL_RectInflate(rect, GetBorderSize(true), GetBorderSize(false));
}

KL_INT32 CYWL_Widget::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) {
    rect = properties_->rect;
    return 0;
  }
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_Widget::SetWidgetRect(const CKL_RectF& rect) {
  properties_->rect = rect;
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  manager->SetWidgetRect(this, rect);
  return 0;
}

CYWL_Widget* CYWL_Widget::GetParent() {
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  return manager ? manager->GetWidget(this, YWL_REL_PARENT) : nullptr;
}

KL_INT32 CYWL_Widget::SetParent(CYWL_Widget* parent) {
  properties_->parent = parent;
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  manager->SetParent(parent, this);
  return 0;
}

CYWL_Widget* CYWL_Widget::GetOwner() {
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  return manager ? manager->GetWidget(this, YWL_REL_OWNER) : nullptr;
}

KL_INT32 CYWL_Widget::SetOwner(CYWL_Widget* owner) {
  properties_->owner = owner;
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  manager->SetOwner(owner, this);
  return 0;
}

KL_INT32 CYWL_Widget::ModifyStyles(KL_UINT32 add, KL_UINT32 remove) {
  properties_->styles = add | (properties_->styles & ~remove);
  return 0;
}

KL_INT32 CYWL_Widget::ModifyStylesEx(KL_UINT32 add, KL_UINT32 remove) {
  properties_->styles_ex = add | (properties_->styles_ex & ~remove);
  return 0;
}

KL_INT32 CYWL_Widget::SetStates(KL_UINT32 states, bool set) {
  if (set)
    properties_->states |= states;
  else
    properties_->states &= ~states;
  if (!(states & YWL_STATE_INVISIBLE)) return 0;
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  if (set)
    manager->HideWidget(this);
  else
    manager->ShowWidget(this);
  return 0;
}

KL_INT32 CYWL_Widget::SetPrivateData(void* key, void* data, KL_PrivateDataFreeCallback callback) {
  if (!private_data_) private_data_ = std::make_unique<CKL_PrivateData>();
  private_data_->SetPrivateData(key, data, callback);
  return 0;
}

void* CYWL_Widget::GetPrivateData(void* key) {
  return private_data_ ? private_data_->GetPrivateData(key) : nullptr;
}

KL_INT32 CYWL_Widget::LockUpdate() {
  ++lock_;
  return 0;
}

KL_INT32 CYWL_Widget::UnlockUpdate() {
  if (lock_ > 0) --lock_;
  return 0;
}

KL_INT32 CYWL_Widget::HitTest(KL_FLOAT x, KL_FLOAT y) {
  if (YWL_RectContains(GetClientRect(), x, y)) return YWL_HIT_CLIENT;
  if (HasEdge() && YWL_RectContains(GetEdgeRect(), x, y)) return YWL_HIT_EDGE;
  if (HasBorder() && YWL_RectContains(GetRelativeRect(), x, y)) return YWL_HIT_BORDER;
  return YWL_HIT_NONE;
}

KL_INT32 CYWL_Widget::TransformTo(CYWL_Widget* widget, CYWL_PointF& point) {
  if (!widget) return -1;
  CYWL_PointF offset = GetOffsetFromParent(widget);
  point.x += offset.x;
  point.y += offset.y;
  return 0;
}

KL_INT32 CYWL_Widget::TransformTo(CYWL_Widget* widget, KL_FLOAT& x, KL_FLOAT& y) {
  if (!widget) return -1;
  if (widget == this) return 0;
  if (IsAncestor(widget)) {
    CYWL_PointF offset = GetOffsetFromParent(widget);
    x += offset.x;
    y += offset.y;
    return 0;
  }
  if (widget->IsAncestor(this)) {
    CYWL_PointF offset = widget->GetOffsetFromParent(this);
    x -= offset.x;
    y -= offset.y;
    return 0;
  }
  // Unrelated widgets meet at the root: absolute offsets of both.
  CYWL_PointF mine = GetOffsetFromParent(nullptr);
  CYWL_PointF theirs = widget->GetOffsetFromParent(nullptr);
  x += mine.x - theirs.x;
  y += mine.y - theirs.y;
  return 0;
}

KL_INT32 CYWL_Widget::DrawWidget(CKL_Graphics*, const CKL_Matrix*) { return 0; }

KL_INT32 CYWL_Widget::SetThemeProvider(IYWL_ThemeProvider* theme) {
  properties_->theme = theme;
  return 0;
}

KL_INT32 CYWL_Widget::SetDataProvider(void* provider) {
  properties_->data_provider = provider;
  return 0;
}

CKL_RectF CYWL_Widget::GetRelativeRect() const {
  return {0, 0, properties_->rect.width, properties_->rect.height};
}

CKL_RectF CYWL_Widget::GetEdgeRect() {
  CKL_RectF rect = GetRelativeRect();
  if (HasBorder()) {
    KL_FLOAT h = GetBorderSize(true);
    KL_FLOAT v = GetBorderSize(false);
    rect = YWL_RectInflate(rect, -h, -v);
  }
  return rect;
}

CKL_RectF CYWL_Widget::GetClientRect() {
  CKL_RectF rect = GetEdgeRect();
  if (HasEdge()) {
    KL_FLOAT edge = GetEdgeWidth();
    rect = YWL_RectInflate(rect, -edge, -edge);
  }
  return rect;
}

KL_FLOAT CYWL_Widget::GetBorderSize(bool horizontal) {
  auto* value = static_cast<KL_FLOAT*>(
      GetCapacity(horizontal ? YWL_CAPACITY_BORDER_H : YWL_CAPACITY_BORDER_V));
  return value ? *value : 0;
}

KL_FLOAT CYWL_Widget::GetEdgeWidth() {
  KL_INT32 id = 0;
  switch (properties_->styles & YWL_STYLE_EDGE_MASK) {
    case YWL_STYLE_EDGE_FLAT:
      id = YWL_CAPACITY_EDGE_FLAT;
      break;
    case YWL_STYLE_EDGE_RAISED:
      id = YWL_CAPACITY_EDGE_RAISED;
      break;
    case YWL_STYLE_EDGE_SUNKEN:
      id = YWL_CAPACITY_EDGE_SUNKEN;
      break;
    default:
      return 0;
  }
  auto* value = static_cast<KL_FLOAT*>(GetCapacity(id));
  return value ? *value : 0;
}

void* CYWL_Widget::GetCapacity(KL_INT32 id) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!theme) return nullptr;
  CYWL_ThemeParams params;
  params.widget = this;
  return theme->GetCapacity(&params, id);
}

CYWL_Widget* CYWL_Widget::FindTopLevel() {
  CYWL_Widget* widget = this;
  while (widget && !(widget->GetStyles() & YWL_STYLE_POPUP)) widget = widget->GetParent();
  return widget;
}

CYWL_Widget* CYWL_Widget::GetRootOwner() {
  CYWL_Widget* widget = this;
  // The owner chain is acyclic in practice; the bound keeps a bad tree from
  // hanging the caller.
  for (int guard = 0; guard < 10000; ++guard) {
    CYWL_Widget* owner = widget->GetOwner();
    if (!owner) break;
    widget = owner;
  }
  return widget;
}

CYWL_Widget* CYWL_Widget::GetOutermost() {
  CYWL_Widget* widget = this;
  while (CYWL_Widget* outer = widget->GetOuter()) widget = outer;
  return widget;
}

CYWL_PointF CYWL_Widget::GetOffsetFromParent(CYWL_Widget* ancestor) {
  CYWL_PointF offset;
  if (ancestor == this) return offset;
  for (CYWL_Widget* widget = this; widget && widget != ancestor; widget = widget->GetParent()) {
    offset.x += widget->properties_->rect.left;
    offset.y += widget->properties_->rect.top;
  }
  return offset;
}

CYWL_PointF CYWL_Widget::GetOffsetFromOwner(CYWL_Widget* owner) {
  CYWL_PointF offset;
  if (owner == this) return offset;
  for (CYWL_Widget* widget = this; widget && widget != owner; widget = widget->GetOwner()) {
    offset.x += widget->properties_->rect.left;
    offset.y += widget->properties_->rect.top;
  }
  return offset;
}

bool CYWL_Widget::IsAncestor(CYWL_Widget* widget) {
  if (!widget) return false;
  for (CYWL_Widget* up = GetParent(); up; up = up->GetParent()) {
    if (up == widget) return true;
  }
  return false;
}

KL_INT32 CYWL_Widget::Repaint(const CKL_RectF& rect) {
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  return manager->RepaintWidget(this, rect);
}

KL_INT32 CYWL_Widget::SetFocusTo(CYWL_Widget* widget, bool on) {
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  manager->SetFocus(on ? widget : nullptr);
  return 0;
}

KL_INT32 CYWL_Widget::SetCapture(CYWL_Widget* widget, bool on) {
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!manager) return -1;
  if (on)
    manager->SetCapture(widget);
  else
    manager->ReleaseCapture();
  return 0;
}

KL_INT32 CYWL_Widget::DispatchEvent(CYWL_Note* event) {
  if (outer_) return outer_->ProcessEvent(event);
  CYWL_App* app = app_ ? app_ : XFA_GetYWLApp();
  if (!app || !app->GetNoteDriver()) return -1;
  app->GetNoteDriver()->SendNote(event);
  return 0;
}

KL_INT32 CYWL_Widget::RegisterEventTarget() {
  CYWL_App* app = app_ ? app_ : XFA_GetYWLApp();
  if (!app || !app->GetNoteDriver()) return -1;
  return app->GetNoteDriver()->RegisterTarget(this);
}

KL_INT32 CYWL_Widget::UnregisterEventTarget() {
  CYWL_App* app = app_ ? app_ : XFA_GetYWLApp();
  if (!app || !app->GetNoteDriver()) return -1;
  return app->GetNoteDriver()->UnregisterTarget(this);
}

namespace ywl_widget_forward {

// Set while a key is passed on. Shared by all widgets: the copy reaches
// every registered target, and a target (any edit, list or combo box) that
// passed it on again would reach all of them once more, every order of the
// targets in the end.
thread_local bool g_forwarding_key = false;

}  // namespace ywl_widget_forward

KL_INT32 CYWL_Widget::ForwardKeyAsEvent(CYWL_MsgKey* message) {
  using ywl_widget_forward::g_forwarding_key;
  if (!message || g_forwarding_key) return -1;
  CYWL_Note* copy = message->Clone();
  if (!copy) return -1;
  copy->source = this;
  g_forwarding_key = true;
  KL_INT32 result = DispatchEvent(copy);
  g_forwarding_key = false;
  copy->Release();
  return result;
}

void CYWL_Widget::DrawBorder(CKL_Graphics* graphics, IYWL_ThemeProvider* theme) {
  if (!theme) return;
  CYWL_ThemeBackground params;
  params.widget = this;
  params.part = 1;
  params.graphics = graphics;
  params.rect = GetRelativeRect();
  theme->DrawBackground(&params);
}

void CYWL_Widget::DrawEdge(CKL_Graphics* graphics, IYWL_ThemeProvider* theme) {
  if (!theme) return;
  CYWL_ThemeBackground params;
  params.widget = this;
  params.part = 2;
  params.graphics = graphics;
  params.rect = GetEdgeRect();
  theme->DrawBackground(&params);
}

void CYWL_Widget::CalcTextSize(const CKL_WideString& text, IYWL_ThemeProvider* theme,
                               bool multiline, KL_FLOAT width, KL_FLOAT& out_width,
                               KL_FLOAT& out_height) {
  out_width = out_height = 0;
  if (!theme) return;
  CYWL_ThemeText params;
  params.widget = this;
  params.text = text;
  params.text_styles = multiline ? YWL_TEXTSTYLE_LINEWRAP : YWL_TEXTSTYLE_SINGLELINE;
  params.alignment = 0;
  CKL_RectF rect{0, 0, multiline ? (width > 0 ? width : 120) : 2048, 2048};
  theme->CalcTextRect(&params, rect);
  out_width = rect.width;
  out_height = rect.height;
}

void CYWL_Widget::CalcTextRect(const CKL_WideString& text, IYWL_ThemeProvider* theme,
                               KL_UINT32 styles, KL_INT32 alignment, CKL_RectF& rect) {
  if (!theme) return;
  CYWL_ThemeText params;
  params.widget = this;
  params.text = text;
  params.text_styles = styles;
  params.alignment = alignment;
  theme->CalcTextRect(&params, rect);
}

KL_INT32 CYWL_Widget::ShowPopup(CYWL_Widget* widget, bool show) {
  if (!widget) return 0;
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  if (!show) {
    widget->SetStates(YWL_STATE_INVISIBLE, true);
    SetCapture(widget, false);
    SetFocusTo(widget, false);
    return 1;
  }
  widget->properties_->states &= ~YWL_STATE_INVISIBLE;
  CYWL_Widget* owner = widget->GetOwner();
  if (!owner) return 0;
  KL_FLOAT x = widget->properties_->rect.left;
  KL_FLOAT y = widget->properties_->rect.top;
  for (CYWL_Widget* up = owner; up; up = up->GetOwner()) {
    x += up->properties_->rect.left;
    y += up->properties_->rect.top;
  }
  if (manager) {
    manager->SetWidgetPosition(widget, x, y);
    manager->ShowWidget(widget);
  }
  SetCapture(widget, true);
  SetFocusTo(widget, true);
  return 1;
}

KL_INT32 CYWL_Widget::GetPopupPos(KL_FLOAT min_height, KL_FLOAT max_height, const CKL_RectF& anchor,
                                  CKL_RectF& popup) {
  CYWL_WidgetMgr* manager = GetWidgetMgr();
  CYWL_Widget* top = manager ? manager->GetWidget(this, YWL_REL_TOPLEVEL) : nullptr;
  if (!top) return 0;
  CKL_RectF top_rect = top->properties_->rect;
  CYWL_PointF offset = GetOffsetFromParent(top);
  // This system has no screen to fit into: drop-downs go above the anchor.
  constexpr KL_FLOAT kScreenHeight = 0;
  KL_FLOAT height = popup.height;
  KL_FLOAT width = popup.width;
  if (GetClassID() == YWL_CLASSID_COMBOBOX) {
    height = height > max_height ? max_height : (height < min_height ? min_height : height);
    width = std::max(anchor.width, popup.width);
  }
  KL_FLOAT top_y = anchor.top + anchor.height;
  if (top_y + height + offset.y + top_rect.top > kScreenHeight) top_y = anchor.top - height;
  popup = {anchor.left + offset.x, top_y + offset.y, width, height};
  return 1;
}
