// The main frame's bar, language and editing-program commands: the table
// that routes them, and the small handlers and fallbacks that need no
// file of their own.
#include "shell/frame/cmainframe.h"

#include "app/chrome/bars/cautohidebar.h"
#include "app/core/config/creader_preferences.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_dlgtextviewsettings.h"
#include "platform/framework/fw_cmd_ui.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/view/creader_textviewer.h"

namespace cmainframe_barcommands {

// The text viewer's options and the settings dialog's rows.
CReader_TextViewWidthRecord FromOptions(const CReader_TextExtractOptions& options) {
  return {options.grid_width, options.keep_columns, options.auto_rotate, options.auto_width};
}
CReader_TextExtractOptions ToOptions(const CReader_TextViewWidthRecord& record) {
  CReader_TextExtractOptions options;
  options.grid_width = record.min_width;
  options.keep_columns = record.keep_column;
  options.auto_rotate = record.auto_rotate;
  options.auto_width = record.auto_width;
  return options;
}

constexpr UINT kCloseAll = 2231;
constexpr UINT kBasicToolbar = 2278;
constexpr UINT kEditToolbar = 33246;
constexpr UINT kResetToolbars = 2283;
constexpr UINT kToggleToolbars = 2288;
constexpr UINT kDockAllToolbars = 33250;
constexpr UINT kShowStatusBar = 33262;
constexpr UINT kAutoHideStatusBar = 33268;
constexpr UINT kHideStatusBar = 33269;
constexpr UINT kFirstToolbarRange = 45051;
constexpr UINT kLastToolbarRange = 45400;
constexpr UINT kFirstLanguage = 49001;
constexpr UINT kLastLanguage = 49200;
constexpr UINT kTextViewerSettings = 2294;
constexpr UINT kModifyContent = 2304;
constexpr UINT kLeftAlone = 2282;
constexpr UINT kNeedsDocumentTab = 2295;
// The system menu's "Minimize to system tray " item.
constexpr UINT kMinimizeToTrayCommand = 2344;

constexpr FwCmdEntry kMainFrameBarCommands[] = {
    FwOnCommand<&CMainFrame::OnCloseAll>(kCloseAll),
    FwOnUpdate<&CMainFrame::OnUpdateCloseAll>(kCloseAll),
    FwOnCommand<&CMainFrame::OnPreferences>(kPreferencesCommand),
    FwOnUpdate<&CMainFrame::OnUpdatePreferences>(kPreferencesCommand),
    FwOnCommandRange<&CMainFrame::OnClassicToolbar>(kBasicToolbar, kBasicToolbar),
    FwOnCommandRange<&CMainFrame::OnClassicToolbar>(kEditToolbar, kEditToolbar),
    FwOnCommandRange<&CMainFrame::OnClassicToolbar>(kViewToolbarCommand, kViewToolbarCommand),
    FwOnUpdate<&CMainFrame::OnUpdateClassicToolbar>(kBasicToolbar),
    FwOnUpdate<&CMainFrame::OnUpdateClassicToolbar>(kEditToolbar),
    FwOnUpdate<&CMainFrame::OnUpdateClassicToolbar>(kViewToolbarCommand),
    FwOnCommand<&CMainFrame::OnResetToolbars>(kResetToolbars),
    FwOnUpdate<&CMainFrame::OnUpdateResetToolbars>(kResetToolbars),
    FwOnCommand<&CMainFrame::OnToggleAllToolbars>(kToggleToolbars),
    FwOnUpdate<&CMainFrame::OnUpdateToggleAllToolbars>(kToggleToolbars),
    FwOnCommand<&CMainFrame::OnDockAllToolbars>(kDockAllToolbars),
    FwOnUpdate<&CMainFrame::OnUpdateDockAllToolbars>(kDockAllToolbars),
    FwOnCommand<&CMainFrame::OnShowStatusBar>(kShowStatusBar),
    FwOnUpdate<&CMainFrame::OnUpdateShowStatusBar>(kShowStatusBar),
    FwOnCommand<&CMainFrame::OnAutoHideStatusBar>(kAutoHideStatusBar),
    FwOnUpdate<&CMainFrame::OnUpdateAutoHideStatusBar>(kAutoHideStatusBar),
    FwOnCommand<&CMainFrame::OnHideStatusBar>(kHideStatusBar),
    FwOnUpdate<&CMainFrame::OnUpdateHideStatusBar>(kHideStatusBar),
    FwOnCommandRange<&CMainFrame::OnToolbarRange>(kFirstToolbarRange, kLastToolbarRange),
    FwOnUpdateRange<&CMainFrame::OnUpdateToolbarRange>(kFirstToolbarRange, kLastToolbarRange),
    FwOnCommandRange<&CMainFrame::OnLanguage>(kFirstLanguage, kLastLanguage),
    FwOnUpdateRange<&CMainFrame::OnUpdateLanguage>(kFirstLanguage, kLastLanguage),
    FwOnCommand<&CMainFrame::OnTextViewerSettings>(kTextViewerSettings),
    FwOnCommand<&CMainFrame::OnModifyContent>(kModifyContent),
    FwOnUpdate<&CMainFrame::OnUpdateModifyContent>(kModifyContent),
    FwOnCommand<&CMainFrame::OnNothing>(kLeftAlone),
    FwOnCommand<&CMainFrame::OnNothing>(kNeedsDocumentTab),
    FwOnUpdate<&CMainFrame::OnUpdateNeedsDocumentTab>(kNeedsDocumentTab),
    // The views and tools handle these; the frame only answers when no
    // view did.
    FwOnUpdate<&CMainFrame::OnUpdateUnchecked>(2218),
    FwOnUpdate<&CMainFrame::OnUpdateUnchecked>(2220),
    FwOnUpdate<&CMainFrame::OnUpdateUnchecked>(2222),
    FwOnUpdate<&CMainFrame::OnUpdateUnchecked>(2226),
    FwOnUpdate<&CMainFrame::OnUpdateUnchecked>(2227),
    FwOnUpdate<&CMainFrame::OnUpdateUnchecked>(2228),
    FwOnUpdate<&CMainFrame::OnUpdateUnchecked>(33235),
    FwOnUpdate<&CMainFrame::OnUpdateUnchecked>(33239),
};

}  // namespace cmainframe_barcommands

