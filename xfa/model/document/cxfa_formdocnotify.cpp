#include "xfa/model/document/cxfa_formdocnotify.h"

#include <new>
#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/document/cxfa_formpageview.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/document/xfa_databinding.h"
#include "xfa/model/document/xfa_valuexml.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/text/cxfa_textlayout.h"

namespace xfa_formdocnotify {

constexpr KL_UINT32 kElementField = 58;
constexpr KL_UINT32 kElementExclGroup = 70;
constexpr KL_UINT32 kElementSubform = 80;
constexpr KL_UINT32 kElementBind = 140;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kAttrMatch = 216;
constexpr KL_UINT32 kAttrPresence = 76;
constexpr KL_UINT32 kAttrAccess = 41;
constexpr KL_UINT32 kElementUi = 1;
constexpr KL_UINT32 kElementPara = 25;
constexpr KL_UINT32 kElementCaption = 122;
constexpr KL_UINT32 kUITypeText = 48;
constexpr KL_UINT32 kEnumGlobal = 197;

bool IsWidgetContainer(CXFA_Node* node) {
  if (!node || node->GetKind() != XFA_NODEKIND_Form) return false;
  const KL_UINT32 element = node->GetElement();
  return element == kElementField || element == kElementExclGroup || element == kElementSubform ||
         element == kElementDraw;
}

bool IsGlobalBind(CXFA_Node* node) {
  KL_UINT32 match = 0;
  return node->GetElement() == kElementBind && node->GetKind() != XFA_NODEKIND_FreeXML &&
         (node->GetPacket() & XFA_PACKET_Form) &&
         node->GetEnumAttribute(kAttrMatch, match, true, true) && match == kEnumGlobal;
}

bool InFormPacket(CXFA_Node* node) {
  const KL_UINT32 packet = node->GetPacket();
  return (packet & XFA_PACKET_Form) && !(packet & XFA_PACKET_Data);
}

// Whether the widget is bound to a loaded page view of the view.
bool OnLoadedPage(CXFA_FormDocView* view, CXFA_Widget* widget) {
  CXFA_PageView* page = widget->GetPageView();
  // Every page view of a form document view is a form page view.
  return page && view->GetPageViewIndex(page) >= 0 &&
         static_cast<CXFA_FormPageView*>(page)->IsLoaded();
}

}  // namespace xfa_formdocnotify

namespace xfn = xfa_formdocnotify;

CXFA_FormDocView* CXFA_FormDocNotify::FirstView() const {
  // Every view the document makes is a form document view.
  return document_ ? static_cast<CXFA_FormDocView*>(document_->GetFirstDocView()) : nullptr;
}

CXFA_FormDocView* CXFA_FormDocNotify::ViewOf(CXFA_LayoutProcessor* layout) const {
  return document_ && layout
             ? static_cast<CXFA_FormDocView*>(document_->FindDocViewByLayout(layout))
             : nullptr;
}

void CXFA_FormDocNotify::OnPageEvent(CXFA_LayoutItem*, KL_INT32) {}

void CXFA_FormDocNotify::OnLayoutPageEvent(CXFA_LayoutPage* page, KL_INT32 kind) {
  measurer_.OnLayoutPageEvent(page, kind);
  CXFA_FormDocView* view = page ? ViewOf(page->GetProcessor()) : nullptr;
  if (!view) return;
  if (kind == 0)
    view->OnLayoutPageAdded(page);
  else
    view->OnLayoutPageRemoved(page);
}

void CXFA_FormDocNotify::OnNodeReady(CXFA_FormDocView* view, CXFA_Node* node) {
  // The merge materialises a container's property children without
  // inserting them: a global bind is queued as it becomes ready.
  if (xfn::IsGlobalBind(node) && xfn::IsWidgetContainer(node->GetParent())) {
    view->OnGlobalBindInserted(node);
    return;
  }
  if (!xfn::IsWidgetContainer(node) || CXFA_WidgetData::FromNode(node)) return;
  auto* data = new (std::nothrow) CXFA_WidgetData(view, node);
  if (!data) return;
  data->Attach();
  data->CreateLayoutData();
  if (node->GetElement() == xfn::kElementDraw) return;
  view->OnWidgetDataReady(data);
}

