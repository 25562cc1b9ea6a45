// The document view of a form document: it merges the template with the
// data, owns the layout processor and one page view per laid-out page,
// keeps the queues the merge and the node events fill (events,
// calculations, validations, bindItems, global binds, widget data still to
// synchronise) and runs them in a fixed order when the layout starts and
// ends and whenever the form is updated. It collects the rectangles to
// redraw per page and hands them to the host in one batch.
#ifndef XFA_MODEL_DOCUMENT_CXFA_FORMDOCVIEW_H_
#define XFA_MODEL_DOCUMENT_CXFA_FORMDOCVIEW_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xfa/model/cxfa_docview.h"

class CXFA_FormPageView;
class CXFA_LayoutItem;
class CXFA_LayoutPage;
class CXFA_Node;
class CXFA_ScriptNode;
class CXFA_ScriptNodeRef;
class IKL_PauseCheck;

class CXFA_FormDocView final : public CXFA_DocView {
 public:
  // Borrowed: the owning document, which outlives the view.
  explicit CXFA_FormDocView(CXFA_FormDocument* document);
  // Runs ClearWidgets.
  ~CXFA_FormDocView() override;
  CXFA_FormDocView(const CXFA_FormDocView&) = delete;
  CXFA_FormDocView& operator=(const CXFA_FormDocView&) = delete;

  // The header's operations.
  int32_t CountPages() override { return CountPageViews(); }
  CXFA_FormDocument* GetDocument() override { return document_; }
  CXFA_PageView* GetPageView(int32_t index) override;
  int32_t GetPageViewIndex(CXFA_PageView* page_view) override;
  CKL_FloatRect GetPageRect(int32_t index) override;
  // Merge, layout processor, first merge completion and form-ready
  // events: 0, or -1 when the merged form has no root subform.
  int32_t StartLayout(int32_t flag) override;
  // 100 done, 50 paused; the page views follow the page count.
  int32_t DoLayout(int32_t flag) override {
    return DoLayout(static_cast<IKL_PauseCheck*>(nullptr));
  }
  int32_t DoLayout(IKL_PauseCheck* pause);
  // The layout's last step: the final merge, the ready events and the
  // relayouts they ask for; the layout is then complete (100).
  void FinishLayout() override;
  // Ends a layout in progress (nothing is laid out after it).
  void StopLayout() override {}
  void ResetLayout() override;
  void ReloadLayout() override;
  int32_t ContinueLayout(IKL_PauseCheck* pause);
  int32_t ImportData(IKL_FileRead* stream, int32_t flag) override;
  int32_t SerializeNode(const char* name, IKL_FileWrite* stream) override;
  void UpdateDocView() override { UpdateForm(); }
  void UpdateDataFromWidgets() override;
  CXFA_LayoutProcessor* GetLayoutProcessor() override { return layout_; }
  void RunDocCloseEvents() override;
  void ClearWidgets() override;
  CXFA_WidgetIterator* CreateWidgetIterator() override;

  int32_t GetLayoutStatus() override { return layout_status_; }
  int32_t CountPageViews() override { return static_cast<int32_t>(page_views_.size()); }
  void UpdateForm() override;
  void QueueCalculation(CXFA_WidgetData* data) override;
  void QueueValidation(CXFA_WidgetData* data) override;
  int32_t RunQueuedValidations() override;
  int32_t PropagateToBoundGroup(CXFA_WidgetData* data) override;
  int32_t PropagateToGlobalGroup(CXFA_WidgetData* data) override;
  void AddDirtyRect(CXFA_PageView* page_view, const CKL_RectF& rect) override;
  // The widget after (forward) or before the current one in the page's
  // tab order, visible and viewable fields only; null at the end.
  CXFA_Widget* GetNextWidget(int32_t page_index, CXFA_Widget* current, int32_t forward) override;
  void FlushDirtyRects() override;
  void MarkLayoutIncomplete() override { layout_status_ = 0; }
  // Borrowed: made on first request; null when it cannot be made.
  CXFA_WidgetHandler* GetWidgetHandler() override;
  // The update depth the widget handler raises around input: UpdateForm
  // does nothing while it is above 0.
  void LockUpdate() { ++update_depth_; }
  void UnlockUpdate() {
    if (update_depth_ > 0) --update_depth_;
  }
  // The next UpdateForm runs the layout-ready events after its relayout.
  void SetResetPending() { reset_pending_ = true; }
  int32_t IsStaticAndLaidOut() override;
  CXFA_WidgetData* GetWidgetDataByName(const CKL_WideString& name) override;
  int32_t ResetData(CXFA_Widget* widget) override;

