#include "xfa/model/document/cxfa_formdocview.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>

#include "base/kl_number.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_formdocnotify.h"
#include "xfa/model/document/cxfa_formpageview.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/document/xfa_databinding.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"

namespace xfa_formdocview {

constexpr uint32_t kElementEvent = 28;
constexpr uint32_t kElementArea = 46;
constexpr uint32_t kElementField = 58;
constexpr uint32_t kElementExclGroup = 70;
constexpr uint32_t kElementSubform = 80;
constexpr uint32_t kElementValidate = 101;
constexpr uint32_t kElementPageArea = 119;
constexpr uint32_t kElementScript = 116;
constexpr uint32_t kElementDraw = 149;
constexpr uint32_t kElementBindItems = 166;
constexpr uint32_t kElementCalculate = 167;
constexpr uint32_t kEnumInitialize = 53;
constexpr uint32_t kEnumDocClose = 71;
constexpr uint32_t kEnumDocReady = 103;
constexpr uint32_t kEnumReady = 230;

bool ContainsWidgetData(const std::vector<CXFA_WidgetData*>& list, CXFA_WidgetData* data) {
  return std::find(list.begin(), list.end(), data) != list.end();
}

uint32_t IdHash(const CKL_WideString& id) { return KL_HashCodeW(id, id.GetLength(), 0); }

// Walks the form nodes with widget data in document order and answers the
// first page widget of each.
class FormWidgetIterator final : public CXFA_WidgetIterator {
 public:
  FormWidgetIterator(CXFA_FormDocView* view, CXFA_Node* root) : view_(view), walker_(root) {}
  void Release() override { delete this; }
  void Reset() override {
    walker_.Reset();
    started_ = false;
  }
  CXFA_Widget* MoveToNext() override {
    CXFA_LayoutProcessor* layout = view_->GetLayoutProcessor();
    if (!layout || !walker_.GetRoot()) return nullptr;
    for (;;) {
      CXFA_Node* node = started_ ? walker_.MoveToNext() : walker_.GetRoot();
      started_ = true;
      if (!node) return nullptr;
      if (!CXFA_WidgetData::FromNode(node)) continue;
      if (CXFA_Widget* widget = CXFA_WidgetFactory::GetWidget(layout->GetLayoutItem(node)))
        return widget;
    }
  }

 private:
  CXFA_FormDocView* view_;
  CXFA_NodeTreeWalker walker_;
  bool started_ = false;
};

}  // namespace xfa_formdocview

namespace xfv = xfa_formdocview;

CXFA_FormDocView::CXFA_FormDocView(CXFA_FormDocument* document) : document_(document) {}

CXFA_FormDocView::~CXFA_FormDocView() { ClearWidgets(); }

CXFA_WidgetHandler* CXFA_FormDocView::GetWidgetHandler() {
  if (!widget_handler_) widget_handler_.reset(new (std::nothrow) CXFA_WidgetHandler(this));
  return widget_handler_.get();
}

CXFA_PageView* CXFA_FormDocView::GetPageView(int32_t index) {
  if (index < 0 || index >= CountPageViews() || !layout_) return nullptr;
  auto& slot = page_views_[static_cast<size_t>(index)];
  if (!slot) {
    CXFA_LayoutPage* page = layout_->GetPage(index);
    if (!page) return nullptr;
    slot.reset(new (std::nothrow) CXFA_FormPageView(this, page));
  }
  return slot.get();
}

int32_t CXFA_FormDocView::GetPageViewIndex(CXFA_PageView* page_view) {
  if (!page_view) return -1;
  for (size_t i = 0; i < page_views_.size(); ++i) {
    if (page_views_[i].get() == page_view) return static_cast<int32_t>(i);
  }
  return -1;
}

CKL_FloatRect CXFA_FormDocView::GetPageRect(int32_t index) {
  CXFA_PageView* page = GetPageView(index);
  if (!page) return CKL_FloatRect();
  float width = 0;
  float height = 0;
  page->GetPageSize(width, height);
  return CKL_FloatRect(0, width, 0, height);
}

