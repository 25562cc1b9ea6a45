#include "tools/text/find/creader_findcontroller.h"

#include "app/chrome/creader_progresswnd.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_page.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/text/creader_pagetext.h"
#include "tools/text/find/creader_searchpane.h"
#include "tools/text/model/creader_bookmarksearch.h"
#include "tools/text/select/creader_textselecttool.h"

namespace findcontroller {

constexpr char16_t kMsgWndClass[] = u"ReaderFindMsgWnd";
constexpr uint32_t kInformationIcon = 0x40;
// The product's display name among the program's texts.
constexpr UINT kDisplayNameString = 62011;
constexpr char kBookmarkPanel[] = "ShowHideBookmarks";

std::atomic<int32_t> g_running_workers{0};
// The controller whose progress indicator is shown: the interface
// thread's Escape ends its step.
std::atomic<CReader_FindController*> g_progress_owner{nullptr};
std::atomic<HWND> g_progress_cancel{nullptr};
std::atomic<bool>* g_user_cancel = nullptr;

LRESULT MsgWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<CReader_FindController*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) return self->OnMessage(message, wparam, lparam);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void RegisterMsgWndClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MsgWndProc;
    wc.lpszClassName = kMsgWndClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

// Escape, or a release over the indicator's Cancel button, while the
// indicator is shown: the worker ends its step at its next pass.
LRESULT EscapeHookProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code >= 0 && wparam == PM_REMOVE && g_user_cancel) {
    const MSG* msg = reinterpret_cast<const MSG*>(lparam);
    const bool escape = (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) ||
                        (msg->message == WM_CHAR && msg->wParam == 0x1B);
    const HWND cancel = g_progress_cancel.load();
    const bool button = msg->message == WM_LBUTTONUP && cancel && msg->hwnd == cancel;
    if (escape || button) g_user_cancel->store(true);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

CReader_BookmarkLink* BookmarkLinkOf(IReader_Document* document) {
  void* state = document ? document->GetBookmarkState() : nullptr;
  return state ? dynamic_cast<CReader_BookmarkLink*>(static_cast<CReader_DocService*>(state))
               : nullptr;
}

int32_t ShownPageIndex(IReader_Document* document) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
  return page_view ? page_view->GetPageIndex() : -1;
}

}  // namespace findcontroller

CReader_FindController::CReader_FindController(CReader_App* app, CReader_ResourcePack* pack)
    : app_(app), pack_(pack) {}

CReader_FindController::~CReader_FindController() {
  WaitForWorker();
  DestroyProgress();
  pane_.reset();
  pane_wnd_ = nullptr;
  if (msg_wnd_ && IsWindow(msg_wnd_)) {
    SetWindowLongPtrW(msg_wnd_, GWLP_USERDATA, 0);
    DestroyWindow(msg_wnd_);
  }
  msg_wnd_ = nullptr;
  // With the window gone the worker's later sends return at once; one it
  // queued before is answered only while this wait delivers. It still
  // reads the controller until it ends.
  if (thread_) {
    plat::WaitDeliveringSends(1, &thread_, FALSE, INFINITE);
    CloseHandle(thread_);
  }
  thread_ = nullptr;
  ReleaseFindPass();
}

bool CReader_FindController::CreateMessageWindow(HWND parent) {
  if (msg_wnd_) return true;
  findcontroller::RegisterMsgWndClass();
  if (parent) {
    msg_wnd_ = CreateWindowExW(0, findcontroller::kMsgWndClass, u"", WS_CHILD, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessageWindowId)),
                               nullptr, nullptr);
  } else {
    // No frame (a program without a main window): a hidden top-level
    // window receives the same messages.
    msg_wnd_ = CreateWindowExW(0, findcontroller::kMsgWndClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr);
    own_top_level_ = msg_wnd_ != nullptr;
  }
  if (!msg_wnd_) return false;
  SetWindowLongPtrW(msg_wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return true;
}

