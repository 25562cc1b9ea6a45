#include "xfa/widgets/theme/cxfa_theme.h"

#include "xfa/foundation/text/ckl_textout.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_widget.h"

namespace xfa_theme {

XFA_FieldTextStyleHook g_field_style_hook = nullptr;

constexpr KL_UINT32 kCheckMask = 0xc;
constexpr KL_UINT32 kChecked = 4;
constexpr KL_UINT32 kNeutral = 8;

bool IsMonthCalendar(CYWL_Widget* widget) {
  return widget && widget->GetClassID() == YWL_CLASSID_MONTHCALENDAR;
}

}  // namespace xfa_theme

void XFA_SetFieldTextStyleHook(XFA_FieldTextStyleHook hook) {
  xfa_theme::g_field_style_hook = hook;
}

KL_INT32 CXFA_CheckBoxThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics || params->part != 4) return 0;
  const KL_UINT32 check = params->states & xfa_theme::kCheckMask;
  if (check != xfa_theme::kChecked && check != xfa_theme::kNeutral) return 1;
  if (check == xfa_theme::kNeutral) {
    FillRect(params->graphics, 0xff21a121, &params->rect);
    return 1;
  }
  const CKL_RectF& r = params->rect;
  const CKL_RectF inner{r.left + r.width / 4, r.top + r.height / 4, r.width / 2, r.height / 2};
  DrawMarkShape(params->graphics, inner, 0xff000000,
                params->widget ? params->widget->GetStylesEx() : 0);
  return 1;
}

CXFA_Theme::CXFA_Theme()
    : check_box_(new CXFA_CheckBoxThemePart),
      list_box_(new CYWL_ListBoxThemePart),
      picture_box_(new CYWL_PictureBoxThemePart),
      scroll_bar_(new CYWL_ScrollBarThemePart),
      edit_(new CYWL_EditThemePart),
      combo_box_(new CYWL_ComboBoxThemePart),
      month_calendar_(new CYWL_MonthCalendarThemePart),
      date_time_picker_(new CYWL_DateTimePickerThemePart) {
  Initialize();
}

CXFA_Theme::~CXFA_Theme() { Finalize(); }

KL_INT32 CXFA_Theme::Release() {
  delete this;
  return 0;
}

KL_INT32 CXFA_Theme::Initialize() {
  if (!text_out_) text_out_ = KL_CreateTextOut();
  month_calendar_->Initialize();
  return 0;
}

KL_INT32 CXFA_Theme::Finalize() {
  month_calendar_->Finalize();
  if (text_out_) {
    text_out_->Release();
    text_out_ = nullptr;
  }
  CYWL_ThemePart::FreeSharedResources();
  return 0;
}

CYWL_ThemePart* CXFA_Theme::GetThemePart(CYWL_Widget* widget) {
  if (!widget) return nullptr;
  switch (widget->GetClassID()) {
    case YWL_CLASSID_COMBOBOX:
      return combo_box_.get();
    case YWL_CLASSID_LISTBOX:
      return list_box_.get();
    case YWL_CLASSID_MONTHCALENDAR:
      return month_calendar_.get();
    case YWL_CLASSID_SCROLLBAR:
      return scroll_bar_.get();
    case YWL_CLASSID_EDIT:
      return edit_.get();
    case YWL_CLASSID_PICTUREBOX:
      return picture_box_.get();
    case YWL_CLASSID_RADIOBUTTON:
    case YWL_CLASSID_CHECKBOX:
      return check_box_.get();
    case YWL_CLASSID_DATETIMEPICKER:
      return date_time_picker_.get();
    default:
      return nullptr;
  }
}

bool CXFA_Theme::FindFieldStyle(CYWL_Widget* widget, XFA_FieldTextStyle& style) {
  if (!xfa_theme::g_field_style_hook) return false;
  // Parts of a widget lead to it through their outer widgets; popups lead
  // to the widget that owns them. Bounded against a cycle of owners.
  for (int hops = 0; widget && hops < 64; ++hops) {
    while (widget->GetOuter()) widget = widget->GetOuter();
    if (void* page_widget = widget->GetPrivateData(widget))
      return xfa_theme::g_field_style_hook(page_widget, style);
    widget = widget->GetOwner();
  }
  return false;
}