// Chained between the frame's own table and the full-screen and read-mode one.
extern const FwCmdMap kMainFrameBarCommandMap;
const FwCmdMap kMainFrameBarCommandMap{&CMainFrame::kModeCommandMap,
                                       cmainframe_barcommands::kMainFrameBarCommands};

void CMainFrame::OnCloseAll() { CloseAllDocuments(0); }

// The views enable it for their documents; without one it stays off.
void CMainFrame::OnUpdateCloseAll(FwCmdUI* state) { state->Enable(FALSE); }

// The preferences dialog and the text viewer's settings dialog come with
// the dialogs; until then the commands open nothing.
void CMainFrame::OnUpdatePreferences(FwCmdUI* state) { state->Enable(full_screen_ ? FALSE : TRUE); }

void CMainFrame::OnTextViewerSettings() {
  using cmainframe_barcommands::FromOptions;
  using cmainframe_barcommands::ToOptions;
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  CReader_TextViewer* viewer = view ? view->GetTextViewWnd() : nullptr;
  const int32_t page_index = viewer ? viewer->GetCurrentPage() : -1;
  CReader_TextExtractOptions* page_options = viewer ? viewer->GetPageOptions(page_index) : nullptr;
  CReader_TextViewWidthRecord page =
      page_options ? FromOptions(*page_options) : CReader_TextViewWidthRecord();
  CReader_TextViewWidthRecord document =
      viewer ? FromOptions(viewer->GetDocumentOptions()) : CReader_TextViewWidthRecord();
  CReader_Preferences& prefs = Reader_GetPreferences();
  CReader_TextViewWidthRecord defaults{prefs.nTextWidth, prefs.bTextKeepColumn,
                                       prefs.bTextAutoRotate, prefs.bTextAutoWidth};
  CReader_DlgTextViewSettings dialog(page_options ? &page : nullptr, viewer ? &document : nullptr,
                                     &defaults, this);
  if (dialog.DoModal() != IDOK) return;
  prefs.nTextWidth = defaults.min_width;
  prefs.bTextKeepColumn = defaults.keep_column;
  prefs.bTextAutoRotate = defaults.auto_rotate;
  prefs.bTextAutoWidth = defaults.auto_width;
  if (!viewer) return;
  if (dialog.IsDocumentChanged()) viewer->GetDocumentOptions() = ToOptions(document);
  if (dialog.IsPageChanged() && page_options) {
    *page_options = ToOptions(page);
    viewer->SetPageOwnOptions(page_index);
  }
  if (dialog.IsDocumentChanged() || dialog.IsPageChanged()) viewer->Refresh(1);
}

void CMainFrame::OnUpdateNeedsDocumentTab(FwCmdUI* state) {
  if (CountDocumentTabs() == 0) state->Enable(FALSE);
}

// No view took the command, so nothing would run it.
void CMainFrame::OnUpdateUnchecked(FwCmdUI* state) {
  state->SetCheck(0);
  state->Enable(FALSE);
}

void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
  using namespace cmainframe_barcommands;
  if (id == kMinimizeToTrayCommand) {
    OnMinimizeToTray();
    return;
  }
  const UINT command = id & 0xFFF0;
  if (auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView())) {
    if (command == SC_CLOSE || command == SC_MINIMIZE)
      view->StopAutoScroll();
    else if (command == SC_MOUSEMENU)
      view->ResumeAutoScroll();
  }
  if (command != SC_MINIMIZE) {
    minimizing_ = 0;
    KitMDIFrameWnd::OnSysCommand(id, lParam);
    return;
  }
  minimizing_ = 1;
  if (Reader_GetPreferences().nMinMode == 1) {
    MinimizeToTray();
    // A tray that refused the icon leaves the window as it was.
    if (IsTrayIconAdded()) SetWindowShown(0);
    minimizing_ = 0;
    return;
  }
  if (IsTrayIconAdded()) RemoveTrayIcon();
  if (CAutoHideBar* popup = GetStatusPopup(); popup && popup->IsWindowVisible())
    popup->ShowWindow(SW_HIDE);
  if (read_mode_bar_ && read_mode_bar_->GetBar() && read_mode_bar_->GetBar()->m_hWnd &&
      read_mode_bar_->GetBar()->IsWindowVisible())
    read_mode_bar_->Close();
  KitMDIFrameWnd::OnSysCommand(id, lParam);
}

// Owner-drawn items belong to the modules' menus; without the modules
// there is nothing to draw.
void CMainFrame::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (app_ && app_->AreModulesReady()) KitMDIFrameWnd::OnDrawItem(id, item);
}

void CMainFrame::OnMeasureItem(int id, MEASUREITEMSTRUCT* item) {
  if (app_ && app_->AreModulesReady()) KitMDIFrameWnd::OnMeasureItem(id, item);
}
