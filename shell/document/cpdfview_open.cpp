// The document view's opening steps and modes: the reading position, the
// command-line open parameters, reopening after a save, full screen, the
// page-size text, keys, the clipboard, printing and the split panes.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/chrome/creader_docklayout.h"
#include "app/core/config/creader_acceltable.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_module_state.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "print/job/creader_printjob.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/reader_tabprintjob.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/view/cpdf_displaypageview.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_textviewer.h"

namespace pdfview_open {

constexpr UINT kClipboardFailedString = 2179;
constexpr UINT kSizeString = 2136;
constexpr UINT kFullScreenQuestionString = 61957;
constexpr UINT kFullScreenCaptionString = 62054;
constexpr uint32_t kInformationIcon = 0x40;
constexpr uint32_t kYesNoInformation = 0x44;
constexpr int32_t kYes = 6;
constexpr UINT kCmdToggleToolbars = 2288;
constexpr UINT kCmdShowStatusBar = 33262;
constexpr UINT kCmdHideStatusBar = 33269;
constexpr UINT kCmdCopy = 57634;
constexpr UINT kCmdPaste = 57637;

bool EqualsNoCase(const std::u16string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t c = a[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    char d = b[i];
    if (d >= 'A' && d <= 'Z') d = static_cast<char>(d - 'A' + 'a');
    if (c != static_cast<char16_t>(static_cast<unsigned char>(d))) return false;
  }
  return true;
}

std::string Narrow(const std::u16string& text) {
  return static_cast<const char*>(CKL_WideString(text.c_str()).UTF8Encode());
}

std::string Fixed2(float value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                    std::chars_format::fixed, 2);
  return error == std::errc() ? std::string(buffer, end) : std::string("0.00");
}

void ShowMessage(const CKL_WideString& text, uint32_t style, const CKL_WideString& caption) {
  CReader_App* app = Reader_GetApp();
  if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr)
    ui->MessageBox(text, style, caption, nullptr, 0, nullptr);
}

}  // namespace pdfview_open

int32_t Reader_ReadingPositionPage(double percent, int32_t count) {
  const double value = percent * count * 0.01 - 1 + 0.00001;
  int64_t page = value > 2e9    ? 2000000000
                 : value < -2e9 ? -2000000000
                                : static_cast<int64_t>(value);
  if (page > count - 1) page = count - 1;
  if (page < 0) page = 0;
  return static_cast<int32_t>(page);
}

bool CPDFView::RestoreReadingPosition() {
  CReader_App* app = Reader_GetApp();
  IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr;
  Reader_TitleLookupProc callback = host ? host->GetTitleLookup() : nullptr;
  CPDFDoc* doc = GetPDFDoc();
  if (!callback || !doc) return false;
  CKL_WideString path;
  doc->GetDocPath(path, 0);
  const double percent = callback(path, 0, 0);
  GoToPage(Reader_ReadingPositionPage(percent, GetPageCount()));
  return true;
}

