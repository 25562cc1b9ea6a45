// The application's own commands, which work without any document: the
// program as the default reader, the maker's home page and ticket support
// in the web browser, and the printer setup.
#include <string>

#include "app/chrome/controls/reader_shellopen.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_print_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "shell/startup/creader_recentfilelist.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/startup/reader_redirecturl.h"
#include "shell/startup/reader_sysutils.h"

namespace creaderwinapp_commands {

constexpr UINT kSetDefaultReader = 2272;
constexpr UINT kHomePage = 2210;
constexpr UINT kTicketSupport = 2335;
constexpr UINT kAlreadyDefaultString = 2017;
constexpr UINT kHomePageFallbackString = 6;
constexpr uint32_t kInformationOkCancel = 0x41;

// The file-association layer answers this once it exists; until then the
// program never counts as the default reader.
bool IsDefaultReader() { return false; }

void OpenAddress(const CKL_WideString& address) {
  if (!address.IsEmpty()) Reader_ShellOpen(nullptr, address, SW_SHOWNORMAL);
}

constexpr FwCmdEntry kAppCommands[] = {
    FwOnCommand<&CReaderWinApp::OnSetDefaultReader>(kSetDefaultReader),
    FwOnUpdate<&CReaderWinApp::OnUpdateSetDefaultReader>(kSetDefaultReader),
    FwOnCommand<&CReaderWinApp::OnHomePage>(kHomePage),
    FwOnUpdate<&CReaderWinApp::OnUpdateAlwaysEnabled>(kHomePage),
    FwOnCommand<&CReaderWinApp::OnTicketSupport>(kTicketSupport),
    FwOnCommand<&CReaderWinApp::OnPrintSetup>(ID_FILE_PRINT_SETUP),
    FwOnUpdate<&CReaderWinApp::OnUpdateAlwaysEnabled>(ID_FILE_PRINT_SETUP),
    FwOnCommand<&FwApp::OnFileNew>(ID_FILE_NEW),
    FwOnCommand<&CReaderWinApp::OnAppAbout>(ID_APP_ABOUT),
    FwOnUpdate<&CReaderWinApp::OnUpdateRecentFileList>(kReaderRecentFileFirstCommand),
    FwOnCommandEx<&CReaderWinApp::OnOpenRecentFileEntry>(kReaderRecentFileFirstCommand,
                                                         kReaderRecentFileLastCommand),
};

}  // namespace creaderwinapp_commands

const FwCmdMap CReaderWinApp::kCommandMap{&FwApp::kCommandMap,
                                          creaderwinapp_commands::kAppCommands};

void CReaderWinApp::OnSetDefaultReader() {
  using namespace creaderwinapp_commands;
  if (IsDefaultReader()) {
    CKL_WideString text;
    Reader_LoadString(text, kAlreadyDefaultString);
    if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
      ui->MessageBox(text, kInformationOkCancel, CKL_WideString(), nullptr, 0, nullptr);
    return;
  }
  // An elevated start cannot succeed here, so every system version
  // registers in this process.
  Reader_RunDefaultReaderRegistration();
}

void CReaderWinApp::OnUpdateSetDefaultReader(FwCmdUI* state) {
  state->SetCheck(creaderwinapp_commands::IsDefaultReader() ? 1 : 0);
}

void CReaderWinApp::OnHomePage() {
  using namespace creaderwinapp_commands;
  CKL_WideString address;
  CReader_ProfStore* store = app_ ? app_->GetDeploymentStore() : switches_.get();
  if (store)
    store->GetString(u"Menus\\Help", u"HomePageURL", u"Menus\\Help", u"HomePage", "Url", &address);
  if (address.IsEmpty()) Reader_LoadString(address, kHomePageFallbackString);
  address.Replace(u" ", u"%20");
  OpenAddress(address);
}

void CReaderWinApp::OnTicketSupport() {
  creaderwinapp_commands::OpenAddress(Reader_BuildRedirectURL(u"ticket"));
}

void CReaderWinApp::OnPrintSetup() {
  FwPrintDialog dialog(TRUE, PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES |
                                 PD_HIDEPRINTTOFILE);
  DoPrintDialog(&dialog);
}

void CReaderWinApp::OnUpdateAlwaysEnabled(FwCmdUI* state) { state->Enable(TRUE); }

CKL_WideString CReaderWinApp::GetPrinterName() {
  if (!m_hDevNames) return {};
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_hDevNames));
  if (!names) return {};
  CKL_WideString device(reinterpret_cast<const char16_t*>(names) + names->wDeviceOffset);
  GlobalUnlock(m_hDevNames);
  return device;
}
