// The XFA document view as the application sees it: its pages, the reload
// after a data import, data import and node export, its update step and its
// widgets. The XFA model implements it.
#ifndef XFA_MODEL_CXFA_DOCVIEW_H_
#define XFA_MODEL_CXFA_DOCVIEW_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

struct CXFA_EventParam;
class CXFA_FormDocument;
class CXFA_LayoutProcessor;
class CXFA_PageView;
class CXFA_Widget;
class CXFA_WidgetData;
class CXFA_WidgetHandler;
class CXFA_WidgetIterator;
class CXFA_ScriptNodeRef;
class IKL_FileRead;
class IKL_FileWrite;

class CXFA_DocView {
 public:
  virtual ~CXFA_DocView() = default;
  virtual int32_t CountPages() = 0;
  // Borrowed: the form document the view shows; null for a view without
  // one.
  virtual CXFA_FormDocument* GetDocument() { return nullptr; }
  // The "form" packet root as an element script node; a view without a form
  // leaves root untouched.
  virtual void GetFormRoot(CXFA_ScriptNodeRef& /*root*/) {}
  // Borrowed: the form's page of that index (the view keeps it), or null.
  virtual CXFA_PageView* GetPageView(int32_t /*index*/) { return nullptr; }
  // The index of the page view in the view's pages, -1 when it is not one.
  virtual int32_t GetPageViewIndex(CXFA_PageView* /*page_view*/) { return -1; }
  // Borrowed: the view's widget handler, null when it has none.
  virtual CXFA_WidgetHandler* GetWidgetHandler() { return nullptr; }
  // The page's rectangle in the XFA layout, in points.
  virtual CKL_FloatRect GetPageRect(int32_t /*index*/) { return CKL_FloatRect(); }
  // The form's first layout after a load, in three steps: start and run
  // (with their flag 0 for a whole layout), then finish.
  virtual int32_t StartLayout(int32_t /*flag*/) { return 0; }
  virtual int32_t DoLayout(int32_t /*flag*/) { return 0; }
  virtual void FinishLayout() {}
  // The three steps that rebuild the form after a data import.
  virtual void StopLayout() {}
  virtual void ResetLayout() {}
  virtual void ReloadLayout() {}
  // Reads form data from the stream (borrowed); non-zero on success.
  virtual int32_t ImportData(IKL_FileRead* /*stream*/, int32_t /*flag*/) { return 0; }
  // Writes the node of that name ("data", "form", "datasets") as XML;
  // non-zero on success.
  virtual int32_t SerializeNode(const char* /*name*/, IKL_FileWrite* /*stream*/) { return 0; }
  virtual void UpdateDocView() {}
  // Sends the event to the widget through the form's event dispatch; the
  // form's answer (0 when nothing handled it).
  virtual int32_t DispatchWidgetEvent(CXFA_Widget* /*widget*/, const CXFA_EventParam& /*event*/) {
    return 0;
  }
  // The form's data takes the values the widgets hold.
  virtual void UpdateDataFromWidgets() {}
  // Borrowed: the view's layout processor, null before StartLayout.
  virtual CXFA_LayoutProcessor* GetLayoutProcessor() { return nullptr; }
  // Runs the docClose events of the form (the document closes).
  virtual void RunDocCloseEvents() {}
  // Deletes the view's widgets and empties its queues (the data is
  // replaced).
  virtual void ClearWidgets() {}
  // Owned by the caller: an iterator over the view's widgets, or null.
  virtual CXFA_WidgetIterator* CreateWidgetIterator() { return nullptr; }
  // The widget after (or before) the current one (null: from the start) in
  // the form's tab order on the page; null at the end.
  virtual CXFA_Widget* GetNextWidget(int32_t /*page_index*/, CXFA_Widget* /*current*/,
                                     int32_t /*forward*/) {
    return nullptr;
  }
  // The form's run as the widget data and the page widgets drive it; the
  // base answers as a view without layout (nothing queued, nothing run).
  // 0 before and while laying out, 100 when the layout is complete.
  virtual int32_t GetLayoutStatus() { return 0; }
  virtual int32_t CountPageViews() { return CountPages(); }
  // Runs the queued calculations and validations, completes the merge of
  // new instances and lays out again what changed; does nothing inside
  // itself.
  virtual void UpdateForm() {}
  // Each widget data is queued once until the queue runs.
  virtual void QueueCalculation(CXFA_WidgetData* /*data*/) {}
  virtual void QueueValidation(CXFA_WidgetData* /*data*/) {}
  // 1 when the queued validations ran, 0 when the host keeps them off.
  virtual int32_t RunQueuedValidations() { return 0; }
  // The widget data's value goes to the other members of its binding (or
  // global) group; 0 when it belongs to none.
  virtual int32_t PropagateToBoundGroup(CXFA_WidgetData* /*data*/) { return 0; }
  virtual int32_t PropagateToGlobalGroup(CXFA_WidgetData* /*data*/) { return 0; }
  // Collects a rectangle (page space) to redraw; FlushDirtyRects hands the
  // collected ones to the host.
  virtual void AddDirtyRect(CXFA_PageView* /*page_view*/, const CKL_RectF& /*rect*/) {}
  virtual void FlushDirtyRects() {}
  virtual void MarkLayoutIncomplete() {}
  // 1 when the layout is complete and the form is static.
  virtual int32_t IsStaticAndLaidOut() { return 0; }
  // Borrowed: the widget data the name finds under "$form.", or null.
  virtual CXFA_WidgetData* GetWidgetDataByName(const CKL_WideString& /*name*/) { return nullptr; }
  // Resets the widget's value (null: every field of the form) to its
  // default; the host's answer to the change.
  virtual int32_t ResetData(CXFA_Widget* /*widget*/) { return 0; }
};

#endif  // XFA_MODEL_CXFA_DOCVIEW_H_
