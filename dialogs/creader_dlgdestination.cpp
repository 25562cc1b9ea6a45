#include "dialogs/creader_dlgdestination.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace dlgdestination {

FwWnd* WindowOf(CReader_PageView* page_view) {
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  return window ? FwWnd::FromHandle(window) : nullptr;
}

CReader_GoToViewState StateOf(const CReader_ViewDest& dest) {
  CReader_GoToViewState state;
  state.zoom_mode = dest.kind;
  state.count = dest.count < 0 ? 0 : (dest.count > 4 ? 4 : dest.count);
  for (int32_t i = 0; i < state.count; ++i) state.params[i] = dest.params[i];
  return state;
}

}  // namespace dlgdestination

CReader_DlgDestination::CReader_DlgDestination(CReader_App* app, CReader_PageView* page_view,
                                               void* context,
                                               CReader_DialogService::ContextRelease release,
                                               CReader_GoToViewListener* listener)
    : CReader_GlobalWndDialog(app, kGlobalWndDestinationDialog,
                              dlgdestination::WindowOf(page_view)),
      listener_(listener),
      context_(context),
      release_(release),
      page_view_(page_view) {
  if (!page_view_) return;
  doc_view_ = page_view_->GetDocView();
  CReader_Page* page = page_view_->GetPage();
  document_ = page ? page->GetDocument() : nullptr;
  start_page_ = page_view_->GetPageIndex();
  page_view_->GetDestination(&start_);
}

CReader_DlgDestination::~CReader_DlgDestination() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  ReleaseContext();
}

void CReader_DlgDestination::ReleaseContext() {
  if (release_ && context_) release_(context_);
  release_ = nullptr;
  context_ = nullptr;
}

void CReader_DlgDestination::RestoreStart() {
  if (!app_ || !document_ || !page_view_) return;
  if (!app_->IsDocumentOpen(document_) || !app_->IsValidPageView(page_view_)) return;
  if (app_->GetActiveDocument() != document_) app_->ActivateDocument(document_);
  if (document_->GetCurrentView() != doc_view_) return;
  page_view_->GoToDestination(start_.kind, start_.params, start_.count);
}

void CReader_DlgDestination::OnOK() {
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_DocView* view = active ? active->GetCurrentView() : nullptr;
  CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
  if (!page_view) {
    Reader_DialogMessage(m_hWnd, LoadText(kGlobalWndPositionNotSetText), MB_OK | MB_ICONWARNING);
    return;
  }
  CReader_ViewDest picked{};
  page_view->GetDestination(&picked);
  RestoreStart();
  if (listener_)
    listener_->OnGoToViewPicked(1, context_, active, page_view, dlgdestination::StateOf(picked));
  ::DestroyWindow(m_hWnd);
}

void CReader_DlgDestination::OnCancel() {
  ::ShowWindow(m_hWnd, SW_HIDE);
  RestoreStart();
  if (listener_)
    listener_->OnGoToViewPicked(0, context_, nullptr, nullptr, CReader_GoToViewState());
  ::DestroyWindow(m_hWnd);
}

BOOL CReader_DlgDestination::OnMouseWheel(UINT flags, short delta, POINT screen) {
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_DocView* view = active ? active->GetCurrentView() : nullptr;
  HWND target = view ? view->GetPageWindowHandle() : nullptr;
  if (target)
    ::SendMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)),
                   MAKELPARAM(screen.x, screen.y));
  return TRUE;
}

void CReader_DlgDestination::OnDestroy() {
  CReader_GlobalWndDialog::OnDestroy();
  ReleaseContext();
}
