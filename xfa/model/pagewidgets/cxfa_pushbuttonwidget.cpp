#include "xfa/model/pagewidgets/cxfa_pushbuttonwidget.h"

#include <new>

#include "base/ckl_matrix.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/model/text/cxfa_textprovider.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace xfa_pushbuttonwidget {

uint32_t ValueNamed(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

constexpr KL_UINT32 kHighlightStyles = 0x7;

}  // namespace xfa_pushbuttonwidget

namespace xpb = xfa_pushbuttonwidget;

CXFA_PushButtonWidget::CXFA_PushButtonWidget(CXFA_PageView* page_view, CXFA_WidgetData* widget_data)
    : CXFA_FieldWidget(page_view, widget_data) {}

CXFA_PushButtonWidget::~CXFA_PushButtonWidget() { CXFA_PushButtonWidget::UnloadWidget(); }

KL_FLOAT CXFA_PushButtonWidget::Provider::GetHighlightInset(CYWL_Widget*) {
  CXFA_WidgetData* data = owner_->GetWidgetData();
  CXFA_BorderData border(data ? data->GetBorder() : nullptr);
  if (!border.GetNode() || border.GetPresence() != xpb::ValueNamed(u"visible")) return 0;
  return border.GetEdge(0).GetThickness();
}

int32_t CXFA_PushButtonWidget::LoadWidget() {
  if (!widget_data_) return 0;
  if (hosted_) return CXFA_FieldWidget::LoadWidget();
  auto* button = new (std::nothrow) CXFA_YWLWidget();
  if (!button) return 0;
  button->SetDataProvider(static_cast<IXFA_PushButtonDP*>(&provider_));
  hosted_ = button;
  button->Initialize();
  SetHostedWidget(button);
  button->LockUpdate();
  const uint32_t highlight = widget_data_->GetButtonHighlight();
  KL_UINT32 style = 0;
  if (highlight == xpb::ValueNamed(u"push"))
    style = YWL_PUSHBUTTON_PUSH;
  else if (highlight == xpb::ValueNamed(u"inverted"))
    style = YWL_PUSHBUTTON_INVERTED;
  else if (highlight == xpb::ValueNamed(u"outline"))
    style = YWL_PUSHBUTTON_OUTLINE;
  button->ModifyStylesEx(style, xpb::kHighlightStyles);
  CXFA_CaptionData caption(widget_data_->GetCaption(false));
  if (caption.GetNode() && caption.GetPresence() != xpb::ValueNamed(u"hidden") &&
      style == YWL_PUSHBUTTON_PUSH) {
    CKL_WideString text;
    bool rich = false;
    if (widget_data_->GetRolloverCaption(text, rich) && !text.IsEmpty()) {
      if (!rollover_text_)
        rollover_text_.reset(new (std::nothrow)
                                 CXFA_TextProvider(widget_data_, XFA_TEXTPROVIDER_Rollover));
      if (rollover_text_)
        rollover_layout_.reset(new (std::nothrow) CXFA_TextLayout(rollover_text_.get()));
    }
    text = CKL_WideString();
    if (widget_data_->GetDownCaption(text, rich) && !text.IsEmpty()) {
      if (!down_text_)
        down_text_.reset(new (std::nothrow) CXFA_TextProvider(widget_data_, XFA_TEXTPROVIDER_Down));
      if (down_text_) down_layout_.reset(new (std::nothrow) CXFA_TextLayout(down_text_.get()));
    }
  }
  button->UnlockUpdate();
  return CXFA_FieldWidget::LoadWidget();
}

void CXFA_PushButtonWidget::UnloadWidget() {
  rollover_layout_.reset();
  down_layout_.reset();
  down_text_.reset();
  rollover_text_.reset();
  CXFA_FieldWidget::UnloadWidget();
}

int32_t CXFA_PushButtonWidget::PerformLayout() {
  UpdateRect();
  CKL_RectF r;
  GetRect(r);
  ui_rect_ = r;
  caption_rect_ = r;
  if (widget_data_) {
    if (CXFA_Node* margin = widget_data_->GetMargin(false))
      XFA_DeflateRectByMargin(caption_rect_, CXFA_MarginData(margin));
    CXFA_CaptionData caption(widget_data_->GetCaption(false));
    if (CXFA_Node* margin = caption.GetNode() ? caption.GetMargin() : nullptr)
      XFA_DeflateRectByMargin(caption_rect_, CXFA_MarginData(margin));
  }
  const CKL_SizeF size{caption_rect_.width, caption_rect_.height};
  LayoutCaptionText();
  if (rollover_layout_) rollover_layout_->Layout(size);
  if (down_layout_) down_layout_->Layout(size);
  UpdateWidgetRect();
  if (hosted_) hosted_->Update();
  return 1;
}

int32_t CXFA_PushButtonWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                            uint32_t /*highlight*/, int32_t /*rotate*/) {
  if (!IsVisible() || !graphics) return 0;
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  DrawBorder(graphics, &m);
  CXFA_CaptionData caption(widget_data_ ? widget_data_->GetCaption(false) : nullptr);
  if (caption.GetNode() && caption.GetPresence() == xpb::ValueNamed(u"visible")) {
    CKL_Matrix t(1, 0, 0, 1, caption_rect_.left, caption_rect_.top);
    t.Concat(m);
    bool drawn = false;
    if (hosted_ && (hosted_->GetStylesEx() & YWL_PUSHBUTTON_PUSH)) {
      const KL_UINT32 states = hosted_->GetStates();
      const bool hovered = states & YWL_PUSHBUTTON_HOVERED;
      const bool pressed = states & YWL_PUSHBUTTON_PRESSED;
      if (down_layout_ && hovered && pressed)
        drawn = down_layout_->DrawText(graphics->GetRenderDevice(), t, CKL_RectF(), 0) > 0;
      else if (rollover_layout_ && hovered)
        drawn = rollover_layout_->DrawText(graphics->GetRenderDevice(), t, CKL_RectF(), 0) > 0;
    }
    CXFA_TextLayout* text = widget_data_->GetTextLayout();
    if (!drawn && text) text->DrawText(graphics->GetRenderDevice(), t, CKL_RectF(), 0);
  }
  if (!hosted_) return 0;
  CKL_RectF r;
  GetRect(r);
  CKL_Matrix b(1, 0, 0, 1, r.left, r.top);
  b.Concat(m);
  return hosted_->DrawWidget(graphics, &b);
}
