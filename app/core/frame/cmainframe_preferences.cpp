// The Preferences dialog opened from the main frame: command 2275, the UI
// manager's operations, and what the dialog's OK asks of the frame.
#include "app/core/config/creader_preferences.h"
#include "app/core/frame/cmainframe.h"
#include "app/dialogs/cpdf_dlgpreferences.h"
#include "platform/win/win.h"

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
  void SetHandToolSelectsText(bool on) override { frame_->hand_tool_selects_text_ = on ? 1 : 0; }
  void PostFrameCommand(UINT command) override {
    ::PostMessageW(frame_->m_hWnd, WM_COMMAND, command, 0);
  }
  void RefreshLayout() override { frame_->RecalcLayout(); }

 private:
  CMainFrame* frame_;
};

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
