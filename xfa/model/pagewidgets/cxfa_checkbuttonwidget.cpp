#include "xfa/model/pagewidgets/cxfa_checkbuttonwidget.h"

#include <new>

#include "base/ckl_matrix.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"
#include "xfa/widgets/library/cywl_checkbox.h"
#include "xfa/widgets/library/cywl_note.h"

namespace xfa_checkbuttonwidget {

uint32_t ValueOf(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

// The class style of a mark; default picks by the shape.
uint32_t MarkStyle(uint32_t mark, bool round) {
  const struct {
    const char16_t* name;
    uint32_t style;
  } kMarks[] = {{u"check", 0x0000},   {u"circle", 0x0400}, {u"cross", 0x0800},
                {u"diamond", 0x0C00}, {u"square", 0x1000}, {u"star", 0x1400}};
  for (const auto& row : kMarks)
    if (mark == ValueOf(row.name)) return row.style;
  return round ? 0x0400 : 0x0800;
}

constexpr uint32_t kMarkAndNeutralStyles = 0x1C40;

}  // namespace xfa_checkbuttonwidget

namespace xcb = xfa_checkbuttonwidget;

int32_t CXFA_CheckButtonWidget::LoadWidget() {
  if (!widget_data_) return 0;
  if (hosted_) return CXFA_FieldWidget::LoadWidget();
  CYWL_CheckBox* box = widget_data_->IsInExclGroup()
                           ? new (std::nothrow)
                                 CYWL_CheckBox(CYWL_WidgetProperties(), nullptr, true)
                           : new (std::nothrow) CYWL_CheckBox();
  if (!box) return 0;
  hosted_ = box;
  box->Initialize();
  SetHostedWidget(box);
  box->LockUpdate();
  UpdateWidgetProperty();
  SetBoxState(widget_data_->GetCheckState());
  box->UnlockUpdate();
  return CXFA_FieldWidget::LoadWidget();
}

void CXFA_CheckButtonWidget::UpdateWidgetProperty() {
  auto* box = static_cast<CYWL_CheckBox*>(hosted_);
  if (!box || !widget_data_) return;
  box->SetBoxSize(widget_data_->GetCheckButtonSize());
  const bool round = widget_data_->GetCheckButtonShape() == xcb::ValueOf(u"round");
  uint32_t style = xcb::MarkStyle(widget_data_->GetCheckButtonMark(), round);
  if (widget_data_->IsAllowNeutral()) style |= YWL_CHECKBOX_3STATE;
  box->ModifyStylesEx(style, xcb::kMarkAndNeutralStyles);
}

int32_t CXFA_CheckButtonWidget::PerformLayout() {
  UpdateRect();
  const float size = widget_data_ ? widget_data_->GetCheckButtonSize() : 10.0f;
  CKL_RectF r;
  GetRect(r);
  caption_rect_ = CKL_RectF();
  if (!widget_data_) {
    ui_rect_ = CKL_RectF{r.left, r.top, size, size};
    return 1;
  }
  if (CXFA_Node* margin = widget_data_->GetMargin(false)) {
    const float left = r.left;
    XFA_DeflateRectByMargin(r, CXFA_MarginData(margin));
    if (r.width < size) {
      r.left = left;
      r.width = size;
    }
  }
  float reserve = 0;
  uint32_t placement = 0xFFFFFFFFu;
  CXFA_CaptionData caption(widget_data_->GetCaption(false));
  if (caption.GetNode() && caption.GetPresence() != xcb::ValueOf(u"hidden")) {
    caption_rect_ = r;
    if (CXFA_Node* margin = caption.GetMargin())
      XFA_DeflateRectByMargin(caption_rect_, CXFA_MarginData(margin));
    placement = caption.GetPlacement();
    reserve = caption.GetReserve();
    if (reserve <= 0) {
      const bool vertical =
          placement == xcb::ValueOf(u"top") || placement == xcb::ValueOf(u"bottom");
      reserve = (vertical ? r.height : r.width) - size;
    }
  }
  uint32_t h_align = xcb::ValueOf(u"left");
  uint32_t v_align = xcb::ValueOf(u"top");
  if (CXFA_Node* para = widget_data_->GetPara(false)) {
    h_align = CXFA_ParaData(para).GetHAlign();
    v_align = CXFA_ParaData(para).GetVAlign();
  }
  ui_rect_ = r;
  PlaceCaption(placement, reserve);
  const bool placed = placement == xcb::ValueOf(u"left") || placement == xcb::ValueOf(u"top") ||
                      placement == xcb::ValueOf(u"right") || placement == xcb::ValueOf(u"bottom") ||
                      placement == xcb::ValueOf(u"inline");
  if (!placed) {
    ui_rect_.left = ui_rect_.left + ui_rect_.width - size;
  } else if (h_align == xcb::ValueOf(u"center")) {
    ui_rect_.left += (ui_rect_.width - size) * 0.5f;
  } else if (h_align == xcb::ValueOf(u"right")) {
    ui_rect_.left = ui_rect_.left + ui_rect_.width - size;
  }
  if (v_align == xcb::ValueOf(u"middle"))
    ui_rect_.top += (ui_rect_.height - size) * 0.5f;
  else if (v_align == xcb::ValueOf(u"bottom"))
    ui_rect_.top = ui_rect_.top + ui_rect_.height - size;
  ui_rect_.width = size;
  ui_rect_.height = size;
  LayoutCaptionText();
  UpdateWidgetRect();
  if (hosted_) hosted_->Update();
  return 1;
}

int32_t CXFA_CheckButtonWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                             uint32_t highlight, int32_t /*rotate*/) {
  if (!IsVisible() || !graphics) return 0;
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  DrawBorder(graphics, &m);
  const bool round = widget_data_ && widget_data_->GetCheckButtonShape() == xcb::ValueOf(u"round");
  if (widget_data_) {
    CXFA_BorderData ui_border(widget_data_->GetUIBorder(false));
    ui_border.Draw(graphics, ui_rect_, &m, round);
  }
  DrawCaption(graphics, m);
  int32_t result = 0;
  if (hosted_) {
    CKL_Matrix t(1, 0, 0, 1, ui_rect_.left, ui_rect_.top);
    t.Concat(m);
    result = hosted_->DrawWidget(graphics, &t);
  }
  DrawHighlight(graphics, m, highlight, round);
  return result;
}

