#include "shell/document/cpdfview.h"

#include <cstring>

#include "app/chrome/creader_docklayout.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_pagelabel.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_thread.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cpdfinplaceframe.h"
#include "shell/view/cpdf_displaypageview.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_textviewer.h"

const FwRuntimeClass CPDFView::kClass = FwRuntimeClassOf<CPDFView, FwView>("CPDFView");

namespace pdfview {

// The process-wide view mode; only the UI thread changes it.
int32_t g_view_mode = 0;

constexpr DWORD kChildStyle = 0x50010000;  // child, visible, tab stop
constexpr uint32_t kExtractTextPermission = 0x10;
constexpr int32_t kDynamicXFA = 1;

}  // namespace pdfview

int32_t CPDFView::GetViewMode() { return pdfview::g_view_mode; }

void CPDFView::SetViewMode(int32_t mode) { pdfview::g_view_mode = mode; }

CPDFView::CPDFView() {
  logical_numbers_ = Reader_GetPreferences().bLogicalPage;
  Reader_SetActiveViewProc(&CPDFView::ActivePDFViewHost);
}

IReader_PDFViewHost* CPDFView::ActivePDFViewHost() {
  CPDFView* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  return view ? &view->pdf_view_host_ : nullptr;
}

CPDFView::~CPDFView() { StopPageListWorker(); }

CPDF_TVPreview* CPDFView::GetPageWindow() const {
  return display_view_ ? display_view_->GetPageWindow() : nullptr;
}

HWND CPDFView::GetPageWindowHandle() const {
  CPDF_TVPreview* page_window = GetPageWindow();
  return page_window ? page_window->m_hWnd : nullptr;
}

bool CPDFView::IsLayoutReady() const {
  CPDF_TVPreview* page_window = GetPageWindow();
  return page_window && page_window->IsLaidOut();
}

void CPDFView::ShowPageWindowScrollBars(int kind, bool show) {
  CPDF_TVPreview* page_window = GetPageWindow();
  if (!page_window || !page_window->m_hWnd) return;
  page_window->SetScrollBarsShown(show ? 1 : 0);
  page_window->ShowScrollBar(static_cast<UINT>(kind), show ? TRUE : FALSE);
}

void CPDFView::UpdateScrollBars() {
  if (CPDF_TVPreview* page_window = GetPageWindow(); page_window && page_window->m_hWnd)
    page_window->UpdateScrollBars();
}

int32_t CPDFView::GetPageCount() const {
  CPDFDoc* doc = GetPDFDoc();
  CReader_Document* document = doc ? doc->GetReaderDocument() : nullptr;
  return document ? document->GetPageCount() : 0;
}

HWND CPDFView::GetTextEditCtrl() const {
  return text_viewer_ ? text_viewer_->GetEditCtrl() : nullptr;
}

CPDFDoc* CPDFView::GetPDFDoc() const { return FwDynamicDowncast<CPDFDoc>(GetDocument()); }

CPDF_Document* CPDFView::GetPDFDocument() const {
  CPDFDoc* doc = GetPDFDoc();
  return doc ? doc->GetPDFDocument() : nullptr;
}

CReader_Document* CPDFView::GetAppDocument() {
  CPDFDoc* doc = GetPDFDoc();
  return doc ? doc->GetReaderDocument() : nullptr;
}

CPDFChildFrame* CPDFView::GetChildFrame() const {
  return FwDynamicDowncast<CPDFChildFrame>(GetParentFrame());
}

void CPDFView::ClampPageIndex(int32_t& page) const {
  const int32_t count = GetPageCount();
  if (page >= count) page = count - 1;
  if (page < 0) page = 0;
}

BOOL CPDFView::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~static_cast<DWORD>(WS_BORDER);
  return FwView::PreCreateWindow(cs);
}

int CPDFView::OnCreate(CREATESTRUCTW* cs) { return FwView::OnCreate(cs) == -1 ? -1 : 0; }