void CPDFView::ApplyOpenParameters() {
  CReaderWinApp* win_app = Reader_GetWinApp();
  if (!win_app || !Reader_GetMainFrame()) return;
  CReader_SwitchParser& switches = win_app->GetCommandLine().GetSwitchParser();
  const CKL_WideString key_a(u"A");
  if (!switches.HasSwitch(key_a)) return;
  bool panes_disabled = false;
  const int count = switches.GetValueCount(key_a);
  for (int i = 0; i < count; ++i) {
    CKL_WideString entry;
    switches.GetValueAt(key_a, i, entry);
    const std::u16string text = static_cast<const char16_t*>(entry);
    const size_t equals = text.find(u'=');
    if (equals == std::u16string::npos || equals == 0 || equals + 1 == text.size()) break;
    const std::u16string key = text.substr(0, equals);
    const std::u16string value = text.substr(equals + 1);
    using pdfview_open::EqualsNoCase;
    if (EqualsNoCase(key, "nameddest")) {
      CPDF_Document* document = GetPDFDocument();
      if (!document) continue;
      const std::string name = pdfview_open::Narrow(value);
      CPDF_Array* dest =
          CPDF_NameTree(document, "Dests")
              .LookupNamedDest(document,
                               CKL_ByteStringView(name.data(), static_cast<int>(name.size())));
      if (dest) GoToPage(CPDF_Dest(dest).GetPageIndex(document), dest);
    } else if (EqualsNoCase(key, "zoom")) {
      // A value that is no finite number leaves the zoom alone.
      const double percent = std::strtod(pdfview_open::Narrow(value).c_str(), nullptr);
      if (std::isfinite(percent)) SetZoom(1, percent * 0.01);
    } else if (EqualsNoCase(key, "page")) {
      const long n = std::strtol(pdfview_open::Narrow(value).c_str(), nullptr, 10);
      GoToPage(n < 1 || n > 0x7FFFFFFF ? 0 : static_cast<int32_t>(n - 1));
    } else if (EqualsNoCase(key, "navpanes")) {
      CPDFChildFrame* frame = GetChildFrame();
      CReader_DockLayout* layout = frame ? frame->GetDockLayout() : nullptr;
      if (panels_shown_ && EqualsNoCase(value, "0")) {
        if (layout) layout->ShowBars(false);
        panels_shown_ = 0;
        panes_disabled = true;
      } else if (!panels_shown_ && EqualsNoCase(value, "1")) {
        if (layout) layout->ShowBars(true);
        panels_shown_ = 1;
      }
    } else if (EqualsNoCase(key, "pagemode")) {
      if (panes_disabled) continue;
      if (EqualsNoCase(value, "bookmarks"))
        pdf_view_host_.ShowNavigationPanel("ShowHideBookmarks");
      else if (EqualsNoCase(value, "thumbs"))
        pdf_view_host_.ShowNavigationPanel("ShowHideThumbnails");
      else if (EqualsNoCase(value, "layers"))
        pdf_view_host_.ShowNavigationPanel("ShowHideOptCont");
      else if (EqualsNoCase(value, "none"))
        if (CPDFChildFrame* frame = GetChildFrame(); frame && frame->GetDockLayout())
          frame->GetDockLayout()->ShowBars(false);
    } else if (EqualsNoCase(key, "toolbar")) {
      CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
      CReader_ToolbarManager* toolbars = main ? main->GetToolbarManager() : nullptr;
      if (toolbars) {
        const bool shown = toolbars->AreToolbarsShown() != 0;
        if ((shown && EqualsNoCase(value, "0")) || (!shown && EqualsNoCase(value, "1")))
          PostMessageW(main->m_hWnd, WM_COMMAND, pdfview_open::kCmdToggleToolbars, 0);
      }
    } else if (EqualsNoCase(key, "statusbar")) {
      CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
      if (main) {
        const bool visible = ::IsWindowVisible(main->GetStatusBarWindow().m_hWnd) != FALSE;
        if (visible && EqualsNoCase(value, "0"))
          PostMessageW(main->m_hWnd, WM_COMMAND, pdfview_open::kCmdHideStatusBar, 0);
        else if (!visible && EqualsNoCase(value, "1"))
          PostMessageW(main->m_hWnd, WM_COMMAND, pdfview_open::kCmdShowStatusBar, 0);
      }
    } else if (EqualsNoCase(key, "fdf")) {
      if (CPDFDoc* doc = GetPDFDoc()) {
        doc->SetFormDataPath(CKL_WideString(value.c_str()));
        ImportOpenParameterFDF();
      }
    }
  }
  // Applied once: documents opened later start without them.
  switches.Clear();
}

void CPDFView::OnReopenAfterSave(WPARAM wParam, LPARAM lParam) {
  // The path arrives as a heap string that this view owns from here on.
  std::unique_ptr<CKL_WideString> path(reinterpret_cast<CKL_WideString*>(lParam));
  CPDF_TVPreview* page_window = GetPageWindow();
  CPDF_TVViewState state;
  const bool has_state = page_window && page_window->GetViewState(&state);
  const int32_t layout = page_window ? page_window->GetPageLayout() : 0;
  if (!path) return;
  const CKL_WideString new_path = *path;
  path.reset();
  FwDocument* doc = GetDocument();
  if (doc) doc->OnCloseDocument();  // this view is gone after this line
  FwApp* fw_app = FwGetApp();
  FwDocManager* manager = fw_app ? fw_app->m_pDocManager : nullptr;
  if (!manager) return;
  KL_POSITION position = manager->GetFirstDocTemplatePosition();
  FwDocTemplate* doc_template = position ? manager->GetNextDocTemplate(position) : nullptr;
  FwDocument* reopened = doc_template ? doc_template->OpenDocumentFile(new_path, TRUE) : nullptr;
  if (!reopened) return;
  KL_POSITION view_position = reopened->GetFirstViewPosition();
  CPDFView* view =
      view_position ? FwDynamicDowncast<CPDFView>(reopened->GetNextView(view_position)) : nullptr;
  if (!view || !view->GetPageWindow() || !has_state) return;
  CPDF_ObjectPtr<CPDF_Array> dest(CPDF_Array::Create());
  if (!dest) return;
  dest->AppendInteger(state.page);
  dest->AppendName("XYZ");
  dest->AppendNumber(state.x);
  dest->AppendNumber(state.y);
  dest->AppendNumber(static_cast<float>(state.zoom));
  view->GetPageWindow()->SetDisplayMode(layout);
  view->GoToPage(state.page, dest.get());
  if (CReader_App* app = Reader_GetApp()) {
    CPDFDoc* pdf_doc = FwDynamicDowncast<CPDFDoc>(reopened);
    if (pdf_doc && pdf_doc->GetReaderDocument())
      app->FireViewMessage(pdf_doc->GetReaderDocument(), static_cast<intptr_t>(wParam));
  }
}

