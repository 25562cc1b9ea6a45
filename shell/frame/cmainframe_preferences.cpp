// The Preferences dialog opened from the main frame: command 2275, the UI
// manager's operations, and what the dialog's OK asks of the frame.
#include <functional>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "dialogs/cpdf_dlgpreferences.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/win/win.h"
#include "shell/desktop/creader_filetypereg.h"
#include "shell/desktop/reader_registration.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfsplitterwnd.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cpdfinplaceframe.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/startup/reader_sysutils.h"
#include "shell/view/cpdf_tvpreview.h"

class CMainFramePreferencesHost final : public IPDF_PreferencesHost {
 public:
  explicit CMainFramePreferencesHost(CMainFrame* frame) : frame_(frame) {}

  bool IsInPlace() override { return frame_->in_place_frame_ != nullptr; }
  bool BothPolicyModesSet() override {
    return frame_->GetDefaultReaderMode() == 1 && frame_->GetEmbedReaderMode() == 1;
  }
  void RemoveTrayIcon() override {
    if (frame_->IsTrayIconAdded()) frame_->RemoveTrayIcon();
  }
  void SetTabMaxWidth(int32_t width) override { frame_->GetMDIClientArea().SetTabMaxWidth(width); }
  void ApplyMenuExclusiveRow(bool on) override { frame_->ApplyMenuExclusiveRow(on ? TRUE : FALSE); }
  void ResizeRecentList(int32_t size) override {
    if (CReaderWinApp* program = Reader_GetWinApp()) program->SetRecentFileCount(size);
  }
  void SetHandToolSelectsText(bool on) override { frame_->hand_tool_selects_text_ = on ? 1 : 0; }
  void PostFrameCommand(UINT command) override {
    ::PostMessageW(frame_->m_hWnd, WM_COMMAND, command, 0);
  }
  void RefreshLayout() override { frame_->RecalcLayout(); }
  void RelayoutViews(int32_t old_facing, int32_t old_margin) override {
    ForEachView([&](CPDFView* view) {
      if (CPDF_TVPreview* page = view->GetPageWindow())
        page->OnDisplayPreferencesChanged(old_facing, old_margin);
    });
  }
  // Every view of every open document.
  void RefreshAccessibility() override {
    ForEachView([](CPDFView* view) {
      if (CPDF_TVPreview* page = view->GetPageWindow()) page->UpdateAccessibilityMode();
    });
  }
  // The active view's page-number box.
  void RefreshPageNumbers() override {
    if (CPDFView* view = ActiveView()) view->RebuildPageNumberBox();
  }
  int32_t DefaultReaderPolicyMode() override {
    return frame_->HasReaderPolicy() ? frame_->GetDefaultReaderMode() : -1;
  }
  int32_t EmbedReaderPolicyMode() override {
    return frame_->HasEmbedPolicy() ? frame_->GetEmbedReaderMode() : -1;
  }
  bool IsBrowserDisplayOn() override {
    CKL_WideString library = Reader_GetProgramFolder();
    library += u"plugins/";
    library += kReaderBrowserControlLibrary;
    CReader_FileTypeReg registry;
    return registry.IsMimeHandlerOurs(CKL_WideString(u"application/pdf"),
                                      CKL_WideString(kReaderBrowserControlClsid), library) != 0;
  }
  bool IsDefaultReader() override { return Reader_IsDefaultReader(nullptr, nullptr) != 0; }
  // On this system the registration runs in the running process: there is
  // no second, elevated copy to hand it to.
  void RegisterAsDefault() override { Reader_RegisterAsDefault(); }
  void RestoreAssociations() override { Reader_RestoreAssociations(); }
  void SwitchLanguage(uint16_t id) override { frame_->OnLanguage(id); }
  // Each switch's work checks the rights first (an elevated copy where they
  // are missing); with them, as here, it is done in this process, so its
  // messages are this run's.
  void RunElevated(const CKL_WideString& parameters) override {
    if (parameters == u"-displayinbrowser")
      Reader_DisplayInBrowser();
    else if (parameters == u"-undisplayinbrowser")
      Reader_UndisplayInBrowser();
    else
      Reader_RunElevated(parameters, 1);
  }

 private:
  // Every pane of every document frame; running in place, the in-place
  // frame's view alone.
  void ForEachView(const std::function<void(CPDFView*)>& fn) {
    if (frame_->in_place_frame_) {
      if (CPDFView* view = InPlaceView()) fn(view);
      return;
    }
    for (CPDFChildFrame* child : CPDFChildFrame::GetFrames()) {
      if (!child) continue;
      child->GetSplitter().ForEachPane([&](int, int, CPDFView* view) {
        if (view) fn(view);
      });
    }
  }
  CPDFView* InPlaceView() {
    auto* in_place =
        FwDynamicDowncast<CPDFInPlaceFrame>(FwWnd::FromHandlePermanent(frame_->in_place_frame_));
    return in_place ? FwDynamicDowncast<CPDFView>(in_place->FindPDFView()) : nullptr;
  }
  CPDFView* ActiveView() {
    if (frame_->in_place_frame_) return InPlaceView();
    auto* child = FwDynamicDowncast<CPDFChildFrame>(frame_->MDIGetActive());
    return child ? child->GetView() : nullptr;
  }

  CMainFrame* frame_;
};

void CMainFrame::ApplyMenuExclusiveRow(BOOL on) {
  if (!menu_bar_ || !menu_bar_->m_hWnd) return;
  const BOOL was = menu_bar_->m_bExclusiveRow;
  menu_bar_->m_bExclusiveRow = on;
  // In tabbed mode the menu bar is not docked at all.
  if (!was && on && menu_bar_->IsVisible() && !tabbed_mode_) {
    if (KitDockBar* top = GetDockBar(kKitDockBarTop)) {
      RECT place{};
      top->GetWindowRect(&place);
      place.top -= 1;
      place.bottom = place.top + 1;
      DockControlBar(menu_bar_, kKitDockBarTop, &place);
    }
  }
  RecalcLayout();
}

void CMainFrame::OnPreferences() {
  CMainFramePreferencesHost host(this);
  CPDF_DlgPreferences dialog(this, nullptr, nullptr, &host);
  dialog.DoModal();
}

void CMainFrame::RunPreferences(HWND parent, const CKL_WideString& page_name) {
  Reader_GetPreferences().nPreferItem = page_name;
  CMainFramePreferencesHost host(this);
  CPDF_DlgPreferences dialog(parent ? FwWnd::FromHandle(parent) : this, nullptr, nullptr, &host);
  dialog.DoModal();
}

int32_t CMainFrame::AddPreferencesDialogPage(FwWnd* dialog, const CKL_WideString& name,
                                             FwWnd* page) {
  auto* preferences = FwDynamicDowncast<CPDF_DlgPreferences>(dialog);
  if (!preferences || !page) return 0;
  return preferences->AddPage(page->GetSafeHwnd(), name);
}