CKL_WideString CReader_FindController::LoadText(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

uint32_t CReader_FindController::GetOptionFlags() const {
  return (match_case ? kFlagMatchCase : 0) | (whole_words ? kFlagWholeWords : 0) |
         (include_bookmarks ? kFlagBookmarks : 0) | (include_comments ? kFlagComments : 0);
}

void CReader_FindController::LoadOptions(CReader_SettingsStore* store) {
  if (!store) return;
  match_case = store->ReadInt(u"Find", u"Option_Case", 0) != 0;
  whole_words = store->ReadInt(u"Find", u"Option_WholeWord", 0) != 0;
  include_bookmarks = store->ReadInt(u"Find", u"Option_IncBmark", 0) != 0;
  include_comments = store->ReadInt(u"Find", u"Option_IncCom", 0) != 0;
}

void CReader_FindController::SaveOptions(CReader_SettingsStore* store) const {
  if (!store) return;
  store->WriteInt(u"Find", u"Option_Case", match_case ? 1 : 0);
  store->WriteInt(u"Find", u"Option_WholeWord", whole_words ? 1 : 0);
  store->WriteInt(u"Find", u"Option_IncBmark", include_bookmarks ? 1 : 0);
  store->WriteInt(u"Find", u"Option_IncCom", include_comments ? 1 : 0);
}

bool CReader_FindController::IsWorkerRunning() const {
  return thread_ && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT;
}

bool CReader_FindController::IsAnyWorkerRunning() {
  return findcontroller::g_running_workers.load() > 0;
}

void CReader_FindController::FindNext() { StartStep(kForward); }

void CReader_FindController::FindPrevious() { StartStep(kBackward); }

void CReader_FindController::StartStep(int32_t direction) {
  // One step at a time; and none from inside the report of the last one,
  // whose worker waits for that report to return.
  if ((state_.load() == kRunning && IsWorkerRunning()) || reporting_) return;
  CKL_WideString letters;
  for (int32_t i = 0; i < find_text_.GetLength(); ++i)
    if (find_text_[i] != u' ') letters += find_text_[i];
  if (letters.IsEmpty()) {
    state_.store(kNoMatch);
    if (msg_wnd_)
      PostMessageW(msg_wnd_, kMsgStepEnded, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    return;
  }
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document || !msg_wnd_) return;
  // The last worker has reported and is ending: it no longer reads the
  // pass, but its last messages may still be on their way.
  if (IsWorkerRunning()) plat::WaitDeliveringSends(1, &thread_, FALSE, INFINITE);
  // The pass's page objects belong to the document they were made from
  // (a save may have reopened its file).
  if (document != searched_doc_ || document->GetPDFDocument() != core_doc_) ReleaseFindPass();
  searched_doc_ = document;
  core_doc_ = document->GetPDFDocument();
  start_page_ = findcontroller::ShownPageIndex(document);
  if (start_page_ < 0) start_page_ = 0;
  CKL_WideString path;
  document->GetFilePath(path, 0);
  step_path_ = CKL_WideString(static_cast<const char16_t*>(path), path.GetLength());
  // A copy of its own: the text's buffer is shared between copies with a
  // count the worker must not race with the toolbar's copies.
  step_text_ = CKL_WideString(static_cast<const char16_t*>(find_text_), find_text_.GetLength());
  step_flags_ = GetOptionFlags();
  requested_dir_ = direction;
  user_cancel_.store(false);
  state_.store(kRunning);
  if (thread_) CloseHandle(thread_);
  findcontroller::g_running_workers.fetch_add(1);
  // Threads start at normal priority.
  thread_ = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        const DWORD rc = ThreadProc(parameter);
        findcontroller::g_running_workers.fetch_sub(1);
        return rc;
      },
      this, 0, nullptr);
  if (!thread_) {
    findcontroller::g_running_workers.fetch_sub(1);
    state_.store(kIdle);
    return;
  }
}

void CReader_FindController::WaitForWorker() {
  if (!IsWorkerRunning()) return;
  int32_t running = kRunning;
  const bool asked = state_.compare_exchange_strong(running, kCancelled);
  // A worker whose state says found or not found has left the pass; it
  // only reports, and may be waiting for this very thread to take its
  // report, so waiting for it could never end.
  if (!asked && running != kCancelled) return;
  // The worker's messages are sent: they must keep being delivered while
  // the interface thread waits for it.
  plat::WaitDeliveringSends(1, &thread_, FALSE, INFINITE);
}

void CReader_FindController::ReleaseFindPass() {
  ClosePage();
  bookmark_search_.reset();
  bookmark_hits_.clear();
  comment_hits_.clear();
  bm_cursor_ = -1;
  bm_total_ = 0;
  bm_visited_ = 0;
  cm_cursor_ = -1;
  page_changed_ = true;
  last_result_page_ = -1;
}