int32_t CXFA_FormDocView::StartLayout(int32_t /*flag*/) {
  CXFA_Document* dom = document_ ? document_->GetXFADocument() : nullptr;
  if (!dom) return -1;
  CXFA_Node* old_form = dom->GetPacket(u"form");
  if (layout_ || (old_form && old_form->GetKind() == XFA_NODEKIND_Form)) {
    const bool replaced = old_form && old_form->GetKind() == XFA_NODEKIND_Form;
    // The data stays for the new merge, bound to none of the old nodes.
    if (replaced) document_->ReleaseFormBindings();
    ClearWidgets();
    if (replaced) dom->RemovePacket(u"form");
    // The old form goes now, before the new one is made, unless a script
    // of it is running (this relayout being one of its calls): it then
    // waits for the next relayout, data import or close.
    document_->ReleaseReplacedForm();
  }
  CXFA_FormBuilder(dom).BuildForm(true);
  saved_form_applied_ = false;
  saved_page_sets_applied_ = false;
  layout_ = XFA_CreateLayoutProcessor(dom);
  CXFA_Node* form = layout_ ? layout_->GetFormRoot() : nullptr;
  if (!form || !form->GetChildByElement(0, xfv::kElementSubform, false)) return -1;
  CompleteMerge(0);
  RunEvents(form_ready_events_, XFA_EVENT_Ready);
  form_ready_events_.clear();
  return 0;
}

int32_t CXFA_FormDocView::DoLayout(IKL_PauseCheck* pause) {
  if (!layout_) return -1;
  const int32_t result = layout_->DoLayout(pause);
  ResizePageViews();
  return result;
}

int32_t CXFA_FormDocView::ContinueLayout(IKL_PauseCheck* pause) {
  return layout_ ? layout_->DoLayout(pause) : -1;
}

bool CXFA_FormDocView::RelayoutIfNeeded() {
  if (!layout_ || !layout_->NeedsLayout()) return false;
  ++update_depth_;
  layout_->DoLayout(nullptr);
  --update_depth_;
  ResizePageViews();
  return true;
}

void CXFA_FormDocView::FinishLayout() {
  if (!layout_) return;
  CompleteMerge(1);
  RunEvents(form_ready_events_, XFA_EVENT_Ready);
  form_ready_events_.clear();
  RelayoutIfNeeded();
  // Kept: later relayouts run them again.
  RunEvents(layout_ready_events_, XFA_EVENT_Ready);
  RunEvents(doc_ready_events_, XFA_EVENT_DocReady);
  doc_ready_events_.clear();
  RelayoutIfNeeded();
  ResizePageViews();
  layout_status_ = 100;
}

void CXFA_FormDocView::ResetLayout() {
  ClearWidgets();
  MarkLayoutIncomplete();
}

void CXFA_FormDocView::ReloadLayout() {
  if (StartLayout(0) < 0) return;
  while (DoLayout(static_cast<IKL_PauseCheck*>(nullptr)) == 50) {
  }
  FinishLayout();
}

int32_t CXFA_FormDocView::ImportData(IKL_FileRead* stream, int32_t flag) {
  return document_ ? document_->ImportData(stream, flag != 0) : 0;
}

int32_t CXFA_FormDocView::SerializeNode(const char* name, IKL_FileWrite* stream) {
  if (!document_ || !name) return 0;
  return document_->ExportPacket(CKL_WideString::FromUTF8(name), stream, true, nullptr, 0) ? 1 : 0;
}

void CXFA_FormDocView::UpdateDataFromWidgets() {
  CXFA_Node* form = layout_ ? layout_->GetFormRoot() : nullptr;
  if (!form) return;
  CXFA_NodeTreeWalker walker(form);
  for (CXFA_Node* node = walker.GetRoot(); node; node = walker.MoveToNext()) {
    if (node->GetElement() != xfv::kElementField) continue;
    if (CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node)) data->WriteValueToData();
  }
}

void CXFA_FormDocView::RunDocCloseEvents() {
  RunEvents(doc_close_events_, XFA_EVENT_DocClose);
  doc_close_events_.clear();
}