// --- Full screen -----------------------------------------------------------------

void CPDFView::OnFullScreen() {
  CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  if (requested_by_document_) {
    if (full_screen_active_) {
      requested_by_document_ = 0;
      return;
    }
    if (Reader_GetPreferences().bAlertFullScreen) {
      CKL_WideString format, caption, product;
      Reader_LoadString(format, pdfview_open::kFullScreenQuestionString);
      Reader_LoadString(caption, pdfview_open::kFullScreenCaptionString);
      Reader_GetProductName(product);
      std::u16string message = static_cast<const char16_t*>(format);
      if (size_t at = message.find(u"%s"); at != std::u16string::npos)
        message.replace(at, 2, static_cast<const char16_t*>(product));
      CReader_App* app = Reader_GetApp();
      CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
      // The question names its own caption, which only the kit's box shows.
      const int32_t answer =
          ui ? ui->MessageBox(CKL_WideString(message.c_str()), pdfview_open::kYesNoInformation,
                              caption, nullptr, 1, nullptr)
             : 0;
      if (answer != pdfview_open::kYes) {
        requested_by_document_ = 0;
        return;
      }
    }
    if (!full_screen_active_) EnterFullScreen();
    requested_by_document_ = 0;
    return;
  }
  if (full_screen_active_) {
    LeaveFullScreen();
    if (main && main->IsFullScreen()) main->LeaveFullScreen();
    return;
  }
  if (CPDFChildFrame* frame = GetChildFrame()) frame->GetSplitter().KeepOnlyPane(this);
  EnterFullScreen();
}

bool CPDFView::EnterFullScreen() {
  full_screen_active_ = 1;
  CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  if (!main) return false;
  if (!main->IsFullScreen()) main->EnterFullScreen();
  if (!main->IsFullScreen()) {
    full_screen_active_ = 0;
    return false;
  }
  PrepareFullScreen();
  return true;
}

void CPDFView::PrepareFullScreen() {
  if (full_screen_prepared_) return;
  const CReader_Preferences& prefs = Reader_GetPreferences();
  CPDFChildFrame* frame = GetChildFrame();
  if (frame && frame->GetDockLayout() && !prefs.bFulScreenShowBookmark)
    frame->GetDockLayout()->ShowBars(false);
  if (!prefs.bFulScreenShowScrollbar && frame) {
    frame->GetSplitter().KeepOnlyPane(this);
    frame->GetSplitter().ShowScrollBars(kSplitBarsBoth, false);
  }
  CPDF_TVPreview* page_window = GetPageWindow();
  if (page_window) page_window->OnEnterFullScreen();
  full_screen_prepared_ = 1;
  if (prefs.bFulScreenSinglePageMode && page_window) {
    saved_zoom_kind_ = page_window->GetZoomMode();
    saved_zoom_ = page_window->GetZoom();
    saved_layout_ = page_window->GetPageLayout();
    saved_facing_ = saved_layout_ == 2 || saved_layout_ == 3;
    page_window->SetDisplayMode(0);
    SetZoom(3, 1.0);
  }
  if (!prefs.bFulScreenShowScrollbar) {
    ShowPageWindowScrollBars(kSplitBarsBoth, false);
    if (frame) frame->GetSplitter().ShowScrollBars(kSplitBarsBoth, false);
  }
  GoToPage(current_page_);
}

void CPDFView::UndoFullScreen() {
  const CReader_Preferences& prefs = Reader_GetPreferences();
  CPDFChildFrame* frame = GetChildFrame();
  if (!prefs.bFulScreenShowBookmark && frame && frame->GetDockLayout())
    frame->GetDockLayout()->ShowBars(true);
  CPDF_TVPreview* page_window = GetPageWindow();
  if (prefs.bFulScreenSinglePageMode && page_window) {
    page_window->SetDisplayMode(saved_layout_);
    SetZoom(saved_zoom_kind_, saved_zoom_);
  }
  GoToPage(current_page_);
  if (frame) frame->GetSplitter().ShowScrollBars(kSplitBarsBoth, true);
  ShowPageWindowScrollBars(kSplitBarsBoth, true);
  full_screen_prepared_ = 0;
}