void CXFA_FormDocNotify::OnAttributeChanged(CXFA_FormDocView* view, CXFA_Node* node,
                                            KL_UINT32 attribute, void* value) {
  if (!xfn::InFormPacket(node)) return;
  const bool content = attribute == XFA_ATTRIBUTE_Content;
  CXFA_Node* container = node;
  KL_UINT32 from_element = 0;  // the element the climb came from
  while (container && !xfn::IsWidgetContainer(container)) {
    from_element = container->GetElement();
    container = container->GetParent();
  }
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(container);
  if (!data) return;
  const bool field_value = content && node == container && node->GetElement() == xfn::kElementField;
  const bool group_value =
      content && node == container && node->GetElement() == xfn::kElementExclGroup;
  // The value takes a content set from outside the widget data; the widget
  // data's own writes already match its cache and end here.
  auto take_value = [&]() {
    if (!value) return false;
    const CKL_WideStringView& text = *static_cast<const CKL_WideStringView*>(value);
    const std::u16string& cached = data->GetValueCache().GetText();
    if (text.AsStdView() == std::u16string_view(cached)) return false;
    // Copied first: the host hears of the change before it is made.
    const CKL_WideString copy(text);
    data->NotifyStaticWidgets(kXFAWidgetEventValueChanging);
    data->SetValueText(copy, kXFAValueRaw, -1);
    if (view->IsLayoutComplete()) data->InvalidateOtherWidgets(nullptr);
    data->NotifyStaticWidgets(kXFAWidgetEventValueChanged);
    return true;
  };
  // A group's value set by a script reaches its data through the widget
  // data and its buttons through their own values; the buttons' clicks
  // set the group's value through the widget data, which ends here.
  auto take_group_value = [&]() {
    if (!take_value()) return false;
    data->SetExclGroupMembers(node->GetContentString(false));
    return true;
  };
  if (!view->IsLayoutComplete()) {
    if (field_value) take_value();
    if (group_value) take_group_value();
    return;
  }
  if (IXFA_FormDocHost* host = document_->GetDocHost()) host->SetChangeMark(document_);
  auto each_loaded = [&](auto&& refresh) {
    for (CXFA_Widget* w = data->GetNextWidget(nullptr); w; w = data->GetNextWidget(w)) {
      if (!w->IsLoaded()) continue;
      refresh(w);
      w->InvalidateWidget(nullptr);
    }
  };
  const KL_UINT32 element = container->GetElement();
  if (element == xfn::kElementDraw && data->GetUIType() == xfn::kUITypeText) {
    // The text is read again on its next layout.
    if (CXFA_TextLayout* text = data->GetTextLayout()) text->Unload();
    each_loaded([](CXFA_Widget*) {});
  } else if (from_element == xfn::kElementCaption) {
    if (CXFA_TextLayout* caption = data->GetTextLayout()) caption->Unload();
    each_loaded([](CXFA_Widget* w) { w->UpdateRect(); });
  } else if (field_value) {
    take_value();
    view->QueueCalculation(data);
  } else if (group_value) {
    if (take_group_value()) view->QueueCalculation(data);
  } else if ((element == xfn::kElementField && node == container &&
              attribute == xfn::kAttrAccess) ||
             from_element == xfn::kElementPara || from_element == xfn::kElementUi) {
    each_loaded([](CXFA_Widget* w) {
      w->UpdateWidgetProperty();
      w->UpdateWidget();
    });
  } else {
    each_loaded([](CXFA_Widget* w) { w->UpdateRect(); });
  }
}