void CXFA_FormDocView::ClearWidgets() {
  page_views_.clear();
  // Forgotten before it is released: the notify object no longer finds
  // this view by the processor while its items go.
  if (CXFA_LayoutProcessor* layout = layout_) {
    layout_ = nullptr;
    CXFA_Document* dom = document_ ? document_->GetXFADocument() : nullptr;
    if (auto* notify = dom ? dynamic_cast<CXFA_FormDocNotify*>(dom->GetNotify()) : nullptr)
      notify->OnLayoutReleased(layout);
    layout->Release();
  }
  dirty_rects_.clear();
  layout_status_ = 0;
  update_depth_ = 0;
  calculate_nodes_.clear();
  validation_queue_.clear();
  layout_ready_events_.clear();
  initialize_events_.clear();
  form_ready_events_.clear();
  bind_items_nodes_.clear();
  bind_nodes_.clear();
  doc_close_events_.clear();
  doc_ready_events_.clear();
  unbound_widgets_.clear();
  calculation_queue_.clear();
  id_map_.clear();
}

CXFA_WidgetIterator* CXFA_FormDocView::CreateWidgetIterator() {
  CXFA_Node* form = layout_ ? layout_->GetFormRoot() : nullptr;
  return new (std::nothrow) xfv::FormWidgetIterator(this, form);
}

void CXFA_FormDocView::UpdateForm() {
  if (update_depth_ != 0) return;
  ++update_depth_;
  RunQueuedCalculations();
  RunQueuedValidations();
  CompleteMerge(0);
  if (layout_ && layout_->NeedsLayout()) {
    layout_status_ = 100;
    layout_->DoLayout(nullptr);
    ResizePageViews();
    if (reset_pending_) {
      RunEvents(layout_ready_events_, XFA_EVENT_Ready);
      if (layout_->NeedsLayout()) {
        layout_->DoLayout(nullptr);
        ResizePageViews();
      }
    }
  }
  FlushDirtyRects();
  reset_pending_ = false;
  --update_depth_;
}

void CXFA_FormDocView::RelayoutAndFlush() {
  if (layout_ && layout_->NeedsLayout()) {
    layout_status_ = 100;
    layout_->DoLayout(nullptr);
    ResizePageViews();
  }
  FlushDirtyRects();
}

void CXFA_FormDocView::QueueCalculation(CXFA_WidgetData* data) {
  if (data && !xfv::ContainsWidgetData(calculation_queue_, data))
    calculation_queue_.push_back(data);
}

void CXFA_FormDocView::QueueValidation(CXFA_WidgetData* data) {
  if (data && !xfv::ContainsWidgetData(validation_queue_, data)) validation_queue_.push_back(data);
}

int32_t CXFA_FormDocView::RunQueuedValidations() {
  IXFA_FormDocHost* host = document_ ? document_->GetDocHost() : nullptr;
  if (host && host->IsValidationsEnabled(document_) == 0) return 0;
  // Validations may queue others: those wait for the next run.
  std::vector<CXFA_WidgetData*> queue;
  queue.swap(validation_queue_);
  for (CXFA_WidgetData* data : queue) {
    if (!XFA_IsNodeRemoved(data->GetNode())) data->ProcessValidate();
  }
  return 1;
}

void CXFA_FormDocView::RunQueuedCalculations() {
  std::vector<CXFA_WidgetData*> queue;
  queue.swap(calculation_queue_);
  for (CXFA_WidgetData* data : queue) {
    if (!XFA_IsNodeRemoved(data->GetNode())) XFA_RunDependentCalculations(data, true);
  }
}

int32_t CXFA_FormDocView::RunInitialCalculations() {
  IXFA_FormDocHost* host = document_ ? document_->GetDocHost() : nullptr;
  if (host && host->IsCalculationsEnabled(document_) == 0) return 0;
  std::vector<CXFA_Node*> nodes;
  nodes.swap(calculate_nodes_);
  for (CXFA_Node* calculate : nodes) {
    if (XFA_IsNodeRemoved(calculate) || calculate->GetElement() != xfv::kElementCalculate) continue;
    CXFA_WidgetData* data = CXFA_WidgetData::FromNode(calculate->GetParent());
    CXFA_Node* script = calculate->GetChildByElement(0, xfv::kElementScript, false);
    if (!data || !script) continue;
    CXFA_EventParam param;
    param.type = XFA_EVENT_InitialCalculate;
    param.target = data;
    XFA_RunScript(data, CXFA_ScriptData(script), &param);
  }
  return 1;
}

void CXFA_FormDocView::RunEvents(std::vector<CXFA_Node*>& list, int32_t type) {
  // Events may queue more of their kind: only those there at the start run.
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    CXFA_Node* event = list[i];
    if (XFA_IsNodeRemoved(event) || event->GetElement() != xfv::kElementEvent) continue;
    CXFA_WidgetData* data = CXFA_WidgetData::FromNode(event->GetParent());
    if (!data) continue;
    CXFA_EventParam param;
    param.type = type;
    param.target = data;
    data->ExecuteEvent(event, &param);
  }
}