void CPDFView::OnInitialUpdate() {
  FwView::OnInitialUpdate();
  CPDFDoc* doc = GetPDFDoc();
  CReader_Document* document = doc ? doc->GetReaderDocument() : nullptr;
  if (!document) return;
  CReader_App* app = Reader_GetApp();
  if (app) app->SetActiveDocument(document);

  doc_view_ = std::make_unique<CReader_DocView>(&view_host_);
  document->AddView(doc_view_.get());
  document->SetCurrentView(doc_view_.get());

  RECT client;
  ::GetClientRect(m_hWnd, &client);
  display_view_ = std::make_unique<CPDF_DisplayPageView>();
  display_view_->Attach(this, doc);
  display_view_->CreateDisplayView(this, client, kDisplayPageViewId);

  text_viewer_ = std::make_unique<CReader_TextViewer>();
  text_viewer_->SetView(this, doc->GetPDFDocument());
  text_viewer_->CreateViewer(this, client, kTextViewerId, pdfview::kChildStyle);
  text_viewer_->SetFrame(GetParentFrame());

  if (app) page_edit_listening_ = app->RegisterDocChangeListener(&page_edit_listener_) != 0;
  SendMessageW(m_hWnd, kViewMsgStartPageList, 0, 0);

  CPDFChildFrame* frame = GetChildFrame();
  if (frame) frame->BuildPanels(doc);
  if (app) app->FireViewCreated(doc_view_.get());
  const bool restored = RestoreReadingPosition();
  if (frame)
    frame->AnnounceView();
  else if (auto* in_place = FwDynamicDowncast<CPDFInPlaceFrame>(Reader_GetInPlaceFrameOf(this)))
    in_place->OnViewActivated();
  if (!skip_initial_view_) doc->GetPDFDoc().ApplyInitialView(&pdf_view_host_, restored ? 1 : 0);
  PostMessageW(m_hWnd, kViewMsgFinishOpening, restored ? 1 : 0, 0);
  if (!restored) GoToPage(current_page_);
  ApplyOpenParameters();
  CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  if (frame && main && main->IsFullScreen()) frame->OnFullScreenLayout();
}

void CPDFView::OnFinishOpening(WPARAM restored) {
  CPDFDoc* doc = GetPDFDoc();
  if (!doc || !doc->GetReaderDocument()) return;
  if (doc->GetPDFDoc().GetXFAKind() == pdfview::kDynamicXFA) return;
  doc->GetPDFDoc().RunDocumentScripts();
  doc->GetPDFDoc().RunOpenAction(restored ? 1 : 0);
  ImportOpenParameterFDF();
}

void CPDFView::ImportOpenParameterFDF() {
  CPDFDoc* doc = GetPDFDoc();
  if (!doc || doc->GetFormDataPath().IsEmpty()) return;
  // Form data is read into a document by the forms module's importer,
  // which the object model does not offer yet: the path stays recorded.
}

void CPDFView::GoToPage(int32_t page, CPDF_Array* dest) {
  // Only the page: the text is extracted when text mode shows it.
  if (text_viewer_) text_viewer_->SetCurrentPage(page);
  if (page < 0) page = 0;
  int32_t index = page;
  if (dest) {
    CPDF_Document* document = GetPDFDocument();
    index = document ? CPDF_Dest(dest).GetPageIndex(document) : -1;
  }
  if (index < 0 || index >= GetPageCount()) return;
  if (pdfview::g_view_mode == 0) {
    if (text_viewer_ && text_viewer_->m_hWnd) ::ShowWindow(text_viewer_->m_hWnd, SW_HIDE);
    if (display_view_ && display_view_->m_hWnd) {
      ::ShowWindow(display_view_->m_hWnd, SW_SHOW);
      display_view_->GoToPage(page, dest);
    }
  } else {
    if (display_view_ && display_view_->m_hWnd) ::ShowWindow(display_view_->m_hWnd, SW_HIDE);
    if (text_viewer_ && text_viewer_->m_hWnd) {
      ::ShowWindow(text_viewer_->m_hWnd, SW_SHOW);
      text_viewer_->GoToPage(page);
    }
  }
  current_page_ = page;
}

