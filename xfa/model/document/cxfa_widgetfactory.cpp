#include "xfa/model/document/cxfa_widgetfactory.h"

#include <new>

#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/pagewidgets/cxfa_checkbuttonwidget.h"
#include "xfa/model/pagewidgets/cxfa_drawwidget.h"
#include "xfa/model/pagewidgets/cxfa_pushbuttonwidget.h"

namespace xfa_widgetfactory {

using CreateFn = CXFA_Widget* (*)(CXFA_WidgetData* data, CXFA_LayoutItem* item);

template <typename Widget>
CXFA_Widget* Make(CXFA_WidgetData* data, CXFA_LayoutItem* item) {
  auto* widget = new (std::nothrow) Widget(nullptr, data);
  if (!widget) return nullptr;
  widget->SetDocView(data->GetDocView());
  widget->SetLayoutItem(item);
  return widget;
}

// One row per ui kind that has a page widget; a row's class joins the
// build with the widgets of its kind. A choice list picks its list-box or
// combo-box class by its open attribute.
struct WidgetClass {
  uint32_t ui_kind;
  CreateFn create;
};
constexpr WidgetClass kWidgetClasses[] = {
    {7, Make<CXFA_CheckButtonWidget>},  // checkButton
    {10, Make<CXFA_ArcWidget>},         // arc
    {23, nullptr},                      // choiceList
    {31, nullptr},                      // barcode
    {43, Make<CXFA_PushButtonWidget>},  // button
    {48, Make<CXFA_TextWidget>},        // text
    {70, Make<CXFA_ExclGroupWidget>},   // exclGroup
    {74, nullptr},                      // dateTimeEdit
    {76, Make<CXFA_ImageWidget>},       // image
    {80, Make<CXFA_SubformWidget>},     // subform
    {100, nullptr},                     // imageEdit
    {117, nullptr},                     // passwordEdit
    {118, nullptr},                     // numericEdit
    {121, nullptr},                     // signature
    {135, nullptr},                     // textEdit
    {142, Make<CXFA_RectangleWidget>},  // rectangle
    {149, Make<CXFA_DrawWidget>},       // draw
    {186, Make<CXFA_LineWidget>},       // line
};

void DestroyWidget(void* widget) { delete static_cast<CXFA_Widget*>(widget); }

}  // namespace xfa_widgetfactory

CXFA_Widget* CXFA_WidgetFactory::CreateWidget(CXFA_LayoutProcessor* /*layout*/,
                                              CXFA_LayoutItem* item) {
  CXFA_WidgetData* data = item ? CXFA_WidgetData::FromNode(item->node) : nullptr;
  if (!data) return nullptr;
  const uint32_t kind = data->GetUIType();
  for (const auto& row : xfa_widgetfactory::kWidgetClasses) {
    if (row.ui_kind != kind || !row.create) continue;
    CXFA_Widget* widget = row.create(data, item);
    if (widget) item->SetUserData(kXFAPageWidgetKey, widget, xfa_widgetfactory::DestroyWidget);
    return widget;
  }
  return nullptr;
}

CXFA_Widget* CXFA_WidgetFactory::GetWidget(CXFA_LayoutItem* item) {
  return item ? static_cast<CXFA_Widget*>(item->GetUserData(kXFAPageWidgetKey)) : nullptr;
}