int32_t CXFA_FormDocView::CompleteMerge(int32_t final_pass) {
  std::vector<CXFA_WidgetData*> unbound;
  unbound.swap(unbound_widgets_);
  for (CXFA_WidgetData* data : unbound) {
    if (!XFA_IsNodeRemoved(data->GetNode())) data->SyncValue(true);
  }
  RunBindItems();
  RunGlobalBinds();
  CXFA_Document* dom = document_ ? document_->GetXFADocument() : nullptr;
  // The file's saved form state goes over a new merge once: applied again
  // at a later update it would undo the changes and resets made since.
  bool& applied = final_pass ? saved_page_sets_applied_ : saved_form_applied_;
  if (dom && dom->GetFormRoot() && !widget_handler_ && !applied) {
    applied = true;
    CXFA_FormBuilder(dom).ImportFormRoot(final_pass != 0);
  }
  RunEvents(initialize_events_, XFA_EVENT_Initialize);
  initialize_events_.clear();
  RunInitialCalculations();
  return RunQueuedValidations();
}

void CXFA_FormDocView::RunGlobalBinds() {
  std::vector<CXFA_Node*> binds;
  binds.swap(bind_nodes_);
  XFA_RunGlobalBinds(binds);
}

void CXFA_FormDocView::RunBindItems() {
  std::vector<CXFA_Node*> nodes;
  nodes.swap(bind_items_nodes_);
  XFA_RunBindItems(nodes);
}

int32_t CXFA_FormDocView::PropagateToBoundGroup(CXFA_WidgetData* data) {
  return XFA_PropagateToBoundGroup(data) ? 1 : 0;
}

int32_t CXFA_FormDocView::PropagateToGlobalGroup(CXFA_WidgetData* data) {
  return XFA_PropagateToGlobalGroup(data) ? 1 : 0;
}

void CXFA_FormDocView::AddDirtyRect(CXFA_PageView* page_view, const CKL_RectF& rect) {
  if (!page_view) return;
  for (auto& entry : dirty_rects_) {
    if (entry.first != page_view) continue;
    CKL_RectF& stored = entry.second;
    const float right = std::max(stored.left + stored.width, rect.left + rect.width);
    const float bottom = std::max(stored.top + stored.height, rect.top + rect.height);
    stored.left = std::min(stored.left, rect.left);
    stored.top = std::min(stored.top, rect.top);
    stored.width = right - stored.left;
    stored.height = bottom - stored.top;
    return;
  }
  dirty_rects_.emplace_back(page_view, rect);
}

void CXFA_FormDocView::FlushDirtyRects() {
  IXFA_FormDocHost* host = document_ ? document_->GetDocHost() : nullptr;
  std::vector<std::pair<CXFA_PageView*, CKL_RectF>> rects;
  rects.swap(dirty_rects_);
  if (!host) return;
  for (const auto& entry : rects)
    host->InvalidateRect(GetPageViewIndex(entry.first), entry.second, XFA_INVALIDATE_AllViews);
}

int32_t CXFA_FormDocView::IsStaticAndLaidOut() {
  return layout_status_ >= 100 && document_ && document_->IsStaticForm() ? 1 : 0;
}

CXFA_WidgetData* CXFA_FormDocView::GetWidgetDataByName(const CKL_WideString& name) {
  CXFA_Document* dom = document_ ? document_->GetXFADocument() : nullptr;
  if (!dom || name.IsEmpty()) return nullptr;
  std::vector<CXFA_Node*> found;
  CKL_WideString expression(u"$form.");
  expression += name;
  if (XFA_ResolveSOMInDocument(dom, expression, XFA_RESOLVE_FormLookup, found) <= 0 ||
      found.empty())
    return nullptr;
  return CXFA_WidgetData::FromNode(found.front());
}

CXFA_Widget* CXFA_FormDocView::GetWidgetByName(const CKL_WideString& name) {
  CXFA_WidgetData* data = GetWidgetDataByName(name);
  if (!data || !layout_) return nullptr;
  return CXFA_WidgetFactory::GetWidget(layout_->GetLayoutItem(data->GetNode()));
}

