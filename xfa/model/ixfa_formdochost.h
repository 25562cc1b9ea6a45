// IXFA_FormDocHost: what an XFA form document asks of the program that
// shows it: change marks, repainting, the caret, drop-down placement, the
// edit menu, page and widget events, pages, the calculation switch, the
// title, focus, printing, images, the highlight colour and submission. The
// application core implements it, one host per XFA document; operations
// that take a document handle act only for the host's own document and
// otherwise answer their neutral value. The operations keep this order (the
// destructor is the last slot).
#ifndef XFA_MODEL_IXFA_FORMDOCHOST_H_
#define XFA_MODEL_IXFA_FORMDOCHOST_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CKL_Bitmap;
class CXFA_FormDoc;
class CXFA_PageView;
class CXFA_SubmitData;
class CXFA_Widget;
class CXFA_WidgetData;

// The parameter of a widget event, handed on unchanged: null and null, an
// item index and 0, or a label and a value, as the event gives them.
struct XFA_WidgetEventArgs {
  intptr_t a = 0;
  intptr_t b = 0;
};

// InvalidateRect's flags.
constexpr uint32_t XFA_INVALIDATE_AllViews = 0;
constexpr uint32_t XFA_INVALIDATE_CurrentView = 1;

class IXFA_FormDocHost {
 public:
  virtual void SetChangeMark(CXFA_FormDoc* doc) = 0;
  // 0 for another document.
  virtual int32_t IsModified(CXFA_FormDoc* doc) = 0;
  virtual void ClearChangeMark(CXFA_FormDoc* doc) = 0;
  virtual void InvalidatePageView(CXFA_PageView* page_view, uint32_t flags) = 0;
  // page_index: the page's index in the document (0-based); rect in the
  // page's layout space (points, y downwards).
  virtual void InvalidateRect(int32_t page_index, const CKL_RectF& rect, uint32_t flags) = 0;
  // rect: borrowed for the call, in the widget's page space; null or empty
  // hides the caret.
  virtual void DisplayCaret(CXFA_Widget* widget, int32_t visible, const CKL_RectF* rect) = 0;
  // Where a drop-down list of the widget opens, relative to the anchor
  // (left, top, width, height): popup's top and height are written. 1 when
  // a place was found, 0 otherwise.
  virtual int32_t GetPopupPos(CXFA_Widget* widget, float min_popup, float max_popup,
                              const CKL_RectF& anchor, CKL_RectF& popup) = 0;
  // The edit context menu at the point (page space). 1 when a command was
  // carried out.
  virtual int32_t PopupMenu(CXFA_Widget* widget, CKL_PointF point) = 0;
  virtual void PageViewEvent(CXFA_PageView* page_view, uint32_t event) = 0;
  // args is borrowed for the call.
  virtual void WidgetEvent(CXFA_Widget* widget, CXFA_WidgetData* data, uint32_t event,
                           XFA_WidgetEventArgs* args) = 0;
  // 0 for another document.
  virtual int32_t CountPages(CXFA_FormDoc* doc) = 0;
  // -1 for another document or without a view.
  virtual int32_t GetCurrentPage(CXFA_FormDoc* doc) = 0;
  virtual void SetCurrentPage(CXFA_FormDoc* doc, int32_t page_index) = 0;
  virtual int32_t IsCalculationsEnabled(CXFA_FormDoc* doc) = 0;
  virtual void SetCalculationsEnabled(CXFA_FormDoc* doc, int32_t enabled) = 0;
  virtual void GetTitle(CXFA_FormDoc* doc, CKL_WideString& title) = 0;
  virtual void SetTitle(CXFA_FormDoc* doc, const CKL_WideString& title) = 0;
  virtual void ExportData(CXFA_FormDoc* doc, const CKL_WideString& path, int32_t xdp) = 0;
  virtual void ImportData(CXFA_FormDoc* doc, const CKL_WideString& path) = 0;
  virtual void GotoURL(CXFA_FormDoc* doc, const CKL_WideString& url, int32_t append) = 0;
  virtual int32_t IsValidationsEnabled(CXFA_FormDoc* doc) = 0;
  // Borrowed: the focused widget, null when none.
  virtual CXFA_Widget* GetFocusWidget(CXFA_FormDoc* doc) = 0;
  virtual void SetFocusWidget(CXFA_FormDoc* doc, CXFA_Widget* widget) = 0;
  virtual void Print(CXFA_FormDoc* doc, int32_t first_page, int32_t last_page,
                     uint32_t options) = 0;
  virtual void GetURL(CXFA_FormDoc* doc, CKL_WideString& url) = 0;
  // Borrowed: the named image, kept by the host until it ends; null when
  // the document has none of that name.
  virtual CKL_Bitmap* GetImage(CXFA_FormDoc* doc, const CKL_WideString& name) = 0;
  // ARGB; 0 when fields are not highlighted.
  virtual uint32_t GetHighlightColor(CXFA_FormDoc* doc) = 0;
  virtual void AddDoRecord(CXFA_Widget* widget) = 0;
  // Non-zero when the data was submitted.
  virtual int32_t SubmitData(CXFA_FormDoc* doc, CXFA_SubmitData* submit) = 0;
  virtual ~IXFA_FormDocHost() = default;
};

#endif  // XFA_MODEL_IXFA_FORMDOCHOST_H_
