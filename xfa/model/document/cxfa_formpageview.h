// The page view of one layout page of a form document's view: the page's
// size and rectangle, the matrix onto a device rectangle and its loaded
// state.
#ifndef XFA_MODEL_DOCUMENT_CXFA_FORMPAGEVIEW_H_
#define XFA_MODEL_DOCUMENT_CXFA_FORMPAGEVIEW_H_

#include "xfa/model/cxfa_pageview.h"

class CXFA_DocView;
class CXFA_LayoutPage;

class CXFA_Widget;

class CXFA_FormPageView final : public CXFA_PageView {
 public:
  // Borrowed: the owning view and the layout page, which outlive the page
  // view.
  CXFA_FormPageView(CXFA_DocView* view, CXFA_LayoutPage* page) : view_(view), page_(page) {}
  ~CXFA_FormPageView() override;

  CXFA_DocView* GetDocView() const { return view_; }
  CXFA_LayoutPage* GetLayoutPage() const { return page_; }
  bool IsLoaded() const { return loaded_; }

  int32_t GetPageIndex() override;
  CKL_RectF GetPageViewRect() override;
  void GetPageSize(float& width, float& height) override;
  // Maps (0, 0, width, height) onto the device rectangle (left, top,
  // right - left, bottom - top) turned by rotation quarter turns
  // clockwise, not mirrored.
  void GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT& rect, int32_t rotation) override;
  // Binds every widget of the page to this view, lays out the loaded ones
  // and loads the visible ones.
  void LoadPageView() override;
  // Unloads every widget of the page.
  void UnloadPageView();
  // Kind 1 (tab order) or 2 (layout order); null for other kinds.
  CXFA_WidgetIterator* CreateWidgetIterator(int32_t kind, uint32_t filter) override;
  // Borrowed: the first visible field in layout order whose box holds the
  // point and whose hit test answers its own area; null when none or not
  // loaded.
  CXFA_Widget* GetWidgetAtPoint(float x, float y);

 private:
  CXFA_DocView* view_;
  CXFA_LayoutPage* page_;
  bool loaded_ = false;
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_FORMPAGEVIEW_H_