void CReader_FindController::OnDocumentLoaded(IReader_Document* document) {
  if (state_.load() == kRunning) return;
  if (document != searched_doc_) ReleaseFindPass();
  searched_doc_ = document;
  core_doc_ = document ? document->GetPDFDocument() : nullptr;
}

void CReader_FindController::OnDocumentClosing(IReader_Document* document) {
  // A step searching another document keeps its pass.
  if (document != searched_doc_ && state_.load() == kRunning && IsWorkerRunning()) return;
  // After the wait no worker is inside the pass.
  WaitForWorker();
  ReleaseFindPass();
  // Nothing may reach the closed document afterwards.
  if (document && document == searched_doc_) {
    searched_doc_ = nullptr;
    core_doc_ = nullptr;
  }
}

void CReader_FindController::OnDocumentDestroyed(IReader_Document* document) {
  if (document && document == searched_doc_ && state_.load() != kRunning) {
    ReleaseFindPass();
    searched_doc_ = nullptr;
    core_doc_ = nullptr;
  }
}

void CReader_FindController::OnDocumentModified(IReader_Document* document) {
  (void)document;
  doc_modified_.store(true);
}

LRESULT CReader_FindController::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgShowProgress:
      CreateProgress();
      return 0;
    case kMsgRemoveProgress:
      DestroyProgress();
      return 0;
    case kMsgStepEnded:
      if (wparam == static_cast<WPARAM>(-1) && lparam == static_cast<LPARAM>(-1)) ReportStep();
      return 0;
    default:
      return DefWindowProcW(msg_wnd_, message, wparam, lparam);
  }
}

void CReader_FindController::CreateProgress() {
  if (progress_) return;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  searching_text_ = LoadText(kTextSearchingFor);
  progress_ = ui->CreateProgress(nullptr, 0);
  if (!progress_) return;
  progress_->SetRange(0, page_count_ * 100);
  HWND cancel = nullptr;
  if (auto* shown = dynamic_cast<CReader_WindowProgress*>(progress_))
    if (CReader_ProgressWnd* window = shown->GetWindow()) cancel = window->GetCancelButton();
  findcontroller::g_progress_cancel.store(cancel);
  findcontroller::g_user_cancel = &user_cancel_;
  findcontroller::g_progress_owner.store(this);
  escape_hook_ = SetWindowsHookExW(WH_GETMESSAGE, findcontroller::EscapeHookProc, nullptr,
                                   GetCurrentThreadId());
}

void CReader_FindController::DestroyProgress() {
  if (escape_hook_) UnhookWindowsHookEx(escape_hook_);
  escape_hook_ = nullptr;
  if (findcontroller::g_progress_owner.load() == this) {
    findcontroller::g_progress_owner.store(nullptr);
    findcontroller::g_progress_cancel.store(nullptr);
    findcontroller::g_user_cancel = nullptr;
  }
  if (!progress_) return;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui)
    ui->DeleteProgress(progress_);
  else
    progress_->Release();
  progress_ = nullptr;
}

void CReader_FindController::ReportStep() {
  reporting_ = true;
  ReportStepResult();
  reporting_ = false;
  // The command states (the find buttons, greyed while the step ran) are
  // brought up to date when the thread next goes idle after a posted
  // message. The worker reaches this thread by sent messages only, which
  // do not count: without a posted one the buttons would stay greyed, and
  // the next press of Find Next or Find Previous would be lost.
  if (msg_wnd_) PostMessageW(msg_wnd_, WM_NULL, 0, 0);
}

void CReader_FindController::ReportStepResult() {
  IReader_Document* searched = searched_doc_;
  if (!searched || !app_ || !app_->IsDocumentOpen(searched)) return;
  searched->ClearAnnotSelection();
  IReader_Document* current = app_->GetActiveDocument();
  if (CReader_BookmarkLink* link = findcontroller::BookmarkLinkOf(current))
    link->ClearSelectionIfHighlighted();
  const int32_t state = state_.load();
  CReader_UIManager* ui = app_->GetUIManager();
  CKL_WideString caption;
  Reader_LoadString(caption, findcontroller::kDisplayNameString);
  if (state == kFound) {
    ShowResult();
  } else if (state == kNoMatch) {
    if (CReader_TextSelectTool* tool = Reader_GetDocTextSelectTool(current)) tool->DeselectAll();
    if (ui)
      ui->MessageBox(LoadText(kTextNoMatches), findcontroller::kInformationIcon, caption, nullptr,
                     0, nullptr);
  } else if (state == kNoMoreMatch) {
    if (ui)
      ui->MessageBox(LoadText(kTextNoMoreMatches), findcontroller::kInformationIcon, caption,
                     nullptr, 0, nullptr);
  }
}

