#include "shell/xfa/creader_xfadochost.h"

#include "forms/creader_xfawidget.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/creader_xfahostexport.h"
#include "app/objects/document/ireader_interform.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/document/ireader_viewhost.h"
#include "forms/creader_xfawidget.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/pdf_docinfo.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_wnd.h"
#include "shell/document/cpdfview.h"
#include "shell/xfa/reader_xfapopuppos.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"

namespace xfa_dochost {

constexpr int32_t kDynamicXFA = 1;
constexpr uint32_t kHighlightAlpha = 100;

int32_t PageIndexOf(CXFA_Widget* widget) {
  CXFA_PageView* page_view = widget ? widget->GetPageView() : nullptr;
  return page_view ? page_view->GetPageIndex() : -1;
}

// The layout rectangle (y downwards) in the page-space rectangle the page
// views convert.
CKL_FloatRect PageRect(const CKL_RectF& rect) {
  return CKL_FloatRect(rect.left, rect.left + rect.width, rect.top, rect.top + rect.height);
}

// Text outside ASCII is stored as UTF-16, so the title reads back the same
// in every viewer whatever its single-byte encoding.
bool NeedsUnicode(const CKL_WideString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] > 0x7E) return true;
  }
  return false;
}

}  // namespace xfa_dochost

using namespace xfa_dochost;

CReader_XFADocHost::CReader_XFADocHost(CReader_Document* document) : document_(document) {}

CReader_XFADocHost::~CReader_XFADocHost() = default;

bool CReader_XFADocHost::IsDynamic() const {
  return document_ && document_->GetXFAKind() == kDynamicXFA;
}

CReader_DocView* CReader_XFADocHost::CurrentView() const {
  return document_ ? document_->GetCurrentView() : nullptr;
}

CPDFView* CReader_XFADocHost::HostView() const {
  CReader_DocView* view = CurrentView();
  IReader_ViewHost* host = view ? view->GetViewHost() : nullptr;
  HWND window = host ? host->GetWindowHandle() : nullptr;
  return window ? FwDynamicDowncast<CPDFView>(FwWnd::FromHandlePermanent(window)) : nullptr;
}

IReader_InterForm* CReader_XFADocHost::InterForm() const {
  return document_ ? static_cast<IReader_InterForm*>(document_->GetInterForm()) : nullptr;
}

CXFA_WidgetHandler* CReader_XFADocHost::WidgetHandler() const {
  auto* view = document_ ? static_cast<CXFA_DocView*>(document_->GetXFADocView()) : nullptr;
  return view ? view->GetWidgetHandler() : nullptr;
}

CReader_PageView* CReader_XFADocHost::PageViewOf(CXFA_Widget* widget) const {
  const int32_t index = PageIndexOf(widget);
  CReader_DocView* view = CurrentView();
  return index >= 0 && view ? view->GetPageView(index) : nullptr;
}

void CReader_XFADocHost::SetChangeMark(CXFA_FormDoc* doc) {
  if (IsOwn(doc) && document_) document_->SetChangeMark();
}

int32_t CReader_XFADocHost::IsModified(CXFA_FormDoc* doc) {
  return IsOwn(doc) && document_ ? document_->IsModified() : 0;
}

void CReader_XFADocHost::ClearChangeMark(CXFA_FormDoc* doc) {
  if (IsOwn(doc) && document_) document_->ClearModified();
}

void CReader_XFADocHost::InvalidatePageView(CXFA_PageView* page_view, uint32_t flags) {
  if (!page_view || !IsDynamic() || !CurrentView()) return;
  InvalidateRect(page_view->GetPageIndex(), page_view->GetPageViewRect(), flags);
}

void CReader_XFADocHost::InvalidateRect(int32_t page_index, const CKL_RectF& rect, uint32_t flags) {
  if (!IsDynamic() || page_index < 0 || !CurrentView()) return;
  // A layout change shows its new widgets (a row a script added) through
  // here; the page makes their objects so that they are drawn and take
  // input. A page that loads its widgets later makes all of them then.
  CReader_Page* page = document_->GetPage(page_index);
  if (page && page->HasXFAWidgets()) page->AddNewXFAWidgets();
  auto repaint = [&](CReader_DocView* view) {
    CReader_PageView* page_view = view ? view->GetPageView(page_index) : nullptr;
    IReader_PageWindow* window = view ? view->GetPageWindow() : nullptr;
    if (!page_view || !window) return;
    // The form's page space runs downwards from the page's top: the XFA
    // page's own matrix places it; a pixel more on each side keeps the
    // antialiased edges.
    KL_RECT device = Reader_XFAPageRectToDevice(page_view, PageRect(rect));
    if (device.IsEmpty()) return;
    window->InvalidateRect(
        KL_RECT{device.left - 1, device.top - 1, device.right + 1, device.bottom + 1}, 0);
  };
  if (flags == XFA_INVALIDATE_CurrentView) {
    repaint(CurrentView());
  } else if (flags == XFA_INVALIDATE_AllViews) {
    const int32_t count = document_->GetViewCount();
    for (int32_t i = 0; i < count; ++i) repaint(document_->GetView(i));
  }
}

