#include "forms/creader_xfawidget.h"

#include <algorithm>
#include <cmath>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_matrix.h"
#include "widgets/tooltip/creader_annottooltip.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"

namespace reader_xfawidget {

constexpr int32_t kTooltipOffset = 20;

int32_t RoundHalfUp(float value) { return static_cast<int32_t>(std::floor(value + 0.5f)); }

}  // namespace reader_xfawidget

CXFA_WidgetHandler* Reader_GetXFAEventHandler(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CXFA_FormDocument* form = document ? document->GetXFAFormDocument() : nullptr;
  return form ? form->GetWidgetHandler() : nullptr;
}

bool Reader_GetXFAPageMatrix(CReader_PageView* page_view, CKL_Matrix& matrix) {
  return page_view && page_view->GetPageMatrix(matrix) != 0;
}

bool Reader_XFADeviceToPage(CReader_PageView* page_view, const POINT& point, float& x, float& y) {
  CKL_Matrix matrix;
  if (!Reader_GetXFAPageMatrix(page_view, matrix)) return false;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  float px = static_cast<float>(point.x);
  float py = static_cast<float>(point.y);
  inverse.TransformPoint(px, py);
  x = px;
  y = py;
  return true;
}

KL_RECT Reader_XFAPageRectToDevice(CReader_PageView* page_view, const CKL_FloatRect& rect) {
  using reader_xfawidget::RoundHalfUp;
  CKL_Matrix matrix;
  if (!Reader_GetXFAPageMatrix(page_view, matrix)) return KL_RECT{};
  float xs[4] = {rect.left, rect.right, rect.left, rect.right};
  float ys[4] = {rect.bottom, rect.bottom, rect.top, rect.top};
  for (int i = 0; i < 4; ++i) matrix.TransformPoint(xs[i], ys[i]);
  KL_RECT device{
      RoundHalfUp(*std::min_element(xs, xs + 4)), RoundHalfUp(*std::min_element(ys, ys + 4)),
      RoundHalfUp(*std::max_element(xs, xs + 4)), RoundHalfUp(*std::max_element(ys, ys + 4))};
  device.Normalize();
  return device;
}

CReader_XFAWidget::CReader_XFAWidget(CXFA_Widget* widget, CReader_Page* page,
                                     CReader_InterForm* form, CXFA_Node* node)
    : page_(page), widget_(widget), form_(form), node_(node) {}

CReader_XFAWidget::~CReader_XFAWidget() { HideTooltip(); }

void CReader_XFAWidget::ShowTooltip(HWND window, const POINT& point) {
  CXFA_WidgetHandler* handler = Reader_GetXFAEventHandler(page_);
  if (!handler || !widget_ || tooltip_) return;
  CKL_WideString text;
  handler->GetToolTip(widget_, text);
  if (text.IsEmpty()) return;
  tooltip_ = Reader_CreateAnnotTooltip(Reader_GetApp(), window);
  if (!tooltip_) return;
  tooltip_->SetContents(text);
  tooltip_->SetPosition(POINT{point.x, point.y + reader_xfawidget::kTooltipOffset});
  tooltip_->Show(1);
}

void CReader_XFAWidget::HideTooltip() {
  if (!tooltip_) return;
  Reader_DestroyAnnotTooltip(tooltip_);
  tooltip_ = nullptr;
}

CKL_FloatRect CReader_XFAWidget::GetWidgetRect() {
  CXFA_WidgetHandler* handler = Reader_GetXFAEventHandler(page_);
  if (!handler || !widget_) return CKL_FloatRect();
  CKL_RectF box;
  handler->GetBBox(widget_, box, 0, 0);
  return CKL_FloatRect(box.left, box.left + box.width, box.top, box.top + box.height);
}

int32_t CReader_XFAWidget::BringIntoView(CReader_PageView* page_view) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (!window) return 0;
  KL_RECT visible = window->GetClientRect();
  const CKL_FloatRect rect = GetWidgetRect();
  const KL_RECT device = Reader_XFAPageRectToDevice(page_view, rect);
  if (!device.IsEmpty()) {
    visible.Intersect(device);
    visible.Normalize();
  }
  if (!visible.IsEmpty()) return 0;
  float x = (rect.left + rect.right) * 0.5f;
  float y = (rect.bottom + rect.top) * 0.5f;
  // A dynamic form's page runs downwards from its top; the view places
  // points of the PDF's upward space.
  CReader_Page* page = page_view->GetPage();
  if (CXFA_PageView* xfa_page = page ? page->GetXFAPage() : nullptr) {
    float width = 0;
    float height = 0;
    xfa_page->GetPageSize(width, height);
    y = height - y;
  }
  CReader_DocView* view = page_view->GetDocView();
  return view ? view->ShowPagePosition(page_view->GetPageIndex(), x, y) : 0;
}