KL_INT32 CXFA_Theme::DrawBackground(CYWL_ThemeBackground* params) {
  CYWL_ThemePart* part = params ? GetThemePart(params->widget) : nullptr;
  return part ? part->DrawBackground(params) : 0;
}

KL_INT32 CXFA_Theme::DrawText(CYWL_ThemeText* params) {
  if (!params || params->text.IsEmpty()) return -1;
  if (xfa_theme::IsMonthCalendar(params->widget)) return month_calendar_->DrawText(params);
  XFA_FieldTextStyle style;
  if (!FindFieldStyle(params->widget, style)) return -1;
  if (!text_out_ || !params->graphics || !params->graphics->GetRenderDevice()) return 0;
  text_out_->SetRenderDevice(params->graphics->GetRenderDevice());
  text_out_->SetStyles(params->text_styles);
  text_out_->SetAlignment(params->alignment);
  text_out_->SetFont(style.font);
  text_out_->SetFontSize(style.font_size);
  text_out_->SetTextColor(style.color);
  CKL_Matrix* matrix = params->graphics->GetMatrix();
  text_out_->SetMatrix(matrix ? *matrix : CKL_Matrix());
  text_out_->DrawLocalText(params->text, params->text.GetLength(), params->rect);
  return 1;
}

void* CXFA_Theme::GetCapacity(CYWL_ThemeParams* params, KL_INT32 id) {
  if (id == YWL_CAPACITY_SCROLLBAR_WIDTH) {
    float_value_ = 15.0f;
    return &float_value_;
  }
  CYWL_Widget* widget = params ? params->widget : nullptr;
  if (id == YWL_CAPACITY_FONT || id == YWL_CAPACITY_FONT_SIZE || id == YWL_CAPACITY_TEXT_COLOR ||
      id == YWL_CAPACITY_LINE_HEIGHT) {
    XFA_FieldTextStyle style;
    if (!xfa_theme::IsMonthCalendar(widget) && FindFieldStyle(widget, style)) {
      switch (id) {
        case YWL_CAPACITY_FONT:
          pointer_value_ = style.font;
          return pointer_value_;
        case YWL_CAPACITY_FONT_SIZE:
          float_value_ = style.font_size;
          return &float_value_;
        case YWL_CAPACITY_TEXT_COLOR:
          color_value_ = style.color;
          return &color_value_;
        default:
          float_value_ = style.line_height;
          return &float_value_;
      }
    }
  }
  CYWL_ThemePart* part = GetThemePart(widget);
  return part ? part->GetCapacity(params, id) : nullptr;
}

KL_INT32 CXFA_Theme::IsCustomizedLayout(CYWL_Widget* widget) {
  CYWL_ThemePart* part = GetThemePart(widget);
  return part ? part->IsCustomizedLayout(widget) : 0;
}

KL_INT32 CXFA_Theme::GetPartRect(CYWL_ThemeParams* params) {
  CYWL_ThemePart* part = params ? GetThemePart(params->widget) : nullptr;
  return part ? part->GetPartRect(params) : 0;
}

KL_INT32 CXFA_Theme::IsInPart(CYWL_ThemeParams* params, KL_FLOAT x, KL_FLOAT y) {
  CYWL_ThemePart* part = params ? GetThemePart(params->widget) : nullptr;
  return part ? part->IsInPart(params, x, y) : 0;
}

KL_INT32 CXFA_Theme::CalcTextRect(CYWL_ThemeText* params, CKL_RectF& rect) {
  if (!params) return 0;
  if (xfa_theme::IsMonthCalendar(params->widget))
    return month_calendar_->CalcTextRect(params, rect);
  XFA_FieldTextStyle style;
  if (!FindFieldStyle(params->widget, style)) return -1;
  if (!text_out_) return 0;
  text_out_->SetFont(style.font);
  text_out_->SetFontSize(style.font_size);
  text_out_->SetTextColor(style.color);
  text_out_->SetAlignment(params->alignment);
  text_out_->SetStyles(params->text_styles);
  text_out_->CalcTextSize(params->text, params->text.GetLength(), rect);
  return 1;
}