CXFA_Widget* CXFA_FormDocView::GetWidgetByName(const CKL_WideString& name, CXFA_Widget* from) {
  CXFA_WidgetData* from_data = from ? from->GetWidgetData() : nullptr;
  CXFA_Node* start = from_data ? from_data->GetNode() : nullptr;
  if (!start) return GetWidgetByName(name);
  std::vector<CXFA_Node*> found;
  if (name.IsEmpty() || XFA_ResolveSOM(start, name, XFA_RESOLVE_FormLookup, found) <= 0 ||
      found.empty())
    return nullptr;
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(found.front());
  // Widget data of another view's node is not ours to hand out.
  return data && data->GetDocView() == this ? data->GetNextWidget(nullptr) : nullptr;
}

void CXFA_FormDocView::GetFormRoot(CXFA_ScriptNodeRef& root) {
  CXFA_Document* dom = document_ ? document_->GetXFADocument() : nullptr;
  CXFA_Node* form = dom ? dom->GetPacket(u"form") : nullptr;
  root = CXFA_ScriptNodeRef::CreateForNode(form && form->GetKind() == XFA_NODEKIND_Form ? form
                                                                                        : nullptr);
}

CXFA_WidgetData* CXFA_FormDocView::GetWidgetDataOfScriptNode(CXFA_ScriptNode* node) {
  return CXFA_WidgetData::FromNode(XFA_GetScriptNodeXFANode(node));
}

void CXFA_FormDocView::ResetWidgetData(CXFA_WidgetData* data) {
  data->NotifyStaticWidgets(kXFAWidgetEventValueChanging);
  data->ResetToDefault();
  data->InvalidateOtherWidgets(nullptr);
  data->NotifyStaticWidgets(kXFAWidgetEventValueChanged);
  QueueCalculation(data);
}

int32_t CXFA_FormDocView::ResetData(CXFA_Widget* widget) {
  reset_pending_ = true;
  if (!widget) {
    CXFA_Node* form = layout_ ? layout_->GetFormRoot() : nullptr;
    CXFA_NodeTreeWalker walker(form);
    for (CXFA_Node* node = form ? walker.GetRoot() : nullptr; node; node = walker.MoveToNext()) {
      const uint32_t element = node->GetElement();
      if (element != xfv::kElementField && element != xfv::kElementExclGroup) continue;
      if (CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node)) ResetWidgetData(data);
    }
  } else if (CXFA_WidgetData* data = widget->GetWidgetData()) {
    ResetWidgetData(data);
  }
  IXFA_FormDocHost* host = document_ ? document_->GetDocHost() : nullptr;
  if (!host) return 0;
  host->SetChangeMark(document_);
  return 1;
}

void CXFA_FormDocView::GetObjectsOnPage(int32_t index, const CKL_WideString& class_name,
                                        bool page_area_only, std::vector<CXFA_Node*>& out) {
  auto* page_view = static_cast<CXFA_FormPageView*>(GetPageView(index));
  CXFA_LayoutPage* page = page_view ? page_view->GetLayoutPage() : nullptr;
  if (!page) return;
  auto add_once = [&out](CXFA_Node* node) {
    if (node && std::find(out.begin(), out.end(), node) == out.end()) out.push_back(node);
  };
  const KL_INT32 blocks = page->CountBlocks();
  auto add_content_areas = [&]() {
    for (KL_INT32 i = 1; i < blocks; ++i) add_once(page->GetBlock(i)->GetNode());
  };
  auto add_items = [&](bool (*wanted)(uint32_t, uint32_t), uint32_t element) {
    const KL_INT32 first = page_area_only ? 0 : 1;
    const KL_INT32 last = page_area_only ? std::min<KL_INT32>(blocks, 1) : blocks;
    for (KL_INT32 i = first; i < last; ++i) {
      CXFA_ContentAreaBlock* block = page->GetBlock(i);
      for (KL_INT32 j = 0; block && j < block->CountItems(); ++j) {
        CXFA_LayoutItem* item = block->GetItem(j);
        if (item && item->node && wanted(item->node->GetElement(), element)) add_once(item->node);
      }
    }
  };
  if (class_name.IsEmpty()) {
    add_once(page->GetFormPageArea());
    add_content_areas();
    add_items(
        [](uint32_t element, uint32_t) {
          return element == xfv::kElementArea || element == xfv::kElementField ||
                 element == xfv::kElementSubform || element == xfv::kElementDraw;
        },
        0);
    return;
  }
  if (class_name == u"pageArea") {
    add_once(page->GetFormPageArea());
  } else if (class_name == u"contentArea") {
    add_content_areas();
  } else {
    uint32_t element = 0;
    if (class_name == u"field") element = xfv::kElementField;
    if (class_name == u"draw") element = xfv::kElementDraw;
    if (class_name == u"subform") element = xfv::kElementSubform;
    if (class_name == u"area") element = xfv::kElementArea;
    if (element) add_items([](uint32_t each, uint32_t wanted) { return each == wanted; }, element);
  }
}

