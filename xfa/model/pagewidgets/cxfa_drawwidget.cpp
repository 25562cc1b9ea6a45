#include "xfa/model/pagewidgets/cxfa_drawwidget.h"

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/pagewidgets/xfa_drawbox.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"

namespace xfa_drawwidget {

constexpr uint32_t kElementEdge = 65;

uint32_t Named(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

// The first child of the draw's value (not created), or null.
CXFA_Node* ValueChild(CXFA_WidgetData* data) {
  CXFA_Node* value = data ? data->GetValue(false) : nullptr;
  return value ? value->GetFirstChild() : nullptr;
}

}  // namespace xfa_drawwidget

namespace xdw = xfa_drawwidget;

void CXFA_ExclGroupWidget::GetName(CKL_ByteString& name) { name = "XFA_ExclGroup"; }

int32_t CXFA_ExclGroupWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                           uint32_t /*highlight*/, int32_t /*rotate*/) {
  if (!IsVisible()) return 0;
  CKL_Matrix m;
  GetRotateMatrix(m);
  if (matrix) m.Concat(*matrix);
  DrawBorder(graphics, &m);
  return 0;
}

int32_t CXFA_ExclGroupWidget::ResetData() {
  if (widget_data_) widget_data_->ResetToDefault();
  return 1;
}

void CXFA_SubformWidget::GetName(CKL_ByteString& name) { name = "XFA_SubForm"; }

int32_t CXFA_SubformWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                         uint32_t /*highlight*/, int32_t /*rotate*/) {
  if (!IsVisible()) return 0;
  DrawBorder(graphics, matrix);
  return 0;
}

int32_t CXFA_SubformWidget::OnSetFocus(CXFA_Widget* previous) {
  CXFA_Widget::OnSetFocus(previous);
  if (widget_data_) {
    CXFA_EventParam param;
    param.type = XFA_EVENT_Enter;
    param.target = widget_data_;
    widget_data_->ProcessEvent(xdw::Named(u"enter"), &param);
  }
  return 0;
}

int32_t CXFA_SubformWidget::OnKillFocus(CXFA_Widget* next) {
  if (widget_data_) {
    CXFA_EventParam param;
    param.type = XFA_EVENT_Exit;
    param.target = widget_data_;
    widget_data_->ProcessEvent(xdw::Named(u"exit"), &param);
  }
  CXFA_Widget::OnKillFocus(next);
  return 0;
}

void CXFA_DrawWidget::GetName(CKL_ByteString& name) { name = "XFA_Draw"; }

int32_t CXFA_DrawWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                      uint32_t /*highlight*/, int32_t /*rotate*/) {
  if (!IsVisible()) return 0;
  DrawBorder(graphics, matrix);
  return 0;
}

void CXFA_DrawWidget::GetContentRect(CKL_RectF& rect) {
  GetRect(rect);
  if (widget_data_) XFA_DeflateRectByMargin(rect, CXFA_MarginData(widget_data_->GetMargin(false)));
}

void CXFA_DrawWidget::GetDrawMatrix(const CKL_Matrix* matrix, CKL_Matrix& out) {
  GetRotateMatrix(out);
  if (matrix) out.Concat(*matrix);
}

CXFA_ImageWidget::~CXFA_ImageWidget() {
  if (!image_shared_) delete image_;
}

int32_t CXFA_ImageWidget::LoadWidget() {
  if (image_) return 1;
  CXFA_Node* image_node = xdw::ValueChild(widget_data_);
  if (!image_node) return 0;
  CXFA_FormDocument* document = GetDocument();
  CKL_WideString path;
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->GetURL(document, path);
  image_ = XFA_LoadImageData(document, CXFA_ImageData(image_node), path, image_shared_);
  return UpdateLayout();
}

void CXFA_ImageWidget::UnloadWidget() {
  if (image_ && !image_shared_) {
    delete image_;
    image_ = nullptr;
  }
}

int32_t CXFA_ImageWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                       uint32_t /*highlight*/, int32_t rotate) {
  if (!IsVisible()) return 0;
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  DrawBorder(graphics, &m);
  if (!image_) return 0;
  uint32_t h_align = xdw::Named(u"left");
  uint32_t v_align = xdw::Named(u"top");
  if (CXFA_Node* para = widget_data_->GetPara(false)) {
    h_align = CXFA_ParaData(para).GetHAlign();
    v_align = CXFA_ParaData(para).GetVAlign();
  }
  CXFA_ImageData image(xdw::ValueChild(widget_data_));
  CKL_RectF rect;
  GetContentRect(rect);
  XFA_DrawImageInBox(graphics, rect, &m, image_, image.GetNode() ? image.GetAspect() : 0, h_align,
                     v_align, GetRotate() - rotate + 360);
  return 0;
}