void CReader_FindController::ShowResult() {
  any_match_ = true;
  IReader_Document* document = searched_doc_;
  if (!document) return;
  CReader_DocView* view = document->GetCurrentView();
  if (result_kind_ == kResultText) {
    CReader_PageView* page_view = view ? view->GetPageView(cur_page_) : nullptr;
    CReader_TextSelectTool* tool = Reader_GetDocTextSelectTool(document);
    if (tool && page_view) {
      tool->SetPageSelection(page_view, match_first_, match_last_);
      document->SetSelection("Text", static_cast<void*>(tool));
      document->NotifySelection();
    }
  } else if (result_kind_ == kResultBookmark) {
    document->SetSelection("Bookmark", nullptr);
    if (cur_bookmark_ < 0) return;
    const int32_t command = app_ ? app_->GetToolCommandId(findcontroller::kBookmarkPanel) : 0;
    HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
    if (command > 0 && frame) SendMessageW(frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
    if (CReader_BookmarkLink* link = findcontroller::BookmarkLinkOf(document))
      link->SelectOrdered(cur_bookmark_);
  } else if (result_kind_ == kResultComment) {
    if (cur_comment_ < 0) return;
    SelectAnnotation(cur_page_, static_cast<uint32_t>(cur_comment_));
  }
  const int32_t shown = findcontroller::ShownPageIndex(document);
  if (shown >= 0) last_result_page_ = shown;
}

void CReader_FindController::SelectAnnotation(int32_t page_index, uint32_t objnum) {
  IReader_Document* document = searched_doc_;
  if (!document || (app_ && !app_->IsDocumentOpen(document)))
    document = app_ ? app_->GetActiveDocument() : nullptr;
  SelectAnnotationIn(document, page_index, objnum);
}

void CReader_FindController::SelectAnnotationIn(IReader_Document* document, int32_t page_index,
                                                uint32_t objnum) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* page_view = view ? view->GetPageView(page_index) : nullptr;
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return;
  if (!page->IsParsed()) page->ParseContent();
  CReader_Annot* target = nullptr;
  for (int32_t i = 0; i < page->CountAnnots() && !target; ++i) {
    CReader_Annot* annot = page->GetAnnot(i);
    CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
    CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
    if (dict && dict->GetObjNum() == objnum) target = annot;
  }
  if (!target) return;
  if (!target->IsSelected()) {
    document->ClearAnnotSelection();
    document->AddToSelection(target);
    document->SetFocusAnnot(target);
  }
  CKL_FloatRect visible;
  page_view->GetVisiblePageRect(&visible);
  if (!visible.Contains(target->GetCoreAnnot()->GetRect())) view->ScrollAnnotIntoView(target);
}

void CReader_FindController::ShowPane() {
  pane_shown = 1;
  pane_mode = 0;
  if (!pane_wnd_) {
    HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
    if (!frame || !pack_) return;
    auto pane = std::make_unique<CReader_SearchPane>(app_, this, pack_);
    if (!pane->CreatePane(frame)) return;
    pane_ = std::move(pane);
    pane_wnd_ = pane_->GetSafeHwnd();
  }
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
    ui->ShowPanelPage("AdvSearchTaskPane", 1);
  ShowWindow(pane_wnd_, SW_SHOW);
  SendMessageW(pane_wnd_, kMsgPaneReset, 0, 0);
}

void CReader_FindController::HidePane() {
  if (!pane_wnd_) return;
  const HWND focus = GetFocus();
  const bool had_focus = focus && (focus == pane_wnd_ || IsChild(pane_wnd_, focus));
  ShowWindow(pane_wnd_, SW_HIDE);
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
    ui->ShowPanelPage("AdvSearchTaskPane", 0);
  if (had_focus && app_)
    if (HWND frame = app_->GetFrameWindowHandle()) SetFocus(frame);
}

bool CReader_FindController::IsPaneVisible() const {
  if (!pane_wnd_) return false;
  if (pane_) pane_->RefreshInput();
  return IsWindowVisible(pane_wnd_);
}
