// The main frame's close, closing all documents, teardown, the tool switch
// it hosts and the routing of module items' command ids.
#include <vector>

#include "annot/modules/creader_systemhandle.h"
#include "app/core/config/creader_acceltable.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/creader_pluginchildframe.h"
#include "shell/frame/cmainframe.h"

#include "app/hft/hft_server.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/creader_dlgbookmarknote.h"
#include "dialogs/creader_dlgclosebookstore.h"
#include "dialogs/creader_dlgcloseprompt.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/frame/cmainframe_droptarget.h"
#include "shell/frame/creader_chromehost.h"

void CMainFrame::SaveBarState() {
  toolbar_manager_->SaveHiddenButtons();
  accel_manager_->SaveUserChanges();
  if (tabbed_mode_ && store_) {
    store_->WriteInt(u"Windows", u"IsAutoHideToolbar", tabbed_toolbar_.IsCollapsed() ? 1 : 0);
    tabbed_toolbar_.SaveTabOrder();
  }
  if (store_) {
    store_->DeleteSection(u"Settings");
    store_->DeleteSection(u"Windows\\ControlBars-Summary");
  }
}

namespace cmainframe {

// The application category's entry 4 answers whether the program may
// close; plug-ins may replace it. Without tables the answer is yes.
bool AppMayClose() {
  using MayCloseProc = int32_t (*)();
  auto proc = reinterpret_cast<MayCloseProc>(HFT_Server_GetEntry(20, 4, nullptr));
  return !proc || proc() != 0;
}

}  // namespace cmainframe

void CMainFrame::OnClose() {
  if (!cmainframe::AppMayClose()) return;
  if (KitMDIFrameWnd::IsFullScreen()) RestoreFullScreen();
  if (Reader_GetPreferences().bLastSession) CaptureLastSession();
  SaveBarState();
  if (!CloseAllDocuments(1) || !IsWindow(m_hWnd)) return;
  // Toolbars the user hid all at once are stored as shown: the next start
  // would otherwise come up without any.
  if (toolbars_hidden_ && !tabbed_mode_ && toolbar_manager_) {
    toolbar_manager_->RestoreVisibleToolbars();
    toolbars_hidden_ = 0;
  }
  // The classic layout, floating toolbars included, comes back at the next
  // start.
  if (!tabbed_mode_ && toolbar_manager_) toolbar_manager_->SaveLayout();
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (workspace) workspace->SaveState(this);
  KitMDIFrameWnd::OnClose();
}