void CXFA_FormDocNotify::OnNodeEvent(CXFA_Node* node, KL_INT32 kind, void* argument, void* value) {
  CXFA_FormDocView* view = FirstView();
  if (!view || !node) return;
  switch (kind) {
    case XFA_NODEEVENT_Ready:
      OnNodeReady(view, node);
      return;
    case XFA_NODEEVENT_AttributeChanging: {
      // A container about to be shown, hidden or removed from the flow has
      // its old area drawn again.
      const auto attribute = static_cast<KL_UINT32>(reinterpret_cast<uintptr_t>(argument));
      if (attribute != xfn::kAttrPresence || !view->IsLayoutComplete() || !xfn::InFormPacket(node))
        return;
      CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
      for (CXFA_Widget* w = data ? data->GetNextWidget(nullptr) : nullptr; w;
           w = data->GetNextWidget(w))
        if (w->GetPageView()) w->InvalidateWidget(nullptr);
      return;
    }
    case XFA_NODEEVENT_AttributeChanged:
      OnAttributeChanged(view, node, static_cast<KL_UINT32>(reinterpret_cast<uintptr_t>(argument)),
                         value);
      return;
    case XFA_NODEEVENT_ChildInserted: {
      if (!view->IsLayoutComplete()) return;
      if (IXFA_FormDocHost* host = document_->GetDocHost()) host->SetChangeMark(document_);
      auto* child = static_cast<CXFA_Node*>(argument);
      if (!child || node->GetElement() == xfn::kElementDraw) return;
      if (child->GetElement() == xfn::kElementSubform && child->GetKind() == XFA_NODEKIND_Form) {
        view->OnSubformInserted(child);
      } else if (xfn::IsGlobalBind(child)) {
        view->OnGlobalBindInserted(child);
      }
      return;
    }
    case XFA_NODEEVENT_ChildRemoved: {
      if (!view->IsLayoutComplete()) return;
      if (IXFA_FormDocHost* host = document_->GetDocHost()) host->SetChangeMark(document_);
      auto* child = static_cast<CXFA_Node*>(argument);
      if (xfn::IsWidgetContainer(node) && xfn::IsWidgetContainer(child)) XFA_UnbindContainer(child);
      return;
    }
    default:
      return;
  }
}

void CXFA_FormDocNotify::OnLayoutItemEvent(CXFA_LayoutProcessor* layout, CXFA_LayoutItem* item,
                                           KL_INT32 kind, KL_DWORD status) {
  measurer_.OnLayoutItemEvent(layout, item, kind, status);
  CXFA_FormDocView* view = ViewOf(layout);
  if (!view) return;
  if (kind == 0) {
    CXFA_WidgetFactory::CreateWidget(layout, item);
    return;
  }
  CXFA_Widget* widget = CXFA_WidgetFactory::GetWidget(item);
  if (!widget) return;
  CXFA_WidgetData* data = widget->GetWidgetData();
  auto tell = [&](uint32_t event) {
    if (data) data->NotifyWidgets(event, 0, 0, widget);
  };
  const bool complete = view->IsLayoutComplete();
  if (kind == 1) {
    if (!complete) return;
    // The piece goes away: its area is redrawn and the widget leaves its
    // page before the item frees it.
    tell(kXFAWidgetEventHiding);
    widget->InvalidateWidget(nullptr);
    widget->SetPageView(nullptr);
    tell(kXFAWidgetEventHidden);
  } else if (kind == 2) {
    if (!complete || !widget->IsLoaded()) {
      widget->UpdateRect();
      return;
    }
    tell(kXFAWidgetEventUpdating);
    widget->InvalidateWidget(nullptr);
    // A loaded widget lays its caption and ui out again: its rectangle
    // alone would move the border and leave the texts where the piece was.
    widget->PerformLayout();
    widget->InvalidateWidget(nullptr);
    tell(kXFAWidgetEventUpdated);
  } else if (kind == 3) {
    // A status of 0 takes the parent piece's widget's.
    uint32_t bits = status;
    if (bits == 0) {
      CXFA_Widget* parent = CXFA_WidgetFactory::GetWidget(item->GetParentItem(false));
      bits = parent ? parent->GetStatus() : 0;
    }
    constexpr uint32_t kShown =
        kXFAWidgetStatusVisible | kXFAWidgetStatusViewable | kXFAWidgetStatusPrintable;
    const uint32_t before = widget->GetStatus() & kShown;
    if (before == (bits & kShown)) return;
    widget->ModifyStatus(bits & kShown, kShown);
    if (!complete || !xfn::OnLoadedPage(view, widget)) return;
    if (!widget->IsLoaded()) widget->LoadWidget();
    widget->InvalidateWidget(nullptr);
    if (before == 0) return;
    const bool was_viewable = (before & kXFAWidgetStatusViewable) != 0;
    const bool viewable = (bits & kXFAWidgetStatusViewable) != 0;
    if (viewable && !was_viewable) {
      tell(kXFAWidgetEventShowing);
      tell(kXFAWidgetEventShown);
    } else if (was_viewable && !viewable) {
      tell(kXFAWidgetEventHiding);
      tell(kXFAWidgetEventHidden);
    }
  }
}

