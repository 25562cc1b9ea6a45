#include "xfa/model/cxfa_widget.h"

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/pagewidgets/xfa_drawbox.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"

namespace xfa_widget {

bool IsEnum(uint32_t value, const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info && info->value == value;
}

bool IsIdentity(const CKL_Matrix& m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
}

}  // namespace xfa_widget

int32_t CXFA_Widget::GetBBox(CKL_RectF& rect, uint32_t /*status*/, int32_t focus_only) {
  if (focus_only) return 0;
  float width = 0;
  float height = 0;
  if (page_view_) page_view_->GetPageSize(width, height);
  rect = CKL_RectF{0, 0, width, height};
  return 1;
}

int32_t CXFA_Widget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                  uint32_t /*highlight*/, int32_t /*rotate*/) {
  DrawBorder(graphics, matrix);
  return 0;
}

int32_t CXFA_Widget::LoadWidget() {
  UpdateLayout();
  return 1;
}

int32_t CXFA_Widget::PerformLayout() { return UpdateRect(); }

int32_t CXFA_Widget::GetRotate() { return widget_data_ ? widget_data_->GetRotate() : 0; }

CXFA_FormDocument* CXFA_Widget::GetDocument() {
  if (doc_view_) return doc_view_->GetDocument();
  return widget_data_ ? widget_data_->GetFormDocument() : nullptr;
}

CXFA_App* CXFA_Widget::GetApp() {
  CXFA_FormDocument* document = GetDocument();
  return document ? document->GetApp() : nullptr;
}

IXFA_AppProvider* CXFA_Widget::GetAppProvider() {
  CXFA_App* app = GetApp();
  return app ? app->GetHost() : nullptr;
}

void CXFA_Widget::GetRect(CKL_RectF& rect) {
  if (rect_.width > 0 && rect_.height > 0) {
    rect = rect_;
    return;
  }
  rect = CKL_RectF();
  if (!layout_item_) return;
  rect = CKL_RectF{layout_item_->x, layout_item_->y, layout_item_->width, layout_item_->height};
  float x = 0;
  float y = 0;
  if (layout_item_->block) layout_item_->block->GetOrigin(x, y);
  rect.left += x;
  rect.top += y;
}

int32_t CXFA_Widget::UpdateRect() {
  rect_ = CKL_RectF();
  CKL_RectF rect;
  GetRect(rect);
  rect_ = rect;
  return 1;
}

void CXFA_Widget::GetRotateMatrix(CKL_Matrix& matrix) {
  matrix = CKL_Matrix();
  const int32_t rotate = GetRotate();
  if (rotate == 0) return;
  CKL_RectF r;
  GetRect(r);
  const uint32_t anchor = widget_data_ ? widget_data_->GetAnchorType() : 0;
  const float center_x = (2 * r.left + r.width) * 0.5f;
  const float middle_y = (2 * r.top + r.height) * 0.5f;
  // Anchors outside the nine are topLeft.
  float cx = r.left;
  float cy = r.top;
  using xfa_widget::IsEnum;
  if (IsEnum(anchor, u"topCenter")) {
    cx = center_x;
  } else if (IsEnum(anchor, u"topRight")) {
    cx = r.left + r.width;
  } else if (IsEnum(anchor, u"middleLeft")) {
    cy = middle_y;
  } else if (IsEnum(anchor, u"middleCenter")) {
    cx = center_x;
    cy = middle_y;
  } else if (IsEnum(anchor, u"middleRight")) {
    cx = r.left + r.width;
    cy = middle_y;
  } else if (IsEnum(anchor, u"bottomLeft")) {
    cy = r.top + r.height;
  } else if (IsEnum(anchor, u"bottomCenter")) {
    cx = center_x;
    cy = r.top + r.height;
  } else if (IsEnum(anchor, u"bottomRight")) {
    cx = r.left + r.width;
    cy = r.top + r.height;
  }
  switch (rotate) {
    case 90:
      matrix = CKL_Matrix(0, -1, 1, 0, cx - cy, cx + cy);
      break;
    case 180:
      matrix = CKL_Matrix(-1, 0, 0, -1, 2 * cx, 2 * cy);
      break;
    case 270:
      matrix = CKL_Matrix(0, 1, -1, 0, cx + cy, cy - cx);
      break;
    default:
      break;
  }
}