int32_t CXFA_CheckButtonWidget::UpdateFromData() {
  if (!hosted_ || !widget_data_) return 0;
  SetBoxState(widget_data_->GetCheckState());
  hosted_->Update();
  return 1;
}

int32_t CXFA_CheckButtonWidget::OnLButtonUp(uint32_t flags, float x, float y) {
  if (!hosted_ || !button_down_) return 0;
  button_down_ = 0;
  SendMouse(flags, x, y, YWL_MOUSE_LBUTTONUP);
  if (!widget_data_) return 1;
  CXFA_WidgetData* field = widget_data_;
  CXFA_EventParam param;
  param.type = XFA_EVENT_Change;
  field->GetFormattedValue(param.new_text, kXFAValueRaw);
  CXFA_WidgetData* group = field->GetExclGroup();
  const auto run = [&param](CXFA_WidgetData* target, int32_t type) {
    param.target = target;
    target->ProcessEvent(XFA_GetEventActivity(type), &param);
  };
  if (CommitData()) {
    if (group) {
      group->NotifyValueChanged();
      run(group, XFA_EVENT_Change);
    }
    run(field, XFA_EVENT_Change);
  }
  run(field, 12);
  if (group) run(group, XFA_EVENT_Click);
  run(field, XFA_EVENT_Click);
  return 1;
}

int32_t CXFA_CheckButtonWidget::CommitWidgetValue() {
  widget_data_->SetCheckState(GetBoxState(), true);
  return 1;
}

int32_t CXFA_CheckButtonWidget::IsValueChanged() {
  return widget_data_ && GetBoxState() != widget_data_->GetCheckState() ? 1 : 0;
}

int32_t CXFA_CheckButtonWidget::GetBoxState() {
  const KL_UINT32 states = hosted_ ? hosted_->GetStates() : 0;
  if (states & YWL_CHECKBOX_CHECKED) return 0;
  if (states & YWL_CHECKBOX_NEUTRAL) return 2;
  return 1;
}

void CXFA_CheckButtonWidget::SetBoxState(int32_t state) {
  if (!hosted_) return;
  // One state bit at a time: a checked bit left under neutral would read
  // back as on, a neutral bit left under on or off would still draw as
  // neutral.
  hosted_->SetStates(YWL_CHECKBOX_CHECKED | YWL_CHECKBOX_NEUTRAL, false);
  if (state == 2)
    hosted_->SetStates(YWL_CHECKBOX_NEUTRAL, true);
  else if (state == 0)
    hosted_->SetStates(YWL_CHECKBOX_CHECKED, true);
}