void CReader_XFADocHost::DisplayCaret(CXFA_Widget* widget, int32_t visible, const CKL_RectF* rect) {
  if (!IsDynamic()) return;
  CReader_DocView* view = CurrentView();
  const int32_t index = PageIndexOf(widget);
  if (!view || index < 0) return;
  if (!visible || !rect || rect->width <= 0 || rect->height <= 0) {
    view->HideCaret();
    return;
  }
  const CKL_FloatRect caret = PageRect(*rect);
  view->ShowCaretAt(index, caret.left, caret.right, caret.bottom, caret.top);
}

int32_t CReader_XFADocHost::GetPopupPos(CXFA_Widget* widget, float min_popup, float max_popup,
                                        const CKL_RectF& anchor, CKL_RectF& popup) {
  CReader_PageView* page_view = PageViewOf(widget);
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  if (!page_view || !window) return 0;
  KL_RECT shown{};
  page_view->GetPageRect(&shown);
  RECT client{};
  ::GetClientRect(window, &client);
  shown.Intersect(KL_RECT{client.left, client.top, client.right, client.bottom});
  CKL_FloatRect page;
  page_view->DeviceRectToPage(shown.left, shown.top, shown.right, shown.bottom, &page);
  page.Normalize();
  // Page space runs downwards here, so the smaller vertical value is the
  // visible top.
  const Reader_XFAVisibleArea visible{page.left, page.right, page.bottom, page.top};
  return Reader_PlaceXFAPopup(visible, anchor, widget->GetRotate(), min_popup, max_popup, popup);
}

void CReader_XFADocHost::PageViewEvent(CXFA_PageView* page_view, uint32_t event) {
  CReader_DocView* view = CurrentView();
  if (!document_ || document_->GetXFAKind() <= 0 || !view) return;
  view->OnXFAPageChange(page_view, static_cast<int32_t>(event));
}

void CReader_XFADocHost::WidgetEvent(CXFA_Widget* widget, CXFA_WidgetData* data, uint32_t event,
                                     XFA_WidgetEventArgs* args) {
  CReader_DocView* view = CurrentView();
  if (!document_ || document_->GetXFAKind() <= 0 || !view) return;
  const intptr_t a = args ? args->a : 0;
  const intptr_t b = args ? args->b : 0;
  view->OnXFAWidgetChange(widget, static_cast<int32_t>(event), a, b);
  if (IReader_InterForm* form = InterForm()) form->OnXFAWidgetEvent(widget, data, event, a, b);
  FollowWidget(widget, event);
}

void CReader_XFADocHost::FollowWidget(CXFA_Widget* widget, uint32_t event) {
  if (!widget || !IsDynamic()) return;
  if (event == kXFAWidgetEventHiding) {
    hiding_ = widget;
    hiding_page_ = PageIndexOf(widget);
    return;
  }
  if (event == kXFAWidgetEventHidden) {
    // A widget only hidden keeps its page; one whose piece goes away has
    // left it by now and is freed after this event.
    const bool left = widget == hiding_ && !widget->GetPageView();
    const int32_t index = hiding_page_;
    hiding_ = nullptr;
    hiding_page_ = -1;
    CReader_Page* page = left && index >= 0 ? document_->GetPage(index) : nullptr;
    if (CReader_Annot* annot = page ? page->FindAnnotByFormObject(widget) : nullptr)
      page->RemoveAnnot(annot);
    return;
  }
}

int32_t CReader_XFADocHost::CountPages(CXFA_FormDoc* doc) {
  return IsOwn(doc) && document_ ? document_->GetPageCount() : 0;
}

int32_t CReader_XFADocHost::GetCurrentPage(CXFA_FormDoc* doc) {
  if (!IsOwn(doc)) return -1;
  CPDFView* view = HostView();
  return view && view->GetPageCount() > 0 ? view->GetCurrentPageIndex() : -1;
}

void CReader_XFADocHost::SetCurrentPage(CXFA_FormDoc* doc, int32_t page_index) {
  if (!IsOwn(doc) || page_index >= CountPages(doc)) return;
  // A form script that counts below the first page lands on it.
  if (page_index < 0) page_index = 0;
  CPDFView* view = HostView();
  if (view && page_index != view->GetCurrentPageIndex()) view->GoToPage(page_index);
}

int32_t CReader_XFADocHost::IsCalculationsEnabled(CXFA_FormDoc* doc) {
  IReader_InterForm* form = IsOwn(doc) ? InterForm() : nullptr;
  return form ? form->IsCalculationEnabled() : 0;
}