void CPDFView::OnUpdate(FwView* /*sender*/, LPARAM /*hint*/, FwObject* /*hint_object*/) {
  if (display_view_) GoToPage(current_page_);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CPDFView::ToggleTextViewer() {
  if (text_viewer_) text_viewer_->ClearPages();
  pdfview::g_view_mode = pdfview::g_view_mode == 1 ? 0 : 1;
  if (FwApp* fw_app = FwGetApp(); fw_app && fw_app->m_pDocManager) {
    KL_POSITION tp = fw_app->m_pDocManager->GetFirstDocTemplatePosition();
    while (tp) {
      FwDocTemplate* doc_template = fw_app->m_pDocManager->GetNextDocTemplate(tp);
      KL_POSITION dp = doc_template->GetFirstDocPosition();
      while (dp) doc_template->GetNextDoc(dp)->UpdateAllViews(nullptr);
    }
  }
  GoToPage(current_page_);
  CReader_App* app = Reader_GetApp();
  CReader_Tool* hand = app ? app->GetHandTool() : nullptr;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (pdfview::g_view_mode == 1) {
    mode_switch_tool_ = app ? app->GetCurrentTool() : nullptr;
    if (text_viewer_ && text_viewer_->m_hWnd)
      ::MoveWindow(text_viewer_->m_hWnd, 0, 0, client.right, client.bottom, TRUE);
  } else {
    mode_switch_tool_ = hand;
    if (display_view_ && display_view_->m_hWnd)
      ::MoveWindow(display_view_->m_hWnd, 0, 0, client.right, client.bottom, TRUE);
  }
  if (hand) Reader_SetCurrentTool(hand, 1);
  if (app) app->FireViewModeChanged(pdfview::g_view_mode);
}

bool CPDFView::CanShowText() const {
  CPDFDoc* doc = GetPDFDoc();
  if (!doc || !doc->GetReaderDocument()) return false;
  if (doc->GetPDFDoc().GetXFAKind() == pdfview::kDynamicXFA) return false;
  if (!(doc->GetPDFDoc().GetPermissions() & pdfview::kExtractTextPermission)) return false;
  return GetPageWindow() != nullptr;
}

void CPDFView::OnActivateView(BOOL activate, FwView* activate_view, FwView* deactivate_view) {
  if (activate && pdfview::g_view_mode == 1 && !CanShowText()) ToggleTextViewer();
  FwView::OnActivateView(activate, activate_view, deactivate_view);
}

int32_t CPDFView::SetZoom(int32_t kind, double factor) {
  if (pdfview::g_view_mode == 0) return display_view_ ? display_view_->SetZoom(kind, factor) : 0;
  if (text_viewer_) text_viewer_->SetZoom(kind, factor, 1);
  return 1;
}

void CPDFView::ZoomIn() {
  if (pdfview::g_view_mode == 0) {
    if (display_view_) display_view_->ZoomIn();
    return;
  }
  if (!text_viewer_) return;
  const double factor = text_viewer_->GetZoomFactor();
  if (factor >= CReader_TextViewer::kMaxZoom) return;
  for (double preset : CPDF_TVPreview::kZoomPresets)
    if (preset > factor) return text_viewer_->SetZoom(1, preset, 1);
}

void CPDFView::ZoomOut() {
  if (pdfview::g_view_mode == 0) {
    if (display_view_) display_view_->ZoomOut();
    return;
  }
  if (!text_viewer_) return;
  const double factor = text_viewer_->GetZoomFactor();
  if (factor <= CReader_TextViewer::kMinZoom) return;
  for (int i = static_cast<int>(std::size(CPDF_TVPreview::kZoomPresets)) - 1; i >= 0; --i)
    if (CPDF_TVPreview::kZoomPresets[i] < factor)
      return text_viewer_->SetZoom(1, CPDF_TVPreview::kZoomPresets[i], 1);
}

void CPDFView::OnSize(UINT type, int cx, int cy) {
  FwView::OnSize(type, cx, cy);
  const bool text = pdfview::g_view_mode == 1;
  if (display_view_ && display_view_->m_hWnd)
    ::MoveWindow(display_view_->m_hWnd, 0, 0, cx, cy, text ? FALSE : TRUE);
  if (text_viewer_ && text_viewer_->m_hWnd)
    ::MoveWindow(text_viewer_->m_hWnd, 0, 0, cx, cy, text ? TRUE : FALSE);
}

void CPDFView::OnSetFocus(FwWnd* /*old*/) {
  if (display_view_ && display_view_->m_hWnd) ::SetFocus(display_view_->m_hWnd);
}

BOOL CPDFView::OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) {
  if (pdfview::g_view_mode == 0) {
    if (!display_view_) return FALSE;
    HWND page = GetPageWindowHandle();
    if (wnd && wnd->m_hWnd != page) return TRUE;
    POINT cursor;
    GetCursorPos(&cursor);
    if (page) {
      ::ScreenToClient(page, &cursor);
      RECT client;
      ::GetClientRect(page, &client);
      if (PtInRect(&client, cursor)) return TRUE;
    }
  }
  return FwView::OnSetCursor(wnd, hit_test, message);
}

