// The main frame's bar, language and editing-program commands: the table
// that routes them, and the small handlers and fallbacks that need no
// file of their own.
#include "app/core/frame/cmainframe.h"

#include "platform/framework/fw_cmd_ui.h"

namespace cmainframe_barcommands {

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

// Chained between the frame's own table and the kit's.
extern const FwCmdMap kMainFrameBarCommandMap;
const FwCmdMap kMainFrameBarCommandMap{&KitMDIFrameWnd::kCommandMap,
                                       cmainframe_barcommands::kMainFrameBarCommands};

void CMainFrame::OnClassicToolbar(UINT) {}
void CMainFrame::OnUpdateClassicToolbar(FwCmdUI*) {}
void CMainFrame::OnToolbarRange(UINT) {}
void CMainFrame::OnUpdateToolbarRange(FwCmdUI*) {}
void CMainFrame::OnResetToolbars() {}
void CMainFrame::OnUpdateResetToolbars(FwCmdUI*) {}
void CMainFrame::OnToggleAllToolbars() {}
void CMainFrame::OnUpdateToggleAllToolbars(FwCmdUI*) {}
void CMainFrame::OnDockAllToolbars() {}
void CMainFrame::OnUpdateDockAllToolbars(FwCmdUI*) {}
void CMainFrame::OnShowStatusBar() {}
void CMainFrame::OnAutoHideStatusBar() {}
void CMainFrame::OnHideStatusBar() {}
void CMainFrame::OnUpdateShowStatusBar(FwCmdUI*) {}
void CMainFrame::OnUpdateAutoHideStatusBar(FwCmdUI*) {}
void CMainFrame::OnUpdateHideStatusBar(FwCmdUI*) {}
void CMainFrame::ShowAutoHideStatusPopup(int) {}
KitRibbonElement* CMainFrame::FindStatusBarElement(UINT id) { return status_bar_.FindElement(id); }
void CMainFrame::TrackStatusPopupPointer(int, int) {}
void CMainFrame::OnPreferences() {}
void CMainFrame::OnUpdatePreferences(FwCmdUI*) {}
void CMainFrame::OnCloseAll() {}
void CMainFrame::OnUpdateCloseAll(FwCmdUI*) {}
void CMainFrame::OnTextViewerSettings() {}
void CMainFrame::OnUpdateNeedsDocumentTab(FwCmdUI*) {}
void CMainFrame::OnUpdateUnchecked(FwCmdUI*) {}
void CMainFrame::OnLanguage(UINT) {}
void CMainFrame::OnUpdateLanguage(FwCmdUI*) {}
void CMainFrame::OnModifyContent() {}
void CMainFrame::OnUpdateModifyContent(FwCmdUI*) {}
void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) { KitMDIFrameWnd::OnSysCommand(id, lParam); }
void CMainFrame::OnDrawItem(int id, DRAWITEMSTRUCT* item) { KitMDIFrameWnd::OnDrawItem(id, item); }
void CMainFrame::OnMeasureItem(int id, MEASUREITEMSTRUCT* item) {
  KitMDIFrameWnd::OnMeasureItem(id, item);
}
void CMainFrame::ToggleToolbar(CReader_Toolbar*, bool, bool) {}
void CMainFrame::PlaceNewFloatingToolbar(KitToolbar*) {}
void CMainFrame::ResetToolbars() {}
void CMainFrame::RetranslateModuleButtons() {}
void CMainFrame::RetranslateFrameTexts() {}
void CMainFrame::RefreshStatusControls(bool) {}
