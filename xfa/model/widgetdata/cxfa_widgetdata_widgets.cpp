// The page widgets of a container: one per layout piece, each kept by its
// layout item, and the host's widget events for them.
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"

CXFA_Widget* CXFA_WidgetData::GetNextWidget(CXFA_Widget* previous) {
  CXFA_LayoutProcessor* layout = view_ ? view_->GetLayoutProcessor() : nullptr;
  CXFA_LayoutItem* item = layout && node_ ? layout->GetLayoutItem(node_) : nullptr;
  if (!previous) return CXFA_WidgetFactory::GetWidget(item);
  // A widget knows no item of its own here: the container's pieces are
  // walked to the previous widget's.
  for (; item; item = item->next) {
    if (CXFA_WidgetFactory::GetWidget(item) == previous)
      return item->next ? CXFA_WidgetFactory::GetWidget(item->next) : nullptr;
  }
  return nullptr;
}

void CXFA_WidgetData::NotifyStaticWidgets(uint32_t event) {
  CXFA_FormDocument* document = GetFormDocument();
  if (document && document->IsStaticForm() == 1) NotifyWidgets(event, 0, 0, nullptr);
}

void CXFA_WidgetData::NotifyWidgets(uint32_t event, intptr_t a, intptr_t b, CXFA_Widget* widget) {
  CXFA_FormDocument* document = GetFormDocument();
  IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr;
  if (!host) return;
  XFA_WidgetEventArgs args;
  args.a = a;
  args.b = b;
  if (widget) {
    host->WidgetEvent(widget, this, event, &args);
    return;
  }
  for (CXFA_Widget* each = GetNextWidget(nullptr); each; each = GetNextWidget(each))
    host->WidgetEvent(each, this, event, &args);
}

void CXFA_WidgetData::InvalidateOtherWidgets(CXFA_Widget* except) {
  for (CXFA_Widget* each = GetNextWidget(nullptr); each; each = GetNextWidget(each)) {
    if (each == except || !each->IsLoaded()) continue;
    each->UpdateFromData();
    each->InvalidateWidget(nullptr);
  }
}