CXFA_Node* CXFA_FormDocNotify::ResolveNode(CXFA_Node* start, const char16_t* expression) {
  if (!start || !expression) return nullptr;
  // Break targets are part of the layout: without a scripting runtime the
  // layout's own resolver finds them, so a form lays out the same either
  // way.
  if (!XFA_GetScriptServices()) return measurer_.ResolveNode(start, expression);
  std::vector<CXFA_Node*> found;
  if (XFA_ResolveSOM(start, CKL_WideString(expression), XFA_RESOLVE_FormLookup, found) <= 0 ||
      found.empty())
    return nullptr;
  return found.front();
}

CXFA_DataRefScope* CXFA_FormDocNotify::BeginDataRef(CXFA_Node* instance_manager,
                                                    KL_INT32& instances, KL_INT32& matches,
                                                    CXFA_DataRefScope* parent_scope,
                                                    KL_INT32 parent_instance) {
  return XFA_BeginDataRef(instance_manager, instances, matches, parent_scope, parent_instance);
}

CXFA_DataRefScope* CXFA_FormDocNotify::BindInstance(CXFA_Node* instance, CXFA_DataRefScope* scope,
                                                    KL_INT32 index) {
  return XFA_BindInstance(instance, scope, index);
}

bool CXFA_FormDocNotify::BindByDataRef(CXFA_Node* container, CXFA_DataRefScope* scope,
                                       KL_INT32 index) {
  return XFA_FindBoundData(container, scope, index) != nullptr;
}

void CXFA_FormDocNotify::ImportValueXML(CXFA_Node* container, CKL_XMLNode* values) {
  XFA_ImportValueXML(container, values);
}

void CXFA_FormDocNotify::ExportValueXML(CXFA_Node* container, CKL_WideTextBuf& output) {
  XFA_ExportValueXML(container, output);
}

KL_FLOAT CXFA_FormDocNotify::MeasureWidget(CXFA_LayoutProcessor* layout, CXFA_Node* node,
                                           KL_FLOAT width_limit) {
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
  if (!data) return 0;
  if (measure_by_rules_) return measurer_.MeasureWidget(layout, node, width_limit);
  return data->CalculateWidthAndHeight(width_limit);
}

KL_INT32 CXFA_FormDocNotify::FindSplitPos(CXFA_LayoutProcessor* layout, CXFA_Node* node,
                                          KL_FLOAT& height, KL_FLOAT available, KL_DWORD flags) {
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
  if (!data) return 1;
  if (measure_by_rules_) return measurer_.FindSplitPos(layout, node, height, available, flags);
  return data->FindSplitPos(height, available, flags);
}