void CReader_XFADocHost::SetCalculationsEnabled(CXFA_FormDoc* doc, int32_t enabled) {
  if (IReader_InterForm* form = IsOwn(doc) ? InterForm() : nullptr)
    form->EnableCalculation(enabled);
}

void CReader_XFADocHost::GetTitle(CXFA_FormDoc* doc, CKL_WideString& title) {
  CPDF_Document* core = IsOwn(doc) && document_ ? document_->GetPDFDocument() : nullptr;
  CPDF_Dictionary* info = core ? core->GetInfo() : nullptr;
  if (info) title = info->GetWideText("Title");
}

void CReader_XFADocHost::SetTitle(CXFA_FormDoc* doc, const CKL_WideString& title) {
  CPDF_Document* core = IsOwn(doc) && document_ ? document_->GetPDFDocument() : nullptr;
  // A document without Info gets one, named by the trailer the save
  // copies, so a script's title is not dropped.
  CPDF_Parser* parser = core ? document_->GetParser() : nullptr;
  CPDF_Dictionary* info =
      core ? PDF_EnsureInfoDictionary(core, parser ? parser->GetTrailer() : nullptr) : nullptr;
  if (!info) return;
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, title, title.GetLength(), NeedsUnicode(title));
  info->Put("Title", CPDF_String::Create(bytes));
}

void CReader_XFADocHost::ExportData(CXFA_FormDoc* /*doc*/, const CKL_WideString& /*path*/,
                                    int32_t /*xdp*/) {}

void CReader_XFADocHost::ImportData(CXFA_FormDoc* /*doc*/, const CKL_WideString& /*path*/) {}

void CReader_XFADocHost::GotoURL(CXFA_FormDoc* /*doc*/, const CKL_WideString& /*url*/,
                                 int32_t /*append*/) {}

int32_t CReader_XFADocHost::IsValidationsEnabled(CXFA_FormDoc* /*doc*/) { return 1; }

CXFA_Widget* CReader_XFADocHost::GetFocusWidget(CXFA_FormDoc* doc) {
  if (!IsOwn(doc) || !IsDynamic()) return nullptr;
  CReader_Annot* annot = document_->GetFocusAnnot();
  return annot ? static_cast<CXFA_Widget*>(annot->GetFormObject()) : nullptr;
}

void CReader_XFADocHost::SetFocusWidget(CXFA_FormDoc* doc, CXFA_Widget* widget) {
  if (!IsOwn(doc) || !IsDynamic()) return;
  if (!widget) {
    document_->KillFocusAnnot(0);
    return;
  }
  const int32_t count = document_->GetPageCount();
  for (int32_t i = 0; i < count; ++i) {
    CReader_Page* page = document_->GetPage(i);
    if (!page) continue;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      if (annot->GetFormObject() != widget) continue;
      CReader_DocView* view = CurrentView();
      if (view && !view->GetPageView(i)) {
        if (CPDFView* window_view = HostView()) window_view->GoToPage(i);
      }
      document_->SetFocusAnnot(annot);
      return;
    }
  }
}

void CReader_XFADocHost::Print(CXFA_FormDoc* doc, int32_t /*first_page*/, int32_t /*last_page*/,
                               uint32_t /*options*/) {
  CReader_DocView* view = IsOwn(doc) ? CurrentView() : nullptr;
  CReader_App* app = Reader_GetApp();
  if (!view || !app) return;
  app->BeginModalState();
  view->ExecutePrint();
  app->EndModalState();
}

void CReader_XFADocHost::GetURL(CXFA_FormDoc* doc, CKL_WideString& url) {
  if (IsOwn(doc) && document_) document_->GetFilePath(url, 0);
}

CKL_Bitmap* CReader_XFADocHost::GetImage(CXFA_FormDoc* doc, const CKL_WideString& name) {
  return IsOwn(doc) && document_ ? CReader_XFAHostExport::GetImage(document_, images_, name)
                                 : nullptr;
}

uint32_t CReader_XFADocHost::GetHighlightColor(CXFA_FormDoc* doc) {
  IReader_InterForm* form = IsOwn(doc) ? InterForm() : nullptr;
  if (!form || !form->IsHighlightOn()) return 0;
  const uint32_t color = form->GetHighlightColor();  // 0x00BBGGRR
  const uint32_t red = color & 0xFF;
  const uint32_t green = (color >> 8) & 0xFF;
  const uint32_t blue = (color >> 16) & 0xFF;
  return (kHighlightAlpha << 24) | (red << 16) | (green << 8) | blue;
}

void CReader_XFADocHost::AddDoRecord(CXFA_Widget* widget) {
  if (IReader_InterForm* form = InterForm()) form->AddXFADoRecord(widget);
}

int32_t CReader_XFADocHost::SubmitData(CXFA_FormDoc* doc, CXFA_SubmitData* submit) {
  return IsOwn(doc) && document_ ? CReader_XFAHostExport::Submit(document_, submit) : 0;
}