  // The Part-named operations the notify object and the application use.
  void RelayoutAndFlush();
  // 1 when the initial calculations ran, 0 when the host keeps them off.
  int32_t RunInitialCalculations();
  void RunQueuedCalculations();
  // Runs the event nodes of the list with the event type.
  void RunEvents(std::vector<CXFA_Node*>& list, int32_t type);
  // final_pass 0 during the layout's start, 1 at its end.
  int32_t CompleteMerge(int32_t final_pass);
  // Borrowed: the first page widget of the widget data the name finds, or
  // null.
  CXFA_Widget* GetWidgetByName(const CKL_WideString& name);
  // Borrowed: the first page widget of the widget data the name finds
  // relative to the widget's node (a traversal reference), or null.
  CXFA_Widget* GetWidgetByName(const CKL_WideString& name, CXFA_Widget* from);
  // A handle of the form packet (null without one or without the script
  // services).
  void GetFormRoot(CXFA_ScriptNodeRef& root) override;
  // Borrowed: the widget data of the script node's XFA node, or null.
  CXFA_WidgetData* GetWidgetDataOfScriptNode(CXFA_ScriptNode* node);
  // Appends the nodes of the page's class ("pageArea", "contentArea",
  // "field", "draw", "subform", "area"; empty: all of them).
  void GetObjectsOnPage(int32_t index, const CKL_WideString& class_name, bool page_area_only,
                        std::vector<CXFA_Node*>& out);
  // The layout's answers about a node's pages: the 0-based index of the
  // page of its first layout piece (-1 without one), and the number of
  // pages its pieces cover (0 without one).
  int32_t GetAbsPageOfNode(CXFA_Node* node);
  int32_t GetPageSpanOfNode(CXFA_Node* node);
  // Borrowed: the node's one-of property child, made by the container's
  // widget kind when missing; null for elements that have none.
  CXFA_Node* GetOneOfChild(CXFA_Node* node);
  // The widget data with that id attribute.
  const std::vector<CXFA_WidgetData*>* FindById(const CKL_WideString& id) const;

  // What the notify object queues and reads.
  void OnWidgetDataReady(CXFA_WidgetData* data);
  void OnSubformInserted(CXFA_Node* subform);
  void OnGlobalBindInserted(CXFA_Node* bind);
  void OnLayoutPageAdded(CXFA_LayoutPage* page);
  void OnLayoutPageRemoved(CXFA_LayoutPage* page);
  bool IsLayoutComplete() const { return layout_status_ >= 100; }
  void RunGlobalBinds();
  void RunBindItems();

  // Read by the tests and the probe.
  size_t CountQueuedCalculations() const { return calculation_queue_.size(); }
  size_t CountQueuedValidations() const { return validation_queue_.size(); }
  size_t CountUnboundWidgets() const { return unbound_widgets_.size(); }

 private:
  // Lays out again when the form changed; true when it did.
  bool RelayoutIfNeeded();
  void ResetWidgetData(CXFA_WidgetData* data);
  void ResizePageViews();

  std::unordered_map<uint32_t, std::vector<CXFA_WidgetData*>> id_map_;
  bool reset_pending_ = false;
  // Whether this merge has had the saved form state, whole and page sets.
  bool saved_form_applied_ = false;
  bool saved_page_sets_applied_ = false;
  CXFA_FormDocument* document_;
  std::vector<std::unique_ptr<CXFA_FormPageView>> page_views_;
  CXFA_LayoutProcessor* layout_ = nullptr;
  int32_t layout_status_ = 0;
  std::vector<std::pair<CXFA_PageView*, CKL_RectF>> dirty_rects_;
  int32_t update_depth_ = 0;
  std::vector<CXFA_Node*> calculate_nodes_;
  std::vector<CXFA_WidgetData*> validation_queue_;
  std::vector<CXFA_Node*> layout_ready_events_;
  std::vector<CXFA_Node*> initialize_events_;
  std::vector<CXFA_Node*> form_ready_events_;
  std::vector<CXFA_Node*> bind_items_nodes_;
  std::vector<CXFA_Node*> bind_nodes_;
  std::vector<CXFA_Node*> doc_close_events_;
  std::vector<CXFA_Node*> doc_ready_events_;
  std::vector<CXFA_WidgetData*> unbound_widgets_;
  std::vector<CXFA_WidgetData*> calculation_queue_;
  std::unique_ptr<CXFA_WidgetHandler> widget_handler_;
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_FORMDOCVIEW_H_