void CXFA_Widget::GetRotatedRect(CKL_RectF& rect) {
  GetRect(rect);
  CKL_Matrix matrix;
  GetRotateMatrix(matrix);
  matrix.TransformRect(rect);
}

void CXFA_Widget::MapPointToWidget(float& x, float& y) {
  CKL_Matrix matrix;
  GetRotateMatrix(matrix);
  if (xfa_widget::IsIdentity(matrix)) return;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  inverse.TransformPoint(x, y);
}

int32_t CXFA_Widget::PtInActiveRect(float x, float y) {
  CKL_RectF r;
  GetRotatedRect(r);
  return r.left <= x && x < r.left + r.width && r.top <= y && y < r.top + r.height ? 1 : 0;
}

void CXFA_Widget::DrawBorder(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  if (!widget_data_) return;
  CXFA_BorderData border(widget_data_->GetBorder());
  CKL_RectF rect;
  GetRect(rect);
  XFA_DrawBox(graphics, border, rect, matrix);
}

void CXFA_Widget::InvalidateWidget(const CKL_RectF* rect) {
  CKL_RectF dirty;
  if (rect) {
    dirty = *rect;
  } else {
    GetBBox(dirty, kXFAWidgetStatusFocused, 0);
    dirty.left -= 2;
    dirty.top -= 2;
    dirty.width += 4;
    dirty.height += 4;
  }
  CXFA_DocView* view = doc_view_ ? doc_view_ : widget_data_ ? widget_data_->GetDocView() : nullptr;
  if (view) view->AddDirtyRect(page_view_, dirty);
}

CXFA_Widget* CXFA_Widget::GetParentWidget() {
  CXFA_Node* node = widget_data_ ? widget_data_->GetNode() : nullptr;
  CXFA_Node* parent = node ? node->GetParent() : nullptr;
  CXFA_WidgetData* data = parent ? CXFA_WidgetData::FromNode(parent) : nullptr;
  return data ? data->GetNextWidget(nullptr) : nullptr;
}

bool CXFA_Widget::IsInside(CXFA_Widget* container, CXFA_Widget* other) {
  if (!container || !other || !container->widget_data_ || !other->widget_data_) return false;
  CXFA_Node* target = container->widget_data_->GetNode();
  for (CXFA_Node* node = other->widget_data_->GetNode(); node; node = node->GetParent())
    if (node == target) return true;
  return false;
}

int32_t CXFA_Widget::OnSetFocus(CXFA_Widget* previous) {
  CXFA_Widget* parent = GetParentWidget();
  if (parent && parent != this && !IsInside(parent, previous)) parent->OnSetFocus(previous);
  status_ |= kXFAWidgetStatusFocused;
  return 1;
}

int32_t CXFA_Widget::OnKillFocus(CXFA_Widget* next) {
  status_ &= ~0xFF00u;
  if (next) {
    CXFA_Widget* parent = GetParentWidget();
    if (parent && parent != this && !IsInside(parent, next)) parent->OnKillFocus(next);
  }
  return 1;
}

bool CXFA_Widget::GetToolTip(CKL_WideString& text) {
  if (!widget_data_) return false;
  if (CXFA_Node* assist = widget_data_->GetAssist(false)) {
    CXFA_ToolTipData tip = CXFA_AssistData(assist).GetToolTip();
    if (tip.GetNode()) return tip.GetTip(text);
  }
  if (CXFA_TextLayout* layout = widget_data_->GetTextLayout()) {
    layout->GetText(text);
    return true;
  }
  return false;
}

bool CXFA_Widget::IsAutoSized() {
  float width = 0;
  float height = 0;
  if (!widget_data_) return true;
  return !(widget_data_->GetWidth(width) && width > 0 && widget_data_->GetHeight(height) &&
           height > 0);
}