namespace xfa_formdocview {

KL_UINT32 ElementNamed(const char16_t* name) {
  const XFA_ElementInfo* info = XFA_GetElementByName(name);
  return info ? info->element : 0;
}

bool InCaption(CXFA_Node* node) {
  for (CXFA_Node* up = node->GetParent(); up && up->GetKind() != XFA_NODEKIND_Form;
       up = up->GetParent()) {
    if (up->GetElement() == ElementNamed(u"caption")) return true;
  }
  return false;
}

// The container the property node belongs to (through nested properties).
CXFA_Node* ContainerOf(CXFA_Node* node) {
  CXFA_Node* up = node->GetParent();
  while (up && up->GetKind() != XFA_NODEKIND_Form) up = up->GetParent();
  return up;
}

}  // namespace xfa_formdocview

CXFA_Node* CXFA_FormDocView::GetOneOfChild(CXFA_Node* node) {
  if (!node) return nullptr;
  KL_INT32 count = 0;
  const XFA_PropertyInfo* properties = XFA_GetElementProperties(node->GetElement(), count);
  for (CXFA_Node* child = node->GetFirstChild(); child && properties;
       child = child->GetNextSibling()) {
    for (KL_INT32 i = 0; i < count; ++i) {
      if (properties[i].element == child->GetElement() &&
          (properties[i].flags & XFA_PROPERTYFLAG_OneOf))
        return child;
    }
  }
  using xfv::ElementNamed;
  const KL_UINT32 element = node->GetElement();
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(xfv::ContainerOf(node));
  const KL_UINT32 kind = data ? data->GetUIType() : 0;
  auto is_one_of = [kind](std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) {
      if (kind == ElementNamed(name)) return true;
    }
    return false;
  };
  KL_UINT32 made = 0;
  if (element == ElementNamed(u"ui")) {
    if (!data || is_one_of({u"barcode", u"text", u"signature"}))
      made = ElementNamed(u"textEdit");
    else if (is_one_of({u"arc", u"rectangle", u"line"}))
      made = ElementNamed(u"defaultUi");
    else if (is_one_of({u"image"}))
      made = ElementNamed(u"imageEdit");
    else
      made = kind;
  } else if (element == ElementNamed(u"fill")) {
    made = ElementNamed(u"solid");
  } else if (element == ElementNamed(u"value")) {
    if (!data || xfv::InCaption(node) ||
        is_one_of({u"checkButton", u"arc", u"choiceList", u"barcode", u"button", u"passwordEdit",
                   u"signature", u"textEdit", u"rectangle", u"line"}))
      made = ElementNamed(u"text");
    else if (is_one_of({u"dateTimeEdit"}))
      made = ElementNamed(u"dateTime");
    else if (is_one_of({u"imageEdit"}))
      made = ElementNamed(u"image");
    else if (is_one_of({u"numericEdit"}))
      made = ElementNamed(u"float");
    else
      made = kind;
  }
  if (!made || !XFA_GetPropertyInfo(element, made, 0)) return nullptr;
  return node->GetChildByElement(0, made, true);
}

const std::vector<CXFA_WidgetData*>* CXFA_FormDocView::FindById(const CKL_WideString& id) const {
  auto it = id_map_.find(xfv::IdHash(id));
  return it == id_map_.end() ? nullptr : &it->second;
}