void CPDFView::LeaveFullScreen() {
  full_screen_active_ = 0;
  if (full_screen_prepared_) UndoFullScreen();
}

// --- Texts, keys, clipboard, printing -------------------------------------------

CKL_WideString CPDFView::GetPageSizeText() {
  CPDFDoc* doc = GetPDFDoc();
  if (!doc || !doc->GetReaderDocument()) return CKL_WideString();
  const int unit = Reader_GetPreferences().nUnit;
  const float width = Reader_ConvertUnits(doc->GetPDFDoc().GetPageWidth(current_page_), 0, unit);
  const float height = Reader_ConvertUnits(doc->GetPDFDoc().GetPageHeight(current_page_), 0, unit);
  CKL_WideString unit_name;
  Reader_GetUnitName(unit, unit_name);
  // Written with a point whatever the process locale; the interface
  // language's separator is the caller's to apply.
  const std::string numbers =
      "[" + pdfview_open::Fixed2(width) + " * " + pdfview_open::Fixed2(height) + " ";
  CKL_WideString label;
  Reader_LoadString(label, pdfview_open::kSizeString);
  CKL_WideString text = label;
  text += u": ";
  text += CKL_WideString::FromUTF8(numbers.c_str());
  text += unit_name;
  text += u"]";
  return text;
}

bool CPDFView::TranslateViewKey(UINT key) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  CReader_AccelEntry entry;
  entry.flags = kAccelVirtualKey;
  if (ctrl) entry.flags |= kAccelControl;
  if (shift) entry.flags |= kAccelShift;
  if (alt) entry.flags |= kAccelAlt;
  entry.key = static_cast<uint16_t>(key);
  CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  CReader_AccelManager* accel = main ? main->GetAccelManager() : nullptr;
  const uint16_t command = accel ? accel->Current().FindCommand(entry) : 0;
  if (command) {
    if (!accel->IsNavigationCommand(command) && (ctrl || alt)) return false;
    FwFrameWnd* target = Reader_GetActiveInPlaceFrame();
    FwFrameWnd* frame = target ? target : main;
    // A command its update handler greys takes the key and does nothing.
    if (FwIsCommandEnabled(frame, command)) PostMessageW(frame->m_hWnd, WM_COMMAND, command, 0);
    return true;
  }
  if (key == VK_OEM_MINUS && !ctrl) {
    CPDF_TVPreview* page_window = GetPageWindow();
    return page_window && page_window->ReverseAutoScroller() != 0;
  }
  if (key == VK_INSERT && ctrl)
    PostMessageW(m_hWnd, WM_COMMAND, pdfview_open::kCmdCopy, 0);
  else if (key == VK_INSERT && shift)
    PostMessageW(m_hWnd, WM_COMMAND, pdfview_open::kCmdPaste, 0);
  return false;
}

bool CPDFView::CopyTextToClipboard(const CKL_WideString& text) {
  if (text.IsEmpty()) return false;
  bool done = false;
  if (OpenClipboard(m_hWnd)) {
    EmptyClipboard();
    const SIZE_T bytes = 2 * static_cast<SIZE_T>(text.GetLength()) + 32;
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, bytes);
    void* data = memory ? GlobalLock(memory) : nullptr;
    if (data) {
      std::memset(data, 0, bytes);
      std::memcpy(data, static_cast<const char16_t*>(text),
                  2 * static_cast<size_t>(text.GetLength() + 1));
      GlobalUnlock(memory);
      done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!done && memory) GlobalFree(memory);
    CloseClipboard();
  }
  if (!done) {
    CKL_WideString message;
    Reader_LoadString(message, pdfview_open::kClipboardFailedString);
    pdfview_open::ShowMessage(message, pdfview_open::kInformationIcon, CKL_WideString());
  }
  return done;
}

CReader_PrintSource* CPDFView::GetPrintSource() {
  if (!print_source_) print_source_ = std::make_unique<CReader_ViewPrintSource>(&print_view_);
  return print_source_.get();
}