void CPDFView::OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  if (pdfview::g_view_mode == 0) {
    if (HWND page = GetPageWindowHandle())
      SendMessageW(page, WM_HSCROLL, MAKEWPARAM(code, pos),
                   reinterpret_cast<LPARAM>(scroll_bar ? scroll_bar->m_hWnd : nullptr));
  } else if (text_viewer_ && text_viewer_->m_hWnd) {
    SendMessageW(text_viewer_->m_hWnd, WM_HSCROLL, MAKEWPARAM(code, pos),
                 reinterpret_cast<LPARAM>(scroll_bar ? scroll_bar->m_hWnd : nullptr));
  }
}

void CPDFView::OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  if (pdfview::g_view_mode == 0) {
    if (HWND page = GetPageWindowHandle())
      SendMessageW(page, WM_VSCROLL, MAKEWPARAM(code, pos),
                   reinterpret_cast<LPARAM>(scroll_bar ? scroll_bar->m_hWnd : nullptr));
  } else if (text_viewer_ && text_viewer_->m_hWnd) {
    SendMessageW(text_viewer_->m_hWnd, WM_VSCROLL, MAKEWPARAM(code, pos),
                 reinterpret_cast<LPARAM>(scroll_bar ? scroll_bar->m_hWnd : nullptr));
  }
}

BOOL CPDFView::OnMouseWheel(UINT flags, short delta, POINT screen) {
  if (display_view_ && display_view_->m_hWnd) display_view_->OnMouseWheel(flags, delta, screen);
  return FwView::OnMouseWheel(flags, delta, screen);
}

BOOL CPDFView::OnEraseBkgnd(HDC /*dc*/) { return FALSE; }

void CPDFView::OnDestroy() {
  CPDFDoc* doc = GetPDFDoc();
  CReader_Document* document = doc ? doc->GetReaderDocument() : nullptr;
  if (document && document->GetCurrentView() == doc_view_.get()) document->SetCurrentView(nullptr);
  StopPageListWorker();
  // The find dialog deletes itself with its window; its closing notice
  // clears the pointer.
  if (find_dialog_ && find_dialog_->m_hWnd) find_dialog_->DestroyWindow();
  find_dialog_ = nullptr;
  CReader_App* app = Reader_GetApp();
  if (app && page_edit_listening_) app->UnregisterDocChangeListener(&page_edit_listener_);
  page_edit_listening_ = false;
  if (doc_view_ && app) app->FireViewDestroyed(doc_view_.get());
  if (display_view_ && display_view_->m_hWnd) display_view_->DestroyWindow();
  display_view_.reset();
  if (text_viewer_ && text_viewer_->m_hWnd) text_viewer_->DestroyWindow();
  text_viewer_.reset();
  if (doc_view_ && document) document->RemoveView(doc_view_.get());
  doc_view_.reset();
  FwView::OnDestroy();
}

BOOL CPDFView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case kViewMsgCurrentPage:
      OnCurrentPageMessage(static_cast<int32_t>(wParam));
      break;
    case kViewMsgStartPageList:
      StartPageListWorker();
      break;
    case kViewMsgPageListDone:
      OnPageListDone();
      break;
    case kViewMsgFinishOpening:
      OnFinishOpening(wParam);
      break;
    case kViewMsgReopenAfterSave:
      OnReopenAfterSave(wParam, lParam);
      break;
    case kViewMsgCloseDocument:
      if (FwDocument* doc = GetDocument()) doc->OnCloseDocument();
      break;
    default:
      if (message != FwFindReplaceDialog::GetFindReplaceMessage())
        return FwView::OnMessage(message, wParam, lParam, result);
      OnFindReplaceMessage(wParam, lParam);
      break;
  }
  *result = 0;
  return TRUE;
}

void CPDFView::OnCurrentPageMessage(int32_t page) {
  current_page_ = page;
  if (HWND box = PageNumberBox()) SelectPageInBox(box, page);
}

void CPDFView::OnUpdatePageSizePane(FwCmdUI* state) { state->SetText(GetPageSizeText()); }