void CXFA_FormDocView::OnWidgetDataReady(CXFA_WidgetData* data) {
  CXFA_Node* node = data->GetNode();
  if (node->GetBindingNode())
    data->SyncValue(false);
  else
    unbound_widgets_.push_back(data);
  if (CXFA_Node* bind_items = node->GetChildByElement(0, xfv::kElementBindItems, false))
    bind_items_nodes_.push_back(bind_items);
  if (CXFA_Node* calculate = node->GetChildByElement(0, xfv::kElementCalculate, false))
    calculate_nodes_.push_back(calculate);
  if (node->GetChildByElement(0, xfv::kElementValidate, false)) QueueValidation(data);
  CKL_WideString id;
  if (node->GetAttribute(u"id", id, false, true) && !id.IsEmpty())
    id_map_[xfv::IdHash(id)].push_back(data);
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetElement() != xfv::kElementEvent) continue;
    CXFA_EventData event(child);
    switch (event.GetActivity()) {
      case xfv::kEnumReady: {
        CKL_WideString ref;
        event.GetRef(ref);
        if (ref == u"$form") form_ready_events_.push_back(child);
        if (ref == u"$layout") layout_ready_events_.push_back(child);
        break;
      }
      case xfv::kEnumInitialize:
        initialize_events_.push_back(child);
        break;
      case xfv::kEnumDocClose:
        doc_close_events_.push_back(child);
        break;
      case xfv::kEnumDocReady:
        doc_ready_events_.push_back(child);
        break;
      default:
        break;
    }
  }
}

void CXFA_FormDocView::OnSubformInserted(CXFA_Node* subform) { bind_nodes_.push_back(subform); }

void CXFA_FormDocView::OnGlobalBindInserted(CXFA_Node* bind) {
  CXFA_Node* parent = bind->GetParent();
  if (parent && parent->GetElement() == xfv::kElementSubform) {
    auto it = std::find(bind_nodes_.begin(), bind_nodes_.end(), parent);
    if (it != bind_nodes_.end()) {
      *it = bind;
      return;
    }
  }
  bind_nodes_.push_back(bind);
}

void CXFA_FormDocView::OnLayoutPageAdded(CXFA_LayoutPage* page) {
  IXFA_FormDocHost* host = document_ ? document_->GetDocHost() : nullptr;
  std::unique_ptr<CXFA_FormPageView> page_view(new (std::nothrow) CXFA_FormPageView(this, page));
  if (!page_view) return;
  CXFA_FormPageView* added = page_view.get();
  const bool complete = IsLayoutComplete();
  if (complete && host) host->PageViewEvent(added, 0);
  page_views_.push_back(std::move(page_view));
  if (complete) {
    if (host) host->PageViewEvent(added, 1);
    added->LoadPageView();
  }
}

void CXFA_FormDocView::OnLayoutPageRemoved(CXFA_LayoutPage* page) {
  IXFA_FormDocHost* host = document_ ? document_->GetDocHost() : nullptr;
  for (auto it = page_views_.begin(); it != page_views_.end(); ++it) {
    if (!*it || (*it)->GetLayoutPage() != page) continue;
    const bool complete = IsLayoutComplete();
    if (complete && host) host->PageViewEvent(it->get(), 2);
    // The host still reaches the page view during its last event.
    std::unique_ptr<CXFA_FormPageView> removed = std::move(*it);
    page_views_.erase(it);
    if (complete && host) host->PageViewEvent(removed.get(), 3);
    return;
  }
}

void CXFA_FormDocView::ResizePageViews() {
  const KL_INT32 count = layout_ ? layout_->CountPages() : 0;
  page_views_.resize(static_cast<size_t>(count > 0 ? count : 0));
  // A slot whose page went away is made again on request.
  for (size_t i = 0; i < page_views_.size(); ++i) {
    if (page_views_[i] &&
        page_views_[i]->GetLayoutPage() != layout_->GetPage(static_cast<KL_INT32>(i)))
      page_views_[i].reset();
  }
}

CXFA_Widget* CXFA_FormDocView::GetNextWidget(int32_t page_index, CXFA_Widget* current,
                                             int32_t forward) {
  CXFA_PageView* page = GetPageView(page_index);
  CXFA_WidgetIterator* tab = page ? page->CreateWidgetIterator(1, kXFAWidgetFilterFields) : nullptr;
  if (!tab) return nullptr;
  if (current) tab->SetCurrentWidget(current);
  CXFA_Widget* next = forward ? tab->MoveToNext() : tab->MoveToPrevious();
  tab->Release();
  return next;
}