void CPDFView::PrintDocument(int32_t mode) {
  CReader_PrintJob* job = Reader_NewPrintJob(GetPrintSource(), mode, CKL_WideString());
  if (!job) return;
  if (mode == 1) {
    // Printing at once: every page, with the options the print dialog saved.
    job->SetPrintRange(0, 0, 0);
    CReader_SettingsStore store;
    const Reader_TabPrintOptions o = Reader_ReadTabPrintOptions(&store);
    job->SetZoomMode(o.zoom_mode, o.layout_scale);
    job->SetAutoCenter(o.auto_center);
    job->SetGray(o.gray);
    job->SetCollate(o.collate);
    job->SetPageOrder(o.page_order);
    job->SetPrintWhat(o.print_what);
    if (o.pages_across > 0 && o.pages_down > 0) job->SetPagesPerSheet(o.pages_across, o.pages_down);
  }
  // A focused annotation gives up its focus so its value is printed.
  if (CReader_Document* document = GetAppDocument()) document->KillFocus();
  job->Print();
  // The comments summary follows only jobs that ask for it; none does
  // before the summary exists.
  job->Release();
}

IReader_Document* CPDFView::PrintView::GetPrintDocument() { return view_->GetAppDocument(); }

bool CPDFView::PrintView::GetDocumentPath(CKL_WideString& path) {
  CReader_Document* document = view_->GetAppDocument();
  if (!document) return false;
  document->GetFilePath(path, 1);
  return true;
}

bool CPDFView::PrintView::GetPageViewRect(int32_t page_index, CKL_FloatRect* rect) {
  CPDF_TVPreview* window = view_->GetPageWindow();
  if (!window) return false;
  *rect = window->GetVisiblePageRect(page_index);
  return rect->right > rect->left && rect->top > rect->bottom;
}

bool CPDFView::PrintView::GetLayoutValues(int32_t* first, int32_t* third) {
  CPDF_TVPreview* window = view_->GetPageWindow();
  if (!window) return false;
  *first = window->GetRotation();
  *third = window->GetPageLayout();
  return true;
}

void* CPDFView::PrintView::GetPageWindowData() {
  CPDF_TVPreview* window = view_->GetPageWindow();
  return window ? window->GetOCContext() : nullptr;
}

// The navigation panels of the frame hear the page window's rotation.
void CPDFView::NotifyRotation() {
  CPDF_TVPreview* page_window = GetPageWindow();
  if (CPDFChildFrame* frame = GetChildFrame(); frame && page_window)
    frame->AnnounceRotationToPanels(page_window->GetRotation());
}

void CPDFView::AnnouncePageToPanels(int32_t page) {
  if (CPDFChildFrame* frame = GetChildFrame()) frame->AnnouncePageToPanels(page);
}

// --- Split panes ----------------------------------------------------------------

void CPDFView::ApplyPaneSync(CPDFPaneSync kind, const CPDFPaneSyncArgs& args) {
  CPDF_TVPreview* page_window = GetPageWindow();
  if (!page_window) return;
  switch (kind) {
    case CPDFPaneSync::kZoom:
      page_window->SetZoom(args.a, static_cast<double>(args.f));
      break;
    case CPDFPaneSync::kDestination:
      page_window->GoToDest(static_cast<CPDF_Array*>(args.p));
      break;
    case CPDFPaneSync::kPosition:
      page_window->GoToPosition(args.page, args.x, args.y);
      break;
    case CPDFPaneSync::kRotation:
      if (args.a)
        page_window->RotateClockwise();
      else
        page_window->RotateCounterClockwise();
      break;
    case CPDFPaneSync::kRulers:
      if (display_view_) display_view_->ShowRulers(!display_view_->AreRulersShown());
      break;
    default:
      break;
  }
}

void CPDFView::TakeStateOf(CPDFView* first, bool /*four_pane*/) {
  if (!first || first == this) return;
  CPDF_TVPreview* source = first->GetPageWindow();
  CPDF_TVPreview* page_window = GetPageWindow();
  CPDF_TVViewState state;
  if (!source || !page_window || !source->GetViewState(&state)) return;
  page_window->SetDisplayMode(source->GetPageLayout());
  page_window->SetZoom(state.zoom_mode, state.zoom);
  page_window->GoToPosition(state.page, state.x, state.y);
}

void CPDFView::StartAtPagePoint(int32_t page, float x, float y, CPDFView* zoom_of) {
  CPDF_TVPreview* page_window = GetPageWindow();
  if (!page_window) return;
  page_window->ClearViewHistory();
  if (zoom_of && zoom_of->GetPageWindow())
    page_window->SetZoom(zoom_of->GetPageWindow()->GetZoomMode(),
                         zoom_of->GetPageWindow()->GetZoom());
  page_window->GoToPosition(page, x, y);
}

bool CPDFView::GetSplitPoints(int32_t* /*page*/, float /*xy*/[8]) const { return false; }