BOOL CPDFView::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  // Plug-in buttons and menu items with an update callback decide their own
  // enabled state, before the view's and the document's tables.
  if (code == CN_UPDATE_COMMAND_UI && extra && !info) {
    CReader_App* app = Reader_GetApp();
    CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
    if (ui) {
      FwCmdUI* state = static_cast<FwCmdUI*>(extra);
      CReader_ToolButton* button = ui->FindButtonByCommand(static_cast<int32_t>(id));
      if (button && button->HasComputeEnabledProc()) {
        state->Enable(button->ComputeEnabled() != 0);
        return TRUE;
      }
      for (int32_t i = 0; i < ui->GetMenuItemCount(); ++i) {
        CReader_MenuItem* item = ui->GetMenuItemAt(i);
        if (item && item->GetCommandId() == static_cast<int32_t>(id) &&
            item->HasComputeEnabledProc()) {
          state->Enable(item->ComputeEnabled() != 0);
          return TRUE;
        }
      }
    }
  }
  return FwView::OnCmdMsg(id, code, extra, info);
}

// --- Rulers and the page window's reports --------------------------------------

void CPDFView::OnZoomChanged(double factor) {
  if (display_view_) display_view_->SetRulerScale(factor);
  UpdateToolbarBoxes();
}

int32_t CPDFView::AreRulersShown() { return display_view_ ? display_view_->AreRulersShown() : 0; }

void CPDFView::UpdateRulers(int32_t origin_x, int32_t origin_y, double scale) {
  if (!display_view_) return;
  display_view_->SetRulerOrigin(origin_x, origin_y);
  display_view_->SetRulerScale(scale);
}

void CPDFView::ResetCursorMarks() {
  if (display_view_) display_view_->ResetCursorMarks();
}

void CPDFView::DrawCursorMarks(int32_t x, int32_t y) {
  if (display_view_) display_view_->DrawCursorMarks(0, x, y);
}

int32_t CPDFView::IsRulerDragging() {
  return display_view_ && display_view_->IsRulerDragging() ? 1 : 0;
}

int32_t CPDFView::AreGuidesShown() { return display_view_ ? display_view_->AreGuidesShown() : 0; }

void CPDFView::SetGuidesShown(int32_t shown) {
  if (display_view_) display_view_->SetGuides(shown);
}

// --- Page input the page window passes up ----------------------------------------

int32_t CPDFView::TranslateViewKey(UINT key, UINT /*flags*/) {
  return TranslateViewKey(key) ? 1 : 0;
}

void CPDFView::SelectPageInBox() {
  if (HWND box = PageNumberBox()) SelectPageInBox(box, current_page_);
}

void CPDFView::ShowPageContextMenu(POINT screen) {
  // Active in place, the in-place frame shows the page menu over its
  // container.
  if (auto* in_place = FwDynamicDowncast<CPDFInPlaceFrame>(Reader_GetInPlaceFrameOf(this))) {
    in_place->ShowPageContextMenu(screen, 0);
    return;
  }
  if (Reader_GetActiveInPlaceFrame()) return;
  if (CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame()))
    main->ShowPageContextMenu(screen, 0);
}

// --- The object model's hosts ---------------------------------------------------

void CPDFView::ViewHost::GoToPage(int32_t page_index, CPDF_Array* dest) {
  view_->GoToPage(page_index, dest);
}

IReader_PageWindow* CPDFView::ViewHost::GetPageWindow() { return view_->GetPageWindow(); }

void CPDFView::ViewHost::NotifyFrame() { view_->UpdateToolbarBoxes(); }

void CPDFView::PDFViewHost::ShowNavigationPanel(const CKL_ByteString& name) {
  CPDFChildFrame* frame = view_->GetChildFrame();
  if (CReader_DockLayout* layout = frame ? frame->GetDockLayout() : nullptr)
    layout->ShowBar(std::string(static_cast<const char*>(name)), true);
}

void CPDFView::PDFViewHost::HideMainFrameToolbars() {
  view_->asks_to_hide_toolbars_ = true;
  if (auto* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame())) main->HideWindowUI(view_);
}

void CPDFView::PDFViewHost::HideMainFrameMenuBar() {
  view_->asks_to_hide_menu_bar_ = true;
  if (auto* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame())) main->HideWindowUI(view_);
}

void CPDFView::PDFViewHost::PostCommand(uint32_t id) {
  if (view_->m_hWnd) PostMessageW(view_->m_hWnd, WM_COMMAND, id, 0);
}

void CPDFView::PDFViewHost::SetLayoutPosition(int32_t position, bool first_page_right) {
  CPDF_TVPreview* page_window = view_->GetPageWindow();
  if (!page_window) return;
  page_window->SetDisplayMode(position);
  if (first_page_right)
    if (CReader_CompactDocView* engine = page_window->GetEngine()) engine->SetCoverPage(true);
}