std::vector<HWND> CMainFrame::TabFrames() const {
  std::vector<HWND> frames;
  for (KitMDIChildWnd* child : m_wndClientArea.GetChildren()) frames.push_back(child->m_hWnd);
  if (!frames.empty() || !m_hWndMDIClient) return frames;
  // Without the tab bar: the client keeps the most recently activated
  // child first, so the oldest comes last.
  for (HWND child = GetWindow(m_hWndMDIClient, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (FwWnd* wnd = FwWnd::FromHandlePermanent(child);
        wnd && wnd->IsKindOf(&FwMDIChildWnd::kClass))
      frames.push_back(child);
  }
  return std::vector<HWND>(frames.rbegin(), frames.rend());
}

bool CMainFrame::IsFirstTabPluginTab() const {
  const std::vector<HWND> tabs = TabFrames();
  return !tabs.empty() &&
         FwDynamicDowncast<CReader_PluginChildFrame>(FwWnd::FromHandlePermanent(tabs.front()));
}

int CMainFrame::CloseAllDocuments(int close_first_tab) {
  if (KitMDIFrameWnd::IsFullScreen()) RestoreFullScreen();
  // The child frames in tab order, snapshot before anything closes.
  const std::vector<HWND> tabs = TabFrames();
  CReader_Preferences& preferences = Reader_GetPreferences();
  if (tabs.size() >= 2) {
    FwFrameWnd* active = GetActiveFrame();
    // The first-tab rules hold only while tab 0 is the plug-in tab.
    const bool first_active = active && active->m_hWnd == tabs.front() && IsFirstTabPluginTab();
    int result = 1;
    if (first_active && preferences.bPromptCloseTabs) {
      UpdateStatusBarElements(1);
      HideMenuBar();
      if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
        ui->ShowPanelPage("AdvSearchTaskPane", 0);
      CReader_DlgCloseBookstore dialog(&preferences, this);
      result = static_cast<int>(dialog.DoModal());
    } else if (!first_active && preferences.bPromptClose) {
      // Its "close the client" answer writes bPromptClose, saved below.
      CReader_DlgClosePrompt dialog(this, &preferences);
      result = static_cast<int>(dialog.DoModal());
    }
    if (result == IDCANCEL) return 0;
  }
  if (store_) preferences.Save(store_);
  SaveBarState();
  // Tab 0 stays only while it is the plug-in tab and the caller keeps it.
  const size_t last = close_first_tab || !IsFirstTabPluginTab() ? 0 : 1;
  for (size_t i = tabs.size(); i-- > last;) {
    if (!IsWindow(tabs[i])) continue;
    SendMessageW(tabs[i], WM_CLOSE, 0, 0);
    if (IsWindow(tabs[i])) return 0;
  }
  if (app_) app_->SetActiveDocument(nullptr);
  UpdateStatusBarElements(1);
  return 1;
}

BOOL CMainFrame::DestroyWindow() {
  if (app_ && app_->AreModulesReady()) {
    app_->ReleaseModulesAndPlugins();
  }
  if (app_ && app_->GetFrameHost() == this) app_->SetFrameHost(nullptr);
  // The chrome asks nothing more of a frame on its way out.
  if (chrome_host_ && Reader_GetChromeHost() == chrome_host_.get()) Reader_SetChromeHost(nullptr);
  menu_model_.reset();
  return KitMDIFrameWnd::DestroyWindow();
}

void CMainFrame::PostToolSwitch(CReader_Tool* tool, intptr_t arg) {
  if (m_hWnd)
    PostMessageW(m_hWnd, kReaderSetToolMessage, reinterpret_cast<WPARAM>(tool),
                 static_cast<LPARAM>(arg));
}

void CMainFrame::SwitchTool(CReader_Tool* tool, intptr_t arg) { Reader_SetCurrentTool(tool, arg); }

CReader_Tool* CMainFrame::GetPreviousTool() { return Reader_GetPreviousTool(); }

bool CMainFrame::NamesRegisteredTool(WPARAM tool) const {
  if (!app_) return false;
  for (int32_t i = 0; i < app_->GetToolCount(); ++i)
    if (reinterpret_cast<WPARAM>(app_->GetToolAt(i)) == tool) return true;
  return false;
}

void CMainFrame::OnSelectToolMessage(WPARAM tool, LPARAM arg) {
  if (NamesRegisteredTool(tool))
    Reader_SetCurrentTool(reinterpret_cast<CReader_Tool*>(tool), static_cast<intptr_t>(arg));
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReaderSetToolMessage) {
    OnSelectToolMessage(wParam, lParam);
    return 0;
  }
  // Fonts were installed or removed: the widgets' native faces are asked
  // again.
  if (message == WM_FONTCHANGE) CReader_SystemHandle::ForgetNativeFaces();
  if (LRESULT result = 0; OnDropTargetMessage(message, lParam, &result)) return result;
  if (LRESULT result = 0; OnFrameMessage(message, wParam, lParam, &result)) return result;
  if (message == WM_TIMER && wParam == kPendingOpenTimer) {
    OnPendingOpenTimer();
    return 0;
  }
  return KitMDIFrameWnd::WindowProc(message, wParam, lParam);
}

int32_t CMainFrame::EditReadingBookmarkText(int32_t page_index, CKL_WideString& text) {
  CReader_DlgBookmarkNote dialog(page_index, text, this);
  return dialog.Edit(text);
}

int32_t CMainFrame::PostToDocumentFrames(IReader_Document* document, intptr_t param, int32_t post) {
  if (!document) return 0;
  // The windows first: a sent close changes the list of frames.
  std::vector<HWND> frames;
  for (CPDFChildFrame* frame : CPDFChildFrame::GetFrames()) {
    CPDFDoc* doc = frame ? frame->GetPDFDoc() : nullptr;
    CReader_Document* reader = doc ? doc->GetReaderDocument() : nullptr;
    if (reader && static_cast<IReader_Document*>(reader) == document && frame->m_hWnd)
      frames.push_back(frame->m_hWnd);
  }
  int32_t destroyed = 0;
  for (HWND window : frames) {
    if (!::IsWindow(window)) continue;
    if (post) {
      ::PostMessageW(window, kChildFrameCloseMessage, static_cast<WPARAM>(param),
                     kChildFrameCloseWhenIdle);
      continue;
    }
    ::SendMessageW(window, kChildFrameCloseMessage, static_cast<WPARAM>(param), 0);
    if (!::IsWindow(window)) destroyed = 1;
  }
  return destroyed;
}

HWND CMainFrame::GetDocumentFrame(IReader_Document* document) {
  if (!document) return nullptr;
  for (CPDFChildFrame* frame : CPDFChildFrame::GetFrames()) {
    CPDFDoc* doc = frame ? frame->GetPDFDoc() : nullptr;
    CReader_Document* reader = doc ? doc->GetReaderDocument() : nullptr;
    if (reader && static_cast<IReader_Document*>(reader) == document && frame->m_hWnd)
      return frame->m_hWnd;
  }
  return nullptr;
}