int32_t CXFA_TextWidget::IsLoaded() {
  return widget_data_ && widget_data_->GetTextLayout() ? 1 : 0;
}

int32_t CXFA_TextWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                      uint32_t /*highlight*/, int32_t /*rotate*/) {
  if (!IsVisible() || !graphics) return 0;
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  DrawBorder(graphics, &m);
  CXFA_TextLayout* layout = widget_data_ ? widget_data_->GetTextLayout() : nullptr;
  if (!layout || !graphics->GetRenderDevice()) return 0;
  CKL_RectF rect;
  GetContentRect(rect);
  CKL_Matrix text(1, 0, 0, 1, rect.left, rect.top);
  text.Concat(m);
  const int32_t piece = layout_item_ ? layout_item_->GetIndex() : 0;
  return layout->DrawText(graphics->GetRenderDevice(), text, CKL_RectF(), piece);
}

int32_t CXFA_LineWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                      uint32_t /*highlight*/, int32_t /*rotate*/) {
  if (!IsVisible() || !graphics) return 0;
  CXFA_Node* line_node = xdw::ValueChild(widget_data_);
  if (!line_node) return 0;
  CXFA_LineData line(line_node);
  KL_DWORD color = 0xFF000000;
  KL_UINT32 stroke = xdw::Named(u"solid");
  KL_FLOAT thickness = 1.0f;
  CXFA_StrokeData edge(line_node->GetChildByElement(0, xdw::kElementEdge, true));
  if (edge.GetNode()) {
    if (edge.GetPresence() != xdw::Named(u"visible")) return 0;
    color = edge.GetColor();
    stroke = edge.GetStrokeType();
    thickness = edge.GetThickness();
  }
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  CKL_RectF r;
  GetContentRect(r);
  const KL_UINT32 hand = line.GetHand();
  const KL_FLOAT half = thickness * 0.5f;
  const bool right = hand == xdw::Named(u"right");
  const bool left = hand == xdw::Named(u"left");
  if (r.height < 1) {
    if (right) r.top += half;
    if (left) r.top -= half;
  } else if (r.width >= 1) {
    if (right)
      r = CKL_RectF{r.left + half, r.top + half, r.width - thickness, r.height - thickness};
    if (left) r = CKL_RectF{r.left - half, r.top - half, r.width + thickness, r.height + thickness};
  } else if (right || left) {
    r.left += half;
  }
  CKL_Path path;
  path.Create();
  if (line.GetSlope() && r.left + r.width > 0 && r.top + r.height > 0) {
    path.MoveTo(r.left + r.width, r.top);
    path.LineTo(r.left, r.top + r.height);
  } else {
    path.MoveTo(r.left, r.top);
    path.LineTo(r.left + r.width, r.top + r.height);
  }
  graphics->SaveGraphState();
  graphics->SetLineWidth(thickness, true);
  graphics->SetLineDash_2(XFA_GetDashStyle(stroke));
  CKL_Color colour(color);
  graphics->SetStrokeColor(&colour);
  graphics->StrokePath(&path, &m);
  graphics->RestoreGraphState();
  return 0;
}

int32_t CXFA_ArcWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                     uint32_t /*highlight*/, int32_t /*rotate*/) {
  if (!IsVisible()) return 0;
  CXFA_Node* arc = xdw::ValueChild(widget_data_);
  if (!arc) return 0;
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  CKL_RectF rect;
  GetContentRect(rect);
  CXFA_BorderData box(arc);
  XFA_DrawBox(graphics, box, rect, &m);
  return 0;
}

int32_t CXFA_RectangleWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                           uint32_t /*highlight*/, int32_t /*rotate*/) {
  if (!IsVisible()) return 0;
  CXFA_Node* rectangle = xdw::ValueChild(widget_data_);
  if (!rectangle) return 0;
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  CKL_RectF rect;
  GetContentRect(rect);
  CXFA_BorderData box(rectangle);
  XFA_DrawBox(graphics, box, rect, &m);
  return 0;
}
